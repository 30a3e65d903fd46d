// The play scripts that `zun play` and `zun shot` run against the real manager, one
// command per line:
//   frames N DT        N frames of DT seconds each through the cadencer
//   click X Y [left|right|middle]
//   gravity on|off     collision on|off
//   position X Y Z     puts the player there
//   keys K1 K2 ...     the keys held from now on (keys alone releases all); names: Up,
//                      Down, Left, Right, PageUp, PageDown, Home, Shift, Ctrl, A,
//                      KeypadPlus, KeypadMinus, Escape
//   moves on|off       report every move of the player through AoMover
// Blank lines and lines starting with # are skipped.
#pragma once

#include "VectorTypes.h"

#include <functional>
#include <istream>
#include <string>

class TZunGerente;
namespace scene {
class ScriptedKeyboard;
}

class Roteiro {
public:
    explicit Roteiro(TZunGerente& gerente) : FGerente(gerente) {}

    // Called after every frame the script runs, with its number from 1.
    std::function<void(int quadro)> AoQuadro;
    // Called for every move of the player while "moves on".
    std::function<void(const TVector3f& posicao, const TVector3f& direcao)> AoMover;
    // The keyboard "keys" drives; without one, "keys" is refused.
    scene::ScriptedKeyboard* Teclado = nullptr;

    // Runs one line; false with a message for a line it cannot read.
    bool Executar(const std::string& linha, std::string& erro);
    // Runs every line until one fails; then false with "nome:linha: message" in erro.
    bool Rodar(std::istream& entrada, const std::string& nome, std::string& erro);

    int Quadros() const { return FQuadro; }

private:
    void Quadros(int n, double dt);

    TZunGerente& FGerente;
    int FQuadro = 0;
};
