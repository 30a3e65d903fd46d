// orvel-mundo PASTA: writes the default world "Estação de acesso 3" into PASTA: its
// pictures, the level and object meshes (3DS), the technician and its animations (SMD) and
// the map's source, o-001.json, which `zun map build` turns into o-001.zun.
#include "Estacao.h"
#include "Texturas.h"

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

using json = nlohmann::ordered_json;
using namespace mundo;

namespace {

std::filesystem::path gPasta;

// Rounded to what a float carries, so the source reads as written.
double R(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }
json V(const glm::vec3& v) { return json::array({R(v.x), R(v.y), R(v.z)}); }

std::map<std::string, int> gLarguraTextura; // texture file -> width

void GravarTexto(const std::string& arquivo, const std::string& texto)
{
    std::ofstream f(gPasta / arquivo, std::ios::binary);
    f << texto;
    if (!f)
        throw std::runtime_error("não foi possível gravar " + arquivo);
}

const MaterialMundo& MaterialPorNome(const std::string& nome)
{
    for (const MaterialMundo& m : Materiais())
        if (m.nome == nome)
            return m;
    throw std::logic_error("material desconhecido: " + nome);
}

// A 3DS file with the given objects and the materials their faces use. Returns the widest
// picture among them.
int Gravar3ds(const std::string& arquivo, const std::vector<std::pair<std::string, Malha>>& objetos,
              const glm::mat3& paraArquivo = glm::mat3(1.0f))
{
    mesh3ds::Model modelo;
    std::set<std::string> usados;
    int largura = 0;
    for (const auto& [nome, malha] : objetos)
        for (const Quad& q : malha.quads)
            if (usados.insert(q.material).second) {
                const MaterialMundo& m = MaterialPorNome(q.material);
                modelo.AddMaterial(m.nome, m.difusa, m.textura);
                largura = std::max(largura, gLarguraTextura.at(m.textura));
            }
    for (const auto& [nome, malha] : objetos)
        malha.Escrever(modelo.AddObject(nome), paraArquivo);
    mesh3ds::WriteFile(modelo, (gPasta / arquivo).string());
    return largura;
}

// A model that turns on a hinge must centre on its middle, so that the hinge falls on its
// edge: its vertices' mean (where the reader centres it) must be its bounds' centre.
void ExigirCentrado(const std::string& nome, const Malha& m)
{
    const glm::vec3 centro = (m.Minimo() + m.Maximo()) * 0.5f, b = m.Baricentro();
    if (glm::length(centro - b) > 1e-4f)
        throw std::logic_error(nome + ": o baricentro não fica no centro do modelo");
}

struct Colocacao {
    glm::vec3 origem;  // where the model's own origin lands in the world
    glm::vec3 direcao; // the model's z
    glm::vec3 topo;    // the model's y
};

// The placed object's position: the model is centred on its vertices' mean when loaded,
// so its origin lands at the position minus that mean, turned into the world.
glm::vec3 Posicao(const Malha& m, const Colocacao& c)
{
    const glm::vec3 lateral = glm::cross(c.topo, c.direcao);
    const glm::vec3 b = m.Baricentro();
    return c.origem + lateral * b.x + c.topo * b.y + c.direcao * b.z;
}

struct Definicao {
    int numero;
    std::string nome, arquivo;
    Malha malha;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "uso: orvel-mundo PASTA\n";
        return 2;
    }
    try {
        gPasta = argv[1];
        std::filesystem::create_directories(gPasta);

        for (const Textura& t : Texturas()) {
            const Imagem img = t.Desenhar();
            img.Gravar((gPasta / t.Arquivo).string());
            gLarguraTextura[t.Arquivo] = img.Largura();
        }

        json registros = json::array();
        Gravar3ds("estacao.3ds", Nivel(), MundoParaNivel());
        registros.push_back({{"kind", "trCenario"}, {"Arquivo", "estacao.3ds"}});
        registros.push_back({{"kind", "trEscalaCenario"}, {"Escala", V({1, 1, 1})}});

        // Mesh definitions, then the sprite.
        const std::vector<Definicao> defs{
            {1, "Porta principal", "porta.3ds", ModeloPortaPrincipal()},
            {2, "Porta de armário", "armario.3ds", ModeloPortaArmario()},
            {3, "Tampa", "tampa.3ds", ModeloTampa()},
            {4, "Hélice", "helice.3ds", ModeloHelice()},
            {5, "Mesa", "mesa.3ds", ModeloMesa()},
            {6, "Pasta", "pasta.3ds", ModeloPasta()},
            {7, "Caixote", "caixote.3ds", ModeloCaixote()},
        };
        for (int hinge : {0, 1, 2})
            ExigirCentrado(defs[static_cast<std::size_t>(hinge)].nome, defs[static_cast<std::size_t>(hinge)].malha);
        for (const Definicao& d : defs) {
            // One frame as wide as its widest picture: the meshes' textures stay still.
            const int largura = Gravar3ds(d.arquivo, {{d.nome, d.malha}});
            registros.push_back({{"kind", "trDefObjeto"},
                                 {"Numero", d.numero},
                                 {"Nome", d.nome},
                                 {"Tipo", 0},
                                 {"LarguraQuadro", largura},
                                 {"Velocidade", 1},
                                 {"Arquivo", d.arquivo}});
        }
        const int kSinal = 8;
        registros.push_back({{"kind", "trDefObjeto"},
                             {"Numero", kSinal},
                             {"Nome", "Sinalizador"},
                             {"Tipo", 1},
                             {"LarguraQuadro", kQuadroSinal},
                             {"Velocidade", 3},
                             {"Arquivo", "sinal.tga"}});

        int numeroObjeto = 0;
        auto objeto = [&](const std::string& nome, int def, const glm::vec3& posicao, const glm::vec3& direcao,
                          const glm::vec3& topo, const glm::vec3& escala = glm::vec3(1.0f)) {
            registros.push_back({{"kind", "trObjeto"},
                                 {"Numero", ++numeroObjeto},
                                 {"Definicao", def},
                                 {"Nome", nome},
                                 {"Escala", V(escala)},
                                 {"Direcao", V(glm::normalize(direcao))},
                                 {"Topo", V(glm::normalize(topo))},
                                 {"Posicao", V(posicao)}});
        };
        auto colocar = [&](const std::string& nome, const Definicao& d, const Colocacao& c) {
            objeto(nome, d.numero, Posicao(d.malha, c), c.direcao, c.topo);
        };
        const glm::vec3 kCima{0, 1, 0};

        // The main door swings into the airlock; the lockers' doors into the hall; the
        // hatches' lids rise from their south edges.
        colocar("pm1", defs[0], {{0.0f, 2.0f, -planta::kParedeSul / 2}, kCima, {0, 0, -1}});
        for (int i = 0; i < planta::kArmarios; ++i)
            colocar("pe" + std::to_string(i + 1), defs[1],
                    {{planta::kSaguao.max.x - 0.05f, 1.5f, planta::ArmarioZ(i)}, kCima, {-1, 0, 0}});
        int t = 0;
        for (const planta::Caixa& p : {planta::kPoco1, planta::kPoco2})
            colocar("pt" + std::to_string(++t), defs[2],
                    {{(p.min.x + p.max.x) / 2, -0.05f, (p.min.z + p.max.z) / 2}, {1, 0, 0}, kCima});
        colocar("helix", defs[3], {planta::kHelice, {0, 0, 1}, kCima});
        colocar("mesa", defs[4],
                {{0.0f, planta::kMesa.min.y, (planta::kMesa.min.z + planta::kMesa.max.z) / 2}, {0, 0, 1}, kCima});
        // The folder lies a little askew, its label read from the desk's front.
        const float giro = glm::radians(12.0f);
        colocar("pasta", defs[5],
                {planta::kPasta + glm::vec3(0, 0.027f, 0), {-std::sin(giro), 0, -std::cos(giro)}, kCima});
        const struct {
            glm::vec3 centro;
            float angulo;
        } caixotes[] = {{{-8.6f, 2.0f, 4.4f}, 0.0f},
                        {{-8.7f, 2.0f, 5.9f}, 14.0f},
                        {{-8.6f, 3.2f, 4.4f}, -8.0f},
                        {{-7.9f, 2.0f, 13.1f}, 22.0f},
                        {{-8.8f, 0.6f, 16.9f}, 5.0f}};
        int c = 0;
        for (const auto& k : caixotes) {
            const float a = glm::radians(k.angulo);
            colocar("caixote" + std::to_string(++c), defs[6], {k.centro, {std::sin(a), 0, std::cos(a)}, kCima});
        }
        const glm::vec3 sinais[] = {{0.0f, 4.6f, 0.35f},
                                    {-2.8f, 4.6f, planta::kSalaControle.min.z + 0.35f},
                                    {0.0f, 4.1f, planta::kEclusa.min.z + 0.4f}};
        c = 0;
        for (const glm::vec3& s : sinais)
            objeto("sinal" + std::to_string(++c), kSinal, s, {0, 0, 1}, kCima, glm::vec3(0.8f));

        // The technician: a model with a skeleton and two animations.
        const Malha tecnico = ModeloTecnico();
        std::vector<std::vector<glm::vec3>> repouso{std::vector<glm::vec3>(EsqueletoTecnico().size(), glm::vec3(0.0f))};
        GravarTexto("tecnico.smd", Smd(repouso, &tecnico));
        GravarTexto("tecnico_acena.smd", Smd(AnimacaoAcenar(), nullptr));
        GravarTexto("tecnico_respira.smd", Smd(AnimacaoRespirar(), nullptr));
        registros.push_back({{"kind", "trDefAtor"},
                             {"Numero", 1},
                             {"Nome", "Técnico"},
                             {"Arquivo", "tecnico.smd"},
                             {"Animacoes",
                              json::array({{{"Nome", "acenar"}, {"Arquivo", "tecnico_acena.smd"}},
                                           {{"Nome", "respirar"}, {"Arquivo", "tecnico_respira.smd"}}})}});
        // Authored standing on z and facing +y: z goes up (the direction) and y where it looks.
        const glm::vec3 olhar = glm::normalize(glm::vec3(4.0f, 0.0f, -3.8f));
        {
            const glm::vec3 direcao = kCima, topo = olhar, lateral = glm::cross(topo, direcao);
            const glm::vec3 b = tecnico.Baricentro();
            registros.push_back({{"kind", "trAtor"},
                                 {"Numero", 1},
                                 {"Definicao", 1},
                                 {"Nome", "tecnico1"},
                                 {"Escala", V({1, 1, 1})},
                                 {"Direcao", V(direcao)},
                                 {"Topo", V(topo)},
                                 {"Posicao", V(planta::kTecnico + lateral * b.x + topo * b.y + direcao * b.z)}});
        }

        registros.push_back({{"kind", "trJogador"},
                             {"Nome", "Visitante"},
                             {"CodigoReservado", 0},
                             {"CameraExterna", false},
                             {"VistaTraseira", false},
                             {"Posicao", V(planta::kInicio)},
                             {"Direcao", V(planta::kDirecaoInicial)},
                             {"Topo", V(kCima)},
                             {"AlturaCamera", R(planta::kAlturaCamera)},
                             {"Velocidade", 10},
                             {"ValorReservado", 0.03},
                             {"Gravidade", 5},
                             {"Raio", 1}});
        // After the player's record, which resets the box.
        const glm::vec3 meia{planta::kMeiaLargura, planta::kMeiaAltura, planta::kMeiaLargura};
        registros.push_back({{"kind", "trCaixaJogador"}, {"Minimo", V(-meia)}, {"Maximo", V(meia)}});

        struct Luz {
            int estilo; // 0 omni, 1 spot, 2 parallel
            glm::vec3 difusa, ambiente, posicao, direcao;
            float constante, linear, quadratica, angulo, expoente;
        };
        const Luz luzes[] = {
            // 0: the player's lamp, on the camera (positions in its frame): a torch.
            {1, {1.0f, 0.92f, 0.75f}, {0.02f, 0.02f, 0.02f}, {0, 0, 0}, {0, 0, 1}, 1.0f, 0.04f, 0.0f, 40, 20},
            // 1: moonlight from the skylight's side.
            {2, {0.16f, 0.19f, 0.3f}, {0.05f, 0.05f, 0.08f}, {0, 0, 0}, {-0.3f, -1.0f, 0.4f}, 1.0f, 0.0f, 0.0f, 180, 0},
            // 2, 3: the hall's lamps, sodium and daylight.
            {0, {1.0f, 0.78f, 0.5f}, {0.06f, 0.05f, 0.04f}, {0, 6.0f, 4.5f}, {0, -1, 0}, 1.0f, 0.05f, 0.004f, 180, 0},
            {0,
             {0.55f, 0.75f, 1.0f},
             {0.03f, 0.04f, 0.06f},
             {2.0f, 6.0f, 14.0f},
             {0, -1, 0},
             1.0f,
             0.06f,
             0.004f,
             180,
             0},
            // 4: a floodlight over the platform.
            {1, {1.0f, 0.6f, 0.2f}, {0, 0, 0}, {-7.5f, 6.3f, 9.0f}, {0, -1, 0}, 1.0f, 0.04f, 0.0f, 50, 10},
            // 5: the corridor's fluorescent light.
            {0, {0.6f, 1.0f, 0.75f}, {0.02f, 0.04f, 0.03f}, {0, 3.5f, 26.0f}, {0, -1, 0}, 1.0f, 0.12f, 0.01f, 180, 0},
            // 6: the lamp over the desk.
            {1,
             {1.0f, 1.0f, 0.95f},
             {0.05f, 0.05f, 0.05f},
             {0, 6.4f, 45.0f},
             {0, -1, 0.05f},
             1.0f,
             0.02f,
             0.0f,
             55,
             12},
            // 7: the control room's red alert.
            {0, {1.0f, 0.2f, 0.12f}, {0.05f, 0.0f, 0.0f}, {-7.0f, 5.8f, 50.5f}, {0, -1, 0}, 1.0f, 0.15f, 0.01f, 180, 0},
        };
        int indice = 0;
        for (const Luz& l : luzes)
            registros.push_back({{"kind", "trLuz"},
                                 {"Indice", indice++},
                                 {"Estilo", l.estilo},
                                 {"Acesa", true},
                                 {"AnguloSpot", R(l.angulo)},
                                 {"ExpoenteSpot", R(l.expoente)},
                                 {"AtenuacaoConstante", R(l.constante)},
                                 {"AtenuacaoLinear", R(l.linear)},
                                 {"AtenuacaoQuadratica", R(l.quadratica)},
                                 {"Difusa", V(l.difusa)},
                                 {"Ambiente", V(l.ambiente)},
                                 {"Posicao", V(l.posicao)},
                                 {"Direcao", V(glm::normalize(l.direcao))}});

        registros.push_back({{"kind", "trCeu"}, {"Tipo", 2}, {"Estrelas", true}});
        registros.push_back({{"kind", "trFim"}});
        GravarTexto("o-001.json", json{{"records", registros}}.dump(2) + "\n");
    } catch (const std::exception& e) {
        std::cerr << "orvel-mundo: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
