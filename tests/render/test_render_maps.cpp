// Worlds loaded from map files into the real manager and drawn from the player's camera:
// a built courtyard with objects, an actor, a sprite, lights and sky, and a real
// OpenArena level.
#include "RenderTest.h"

#include "PastaTemporaria.h"

#include "zunGerente.h"

#include "Cadencer.h"
#include "FreeForm.h"
#include "Mesh3ds.h"

#include <stb_image_write.h>

#include <unistd.h>

#include <filesystem>

using rtest::Picture;
using rtest::Rect;
using rtest::Rgb;

namespace {

constexpr int kW = 584;
constexpr int kH = 318;

// Where a world point shows on the picture of a camera (y from the top).
glm::ivec2 Project(const scene::Camera& camera, const TAffineVector& p)
{
    const TMatrix vp = geom::Multiply(camera.ViewMatrix(), camera.ProjectionMatrix(kW, kH));
    const TVector c = geom::Transform(TVector(p, 1.0f), vp);
    return {static_cast<int>(std::floor((c.x / c.w * 0.5f + 0.5f) * kW)),
            static_cast<int>(std::floor((0.5f - c.y / c.w * 0.5f) * kH))};
}

void WriteTga(const std::string& file, int w, int h, const std::function<scene::RGBA8(int, int)>& f)
{
    std::vector<scene::RGBA8> px(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y * w + x)] = f(x, y);
    ASSERT_NE(stbi_write_tga(file.c_str(), w, h, 4, px.data()), 0) << file;
}

// A box model with one coloured material (boxes with their faces outwards).
void WriteBox(const std::string& file, const glm::vec3& min, const glm::vec3& max, const std::string& material,
              const glm::vec3& colour)
{
    mesh3ds::Model m;
    m.AddMaterial(material, colour);
    m.AddObject("box").AddBox(min, max, material);
    mesh3ds::WriteFile(m, file);
}

class MapRender : public PastaTemporaria {
protected:
    void SetUp() override
    {
        PastaTemporaria::SetUp();
        FContext = std::make_unique<render::HeadlessContext>(kW, kH);
        FRenderer = std::make_unique<render::Renderer>();
    }
    void TearDown() override
    {
        FRenderer.reset();
        FContext.reset();
        PastaTemporaria::TearDown();
    }

    void Load(TZunGerente& g, const std::string& map)
    {
        g.GetViewer()->SetSize(kW, kH);
        g.Loaded();
        g.CarregarMapa(map);
    }
    Picture Render(TZunGerente& g, const std::string& saveAs)
    {
        FRenderer->Render(*g.GetScene(), *g.GetViewer());
        Picture p(kW, kH, FContext->ReadPixels());
        p.Save(saveAs);
        return p;
    }

    std::unique_ptr<render::HeadlessContext> FContext;
    std::unique_ptr<render::Renderer> FRenderer;
};

// A courtyard open to a day sky: a checkered floor and low walls as the level mesh, two
// crates placed from one definition, a standing actor, a torch-flame sprite whose
// picture is a strip of four frames (red, green, blue, white discs), a lamp on the
// player and a light above.
TEST_F(MapRender, BuiltWorldShowsSkyFloorObjectsActorAndAnimatedSprite)
{
    // The level file has z up: it is placed at (-x, z, y).
    mesh3ds::Model level;
    level.AddMaterial("Piso", {1, 1, 1}, "piso.tga");
    level.AddMaterial("Muro", {0.55f, 0.5f, 0.45f});
    mesh3ds::Object& yard = level.AddObject("Patio");
    yard.AddTexturedQuad({glm::vec3{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}}, "Piso");
    // Low walls facing inwards, each quad counter-clockwise as seen from the yard.
    const glm::vec2 walls[4][2] = {{{-20, 20}, {20, 20}}, {{20, -20}, {-20, -20}}, {{20, 20}, {20, -20}},
                                   {{-20, -20}, {-20, 20}}};
    for (const auto& w : walls)
        yard.AddTexturedQuad({glm::vec3{w[0], 0}, {w[1], 0}, {w[1], 2}, {w[0], 2}}, "Muro");
    mesh3ds::WriteFile(level, Caminho("patio.3ds"));
    WriteTga(Caminho("piso.tga"), 64, 64, [](int x, int y) {
        return ((x / 8 + y / 8) % 2) ? scene::RGBA8{230, 230, 230, 255} : scene::RGBA8{90, 90, 90, 255};
    });
    WriteBox(Caminho("caixa.3ds"), {-1, -1, -1}, {1, 1, 1}, "Madeira", {0.9f, 0.5f, 0.1f});
    WriteBox(Caminho("boneco.3ds"), {-0.5f, -0.5f, -1.5f}, {0.5f, 0.5f, 1.5f}, "Roupa", {0.6f, 0.1f, 0.8f});
    WriteTga(Caminho("chama.tga"), 128, 32, [](int x, int y) {
        const scene::RGBA8 frames[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        const float dx = static_cast<float>(x % 32) - 15.5f, dy = static_cast<float>(y) - 15.5f;
        scene::RGBA8 c = frames[x / 32];
        c.a = dx * dx + dy * dy < 14.0f * 14.0f ? 255 : 0;
        return c;
    });
    const nlohmann::json world = {
        {"records",
         {{{"kind", "trCenario"}, {"Arquivo", "patio.3ds"}},
          {{"kind", "trDefObjeto"}, {"Numero", 1}, {"Nome", "Caixa"}, {"Tipo", 0}, {"Arquivo", "caixa.3ds"}},
          {{"kind", "trDefObjeto"},
           {"Numero", 2},
           {"Nome", "Chama"},
           {"Tipo", 1},
           {"LarguraQuadro", 32},
           {"Velocidade", 10},
           {"Arquivo", "chama.tga"}},
          {{"kind", "trObjeto"}, {"Numero", 1}, {"Definicao", 1}, {"Nome", "Caixa oeste"}, {"Escala", {1, 1, 1}},
           {"Direcao", {0, 0, 1}}, {"Topo", {0, 1, 0}}, {"Posicao", {-5, 1, 0}}},
          {{"kind", "trObjeto"}, {"Numero", 2}, {"Definicao", 1}, {"Nome", "Caixa leste"}, {"Escala", {1, 1, 1}},
           {"Direcao", {0, 0, 1}}, {"Topo", {0, 1, 0}}, {"Posicao", {5, 1, 0}}},
          {{"kind", "trObjeto"}, {"Numero", 3}, {"Definicao", 2}, {"Nome", "Tocha"}, {"Escala", {2, 2, 2}},
           {"Direcao", {0, 0, 1}}, {"Topo", {0, 1, 0}}, {"Posicao", {0, 2.5, 0}}},
          {{"kind", "trDefAtor"}, {"Numero", 1}, {"Nome", "Boneco"}, {"Arquivo", "boneco.3ds"},
           {"Animacoes", nlohmann::json::array()}},
          {{"kind", "trAtor"}, {"Numero", 1}, {"Definicao", 1}, {"Nome", "Guarda"}, {"Escala", {1, 1, 1}},
           {"Direcao", {0, 1, 0}}, {"Topo", {0, 0, 1}}, {"Posicao", {-2, 1.5, -6}}},
          {{"kind", "trJogador"}, {"Nome", "Visitante"}, {"CameraExterna", false}, {"VistaTraseira", false},
           {"Posicao", {0, 0, 12}}, {"Direcao", {0, 0, -1}}, {"Topo", {0, 1, 0}}, {"AlturaCamera", 2.5},
           {"Velocidade", 10}, {"Gravidade", 5}, {"Raio", 0.5}},
          {{"kind", "trLuz"}, {"Indice", 1}, {"Estilo", 0}, {"Acesa", true}, {"AtenuacaoConstante", 1},
           {"Difusa", {1, 1, 0.9}}, {"Ambiente", {0.2, 0.2, 0.2}}, {"Posicao", {0, 12, 4}}, {"Direcao", {0, -1, 0}}},
          {{"kind", "trCeu"}, {"Tipo", 1}, {"Estrelas", false}},
          {{"kind", "trFim"}}}}};
    const std::string map = EscreverMapa(world, "patio.zun");

    TZunGerente g;
    Load(g, map);
    const Picture p = Render(g, "built_world");
    const scene::Camera& cam = *g.GetCamera();

    // Sky above the far wall, bluer upwards.
    const Rect sky{0, 0, kW - 1, 20};
    EXPECT_EQ(p.Count(sky, [](const Rgb& c) { return c.b > c.r + 40 && c.b > 120; }), kW * 21);
    // The checkered floor in front of the player: both squares show.
    const glm::ivec2 floorNear = Project(cam, {0, 0, 4});
    const Rect floor{floorNear.x - 60, floorNear.y - 10, floorNear.x + 60, floorNear.y + 10};
    EXPECT_GT(p.Count(floor, [](const Rgb& c) { return c.Sum() > 450; }), 100);
    EXPECT_GT(p.Count(floor, [](const Rgb& c) { return c.Sum() < 350 && c.Sum() > 60; }), 100);
    // Both crates, orange, where their objects stand.
    for (const TAffineVector at : {TAffineVector{-5, 1, 1}, TAffineVector{5, 1, 1}}) {
        const glm::ivec2 c = Project(cam, at);
        const Rgb crate = p.At(c.x, c.y);
        EXPECT_TRUE(crate.r > 2 * crate.b && crate.g > crate.b && crate.r > 120) << crate;
    }
    // The actor, purple.
    const glm::ivec2 a = Project(cam, {-2, 1.5f, -5.5f});
    const Rgb actor = p.At(a.x, a.y);
    EXPECT_TRUE(actor.b > 2 * actor.g && actor.r > 2 * actor.g) << actor;
    // The sprite shows its whole strip until the first step of its animation; its
    // transparent corners let the yard show through.
    const glm::ivec2 flame = Project(cam, {0, 2.5f, 0});
    const glm::ivec2 corner = Project(cam, {0.9f, 3.4f, 0});
    const auto red = [](const Rgb& c) { return c.r > 180 && c.g < 60 && c.b < 60; };
    const auto green = [](const Rgb& c) { return c.g > 180 && c.r < 60 && c.b < 60; };
    const auto blue = [](const Rgb& c) { return c.b > 180 && c.r < 60 && c.g < 60; };
    const glm::ivec2 firstDisc = Project(cam, {-0.75f, 2.5f, 0}); // the red frame, an eighth in
    EXPECT_TRUE(red(p.At(firstDisc.x, firstDisc.y))) << p.At(firstDisc.x, firstDisc.y);

    // A tenth of a second at ten frames a second: one frame along the strip, then the next.
    g.GetCadencer()->Progress(0.11);
    const Picture second = Render(g, "built_world_frame1");
    EXPECT_TRUE(green(second.At(flame.x, flame.y))) << second.At(flame.x, flame.y);
    EXPECT_FALSE(green(second.At(corner.x, corner.y)) || red(second.At(corner.x, corner.y)))
        << second.At(corner.x, corner.y);
    g.GetCadencer()->Progress(0.1);
    const Picture third = Render(g, "built_world_frame2");
    EXPECT_TRUE(blue(third.At(flame.x, flame.y))) << third.At(flame.x, flame.y);

    // Kept for `zun shot` when pictures are kept.
    if (const std::string shots = rtest::ShotsDir(); !shots.empty()) {
        const std::filesystem::path keep = std::filesystem::path(shots) / "mundo";
        std::filesystem::remove_all(keep);
        std::filesystem::create_directories(keep);
        std::filesystem::copy(FPasta, keep, std::filesystem::copy_options::recursive);
    }
}

// The largest OpenArena level of the package, through a map file, from a player start:
// its lightmaps alone (few of its textures ship in the package) give a lit, varied view.
TEST_F(MapRender, OpenArenaLevelIsDrawnLitAndTextured)
{
    const char* oa = std::getenv("ZUN_RENDER_OA");
    ASSERT_TRUE(oa && *oa) << "ZUN_RENDER_OA names the folder the level was extracted to";
    const std::filesystem::path root(oa);
    ASSERT_TRUE(std::filesystem::exists(root / "maps/oa_thor.bsp"));
    // The map sits at the root of the extracted package, so the level's texture names
    // resolve from there.
    const std::filesystem::path map = root / ("render_thor_" + std::to_string(::getpid()) + ".zun");
    // A player start of the level, (1088, 272, -32) in its units, looking along +x there;
    // at a scale of 1/32 that is (-34, -1, 8.5) looking along -x.
    const nlohmann::json records = {
        {"records",
         {{{"kind", "trCenario"}, {"Arquivo", "maps/oa_thor.bsp"}},
          {{"kind", "trEscalaCenario"}, {"Escala", {0.03125, 0.03125, 0.03125}}},
          {{"kind", "trJogador"}, {"Nome", "Visitante"}, {"CameraExterna", false}, {"VistaTraseira", false},
           {"Posicao", {-34, -1, 8.5}}, {"Direcao", {-1, 0, 0}}, {"Topo", {0, 1, 0}}, {"AlturaCamera", 0.8},
           {"Velocidade", 10}, {"Gravidade", 5}, {"Raio", 0.5}},
          {{"kind", "trFim"}}}}};
    const std::vector<std::uint8_t> bytes = zunmap::Build(records);
    std::ofstream(map, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));

    TZunGerente g;
    Load(g, map.string());
    std::filesystem::remove(map);
    ASSERT_GT(g.GetCenario()->GetMalha()->TriangleCount(), 40000u);
    ASSERT_GT(g.GetLightmapLib()->Count(), 10);
    const Picture p = Render(g, "oa_thor");

    const Rect all = p.Whole();
    const int black = p.Count(all, [](const Rgb& c) { return c.Sum() < 24; });
    EXPECT_LT(black, kW * kH / 10) << "mostly dark";
    EXPECT_GT(p.Average(all).Sum(), 120) << p.Average(all);
    EXPECT_GT(p.Variety(all), 60);
    // Lightmaps were drawn, and the textures the package has.
    EXPECT_GE(FRenderer->TextureUploads(), 10u);
    EXPECT_GT(FRenderer->LastFrame().Triangles, 1000u);
}

} // namespace
