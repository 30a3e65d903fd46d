// What the renderer uploads, built on the CPU from scene nodes: interleaved vertices,
// triangle (or line, or point) indices, and the runs of indices drawn with one material.
// Nothing here touches OpenGL, so it can be built and checked anywhere.
#pragma once

#include "VectorTypes.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace scene {
class MeshObjectList;
class Sphere;
class Cube;
class SkyDome;
struct SkyDomeBand;
} // namespace scene

namespace render {

struct Vertex {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    glm::vec2 TexCoord{0.0f};
    glm::vec2 LightmapCoord{0.0f};
    std::array<std::uint8_t, 4> Color{255, 255, 255, 255};
};
static_assert(sizeof(Vertex) == 44, "vertices are packed for the GPU");

enum class Primitive : std::uint8_t { Triangles, Lines, Points };

// A contiguous run of indices and the box of the vertices it draws.
struct IndexRange {
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
    TAABB Bounds;
};

// One face group of one mesh object, split into spatially compact chunks so that the
// parts of a large level outside the view can be skipped.
struct SurfaceBatch {
    int MeshObject = 0;
    int FaceGroup = 0;
    bool HasLightmapCoords = false;
    bool HasColors = false;
    TAABB Bounds;
    std::vector<IndexRange> Chunks; // consecutive: together they cover the batch
    std::uint32_t First = 0;        // the batch's whole index run
    std::uint32_t Count = 0;
};

struct Geometry {
    Primitive Kind = Primitive::Triangles;
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices;
    std::vector<SurfaceBatch> Batches;
    TAABB Bounds; // of every vertex drawn; a zero box when there are none
    bool Empty() const { return Indices.empty(); }
};

// Triangles of every face group, mesh object after mesh object. Triangles naming a
// vertex that does not exist are left out; missing normals are made from the faces.
// Batches with more than chunkTriangles triangles are split into chunks of at most that.
Geometry BuildMeshGeometry(const scene::MeshObjectList& meshes, std::size_t chunkTriangles = 512);

// A UV sphere as triangles, or as its parallels and meridians when drawn as lines, or
// as its vertices when drawn as points. One batch.
Geometry BuildSphereGeometry(const scene::Sphere& sphere);
// Six faces, each with the whole texture. One batch.
Geometry BuildCubeGeometry(const scene::Cube& cube);

// The dome's bands on the unit sphere of its local frame (pole along local z), each ring
// coloured by its elevation between the band's start and stop colours. One batch.
Geometry BuildSkyBandsGeometry(const scene::SkyDome& dome);
// The dome's stars as points on the unit sphere, with their colours.
Geometry BuildSkyStarsGeometry(const scene::SkyDome& dome);

// Colour bytes of a 0..1 colour.
std::array<std::uint8_t, 4> ColorBytes(const TColorVector& c);

} // namespace render
