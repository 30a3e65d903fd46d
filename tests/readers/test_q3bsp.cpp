// The Quake 3 level reader: built files that show each rule, damaged files, and the
// real OpenArena levels.
#include "BspBuilder.h"
#include "Q3Bsp.h"
#include "Rtl.h"
#include "VectorGeometry.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Reads the whole file as bytes; an unopened file gives an empty vector.
std::vector<std::uint8_t> Ler(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> MapasOpenArena()
{
    // An unset variable or missing directory gives an empty list; sorting fixes the order across
    // runs.
    const char* dir = std::getenv("ZUN_OA_MAPS");
    std::vector<fs::path> mapas;
    if (dir && fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".bsp")
                mapas.push_back(e.path());
    std::sort(mapas.begin(), mapas.end());
    return mapas;
}

// Cross product of two edges of the triangle at index offset t: its direction follows the winding,
// and its length is twice the area.
TAffineVector Normal(const scene::q3::Level& l, const scene::q3::SurfaceGroup& g, std::size_t t)
{
    const auto& a = l.Vertices[g.Indices[t]].Position;
    const auto& b = l.Vertices[g.Indices[t + 1]].Position;
    const auto& c = l.Vertices[g.Indices[t + 2]].Position;
    return geom::Cross(b - a, c - a);
}

} // namespace

TEST(Q3Bsp, PolygonsAndPatchesBecomeTrianglesGroupedByTextureAndLightmap)
{
    BspBuilder b;
    b.textures.push_back("textures/base/parede");
    b.lightmaps = 2;
    b.AddQuad(0, 1);
    // Same texture and lightmap as the first quad, so the test expects both in one group: 12
    // indices, 4 triangles.
    b.AddQuad(0, 1);  // same group
    // The test expects a negative lightmap other than -1 to end in the lightmap -1 group.
    b.AddQuad(1, -3); // lit by vertex: no lightmap
    b.AddPatch(1, 0, 5.0f);
    BspBuilder::Face billboard;
    // Type 4 yields no triangles; it is only counted in SkippedBillboards.
    billboard.type = 4;
    b.faces.push_back(billboard);

    // The 4 passed here is the patch level behind the expected 32 triangles.
    const auto level = scene::q3::Read(b.Build(), "teste.bsp", 4);
    // Groups are expected in the order their first face appears.
    ASSERT_EQ(level.Groups.size(), 3u);
    EXPECT_EQ(level.Groups[0].Texture, 0);
    EXPECT_EQ(level.Groups[0].Lightmap, 1);
    EXPECT_EQ(level.Groups[0].Indices.size(), 12u);
    EXPECT_EQ(level.Groups[1].Lightmap, -1);
    EXPECT_EQ(level.Groups[2].Lightmap, 0);
    // A 3x3 patch is one sub-patch: 2 * 4 * 4 triangles at level 4.
    EXPECT_EQ(level.Groups[2].Indices.size(), 3u * 32);
    EXPECT_EQ(level.PatchTriangles, 32u);
    EXPECT_EQ(level.TriangleCount(), 4u + 2u + 32u);
    EXPECT_EQ(level.SkippedBillboards, 1u);
    EXPECT_EQ(level.Lightmaps.size(), 2u);
    EXPECT_EQ(level.Lightmaps[0].size(), 128u * 128u * 3u);
    EXPECT_EQ(level.Textures[1], "textures/base/parede");

    // Every triangle faces where its vertex normals point (+z here).
    for (const auto& g : level.Groups)
        for (std::size_t t = 0; t < g.Indices.size(); t += 3)
            EXPECT_GT(Normal(level, g, t).z, 0.0f);
    // The flat patch stays in its plane and spans its control points.
    float maxX = 0;
    // Tessellation must keep the flat patch at z = 5 and reach its far control points at x = 2.
    for (std::size_t i : level.Groups[2].Indices) {
        EXPECT_FLOAT_EQ(level.Vertices[i].Position.z, 5.0f);
        maxX = std::max(maxX, level.Vertices[i].Position.x);
    }
    EXPECT_FLOAT_EQ(maxX, 2.0f);
}

TEST(Q3Bsp, DamagedFilesAreClearErrorsNamingTheFile)
{
    struct Caso {
        const char* nome;
        void (*estraga)(BspBuilder&, std::vector<std::uint8_t>&);
        const char* texto;
    };
    // Byte patches write into the lump table: 8 + 13 * 8 + 4 is the length field of lump 13
    // (faces) and 8 + 10 * 8 + 4 that of lump 10 (vertices), so 45 is not a whole number of
    // 44-byte records. The other cases rebuild after an edit: index 7 against four vertices, sizeX
    // 4 for nine control points.
    const Caso casos[] = {
        {"short header", [](BspBuilder&, std::vector<std::uint8_t>& f) { f.resize(100); }, "menor que o cabeçalho"},
        {"magic", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.magic = "RBSP"; f = b.Build(); }, "IBSP"},
        {"version", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.version = 47; f = b.Build(); }, "versão 47"},
        {"lump past end", [](BspBuilder&, std::vector<std::uint8_t>& f) { BspBuilder::Put(f, 8 + 13 * 8 + 4, 1 << 30); },
         "passa do fim"},
        {"lump size", [](BspBuilder&, std::vector<std::uint8_t>& f) { BspBuilder::Put(f, 8 + 10 * 8 + 4, 45); },
         "múltiplo de 44"},
        {"texture index", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.faces[0].texture = 9; f = b.Build(); },
         "textura 9"},
        {"lightmap index", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.faces[0].lightmap = 3; f = b.Build(); },
         "mapa de luz 3"},
        {"vertex range", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.faces[0].nVertices = 99; f = b.Build(); },
         "vértices"},
        {"mesh index", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.meshVerts[1] = 7; f = b.Build(); },
         "índice 7"},
        {"mesh range", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.faces[0].nMeshVerts = 60; f = b.Build(); },
         "índices"},
        {"patch size", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.faces[1].sizeX = 4; f = b.Build(); },
         "pontos de controle"},
        {"face type", [](BspBuilder& b, std::vector<std::uint8_t>& f) { b.faces[0].type = 9; f = b.Build(); },
         "tipo 9"},
    };
    for (const Caso& c : casos) {
        // A fresh builder for each case, since the damaging functions edit it.
        BspBuilder b;
        b.lightmaps = 1;
        b.AddQuad(0, 0);
        b.AddPatch(0, -1, 0);
        std::vector<std::uint8_t> f = b.Build();
        c.estraga(b, f);
        // Read must throw EReadError with a message naming the file and the expected text;
        // returning normally is a failure.
        try {
            scene::q3::Read(f, "quebrado.bsp");
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const EReadError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("quebrado.bsp")) << c.nome;
            EXPECT_THAT(e.Message(), HasSubstr(c.texto)) << c.nome;
        }
    }
}

TEST(Q3BspOpenArena, EveryLevelLoadsWithIndicesInRange)
{
    const auto mapas = MapasOpenArena();
    // Fails unless the variable points at exactly the 38 level files.
    ASSERT_EQ(mapas.size(), 38u) << "ZUN_OA_MAPS must hold the 38 OpenArena levels";
    for (const auto& mapa : mapas) {
        const auto level = scene::q3::Read(Ler(mapa), mapa.string());
        EXPECT_GT(level.TriangleCount(), 1000u) << mapa;
        EXPECT_FALSE(level.Lightmaps.empty()) << mapa;
        for (const auto& g : level.Groups) {
            ASSERT_LT(static_cast<std::size_t>(g.Texture), level.Textures.size()) << mapa;
            ASSERT_LT(g.Lightmap, static_cast<int>(level.Lightmaps.size())) << mapa;
            // A group's index count must be a multiple of three, so it splits into whole
            // triangles.
            ASSERT_EQ(g.Indices.size() % 3, 0u);
            for (std::uint32_t i : g.Indices)
                ASSERT_LT(i, level.Vertices.size()) << mapa;
        }
    }
}

// Any outcome but a crash or another exception type passes a single copy; the EXPECT_GT below
// requires most copies to fail.
TEST(Q3BspOpenArena, TruncatedAndCorruptedCopiesFailCleanly)
{
    const auto mapas = MapasOpenArena();
    ASSERT_FALSE(mapas.empty());
    const auto original = Ler(mapas.front());
    std::mt19937 rng(46);
    int erros = 0;
    for (int k = 0; k < 40; ++k) {
        auto copia = original;
        // Even k truncates to a random length below the full size.
        if (k % 2 == 0)
            copia.resize(std::uniform_int_distribution<std::size_t>(0, copia.size() - 1)(rng));
        else
            for (int n = 0; n < 20; ++n) // damage the header and lump table most of the time
                copia[std::uniform_int_distribution<std::size_t>(0, std::min<std::size_t>(copia.size(), 4096) - 1)(rng)] ^=
                    static_cast<std::uint8_t>(1 + rng() % 255);
        try {
            scene::q3::Read(copia, "copia.bsp");
        } catch (const EReadError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("copia.bsp"));
            ++erros;
        }
    }
    // Over half of the 40 damaged copies must be rejected.
    EXPECT_GT(erros, 20);
}
