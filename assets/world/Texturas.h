// The station's pictures, drawn by code: metal panels, grating, concrete, warning stripes,
// console screens, doors, the folder, the beacon's frame strip and the technician's skin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mundo {

struct Cor {
    float r = 0, g = 0, b = 0, a = 1;
};

Cor Mistura(const Cor& a, const Cor& b, float t);
Cor Escala(const Cor& c, float k);

class Imagem {
public:
    Imagem(int largura, int altura, const Cor& fundo = {});

    int Largura() const { return FLargura; }
    int Altura() const { return FAltura; }
    // Row 0 is the top of the picture. Coordinates wrap, so patterns tile.
    Cor& Em(int x, int y);
    const Cor& Em(int x, int y) const;

    void Retangulo(int x0, int y0, int x1, int y1, const Cor& c); // [x0, x1) x [y0, y1)
    void Misturar(int x, int y, const Cor& c, float t);
    // Raised or sunk rectangle: light on the top and left edges, shadow on the others.
    void Relevo(int x0, int y0, int x1, int y1, int borda, float forca);
    void Rebite(int cx, int cy, int raio);
    void Disco(float cx, float cy, float raio, const Cor& c, float suavidade = 1.0f);
    // Text in the simple built-in font, each of its pixels drawn as escala x escala.
    void Texto(int x, int y, const std::string& texto, const Cor& c, int escala);
    // Multiplies every pixel by 1 + forca * (noise - 0.5), noise tiling over the picture.
    void Sujeira(float frequencia, float forca, int semente);

    // 8-bit RGBA rows, top first.
    std::vector<std::uint8_t> Bytes() const;
    // The format follows the extension: .tga (with alpha), .bmp, .jpg.
    void Gravar(const std::string& arquivo) const;

private:
    int FLargura, FAltura;
    std::vector<Cor> FPixels;
};

// Tiling noise in [0, 1] over a picture of the given size.
float Ruido(float x, float y, float frequencia, int largura, int altura, int semente);

// The pictures, one function each; the file names are the ones the models use.
struct Textura {
    std::string Arquivo;
    Imagem (*Desenhar)();
};
const std::vector<Textura>& Texturas();

// The beacon's strip: kQuadrosSinal frames of kQuadroSinal texels side by side.
inline constexpr int kQuadroSinal = 64;
inline constexpr int kQuadrosSinal = 4;

} // namespace mundo
