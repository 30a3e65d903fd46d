// zun shot MAP.zun -o OUT.png [--size WxH] [--script FILE|-] [--frames N]
// Loads a map into the real manager, runs an optional play script, and draws one frame
// from the player's camera with no display at all; --frames N also times N frames.
#include "Comandos.h"
#include "Roteiro.h"

#include "zunGerente.h"

#include "HeadlessContext.h"
#include "PngFile.h"
#include "Renderer.h"

#include "Keyboard.h"
#include "SceneViewer.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

// Usage lines for `zun shot`. When this command returns kSaidaUso, main prints this text.
const char* const UsoFoto =
    "  zun shot MAP.zun -o SAIDA.png [--size LxA] [--script ROTEIRO|-] [--frames N]\n"
    "                                      desenha um quadro da câmera do jogador num PNG, sem janela;\n"
    "                                      --frames N desenha N quadros e mostra quadros por segundo\n";

// The steps run in a fixed order: parse arguments, open the script, install the scripted keyboard,
// create the headless context, load the map, run the script, render one frame into the PNG, then
// optionally time more frames. Bad arguments return kSaidaUso. A script, load, render or PNG
// failure returns kSaidaFalha.
int ComandoFoto(std::span<const std::string> args)
{
    std::string mapa, saida, roteiro;
    // The default frame is 584x318. A quadros value of 0 means no timing pass.
    int largura = 584, altura = 318, quadros = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // If an option's value is missing, the option falls to the later branches. For example, a
        // trailing "-o" starts with '-', so it ends in kSaidaUso.
        const bool temValor = i + 1 < args.size();
        if (a == "-o" && temValor) {
            saida = args[++i];
        } else if (a == "--script" && temValor) {
            roteiro = args[++i];
        } else if (a == "--size" && temValor) {
            // "800x600" sets both sizes. "800" alone converts only one number, which is a usage
            // error, as is any size below 1.
            if (std::sscanf(args[++i].c_str(), "%dx%d", &largura, &altura) != 2 || largura <= 0 || altura <= 0)
                return kSaidaUso;
        } else if (a == "--frames" && temValor) {
            if (std::sscanf(args[++i].c_str(), "%d", &quadros) != 1 || quadros <= 0)
                return kSaidaUso;
        } else if (mapa.empty() && !a.empty() && a[0] != '-') {
            mapa = a;
        } else {
            return kSaidaUso;
        }
    }
    if (mapa.empty() || saida.empty())
        return kSaidaUso;
    // Loading a map changes the current directory.
    saida = std::filesystem::absolute(saida).string();

    // The script file is opened before anything heavy is built, so a bad path fails at once. "-"
    // means standard input, which is read later.
    std::ifstream arquivoRoteiro;
    if (!roteiro.empty() && roteiro != "-") {
        arquivoRoteiro.open(roteiro);
        if (!arquivoRoteiro) {
            std::cerr << roteiro << ": não foi possível abrir o roteiro\n";
            return kSaidaFalha;
        }
    }

    // The keyboard stays current for the whole run. It is cleared again before returning, so the
    // global pointer never outlives this local.
    scene::ScriptedKeyboard teclado;
    scene::SetCurrentKeyboard(&teclado);
    int codigo = kSaidaOk;
    try {
        // Declared before the manager and the renderer, so it is destroyed after both.
        render::HeadlessContext contexto(largura, altura);
        TZunGerente gerente;
        // The viewer size matches the context size, so the pixels read back fill exactly largura
        // by altura.
        gerente.GetViewer()->SetSize(largura, altura);
        gerente.Loaded();
        gerente.CarregarMapa(mapa);
        // As the game window leaves them after loading its map.
        gerente.SetCapturarTeclado(true);
        gerente.SetCapturarSelecao(true);
        gerente.SetRealizarColisao(false);
        gerente.SetGravidadeLigada(false);

        std::string erro;
        if (!roteiro.empty()) {
            Roteiro execucao(gerente);
            // The choice of stream is made here, after the map has loaded.
            std::istream& entrada = roteiro == "-" ? std::cin : arquivoRoteiro;
            // A script error becomes an Exception caught below, so no PNG is written in that case.
            if (!execucao.Rodar(entrada, roteiro, erro))
                throw Exception(erro);
        }

        // The renderer is built only after the script has run, so the single frame shows the
        // script's final state.
        render::Renderer renderer;
        renderer.Render(*gerente.GetScene(), *gerente.GetViewer());
        // A PNG write failure only sets the exit code. The timing pass below still runs.
        if (!render::WritePng(saida, largura, altura, contexto.ReadPixels())) {
            std::cerr << saida << ": não foi possível gravar o PNG\n";
            codigo = kSaidaFalha;
        }
        if (quadros > 0) {
            const auto inicio = std::chrono::steady_clock::now();
            for (int i = 0; i < quadros; ++i) {
                renderer.Render(*gerente.GetScene(), *gerente.GetViewer());
                glFinish(); // as a buffer swap would wait
            }
            // Rate is frames divided by seconds. For example, 120 frames in 2.0 s gives 60.0. A
            // zero duration prints 0.0 instead of dividing.
            const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            // These counts come from the last frame drawn only; they are not sums over the N
            // frames.
            const render::FrameStats& s = renderer.LastFrame();
            std::printf("%d quadros em %.3f s: %.1f quadros por segundo (%dx%d, %s; %d chamadas, %llu triângulos, "
                        "%d partes fora da vista)\n",
                        quadros, segundos, segundos > 0 ? quadros / segundos : 0.0, largura, altura,
                        contexto.RendererName().c_str(), s.DrawCalls, static_cast<unsigned long long>(s.Triangles),
                        s.ChunksCulled);
        }
    } catch (const Exception& e) {
        // Stdout is flushed first, so text already printed appears before the error message when
        // both streams share a terminal or file.
        std::fflush(stdout);
        std::cerr << e.Message() << '\n';
        codigo = kSaidaFalha;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::cerr << e.what() << '\n';
        codigo = kSaidaFalha;
    }
    std::fflush(stdout);
    // The manager and context are gone by now, so the keyboard can be unset before the local is
    // destroyed.
    scene::SetCurrentKeyboard(nullptr);
    return codigo;
}
