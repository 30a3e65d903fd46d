/*
 * Builds a JSON picture of the world loaded into a TZunGerente: object and actor definitions,
 * their placed instances, the player, the fixed set of lights, the sky and the scenery. Each
 * section is read through the manager's accessors and stored under its own key. Vectors become
 * arrays, colours become RGBA arrays, and enum values become their names. Objects and actors share
 * one helper, because both expose the same position, direction, top and scene-object accessors.
 * The sky and the scenery mesh may be absent; their counts then read 0.
 */
#include "EstadoMundo.h"

#include "zunGerente.h"
#include "zunObjetos.h"
#include "zunAtores.h"

#include "FreeForm.h"
#include "SkyDome.h"

using json = nlohmann::json;

namespace {

// V writes x, y, z. C writes r, g, b, a, so colours have four elements.
json V(const TAffineVector& v) { return json::array({v.x, v.y, v.z}); }
json C(const TColorVector& c) { return json::array({c.r, c.g, c.b, c.a}); }

// Writes the enum name as text. Any value outside the listed cases prints "?".
const char* NomeEstilo(scene::TLightStyle e)
{
    switch (e) {
    case scene::lsSpot: return "lsSpot";
    case scene::lsOmni: return "lsOmni";
    case scene::lsParallel: return "lsParallel";
    }
    return "?";
}

const char* NomeCeu(TZunTipoSkydome t)
{
    switch (t) {
    case tsdNenhum: return "tsdNenhum";
    case tsdDia: return "tsdDia";
    case tsdNoite: return "tsdNoite";
    }
    return "?";
}

// Shared by objects and actors. The caller passes the definition number, and the scale comes from
// the instance's scene object.
json Proxiado(TZunObjetoProxiado& o, int numeroDef)
{
    TAffineVector p, d, t;
    o.ObterPosicao(p);
    o.ObterDirecao(d);
    o.ObterTopo(t);
    return {{"numero", o.FNumero},   {"nome", o.FNome},   {"numeroDef", numeroDef}, {"posicao", V(p)},
            {"direcao", V(d)},       {"topo", V(t)},      {"escala", V(o.GetObjetoCena()->Scale())}};
}

} // namespace

// nlohmann::json objects keep keys in sorted order, so the printed keys come out alphabetical
// rather than in the order they are set here. The manager must have a player and a scenery, since
// both are dereferenced without a check.
json EstadoMundo(TZunGerente& g)
{
    json doc;
    doc["defObjetos"] = json::array();
    for (int i = 0; i < g.DefObjetos().Count(); ++i) {
        TZunDefObjetoBase& d = *g.DefObjetos().Items(i);
        doc["defObjetos"].push_back({{"numero", d.FNumero},
                                     {"nome", d.FNome},
                                     {"arquivo", d.FArquivo},
                                     {"larguraQuadro", d.FLarguraQuadro},
                                     {"velocidade", d.FVelocidade},
                                     {"sprite", d.EhSprite()}});
    }
    doc["objetos"] = json::array();
    for (int i = 0; i < g.Objetos().Count(); ++i) {
        TZunObjetoBase& o = *g.Objetos().Items(i);
        doc["objetos"].push_back(Proxiado(o, o.FNumeroDef));
    }
    doc["defAtores"] = json::array();
    for (int i = 0; i < g.DefAtores().Count(); ++i) {
        TZunDefAtorBase& d = *g.DefAtores().Items(i);
        json animacoes = json::array();
        // The animation list ends at the first index where both the name and the file are empty.
        // For example, with entries at 0 and 1 and nothing at 2, two [nome, arquivo] pairs are
        // written.
        for (int k = 0;; ++k) {
            const std::string nome = d.GetNomeAnimacao(k), arquivo = d.GetArquivoAnimacao(k);
            if (nome.empty() && arquivo.empty())
                break;
            animacoes.push_back({nome, arquivo});
        }
        doc["defAtores"].push_back(
            {{"numero", d.GetNumero()}, {"nome", d.GetNome()}, {"arquivo", d.GetArquivo()}, {"animacoes", animacoes}});
    }
    doc["atores"] = json::array();
    for (int i = 0; i < g.Atores().Count(); ++i) {
        TZunAtorBase& a = *g.Atores().Items(i);
        doc["atores"].push_back(Proxiado(a, a.FNumeroDef));
    }

    TZunJogadorBase& j = *g.GetJogador();
    const TAABB caixa = j.GetCaixaColisao();
    doc["jogador"] = {{"nome", j.GetNome()},
                      {"posicao", V(j.GetPosicao())},
                      {"direcao", V(j.GetDirecao())},
                      {"topo", V(j.GetTopo())},
                      {"alturaCamera", j.GetAlturaCamera()},
                      {"velocidade", j.GetVelocidade()},
                      {"raio", j.GetRaio()},
                      {"gravidade", j.GetGravidade()},
                      {"valorReservado", j.GetValorReservado()},
                      {"caixaColisao", {caixa.min.x, caixa.min.y, caixa.min.z, caixa.max.x, caixa.max.y, caixa.max.z}},
                      {"cameraExterna", j.GetCameraExterna()},
                      {"vistaTraseira", j.GetVistaTraseira()}};

    doc["luzes"] = json::array();
    // Every light slot is listed whether it is on or not; "acesa" tells which ones are lit.
    for (int i = 0; i < TZunGerenteBase::QuantidadeLuzes; ++i) {
        TZunLuzBase& l = *g.GetLuzes(i);
        doc["luzes"].push_back({{"ambiente", C(l.GetAmbiente())},
                                {"difusa", C(l.GetDifusa())},
                                {"atenuacaoConstante", l.GetAtenuacaoConstante()},
                                {"atenuacaoLinear", l.GetAtenuacaoLinear()},
                                {"atenuacaoQuadratica", l.GetAtenuacaoQuadratica()},
                                {"anguloSpot", l.GetAnguloSpot()},
                                {"expoenteSpot", l.GetExpoenteSpot()},
                                {"estilo", NomeEstilo(l.GetEstilo())},
                                {"acesa", l.GetAcesa()},
                                {"presaAoJogador", l.GetPresaAoJogador()},
                                {"posicao", V(l.GetPosicao())},
                                {"direcao", V(l.GetDirecao())}});
    }

    // With no sky dome, stars and bands read 0 and visivel reads false, but the type is still
    // written.
    scene::SkyDome* ceu = g.SkyDome();
    doc["ceu"] = {{"tipo", NomeCeu(g.GetTipoSkyDome())},
                  {"estrelas", ceu ? ceu->Stars().Count() : 0},
                  {"bandas", ceu ? ceu->Bands().Count() : 0},
                  {"visivel", ceu ? ceu->Visible() : false}};

    TZunCenarioBase& cen = *g.GetCenario();
    TAffineVector escala;
    cen.GetEscala(escala);
    // A scenery without a mesh reports 0 mesh objects and 0 triangles.
    scene::FreeForm* malha = cen.GetMalha();
    doc["cenario"] = {{"arquivo", cen.GetArquivo()},
                      {"escala", V(escala)},
                      {"meshObjects", malha ? malha->MeshObjectCount() : 0},
                      {"triangulos", malha ? malha->TriangleCount() : 0}};
    return doc;
}
