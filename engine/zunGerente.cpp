/*
 * Ties a 3D scene to the game's registries of object and actor definitions, their instances, the
 * lights, the sky and the player. Scene, cadencer, viewer, libraries, navigators and user
 * interface are either supplied by the host or made on first use with an ownership flag; free
 * notifications clear a field when its component goes, and the destructor frees only what is still
 * owned. Loaded builds the dummy nodes that parent created scene nodes, creates the registries and
 * lights, and chains its handlers after the host's. After that, every cadencer tick runs
 * ProgressoCadencer. Maps load through TZunMapa and are cleared by ResetarMapa.
 */
#include "zunGerente.h"

#include "zunAtores.h"
#include "zunCenario.h"
#include "zunJogador.h"
#include "zunLuzes.h"
#include "zunMapa.h"
#include "zunObjetos.h"

#include "Actor.h"
#include "Cadencer.h"
#include "Camera.h"
#include "FormWindow.h"
#include "FreeForm.h"
#include "Keyboard.h"
#include "LightSource.h"
#include "MaterialLibrary.h"
#include "Navigator.h"
#include "ProxyObject.h"
#include "Scene.h"
#include "SceneViewer.h"
#include "SkyDome.h"
#include "Sprite.h"
#include "UserInterface.h"
#include "VectorGeometry.h"

#include <cmath>
#include <vector>

namespace {

// The manager's own handlers, recognisable by type: a host's handler is any other.
struct ProgressoDoGerente {
    TZunGerente* gerente;
    void operator()(scene::Component* s, double dt, double t) const { gerente->ProgressoCadencer(s, dt, t); }
};
struct MouseDownDoGerente {
    TZunGerente* gerente;
    void operator()(scene::Component* s, TMouseButton b, TShiftState sh, int x, int y) const
    {
        gerente->MouseDownViewer(s, b, sh, x, y);
    }
};

// Folds only A–Z. Every other byte, including each byte of a multi-byte UTF-8 letter, is left
// unchanged.
char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Minusculas(std::string s)
{
    for (char& c : s)
        c = MinusculaAscii(c);
    return s;
}

bool IgualSemCaixa(const std::string& a, const std::string& b) { return Minusculas(a) == Minusculas(b); }

// A ray hit. Exactly one of objeto and ator is set; the other is null.
struct Selecao {
    float distancia;
    TZunObjetoBase* objeto;
    TZunAtorBase* ator;
};

} // namespace

TZunGerente::TZunGerente(scene::Component* owner) : TZunGerenteBase(owner) {}

TZunGerente::~TZunGerente()
{
    // ProgressoCadencer walks FDefObjetos and the player, which are freed below, so the cadencer
    // is stopped first.
    Destroying();
    if (FCadencer)
        FCadencer->SetEnabled(false);
    if (GetFullViewer())
        DefinirFullViewer(false);

    // The registries are freed before the dummy nodes that the node factories use as parents.
    FObjetos.reset();
    Trace("Objetos liberados");
    FDefObjetos.reset();
    Trace("DefObjetos liberados");
    FAtores.reset();
    Trace("Atores liberados");
    FDefAtores.reset();
    Trace("DefAtores liberados");
    FCenario.reset();
    Trace("Cenário liberado");
    FJogador.reset();
    Trace("Jogador liberado");
    // The lights are owned through FLuzesProprias; FLuzes only points at them, so it is nulled
    // without a delete.
    for (int i = 0; i < QuantidadeLuzes; ++i) {
        FLuzesProprias[i].reset();
        FLuzes[static_cast<std::size_t>(i)] = nullptr;
    }

    // A node is deleted only if it still hangs from the scene root or one of the dummies. With
    // FScene already gone, PertenceACena returns false and nothing is deleted here.
    for (scene::BaseSceneObject* no : {static_cast<scene::BaseSceneObject*>(FSkyDome),
                                       static_cast<scene::BaseSceneObject*>(FDummyObjs),
                                       static_cast<scene::BaseSceneObject*>(FDummyDefObjs),
                                       static_cast<scene::BaseSceneObject*>(FDummyAtores),
                                       static_cast<scene::BaseSceneObject*>(FDummyDefAtores),
                                       static_cast<scene::BaseSceneObject*>(FDummyMisc)})
        if (no && PertenceACena(no))
            delete no;
    // These fields are nulled whether or not the node was deleted, so they never point at a node
    // freed elsewhere.
    FSkyDome = nullptr;
    FDummyObjs = FDummyDefObjs = FDummyAtores = FDummyDefAtores = FDummyMisc = nullptr;
    Trace("Dummies liberados");

    // Deleting a component we own makes it tell us (Notification), which clears its field.
    if (FDonoUserInterface && FUserInterface)
        delete FUserInterface;
    Trace("Ui liberada");
    if (FDonoNavJogador && FNavJogador)
        delete FNavJogador;
    Trace("NavJogador liberado");
    if (FDonoNavCamera && FNavCamera)
        delete FNavCamera;
    Trace("NavCamera liberado");
    if (FDonoMatLib && FMatLib)
        delete FMatLib;
    Trace("MatLib liberada");
    if (FDonoLightmapLib && FLightmapLib)
        delete FLightmapLib;
    Trace("LightmapLib liberada");
    if (FDonoViewer && FViewer) {
        // FViewer is cleared before the delete, so anything reaching the manager while the viewer
        // is being destroyed finds no viewer.
        scene::SceneViewer* v = FViewer;
        FViewer = nullptr;
        delete v;
    }
    Trace("Viewer liberado");
    if (FDonoScene && FScene)
        delete FScene;
    Trace("Scene liberado");
    if (FDonoCadencer && FCadencer)
        delete FCadencer;
    Trace("Candencer liberado");
    Trace("Inherited Destroy");
    Trace("Acabou finalização do gerente");
}

void TZunGerente::Trace(const std::string& texto)
{
    if (Rastrear)
        Rastrear(texto);
}

// Sets or clears one flag in FEstado. For example, with FEstado 0b0101, bit 0b0100 and v false,
// the result is 0b0001.
void TZunGerente::Bit(std::uint8_t bit, bool v)
{
    if (v)
        FEstado |= bit;
    else
        FEstado &= static_cast<std::uint8_t>(~bit);
}

void TZunGerente::SetGravidadeLigada(bool v)
{
    Bit(bitGravidadeLigada, v);
    // Switching gravity off puts a jumping player back to epNormal. At design time the player is
    // left alone.
    if (!v && !Designing())
        GetJogador()->FEstadoPulo = epNormal;
}

void TZunGerente::SetCorFundo(TColor cor)
{
    FCorFundo = cor;
    // GetViewer may create a viewer here. Loaded applies FCorFundo again once the viewer exists.
    if (!Designing())
        if (scene::SceneViewer* v = GetViewer())
            v->SetBackgroundColor(scene::ColorFromWinColor(cor));
}

// ---------------------------------------------------------------------------
// Components made on demand

// A component the host did not supply, made with this manager as its owner and watched
// like a supplied one; the flag remembers that the manager must free it.
template <class T, class Preparar>
T* TZunGerente::SobDemanda(T*& campo, bool& dono, Preparar preparar)
{
    // At design time nothing is made, so the result can be null. preparar runs before Trocar, so
    // the component is set up before it is watched.
    if (!campo && !Designing()) {
        auto* novo = new T(this);
        preparar(*novo);
        Trocar(campo, novo);
        dono = true;
    }
    return campo;
}

template <class T>
void TZunGerente::Trocar(T*& campo, T* valor)
{
    // The old component stops notifying this manager and the new one starts, so an opRemove only
    // ever arrives for the current field value.
    Observar(campo, valor);
    campo = valor;
}

namespace {
// A no-op preparation, for components that need no setup.
constexpr auto kNada = [](auto&) {};
} // namespace

scene::Scene* TZunGerente::GetScene()
{
    return SobDemanda(FScene, FDonoScene, [](scene::Scene& s) { s.SetName("zunScene"); });
}

scene::Cadencer* TZunGerente::GetCadencer()
{
    // GetScene runs inside the preparation, so asking for the cadencer also makes the scene if
    // neither was supplied.
    return SobDemanda(FCadencer, FDonoCadencer, [this](scene::Cadencer& c) {
        c.SetScene(GetScene());
        c.SetName("zunCadencer");
    });
}

scene::SceneViewer* TZunGerente::GetViewer()
{
    // A viewer the manager makes starts with no camera, so GetCamera returns null until SetCamera
    // is called.
    return SobDemanda(FViewer, FDonoViewer, [](scene::SceneViewer& v) { v.SetCamera(nullptr); });
}

scene::MaterialLibrary* TZunGerente::GetMatLib() { return SobDemanda(FMatLib, FDonoMatLib, kNada); }
scene::MaterialLibrary* TZunGerente::GetLightmapLib() { return SobDemanda(FLightmapLib, FDonoLightmapLib, kNada); }
scene::Navigator* TZunGerente::GetNavJogador() { return SobDemanda(FNavJogador, FDonoNavJogador, kNada); }
scene::Navigator* TZunGerente::GetNavCamera() { return SobDemanda(FNavCamera, FDonoNavCamera, kNada); }
scene::UserInterface* TZunGerente::GetUserInterface()
{
    return SobDemanda(FUserInterface, FDonoUserInterface, kNada);
}

void TZunGerente::Observar(scene::Component* antigo, scene::Component* novo)
{
    if (antigo)
        antigo->RemoveFreeNotification(this);
    if (novo)
        novo->FreeNotification(this);
}

void TZunGerente::SetScene(scene::Scene* valor) { Trocar(FScene, valor); }
void TZunGerente::SetCadencer(scene::Cadencer* valor) { Trocar(FCadencer, valor); }
void TZunGerente::SetViewer(scene::SceneViewer* valor) { Trocar(FViewer, valor); }
void TZunGerente::SetMatLib(scene::MaterialLibrary* valor) { Trocar(FMatLib, valor); }
void TZunGerente::SetLightmapLib(scene::MaterialLibrary* valor) { Trocar(FLightmapLib, valor); }
void TZunGerente::SetNavJogador(scene::Navigator* valor) { Trocar(FNavJogador, valor); }
void TZunGerente::SetNavCamera(scene::Navigator* valor) { Trocar(FNavCamera, valor); }
void TZunGerente::SetUserInterface(scene::UserInterface* valor) { Trocar(FUserInterface, valor); }

void TZunGerente::Notification(scene::Component* component, scene::Operation operation)
{
    // Only removals matter. Each case clears the field and its ownership flag, so the destructor
    // never deletes a component twice.
    TZunGerenteBase::Notification(component, operation);
    if (operation != scene::Operation::opRemove)
        return;
    if (component == FScene) {
        // The cadencer is detached only when it points at this very scene.
        if (FCadencer && FCadencer->GetScene() == FScene)
            FCadencer->SetScene(nullptr);
        FScene = nullptr;
        FDonoScene = false;
    }
    if (component == FCadencer) {
        FCadencer = nullptr;
        FDonoCadencer = false;
    }
    if (component == FLightmapLib) {
        FLightmapLib = nullptr;
        FDonoLightmapLib = false;
    }
    if (component == FMatLib) {
        FMatLib = nullptr;
        FDonoMatLib = false;
    }
    if (component == FNavCamera) {
        FNavCamera = nullptr;
        FDonoNavCamera = false;
    }
    if (component == FNavJogador) {
        FNavJogador = nullptr;
        FDonoNavJogador = false;
    }
    if (component == FUserInterface) {
        FUserInterface = nullptr;
        FDonoUserInterface = false;
    }
    if (component == FViewer) {
        FViewer = nullptr;
        FDonoViewer = false;
    }
}

scene::Camera* TZunGerente::GetCamera()
{
    scene::SceneViewer* v = GetViewer();
    return v ? v->GetCamera() : nullptr;
}

void TZunGerente::SetCamera(scene::Camera* valor)
{
    if (scene::SceneViewer* v = GetViewer())
        v->SetCamera(valor);
}

// The scenery and the player are made on first request and always owned by the manager.
TZunCenarioBase* TZunGerente::GetCenario()
{
    if (!FCenario)
        FCenario = std::make_unique<TZunCenario>(this);
    return FCenario.get();
}

TZunJogadorBase* TZunGerente::GetJogador()
{
    if (!FJogador)
        FJogador = std::make_unique<TZunJogador>(this);
    return FJogador.get();
}

// ---------------------------------------------------------------------------
// Start-up

scene::DummyCube* TZunGerente::NovoDummyPrimeiro(const char* nome)
{
    // Inserted at index 0 of the scene root, so the last dummy made ends up first.
    auto* no = GetScene()->Objects()->AddNewChildFirst<scene::DummyCube>();
    no->SetName(nome);
    return no;
}

void TZunGerente::Loaded()
{
    // At design time no nodes, registries or handlers are made.
    if (Designing())
        return;
    if (!FDummyMisc)
        FDummyMisc = NovoDummyPrimeiro("DummyMisc");
    // Each Loaded replaces the lights with new ones.
    for (int i = 0; i < QuantidadeLuzes; ++i) {
        FLuzesProprias[i] = std::make_unique<TZunLuz>(this);
        SetLuzes(i, FLuzesProprias[i].get());
    }
    if (!FDummyDefObjs) {
        FDummyDefObjs = NovoDummyPrimeiro("DummyDefObjs");
        // Definitions are templates. Their parent is hidden so that only proxies under DummyObjs
        // draw.
        FDummyDefObjs->SetVisible(false);
    }
    if (!FDummyObjs) {
        FDummyObjs = NovoDummyPrimeiro("DummyObjs");
        FDummyObjs->SetObjectsSorting(scene::ObjectsSorting::osNone);
    }
    if (!FDummyDefAtores) {
        FDummyDefAtores = NovoDummyPrimeiro("DummyDefAtores");
        FDummyDefAtores->SetVisible(false);
    }
    if (!FDummyAtores)
        FDummyAtores = NovoDummyPrimeiro("DummyAtores");
    // Each registry is made only if missing, so a second Loaded keeps its contents until
    // ResetarMapa clears them.
    if (!FDefObjetos)
        FDefObjetos = std::make_unique<TZunDefObjList>();
    if (!FObjetos)
        FObjetos = std::make_unique<TZunObjetoList>();
    if (!FDefAtores)
        FDefAtores = std::make_unique<TZunDefAtorList>();
    if (!FAtores)
        FAtores = std::make_unique<TZunAtorList>();

    // Without the type check, a second Loaded would save the manager's own handler as the host's,
    // and ProgressoCadencer or MouseDownViewer would call itself without end.
    scene::Cadencer* cadencer = GetCadencer();
    // The host's handler is kept and called first; a manager's own handler is not a host's.
    if (cadencer->OnProgress() && !cadencer->OnProgress().target<ProgressoDoGerente>())
        FProgressoAnterior = cadencer->OnProgress();
    scene::SceneViewer* viewer = GetViewer();
    if (viewer->OnMouseDown() && !viewer->OnMouseDown().target<MouseDownDoGerente>())
        FMouseDownAnterior = viewer->OnMouseDown();
    viewer->SetOnMouseDown(MouseDownDoGerente{this});
    viewer->SetBackgroundColor(scene::ColorFromWinColor(FCorFundo));
    cadencer->SetOnProgress(ProgressoDoGerente{this});
    cadencer->SetScene(GetScene());
    // ResetarMapa dereferences the registries and the lights, so it must come after they are made.
    ResetarMapa();
    TZunGerenteBase::Loaded();
}

// ---------------------------------------------------------------------------
// Scene membership and node factories

bool TZunGerente::PertenceACena(scene::BaseSceneObject* no)
{
    if (!FScene || !no)
        return false;
    scene::BaseSceneObject* raiz = FScene->Objects();
    // An empty root means nothing can belong to the scene, so the dummies are not searched.
    if (raiz->Count() == 0)
        return false;
    // Pointers are only compared: the node itself may already be gone.
    for (scene::BaseSceneObject* pai :
         {raiz, static_cast<scene::BaseSceneObject*>(FDummyObjs), static_cast<scene::BaseSceneObject*>(FDummyDefObjs),
          static_cast<scene::BaseSceneObject*>(FDummyAtores), static_cast<scene::BaseSceneObject*>(FDummyDefAtores),
          static_cast<scene::BaseSceneObject*>(FDummyMisc)})
        if (pai && pai->IndexOfChild(no) >= 0)
            return true;
    return false;
}

// The node factories use the dummies directly, so they need Loaded to have run.
scene::Actor* TZunGerente::CriarActor() { return FDummyDefAtores->AddNewChild<scene::Actor>(); }

scene::Camera* TZunGerente::CriarCamera() { return GetScene()->Cameras()->AddNewChild<scene::Camera>(); }

// Placed first under the scene root, like the dummies and the sky.
scene::DummyCube* TZunGerente::CriarDummyCube() { return GetScene()->Objects()->AddNewChildFirst<scene::DummyCube>(); }

scene::FreeForm* TZunGerente::CriarFreeFormCenario() { return GetScene()->Objects()->AddNewChildFirst<scene::FreeForm>(); }

scene::FreeForm* TZunGerente::CriarFreeFormDef() { return FDummyDefObjs->AddNewChild<scene::FreeForm>(); }

scene::BaseSceneObject* TZunGerente::CriarObjetoMisc(const scene::SceneObjectClass& classe)
{
    return FDummyMisc->AddNewChild(classe);
}

scene::ProxyObject* TZunGerente::CriarProxyObjeto() { return FDummyObjs->AddNewChild<scene::ProxyObject>(); }

scene::ProxyObject* TZunGerente::CriarProxy() { return FDummyObjs->AddNewChild<scene::ProxyObject>(); }

scene::Sprite* TZunGerente::CriarSpriteDef() { return FDummyDefObjs->AddNewChild<scene::Sprite>(); }

// ---------------------------------------------------------------------------
// Sky

scene::SkyDome* TZunGerente::ObterSkyDome()
{
    // The dome points up the Y axis. At design time none is made and null is returned.
    if (!FSkyDome && !Designing()) {
        FSkyDome = GetScene()->Objects()->AddNewChildFirst<scene::SkyDome>();
        FSkyDome->SetDirection({0.0f, 1.0f, 0.0f});
    }
    return FSkyDome;
}

void TZunGerente::SetTipoSkyDome(TZunTipoSkydome valor)
{
    FTipoSkyDome = valor;
    if (Designing())
        return;
    // Adds one band running between the two angles, with colour c0 at the start and c1 at the end.
    auto banda = [](scene::SkyDome* d, float de, float ate, int fatias, int pilhas, TColorVector c0, TColorVector c1) {
        scene::SkyDomeBand& b = d->Bands().Add();
        b.StartAngle = de;
        b.StopAngle = ate;
        b.Slices = fatias;
        b.Stacks = pilhas;
        b.StartColor = c0;
        b.StopColor = c1;
    };
    const TColorVector branco{1, 1, 1, 1}, azul{0, 0, 1, 1}, preto{0, 0, 0, 1};
    const TColorVector azulMeiaNoite{0.137255f, 0.137255f, 0.556863f, 1};
    switch (valor) {
    case tsdNenhum:
        // With no dome, turning the sky off makes none, and the options are not reapplied.
        if (!FSkyDome)
            return;
        FSkyDome->SetVisible(false);
        break;
    case tsdDia: {
        scene::SkyDome* d = ObterSkyDome();
        // The bands are cleared first, so switching between day and night never stacks bands.
        d->Bands().Clear();
        banda(d, 0, 15, 12, 1, branco, azul);
        banda(d, 15, 90, 12, 4, azul, azulMeiaNoite);
        banda(d, -90, 0, 3, 1, branco, branco);
        break;
    }
    case tsdNoite: {
        scene::SkyDome* d = ObterSkyDome();
        d->Bands().Clear();
        banda(d, 0, 90, 12, 4, preto, preto);
        banda(d, -90, 0, 3, 1, preto, preto);
        break;
    }
    }
    // Reapplied because ObterSkyDome may have just made the dome.
    SetOpcoesSkyDome(FOpcoesSkyDome);
}

void TZunGerente::SetOpcoesSkyDome(TZunOpcoesSkyDome valor)
{
    FOpcoesSkyDome = valor;
    if (Designing())
        return;
    // With the star option, the dome is made if needed and 1000 random white stars are added.
    // Without it, existing stars are cleared only if a dome exists, so no dome is made just to
    // clear it.
    if (valor & ZunOpcao(osdEstrelas))
        ObterSkyDome()->Stars().AddRandomStars(1000, scene::ColorFromWinColor(0xFFFFFF), true);
    else if (FSkyDome)
        FSkyDome->Stars().Clear();
}

// ---------------------------------------------------------------------------
// Registries

TZunAtorBase* TZunGerente::AdicionarAtor()
{
    auto ator = std::make_unique<TZunAtor>(this);
    // The number is the index the actor will occupy. With three actors, the new one gets 3.
    ator->FNumero = static_cast<std::int16_t>(FAtores->Count());
    return FAtores->Add(std::move(ator));
}

TZunDefAtorBase* TZunGerente::AdicionarDefAtor()
{
    auto def = std::make_unique<TZunDefAtor>(this);
    def->SetNumero(static_cast<std::int16_t>(FDefAtores->Count()));
    return FDefAtores->Add(std::move(def));
}

TZunDefObjetoBase* TZunGerente::AdicionarDefObjeto(std::uint8_t tipo)
{
    std::unique_ptr<TZunDefObjetoBase> def;
    // Type 0 gives a mesh definition and type 1 a sprite. Anything else is reported as error 113
    // and yields null, with the registry unchanged.
    if (tipo == 0)
        def = std::make_unique<TZunDefObjetoFreeForm>(this);
    else if (tipo == 1)
        def = std::make_unique<TZunDefObjetoSprite>(this);
    else {
        AvisarErro(&Classe(), ExceptionClassOf<Exception>(), "Tipo de objeto sendo adicionado inválido", 113);
        return nullptr;
    }
    return FDefObjetos->Add(std::move(def));
}

TZunObjetoBase* TZunGerente::AdicionarObjeto()
{
    TZunObjetoBase* obj = FObjetos->Add(std::make_unique<TZunObjeto>(this));
    // Numbered after the add, so Count() - 1 is again the new item's index.
    obj->FNumero = static_cast<std::int16_t>(FObjetos->Count() - 1);
    return obj;
}

TZunDefAtorBase* TZunGerente::AtribuirDefAtor(TZunAtorBase* ator, const std::string& arquivo)
{
    // Files match case-insensitively. "Arvore.3DS" and "arvore.3ds" share one definition, which is
    // loaded from the lower-case name.
    const std::string nome = Minusculas(arquivo);
    TZunDefAtorBase* def = nullptr;
    for (int i = 0; i < FDefAtores->Count() && !def; ++i)
        if (Minusculas(FDefAtores->Items(i)->GetArquivo()) == nome)
            def = FDefAtores->Items(i);
    if (!def) {
        def = AdicionarDefAtor();
        def->CarregarModelo(nome);
    }
    ator->SetDefinicao(def);
    return def;
}

TZunDefObjetoBase* TZunGerente::AtribuirDefObjeto(TZunObjetoBase* objeto, const std::string& arquivo,
                                                  std::uint8_t tipo)
{
    const std::string nome = Minusculas(arquivo);
    TZunDefObjetoBase* def = nullptr;
    for (int i = 0; i < FDefObjetos->Count() && !def; ++i)
        if (Minusculas(FDefObjetos->Items(i)->FArquivo) == nome)
            def = FDefObjetos->Items(i);
    if (!def) {
        def = AdicionarDefObjeto(tipo);
        if (!def)
            return nullptr; // a bad type, reported; nothing to give the object
        def->CarregarModelo(nome);
    }
    objeto->SetDefinicao(def);
    return def;
}

TZunDefAtorBase* TZunGerente::DefAtorPorNumero(std::int16_t numero)
{
    // The number is first tried as an index; a negative number becomes 65535 or similar through
    // the unsigned cast and misses. If the item at that index has a different number, a linear
    // search follows.
    const int indice = static_cast<std::uint16_t>(numero);
    if (indice < FDefAtores->Count() && FDefAtores->Items(indice)->GetNumero() == numero)
        return FDefAtores->Items(indice);
    for (int i = 0; i < FDefAtores->Count(); ++i)
        if (FDefAtores->Items(i)->GetNumero() == numero)
            return FDefAtores->Items(i);
    return nullptr;
}

TZunDefObjetoBase* TZunGerente::DefObjetoPorNumero(std::int16_t numero)
{
    const int indice = static_cast<std::uint16_t>(numero);
    if (indice < FDefObjetos->Count() && FDefObjetos->Items(indice)->FNumero == numero)
        return FDefObjetos->Items(indice);
    for (int i = 0; i < FDefObjetos->Count(); ++i)
        if (FDefObjetos->Items(i)->FNumero == numero)
            return FDefObjetos->Items(i);
    return nullptr;
}

// Matches the name exactly, case included, unlike ObjetoPorNome.
TZunDefObjetoBase* TZunGerente::DefObjetoPorNome(const std::string& nome)
{
    for (int i = 0; i < FDefObjetos->Count(); ++i)
        if (FDefObjetos->Items(i)->FNome == nome)
            return FDefObjetos->Items(i);
    return nullptr;
}

TZunObjetoBase* TZunGerente::ObjetoPorNome(const std::string& nome)
{
    for (int i = 0; i < FObjetos->Count(); ++i)
        if (IgualSemCaixa(FObjetos->Items(i)->FNome, nome))
            return FObjetos->Items(i);
    return nullptr;
}

int TZunGerente::QuantidadeDefAtores() { return FDefAtores ? FDefAtores->Count() : 0; }
int TZunGerente::QuantidadeDefObjetos() { return FDefObjetos ? FDefObjetos->Count() : 0; }
int TZunGerente::QuantidadeAtores() { return FAtores ? FAtores->Count() : 0; }
int TZunGerente::QuantidadeObjetos() { return FObjetos ? FObjetos->Count() : 0; }

// One cursor serves all four Proximo methods. Reset it before each walk, and don't interleave
// walks of different lists.
void TZunGerente::ReiniciarIteracao() { FCursor = 0; }

TZunAtorBase* TZunGerente::ProximoAtor()
{
    if (FCursor < QuantidadeAtores())
        return FAtores->Items(FCursor++);
    return nullptr;
}

TZunDefAtorBase* TZunGerente::ProximaDefAtor()
{
    if (FCursor < QuantidadeDefAtores())
        return FDefAtores->Items(FCursor++);
    return nullptr;
}

TZunDefObjetoBase* TZunGerente::ProximaDefObjeto()
{
    if (FCursor < QuantidadeDefObjetos())
        return FDefObjetos->Items(FCursor++);
    return nullptr;
}

TZunObjetoBase* TZunGerente::ProximoObjeto()
{
    if (FCursor >= 0 && FCursor < QuantidadeObjetos())
        return FObjetos->Items(FCursor++);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Maps

void TZunGerente::CarregarMapa(const std::string& arquivo)
{
    std::string nome = arquivo;
    // ".zun" is added only when the last path component has no dot. "mapas/fase1" becomes
    // "mapas/fase1.zun"; "dir.v2/fase1" also gets it, since the dot is in a directory name.
    const std::size_t barra = nome.find_last_of("/\\");
    const std::string ultimo = barra == std::string::npos ? nome : nome.substr(barra + 1);
    if (ultimo.find('.') == std::string::npos)
        nome += ".zun";
    // Texture paths are set before loading, so materials made while loading find their files.
    GetMatLib()->SetTexturePaths(GetDirTexturas());
    {
        // The reader is scoped, so it is destroyed before the focal length is adjusted.
        TZunMapa mapa(this);
        mapa.Carregar(nome);
    }
    AjustarDistanciaFocal();
}

void TZunGerente::ResetarMapa()
{
    Avisar(&Classe(), "Resetando mapa...", 119);
    TZunJogadorBase* jogador = GetJogador();
    // The player goes back to default reserve, radius 1, the origin and gravity 5.
    jogador->Inicializar();
    jogador->SetValorReservado(0.03f);
    jogador->SetRaio(1.0f);
    jogador->SetPosicao({0.0f, 0.0f, 0.0f});
    jogador->SetGravidade(5.0f);
    ResetarLuzes();
    // Instances are cleared before the definitions they use.
    FAtores->Clear();
    FDefAtores->Clear();
    FObjetos->Clear();
    FDefObjetos->Clear();
    GetCenario()->Descarregar();
    AjustarDistanciaFocal();
    DefinirCullingObjetos(true);
    // The sky is moved back to index 0 of its parent, ahead of the nodes inserted first since.
    if (FSkyDome)
        while (FSkyDome->Index() > 0)
            FSkyDome->MoveUp();
    Avisar(&Classe(), "Mapa resetado", 119);
}

void TZunGerente::ResetarLuzes()
{
    // Every light is unbound, then light 0 alone is bound to the player and switched on.
    for (int i = 0; i < QuantidadeLuzes; ++i)
        GetLuzes(i)->SetPresaAoJogador(false);
    GetLuzes(0)->SetPresaAoJogador(true);
    GetLuzes(0)->SetAcesa(true);
}

void TZunGerente::AjustarDistanciaFocal()
{
    if (scene::Camera* camera = GetCamera())
        camera->SetFocalLength(static_cast<float>(GetViewer()->Width()) * 50.0f / 800.0f);
}

void TZunGerente::DefinirCullingObjetos(bool ativo)
{
    // The flag is stored even before DummyObjs exists. Off means DummyObjs inherits culling from
    // its parent.
    Bit(bitCullingObjetos, ativo);
    if (FDummyObjs)
        FDummyObjs->SetVisibilityCulling(ativo ? scene::VisibilityCulling::vcObjectBased
                                               : scene::VisibilityCulling::vcInherited);
}

// ---------------------------------------------------------------------------
// Frames and input

void TZunGerente::ProgressoCadencer(scene::Component* Sender, double deltaTime, double newTime)
{
    // One frame runs in order: the host's handler, mouse look, texture animation by deltaTime, the
    // player, Escape leaving full viewer, then a redraw.
    if (FProgressoAnterior)
        FProgressoAnterior(Sender, deltaTime, newTime);
    if (MouseLookAtivo()) {
        GetUserInterface()->MouseLook();
        GetUserInterface()->MouseUpdate();
    }
    for (int i = 0; i < FDefObjetos->Count(); ++i)
        FDefObjetos->Items(i)->AnimarTextura(deltaTime);
    GetJogador()->Progredir(deltaTime);
    if (GetFullViewer() && scene::CurrentKeyboard().IsKeyDownNow(scene::VK_ESCAPE))
        DefinirFullViewer(false);
    if (scene::SceneViewer* v = GetViewer())
        v->Invalidate();
}

void TZunGerente::MouseDownViewer(scene::Component* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FMouseDownAnterior)
        FMouseDownAnterior(Sender, Button, Shift, X, Y);
    // The host's handler always runs. Picking needs the left button, capture on and at least one
    // selection callback.
    if (Button != mbLeft || !GetCapturarSelecao() || (!FAoSelecionarObj && !FAoSelecionarAtor))
        return;
    scene::SceneViewer* viewer = GetViewer();
    scene::Camera* camera = viewer ? viewer->GetCamera() : nullptr;
    if (!camera)
        return;
    const TAffineVector origem = camera->AbsolutePosition();
    // Y is flipped because window coordinates grow downward. With Height 600, a click at Y 100
    // becomes 500.
    const TAffineVector direcao =
        geom::Normalized(viewer->ScreenToVector(static_cast<float>(X), static_cast<float>(viewer->Height() - Y)));
    // A zero direction cannot be normalised into a ray, so the click is ignored.
    if (direcao == TAffineVector(0.0f))
        return;
    const TVector inicio(origem, 1.0f), vetor(direcao, 0.0f);

    std::vector<Selecao> acertos;
    TVector ponto, normal;
    // ponto and normal are reused; each hit's distance is taken before the next test.
    for (int i = 0; i < FObjetos->Count(); ++i)
        if (FObjetos->Items(i)->IntersectaRaio(inicio, vetor, &ponto, &normal))
            acertos.push_back({glm::length(TAffineVector(ponto) - origem), FObjetos->Items(i), nullptr});
    for (int i = 0; i < FAtores->Count(); ++i)
        if (FAtores->Items(i)->IntersectaRaio(inicio, vetor, &ponto, &normal))
            acertos.push_back({glm::length(TAffineVector(ponto) - origem), nullptr, FAtores->Items(i)});
    if (acertos.empty())
        return;
    // Strict < keeps the first of equal distances, and objects are tested before actors. Exactly
    // one callback fires, since each hit holds just one kind.
    const Selecao* melhor = &acertos.front();
    for (const Selecao& s : acertos)
        if (s.distancia < melhor->distancia)
            melhor = &s;
    if (melhor->objeto && FAoSelecionarObj)
        FAoSelecionarObj(melhor->objeto->FNome, melhor->objeto, Button, Shift);
    if (melhor->ator && FAoSelecionarAtor)
        FAoSelecionarAtor(melhor->ator->FNome, melhor->ator, Button, Shift);
}

bool TZunGerente::MouseLookAtivo()
{
    scene::UserInterface* ui = GetUserInterface();
    return ui && ui->MouseLookActive();
}

void TZunGerente::DefinirMouseLook(bool ativo)
{
    if (Designing())
        return;
    scene::UserInterface* ui = GetUserInterface();
    if (ativo) {
        ui->MouseLookActivate();
        ui->SetMouseSpeed(20.0f);
    } else {
        ui->MouseLookDeactivate();
    }
}

void TZunGerente::DefinirFullViewer(bool ativo)
{
    // The flag is set even at design time. The window changes only when the owner is a FormWindow.
    Bit(bitFullViewer, ativo);
    if (Designing())
        return;
    if (auto* janela = dynamic_cast<scene::FormWindow*>(Owner())) {
        if (ativo) {
            janela->SetBorderless();
            janela->SetWindowState(scene::WindowState::wsMaximized);
        } else {
            janela->SetWindowState(scene::WindowState::wsNormal);
            janela->SetFormStyleNormal();
        }
    }
}

float TZunGerente::ObterFPS()
{
    // Any nonzero component state yields 0.
    if (State() != 0)
        return 0.0f;
    scene::SceneViewer* v = GetViewer();
    const float fps = v->FramesPerSecond();
    // Resetting the monitor makes each call measure only the frames since the previous call.
    v->ResetPerformanceMonitor();
    return fps;
}

void TZunGerente::ObterPosicaoJogador(TAffineVector& v) { v = GetJogador()->GetPosicao(); }

void TZunGerente::PosicionarJogador(const TAffineVector& v) { GetJogador()->SetPosicao(v); }
