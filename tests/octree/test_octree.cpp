// The octree must answer every query exactly as the scans over all triangles do.
#include "Octree.h"
#include "TriangleTests.h"
#include "VectorGeometry.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>

namespace glm {
// Declared inside namespace glm so googletest finds it by argument-dependent lookup and prints
// vectors as (x, y, z) in failures and PrintToString.
inline void PrintTo(const vec3& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace glm

namespace {

using scene::Octree;
using V = TAffineVector;

// Tallies of how often the queries hit, so a table row that never hits shows up.
struct Tally {
    // A query counts toward its total whether or not it hits. The tests then require a share of
    // hits so the comparisons are not all trivial misses.
    int rays = 0, rayHits = 0, sweeps = 0, sweepHits = 0, boxes = 0, boxHits = 0;
};

// The scan's RayCastTriangles returns a triangle index, negative on a miss. Points and normals are
// compared with exact equality, so the octree must pick the same triangle and compute the same
// floats.
void ExpectSameRay(const Octree& octree, const TAffineVectorList& triangles, const V& start,
                   const V& direction, Tally& tally)
{
    V p1(0.0f), n1(0.0f), p2(0.0f), n2(0.0f);
    const bool a = octree.RayCastIntersect(start, direction, &p1, &n1);
    const bool b = scene::RayCastTriangles(triangles, start, direction, &p2, &n2) >= 0;
    ASSERT_EQ(a, b) << "ray from " << testing::PrintToString(start) << " along "
                    << testing::PrintToString(direction);
    ++tally.rays;
    // On a miss, the outputs are not compared.
    if (!a)
        return;
    ++tally.rayHits;
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(n1, n2);
    // Passing null outputs must not change whether the ray hits.
    EXPECT_FALSE(octree.RayCastIntersect(start, direction, nullptr, nullptr) != a);
}

void ExpectSameSweep(const Octree& octree, const TAffineVectorList& triangles, const V& start,
                     const V& direction, float distance, float radius, Tally& tally)
{
    // The outputs start zeroed so both sides are compared from the same values.
    V p1(0.0f), n1(0.0f), p2(0.0f), n2(0.0f);
    const bool a = octree.SphereSweepIntersect(start, direction, distance, radius, &p1, &n1);
    const bool b =
        scene::SphereSweepTriangles(triangles, start, direction, distance, radius, &p2, &n2) >= 0;
    ASSERT_EQ(a, b) << "sphere from " << testing::PrintToString(start) << " along "
                    << testing::PrintToString(direction) << " over " << distance << " radius "
                    << radius;
    ++tally.sweeps;
    if (!a)
        return;
    ++tally.sweepHits;
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(n1, n2);
}

// m1to2 takes the box's frame to the triangles' frame. Its inverse is derived here; the octree
// takes both matrices, while the scan takes only m2to1.
void ExpectSameBox(const Octree& octree, const TAffineVectorList& triangles, const TAABB& box,
                   const TMatrix& m1to2, Tally& tally)
{
    const TMatrix m2to1 = geom::Invert(m1to2);
    // Whatever the list holds already stays in front.
    TAffineVectorList a = {V(7.0f)}, b = {V(7.0f)};
    const bool ra = octree.TriangleIntersectAABB(box, m1to2, m2to1, &a);
    const bool rb = scene::BoxIntersectTriangles(triangles, box, m2to1, &b);
    ASSERT_EQ(ra, rb) << "box " << testing::PrintToString(box.min) << " - "
                      << testing::PrintToString(box.max);
    // The lists must match in content and order, sentinel included.
    ASSERT_EQ(a, b);
    // A null list must still give the scan's answer.
    EXPECT_EQ(octree.TriangleIntersectAABB(box, m1to2, m2to1, nullptr), rb);
    ++tally.boxes;
    tally.boxHits += ra ? 1 : 0;
}

struct SoupCase {
    const char* name;
    unsigned seed;
    int count;
    // Octree subdivision depth passed to Build.
    int depth;
    float size;     // largest triangle side, against a soup spanning [-50, 50]
    // Every zeroAreaEvery-th triangle, counting from triangle 0, is made degenerate.
    int zeroAreaEvery; // 0: none
    bool flat;      // every triangle in the plane y = 0
};

// The soup is deterministic for a seed: count triangles, three consecutive vertices each, all
// spread around centres in [-50, 50].
TAffineVectorList MakeSoup(const SoupCase& c)
{
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> where(-50, 50), offset(-1, 1), unit(0, 1);
    TAffineVectorList soup;
    for (int i = 0; i < c.count; ++i) {
        const V centre(where(rng), c.flat ? 0.0f : where(rng), where(rng));
        // s falls between 0.05 and 1.05 times size, and each vertex lies within ±s of the centre
        // on every axis.
        const float s = c.size * (0.05f + unit(rng));
        V t[3];
        for (V& p : t) {
            p = centre + V(offset(rng), offset(rng), offset(rng)) * s;
            if (c.flat)
                p.y = 0.0f;
        }
        // For zeroAreaEvery 5: triangle 0 (quotient 0, even) sets t[1] and t[2] to t[0],
        // collapsing it to a point; triangle 5 (quotient 1, odd) puts t[2] a quarter of the way
        // from t[0] to t[1], making it a segment; triangle 10 is a point again.
        if (c.zeroAreaEvery && i % c.zeroAreaEvery == 0)
            t[2] = (i / c.zeroAreaEvery) % 2 ? t[0] + (t[1] - t[0]) * 0.25f : (t[1] = t[0]);
        soup.insert(soup.end(), t, t + 3);
    }
    return soup;
}

// A point of triangle i: a vertex, a point of an edge or an inner point.
V PointOn(const TAffineVectorList& soup, std::size_t i, int kind, float u, float v)
{
    const V& a = soup[3 * i];
    const V& b = soup[3 * i + 1];
    const V& c = soup[3 * i + 2];
    // kind cycles the point's type. kind 3 gives vertex b and kind 6 gives c, kind 1 or 4 a point
    // at fraction u along edge a-b, and kind 2 or 5 an inner point. The inner point's weights
    // u(1-v) and v(1-u) sum to at most 1 for u, v in [0, 1].
    switch (kind % 3) {
    case 0:
        return kind % 2 ? b : c;
    case 1:
        return a + (b - a) * u;
    default:
        return a + (b - a) * (u * (1 - v)) + (c - a) * (v * (1 - u));
    }
}

TEST(OctreeMatchesScan, RandomSoups)
{
    const SoupCase cases[] = {
        {"small triangles, depth 3", 1, 2000, 3, 2.0f, 0, false},
        {"mixed with large triangles, depth 3", 2, 800, 3, 40.0f, 0, false},
        {"a single leaf, depth 0", 3, 500, 0, 10.0f, 0, false},
        {"deep, depth 5", 4, 1500, 5, 4.0f, 0, false},
        {"every fifth without area", 5, 1000, 3, 5.0f, 5, false},
        {"flat, all in one plane", 6, 1000, 3, 6.0f, 0, true},
        {"one triangle", 7, 1, 3, 10.0f, 0, false},
    };
    for (const SoupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TAffineVectorList soup = MakeSoup(c);
        Octree octree;
        octree.Build(soup, c.depth);
        ASSERT_EQ(octree.TriangleCount(), std::size_t(c.count));
        // A second generator, seeded differently from the soup's, keeps the queries reproducible
        // without reusing the soup's sequence.
        std::mt19937 rng(c.seed * 977u);
        // Starts range over [-70, 70], wider than the soup's span, so some queries begin outside
        // the octree's bounds.
        std::uniform_real_distribution<float> where(-70, 70), unit(0, 1), dir(-1, 1);
        std::uniform_int_distribution<std::size_t> pick(0, std::size_t(c.count) - 1);
        Tally tally;

        for (int n = 0; n < 400; ++n) {
            // In the flat soup, every fourth ray starts in the triangles' own plane y = 0, to test
            // grazing rays.
            const V start(where(rng), c.flat && n % 4 == 0 ? 0.0f : where(rng), where(rng));
            V direction(dir(rng), dir(rng), dir(rng));
            // Odd rays aim at a vertex, an edge or an inner point; n / 2 steps through the three
            // kinds.
            if (n % 2) // aimed at a vertex, an edge or the inside of a triangle
                direction = PointOn(soup, pick(rng), n / 2, unit(rng), unit(rng)) - start;
            else if (n % 8 == 0)
                direction.y = 0.0f;
            // The direction is scaled by 0.5 to 1.5, so neither side may assume a unit vector.
            ExpectSameRay(octree, soup, start, direction * (0.5f + unit(rng)), tally);
        }
        for (int n = 0; n < 300; ++n) {
            const V start(where(rng), where(rng), where(rng));
            V direction(dir(rng), dir(rng), dir(rng));
            float distance = 200.0f * unit(rng);
            if (n % 2) {
                direction = PointOn(soup, pick(rng), n / 2, unit(rng), unit(rng)) - start;
                // An aimed sweep runs 0.8 to 1.2 times the distance to its target, so some stop
                // short of it.
                distance = glm::length(direction) * (0.8f + 0.4f * unit(rng));
            }
            ExpectSameSweep(octree, soup, start, direction, distance, 4.0f * unit(rng), tally);
        }
        for (int n = 0; n < 400; ++n) {
            const V centre = n % 2 ? PointOn(soup, pick(rng), n / 2, unit(rng), unit(rng))
                                   : V(where(rng), where(rng), where(rng));
            // Box sizes cycle through 40, 4 and 0.5. Adding 0.01 below keeps every half-extent
            // above zero.
            const float size = n % 3 == 0 ? 40.0f : n % 3 == 1 ? 4.0f : 0.5f;
            const V half = V(unit(rng), unit(rng), unit(rng)) * size + V(0.01f);
            TMatrix m1to2 = geom::TranslationMatrix(centre);
            // n % 4 of 2 or 3 turns the box, and 3 also stretches it (x and y by 0.5 to 1.5, z by
            // 2).
            if (n % 4 >= 2) { // turned, and for some stretched unevenly
                const V direction = geom::Normalized(V(dir(rng), dir(rng), dir(rng)) + V(0.01f));
                const V up = geom::Normalized(
                    geom::Cross(direction, V(dir(rng), dir(rng), dir(rng)) + V(0.02f)));
                const V scale = n % 4 == 3 ? V(0.5f + unit(rng), 0.5f + unit(rng), 2.0f) : V(1.0f);
                m1to2 = geom::LocalMatrix(direction, up, scale, centre);
            }
            // shift moves the box off its frame's origin, so the box is not centred where the
            // matrix places it.
            const V shift(dir(rng), dir(rng), dir(rng));
            ExpectSameBox(octree, soup, TAABB{shift - half, shift + half}, m1to2, tally);
        }
        // After a fatal failure the tallies are incomplete, so the hit-rate checks would only add
        // noise.
        if (HasFatalFailure())
            return;
        EXPECT_GT(tally.rayHits, tally.rays / 5);
        EXPECT_GT(tally.sweepHits, tally.sweeps / 5);
        EXPECT_GT(tally.boxHits, tally.boxes / 5);
        // With more than one triangle, some rays and boxes must also miss, so both answers are
        // exercised.
        if (c.count > 1) {
            EXPECT_LT(tally.rayHits, tally.rays);
            EXPECT_LT(tally.boxHits, tally.boxes);
        }
    }
}

// A room on a unit grid: a tiled floor, two walls and a block, all corners shared.
TAffineVectorList GridRoom()
{
    // 64 floor tiles, two 4-by-8 walls and a five-faced block give 128 + 128 + 10 = 266 triangles,
    // with neighbouring quads sharing exact corner values.
    TAffineVectorList room;
    auto quad = [&](V a, V b, V c, V d) {
        // A quad a, b, c, d becomes the triangles a-b-c and a-c-d.
        room.insert(room.end(), {a, b, c, a, c, d});
    };
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z) {
            const float fx = float(x), fz = float(z);
            quad({fx, 0, fz}, {fx + 1, 0, fz}, {fx + 1, 0, fz + 1}, {fx, 0, fz + 1});
        }
    for (int y = 0; y < 4; ++y)
        for (int z = 0; z < 8; ++z) {
            const float fy = float(y), fz = float(z);
            quad({0, fy, fz}, {0, fy + 1, fz}, {0, fy + 1, fz + 1}, {0, fy, fz + 1});
            quad({8, fy, fz}, {8, fy, fz + 1}, {8, fy + 1, fz + 1}, {8, fy + 1, fz});
        }
    // A block [3, 5] x [0, 1] x [3, 5]: its top and four sides.
    quad({3, 1, 3}, {5, 1, 3}, {5, 1, 5}, {3, 1, 5});
    quad({3, 0, 3}, {5, 0, 3}, {5, 1, 3}, {3, 1, 3});
    quad({3, 0, 5}, {3, 1, 5}, {5, 1, 5}, {5, 0, 5});
    quad({3, 0, 3}, {3, 1, 3}, {3, 1, 5}, {3, 0, 5});
    quad({5, 0, 3}, {5, 0, 5}, {5, 1, 5}, {5, 1, 3});
    return room;
}

// Quarter turns about y with a scale of 2 or 0.5 and a translation: exact in floats,
// so boxes that touch in the room's frame touch exactly in theirs too.
TMatrix QuarterTurn(int quarters, float scale, const V& at)
{
    // quarters must be 0 to 3; it indexes this array directly.
    const V directions[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    return geom::LocalMatrix(directions[quarters], {0, 1, 0}, V(scale), at);
}

TEST(OctreeMatchesScan, GridRoomEdgesVerticesAndFaces)
{
    const TAffineVectorList room = GridRoom();
    // Depth 0 puts every triangle in one leaf, while deeper trees split the grid's shared edges
    // and vertices across cell borders.
    for (int depth : {0, 1, 3, 4}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        Octree octree;
        octree.Build(room, depth);
        Tally tally;
        for (int x = 0; x <= 8; ++x)
            for (int z = 0; z <= 8; ++z) {
                const V vertex(float(x), 0, float(z));
                // Straight down through every floor vertex, down a slant, along grid lines.
                ExpectSameRay(octree, room, vertex + V(0, 3, 0), {0, -1, 0}, tally);
                ExpectSameRay(octree, room, vertex + V(0.5f, 2, 0.25f), {-0.25f, -1, -0.125f},
                              tally);
                ExpectSameRay(octree, room, vertex + V(0.5f, 3, 0), {0, -1, 0}, tally);
                ExpectSameRay(octree, room, vertex + V(-1, 0, 0), {1, 0, 0}, tally);
                ExpectSameRay(octree, room, vertex + V(0, 0.5f, -1), {0, 0, 1}, tally);
                // A diagonal ray at y = 1 passes along the block's top edge height.
                ExpectSameRay(octree, room, vertex + V(0, 1, 0), {1, 0, 1}, tally);
                // Spheres landing on vertices, rolling along the floor at exactly their radius.
                ExpectSameSweep(octree, room, vertex + V(0, 3, 0), {0, -1, 0}, 5, 0.5f, tally);
                ExpectSameSweep(octree, room, vertex + V(-2, 0.5f, 0), {1, 0, 0}, 3, 0.5f,
                                tally);
                ExpectSameSweep(octree, room, vertex + V(0, 1.5f, 0), {0, -1, 0}, 1, 0.5f,
                                tally);
                // Boxes resting on the floor, touching a corner, an edge, the block's top.
                ExpectSameBox(octree, room, {{-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f}},
                              geom::TranslationMatrix(vertex), tally);
                // This box lies one unit above the floor and meets only the block's top, at y = 1,
                // where it stands over the block.
                ExpectSameBox(octree, room, {{0, 1, 0}, {1, 2, 1}},
                              geom::TranslationMatrix(vertex), tally);
                // The box spans y 3 to 4, so its top just reaches the walls' upper edge at height
                // 4.
                ExpectSameBox(octree, room, {{-1, -1, -1}, {0, 0, 0}},
                              geom::TranslationMatrix(vertex + V(0, 4, 0)), tally);
                for (int q = 0; q < 4; ++q)
                    ExpectSameBox(octree, room, {{0, 0, 0}, {1, 0.5f, 0.5f}},
                                  QuarterTurn(q, q % 2 ? 2.0f : 0.5f, vertex), tally);
            }
        ASSERT_FALSE(HasFatalFailure());
        // At least a third of each kind of query must hit, so the grid cases mostly test touching
        // contacts.
        EXPECT_GT(tally.rayHits, tally.rays / 3);
        EXPECT_GT(tally.sweepHits, tally.sweeps / 3);
        EXPECT_GT(tally.boxHits, tally.boxes / 3);
    }
}

TEST(Octree, TouchingCountsAsMeeting)
{
    const TAffineVectorList room = GridRoom();
    Octree octree;
    octree.Build(room, 3);
    const TMatrix identity = geom::Identity();
    TAffineVectorList touched;
    // Resting on the floor inside one tile: its two triangles.
    ASSERT_TRUE(octree.TriangleIntersectAABB({{1.25f, 0, 1.25f}, {1.75f, 2, 1.75f}}, identity,
                                             identity, &touched));
    // Two triangles of three vertices each make 6 entries.
    EXPECT_EQ(touched.size(), 6u);
    // Standing on a floor vertex: the triangles of the four tiles around it that reach it.
    touched.clear();
    ASSERT_TRUE(octree.TriangleIntersectAABB({{2, 0, 2}, {2, 0, 2}}, identity, identity,
                                             &touched));
    // Around vertex (2, 0, 2), the tiles at (1, 1) and (2, 2) reach it with both triangles, and
    // the tiles at (1, 2) and (2, 1) with one each: 6 triangles, 18 vertices.
    EXPECT_EQ(touched.size(), 6u * 3u);
    // Against the wall x = 8 from inside, face to face.
    touched.clear();
    ASSERT_TRUE(octree.TriangleIntersectAABB({{7, 1.25f, 1.25f}, {8, 1.75f, 1.75f}}, identity,
                                             identity, &touched));
    EXPECT_EQ(touched.size(), 6u);
    // Just clear of the block's top.
    EXPECT_FALSE(octree.TriangleIntersectAABB({{3.5f, 1.001f, 3.5f}, {4.5f, 2, 4.5f}},
                                              identity, identity, nullptr));
    EXPECT_TRUE(octree.TriangleIntersectAABB({{3.5f, 1, 3.5f}, {4.5f, 2, 4.5f}}, identity,
                                             identity, nullptr));
}

TEST(Octree, BoxInThePlayersFrameAgainstALevelPlacedAsTheEngineDoes)
{
    // The level node: Direction (0, 1, 0), Up (0, 0, 1), so the file's (x, y, z) is the
    // world's (-x, z, y). Its floor is the file's plane z = 0.
    const TMatrix level = geom::LocalMatrix({0, 1, 0}, {0, 0, 1}, V(1.0f), V(0.0f));
    // Confirms the level matrix maps file (x, y, z) to world (-x, z, y) before the floor relies on
    // it.
    ASSERT_EQ(geom::TransformPoint({1, 2, 3}, level), V(-1, 3, 2));
    const TAffineVectorList floor = {{0, 0, 0}, {-10, 0, 0}, {-10, 10, 0},
                                     {0, 0, 0}, {-10, 10, 0}, {0, 10, 0}};
    Octree octree;
    octree.Build(floor, 3);
    // The player stands at world (3, 1, 7) with a box of half height 1: its bottom is on
    // the floor. p x player x level^-1 takes the box to the file's frame.
    const TMatrix player = geom::TranslationMatrix({3, 1, 7});
    // The player's box frame goes to the world by player, then to the file's frame by the inverse
    // of level; m2to1 is the same chain reversed.
    const TMatrix m1to2 = geom::Multiply(player, geom::Invert(level));
    const TMatrix m2to1 = geom::Multiply(level, geom::Invert(player));
    TAffineVectorList touched;
    // In the file's frame the box covers x from -4 to -2 and y from 6 to 8, above the diagonal y =
    // -x, so only the second floor triangle is met. Its vertices come back in the player's frame.
    ASSERT_TRUE(octree.TriangleIntersectAABB({{-1, -1, -1}, {1, 1, 1}}, m1to2, m2to1, &touched));
    ASSERT_EQ(touched.size(), 3u); // the box stands over the second triangle only
    for (const V& p : touched)
        EXPECT_EQ(p.y, -1.0f);
    EXPECT_EQ(touched[1], V(7, -1, 3)); // file (-10, 10, 0) is world (10, 0, 10)
    // Raising the box's bottom by 0.01 leaves it clear of the floor.
    EXPECT_FALSE(octree.TriangleIntersectAABB({{-1, -0.99f, -1}, {1, 1, 1}}, m1to2, m2to1,
                                              nullptr));
}

TEST(Octree, BoxQueryListsEachTriangleOnceInBuildOrder)
{
    // Large triangles span many leaves at depth 5; the small ones sit in one.
    const TAffineVectorList triangles = {
        {-50, -50, -50}, {50, -50, -50}, {0, 50, 50},  {1, 1, 1},  {2, 1, 1},   {1, 2, 1},
        {-50, 50, -50},  {50, 50, -50},  {0, -50, 50}, {-3, 0, 0}, {-2, 0, 0},  {-3, 1, 0},
    };
    Octree octree;
    octree.Build(triangles, 5);
    const TMatrix identity = geom::Identity();
    // The pre-filled vertex must remain first, ahead of the appended triangles.
    TAffineVectorList touched = {V(1, 2, 3)};
    ASSERT_TRUE(octree.TriangleIntersectAABB({{-60, -60, -60}, {60, 60, 60}}, identity, identity,
                                             &touched));
    ASSERT_EQ(touched.size(), 1 + triangles.size());
    EXPECT_EQ(touched[0], V(1, 2, 3));
    // Although the large triangles reach many leaves, each triangle is listed once and in the
    // order Build received it.
    EXPECT_TRUE(std::equal(triangles.begin(), triangles.end(), touched.begin() + 1));
}

TEST(Octree, EmptyDisposedAndRebuilt)
{
    const TAffineVectorList room = GridRoom();
    const TMatrix identity = geom::Identity();
    const TAABB everything{V(-100.0f), V(100.0f)};
    auto expectNothing = [&](const Octree& octree, const std::string& what) {
        SCOPED_TRACE(what);
        TAffineVectorList touched;
        V p(0.0f), n(0.0f);
        EXPECT_TRUE(octree.IsEmpty());
        EXPECT_EQ(octree.TriangleCount(), 0u);
        EXPECT_FALSE(octree.RayCastIntersect({4, 5, 4}, {0, -1, 0}, &p, &n));
        EXPECT_FALSE(octree.SphereSweepIntersect({4, 5, 4}, {0, -1, 0}, 10, 1, &p, &n));
        EXPECT_FALSE(octree.TriangleIntersectAABB(everything, identity, identity, &touched));
        EXPECT_TRUE(touched.empty());
    };
    Octree octree;
    expectNothing(octree, "never built");
    octree.Build({}, 3);
    expectNothing(octree, "built from nothing");
    // Two points make no complete triangle, so the tree stays empty.
    octree.Build({V(0.0f), V(1.0f)}, 3);
    expectNothing(octree, "built from two points");
    octree.Build(room, 3);
    EXPECT_EQ(octree.TriangleCount(), room.size() / 3);
    // The output pointers can be left out.
    EXPECT_TRUE(octree.RayCastIntersect({4, 5, 4}, {0, -1, 0}));
    // Dispose must leave the tree as empty as one never built.
    octree.Dispose();
    expectNothing(octree, "disposed");
    octree.Build(room, 3);
    EXPECT_TRUE(octree.TriangleIntersectAABB(everything, identity, identity, nullptr));
    // Rebuilt from its own triangles at another depth.
    octree.Build(octree.Triangles(), 1);
    EXPECT_EQ(octree.Triangles(), room);
    Tally tally;
    ExpectSameBox(octree, room, everything, identity, tally);
    // One box query covering everything gives exactly one hit.
    EXPECT_EQ(tally.boxHits, 1);
}

TEST(Octree, DepthIsClampedAndBoundsAreTheTriangles)
{
    // Seven points make two whole triangles; the seventh point does not form a triangle.
    const TAffineVectorList triangles = {{1, 2, 3}, {4, -5, 6}, {-7, 8, 9}, {0, 0, 0}, {1, 1, 1},
                                         {2, 2, 10}, {5, 5, 5} /* trailing point, ignored */};
    Octree octree;
    // Negative depths clamp to 0 and large ones to kMaxDepth, while in-range depths are kept.
    for (auto [asked, used] : {std::pair{-1, 0}, {0, 0}, {3, 3}, {100, Octree::kMaxDepth}}) {
        octree.Build(triangles, asked);
        EXPECT_EQ(octree.Depth(), used) << "asked " << asked;
        EXPECT_EQ(octree.TriangleCount(), 2u);
        // The bounds come from the six triangle vertices alone. The ignored (5, 5, 5) would have
        // raised max x from 4 to 5.
        EXPECT_EQ(octree.Bounds().min, V(-7, -5, 0));
        EXPECT_EQ(octree.Bounds().max, V(4, 8, 10));
    }
}

} // namespace
