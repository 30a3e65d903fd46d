// The player's movement on small built worlds: falling, jumping, walls, steps, placed
// objects, the keyboard table and the fall's sub-step count.
#include "MundoTeste.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace movimento;

namespace {

constexpr double kQuadro = 1.0 / 60.0;

bool Finito(const TAffineVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

TEST(Movimento, FallingLandsAndSettlesJustAboveTheFloor)
{
    Mundo m;
    std::vector<Triangulo> nivel;
    Chao(nivel, 0);
    m.Nivel(nivel);
    m.Jogador->SetPosicao({0, 6, 0});
    m.Gerente.SetGravidadeLigada(true);
    m.Quadros(240);
    const float y = m.Jogador->GetPosicao().y;
    // The box's half height is 1: its bottom hovers at most a small sub-step above the floor.
    EXPECT_GT(y, 1.0f);
    EXPECT_LT(y, 1.05f);
    EXPECT_EQ(m.Jogador->FEstadoPulo, epNormal);
    EXPECT_LT(m.Jogador->FFase, 0.1f);
}

TEST(Movimento, AJumpRisesAboutAThirdOfItsStrengthAndLastsAboutAThirdOfPi)
{
    Mundo m;
    std::vector<Triangulo> nivel;
    Chao(nivel, 0);
    m.Nivel(nivel);
    m.Jogador->SetPosicao({0, 1.5f, 0});
    m.Assentar();
    const float inicio = m.Jogador->GetPosicao().y;

    m.Teclado.Press(m.Teclado.CharToVirtualKey('A'));
    m.Quadros(1);
    m.Teclado.Release(m.Teclado.CharToVirtualKey('A'));
    ASSERT_EQ(m.Jogador->FEstadoPulo, epPulando);
    int quadros = 1;
    float maior = inicio;
    while (m.Jogador->FEstadoPulo == epPulando && quadros < 600) {
        maior = std::max(maior, m.Quadros(1));
        ++quadros;
    }
    EXPECT_NEAR(maior - inicio, 5.0f / 3.0f, 0.1f);
    EXPECT_NEAR(quadros * kQuadro, 3.14159 / 3.0, 0.05);
    // The fall after the jump brings it back to the floor.
    m.Quadros(120);
    EXPECT_NEAR(m.Jogador->GetPosicao().y, inicio, 0.05f);
    EXPECT_EQ(m.Jogador->FEstadoPulo, epNormal);
}

TEST(Movimento, TheJumpKeyIsDeadWithoutGravityAndDuringAFall)
{
    Mundo m;
    std::vector<Triangulo> nivel;
    Chao(nivel, 0);
    m.Nivel(nivel);
    m.Jogador->SetPosicao({0, 1.01f, 0});
    m.Teclado.Press(m.Teclado.CharToVirtualKey('A'));
    m.Quadros(1);
    EXPECT_EQ(m.Jogador->FEstadoPulo, epNormal);
    m.Gerente.SetGravidadeLigada(true);
    m.Jogador->FFase = 0.5f; // a free fall in progress
    m.Jogador->SetPosicao({0, 20, 0});
    m.Quadros(1);
    EXPECT_NE(m.Jogador->FEstadoPulo, epPulando);
}

TEST(Movimento, AWallHeadOnStopsTheBody)
{
    Mundo m;
    std::vector<Triangulo> nivel;
    Quad(nivel, {-20, -5, 5}, {20, -5, 5}, {20, 5, 5}, {-20, 5, 5}, {0, 0, -1});
    m.Nivel(nivel);
    m.Teclado.Press(scene::VK_UP);
    m.Quadros(120);
    const TAffineVector p = m.Jogador->GetPosicao();
    EXPECT_TRUE(Finito(p));
    EXPECT_LE(p.z, 4.0f + 1e-3f); // the box front (1 ahead) never passes the wall
    EXPECT_GT(p.z, 3.5f);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
}

TEST(Movimento, AGlancingWallIsSlidAlong)
{
    Mundo m;
    std::vector<Triangulo> nivel;
    Quad(nivel, {-50, -5, 5}, {50, -5, 5}, {50, 5, 5}, {-50, 5, 5}, {0, 0, -1});
    m.Nivel(nivel);
    m.Jogador->SetPosicao({0, 0, 3.9f});
    m.Jogador->SetDirecao(geom::Normalized({1, 0, 1})); // 45 degrees into the wall
    m.Teclado.Press(scene::VK_UP);
    m.Quadros(60);
    const TAffineVector p = m.Jogador->GetPosicao();
    EXPECT_GT(p.x, 0.5f);           // moved along the wall
    EXPECT_LE(p.z, 4.0f + 0.02f);   // and not through it
}

TEST(Movimento, ALowStepIsClimbedAndAHighOneIsNot)
{
    struct Caso {
        float altura;
        bool sobe;
    };
    for (const Caso& c : {Caso{0.4f, true}, Caso{0.7f, false}}) {
        Mundo m;
        std::vector<Triangulo> nivel;
        Chao(nivel, 0);
        Caixa(nivel, {-10, 0, 3}, {10, c.altura, 20});
        m.Nivel(nivel);
        m.Jogador->SetPosicao({0, 1.5f, 0});
        m.Assentar();
        m.Teclado.Press(scene::VK_UP);
        m.Quadros(60);
        const TAffineVector p = m.Jogador->GetPosicao();
        if (c.sobe) {
            EXPECT_GT(p.z, 3.5f) << c.altura;
            EXPECT_NEAR(p.y, c.altura + 1.0f, 0.06f) << c.altura;
        } else {
            EXPECT_LT(p.z, 2.1f) << c.altura;
            EXPECT_NEAR(p.y, 1.0f, 0.06f) << c.altura;
        }
    }
}

TEST(Movimento, ACeilingHoldsAJumpToSmallRisesAlongItsNormal)
{
    Mundo m;
    std::vector<Triangulo> nivel;
    Chao(nivel, 0);
    Quad(nivel, {-50, 2.2f, -50}, {50, 2.2f, -50}, {50, 2.2f, 50}, {-50, 2.2f, 50}, {0, -1, 0});
    m.Nivel(nivel);
    m.Jogador->SetPosicao({0, 1.05f, 0});
    m.Assentar();
    m.Teclado.Press(m.Teclado.CharToVirtualKey('A'));
    // Once the box touches the ceiling each jump step becomes a slide that keeps only
    // the vertical motion, at most 0.01 a step, until the phase runs out.
    float anterior = m.Jogador->GetPosicao().y, maior = anterior;
    for (int i = 0; i < 90; ++i) {
        const float y = m.Quadros(1);
        if (y > 1.2f + 0.01f) { // past the first contact
            EXPECT_LE(y - anterior, 0.01f + 1e-5f);
        }
        anterior = m.Jogador->GetPosicao().y;
        maior = std::max(maior, y);
    }
    EXPECT_LT(maior, 1.2f + 0.01f * 70);
    m.Teclado.Release(m.Teclado.CharToVirtualKey('A'));
    m.Quadros(120);
    EXPECT_NEAR(m.Jogador->GetPosicao().y, 1.0f, 0.06f);
}

TEST(Movimento, APlacedObjectInTheWayRefusesTheMove)
{
    Mundo m;
    TZunDefObjetoBase* def = m.Gerente.AdicionarDefObjeto(0);
    auto* malha = static_cast<scene::FreeForm*>(def->GetObjetoCena());
    std::vector<Triangulo> caixa;
    Caixa(caixa, {-1, -1, -1}, {1, 1, 1});
    scene::MeshObject& obj = *malha->MeshObjects().AddNew("caixa");
    scene::FaceGroup& g = obj.AddFaceGroup();
    for (const Triangulo& t : caixa)
        for (const TAffineVector& p : t) {
            g.VertexIndices.push_back(static_cast<std::uint32_t>(obj.Vertices.size()));
            obj.Vertices.push_back(p);
        }
    malha->MeshChanged();
    malha->BuildOctree(3);
    TZunObjetoBase* o = m.Gerente.AdicionarObjeto();
    o->SetDefinicao(def);
    o->DefinirDirecao({0, 0, 1});
    o->DefinirTopo({0, 1, 0});
    o->DefinirPosicao({0, 0, 4});

    m.Teclado.Press(scene::VK_UP);
    m.Quadros(120);
    const TAffineVector p = m.Jogador->GetPosicao();
    EXPECT_LT(p.z, 2.0f + 1e-3f);
    EXPECT_GT(p.z, 1.5f);
}

TEST(Movimento, TheFallCounterIsSinglePrecision)
{
    struct Caso {
        double dt;
        int passos;
    };
    for (const Caso& c : {Caso{0.005, 1}, Caso{0.01, 2}, Caso{0.0166, 2}, Caso{0.033, 4}, Caso{0.1, 11}}) {
        Mundo m;
        m.Gerente.SetRealizarColisao(false);
        m.Gerente.SetCapturarTeclado(false);
        m.Gerente.SetGravidadeLigada(true);
        int eventos = 0;
        m.Gerente.SetAoMoverJogador([&](const TVector3f&, const TVector3f&) { ++eventos; });
        m.Jogador->Progredir(c.dt);
        EXPECT_EQ(eventos, c.passos) << c.dt;
    }
}

TEST(Movimento, KeyboardTable)
{
    Mundo m;
    m.Gerente.SetRealizarColisao(false);
    // Shift triples: one second of Up covers 30 units at speed 10.
    m.Teclado.Press(scene::VK_SHIFT);
    m.Teclado.Press(scene::VK_UP);
    for (int i = 0; i < 10; ++i)
        m.Jogador->Progredir(0.1);
    EXPECT_NEAR(m.Jogador->GetPosicao().z, 30.0f, 1e-3f);
    m.Teclado.ReleaseAll();

    // Right turns 50 degrees per second toward direction x up, here -x.
    m.Teclado.Press(scene::VK_RIGHT);
    m.Jogador->Progredir(1.0);
    const TAffineVector d = m.Jogador->GetDirecao();
    EXPECT_NEAR(std::atan2(-d.x, d.z) * 180 / 3.14159265, 50.0, 0.01);
    m.Teclado.ReleaseAll();

    // Ctrl with Left strafes; with gravity on it still strafes.
    const TAffineVector antes = m.Jogador->GetPosicao();
    m.Gerente.SetGravidadeLigada(true);
    m.Teclado.Press(scene::VK_CONTROL);
    m.Teclado.Press(scene::VK_LEFT);
    m.Gerente.SetGravidadeLigada(false);
    m.Jogador->Progredir(0.1);
    const TAffineVector depois = m.Jogador->GetPosicao();
    EXPECT_NEAR(glm::length(depois - antes), 1.0f, 1e-3f);
    EXPECT_NEAR(geom::Dot(depois - antes, d), 0.0f, 1e-3f); // sideways, not forward
    m.Teclado.ReleaseAll();

    // The keypad moves vertically only with gravity off.
    m.Teclado.Press(scene::VK_ADD);
    const float y0 = m.Jogador->GetPosicao().y;
    m.Jogador->Progredir(0.1);
    EXPECT_NEAR(m.Jogador->GetPosicao().y, y0 + 1.0f, 1e-3f);

    // Page Up stops at +90 degrees of pitch; Home levels the view.
    m.Teclado.ReleaseAll();
    m.Teclado.Press(scene::VK_PRIOR);
    for (int i = 0; i < 10; ++i)
        m.Jogador->Progredir(1.0);
    const TAffineVector olhar = m.Jogador->CameraJogador()->AbsoluteDirection();
    EXPECT_NEAR(olhar.y, 1.0f, 1e-3f);
    m.Teclado.ReleaseAll();
    m.Teclado.Press(scene::VK_HOME);
    m.Jogador->Progredir(0.01);
    EXPECT_NEAR(m.Jogador->CameraJogador()->AbsoluteDirection().y, 0.0f, 1e-3f);
}

TEST(Movimento, UpAndDownTogetherMoveAndComeBackFiringTwice)
{
    Mundo m;
    m.Gerente.SetRealizarColisao(false);
    int eventos = 0;
    m.Gerente.SetAoMoverJogador([&](const TVector3f&, const TVector3f&) { ++eventos; });
    m.Teclado.Press(scene::VK_UP);
    m.Teclado.Press(scene::VK_DOWN);
    m.Jogador->Progredir(0.1);
    EXPECT_EQ(eventos, 2);
    EXPECT_NEAR(glm::length(m.Jogador->GetPosicao()), 0.0f, 1e-5f);
}

TEST(Movimento, TurningAgainstAWallAndStartingInsideOneLeaveADefinedPosition)
{
    // Only a turn: the box's corner reaches into the wall while the position stays.
    Mundo m;
    std::vector<Triangulo> nivel;
    Quad(nivel, {-20, -5, 1.2f}, {20, -5, 1.2f}, {20, 5, 1.2f}, {-20, 5, 1.2f}, {0, 0, -1});
    m.Nivel(nivel);
    m.Teclado.Press(scene::VK_RIGHT);
    m.Quadros(10);
    EXPECT_TRUE(Finito(m.Jogador->GetPosicao()));
    EXPECT_NEAR(glm::length(m.Jogador->GetPosicao()), 0.0f, 1e-5f);
    // The turn stands (to the right, -x here): a still body may turn while it touches a wall.
    EXPECT_LT(m.Jogador->GetDirecao().x, -0.1f);

    // Moving away from a wall the box still touches: no triangle faces the motion.
    m.Teclado.ReleaseAll();
    m.Jogador->SetDirecao({0, 0, 1});
    m.Teclado.Press(scene::VK_DOWN);
    m.Quadros(30);
    EXPECT_TRUE(Finito(m.Jogador->GetPosicao()));
    EXPECT_LT(m.Jogador->GetPosicao().z, 0.0f);
}

TEST(Movimento, CollisionOffLetsTheBodyFallForEver)
{
    Mundo m;
    std::vector<Triangulo> nivel;
    Chao(nivel, 0);
    m.Nivel(nivel);
    m.Gerente.SetRealizarColisao(false);
    m.Gerente.SetGravidadeLigada(true);
    m.Jogador->SetPosicao({0, 1.5f, 0});
    m.Quadros(120);
    EXPECT_LT(m.Jogador->GetPosicao().y, -5.0f);
    EXPECT_GE(m.Jogador->FFase, 0.1f);
}

TEST(Geometria, LancarRaioAlturaMaximaESomarNormais)
{
    TAffineVectorList T = {{0, 0, 5}, {0, 2, 5}, {2, 0, 5}, {0, 0, 3}, {2, 0, 3}, {0, 3, 3}};
    int indice = -1;
    EXPECT_TRUE(LancarRaio(T, {0.5f, 0.5f, 0}, {0, 0, 1}, indice));
    EXPECT_EQ(indice, 3); // the nearer one
    EXPECT_FLOAT_EQ(AlturaMaxima(T, indice), 3.0f);
    indice = 42;
    EXPECT_FALSE(LancarRaio(T, {0.5f, 0.5f, 10}, {0, 0, 1}, indice)); // both behind
    EXPECT_EQ(indice, 42);
    EXPECT_FALSE(LancarRaio({{0, 0, 0}, {1, 0, 0}}, {0, 0, -1}, {0, 0, 1}, indice));
    // Triangle 0 faces +z? (0,2,0)x(2,0,0) = (0,0,-4): faces -z, against +z motion.
    const TAffineVector n = SomarNormaisContra(T, {0, 0, 1});
    EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    EXPECT_EQ(SomarNormaisContra({{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}), TAffineVector(0.0f));
}
