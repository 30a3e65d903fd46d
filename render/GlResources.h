// OpenGL objects the renderer keeps: uploaded geometry, textures made from pictures, and
// the shader program. All of them need the renderer's context to be current.
#pragma once

#include "Geometry.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace scene {
class Image;
}

namespace render {

// A vertex array with its buffers. Replaced as a whole when the geometry changes.
class GpuGeometry {
public:
    GpuGeometry() = default;
    ~GpuGeometry() { Release(); }
    GpuGeometry(const GpuGeometry&) = delete;
    GpuGeometry& operator=(const GpuGeometry&) = delete;

    void Upload(const Geometry& g);
    void Release();
    GLuint Vao() const { return FVao; }
    GLenum Mode() const { return FMode; }
    bool Empty() const { return FIndexCount == 0; }

private:
    GLuint FVao = 0;
    GLuint FVbo = 0;
    GLuint FIbo = 0;
    GLenum FMode = GL_TRIANGLES;
    std::size_t FIndexCount = 0;
};

// A buffer refilled every frame (sprites): orphaned on each fill so the GPU never waits.
class StreamGeometry {
public:
    ~StreamGeometry() { Release(); }
    void Fill(const std::vector<Vertex>& vertices);
    void Release();
    GLuint Vao() const { return FVao; }

private:
    GLuint FVao = 0;
    GLuint FVbo = 0;
};

enum class TextureKind : std::uint8_t { Picture, Lightmap };

// Textures made from pictures, one per picture and kind. A picture is known by its
// address while it lives; a new picture at the same address, or a picture whose size
// changed, is uploaded again. Entries unused for a while are freed.
class TextureCache {
public:
    ~TextureCache() { Release(); }
    GLuint Get(const std::shared_ptr<scene::Image>& picture, TextureKind kind, bool anisotropic, std::uint64_t frame);
    // Frees the textures not asked for since frame olderThan.
    void Sweep(std::uint64_t olderThan);
    void Release();
    std::uint64_t Uploads() const { return FUploads; }
    std::size_t Size() const { return FEntries.size(); }

private:
    struct Key {
        const scene::Image* Picture;
        TextureKind Kind;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<const void*>()(k.Picture) ^ (static_cast<std::size_t>(k.Kind) << 1);
        }
    };
    struct Entry {
        std::weak_ptr<scene::Image> Picture;
        GLuint Id = 0;
        int Width = 0;
        int Height = 0;
        std::uint64_t LastUsed = 0;
    };
    std::unordered_map<Key, Entry, KeyHash> FEntries;
    std::uint64_t FUploads = 0;
};

// Brightens a lightmap as Quake 3 does without hardware gamma: every texel times
// 2^overbrightBits, scaled back down as a whole where a channel would pass 255 so that
// its hue is kept.
void OverbrightLightmap(std::vector<std::uint8_t>& rgba, int overbrightBits);

class ShaderProgram {
public:
    ~ShaderProgram() { Release(); }
    // Raises std::runtime_error with the compiler's log.
    void Build(const char* vertexSource, const char* fragmentSource);
    void Release();
    GLuint Id() const { return FId; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(FId, name); }

private:
    GLuint FId = 0;
};

} // namespace render
