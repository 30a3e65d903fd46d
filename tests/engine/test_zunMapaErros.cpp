// Every notice and error of the map reader, with a handler (notices, reading goes on)
// and without one (the error raises and ends the load).
#include "GerenteGravador.h"
#include "PastaTemporaria.h"
#include "zunMapa.h"

#include <gmock/gmock.h>

#include <dirent.h>

#include <functional>

// Table rows leave the trailing fields they do not need at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using json = nlohmann::json;

namespace {

// Hex text for n zero bytes, two digits per byte.
std::string Zeros(std::size_t n) { return std::string(2 * n, '0'); }

const json kFim = {{"kind", "trFim"}};
const json kCeuDia = {{"kind", "trCeu"}, {"Tipo", 1}};

// Puts the map's path in place of every {f}, so expected texts can name a file whose path is known
// only at run time.
std::string Substituir(std::string s, const std::string& arquivo)
{
    for (auto p = s.find("{f}"); p != std::string::npos; p = s.find("{f}"))
        s.replace(p, 3, arquivo);
    return s;
}

// One row of the table, run by both parameterised tests: once with a handler, checking avisos and
// comHandler, and once without, checking excecao.
struct Caso {
    const char* nome;
    json mapa;                        // null: no file at all
    std::vector<std::string> avisos;  // with a handler, every notice in order ({f} is the map file)
    std::string excecao;              // without a handler: the raised message, empty when none
    // Checks the manager after the handler run; the default checks nothing.
    std::function<void(GerenteGravador&)> comHandler = [](GerenteGravador&) {};
    // Passed to SetDirAtores in both runs; only the 105 row sets it, so that the prefix appears
    // inside the message.
    std::string dirAtores;
};

// The closing notices of a load that ran to its end, with counts in the order DefAtores,
// DefObjetos, Atores, Objetos.
std::vector<std::string> Totais(int defAtores, int defObjetos, int atores, int objetos)
{
    return {"116 TZunMapa Arquivo carregado",
            "116 TZunMapa      >DefAtores: " + std::to_string(defAtores),
            "116 TZunMapa      >DefObjetos: " + std::to_string(defObjetos),
            "116 TZunMapa      >Atores: " + std::to_string(atores),
            "116 TZunMapa      >Objetos: " + std::to_string(objetos)};
}

std::vector<std::string> Junto(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first notice whenever the file exists; the 108 row, with no file, starts straight at its
// error and has no totals.
const std::string kCarregando = "116 TZunMapa Carregando mapa {f}";
// The message shared by the three 110 rows: an empty file, a map with no end record and one whose
// last header is cut short.
const std::string kCorrompido =
    "Arquivo corrompido (provavelmente devido à erro no processo de gravação)";

// Rows whose excecao is empty (101 and 104) are notices only and raise nothing without a handler;
// every other row raises its notice's number and text. With a handler, reading goes on past the
// failing record, so later records still apply and the totals follow, while 109 stops before any
// record, leaving the sky at tsdNenhum.
std::vector<Caso> Casos()
{
    // The 120 rows report the record's position in the file, which moves from 12 to 26 when a sky
    // record comes first, and name the size that fell short; the unknown-type row also shows
    // notice 101 arriving before 120 and the rejected definition dropped from the totals.
    return {
        {"101", json{{"records", {{{"kind", "trDefObjeto"}, {"Numero", 4}, {"Nome", "vazio"}},
                                  {{"kind", "trObjeto"}, {"Numero", 1}, {"Definicao", 4}, {"Nome", "usa"}}, kFim}}},
         Junto({kCarregando, "101 TZunMapa Arquivo modelo do DefObjeto vazio está em branco"}, Totais(0, 1, 0, 1)),
         "",
         [](GerenteGravador& g) {
             // An empty model file does not keep the definition from being registered and found by
             // its number.
             ASSERT_EQ(g.Objetos.size(), 1u);
             EXPECT_EQ(g.Objetos[0]->Definicao, g.DefObjetos.at(0).get());
         }},
        {"102",
         json{{"records",
               {{{"kind", "trDefObjeto"}, {"Numero", 4}, {"Nome", "sumido"}, {"LarguraQuadro", 32}, {"Arquivo", "nao.3ds"}},
                kFim}}},
         Junto({kCarregando, "102 TZunMapa Erro ao carregar defObj sumido. Arquivo de modelo não existe"},
               Totais(0, 1, 0, 0)),
         "Erro (102) na classe TZunMapa com a mensagem: Erro ao carregar defObj sumido. Arquivo de modelo não existe",
         [](GerenteGravador& g) {
             // A missing model keeps the definition with all its fields and only its model
             // unloaded, and it still counts in the totals.
             const DefObjetoGravador& d = *g.DefObjetos.at(0);
             EXPECT_FALSE(d.ModeloCarregado);
             EXPECT_EQ(d.FNumero, 4);
             EXPECT_EQ(d.FNome, "sumido");
             EXPECT_EQ(d.FLarguraQuadro, 32);
         }},
        {"103", json{{"records", {{{"kind", "trObjeto"}, {"Numero", 3}, {"Nome", "orfao"}, {"Definicao", -1}}, kCeuDia, kFim}}},
         Junto({kCarregando, "103 TZunMapa Erro ao carregar objeto 3:orfao (definição 65535 não encontrada)"},
               Totais(0, 0, 0, 0)),
         "Erro (103) na classe TZunMapa com a mensagem: Erro ao carregar objeto 3:orfao (definição 65535 não encontrada)",
         [](GerenteGravador& g) {
             // Definicao -1 is reported as 65535, so the number is read as unsigned 16 bits; the
             // unmatched object is never added, yet the sky record after it still applies.
             EXPECT_TRUE(g.Objetos.empty());
             EXPECT_EQ(g.TipoSky, tsdDia);
         }},
        {"104", json{{"records", {{{"kind", "trDefAtor"}, {"Numero", 2}, {"Nome", "fantasma"}}, kFim}}},
         Junto({kCarregando, "104 TZunMapa Arquivo de modelo do DefAtor fantasma está em branco"}, Totais(1, 0, 0, 0)),
         ""},
        {"105",
         json{{"records",
               {{{"kind", "trDefAtor"}, {"Numero", 2}, {"Nome", "ogro"}, {"Arquivo", "ogro.md2"},
                 {"Animacoes", {{{"Nome", "urro"}, {"Arquivo", "urro.md2"}}}}},
                kFim}}},
         Junto({kCarregando, "105 TZunMapa Arquivo de modelo do DefAtor ogro (atores/ogro.md2) não existe"},
               Totais(1, 0, 0, 0)),
         "Erro (105) na classe TZunMapa com a mensagem: Arquivo de modelo do DefAtor ogro (atores/ogro.md2) não existe",
         [](GerenteGravador& g) {
             // The missing file is found before any model load is tried, while the name, number
             // and animations are still set on the definition.
             EXPECT_THAT(g.Log, ::testing::Not(::testing::Contains(::testing::HasSubstr("CarregarModelo"))));
             DefAtorGravador& d = *g.DefAtores.at(0);
             EXPECT_EQ(d.Nome, "ogro");
             EXPECT_EQ(d.Numero, 2);
             EXPECT_EQ(d.GetArquivoAnimacao(0), "urro.md2");
         },
         "atores/"},
        {"107", json{{"records", {{{"kind", "trAtor"}, {"Numero", 9}, {"Nome", "x"}, {"Definicao", 12}}, kFim}}},
         Junto({kCarregando, "107 TZunMapa Erro ao carregar ator 9:x (definição 12 não encontrada)"},
               Totais(0, 0, 0, 0)),
         "Erro (107) na classe TZunMapa com a mensagem: Erro ao carregar ator 9:x (definição 12 não encontrada)",
         [](GerenteGravador& g) { EXPECT_TRUE(g.Atores.empty()); }},
        {"108", nullptr, {"108 TZunMapa Arquivo {f} não encontrado"},
         "Erro (108) na classe TZunMapa com a mensagem: Arquivo {f} não encontrado"},
        {"109", json{{"header", 1}, {"records", {kCeuDia, kFim}}},
         {kCarregando, "109 TZunMapa Arquivo inválido (cabeçalho inicial diferente de zero)"},
         "Erro (109) na classe TZunMapa com a mensagem: Arquivo inválido (cabeçalho inicial diferente de zero)",
         [](GerenteGravador& g) { EXPECT_EQ(g.TipoSky, tsdNenhum); }},
        {"110 empty file", json{{"header", -1}},
         {kCarregando, "110 TZunMapa " + kCorrompido},
         "Erro (110) na classe TZunMapa com a mensagem: " + kCorrompido},
        {"110 no end record", json{{"records", {kCeuDia}}},
         {kCarregando, "110 TZunMapa " + kCorrompido},
         "Erro (110) na classe TZunMapa com a mensagem: " + kCorrompido,
         [](GerenteGravador& g) { EXPECT_EQ(g.TipoSky, tsdDia); }},
        {"110 header cut short", json{{"records", {kCeuDia}}, {"trailing", "ff0000000000"}},
         {kCarregando, "110 TZunMapa " + kCorrompido},
         "Erro (110) na classe TZunMapa com a mensagem: " + kCorrompido},
        {"120 short body", json{{"records", {{{"kind", "trObjeto"}, {"hex", "0100"}}, kCeuDia, kFim}}},
         Junto({kCarregando, "120 TZunMapa Registro trObjeto (tipo 4) inválido na posição 12 do arquivo {f}: "
                             "corpo de 2 bytes, menor que os 68 do registro"},
               Totais(0, 0, 0, 0)),
         "Erro (120) na classe TZunMapa com a mensagem: Registro trObjeto (tipo 4) inválido na posição 12 do "
         "arquivo {f}: corpo de 2 bytes, menor que os 68 do registro",
         [](GerenteGravador& g) { EXPECT_EQ(g.TipoSky, tsdDia); }},
        {"120 short text longer than its field",
         json{{"records", {kCeuDia, {{"kind", "trAtor"}, {"hex", "0100000014" + Zeros(63)}}, kFim}}},
         Junto({kCarregando, "120 TZunMapa Registro trAtor (tipo 6) inválido na posição 26 do arquivo {f}: "
                             "texto de 20 caracteres na posição 4 do corpo, num campo de 15"},
               Totais(0, 0, 0, 0)),
         "Erro (120) na classe TZunMapa com a mensagem: Registro trAtor (tipo 6) inválido na posição 26 do arquivo "
         "{f}: texto de 20 caracteres na posição 4 do corpo, num campo de 15"},
        {"120 animations past the body",
         json{{"records", {{{"kind", "trDefAtor"}, {"hex", "0100" + Zeros(16) + "00000200"}}, kFim}}},
         Junto({kCarregando, "120 TZunMapa Registro trDefAtor (tipo 5) inválido na posição 12 do arquivo {f}: "
                             "a animação 1 de 2 passa do fim do corpo de 22 bytes"},
               Totais(0, 0, 0, 0)),
         "Erro (120) na classe TZunMapa com a mensagem: Registro trDefAtor (tipo 5) inválido na posição 12 do "
         "arquivo {f}: a animação 1 de 2 passa do fim do corpo de 22 bytes",
         [](GerenteGravador& g) { EXPECT_TRUE(g.DefAtores.empty()); }},
        {"120 file name past the body",
         json{{"records", {{{"kind", "trDefAtor"}, {"hex", "0100" + Zeros(16) + "05000000616263"}}, kFim}}},
         Junto({kCarregando, "120 TZunMapa Registro trDefAtor (tipo 5) inválido na posição 12 do arquivo {f}: "
                             "texto de 5 bytes na posição 22 passa do fim do corpo de 25 bytes"},
               Totais(0, 0, 0, 0)),
         "Erro (120) na classe TZunMapa com a mensagem: Registro trDefAtor (tipo 5) inválido na posição 12 do "
         "arquivo {f}: texto de 5 bytes na posição 22 passa do fim do corpo de 25 bytes"},
        {"120 unknown definition type",
         json{{"records", {{{"kind", "trDefObjeto"}, {"Numero", 1}, {"Nome", "esquisito"}, {"Tipo", 7}}, kFim}}},
         Junto({kCarregando, "101 TZunMapa Arquivo modelo do DefObjeto esquisito está em branco",
                "120 TZunMapa Registro trDefObjeto (tipo 3) inválido na posição 12 do arquivo {f}: "
                "tipo de definição 7 desconhecido (0 malha, 1 sprite)"},
               Totais(0, 0, 0, 0)),
         "Erro (120) na classe TZunMapa com a mensagem: Registro trDefObjeto (tipo 3) inválido na posição 12 do "
         "arquivo {f}: tipo de definição 7 desconhecido (0 malha, 1 sprite)"},
        {"120 old definition shorter than its layout",
         json{{"records", {{{"kind", "trDefObjeto"}, {"version", 1}, {"hex", Zeros(20)}}, kFim}}},
         Junto({kCarregando, "120 TZunMapa Registro trDefObjeto (tipo 3) inválido na posição 12 do arquivo {f}: "
                             "corpo de 20 bytes, menor que os 32 do registro"},
               Totais(0, 0, 0, 0)),
         "Erro (120) na classe TZunMapa com a mensagem: Registro trDefObjeto (tipo 3) inválido na posição 12 do "
         "arquivo {f}: corpo de 20 bytes, menor que os 32 do registro"},
        {"120 sky without its two bytes",
         json{{"records", {{{"kind", "trCeu"}, {"hex", "02"}}, kFim}}},
         Junto({kCarregando, "120 TZunMapa Registro trCeu (tipo 9) inválido na posição 12 do arquivo {f}: "
                             "corpo de 1 bytes, menor que os 2 do registro"},
               Totais(0, 0, 0, 0)),
         "Erro (120) na classe TZunMapa com a mensagem: Registro trCeu (tipo 9) inválido na posição 12 do "
         "arquivo {f}: corpo de 1 bytes, menor que os 2 do registro"},
    };
}

class AvisosMapa : public PastaTemporaria, public ::testing::WithParamInterface<Caso> {
protected:
    // A null map gives a path never written, header -1 an empty file, and a map without records
    // gets an empty record list, so the header key alone can shape the file.
    std::string Preparar(const Caso& c)
    {
        if (c.mapa.is_null())
            return Caminho("nao-existe.zun");
        if (c.mapa.contains("header") && c.mapa["header"] == -1)
            return EscreverBytes({});
        json fonte = c.mapa;
        if (!fonte.contains("records"))
            fonte["records"] = json::array();
        return EscreverMapa(fonte);
    }
};

} // namespace

// Every row must load without throwing when a handler exists, even rows whose error raises
// otherwise, and the notices must match exactly, no more and no fewer.
TEST_P(AvisosMapa, WithAHandlerEveryNoticeArrivesAndReadingGoesOn)
{
    const Caso& c = GetParam();
    const std::string arquivo = Preparar(c);
    GerenteGravador g;
    g.SetDirAtores(c.dirAtores);
    TZunMapa mapa(&g);
    ASSERT_NO_THROW(mapa.Carregar(arquivo));
    std::vector<std::string> esperado;
    for (const auto& a : c.avisos)
        esperado.push_back(Substituir(a, arquivo));
    EXPECT_EQ(g.Avisos, esperado);
    // Runs after the comparison, so the state checks see the manager as the whole load left it.
    c.comHandler(g);
}

TEST_P(AvisosMapa, WithoutAHandlerTheErrorRaisesItsClass)
{
    const Caso& c = GetParam();
    const std::string arquivo = Preparar(c);
    // false builds the manager without a handler, so an error raises out of Carregar.
    GerenteGravador g(false);
    g.SetDirAtores(c.dirAtores);
    TZunMapa mapa(&g);
    // Notice-only rows must still load without throwing.
    if (c.excecao.empty()) {
        EXPECT_NO_THROW(mapa.Carregar(arquivo));
        return;
    }
    try {
        mapa.Carregar(arquivo);
        FAIL() << "no exception";
    } catch (const EZunErroMapa& e) {
        EXPECT_EQ(e.Message(), Substituir(c.excecao, arquivo));
        // Only EZunErroMapa is caught, so any other exception type also fails the test.
        EXPECT_STREQ(e.ClassName(), "EZunErroMapa");
    }
}

// Test names are built from each row's nome with every non-alphanumeric character replaced, since
// parameter names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Todos, AvisosMapa, ::testing::ValuesIn(Casos()), [](const auto& caso) {
    std::string n = caso.param.nome;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

class FalhasMapa : public PastaTemporaria {};

// The sub folder exists but the map does not, so a change of current directory on the attempt
// would show; the handler turns the missing file into a notice.
TEST_F(FalhasMapa, AMissingFileLeavesTheCurrentDirectory)
{
    std::filesystem::create_directories(FPasta / "sub");
    const auto antes = std::filesystem::current_path();
    GerenteGravador g;
    TZunMapa(&g).Carregar(Caminho("sub/nada.zun"));
    EXPECT_EQ(std::filesystem::current_path(), antes);
}

TEST_F(FalhasMapa, ABodyRunningPastTheFileIsAReadErrorNamingTheFileEvenWithAHandler)
{
    // A trCeu header promising 80 bytes, with 3 left.
    const std::string arquivo = EscreverMapa({{"records", json::array()}, {"trailing", "0900000050000000000000000102"
                                                                                      "03"}});
    // Even with a handler this is not a notice: EReadError escapes Carregar with both byte counts
    // and the file in its message, and only the loading notice was sent.
    GerenteGravador g;
    TZunMapa mapa(&g);
    try {
        mapa.Carregar(arquivo);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_THAT(e.Message(), ::testing::HasSubstr(arquivo));
        EXPECT_THAT(e.Message(), ::testing::HasSubstr("pedidos 80 bytes, restam 3"));
    }
    EXPECT_THAT(g.Avisos, ::testing::ElementsAre(::testing::HasSubstr("Carregando mapa")));
}

namespace {
// Counts entries in /proc/self/fd, including the dot entries and the descriptor opendir holds;
// these add the same amount on each call, so only the difference matters. Returns 0 where the
// folder cannot be opened.
int DescritoresAbertos()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}
} // namespace

TEST_F(FalhasMapa, TheFileIsReleasedOnEveryPath)
{
    // Four files, one per ending: a normal load, no end record, a nonzero initial header and a
    // body running past the file.
    const std::string bom = EscreverMapa({{"records", {kCeuDia, kFim}}}, "bom.zun");
    const std::string semFim = EscreverMapa({{"records", {kCeuDia}}}, "semfim.zun");
    const std::string cabecalho = EscreverMapa({{"header", 3}, {"records", json::array()}}, "cabecalho.zun");
    const std::string curto =
        EscreverMapa({{"records", json::array()}, {"trailing", "090000005000000000000000"}}, "curto.zun");
    // The baseline is taken after all four files are written, so only the loads are measured.
    const int antes = DescritoresAbertos();
    for (const auto& arquivo : {bom, semFim, cabecalho, curto}) {
        for (bool handler : {true, false}) {
            GerenteGravador g(handler);
            // Any exception is swallowed: the check is on descriptors, not on the outcome.
            try {
                TZunMapa(&g).Carregar(arquivo);
            } catch (const Exception&) {
            }
            // Each of the eight runs must return to the baseline, with and without a handler.
            EXPECT_EQ(DescritoresAbertos(), antes) << arquivo << " handler=" << handler;
        }
    }
}
