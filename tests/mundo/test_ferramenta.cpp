// The worlds through the zun tool, as a map author checks them: a strict load of the
// default world, its loaded state against the map's source and a scripted walk with
// `zun play`; the second world built by its script, with a floor under its start.
#include "Planta.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

using json = nlohmann::json;

namespace {

// Folder holding both worlds: the tests read o-001.zun, o-001.json, o-002.zun and o-002.json from
// it, and the play runs `cd` into it first so the tool finds the map's relative files.
const std::string kPasta = ORVEL_PASTA_MUNDO;
const std::string kMapa = kPasta + "/o-001.zun";

// codigo stays -1 when popen fails or when the child did not exit normally, so a failed launch
// never reads as success.
struct Saida {
    int codigo = -1;
    std::string texto;
};

// Runs a command through the shell; its standard output, and its exit code.
Saida Rodar(const std::string& comando)
{
    Saida s;
    // popen in "r" mode captures only standard output, so every command below appends 2>&1 to
    // bring the tool's error notices into texto as well.
    FILE* p = popen(comando.c_str(), "r");
    if (!p)
        return s;
    std::array<char, 4096> buf;
    std::size_t n;
    // fread returns 0 at end of stream or on error, which ends the loop; the output may arrive in
    // several 4096-byte chunks.
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        s.texto.append(buf.data(), n);
    // pclose waits for the shell and returns its wait status. That status holds the exit code only
    // when WIFEXITED is true, and a child killed by a signal is reported as -1.
    const int status = pclose(p);
    s.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

// Only the tool's path is single-quoted here, so a path with spaces survives the shell; args go in
// as written, and callers quote their own paths.
std::string Zun(const std::string& args) { return std::string("'") + ORVEL_ZUN + "' " + args; }

// Parses the default map's JSON source. json::parse throws on a missing file or malformed text,
// which fails the calling test as an exception.
json Fonte()
{
    std::ifstream f(kPasta + "/o-001.json");
    return json::parse(f);
}

// Keeps, in source order, the records whose "kind" equals tipo, as copies. The result is empty
// when no record matches, so callers using .at(0) get an out_of_range exception instead of a
// silent pass.
std::vector<json> Registros(const json& fonte, const std::string& tipo)
{
    std::vector<json> out;
    for (const json& r : fonte["records"])
        if (r["kind"] == tipo)
            out.push_back(r);
    return out;
}

// lido may be longer than esperado, and only the first esperado.size() components are compared,
// each within 1e-4. The ASSERT returns from Vetor only, so the calling test carries on after a
// short vector.
void Vetor(const json& esperado, const json& lido, const std::string& o_que)
{
    ASSERT_GE(lido.size(), esperado.size()) << o_que;
    for (std::size_t i = 0; i < esperado.size(); ++i)
        EXPECT_NEAR(lido[i].get<double>(), esperado[i].get<double>(), 1e-4) << o_que << "[" << i << "]";
}

// Linear search on the "nome" field. It returns a pointer into lista for the first match, valid
// while lista lives, or nullptr when no item has that name.
const json* PorNome(const json& lista, const std::string& nome)
{
    for (const json& item : lista)
        if (item["nome"] == nome)
            return &item;
    return nullptr;
}

} // namespace

// The tool's --state JSON is checked field by field against the records of o-001.json.
TEST(EstacaoPelaFerramenta, LoadsStrictlyAndItsStateMatchesItsSource)
{
    // Strict: any error notice would raise and end the load with exit code 1.
    const Saida carga = Rodar(Zun("load '" + kMapa + "' --strict --state 2>&1"));
    ASSERT_EQ(carga.codigo, 0) << carga.texto;
    // stderr is merged into the text being parsed, so any stray notice line would make this parse
    // throw and fail the test.
    const json estado = json::parse(carga.texto);
    const json fonte = Fonte();

    const auto cenario = Registros(fonte, "trCenario");
    ASSERT_EQ(cenario.size(), 1u);
    EXPECT_EQ(estado["cenario"]["arquivo"], cenario[0]["Arquivo"]);
    // .at(0) throws if the source has no trEscalaCenario record, and only its first record is
    // compared.
    Vetor(Registros(fonte, "trEscalaCenario").at(0)["Escala"], estado["cenario"]["escala"], "escala do cenário");
    // A triangle count above 100 shows the scenery model's geometry was actually loaded, not
    // merely named.
    EXPECT_GT(estado["cenario"]["triangulos"].get<int>(), 100);

    const auto defs = Registros(fonte, "trDefObjeto");
    // Equal counts plus a successful name lookup for every source def means each def was loaded.
    // With unique names, this makes a one-to-one match.
    ASSERT_EQ(estado["defObjetos"].size(), defs.size());
    for (const json& d : defs) {
        SCOPED_TRACE(d["Nome"].get<std::string>());
        const json* lido = PorNome(estado["defObjetos"], d["Nome"]);
        ASSERT_NE(lido, nullptr);
        EXPECT_EQ((*lido)["numero"], d["Numero"]);
        EXPECT_EQ((*lido)["arquivo"], d["Arquivo"]);
        EXPECT_EQ((*lido)["larguraQuadro"], d["LarguraQuadro"]);
        EXPECT_NEAR((*lido)["velocidade"].get<double>(), d["Velocidade"].get<double>(), 1e-6);
        // The loaded def counts as a sprite exactly when the source's Tipo is 1.
        EXPECT_EQ((*lido)["sprite"].get<bool>(), d["Tipo"] == 1);
    }

    // Shared by placed objects and actors, which carry the same fields. An ASSERT inside the
    // lambda returns only from the lambda, so the second call still runs.
    auto colocados = [&](const std::string& tipo, const char* lista) {
        const auto registros = Registros(fonte, tipo);
        ASSERT_EQ(estado[lista].size(), registros.size()) << lista;
        for (const json& r : registros) {
            SCOPED_TRACE(r["Nome"].get<std::string>());
            const json* lido = PorNome(estado[lista], r["Nome"]);
            ASSERT_NE(lido, nullptr);
            EXPECT_EQ((*lido)["numero"], r["Numero"]);
            EXPECT_EQ((*lido)["numeroDef"], r["Definicao"]);
            Vetor(r["Posicao"], (*lido)["posicao"], "posição");
            Vetor(r["Direcao"], (*lido)["direcao"], "direção");
            Vetor(r["Topo"], (*lido)["topo"], "topo");
            Vetor(r["Escala"], (*lido)["escala"], "escala");
        }
    };
    colocados("trObjeto", "objetos");
    colocados("trAtor", "atores");
    // The names the window knows.
    for (const char* nome :
         {"pm1", "pe1", "pe2", "pe3", "pe4", "pe5", "pe6", "pe7", "pe8", "pt1", "pt2", "helix", "pasta"})
        EXPECT_NE(PorNome(estado["objetos"], nome), nullptr) << nome;

    const auto defAtores = Registros(fonte, "trDefAtor");
    ASSERT_EQ(estado["defAtores"].size(), defAtores.size());
    for (const json& d : defAtores) {
        const json* lido = PorNome(estado["defAtores"], d["Nome"]);
        ASSERT_NE(lido, nullptr);
        EXPECT_EQ((*lido)["arquivo"], d["Arquivo"]);
        // Requiring a non-empty animation list keeps the search below from passing vacuously.
        ASSERT_FALSE(d["Animacoes"].empty());
        // Each source animation must appear in the loaded list as a two-element array [Nome,
        // Arquivo], compared as a whole.
        for (const json& a : d["Animacoes"])
            EXPECT_NE(std::find((*lido)["animacoes"].begin(), (*lido)["animacoes"].end(),
                                json::array({a["Nome"], a["Arquivo"]})),
                      (*lido)["animacoes"].end())
                << a["Nome"];
    }

    // The player's record, then its collision box, which outlives the record's reset.
    const json jogador = Registros(fonte, "trJogador").at(0);
    const json& j = estado["jogador"];
    EXPECT_EQ(j["nome"], jogador["Nome"]);
    Vetor(jogador["Posicao"], j["posicao"], "posição do jogador");
    Vetor(jogador["Direcao"], j["direcao"], "direção do jogador");
    EXPECT_NEAR(j["alturaCamera"].get<double>(), jogador["AlturaCamera"].get<double>(), 1e-6);
    EXPECT_NEAR(j["gravidade"].get<double>(), jogador["Gravidade"].get<double>(), 1e-6);
    const json caixa = Registros(fonte, "trCaixaJogador").at(0);
    // The six numbers are Minimo followed by Maximo: a minimum (a, b, c) and a maximum (d, e, f)
    // are compared against caixaColisao as [a, b, c, d, e, f].
    json seis = caixa["Minimo"];
    seis.insert(seis.end(), caixa["Maximo"].begin(), caixa["Maximo"].end());
    Vetor(seis, j["caixaColisao"], "caixa de colisão");

    // Lights: each record's values; light 0 is the player's lamp.
    const char* estilos[] = {"lsOmni", "lsSpot", "lsParallel"};
    std::set<std::string> vistos;
    for (const json& l : Registros(fonte, "trLuz")) {
        // Indice selects the loaded light directly, so the loaded array is indexed by the source's
        // light index, not by record order.
        const int i = l["Indice"];
        SCOPED_TRACE(i);
        const json& lida = estado["luzes"][static_cast<std::size_t>(i)];
        // Estilo 0, 1 and 2 map to the names in estilos by position, e.g. Estilo 2 expects
        // "lsParallel".
        EXPECT_EQ(lida["estilo"], estilos[l["Estilo"].get<int>()]);
        vistos.insert(lida["estilo"]);
        EXPECT_EQ(lida["acesa"], l["Acesa"]);
        // The lamp tied to the player is light 0 and no other.
        EXPECT_EQ(lida["presaAoJogador"].get<bool>(), i == 0);
        Vetor(l["Difusa"], lida["difusa"], "difusa");
        Vetor(l["Ambiente"], lida["ambiente"], "ambiente");
        Vetor(l["Posicao"], lida["posicao"], "posição");
        Vetor(l["Direcao"], lida["direcao"], "direção");
        EXPECT_NEAR(lida["atenuacaoLinear"].get<double>(), l["AtenuacaoLinear"].get<double>(), 1e-6);
        EXPECT_NEAR(lida["atenuacaoQuadratica"].get<double>(), l["AtenuacaoQuadratica"].get<double>(), 1e-6);
        EXPECT_NEAR(lida["anguloSpot"].get<double>(), l["AnguloSpot"].get<double>(), 1e-6);
    }
    // Three distinct style names among the loaded lights means the map uses each style at least
    // once.
    EXPECT_EQ(vistos.size(), 3u) << "omni, spot and parallel lights";

    // A night sky with stars.
    EXPECT_EQ(estado["ceu"]["tipo"], "tsdNoite");
    EXPECT_GT(estado["ceu"]["estrelas"].get<int>(), 0);
}

TEST(EstacaoPelaFerramenta, APlayedWalkClimbsTheStairAndStopsAtTheDesk)
{
    // Switch gravity and collision on, land, then hold Up for eight seconds.
    const Saida jogo = Rodar("cd '" + kPasta + "' && " +
                             Zun("play o-001.zun --script - 2>&1 <<'FIM'\n"
                                 "gravity on\ncollision on\nframes 60 0.0166667\n"
                                 "keys Up\nframes 480 0.0166667\nFIM\n"));
    // The script waits 60 frames for the player to land, then holds Up for 480 frames of about
    // 1/60 s.
    ASSERT_EQ(jogo.codigo, 0) << jogo.texto;
    std::istringstream linhas(jogo.texto);
    std::string linha, ultima;
    // Records the furthest z reached while still on the ground floor, i.e. with the player's
    // centre within 0.05 of standing height.
    float maiorZNoChao = 0.0f;
    while (std::getline(linhas, linha))
        if (linha.rfind("frame ", 0) == 0) {
            ultima = linha;
            int n;
            float x, y, z;
            // Lines that do not parse into four values are skipped here. The last frame line is
            // still required to parse below.
            if (std::sscanf(linha.c_str(), "frame %d %f %f %f", &n, &x, &y, &z) == 4 && y < planta::kMeiaAltura + 0.05f)
                maiorZNoChao = std::max(maiorZNoChao, z);
        }
    int n = 0;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(ultima.c_str(), "frame %d %f %f %f", &n, &x, &y, &z), 4) << ultima;
    // 60 landing frames plus 480 walking frames make 540.
    EXPECT_EQ(n, 540);
    EXPECT_GT(maiorZNoChao, planta::kEscadaZ - 1.0f) << "walked the corridor on the ground floor";
    // Standing on the control room floor puts the centre at that floor's y plus half the player's
    // height.
    EXPECT_NEAR(y, planta::kSalaControle.min.y + planta::kMeiaAltura, 0.02f) << "up the stair";
    // frente is the z at which the player's box, half a width ahead of its centre, touches the
    // desk's near face. The player must stop within 0.25 short of it.
    const float frente = planta::kMesa.min.z - planta::kMeiaLargura;
    EXPECT_GT(z, frente - 0.25f);
    EXPECT_LT(z, frente) << "stopped before the desk";
}

TEST(SegundoMundo, TheScriptBuildsItAndThePlayerLandsUnderItsStart)
{
    // The second world is built from this data package, so the test is skipped rather than failed
    // when it is absent.
    if (!std::filesystem::exists("/usr/share/games/openarena/baseoa/pak6-patch088.pk3"))
        GTEST_SKIP() << "sem openarena-088-data";
    const Saida script =
        Rodar("'" + std::string(ORVEL_FONTES) + "/scripts/world-o002' --build '" + ORVEL_BUILD + "' 2>&1");
    ASSERT_EQ(script.codigo, 0) << script.texto;
    // The script's output must name the o-002.zun it wrote into the world folder.
    ASSERT_NE(script.texto.find(kPasta + "/o-002.zun"), std::string::npos) << script.texto;

    std::ifstream f(kPasta + "/o-002.json");
    const json fonte = json::parse(f);
    const auto jogador = Registros(fonte, "trJogador");
    ASSERT_EQ(jogador.size(), 1u);
    // Position index 1 is the start's height, y.
    const float partida = jogador[0]["Posicao"][1].get<float>();
    EXPECT_GE(Registros(fonte, "trObjeto").size(), 3u);

    // 120 frames of about 1/60 s, around two seconds, are enough for the fall and the landing.
    const Saida jogo = Rodar("cd '" + kPasta + "' && " +
                             Zun("play o-002.zun --script - 2>&1 <<'FIM'\n"
                                 "gravity on\ncollision on\nframes 120 0.0166667\nFIM\n"));
    ASSERT_EQ(jogo.codigo, 0) << jogo.texto;
    // rfind takes the last line reporting frame 120; parsing starts there with sscanf.
    const std::size_t p = jogo.texto.rfind("frame 120 ");
    ASSERT_NE(p, std::string::npos) << jogo.texto;
    int n = 0;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(jogo.texto.c_str() + p, "frame %d %f %f %f", &n, &x, &y, &z), 4);
    // Started 0.3 above standing height, the player falls that far onto the floor.
    EXPECT_NEAR(y, partida - 0.3f, 0.05f);
}
