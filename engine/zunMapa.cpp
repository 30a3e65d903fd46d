/*
 * Loads a map file record by record. After a first header that must be of the header kind, each
 * record's header is read, its body is converted into a memory buffer, and the body is dispatched
 * by kind to a reader that decodes it and applies it through the manager. Loading stops at the end
 * record, or with error 110 when the file runs out first. Errors go to the manager with an id; a
 * record whose body fails to decode is reported with its kind and file position and skipped, and
 * loading goes on.
 */
#include "zunMapa.h"

#include "Cp1252.h"
#include "Streams.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty names, status errors such as a missing path, and directories all count as absent.
bool ArquivoExiste(const std::string& nome)
{
    if (nome.empty())
        return false;
    std::error_code ec;
    const fs::file_status st = fs::status(nome, ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

// Texts arrive in the file's code page; the engine speaks UTF-8.
std::string Texto(const std::string& bytes) { return Cp1252ToUtf8(bytes); }

// A counted text ends at its first zero byte.
std::string TextoContado(const std::string& bytes) { return Texto(bytes.substr(0, bytes.find('\0'))); }

// Map colours carry no alpha; it is set to 0.
TColorVector Cor(const TAffineVector& rgb) { return {rgb.x, rgb.y, rgb.z, 0.0f}; }

} // namespace

void TZunMapa::Erro(std::uint32_t id, const std::string& msg)
{
    Gerente()->AvisarErro(&Classe(), ExceptionClassOf<EZunErroMapa>(), msg, id);
}

// The kind's name falls back to desconhecido when empty; the position is the offset where the
// record's header began.
void TZunMapa::RegistroInvalido(const std::string& problema)
{
    const char* nome = NomeTipoRegistro(FTipoRegistro);
    Erro(IdRegistroInvalido,
         Format("Registro %s (tipo %d) inválido na posição %llu do arquivo %s: %s", *nome ? nome : "desconhecido",
                FTipoRegistro, static_cast<unsigned long long>(FPosicaoRegistro), FArquivo.c_str(),
                problema.c_str()));
}

void TZunMapa::Carregar(const std::string& arquivo)
{
    TZunGerenteBase* gerente = Gerente();
    if (!ArquivoExiste(arquivo)) {
        Erro(108, "Arquivo " + arquivo + " não encontrado");
        return;
    }

    // The map's folder becomes current so the names inside it resolve there; the map
    // itself is opened by its full path, which the change would otherwise break for a
    // name relative to the old directory.
    std::error_code ec;
    // Made absolute before the directory changes; if that fails the path is empty and the name is
    // used as given. Errors of either call are otherwise ignored, leaving the old directory
    // current.
    const fs::path caminho = fs::absolute(arquivo, ec);
    // A bare file name has no folder, so the directory stays as it is.
    const fs::path pasta = fs::path(arquivo).parent_path();
    if (!pasta.empty())
        fs::current_path(pasta, ec);

    gerente->Avisar(&Classe(), "Carregando mapa " + arquivo, 116);

    FArquivo = arquivo;
    bool completo = false;
    {
        // Declared so that they are released file first, then buffer, then converter.
        TZunConversorMapa conversor(gerente);
        MemoryStream buffer;
        FileStream arq(caminho.empty() ? arquivo : caminho.string());

        std::uint8_t bytes[TZunCabecalhoRegistro::TamanhoEmDisco] = {};
        // A short file leaves the remaining bytes zero before decoding.
        arq.Read(bytes, sizeof bytes);
        TZunCabecalhoRegistro cabecalho = TZunCabecalhoRegistro::Decodificar(bytes);
        if (cabecalho.Tipo != trCabecalho) {
            Erro(109, "Arquivo inválido (cabeçalho inicial diferente de zero)");
            // Returning from inside the block releases the stream objects and leaves completo
            // false, so no summary is printed.
            return;
        }

        const std::string corrompido = "Arquivo corrompido (provavelmente devido à erro no processo de gravação)";
        while (cabecalho.Tipo != trFim) {
            // Recorded before the header is read, so messages point at the record's start.
            FPosicaoRegistro = arq.Position();
            std::uint8_t cab[TZunCabecalhoRegistro::TamanhoEmDisco] = {};
            // A header cut short by the end of the file means the end record is missing.
            if (arq.Read(cab, sizeof cab) != sizeof cab) {
                Erro(110, corrompido);
                return;
            }
            cabecalho = TZunCabecalhoRegistro::Decodificar(cab);
            FTipoRegistro = cabecalho.Tipo;

            // Every record's body, the end record's included, passes through the converter before
            // the kind is acted on.
            conversor.Converter(arq, cabecalho, buffer);
            if (cabecalho.Tipo == trFim)
                break;
            Despachar(cabecalho, buffer);
            // Cleared so the next record's body starts empty.
            buffer.Clear();

            // A non-end record that finishes exactly at the end of the file means the end record
            // is missing.
            if (arq.Position() == arq.Size()) {
                Erro(110, corrompido);
                return;
            }
        }
        completo = true;
    }

    if (completo) {
        gerente->Avisar(&Classe(), "Arquivo carregado", 116);
        // Counts as the manager holds them after the load.
        gerente->Avisar(&Classe(), "     >DefAtores: " + std::to_string(gerente->QuantidadeDefAtores()), 116);
        gerente->Avisar(&Classe(), "     >DefObjetos: " + std::to_string(gerente->QuantidadeDefObjetos()), 116);
        gerente->Avisar(&Classe(), "     >Atores: " + std::to_string(gerente->QuantidadeAtores()), 116);
        gerente->Avisar(&Classe(), "     >Objetos: " + std::to_string(gerente->QuantidadeObjetos()), 116);
    }
}

void TZunMapa::Despachar(const TZunCabecalhoRegistro& cabecalho, const MemoryStream& buffer)
{
    const TZunCorpo corpo(buffer.Data().data(), buffer.Data().size());
    try {
        switch (cabecalho.Tipo) {
        case trCenario: LerCenario(corpo); break;
        case trEscalaCenario: LerEscalaCenario(corpo); break;
        case trDefObjeto: LerDefObjeto(corpo); break;
        case trObjeto: LerObjeto(corpo); break;
        case trDefAtor: LerDefAtor(corpo); break;
        case trAtor: LerAtor(corpo); break;
        case trJogador: LerJogador(corpo); break;
        case trLuz: LerLuz(corpo); break;
        case trCeu: LerCeu(corpo); break;
        case trCaixaJogador: LerCaixaJogador(corpo); break;
        default: break; // kind 0 and unrecognised kinds: the body is already consumed
        }
    } catch (const ECorpoInvalido& e) {
        // Raised only while decoding, before the record has changed anything.
        RegistroInvalido(e.Message());
    }
}

void TZunMapa::LerCenario(TZunCorpo corpo)
{
    const std::string arquivo = TextoContado(DecodificarCenario(corpo));
    Gerente()->GetCenario()->Carregar(arquivo);
}

void TZunMapa::LerEscalaCenario(TZunCorpo corpo)
{
    const TAffineVector escala = DecodificarEscalaCenario(corpo);
    Gerente()->GetCenario()->SetEscala(escala);
}

void TZunMapa::LerDefObjeto(TZunCorpo corpo)
{
    const TZunRegDefObjeto r = DecodificarDefObjeto(corpo);
    const std::string nome = Texto(r.Nome);
    const std::string arquivo = TextoContado(r.Arquivo);
    TZunGerenteBase* gerente = Gerente();

    // A blank model name only warns; the definition is still created and CarregarModelo is called
    // with the empty name.
    if (arquivo.empty())
        gerente->Avisar(&Classe(), "Arquivo modelo do DefObjeto " + nome + " está em branco", 101);

    // Only mesh (0) and sprite (1) definitions exist; another type creates nothing.
    auto criar = [&]() -> TZunDefObjetoBase* {
        // Another type is reported as an invalid record and nothing of it is created; the callers
        // then return before setting any field.
        if (r.Tipo <= 1)
            return gerente->AdicionarDefObjeto(r.Tipo);
        RegistroInvalido(Format("tipo de definição %d desconhecido (0 malha, 1 sprite)", r.Tipo));
        return nullptr;
    };

    TZunDefObjetoBase* def = nullptr;
    // The folder and the name are joined by plain concatenation.
    if (arquivo.empty() || ArquivoExiste(gerente->GetDirObjetos() + arquivo)) {
        def = criar();
        if (!def)
            return;
        def->FNome = nome;
        def->CarregarModelo(arquivo);
    } else {
        // A missing model file is an error, but the definition is still created without a model,
        // so objects naming its number still find it.
        Erro(102, "Erro ao carregar defObj " + nome + ". Arquivo de modelo não existe");
        def = criar();
        if (!def)
            return;
    }
    // Applied in both branches; on the first the name was already set before loading the model.
    def->FNumero = r.Numero;
    def->FNome = nome;
    def->FLarguraQuadro = r.LarguraQuadro;
    def->FVelocidade = r.Velocidade;
}

void TZunMapa::LerObjeto(TZunCorpo corpo)
{
    const TZunRegObjeto r = DecodificarObjeto(corpo);
    const std::string nome = Texto(r.Nome);
    TZunGerenteBase* gerente = Gerente();

    TZunDefObjetoBase* def = gerente->DefObjetoPorNumero(r.Definicao);
    // An unknown definition number skips the object with error 103; nothing is added.
    if (!def) {
        Erro(103, Format("Erro ao carregar objeto %d:%s (definição %d não encontrada)", r.Numero, nome.c_str(),
                         static_cast<std::uint16_t>(r.Definicao)));
        return;
    }
    TZunObjetoBase* obj = gerente->AdicionarObjeto();
    obj->FNome = nome;
    obj->SetDefinicao(def);
    // The record's number is narrowed to 16 bits.
    obj->FNumero = static_cast<std::int16_t>(r.Numero);
    obj->DefinirEscala(r.Escala);
    obj->DefinirDirecao(r.Direcao);
    obj->DefinirTopo(r.Topo);
    obj->DefinirPosicao(r.Posicao);
}

void TZunMapa::LerDefAtor(TZunCorpo corpo)
{
    const TZunRegDefAtor r = DecodificarDefAtor(corpo);
    const std::string nome = Texto(r.Nome);
    const std::string arquivo = TextoContado(r.Arquivo);
    TZunGerenteBase* gerente = Gerente();

    if (arquivo.empty())
        gerente->Avisar(&Classe(), "Arquivo de modelo do DefAtor " + nome + " está em branco", 104);

    TZunDefAtorBase* def = nullptr;
    // Same shape as object definitions, without a type check: a missing file gives error 105 with
    // the joined path, and the definition is still created.
    if (arquivo.empty() || ArquivoExiste(gerente->GetDirAtores() + arquivo)) {
        def = gerente->AdicionarDefAtor();
        def->CarregarModelo(arquivo);
    } else {
        Erro(105, "Arquivo de modelo do DefAtor " + nome + " (" + gerente->GetDirAtores() + arquivo + ") não existe");
        def = gerente->AdicionarDefAtor();
    }
    def->SetNome(nome);
    def->SetNumero(r.Numero);
    // Each animation's file name stops at its first zero byte; its name is converted whole.
    for (const TZunRegAnimacao& a : r.Animacoes)
        def->AdicionarAnimacao(Texto(a.Nome), TextoContado(a.Arquivo));
}

void TZunMapa::LerAtor(TZunCorpo corpo)
{
    const TZunRegObjeto r = DecodificarObjeto(corpo);
    const std::string nome = Texto(r.Nome);
    TZunGerenteBase* gerente = Gerente();

    TZunDefAtorBase* def = gerente->DefAtorPorNumero(r.Definicao);
    // As for objects, with error 107.
    if (!def) {
        Erro(107, Format("Erro ao carregar ator %d:%s (definição %d não encontrada)", r.Numero, nome.c_str(),
                         static_cast<std::uint16_t>(r.Definicao)));
        return;
    }
    TZunAtorBase* ator = gerente->AdicionarAtor();
    ator->SetDefinicao(def);
    ator->FNome = nome;
    ator->FNumero = static_cast<std::int16_t>(r.Numero);
    ator->DefinirEscala(r.Escala);
    ator->DefinirDirecao(r.Direcao);
    ator->DefinirTopo(r.Topo);
    ator->DefinirPosicao(r.Posicao);
}

void TZunMapa::LerJogador(TZunCorpo corpo)
{
    const TZunRegJogador r = DecodificarJogador(corpo);
    TZunJogadorBase* jogador = Gerente()->GetJogador();
    jogador->SetAlturaCamera(r.AlturaCamera);
    jogador->SetDirecao(r.Direcao);
    jogador->SetCodigoReservado(r.CodigoReservado);
    jogador->SetPosicao(r.Posicao);
    jogador->SetTopo(r.Topo);
    jogador->SetValorReservado(r.ValorReservado);
    jogador->SetGravidade(r.Gravidade);
    jogador->SetRaio(r.Raio);
    jogador->SetCameraExterna(r.CameraExterna != 0);
    jogador->SetVistaTraseira(r.VistaTraseira != 0);
    jogador->SetNome(Texto(r.Nome));
    jogador->SetVelocidade(r.Velocidade);
    // Called last, so it runs with every field of the record in place.
    jogador->Inicializar();
}

void TZunMapa::LerLuz(TZunCorpo corpo)
{
    const TZunRegLuz r = DecodificarLuz(corpo);
    // Lights are addressed by index; an index with no light skips the record.
    TZunLuzBase* luz = Gerente()->GetLuzes(r.Indice);
    if (!luz)
        return;
    luz->SetAmbiente(Cor(r.Ambiente));
    luz->SetDifusa(Cor(r.Difusa));
    luz->SetAtenuacaoConstante(r.AtenuacaoConstante);
    luz->SetAtenuacaoLinear(r.AtenuacaoLinear);
    luz->SetAtenuacaoQuadratica(r.AtenuacaoQuadratica);
    luz->SetAnguloSpot(r.AnguloSpot);
    luz->SetExpoenteSpot(r.ExpoenteSpot);
    // 0, 1 and 2 select omni, spot and parallel; any other value keeps the light's current style.
    switch (r.Estilo) {
    case 0: luz->SetEstilo(scene::lsOmni); break;
    case 1: luz->SetEstilo(scene::lsSpot); break;
    case 2: luz->SetEstilo(scene::lsParallel); break;
    default: break;
    }
    luz->SetAcesa(r.Acesa != 0);
    luz->SetPosicao(r.Posicao);
    luz->SetDirecao(r.Direcao);
}

void TZunMapa::LerCeu(TZunCorpo corpo)
{
    const TZunRegCeu r = DecodificarCeu(corpo);
    TZunGerenteBase* gerente = Gerente();
    // Types above tsdNoite are ignored; a record only ever adds the stars flag, never clears it.
    if (r.Tipo <= tsdNoite)
        gerente->SetTipoSkyDome(static_cast<TZunTipoSkydome>(r.Tipo));
    if (r.Estrelas != 0)
        gerente->SetOpcoesSkyDome(gerente->GetOpcoesSkyDome() | ZunOpcao(osdEstrelas));
}

void TZunMapa::LerCaixaJogador(TZunCorpo corpo)
{
    const TAABB caixa = DecodificarCaixaJogador(corpo);
    // Replaces the player's collision box.
    Gerente()->GetJogador()->SetCaixaColisao(caixa);
}
