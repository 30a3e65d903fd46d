// Quake 3 levels (IBSP version 46): the drawable surfaces of every model, grouped by
// texture and lightmap, with curved patches tessellated, and the 128x128 lightmaps.
// Every offset, length, index and count is checked against the file: a damaged file
// raises EReadError naming the file and the fault, and nothing is read outside it.
#pragma once

#include "VectorTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace scene::q3 {

struct Vertex {
    TAffineVector Position{0.0f};
    glm::vec2 TexCoord{0.0f};
    glm::vec2 LightmapCoord{0.0f};
    TAffineVector Normal{0.0f};
    std::array<std::uint8_t, 4> Color{255, 255, 255, 255};
};

// Triangles sharing one texture and one lightmap (-1: none).
struct SurfaceGroup {
    int Texture = 0;
    int Lightmap = -1;
    std::vector<std::uint32_t> Indices; // three per triangle, into Level::Vertices
};

constexpr int kLightmapSize = 128;
using Lightmap = std::vector<std::uint8_t>; // kLightmapSize^2 RGB texels

struct Level {
    std::vector<std::string> Textures; // shader names as stored
    std::vector<Vertex> Vertices;
    std::vector<SurfaceGroup> Groups;   // in order of first appearance
    std::vector<Lightmap> Lightmaps;
    std::size_t PatchTriangles = 0;     // how many triangles came from curved patches
    int PatchLevel = 0;                 // subdivisions per sub-patch side
    std::size_t SkippedBillboards = 0;

    std::size_t TriangleCount() const;
};

// Subdivisions per side of each 3x3 sub-patch of a curved surface.
constexpr int kDefaultPatchLevel = 5;

// Reads a level from the bytes of a .bsp file; fileName only names it in errors.
Level Read(std::span<const std::uint8_t> bytes, const std::string& fileName, int patchLevel = kDefaultPatchLevel);

} // namespace scene::q3
