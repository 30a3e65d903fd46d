/*
 * Runs a line-based script against a TZunGerente. Each line is a command word followed by its
 * arguments. "frames" advances the cadencer clock in fixed steps and reports each frame through
 * AoQuadro. Other commands click the viewer, switch gravity and collision, place the player, set
 * the held keys, or install the move callback. Rodar feeds lines to Executar in order and stops at
 * the first failure, prefixing the message with the script name and line number. Teclado, AoQuadro
 * and AoMover are optional hooks the caller sets before Rodar; without Teclado, "keys" fails.
 */
#include "Roteiro.h"

#include "zunGerente.h"

#include "Cadencer.h"
#include "Keyboard.h"
#include "SceneViewer.h"

#include <sstream>
#include <vector>

namespace {

// Reads one word. Any word other than "on" or "off", including no word at all, returns false and
// leaves valor unchanged.
bool LigaDesliga(std::istringstream& in, bool& valor)
{
    std::string s;
    in >> s;
    if (s == "on")
        valor = true;
    else if (s == "off")
        valor = false;
    else
        return false;
    return true;
}

// The virtual key of a key name; kNoVirtualKey for an unknown name.
int Tecla(const std::string& nome, const scene::KeyboardState& teclado)
{
    // Named keys only. The letter A is handled apart because it is a character key and is mapped
    // through the keyboard.
    static const std::pair<const char*, int> kNomes[] = {
        {"Up", scene::VK_UP},           {"Down", scene::VK_DOWN},
        {"Left", scene::VK_LEFT},       {"Right", scene::VK_RIGHT},
        {"PageUp", scene::VK_PRIOR},    {"PageDown", scene::VK_NEXT},
        {"Home", scene::VK_HOME},       {"Shift", scene::VK_SHIFT},
        {"Ctrl", scene::VK_CONTROL},    {"KeypadPlus", scene::VK_ADD},
        {"KeypadMinus", scene::VK_SUBTRACT}, {"Escape", scene::VK_ESCAPE},
    };
    if (nome == "A")
        return teclado.CharToVirtualKey('A');
    for (const auto& [n, vk] : kNomes)
        if (nome == n)
            return vk;
    return scene::kNoVirtualKey;
}

} // namespace

void Roteiro::Quadros(int n, double dt)
{
    // Each step advances the cadencer by dt. FQuadro keeps counting across calls, so "frames 2
    // 0.5" followed by "frames 1 0.1" reports three consecutive frame numbers.
    for (int i = 0; i < n; ++i) {
        FGerente.GetCadencer()->Progress(dt);
        ++FQuadro;
        if (AoQuadro)
            AoQuadro(FQuadro);
    }
}

bool Roteiro::Executar(const std::string& linha, std::string& erro)
{
    std::istringstream in(linha);
    std::string comando;
    // Blank lines and lines whose first word starts with '#' are accepted and do nothing.
    if (!(in >> comando) || comando[0] == '#')
        return true;
    TZunGerente& g = FGerente;
    if (comando == "frames") {
        int n = 0;
        double dt = 0;
        // N = 0 or DT = 0 is allowed. Only negative values or missing numbers are errors.
        if (!(in >> n >> dt) || n < 0 || dt < 0) {
            erro = "frames pede N DT";
            return false;
        }
        Quadros(n, dt);
    } else if (comando == "click") {
        int x = 0, y = 0;
        std::string botao = "left";
        if (!(in >> x >> y)) {
            erro = "click pede X Y";
            return false;
        }
        in >> botao;
        const TMouseButton b = botao == "right" ? mbRight : botao == "middle" ? mbMiddle : mbLeft;
        if (botao != "left" && botao != "right" && botao != "middle") {
            erro = "botão desconhecido: " + botao;
            return false;
        }
        // Presses the mouse at pixel x, y with an empty shift state.
        g.GetViewer()->MouseDown(b, 0, x, y);
    } else if (comando == "gravity" || comando == "collision") {
        bool v = false;
        if (!LigaDesliga(in, v)) {
            erro = comando + " pede on ou off";
            return false;
        }
        if (comando == "gravity")
            g.SetGravidadeLigada(v);
        else
            g.SetRealizarColisao(v);
    } else if (comando == "position") {
        TAffineVector p;
        if (!(in >> p.x >> p.y >> p.z)) {
            erro = "position pede X Y Z";
            return false;
        }
        g.PosicionarJogador(p);
    } else if (comando == "keys") {
        if (!Teclado) {
            erro = "keys: sem teclado";
            return false;
        }
        std::vector<int> teclas;
        // All names are checked before any key changes. An unknown name therefore leaves the
        // previously held keys as they were. "keys" with no names releases everything.
        for (std::string nome; in >> nome;) {
            const int vk = Tecla(nome, *Teclado);
            if (vk == scene::kNoVirtualKey) {
                erro = "tecla desconhecida: " + nome;
                return false;
            }
            teclas.push_back(vk);
        }
        // Replaces the whole held set instead of adding to it.
        Teclado->ReleaseAll();
        for (int vk : teclas)
            Teclado->Press(vk);
    } else if (comando == "moves") {
        bool v = false;
        if (!LigaDesliga(in, v)) {
            erro = "moves pede on ou off";
            return false;
        }
        // "moves on" without an AoMover hook clears the callback, the same as "off".
        if (v && AoMover)
            g.SetAoMoverJogador(AoMover);
        else
            g.SetAoMoverJogador(nullptr);
    } else {
        erro = "comando desconhecido: " + comando;
        return false;
    }
    return true;
}

bool Roteiro::Rodar(std::istream& entrada, const std::string& nome, std::string& erro)
{
    std::string linha, mensagem;
    // Lines are numbered from 1. For example, a failure on the third line of "r.txt" reads
    // "r.txt:3: ...".
    for (int n = 1; std::getline(entrada, linha); ++n) {
        if (!Executar(linha, mensagem)) {
            erro = nome + ":" + std::to_string(n) + ": " + mensagem;
            return false;
        }
    }
    return true;
}
