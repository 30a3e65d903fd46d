// 3D Studio meshes: the file's own coordinates, objects, face groups, materials, textures
// and damaged files.
#include "TestFiles.h"

#include "MaterialLibrary.h"
#include "Mesh3ds.h"
#include "Rtl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>

using scene::FreeForm;
using scene::MaterialLibrary;
using scene::MeshObject;
using testfiles::Bytes;
using testfiles::ScratchDir;
using ::testing::HasSubstr;

namespace {

// Each test gets its own scratch folder, an empty library and a mesh that takes its materials from
// that library; the readers are registered once for the whole suite.
struct Read3ds : ::testing::Test {
    static void SetUpTestSuite() { testfiles::RegisterReaders(); }

    ScratchDir dir;
    // Declared before mesh, so it is destroyed after the mesh that points to it.
    MaterialLibrary lib;
    FreeForm mesh;

    Read3ds() { mesh.SetMaterialLibrary(&lib); }

    std::string Save(const mesh3ds::Model& model, const std::string& name = "model.3ds")
    {
        return dir.Write(name, mesh3ds::Write(model));
    }
};

using Triangle = std::array<TAffineVector, 3>;

// Collects the triangles of every face group with that material, in group order; trailing indices
// that make no full triangle are skipped, and a bad index throws from at.
std::vector<Triangle> TrianglesOf(const MeshObject& obj, const std::string& material)
{
    std::vector<Triangle> out;
    for (const scene::FaceGroup& g : obj.FaceGroups)
        if (g.MaterialName == material)
            for (std::size_t i = 0; i + 2 < g.VertexIndices.size(); i += 3)
                out.push_back({obj.Vertices.at(g.VertexIndices[i]), obj.Vertices.at(g.VertexIndices[i + 1]),
                               obj.Vertices.at(g.VertexIndices[i + 2])});
    return out;
}

// The same list taken from the written model, in face order, for comparison with what was read.
std::vector<Triangle> TrianglesOf(const mesh3ds::Object& obj, const std::string& material)
{
    std::vector<Triangle> out;
    for (const mesh3ds::Face& f : obj.Faces)
        if (f.Material == material)
            out.push_back({obj.Vertices[f.Indices[0]], obj.Vertices[f.Indices[1]], obj.Vertices[f.Indices[2]]});
    return out;
}

// Compares corner by corner, in order, so the reader must keep each material's triangles and their
// corner order; on a count mismatch ASSERT_EQ leaves only this helper.
void ExpectSameTriangles(const std::vector<Triangle>& actual, const std::vector<Triangle>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t t = 0; t < actual.size(); ++t)
        for (std::size_t k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(actual[t][k][c], expected[t][k][c], 1e-5f) << "triangle " << t << " corner " << k;
}

// A keyframer section as modelling programs append one: per object a node with one key of
// position, turn about z and scale. Its keys need not agree with where the vertices are.
struct KeyNode {
    std::string Name;
    glm::vec3 Position{0.0f};
    float TurnZ = 0.0f;
    glm::vec3 Scale{1.0f};
};

// One chunk: a 16-bit id, then a 32-bit length that counts the six header bytes, so a 4-byte body
// gives a length of 10.
std::vector<std::uint8_t> Chunk(std::uint16_t id, const std::vector<std::uint8_t>& body)
{
    Bytes b;
    b.U16(id).U32(static_cast<std::uint32_t>(6 + body.size())).Append(body);
    return b.Data;
}

// A track holding one key at frame 0, whose value is the given bytes.
std::vector<std::uint8_t> Track(std::uint16_t id, const Bytes& value)
{
    Bytes b;
    b.U16(0).U32(0).U32(0).U32(1); // flags, two unused words, one key
    b.U32(0).U16(0).Append(value.Data); // frame 0, no spline data
    return Chunk(id, b.Data);
}

std::vector<std::uint8_t> WithKeyframer(std::vector<std::uint8_t> file, const std::vector<KeyNode>& nodes)
{
    Bytes kf;
    kf.Append(Chunk(0xB00A, Bytes().U16(5).Text("MAXSCENE", 9).U32(100).Data));
    kf.Append(Chunk(0xB008, Bytes().U32(0).U32(100).Data));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const KeyNode& n = nodes[i];
        Bytes node;
        node.Append(Chunk(0xB030, Bytes().U16(static_cast<std::uint16_t>(i)).Data));
        // The name is zero-terminated, hence a width of size + 1.
        node.Append(Chunk(0xB010, Bytes().Text(n.Name, n.Name.size() + 1).U16(0).U16(0).U16(0xFFFF).Data));
        node.Append(Chunk(0xB013, Bytes().F32(0).F32(0).F32(0).Data));
        node.Append(Track(0xB020, Bytes().F32(n.Position.x).F32(n.Position.y).F32(n.Position.z)));
        // The turn key's value is the angle TurnZ followed by the axis (0, 0, 1).
        node.Append(Track(0xB021, Bytes().F32(n.TurnZ).F32(0).F32(0).F32(1)));
        node.Append(Track(0xB022, Bytes().F32(n.Scale.x).F32(n.Scale.y).F32(n.Scale.z)));
        kf.Append(Chunk(0xB002, node.Data));
    }
    // The section is appended after the writer's output, so it lies inside the file's top chunk
    // only once that chunk's length is raised.
    const std::vector<std::uint8_t> section = Chunk(0xB000, kf.Data);
    file.insert(file.end(), section.begin(), section.end());
    const auto length = static_cast<std::uint32_t>(file.size());
    // Rewrites the top chunk's length at bytes 2 to 5, little-endian; a 500-byte file with a
    // 300-byte section becomes 800, written as 20 03 00 00.
    for (int i = 0; i < 4; ++i)
        file[2 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    return file;
}

// The fourth corner sits at z = 6 while the other three are at z = 3, so the quad is not flat.
mesh3ds::Object Quad(const std::string& name)
{
    mesh3ds::Object o(name);
    o.AddVertex({1, 2, 3});
    o.AddVertex({4, 2, 3});
    o.AddVertex({4, 5, 3});
    o.AddVertex({1, 5, 6});
    o.AddQuad(0, 1, 2, 3, "M");
    return o;
}

struct CoordinateCase {
    const char* Label;
    std::optional<mesh3ds::LocalMatrix> Matrix;
    std::optional<KeyNode> Key; // a keyframer node for the object
};

// A quarter turn in radians, used as the keyframer's rotation angle.
const float kQuarter = 1.5707964f;

// Each local matrix gives three axis rows, then the translation; the keyframer cases place the
// object differently again, and in every case the vertices must come out as written.
const CoordinateCase kCoordinateCases[] = {
    {"no local matrix", std::nullopt, std::nullopt},
    {"identity matrix", mesh3ds::LocalMatrix{}, std::nullopt},
    {"turned and moved", mesh3ds::LocalMatrix{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30}}, std::nullopt},
    {"mirrored", mesh3ds::LocalMatrix{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {7, 8, 9}}, std::nullopt},
    {"turned, keyframer places it elsewhere", mesh3ds::LocalMatrix{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30}},
     KeyNode{"Obj", {100, 0, 0}, kQuarter, {1, 1, 1}}},
    {"mirrored, keyframer mirrors too", mesh3ds::LocalMatrix{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {7, 8, 9}},
     KeyNode{"Obj", {7, 8, 9}, 0.0f, {-1, 1, 1}}},
};

} // namespace

TEST_F(Read3ds, VerticesKeepTheFilesCoordinatesWhateverTheLocalMatrix)
{
    // The same file name is rewritten each round, and each load must leave exactly one object, so
    // each load replaces what the mesh held.
    for (const CoordinateCase& c : kCoordinateCases) {
        SCOPED_TRACE(c.Label);
        mesh3ds::Model model;
        model.AddMaterial("M");
        mesh3ds::Object& obj = model.Objects.emplace_back(Quad("Obj"));
        obj.Matrix = c.Matrix;
        std::vector<std::uint8_t> bytes = mesh3ds::Write(model);
        // The keyframer is spliced into the written bytes only for cases that have a key.
        if (c.Key)
            bytes = WithKeyframer(bytes, {*c.Key});
        mesh.LoadFromFile(dir.Write("coords.3ds", bytes));

        ASSERT_EQ(mesh.MeshObjectCount(), 1);
        EXPECT_EQ(mesh.MeshObjects().Items(0)->Name, "Obj");
        ExpectSameTriangles(TrianglesOf(*mesh.MeshObjects().Items(0), "M"), TrianglesOf(obj, "M"));
    }
}

TEST_F(Read3ds, OneMeshObjectPerObjectWithAFaceGroupPerMaterial)
{
    mesh3ds::Model model;
    model.AddMaterial("Stone", {0.5f, 0.5f, 0.5f});
    model.AddMaterial("Grass", {0.0f, 1.0f, 0.0f});
    mesh3ds::Object& floor = model.AddObject("Floor");
    // The vertices zigzag between y = 0 and y = 1 along x, so each consecutive triple forms a real
    // triangle.
    for (int i = 0; i < 6; ++i)
        floor.AddVertex({static_cast<float>(i), static_cast<float>(i % 2), 0.0f});
    floor.AddTriangle(0, 1, 2, "Stone").AddTriangle(1, 2, 3, "Grass").AddTriangle(2, 3, 4, "Stone");
    floor.AddTriangle(3, 4, 5); // no material
    model.AddObject("Pillar").AddBox({0, 0, 0}, {1, 1, 4}, "Grass");
    mesh.LoadFromFile(Save(model));

    ASSERT_EQ(mesh.MeshObjectCount(), 2);
    const MeshObject& loadedFloor = *mesh.MeshObjects().Items(0);
    const MeshObject& loadedPillar = *mesh.MeshObjects().Items(1);
    EXPECT_EQ(loadedFloor.Name, "Floor");
    EXPECT_EQ(loadedPillar.Name, "Pillar");

    // Counts are summed per material, so the reader may split one material into several groups.
    std::map<std::string, std::size_t> floorGroups;
    for (const scene::FaceGroup& g : loadedFloor.FaceGroups)
        floorGroups[g.MaterialName] += g.TriangleCount();
    EXPECT_EQ(floorGroups, (std::map<std::string, std::size_t>{{"", 1}, {"Grass", 1}, {"Stone", 2}}));
    for (const char* material : {"Stone", "Grass", ""}) {
        SCOPED_TRACE(material);
        ExpectSameTriangles(TrianglesOf(loadedFloor, material), TrianglesOf(model.Objects[0], material));
    }
    ASSERT_EQ(loadedPillar.FaceGroups.size(), 1u);
    EXPECT_EQ(loadedPillar.FaceGroups[0].MaterialName, "Grass");
    // 12 triangles: two for each of a box's six sides.
    EXPECT_EQ(loadedPillar.TriangleCount(), 12u);
    // Faces without a material bring no library material.
    EXPECT_EQ(lib.Count(), 2);
}

TEST_F(Read3ds, EachLoadAddsItsOwnMaterialsEvenWhenTheNamesExist)
{
    // A red Stone already in the library must come through both loads untouched.
    lib.AddNew("Stone")->GetMaterial().Front.Diffuse = {1, 0, 0, 1};
    mesh3ds::Model model;
    model.AddMaterial("Stone", {0.2f, 0.4f, 0.6f});
    model.AddMaterial("Unused", {1.0f, 1.0f, 0.0f});
    model.AddObject("Obj").AddBox({0, 0, 0}, {1, 1, 1}, "Stone");
    const std::string file = Save(model);

    mesh.LoadFromFile(file);
    mesh.LoadFromFile(file);

    // One existing entry plus Stone and Unused from each of the two loads gives 1 + 2 + 2 = 5,
    // with the loads starting at indices 1 and 3.
    ASSERT_EQ(lib.Count(), 5);
    EXPECT_EQ(lib.Items(0)->GetMaterial().Front.Diffuse, TColorVector(1, 0, 0, 1));
    for (int first : {1, 3}) {
        EXPECT_EQ(lib.Items(first)->Name(), "Stone");
        EXPECT_EQ(lib.Items(first + 1)->Name(), "Unused");
        const TColorVector d = lib.Items(first)->GetMaterial().Front.Diffuse;
        // The tolerance allows one step of an 8-bit colour channel.
        EXPECT_NEAR(d.r, 0.2f, 1.0f / 255);
        EXPECT_NEAR(d.g, 0.4f, 1.0f / 255);
        EXPECT_NEAR(d.b, 0.6f, 1.0f / 255);
    }
}

TEST_F(Read3ds, MaterialsStayOutOfTheLibraryUnlessTheNodeUsesMeshMaterials)
{
    mesh3ds::Model model;
    model.AddMaterial("Stone");
    model.AddObject("Obj").AddBox({0, 0, 0}, {1, 1, 1}, "Stone");
    const std::string file = Save(model);

    mesh.SetUseMeshMaterials(false);
    mesh.LoadFromFile(file);
    EXPECT_EQ(lib.Count(), 0);

    // Without any library, the face group still keeps the material's name.
    FreeForm bare; // no library at all
    bare.LoadFromFile(file);
    ASSERT_EQ(bare.MeshObjectCount(), 1);
    EXPECT_EQ(bare.MeshObjects().Items(0)->FaceGroups.at(0).MaterialName, "Stone");
}

TEST_F(Read3ds, TexturesAreFoundThroughTheSearchPathOrBesideTheModel)
{
    std::filesystem::create_directories(dir.Path("pics"));
    dir.Write("pics/wall.tga", testfiles::Targa(4, 2, {200, 10, 10}));
    dir.Write("floor.tga", testfiles::Targa(8, 8, {10, 200, 10}));
    // Only pics is on the search path; floor.tga lies beside the model, and sky.jpg exists
    // nowhere.
    lib.SetTexturePaths(dir.Path("pics"));

    mesh3ds::Model model;
    model.AddMaterial("Wall", {1, 1, 1}, "wall.tga");
    model.AddMaterial("Floor", {1, 1, 1}, "floor.tga");
    model.AddMaterial("Sky", {1, 1, 1}, "sky.jpg");
    mesh3ds::Object& obj = model.AddObject("Room");
    obj.AddBox({0, 0, 0}, {1, 1, 1}, "Wall");
    // Two box faces get other materials, so all three materials are used.
    obj.Faces[0].Material = "Floor";
    obj.Faces[1].Material = "Sky";
    mesh.LoadFromFile(Save(model));

    struct Expected {
        const char* Name;
        const char* FileName;
        int Width; // 0: no picture
    };
    for (const Expected& e : {Expected{"Wall", "wall.tga", 4}, Expected{"Floor", "floor.tga", 8},
                              Expected{"Sky", "sky.jpg", 0}}) {
        SCOPED_TRACE(e.Name);
        const scene::LibMaterial* m = lib.FindByName(e.Name);
        ASSERT_NE(m, nullptr);
        const scene::MaterialTexture& tex = m->GetMaterial().Texture;
        EXPECT_EQ(tex.FileName, e.FileName);
        // A missing picture keeps its file name, but the texture has no picture, is disabled and
        // has zero width.
        EXPECT_EQ(tex.HasPicture(), e.Width > 0);
        EXPECT_EQ(tex.Enabled, e.Width > 0);
        EXPECT_EQ(tex.Width(), e.Width);
    }
}

TEST_F(Read3ds, TextureCoordinatesStartAtThePicturesTopLeftAndNormalsAreUnit)
{
    // 3DS puts (0, 0) at the bottom-left of the picture.
    mesh3ds::Model model;
    mesh3ds::Object& obj = model.AddObject("Tri");
    obj.AddVertex({0, 0, 0}, {0.25f, 0.125f});
    obj.AddVertex({2, 0, 0}, {0.75f, 0.125f});
    obj.AddVertex({0, 2, 0}, {0.25f, 1.0f});
    obj.AddTriangle(0, 1, 2);
    mesh.LoadFromFile(Save(model));

    const MeshObject& m = *mesh.MeshObjects().Items(0);
    ASSERT_EQ(m.TexCoords.size(), m.Vertices.size());
    ASSERT_EQ(m.Normals.size(), m.Vertices.size());
    for (std::size_t i = 0; i < m.Vertices.size(); ++i) {
        // Vertices are matched by position, so the check does not depend on the reader's vertex
        // order.
        const auto source = std::find(obj.Vertices.begin(), obj.Vertices.end(), m.Vertices[i]);
        ASSERT_NE(source, obj.Vertices.end());
        const glm::vec2 uv = obj.TexCoords[static_cast<std::size_t>(source - obj.Vertices.begin())];
        EXPECT_NEAR(m.TexCoords[i].x, uv.x, 1e-6f);
        // The v coordinate is flipped: a file v of 0.125 must read back as 0.875.
        EXPECT_NEAR(m.TexCoords[i].y, 1.0f - uv.y, 1e-6f);
        EXPECT_NEAR(m.Normals[i].z, 1.0f, 1e-5f); // counter-clockwise seen from +z
    }
}

TEST_F(Read3ds, PrjFilesAreReadAs3ds)
{
    mesh3ds::Model model;
    model.AddMaterial("M");
    const mesh3ds::Object& obj = model.Objects.emplace_back(Quad("Project"));
    // The name uses an upper-case .PRJ extension, which the reader must accept as written.
    mesh.LoadFromFile(Save(model, "scene.PRJ"));

    ASSERT_EQ(mesh.MeshObjectCount(), 1);
    EXPECT_EQ(mesh.MeshObjects().Items(0)->Name, "Project");
    ExpectSameTriangles(TrianglesOf(*mesh.MeshObjects().Items(0), "M"), TrianglesOf(obj, "M"));
}

TEST_F(Read3ds, DamagedFilesRaiseClearErrorsAndKeepTheMesh)
{
    mesh3ds::Model model;
    model.AddMaterial("M");
    model.Objects.push_back(Quad("Obj"));
    const std::vector<std::uint8_t> good = mesh3ds::Write(model);
    mesh.LoadFromFile(dir.Write("good.3ds", good));
    // The count from a good load; every failed load below must leave it unchanged.
    const std::size_t triangles = mesh.TriangleCount();

    // Offset of the vertex list chunk, to damage it.
    std::size_t vertexList = 0;
    // Keeps the first offset where the bytes 0x10, 0x41 appear; 0 stands for not found.
    for (std::size_t i = 0; i + 1 < good.size(); ++i)
        if (good[i] == 0x10 && good[i + 1] == 0x41)
            vertexList = vertexList ? vertexList : i;
    ASSERT_NE(vertexList, 0u);

    struct Damage {
        const char* Label;
        std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> Apply;
        const char* Says; // part of assimp's reason
    };
    // Each damage starts from the good bytes; an empty Says matches any message, so the foreign
    // file is checked only for the common prefix.
    const Damage damages[] = {
        {"cut in half", [](auto b) { b.resize(b.size() / 2); return b; }, "too large"},
        {"cut to a header", [](auto b) { b.resize(10); return b; }, "empty or corrupt"},
        {"chunk longer than the file",
         [&](auto b) {
             // Offset + 5 is the top byte of the chunk's 32-bit length (id at offsets 0 to 1,
             // length at 2 to 5), so the length becomes at least 0x7F000000 bytes.
             b[vertexList + 5] = 0x7F;
             return b;
         },
         "too large"},
        {"vertex count past its chunk",
         [&](auto b) {
             // Offset + 7 is the high byte of the 16-bit count right after the 6-byte header,
             // which adds 0x4000 = 16384 vertices that the chunk cannot hold.
             b[vertexList + 7] = 0x40;
             return b;
         },
         "stream limit"},
        {"not a 3DS file", [](auto) { const std::string t(200, 'x'); return std::vector<std::uint8_t>(t.begin(), t.end()); },
         ""},
        {"empty", [](auto) { return std::vector<std::uint8_t>{}; }, "empty"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.Label);
        // Every damage is written to the same file name, so each message must name that path.
        const std::string file = dir.Write("damaged.3ds", d.Apply(good));
        try {
            mesh.LoadFromFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const EReadError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("3D Studio file \"" + file + "\": "));
            EXPECT_THAT(e.Message(), HasSubstr(d.Says));
        }
        // The failed load must leave the earlier mesh in place.
        EXPECT_EQ(mesh.TriangleCount(), triangles);
    }
    // A missing file fails on opening, with a different exception type from damaged content.
    EXPECT_THROW(mesh.LoadFromFile(dir.Path("absent.3ds")), EFOpenError);
}

TEST(Mesh3dsWriter, RefusesWhatThe3dsFormatCannotHold)
{
    mesh3ds::Model model;
    mesh3ds::Object& obj = model.AddObject("Bad");
    obj.AddVertex({0, 0, 0});
    // With one vertex, index 1 does not exist, and the first two corners repeat.
    obj.AddTriangle(0, 0, 1);
    EXPECT_THROW(mesh3ds::Write(model), std::invalid_argument);

    mesh3ds::Object mixed("Mixed");
    mixed.AddVertex({0, 0, 0});
    // The first vertex has no texture coordinates, so a second vertex that has them is refused.
    EXPECT_THROW(mixed.AddVertex({1, 0, 0}, {0, 0}), std::invalid_argument);

    mesh3ds::Model big;
    big.AddObject("Big").Vertices.resize(70000);
    // 70000 vertices exceed what a 16-bit count can hold (65535).
    EXPECT_THROW(mesh3ds::Write(big), std::invalid_argument);
}
