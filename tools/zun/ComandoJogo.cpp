// zun play MAP.zun --script FILE|- [--size WxH]
// The real frame loop without a window: the script drives the clock, the mouse and the
// switches; every frame and every selection is printed.
#include "Comandos.h"

#include "Roteiro.h"

#include "zunJogador.h"

#include "zunGerente.h"

#include "Keyboard.h"
#include "SceneViewer.h"

#include <cstdio>
#include <fstream>
#include <iostream>

// Usage lines for `zun play`. Unlike `shot`, the script argument here is required.
const char* const UsoJogo = "  zun play MAP.zun --script ROTEIRO|- [--size LxA]\n"
                            "                                      roda quadros sem janela, dirigidos por um roteiro\n";

// Runs the map's real update loop under a script. Each simulated frame prints a "frame" line, each
// selection prints a "select" line, and each move prints a "move" line while moves are on. It
// returns kSaidaUso for bad arguments and kSaidaFalha for load or script errors.
int ComandoJogo(std::span<const std::string> args)
{
    std::string mapa, roteiro;
    int largura = 584, altura = 318;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--script" && i + 1 < args.size()) {
            roteiro = args[++i];
        } else if (a == "--size" && i + 1 < args.size()) {
            if (std::sscanf(args[++i].c_str(), "%dx%d", &largura, &altura) != 2 || largura <= 0 || altura <= 0)
                return kSaidaUso;
        } else if (mapa.empty() && !a.empty() && a[0] != '-') {
            mapa = a;
        } else {
            return kSaidaUso;
        }
    }
    // Both the map and the script are required; missing either is a usage error.
    if (mapa.empty() || roteiro.empty())
        return kSaidaUso;

    std::ifstream arquivoRoteiro;
    if (roteiro != "-") {
        arquivoRoteiro.open(roteiro);
        if (!arquivoRoteiro) {
            std::cerr << roteiro << ": não foi possível abrir o roteiro\n";
            return kSaidaFalha;
        }
    }
    // The stream is fixed before the manager exists. With "-", the script comes from standard
    // input.
    std::istream& entrada = roteiro == "-" ? std::cin : arquivoRoteiro;

    scene::ScriptedKeyboard teclado;
    scene::SetCurrentKeyboard(&teclado);
    int saida = kSaidaOk;
    try {
        TZunGerente gerente;
        gerente.GetViewer()->SetSize(largura, altura);
        gerente.Loaded();
        // Selection callbacks only print the selected name. They are installed before the map
        // loads.
        gerente.SetAoSelecionarObj([](const std::string& nome, TZunObjetoBase*, TMouseButton, TShiftState) {
            std::printf("select obj %s\n", nome.c_str());
        });
        gerente.SetAoSelecionarAtor([](const std::string& nome, TZunAtorBase*, TMouseButton, TShiftState) {
            std::printf("select ator %s\n", nome.c_str());
        });
        gerente.CarregarMapa(mapa);
        // As the game window leaves them after loading its map.
        gerente.SetCapturarTeclado(true);
        gerente.SetCapturarSelecao(true);
        gerente.SetRealizarColisao(false);
        gerente.SetGravidadeLigada(false);

        Roteiro execucao(gerente);
        execucao.Teclado = &teclado;
        // Roteiro::Quadros calls this once per simulated frame, with the running frame number. It
        // prints the player position, the jump state name and FFase.
        execucao.AoQuadro = [&gerente](int quadro) {
            TAffineVector p;
            gerente.ObterPosicaoJogador(p);
            auto* jogador = static_cast<TZunJogador*>(gerente.GetJogador());
            // The state is chosen by FEstadoPulo % 3. For example, 1 gives "epPulando" and 2 gives
            // "epCaindo".
            static const char* const kEstados[] = {"epNormal", "epPulando", "epCaindo"};
            std::printf("frame %d %.9g %.9g %.9g %s %.6g\n", quadro, static_cast<double>(p.x),
                        static_cast<double>(p.y), static_cast<double>(p.z), kEstados[jogador->FEstadoPulo % 3],
                        static_cast<double>(jogador->FFase));
        };
        // This takes effect only while the script has said "moves on". Otherwise the manager gets
        // no move callback.
        execucao.AoMover = [](const TVector3f& p, const TVector3f& d) {
            std::printf("move %.9g %.9g %.9g %.6g %.6g %.6g\n", static_cast<double>(p.x), static_cast<double>(p.y),
                        static_cast<double>(p.z), static_cast<double>(d.x), static_cast<double>(d.y),
                        static_cast<double>(d.z));
        };
        std::string erro;
        // The error already reads "file:line: message". Output printed before the failing line
        // remains on stdout.
        if (!execucao.Rodar(entrada, roteiro, erro)) {
            std::fflush(stdout);
            std::cerr << erro << '\n';
            saida = kSaidaFalha;
        }
    } catch (const Exception& e) {
        std::fflush(stdout);
        std::cerr << e.Message() << '\n';
        saida = kSaidaFalha;
    }
    // The final flush keeps stdout complete before the exit code is returned.
    std::fflush(stdout);
    scene::SetCurrentKeyboard(nullptr);
    return saida;
}
