// The triangle octree against a scan over all triangles and against Bullet's BVH, on a
// generated level of the size of a Quake 3 map, placed in the world as the engine places
// a level: a file point (x, y, z) is the world's (-x, z, y).
#include "GeneratedLevel.h"
#include "Octree.h"
#include "TriangleTests.h"
#include "VectorGeometry.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using V = TAffineVector;

// Used both for the timed build and for the tree the queries run on.
constexpr int kDepth = 3;
constexpr int kQueries = 4096;

// A player's box in its own frame (frame 1) and the matrices to and from the file frame the trees
// hold (frame 2).
struct BoxQuery {
    TAABB box;
    TMatrix m1to2;
    TMatrix m2to1;
};

// A sphere of the given radius moved from start along direction for distance, in the file frame.
struct Sweep {
    V start, direction;
    float distance, radius;
};

// Bounds in the octree's frame of a box given in frame 1, as the octree picks leaves.
void FrameBounds(const BoxQuery& q, btVector3* lo, btVector3* hi)
{
    // The centre is transformed, and the half sizes spread over the axes through the absolute rows
    // of m1to2, giving an axis-aligned box around the turned one.
    const V half = (q.box.max - q.box.min) * 0.5f;
    const V mid = (q.box.min + q.box.max) * 0.5f;
    const V centre = geom::TransformPoint(mid, q.m1to2);
    V reach = glm::abs(geom::Row(q.m1to2, 0)) * half.x +
              glm::abs(geom::Row(q.m1to2, 1)) * half.y +
              glm::abs(geom::Row(q.m1to2, 2)) * half.z;
    // A relative margin of 1e-4 widens the box so rounding does not drop triangles on its faces; a
    // centre component of 200 with reach 2 adds about 0.02.
    reach += V(1e-4f * (std::max({std::abs(centre.x), std::abs(centre.y), std::abs(centre.z)}) +
                        std::max({reach.x, reach.y, reach.z})));
    *lo = btVector3(centre.x - reach.x, centre.y - reach.y, centre.z - reach.z);
    *hi = btVector3(centre.x + reach.x, centre.y + reach.y, centre.z + reach.z);
}

// Bullet's half of the box query: the triangles its tree reports, put through the same
// exact test as the octree's candidates.
struct BulletCollector final : btTriangleCallback {
    // query and out must be set before processAllTriangles; any turns true once a triangle passes.
    const BoxQuery* query = nullptr;
    TAffineVectorList* out = nullptr;
    bool any = false;
    void processTriangle(btVector3* t, int, int) override
    {
        // p is filled by the exact test and appended in place of Bullet's vertices, so the points
        // can match the octree's for the same triangle.
        V p[3];
        if (!scene::TriangleInFrameOverlapsBox(query->box, query->m2to1,
                                               V(t[0].x(), t[0].y(), t[0].z()),
                                               V(t[1].x(), t[1].y(), t[1].z()),
                                               V(t[2].x(), t[2].y(), t[2].z()), p))
            return;
        any = true;
        out->insert(out->end(), p, p + 3);
    }
};

// State every benchmark shares. mesh reads level.triangles and indices in place, so neither may be
// resized while mesh or bvh exist.
struct World {
    bench::GeneratedLevel level;
    scene::Octree octree;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    std::vector<BoxQuery> boxes;
    std::vector<V> rayStarts, rayDirections;
    std::vector<Sweep> sweeps;

    // Bullet narrows the candidates within the same frame bounds, and each candidate then goes
    // through the exact test; true if any passed.
    bool BulletBox(const BoxQuery& q, TAffineVectorList* out) const
    {
        btVector3 lo, hi;
        FrameBounds(q, &lo, &hi);
        BulletCollector collect;
        collect.query = &q;
        collect.out = out;
        bvh->processAllTriangles(&collect, lo, hi);
        return collect.any;
    }
};

// Orders points by x, then y, then z, so lists holding the same points in another order compare
// equal.
std::vector<V> Sorted(const TAffineVectorList& list)
{
    std::vector<V> s = list;
    std::sort(s.begin(), s.end(), [](const V& a, const V& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    return s;
}

World* MakeWorld()
{
    auto* w = new World;
    w->level = bench::GenerateLevel(2024);
    const TAffineVectorList& tris = w->level.triangles;
    w->octree.Build(tris, kDepth);
    // Indices 0, 1, 2, ... make each three consecutive points one triangle.
    w->indices.resize(tris.size());
    for (std::size_t i = 0; i < tris.size(); ++i)
        w->indices[i] = int(i);
    static_assert(sizeof(btScalar) == sizeof(float), "Bullet reads our floats in place");
    // Triangle count, indices with a stride of three ints, vertex count, then the first float of
    // the point list with a stride of one V.
    w->mesh = std::make_unique<btTriangleIndexVertexArray>(
        int(tris.size() / 3), w->indices.data(), int(3 * sizeof(int)), int(tris.size()),
        const_cast<btScalar*>(&tris[0].x), int(sizeof(V)));
    w->bvh = std::make_unique<btBvhTriangleMeshShape>(w->mesh.get(), true, true);

    // The level node: Direction (0, 1, 0), Up (0, 0, 1).
    const TMatrix level = geom::LocalMatrix({0, 1, 0}, {0, 0, 1}, V(1.0f), V(0.0f));
    // levelInverse takes world points back into the file frame.
    const TMatrix levelInverse = geom::Invert(level);

    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto& floors = w->level.floors;
    // The draws come in a fixed order, so the same queries are built each run; the modulo keeps
    // the index below floors.size() if the product rounds up.
    for (int n = 0; n < kQueries; ++n) {
        // A player standing on a floor, its box 2 x 4 x 2 just into it or just above it.
        const bench::Walkable& f = floors[std::size_t(unit(rng) * float(floors.size())) %
                                          floors.size()];
        const V foot(f.x0 + (f.x1 - f.x0) * unit(rng), f.y0 + (f.y1 - f.y0) * unit(rng), f.z);
        // The box centre is 2 above the floor in world y, moved to 1.995 on odd n and 2.005 on
        // even n, so the half height of 2 dips 0.005 into the floor or stops 0.005 short.
        const V at = geom::TransformPoint(foot, level) + V(0, n % 2 ? 1.995f : 2.005f, 0);
        const float yaw = 6.2831853f * unit(rng);
        const TMatrix player =
            geom::LocalMatrix({std::sin(yaw), 0, std::cos(yaw)}, {0, 1, 0}, V(1.0f), at);
        BoxQuery q;
        q.box = TAABB{{-1, -2, -1}, {1, 2, 1}};
        q.m1to2 = geom::Multiply(player, levelInverse);
        q.m2to1 = geom::Multiply(level, geom::Invert(player));
        w->boxes.push_back(q);

        // Looking around from the eyes: a ray, and a sphere thrown 10 units.
        const float pitch = -0.4f + 0.5f * unit(rng);
        // pitch lies between -0.4 and 0.1 radians; look has length 1, since the squares of its
        // parts sum to cos^2 + sin^2.
        const V look(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                     std::cos(yaw) * std::cos(pitch));
        // The eye is 1.5 above the box centre; it and look go into the file frame, where rays and
        // sweeps run.
        const V eye = geom::TransformPoint(at + V(0, 1.5f, 0), levelInverse);
        const V lookFile = geom::TransformVector(look, levelInverse);
        w->rayStarts.push_back(eye);
        w->rayDirections.push_back(lookFile);
        w->sweeps.push_back(Sweep{eye, lookFile, 10.0f, 1.0f});
    }

    // The three must agree before any of them is timed.
    std::size_t touched = 0, hits = 0;
    // The octree and the scan must return identical lists in the same order; Bullet only the same
    // points, in any order.
    for (const BoxQuery& q : w->boxes) {
        TAffineVectorList a, b, c;
        const bool ra = w->octree.TriangleIntersectAABB(q.box, q.m1to2, q.m2to1, &a);
        const bool rb = scene::BoxIntersectTriangles(tris, q.box, q.m2to1, &b);
        const bool rc = w->BulletBox(q, &c);
        if (ra != rb || ra != rc || a != b || Sorted(a) != Sorted(c)) {
            std::fprintf(stderr, "box queries disagree\n");
            std::abort();
        }
        hits += ra ? 1 : 0;
        // touched counts triangles over all boxes; the average is taken over hitting boxes, with
        // max(hits, 1) avoiding division by zero.
        touched += a.size() / 3;
    }
    std::fprintf(stderr,
                 "generated level: %zu triangles, bounds (%.0f %.0f %.0f)-(%.0f %.0f %.0f); "
                 "%d boxes: %zu touch, %.1f triangles each on average\n",
                 tris.size() / 3, double(w->octree.Bounds().min.x),
                 double(w->octree.Bounds().min.y), double(w->octree.Bounds().min.z),
                 double(w->octree.Bounds().max.x), double(w->octree.Bounds().max.y),
                 double(w->octree.Bounds().max.z), kQueries, hits,
                 double(touched) / double(std::max<std::size_t>(hits, 1)));
    return w;
}

const World& TheWorld()
{
    // Built once on first use, before the first benchmark's timed loop starts.
    static const World* world = MakeWorld();
    return *world;
}

void BM_Build_Octree(benchmark::State& state)
{
    const World& w = TheWorld();
    for (auto _ : state) {
        scene::Octree octree;
        octree.Build(w.level.triangles, kDepth);
        benchmark::DoNotOptimize(octree.TriangleCount());
    }
}

void BM_Build_BulletBvh(benchmark::State& state)
{
    const World& w = TheWorld();
    for (auto _ : state) {
        // A new BVH over the shared mesh each pass, destroyed at the pass's end.
        btBvhTriangleMeshShape shape(w.mesh.get(), true, true);
        benchmark::DoNotOptimize(&shape);
    }
}

// The box benchmarks cycle through the same queries in order; clearing touched keeps its capacity,
// so most passes allocate nothing.
template <class Query>
void RunBoxes(benchmark::State& state, Query&& query)
{
    const World& w = TheWorld();
    TAffineVectorList touched;
    touched.reserve(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        touched.clear();
        const BoxQuery& q = w.boxes[i++ % w.boxes.size()];
        benchmark::DoNotOptimize(query(w, q, &touched));
    }
    // Items per second then reads as queries per second.
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

void BM_BoxQuery_Octree(benchmark::State& state)
{
    RunBoxes(state, [](const World& w, const BoxQuery& q, TAffineVectorList* out) {
        return w.octree.TriangleIntersectAABB(q.box, q.m1to2, q.m2to1, out);
    });
}

void BM_BoxQuery_Bullet(benchmark::State& state)
{
    RunBoxes(state, [](const World& w, const BoxQuery& q, TAffineVectorList* out) {
        return w.BulletBox(q, out);
    });
}

void BM_BoxQuery_BruteForce(benchmark::State& state)
{
    RunBoxes(state, [](const World& w, const BoxQuery& q, TAffineVectorList* out) {
        return scene::BoxIntersectTriangles(w.level.triangles, q.box, q.m2to1, out);
    });
}

// The octree and the scan get the same rays in the same order, so their times compare directly.
void BM_RayCast_Octree(benchmark::State& state)
{
    const World& w = TheWorld();
    std::size_t i = 0;
    V point, normal;
    for (auto _ : state) {
        const std::size_t k = i++ % w.rayStarts.size();
        benchmark::DoNotOptimize(
            w.octree.RayCastIntersect(w.rayStarts[k], w.rayDirections[k], &point, &normal));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

void BM_RayCast_BruteForce(benchmark::State& state)
{
    const World& w = TheWorld();
    std::size_t i = 0;
    V point, normal;
    for (auto _ : state) {
        const std::size_t k = i++ % w.rayStarts.size();
        benchmark::DoNotOptimize(scene::RayCastTriangles(w.level.triangles, w.rayStarts[k],
                                                         w.rayDirections[k], &point, &normal));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

void BM_SphereSweep_Octree(benchmark::State& state)
{
    const World& w = TheWorld();
    std::size_t i = 0;
    V point, normal;
    for (auto _ : state) {
        const Sweep& s = w.sweeps[i++ % w.sweeps.size()];
        benchmark::DoNotOptimize(w.octree.SphereSweepIntersect(s.start, s.direction, s.distance,
                                                               s.radius, &point, &normal));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

void BM_SphereSweep_BruteForce(benchmark::State& state)
{
    const World& w = TheWorld();
    std::size_t i = 0;
    V point, normal;
    for (auto _ : state) {
        const Sweep& s = w.sweeps[i++ % w.sweeps.size()];
        benchmark::DoNotOptimize(scene::SphereSweepTriangles(
            w.level.triangles, s.start, s.direction, s.distance, s.radius, &point, &normal));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}

} // namespace

BENCHMARK(BM_Build_Octree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build_BulletBvh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxQuery_Octree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxQuery_Bullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxQuery_BruteForce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayCast_Octree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayCast_BruteForce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereSweep_Octree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereSweep_BruteForce)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
