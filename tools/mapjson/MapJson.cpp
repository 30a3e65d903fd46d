/*
 * Converts map files between their binary record layout and a JSON document, in both directions.
 * Build takes a document with a header byte, a list of records and optional trailing hex, and
 * writes a 12-byte file header. For each record it then writes a 12-byte header (kind in byte 0,
 * size as 32-bit little-endian in bytes 4 to 7, version as 16-bit in bytes 8 and 9) and a body,
 * which is either encoded from named fields through the zunMapaRegistros codecs or copied from a
 * "hex" string. Campos records which keys were read, so any key left unread fails the build. Dump
 * walks the records up to kind 255 and turns each body into named fields, adding "size" when the
 * body's length differs from what those fields encode back to. On malformed input Dump returns
 * what it read plus an "error" entry, and Build refuses any document that has one.
 */
#include "MapJson.h"

#include "Cp1252.h"
#include "zunMapaRegistros.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace zunmap {

using nlohmann::json;

namespace {

constexpr std::size_t kCabecalho = 12; // file header and every record header
// Dump stops after the record of this kind.
constexpr std::uint8_t kFim = 255;

// Kinds whose body the reader never decodes (the file header kind and the end record).
bool CorpoIgnorado(std::uint8_t tipo)
{
    return tipo == 0 || tipo == kFim;
}

bool TipoConhecido(std::uint8_t tipo)
{
    // A kind counts as known when NomeTipoRegistro gives it a non-empty name.
    return NomeTipoRegistro(tipo)[0] != '\0';
}

std::string NomeDoTipo(std::uint8_t tipo)
{
    // Unknown kinds appear in messages by number, as "tipo N".
    return TipoConhecido(tipo) ? NomeTipoRegistro(tipo) : Format("tipo %u", unsigned{tipo});
}

std::uint32_t BitsDe(float f)
{
    // memcpy reinterprets the four bytes, avoiding the undefined behaviour of a pointer cast
    // between float and integer.
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatDe(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string Hex(std::span<const std::uint8_t> bytes)
{
    // Two lowercase digits per byte, high nibble first: the byte 0x3A gives "3a".
    static constexpr char kDigitos[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        s += kDigitos[b >> 4];
        s += kDigitos[b & 15];
    }
    return s;
}

int ValorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a character that is not a hex digit; Bytes reports it.
    return -1;
}

// ---------------------------------------------------------------------------------------
// JSON -> bytes

// The keys of one JSON object, read by name; whatever is never asked for is an unknown
// field, so a misspelt name cannot silently become a zero.
class Campos {
public:
    // onde and prefixo only shape error messages, so a nested field's error reads like "…, campo
    // \"Animacoes[0].Nome\": …".
    Campos(const json& obj, std::string onde, std::string prefixo = {})
        : FObj(obj), FOnde(std::move(onde)), FPrefixo(std::move(prefixo))
    {
    }

    [[noreturn]] void Falhar(const std::string& campo, const std::string& problema) const
    {
        throw EMapJson(FOnde + ", campo \"" + FPrefixo + campo + "\": " + problema);
    }

    const json* Pegar(const char* nome)
    {
        // Only a key that is present gets marked as used. Tem does not mark a key, so a key only
        // tested with Tem is still reported by Concluir.
        const auto it = FObj.find(nome);
        if (it == FObj.end())
            return nullptr;
        FUsados.insert(nome);
        return &*it;
    }

    bool Tem(const char* nome) const { return FObj.contains(nome); }

    // A missing key gives 0. Booleans are accepted only when flag is set, and a JSON float such as
    // 2.0 is rejected because it is not an integer.
    std::int64_t Inteiro(const char* nome, std::int64_t minimo, std::int64_t maximo, bool flag = false)
    {
        const json* j = Pegar(nome);
        if (!j)
            return 0;
        if (flag && j->is_boolean())
            return j->get<bool>() ? 1 : 0;
        // An unsigned value is never negative, so only the maximum needs checking.
        if (j->is_number_unsigned()) {
            const auto u = j->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(maximo))
                Falhar(nome, Format("valor %llu fora do intervalo %lld..%lld", static_cast<unsigned long long>(u),
                                    static_cast<long long>(minimo), static_cast<long long>(maximo)));
            return static_cast<std::int64_t>(u);
        }
        if (j->is_number_integer()) {
            const auto v = j->get<std::int64_t>();
            if (v < minimo || v > maximo)
                Falhar(nome, Format("valor %lld fora do intervalo %lld..%lld", static_cast<long long>(v),
                                    static_cast<long long>(minimo), static_cast<long long>(maximo)));
            return v;
        }
        // Falhar never returns, so no value follows it.
        Falhar(nome, flag ? "esperado um número inteiro ou true/false" : "esperado um número inteiro");
    }

    template <class T>
    T Int(const char* nome)
    {
        // The bounds come from T, so 70000 for a uint16_t fails instead of wrapping around.
        return static_cast<T>(
            Inteiro(nome, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }

    // Takes true/false or an integer from 0 to 255.
    std::uint8_t Flag(const char* nome) { return static_cast<std::uint8_t>(Inteiro(nome, 0, 255, true)); }

    float Real(const char* nome)
    {
        const json* j = Pegar(nome);
        return j ? RealDe(*j, nome) : 0.0f;
    }

    TAffineVector Vetor(const char* nome)
    {
        // A missing vector is all zeros; a present one needs exactly three entries, each read by
        // RealDe.
        const json* j = Pegar(nome);
        if (!j)
            return TAffineVector{0.0f};
        if (!j->is_array() || j->size() != 3)
            Falhar(nome, "esperada uma lista de três números");
        return {RealDe((*j)[0], nome), RealDe((*j)[1], nome), RealDe((*j)[2], nome)};
    }

    // A text in the file's code page; maximo bounds its length in bytes there.
    std::string Texto(const char* nome, std::size_t maximo)
    {
        const json* j = Pegar(nome);
        if (!j)
            return {};
        if (!j->is_string())
            Falhar(nome, "esperado um texto");
        std::string bytes;
        // The text is converted before the length check, so the limit counts Windows-1252 bytes:
        // "Ângela" is 6 bytes there but 7 in UTF-8.
        if (!Utf8ToCp1252(j->get_ref<const std::string&>(), bytes))
            Falhar(nome, "o texto tem um caractere que o Windows-1252 não tem");
        if (bytes.size() > maximo)
            Falhar(nome, Format("texto de %zu caracteres; o campo cabe %zu", bytes.size(), maximo));
        return bytes;
    }

    TZunBytes Bytes(const char* nome)
    {
        const json* j = Pegar(nome);
        if (!j)
            return {};
        if (!j->is_string())
            Falhar(nome, "esperado um texto de dígitos hexadecimais");
        TZunBytes out;
        int alto = -1;
        // Whitespace may sit anywhere, even between the two digits of a byte; digits pair up high
        // then low, so "0A 1b" gives 0x0A, 0x1B.
        for (const char c : j->get_ref<const std::string&>()) {
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r')
                continue;
            const int v = ValorHex(c);
            if (v < 0)
                Falhar(nome, Format("'%c' não é um dígito hexadecimal", c));
            if (alto < 0) {
                alto = v;
            } else {
                out.push_back(static_cast<std::uint8_t>(alto << 4 | v));
                alto = -1;
            }
        }
        // A digit left over means half a byte.
        if (alto >= 0)
            Falhar(nome, "número ímpar de dígitos hexadecimais");
        return out;
    }

    // Raises on the first key nobody asked for.
    void Concluir(const char* problema = "campo desconhecido")
    {
        // The key is reported under its own name, with the prefix in front.
        for (auto it = FObj.begin(); it != FObj.end(); ++it)
            if (!FUsados.contains(it.key()))
                Falhar(it.key(), problema);
    }

private:
    float RealDe(const json& j, const char* nome) const
    {
        if (j.is_string()) {
            // The IEEE bits, the one way to write a non-finite value.
            const std::string& s = j.get_ref<const std::string&>();
            std::uint32_t bits = 0;
            // from_chars in base 16 does not take the "0x" itself, so the prefix is checked by
            // hand and skipped; at most 8 digits fit in 32 bits.
            bool valido = s.size() > 2 && s.size() <= 10 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
            if (valido) {
                const char* fim = s.data() + s.size();
                const auto [p, ec] = std::from_chars(s.data() + 2, fim, bits, 16);
                // p == fim rejects anything after the digits, such as "0x1g".
                valido = ec == std::errc() && p == fim;
            }
            if (!valido)
                Falhar(nome, "\"" + s + "\" não são os bits de um float (\"0x\" e até 8 dígitos hexadecimais)");
            return FloatDe(bits);
        }
        if (!j.is_number())
            Falhar(nome, "esperado um número");
        const double d = j.get<double>();
        // Anything that would round to infinity is out of range; up to there it rounds to FLT_MAX.
        const double limite = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        // Written as !(… < limite) so that a NaN, for which every comparison is false, is also
        // rejected.
        if (!(std::fabs(d) < limite))
            Falhar(nome, Format("%g não cabe num float de 32 bits", d));
        return static_cast<float>(d);
    }

    // A reference: the json object must outlive this Campos.
    const json& FObj;
    std::string FOnde;
    std::string FPrefixo;
    std::set<std::string, std::less<>> FUsados;
};

std::uint8_t TipoDoRegistro(Campos& c)
{
    // The kind is given either as a name, looked up across all 256 codes, or as a raw number from
    // 0 to 255, which also lets unknown kinds through.
    const json* k = c.Pegar("kind");
    if (!k)
        c.Falhar("kind", "falta o tipo do registro");
    if (k->is_string()) {
        const std::string& nome = k->get_ref<const std::string&>();
        for (unsigned t = 0; t <= 255; ++t)
            if (nome == NomeTipoRegistro(static_cast<std::uint8_t>(t)))
                return static_cast<std::uint8_t>(t);
        c.Falhar("kind", "tipo \"" + nome + "\" desconhecido");
    }
    return static_cast<std::uint8_t>(c.Inteiro("kind", 0, 255));
}

TZunRegObjeto LerObjeto(Campos& c)
{
    // Every field is optional here: missing numbers and vectors become zero, and a missing name
    // becomes an empty string.
    TZunRegObjeto r;
    r.Numero = c.Int<std::uint16_t>("Numero");
    r.Definicao = c.Int<std::int16_t>("Definicao");
    r.Nome = c.Texto("Nome", zunLayout::TextoNome);
    r.Escala = c.Vetor("Escala");
    r.Direcao = c.Vetor("Direcao");
    r.Topo = c.Vetor("Topo");
    r.Posicao = c.Vetor("Posicao");
    return r;
}

TZunRegDefAtor LerDefAtor(Campos& c, const std::string& onde)
{
    TZunRegDefAtor r;
    r.Numero = c.Int<std::int16_t>("Numero");
    r.Nome = c.Texto("Nome", zunLayout::TextoNome);
    // Arquivo is limited to 0xFFFF bytes.
    r.Arquivo = c.Texto("Arquivo", 0xFFFF);
    // Each animation is read with its own Campos and prefix, so an unknown key inside it fails as
    // "Animacoes[i].key"; at most 255 animations are allowed.
    if (const json* lista = c.Pegar("Animacoes")) {
        if (!lista->is_array())
            c.Falhar("Animacoes", "esperada uma lista de animações");
        if (lista->size() > 255)
            c.Falhar("Animacoes", Format("%zu animações; o máximo é 255", lista->size()));
        for (std::size_t i = 0; i < lista->size(); ++i) {
            const std::string prefixo = Format("Animacoes[%zu].", i);
            const json& a = (*lista)[i];
            if (!a.is_object())
                c.Falhar(Format("Animacoes[%zu]", i), "esperado um objeto com \"Nome\" e \"Arquivo\"");
            Campos ca(a, onde, prefixo);
            TZunRegAnimacao anim;
            anim.Nome = ca.Texto("Nome", zunLayout::TextoNome);
            anim.Arquivo = ca.Texto("Arquivo", 0xFFFF);
            ca.Concluir();
            r.Animacoes.push_back(std::move(anim));
        }
    }
    return r;
}

// The body a record's fields encode (empty for kinds without fields).
TZunBytes CorpoDosCampos(std::uint8_t tipo, std::int16_t versao, Campos& c, const std::string& onde)
{
    // Free-form texts are bounded only by the 32-bit size field of the record header.
    const std::size_t semLimite = std::numeric_limits<std::uint32_t>::max();
    switch (tipo) {
    case 1:
        return CodificarCenario(c.Texto("Arquivo", semLimite));
    case 2:
        return CodificarEscalaCenario(c.Vetor("Escala"));
    case 3: {
        const bool versao1 = versao == 1;
        TZunRegDefObjeto r;
        r.Numero = c.Int<std::int16_t>("Numero");
        r.Nome = c.Texto("Nome", zunLayout::TextoNomeDef);
        r.LarguraQuadro = c.Int<std::int32_t>("LarguraQuadro");
        r.Velocidade = c.Real("Velocidade");
        // Version-1 definitions have no Tipo, so a Tipo given with version 1 fails instead of
        // being dropped silently.
        if (versao1 && c.Tem("Tipo"))
            c.Falhar("Tipo", "a versão 1 de trDefObjeto não tem o tipo da definição");
        r.Tipo = c.Int<std::uint8_t>("Tipo");
        r.Arquivo = c.Texto("Arquivo", semLimite);
        return CodificarDefObjeto(r, versao1);
    }
    // Kinds 4 and 6 share the object layout.
    case 4:
    case 6:
        return CodificarObjeto(LerObjeto(c));
    case 5:
        return CodificarDefAtor(LerDefAtor(c, onde));
    case 7: {
        TZunRegJogador r;
        r.Nome = c.Texto("Nome", zunLayout::TextoNome);
        r.CodigoReservado = c.Int<std::int16_t>("CodigoReservado");
        r.CameraExterna = c.Flag("CameraExterna");
        r.VistaTraseira = c.Flag("VistaTraseira");
        r.Posicao = c.Vetor("Posicao");
        r.Direcao = c.Vetor("Direcao");
        r.Topo = c.Vetor("Topo");
        r.AlturaCamera = c.Real("AlturaCamera");
        r.Velocidade = c.Real("Velocidade");
        r.ValorReservado = c.Real("ValorReservado");
        r.Gravidade = c.Real("Gravidade");
        r.Raio = c.Real("Raio");
        return CodificarJogador(r);
    }
    case 8: {
        TZunRegLuz r;
        r.Indice = c.Int<std::uint8_t>("Indice");
        r.Estilo = c.Int<std::uint8_t>("Estilo");
        r.AnguloSpot = c.Real("AnguloSpot");
        r.ExpoenteSpot = c.Real("ExpoenteSpot");
        r.AtenuacaoConstante = c.Real("AtenuacaoConstante");
        r.AtenuacaoLinear = c.Real("AtenuacaoLinear");
        r.AtenuacaoQuadratica = c.Real("AtenuacaoQuadratica");
        r.Difusa = c.Vetor("Difusa");
        r.Ambiente = c.Vetor("Ambiente");
        r.Acesa = c.Flag("Acesa");
        r.Posicao = c.Vetor("Posicao");
        r.Direcao = c.Vetor("Direcao");
        return CodificarLuz(r);
    }
    case 9: {
        TZunRegCeu r;
        r.Tipo = c.Int<std::uint8_t>("Tipo");
        r.Estrelas = c.Flag("Estrelas");
        return CodificarCeu(r);
    }
    case 10: {
        TAABB caixa;
        caixa.min = c.Vetor("Minimo");
        caixa.max = c.Vetor("Maximo");
        return CodificarCaixaJogador(caixa);
    }
    // Kinds without fields (0, 255 and unknown ones) get an empty body; any field besides kind,
    // version and size then fails in Concluir.
    default:
        return {};
    }
}

void EscreverCabecalho(TZunBytes& out, std::uint8_t tipo, std::uint32_t tamanho, std::int16_t versao)
{
    // Bytes 1 to 3, 10 and 11 stay zero. Sizes are little-endian: 300 is written as 2c 01 00 00.
    std::uint8_t h[kCabecalho] = {};
    h[0] = tipo;
    for (int i = 0; i < 4; ++i)
        h[4 + i] = static_cast<std::uint8_t>(tamanho >> (8 * i));
    // The version goes through uint16_t, so -1 is written as ff ff.
    const auto v = static_cast<std::uint16_t>(versao);
    h[8] = static_cast<std::uint8_t>(v);
    h[9] = static_cast<std::uint8_t>(v >> 8);
    out.insert(out.end(), h, h + kCabecalho);
}

void EscreverRegistro(TZunBytes& out, const json& rec, std::size_t indice)
{
    if (!rec.is_object())
        throw EMapJson(Format("registro %zu: esperado um objeto", indice));
    // pre only finds the kind, so its messages carry the index alone; c repeats the lookup with
    // the kind's name in onde and marks "kind" as used before Concluir.
    Campos pre(rec, Format("registro %zu", indice));
    const std::uint8_t tipo = TipoDoRegistro(pre);

    const std::string onde = Format("registro %zu (%s)", indice, NomeDoTipo(tipo).c_str());
    Campos c(rec, onde);
    c.Pegar("kind");
    // When the record gives no version, kinds 1 and 3 default to 2 and every other kind to 0.
    const std::int16_t versaoPadrao = (tipo == 1 || tipo == 3) ? 2 : 0;
    const std::int16_t versao = c.Tem("version") ? c.Int<std::int16_t>("version") : versaoPadrao;
    // Int returns 0 for a missing key, so temTamanho tells an absent size from an explicit 0.
    const bool temTamanho = c.Tem("size");
    const auto tamanho = c.Int<std::uint32_t>("size");

    TZunBytes corpo;
    if (c.Tem("hex")) {
        corpo = c.Bytes("hex");
        // hex gives the raw body, so any field other than kind, version and size fails with a
        // message pointing at hex.
        c.Concluir("campo junto com \"hex\", que já dá o corpo inteiro");
    } else {
        try {
            corpo = CorpoDosCampos(tipo, versao, c, onde);
        } catch (const ECorpoInvalido& e) {
            // Codec rejections are rethrown with the record's index and kind in front.
            throw EMapJson(onde + ": " + e.Message());
        }
        c.Concluir();
    }
    if (corpo.size() > std::numeric_limits<std::uint32_t>::max())
        throw EMapJson(onde + Format(": corpo de %zu bytes; o máximo é 4294967295", corpo.size()));
    if (temTamanho) {
        if (tamanho < corpo.size())
            c.Falhar("size", Format("%u é menor que os %zu bytes do corpo", tamanho, corpo.size()));
        // size pads the body with zeros: fields encoding 40 bytes with size 48 get 8 zero bytes; a
        // size below the body length fails. This is the counterpart of the "size" that Dump
        // writes.
        corpo.resize(tamanho, 0);
    }
    EscreverCabecalho(out, tipo, static_cast<std::uint32_t>(corpo.size()), versao);
    out.insert(out.end(), corpo.begin(), corpo.end());
}

// ---------------------------------------------------------------------------------------
// bytes -> JSON

// A float as the shortest decimal that reads back to the same bits; non-finite values as
// their bits.
json JsonReal(float f)
{
    // Non-finite values are written as "0x…" bit strings, which RealDe reads back.
    if (!std::isfinite(f))
        return Format("0x%08x", BitsDe(f));
    char buf[64];
    // to_chars without a precision gives the shortest decimal that reads back as this float.
    const auto fim = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0.0;
    std::from_chars(buf, fim, d);
    // Reading that decimal as a double and narrowing could round twice; keep the float's
    // exact value when it does.
    if (BitsDe(static_cast<float>(d)) != BitsDe(f))
        d = static_cast<double>(f);
    return d;
}

json JsonVetor(const TAffineVector& v)
{
    // Uses JsonReal for each component, so Build's Vetor reads the same bits back.
    return json::array({JsonReal(v.x), JsonReal(v.y), JsonReal(v.z)});
}

json JsonTexto(const std::string& bytes)
{
    // Map texts are Windows-1252 bytes; JSON carries them as UTF-8.
    return Cp1252ToUtf8(bytes);
}

void JsonObjeto(json& r, const TZunRegObjeto& o)
{
    r["Numero"] = o.Numero;
    r["Definicao"] = o.Definicao;
    r["Nome"] = JsonTexto(o.Nome);
    r["Escala"] = JsonVetor(o.Escala);
    r["Direcao"] = JsonVetor(o.Direcao);
    r["Topo"] = JsonVetor(o.Topo);
    r["Posicao"] = JsonVetor(o.Posicao);
}

// The JSON of one record; raises ECorpoInvalido when the codec rejects the body.
json JsonRegistro(std::uint8_t tipo, std::int16_t versao, TZunCorpo corpo)
{
    json r = json::object();
    // An unknown kind stays a number, which TipoDoRegistro accepts back.
    if (TipoConhecido(tipo))
        r["kind"] = NomeTipoRegistro(tipo);
    else
        r["kind"] = tipo;
    r["version"] = versao;

    // What the decoded fields encode back to: any body bytes past it go unread.
    TZunBytes recodificado;
    switch (tipo) {
    case 1: {
        const std::string arquivo = DecodificarCenario(corpo);
        r["Arquivo"] = JsonTexto(arquivo);
        recodificado = CodificarCenario(arquivo);
        break;
    }
    case 2: {
        const TAffineVector escala = DecodificarEscalaCenario(corpo);
        r["Escala"] = JsonVetor(escala);
        recodificado = CodificarEscalaCenario(escala);
        break;
    }
    case 3: {
        const bool versao1 = versao == 1;
        const TZunRegDefObjeto d = DecodificarDefObjeto(corpo, versao1);
        r["Numero"] = d.Numero;
        r["Nome"] = JsonTexto(d.Nome);
        r["LarguraQuadro"] = d.LarguraQuadro;
        r["Velocidade"] = JsonReal(d.Velocidade);
        // Tipo is left out for version 1, matching Build's refusal of it there.
        if (!versao1)
            r["Tipo"] = d.Tipo;
        r["Arquivo"] = JsonTexto(d.Arquivo);
        recodificado = CodificarDefObjeto(d, versao1);
        break;
    }
    case 4:
    case 6: {
        const TZunRegObjeto o = DecodificarObjeto(corpo);
        JsonObjeto(r, o);
        recodificado = CodificarObjeto(o);
        break;
    }
    case 5: {
        const TZunRegDefAtor d = DecodificarDefAtor(corpo);
        r["Numero"] = d.Numero;
        r["Nome"] = JsonTexto(d.Nome);
        r["Arquivo"] = JsonTexto(d.Arquivo);
        json animacoes = json::array();
        for (const TZunRegAnimacao& a : d.Animacoes)
            animacoes.push_back({{"Nome", JsonTexto(a.Nome)}, {"Arquivo", JsonTexto(a.Arquivo)}});
        r["Animacoes"] = std::move(animacoes);
        recodificado = CodificarDefAtor(d);
        break;
    }
    case 7: {
        const TZunRegJogador j = DecodificarJogador(corpo);
        r["Nome"] = JsonTexto(j.Nome);
        r["CodigoReservado"] = j.CodigoReservado;
        r["CameraExterna"] = j.CameraExterna;
        r["VistaTraseira"] = j.VistaTraseira;
        r["Posicao"] = JsonVetor(j.Posicao);
        r["Direcao"] = JsonVetor(j.Direcao);
        r["Topo"] = JsonVetor(j.Topo);
        r["AlturaCamera"] = JsonReal(j.AlturaCamera);
        r["Velocidade"] = JsonReal(j.Velocidade);
        r["ValorReservado"] = JsonReal(j.ValorReservado);
        r["Gravidade"] = JsonReal(j.Gravidade);
        r["Raio"] = JsonReal(j.Raio);
        recodificado = CodificarJogador(j);
        break;
    }
    case 8: {
        const TZunRegLuz l = DecodificarLuz(corpo);
        r["Indice"] = l.Indice;
        r["Estilo"] = l.Estilo;
        r["AnguloSpot"] = JsonReal(l.AnguloSpot);
        r["ExpoenteSpot"] = JsonReal(l.ExpoenteSpot);
        r["AtenuacaoConstante"] = JsonReal(l.AtenuacaoConstante);
        r["AtenuacaoLinear"] = JsonReal(l.AtenuacaoLinear);
        r["AtenuacaoQuadratica"] = JsonReal(l.AtenuacaoQuadratica);
        r["Difusa"] = JsonVetor(l.Difusa);
        r["Ambiente"] = JsonVetor(l.Ambiente);
        r["Acesa"] = l.Acesa;
        r["Posicao"] = JsonVetor(l.Posicao);
        r["Direcao"] = JsonVetor(l.Direcao);
        recodificado = CodificarLuz(l);
        break;
    }
    case 9: {
        const TZunRegCeu c = DecodificarCeu(corpo);
        r["Tipo"] = c.Tipo;
        r["Estrelas"] = c.Estrelas;
        recodificado = CodificarCeu(c);
        break;
    }
    case 10: {
        const TAABB caixa = DecodificarCaixaJogador(corpo);
        r["Minimo"] = JsonVetor(caixa.min);
        r["Maximo"] = JsonVetor(caixa.max);
        recodificado = CodificarCaixaJogador(caixa);
        break;
    }
    default:
        // For kinds 0 and 255 recodificado stays empty, so a non-empty body shows only as "size".
        if (!CorpoIgnorado(tipo)) {
            // Unknown kinds are skipped by the reader but kept whole here.
            r["hex"] = Hex(corpo);
            recodificado.assign(corpo.begin(), corpo.end());
        }
        break;
    }
    // Whenever the lengths differ, "size" keeps the body's real length.
    if (corpo.size() != recodificado.size())
        r["size"] = corpo.size();
    return r;
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t off)
{
    // Little-endian; callers have already checked that off + 3 lies inside the span.
    return static_cast<std::uint32_t>(b[off]) | static_cast<std::uint32_t>(b[off + 1]) << 8 |
           static_cast<std::uint32_t>(b[off + 2]) << 16 | static_cast<std::uint32_t>(b[off + 3]) << 24;
}

std::int16_t I16(std::span<const std::uint8_t> b, std::size_t off)
{
    // Goes through uint16_t so that the bytes ff ff become -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[off] | b[off + 1] << 8));
}

} // namespace

std::vector<std::uint8_t> Build(const json& src)
{
    // Every document field is read and checked before any byte is written.
    if (!src.is_object())
        throw EMapJson("documento: esperado um objeto com \"records\"");
    Campos doc(src, "documento");
    // A missing header becomes 0, the only first byte Dump accepts.
    const auto cabecalho = doc.Int<std::uint8_t>("header");
    const json* registros = doc.Pegar("records");
    if (!registros)
        doc.Falhar("records", "falta a lista de registros");
    if (!registros->is_array())
        doc.Falhar("records", "esperada uma lista de registros");
    const TZunBytes resto = doc.Bytes("trailing");
    if (doc.Tem("error"))
        doc.Falhar("error", "é o dump de um arquivo malformado; tire o erro para reconstruir o que foi lido");
    doc.Concluir();

    TZunBytes out;
    // The file header uses the record header layout with size 0 and version 0.
    EscreverCabecalho(out, cabecalho, 0, 0);
    for (std::size_t i = 0; i < registros->size(); ++i)
        EscreverRegistro(out, (*registros)[i], i);
    // Trailing bytes follow the records, including those after the end record, as Dump saw them.
    out.insert(out.end(), resto.begin(), resto.end());
    return out;
}

DumpResult Dump(std::span<const std::uint8_t> bytes)
{
    DumpResult res;
    json& doc = res.doc;
    doc = json::object();
    doc["records"] = json::array();
    // Each failure stops the walk and returns the records decoded so far, plus an "error" object
    // with the offset and the message.
    const auto falhar = [&](std::uint64_t posicao, std::string mensagem) {
        res.ok = false;
        res.error = std::move(mensagem);
        res.errorOffset = posicao;
        doc["error"] = {{"offset", posicao}, {"message", res.error}};
        return res;
    };

    const std::size_t total = bytes.size();
    if (total > 0 && bytes[0] != 0) {
        // The bad header byte is kept in the dump so it can be seen.
        doc["header"] = bytes[0];
        return falhar(0, Format("o primeiro byte do arquivo é %u, e não 0", unsigned{bytes[0]}));
    }
    if (total < kCabecalho)
        return falhar(0, Format("o arquivo tem %zu bytes, menos que os 12 do cabeçalho", total));

    std::size_t pos = kCabecalho;
    for (std::size_t indice = 0;; ++indice) {
        if (pos == total)
            return falhar(pos, Format("o arquivo termina na posição %zu sem um registro trFim", pos));
        // pos never passes total here: it is either 12 or the end of a body already checked to
        // fit.
        if (total - pos < kCabecalho)
            return falhar(pos, Format("cabeçalho de registro cortado na posição %zu: %zu de 12 bytes", pos,
                                      total - pos));
        const std::uint8_t tipo = bytes[pos];
        const std::uint32_t tamanho = U32(bytes, pos + 4);
        const std::int16_t versao = I16(bytes, pos + 8);
        const std::string nome = NomeDoTipo(tipo);
        const std::size_t inicio = pos + kCabecalho;
        // Comparing against total - inicio avoids overflowing inicio + tamanho: with total 100 and
        // inicio 100, any size above 0 fails.
        if (tamanho > total - inicio)
            return falhar(pos, Format("registro %zu (%s) na posição %zu: corpo de %u bytes passa do fim do "
                                      "arquivo (restam %zu)",
                                      indice, nome.c_str(), pos, tamanho, total - inicio));
        try {
            doc["records"].push_back(JsonRegistro(tipo, versao, bytes.subspan(inicio, tamanho)));
        } catch (const ECorpoInvalido& e) {
            return falhar(pos, Format("registro %zu (%s) na posição %zu: %s", indice, nome.c_str(), pos,
                                      e.Message().c_str()));
        }
        // The end record's body is decoded like any other before the walk stops.
        pos = inicio + tamanho;
        if (tipo == kFim)
            break;
    }
    if (pos < total)
        doc["trailing"] = Hex(bytes.subspan(pos));
    return res;
}

} // namespace zunmap
