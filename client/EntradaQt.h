// Qt's mouse buttons and modifiers as the engine's mouse events carry them.
#pragma once

#include "Input.h"

#include <Qt>

// False for buttons the engine has no name for (back, forward...).
inline bool BotaoDeQt(Qt::MouseButton b, TMouseButton& botao)
{
    switch (b) {
    case Qt::LeftButton: botao = mbLeft; return true;
    case Qt::RightButton: botao = mbRight; return true;
    case Qt::MiddleButton: botao = mbMiddle; return true;
    default: return false;
    }
}

inline TShiftState ShiftDeQt(Qt::KeyboardModifiers m, Qt::MouseButtons botoes)
{
    TShiftState s = 0;
    if (m.testFlag(Qt::ShiftModifier))
        s |= ssShift;
    if (m.testFlag(Qt::AltModifier))
        s |= ssAlt;
    if (m.testFlag(Qt::ControlModifier))
        s |= ssCtrl;
    if (botoes.testFlag(Qt::LeftButton))
        s |= ssLeft;
    if (botoes.testFlag(Qt::RightButton))
        s |= ssRight;
    if (botoes.testFlag(Qt::MiddleButton))
        s |= ssMiddle;
    return s;
}
