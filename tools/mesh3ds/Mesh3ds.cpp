/*
 * Turns a Model into the bytes of a .3ds file, and offers builder methods that fill an Object.
 * ChunkWriter appends little-endian values and gives each chunk a 6-byte header whose length it
 * patches in on Close; chunks nest by opening a child before the parent closes. Write emits the
 * main chunk holding a version chunk and an edit chunk, and the edit chunk holds the mesh version,
 * every material, then every object. WriteObject checks an object fully before writing any of it.
 * The builders keep TexCoords either empty or one per vertex.
 */
#include "Mesh3ds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace mesh3ds {

namespace {

enum : std::uint16_t {
    kMain = 0x4D4D,
    kVersion = 0x0002,
    kColor24 = 0x0011,
    kEdit = 0x3D3D,
    kMeshVersion = 0x3D3E,
    kObject = 0x4000,
    kTriMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kFaceMaterial = 0x4130,
    kSmoothGroups = 0x4150,
    kTexCoords = 0x4140,
    kLocalMatrix = 0x4160,
    kMaterial = 0xAFFF,
    kMaterialName = 0xA000,
    kDiffuse = 0xA020,
    kTextureMap = 0xA200,
    kMapFileName = 0xA300,
};

// 65535, the largest count a 16-bit count field can hold; both the vertex and face counts are
// written as U16.
constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();

// Little-endian output with chunks whose lengths are filled in when they close.
class ChunkWriter {
public:
    std::vector<std::uint8_t> Bytes;

    void U8(std::uint8_t v) { Bytes.push_back(v); }
    // Low byte first: 0x4110 is written as 10 41.
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v & 0xFF));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Vec3(const glm::vec3& v)
    {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Str(const std::string& s)
    {
        Bytes.insert(Bytes.end(), s.begin(), s.end());
        U8(0);
    }

    // Writes the id and a zero length placeholder, and returns the header's offset, which the
    // matching Close needs.
    std::size_t Open(std::uint16_t id)
    {
        const std::size_t start = Bytes.size();
        U16(id);
        U32(0);
        return start;
    }
    // The length counts the whole chunk, header included, up to the current end, so every child
    // must be closed before its parent. Example: a material name chunk holding "Floor" is 6 + 5 +
    // 1 = 12 bytes, patched as 0C 00 00 00 at start+2.
    void Close(std::size_t start)
    {
        const std::size_t length = Bytes.size() - start;
        if (length > std::numeric_limits<std::uint32_t>::max())
            throw std::invalid_argument("3DS: a chunk is larger than 4 GiB");
        for (int i = 0; i < 4; ++i)
            Bytes[start + 2 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    }
};

void CheckName(const std::string& name, const char* what)
{
    // Str ends each name with a zero byte, so an embedded one would cut the name short. c_str()
    // stops the quoted name in the message at that byte, hence the trailing "...".
    if (name.find('\0') != std::string::npos)
        throw std::invalid_argument(std::string("3DS: the ") + what + " name \"" + name.c_str() +
                                    "...\" contains a zero byte");
}

// Clamps to 0..1 and rounds: 0.6 gives 153, and 1.5 clamps to 255.
std::uint8_t ColorByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Nests the name and a 24-bit colour chunk inside the diffuse chunk, and adds a texture map chunk
// holding the file name only when a texture file is set.
void WriteMaterial(ChunkWriter& w, const Material& m)
{
    CheckName(m.Name, "material");
    CheckName(m.TextureFile, "texture file");
    const std::size_t block = w.Open(kMaterial);
    const std::size_t name = w.Open(kMaterialName);
    w.Str(m.Name);
    w.Close(name);
    const std::size_t diffuse = w.Open(kDiffuse);
    const std::size_t color = w.Open(kColor24);
    w.U8(ColorByte(m.Diffuse.r));
    w.U8(ColorByte(m.Diffuse.g));
    w.U8(ColorByte(m.Diffuse.b));
    w.Close(color);
    w.Close(diffuse);
    if (!m.TextureFile.empty()) {
        const std::size_t map = w.Open(kTextureMap);
        const std::size_t file = w.Open(kMapFileName);
        w.Str(m.TextureFile);
        w.Close(file);
        w.Close(map);
    }
    w.Close(block);
}

void WriteObject(ChunkWriter& w, const Object& o)
{
    const std::string who = "3DS object \"" + o.Name + "\": ";
    CheckName(o.Name, "object");
    // All checks run before the first chunk is opened, so the U16 casts below never truncate a
    // count or an index.
    if (o.Vertices.size() > kMaxCount)
        throw std::invalid_argument(who + std::to_string(o.Vertices.size()) + " vertices, at most 65535 fit");
    if (o.Faces.size() > kMaxCount)
        throw std::invalid_argument(who + std::to_string(o.Faces.size()) + " faces, at most 65535 fit");
    if (!o.TexCoords.empty() && o.TexCoords.size() != o.Vertices.size())
        throw std::invalid_argument(who + std::to_string(o.TexCoords.size()) + " texture coordinates for " +
                                    std::to_string(o.Vertices.size()) + " vertices");
    for (std::size_t f = 0; f < o.Faces.size(); ++f) {
        CheckName(o.Faces[f].Material, "material");
        for (std::uint16_t i : o.Faces[f].Indices)
            if (i >= o.Vertices.size())
                throw std::invalid_argument(who + "face " + std::to_string(f) + " names vertex " + std::to_string(i) +
                                            " of " + std::to_string(o.Vertices.size()));
    }

    const std::size_t object = w.Open(kObject);
    w.Str(o.Name);
    const std::size_t mesh = w.Open(kTriMesh);

    // Sub-chunks go in a fixed order: vertices, texture coordinates if any, local matrix if set,
    // then the face list.
    const std::size_t vertices = w.Open(kVertexList);
    w.U16(static_cast<std::uint16_t>(o.Vertices.size()));
    for (const glm::vec3& v : o.Vertices)
        w.Vec3(v);
    w.Close(vertices);

    if (!o.TexCoords.empty()) {
        const std::size_t uv = w.Open(kTexCoords);
        w.U16(static_cast<std::uint16_t>(o.TexCoords.size()));
        for (const glm::vec2& t : o.TexCoords) {
            w.F32(t.x);
            w.F32(t.y);
        }
        w.Close(uv);
    }

    if (o.Matrix) {
        const std::size_t matrix = w.Open(kLocalMatrix);
        w.Vec3(o.Matrix->XAxis);
        w.Vec3(o.Matrix->YAxis);
        w.Vec3(o.Matrix->ZAxis);
        w.Vec3(o.Matrix->Origin);
        w.Close(matrix);
    }

    const std::size_t faces = w.Open(kFaceList);
    w.U16(static_cast<std::uint16_t>(o.Faces.size()));
    for (const Face& f : o.Faces) {
        for (std::uint16_t i : f.Indices)
            w.U16(i);
        w.U16(0x0007); // all three edges visible
    }
    // One list of faces per material, in order of first use.
    std::vector<std::string> names;
    for (const Face& f : o.Faces)
        if (!f.Material.empty() && std::find(names.begin(), names.end(), f.Material) == names.end())
            names.push_back(f.Material);
    // Each material list is opened before the face list closes, so it sits inside the face list
    // chunk; the member indices fit U16 because the face count was checked.
    for (const std::string& name : names) {
        const std::size_t list = w.Open(kFaceMaterial);
        w.Str(name);
        std::vector<std::uint16_t> members;
        for (std::size_t f = 0; f < o.Faces.size(); ++f)
            if (o.Faces[f].Material == name)
                members.push_back(static_cast<std::uint16_t>(f));
        w.U16(static_cast<std::uint16_t>(members.size()));
        for (std::uint16_t f : members)
            w.U16(f);
        w.Close(list);
    }
    // Written only when some face has a nonzero group, as one U32 per face in face order, again
    // nested in the face list.
    if (std::any_of(o.Faces.begin(), o.Faces.end(), [](const Face& f) { return f.SmoothingGroups != 0; })) {
        const std::size_t smooth = w.Open(kSmoothGroups);
        for (const Face& f : o.Faces)
            w.U32(f.SmoothingGroups);
        w.Close(smooth);
    }
    w.Close(faces);

    w.Close(mesh);
    w.Close(object);
}

} // namespace

std::uint16_t Object::AddVertex(const glm::vec3& position)
{
    // Once any vertex carries texture coordinates, an untextured one would break the
    // one-per-vertex rule.
    if (!TexCoords.empty())
        throw std::invalid_argument("3DS object \"" + Name + "\": a vertex without texture coordinates among textured ones");
    // Refusing at 65535 keeps the largest index at 65534 and the count at 65535.
    if (Vertices.size() >= kMaxCount)
        throw std::invalid_argument("3DS object \"" + Name + "\": more than 65535 vertices");
    Vertices.push_back(position);
    return static_cast<std::uint16_t>(Vertices.size() - 1);
}

std::uint16_t Object::AddVertex(const glm::vec3& position, const glm::vec2& texCoord)
{
    // Texture coordinates must already pair with every vertex; an object holding untextured
    // vertices cannot take a textured one.
    if (TexCoords.size() != Vertices.size())
        throw std::invalid_argument("3DS object \"" + Name + "\": a textured vertex among vertices without texture coordinates");
    if (Vertices.size() >= kMaxCount)
        throw std::invalid_argument("3DS object \"" + Name + "\": more than 65535 vertices");
    Vertices.push_back(position);
    TexCoords.push_back(texCoord);
    return static_cast<std::uint16_t>(Vertices.size() - 1);
}

Object& Object::AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const std::string& material,
                            std::uint32_t smoothingGroups)
{
    Faces.push_back(Face{{a, b, c}, material, smoothingGroups});
    return *this;
}

Object& Object::AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, const std::string& material,
                        std::uint32_t smoothingGroups)
{
    AddTriangle(a, b, c, material, smoothingGroups);
    // The diagonal a-c is shared by both triangles, so the quad must be convex for them to cover
    // it.
    return AddTriangle(a, c, d, material, smoothingGroups);
}

Object& Object::AddTexturedQuad(const std::array<glm::vec3, 4>& corners, const std::string& material)
{
    static constexpr std::array<glm::vec2, 4> uv{glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}, glm::vec2{0, 1}};
    std::array<std::uint16_t, 4> i{};
    // Every call makes four new vertices, so quads never share corners; a box therefore has 24
    // vertices and 12 faces.
    for (std::size_t k = 0; k < 4; ++k)
        i[k] = AddVertex(corners[k], uv[k]);
    return AddQuad(i[0], i[1], i[2], i[3], material);
}

Object& Object::AddBox(const glm::vec3& min, const glm::vec3& max, const std::string& material, bool inside)
{
    const auto p = [&](int x, int y, int z) {
        return glm::vec3{x ? max.x : min.x, y ? max.y : min.y, z ? max.z : min.z};
    };
    // Each side counter-clockwise seen from outside.
    const std::array<std::array<glm::vec3, 4>, 6> sides{{
        {p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)}, // -z
        {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}, // +z
        {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)}, // -y
        {p(1, 1, 0), p(0, 1, 0), p(0, 1, 1), p(1, 1, 1)}, // +y
        {p(0, 1, 0), p(0, 0, 0), p(0, 0, 1), p(0, 1, 1)}, // -x
        {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, // +x
    }};
    // side is a copy, so the swap leaves sides unchanged; exchanging corners 1 and 3 reverses the
    // winding to 0, 3, 2, 1 and the quad faces inwards.
    for (auto side : sides) {
        if (inside)
            std::swap(side[1], side[3]);
        AddTexturedQuad(side, material);
    }
    return *this;
}

Material& Model::AddMaterial(std::string name, const glm::vec3& diffuse, std::string textureFile)
{
    Materials.push_back(Material{std::move(name), diffuse, std::move(textureFile)});
    return Materials.back();
}

Object& Model::AddObject(std::string name)
{
    // Growing the vector may move the earlier objects, which is why older references go stale.
    Objects.emplace_back(std::move(name));
    return Objects.back();
}

std::vector<std::uint8_t> Write(const Model& model)
{
    // A throw from any check discards the half-written buffer along with w.
    ChunkWriter w;
    const std::size_t main = w.Open(kMain);
    const std::size_t version = w.Open(kVersion);
    w.U32(3);
    w.Close(version);
    const std::size_t edit = w.Open(kEdit);
    const std::size_t meshVersion = w.Open(kMeshVersion);
    w.U32(3);
    w.Close(meshVersion);
    for (const Material& m : model.Materials)
        WriteMaterial(w, m);
    for (const Object& o : model.Objects)
        WriteObject(w, o);
    w.Close(edit);
    w.Close(main);
    // Moving out avoids copying the whole buffer.
    return std::move(w.Bytes);
}

void WriteFile(const Model& model, const std::string& fileName)
{
    const std::vector<std::uint8_t> bytes = Write(model);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    // The second test covers both a failed open and a failed write.
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("Cannot write the 3DS file \"" + fileName + "\"");
}

} // namespace mesh3ds
