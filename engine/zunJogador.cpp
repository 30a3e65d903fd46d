/*
 * Runs the player, whose body, camera and debug sphere are scene objects created through the
 * manager. The body is an empty cube made on first use, and the camera is placed under it so it
 * follows the body. Inicializar must run once the manager's user interface and navigators are set:
 * it points the player navigator at the body and the camera navigator at the camera, places the
 * camera, and hands it to the manager. The move methods go through the player navigator, then
 * report the new position and direction to the manager's move event.
 */
#include "zunJogador.h"

#include "Camera.h"
#include "LightSource.h"
#include "Navigator.h"
#include "Primitives.h"
#include "Scene.h"
#include "UserInterface.h"

namespace {
const TAffineVector kFrente{0.0f, 0.0f, 1.0f};
const TAffineVector kVerticalMundo{0.0f, 1.0f, 0.0f};
constexpr float kProfundidadeVisao = 1000.0f;
constexpr float kRecuoCameraExterna = 1.0f;
constexpr float kRecuoVistaTraseira = -5.0f;
const TColorVector kBranco{1.0f, 1.0f, 1.0f, 1.0f};

// Changes one coordinate and keeps the other two, so the height can be set without disturbing the
// camera's offset along Z.
void DefinirY(scene::BaseSceneObject* no, float y)
{
    TAffineVector p = no->Position();
    p.y = y;
    no->SetPosition(p);
}

void DefinirZ(scene::BaseSceneObject* no, float z)
{
    TAffineVector p = no->Position();
    p.z = z;
    no->SetPosition(p);
}
} // namespace

TZunJogador::~TZunJogador()
{
    // Only a body the scene still holds is certainly alive; the camera, the sphere and
    // any lamps on the camera go with it.
    if (FCorpo && Gerente()->PertenceACena(FCorpo)) {
        // The navigators hold plain pointers to what they move.
        for (scene::Navigator* nav : {Gerente()->GetNavJogador(), Gerente()->GetNavCamera()})
            if (nav && (nav->MovingObject() == FCorpo || nav->MovingObject() == FCamera))
                nav->SetMovingObject(nullptr);
        if (FEsfera && FCorpo->IndexOfChild(FEsfera) >= 0)
            delete FEsfera;
        delete FCorpo;
    }
    // The fields are cleared even when the body was not deleted, so nothing here touches a body
    // the scene has already freed.
    FEsfera = nullptr;
    FCamera = nullptr;
    FCorpo = nullptr;
}

// Every pose accessor below goes through here, so the body exists before it is read or moved.
scene::DummyCube* TZunJogador::Corpo()
{
    if (!FCorpo)
        FCorpo = Gerente()->CriarDummyCube();
    return FCorpo;
}

// Made once and then reused. Placing it under the body makes it move and turn with the player, and
// it starts out facing +Z.
scene::Camera* TZunJogador::CameraJogador()
{
    if (FCamera)
        return FCamera;
    FCamera = Gerente()->CriarCamera();
    FCamera->MoveTo(Corpo());
    FCamera->SetDirection(kFrente);
    return FCamera;
}

scene::BaseSceneObject* TZunJogador::GetCorpo() { return Corpo(); }
TAffineVector TZunJogador::GetDirecao() { return Corpo()->Direction(); }
TAffineVector TZunJogador::GetPosicao() { return Corpo()->Position(); }
TAffineVector TZunJogador::GetTopo() { return Corpo()->Up(); }
void TZunJogador::SetDirecao(const TAffineVector& v) { Corpo()->SetDirection(v); }
void TZunJogador::SetPosicao(const TAffineVector& v) { Corpo()->SetPosition(v); }
void TZunJogador::SetTopo(const TAffineVector& v) { Corpo()->SetUp(v); }

// The height reaches the camera only in first-person mode, and only if the camera exists.
// Otherwise it is used by the next Inicializar or by turning the rear view off.
void TZunJogador::SetAlturaCamera(float valor)
{
    FAlturaCamera = valor;
    if (!FCameraExterna && FCamera)
        DefinirY(FCamera, valor);
}

// One value sets both the jump force and the fall force.
void TZunJogador::SetGravidade(float valor)
{
    FForcaPulo = valor;
    FForcaQueda = valor;
}

// Turning it on puts the camera 5 units behind the body at the height of the radius. SetRaio then
// scales that offset: a radius of 2 gives Z -10 and Y 2.
void TZunJogador::SetVistaTraseira(bool valor)
{
    FVistaTraseira = valor;
    scene::Camera* camera = CameraJogador();
    if (valor) {
        DefinirZ(camera, kRecuoVistaTraseira);
        DefinirY(camera, FRaio);
        Corpo()->SetShowAxes(true);
    } else {
        camera->SetTargetObject(nullptr);
        camera->SetPosition(TAffineVector(0.0f, FAlturaCamera, 0.0f));
        camera->SetDirection(kFrente);
        camera->SetUp(Corpo()->Up());
        Corpo()->SetShowAxes(false);
    }
}

void TZunJogador::SetRaio(float valor)
{
    FRaio = valor;
    if (FEsfera)
        FEsfera->SetRadius(valor);
    if (FVistaTraseira) {
        scene::Camera* camera = CameraJogador();
        DefinirZ(camera, kRecuoVistaTraseira * valor);
        DefinirY(camera, valor);
    }
}

// The sphere is made on first show as unlit white lines seen from inside. Hiding it keeps the
// object for later reuse.
void TZunJogador::SetMostrarEsfera(bool valor)
{
    FMostrarEsfera = valor;
    if (valor && !FEsfera) {
        FEsfera = Corpo()->AddNewChild<scene::Sphere>();
        FEsfera->SetRadius(FRaio);
        FEsfera->SetNormalDirection(scene::NormalDirection::ndInside);
        scene::Material& m = FEsfera->GetMaterial();
        m.Polygons = scene::PolygonMode::pmLines;
        m.FaceCulling = false;
        m.Front.Ambient = m.Front.Diffuse = kBranco;
        m.Back.Ambient = m.Back.Diffuse = kBranco;
        m.IgnoreFog = true;
        m.NoLighting = true;
    }
    if (FEsfera)
        FEsfera->SetVisible(valor);
}

void TZunJogador::Inicializar()
{
    TZunGerenteBase* gerente = Gerente();
    scene::UserInterface* ui = gerente->GetUserInterface();
    scene::Navigator* navJogador = gerente->GetNavJogador();
    scene::Navigator* navCamera = gerente->GetNavCamera();
    if (ui) {
        ui->SetGLNavigator(navJogador);
        ui->SetGLVertNavigator(navCamera);
        ui->SetMouseSpeed(1.0f);
    }
    if (navJogador) {
        navJogador->SetMovingObject(Corpo());
        // Virtual up is used only for the first-person camera, so the external view can tilt
        // freely.
        navJogador->SetUseVirtualUp(!FCameraExterna);
        navJogador->SetAutoUpdateObject(true);
        navJogador->SetVirtualUp(kVerticalMundo);
    }
    scene::Camera* camera = CameraJogador();
    if (navCamera) {
        navCamera->SetMovingObject(camera);
        navCamera->SetUseVirtualUp(!FCameraExterna);
        navCamera->SetAutoUpdateObject(true);
        navCamera->SetVirtualUp(kVerticalMundo);
        // Pitch is held within ±90 degrees so the view cannot roll over past vertical.
        navCamera->SetAngleLock(true);
        navCamera->SetMaxAngle(90.0f);
        navCamera->SetMinAngle(-90.0f);
    }

    if (!FCameraExterna) {
        camera->SetPosition(TAffineVector(0.0f, FAlturaCamera, 0.0f));
        camera->SetDirection(kFrente);
    } else {
        // Looks at the body from behind; each call steps further back.
        camera->SetTargetObject(Corpo());
        DefinirY(camera, FAlturaCamera);
        camera->Move(-kRecuoCameraExterna);
    }
    camera->SetDepthOfView(kProfundidadeVisao);
    gerente->SetCamera(camera);

    SetMostrarEsfera(false);
    FEstadoPulo = epNormal;
    SetVelocidade(10.0f);
    // Stores a 16-bit value with all bits set.
    SetCodigoReservado(static_cast<std::int16_t>(0xFFFF));
    const TAffineVector meio(1.0f, 1.0f, 1.0f);
    // Gives a collision box from -1 to 1 on each axis. The abs call keeps the maximum corner
    // non-negative, so the minimum corner is its mirror.
    FCaixaColisao.max = glm::abs(meio);
    FCaixaColisao.min = -FCaixaColisao.max;
}

void TZunJogador::PrenderLuz(TZunLuzBase* luz)
{
    if (!luz)
        return;
    if (scene::LightSource* fonte = luz->GetFonteLuz())
        fonte->MoveTo(CameraJogador());
}

void TZunJogador::SoltarLuz(TZunLuzBase* luz)
{
    if (!luz)
        return;
    scene::LightSource* fonte = luz->GetFonteLuz();
    if (!fonte)
        return;
    scene::Camera* camera = CameraJogador();
    // Lamps live under "DummyMisc"; without it they go back to the scene's root.
    scene::BaseSceneObject* destino = Gerente()->GetDummyMisc();
    if (!destino)
        if (scene::Scene* cena = Gerente()->GetScene())
            destino = cena->Objects();
    if (destino)
        fonte->MoveTo(destino);
    // After reparenting, the lamp is put where the camera is in world space, so it stays at the
    // spot where it was released.
    luz->SetPosicao(camera->AbsolutePosition());
}

void TZunJogador::IrParaObjeto(TZunObjetoBase* objeto)
{
    if (!objeto)
        return;
    const TAffineVector d = GetDirecao();
    TAffineVector p;
    objeto->ObterPosicao(p);
    const float r = objeto->ObterRaio();
    // Stands two radii back from the object along the current heading. For example, an object at
    // (0,0,10) with radius 3 and heading (0,0,1) puts the player at (0,0,4), facing the object.
    SetPosicao(p - 2.0f * r * d);
}

void TZunJogador::TrazerObjeto(TZunObjetoBase* objeto)
{
    if (!objeto)
        return;
    const TAffineVector d = GetDirecao();
    const float r = objeto->ObterRaio();
    // The mirror of IrParaObjeto: the object moves to two of its radii ahead of the player.
    objeto->DefinirPosicao(GetPosicao() + 2.0f * r * d);
}

// The keyboard, the fall and the jump come with the movement work.
void TZunJogador::AvisarMovimento()
{
    const TZunEventoMoverJogador& evento = Gerente()->GetAoMoverJogador();
    if (evento)
        evento(GetPosicao(), GetDirecao());
}

void TZunJogador::MoverFrente(float Distancia)
{
    if (scene::Navigator* nav = Gerente()->GetNavJogador())
        nav->MoveForward(Distancia);
    // The event fires even when no navigator is set and the player did not move.
    AvisarMovimento();
}

void TZunJogador::MoverLado(float Distancia)
{
    if (scene::Navigator* nav = Gerente()->GetNavJogador())
        nav->StrafeHorizontal(Distancia);
    AvisarMovimento();
}

void TZunJogador::MoverVertical(float Distancia)
{
    if (scene::Navigator* nav = Gerente()->GetNavJogador())
        nav->MoveUpWards(Distancia);
    AvisarMovimento();
}
