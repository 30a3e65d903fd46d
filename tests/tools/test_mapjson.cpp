// The JSON form of map files: build and dump agree with each other and with the reader's
// rules, on the fixtures, on hand-made files and on malformed ones.
#include "MapJson.h"
#include "zunMapaRegistros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

// ---- raw files, written byte by byte

class ArquivoBruto {
public:
    // The 12-byte file header; the bytes after the first are filled with `resto`.
    explicit ArquivoBruto(std::uint8_t primeiro = 0, std::uint8_t resto = 0)
    {
        // A file header is 12 bytes: the first byte, then 11 copies of `resto`. The malformed-file
        // cases show a first byte of 1 is refused.
        b.push_back(primeiro);
        b.insert(b.end(), 11, resto);
    }

    // Appends a record; `enchimento` goes into the header's padding. Returns its offset.
    std::size_t Registro(std::uint8_t tipo, const Bytes& corpo, std::int16_t versao = 0,
                         std::uint8_t enchimento = 0, std::optional<std::uint32_t> tamanho = {})
    {
        // Record header layout: kind, three padding bytes, a 4-byte little-endian size, a 2-byte
        // little-endian version, two padding bytes, then the body. `tamanho` overrides the size so
        // a test can declare more bytes than the body has, e.g. 68 for a 10-byte body. The
        // returned offset is the header's; its body starts 12 bytes later.
        const std::size_t off = b.size();
        const std::uint32_t t = tamanho.value_or(static_cast<std::uint32_t>(corpo.size()));
        // A negative version keeps its two's-complement bits through the cast to unsigned.
        const auto v = static_cast<std::uint16_t>(versao);
        const std::uint8_t h[12] = {tipo,
                                    enchimento,
                                    enchimento,
                                    enchimento,
                                    static_cast<std::uint8_t>(t),
                                    static_cast<std::uint8_t>(t >> 8),
                                    static_cast<std::uint8_t>(t >> 16),
                                    static_cast<std::uint8_t>(t >> 24),
                                    static_cast<std::uint8_t>(v),
                                    static_cast<std::uint8_t>(v >> 8),
                                    enchimento,
                                    enchimento};
        b.insert(b.end(), h, h + 12);
        b.insert(b.end(), corpo.begin(), corpo.end());
        return off;
    }

    Bytes b;
};

// The position mixes a fraction and a negative value so the float fields are not all whole and
// positive.
TZunRegObjeto Objeto(const std::string& nome)
{
    TZunRegObjeto o;
    o.Numero = 3;
    o.Definicao = 1;
    o.Nome = nome;
    o.Escala = {1, 1, 1};
    o.Posicao = {1.5f, -2, 3};
    return o;
}

json Parse(const std::string& texto)
{
    // The arguments are no callback, exceptions on, and comments ignored, so fixtures may carry
    // comments.
    return json::parse(texto, nullptr, true, true);
}

json LerJson(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return Parse(s.str());
}

// ---- what a dump must say about its source, once defaults are filled in

std::optional<std::uint32_t> BitsDeFloat(const json& j)
{
    // A string of the form "0x…" is taken as raw bits, which is how non-finite floats come out. A
    // number is narrowed to float and its bits copied. Anything else gives nullopt. Comparing bits
    // keeps -0 apart from +0 and makes NaNs comparable.
    float f;
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.rfind("0x", 0) != 0)
            return std::nullopt;
        return static_cast<std::uint32_t>(std::stoul(s.substr(2), nullptr, 16));
    }
    if (!j.is_number())
        return std::nullopt;
    f = static_cast<float>(j.get<double>());
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool Nulo(const json& j)
{
    // A value counts as zero when it is false, +0 (not -0), an empty string, or an array or object
    // whose members all count as zero. An empty array or object therefore counts as zero, and JSON
    // null does not.
    if (j.is_boolean())
        return !j.get<bool>();
    if (j.is_number())
        return j.get<double>() == 0.0 && !std::signbit(j.get<double>());
    if (j.is_string())
        return j.get_ref<const std::string&>().empty();
    if (j.is_array())
        return std::all_of(j.begin(), j.end(), Nulo);
    if (j.is_object())
        return std::all_of(j.begin(), j.end(), Nulo);
    return false;
}

std::string Minusculas(std::string s)
{
    // Hex text is compared after removing whitespace and lowering case, so "0A 0B" matches "0a0b".
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
            s.end());
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Declared ahead because `EsperarCampos` and `EsperarValor` call each other for nested objects.
void EsperarValor(const json& fonte, const json& lido, const std::string& onde);

// Every key of the dump is in the source or is zero there; every key of the source is dumped.
void EsperarCampos(const json& fonte, const json& lido, const std::string& onde,
                   const std::set<std::string>& ignorar = {})
{
    // The check runs both ways: dumped keys the source lacks must be zero, and every source key
    // must appear in the dump. Keys in `ignorar` are skipped in both directions.
    ASSERT_TRUE(lido.is_object()) << onde;
    for (auto it = lido.begin(); it != lido.end(); ++it) {
        if (ignorar.contains(it.key()))
            continue;
        if (fonte.contains(it.key()))
            EsperarValor(fonte[it.key()], it.value(), onde + "." + it.key());
        else
            EXPECT_TRUE(Nulo(it.value())) << onde << "." << it.key() << " = " << it.value() << " sem estar na fonte";
    }
    for (auto it = fonte.begin(); it != fonte.end(); ++it)
        if (!ignorar.contains(it.key())) {
            EXPECT_TRUE(lido.contains(it.key())) << onde << "." << it.key() << " não saiu no dump";
        }
}

void EsperarValor(const json& fonte, const json& lido, const std::string& onde)
{
    // Source booleans are dumped as 1 or 0. Integers are compared exactly only when both sides are
    // integers; otherwise numbers, and hex strings against numbers, are compared by float bits. So
    // a source 3 matches a dumped 3.0.
    if (fonte.is_boolean()) {
        EXPECT_EQ(lido, fonte.get<bool>() ? 1 : 0) << onde;
    } else if (fonte.is_number_integer() && lido.is_number_integer()) {
        EXPECT_EQ(lido.get<std::int64_t>(), fonte.get<std::int64_t>()) << onde;
    } else if (fonte.is_number() || (fonte.is_string() && lido.is_number())) {
        EXPECT_EQ(BitsDeFloat(lido), BitsDeFloat(fonte)) << onde << ": " << lido << " para " << fonte;
    } else if (fonte.is_string() && lido.is_string() && BitsDeFloat(fonte) && BitsDeFloat(lido)) {
        EXPECT_EQ(BitsDeFloat(lido), BitsDeFloat(fonte)) << onde;
    } else if (fonte.is_array()) {
        ASSERT_TRUE(lido.is_array()) << onde;
        ASSERT_EQ(lido.size(), fonte.size()) << onde;
        for (std::size_t i = 0; i < fonte.size(); ++i)
            EsperarValor(fonte[i], lido[i], onde + "[" + std::to_string(i) + "]");
    } else if (fonte.is_object()) {
        EsperarCampos(fonte, lido, onde);
    } else {
        // The remaining cases, such as names and other text, must match exactly.
        EXPECT_EQ(lido, fonte) << onde;
    }
}

void EsperarRegistro(const json& fonte, const json& lido, const std::string& onde)
{
    const json& k = fonte["kind"];
    // A kind given by name is found by trying every byte value with `NomeTipoRegistro`. A kind
    // counts as known when its name is non-empty, and it is then dumped by name; otherwise it is
    // dumped by number.
    const std::uint8_t tipo = k.is_number()
                                  ? k.get<std::uint8_t>()
                                  : static_cast<std::uint8_t>([&] {
                                        for (unsigned t = 0; t < 256; ++t)
                                            if (k == NomeTipoRegistro(static_cast<std::uint8_t>(t)))
                                                return t;
                                        return 256u;
                                    }());
    const bool conhecido = NomeTipoRegistro(tipo)[0] != '\0';
    EXPECT_EQ(lido["kind"], conhecido ? json(NomeTipoRegistro(tipo)) : json(tipo)) << onde;
    // A record without a version is expected back with 2 for kinds 1 and 3 and with 0 for any
    // other kind.
    EXPECT_EQ(lido["version"], fonte.value("version", tipo == 1 || tipo == 3 ? 2 : 0)) << onde;
    if (fonte.contains("hex")) {
        // A raw body of a known kind comes back as fields: only the bytes can be compared.
        if (!conhecido) {
            // An unknown kind's body is dumped whole, "size" padding included.
            std::string hex = Minusculas(fonte["hex"]);
            // The expected hex is padded with '0' to twice the declared size: "0102" with size 4
            // becomes "01020000".
            hex.resize(std::max<std::size_t>(hex.size(), 2 * fonte.value("size", std::size_t{0})), '0');
            EXPECT_EQ(lido["hex"], hex) << onde;
            EXPECT_FALSE(lido.contains("size")) << onde;
        }
        return;
    }
    // "size" is dumped only when it exceeds what the fields encode.
    if (lido.contains("size")) {
        // A missing source size becomes null here, so a dumped size is only accepted when the
        // source stated the same one.
        EXPECT_EQ(lido["size"], fonte.value("size", json())) << onde;
    }
    EsperarCampos(fonte, lido, onde, {"kind", "version", "size"});
}

void EsperarDoc(const json& fonte, const json& lido, std::size_t registros)
{
    EXPECT_EQ(lido.value("header", 0), fonte.value("header", 0));
    // `registros` lets a failed dump be checked over just the records read before the fault.
    ASSERT_EQ(lido["records"].size(), registros);
    for (std::size_t i = 0; i < registros; ++i)
        EsperarRegistro(fonte["records"][i], lido["records"][i], "records[" + std::to_string(i) + "]");
}

std::vector<fs::path> FontesDeMapas()
{
    std::vector<fs::path> fontes;
    // Both folders are scanned for .json files and sorted, so the order and trace names are the
    // same from run to run.
    for (const char* pasta : {ZUN_PASTA_FIXTURES, ZUN_PASTA_MAPAS})
        for (const auto& e : fs::directory_iterator(pasta))
            if (e.path().extension() == ".json")
                fontes.push_back(e.path());
    std::sort(fontes.begin(), fontes.end());
    return fontes;
}

} // namespace

// ---- round trip

TEST(MapJson, EveryFixtureAndMapSurvivesBuildDumpBuild)
{
    const auto fontes = FontesDeMapas();
    // Requiring the sample file keeps the loop from passing with nothing to test when a folder is
    // empty.
    ASSERT_TRUE(std::any_of(fontes.begin(), fontes.end(), [](const fs::path& p) { return p.filename() == "amostra.json"; }));
    for (const fs::path& p : fontes) {
        SCOPED_TRACE(p.string());
        const json fonte = LerJson(p);
        const Bytes bytes = zunmap::Build(fonte);
        const zunmap::DumpResult d = zunmap::Dump(bytes);
        if (d.ok) {
            // Dump then build must give back the very same bytes. Trailing bytes are compared in
            // the normalised hex form.
            EXPECT_EQ(zunmap::Build(d.doc), bytes);
            EXPECT_EQ(d.doc.value("trailing", ""), Minusculas(fonte.value("trailing", "")));
            EsperarDoc(fonte, d.doc, fonte["records"].size());
        } else {
            // A deliberately malformed fixture: what was read rebuilds the bytes before the fault.
            json lido = d.doc;
            lido.erase("error");
            // The prefix up to the fault offset is never shorter than the 12-byte file header, so
            // a fault at 0 still expects the header back.
            const Bytes antes(bytes.begin(), bytes.begin() + std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(d.errorOffset), 12));
            EXPECT_EQ(zunmap::Build(lido), antes);
            EsperarDoc(fonte, d.doc, d.doc["records"].size());
        }
    }
}

TEST(MapJson, DumpedTextReadsBackToTheSameFloatBits)
{
    // The cases include -0, a literal float cannot hold exactly, the smallest denormal and normal
    // values, the extremes, both infinities, a quiet NaN and a bit pattern made with `bit_cast`.
    const float casos[] = {0.1f,
                           1.0f / 3.0f,
                           -0.0f,
                           16777217.0f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::bit_cast<float>(0xffc00123u)};
    for (const float f : casos) {
        SCOPED_TRACE(std::bit_cast<std::uint32_t>(f));
        ArquivoBruto a;
        // A kind-2 body holding (f, -f, f), closed by the same empty kind-255 record the
        // malformed-file cases append.
        a.Registro(2, CodificarEscalaCenario({f, -f, f}));
        a.Registro(255, {});
        const zunmap::DumpResult d = zunmap::Dump(a.b);
        ASSERT_TRUE(d.ok) << d.error;
        const json escala = d.doc["records"][0]["Escala"];
        // Only non-finite values are written as strings; finite ones stay numbers.
        EXPECT_EQ(escala[0].is_string(), !std::isfinite(f)) << escala;
        // Through the text a map author edits, not just the in-memory document.
        EXPECT_EQ(zunmap::Build(Parse(d.doc.dump(2))), a.b);
    }
}

TEST(MapJson, RebuildOfAForeignFileZeroesOnlyBytesTheReaderNeverReads)
{
    // Every byte the reader never looks at is set to X. A rebuild must turn exactly those bytes to
    // 0 and change nothing else. For example, bytes 1–11 of the file header are all unread.
    constexpr std::uint8_t X = 0xA5;
    ArquivoBruto a(0, X);
    std::set<std::size_t> naoLidos;
    for (std::size_t i = 1; i < 12; ++i)
        naoLidos.insert(i);
    // Record-header padding is never examined either.
    const auto registro = [&](std::uint8_t tipo, const Bytes& corpo, std::int16_t versao = 0) {
        const std::size_t off = a.Registro(tipo, corpo, versao, X);
        // These are the padding positions inside each 12-byte record header.
        for (const std::size_t i : {1, 2, 3, 10, 11})
            naoLidos.insert(off + i);
        return off + 12;
    };
    // `sujar` overwrites the body range [de, ate) with X and marks it unread.
    const auto sujar = [&](std::size_t corpo, std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i) {
            a.b[corpo + i] = X;
            naoLidos.insert(corpo + i);
        }
    };

    // A short text "ab" in a 15-byte field: the other 13 bytes are left over.
    std::size_t c = registro(4, CodificarObjeto(Objeto("ab")));
    // The field starts at 4 with a length byte and 2 letters, so bytes 7 up to 20 are the 13 left
    // over.
    sujar(c, 4 + 1 + 2, 20);

    TZunRegLuz luz;
    luz.Indice = 2;
    luz.Estilo = 1;
    luz.Difusa = {1, 0.5f, 0.25f};
    luz.Acesa = 1;
    c = registro(8, CodificarLuz(luz));
    // These light-body ranges are asserted unread; overwriting them must not change what the dump
    // reads.
    sujar(c, 2, 4);
    sujar(c, 49, 52);
    sujar(c, 76, 88);

    TZunRegDefObjeto def;
    def.Numero = 4;
    def.Nome = "placa";
    def.Tipo = 1;
    def.Arquivo = "placa.bmp";
    c = registro(3, CodificarDefObjeto(def));
    sujar(c, 29, 32);

    // An actor definition read by its counts: what lies past them is never looked at.
    TZunRegDefAtor ator;
    ator.Nome = "lobo";
    ator.Arquivo = "lobo.md2";
    ator.Animacoes = {{"uivo", "uivo.md2"}};
    Bytes corpoAtor = CodificarDefAtor(ator);
    // Five extra bytes past what the counts describe, which the reader must skip.
    corpoAtor.resize(corpoAtor.size() + 5);
    c = registro(5, corpoAtor);
    sujar(c, 21, 22);
    sujar(c, corpoAtor.size() - 5, corpoAtor.size());

    // Only the first two bytes of this kind-9 body are read; the 4-byte kind-0 body is not read at
    // all.
    c = registro(9, {1, 1, 0, 0, 0});
    sujar(c, 2, 5);
    c = registro(0, Bytes(4));
    sujar(c, 0, 4);
    // The unknown kind keeps its X byte, so it is not added to the unread set and must come back
    // unchanged.
    registro(77, {1, 2, 3, X}); // an unknown kind is kept whole
    // A 40-byte body with version 3 on the kind-255 record is not read either.
    c = registro(255, Bytes(40), 3);
    sujar(c, 0, 40);
    // Bytes after the last record come back as lower-case hex under "trailing".
    const Bytes depois = {9, 8, 7, 0, X};
    a.b.insert(a.b.end(), depois.begin(), depois.end());

    const zunmap::DumpResult d = zunmap::Dump(a.b);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.doc["trailing"], "09080700a5");
    EXPECT_EQ(d.doc["records"][0]["Nome"], "ab");
    const Bytes refeito = zunmap::Build(d.doc);
    // Equal sizes keep the byte positions aligned for the comparison.
    ASSERT_EQ(refeito.size(), a.b.size());
    std::set<std::size_t> diferentes;
    for (std::size_t i = 0; i < refeito.size(); ++i)
        if (refeito[i] != a.b[i])
            diferentes.insert(i);
    // Set equality proves both directions: every unread byte changed, and no byte the reader uses
    // did.
    EXPECT_EQ(diferentes, naoLidos);
    for (const std::size_t i : naoLidos)
        EXPECT_EQ(refeito[i], 0) << "posição " << i;
}

// ---- malformed files

TEST(MapJson, DumpStopsAtTheFaultOfAMalformedFile)
{
    struct Caso {
        const char* nome;
        Bytes bytes;
        std::uint64_t posicao;
        std::size_t registrosLidos;
        const char* trecho; // part of the message
    };
    // Applies each step to one fresh `ArquivoBruto`, left to right, through a fold expression.
    const auto arquivo = [](auto&&... passos) {
        ArquivoBruto a;
        (passos(a), ...);
        return a.b;
    };
    const auto ceu = [](ArquivoBruto& a) { a.Registro(9, {1, 0}); };
    const auto fim = [](ArquivoBruto& a) { a.Registro(255, {}); };

    Bytes textoLongo = CodificarObjeto(Objeto("nome"));
    // Byte 4 is the text's length; 20 overruns a 15-byte field.
    textoLongo[4] = 20;
    TZunRegDefAtor ator;
    ator.Nome = "urso";
    Bytes animacoesDemais = CodificarDefAtor(ator);
    // Setting byte 20 to 2 makes the counts reach past the end of the body.
    animacoesDemais[20] = 2;
    Bytes primeiroUm = arquivo(fim);
    primeiroUm[0] = 1;
    Bytes cabecalhoCortado = arquivo(ceu);
    // Only five bytes follow the first record, fewer than a 12-byte header. The fault is at 26,
    // which is 12 + 12 + a 2-byte body.
    cabecalhoCortado.insert(cabecalhoCortado.end(), {255, 0, 0, 0, 0});

    // `posicao` is where the fault starts: 26 after one 14-byte record, 40 after two, and 12 when
    // the first record is itself at fault.
    const Caso casos[] = {
        {"primeiro byte 1", primeiroUm, 0, 0, "primeiro byte"},
        {"arquivo vazio", {}, 0, 0, "cabeçalho"},
        {"cabeçalho de registro cortado", cabecalhoCortado, 26, 1, "cortado"},
        {"corpo além do fim", arquivo(ceu, [](ArquivoBruto& a) { a.Registro(4, Bytes(10), 0, 0, 68); }), 26, 1,
         "passa do fim do arquivo"},
        {"trObjeto de 10 bytes", arquivo([](ArquivoBruto& a) { a.Registro(4, Bytes(10)); }, fim), 12, 0, "trObjeto"},
        {"texto curto de 20 num campo de 15",
         arquivo(ceu, [&](ArquivoBruto& a) { a.Registro(4, textoLongo); }, fim), 26, 1, "20"},
        {"animações além do corpo", arquivo([&](ArquivoBruto& a) { a.Registro(5, animacoesDemais); }, fim), 12, 0,
         "trDefAtor"},
        {"sem trFim", arquivo(ceu, ceu), 40, 2, "trFim"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const zunmap::DumpResult d = zunmap::Dump(c.bytes);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.errorOffset, c.posicao);
        EXPECT_NE(d.error.find(c.trecho), std::string::npos) << d.error;
        // The document repeats the offset and message, so a dumped file shows where reading
        // stopped.
        EXPECT_EQ(d.doc["error"]["offset"], c.posicao);
        EXPECT_EQ(d.doc["error"]["message"], d.error);
        EXPECT_EQ(d.doc["records"].size(), c.registrosLidos);
    }
}

// ---- build errors

TEST(MapJson, BuildNamesTheRecordKindAndFieldAtFault)
{
    struct Caso {
        const char* nome;
        json registro;
        std::vector<std::string> trechos;
    };
    const Caso casos[] = {
        {"tipo desconhecido", {{"kind", "trPorta"}}, {"registro 1", "\"kind\"", "trPorta"}},
        {"campo desconhecido",
         {{"kind", "trObjeto"}, {"Posicão", {0, 0, 0}}},
         {"registro 1 (trObjeto)", "\"Posicão\"", "desconhecido"}},
        {"texto longo demais",
         {{"kind", "trObjeto"}, {"Nome", "dezesseis letras"}},
         {"registro 1 (trObjeto)", "\"Nome\"", "16"}},
        {"nome de animação longo demais",
         {{"kind", "trDefAtor"}, {"Animacoes", {{{"Nome", "a"}}, {{"Nome", "muito comprido pra caber"}}}}},
         {"registro 1 (trDefAtor)", "\"Animacoes[1].Nome\""}},
        {"valor fora do intervalo", {{"kind", "trLuz"}, {"Indice", 256}}, {"registro 1 (trLuz)", "\"Indice\"", "256"}},
        {"número negativo num campo sem sinal",
         {{"kind", "trObjeto"}, {"Numero", -1}},
         {"registro 1 (trObjeto)", "\"Numero\""}},
        {"float fora do alcance", {{"kind", "trJogador"}, {"Raio", 1e39}}, {"registro 1 (trJogador)", "\"Raio\""}},
        {"caractere fora do Windows-1252",
         {{"kind", "trJogador"}, {"Nome", "Łódź"}},
         {"registro 1 (trJogador)", "\"Nome\"", "Windows-1252"}},
        {"size menor que o corpo", {{"kind", "trCeu"}, {"size", 1}}, {"registro 1 (trCeu)", "\"size\"", "2"}},
        {"tipo na versão 1", {{"kind", "trDefObjeto"}, {"version", 1}, {"Tipo", 1}}, {"registro 1 (trDefObjeto)", "\"Tipo\""}},
        {"campos junto com hex", {{"kind", "trCeu"}, {"hex", "0101"}, {"Tipo", 1}}, {"registro 1 (trCeu)", "\"Tipo\""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The faulty record sits at index 1, behind a valid end record, which is why every message
        // is expected to name record 1.
        const json doc = {{"records", {{{"kind", "trFim"}}, c.registro}}};
        try {
            // `Build` must throw. If it returns, the case fails, and each expected fragment must
            // appear in the message.
            zunmap::Build(doc);
            ADD_FAILURE() << "construiu sem erro";
        } catch (const zunmap::EMapJson& e) {
            for (const std::string& t : c.trechos)
                EXPECT_NE(e.Message().find(t), std::string::npos) << e.Message() << "\nsem: " << t;
        }
    }
}
