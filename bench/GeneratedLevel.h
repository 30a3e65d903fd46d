// A generated stand-in for a Quake 3 level, in the level file's frame (z up): two storeys
// of rooms joined by doorways, with tiled floors, ceilings, wall brushes, baseboards,
// tessellated pillars and arches, crates, stairs and ceiling domes.
#pragma once

#include "VectorTypes.h"

#include <cstdint>
#include <vector>

namespace bench {

// Where a player can stand: a floor rectangle (x, y) and its height z.
struct Walkable {
    float x0, y0, x1, y1, z;
};

struct GeneratedLevel {
    TAffineVectorList triangles; // three points per triangle
    std::vector<Walkable> floors;
};

GeneratedLevel GenerateLevel(std::uint32_t seed);

} // namespace bench
