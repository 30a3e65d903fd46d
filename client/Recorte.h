// The window outline: the skin picture's pixels that are not magenta, as one rectangle per
// run of equal pixels in each row.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

// The colour that marks where the window is cut away.
inline constexpr QRgb kCorRecorte = 0xFFFF00FF;

// Left to right, top to bottom; each rectangle is one row high.
std::vector<QRect> RetangulosDoContorno(const QImage& figura);
QRegion RegiaoDoContorno(const QImage& figura);
