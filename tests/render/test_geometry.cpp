// What the renderer uploads, checked on the CPU: every valid triangle once, chunks that
// are compact and cover their batch, and the brightening of lightmaps.
#include "Geometry.h"
#include "GlResources.h"

#include "MeshObjects.h"
#include "Primitives.h"
#include "SkyDome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A grid of n x n cells of two triangles in the x-z plane, one face group, plus one
// triangle that names a vertex that does not exist.
scene::MeshObjectList Grid(int n)
{
    // Vertex (x, z) goes at index z * (n + 1) + x, so the grid has (n + 1)² vertices on y = 0; for
    // n = 32 that is 1089 vertices.
    scene::MeshObjectList list;
    scene::MeshObject& m = *list.AddNew("grid");
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            m.Vertices.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
    scene::FaceGroup& g = m.AddFaceGroup("floor");
    // For example, with n = 32, at(1, 1) = 1 * 33 + 1 = 34.
    const auto at = [n](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
    // Both triangles of a cell wind the same way: (x,z), (x,z+1), (x+1,z+1) gives edges (0,0,1)
    // and (1,0,1), whose cross product is (0,1,0), so each face normal points along +y.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            g.VertexIndices.insert(g.VertexIndices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                                           at(x + 1, z + 1), at(x + 1, z)});
    // Index 999999 is far past the last vertex of any grid used here, so this triangle names no
    // vertex; the counts below expect the builder to leave it out rather than clamp or keep it.
    g.VertexIndices.insert(g.VertexIndices.end(), {0, 1, 999999});
    return list;
}

TEST(RenderGeometry, ChunksCoverEveryValidTriangleOnceAndStayCompact)
{
    // 32 x 32 cells of two triangles make 2048 valid triangles; the broken one added by Grid is
    // not counted.
    const scene::MeshObjectList list = Grid(32); // 2048 triangles
    // The second argument bounds each chunk: the loop checks at most 256 triangles a chunk, and
    // 2048 / 256 gives the eight chunks expected.
    const render::Geometry g = render::BuildMeshGeometry(list, 256);
    ASSERT_EQ(g.Batches.size(), 1u);
    const render::SurfaceBatch& b = g.Batches[0];
    EXPECT_EQ(b.Count, 2048u * 3);
    EXPECT_EQ(g.Indices.size(), 2048u * 3);
    EXPECT_EQ(b.Chunks.size(), 8u);
    // Tracks where the next chunk must begin, so chunks must tile the batch's range with no gap or
    // overlap; the check after the loop closes the range.
    std::uint32_t next = b.First;
    std::set<std::array<std::uint32_t, 3>> seen;
    for (const render::IndexRange& c : b.Chunks) {
        EXPECT_EQ(c.First, next); // consecutive
        next = c.First + c.Count;
        EXPECT_LE(c.Count, 256u * 3);
        // A chunk of 256 cells of a 32 x 32 grid spans at most a quarter of it each way.
        const TAffineVector size = c.Bounds.max - c.Bounds.min;
        // The bounding area must stay at 256 or below, such as 16 x 16; a chunk scattered over the
        // grid would have a box near 32 x 32 = 1024 and fail.
        EXPECT_LE(size.x * size.z, 32.0f * 32.0f / 4.0f) << size.x << " x " << size.z;
        for (std::uint32_t i = c.First; i < c.First + c.Count; i += 3) {
            std::array<std::uint32_t, 3> t{g.Indices[i], g.Indices[i + 1], g.Indices[i + 2]};
            // An index past the vertex array would mean the invalid triangle slipped through.
            for (std::uint32_t v : t)
                EXPECT_LT(v, g.Vertices.size());
            // Rotating so the smallest index leads keeps the winding but gives one key per
            // triangle, e.g. {5, 2, 9} becomes {2, 9, 5}; a triangle drawn twice then fails the
            // insert.
            std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
            EXPECT_TRUE(seen.insert(t).second);
        }
    }
    EXPECT_EQ(next, b.First + b.Count);
    // The bounds span the grid: x and z from 0 to 32, y flat at 0.
    EXPECT_EQ(g.Bounds.min, TAffineVector(0, 0, 0));
    EXPECT_EQ(g.Bounds.max, TAffineVector(32, 0, 32));
}

TEST(RenderGeometry, MissingNormalsAreMadeFromTheFaces)
{
    // Grid gives no normals, so each vertex normal must come from its faces, all of which point up
    // by their winding.
    const render::Geometry g = render::BuildMeshGeometry(Grid(2));
    for (const render::Vertex& v : g.Vertices)
        EXPECT_NEAR(v.Normal.y, 1.0f, 1e-5f); // counter-clockwise from above
}

TEST(RenderGeometry, SecondMeshObjectIndicesPointAtItsOwnVertices)
{
    // Grid(1) fills batch 0 with two triangles; the second object's indices 0 to 2 are local to
    // its own three vertices.
    scene::MeshObjectList list = Grid(1);
    scene::MeshObject& m = *list.AddNew("second");
    m.Vertices = {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}};
    m.LightmapCoords = {{0, 0}, {1, 0}, {0, 1}};
    m.AddFaceGroup("wall").VertexIndices = {0, 1, 2};
    const render::Geometry g = render::BuildMeshGeometry(list);
    ASSERT_EQ(g.Batches.size(), 2u);
    const render::SurfaceBatch& b = g.Batches[1];
    EXPECT_EQ(b.MeshObject, 1);
    EXPECT_TRUE(b.HasLightmapCoords);
    EXPECT_FALSE(g.Batches[0].HasLightmapCoords);
    // Resolving through the shared index array must reach the second object's vertex 0 at (10, 0,
    // 0), not the grid's vertex 0 at the origin, so its indices must be offset.
    EXPECT_EQ(g.Vertices[g.Indices[b.First]].Position, TAffineVector(10, 0, 0));
    EXPECT_EQ(g.Vertices[g.Indices[b.First + 2]].LightmapCoord, glm::vec2(0, 1));
}

TEST(RenderGeometry, WireSphereBecomesParallelsAndMeridians)
{
    scene::Sphere s;
    s.SetRadius(2.0f);
    s.SetSlices(8);
    s.SetStacks(4);
    s.GetMaterial().Polygons = scene::PolygonMode::pmLines;
    const render::Geometry lines = render::BuildSphereGeometry(s);
    EXPECT_EQ(lines.Kind, render::Primitive::Lines);
    // 8 slices and 4 stacks give 3 inner parallels of 8 segments and 8 meridians of 4 segments, 56
    // segments of two indices each: 112.
    EXPECT_EQ(lines.Indices.size(), 2u * (3 * 8 + 8 * 4)); // three parallels, eight meridians
    for (const render::Vertex& v : lines.Vertices)
        EXPECT_NEAR(glm::length(v.Position), 2.0f, 1e-5f);
    s.GetMaterial().Polygons = scene::PolygonMode::pmFill;
    // Filled, each of the 8 x 4 cells takes two triangles, six indices: 192.
    EXPECT_EQ(render::BuildSphereGeometry(s).Indices.size(), 6u * 8 * 4);
}

TEST(RenderGeometry, SkyBandRingsTakeTheirColourFromTheirElevation)
{
    scene::SkyDome dome;
    // The assertion below expects 3 rings of 5 vertices from this one band, white at its lower end
    // and blue at its upper end.
    dome.Bands().Add({0, 90, 4, 2, {1, 1, 1, 1}, {0, 0, 1, 1}});
    const render::Geometry g = render::BuildSkyBandsGeometry(dome);
    ASSERT_EQ(g.Vertices.size(), 3u * 5);
    for (const render::Vertex& v : g.Vertices) {
        // Each vertex's elevation is recovered from its z as asin(z); red must fall linearly from
        // 255 at 0 degrees to 0 at 90, e.g. 127.5 at 45, while blue stays 255 since both colours
        // have full blue.
        const float elevation = std::asin(std::clamp(v.Position.z, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
        const float t = elevation / 90.0f;
        EXPECT_NEAR(v.Color[0], (1.0f - t) * 255.0f, 1.5f) << elevation;
        EXPECT_EQ(v.Color[2], 255);
    }
}

TEST(RenderGeometry, LightmapsAreBrightenedKeepingTheirHue)
{
    std::vector<std::uint8_t> px = {10, 20, 30, 255, 100, 50, 25, 255, 0, 0, 0, 255};
    // With 2, the first pixel's channels are each multiplied by four; its alpha stays 255.
    render::OverbrightLightmap(px, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin(), px.begin() + 4), (std::vector<std::uint8_t>{40, 80, 120, 255}));
    // 400, 200, 100 passes 255: scaled down as a whole.
    EXPECT_EQ(px[4], 255);
    // The second pixel times four is 400, 200, 100; all are scaled by 255 / 400, so 200 gives
    // 127.5 and 100 gives 63.75, both truncated.
    EXPECT_EQ(px[5], 127);
    EXPECT_EQ(px[6], 63);
    // Black stays black: there is no hue to keep.
    EXPECT_EQ(px[8], 0);
}

} // namespace
