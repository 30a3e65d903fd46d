/*
 * Moves Geometry and pictures into OpenGL objects and builds the shader program. GpuGeometry and
 * StreamGeometry share SetVertexLayout, which maps the five Vertex fields to attribute locations 0
 * to 4, so shaders used with them must read those locations. TextureCache keeps one texture per
 * picture and kind, uploads again when the picture behind a key changes, and drops entries in
 * Sweep. Lightmaps pass through OverbrightLightmap on the way up. Every call here needs a current
 * context, and SetVertexLayout expects the target vertex array and its array buffer to be bound.
 */
#include "GlResources.h"

#include "Image.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace render {

namespace {

void SetVertexLayout()
{
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Attribute pointers are byte offsets into the bound array buffer, passed as pointers as the
    // GL API requires.
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, TexCoord)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, LightmapCoord)));
    glEnableVertexAttribArray(4);
    // Colour bytes are normalised, so the shader sees 0..1 rather than 0..255.
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, Color)));
}

GLenum ModeOf(Primitive p)
{
    switch (p) {
    case Primitive::Lines: return GL_LINES;
    case Primitive::Points: return GL_POINTS;
    case Primitive::Triangles: break;
    }
    return GL_TRIANGLES;
}

} // namespace

void GpuGeometry::Upload(const Geometry& g)
{
    // Names are made once, and later uploads refill the same buffers.
    if (!FVao) {
        glGenVertexArrays(1, &FVao);
        glGenBuffers(1, &FVbo);
        glGenBuffers(1, &FIbo);
    }
    // The vertex array stores the element buffer binding, so it must be bound first. Unbinding it
    // afterwards keeps later buffer binds from changing it.
    glBindVertexArray(FVao);
    glBindBuffer(GL_ARRAY_BUFFER, FVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.Vertices.size() * sizeof(Vertex)), g.Vertices.data(),
                 GL_STATIC_DRAW);
    SetVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.Indices.size() * sizeof(std::uint32_t)),
                 g.Indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    FMode = ModeOf(g.Kind);
    FIndexCount = g.Indices.size();
}

void GpuGeometry::Release()
{
    if (FVao) {
        glDeleteVertexArrays(1, &FVao);
        glDeleteBuffers(1, &FVbo);
        glDeleteBuffers(1, &FIbo);
    }
    FVao = FVbo = FIbo = 0;
    FIndexCount = 0;
}

void StreamGeometry::Fill(const std::vector<Vertex>& vertices)
{
    // The vertex array records the layout once, when it is made, and later fills only replace the
    // buffer's contents.
    if (!FVao) {
        glGenVertexArrays(1, &FVao);
        glGenBuffers(1, &FVbo);
        glBindVertexArray(FVao);
        glBindBuffer(GL_ARRAY_BUFFER, FVbo);
        SetVertexLayout();
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, FVbo);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    // Allocating with no data before the copy gives the buffer new storage, so a draw still
    // reading the previous contents is not waited on.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
}

void StreamGeometry::Release()
{
    if (FVao) {
        glDeleteVertexArrays(1, &FVao);
        glDeleteBuffers(1, &FVbo);
    }
    FVao = FVbo = 0;
}

void OverbrightLightmap(std::vector<std::uint8_t>& rgba, int overbrightBits)
{
    // Example with overbrightBits = 2: (100, 50, 20) becomes (400, 200, 80), top is 400, and the
    // result is (255, 127, 51). (30, 20, 10) becomes (120, 80, 40), and since top stays 255, those
    // values are kept. Alpha is not touched.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        int c[3];
        int top = 255;
        for (int k = 0; k < 3; ++k) {
            c[k] = rgba[i + static_cast<std::size_t>(k)] << overbrightBits;
            top = std::max(top, c[k]);
        }
        for (int k = 0; k < 3; ++k)
            rgba[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c[k] * 255 / top);
    }
}

GLuint TextureCache::Get(const std::shared_ptr<scene::Image>& picture, TextureKind kind, bool anisotropic,
                         std::uint64_t frame)
{
    if (!picture || picture->Empty())
        return 0;
    // operator[] inserts an entry with Id 0 the first time a key is used.
    Entry& e = FEntries[Key{picture.get(), kind}];
    // An entry is current only if its texture exists, its weak pointer still leads to this same
    // picture, and the size is unchanged. A new picture at a freed address fails the lock
    // comparison and is uploaded.
    const bool current = e.Id && e.Picture.lock() == picture && e.Width == picture->Width() &&
                         e.Height == picture->Height();
    // The entry is marked as used before any upload, so Sweep keeps it.
    e.LastUsed = frame;
    if (current)
        return e.Id;

    if (!e.Id)
        glGenTextures(1, &e.Id);
    e.Picture = picture;
    e.Width = picture->Width();
    e.Height = picture->Height();
    glBindTexture(GL_TEXTURE_2D, e.Id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up from the picture's top, so texture coordinate (0, 0) is its top left,
    // as the scene's meshes expect.
    if (kind == TextureKind::Lightmap) {
        // The bytes are copied because OverbrightLightmap changes them in place and the picture
        // itself must stay unchanged.
        std::vector<std::uint8_t> bytes(picture->Data(), picture->Data() + picture->Pixels().size() * 4);
        OverbrightLightmap(bytes, 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.Width, e.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        // No mipmaps are made for lightmaps, so the minifying filter must not use any.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.Width, e.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->Data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (anisotropic && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
            GLfloat most = 1.0f;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
            // Anisotropy is capped at 8 or at the driver's maximum, whichever is lower.
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(most, 8.0f));
        }
    }
    ++FUploads;
    return e.Id;
}

void TextureCache::Sweep(std::uint64_t olderThan)
{
    for (auto it = FEntries.begin(); it != FEntries.end();) {
        // An entry whose picture has died is freed too, even if it was used recently.
        if (it->second.LastUsed < olderThan || it->second.Picture.expired()) {
            glDeleteTextures(1, &it->second.Id);
            it = FEntries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Release()
{
    for (auto& [key, e] : FEntries)
        if (e.Id)
            glDeleteTextures(1, &e.Id);
    FEntries.clear();
}

void ShaderProgram::Build(const char* vertexSource, const char* fragmentSource)
{
    // Any previous program is dropped first, so a failed Build leaves FId at 0.
    Release();
    const auto compile = [](GLenum type, const char* source) {
        const GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            glDeleteShader(s);
            throw std::runtime_error(std::string("shader compilation failed: ") + log);
        }
        return s;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // If the fragment shader fails, the vertex shader is deleted and the same exception goes
        // on.
        glDeleteShader(vs);
        throw;
    }
    FId = glCreateProgram();
    glAttachShader(FId, vs);
    glAttachShader(FId, fs);
    glLinkProgram(FId);
    // Shaders attached to a program are only marked for deletion here, and are freed together with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(FId, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(FId, sizeof log, nullptr, log);
        Release();
        throw std::runtime_error(std::string("shader link failed: ") + log);
    }
}

void ShaderProgram::Release()
{
    if (FId)
        glDeleteProgram(FId);
    FId = 0;
}

} // namespace render
