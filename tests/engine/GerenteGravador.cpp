/*
 * Implements the recording doubles. Each setter the reader calls stores the value in a plain field
 * and appends a line such as "Jogador.Raio=2" to the owning GerenteGravador's Log, so a test can
 * check the exact sequence of calls. Every double reaches that log through Dono, which casts its
 * manager back to GerenteGravador, so these objects only work when built with one. The manager
 * owns every object it creates, builds its lights up front, makes the scene and player on first
 * request, and can route notices into the same Log.
 */
#include "GerenteGravador.h"

#include <cstdio>

// Each component uses %g, so (0,1,0) prints without trailing zeros and matches the literal strings
// in tests.
std::string Texto(const TAffineVector& v) { return Format("(%g,%g,%g)", v.x, v.y, v.z); }
std::string Texto(const TColorVector& c) { return Format("(%g,%g,%g,%g)", c.r, c.g, c.b, c.a); }
// A box prints as its min corner, a dash, then its max corner.
std::string Texto(const TAABB& c) { return Texto(c.min) + "-" + Texto(c.max); }

namespace {
std::string Num(float v) { return Format("%g", v); }
const char* NomeEstilo(scene::TLightStyle e)
{
    switch (e) {
    case scene::lsSpot: return "lsSpot";
    case scene::lsOmni: return "lsOmni";
    case scene::lsParallel: return "lsParallel";
    }
    // Reached only for a value outside the three named styles.
    return "?";
}
// Unchecked cast: the manager must really be a GerenteGravador, or the behaviour is undefined.
GerenteGravador& Dono(TZunGerenteBase* g) { return *static_cast<GerenteGravador*>(g); }
} // namespace

CenarioGravador::CenarioGravador(TZunGerenteBase* g) : TZunCenarioBase(g) {}
GerenteGravador& CenarioGravador::G() { return Dono(Gerente()); }
void CenarioGravador::SetEscala(const TAffineVector& v)
{
    Escala = v;
    G().Registrar("Cenario.Escala=" + Texto(v));
}
void CenarioGravador::Carregar(const std::string& arquivo)
{
    Arquivo = arquivo;
    G().Registrar("Cenario.Carregar(" + arquivo + ")");
}

void DefObjetoGravador::CarregarModelo(const std::string& arquivo)
{
    // Logs before the defaults below are applied, so the line shows the name and number exactly as
    // the reader set them.
    Dono(Gerente()).Registrar(Format("DefObjeto.CarregarModelo(%s) FNome=%s FNumero=%d", arquivo.c_str(),
                                     FNome.c_str(), FNumero));
    ModeloCarregado = true;
    FArquivo = arquivo;
    // A zero speed becomes 100 and a zero frame width becomes 256; values already set are kept.
    if (FVelocidade == 0.0f)
        FVelocidade = 100.0f;
    if (FLarguraQuadro == 0)
        FLarguraQuadro = 256;
}

void ObjetoGravador::SetDefinicao(TZunDefObjetoBase* d)
{
    Definicao = d;
    // A null definition gives number 0 and logs "nil" as its name.
    FNumeroDef = d ? d->FNumero : 0;
    Dono(Gerente()).Registrar("Objeto.Definicao=" + (d ? d->FNome : std::string("nil")) + " FNome=" + FNome);
}

GerenteGravador& DefAtorGravador::G() { return Dono(Gerente()); }
std::string DefAtorGravador::GetNomeAnimacao(int i)
{
    // Any index outside the list gives an empty string rather than reading past the end;
    // GetArquivoAnimacao below does the same.
    return i >= 0 && i < static_cast<int>(Animacoes.size()) ? Animacoes[i].first : "";
}
std::string DefAtorGravador::GetArquivoAnimacao(int i)
{
    return i >= 0 && i < static_cast<int>(Animacoes.size()) ? Animacoes[i].second : "";
}
void DefAtorGravador::SetNumero(std::int16_t n)
{
    Numero = n;
    G().Registrar(Format("DefAtor.Numero=%d", n));
}
void DefAtorGravador::SetNome(const std::string& n)
{
    Nome = n;
    G().Registrar("DefAtor.Nome=" + n);
}
void DefAtorGravador::AdicionarAnimacao(const std::string& nome, const std::string& arquivo)
{
    Animacoes.emplace_back(nome, arquivo);
    G().Registrar("DefAtor.AdicionarAnimacao(" + nome + "," + arquivo + ")");
}
void DefAtorGravador::CarregarModelo(const std::string& arquivo)
{
    Arquivo = arquivo;
    G().Registrar("DefAtor.CarregarModelo(" + arquivo + ")");
}

void AtorGravador::SetDefinicao(TZunDefAtorBase* d)
{
    Definicao = d;
    // Reads the number and name through the definition's virtual getters, so any TZunDefAtorBase
    // works here, not only the double.
    FNumeroDef = d ? d->GetNumero() : 0;
    Dono(Gerente()).Registrar("Ator.Definicao=" + (d ? d->GetNome() : std::string("nil")) + " FNome=" + FNome);
}

// Every player line starts with "Jogador.", which sets it apart from light and scene lines.
void JogadorGravador::Log(const std::string& s) { Dono(Gerente()).Registrar("Jogador." + s); }
void JogadorGravador::SetCaixaColisao(const TAABB& c)
{
    Caixa = c;
    Log("CaixaColisao=" + Texto(c));
}
void JogadorGravador::SetAlturaCamera(float v)
{
    AlturaCamera = v;
    Log("AlturaCamera=" + Num(v));
}
void JogadorGravador::SetValorReservado(float v)
{
    ValorReservado = v;
    Log("ValorReservado=" + Num(v));
}
void JogadorGravador::SetGravidade(float v)
{
    Gravidade = v;
    Log("Gravidade=" + Num(v));
}
void JogadorGravador::SetDirecao(const TAffineVector& v)
{
    Direcao = v;
    Log("Direcao=" + Texto(v));
}
void JogadorGravador::SetCodigoReservado(std::int16_t v)
{
    CodigoReservado = v;
    Log(Format("CodigoReservado=%d", v));
}
void JogadorGravador::SetCameraExterna(bool v)
{
    CameraExterna = v;
    // A bool goes through %d, so it logs as 1 or 0.
    Log(Format("CameraExterna=%d", v));
}
void JogadorGravador::SetVistaTraseira(bool v)
{
    VistaTraseira = v;
    Log(Format("VistaTraseira=%d", v));
}
void JogadorGravador::SetNome(const std::string& v)
{
    Nome = v;
    Log("Nome=" + v);
}
void JogadorGravador::SetPosicao(const TAffineVector& v)
{
    Posicao = v;
    Log("Posicao=" + Texto(v));
}
void JogadorGravador::SetRaio(float v)
{
    Raio = v;
    Log("Raio=" + Num(v));
}
void JogadorGravador::SetTopo(const TAffineVector& v)
{
    Topo = v;
    Log("Topo=" + Texto(v));
}
void JogadorGravador::SetVelocidade(float v)
{
    Velocidade = v;
    Log("Velocidade=" + Num(v));
}
void JogadorGravador::Inicializar()
{
    // Writes the fields directly rather than through the setters, so only the single "Inicializar"
    // line is logged, not one line per value.
    Velocidade = 10.0f;
    Caixa = {TAffineVector(-1.0f), TAffineVector(1.0f)};
    FEstadoPulo = epNormal;
    Log("Inicializar");
}

// Prefixes the light's index, for example "Luz3.Acesa=1", so lines from different lights can be
// told apart.
void LuzGravador::Log(const std::string& s) { Dono(Gerente()).Registrar(Format("Luz%d.", Indice) + s); }
void LuzGravador::SetAmbiente(const TColorVector& c)
{
    Ambiente = c;
    Log("Ambiente=" + Texto(c));
}
void LuzGravador::SetAtenuacaoConstante(float v)
{
    AtC = v;
    Log("AtenuacaoConstante=" + Num(v));
}
void LuzGravador::SetAtenuacaoLinear(float v)
{
    AtL = v;
    Log("AtenuacaoLinear=" + Num(v));
}
void LuzGravador::SetAtenuacaoQuadratica(float v)
{
    AtQ = v;
    Log("AtenuacaoQuadratica=" + Num(v));
}
void LuzGravador::SetDifusa(const TColorVector& c)
{
    Difusa = c;
    Log("Difusa=" + Texto(c));
}
void LuzGravador::SetDirecao(const TAffineVector& v)
{
    Direcao = v;
    Log("Direcao=" + Texto(v));
}
void LuzGravador::SetAcesa(bool v)
{
    Acesa = v;
    Log(Format("Acesa=%d", v));
}
void LuzGravador::SetPosicao(const TAffineVector& v)
{
    Posicao = v;
    Log("Posicao=" + Texto(v));
}
void LuzGravador::SetAnguloSpot(float v)
{
    Angulo = v;
    Log("AnguloSpot=" + Num(v));
}
void LuzGravador::SetExpoenteSpot(float v)
{
    Expoente = v;
    Log("ExpoenteSpot=" + Num(v));
}
void LuzGravador::SetEstilo(scene::TLightStyle e)
{
    Estilo = e;
    Log(std::string("Estilo=") + NomeEstilo(e));
}

GerenteGravador::GerenteGravador(bool comHandler) : TZunGerenteBase(nullptr)
{
    for (int i = 0; i < QuantidadeLuzes; ++i) {
        Luzes.push_back(std::make_unique<LuzGravador>(this));
        // Indice is set before the light is handed to SetLuzes, so its log lines carry the right
        // index from the start; SetLuzes receives only the raw pointer, and Luzes keeps ownership.
        Luzes.back()->Indice = i;
        SetLuzes(i, Luzes.back().get());
    }
    if (comHandler)
        SetAoOcorrerAviso([this](TZunClasse classe, const std::string& msg, std::uint32_t id) {
            const std::string s = Format("%u %s %s", id, classe ? classe->Nome : "nil", msg.c_str());
            Avisos.push_back(s);
            Log.push_back("aviso " + s);
        });
}

GerenteGravador::~GerenteGravador() = default;

TZunCenarioBase* GerenteGravador::GetCenario()
{
    // Created on the first request and reused afterwards, so the reader and the test see the same
    // scene.
    if (!Cenario)
        Cenario = std::make_unique<CenarioGravador>(this);
    return Cenario.get();
}

TZunJogadorBase* GerenteGravador::GetJogador()
{
    if (!Jogador)
        Jogador = std::make_unique<JogadorGravador>(this);
    return Jogador.get();
}

void GerenteGravador::SetOpcoesSkyDome(TZunOpcoesSkyDome v)
{
    OpcoesSky = v;
    Registrar(Format("OpcoesSkyDome=%u", v));
}

void GerenteGravador::SetTipoSkyDome(TZunTipoSkydome v)
{
    TipoSky = v;
    Registrar(Format("TipoSkyDome=%u", v));
}

TZunAtorBase* GerenteGravador::AdicionarAtor()
{
    // Logs before creating, so this line comes before anything the new actor logs.
    Registrar("AdicionarAtor");
    Atores.push_back(std::make_unique<AtorGravador>(this));
    return Atores.back().get();
}

TZunDefAtorBase* GerenteGravador::AdicionarDefAtor()
{
    Registrar("AdicionarDefAtor");
    DefAtores.push_back(std::make_unique<DefAtorGravador>(this));
    return DefAtores.back().get();
}

TZunDefObjetoBase* GerenteGravador::AdicionarDefObjeto(std::uint8_t tipo)
{
    Registrar(Format("AdicionarDefObjeto(%u)", tipo));
    DefObjetos.push_back(std::make_unique<DefObjetoGravador>(this));
    // Tipo is set after construction; EhSprite reads it, so tipo 1 gives a sprite definition.
    DefObjetos.back()->Tipo = tipo;
    return DefObjetos.back().get();
}

TZunObjetoBase* GerenteGravador::AdicionarObjeto()
{
    Registrar("AdicionarObjeto");
    Objetos.push_back(std::make_unique<ObjetoGravador>(this));
    return Objetos.back().get();
}

TZunDefAtorBase* GerenteGravador::DefAtorPorNumero(std::int16_t numero)
{
    // Linear search that returns the first match; later duplicates are never returned, and an
    // unknown number gives nullptr.
    for (auto& d : DefAtores)
        if (d->Numero == numero)
            return d.get();
    return nullptr;
}

TZunDefObjetoBase* GerenteGravador::DefObjetoPorNumero(std::int16_t numero)
{
    for (auto& d : DefObjetos)
        if (d->FNumero == numero)
            return d.get();
    return nullptr;
}
