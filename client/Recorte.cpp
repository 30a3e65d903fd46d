/*
 * Turns the skin picture into the window outline. Each row is split into runs of pixels of the
 * same class, and each run that is not kCorRecorte becomes a one-row rectangle. RegiaoDoContorno
 * then unites these rectangles row by row into a QRegion.
 */
#include "Recorte.h"

std::vector<QRect> RetangulosDoContorno(const QImage& figura)
{
    // One byte per pixel: non-zero for the window, zero where it is cut away.
    const int largura = figura.width(), altura = figura.height();
    std::vector<QRect> retangulos;
    std::vector<unsigned char> linha(static_cast<std::size_t>(std::max(largura, 0)));
    for (int y = 0; y < altura; ++y) {
        for (int x = 0; x < largura; ++x)
            linha[static_cast<std::size_t>(x)] = (figura.pixel(x, y) | 0xFF000000) == kCorRecorte ? 0 : 1;
        int x0 = 0;
        while (x0 < largura) {
            int x1 = x0;
            // The row 1,1,0,0,1 gives the runs [0,1], [2,3] and [4,4]; only the first and the last
            // become rectangles.
            while (x1 + 1 < largura && linha[static_cast<std::size_t>(x1 + 1)] == linha[static_cast<std::size_t>(x0)])
                ++x1;
            if (linha[static_cast<std::size_t>(x0)] != 0)
                retangulos.emplace_back(QPoint(x0, y), QPoint(x1, y));
            x0 = x1 + 1;
        }
    }
    return retangulos;
}

QRegion RegiaoDoContorno(const QImage& figura)
{
    QRegion regiao;
    const std::vector<QRect> retangulos = RetangulosDoContorno(figura);
    std::size_t i = 0;
    while (i < retangulos.size()) {
        QRegion daLinha;
        const int y = retangulos[i].top();
        for (; i < retangulos.size() && retangulos[i].top() == y; ++i)
            daLinha += retangulos[i];
        regiao += daLinha;
    }
    return regiao;
}
