/*
 * Reduces a picture to at most 256 colours by median cut, keeping exact magenta apart. Every
 * non-magenta pixel goes into one Caixa. The box whose widest channel spans the largest range is
 * then split at its median along that channel, again and again, until the palette is full or no
 * box can be split. The colour table holds magenta at index 0 when the picture has any, followed
 * by one average colour per box. Each pixel is then mapped to its nearest table colour by the
 * weighted Distancia, skipping the magenta entry, with a cache per distinct colour.
 */
#include "Paleta.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Opaque magenta, matched exactly against pixels whose alpha has been forced to full.
constexpr QRgb kMagenta = 0xFFFF00FF;

// One median-cut box holding a colour per pixel, not per distinct colour, so common colours weigh
// more in its median and average.
struct Caixa {
    std::vector<QRgb> cores;
    // Returns the channel, 0 red, 1 green, 2 blue, with the largest max minus min, and that range
    // in largura; ties go to the earlier channel, since only a strictly larger range replaces it.
    int CanalMaisLargo(int& largura) const
    {
        int mn[3] = {255, 255, 255}, mx[3] = {0, 0, 0};
        for (QRgb c : cores) {
            const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
            for (int k = 0; k < 3; ++k) {
                mn[k] = std::min(mn[k], v[k]);
                mx[k] = std::max(mx[k], v[k]);
            }
        }
        int melhor = 0;
        largura = -1;
        for (int k = 0; k < 3; ++k)
            if (mx[k] - mn[k] > largura) {
                largura = mx[k] - mn[k];
                melhor = k;
            }
        return melhor;
    }
    // Integer mean of the box's colours, truncated: reds 10 and 13 give 11. An empty box gives
    // black, as n is held at 1.
    QRgb Media() const
    {
        long long s[3] = {0, 0, 0};
        for (QRgb c : cores) {
            s[0] += qRed(c);
            s[1] += qGreen(c);
            s[2] += qBlue(c);
        }
        const long long n = std::max<long long>(1, static_cast<long long>(cores.size()));
        return qRgb(static_cast<int>(s[0] / n), static_cast<int>(s[1] / n), static_cast<int>(s[2] / n));
    }
};

int Canal(QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); }

// Squared difference weighted 3, 4, 2, so green counts most: a step of 10 costs 300 in red, 400 in
// green, 200 in blue. The largest value, 9 × 255², fits an int.
int Distancia(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

} // namespace

QImage ParaPaleta256(const QImage& imagem)
{
    // Converting first lets every row be read as 32-bit QRgb values whatever the input format.
    const QImage fonte = imagem.convertToFormat(QImage::Format_RGB32);
    // Every pixel counts, so large areas get their colours right.
    Caixa inicial;
    bool temMagenta = false;
    for (int y = 0; y < fonte.height(); ++y) {
        const QRgb* linha = reinterpret_cast<const QRgb*>(fonte.constScanLine(y));
        for (int x = 0; x < fonte.width(); ++x) {
            // Alpha is forced to full so a pixel matches kMagenta by its colour alone.
            const QRgb c = linha[x] | 0xFF000000;
            if (c == kMagenta)
                temMagenta = true;
            else
                inicial.cores.push_back(c);
        }
    }
    // With magenta present one of the 256 entries is kept for it, leaving 255 boxes.
    const int maximo = temMagenta ? 255 : 256;
    std::vector<Caixa> caixas;
    if (!inicial.cores.empty())
        caixas.push_back(std::move(inicial));
    while (static_cast<int>(caixas.size()) < maximo) {
        // maiorLargura starts at 0, so a box whose colours are all equal is never chosen; once
        // only such boxes or single pixels remain, escolhida stays -1 and splitting stops early.
        int escolhida = -1, maiorLargura = 0, canal = 0;
        for (int i = 0; i < static_cast<int>(caixas.size()); ++i) {
            if (caixas[static_cast<std::size_t>(i)].cores.size() < 2)
                continue;
            int largura = 0;
            const int k = caixas[static_cast<std::size_t>(i)].CanalMaisLargo(largura);
            if (largura > maiorLargura) {
                maiorLargura = largura;
                escolhida = i;
                canal = k;
            }
        }
        if (escolhida < 0)
            break;
        Caixa& c = caixas[static_cast<std::size_t>(escolhida)];
        // nth_element puts the median along the chosen channel at meio, with no greater values
        // before it and no smaller after; the upper part from meio on becomes a new box. A box of
        // 5 keeps 2 and gives away 3.
        const auto meio = c.cores.begin() + static_cast<std::ptrdiff_t>(c.cores.size() / 2);
        std::nth_element(c.cores.begin(), meio, c.cores.end(),
                         [canal](QRgb a, QRgb b) { return Canal(a, canal) < Canal(b, canal); });
        Caixa nova;
        nova.cores.assign(meio, c.cores.end());
        c.cores.erase(meio, c.cores.end());
        caixas.push_back(std::move(nova));
    }

    QList<QRgb> tabela;
    if (temMagenta)
        tabela.push_back(kMagenta);
    // Index of the first averaged colour: 1 when magenta holds index 0, else 0.
    const int primeiraCor = static_cast<int>(tabela.size());
    for (const Caixa& c : caixas) {
        const QRgb media = c.Media();
        // An average that lands exactly on magenta is moved to (254, 0, 255), so only cut-away
        // pixels map to index 0.
        tabela.push_back(media == kMagenta ? qRgb(254, 0, 255) : media);
    }
    // Reached only for a picture with no pixels, so the table is never empty.
    if (tabela.isEmpty())
        tabela.push_back(qRgb(0, 0, 0));

    QImage saida(fonte.size(), QImage::Format_Indexed8);
    saida.setColorTable(tabela);
    // Caches each distinct colour's index, so the search over the table runs once per colour
    // rather than once per pixel.
    QHash<QRgb, uchar> cache;
    for (int y = 0; y < fonte.height(); ++y) {
        const QRgb* linha = reinterpret_cast<const QRgb*>(fonte.constScanLine(y));
        uchar* destino = saida.scanLine(y);
        for (int x = 0; x < fonte.width(); ++x) {
            const QRgb c = linha[x] | 0xFF000000;
            if (c == kMagenta) {
                // Index 0 is magenta here, since this branch implies temMagenta was set in the
                // first pass.
                destino[x] = 0;
                continue;
            }
            auto it = cache.constFind(c);
            if (it == cache.constEnd()) {
                // The search starts at primeiraCor, so the magenta entry is never picked for
                // another colour; ties keep the lower index.
                int melhor = primeiraCor, menor = Distancia(c, tabela[primeiraCor]);
                for (int i = primeiraCor + 1; i < tabela.size(); ++i) {
                    const int d = Distancia(c, tabela[i]);
                    if (d < menor) {
                        menor = d;
                        melhor = i;
                    }
                }
                it = cache.insert(c, static_cast<uchar>(melhor));
            }
            destino[x] = *it;
        }
    }
    return saida;
}
