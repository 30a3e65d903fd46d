// A recording double of the manager for reader tests: it implements the abstract bases
// with plain instances and writes every call the reader makes, and every notice, into
// one log so tests can check both what happened and in what order.
#pragma once

#include "ProxyObject.h"
#include "zunClasses.h"

#include <memory>
#include <string>
#include <vector>

// Declared ahead because the doubles' private G() returns a reference to it before its definition.
class GerenteGravador;

// Formatting helpers shared with the tests, so expected strings have the same shape as the log
// lines.
std::string Texto(const TAffineVector& v);
std::string Texto(const TColorVector& c);
std::string Texto(const TAABB& c);

// Scene double: keeps the scale and file name, logs SetEscala and Carregar, has no mesh, and
// reports no hit for rays, spheres or boxes, so collision code sees open space.
class CenarioGravador : public TZunCenarioBase {
    ZUN_CLASSE(CenarioGravador, &TZunCenarioBase::Classe())
public:
    explicit CenarioGravador(TZunGerenteBase* g);
    // Scale starts at 1 on every axis.
    TAffineVector Escala{1.0f};
    std::string Arquivo;

    void GetEscala(TAffineVector& v) override { v = Escala; }
    scene::FreeForm* GetMalha() override { return nullptr; }
    std::string GetArquivo() override { return Arquivo; }
    void SetEscala(const TAffineVector& v) override;
    void SetMalha(scene::FreeForm*) override {}
    // Unlike Carregar, setting the file name directly is not logged.
    void SetArquivo(const std::string& a) override { Arquivo = a; }
    void Carregar(const std::string& arquivo) override;
    void Descarregar() override {}
    bool IntersectaRaio(const TVector&, const TVector&, TVector*) override { return false; }
    bool IntersectaEsfera(const TVector&, const TVector&, float, float, TVector*) override { return false; }
    bool IntersectaCaixa(const TVector&, const TAABB&, const TMatrix&, const TMatrix&, TAffineVectorList*) override
    {
        return false;
    }

private:
    GerenteGravador& G();
};

// Object definition double: holds the type given to AdicionarDefObjeto and whether a model was
// loaded.
class DefObjetoGravador : public TZunDefObjetoBase {
    ZUN_CLASSE(DefObjetoGravador, &TZunDefObjetoBase::Classe())
public:
    explicit DefObjetoGravador(TZunGerenteBase* g) : TZunDefObjetoBase(g) {}
    std::uint8_t Tipo = 0;
    bool ModeloCarregado = false;
    // A real node, so GetObjetoCena never returns null to callers that attach things to it.
    scene::DummyCube No;

    scene::BaseSceneObject* GetObjetoCena() override { return &No; }
    void SetObjetoCena(scene::BaseSceneObject*) override {}
    // Logs the call with the fields set so far, then puts in the loader's defaults.
    void CarregarModelo(const std::string& arquivo) override;
    bool IntersectaCaixa(const TAABB&, const TMatrix&, const TMatrix&, TAffineVectorList*) override { return false; }
    // Type 1 is the only type treated as a sprite.
    bool EhSprite() override { return Tipo == 1; }
};

// Placed-object double: keeps the definition it was given and a proxy node for its pose.
class ObjetoGravador : public TZunObjetoBase {
    ZUN_CLASSE(ObjetoGravador, &TZunObjetoBase::Classe())
public:
    explicit ObjetoGravador(TZunGerenteBase* g) : TZunObjetoBase(g) {}
    TZunDefObjetoBase* Definicao = nullptr;
    scene::ProxyObject No;

    scene::BaseSceneObject* GetObjetoCena() override { return &No; }
    void SetObjetoCena(scene::BaseSceneObject*) override {}
    // Reports no scene object even though GetObjetoCena returns its node.
    bool PossuiObjetoCena() override { return false; }
    TZunDefObjetoBase* GetDefinicao() override { return Definicao; }
    void SetDefinicao(TZunDefObjetoBase* d) override;
    // Lookup and loading by name are ignored, so only SetDefinicao links a definition.
    void DefinirDefinicaoPorNome(const std::string&) override {}
    void CarregarDefinicao(const std::string&, const std::string&, std::uint8_t) override {}
    // Movement and rotation do nothing, so the pose changes only through explicit setters.
    void Mover(std::uint8_t, float) override {}
    void Rotacionar(std::uint8_t, float) override {}
    bool IntersectaCaixa(const TAABB&, const TMatrix&, const TMatrix&, TAffineVectorList*) override { return false; }
};

// Actor definition double: a number, a name, a model file and an ordered list of (name, file)
// animation pairs.
class DefAtorGravador : public TZunDefAtorBase {
    ZUN_CLASSE(DefAtorGravador, &TZunDefAtorBase::Classe())
public:
    explicit DefAtorGravador(TZunGerenteBase* g) : TZunDefAtorBase(g) {}
    std::int16_t Numero = 0;
    std::string Nome, Arquivo;
    // Filled only by AdicionarAnimacao, in call order; the SetNomeAnimacao and SetArquivoAnimacao
    // setters ignore their input.
    std::vector<std::pair<std::string, std::string>> Animacoes;

    scene::Actor* GetActor() override { return nullptr; }
    // Scale is fixed at 1 and SetEscala is ignored.
    void GetEscala(TAffineVector& v) override { v = TAffineVector(1.0f); }
    std::int16_t GetNumero() override { return Numero; }
    std::string GetNome() override { return Nome; }
    std::string GetNomeAnimacao(int i) override;
    std::string GetArquivo() override { return Arquivo; }
    std::string GetArquivoAnimacao(int i) override;
    void SetEscala(const TAffineVector&) override {}
    void SetNumero(std::int16_t n) override;
    void SetNome(const std::string& n) override;
    void SetNomeAnimacao(int, const std::string&) override {}
    void SetArquivo(const std::string& a) override { Arquivo = a; }
    void SetArquivoAnimacao(int, const std::string&) override {}
    void AdicionarAnimacao(const std::string& nome, const std::string& arquivo) override;
    void CarregarModelo(const std::string& arquivo) override;
    // Always hands back two empty strings, as if the list were exhausted.
    void ProximaAnimacao(std::string& nome, std::string& arquivo) override { nome.clear(), arquivo.clear(); }
    void ReiniciarAnimacoes() override {}

private:
    GerenteGravador& G();
};

// Actor double: stores its definition and logs it; its node is a proxy, like the placed object's.
class AtorGravador : public TZunAtorBase {
    ZUN_CLASSE(AtorGravador, &TZunAtorBase::Classe())
public:
    explicit AtorGravador(TZunGerenteBase* g) : TZunAtorBase(g) {}
    TZunDefAtorBase* Definicao = nullptr;
    scene::ProxyObject No;

    scene::BaseSceneObject* GetObjetoCena() override { return &No; }
    void SetObjetoCena(scene::BaseSceneObject*) override {}
    bool PossuiObjetoCena() override { return false; }
    TZunDefAtorBase* GetDefinicao() override { return Definicao; }
    void SetDefinicao(TZunDefAtorBase* d) override;
};

// Player double: every property is a public field a test can read or preset, and every logging
// setter writes a "Jogador." line; SetMostrarEsfera is the only setter that stores without
// logging.
class JogadorGravador : public TZunJogadorBase {
    ZUN_CLASSE(JogadorGravador, &TZunJogadorBase::Classe())
public:
    explicit JogadorGravador(TZunGerenteBase* g) : TZunJogadorBase(g) {}
    TAABB Caixa;
    // All zero until the reader sets them or Inicializar puts in the speed.
    float AlturaCamera = 0, ValorReservado = 0, Gravidade = 0, Raio = 0, Velocidade = 0;
    // Direction defaults to +Z and up to +Y, so a lateral vector can be computed from the start.
    TAffineVector Direcao{0, 0, 1}, Posicao{0.0f}, Topo{0, 1, 0};
    std::int16_t CodigoReservado = 0;
    bool CameraExterna = false, VistaTraseira = false, MostrarEsfera = false;
    std::string Nome;

    TAABB GetCaixaColisao() override { return Caixa; }
    float GetAlturaCamera() override { return AlturaCamera; }
    float GetValorReservado() override { return ValorReservado; }
    float GetGravidade() override { return Gravidade; }
    TAffineVector GetDirecao() override { return Direcao; }
    scene::BaseSceneObject* GetCorpo() override { return nullptr; }
    std::int16_t GetCodigoReservado() override { return CodigoReservado; }
    bool GetCameraExterna() override { return CameraExterna; }
    bool GetVistaTraseira() override { return VistaTraseira; }
    bool GetMostrarEsfera() override { return MostrarEsfera; }
    std::string GetNome() override { return Nome; }
    TAffineVector GetPosicao() override { return Posicao; }
    float GetRaio() override { return Raio; }
    TAffineVector GetTopo() override { return Topo; }
    float GetVelocidade() override { return Velocidade; }
    void SetCaixaColisao(const TAABB& c) override;
    void SetAlturaCamera(float v) override;
    void SetValorReservado(float v) override;
    void SetGravidade(float v) override;
    void SetDirecao(const TAffineVector& v) override;
    void SetCodigoReservado(std::int16_t v) override;
    void SetCameraExterna(bool v) override;
    void SetVistaTraseira(bool v) override;
    void SetMostrarEsfera(bool v) override { MostrarEsfera = v; }
    void SetNome(const std::string& v) override;
    void SetPosicao(const TAffineVector& v) override;
    void SetRaio(float v) override;
    void SetTopo(const TAffineVector& v) override;
    void SetVelocidade(float v) override;
    void SoltarLuz(TZunLuzBase*) override {}
    void IrParaObjeto(TZunObjetoBase*) override {}
    void PrenderLuz(TZunLuzBase*) override {}
    // Time steps do nothing, so fields change only through the calls the reader makes.
    void Progredir(double) override {}
    // Puts back the speed and the collision box, as the player does.
    void Inicializar() override;
    void TrazerObjeto(TZunObjetoBase*) override {}

private:
    void Log(const std::string& s);
};

// Light double: keeps each property in a field and logs its setters under "Luz<Indice>.", except
// SetPresaAoJogador, SetTopo and SetFonteLuz, which store silently or do nothing.
class LuzGravador : public TZunLuzBase {
    ZUN_CLASSE(LuzGravador, &TZunLuzBase::Classe())
public:
    explicit LuzGravador(TZunGerenteBase* g) : TZunLuzBase(g) {}
    // Set by the manager when it builds its lights; stays 0 for a light made elsewhere.
    int Indice = 0;
    TColorVector Ambiente{0, 0, 0, 1}, Difusa{1, 1, 1, 1};
    // Constant attenuation 1, linear and quadratic 0, and a spot angle of 180.
    float AtC = 1, AtL = 0, AtQ = 0, Angulo = 180, Expoente = 0;
    TAffineVector Direcao{0, 0, 1}, Posicao{0.0f}, Topo{0, 1, 0};
    bool Acesa = false, Presa = false;
    scene::TLightStyle Estilo = scene::lsSpot;

    TColorVector GetAmbiente() override { return Ambiente; }
    float GetAtenuacaoConstante() override { return AtC; }
    float GetAtenuacaoLinear() override { return AtL; }
    float GetAtenuacaoQuadratica() override { return AtQ; }
    TColorVector GetDifusa() override { return Difusa; }
    TAffineVector GetDirecao() override { return Direcao; }
    bool GetAcesa() override { return Acesa; }
    bool GetPresaAoJogador() override { return Presa; }
    // No real light source exists, so callers get null here.
    scene::LightSource* GetFonteLuz() override { return nullptr; }
    TAffineVector GetPosicao() override { return Posicao; }
    float GetAnguloSpot() override { return Angulo; }
    float GetExpoenteSpot() override { return Expoente; }
    scene::TLightStyle GetEstilo() override { return Estilo; }
    TAffineVector GetTopo() override { return Topo; }
    void SetAmbiente(const TColorVector& c) override;
    void SetAtenuacaoConstante(float v) override;
    void SetAtenuacaoLinear(float v) override;
    void SetAtenuacaoQuadratica(float v) override;
    void SetDifusa(const TColorVector& c) override;
    void SetDirecao(const TAffineVector& v) override;
    void SetAcesa(bool v) override;
    void SetPresaAoJogador(bool v) override { Presa = v; }
    void SetFonteLuz(scene::LightSource*) override {}
    void SetPosicao(const TAffineVector& v) override;
    void SetAnguloSpot(float v) override;
    void SetExpoenteSpot(float v) override;
    void SetEstilo(scene::TLightStyle e) override;
    void SetTopo(const TAffineVector& v) override { Topo = v; }
    // Applying defaults does nothing, so the field values stay as set.
    void AplicarPadroes() override {}

private:
    void Log(const std::string& s);
};

// Manager double: owns every object it creates, answers the count queries from its vectors, and
// returns null for every scene service, factory and iterator.
class GerenteGravador : public TZunGerenteBase {
    ZUN_CLASSE(GerenteGravador, &TZunGerenteBase::Classe())
public:
    // With comHandler, AoOcorrerAviso records every notice into the log.
    explicit GerenteGravador(bool comHandler = true);
    ~GerenteGravador() override;

    // Every recorded call and, with the handler, every notice, in the order they happened.
    std::vector<std::string> Log;
    // Only the notices, as "<id> <class> <text>".
    std::vector<std::string> Avisos;

    // Each list owns its objects on the heap, so the pointers handed to the reader stay valid as
    // the vectors grow.
    std::vector<std::unique_ptr<DefObjetoGravador>> DefObjetos;
    std::vector<std::unique_ptr<ObjetoGravador>> Objetos;
    std::vector<std::unique_ptr<DefAtorGravador>> DefAtores;
    std::vector<std::unique_ptr<AtorGravador>> Atores;
    std::unique_ptr<CenarioGravador> Cenario;
    std::unique_ptr<JogadorGravador> Jogador;
    std::vector<std::unique_ptr<LuzGravador>> Luzes;
    // The sky type starts as tsdNenhum and its options as 0 until the reader sets them.
    TZunTipoSkydome TipoSky = tsdNenhum;
    TZunOpcoesSkyDome OpcoesSky = 0;

    // Plain append used by every double; the line is neither filtered nor reformatted.
    void Registrar(const std::string& s) { Log.push_back(s); }

    scene::Cadencer* GetCadencer() override { return nullptr; }
    scene::Camera* GetCamera() override { return nullptr; }
    TZunCenarioBase* GetCenario() override;
    TZunJogadorBase* GetJogador() override;
    scene::MaterialLibrary* GetLightmapLib() override { return nullptr; }
    scene::MaterialLibrary* GetMatLib() override { return nullptr; }
    scene::Navigator* GetNavJogador() override { return nullptr; }
    scene::Navigator* GetNavCamera() override { return nullptr; }
    TZunOpcoesSkyDome GetOpcoesSkyDome() override { return OpcoesSky; }
    scene::Scene* GetScene() override { return nullptr; }
    TZunTipoSkydome GetTipoSkyDome() override { return TipoSky; }
    scene::UserInterface* GetUserInterface() override { return nullptr; }
    scene::SceneViewer* GetViewer() override { return nullptr; }
    void SetCadencer(scene::Cadencer*) override {}
    void SetCamera(scene::Camera*) override {}
    void SetLightmapLib(scene::MaterialLibrary*) override {}
    void SetMatLib(scene::MaterialLibrary*) override {}
    void SetNavJogador(scene::Navigator*) override {}
    void SetNavCamera(scene::Navigator*) override {}
    void SetOpcoesSkyDome(TZunOpcoesSkyDome v) override;
    void SetScene(scene::Scene*) override {}
    void SetTipoSkyDome(TZunTipoSkydome v) override;
    void SetUserInterface(scene::UserInterface*) override {}
    void SetViewer(scene::SceneViewer*) override {}
    TZunAtorBase* AdicionarAtor() override;
    TZunDefAtorBase* AdicionarDefAtor() override;
    TZunDefObjetoBase* AdicionarDefObjeto(std::uint8_t tipo) override;
    TZunObjetoBase* AdicionarObjeto() override;
    // Assignment by name is not modelled and returns null.
    TZunDefAtorBase* AtribuirDefAtor(TZunAtorBase*, const std::string&) override { return nullptr; }
    TZunDefObjetoBase* AtribuirDefObjeto(TZunObjetoBase*, const std::string&, std::uint8_t) override
    {
        return nullptr;
    }
    // The first definition with the number, as the manager finds them.
    TZunDefAtorBase* DefAtorPorNumero(std::int16_t numero) override;
    TZunDefObjetoBase* DefObjetoPorNumero(std::int16_t numero) override;
    // Lookup by name returns null for any name, unlike lookup by number.
    TZunDefObjetoBase* DefObjetoPorNome(const std::string&) override { return nullptr; }
    bool PertenceACena(scene::BaseSceneObject*) override { return false; }
    scene::Actor* CriarActor() override { return nullptr; }
    scene::Camera* CriarCamera() override { return nullptr; }
    scene::DummyCube* CriarDummyCube() override { return nullptr; }
    scene::FreeForm* CriarFreeFormCenario() override { return nullptr; }
    scene::FreeForm* CriarFreeFormDef() override { return nullptr; }
    scene::BaseSceneObject* CriarObjetoMisc(const scene::SceneObjectClass&) override { return nullptr; }
    scene::ProxyObject* CriarProxyObjeto() override { return nullptr; }
    scene::ProxyObject* CriarProxy() override { return nullptr; }
    scene::Sprite* CriarSpriteDef() override { return nullptr; }
    // Iteration yields nothing even when objects exist, while the Quantidade counts below report
    // the real sizes.
    TZunAtorBase* ProximoAtor() override { return nullptr; }
    TZunDefAtorBase* ProximaDefAtor() override { return nullptr; }
    TZunDefObjetoBase* ProximaDefObjeto() override { return nullptr; }
    TZunObjetoBase* ProximoObjeto() override { return nullptr; }
    // Counts come from the owning vectors, so each matching Adicionar call raises its count by
    // one.
    int QuantidadeDefAtores() override { return static_cast<int>(DefAtores.size()); }
    int QuantidadeDefObjetos() override { return static_cast<int>(DefObjetos.size()); }
    int QuantidadeAtores() override { return static_cast<int>(Atores.size()); }
    int QuantidadeObjetos() override { return static_cast<int>(Objetos.size()); }
    void ReiniciarIteracao() override {}
};
