// zun play MAP.zun --script FILE|- [--size WxH]
// The real frame loop without a window: the script drives the clock, the mouse and the
// switches; every frame and every selection is printed.
#include "Comandos.h"

#include "zunGerente.h"

#include "Cadencer.h"
#include "Keyboard.h"
#include "SceneViewer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

const char* const UsoJogo = "  zun play MAP.zun --script ROTEIRO|- [--size LxA]\n"
                            "                                      roda quadros sem janela, dirigidos por um roteiro\n";

namespace {

struct Sessao {
    TZunGerente& gerente;
    int quadro = 0;

    void Quadros(int n, double dt)
    {
        for (int i = 0; i < n; ++i) {
            gerente.GetCadencer()->Progress(dt);
            TAffineVector p;
            gerente.ObterPosicaoJogador(p);
            std::printf("frame %d %.9g %.9g %.9g\n", ++quadro, static_cast<double>(p.x), static_cast<double>(p.y),
                        static_cast<double>(p.z));
        }
    }
};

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

// Runs one script line; false with a message for a line it cannot read.
bool Executar(Sessao& sessao, const std::string& linha, std::string& erro)
{
    std::istringstream in(linha);
    std::string comando;
    if (!(in >> comando) || comando[0] == '#')
        return true;
    TZunGerente& g = sessao.gerente;
    if (comando == "frames") {
        int n = 0;
        double dt = 0;
        if (!(in >> n >> dt) || n < 0 || dt < 0) {
            erro = "frames pede N DT";
            return false;
        }
        sessao.Quadros(n, dt);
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
    } else {
        erro = "comando desconhecido: " + comando;
        return false;
    }
    return true;
}

} // namespace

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
    std::istream& entrada = roteiro == "-" ? std::cin : arquivoRoteiro;

    scene::ScriptedKeyboard teclado;
    scene::SetCurrentKeyboard(&teclado);
    int saida = kSaidaOk;
    try {
        TZunGerente gerente;
        gerente.GetViewer()->SetSize(largura, altura);
        gerente.Loaded();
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

        Sessao sessao{gerente};
        std::string linha, erro;
        for (int n = 1; std::getline(entrada, linha); ++n) {
            if (!Executar(sessao, linha, erro)) {
                std::fflush(stdout);
                std::cerr << roteiro << ":" << n << ": " << erro << '\n';
                saida = kSaidaFalha;
                break;
            }
        }
    } catch (const Exception& e) {
        std::fflush(stdout);
        std::cerr << e.Message() << '\n';
        saida = kSaidaFalha;
    }
    std::fflush(stdout);
    scene::SetCurrentKeyboard(nullptr);
    return saida;
}
