// Walking on a real OpenArena level: landing on its floor and moving without falling
// through or leaving a defined position.
#include "MundoTeste.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace movimento;

TEST(NivelReal, ThePlayerLandsOnTheFloorAndWalksOnIt)
{
    const char* dir = std::getenv("ZUN_OA_MAPS");
    ASSERT_NE(dir, nullptr);
    const std::string arquivo = std::string(dir) + "/oa_thor.bsp";
    ASSERT_TRUE(std::filesystem::exists(arquivo));

    Mundo m;
    TAffineVector chao;
    ASSERT_TRUE(CarregarNivelReal(m, arquivo, chao));
    m.Jogador->SetPosicao(chao + TAffineVector(0, 3, 0));
    m.Gerente.SetGravidadeLigada(true);
    m.Quadros(180);
    TAffineVector p = m.Jogador->GetPosicao();
    EXPECT_NEAR(p.y, chao.y + 1.0f, 0.06f);
    EXPECT_EQ(m.Jogador->FEstadoPulo, epNormal);

    // Two seconds forward, turning now and then: never below the floor it walks on.
    m.Teclado.Press(scene::VK_UP);
    for (int i = 0; i < 120; ++i) {
        if (i % 30 == 0)
            m.Teclado.Tap(scene::VK_RIGHT);
        m.Quadros(1);
        p = m.Jogador->GetPosicao();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    EXPECT_GT(glm::length(TAffineVector(p.x, 0, p.z) - TAffineVector(chao.x, 0, chao.z)), 1.0f);
    EXPECT_GT(p.y, chao.y - 50.0f); // still in the level, not falling through it
}
