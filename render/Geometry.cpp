/*
 * Turns scene nodes (mesh lists, spheres, cubes, sky dome bands and stars) into Geometry: a flat
 * vertex array, an index array, and SurfaceBatch records naming runs of that index array. A mesh
 * list gives one batch per face group that has triangles. Those triangles are reordered by median
 * splits so that each chunk of the batch covers a compact region and carries its own box. The
 * other builders call BoundAll to set the overall box and then OneBatch to wrap everything in one
 * batch. Boxes start inverted so that the first point grown into them sets both corners, and
 * Finish turns a box that never grew into a value-initialised TAABB.
 */
#include "Geometry.h"

#include "MeshObjects.h"
#include "Primitives.h"
#include "SkyDome.h"
#include "VectorGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace render {

namespace {

constexpr float kBigFloat = 3.0e38f;

// The min corner starts at +3e38 and the max corner at -3e38, so any real point lowers min and
// raises max.
TAABB EmptyBox() { return {TAffineVector(kBigFloat), TAffineVector(-kBigFloat)}; }

void Grow(TAABB& box, const TAffineVector& p)
{
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
}

// A box is empty exactly while it is still inverted. Checking x is enough because Grow moves all
// three axes together.
bool IsEmptyBox(const TAABB& box) { return box.min.x > box.max.x; }

TAABB Finish(const TAABB& box) { return IsEmptyBox(box) ? TAABB{} : box; }

// Gives the box of the vertices named by count indices starting at first, and each index must be
// below vertices.size(). A count of zero gives the empty box through Finish.
TAABB BoxOfIndices(const std::vector<Vertex>& vertices, const std::uint32_t* first, std::size_t count)
{
    TAABB box = EmptyBox();
    for (std::size_t i = 0; i < count; ++i)
        Grow(box, vertices[first[i]].Position);
    return Finish(box);
}

// Orders the triangles of [begin, end) so that every run of at most limit triangles is
// spatially compact: split at the median of the longest axis of their centres.
void SplitTriangles(const std::vector<Vertex>& vertices, std::vector<std::array<std::uint32_t, 3>>& tris,
                    std::size_t begin, std::size_t end, std::size_t limit, std::vector<std::size_t>& cuts)
{
    // A run of at most limit triangles stops here and records its end. Because the left half
    // recurses first, the cuts come out ascending and the last one equals the first call's end.
    // Example: 1300 triangles with a limit of 512 split into 650 and 650, then each splits into
    // 325 and 325, giving cuts 325, 650, 975 and 1300.
    if (end - begin <= limit) {
        cuts.push_back(end);
        return;
    }
    // The sum of the three corners is three times the centroid. That factor changes no comparison
    // and no choice of axis, so the division is skipped.
    const auto centre = [&](const std::array<std::uint32_t, 3>& t) {
        return vertices[t[0]].Position + vertices[t[1]].Position + vertices[t[2]].Position;
    };
    TAABB box = EmptyBox();
    for (std::size_t i = begin; i < end; ++i)
        Grow(box, centre(tris[i]));
    const TAffineVector size = box.max - box.min;
    // Ties prefer x, then y.
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    const std::size_t mid = begin + (end - begin) / 2;
    // nth_element only puts the median triangle in place, with centres less or equal before it and
    // greater or equal after it, which is all the split needs. The order inside each half is left
    // unspecified.
    std::nth_element(tris.begin() + static_cast<std::ptrdiff_t>(begin), tris.begin() + static_cast<std::ptrdiff_t>(mid),
                     tris.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](const auto& a, const auto& b) { return centre(a)[axis] < centre(b)[axis]; });
    SplitTriangles(vertices, tris, begin, mid, limit, cuts);
    SplitTriangles(vertices, tris, mid, end, limit, cuts);
}

// Smooth normals from the faces that use each vertex, for meshes that bring none.
void MakeNormals(std::vector<Vertex>& vertices, std::size_t base, const scene::MeshObject& obj)
{
    // Face normals are summed without normalising. A cross product's length is twice the
    // triangle's area, so larger faces weigh more in each vertex's normal.
    std::vector<TAffineVector> sum(obj.Vertices.size(), TAffineVector(0.0f));
    const std::size_t n = obj.Vertices.size();
    for (const scene::FaceGroup& g : obj.FaceGroups)
        for (std::size_t t = 0; t + 2 < g.VertexIndices.size(); t += 3) {
            const std::uint32_t a = g.VertexIndices[t], b = g.VertexIndices[t + 1], c = g.VertexIndices[t + 2];
            // This is the same rule as in BuildMeshGeometry: a triangle naming a missing vertex
            // adds nothing.
            if (a >= n || b >= n || c >= n)
                continue;
            const TAffineVector face =
                geom::Cross(obj.Vertices[b] - obj.Vertices[a], obj.Vertices[c] - obj.Vertices[a]);
            sum[a] += face;
            sum[b] += face;
            sum[c] += face;
        }
    for (std::size_t i = 0; i < n; ++i)
        vertices[base + i].Normal = geom::Normalized(sum[i]);
}

// Wraps the whole index array as one batch with a single chunk, and both copy g.Bounds, so
// BoundAll must run first.
void OneBatch(Geometry& g)
{
    SurfaceBatch b;
    b.First = 0;
    b.Count = static_cast<std::uint32_t>(g.Indices.size());
    b.Bounds = g.Bounds;
    b.Chunks.push_back({0, b.Count, g.Bounds});
    g.Batches.push_back(std::move(b));
}

void BoundAll(Geometry& g)
{
    TAABB box = EmptyBox();
    for (const Vertex& v : g.Vertices)
        Grow(box, v.Position);
    g.Bounds = Finish(box);
}

} // namespace

// Each channel is clamped to 0..1, scaled and rounded to nearest: 0.5 gives 127.5, which rounds to
// 128; -0.2 gives 0; 1.3 gives 255.
std::array<std::uint8_t, 4> ColorBytes(const TColorVector& c)
{
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    return out;
}

Geometry BuildMeshGeometry(const scene::MeshObjectList& meshes, std::size_t chunkTriangles)
{
    // With a limit of 0, SplitTriangles would recurse forever on a single triangle. Its mid equals
    // begin, so the right half is the same range again.
    chunkTriangles = std::max<std::size_t>(chunkTriangles, 1);
    Geometry g;
    g.Vertices.reserve(meshes.VertexCount());
    TAABB all = EmptyBox();
    std::vector<std::array<std::uint32_t, 3>> tris;
    std::vector<std::size_t> cuts;
    for (int m = 0; m < meshes.Count(); ++m) {
        const scene::MeshObject& obj = *meshes.Items(m);
        const std::size_t n = obj.Vertices.size();
        const std::size_t base = g.Vertices.size();
        // An attribute array is used only when it has exactly one entry per vertex. Otherwise the
        // Vertex defaults stay, such as zero coordinates and opaque white.
        const bool normals = obj.Normals.size() == n;
        const bool tex = obj.TexCoords.size() == n;
        const bool lm = obj.LightmapCoords.size() == n;
        const bool colors = obj.Colors.size() == n;
        for (std::size_t i = 0; i < n; ++i) {
            Vertex v;
            v.Position = obj.Vertices[i];
            if (normals)
                v.Normal = obj.Normals[i];
            if (tex)
                v.TexCoord = obj.TexCoords[i];
            if (lm)
                v.LightmapCoord = obj.LightmapCoords[i];
            if (colors)
                v.Color = ColorBytes(obj.Colors[i]);
            g.Vertices.push_back(v);
        }
        // Normals are made only when the object brings none of the right count. An object with no
        // vertices has nothing to fill.
        if (!normals && n > 0)
            MakeNormals(g.Vertices, base, obj);

        for (std::size_t f = 0; f < obj.FaceGroups.size(); ++f) {
            const scene::FaceGroup& fg = obj.FaceGroups[f];
            tris.clear();
            for (std::size_t t = 0; t + 2 < fg.VertexIndices.size(); t += 3) {
                const std::uint32_t a = fg.VertexIndices[t], b = fg.VertexIndices[t + 1], c = fg.VertexIndices[t + 2];
                if (a >= n || b >= n || c >= n)
                    continue;
                // Face-group indices are local to the object, and adding base makes them index the
                // shared vertex array.
                tris.push_back({static_cast<std::uint32_t>(base + a), static_cast<std::uint32_t>(base + b),
                                static_cast<std::uint32_t>(base + c)});
            }
            if (tris.empty())
                continue;
            cuts.clear();
            // Reorders tris in place, and Indices receives this spatial order, so a batch's
            // triangles no longer follow the face group's own order.
            SplitTriangles(g.Vertices, tris, 0, tris.size(), chunkTriangles, cuts);

            SurfaceBatch batch;
            batch.MeshObject = m;
            batch.FaceGroup = static_cast<int>(f);
            batch.HasLightmapCoords = lm;
            batch.HasColors = colors;
            batch.First = static_cast<std::uint32_t>(g.Indices.size());
            std::size_t start = 0;
            // Chunks are written back to back in cut order. Each one starts where the previous
            // ended, and together they span exactly the batch's First..First+Count.
            for (std::size_t cut : cuts) {
                IndexRange r;
                r.First = static_cast<std::uint32_t>(g.Indices.size());
                for (std::size_t t = start; t < cut; ++t)
                    g.Indices.insert(g.Indices.end(), tris[t].begin(), tris[t].end());
                r.Count = static_cast<std::uint32_t>(g.Indices.size()) - r.First;
                r.Bounds = BoxOfIndices(g.Vertices, g.Indices.data() + r.First, r.Count);
                batch.Chunks.push_back(r);
                start = cut;
            }
            batch.Count = static_cast<std::uint32_t>(g.Indices.size()) - batch.First;
            batch.Bounds = BoxOfIndices(g.Vertices, g.Indices.data() + batch.First, batch.Count);
            // Growing by the batch box's two corners is enough to contain every vertex of the
            // batch.
            Grow(all, batch.Bounds.min);
            Grow(all, batch.Bounds.max);
            g.Batches.push_back(std::move(batch));
        }
    }
    g.Bounds = Finish(all);
    return g;
}

Geometry BuildSphereGeometry(const scene::Sphere& sphere)
{
    Geometry g;
    // At least 3 slices and 2 stacks keep the sphere closed and with some volume.
    const int slices = std::max(sphere.Slices(), 3);
    const int stacks = std::max(sphere.Stacks(), 2);
    const float r = sphere.Radius();
    const bool inside = sphere.GetNormalDirection() == scene::NormalDirection::ndInside;
    const scene::PolygonMode mode = sphere.GetMaterial().Polygons;
    // Poles on the local y axis; stack 0 at the top.
    for (int i = 0; i <= stacks; ++i) {
        const float phi = geom::kPi * static_cast<float>(i) / static_cast<float>(stacks);
        // Each row has slices+1 vertices. The last one repeats the first position with u = 1, so
        // the texture does not jump back at the seam.
        for (int j = 0; j <= slices; ++j) {
            const float theta = 2.0f * geom::kPi * static_cast<float>(j) / static_cast<float>(slices);
            // This is a unit direction. At i = 0, phi is 0, so y is 1 and every vertex of that row
            // sits at the pole.
            const TAffineVector n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            Vertex v;
            v.Position = n * r;
            v.Normal = inside ? -n : n;
            v.TexCoord = {static_cast<float>(j) / static_cast<float>(slices),
                          static_cast<float>(i) / static_cast<float>(stacks)};
            g.Vertices.push_back(v);
        }
    }
    // Row-major index: with slices = 3, at(1, 2) = 1*4 + 2 = 6.
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (slices + 1) + j); };
    if (mode == scene::PolygonMode::pmLines) {
        g.Kind = Primitive::Lines;
        // Rows 0 and stacks are skipped because each one has collapsed to a single pole point.
        for (int i = 1; i < stacks; ++i) // parallels
            for (int j = 0; j < slices; ++j)
                g.Indices.insert(g.Indices.end(), {at(i, j), at(i, j + 1)});
        for (int j = 0; j < slices; ++j) // meridians
            for (int i = 0; i < stacks; ++i)
                g.Indices.insert(g.Indices.end(), {at(i, j), at(i + 1, j)});
    } else if (mode == scene::PolygonMode::pmPoints) {
        g.Kind = Primitive::Points;
        // As points, every vertex is drawn once, including the repeated seam and pole copies.
        g.Indices.resize(g.Vertices.size());
        std::iota(g.Indices.begin(), g.Indices.end(), 0u);
    } else {
        for (int i = 0; i < stacks; ++i)
            for (int j = 0; j < slices; ++j) {
                // a and d lie on row i, while b and c lie on row i+1. a and b are at slice j, and
                // c and d are at slice j+1.
                const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                // Counter-clockwise seen from the side the normals face.
                if (inside)
                    g.Indices.insert(g.Indices.end(), {a, c, b, a, d, c});
                else
                    g.Indices.insert(g.Indices.end(), {a, b, c, a, c, d});
            }
    }
    // BoundAll must come before OneBatch, since the batch copies g.Bounds.
    BoundAll(g);
    OneBatch(g);
    return g;
}

Geometry BuildCubeGeometry(const scene::Cube& cube)
{
    Geometry g;
    // These are the half extents. The face-relative unit corners below are scaled by them
    // component-wise.
    const TAffineVector h(cube.CubeWidth() * 0.5f, cube.CubeHeight() * 0.5f, cube.CubeDepth() * 0.5f);
    // Each face: its normal and the two axes across it (right, up as seen from outside).
    struct Face {
        TAffineVector n, right, up;
    };
    const Face faces[6] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(g.Vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            Vertex v;
            // For the +z face at corner (1, 1): (0,0,1)+(1,0,0)+(0,1,0) = (1,1,1), and scaling by
            // the half extents gives the cube's +x +y +z corner.
            v.Position = (f.n + f.right * c[0] + f.up * c[1]) * h;
            v.Normal = f.n;
            // (0, 0) is the picture's top left.
            v.TexCoord = {(c[0] + 1.0f) * 0.5f, (1.0f - c[1]) * 0.5f};
            g.Vertices.push_back(v);
        }
        // The corners run (-1,-1), (1,-1), (1,1), (-1,1) in the face's right/up frame. For every
        // face, right × up equals the normal, so both triangles wind counter-clockwise when seen
        // from outside.
        g.Indices.insert(g.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    BoundAll(g);
    OneBatch(g);
    return g;
}

Geometry BuildSkyBandsGeometry(const scene::SkyDome& dome)
{
    Geometry g;
    for (int b = 0; b < dome.Bands().Count(); ++b) {
        const scene::SkyDomeBand& band = dome.Bands().Items(b);
        // At least 3 slices and 1 stack give each band at least one ring of faces.
        const int slices = std::max(band.Slices, 3);
        const int stacks = std::max(band.Stacks, 1);
        // Each band's vertices follow those of the previous band, and its indices are offset by
        // base.
        const auto base = static_cast<std::uint32_t>(g.Vertices.size());
        for (int i = 0; i <= stacks; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(stacks);
            // Elevation moves linearly from StartAngle at the first ring to StopAngle at the last.
            // For example, 0 to 90 over 3 stacks gives rings at 0, 30, 60 and 90 degrees. Values
            // beyond ±90 are clamped so that no ring passes the pole.
            const float elevation = std::clamp(band.StartAngle + (band.StopAngle - band.StartAngle) * t, -90.0f, 90.0f);
            const float e = geom::DegToRad(elevation);
            const auto color = ColorBytes(band.StartColor + (band.StopColor - band.StartColor) * t);
            for (int j = 0; j <= slices; ++j) {
                const float a = 2.0f * geom::kPi * static_cast<float>(j) / static_cast<float>(slices);
                Vertex v;
                // Elevation is measured from the local xy plane with z up, so 90 degrees gives the
                // point (0, 0, 1).
                v.Position = {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
                // Normals point inward, toward the dome's centre.
                v.Normal = -v.Position;
                v.Color = color;
                g.Vertices.push_back(v);
            }
        }
        const auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(i * (slices + 1) + j); };
        for (int i = 0; i < stacks; ++i)
            for (int j = 0; j < slices; ++j)
                g.Indices.insert(g.Indices.end(),
                                 {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
    BoundAll(g);
    OneBatch(g);
    return g;
}

Geometry BuildSkyStarsGeometry(const scene::SkyDome& dome)
{
    Geometry g;
    g.Kind = Primitive::Points;
    // Each star is one point. The index array is simply 0..n-1, so stars go through the same
    // indexed drawing as other geometry.
    const int n = dome.Stars().Count();
    g.Vertices.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const scene::SkyDomeStar& s = dome.Stars().Items(i);
        Vertex v;
        v.Position = s.Direction();
        v.Normal = -v.Position;
        v.Color = ColorBytes(s.Color);
        g.Vertices.push_back(v);
    }
    g.Indices.resize(g.Vertices.size());
    std::iota(g.Indices.begin(), g.Indices.end(), 0u);
    BoundAll(g);
    OneBatch(g);
    return g;
}

} // namespace render
