// Mouse look: while active, each look step turns a horizontal and a vertical navigator by
// the cursor's offset from the screen centre and puts the cursor back there. The cursor
// belongs to the host window system, reached through CursorHost.
#pragma once

#include "Component.h"

namespace scene {

class Navigator;

struct CursorPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const CursorPoint&, const CursorPoint&) = default;
};

// The pointer of the window system, in screen pixels (y grows downwards).
class CursorHost {
public:
    virtual ~CursorHost() = default;
    virtual CursorPoint CursorPosition() = 0;
    virtual void SetCursorPosition(const CursorPoint& p) = 0;
    virtual CursorPoint ScreenCentre() = 0;
    // Hidden for the whole application while false.
    virtual void ShowCursor(bool visible) = 0;
};

// The cursor host for components that were given none; a do-nothing host until the
// client sets its own. The host keeps ownership; nullptr restores the do-nothing host.
CursorHost& CurrentCursorHost();
void SetCurrentCursorHost(CursorHost* host);

class UserInterface : public Component {
public:
    // Degrees of turn per pixel of offset at a MouseSpeed of 1.
    static constexpr float kDegreesPerPixel = 0.01f;

    explicit UserInterface(Component* owner = nullptr);
    ~UserInterface() override;

    // Both forgotten when the navigator is destroyed.
    Navigator* GLNavigator() const { return FNavigator; }
    void SetGLNavigator(Navigator* nav);
    Navigator* GLVertNavigator() const { return FVertNavigator; }
    void SetGLVertNavigator(Navigator* nav);

    float MouseSpeed() const { return FMouseSpeed; }
    void SetMouseSpeed(float speed) { FMouseSpeed = speed; }

    // nullptr: the current process-wide host.
    void SetCursorHost(CursorHost* host) { FCursorHost = host; }
    CursorHost& Cursor() const { return FCursorHost ? *FCursorHost : CurrentCursorHost(); }

    bool MouseLookActive() const { return FMouseLookActive; }
    // Hides the cursor and centres it.
    void MouseLookActivate();
    // Shows the cursor again.
    void MouseLookDeactivate();

    // The look step: turns by the offset from the centre (rightward positive for the
    // horizontal navigator, upward positive for the vertical one) and recentres.
    // Nothing while mouse look is off.
    void MouseLook();
    // The update step: records where the cursor is.
    void MouseUpdate();
    const CursorPoint& LastCursorPosition() const { return FLastCursor; }

protected:
    void Notification(Component* component, Operation operation) override;

private:
    void Watch(Navigator*& field, Navigator* nav);

    Navigator* FNavigator = nullptr;
    Navigator* FVertNavigator = nullptr;
    float FMouseSpeed = 1.0f;
    bool FMouseLookActive = false;
    CursorHost* FCursorHost = nullptr;
    CursorPoint FLastCursor;
};

} // namespace scene
