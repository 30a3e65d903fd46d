// One frame of the player's Progredir at 60 frames per second, with gravity and collision
// on, on a real OpenArena level: standing on its floor, and walking into a wall at a
// glancing angle (so every frame slides).
#include "MundoTeste.h"

#include "FreeForm.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace movimento;

namespace {

constexpr double kQuadro = 1.0 / 60.0;

struct Cena {
    std::unique_ptr<Mundo> mundo;
    TAffineVector chao{0.0f};
    TAffineVector direcaoParede{0.0f, 0.0f, 1.0f};
    TAffineVector inicioParede{0.0f}; // a little short of the wall
    bool ok = false;
};

Cena& Preparar()
{
    static Cena cena = [] {
        Cena c;
        const char* dir = std::getenv("ZUN_OA_MAPS");
        if (!dir)
            return c;
        c.mundo = std::make_unique<Mundo>();
        if (!CarregarNivelReal(*c.mundo, std::string(dir) + "/oa_thor.bsp", c.chao))
            return c;
        // The nearest wall around the standing point, looked for at chest height.
        scene::FreeForm* malha = c.mundo->Gerente.GetCenario()->GetMalha();
        float perto = 1e30f;
        for (int k = 0; k < 32; ++k) {
            const float a = static_cast<float>(k) * 6.2831853f / 32.0f;
            const TAffineVector d(std::sin(a), 0.0f, std::cos(a));
            TVector ponto, normal;
            if (malha->OctreeRayCastIntersect(TVector(c.chao + TAffineVector(0, 1, 0), 1), TVector(d, 0), &ponto,
                                              &normal) &&
                std::fabs(normal.y) < 0.3f) {
                const float dist = glm::length(TAffineVector(ponto) - c.chao);
                if (dist < perto) {
                    perto = dist;
                    c.inicioParede = TAffineVector(ponto) - d * 1.5f;
                    c.inicioParede.y = c.chao.y;
                    // 30 degrees off the wall's normal: into it, at a slant.
                    c.direcaoParede = geom::RotateVector(d, {0, 1, 0}, 0.5236f);
                }
            }
        }
        c.ok = true;
        return c;
    }();
    return cena;
}

void Posicionar(Cena& c, const TAffineVector& onde, const TAffineVector& direcao)
{
    TZunJogador& j = *c.mundo->Jogador;
    j.SetPosicao(onde + TAffineVector(0, 1.02f, 0));
    j.SetDirecao(direcao);
    j.FEstadoPulo = epNormal;
    j.FFase = 0.0f;
}

void Parado(benchmark::State& state)
{
    Cena& c = Preparar();
    if (!c.ok) {
        state.SkipWithError("ZUN_OA_MAPS must name the folder holding oa_thor.bsp");
        return;
    }
    Mundo& m = *c.mundo;
    m.Teclado.ReleaseAll();
    m.Gerente.SetGravidadeLigada(true);
    Posicionar(c, c.chao, {0, 0, 1});
    m.Quadros(120);
    for (auto _ : state)
        m.Jogador->Progredir(kQuadro);
}

void AndandoJuntoAParede(benchmark::State& state)
{
    Cena& c = Preparar();
    if (!c.ok) {
        state.SkipWithError("ZUN_OA_MAPS must name the folder holding oa_thor.bsp");
        return;
    }
    Mundo& m = *c.mundo;
    m.Gerente.SetGravidadeLigada(true);
    m.Teclado.ReleaseAll();
    Posicionar(c, c.inicioParede, c.direcaoParede);
    m.Teclado.Press(scene::VK_UP);
    int quadro = 0;
    for (auto _ : state) {
        // Back to the start now and then, so the walk keeps meeting the wall.
        if (++quadro % 240 == 0)
            Posicionar(c, c.inicioParede, c.direcaoParede);
        m.Jogador->Progredir(kQuadro);
    }
    state.counters["distanciaParede"] = glm::length(c.inicioParede - m.Jogador->GetPosicao());
    m.Teclado.ReleaseAll();
}

} // namespace

BENCHMARK(Parado)->Unit(benchmark::kMicrosecond);
BENCHMARK(AndandoJuntoAParede)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
