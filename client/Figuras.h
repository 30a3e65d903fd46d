// The pictures stored with the window (compiled in) and the one read at run time.
#pragma once

#include <QImage>
#include <QString>

QImage FiguraPele();
QImage FiguraTitulo();
QImage FiguraBotaoPressionado();
QImage FiguraBotaoSolto();

inline constexpr const char* kArquivoMapa = "mapa.bmp";

// A BMP picture from a file; raises std::runtime_error naming the file when it is missing
// or is not a picture.
QImage CarregarBmp(const QString& caminho);
