/*
 * Formats numbers for the status labels as their integer part truncated toward zero, and shows NaN
 * and infinities as 0. For example, 'X' with 12.9f gives "X = : 12".
 */
#include "Rotulos.h"

#include <cmath>

QString InteiroTruncado(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    // + 0.0 turns the -0 of a small negative value into 0.
    return QString::number(std::trunc(v) + 0.0, 'f', 0);
}

QString TextoPosicao(char eixo, float valor)
{
    return QString(QChar::fromLatin1(eixo)) + QStringLiteral(" = : ") + InteiroTruncado(static_cast<double>(valor));
}

QString TextoFPS(float fps) { return QStringLiteral("FPS....: ") + InteiroTruncado(static_cast<double>(fps)); }
