// Walking the default world with gravity and collision on, through the real frame loop and
// a scripted keyboard: landing at the start, the stair, the ledge, the corridor's wall and
// the desk.
#include "EstacaoCarregada.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

using namespace mundo_teste;
using planta::kMeiaAltura;
using planta::kMeiaLargura;

namespace {

const glm::vec3 kNorte{0, 0, 1};
// How far a frame's step goes at the walking speed.
constexpr float kPasso = 10.0f / 60.0f;

// The box turns with the body: how far it reaches along x when the body faces `direcao`.
float AlcanceEmX(const glm::vec3& direcao) { return kMeiaLargura * (std::abs(direcao.x) + std::abs(direcao.z)); }

} // namespace

TEST_F(Estacao, IsEnteredFloatingAndLandsOnTheFloorAtTheStart)
{
    // Gravity and collision off, as the window starts: the player floats where the map put it.
    Quadros(60);
    const TAffineVector inicio = Posicao();
    EXPECT_NEAR(inicio.x, planta::kInicio.x, 1e-5f);
    EXPECT_NEAR(inicio.y, planta::kInicio.y, 1e-5f);
    EXPECT_NEAR(inicio.z, planta::kInicio.z, 1e-5f);

    LigarFisica();
    const TAffineVector p = Posicao();
    EXPECT_NEAR(p.x, planta::kInicio.x, 1e-4f);
    EXPECT_NEAR(p.z, planta::kInicio.z, 1e-4f);
    EXPECT_NEAR(p.y, planta::kSaguao.min.y + kMeiaAltura, 0.02f) << "standing on the hall's floor";
    EXPECT_EQ(Jogador->FEstadoPulo, epNormal);
}

TEST_F(Estacao, WalkingNorthCrossesTheCorridorClimbsTheStairAndReachesTheDesk)
{
    LigarFisica();
    Teclado.Press(scene::VK_UP);
    const float pisoControle = planta::kSalaControle.min.y;
    float maisBaixo = Posicao().y;
    float alturaNaEscada = 0.0f; // the highest reached while still on the stair
    TAffineVector antes = Posicao();
    int parado = 0;
    for (int i = 0; i < 60 * 8 && parado < 30; ++i) {
        Quadros(1);
        const TAffineVector p = Posicao();
        maisBaixo = std::min(maisBaixo, p.y);
        ASSERT_NEAR(p.x, 0.0f, 1e-3f) << "kept to the middle of the way";
        if (p.z < planta::kSalaControle.min.z)
            alturaNaEscada = std::max(alturaNaEscada, p.y);
        parado = glm::length(p - antes) < 1e-4f ? parado + 1 : 0;
        antes = p;
    }
    const TAffineVector fim = Posicao();
    EXPECT_GE(maisBaixo, kMeiaAltura - 0.02f) << "never sank into a floor";
    // Up the stair, one low step at a time, onto the control room's floor.
    EXPECT_GT(alturaNaEscada, kMeiaAltura + planta::kEspelho * (planta::kDegraus - 2));
    EXPECT_NEAR(fim.y, pisoControle + kMeiaAltura, 0.02f);
    // Stopped by the desk, its front just out of reach of the box.
    EXPECT_GE(parado, 30) << "the walk ended against something";
    EXPECT_LT(fim.z, planta::kMesa.min.z - kMeiaLargura + 1e-3f);
    EXPECT_GT(fim.z, planta::kMesa.min.z - kMeiaLargura - 0.25f);
}

TEST_F(Estacao, TheLowStepsAreClimbedOneByOne)
{
    LigarFisica();
    PorEm({0.0f, 0.0f, planta::kEscadaZ - 2.0f}, kNorte);
    Teclado.Press(scene::VK_UP);
    // Every tread the box stands on lies one riser above the one before.
    std::vector<float> degraus;
    for (int i = 0; i < 60 * 2; ++i) {
        Quadros(1);
        const float pe = Posicao().y - kMeiaAltura;
        if (degraus.empty() || pe > degraus.back() + 0.1f)
            degraus.push_back(pe);
    }
    ASSERT_EQ(degraus.size(), static_cast<std::size_t>(planta::kDegraus + 1));
    for (std::size_t k = 0; k < degraus.size(); ++k)
        EXPECT_NEAR(degraus[k], planta::kEspelho * static_cast<float>(k), 0.03f) << "tread " << k;
}

TEST_F(Estacao, TheLedgeIsTooHighToStepOnto)
{
    LigarFisica();
    const float z = (planta::kPlataforma.min.z + planta::kPlataforma.max.z) / 2;
    PorEm({0.0f, 0.0f, z}, {-1, 0, 0}); // facing the platform's edge
    Teclado.Press(scene::VK_UP);
    Quadros(60 * 2);
    // Held back within a step of the edge: a head-on slide does not move.
    const TAffineVector p = Posicao();
    EXPECT_GE(p.x, planta::kPlataforma.max.x + kMeiaLargura - 1e-3f);
    EXPECT_LE(p.x, planta::kPlataforma.max.x + kMeiaLargura + kPasso) << "stopped at the edge";
    EXPECT_NEAR(p.y, kMeiaAltura, 0.02f) << "still on the hall's floor";
    EXPECT_NEAR(p.z, z, 1e-3f);
    EXPECT_GT(planta::kPlataforma.max.y, kMeiaAltura / 2) << "the ledge rises above the step line";
}

TEST_F(Estacao, AJumpWhileWalkingGetsOntoTheLedge)
{
    LigarFisica();
    const float z = (planta::kPlataforma.min.z + planta::kPlataforma.max.z) / 2;
    PorEm({planta::kPlataforma.max.x + 1.5f, 0.0f, z}, {-1, 0, 0});
    Teclado.Press(scene::VK_UP);
    Teclado.Press('A'); // the jump key counts while it is down: one jump
    Quadros(5);
    Teclado.Release('A');
    Quadros(55);
    Teclado.ReleaseAll();
    Quadros(60);
    const TAffineVector p = Posicao();
    EXPECT_LT(p.x, planta::kPlataforma.max.x) << "over the platform";
    EXPECT_NEAR(p.y, planta::kPlataforma.max.y + kMeiaAltura, 0.02f) << "standing on it";
}

TEST_F(Estacao, WalkingAslantIntoTheCorridorWallSlidesAlongIt)
{
    LigarFisica();
    const glm::vec3 partida{0.0f, 0.0f, planta::kCorredor.min.z + 2.0f};
    const glm::vec3 direcao = glm::normalize(glm::vec3(-1, 0, 1)); // north-east, into the east wall
    PorEm(partida, direcao);
    Teclado.Press(scene::VK_UP);
    const float parede = planta::kCorredor.min.x + AlcanceEmX(direcao);
    float zNaParede = -1.0f;
    for (int i = 0; i < 60 * 3; ++i) {
        Quadros(1);
        const TAffineVector p = Posicao();
        ASSERT_GE(p.x, parede - 0.02f) << "never through the wall";
        if (zNaParede < 0 && p.x < parede + kPasso)
            zNaParede = p.z;
    }
    const TAffineVector fim = Posicao();
    ASSERT_GT(zNaParede, 0.0f) << "reached the wall";
    EXPECT_LT(fim.x, parede + kPasso) << "kept against the wall";
    EXPECT_GT(fim.z - zNaParede, 1.0f) << "and went on along it";
    EXPECT_NEAR(fim.y, kMeiaAltura, 0.02f);
}
