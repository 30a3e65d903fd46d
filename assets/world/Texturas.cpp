/*
 * Paints the world's textures in memory and writes them out as image files. An Imagem is a grid of
 * float RGBA colours whose coordinates wrap at its edges, so marks drawn near one border reappear
 * on the opposite one and tiles join without seams. Its drawing methods (rectangles, bevels,
 * rivets, soft discs, bitmap text, noise dirt) each scale, blend or overwrite pixels in place, so
 * the order of calls within a painter decides the result. Each painter in the anonymous namespace
 * builds one picture from fixed coordinates and fixed noise seeds. Texturas pairs every file name
 * with its painter, and Gravar picks the encoder from the name's extension.
 */
#include "Texturas.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop
#include <stb_image_write.h>
#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace mundo {

// Linear blend of every channel, alpha included; t is not clamped here. Example: a.r 0.2, b.r 0.6,
// t 0.25 gives 0.2 + 0.4 * 0.25 = 0.3.
Cor Mistura(const Cor& a, const Cor& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Alpha is kept, and channels may go above 1; they are only clamped when Bytes converts them.
Cor Escala(const Cor& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Every pixel starts as fundo, stored row by row with index y * largura + x.
Imagem::Imagem(int largura, int altura, const Cor& fundo)
    : FLargura(largura)
    , FAltura(altura)
    , FPixels(static_cast<std::size_t>(largura * altura), fundo)
{
}

// Any integer addresses a pixel. The double modulo also maps negatives: with width 256, x = -1
// gives -1 % 256 = -1, then (-1 + 256) % 256 = 255. Width and height must be non-zero.
Cor& Imagem::Em(int x, int y)
{
    x = ((x % FLargura) + FLargura) % FLargura;
    y = ((y % FAltura) + FAltura) % FAltura;
    return FPixels[static_cast<std::size_t>(y * FLargura + x)];
}

// Reuses the wrapping lookup; the returned reference is const, so the pixel is only read.
const Cor& Imagem::Em(int x, int y) const { return const_cast<Imagem*>(this)->Em(x, y); }

// Half-open bounds, [x0, x1) by [y0, y1); nothing is drawn if x1 <= x0 or y1 <= y0. Coordinates
// past the picture wrap through Em.
void Imagem::Retangulo(int x0, int y0, int x1, int y1, const Cor& c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Em(x, y) = c;
}

void Imagem::Misturar(int x, int y, const Cor& c, float t)
{
    Cor& p = Em(x, y);
    p = Mistura(p, c, std::clamp(t, 0.0f, 1.0f));
}

// Bevels a frame of width borda inside the rectangle and leaves its interior untouched. Pixels
// nearer the top or left edge are brightened by 1 + forca, those nearer the bottom or right are
// darkened, and a negative forca reverses this so the area looks sunken. Example: rectangle 0..10,
// borda 3, pixel (1, 5): distances 1, 5, 8, 4, so d = 1 < 3; min(1, 5) = 1 <= min(8, 4) = 4, so it
// is lit.
void Imagem::Relevo(int x0, int y0, int x1, int y1, int borda, float forca)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int dx0 = x - x0, dy0 = y - y0, dx1 = x1 - 1 - x, dy1 = y1 - 1 - y;
            const int d = std::min({dx0, dy0, dx1, dy1});
            if (d >= borda)
                continue;
            // Which edge is nearest decides whether it catches the light.
            const bool luz = std::min(dx0, dy0) <= std::min(dx1, dy1);
            Cor& p = Em(x, y);
            p = Escala(p, luz ? 1.0f + forca : 1.0f - forca);
        }
}

// Shades an existing area as a round dome rather than painting a colour. The outer fifth of the
// radius is darkened to 0.6 as a rim; inside, brightness falls along x + y. Example: raio 4 at
// offset (-2, -2): 0.9 - 0.6 * (-4 / 4) = 1.5.
void Imagem::Rebite(int cx, int cy, int raio)
{
    for (int y = -raio; y <= raio; ++y)
        for (int x = -raio; x <= raio; ++x) {
            const float d = std::sqrt(static_cast<float>(x * x + y * y)) / static_cast<float>(raio);
            if (d > 1.0f)
                continue;
            // A dome lit from the top left.
            const float luz =
                std::clamp(0.9f - 0.6f * (static_cast<float>(x + y) / static_cast<float>(raio)), 0.3f, 1.6f);
            Cor& p = Em(cx + x, cy + y);
            p = Escala(p, d > 0.8f ? 0.6f : luz);
        }
}

// Blends a disc with a soft edge, sampling at pixel centres (half-integers). Coverage ramps from 1
// to 0 across suavidade pixels centred on raio, and is then multiplied by the colour's alpha.
// Example: raio 8, suavidade 6: at distance 8, t = (8 + 3 - 8) / 6 = 0.5; at 5 or less t = 1; at
// 11 or more nothing is drawn.
void Imagem::Disco(float cx, float cy, float raio, const Cor& c, float suavidade)
{
    const int r = static_cast<int>(std::ceil(raio + suavidade));
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const float px = std::floor(cx) + static_cast<float>(x) + 0.5f,
                        py = std::floor(cy) + static_cast<float>(y) + 0.5f;
            const float d = std::hypot(px - cx, py - cy);
            const float t = std::clamp((raio + suavidade * 0.5f - d) / suavidade, 0.0f, 1.0f);
            if (t > 0.0f)
                Misturar(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)), c, t * c.a);
        }
}

// stb_easy_font needs a null-terminated string, hence the copy. It returns how many quads it wrote
// into the 64 KiB vertex buffer. The colour handed to it is ignored, because each quad is filled
// with c.
void Imagem::Texto(int x, int y, const std::string& texto, const Cor& c, int escala)
{
    std::vector<char> copia(texto.begin(), texto.end());
    copia.push_back('\0');
    std::vector<char> buffer(64 * 1024);
    unsigned char cor[4] = {255, 255, 255, 255};
    const int quads = stb_easy_font_print(0, 0, copia.data(), cor, buffer.data(), static_cast<int>(buffer.size()));
    // Each quad is four vertices of x, y, z and a colour, 16 bytes each.
    for (int q = 0; q < quads; ++q) {
        float v0[3], v2[3];
        // Vertex 0 and vertex 2 (32 bytes further on) are opposite corners of the quad, which is
        // enough for an axis-aligned rectangle.
        std::memcpy(v0, buffer.data() + q * 64, sizeof v0);
        std::memcpy(v2, buffer.data() + q * 64 + 32, sizeof v2);
        // Glyph coordinates are truncated to integers before being scaled, so escala 2 doubles
        // every block of the font.
        Retangulo(x + static_cast<int>(v0[0]) * escala, y + static_cast<int>(v0[1]) * escala,
                  x + static_cast<int>(v2[0]) * escala, y + static_cast<int>(v2[1]) * escala, c);
    }
}

// Maps the picture across f noise cells and wraps the noise at f on both axes, so the result
// tiles. z is held at 0.5 to take a 2D slice. The frequency is truncated and kept at least 1.
// Example: x 128 on width 256 with f 4 samples at 2.0. Noise near -1..1 is remapped to 0..1 and
// clamped.
float Ruido(float x, float y, float frequencia, int largura, int altura, int semente)
{
    // Perlin noise wraps at a power of two; the picture is mapped onto that many cells.
    const int f = std::max(1, static_cast<int>(frequencia));
    const float n =
        stb_perlin_noise3_seed(x / static_cast<float>(largura) * static_cast<float>(f),
                               y / static_cast<float>(altura) * static_cast<float>(f), 0.5f, f, f, 0, semente);
    return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

namespace {

// Sums at most four octaves, each at double the frequency, half the weight and the next seed,
// stopping once f passes 256. Dividing by the summed weights keeps the result in 0..1. Example: f
// 64 runs 64, 128 and 256 with weights 0.5, 0.25 and 0.125, total 0.875.
float Fbm(float x, float y, int f, int w, int h, int semente)
{
    float soma = 0, peso = 0.5f, total = 0;
    for (int o = 0; o < 4 && f <= 256; ++o, f *= 2, peso *= 0.5f) {
        soma += peso * Ruido(x, y, static_cast<float>(f), w, h, semente + o);
        total += peso;
    }
    return soma / total;
}

} // namespace

void Imagem::Sujeira(float frequencia, float forca, int semente)
{
    for (int y = 0; y < FAltura; ++y)
        for (int x = 0; x < FLargura; ++x) {
            const float n = Fbm(static_cast<float>(x), static_cast<float>(y), static_cast<int>(frequencia), FLargura,
                                FAltura, semente);
            Cor& p = Em(x, y);
            p = Escala(p, 1.0f + forca * (n - 0.5f));
        }
}

// Clamps each channel to 0..1 and rounds it to 0..255, giving rows top first in RGBA order.
std::vector<std::uint8_t> Imagem::Bytes() const
{
    std::vector<std::uint8_t> out;
    out.reserve(FPixels.size() * 4);
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Cor& c : FPixels) {
        out.push_back(b(c.r));
        out.push_back(b(c.g));
        out.push_back(b(c.b));
        out.push_back(b(c.a));
    }
    return out;
}

// Without a '.', find_last_of returns npos and npos + 1 is 0, so the whole name is taken as the
// extension. TGA keeps alpha; BMP and JPG get the pixels with alpha dropped, and JPG is written at
// quality 92. Any other extension leaves ok at 0, and so does a failed write; both throw.
void Imagem::Gravar(const std::string& arquivo) const
{
    const std::vector<std::uint8_t> rgba = Bytes();
    const std::string ext = arquivo.substr(arquivo.find_last_of('.') + 1);
    int ok = 0;
    if (ext == "tga") {
        // A global stb_image_write setting, so it also applies to every TGA written after this
        // call.
        stbi_write_tga_with_rle = 0;
        ok = stbi_write_tga(arquivo.c_str(), FLargura, FAltura, 4, rgba.data());
    } else {
        std::vector<std::uint8_t> rgb;
        rgb.reserve(FPixels.size() * 3);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i),
                       rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
        if (ext == "bmp")
            ok = stbi_write_bmp(arquivo.c_str(), FLargura, FAltura, 3, rgb.data());
        else if (ext == "jpg")
            ok = stbi_write_jpg(arquivo.c_str(), FLargura, FAltura, 3, rgb.data(), 92);
    }
    if (!ok)
        throw std::runtime_error("não foi possível gravar " + arquivo);
}

namespace {

const Cor kPreto{0.07f, 0.07f, 0.08f};
const Cor kAmarelo{0.95f, 0.74f, 0.08f};
const Cor kAco{0.55f, 0.57f, 0.6f};

// Embossing by a height field: light from the top left.
template <typename F> void Esculpir(Imagem& img, F altura, float forca)
{
    // Heights are sampled into a buffer first, so the shading reads unmodified heights and not
    // pixels already darkened. Light is the height up-left minus the height down-right. Example:
    // forca 0.6 with heights 0 up-left and 1 down-right gives luz -1 and a factor 1.6, so a slope
    // facing the top left is brightened.
    const int w = img.Largura(), h = img.Altura();
    std::vector<float> a(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[static_cast<std::size_t>(y * w + x)] = altura(x, y);
    // Wrapping by adding the size works for the one-pixel offsets used here.
    auto at = [&](int x, int y) { return a[static_cast<std::size_t>(((y + h) % h) * w + (x + w) % w)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float luz = at(x - 1, y - 1) - at(x + 1, y + 1);
            Cor& p = img.Em(x, y);
            p = Escala(p, std::clamp(1.0f - forca * luz, 0.35f, 1.8f));
        }
}

// Diagonal stripes along x + y, each largura wide, alternating yellow and black. They use the
// picture's own coordinates, so separate bands line up with each other. Noise above 0.72 wears the
// colour toward steel, reaching it fully at about 0.887.
void Listras(Imagem& img, int x0, int y0, int x1, int y1, int largura, int semente)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const bool amarela = ((x + y) / largura) % 2 == 0;
            Cor c = amarela ? kAmarelo : kPreto;
            // Worn to the bare metal in places.
            const float n =
                Ruido(static_cast<float>(x), static_cast<float>(y), 16, img.Largura(), img.Altura(), semente);
            if (n > 0.72f)
                c = Mistura(c, kAco, std::min(1.0f, (n - 0.72f) * 6.0f));
            img.Em(x, y) = c;
        }
}

// Diamond plate: an 8 by 8 grid of cells, each holding one raised lozenge. The lozenge is an
// ellipse 0.42 of a cell long and 0.1 wide, shaded as the dome 2 * sqrt(1 - d). Example: size 256
// gives cells of 32, length 13.44 and width 3.2.
Imagem ChapaXadrez(int tamanho, const Cor& base)
{
    Imagem img(tamanho, tamanho, base);
    img.Sujeira(4, 0.35f, 11);
    const int celula = tamanho / 8;
    Esculpir(
        img,
        [&](int x, int y) {
            const int cx = x / celula, cy = y / celula;
            const float u0 = static_cast<float>(x % celula) - static_cast<float>(celula) / 2.0f;
            const float v0 = static_cast<float>(y % celula) - static_cast<float>(celula) / 2.0f;
            const float s = ((cx + cy) % 2 == 0) ? 1.0f : -1.0f; // alternating lozenges
            // Turns (u0, v0) by 45 degrees; the sign s flips the direction on alternate cells, so
            // neighbouring lozenges cross.
            const float u = (u0 + s * v0) * 0.7071f, v = (v0 - s * u0) * 0.7071f;
            const float comprimento = static_cast<float>(celula) * 0.42f, largura = static_cast<float>(celula) * 0.1f;
            const float d = (u / comprimento) * (u / comprimento) + (v / largura) * (v / largura);
            return d < 1.0f ? 2.0f * std::sqrt(1.0f - d) : 0.0f;
        },
        0.18f);
    return img;
}

// Row and column 0 form a dark seam and row and column 1 a bright lip. Because Em wraps, the seam
// falls where repeated tiles meet. Dirt is added last, so it covers the rivets too.
Imagem Piso()
{
    Imagem img = ChapaXadrez(256, {0.5f, 0.51f, 0.52f});
    // Plate seams and their screws.
    for (int i = 0; i < 256; ++i) {
        img.Em(i, 0) = img.Em(0, i) = Escala(img.Em(i, 0), 0.4f);
        img.Em(i, 1) = Escala(img.Em(i, 1), 1.3f);
        img.Em(1, i) = Escala(img.Em(1, i), 1.3f);
    }
    for (int cy : {8, 248})
        for (int cx : {8, 128, 248})
            img.Rebite(cx, cy, 4);
    img.Sujeira(8, 0.25f, 12);
    return img;
}

// Bars 4 pixels wide every 16 pixels and crossbars 3 pixels high every 32 pixels, over a
// near-black background; where both meet, the bar's colour wins. The first and last rows or
// columns of each are lit or shaded. Rust is blended in above a noise value of 0.6, by at most (1
// - 0.6) * 2 = 0.8.
Imagem Grade()
{
    Imagem img(128, 128, {0.05f, 0.05f, 0.06f});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool barra = x % 16 < 4, travessa = y % 32 < 3;
            if (!barra && !travessa)
                continue;
            Cor c = barra ? Cor{0.55f, 0.56f, 0.53f} : Cor{0.45f, 0.46f, 0.44f};
            if (barra)
                c = Escala(c, x % 16 == 0 ? 1.35f : x % 16 == 3 ? 0.6f : 1.0f);
            else
                c = Escala(c, y % 32 == 0 ? 1.3f : y % 32 == 2 ? 0.6f : 1.0f);
            const float ferrugem = Ruido(static_cast<float>(x), static_cast<float>(y), 8, 128, 128, 21);
            if (ferrugem > 0.6f)
                c = Mistura(c, {0.45f, 0.25f, 0.12f}, (ferrugem - 0.6f) * 2.0f);
            img.Em(x, y) = c;
        }
    return img;
}

Imagem Parede()
{
    Imagem img(256, 256, {0.4f, 0.44f, 0.48f});
    img.Sujeira(4, 0.2f, 31);
    // Streaks of grime running down.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Scaling y by 0.1 stretches the noise tenfold vertically, giving streaks that run
            // down the panel.
            const float n = Ruido(static_cast<float>(x), static_cast<float>(y) * 0.1f, 64, 256, 256, 32);
            img.Em(x, y) = Escala(img.Em(x, y), 0.9f + 0.2f * n);
        }
    Esculpir(
        img,
        [](int x, int y) {
            // Height -1 in a 2-pixel groove at the border, rising linearly to 1 by 8 pixels in,
            // with a raised band from y 118 to 137.
            const int borda = std::min({x, y, 255 - x, 255 - y});
            float h = borda < 2 ? -1.0f : borda < 8 ? static_cast<float>(borda - 2) / 6.0f : 1.0f;
            if (y >= 118 && y < 138)
                h += 0.8f; // stiffening rib
            return h;
        },
        0.6f);
    // Rivets every 32 pixels from y 16, in two columns near the side edges.
    for (int y = 16; y < 256; y += 32) {
        img.Rebite(12, y, 3);
        img.Rebite(243, y, 3);
    }
    return img;
}

Imagem Concreto()
{
    Imagem img(256, 256, {0.55f, 0.54f, 0.51f});
    img.Sujeira(4, 0.5f, 41);
    img.Sujeira(32, 0.2f, 42);
    // A fixed scatter of 400 small pits whose radii cycle through 0.8, 1.2 and 1.6. The products
    // stay within int range, since 399 * 104729 is about 41.8 million.
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7919) % 256, y = (i * 104729 / 7) % 256;
        img.Disco(static_cast<float>(x), static_cast<float>(y), 0.8f + static_cast<float>(i % 3) * 0.4f,
                  {0.25f, 0.25f, 0.24f, 0.7f});
    }
    // Four bolts, each a light ring of radius 7 with a dark core of radius 4 drawn over it.
    for (int cy : {64, 192})
        for (int cx : {64, 192}) {
            img.Disco(static_cast<float>(cx), static_cast<float>(cy), 7, {0.62f, 0.61f, 0.58f});
            img.Disco(static_cast<float>(cx), static_cast<float>(cy), 4, {0.15f, 0.15f, 0.15f});
        }
    for (int x = 0; x < 256; ++x)
        img.Em(x, 128) = Escala(img.Em(x, 128), 0.75f);
    return img;
}

Imagem Faixa()
{
    // Listras covers every pixel, so the starting colour is never seen. Stripes 32 wide repeat
    // every 64 along x + y, which divides 128, so the tile repeats without a break.
    Imagem img(128, 128);
    Listras(img, 0, 0, 128, 128, 32, 51);
    img.Sujeira(8, 0.3f, 52);
    return img;
}

Imagem Teto()
{
    Imagem img(256, 256, {0.58f, 0.6f, 0.6f});
    img.Sujeira(8, 0.15f, 61);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Tiles of 128 pixels divided by 3-pixel dark lines. Perforations are dotted every 8
            // pixels in each tile except the top-left one, which holds the light panel.
            if (x % 128 < 3 || y % 128 < 3)
                img.Em(x, y) = {0.15f, 0.16f, 0.17f};
            else if (x % 8 == 4 && y % 8 == 4 && !(x < 128 && y < 128))
                img.Em(x, y) = Escala(img.Em(x, y), 0.6f); // perforations
        }
    // One light panel in four tiles, with its louvres.
    img.Retangulo(16, 16, 112, 112, {0.96f, 0.97f, 1.0f});
    for (int y = 16; y < 112; y += 12)
        for (int x = 16; x < 112; ++x)
            img.Em(x, y) = {0.7f, 0.72f, 0.75f};
    img.Relevo(12, 12, 116, 116, 4, 0.25f);
    return img;
}

Imagem Tela()
{
    Imagem img(256, 128, {0.14f, 0.15f, 0.17f});
    img.Sujeira(8, 0.2f, 71);
    const Cor fundoTela{0.02f, 0.08f, 0.04f};
    // Left: a trace over a grid.
    img.Retangulo(8, 8, 88, 72, fundoTela);
    // Faint grid columns every 10 pixels, then a trace 2 pixels thick following 40 + 18 sin(t)
    // cos(0.31 t).
    for (int x = 8; x < 88; x += 10)
        for (int y = 8; y < 72; ++y)
            img.Em(x, y) = {0.05f, 0.2f, 0.1f};
    for (int x = 8; x < 88; ++x) {
        const float t = static_cast<float>(x) * 0.18f;
        const int y = 40 + static_cast<int>(18.0f * std::sin(t) * std::cos(t * 0.31f));
        img.Retangulo(x, y, x + 1, y + 2, {0.3f, 1.0f, 0.4f});
    }
    // Middle: a radar with its sweep and contacts.
    img.Retangulo(96, 8, 160, 72, fundoTela);
    // Range rings of radii 28, 18 and 8 around (128, 40), plotted in one-degree steps (0.0174533
    // is pi / 180).
    for (float r : {28.0f, 18.0f, 8.0f})
        for (int a = 0; a < 360; ++a) {
            const float rad = static_cast<float>(a) * 0.0174533f;
            img.Em(128 + static_cast<int>(r * std::cos(rad)), 40 + static_cast<int>(r * std::sin(rad))) = {0.1f, 0.5f,
                                                                                                           0.2f};
        }
    // The sweep: 28 small squares stepping 0.7 pixel up and right per step from the radar's
    // centre.
    for (int i = 0; i < 28; ++i)
        img.Retangulo(128 + i * 7 / 10, 40 - i * 7 / 10, 130 + i * 7 / 10, 42 - i * 7 / 10, {0.4f, 1.0f, 0.5f});
    img.Disco(141, 51, 2, {1.0f, 0.9f, 0.3f});
    img.Disco(116, 30, 1.5f, {1.0f, 0.9f, 0.3f});
    // Right: lines of status in amber.
    img.Retangulo(168, 8, 248, 72, {0.08f, 0.05f, 0.01f});
    img.Texto(172, 12, "EA-3 OK", {1.0f, 0.7f, 0.2f}, 1);
    img.Texto(172, 24, "PRESSAO 98", {1.0f, 0.7f, 0.2f}, 1);
    img.Texto(172, 36, "O2 20.9", {1.0f, 0.7f, 0.2f}, 1);
    img.Texto(172, 48, "USINA --", {1.0f, 0.3f, 0.2f}, 1);
    // Each screen is sunk by an inverted bevel reaching 3 pixels past it. The radar is 64 wide,
    // hence +67; the other two are 80 wide, hence +83.
    for (int x : {8, 96, 168})
        img.Relevo(x - 3, 5, x + (x == 96 ? 67 : 83), 75, 3, -0.35f);
    // Buttons.
    const Cor botoes[] = {{0.9f, 0.15f, 0.1f}, {0.1f, 0.85f, 0.2f}, {0.95f, 0.8f, 0.1f}, {0.2f, 0.5f, 1.0f}};
    // Fourteen 12-pixel buttons every 17 pixels, each bevelled; (i * 3) % 4 cycles their colours
    // as red, blue, yellow, green.
    for (int i = 0; i < 14; ++i) {
        img.Retangulo(10 + i * 17, 88, 22 + i * 17, 100, botoes[(i * 3) % 4]);
        img.Relevo(10 + i * 17, 88, 22 + i * 17, 100, 2, 0.3f);
    }
    for (int i = 0; i < 10; ++i)
        img.Disco(static_cast<float>(16 + i * 24), 114, 4, {0.3f, 0.3f, 0.32f});
    return img;
}

Imagem PortaPrincipal()
{
    Imagem img(256, 256, {0.46f, 0.48f, 0.5f});
    img.Sujeira(4, 0.3f, 81);
    // Five raised ribs, at y 30, 64, 98, 132 and 166, each 14 pixels high.
    for (int y = 30; y < 200; y += 34) {
        img.Relevo(20, y, 236, y + 14, 3, 0.3f);
    }
    Listras(img, 0, 214, 256, 246, 24, 82);
    img.Relevo(0, 0, 256, 256, 10, 0.25f);
    img.Retangulo(88, 8, 168, 26, {0.9f, 0.9f, 0.85f});
    img.Texto(98, 10, "EA-3", {0.1f, 0.1f, 0.1f}, 2);
    return img;
}

// Striped bands 16 pixels high at the top and bottom; the area between them is bevelled and split
// by a centre seam.
Imagem PortaExterna()
{
    Imagem img(256, 256, {0.55f, 0.22f, 0.12f});
    img.Sujeira(4, 0.35f, 91);
    Listras(img, 0, 0, 256, 16, 20, 92);
    Listras(img, 0, 240, 256, 256, 20, 93);
    img.Relevo(0, 16, 256, 240, 8, 0.3f);
    img.Relevo(120, 16, 136, 240, 3, 0.3f); // the leaves' meeting line
    // Porthole: a dark rim of radius 38, the glass of radius 32, then a faint soft highlight up
    // and to the left.
    img.Disco(128, 90, 38, {0.2f, 0.2f, 0.22f});
    img.Disco(128, 90, 32, {0.05f, 0.08f, 0.15f});
    img.Disco(116, 78, 8, {0.35f, 0.45f, 0.6f, 0.6f}, 6);
    img.Retangulo(78, 160, 178, 182, {0.9f, 0.9f, 0.85f});
    img.Texto(84, 163, "ECLUSA 3", {0.6f, 0.1f, 0.05f}, 2);
    // Two columns of five rivets, at y 32 to 192 in steps of 40.
    for (int x : {24, 232})
        for (int y = 32; y < 232; y += 40)
            img.Rebite(x, y, 4);
    return img;
}

Imagem Armario()
{
    Imagem img(128, 256, {0.22f, 0.36f, 0.4f});
    img.Sujeira(4, 0.3f, 101);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x) {
            const float n = Ruido(static_cast<float>(x), static_cast<float>(y), 16, 128, 256, 102);
            if (n > 0.74f)
                img.Em(x, y) = Mistura(img.Em(x, y), kAco, 0.8f); // chipped paint
        }
    // Two vent groups starting at y 24 and 196, each five dark slots 4 pixels high every 8 pixels,
    // with their own bevels.
    for (int faixa : {24, 196})
        for (int i = 0; i < 5; ++i) {
            const int y = faixa + i * 8;
            img.Retangulo(28, y, 100, y + 4, {0.04f, 0.05f, 0.05f});
            img.Relevo(26, y - 1, 102, y + 5, 1, 0.3f);
        }
    img.Retangulo(44, 80, 84, 100, {0.88f, 0.88f, 0.82f});
    img.Texto(53, 84, "EPI", {0.1f, 0.1f, 0.1f}, 2);
    img.Relevo(0, 0, 128, 256, 6, 0.25f);
    return img;
}

Imagem Tampa()
{
    // Four striped borders 20 pixels wide: top and bottom span the full width, while the sides
    // fill only 20..236 so the corners are not painted twice.
    Imagem img = ChapaXadrez(256, {0.46f, 0.47f, 0.47f});
    Listras(img, 0, 0, 256, 20, 20, 111);
    Listras(img, 0, 236, 256, 256, 20, 112);
    Listras(img, 0, 20, 20, 236, 20, 113);
    Listras(img, 236, 20, 256, 236, 20, 114);
    img.Relevo(0, 0, 256, 256, 4, 0.3f);
    // Two sunken slot handles, centred at x 64 and 192.
    for (int x : {64, 192}) {
        img.Retangulo(x - 20, 120, x + 20, 136, {0.06f, 0.06f, 0.06f});
        img.Relevo(x - 22, 118, x + 22, 138, 2, -0.3f);
    }
    return img;
}

Imagem Helice()
{
    Imagem img(64, 64, {0.62f, 0.64f, 0.66f});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Multiplying x by 0.05 makes the noise change slowly along x, so the grain runs
            // horizontally like brushed metal.
            const float n = Ruido(static_cast<float>(x) * 0.05f, static_cast<float>(y), 32, 64, 64, 121);
            img.Em(x, y) = Escala(img.Em(x, y), 0.85f + 0.3f * n);
        }
    return img;
}

Imagem Mesa()
{
    Imagem img(128, 128, {0.2f, 0.22f, 0.25f});
    img.Sujeira(8, 0.15f, 131);
    img.Relevo(0, 0, 128, 128, 6, 0.35f);
    return img;
}

Imagem Pasta()
{
    Imagem img(128, 128, {0.86f, 0.67f, 0.34f});
    img.Sujeira(8, 0.12f, 141);
    img.Retangulo(0, 0, 48, 10, {0.78f, 0.58f, 0.27f}); // the tab
    img.Retangulo(22, 30, 106, 66, {0.97f, 0.96f, 0.92f});
    img.Texto(30, 34, "EA-3", {0.1f, 0.1f, 0.2f}, 2);
    img.Texto(30, 52, "RELATORIO 100", {0.1f, 0.1f, 0.2f}, 1);
    img.Retangulo(30, 84, 100, 86, {0.75f, 0.12f, 0.1f});
    img.Retangulo(30, 104, 100, 106, {0.75f, 0.12f, 0.1f});
    img.Retangulo(30, 84, 32, 106, {0.75f, 0.12f, 0.1f});
    img.Retangulo(98, 84, 100, 106, {0.75f, 0.12f, 0.1f});
    img.Texto(40, 89, "SIGILO", {0.75f, 0.12f, 0.1f}, 2);
    return img;
}

Imagem Caixote()
{
    Imagem img(128, 128, {0.32f, 0.36f, 0.2f});
    img.Sujeira(8, 0.3f, 151);
    Esculpir(
        img,
        [](int x, int y) {
            // Height 1 on a 12-pixel frame, 0.7 along both diagonals (within 6 pixels of them) and
            // 0 elsewhere, giving a braced crate face.
            const int borda = std::min({x, y, 127 - x, 127 - y});
            const bool diagonal = std::abs(x - y) < 6 || std::abs(x + y - 127) < 6;
            return borda < 12 ? 1.0f : diagonal ? 0.7f : 0.0f;
        },
        0.5f);
    // The label plate takes the colour of the single pixel (30, 54) after embossing, darkened to
    // 0.6.
    img.Retangulo(30, 54, 98, 74, Escala(img.Em(30, 54), 0.6f));
    img.Texto(36, 57, "ORVEL", {0.85f, 0.82f, 0.6f}, 2);
    return img;
}

Imagem Sinal()
{
    // A strip of kQuadrosSinal frames side by side, each kQuadroSinal square, on a fully
    // transparent background; each frame uses its own brightness from brilho.
    Imagem img(kQuadroSinal * kQuadrosSinal, kQuadroSinal, {0, 0, 0, 0});
    const float brilho[kQuadrosSinal] = {0.25f, 0.65f, 1.0f, 0.65f};
    for (int q = 0; q < kQuadrosSinal; ++q) {
        const float x0 = static_cast<float>(q * kQuadroSinal), b = brilho[q];
        // The halo first, then the lamp's base and dome over it.
        for (int y = 0; y < kQuadroSinal; ++y)
            for (int x = 0; x < kQuadroSinal; ++x) {
                // The halo overwrites pixels rather than blending. Example: with b 1 at the
                // centre, halo = 1 * 0.75 * 1.3 = 0.975 and alpha = min(1, 0.975² * 1.5) = 1. The
                // frame with b 0.25 gets no halo at all.
                const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 34.0f) / 31.0f;
                const float halo = std::max(0.0f, 1.0f - d) * (b - 0.25f) * 1.3f;
                if (halo > 0.0f)
                    img.Em(static_cast<int>(x0) + x, y) = {1.0f, 0.6f, 0.1f, std::min(1.0f, halo * halo * 1.5f)};
            }
        img.Retangulo(static_cast<int>(x0) + 18, 46, static_cast<int>(x0) + 46, 56, {0.15f, 0.15f, 0.16f});
        // The dome's colour follows the brightness: b 1 gives (1.0, 0.7, 0.03) and b 0.25 gives
        // about (0.51, 0.33, 0.03). The highlight's alpha is b itself.
        img.Disco(x0 + 32.0f, 38.0f, 12.0f, {0.35f + 0.65f * b, 0.2f + 0.5f * b, 0.03f, 1.0f});
        img.Disco(x0 + 28.0f, 33.0f, 3.5f, {1.0f, 0.95f, 0.7f, b}, 3.0f);
    }
    return img;
}

Imagem Tecnico()
{
    // Rectangular regions painted over an orange base: a torso with a band, the face with eyes and
    // mouth, a helmet, legs with a band, boots and gloves.
    Imagem img(64, 64, {0.9f, 0.42f, 0.1f});
    img.Sujeira(8, 0.2f, 161);
    img.Retangulo(0, 12, 32, 17, {0.85f, 0.87f, 0.9f});  // reflective band on the torso
    img.Retangulo(32, 0, 64, 16, {0.87f, 0.67f, 0.52f}); // face
    img.Retangulo(38, 5, 42, 8, {0.1f, 0.08f, 0.06f});
    img.Retangulo(54, 5, 58, 8, {0.1f, 0.08f, 0.06f});
    img.Retangulo(42, 11, 54, 13, {0.55f, 0.3f, 0.25f});
    img.Retangulo(32, 16, 64, 32, {0.95f, 0.9f, 0.2f});  // helmet
    img.Retangulo(0, 32, 32, 64, {0.78f, 0.36f, 0.08f}); // legs
    img.Retangulo(0, 50, 32, 54, {0.85f, 0.87f, 0.9f});
    img.Retangulo(32, 32, 48, 48, {0.08f, 0.08f, 0.09f}); // boots
    img.Retangulo(48, 32, 64, 48, {0.35f, 0.36f, 0.38f}); // gloves
    return img;
}

} // namespace

// The list is built on the first call and then shared. The extension in each name decides the
// format Gravar writes, so the .bmp and .jpg entries lose their alpha.
const std::vector<Textura>& Texturas()
{
    static const std::vector<Textura> lista{
        {"piso.jpg", Piso},         {"grade.tga", Grade},          {"parede.tga", Parede},
        {"concreto.jpg", Concreto}, {"faixa.tga", Faixa},          {"teto.tga", Teto},
        {"tela.tga", Tela},         {"porta.tga", PortaPrincipal}, {"externa.tga", PortaExterna},
        {"armario.tga", Armario},   {"tampa.tga", Tampa},          {"helice.tga", Helice},
        {"mesa.bmp", Mesa},         {"pasta.bmp", Pasta},          {"caixote.tga", Caixote},
        {"sinal.tga", Sinal},       {"tecnico.tga", Tecnico},
    };
    return lista;
}

} // namespace mundo
