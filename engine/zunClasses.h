// Engine base types: the root class, the abstract base of every engine role with its
// virtual operations in their fixed order, the event types, the enumerations and the
// notices through which every engine class reports.
//
// Representation choices:
// - Class references: TZunClasse points at a TZunClasseRef holding the class name, its
//   parent and a factory. Every engine class is built through a class reference plus a
//   manager (TZunClasseRef::Create), which stands in for a virtual constructor.
// - Exception classes: ExceptionClass (scene/Rtl.h) names an exception type and raises it.
// - Events: std::function, assignable, testable for "unassigned" (empty) and callable.
// - Properties: accessor pairs GetX/SetX; an "out" argument is a reference parameter.
// - A C++ destructor cannot reach overrides, so work a base destructor would do
//   through virtual calls is done by the concrete classes (see TZunObjetoProxiado).
#pragma once

#include "Input.h"
#include "Rtl.h"
#include "Component.h"
#include "SceneTypes.h"
#include "VectorTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class TZunClasseBase;
class TZunGerenteBase;
class TZunMapaBase;
class TZunCenarioBase;
class TZunDefObjetoBase;
class TZunObjetoBase;
class TZunDefAtorBase;
class TZunAtorBase;
class TZunJogadorBase;
class TZunLuzBase;

namespace scene {
class LibMaterial;
}

// ---------------------------------------------------------------------------
// Class references

struct TZunClasseRef {
    const char* Nome;
    const TZunClasseRef* Pai;
    std::unique_ptr<TZunClasseBase> (*Fabrica)(TZunGerenteBase* gerente);

    const char* ClassName() const { return Nome; }
    bool HerdaDe(const TZunClasseRef& outra) const;
    // Builds an instance of the class for the manager; raises for abstract classes.
    std::unique_ptr<TZunClasseBase> Create(TZunGerenteBase* gerente) const;
};
using TZunClasse = const TZunClasseRef*;

namespace zun_detalhe {
template <class T>
std::unique_ptr<TZunClasseBase> Fabrica(TZunGerenteBase* gerente)
{
    if constexpr (std::is_base_of_v<TZunClasseBase, T> && !std::is_abstract_v<T>)
        return std::make_unique<T>(gerente);
    else
        return (void)gerente, nullptr;
}
} // namespace zun_detalhe

// Gives an engine class its class reference: T::Classe() statically, ClasseDoObjeto()
// through an instance.
#define ZUN_CLASSE(T, PAI)                                                            \
public:                                                                               \
    static const TZunClasseRef& Classe()                                              \
    {                                                                                 \
        static const TZunClasseRef ref{#T, PAI, &zun_detalhe::Fabrica<T>};            \
        return ref;                                                                   \
    }                                                                                 \
    const TZunClasseRef& ClasseDoObjeto() const override { return Classe(); }         \
                                                                                      \
private:

// ---------------------------------------------------------------------------
// Exceptions

ZUN_EXCEPTION(EZunErroMapa, Exception);
ZUN_EXCEPTION(EZunCenario, Exception);

// ---------------------------------------------------------------------------
// Enumerations and events

enum TZunTipoSkydome : std::uint8_t { tsdNenhum = 0, tsdDia = 1, tsdNoite = 2 };
enum TZunOpcaoSkyDome : std::uint8_t { osdEstrelas = 0 };
// Set of TZunOpcaoSkyDome: bit n holds member n.
using TZunOpcoesSkyDome = std::uint8_t;
constexpr TZunOpcoesSkyDome ZunOpcao(TZunOpcaoSkyDome o) { return static_cast<TZunOpcoesSkyDome>(1u << o); }

enum TZunEstadoPulo : std::uint8_t { epNormal = 0, epPulando = 1, epCaindo = 2 };

using TZunEventoFecharViewer = std::function<void()>;
using TZunEventoMoverJogador =
    std::function<void(const TVector3f& jogPosicao, const TVector3f& jogDirecao)>;
using TZunEventoSelecaoObj = std::function<void(const std::string& NomeObj, TZunObjetoBase* Objeto,
                                                TMouseButton button, TShiftState shift)>;
using TZunEventoSelecaoAtor = std::function<void(const std::string& NomeAtor, TZunAtorBase* Objeto,
                                                 TMouseButton button, TShiftState shift)>;
using TZunEventoAviso =
    std::function<void(TZunClasse classe, const std::string& msg, std::uint32_t idErro)>;

// ---------------------------------------------------------------------------
// An owning list of engine objects: stable order, indexed access; removing or clearing
// frees the items. Each unit names its own (TZunDefObjList, TZunObjetoList, ...).

template <class T>
class TZunLista {
public:
    int Count() const { return static_cast<int>(FItens.size()); }
    // Nil outside 0 .. Count - 1.
    T* Items(int i) const { return i >= 0 && i < Count() ? FItens[static_cast<std::size_t>(i)].get() : nullptr; }
    T* Add(std::unique_ptr<T> item)
    {
        FItens.push_back(std::move(item));
        return FItens.back().get();
    }
    void Delete(int i)
    {
        if (i >= 0 && i < Count())
            FItens.erase(FItens.begin() + i);
    }
    // Frees the items last first, as a list emptied from its end would.
    void Clear()
    {
        while (!FItens.empty())
            FItens.pop_back();
    }
    ~TZunLista() { Clear(); }

private:
    std::vector<std::unique_ptr<T>> FItens;
};

// ---------------------------------------------------------------------------
// Root of every engine object: ties it to its manager, which it never owns.

class TZunClasseBase {
public:
    explicit TZunClasseBase(TZunGerenteBase* gerente) : FGerente(gerente) {}
    virtual ~TZunClasseBase() = default;
    TZunClasseBase(const TZunClasseBase&) = delete;
    TZunClasseBase& operator=(const TZunClasseBase&) = delete;

    static const TZunClasseRef& Classe();
    virtual const TZunClasseRef& ClasseDoObjeto() const { return Classe(); }

    TZunGerenteBase* Gerente() const { return FGerente; }

private:
    TZunGerenteBase* FGerente;
};

// ---------------------------------------------------------------------------
// The manager's abstract base.

class TZunGerenteBase : public scene::Component {
public:
    // Bits of FEstado.
    enum : std::uint8_t {
        bitCapturarTeclado = 1 << 0,
        bitCapturarSelecao = 1 << 1,
        bitFullViewer = 1 << 2,
        bitRealizarColisao = 1 << 3,
        bitGravidadeLigada = 1 << 4,
        bitCullingObjetos = 1 << 5,
    };
    static constexpr int QuantidadeLuzes = 8;

    explicit TZunGerenteBase(scene::Component* owner) : scene::Component(owner) {}

    static const TZunClasseRef& Classe();
    virtual const TZunClasseRef& ClasseDoObjeto() const { return Classe(); }

    // Flags, read by the other engine classes.
    std::uint8_t Estado() const { return FEstado; }
    bool GetCapturarTeclado() const { return FEstado & bitCapturarTeclado; }
    bool GetCapturarSelecao() const { return FEstado & bitCapturarSelecao; }
    bool GetFullViewer() const { return FEstado & bitFullViewer; }
    bool GetRealizarColisao() const { return FEstado & bitRealizarColisao; }
    bool GetGravidadeLigada() const { return FEstado & bitGravidadeLigada; }
    bool GetCullingObjetos() const { return FEstado & bitCullingObjetos; }

    // Published events and directories.
    const TZunEventoFecharViewer& GetAoFecharFullViewer() const { return FAoFecharFullViewer; }
    void SetAoFecharFullViewer(TZunEventoFecharViewer e) { FAoFecharFullViewer = std::move(e); }
    const TZunEventoMoverJogador& GetAoMoverJogador() const { return FAoMoverJogador; }
    void SetAoMoverJogador(TZunEventoMoverJogador e) { FAoMoverJogador = std::move(e); }
    const TZunEventoAviso& GetAoOcorrerAviso() const { return FAoOcorrerAviso; }
    void SetAoOcorrerAviso(TZunEventoAviso e) { FAoOcorrerAviso = std::move(e); }
    const TZunEventoSelecaoAtor& GetAoSelecionarAtor() const { return FAoSelecionarAtor; }
    void SetAoSelecionarAtor(TZunEventoSelecaoAtor e) { FAoSelecionarAtor = std::move(e); }
    const TZunEventoSelecaoObj& GetAoSelecionarObj() const { return FAoSelecionarObj; }
    void SetAoSelecionarObj(TZunEventoSelecaoObj e) { FAoSelecionarObj = std::move(e); }

    const std::string& GetDirAtores() const { return FDirAtores; }
    void SetDirAtores(std::string d) { FDirAtores = std::move(d); }
    const std::string& GetDirCenarios() const { return FDirCenarios; }
    void SetDirCenarios(std::string d) { FDirCenarios = std::move(d); }
    const std::string& GetDirObjetos() const { return FDirObjetos; }
    void SetDirObjetos(std::string d) { FDirObjetos = std::move(d); }
    const std::string& GetDirTexturas() const { return FDirTexturas; }
    void SetDirTexturas(std::string d) { FDirTexturas = std::move(d); }

    // The node light sources live under while free.
    scene::DummyCube* GetDummyMisc() const { return FDummyMisc; }

    // Luzes[i]: nil outside 0..7; writing is only done inside that range.
    TZunLuzBase* GetLuzes(int i) const { return i >= 0 && i < QuantidadeLuzes ? FLuzes[i] : nullptr; }
    void SetLuzes(int i, TZunLuzBase* luz)
    {
        if (i >= 0 && i < QuantidadeLuzes)
            FLuzes[i] = luz;
    }

    // A notice: reaches AoOcorrerAviso when assigned, else nothing happens.
    void Avisar(TZunClasse classe, const std::string& msg, std::uint32_t idErro);
    // An error: with AoOcorrerAviso assigned it becomes a notice and returns; without it
    // raises classeExcecao with "Erro (%d) na classe %s com a mensagem: %s".
    void AvisarErro(TZunClasse classe, const ExceptionClass& classeExcecao, const std::string& msg,
                    std::uint32_t idErro);

    // Virtual operations, in their fixed order.
    virtual scene::Cadencer* GetCadencer() = 0;
    virtual scene::Camera* GetCamera() = 0;
    virtual TZunCenarioBase* GetCenario() = 0;
    virtual TZunJogadorBase* GetJogador() = 0;
    virtual scene::MaterialLibrary* GetLightmapLib() = 0;
    virtual scene::MaterialLibrary* GetMatLib() = 0;
    virtual scene::Navigator* GetNavJogador() = 0;
    virtual scene::Navigator* GetNavCamera() = 0;
    virtual TZunOpcoesSkyDome GetOpcoesSkyDome() = 0;
    virtual scene::Scene* GetScene() = 0;
    virtual TZunTipoSkydome GetTipoSkyDome() = 0;
    virtual scene::UserInterface* GetUserInterface() = 0;
    virtual scene::SceneViewer* GetViewer() = 0;
    virtual void SetCadencer(scene::Cadencer* valor) = 0;
    virtual void SetCamera(scene::Camera* valor) = 0;
    virtual void SetLightmapLib(scene::MaterialLibrary* valor) = 0;
    virtual void SetMatLib(scene::MaterialLibrary* valor) = 0;
    virtual void SetNavJogador(scene::Navigator* valor) = 0;
    virtual void SetNavCamera(scene::Navigator* valor) = 0;
    virtual void SetOpcoesSkyDome(TZunOpcoesSkyDome valor) = 0;
    virtual void SetScene(scene::Scene* valor) = 0;
    virtual void SetTipoSkyDome(TZunTipoSkydome valor) = 0;
    virtual void SetUserInterface(scene::UserInterface* valor) = 0;
    virtual void SetViewer(scene::SceneViewer* valor) = 0;
    virtual TZunAtorBase* AdicionarAtor() = 0;
    virtual TZunDefAtorBase* AdicionarDefAtor() = 0;
    virtual TZunDefObjetoBase* AdicionarDefObjeto(std::uint8_t tipo) = 0;
    virtual TZunObjetoBase* AdicionarObjeto() = 0;
    virtual TZunDefAtorBase* AtribuirDefAtor(TZunAtorBase* ator, const std::string& arquivo) = 0;
    virtual TZunDefObjetoBase* AtribuirDefObjeto(TZunObjetoBase* objeto, const std::string& arquivo,
                                                 std::uint8_t tipo) = 0;
    virtual TZunDefAtorBase* DefAtorPorNumero(std::int16_t numero) = 0;
    virtual TZunDefObjetoBase* DefObjetoPorNumero(std::int16_t numero) = 0;
    virtual TZunDefObjetoBase* DefObjetoPorNome(const std::string& nome) = 0;
    virtual bool PertenceACena(scene::BaseSceneObject* no) = 0;
    virtual scene::Actor* CriarActor() = 0;
    virtual scene::Camera* CriarCamera() = 0;
    virtual scene::DummyCube* CriarDummyCube() = 0;
    virtual scene::FreeForm* CriarFreeFormCenario() = 0;
    virtual scene::FreeForm* CriarFreeFormDef() = 0;
    virtual scene::BaseSceneObject* CriarObjetoMisc(const scene::SceneObjectClass& classe) = 0;
    virtual scene::ProxyObject* CriarProxyObjeto() = 0;
    virtual scene::ProxyObject* CriarProxy() = 0;
    virtual scene::Sprite* CriarSpriteDef() = 0;
    virtual TZunAtorBase* ProximoAtor() = 0;
    virtual TZunDefAtorBase* ProximaDefAtor() = 0;
    virtual TZunDefObjetoBase* ProximaDefObjeto() = 0;
    virtual TZunObjetoBase* ProximoObjeto() = 0;
    virtual int QuantidadeDefAtores() = 0;
    virtual int QuantidadeDefObjetos() = 0;
    virtual int QuantidadeAtores() = 0;
    virtual int QuantidadeObjetos() = 0;
    virtual void ReiniciarIteracao() = 0;

protected:
    std::uint8_t FEstado = 0;
    TZunEventoFecharViewer FAoFecharFullViewer;
    TZunEventoMoverJogador FAoMoverJogador;
    TZunEventoAviso FAoOcorrerAviso;
    TZunEventoSelecaoObj FAoSelecionarObj;
    TZunEventoSelecaoAtor FAoSelecionarAtor;
    std::array<TZunLuzBase*, QuantidadeLuzes> FLuzes{};
    scene::DummyCube* FDummyMisc = nullptr;
    std::string FDirCenarios;
    std::string FDirObjetos;
    std::string FDirAtores;
    std::string FDirTexturas;
};

// ---------------------------------------------------------------------------
// Shared bases of content classes.

// Loads materials into the manager's shared library and tags each with its own number,
// so it can later remove exactly its own materials.
class TZunObjetoMaterial : public TZunClasseBase {
    ZUN_CLASSE(TZunObjetoMaterial, &TZunClasseBase::Classe())
public:
    explicit TZunObjetoMaterial(TZunGerenteBase* gerente);
    // Takes this owner's materials out of the shared library.
    ~TZunObjetoMaterial() override;

    std::uint32_t IdMaterial() const { return FIdMaterial; }
    const std::string& NomeMaterialPrincipal() const { return FNomeMaterial; }
    // The library material named FNomeMaterial; nil before the first tagged load.
    scene::LibMaterial* MaterialPrincipal();
    // Tags what a load has just added: every face group of malha, and the library's
    // materials from indiceInicial on.
    void MarcarMateriais(int indiceInicial, scene::FreeForm* malha);
    // Deletes every library material tagged with this owner's number. A name whose
    // first "|#" is not followed by a decimal number is not anyone's tag: it stays.
    void RemoverMateriais();
    // nome + "|#" + the owner's number in decimal.
    std::string NomeMarcado(const std::string& nome) const;

protected:
    std::uint32_t FIdMaterial;
    std::string FNomeMaterial;
};

// Base of placed objects and actors: each shows a shared model through its own node.
// Concrete classes call LiberarObjetoCena from their destructors, since a C++ base
// destructor cannot reach their ObjetoCena.
class TZunObjetoProxiado : public TZunClasseBase {
    ZUN_CLASSE(TZunObjetoProxiado, &TZunClasseBase::Classe())
public:
    using TZunClasseBase::TZunClasseBase;

    std::string FNome;
    std::int16_t FNumeroDef = 0;
    std::int16_t FNumero = 0;

    virtual scene::BaseSceneObject* GetObjetoCena() = 0;
    virtual void SetObjetoCena(scene::BaseSceneObject* valor) = 0;
    virtual bool PossuiObjetoCena() = 0;
    // The node's ray test: ray, point and normal in world coordinates. False while the
    // instance has no node in the scene.
    virtual bool IntersectaRaio(const TVector& inicio, const TVector& vetor, TVector* ponto,
                                TVector* normal);

    void ObterDirecao(TAffineVector& v);
    void ObterPosicao(TAffineVector& v);
    void ObterTopo(TAffineVector& v);
    float ObterRaio();
    void DefinirDirecao(const TAffineVector& v);
    void DefinirEscala(const TAffineVector& v);
    void DefinirPosicao(const TAffineVector& v);
    void DefinirTopo(const TAffineVector& v);

protected:
    // Frees the node when it still belongs to the scene, and forgets it either way.
    void LiberarObjetoCena();
};

// ---------------------------------------------------------------------------
// Abstract bases of the engine roles.

class TZunMapaBase : public TZunClasseBase {
    ZUN_CLASSE(TZunMapaBase, &TZunClasseBase::Classe())
public:
    using TZunClasseBase::TZunClasseBase;
};

class TZunCenarioBase : public TZunObjetoMaterial {
    ZUN_CLASSE(TZunCenarioBase, &TZunObjetoMaterial::Classe())
public:
    using TZunObjetoMaterial::TZunObjetoMaterial;

    virtual void GetEscala(TAffineVector& v) = 0;
    virtual scene::FreeForm* GetMalha() = 0;
    virtual std::string GetArquivo() = 0;
    virtual void SetEscala(const TAffineVector& v) = 0;
    virtual void SetMalha(scene::FreeForm* malha) = 0;
    virtual void SetArquivo(const std::string& arquivo) = 0;
    virtual void Carregar(const std::string& arquivo) = 0;
    virtual void Descarregar() = 0;
    virtual bool IntersectaRaio(const TVector& inicio, const TVector& vetor, TVector* ponto) = 0;
    virtual bool IntersectaEsfera(const TVector& inicio, const TVector& vetor, float distancia,
                                  float raio, TVector* ponto) = 0;
    virtual bool IntersectaCaixa(const TVector& posicao, const TAABB& caixa, const TMatrix& matrizObj,
                                 const TMatrix& matrizObjInv, TAffineVectorList* triangulos) = 0;
};

class TZunDefObjetoBase : public TZunObjetoMaterial {
    ZUN_CLASSE(TZunDefObjetoBase, &TZunObjetoMaterial::Classe())
public:
    using TZunObjetoMaterial::TZunObjetoMaterial;

    float FTempoAcumulado = 0.0f;
    float FVelocidade = 0.0f;
    std::int16_t FNumero = 0;
    std::string FNome;
    std::string FArquivo;
    std::int32_t FLarguraQuadro = 0;

    virtual void GetEscala(TAffineVector& v);
    virtual scene::BaseSceneObject* GetObjetoCena() = 0;
    virtual void SetEscala(const TAffineVector& v);
    virtual void SetObjetoCena(scene::BaseSceneObject* valor) = 0;
    virtual void CarregarModelo(const std::string& arquivo) = 0;
    // One step of the texture strip of the main material: at most one frame per call.
    virtual void AnimarTextura(double deltaTime);
    virtual bool IntersectaCaixa(const TAABB& caixa, const TMatrix& matrizObj, const TMatrix& matrizObjInv,
                                 TAffineVectorList* triangulos) = 0;
    virtual bool EhSprite() = 0;
};

class TZunObjetoBase : public TZunObjetoProxiado {
    ZUN_CLASSE(TZunObjetoBase, &TZunObjetoProxiado::Classe())
public:
    using TZunObjetoProxiado::TZunObjetoProxiado;

    virtual TZunDefObjetoBase* GetDefinicao() = 0;
    virtual void SetDefinicao(TZunDefObjetoBase* definicao) = 0;
    virtual void DefinirDefinicaoPorNome(const std::string& nome) = 0;
    virtual void CarregarDefinicao(const std::string& nome, const std::string& arquivo, std::uint8_t tipo) = 0;
    virtual void Mover(std::uint8_t eixo, float distancia) = 0;
    virtual void Rotacionar(std::uint8_t eixo, float angulo) = 0;
    virtual bool IntersectaCaixa(const TAABB& caixa, const TMatrix& matrizObj, const TMatrix& matrizObjInv,
                                 TAffineVectorList* triangulos) = 0;
};

class TZunAtorBase : public TZunObjetoProxiado {
    ZUN_CLASSE(TZunAtorBase, &TZunObjetoProxiado::Classe())
public:
    using TZunObjetoProxiado::TZunObjetoProxiado;

    virtual TZunDefAtorBase* GetDefinicao() = 0;
    virtual void SetDefinicao(TZunDefAtorBase* definicao) = 0;
};

class TZunDefAtorBase : public TZunObjetoMaterial {
    ZUN_CLASSE(TZunDefAtorBase, &TZunObjetoMaterial::Classe())
public:
    using TZunObjetoMaterial::TZunObjetoMaterial;

    virtual scene::Actor* GetActor() = 0;
    virtual void GetEscala(TAffineVector& v) = 0;
    virtual std::int16_t GetNumero() = 0;
    virtual std::string GetNome() = 0;
    virtual std::string GetNomeAnimacao(int indice) = 0;
    virtual std::string GetArquivo() = 0;
    virtual std::string GetArquivoAnimacao(int indice) = 0;
    virtual void SetEscala(const TAffineVector& v) = 0;
    virtual void SetNumero(std::int16_t numero) = 0;
    virtual void SetNome(const std::string& nome) = 0;
    virtual void SetNomeAnimacao(int indice, const std::string& nome) = 0;
    virtual void SetArquivo(const std::string& arquivo) = 0;
    virtual void SetArquivoAnimacao(int indice, const std::string& arquivo) = 0;
    virtual void AdicionarAnimacao(const std::string& nome, const std::string& arquivo) = 0;
    virtual void CarregarModelo(const std::string& arquivo) = 0;
    virtual void ProximaAnimacao(std::string& nome, std::string& arquivo) = 0;
    virtual void ReiniciarAnimacoes() = 0;
};

class TZunJogadorBase : public TZunClasseBase {
    ZUN_CLASSE(TZunJogadorBase, &TZunClasseBase::Classe())
public:
    using TZunClasseBase::TZunClasseBase;

    TZunEstadoPulo FEstadoPulo = epNormal;

    // Lateral unit vector: Direcao x Topo, normalised.
    void ObterLateral(TAffineVector& v);

    virtual TAABB GetCaixaColisao() = 0;
    virtual float GetAlturaCamera() = 0;
    virtual float GetValorReservado() = 0;
    virtual float GetGravidade() = 0;
    virtual TAffineVector GetDirecao() = 0;
    virtual scene::BaseSceneObject* GetCorpo() = 0;
    virtual std::int16_t GetCodigoReservado() = 0;
    virtual bool GetCameraExterna() = 0;
    virtual bool GetVistaTraseira() = 0;
    virtual bool GetMostrarEsfera() = 0;
    virtual std::string GetNome() = 0;
    virtual TAffineVector GetPosicao() = 0;
    virtual float GetRaio() = 0;
    virtual TAffineVector GetTopo() = 0;
    virtual float GetVelocidade() = 0;
    virtual void SetCaixaColisao(const TAABB& caixa) = 0;
    virtual void SetAlturaCamera(float valor) = 0;
    virtual void SetValorReservado(float valor) = 0;
    virtual void SetGravidade(float valor) = 0;
    virtual void SetDirecao(const TAffineVector& v) = 0;
    virtual void SetCodigoReservado(std::int16_t valor) = 0;
    virtual void SetCameraExterna(bool valor) = 0;
    virtual void SetVistaTraseira(bool valor) = 0;
    virtual void SetMostrarEsfera(bool valor) = 0;
    virtual void SetNome(const std::string& nome) = 0;
    virtual void SetPosicao(const TAffineVector& v) = 0;
    virtual void SetRaio(float valor) = 0;
    virtual void SetTopo(const TAffineVector& v) = 0;
    virtual void SetVelocidade(float valor) = 0;
    virtual void SoltarLuz(TZunLuzBase* luz) = 0;
    virtual void IrParaObjeto(TZunObjetoBase* objeto) = 0;
    virtual void PrenderLuz(TZunLuzBase* luz) = 0;
    virtual void Progredir(double deltaTime) = 0;
    virtual void Inicializar() = 0;
    virtual void TrazerObjeto(TZunObjetoBase* objeto) = 0;
};

class TZunLuzBase : public TZunClasseBase {
    ZUN_CLASSE(TZunLuzBase, &TZunClasseBase::Classe())
public:
    using TZunClasseBase::TZunClasseBase;

    virtual TColorVector GetAmbiente() = 0;
    virtual float GetAtenuacaoConstante() = 0;
    virtual float GetAtenuacaoLinear() = 0;
    virtual float GetAtenuacaoQuadratica() = 0;
    virtual TColorVector GetDifusa() = 0;
    virtual TAffineVector GetDirecao() = 0;
    virtual bool GetAcesa() = 0;
    virtual bool GetPresaAoJogador() = 0;
    virtual scene::LightSource* GetFonteLuz() = 0;
    virtual TAffineVector GetPosicao() = 0;
    virtual float GetAnguloSpot() = 0;
    virtual float GetExpoenteSpot() = 0;
    virtual scene::TLightStyle GetEstilo() = 0;
    virtual TAffineVector GetTopo() = 0;
    virtual void SetAmbiente(const TColorVector& cor) = 0;
    virtual void SetAtenuacaoConstante(float valor) = 0;
    virtual void SetAtenuacaoLinear(float valor) = 0;
    virtual void SetAtenuacaoQuadratica(float valor) = 0;
    virtual void SetDifusa(const TColorVector& cor) = 0;
    virtual void SetDirecao(const TAffineVector& v) = 0;
    virtual void SetAcesa(bool valor) = 0;
    virtual void SetPresaAoJogador(bool valor) = 0;
    virtual void SetFonteLuz(scene::LightSource* fonte) = 0;
    virtual void SetPosicao(const TAffineVector& v) = 0;
    virtual void SetAnguloSpot(float valor) = 0;
    virtual void SetExpoenteSpot(float valor) = 0;
    virtual void SetEstilo(scene::TLightStyle estilo) = 0;
    virtual void SetTopo(const TAffineVector& v) = 0;
    virtual void AplicarPadroes() = 0;
};
