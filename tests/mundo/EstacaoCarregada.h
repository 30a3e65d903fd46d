// The built default world loaded into a real manager as the game window leaves it (keyboard
// and selection captured, gravity and collision off), with a scripted keyboard and frames
// run through the cadencer.
#pragma once

#include "Planta.h"

#include "zunGerente.h"
#include "zunJogador.h"

#include "Cadencer.h"
#include "Keyboard.h"
#include "SceneViewer.h"

#include <gtest/gtest.h>

#include <string>

namespace mundo_teste {

inline std::string Mapa() { return std::string(ORVEL_PASTA_MUNDO) + "/o-001.zun"; }

class Estacao : public ::testing::Test {
protected:
    Estacao()
    {
        scene::SetCurrentKeyboard(&Teclado);
        Gerente.GetViewer()->SetSize(584, 318);
        Gerente.Loaded();
        Gerente.CarregarMapa(Mapa());
        Gerente.SetCapturarTeclado(true);
        Gerente.SetCapturarSelecao(true);
        Gerente.SetRealizarColisao(false);
        Gerente.SetGravidadeLigada(false);
        Jogador = static_cast<TZunJogador*>(Gerente.GetJogador());
    }
    ~Estacao() override { scene::SetCurrentKeyboard(nullptr); }

    void Quadros(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
            Gerente.GetCadencer()->Progress(dt);
    }

    // Gravity and collision on, as the status page's two switches do, then a second to land.
    void LigarFisica()
    {
        Gerente.SetGravidadeLigada(true);
        Gerente.SetRealizarColisao(true);
        Quadros(60);
    }

    // Stands the player at a point of the floor (its feet there), looking along `direcao`,
    // and lets it settle.
    void PorEm(const glm::vec3& pe, const glm::vec3& direcao)
    {
        Gerente.PosicionarJogador(pe + glm::vec3(0.0f, planta::kMeiaAltura + 0.05f, 0.0f));
        Jogador->SetDirecao(direcao);
        Quadros(30);
    }

    TAffineVector Posicao() { return Jogador->GetPosicao(); }

    scene::ScriptedKeyboard Teclado;
    TZunGerente Gerente;
    TZunJogador* Jogador = nullptr;
};

} // namespace mundo_teste
