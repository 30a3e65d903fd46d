/*
 * Mouse look turns the navigators by the cursor's offset from the screen centre and recentres the
 * cursor, but only after MouseLookActivate. Each component uses its own cursor host or the
 * process-wide one, which falls back to a do-nothing host. Navigators are watched through free
 * notifications, so a destroyed one is cleared from both fields.
 */
#include "UserInterface.h"

#include "Navigator.h"

namespace scene {

namespace {
// Every point it reports is zero, so MouseLook sees the cursor already at the centre and turns
// nothing.
class NullCursorHost : public CursorHost {
public:
    CursorPoint CursorPosition() override { return {}; }
    void SetCursorPosition(const CursorPoint&) override {}
    CursorPoint ScreenCentre() override { return {}; }
    void ShowCursor(bool) override {}
};

NullCursorHost gNullCursorHost;
CursorHost* gCursorHost = &gNullCursorHost;
} // namespace

CursorHost& CurrentCursorHost() { return *gCursorHost; }

void SetCurrentCursorHost(CursorHost* host) { gCursorHost = host ? host : &gNullCursorHost; }

UserInterface::UserInterface(Component* owner) : Component(owner) {}

UserInterface::~UserInterface() { Destroying(); }

void UserInterface::Watch(Navigator*& field, Navigator* nav)
{
    if (field == nav)
        return;
    Navigator* old = field;
    // The field is set first, so the check below asks only whether the other field still holds
    // old; with both fields on N, moving one to M keeps N watched.
    field = nav;
    // Keep watching the old one while the other field still refers to it.
    if (old && old != FNavigator && old != FVertNavigator)
        RemoveFreeNotification(old);
    if (nav)
        FreeNotification(nav);
}

void UserInterface::SetGLNavigator(Navigator* nav) { Watch(FNavigator, nav); }

void UserInterface::SetGLVertNavigator(Navigator* nav) { Watch(FVertNavigator, nav); }

void UserInterface::Notification(Component* component, Operation operation)
{
    Component::Notification(component, operation);
    // Both fields are checked because one navigator may fill both.
    if (operation != Operation::opRemove)
        return;
    if (component == FNavigator)
        FNavigator = nullptr;
    if (component == FVertNavigator)
        FVertNavigator = nullptr;
}

void UserInterface::MouseLookActivate()
{
    CursorHost& cursor = Cursor();
    cursor.ShowCursor(false);
    cursor.SetCursorPosition(cursor.ScreenCentre());
    FLastCursor = cursor.ScreenCentre();
    FMouseLookActive = true;
}

void UserInterface::MouseLookDeactivate()
{
    Cursor().ShowCursor(true);
    FMouseLookActive = false;
}

void UserInterface::MouseLook()
{
    if (!FMouseLookActive)
        return;
    CursorHost& cursor = Cursor();
    const CursorPoint centre = cursor.ScreenCentre();
    const CursorPoint p = cursor.CursorPosition();
    const int dx = p.X - centre.X;
    const int dy = p.Y - centre.Y;
    // Example: at speed 1, with the centre at (400, 300) and the cursor at (410, 295), dx is 10
    // and dy is -5, giving a 0.1 degree horizontal turn and a 0.05 degree upward turn.
    const float degreesPerPixel = FMouseSpeed * kDegreesPerPixel;
    if (dx != 0 && FNavigator)
        FNavigator->TurnHorizontal(static_cast<float>(dx) * degreesPerPixel);
    // Screen y grows downwards; moving the mouse up looks up.
    if (dy != 0 && FVertNavigator)
        FVertNavigator->TurnVertical(static_cast<float>(-dy) * degreesPerPixel);
    // A cursor that has not moved is left where it is.
    if (dx != 0 || dy != 0)
        cursor.SetCursorPosition(centre);
}

void UserInterface::MouseUpdate() { FLastCursor = Cursor().CursorPosition(); }

} // namespace scene
