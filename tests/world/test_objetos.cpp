// Placed objects: their definition, axis moves, hinges, box and ray tests.
#include "Mundo.h"

#include "Camera.h"
#include "SceneViewer.h"
#include "Sprite.h"
#include "VectorGeometry.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>

using ::testing::ElementsAre;

namespace mundo {
namespace {

// The notice text that both Mover and Rotacionar give for an axis code they do not know; Mover
// pairs it with id 115 and Rotacionar with id 114.
const char* const kErroEixo = "Eixo especificado é inválido";

class Objetos : public MundoTest {
protected:
    // Each test gets a model file whose box runs from (-1, -1, -1) to (1, 1, 1); the hinge, box
    // and ray cases below rely on those extents.
    void SetUp() override { pasta.Caixa("cubo.3ds", {-1, -1, -1}, {1, 1, 1}); }

    // A placed object showing the -1..1 cube.
    TZunObjetoBase* Cubo(const TAffineVector& pos = {0, 0, 0}, const TAffineVector& escala = {1, 1, 1})
    {
        // The definition is made on the first call only, so every cube placed in one test shares a
        // single master node.
        if (!FCubo)
            FCubo = DefMalha("cubo", "cubo.3ds");
        // Every cube is named "porta", which the notices in the definition tests quote.
        return Objeto("porta", FCubo, pos, escala);
    }
    scene::BaseSceneObject* Esfera()
    {
        auto* esf = Raiz()->AddNewChild<scene::DummyCube>();
        esf->SetName("esf1");
        return esf;
    }
    // These read the placed node's frame; a freshly placed cube faces +z with +y up, and many
    // checks below start from that.
    static TAffineVector Pos(TZunObjetoBase* o) { return o->GetObjetoCena()->Position(); }
    static TAffineVector Dir(TZunObjetoBase* o) { return o->GetObjetoCena()->Direction(); }
    static TAffineVector Topo(TZunObjetoBase* o) { return o->GetObjetoCena()->Up(); }
    // Where a point of the object's own frame stands in the world.
    static TAffineVector NoMundo(TZunObjetoBase* o, const TAffineVector& local)
    {
        // The absolute matrix carries position, turn and scale, so a point held still by a hinge
        // maps back onto itself.
        return geom::TransformPoint(local, o->GetObjetoCena()->AbsoluteMatrix());
    }

    TZunDefObjetoBase* FCubo = nullptr;
};

TEST_F(Objetos, WritingTheDefinitionShowsItsModelAndPitchesTheProxyEveryTime)
{
    TZunDefObjetoBase* def = DefMalha("cubo", "cubo.3ds");
    def->FNumero = 42;
    TZunObjetoBase* o = g.AdicionarObjeto();
    o->FNome = "porta";
    // Drops the notices from making the definition and the object, so only those from SetDefinicao
    // are checked.
    avisos.clear();

    // The first write pitches the node a quarter turn: direction goes from +z to +y and up goes
    // from +y to -z.
    o->SetDefinicao(def);
    EXPECT_THAT(avisos, ElementsAre(Aviso{"TZunObjeto", "Carregando definição \"cubo\" para o objeto \"porta\"", 117}));
    // The scene node becomes a proxy under "DummyObjs" that draws the definition's node and shares
    // only its objects.
    auto* proxy = dynamic_cast<scene::ProxyObject*>(o->GetObjetoCena());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->Parent(), Container("DummyObjs"));
    EXPECT_EQ(proxy->MasterObject(), def->GetObjetoCena());
    EXPECT_EQ(proxy->ProxyOptions(), scene::pooObjects);
    // The object copies the definition's number (42 here) when the definition is written.
    EXPECT_EQ(o->FNumeroDef, 42);
    EXPECT_EQ(o->GetDefinicao(), def);
    ExpectPerto(Dir(o), {0, 1, 0});
    ExpectPerto(Topo(o), {0, 0, -1});

    // Writing the same definition again pitches it another quarter, from +y to -z, so the turn is
    // applied on every write and not just once.
    o->SetDefinicao(def);
    ExpectPerto(Dir(o), {0, 0, -1});
    ExpectPerto(Topo(o), {0, -1, 0});
}

TEST_F(Objetos, ANilDefinitionIsError117AndChangesNothing)
{
    TZunObjetoBase* o = Cubo({1, 2, 3});
    TZunDefObjetoBase* antes = o->GetDefinicao();
    const std::string texto = "Erro ao carregar definição para o objeto \"porta\"; definição nula";
    avisos.clear();

    // With a handler installed, a nil definition only raises notice 117; the lookup by "CUBO" then
    // fails the same way and repeats that text.
    o->SetDefinicao(nullptr);
    o->DefinirDefinicaoPorNome("CUBO"); // names are matched with their case
    EXPECT_THAT(avisos, ElementsAre(Aviso{"TZunObjeto", texto, 117}, Aviso{"TZunObjeto", texto, 117}));
    EXPECT_EQ(o->GetDefinicao(), antes);
    // Neither failed write touches the definition, the direction or the position.
    ExpectPerto(Dir(o), {0, 0, 1});
    ExpectPerto(Pos(o), {1, 2, 3});

    // With no handler, the same failure becomes an Exception whose message wraps the notice id,
    // the class and the text.
    SemAvisos();
    try {
        o->DefinirDefinicaoPorNome("CUBO");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "Exception");
        EXPECT_EQ(e.Message(), "Erro (117) na classe TZunObjeto com a mensagem: " + texto);
    }
    EXPECT_EQ(o->GetDefinicao(), antes);

    // A lookup that matches does go through: it rewrites the same definition and so pitches the
    // node again.
    o->DefinirDefinicaoPorNome("cubo");
    EXPECT_EQ(o->GetDefinicao(), antes);
    ExpectPerto(Dir(o), {0, 1, 0}); // pitched again
}

TEST_F(Objetos, CarregarDefinicaoReportsThePreviousNameAndSetsTheNewOneLast)
{
    // The model is looked for in the scratch folder, where SetUp wrote cubo.3ds.
    g.SetDirObjetos(pasta.Dir());
    TZunObjetoBase* o = g.AdicionarObjeto();
    o->FNome = "velho";
    // Four notices result. The first comes from loading the file under its lower-cased name, while
    // the definition is still unnamed. The last still quotes the old object name "velho", which
    // shows the new name is set only after the definition.
    o->CarregarDefinicao("novo", "CUBO.3DS", 0);

    ASSERT_EQ(avisos.size(), 4u);
    EXPECT_EQ(avisos[0], (Aviso{"TZunDefObjetoFreeForm", "Carregando arquivo \"cubo.3ds\" para defObj \"\"", 119}));
    EXPECT_EQ(avisos[3], (Aviso{"TZunObjeto", "Carregando definição \"\" para o objeto \"velho\"", 117}));
    EXPECT_EQ(o->FNome, "novo");
    ASSERT_NE(o->GetDefinicao(), nullptr);
    // The definition keeps the lower-cased file name, not the "CUBO.3DS" it was given.
    EXPECT_EQ(o->GetDefinicao()->FArquivo, "cubo.3ds");
}

TEST_F(Objetos, MoverSlidesAlongTheAxisOfItsCode)
{
    struct Caso {
        std::uint8_t eixo;
        TAffineVector fim;
    };
    // From (1, 1, 1) by 2: code 0 moves along +x, 1 along -x, 3 along +z, 4 along -z, 6 along +y
    // and 8 along -y. Codes 2, 5 and 7 leave the position alone.
    const Caso casos[] = {
        {0, {3, 1, 1}},  {1, {-1, 1, 1}}, {2, {1, 1, 1}}, {3, {1, 1, 3}}, {4, {1, 1, -1}},
        {5, {1, 1, 1}}, {6, {1, 3, 1}},  {7, {1, 1, 1}}, {8, {1, -1, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.eixo));
        TZunObjetoBase* o = Cubo({1, 1, 1});
        o->Mover(c.eixo, 2.0f);
        ExpectPerto(Pos(o), c.fim);
        // Moving never turns the object.
        ExpectPerto(Dir(o), {0, 0, 1});
    }
}

TEST_F(Objetos, InPlaceTurnsKeepThePositionAndUndoThemselves)
{
    // Codes 2, 5 and 7 turn the object in place instead of about a hinge.
    for (std::uint8_t eixo : {std::uint8_t{2}, std::uint8_t{5}, std::uint8_t{7}}) {
        SCOPED_TRACE(static_cast<int>(eixo));
        scene::BaseSceneObject* esf = Esfera();
        // The marker is put far off so that any hinge placement would show.
        esf->SetPosition({9, 9, 9});
        TZunObjetoBase* o = Cubo({1, 2, 3});
        o->Rotacionar(eixo, 90.0f);
        ExpectPerto(Pos(o), {1, 2, 3});
        // A summed deviation above 1 proves the frame changed, without fixing which axis each code
        // turns about.
        EXPECT_GT(glm::length(Dir(o) - TAffineVector(0, 0, 1)) + glm::length(Topo(o) - TAffineVector(0, 1, 0)), 1.0f);
        o->Rotacionar(eixo, -90.0f);
        ExpectPerto(Pos(o), {1, 2, 3});
        ExpectPerto(Dir(o), {0, 0, 1});
        ExpectPerto(Topo(o), {0, 1, 0});
        ExpectPerto(esf->Position(), {9, 9, 9}); // no pivot is shown
        // Each pass makes its own "esf1" marker and frees it before the next pass makes another.
        delete esf;
    }
}

TEST_F(Objetos, HingesRunThroughTheModelsEdgeAlongTheAxisOfTheCode)
{
    // The -1..1 cube at the origin facing +z with +y up.
    struct Caso {
        std::uint8_t eixo;
        TAffineVector pivo;
        TAffineVector eixoGiro;
    };
    // Each case gives the code, the hinge point on the unit cube's face and the hinge direction.
    // Code 0 hinges at x = 1 along z, 1 at x = -1 along z, 3 and 4 at z = ±1 along x, and 6 and 8
    // at z = ±1 along y.
    const Caso casos[] = {
        {0, {1, 0, 0}, {0, 0, 1}},  {1, {-1, 0, 0}, {0, 0, 1}}, {3, {0, 0, 1}, {1, 0, 0}},
        {4, {0, 0, -1}, {1, 0, 0}}, {6, {0, 0, 1}, {0, 1, 0}},  {8, {0, 0, -1}, {0, 1, 0}},
    };
    // One marker serves every pass, and each turn moves it to that turn's hinge point.
    scene::BaseSceneObject* esf = Esfera();
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.eixo));
        TZunObjetoBase* o = Cubo();
        o->Rotacionar(c.eixo, 90.0f);
        ExpectPerto(esf->Position(), c.pivo);
        // The hinge line stays where it was; the centre swings around it at distance 1.
        ExpectPerto(NoMundo(o, c.pivo), c.pivo);
        // A second point 3 along the hinge also stays fixed, so the whole line holds still, not
        // just the pivot.
        ExpectPerto(NoMundo(o, c.pivo + 3.0f * c.eixoGiro), c.pivo + 3.0f * c.eixoGiro);
        EXPECT_NEAR(glm::length(Pos(o) - c.pivo), 1.0f, 1e-5f);
        // The centre started at the origin; after swinging it lies 1 from the pivot and farther
        // than 1 from the origin, for example at (1, 1, 0) at a distance of √2.
        EXPECT_GT(glm::length(Pos(o)), 1.0f);
    }
}

TEST_F(Objetos, AHingeTurnUndoesItselfAndTheMarkerShowsTheLastPivot)
{
    scene::BaseSceneObject* esf = Esfera();
    TZunObjetoBase* o = Cubo({5, 0, 2});
    // The hinge for code 0 sits at the model's +x extent, 5 + 1 = 6.
    o->Rotacionar(0, 90.0f);
    // Turned a quarter about the line x = 6, y = 0 along z: the centre went up.
    ExpectPerto(Pos(o), {6, 1, 2});
    ExpectPerto(Topo(o), {1, 0, 0});
    ExpectPerto(esf->Position(), {6, 0, 2});

    // The opposite angle about the same hinge restores the position and the frame exactly.
    o->Rotacionar(0, -90.0f);
    ExpectPerto(Pos(o), {5, 0, 2});
    ExpectPerto(Dir(o), {0, 0, 1});
    ExpectPerto(Topo(o), {0, 1, 0});
    // The marker is not reset afterwards and keeps the last pivot.
    ExpectPerto(esf->Position(), {6, 0, 2});
}

TEST_F(Objetos, AScaledObjectStillPivotsAtItsModelsUnscaledExtent)
{
    // The marker may also stand among the cameras.
    auto* esf = g.GetScene()->Cameras()->AddNewChild<scene::DummyCube>();
    esf->SetName("esf1");
    // Scaled by 2, the faces stand at ±2, yet the hinge below is at x = 1, the model's unscaled
    // extent.
    TZunObjetoBase* o = Cubo({0, 0, 0}, {2, 2, 2});
    o->Rotacionar(0, 90.0f);
    ExpectPerto(esf->Position(), {1, 0, 0});
    // The centre swings from 1 left of the hinge to 1 above it, (0, 0, 0) → (1, 1, 0), and the
    // scale is kept.
    ExpectPerto(Pos(o), {1, 1, 0});
    ExpectPerto(o->GetObjetoCena()->Scale(), {2, 2, 2});

    // Flattened to nothing, it still swings about the same hinge.
    TZunObjetoBase* plano = Cubo({0, 0, 0}, {0, 0, 0});
    // Even at scale zero the hinge and the turn are the same as at scale 1.
    plano->Rotacionar(0, 90.0f);
    ExpectPerto(Pos(plano), {1, 1, 0});
    ExpectPerto(Topo(plano), {1, 0, 0});
}

TEST_F(Objetos, WithoutADefinitionTheHingeIsTheObjectsOwnPosition)
{
    scene::BaseSceneObject* esf = Esfera();
    // This object has no definition, so there is no model extent to hinge on.
    TZunObjetoBase* o = Objeto("solto", nullptr, {3, 0, 0});
    o->Rotacionar(0, 90.0f);
    ExpectPerto(esf->Position(), {3, 0, 0});
    ExpectPerto(Pos(o), {3, 0, 0});
    ExpectPerto(Topo(o), {1, 0, 0});
}

TEST_F(Objetos, InvalidAxisCodesRaiseOrReportAndThenDoTheirFallback)
{
    struct Caso {
        bool rotacionar;
        std::uint8_t eixo;
        std::uint32_t id;
        TAffineVector posComAviso;
    };
    // Mover reports 115 and its fallback moves 2 along +z, (1, 1, 1) → (1, 1, 3). Rotacionar
    // reports 114 and neither moves nor turns.
    const Caso casos[] = {
        {false, 9, 115, {1, 1, 3}},
        {false, 255, 115, {1, 1, 3}},
        {true, 9, 114, {1, 1, 1}},
        {true, 200, 114, {1, 1, 1}},
    };
    scene::BaseSceneObject* esf = Esfera();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.eixo) + (c.rotacionar ? " Rotacionar" : " Mover"));
        auto chamar = [&](TZunObjetoBase* o) { c.rotacionar ? o->Rotacionar(c.eixo, 30.0f) : o->Mover(c.eixo, 2.0f); };

        // With no handler, the bad code raises before anything happens, so the position stays at
        // (1, 1, 1).
        SemAvisos();
        TZunObjetoBase* o = Cubo({1, 1, 1});
        try {
            chamar(o);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Erro (" + std::to_string(c.id) + ") na classe TZunObjeto com a mensagem: " + kErroEixo);
        }
        ExpectPerto(Pos(o), {1, 1, 1});

        // A handler is reinstalled because SemAvisos removed it; with one present, the bad code
        // reports and then runs its fallback.
        g.SetAoOcorrerAviso([this](TZunClasse cl, const std::string& m, std::uint32_t id) {
            avisos.push_back({cl->ClassName(), m, id});
        });
        // The marker is moved away so the check below can show that Rotacionar's fallback placed
        // it on the object itself.
        esf->SetPosition({9, 9, 9});
        TZunObjetoBase* p = Cubo({1, 1, 1});
        avisos.clear();
        chamar(p);
        EXPECT_THAT(avisos, ElementsAre(Aviso{"TZunObjeto", kErroEixo, c.id}));
        ExpectPerto(Pos(p), c.posComAviso);
        ExpectPerto(Dir(p), {0, 0, 1});
        ExpectPerto(Topo(p), {0, 1, 0});
        if (c.rotacionar)
            ExpectPerto(esf->Position(), {1, 1, 1});
    }
}

TEST_F(Objetos, NonNumbersNeitherMoveNorTurnAnObject)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // NaN and ±infinity leave every code 0..8 with the position and frame unchanged.
    for (std::uint8_t eixo = 0; eixo <= 8; ++eixo) {
        SCOPED_TRACE(static_cast<int>(eixo));
        TZunObjetoBase* o = Cubo({1, 1, 1});
        o->Mover(eixo, nan);
        o->Mover(eixo, inf);
        o->Rotacionar(eixo, nan);
        o->Rotacionar(eixo, -inf);
        ExpectPerto(Pos(o), {1, 1, 1});
        ExpectPerto(Dir(o), {0, 0, 1});
        ExpectPerto(Topo(o), {0, 1, 0});
    }
}

TEST_F(Objetos, BoxTestsAreMadeWhereTheProxyDrawsTheModel)
{
    // Scaled by 2 at x = 10: the model's faces stand at x = 8 and x = 12.
    TZunObjetoBase* o = Cubo({10, 0, 0}, {2, 2, 2});
    const TMatrix id = geom::Identity();
    // Builds an axis-aligned box of half size r around c.
    auto caixa = [](TAffineVector c, float r) { return TAABB{c - TAffineVector(r), c + TAffineVector(r)}; };

    TAffineVectorList tris;
    // A box on the face at x = 12 returns triangles three points at a time, all lying on that
    // face.
    EXPECT_TRUE(o->IntersectaCaixa(caixa({12, 0, 0}, 0.5f), id, id, &tris));
    ASSERT_FALSE(tris.empty());
    EXPECT_EQ(tris.size() % 3, 0u);
    for (const TAffineVector& p : tris)
        EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_FALSE(o->IntersectaCaixa(caixa({10, 0, 0}, 0.5f), id, id, nullptr)); // inside, no face
    // At 14 the box lies past the scaled model's +x face at 12, so nothing is hit.
    EXPECT_FALSE(o->IntersectaCaixa(caixa({14, 0, 0}, 0.5f), id, id, nullptr));
    EXPECT_FALSE(o->IntersectaCaixa(caixa({1, 0, 0}, 0.5f), id, id, nullptr)); // the master's own face

    // A box given in a frame of its own: triangles come back in that frame.
    const TMatrix m = geom::TranslationMatrix({12, 0, 0});
    tris.clear();
    // The box is given at the origin of a frame shifted to x = 12; its inverse takes world
    // triangles back into that frame, so they come out at x = 0.
    EXPECT_TRUE(o->IntersectaCaixa(caixa({0, 0, 0}, 0.5f), m, geom::Invert(m), &tris));
    for (const TAffineVector& p : tris)
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);

    // An object without a definition answers no box query, even one placed right on it.
    EXPECT_FALSE(Objeto("solto", nullptr, {12, 0, 0})->IntersectaCaixa(caixa({12, 0, 0}, 0.5f), id, id, nullptr));
}

TEST_F(Objetos, SpriteBoxTestsUseTheSpritesOwnBox)
{
    pasta.Escrever("placa.bmp", Bmp(4, 4));
    g.SetDirTexturas(pasta.Dir());
    // The 4×4 bitmap loaded below makes this definition show a sprite.
    TZunDefObjetoBase* def = g.AdicionarDefObjeto(1);
    def->FNome = "placa";
    def->CarregarModelo("placa.bmp");
    TZunObjetoBase* o = Objeto("placa", def, {0, 0, 5});
    const TMatrix id = geom::Identity();
    EXPECT_TRUE(o->IntersectaCaixa(TAABB{{-0.1f, -0.1f, 4.9f}, {0.1f, 0.1f, 5.1f}}, id, id, nullptr));
    EXPECT_FALSE(o->IntersectaCaixa(TAABB{{2.9f, -0.1f, 4.9f}, {3.1f, 0.1f, 5.1f}}, id, id, nullptr));
    // A box just in front of the sprite, at z 5.5 to 5.7, misses, so the sprite's box does not
    // reach that far along z.
    EXPECT_FALSE(o->IntersectaCaixa(TAABB{{-0.1f, -0.1f, 5.5f}, {0.1f, 0.1f, 5.7f}}, id, id, nullptr));
}

TEST_F(Objetos, RayTestsAnswerInWorldCoordinates)
{
    TZunObjetoBase* o = Cubo({10, 0, 0}, {2, 2, 2});
    TVector ponto, normal;
    // The ray from the origin along +x meets the scaled cube's near face at x = 10 - 2 = 8, with
    // the normal facing back along -x.
    ASSERT_TRUE(o->IntersectaRaio({0, 0, 0, 1}, {1, 0, 0, 0}, &ponto, &normal));
    ExpectPerto(TAffineVector(ponto), {8, 0, 0});
    ExpectPerto(TAffineVector(normal), {-1, 0, 0});
    // Along +y the ray passes the cube at x = 8..12 by.
    EXPECT_FALSE(o->IntersectaRaio({0, 0, 0, 1}, {0, 1, 0, 0}, &ponto, &normal));

    // A flattened object cannot be inverted: no hit, and nothing written.
    TZunObjetoBase* plano = Cubo({0, 0, 10}, {0, 0, 0});
    // The sentinel value shows that a failed test leaves the output untouched.
    ponto = TVector(7.0f);
    EXPECT_FALSE(plano->IntersectaRaio({0, 0, 0, 1}, {0, 0, 1, 0}, &ponto, nullptr));
    EXPECT_EQ(ponto, TVector(7.0f));
}

TEST_F(Objetos, ClickingPicksTheNearestPlacedObject)
{
    // Were hits given in the proxies' own frames, both would lie at the same distance and
    // the first one listed would win.
    TZunObjetoBase* longe = Cubo({0, 0, -20});
    longe->FNome = "longe";
    TZunObjetoBase* perto = Cubo({0, 0, -10});
    perto->FNome = "perto";
    scene::Camera* camera = g.CriarCamera();
    g.SetCamera(camera);
    std::vector<std::string> escolhidos;
    g.SetAoSelecionarObj([&](const std::string& nome, TZunObjetoBase*, TMouseButton, TShiftState) {
        escolhidos.push_back(nome);
    });
    g.SetCapturarSelecao(true);
    scene::SceneViewer* viewer = g.GetViewer();
    viewer->SetSize(200, 100);
    camera->SetDirection({0, 0, -1});
    // Clicking at (100, 50), the centre of the 200 × 100 view, while looking along -z puts both
    // cubes on the picking line.
    g.MouseDownViewer(nullptr, mbLeft, 0, 100, 50);
    EXPECT_THAT(escolhidos, ElementsAre("perto"));
}

TEST_F(Objetos, FreeingAnObjectFreesItsProxyButNotTheSharedModel)
{
    TZunObjetoBase* a = Cubo();
    // The second cube shares the first one's definition, so there are two proxies and one master.
    Cubo();
    ASSERT_EQ(Container("DummyObjs")->Count(), 2);
    scene::BaseSceneObject* mestre = a->GetDefinicao()->GetObjetoCena();
    // Deleting the first object removes only its proxy; the master under "DummyDefObjs" is still
    // the same node.
    g.Objetos().Delete(0);
    EXPECT_EQ(Container("DummyObjs")->Count(), 1);
    EXPECT_EQ(Container("DummyDefObjs")->Count(), 1);
    EXPECT_EQ(Container("DummyDefObjs")->Children(0), mestre);
}

} // namespace
} // namespace mundo

namespace mundo {
namespace {

TEST(ObjetosSemCena, InstancesOutlivingAHostSceneLeaveItsNodesAlone)
{
    // The test owns the scene, so it can destroy it while the manager's instances still exist.
    auto cena = std::make_unique<scene::Scene>();
    TZunGerente g(nullptr);
    g.SetScene(cena.get());
    g.Loaded();
    TZunDefObjetoBase* def = g.AdicionarDefObjeto(0);
    TZunObjetoBase* obj = g.AdicionarObjeto();
    obj->SetDefinicao(def);
    TZunDefAtorBase* defAtor = g.AdicionarDefAtor();
    g.AdicionarAtor()->SetDefinicao(defAtor);
    ASSERT_TRUE(obj->PossuiObjetoCena());

    // Dropping the scene takes its nodes with it, and the object then reports that it has no node.
    cena.reset(); // its nodes go with it
    EXPECT_FALSE(obj->PossuiObjetoCena());
    // With no node, the ray test answers false even with null outputs.
    EXPECT_FALSE(obj->IntersectaRaio({0, 0, 0, 1}, {0, 0, 1, 0}, nullptr, nullptr));
    // These clears run after the scene has gone: instances and definitions must be freed without
    // touching nodes that no longer exist.
    g.Objetos().Clear();
    g.Atores().Clear();
    g.DefObjetos().Clear();
    g.DefAtores().Clear();
}

} // namespace
} // namespace mundo
