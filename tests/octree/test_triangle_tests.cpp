// The single-triangle tests: hand-checked cases, and random cases against independent
// methods (polygon clipping for the box, dense sampling for distances and sweeps).
#include "TriangleTests.h"
#include "VectorGeometry.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using scene::ClosestPointOnTriangle;
using scene::RayTriangle;
using scene::SphereSweepTriangle;
using scene::TriangleOverlapsBox;
using V = TAffineVector;

namespace {

// Unit right triangle in the plane y = 0.
const V kA(0, 0, 0), kB(1, 0, 0), kC(0, 0, 1);

// One ray row. Direction need not be unit length, so t counts multiples of it: from height 4 with
// direction (0, -2, 0) the plane is reached at t = 2, not 4.
struct RayCase {
    const char* name;
    V start, direction;
    bool hit;
    float t;
};

// The rows pin down boundary rules: a ray through a vertex or along an outer edge is a hit, and
// the 0.5001 row lands at x + z = 1.0001, just past the hypotenuse x + z = 1, so it misses. A
// start on the triangle gives t = 0, a triangle behind the start misses, and rays parallel to the
// plane miss even when they lie in it.
TEST(RayTriangle, HandCheckedCases)
{
    const RayCase cases[] = {
        {"inside from above", {0.25f, 2, 0.25f}, {0, -1, 0}, true, 2},
        {"from below, two-sided", {0.25f, -3, 0.25f}, {0, 1, 0}, true, 3},
        {"through a vertex", {1, 1, 0}, {0, -1, 0}, true, 1},
        {"along the hypotenuse", {0.5f, 4, 0.5f}, {0, -2, 0}, true, 2},
        {"grazing an outer edge", {0.5f, 1, 0}, {0, -1, 0}, true, 1},
        {"just outside the hypotenuse", {0.5f, 1, 0.5001f}, {0, -1, 0}, false, 0},
        {"starts on the triangle", {0.2f, 0, 0.2f}, {0, 1, 0}, true, 0},
        {"triangle behind the start", {0.25f, 1, 0.25f}, {0, 1, 0}, false, 0},
        {"parallel, in the plane", {-1, 0, 0.25f}, {1, 0, 0}, false, 0},
        {"parallel, above the plane", {-1, 0.5f, 0.25f}, {1, 0, 0}, false, 0},
        {"slanted", {0, 1, 0}, {0.25f, -1, 0.25f}, true, 1},
        {"zero direction", {0.25f, 1, 0.25f}, {0, 0, 0}, false, 0},
    };
    for (const RayCase& c : cases) {
        // Starting at -1, which no row expects, makes a hit that leaves t unwritten fail the t
        // check.
        float t = -1;
        EXPECT_EQ(RayTriangle(c.start, c.direction, kA, kB, kC, &t), c.hit) << c.name;
        if (c.hit) {
            EXPECT_FLOAT_EQ(t, c.t) << c.name;
        }
    }
}

// Both rays aim straight down at a point of the degenerate shape, (1, 0, 0) on the collinear
// corners and (1, 0, 1) where all three corners coincide, yet a miss is expected.
TEST(RayTriangle, ZeroAreaTrianglesAreNeverHit)
{
    const V segment[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const V point[3] = {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}};
    float t;
    EXPECT_FALSE(RayTriangle({1, 1, 0}, {0, -1, 0}, segment[0], segment[1], segment[2], &t));
    EXPECT_FALSE(RayTriangle({1, 1, 1}, {0, -1, 0}, point[0], point[1], point[2], &t));
}

// One box row: the triangle corners and whether the triangle should meet the closed box, where
// touching a face, edge or corner counts.
struct BoxCase {
    const char* name;
    V a, b, c;
    bool touches;
};

TEST(TriangleOverlapsBox, HandCheckedCases)
{
    // Box [-1, 1] x [0, 2] x [-1, 1].
    const TAABB box{{-1, 0, -1}, {1, 2, 1}};
    // Harder rows: in "past an edge" the triangle's bounds overlap the box on [0.5, 1] x [1.5, 2],
    // but its edge lies on x + y = 3.5 and the nearest box corner has x + y = 3, so it misses. In
    // "through the corner only" the plane x + y + z = 4 meets the box only at corner (1, 2, 1),
    // which is the triangle's centroid. The "just past" row shifts that plane to sum 4.03, so it
    // misses.
    const BoxCase cases[] = {
        {"inside", {0, 1, 0}, {0.5f, 1, 0}, {0, 1.5f, 0.5f}, true},
        {"on the top face", {-3, 2, -3}, {3, 2, -3}, {0, 2, 3}, true},
        {"on the bottom face, sticking out", {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, true},
        {"just above the top face", {-3, 2.001f, -3}, {3, 2.001f, -3}, {0, 2.001f, 3}, false},
        {"a side face plane, outside it", {1, 3, 3}, {1, 3, 4}, {1, 4, 3}, false},
        {"vertex on a corner", {1, 2, 1}, {3, 2, 1}, {1, 4, 1}, true},
        {"edge along a box edge", {1, 0, -3}, {1, 0, 3}, {3, 0, 0}, true},
        {"edge crossing a box edge", {0, 3, 1}, {2, 1, 1}, {3, 3, 1}, true},
        {"cuts through, no vertex inside", {-5, 1, -5}, {5, 1, -5}, {0, 1, 5}, true},
        {"past an edge, bounds overlap", {0.5f, 3, 0}, {2, 1.5f, 0}, {2, 3, 0}, false},
        {"slanted through the corner only", {3, 1, 0}, {0, 4, 0}, {0, 1, 3}, true},
        {"slanted, just past the corner",
         {3.01f, 1.01f, 0.01f}, {0.01f, 4.01f, 0.01f}, {0.01f, 1.01f, 3.01f}, false},
        {"zero area, crossing", {-2, 1, 0}, {0, 1, 0}, {2, 1, 0}, true},
        {"zero area, beside", {-2, 1, 1.5f}, {0, 1, 1.5f}, {2, 1, 1.5f}, false},
        {"zero area, past an edge", {0.5f, 1, 2}, {2, 1, 0.5f}, {1.25f, 1, 1.25f}, false},
        {"a point inside", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"a point on a corner", {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}, true},
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(TriangleOverlapsBox(box, c.a, c.b, c.c), c.touches) << c.name;
        // The same corners in order c, a, b, so a result that depends on which corner comes first
        // shows up as a mismatch.
        EXPECT_EQ(TriangleOverlapsBox(box, c.c, c.a, c.b), c.touches) << c.name << " (rotated)";
    }
}

TEST(TriangleOverlapsBox, FlatAndInvertedBoxes)
{
    // A box with zero height: the first triangle's edge from (0, -1, 0) to (0, 1, 0) crosses y = 0
    // inside it, while the second lies wholly at y >= 0.5.
    const TAABB flat{{-1, 0, -1}, {1, 0, 1}};
    EXPECT_TRUE(TriangleOverlapsBox(flat, {0, -1, 0}, {0, 1, 0}, {0.5f, 1, 0}));
    EXPECT_FALSE(TriangleOverlapsBox(flat, {0, 0.5f, 0}, {0, 1, 0}, {0.5f, 1, 0}));
    // Min x above max x: the test expects no overlap even for a triangle that cuts through the
    // region between the two x values.
    const TAABB inverted{{1, 0, -1}, {-1, 2, 1}};
    EXPECT_FALSE(TriangleOverlapsBox(inverted, {-5, 1, -5}, {5, 1, -5}, {0, 1, 5}));
}

// Independent check: clip the triangle by the six planes of the box.
bool OverlapByClipping(const TAABB& box, const V& a, const V& b, const V& c)
{
    // Doubles keep the clipping's own rounding well below float precision, so the reference does
    // not add errors of its own size.
    std::vector<glm::dvec3> poly = {glm::dvec3(a), glm::dvec3(b), glm::dvec3(c)};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const double limit = side == 0 ? box.min[axis] : box.max[axis];
            // Points on the plane count as inside (>= and <=), so a triangle that only touches a
            // face keeps a zero-area piece instead of vanishing.
            auto inside = [&](const glm::dvec3& p) {
                return side == 0 ? p[axis] >= limit : p[axis] <= limit;
            };
            std::vector<glm::dvec3> out;
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const glm::dvec3& p = poly[i];
                const glm::dvec3& q = poly[(i + 1) % poly.size()];
                if (inside(p))
                    out.push_back(p);
                if (inside(p) != inside(q)) {
                    // Here exactly one of p and q passes the test, so q[axis] differs from
                    // p[axis]; with p at 0, q at 2 and the plane at 1, s = 0.5.
                    const double s = (limit - p[axis]) / (q[axis] - p[axis]);
                    glm::dvec3 x = p + (q - p) * s;
                    // Puts the new point exactly on the plane, free of the rounding in s along
                    // this axis.
                    x[axis] = limit;
                    out.push_back(x);
                }
            }
            poly.swap(out);
            // An empty polygon means the triangle lies wholly outside one plane, so there is no
            // overlap.
            if (poly.empty())
                return false;
        }
    }
    // A point survived all six half-spaces, so the triangle meets the closed box.
    return true;
}

TEST(TriangleOverlapsBox, AgreesWithClippingOnRandomCases)
{
    // A fixed seed gives the same 20000 cases each run; ASSERT stops at the first disagreement and
    // names its case.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> centre(-2, 2), half(0.05f, 1.5f), point(-3, 3);
    int touching = 0, apart = 0;
    for (int n = 0; n < 20000; ++n) {
        const V m(centre(rng), centre(rng), centre(rng));
        const V h(half(rng), half(rng), half(rng));
        const TAABB box{m - h, m + h};
        const V a(point(rng), point(rng), point(rng));
        V b(point(rng), point(rng), point(rng));
        V c(point(rng), point(rng), point(rng));
        // Pulls b and c to a fifth of their distance from a; with a at (0, 0, 0), b = (5, 0, 0)
        // becomes (1, 0, 0).
        if (n % 4 == 0) { // small triangles near the box
            b = a + (b - a) * 0.2f;
            c = a + (c - a) * 0.2f;
        }
        const bool expected = OverlapByClipping(box, a, b, c);
        ASSERT_EQ(TriangleOverlapsBox(box, a, b, c), expected) << "case " << n;
        (expected ? touching : apart)++;
    }
    // Both counts must be large, so a function giving one answer for every input cannot pass.
    EXPECT_GT(touching, 2000);
    EXPECT_GT(apart, 2000);
}

// Brute-force distance from p over a grid of points a + u(b - a) + v(c - a) with i + j <= steps,
// which keeps every sample on the triangle, corners and edges included. It is never below the true
// distance.
float SampledDistance(const V& p, const V& a, const V& b, const V& c, int steps)
{
    float best = INFINITY;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; i + j <= steps; ++j) {
            const float u = float(i) / float(steps), v = float(j) / float(steps);
            best = std::min(best, glm::length(p - (a + (b - a) * u + (c - a) * v)));
        }
    return best;
}

TEST(ClosestPointOnTriangle, AgreesWithSampling)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-2, 2);
    for (int n = 0; n < 300; ++n) {
        const V a(coord(rng), coord(rng), coord(rng));
        V b(coord(rng), coord(rng), coord(rng));
        V c(coord(rng), coord(rng), coord(rng));
        // A collinear triangle; when n is also a multiple of 7 the next step overrides it with a
        // single point.
        if (n % 5 == 0)
            c = a + (b - a) * 0.3f; // no area
        if (n % 7 == 0)
            b = c = a; // a point
        const V p(coord(rng), coord(rng), coord(rng));
        const V q = ClosestPointOnTriangle(p, a, b, c);
        const float sampled = SampledDistance(p, a, b, c, 200);
        // Coordinates lie in [-2, 2], so an edge is at most 4√3 long and one grid step at most 4√3
        // / 200; any point of the triangle is within one step along u and one along v of a sample,
        // about 0.069.
        const float spacing = 4.0f * 2.0f * std::sqrt(3.0f) / 200.0f;
        // The exact answer can be no farther than the best sample, up to float slack.
        EXPECT_LE(glm::length(p - q), sampled + 1e-5f) << "case " << n;
        // Nor nearer than the best sample by more than the grid spacing.
        EXPECT_GE(glm::length(p - q), sampled - spacing) << "case " << n;
        // The returned point must itself lie on the triangle, within grid spacing of a sample.
        EXPECT_LE(SampledDistance(q, a, b, c, 200), spacing) << "case " << n;
    }
}

// One sweep row: the sphere centre moves from start along direction for at most distance; t is the
// travel at first contact and contact the touched point of the triangle.
struct SweepCase {
    const char* name;
    V start, direction;
    float distance, radius;
    bool hit;
    float t;
    V contact;
};

TEST(SphereSweepTriangle, HandCheckedCases)
{
    // Triangle (0,0,0) (4,0,0) (0,0,4) in the floor plane y = 0.
    const V a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
    // With unit directions t is distance: a radius-1 sphere falling from y = 5 touches the face
    // when its centre reaches y = 1, so t = 4. A limit of 3.9 misses, while exactly 4 still
    // counts. In "grazing", the centre at height 1 equals the radius and touches the edge z = 0 at
    // t = 5, and radius 0 behaves as a ray, also t = 5.
    const SweepCase cases[] = {
        {"falls on the face", {1, 5, 1}, {0, -1, 0}, 10, 1, true, 4, {1, 0, 1}},
        {"rises to the face from below", {1, -5, 1}, {0, 1, 0}, 10, 1, true, 4, {1, 0, 1}},
        {"stops short of the face", {1, 5, 1}, {0, -1, 0}, 3.9f, 1, false, 0, {}},
        {"reaches the face exactly", {1, 5, 1}, {0, -1, 0}, 4, 1, true, 4, {1, 0, 1}},
        {"already touching", {1, 0.5f, 1}, {1, 0, 0}, 10, 1, true, 0, {1, 0, 1}},
        {"meets an edge side-on", {2, 0, -5}, {0, 0, 1}, 10, 1, true, 4, {2, 0, 0}},
        {"meets a vertex head-on", {-5, 0, 0}, {1, 0, 0}, 10, 1, true, 4, {0, 0, 0}},
        {"passes beside", {-2, 0, -5}, {0, 0, 1}, 20, 1, false, 0, {}},
        {"parallel above, out of reach", {1, 1.5f, -5}, {0, 0, 1}, 20, 1, false, 0, {}},
        {"parallel above, grazing", {1, 1, -5}, {0, 0, 1}, 20, 1, true, 5, {1, 0, 0}},
        {"zero radius hits the face", {1, 5, 1}, {0, -1, 0}, 10, 0, true, 5, {1, 0, 1}},
    };
    for (const SweepCase& s : cases) {
        // Starting at -1 catches a hit that leaves t unwritten.
        float t = -1;
        V contact;
        EXPECT_EQ(SphereSweepTriangle(s.start, s.direction, s.distance, s.radius, a, b, c, &t,
                                      &contact),
                  s.hit)
            << s.name;
        if (!s.hit)
            continue;
        EXPECT_NEAR(t, s.t, 1e-5f) << s.name;
        // Points are compared by the length of their difference, giving one tolerance for all
        // three axes.
        EXPECT_NEAR(glm::length(contact - s.contact), 0.0f, 1e-5f) << s.name;
    }
}

TEST(SphereSweepTriangle, FirstContactAgreesWithSampledPath)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-2, 2), radius(0.05f, 1.0f), dist(0, 8);
    int hits = 0, misses = 0;
    for (int n = 0; n < 400; ++n) {
        const V a(coord(rng), coord(rng), coord(rng));
        V b(coord(rng), coord(rng), coord(rng));
        V c(coord(rng), coord(rng), coord(rng));
        // Every sixth case: the midpoint of a and b, so the triangle is a segment.
        if (n % 6 == 0)
            c = a + (b - a) * 0.5f; // no area: a segment
        V start(coord(rng), coord(rng), coord(rng));
        // Scales starts to [-6, 6], mostly outside the triangle's region.
        start *= 3.0f;
        // Half of them head for a point of the triangle, offset a little.
        const V target = n % 2 ? (a + b + c) / 3.0f + V(coord(rng), coord(rng), coord(rng)) * 0.3f
                               : V(coord(rng), coord(rng), coord(rng));
        // The 1e-3 offset keeps the vector off zero when target and start coincide.
        const V dir = glm::normalize(target - start + V(1e-3f));
        const float r = radius(rng), d = dist(rng);
        float t;
        V contact;
        const bool hit = SphereSweepTriangle(start, dir, d, r, a, b, c, &t, &contact);
        // The path is checked up to the reported contact on a hit, or over the whole distance on a
        // miss.
        const float end = hit ? t : d;
        // At t = 0 the sphere touches from the start, so there is no earlier stretch to check, and
        // the i = 0 sample would itself be in contact.
        const int steps = hit && t == 0.0f ? 0 : 2000;
        // Samples stop short of end (i < steps): each centre before it must be farther than r from
        // the triangle, up to 1e-4.
        for (int i = 0; i < steps; ++i) {
            const V centre = start + dir * (end * float(i) / float(steps));
            ASSERT_GT(glm::length(centre - ClosestPointOnTriangle(centre, a, b, c)), r - 1e-4f)
                << "case " << n << ": contact before the one reported";
        }
        if (!hit) {
            // A miss also needs the final centre, at the full distance d, to be clear of the
            // triangle.
            const V last = start + dir * d;
            EXPECT_GT(glm::length(last - ClosestPointOnTriangle(last, a, b, c)), r - 1e-4f);
            ++misses;
            continue;
        }
        ++hits;
        const V centre = start + dir * t;
        // After moving, the contact lies on the sphere's surface; at t = 0 the sphere may already
        // overlap, so the contact only has to lie within r.
        if (t > 0.0f) {
            EXPECT_NEAR(glm::length(centre - contact), r, 1e-4f) << "case " << n;
        } else {
            EXPECT_LE(glm::length(centre - contact), r) << "case " << n;
        }
        // The contact must be the triangle's closest point to the centre at contact time.
        EXPECT_NEAR(glm::length(contact - ClosestPointOnTriangle(centre, a, b, c)), 0.0f, 1e-4f)
            << "case " << n;
    }
    // Both outcomes must appear often among the 400 cases, so neither path goes unchecked.
    EXPECT_GT(hits, 40);
    EXPECT_GT(misses, 40);
}

TEST(BoxIntersectTriangles, ReportsTouchingTrianglesInTheBoxFrame)
{
    // Frame 1 is frame 2 turned a quarter about y, doubled and moved by (10, 0, 0):
    // (x, y, z) in frame 1 is (2z + 10, 2y, -2x) in frame 2. Exact in floats.
    const TMatrix m1to2 = geom::LocalMatrix({1, 0, 0}, {0, 1, 0}, V(2.0f), {10, 0, 0});
    const TMatrix m2to1 = geom::LocalMatrix({-1, 0, 0}, {0, 1, 0}, V(0.5f), {0, 0, -5});
    // Checks that m2to1 undoes m1to2 exactly, which the later exact comparisons rely on.
    ASSERT_EQ(geom::TransformPoint(geom::TransformPoint({1, 2, 3}, m1to2), m2to1), V(1, 2, 3));
    const TAABB box{{-1, -1, -1}, {1, 1, 1}}; // in frame 2: [8, 12] x [-2, 2] x [-2, 2]
    // Triangle corners in frame 2; the box is in frame 1.
    const TAffineVectorList triangles = {
        {9, 0, 0},   {11, 0, 0},  {10, 1, 0},   // inside
        {20, 0, 0},  {21, 0, 0},  {20, 1, 0},   // far away
        {12, -2, 2}, {14, -2, 2}, {12, -4, 2},  // one vertex on a corner of the box
        {0, 0, 0},   {0.5f, 0, 0}, {0, 0.5f, 0}, // inside only if the frame change were skipped
    };
    TAffineVectorList touched;
    // The triangles are passed with the frame-2-to-frame-1 matrix, and the touched corners are
    // expected back in frame 1.
    ASSERT_TRUE(scene::BoxIntersectTriangles(triangles, box, m2to1, &touched));
    // Six corners: the inside triangle and the corner-touching one, in input order.
    ASSERT_EQ(touched.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(geom::TransformPoint(touched[i], m1to2), triangles[i]);
        EXPECT_EQ(geom::TransformPoint(touched[3 + i], m1to2), triangles[6 + i]);
    }
    // Worked case: (12, -2, 2) in frame 2 maps back to x = -2 / 2 = -1, y = -2 / 2 = -1, z = (12 -
    // 10) / 2 = 1, a corner of the box.
    EXPECT_EQ(touched[3], V(-1, -1, 1));
    // A null output list is accepted and the touch is still reported.
    EXPECT_TRUE(scene::BoxIntersectTriangles(triangles, box, m2to1, nullptr));
}

} // namespace
