// 256-colour pictures: the window's pictures are stored with a palette, and the skin's
// magenta must stay exactly magenta (and nothing else may become magenta).
#pragma once

#include <QImage>

// Median cut over the picture's colours; exact magenta keeps its own entry and no other
// pixel is mapped to it.
QImage ParaPaleta256(const QImage& imagem);
