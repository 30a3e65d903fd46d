// The player: its properties, the body and camera it makes on first use, what Inicializar
// sets up, the camera placements, the wire sphere and the utilities.
#include "Mundo.h"

#include "Navigator.h"
#include "Primitives.h"
#include "SceneViewer.h"
#include "UserInterface.h"

using namespace mundo;

// Fixture shortcuts: J() is the world's own player as Jogador() returns it, and Camera() is that
// player's camera, which CameraJogador makes on first use.
class Jogadores : public Mundo {
protected:
    TZunJogador& J() { return Jogador(); }
    scene::Camera* Camera() { return J().CameraJogador(); }
};

// Both corners of the collision box are checked, so a change to its size or to its centring on the
// body fails here.
TEST_F(Jogadores, AfterTheResetItStandsAtTheOriginWithItsDefaults)
{
    TZunJogador& j = J();
    EXPECT_THAT(j.GetPosicao(), VetorPerto(TAffineVector(0)));
    EXPECT_EQ(j.GetVelocidade(), 10.0f);
    EXPECT_EQ(j.GetRaio(), 1.0f);
    EXPECT_EQ(j.GetGravidade(), 5.0f);
    EXPECT_EQ(j.FForcaQueda, 5.0f);
    EXPECT_EQ(j.GetValorReservado(), 0.03f);
    EXPECT_EQ(j.GetCodigoReservado(), 0);
    EXPECT_EQ(j.FEstadoPulo, epNormal);
    EXPECT_FALSE(j.GetMostrarEsfera());
    EXPECT_THAT(j.GetCaixaColisao().min, VetorPerto(TAffineVector(-1)));
    EXPECT_THAT(j.GetCaixaColisao().max, VetorPerto(TAffineVector(1)));
}

TEST_F(Jogadores, SimplePropertiesStoreWhatIsWritten)
{
    TZunJogador& j = J();
    // One write to the gravity sets three values: GetGravidade, FForcaPulo and FForcaQueda all
    // read 7.5 afterwards.
    j.SetGravidade(7.5f);
    EXPECT_EQ(j.GetGravidade(), 7.5f);
    EXPECT_EQ(j.FForcaPulo, 7.5f);
    EXPECT_EQ(j.FForcaQueda, 7.5f);
    // The test expects this write to leave the stored code as it was: 1234 goes in and
    // GetCodigoReservado still reads 0.
    j.SetCodigoReservado(1234);
    EXPECT_EQ(j.GetCodigoReservado(), 0);
    j.SetValorReservado(0.5f);
    EXPECT_EQ(j.GetValorReservado(), 0.5f);
    // A name with a non-ASCII letter must read back byte for byte.
    j.SetNome("Ângela");
    EXPECT_EQ(j.GetNome(), "Ângela");
    j.SetVelocidade(3.5f);
    EXPECT_EQ(j.GetVelocidade(), 3.5f);
    // Unequal extents on every axis, so swapped or mirrored corners would not compare equal.
    const TAABB caixa{TAffineVector(-0.5f, -2, -0.5f), TAffineVector(0.5f, 0.25f, 0.5f)};
    j.SetCaixaColisao(caixa);
    EXPECT_EQ(j.GetCaixaColisao().min, caixa.min);
    EXPECT_EQ(j.GetCaixaColisao().max, caixa.max);
    // Position, direction and up are the body's own.
    j.SetPosicao({1, 2, 3});
    // The length 4 is dropped: the direction reads back as the unit vector (0,0,-1), and up stays
    // (0,1,0) because it is already perpendicular to it.
    j.SetDirecao({0, 0, -4});
    EXPECT_THAT(j.GetCorpo()->Position(), VetorPerto(TAffineVector(1, 2, 3)));
    EXPECT_THAT(j.GetDirecao(), VetorPerto(TAffineVector(0, 0, -1)));
    EXPECT_THAT(j.GetTopo(), VetorPerto(TAffineVector(0, 1, 0)));
}

TEST_F(Jogadores, BodyAndCameraAppearOnFirstUse)
{
    // A player made here, apart from the fixture's, so it starts with neither body nor camera.
    TZunJogador j(G.get());
    EXPECT_EQ(j.FCorpo, nullptr);
    EXPECT_EQ(j.FCamera, nullptr);
    // Storing a camera height makes nothing.
    j.SetAlturaCamera(1.7f);
    EXPECT_EQ(j.GetAlturaCamera(), 1.7f);
    EXPECT_EQ(j.FCorpo, nullptr);
    EXPECT_EQ(j.FCamera, nullptr);

    // The first call makes the body and the camera together: the camera is the body's child, the
    // body is Raiz's first child, the camera looks along +z, and a second call returns the same
    // camera.
    scene::Camera* camera = j.CameraJogador();
    ASSERT_NE(j.FCorpo, nullptr);
    EXPECT_EQ(camera->Parent(), j.FCorpo);
    EXPECT_EQ(Raiz()->IndexOfChild(j.FCorpo), 0);
    EXPECT_THAT(camera->Direction(), VetorPerto(TAffineVector(0, 0, 1)));
    EXPECT_EQ(j.CameraJogador(), camera);

    // Inicializar lifts the camera to the stored height, 1.7 above the body's origin.
    j.Inicializar();
    EXPECT_THAT(camera->Position(), VetorPerto(TAffineVector(0, 1.7f, 0)));
    // With the camera in place a new height moves it at once.
    j.SetAlturaCamera(2.5f);
    EXPECT_EQ(camera->Position().y, 2.5f);
    // This player's Inicializar pointed the shared navigators and the viewer's camera at itself,
    // as the next test shows Inicializar does; the world's player takes them back before this one
    // is destroyed.
    G->GetJogador()->Inicializar();
}

TEST_F(Jogadores, InicializarWiresNavigatorsCameraAndDefaults)
{
    TZunJogador& j = J();
    // Every value set here is one Inicializar puts back: mouse speed 20 becomes 1, speed 3 becomes
    // 10, the box of ±3 becomes ±1, epCaindo becomes epNormal and the sphere is hidden.
    G->GetUserInterface()->SetMouseSpeed(20.0f);
    j.SetVelocidade(3);
    j.SetCaixaColisao({TAffineVector(-3), TAffineVector(3)});
    j.FEstadoPulo = epCaindo;
    j.SetMostrarEsfera(true);
    j.Inicializar();

    // Two navigators share the work: nj moves the body with +y as virtual up and updates it
    // itself, while nc turns only the camera, locked between -90 and 90 degrees.
    scene::Navigator* nj = G->GetNavJogador();
    scene::Navigator* nc = G->GetNavCamera();
    scene::UserInterface* ui = G->GetUserInterface();
    EXPECT_EQ(ui->GLNavigator(), nj);
    EXPECT_EQ(ui->GLVertNavigator(), nc);
    EXPECT_EQ(ui->MouseSpeed(), 1.0f);
    EXPECT_EQ(nj->MovingObject(), j.GetCorpo());
    EXPECT_TRUE(nj->UseVirtualUp());
    EXPECT_TRUE(nj->AutoUpdateObject());
    EXPECT_THAT(nj->VirtualUp(), VetorPerto(TAffineVector(0, 1, 0)));
    EXPECT_EQ(nc->MovingObject(), Camera());
    EXPECT_TRUE(nc->UseVirtualUp());
    EXPECT_TRUE(nc->AngleLock());
    EXPECT_EQ(nc->MaxAngle(), 90.0f);
    EXPECT_EQ(nc->MinAngle(), -90.0f);
    // Inicializar also gives the camera a depth of view of 1000 and makes it the viewer's camera.
    EXPECT_EQ(Camera()->DepthOfView(), 1000.0f);
    EXPECT_EQ(G->GetCamera(), Camera());
    EXPECT_FALSE(j.GetMostrarEsfera());
    // FEsfera exists because SetMostrarEsfera(true) made it before Inicializar, which hides the
    // sphere but keeps it.
    EXPECT_FALSE(j.FEsfera->Visible());
    EXPECT_EQ(j.FEstadoPulo, epNormal);
    EXPECT_EQ(j.GetVelocidade(), 10.0f);
    EXPECT_THAT(j.GetCaixaColisao().max, VetorPerto(TAffineVector(1)));
    EXPECT_THAT(j.GetCaixaColisao().min, VetorPerto(TAffineVector(-1)));
}

TEST_F(Jogadores, ExternalCameraStepsBackOneUnitPerInicializar)
{
    TZunJogador& j = J();
    // The fixture player's camera already exists, so height 2 applies at once.
    j.SetAlturaCamera(2.0f);
    j.SetCameraExterna(true);
    // Only stored until the next Inicializar.
    EXPECT_THAT(Camera()->Position(), VetorPerto(TAffineVector(0, 2, 0)));
    // Each Inicializar with the external camera on moves it one more unit along -z, first to z =
    // -1 and then to z = -2, keeping height 2.
    for (float recuo : {1.0f, 2.0f}) {
        j.Inicializar();
        EXPECT_THAT(Camera()->Position(), VetorPerto(TAffineVector(0, 2, -recuo)));
    }
    // An external camera aims at the body, and both navigators stop using a virtual up.
    EXPECT_EQ(Camera()->TargetObject(), j.GetCorpo());
    EXPECT_FALSE(G->GetNavJogador()->UseVirtualUp());
    EXPECT_FALSE(G->GetNavCamera()->UseVirtualUp());
    // A new height leaves an external camera alone.
    j.SetAlturaCamera(4.0f);
    EXPECT_EQ(Camera()->Position().y, 2.0f);
}

TEST_F(Jogadores, RearViewAndRadiusPlaceTheCameraDifferently)
{
    TZunJogador& j = J();
    j.SetAlturaCamera(1.5f);
    // Each step applies one setter, then checks the camera's place and that the body shows its
    // axes exactly while the rear view is on.
    struct Passo {
        const char* acao;
        float valor;
        TAffineVector camera;
    };
    const Passo passos[] = {
        {"VistaTraseira", 1, TAffineVector(0, 1, -5)},   // radius 1 from the reset
        {"Raio", 2, TAffineVector(0, 2, -10)},           // -5 x r in rear view
        {"VistaTraseira", 0, TAffineVector(0, 1.5f, 0)}, // back on the body
        {"Raio", 3, TAffineVector(0, 1.5f, 0)},          // no rear view: only stored
        {"VistaTraseira", 1, TAffineVector(0, 3, -5)},   // -5 whatever the radius
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(std::string(p.acao) + " " + std::to_string(p.valor));
        // Steps are told apart by their action name alone.
        if (std::string(p.acao) == "Raio")
            j.SetRaio(p.valor);
        else
            j.SetVistaTraseira(p.valor != 0);
        EXPECT_THAT(Camera()->Position(), VetorPerto(p.camera));
        EXPECT_EQ(j.GetCorpo()->ShowAxes(), j.GetVistaTraseira());
    }
    // A target and a sideways direction are set first, so the next check shows that turning the
    // rear view off clears the target, looks along +z again and takes the body's up.
    Camera()->SetTargetObject(j.GetCorpo());
    Camera()->SetDirection({1, 0, 0});
    j.SetVistaTraseira(false);
    EXPECT_EQ(Camera()->TargetObject(), nullptr);
    EXPECT_THAT(Camera()->Direction(), VetorPerto(TAffineVector(0, 0, 1)));
    EXPECT_THAT(Camera()->Up(), VetorPerto(j.GetTopo()));
}

TEST_F(Jogadores, WireSphereIsMadeOnceWithItsSettings)
{
    TZunJogador& j = J();
    // The radius is set before the sphere exists, so the sphere is made with 0.75.
    j.SetRaio(0.75f);
    j.SetMostrarEsfera(true);
    scene::Sphere* esfera = j.FEsfera;
    ASSERT_NE(esfera, nullptr);
    EXPECT_EQ(esfera->Parent(), j.GetCorpo());
    EXPECT_EQ(esfera->Radius(), 0.75f);
    // The sphere is drawn as white lines with inward normals, no face culling, no fog and no
    // lighting.
    EXPECT_EQ(esfera->GetNormalDirection(), scene::NormalDirection::ndInside);
    const scene::Material& m = esfera->GetMaterial();
    EXPECT_EQ(m.Polygons, scene::PolygonMode::pmLines);
    EXPECT_FALSE(m.FaceCulling);
    const TColorVector branco(1, 1, 1, 1);
    EXPECT_EQ(m.Front.Ambient, branco);
    EXPECT_EQ(m.Front.Diffuse, branco);
    EXPECT_EQ(m.Back.Ambient, branco);
    EXPECT_EQ(m.Back.Diffuse, branco);
    EXPECT_TRUE(m.IgnoreFog);
    EXPECT_TRUE(m.NoLighting);
    EXPECT_TRUE(esfera->Visible());

    // Later radius changes reach the existing sphere, and hiding and showing only toggle Visible
    // on that same object without making a second one.
    j.SetRaio(2.0f);
    EXPECT_EQ(esfera->Radius(), 2.0f);
    j.SetMostrarEsfera(false);
    EXPECT_FALSE(esfera->Visible());
    j.SetMostrarEsfera(true);
    EXPECT_EQ(j.FEsfera, esfera);
    EXPECT_TRUE(esfera->Visible());
}

TEST_F(Jogadores, GoesToAndBringsObjectsTwoRadiiAway)
{
    TZunJogador& j = J();
    // NovoObjeto's second argument, 1.5, is the radius that counts: facing +x, the player stops 2
    // × 1.5 = 3 short of x = 10, at x = 7.
    ObjetoFalso* obj = NovoObjeto({10, 1, 0}, 1.5f);
    j.SetDirecao({1, 0, 0});
    j.IrParaObjeto(obj);
    EXPECT_THAT(j.GetPosicao(), VetorPerto(TAffineVector(7, 1, 0)));

    j.SetPosicao({1, 2, 3});
    j.SetDirecao({0, 0, -1});
    // The object is placed the same distance ahead of the player: from z = 3 facing -z, 3 - 3 = 0.
    j.TrazerObjeto(obj);
    TAffineVector p;
    obj->ObterPosicao(p);
    EXPECT_THAT(p, VetorPerto(TAffineVector(1, 2, 0)));
}

TEST_F(Jogadores, LateralIsDirectionCrossUpNormalised)
{
    struct Caso {
        TAffineVector direcao, topo, lateral;
    };
    // The lateral is direction × up, normalised; in the third case (0,0,-3) × (0,2,0) = (6,0,0),
    // which becomes (1,0,0).
    for (const Caso& c : {Caso{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, Caso{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                          Caso{{0, 0, -3}, {0, 2, 0}, {1, 0, 0}}}) {
        J().SetDirecao(c.direcao);
        J().SetTopo(c.topo);
        TAffineVector v;
        J().ObterLateral(v);
        EXPECT_THAT(v, VetorPerto(c.lateral));
    }
}

TEST_F(Jogadores, ElementaryMovesGoThroughTheNavigatorAndAreReported)
{
    std::vector<std::pair<TAffineVector, TAffineVector>> eventos;
    // One event for each elementary move, holding the position and the direction after it.
    G->SetAoMoverJogador([&](const TVector3f& p, const TVector3f& d) { eventos.emplace_back(p, d); });
    TZunJogador& j = J();
    // Forward 2 along +z gives (0,0,2), side 1 along -x gives (-1,0,2), and vertical 3 gives
    // (-1,3,2), with the direction still +z.
    j.MoverFrente(2);
    j.MoverLado(1);
    j.MoverVertical(3);
    ASSERT_EQ(eventos.size(), 3u);
    // Right of a body looking along +z with y up is -x.
    EXPECT_THAT(eventos[0].first, VetorPerto(TAffineVector(0, 0, 2)));
    EXPECT_THAT(eventos[1].first, VetorPerto(TAffineVector(-1, 0, 2)));
    EXPECT_THAT(eventos[2].first, VetorPerto(TAffineVector(-1, 3, 2)));
    EXPECT_THAT(eventos[2].second, VetorPerto(TAffineVector(0, 0, 1)));
    EXPECT_THAT(j.GetPosicao(), VetorPerto(TAffineVector(-1, 3, 2)));

    // Forward stays level while the body looks up.
    j.SetDirecao({0, 1, 1});
    // With the direction (0,1,1), one step forward adds only to z: (-1,3,2) becomes (-1,3,3).
    j.MoverFrente(1);
    EXPECT_THAT(j.GetPosicao(), VetorPerto(TAffineVector(-1, 3, 3)));
}

TEST_F(Jogadores, DestructionFreesTheBodyWithItsSphereCameraAndLamps)
{
    // A second player, so that destroying it leaves the fixture's player in place.
    auto j = std::make_unique<TZunJogador>(G.get());
    j->Inicializar();
    j->SetMostrarEsfera(true);
    scene::BaseSceneObject* corpo = j->GetCorpo();
    // A light is made under DummyMisc and moved under this player's camera, so it goes when the
    // body is freed.
    scene::LightSource* lampada = Raiz()->FindChild("DummyMisc", false)->AddNewChild<scene::LightSource>();
    lampada->MoveTo(j->CameraJogador());
    ASSERT_EQ(G->GetCamera(), j->CameraJogador());

    // Destruction takes the body out of Raiz and clears the viewer's camera and both navigators'
    // moving objects.
    j.reset();
    EXPECT_EQ(Raiz()->IndexOfChild(corpo), -1);
    // The viewer and the navigators no longer point at what went.
    EXPECT_EQ(G->GetCamera(), nullptr);
    EXPECT_EQ(G->GetNavJogador()->MovingObject(), nullptr);
    EXPECT_EQ(G->GetNavCamera()->MovingObject(), nullptr);
    // Re-initialising the world's player points the navigators and the viewer at a living player
    // again for later tests.
    G->GetJogador()->Inicializar();
}
