/*
 * Hides the pointer across the application while mouse look or the window asks for it. A blank
 * override cursor is pushed once and popped when neither still wants it. The object is the scene
 * layer's cursor host from construction onward.
 */
#include "CursorQt.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

TCursorQt::TCursorQt() { scene::SetCurrentCursorHost(this); }

TCursorQt::~TCursorQt()
{
    // Both flags are cleared so a blank cursor that is still pushed gets popped before the object
    // goes.
    FOcultoMouseLook = FOcultoTela = false;
    Aplicar();
    if (&scene::CurrentCursorHost() == this)
        scene::SetCurrentCursorHost(nullptr);
}

scene::CursorPoint TCursorQt::CursorPosition()
{
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void TCursorQt::SetCursorPosition(const scene::CursorPoint& p) { QCursor::setPos(p.X, p.Y); }

scene::CursorPoint TCursorQt::ScreenCentre()
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela)
        return {};
    const QPoint c = tela->geometry().center();
    return {c.x(), c.y()};
}

void TCursorQt::ShowCursor(bool visible)
{
    FOcultoMouseLook = !visible;
    Aplicar();
}

void TCursorQt::DefinirCursorTela(bool oculto)
{
    FOcultoTela = oculto;
    Aplicar();
}

void TCursorQt::Aplicar()
{
    const bool ocultar = Oculto();
    // FAplicado keeps pushes and pops paired, since override cursors stack and each push needs its
    // own restore.
    if (ocultar == FAplicado || !qGuiApp)
        return;
    if (ocultar)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    FAplicado = ocultar;
}
