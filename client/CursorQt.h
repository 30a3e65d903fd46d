// The mouse pointer for the scene layer (mouse look) and for the window (the pointer
// hidden while a part is dragged). Hidden while either of them wants it hidden.
#pragma once

#include "UserInterface.h"

class TCursorQt : public scene::CursorHost {
public:
    // Becomes the current cursor host; the previous one is restored on destruction.
    TCursorQt();
    ~TCursorQt() override;

    scene::CursorPoint CursorPosition() override;
    void SetCursorPosition(const scene::CursorPoint& p) override;
    scene::CursorPoint ScreenCentre() override;
    void ShowCursor(bool visible) override;

    // The application-wide pointer shape: none (hidden) or the default.
    void DefinirCursorTela(bool oculto);
    bool Oculto() const { return FOcultoMouseLook || FOcultoTela; }

private:
    void Aplicar();

    bool FOcultoMouseLook = false;
    bool FOcultoTela = false;
    bool FAplicado = false;
};
