/*
 * Keeps the viewer's size, camera link, background and handlers, passes host mouse events to the
 * stored handlers, and counts frames against a clock that can be replaced. SetCamera keeps the
 * camera's viewer list in step with FCamera, so the destructor unlinks the viewer before it goes
 * away.
 */
#include "SceneViewer.h"

#include "Camera.h"

#include <algorithm>
#include <chrono>

namespace scene {

namespace {
double MonotonicSeconds()
{
    // Seconds since the steady clock's epoch; only the difference between two readings has
    // meaning.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

TColorVector ColorFromWinColor(std::uint32_t bgr)
{
    // The low byte is red, the next is green and the third is blue, each scaled to 0..1, so
    // 0x0000FF gives (1, 0, 0, 1).
    return {static_cast<float>(bgr & 0xFFu) / 255.0f, static_cast<float>((bgr >> 8) & 0xFFu) / 255.0f,
            static_cast<float>((bgr >> 16) & 0xFFu) / 255.0f, 1.0f};
}

SceneViewer::SceneViewer(Component* owner) : Component(owner), FClock(MonotonicSeconds)
{
    FMonitorStart = FClock();
}

SceneViewer::~SceneViewer()
{
    Destroying();
    // Unlinks the viewer from its camera, so the camera's viewer list keeps no pointer to it.
    SetCamera(nullptr);
}

void SceneViewer::SetCamera(scene::Camera* camera)
{
    // Returns before touching the list when the camera is unchanged, so the viewer is never listed
    // twice.
    if (camera == FCamera)
        return;
    if (FCamera) {
        auto& list = FCamera->FViewers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FCamera = camera;
    if (FCamera)
        FCamera->FViewers.push_back(this);
}

void SceneViewer::SetSize(int width, int height)
{
    FWidth = width < 0 ? 0 : width;
    FHeight = height < 0 ? 0 : height;
}

void SceneViewer::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A copy, so a handler may replace itself.
    if (const TMouseEvent handler = FOnMouseDown)
        handler(this, button, shift, x, y);
}

void SceneViewer::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (const TMouseEvent handler = FOnMouseUp)
        handler(this, button, shift, x, y);
}

void SceneViewer::MouseMove(TShiftState shift, int x, int y)
{
    if (const TMouseMoveEvent handler = FOnMouseMove)
        handler(this, shift, x, y);
}

float SceneViewer::FramesPerSecond() const
{
    const double elapsed = FClock() - FMonitorStart;
    // For example, 120 frames over 2.0 seconds gives 60; an elapsed time of zero or less gives 0
    // instead of dividing.
    return elapsed > 0.0 ? static_cast<float>(static_cast<double>(FFrames) / elapsed) : 0.0f;
}

void SceneViewer::ResetPerformanceMonitor()
{
    FFrames = 0;
    FMonitorStart = FClock();
}

void SceneViewer::SetClock(Clock clock)
{
    // An empty clock falls back to the steady clock. The reset is needed because the old start
    // time came from the old clock.
    FClock = clock ? std::move(clock) : Clock(MonotonicSeconds);
    ResetPerformanceMonitor();
}

void SceneViewer::Invalidate()
{
    if (FOnInvalidate)
        FOnInvalidate();
}

TAffineVector SceneViewer::ScreenToVector(float x, float y) const
{
    return FCamera ? FCamera->ScreenToVector(x, y, FWidth, FHeight) : TAffineVector(0.0f);
}

} // namespace scene
