// Texts of the status labels.
#pragma once

#include <QString>

// The integer part of v (truncated toward zero) in decimal: -0.7 gives "0", -12.9 "-12".
QString InteiroTruncado(double v);

// "X = : " + the truncated coordinate, and likewise for Y and Z.
QString TextoPosicao(char eixo, float valor);
// "FPS....: " + the truncated frame rate.
QString TextoFPS(float fps);
