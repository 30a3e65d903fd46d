/*
 * Builds a fixed test level as one flat list of triangles, three points each, plus the floor
 * rectangles a player can stand on. GenerateLevel walks a grid of square rooms on each storey and
 * calls the Builder's helpers for every part of the room. Each helper ends in Quad or Tri, which
 * append to the list the Builder holds by reference. Only the crates draw on the seeded generator;
 * everything else follows from the grid constants.
 */
#include "GeneratedLevel.h"

#include <cmath>
#include <numbers>
#include <random>

namespace bench {

namespace {

using V = TAffineVector;

constexpr int kRoomsX = 5;
constexpr int kRoomsY = 4;
constexpr int kStoreys = 2;
constexpr float kCell = 60.0f;    // room pitch
constexpr float kWall = 2.0f;     // wall thickness
// A room's clear height is kStorey - kSlab: on storey s the floor tiles sit at 16 s and the
// ceiling tiles at 16 s + 14.
constexpr float kStorey = 16.0f;  // floor to floor
constexpr float kSlab = 2.0f;     // floor slab thickness
constexpr float kDoorHalf = 4.0f; // half width of a doorway
constexpr float kDoorHigh = 10.0f;

struct Builder {
    TAffineVectorList& out;

    void Tri(const V& a, const V& b, const V& c) { out.insert(out.end(), {a, b, c}); }
    // Splits along the a-c diagonal, so corners must come in order around the quad; both triangles
    // keep the quad's winding.
    void Quad(const V& a, const V& b, const V& c, const V& d)
    {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A brush: the six faces of an axis-aligned box.
    void Box(const V& lo, const V& hi)
    {
        const V p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                        {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                        {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        // Each face is listed counter-clockwise seen from outside; for the bottom face, (p3 - p0)
        // x (p2 - p0) = (0, 0, -dx dy) points down. Every box adds 12 triangles.
        Quad(p[0], p[3], p[2], p[1]);
        Quad(p[4], p[5], p[6], p[7]);
        Quad(p[0], p[1], p[5], p[4]);
        Quad(p[1], p[2], p[6], p[5]);
        Quad(p[2], p[3], p[7], p[6]);
        Quad(p[3], p[0], p[4], p[7]);
    }
    // A horizontal rectangle split into n x n tiles, as the BSP compiler splits faces.
    void Tiles(float x0, float y0, float x1, float y1, float z, int n)
    {
        // A tile's far edge and its neighbour's near edge come from the same expression, so shared
        // edges match exactly. With n = 8 a floor gets 64 tiles, or 128 triangles.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const float ax = x0 + (x1 - x0) * float(i) / float(n);
                const float bx = x0 + (x1 - x0) * float(i + 1) / float(n);
                const float ay = y0 + (y1 - y0) * float(j) / float(n);
                const float by = y0 + (y1 - y0) * float(j + 1) / float(n);
                Quad({ax, ay, z}, {bx, ay, z}, {bx, by, z}, {ax, by, z});
            }
    }
    // A tessellated column with end caps (a curved patch in the real thing).
    void Column(float cx, float cy, float z0, float z1, float r, int segments, int rings)
    {
        // With segments = 10 and rings = 3 a column is 10 x (3 x 2 + 2) = 80 triangles, the 2
        // being its cap triangles.
        const float step = 2.0f * std::numbers::pi_v<float> / float(segments);
        for (int s = 0; s < segments; ++s) {
            const V a(cx + r * std::cos(step * float(s)), cy + r * std::sin(step * float(s)), 0);
            const V b(cx + r * std::cos(step * float(s + 1)),
                      cy + r * std::sin(step * float(s + 1)), 0);
            for (int k = 0; k < rings; ++k) {
                const float za = z0 + (z1 - z0) * float(k) / float(rings);
                const float zb = z0 + (z1 - z0) * float(k + 1) / float(rings);
                Quad({a.x, a.y, za}, {b.x, b.y, za}, {b.x, b.y, zb}, {a.x, a.y, zb});
            }
            Tri({cx, cy, z0}, {b.x, b.y, z0}, {a.x, a.y, z0});
            Tri({cx, cy, z1}, {a.x, a.y, z1}, {b.x, b.y, z1});
        }
    }
    // A shallow bowl hanging from a ceiling at height z.
    void Dome(float cx, float cy, float z, float r, int segments, int rings)
    {
        const float pi = std::numbers::pi_v<float>;
        // lat runs from 0 at the rim to pi / 2 at k = rings, where cos(lat) is 0 and all segments
        // meet at the centre, 0.3 r below z; with r = 10 the bowl hangs 3 units down.
        auto at = [&](int s, int k) {
            const float lon = 2.0f * pi * float(s) / float(segments);
            const float lat = 0.5f * pi * float(k) / float(rings);
            return V(cx + r * std::cos(lat) * std::cos(lon), cy + r * std::cos(lat) * std::sin(lon),
                     z - 0.3f * r * std::sin(lat));
        };
        for (int s = 0; s < segments; ++s)
            for (int k = 0; k < rings; ++k)
                Quad(at(s, k), at(s + 1, k), at(s + 1, k + 1), at(s, k + 1));
    }
    // The curved underside of a doorway's lintel, across the wall's thickness.
    void Arch(bool alongX, float wall0, float wall1, float mid, float springZ, int segments)
    {
        const float pi = std::numbers::pi_v<float>;
        // As a goes from 0 to pi, u sweeps from mid - kDoorHalf to mid + kDoorHalf and z rises by
        // kDoorHalf / 2 = 2 at the middle; w picks one face of the wall.
        auto at = [&](int s, float w) {
            const float a = pi * float(s) / float(segments);
            const float u = mid - kDoorHalf * std::cos(a);
            const float z = springZ + kDoorHalf * 0.5f * std::sin(a);
            return alongX ? V(w, u, z) : V(u, w, z);
        };
        for (int s = 0; s < segments; ++s)
            Quad(at(s, wall0), at(s + 1, wall0), at(s + 1, wall1), at(s, wall1));
    }
    // A wall brush along y at x = x0 (alongX) or along x at y = x0, with a doorway.
    void Wall(bool alongX, float w0, float from, float to, float z0, float z1, bool door)
    {
        const float w1 = w0 + kWall;
        auto box = [&](float a0, float a1, float za, float zb) {
            if (alongX)
                Box({w0, a0, za}, {w1, a1, zb});
            else
                Box({a0, w0, za}, {a1, w1, zb});
        };
        if (!door) {
            box(from, to, z0, z1);
            return;
        }
        // With from = 0 and to = 60 the solid parts run 0..26 and 34..60, and the lintel fills
        // 26..34 from z0 + 10 up to z1.
        const float mid = 0.5f * (from + to);
        box(from, mid - kDoorHalf, z0, z1);
        box(mid + kDoorHalf, to, z0, z1);
        box(mid - kDoorHalf, mid + kDoorHalf, z0 + kDoorHigh, z1);
        // Springing at z0 + 8 puts the arch's crown at z0 + 10, exactly the lintel's underside.
        Arch(alongX, w0, w1, mid, z0 + kDoorHigh - kDoorHalf * 0.5f, 8);
    }
};

} // namespace

GeneratedLevel GenerateLevel(std::uint32_t seed)
{
    GeneratedLevel level;
    Builder b{level.triangles};
    // mt19937's sequence is fixed by the standard, but uniform_real_distribution's mapping is left
    // to the library, so one seed can give other crates under another standard library.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    for (int s = 0; s < kStoreys; ++s) {
        const float base = float(s) * kStorey;
        const float top = base + kStorey - kSlab;
        for (int ix = 0; ix < kRoomsX; ++ix) {
            for (int iy = 0; iy < kRoomsY; ++iy) {
                const float x0 = float(ix) * kCell, y0 = float(iy) * kCell;
                const float x1 = x0 + kCell, y1 = y0 + kCell;
                const float ix0 = x0 + kWall, iy0 = y0 + kWall; // inside of the room
                b.Tiles(ix0, iy0, x1, y1, base, 8);
                b.Tiles(ix0, iy0, x1, y1, top, 4);
                // The walkable rectangle keeps 1 unit off the walls, e.g. room (0, 0) gives x and
                // y from 3 to 59.
                level.floors.push_back({ix0 + 1, iy0 + 1, x1 - 1, y1 - 1, base});

                // Walls on the low sides; doorways between rooms.
                b.Wall(true, x0, y0, y1, base, top, ix > 0);
                // This wall starts at x0 + kWall, clear of the low-x wall's footprint. Doorways
                // appear only where a neighbour exists (ix > 0, iy > 0), so the outer boundary
                // stays solid.
                b.Wall(false, y0, x0 + kWall, x1, base, top, iy > 0);
                // The high-x wall runs to y1 + kWall so it also fills the corner square beyond the
                // high-y wall.
                if (ix == kRoomsX - 1)
                    b.Wall(true, x1, y0, y1 + kWall, base, top, false);
                if (iy == kRoomsY - 1)
                    b.Wall(false, y1, x0, x1, base, top, false);

                // Baseboards.
                b.Box({ix0, iy0, base}, {x1, iy0 + 0.3f, base + 0.5f});
                b.Box({ix0, y1 - 0.3f, base}, {x1, y1, base + 0.5f});
                b.Box({ix0, iy0, base}, {ix0 + 0.3f, y1, base + 0.5f});
                b.Box({x1 - 0.3f, iy0, base}, {x1, y1, base + 0.5f});

                // Four pillars on plinths.
                for (float fx : {0.25f, 0.75f})
                    for (float fy : {0.25f, 0.75f}) {
                        const float cx = x0 + kCell * fx, cy = y0 + kCell * fy;
                        b.Box({cx - 2, cy - 2, base}, {cx + 2, cy + 2, base + 1});
                        b.Column(cx, cy, base + 1, top, 1.5f, 10, 3);
                    }

                // Crates, some stacked.
                const int crates = 2 + int(unit(rng) * 4.0f);
                // unit(rng) stays below 1, so crates is 2 to 5. The draws come in a fixed order
                // (count, then size, x, y per crate); reordering them changes every later room for
                // the same seed.
                for (int c = 0; c < crates; ++c) {
                    const float size = 2.0f + 2.0f * unit(rng);
                    const float cx = x0 + kCell * (0.35f + 0.3f * unit(rng));
                    const float cy = y0 + kCell * (0.35f + 0.3f * unit(rng));
                    // With at most 5 crates only c = 2 passes the test; it starts its own edge
                    // above the floor, e.g. base + 3 for a 3-unit crate.
                    const float cz = base + (c % 3 == 2 ? size : 0.0f);
                    b.Box({cx, cy, cz}, {cx + size, cy + size, cz + size});
                }

                // Stairs up to a gallery in some rooms of the ground storey.
                if (s == 0 && (ix + iy) % 3 == 0) {
                    // Rooms with (ix + iy) % 3 == 0 get stairs, e.g. (0, 0), (3, 0), (1, 2). Ten
                    // steps, each 2 wide and 1 higher than the last, run from ix0 + 6 to ix0 + 26
                    // in a strip 6 deep.
                    const float sy0 = y1 - 9, sy1 = y1 - 3;
                    for (int k = 0; k < 10; ++k) {
                        const float sx = ix0 + 6 + 2.0f * float(k);
                        const float h = base + float(k + 1);
                        b.Box({sx, sy0, base}, {sx + 2, sy1, h});
                        level.floors.push_back({sx + 0.5f, sy0 + 1, sx + 1.5f, sy1 - 1, h});
                    }
                    // The gallery starts where the last step ends, and its top, base + 10, equals
                    // that step's height, leaving 4 units under the ceiling.
                    const float gx0 = ix0 + 26, gx1 = x1 - 3;
                    b.Box({gx0, sy0, base}, {gx1, sy1, base + 10});
                    level.floors.push_back({gx0 + 1, sy0 + 1, gx1 - 1, sy1 - 1, base + 10});
                }

                // A dome in every other ceiling.
                if ((ix + iy + s) % 2 == 0)
                    b.Dome(x0 + kCell * 0.5f, y0 + kCell * 0.5f, top, 10.0f, 16, 4);
            }
        }
    }
    return level;
}

} // namespace bench
