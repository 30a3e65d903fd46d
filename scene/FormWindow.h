// What a component can ask of the window that owns it: the window kind of the host
// (the Qt client) implements this on its owner component.
#pragma once

namespace scene {

enum class WindowState { wsNormal, wsMinimized, wsMaximized };

class FormWindow {
public:
    virtual ~FormWindow() = default;
    // No border, no border icons, border width 0 (true); the border style is not restored.
    virtual void SetBorderless() = 0;
    virtual void SetWindowState(WindowState state) = 0;
    // Back to a normal (not stay-on-top) window.
    virtual void SetFormStyleNormal() = 0;
};

} // namespace scene
