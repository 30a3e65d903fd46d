// The manager as a component: start-up, on-demand components, container nodes, sky,
// registries, destruction, frames and picking.
#include "zunGerente.h"
#include "zunObjetos.h"

#include "Cadencer.h"
#include "FreeForm.h"
#include "Camera.h"
#include "Keyboard.h"
#include "MaterialLibrary.h"
#include "Navigator.h"
#include "ProxyObject.h"
#include "Scene.h"
#include "SceneViewer.h"
#include "SkyDome.h"
#include "UserInterface.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Avisos records every warning the manager reports as one string, "id class-name message", so
// tests can compare whole lines. Once a handler is hooked, an invalid definition type yields a
// warning and a null result instead of an exception.
struct Avisos {
    std::vector<std::string> linhas;
    void Ligar(TZunGerente& g)
    {
        g.SetAoOcorrerAviso([this](TZunClasse c, const std::string& m, std::uint32_t id) {
            // A null class gives an empty name, so the line then holds two spaces between the id
            // and the message.
            linhas.push_back(std::to_string(id) + " " + (c ? c->Nome : "") + " " + m);
        });
    }
};

// Nomes lists the direct children of raiz in index order. Children without a name appear as empty
// strings.
std::vector<std::string> Nomes(scene::BaseSceneObject* raiz)
{
    std::vector<std::string> n;
    for (int i = 0; i < raiz->Count(); ++i)
        n.push_back(raiz->Children(i)->Name());
    return n;
}

// A cube of side 2 at the origin, as a mesh definition's model.
TZunDefObjetoBase* DefCubo(TZunGerente& g, std::int16_t numero)
{
    // The static_cast relies on a type 0 definition holding a FreeForm as its scene object. Type 2
    // is refused; see RegistriesNumbersAndLookups.
    TZunDefObjetoBase* def = g.AdicionarDefObjeto(0);
    def->FNumero = numero;
    auto* malha = static_cast<scene::FreeForm*>(def->GetObjetoCena());
    scene::MeshObject& m = *malha->MeshObjects().AddNew("cubo");
    // Corners run from -1 to 1 on each axis. Vertices 0 to 3 lie on z = -1 and vertices 4 to 7
    // repeat them on z = 1.
    const float v[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    for (auto& p : v)
        m.Vertices.emplace_back(p[0], p[1], p[2]);
    scene::FaceGroup& f = m.AddFaceGroup();
    // There are 36 indices, making 12 triangles, two per face. For example, 0,2,1 and 0,3,2 cover
    // the z = -1 face.
    const std::uint32_t idx[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                 2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    f.VertexIndices.assign(std::begin(idx), std::end(idx));
    // The vertices and faces were written straight into the mesh object, so the change is
    // signalled before the octree is built over the mesh.
    malha->MeshChanged();
    malha->BuildOctree(3);
    return def;
}

// Objeto places an instance of def at pos, facing +z with +y up.
TZunObjetoBase* Objeto(TZunGerente& g, TZunDefObjetoBase* def, const std::string& nome, TAffineVector pos)
{
    // AdicionarObjeto numbers objects from 0 in order of addition, as RegistriesNumbersAndLookups
    // checks.
    TZunObjetoBase* o = g.AdicionarObjeto();
    o->FNome = nome;
    o->SetDefinicao(def);
    o->DefinirDirecao({0, 0, 1});
    o->DefinirTopo({0, 1, 0});
    o->DefinirPosicao(pos);
    return o;
}

} // namespace

// With nothing supplied by the host, Loaded creates its own scene, cadencer and viewer. It ties
// the cadencer to that scene and makes the manager the viewer's owner.
TEST(Gerente, AHostThatSetsNothingGetsItsOwnSceneCadencerAndViewer)
{
    TZunGerente g;
    g.Loaded();
    ASSERT_NE(g.GetScene(), nullptr);
    EXPECT_EQ(g.GetScene()->Name(), "zunScene");
    EXPECT_EQ(g.GetCadencer()->Name(), "zunCadencer");
    EXPECT_EQ(g.GetCadencer()->GetScene(), g.GetScene());
    EXPECT_EQ(g.GetViewer()->Owner(), &g);
    // IsSupersetOf is used because the root also holds unnamed nodes and "zunFormCenario". The
    // next step filters those out.
    EXPECT_THAT(Nomes(g.GetScene()->Objects()),
                ::testing::IsSupersetOf({"DummyAtores", "DummyDefAtores", "DummyObjs", "DummyDefObjs", "DummyMisc"}));
    // The containers come first, in this order; the player's body and the level were
    // added later as first children, in front of them.
    std::vector<std::string> nomes = Nomes(g.GetScene()->Objects());
    // Dropping the unnamed nodes and the level form leaves only the five containers, so their
    // relative order can be checked exactly.
    nomes.erase(std::remove(nomes.begin(), nomes.end(), std::string()), nomes.end());
    nomes.erase(std::remove(nomes.begin(), nomes.end(), std::string("zunFormCenario")), nomes.end());
    EXPECT_THAT(nomes, ElementsAre("DummyAtores", "DummyDefAtores", "DummyObjs", "DummyDefObjs", "DummyMisc"));
    // Both definition containers are hidden, while the container of placed objects stays visible.
    EXPECT_FALSE(g.GetScene()->FindSceneObject("DummyDefObjs")->Visible());
    EXPECT_FALSE(g.GetScene()->FindSceneObject("DummyDefAtores")->Visible());
    EXPECT_TRUE(g.GetScene()->FindSceneObject("DummyObjs")->Visible());
    // There are exactly eight lights, indices 0 to 7. Index 8 returns null rather than failing.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(g.GetLuzes(i), nullptr);
    EXPECT_EQ(g.GetLuzes(8), nullptr);
    // Light 0 is the player's lamp and shines; the others are free and off.
    EXPECT_TRUE(g.GetLuzes(0)->GetPresaAoJogador());
    EXPECT_TRUE(g.GetLuzes(0)->GetAcesa());
    EXPECT_FALSE(g.GetLuzes(1)->GetPresaAoJogador());
    EXPECT_FALSE(g.GetLuzes(1)->GetAcesa());
}

// The host's own cadencer and viewer keep their progress and mouse-down handlers after the manager
// attaches. The vector records only the host's handlers, in the order they fire.
TEST(Gerente, TheHostsHandlersAreKeptAndCalledFirst)
{
    scene::Cadencer cadencer;
    scene::SceneViewer viewer;
    std::vector<std::string> ordem;
    cadencer.SetOnProgress([&](scene::Component*, double, double) { ordem.push_back("janela progresso"); });
    viewer.SetOnMouseDown([&](scene::Component*, TMouseButton, TShiftState, int, int) { ordem.push_back("janela clique"); });
    {
        TZunGerente g;
        g.SetCadencer(&cadencer);
        g.SetViewer(&viewer);
        g.Loaded();
        // The move and selection handlers, plus capture being on, give the manager's own
        // mouse-down path work to do alongside the host's handler.
        g.SetAoMoverJogador([&](const TVector3f&, const TVector3f&) {});
        g.SetAoSelecionarObj([&](const std::string&, TZunObjetoBase*, TMouseButton, TShiftState) {});
        g.SetCapturarSelecao(true);
        cadencer.Progress(0.01);
        // The viewer is given a size before the click. Point (1, 1) lies inside the 100 by 100
        // area.
        viewer.SetSize(100, 100);
        viewer.MouseDown(mbRight, 0, 1, 1);
        EXPECT_THAT(ordem, ElementsAre("janela progresso", "janela clique"));
        // A second start-up does not chain the manager to itself.
        g.Loaded();
        // After the second Loaded, one Progress still records a single host entry, so the host's
        // handler is not wrapped twice.
        ordem.clear();
        cadencer.Progress(0.01);
        EXPECT_THAT(ordem, ElementsAre("janela progresso"));
        EXPECT_NE(g.GetScene(), nullptr);
    }
    // The manager never frees what the host supplied.
    EXPECT_EQ(cadencer.Name(), "");
}

// Even when every component comes from the host, destruction emits each trace message in the fixed
// sequence checked below.
TEST(Gerente, DestructionTracesInOrderEvenWhenItOwnsNothing)
{
    scene::Scene cena;
    scene::Cadencer cadencer;
    scene::SceneViewer viewer;
    scene::MaterialLibrary mat, lm;
    scene::Navigator nj, nc;
    scene::UserInterface ui;
    std::vector<std::string> rastro;
    {
        TZunGerente g;
        g.SetScene(&cena);
        g.SetCadencer(&cadencer);
        g.SetViewer(&viewer);
        g.SetMatLib(&mat);
        g.SetLightmapLib(&lm);
        g.SetNavJogador(&nj);
        g.SetNavCamera(&nc);
        g.SetUserInterface(&ui);
        g.Loaded();
        // Rastrear is set after Loaded, so only the messages from destruction are collected.
        g.Rastrear = [&](const std::string& t) { rastro.push_back(t); };
    }
    EXPECT_THAT(rastro, ElementsAre("Objetos liberados", "DefObjetos liberados", "Atores liberados", "DefAtores liberados",
                                    "Cenário liberado", "Jogador liberado", "Dummies liberados", "Ui liberada",
                                    "NavJogador liberado", "NavCamera liberado", "MatLib liberada", "LightmapLib liberada",
                                    "Viewer liberado", "Scene liberado", "Candencer liberado", "Inherited Destroy",
                                    "Acabou finalização do gerente"));
    // The containers went with the manager; the host's scene stays.
    EXPECT_EQ(cena.FindSceneObject("DummyObjs"), nullptr);
    // The host's cadencer is left disabled once the manager is gone.
    EXPECT_FALSE(cadencer.Enabled());
}

TEST(Gerente, AfterTheHostsSceneIsDestroyedNothingBelongsToIt)
{
    auto* cena = new scene::Scene();
    TZunGerente g;
    g.SetScene(cena);
    g.Loaded();
    scene::BaseSceneObject* misc = cena->FindSceneObject("DummyMisc");
    // PertenceACena recognises the container the manager added to the host's scene, and stops
    // doing so once that scene is deleted.
    EXPECT_TRUE(g.PertenceACena(misc));
    delete cena;
    EXPECT_FALSE(g.PertenceACena(misc));
    // The destructor must not free any node of the gone scene (ASan watches).
}

TEST(Gerente, SwitchingGravityOffEndsAJump)
{
    TZunGerente g;
    g.Loaded();
    // The jump state is forced to epPulando directly. Turning gravity off must bring it back to
    // epNormal.
    g.SetGravidadeLigada(true);
    g.GetJogador()->FEstadoPulo = epPulando;
    g.SetGravidadeLigada(false);
    EXPECT_EQ(g.GetJogador()->FEstadoPulo, epNormal);
    EXPECT_FALSE(g.GetGravidadeLigada());
}

TEST(Gerente, SkyTypesAndStars)
{
    TZunGerente g;
    g.Loaded();
    // Choosing tsdNenhum before any sky exists leaves the dome null. Further down, choosing it
    // again only hides the existing dome.
    g.SetTipoSkyDome(tsdNenhum);
    EXPECT_EQ(g.SkyDome(), nullptr);
    g.SetTipoSkyDome(tsdDia);
    ASSERT_NE(g.SkyDome(), nullptr);
    // The day sky has three colour bands and the night sky two.
    EXPECT_EQ(g.SkyDome()->Bands().Count(), 3);
    EXPECT_EQ(g.SkyDome()->Bands().Items(1).StopColor, TColorVector(0.137255f, 0.137255f, 0.556863f, 1));
    g.SetTipoSkyDome(tsdNoite);
    EXPECT_EQ(g.SkyDome()->Bands().Count(), 2);
    g.SetOpcoesSkyDome(ZunOpcao(osdEstrelas));
    // Each application of the star option adds a thousand stars, even when the option is already
    // set: 1000 + 1000 = 2000. Night re-applied adds 1000 more, giving 3000.
    g.SetOpcoesSkyDome(ZunOpcao(osdEstrelas));
    EXPECT_EQ(g.SkyDome()->Stars().Count(), 2000);
    // Night again re-applies the stars: another thousand.
    g.SetTipoSkyDome(tsdNoite);
    EXPECT_EQ(g.SkyDome()->Stars().Count(), 3000);
    // Clearing the options removes all stars at once, going from 3000 to 0.
    g.SetOpcoesSkyDome(0);
    EXPECT_EQ(g.SkyDome()->Stars().Count(), 0);
    g.SetTipoSkyDome(tsdNenhum);
    EXPECT_FALSE(g.SkyDome()->Visible());
    g.SetTipoSkyDome(tsdDia); // a hidden dome stays hidden
    EXPECT_FALSE(g.SkyDome()->Visible());
    // The reset brings the dome to the front of the object root.
    g.ResetarMapa();
    EXPECT_EQ(g.SkyDome()->Index(), 0);
}

TEST(Gerente, RegistriesNumbersAndLookups)
{
    TZunGerente g;
    Avisos avisos;
    avisos.Ligar(g);
    g.Loaded();
    // Type 2 is invalid. With a warning handler hooked, code 113 is reported, null is returned and
    // the count stays 0.
    EXPECT_EQ(g.AdicionarDefObjeto(2), nullptr);
    EXPECT_EQ(avisos.linhas.back(), "113 TZunGerente Tipo de objeto sendo adicionado inválido");
    EXPECT_EQ(g.QuantidadeDefObjetos(), 0);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.AdicionarObjeto()->FNumero, i);
    g.Objetos().Items(2)->FNome = "helix";
    // ObjetoPorNome ignores letter case, unlike DefObjetoPorNome further down.
    EXPECT_EQ(g.ObjetoPorNome("HELIX"), g.Objetos().Items(2));

    // Definition numbers are set by hand and may repeat. Lookup by 7 returns the first match, at
    // index 1, and an unused number returns null.
    const std::int16_t numeros[] = {3, 7, 7};
    for (std::int16_t n : numeros) {
        TZunDefObjetoBase* d = g.AdicionarDefObjeto(0);
        d->FNumero = n;
        d->FNome = "def" + std::to_string(n);
    }
    EXPECT_EQ(g.DefObjetoPorNumero(7), g.DefObjetos().Items(1));
    EXPECT_EQ(g.DefObjetoPorNumero(4), nullptr);
    EXPECT_EQ(g.DefObjetoPorNome("def3"), g.DefObjetos().Items(0));
    // Definition names are matched with case sensitivity.
    EXPECT_EQ(g.DefObjetoPorNome("DEF3"), nullptr);

    // ReiniciarIteracao rewinds the cursor. ProximoObjeto then walks objects in index order and
    // keeps returning null once past the end.
    g.ReiniciarIteracao();
    EXPECT_EQ(g.ProximoObjeto(), g.Objetos().Items(0));
    EXPECT_EQ(g.ProximoObjeto(), g.Objetos().Items(1));
    EXPECT_EQ(g.ProximoObjeto(), g.Objetos().Items(2));
    EXPECT_EQ(g.ProximoObjeto(), nullptr);
    EXPECT_EQ(g.ProximoObjeto(), nullptr);

    // A manager with no warning handler throws for the same invalid type. The exception text
    // carries the code, the class and the message.
    TZunGerente estrito;
    estrito.Loaded();
    try {
        estrito.AdicionarDefObjeto(2);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Erro (113) na classe TZunGerente com a mensagem: Tipo de objeto sendo adicionado inválido");
    }
}

TEST(Gerente, ResetOnAnEmptyWorldStillReportsAndResetsThePlayer)
{
    TZunGerente g;
    Avisos avisos;
    avisos.Ligar(g);
    g.Loaded();
    avisos.linhas.clear();
    // The player is moved off the origin so that the reset's return to (0, 0, 0) can be seen.
    g.GetJogador()->SetPosicao({5, 5, 5});
    g.ResetarMapa();
    // The reset reports under code 119 at its start and at its end. Afterwards gravity is 5,
    // radius is 1 and object culling is on.
    EXPECT_EQ(avisos.linhas.front(), "119 TZunGerente Resetando mapa...");
    EXPECT_EQ(avisos.linhas.back(), "119 TZunGerente Mapa resetado");
    EXPECT_EQ(g.GetJogador()->GetPosicao(), TAffineVector(0.0f));
    EXPECT_FLOAT_EQ(g.GetJogador()->GetGravidade(), 5.0f);
    EXPECT_FLOAT_EQ(g.GetJogador()->GetRaio(), 1.0f);
    EXPECT_TRUE(g.GetCullingObjetos());
}

TEST(Gerente, MapNamesWithoutAnExtensionGetZun)
{
    struct Caso {
        const char* dado;
        const char* aberto;
    };
    // ".zun" is appended only when the name has no extension. "o-001." keeps its bare dot, and the
    // dot in the folder "pasta.x" does not count.
    for (const Caso& c : {Caso{"o-001", "o-001.zun"}, Caso{"o-001.zun", "o-001.zun"}, Caso{"o-001.", "o-001."},
                          Caso{"pasta.x/mapa", "pasta.x/mapa.zun"}}) {
        TZunGerente g;
        Avisos avisos;
        avisos.Ligar(g);
        g.Loaded();
        avisos.linhas.clear();
        // None of these files exist, so the first warning, code 108 from TZunMapa, shows the exact
        // name that was tried.
        g.CarregarMapa(c.dado);
        EXPECT_EQ(avisos.linhas.front(), std::string("108 TZunMapa Arquivo ") + c.aberto + " não encontrado") << c.dado;
    }
}

TEST(Gerente, PickingTakesTheNearestObjectAndObjectsWinTies)
{
    TZunGerente g;
    g.Loaded();
    // At 200 by 100, pixel (100, 50) is the centre of the view, straight down the camera's +z.
    g.GetViewer()->SetSize(200, 100);
    g.SetCapturarSelecao(true);
    std::vector<std::string> eventos;
    g.SetAoSelecionarObj([&](const std::string& n, TZunObjetoBase*, TMouseButton, TShiftState) {
        eventos.push_back("obj " + n);
    });
    g.SetAoSelecionarAtor([&](const std::string& n, TZunAtorBase*, TMouseButton, TShiftState) {
        eventos.push_back("ator " + n);
    });
    // The player's camera looks along +z from the origin.
    TZunDefObjetoBase* cubo = DefCubo(g, 1);
    // Side-2 cubes centred at z = 20 and z = 10 have near faces at z = 19 and z = 9. "perto" and
    // "empate" tie at 9, and only "perto", the one added first, is reported.
    Objeto(g, cubo, "longe", {0, 0, 20});
    Objeto(g, cubo, "perto", {0, 0, 10});
    Objeto(g, cubo, "empate", {0, 0, 10});
    g.MouseDownViewer(nullptr, mbLeft, 0, 100, 50);
    EXPECT_THAT(eventos, ElementsAre("obj perto"));

    // Other buttons, selection off, or nothing to tell: no selection.
    eventos.clear();
    // Neither the right button with capture on nor the left button with capture off produces an
    // event.
    g.MouseDownViewer(nullptr, mbRight, 0, 100, 50);
    g.SetCapturarSelecao(false);
    g.MouseDownViewer(nullptr, mbLeft, 0, 100, 50);
    EXPECT_TRUE(eventos.empty());
    // Off to the side: nothing hit.
    g.SetCapturarSelecao(true);
    // The ray through pixel (0, 0) passes beside all three cubes, so no event fires.
    g.MouseDownViewer(nullptr, mbLeft, 0, 0, 0);
    EXPECT_TRUE(eventos.empty());
}

TEST(Gerente, FramesAndMouseLook)
{
    TZunGerente g;
    g.BeginLoading();
    // Before Loaded the frame rate reads 0.
    EXPECT_EQ(g.ObterFPS(), 0.0f);
    g.Loaded();
    // Enabling mouse look twice leaves it simply on, with a mouse speed of 20. One disable then
    // turns it off.
    g.DefinirMouseLook(true);
    g.DefinirMouseLook(true);
    EXPECT_FLOAT_EQ(g.GetUserInterface()->MouseSpeed(), 20.0f);
    EXPECT_TRUE(g.MouseLookAtivo());
    g.DefinirMouseLook(false);
    EXPECT_FALSE(g.MouseLookAtivo());

    // Escape leaves full-viewer mode only when it is on.
    scene::ScriptedKeyboard teclado;
    // Escape is read from the current keyboard during ProgressoCadencer. With full-viewer mode off
    // nothing changes; with it on, the mode is switched off.
    scene::SetCurrentKeyboard(&teclado);
    teclado.Press(scene::VK_ESCAPE);
    g.ProgressoCadencer(nullptr, 0.01, 0.01);
    EXPECT_FALSE(g.GetFullViewer());
    g.DefinirFullViewer(true);
    g.ProgressoCadencer(nullptr, 0.01, 0.02);
    EXPECT_FALSE(g.GetFullViewer());
    // The keyboard is reset so no later code sees the scripted Escape.
    scene::SetCurrentKeyboard(nullptr);

    int pinturas = 0;
    // One Progress step of the manager's own cadencer invalidates the viewer exactly once.
    g.GetViewer()->SetInvalidateHandler([&] { ++pinturas; });
    g.GetCadencer()->Progress(0.02);
    EXPECT_EQ(pinturas, 1);
}

TEST(Gerente, FocalLengthFollowsTheViewerWidth)
{
    TZunGerente g;
    g.Loaded();
    g.GetViewer()->SetSize(584, 318);
    g.AjustarDistanciaFocal();
    // For a width of 584, the expected focal length is 584 / 16 = 36.5.
    EXPECT_FLOAT_EQ(g.GetCamera()->FocalLength(), 36.5f);
}
