// The default world's moving parts: the hinged doors and hatches the window drags (with
// the window's axis codes, steps and limits), the fan "helix", the beacon's frame strip,
// and the folder "pasta" on the desk.
#include "EstacaoCarregada.h"

#include "zunClasses.h"
#include "zunObjetos.h"

#include "FreeForm.h"
#include "MaterialLibrary.h"
#include "SceneObject.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace mundo_teste;

namespace {

// The window's table of draggable parts: name, upper limit, step, axis code, sense.
struct Parte {
    std::string nome;
    int maximo, passo;
    std::uint8_t eixo;
    int sentido;
};

std::vector<Parte> TabelaDaJanela()
{
    std::vector<Parte> t{{"pm1", 105, 5, 0, +1}};
    for (int i = 1; i <= 8; ++i)
        t.push_back({"pe" + std::to_string(i), 110, 10, 1, -1});
    t.push_back({"pt1", 95, 5, 0, +1});
    t.push_back({"pt2", 100, 5, 0, +1});
    return t;
}

// A placed object's model where the scene shows it: the ends of its hinge (local x = +h.x
// for axis code 0, -h.x for code 1, on the middle plane) and the corners of its free edge.
struct Folha {
    std::array<glm::vec3, 2> dobradica;
    std::array<glm::vec3, 4> livre;
    glm::vec3 normal; // the leaf's own y
};

Folha Cantos(TZunObjetoBase& o, std::uint8_t eixo)
{
    scene::BaseSceneObject& no = *o.GetObjetoCena();
    const glm::vec3 h = no.AxisAlignedDimensionsUnscaled();
    const float lado = eixo == 0 ? 1.0f : -1.0f;
    Folha f;
    f.dobradica = {no.LocalToAbsolute({lado * h.x, 0, -h.z}), no.LocalToAbsolute({lado * h.x, 0, h.z})};
    int k = 0;
    for (float y : {-h.y, h.y})
        for (float z : {-h.z, h.z})
            f.livre[static_cast<std::size_t>(k++)] = no.LocalToAbsolute({-lado * h.x, y, z});
    f.normal = glm::normalize(no.LocalToAbsolute({0, 1, 0}) - no.LocalToAbsolute({0, 0, 0}));
    return f;
}

bool Dentro(const glm::vec3& p, const planta::Caixa& c, float folga)
{
    return glm::all(glm::greaterThanEqual(p, c.min - folga)) && glm::all(glm::lessThanEqual(p, c.max + folga));
}

// Where each part may be found at any angle of its swing: the main door in its doorway and
// the airlock, the lockers' doors in the hall, the hatches' lids in their pits and the hall.
planta::Caixa Espaco(const std::string& nome)
{
    using namespace planta;
    if (nome == "pm1")
        return {{kEclusa.min.x, 0.0f, kEclusa.min.z}, {kEclusa.max.x, kPortal.max.y, kPortal.max.z}};
    if (nome[1] == 'e')
        return {kSaguao.min, {kSaguao.max.x + kArmarioFundo, kSaguao.max.y, kSaguao.max.z}};
    return {{kSaguao.min.x, kPoco1.min.y, kSaguao.min.z}, kSaguao.max};
}

// How far the free edge has gone the way the part opens: into the airlock (-z), into the
// hall (-x), upwards.
float Abertura(const std::string& nome, const Folha& antes, const Folha& depois)
{
    glm::vec3 a(0.0f), d(0.0f);
    for (std::size_t k = 0; k < 4; ++k) {
        a += antes.livre[k] / 4.0f;
        d += depois.livre[k] / 4.0f;
    }
    if (nome == "pm1")
        return a.z - d.z;
    if (nome[1] == 'e')
        return a.x - d.x;
    return d.y - a.y;
}

} // namespace

TEST_F(Estacao, EveryDraggablePartSwingsAboutItsEdgeWithinItsRoom)
{
    for (const Parte& parte : TabelaDaJanela()) {
        SCOPED_TRACE(parte.nome);
        TZunObjetoBase* o = Gerente.ObjetoPorNome(parte.nome);
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->FNome, parte.nome) << "the window matches names exactly";
        const Folha fechada = Cantos(*o, parte.eixo);
        const planta::Caixa espaco = Espaco(parte.nome);
        for (const glm::vec3& p : fechada.livre)
            ASSERT_TRUE(Dentro(p, espaco, 0.01f)) << "closed: " << p.x << " " << p.y << " " << p.z;

        // Dragged up to the limit, step by step, as the window does.
        for (int atual = 0; atual < parte.maximo; atual += parte.passo) {
            o->Rotacionar(parte.eixo, static_cast<float>(parte.passo * parte.sentido));
            const Folha f = Cantos(*o, parte.eixo);
            for (std::size_t k = 0; k < 2; ++k)
                ASSERT_LT(glm::length(f.dobradica[k] - fechada.dobradica[k]), 1e-3f) << "the hinge stays put";
            for (const glm::vec3& p : f.livre)
                ASSERT_TRUE(Dentro(p, espaco, 0.1f))
                    << "at " << atual + parte.passo << " degrees: " << p.x << " " << p.y << " " << p.z;
        }
        const Folha aberta = Cantos(*o, parte.eixo);
        const float angulo = glm::degrees(std::acos(std::clamp(glm::dot(fechada.normal, aberta.normal), -1.0f, 1.0f)));
        EXPECT_NEAR(angulo, static_cast<float>(parte.maximo), 0.5f);
        EXPECT_GT(Abertura(parte.nome, fechada, aberta), 1.0f) << "opens the way it should";

        // And back down to closed.
        for (int atual = parte.maximo; atual > 0; atual -= parte.passo)
            o->Rotacionar(parte.eixo, -static_cast<float>(parte.passo * parte.sentido));
        const Folha de_volta = Cantos(*o, parte.eixo);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_LT(glm::length(de_volta.livre[k] - fechada.livre[k]), 1e-3f);
    }
}

TEST_F(Estacao, ClosedPartsFitTheirOpenings)
{
    using namespace planta;
    // The main door fills its doorway; each locker door covers its niche; each lid its pit.
    const Folha porta = Cantos(*Gerente.ObjetoPorNome("pm1"), 0);
    for (const glm::vec3& p : porta.dobradica)
        EXPECT_NEAR(p.x, kPortal.max.x, 0.05f);
    for (const glm::vec3& p : porta.livre)
        EXPECT_NEAR(p.x, kPortal.min.x, 0.05f);
    for (int i = 0; i < kArmarios; ++i) {
        const Folha f = Cantos(*Gerente.ObjetoPorNome("pe" + std::to_string(i + 1)), 1);
        for (const glm::vec3& p : f.dobradica)
            EXPECT_NEAR(p.z, ArmarioZ(i) + kArmarioVao / 2, 0.1f);
        for (const glm::vec3& p : f.livre)
            EXPECT_NEAR(p.z, ArmarioZ(i) - kArmarioVao / 2, 0.1f);
    }
    int n = 0;
    for (const Caixa& poco : {kPoco1, kPoco2}) {
        const Folha f = Cantos(*Gerente.ObjetoPorNome("pt" + std::to_string(++n)), 0);
        for (const glm::vec3& p : f.dobradica)
            EXPECT_NEAR(p.z, poco.min.z, 0.05f);
        for (const glm::vec3& p : f.livre)
            EXPECT_NEAR(p.z, poco.max.z, 0.05f);
        for (const glm::vec3& p : f.livre)
            EXPECT_LE(p.y, 1e-3f) << "flush with the floor";
    }
}

TEST_F(Estacao, HelixSpinsInPlaceAboutItsUpAxis)
{
    TZunObjetoBase* helice = Gerente.ObjetoPorNome("helix");
    ASSERT_NE(helice, nullptr);
    TAffineVector p0, d0, u0;
    helice->ObterPosicao(p0);
    helice->ObterDirecao(d0);
    helice->ObterTopo(u0);
    EXPECT_NEAR(u0.y, 1.0f, 1e-5f) << "spins about the vertical";
    EXPECT_LT(glm::length(glm::vec3(p0.x, 0, p0.z) - glm::vec3(planta::kHelice.x, 0, planta::kHelice.z)), 1e-3f);

    // As the window turns it every frame: 100 degrees a second.
    for (int i = 0; i < 9; ++i)
        helice->Rotacionar(7, static_cast<float>(0.1 * 100.0));
    TAffineVector p, d, u;
    helice->ObterPosicao(p);
    helice->ObterDirecao(d);
    helice->ObterTopo(u);
    EXPECT_LT(glm::length(p - p0), 1e-4f);
    EXPECT_LT(glm::length(u - u0), 1e-4f);
    EXPECT_NEAR(glm::dot(d, d0), 0.0f, 1e-4f) << "a quarter turn";
    for (int i = 0; i < 27; ++i)
        helice->Rotacionar(7, 10.0f);
    helice->ObterDirecao(d);
    EXPECT_LT(glm::length(d - d0), 1e-4f) << "a whole turn";

    // The blades clear the shaft's walls at any angle.
    auto* malha = dynamic_cast<scene::FreeForm*>(helice->GetDefinicao()->GetObjetoCena());
    ASSERT_NE(malha, nullptr);
    float raio = 0.0f;
    for (int i = 0; i < malha->MeshObjectCount(); ++i)
        for (const TAffineVector& v : malha->MeshObjects().Items(i)->Vertices)
            raio = std::max(raio, std::hypot(v.x, v.z));
    EXPECT_GT(raio, planta::kRaioHelice);
    EXPECT_LT(raio, planta::kClaraboia.max.x - planta::kHelice.x);
}

TEST_F(Estacao, TheBeaconShowsItsStripOneFrameAtATime)
{
    TZunDefObjetoBase* sinal = Gerente.DefObjetoPorNome("Sinalizador");
    ASSERT_NE(sinal, nullptr);
    ASSERT_TRUE(sinal->EhSprite());
    scene::LibMaterial* material = sinal->MaterialPrincipal();
    ASSERT_NE(material, nullptr);
    ASSERT_TRUE(material->GetMaterial().Texture.HasPicture());
    const int largura = material->GetMaterial().Texture.Width();
    ASSERT_EQ(largura % sinal->FLarguraQuadro, 0);
    const int quadros = largura / sinal->FLarguraQuadro;
    EXPECT_GE(quadros, 3);
    // Each frame time shows the next frame, then the strip starts over.
    std::vector<float> deslocamentos;
    for (int i = 0; i < quadros; ++i) {
        Quadros(1, 1.0 / sinal->FVelocidade + 0.01);
        deslocamentos.push_back(material->TextureOffset().x);
    }
    for (int i = 0; i + 1 < quadros; ++i)
        EXPECT_NEAR(deslocamentos[static_cast<std::size_t>(i)], static_cast<float>(i + 1) / static_cast<float>(quadros),
                    1e-4f);
    EXPECT_NEAR(deslocamentos.back(), 0.0f, 1e-4f);
    EXPECT_NEAR(material->TextureScale().x, 1.0f / static_cast<float>(quadros), 1e-5f);
}

TEST_F(Estacao, TheFolderLiesOnTheDeskInSightOfWhoReachesIt)
{
    LigarFisica();
    PorEm({0.0f, planta::kSalaControle.min.y, planta::kMesa.min.z - 3.0f}, {0, 0, 1});
    Teclado.Press(scene::VK_UP);
    Quadros(60 * 2);
    Teclado.ReleaseAll();
    // A ray from the eyes to the folder meets it before any other object.
    TAffineVector olho = Posicao();
    olho.y += planta::kAlturaCamera;
    TZunObjetoBase* pasta = Gerente.ObjetoPorNome("pasta");
    ASSERT_NE(pasta, nullptr);
    TAffineVector alvo;
    pasta->ObterPosicao(alvo);
    const TVector inicio(olho, 1.0f), vetor(glm::normalize(alvo - olho), 0.0f);
    float maisPerto = std::numeric_limits<float>::max();
    std::string primeiro;
    for (int i = 0; i < Gerente.QuantidadeObjetos(); ++i) {
        TZunObjetoBase* o = Gerente.Objetos().Items(i);
        TVector ponto;
        if (o->IntersectaRaio(inicio, vetor, &ponto, nullptr)) {
            const float d = glm::length(TAffineVector(ponto) - olho);
            if (d < maisPerto) {
                maisPerto = d;
                primeiro = o->FNome;
            }
        }
    }
    EXPECT_EQ(primeiro, "pasta");

    // It lies on the desk's top, and the desk stands where the plan has it.
    const glm::vec3 hp = pasta->GetObjetoCena()->AxisAlignedDimensionsUnscaled();
    EXPECT_NEAR(alvo.y - hp.y, planta::kMesa.max.y, 0.01f);
    TZunObjetoBase* mesa = Gerente.ObjetoPorNome("mesa");
    ASSERT_NE(mesa, nullptr);
    TAffineVector centro;
    mesa->ObterPosicao(centro);
    const TAABB caixa = mesa->GetObjetoCena()->AxisAlignedBoundingBoxUnscaled(); // not turned
    for (int eixo = 0; eixo < 3; ++eixo) {
        EXPECT_NEAR(centro[eixo] + caixa.min[eixo], planta::kMesa.min[eixo], 0.01f) << eixo;
        EXPECT_NEAR(centro[eixo] + caixa.max[eixo], planta::kMesa.max[eixo], 0.01f) << eixo;
    }
}
