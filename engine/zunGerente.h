// The manager: the one component a host window drops next to its 3D view. It creates the
// scene components the host does not supply, keeps the registries of everything a map
// puts into the world, loads and resets maps, runs the per-frame work and turns clicks
// in the view into selection events. It is the one engine unit that knows the concrete
// classes.
#pragma once

#include "zunClasses.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace scene {
class SkyDome;
class DummyCube;
} // namespace scene

class TZunDefObjList;
class TZunObjetoList;
class TZunDefAtorList;
class TZunAtorList;

// A colour as the window system stores it: 0x00BBGGRR.
using TColor = std::uint32_t;

class TZunGerente : public TZunGerenteBase {
    ZUN_CLASSE(TZunGerente, &TZunGerenteBase::Classe())
public:
    static constexpr TColor clBtnFace = 0xF0F0F0;

    explicit TZunGerente(scene::Component* owner = nullptr);
    ~TZunGerente() override;

    // Start-up once the host has set every stored property.
    void Loaded() override;

    // --- Published properties (besides the base's)
    void SetCapturarTeclado(bool v) { Bit(bitCapturarTeclado, v); }
    void SetCapturarSelecao(bool v) { Bit(bitCapturarSelecao, v); }
    void SetRealizarColisao(bool v) { Bit(bitRealizarColisao, v); }
    // Off also ends a jump or fall at once.
    void SetGravidadeLigada(bool v);
    TColor GetCorFundo() const { return FCorFundo; }
    void SetCorFundo(TColor cor);

    // --- Base operations
    scene::Cadencer* GetCadencer() override;
    scene::Camera* GetCamera() override;
    TZunCenarioBase* GetCenario() override;
    TZunJogadorBase* GetJogador() override;
    scene::MaterialLibrary* GetLightmapLib() override;
    scene::MaterialLibrary* GetMatLib() override;
    scene::Navigator* GetNavJogador() override;
    scene::Navigator* GetNavCamera() override;
    TZunOpcoesSkyDome GetOpcoesSkyDome() override { return FOpcoesSkyDome; }
    scene::Scene* GetScene() override;
    TZunTipoSkydome GetTipoSkyDome() override { return FTipoSkyDome; }
    scene::UserInterface* GetUserInterface() override;
    scene::SceneViewer* GetViewer() override;
    void SetCadencer(scene::Cadencer* valor) override;
    void SetCamera(scene::Camera* valor) override;
    void SetLightmapLib(scene::MaterialLibrary* valor) override;
    void SetMatLib(scene::MaterialLibrary* valor) override;
    void SetNavJogador(scene::Navigator* valor) override;
    void SetNavCamera(scene::Navigator* valor) override;
    void SetOpcoesSkyDome(TZunOpcoesSkyDome valor) override;
    void SetScene(scene::Scene* valor) override;
    void SetTipoSkyDome(TZunTipoSkydome valor) override;
    void SetUserInterface(scene::UserInterface* valor) override;
    void SetViewer(scene::SceneViewer* valor) override;
    TZunAtorBase* AdicionarAtor() override;
    TZunDefAtorBase* AdicionarDefAtor() override;
    TZunDefObjetoBase* AdicionarDefObjeto(std::uint8_t tipo) override;
    TZunObjetoBase* AdicionarObjeto() override;
    TZunDefAtorBase* AtribuirDefAtor(TZunAtorBase* ator, const std::string& arquivo) override;
    TZunDefObjetoBase* AtribuirDefObjeto(TZunObjetoBase* objeto, const std::string& arquivo,
                                         std::uint8_t tipo) override;
    TZunDefAtorBase* DefAtorPorNumero(std::int16_t numero) override;
    TZunDefObjetoBase* DefObjetoPorNumero(std::int16_t numero) override;
    TZunDefObjetoBase* DefObjetoPorNome(const std::string& nome) override;
    bool PertenceACena(scene::BaseSceneObject* no) override;
    scene::Actor* CriarActor() override;
    scene::Camera* CriarCamera() override;
    scene::DummyCube* CriarDummyCube() override;
    scene::FreeForm* CriarFreeFormCenario() override;
    scene::FreeForm* CriarFreeFormDef() override;
    scene::BaseSceneObject* CriarObjetoMisc(const scene::SceneObjectClass& classe) override;
    scene::ProxyObject* CriarProxyObjeto() override;
    scene::ProxyObject* CriarProxy() override;
    scene::Sprite* CriarSpriteDef() override;
    TZunAtorBase* ProximoAtor() override;
    TZunDefAtorBase* ProximaDefAtor() override;
    TZunDefObjetoBase* ProximaDefObjeto() override;
    TZunObjetoBase* ProximoObjeto() override;
    int QuantidadeDefAtores() override;
    int QuantidadeDefObjetos() override;
    int QuantidadeAtores() override;
    int QuantidadeObjetos() override;
    void ReiniciarIteracao() override;

    // --- Content and maps
    // First placed object whose name matches, ignoring the case of A-Z.
    TZunObjetoBase* ObjetoPorNome(const std::string& nome);
    void CarregarMapa(const std::string& arquivo);
    void ResetarMapa();
    void ResetarLuzes();
    void AjustarDistanciaFocal();
    void DefinirCullingObjetos(bool ativo);
    scene::SkyDome* ObterSkyDome();

    // --- Input, selection and frames
    void ProgressoCadencer(scene::Component* Sender, double deltaTime, double newTime);
    void MouseDownViewer(scene::Component* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    bool MouseLookAtivo();
    void DefinirMouseLook(bool ativo);
    void DefinirFullViewer(bool ativo);
    // Frames per second since the previous call; 0 while the component is not running.
    float ObterFPS();
    void ObterPosicaoJogador(TAffineVector& v);
    void PosicionarJogador(const TAffineVector& v);

    // The lists, for hosts and tools that walk them without the shared cursor.
    TZunDefObjList& DefObjetos() { return *FDefObjetos; }
    TZunObjetoList& Objetos() { return *FObjetos; }
    TZunDefAtorList& DefAtores() { return *FDefAtores; }
    TZunAtorList& Atores() { return *FAtores; }
    scene::SkyDome* SkyDome() const { return FSkyDome; }

    // Receives the destruction trace texts; unset, they are discarded.
    std::function<void(const std::string&)> Rastrear;

protected:
    void Notification(scene::Component* component, scene::Operation operation) override;

private:
    void Bit(std::uint8_t bit, bool v);
    void Trace(const std::string& texto);
    // Watches a component for destruction in place of the one watched before.
    void Observar(scene::Component* antigo, scene::Component* novo);
    template <class T>
    void Trocar(T*& campo, T* valor);
    template <class T, class Preparar>
    T* SobDemanda(T*& campo, bool& dono, Preparar preparar);
    scene::DummyCube* NovoDummyPrimeiro(const char* nome);

    std::unique_ptr<TZunAtorList> FAtores;
    scene::Cadencer* FCadencer = nullptr;
    std::unique_ptr<TZunCenarioBase> FCenario;
    TColor FCorFundo = 0;
    std::unique_ptr<TZunDefAtorList> FDefAtores;
    std::unique_ptr<TZunDefObjList> FDefObjetos;
    scene::MaterialLibrary* FLightmapLib = nullptr;
    scene::MaterialLibrary* FMatLib = nullptr;
    scene::Navigator* FNavJogador = nullptr;
    scene::Navigator* FNavCamera = nullptr;
    std::unique_ptr<TZunObjetoList> FObjetos;
    TZunOpcoesSkyDome FOpcoesSkyDome = 0;
    scene::Scene* FScene = nullptr;
    scene::SkyDome* FSkyDome = nullptr;
    TZunTipoSkydome FTipoSkyDome = tsdNenhum;
    scene::UserInterface* FUserInterface = nullptr;
    scene::SceneViewer* FViewer = nullptr;
    std::unique_ptr<TZunJogadorBase> FJogador;
    bool FDonoCadencer = false, FDonoLightmapLib = false, FDonoMatLib = false, FDonoNavJogador = false,
         FDonoNavCamera = false, FDonoScene = false, FDonoUserInterface = false, FDonoViewer = false;
    scene::DummyCube* FDummyAtores = nullptr;
    scene::DummyCube* FDummyDefAtores = nullptr;
    scene::DummyCube* FDummyDefObjs = nullptr;
    scene::DummyCube* FDummyObjs = nullptr;
    std::int32_t FCursor = 0;
    std::function<void(scene::Component*, double, double)> FProgressoAnterior;
    std::function<void(scene::Component*, TMouseButton, TShiftState, int, int)> FMouseDownAnterior;
    // The lights this manager made (Luzes holds them without owning).
    std::unique_ptr<TZunLuzBase> FLuzesProprias[QuantidadeLuzes];
};
