// The free-form mesh node: loading through the reader registry, extents, centring,
// placement, copying, and its queries in world terms.
#include "MaterialLibrary.h"
#include "MeshFixtures.h"
#include "Rtl.h"
#include "Scene.h"
#include "VectorGeometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using fixtures::ExpectNear;
using fixtures::MakeMeshObject;
using fixtures::ScopedMeshReader;
using scene::FreeForm;

namespace {

// A reader that gives every file the same mesh objects.
auto ReaderOf(std::vector<std::vector<TAffineVector>> meshes)
{
    // Each vertex list becomes one mesh object holding the single triangle 0,1,2.
    return [meshes](const std::string&, FreeForm& ff) {
        for (const auto& v : meshes)
            ff.MeshObjects().Add(MakeMeshObject(v, {0, 1, 2}));
    };
}

} // namespace

TEST(FreeForm, ExtentsAreTheLargerAbsoluteOfMinAndMaxPerAxis)
{
    const struct {
        TAffineVector min, max, h;
    } cases[] = {
        {{-1, 0, 0}, {3, 0, 0}, {3, 0, 0}},
        {{-5, -2, -1}, {2, 2, 1}, {5, 2, 1}},
        {{1, 2, 3}, {4, 5, 6}, {4, 5, 6}},     // all positive: the maximum
        {{-4, -6, -8}, {-2, -1, -3}, {4, 6, 8}}, // all negative: |minimum|
    };
    for (const auto& c : cases) {
        FreeForm ff;
        // If the scale were applied, the first case would give 21 instead of 3.
        ff.SetScale({7, 7, 7}); // never applied
        // The third vertex is the midpoint, so it never widens the box.
        ff.MeshObjects().Add(MakeMeshObject({c.min, c.max, (c.min + c.max) * 0.5f}, {0, 1, 2}));
        ff.MeshChanged();
        EXPECT_EQ(ff.AxisAlignedDimensionsUnscaled(), c.h);
        EXPECT_EQ(ff.AxisAlignedBoundingBoxUnscaled().min, c.min);
        EXPECT_EQ(ff.AxisAlignedBoundingBoxUnscaled().max, c.max);
    }
}

TEST(FreeForm, ExtentsAreCachedUntilInvalidated)
{
    FreeForm ff;
    ff.MeshObjects().Add(MakeMeshObject({{-1, 0, 0}, {3, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
    ff.MeshChanged();
    EXPECT_EQ(ff.AxisAlignedDimensionsUnscaled().x, 3.0f);
    // A direct edit of the vertices leaves the cached 3 in place. After InvalidateExtents, |-9| =
    // 9 is found.
    ff.MeshObjects().Items(0)->Vertices[0].x = -9;
    EXPECT_EQ(ff.AxisAlignedDimensionsUnscaled().x, 3.0f);
    ff.InvalidateExtents();
    EXPECT_EQ(ff.AxisAlignedDimensionsUnscaled().x, 9.0f);
    // With no mesh objects left, the extents are zero.
    ff.ClearMeshObjects();
    EXPECT_EQ(ff.AxisAlignedDimensionsUnscaled(), TAffineVector(0.0f));
}

TEST(FreeForm, AutoCenteringMovesTheBarycentreToZeroOnTheChosenAxesOnly)
{
    // Barycentre of the six vertices: (2, 4, 6).
    ScopedMeshReader reader("ztest", ReaderOf({{{0, 0, 0}, {3, 6, 9}, {3, 6, 9}}, {{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}}));
    // Worked barycentre on x: (0 + 3 + 3 + 1 + 2 + 3) / 6 = 2. The y and z values are twice and
    // three times x. Each flag zeroes only its own axis.
    const struct {
        scene::MeshAutoCentering axes;
        TAffineVector barycentre;
    } cases[] = {
        {0, {2, 4, 6}},
        {scene::macCenterX, {0, 4, 6}},
        {scene::macCenterY | scene::macCenterZ, {2, 0, 0}},
        {scene::macCenterAll, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.axes));
        FreeForm ff;
        ff.SetAutoCentering(c.axes);
        ff.LoadFromFile("model.ztest");
        // Vertex 1 of mesh 1 minus vertex 0 of mesh 0 is (2, 4, 6) before centring. Getting the
        // same difference afterwards shows all vertices moved by one offset.
        ExpectNear(*ff.MeshObjects().Barycenter(), c.barycentre);
        // The shape is moved, not changed.
        ExpectNear(ff.MeshObjects().Items(1)->Vertices[1] - ff.MeshObjects().Items(0)->Vertices[0], {2, 4, 6});
    }
}

TEST(FreeForm, LevelOrientationPlacesAFilePointAtMinusXZYTimesScale)
{
    for (const float s : {1.0f, 2.5f}) {
        SCOPED_TRACE(s);
        scene::Scene cena;
        auto* level = cena.Objects()->AddNewChildFirst<FreeForm>();
        level->MeshObjects().Add(MakeMeshObject({{1, 2, 3}, {0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
        level->SetScale({s, s, s});
        // With direction +y and up +z, file (x, y, z) maps to world (-x, z, y) times the scale.
        // For example, (1, 2, 3) at s = 2.5 becomes (-2.5, 7.5, 5).
        level->SetDirection({0, 1, 0});
        level->SetUp({0, 0, 1});
        const TAffineVector p = level->MeshObjects().Items(0)->Vertices[0];
        ExpectNear(geom::TransformPoint(p, level->AbsoluteMatrix()), TAffineVector(-1, 3, 2) * s);
    }
}

TEST(FreeForm, UnknownExtensionRaisesNamingTheFile)
{
    // The reader is registered as "ZTest" and is still found for "LEVEL.ztEST" below.
    ScopedMeshReader reader("ZTest", ReaderOf({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}));
    // The message quotes the file name and either the quoted extension or "no extension". The dot
    // in the folder "dir.v2" is not an extension.
    const struct {
        std::string file, mention;
    } cases[] = {
        {"maps/level.xyz", "\"xyz\""},
        {"noextension", "no extension"},
        {"dir.v2/file", "no extension"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FreeForm ff;
        try {
            ff.LoadFromFile(c.file);
            ADD_FAILURE() << "no exception";
        } catch (const EReadError& e) {
            EXPECT_THAT(e.Message(), ::testing::HasSubstr("\"" + c.file + "\""));
            EXPECT_THAT(e.Message(), ::testing::HasSubstr(c.mention));
        }
    }
    // Extensions match whatever their letter case.
    FreeForm ff;
    ff.LoadFromFile("LEVEL.ztEST");
    EXPECT_EQ(ff.TriangleCount(), 1u);
}

TEST(FreeForm, AFailingReaderLeavesTheMeshAndItsOctreeAsTheyWere)
{
    ScopedMeshReader good("zgood", ReaderOf({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}}));
    // The failing reader adds a triangle before it throws, and that triangle must not survive.
    ScopedMeshReader bad("zbad", [](const std::string& name, FreeForm& ff) {
        ff.MeshObjects().Add(MakeMeshObject({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {0, 1, 2}));
        throw EReadError("truncated " + name);
    });
    FreeForm ff;
    ff.LoadFromFile("a.zgood");
    ff.BuildOctree(3);
    EXPECT_THROW(ff.LoadFromFile("b.zbad"), EReadError);
    // The two earlier meshes remain, with extents of 1 from their triangles on z = 0 and z = 1,
    // and the octree is kept.
    EXPECT_EQ(ff.MeshObjectCount(), 2);
    EXPECT_EQ(ff.AxisAlignedDimensionsUnscaled(), TAffineVector(1, 1, 1));
    EXPECT_TRUE(ff.HasOctree());
    // A successful load drops the octree of the previous mesh.
    ff.LoadFromFile("c.zgood");
    EXPECT_FALSE(ff.HasOctree());
}

TEST(FreeForm, AssignCopiesMeshSettingsAndOctreeButNotThePose)
{
    scene::MaterialLibrary lib;
    FreeForm source;
    source.MeshObjects().Add(fixtures::MakeSquare(1));
    source.SetMaterialLibrary(&lib);
    source.SetAutoCentering(scene::macCenterY);
    source.SetObjectStyle(scene::osDirectDraw);
    source.BuildOctree(3);
    source.SetPosition({4, 5, 6});

    FreeForm copy;
    copy.SetName("zunFormCenario");
    copy.MeshObjects().Add(MakeMeshObject({{9, 9, 9}, {8, 9, 9}, {9, 8, 9}}, {0, 1, 2}));
    copy.Assign(source);
    // The copy's own mesh is replaced: one square of two triangles, with half-extents 1, 1, 0.
    EXPECT_EQ(copy.MeshObjectCount(), 1);
    EXPECT_EQ(copy.TriangleCount(), 2u);
    EXPECT_EQ(copy.GetMaterialLibrary(), &lib);
    EXPECT_EQ(copy.AutoCentering(), scene::macCenterY);
    EXPECT_EQ(copy.ObjectStyle(), scene::osDirectDraw);
    EXPECT_TRUE(copy.HasOctree());
    EXPECT_EQ(copy.AxisAlignedDimensionsUnscaled(), TAffineVector(1, 1, 0));
    EXPECT_EQ(copy.Name(), "zunFormCenario");
    EXPECT_EQ(copy.Position(), TAffineVector(0, 0, 0));

    // The copy is deep.
    source.MeshObjects().Items(0)->Vertices[0] = {-5, -5, 0};
    EXPECT_EQ(copy.MeshObjects().Items(0)->Vertices[0], TAffineVector(-1, -1, 0));
}

namespace {

// A level placed like the scenario's (file z up, scale 2): a floor triangle at file
// z = 0 around the origin and a wall far off at file x = 50.
struct LevelFixture {
    scene::Scene cena;
    FreeForm* level;
    LevelFixture()
    {
        level = cena.Objects()->AddNewChildFirst<FreeForm>();
        // The floor lies at file z = 0. The wall lies at file x = 50, which maps to world x =
        // -100.
        level->MeshObjects().Add(MakeMeshObject({{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}}, {0, 1, 2}));
        level->MeshObjects().Add(MakeMeshObject({{50, 0, 0}, {50, 1, 0}, {50, 0, 1}}, {0, 1, 2}));
        level->SetDirection({0, 1, 0});
        level->SetUp({0, 0, 1});
        // At scale 2 the floor corners map to world (20, 0, -20), (-20, 0, -20) and (0, 0, 20),
        // all on world y = 0.
        level->SetScale({2, 2, 2});
        level->BuildOctree(3);
    }
};

} // namespace

TEST(FreeForm, BoxTestReportsTheLevelTrianglesInTheBoxFrame)
{
    LevelFixture f;
    // The box's owner stands at (1, 0.5, 1) looking along world x: its local x is world -z.
    auto* owner = f.cena.Objects()->AddNewChild<scene::DummyCube>();
    // The owner faces world +x. Box y values are relative to the owner's y of 0.5.
    owner->SetPosition({1, 0.5f, 1});
    owner->SetDirection({1, 0, 0});
    const TMatrix m = owner->AbsoluteMatrix(), mi = owner->InvAbsoluteMatrix();

    // The list starts with one marker entry, so the floor triangle lands at indices 1 to 3 for a
    // size of 4.
    TAffineVectorList tris{{7, 7, 7}}; // appended to, not replaced
    // The box's bottom at -0.6 reaches world y = -0.1, just under the floor. The distant wall is
    // not reported.
    ASSERT_TRUE(f.level->OctreeTriangleIntersectAABB({{-0.5f, -0.6f, -0.5f}, {0.5f, 1, 0.5f}}, m, mi, &tris));
    // Worked example: file (-10, -10, 0) maps to world (20, 0, -20), then to the owner frame as
    // (-(-20 - 1), 0 - 0.5, 20 - 1) = (21, -0.5, 19).
    ASSERT_EQ(tris.size(), 4u);
    // File (x, y, z) -> world (-x, z, y) * 2 -> owner frame (-(wz - 1), wy - 0.5, wx - 1).
    ExpectNear(tris[1], {21, -0.5f, 19});
    ExpectNear(tris[2], {21, -0.5f, -21});
    ExpectNear(tris[3], {-19, -0.5f, -1});

    // Lifted clear of the floor, the same box meets nothing and adds nothing.
    tris.clear();
    // A bottom at -0.4 means world y = 0.1, above the floor, so false is returned and the list is
    // left untouched.
    EXPECT_FALSE(f.level->OctreeTriangleIntersectAABB({{-0.5f, -0.4f, -0.5f}, {0.5f, 1, 0.5f}}, m, mi, &tris));
    EXPECT_TRUE(tris.empty());
    // Without an octree the level answers nothing.
    f.level->DisposeOctree();
    // A null output list is accepted here.
    EXPECT_FALSE(f.level->OctreeTriangleIntersectAABB({{-0.5f, -0.6f, -0.5f}, {0.5f, 1, 0.5f}}, m, mi, nullptr));
}

TEST(FreeForm, RayAndSphereQueriesAnswerInWorldCoordinates)
{
    LevelFixture f;
    // The ray starts at world (1, 5, 1) and points straight down at the floor on world y = 0,
    // meeting it at (1, 0, 1).
    const TVector start(1, 5, 1, 1), down(0, -1, 0, 0);
    for (const bool octree : {true, false}) {
        SCOPED_TRACE(octree);
        if (!octree)
            f.level->DisposeOctree();
        TVector p, n;
        // The plain ray cast answers with or without an octree. The octree ray cast returns true
        // only while an octree exists.
        ASSERT_TRUE(f.level->RayCastIntersect(start, down, &p, &n));
        ExpectNear(TAffineVector(p), {1, 0, 1});
        // Only the magnitude of the normal's y component is pinned, not its sign.
        EXPECT_NEAR(std::fabs(n.y), 1.0f, 1e-5f);
        EXPECT_EQ(f.level->OctreeRayCastIntersect(start, down, &p, nullptr), octree);
    }
    f.level->BuildOctree(3);
    TVector p;
    // A sphere of radius 1 allowed to travel 10 meets the floor, and the reported point is (1, 0,
    // 1).
    ASSERT_TRUE(f.level->OctreeSphereSweepIntersect(start, down, 10, 1, &p, nullptr));
    ExpectNear(TAffineVector(p), {1, 0, 1});
    // Travelling 3 leaves the sphere's bottom at y = 1, above the floor.
    EXPECT_FALSE(f.level->OctreeSphereSweepIntersect(start, down, 3, 1, nullptr, nullptr));
}
