#include "Roteiro.h"

#include "zunGerente.h"

#include "Cadencer.h"
#include "SceneViewer.h"

#include <sstream>

namespace {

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

} // namespace

void Roteiro::Quadros(int n, double dt)
{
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
    if (!(in >> comando) || comando[0] == '#')
        return true;
    TZunGerente& g = FGerente;
    if (comando == "frames") {
        int n = 0;
        double dt = 0;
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

bool Roteiro::Rodar(std::istream& entrada, const std::string& nome, std::string& erro)
{
    std::string linha, mensagem;
    for (int n = 1; std::getline(entrada, linha); ++n) {
        if (!Executar(linha, mensagem)) {
            erro = nome + ":" + std::to_string(n) + ": " + mensagem;
            return false;
        }
    }
    return true;
}
