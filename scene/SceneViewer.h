// The 3D view as the engine sees it: size, camera, background colour, mouse events,
// a frame-rate counter and repaint requests. The window host draws it and feeds it
// mouse events; the renderer reports each frame drawn.
#pragma once

#include "Component.h"
#include "Input.h"
#include "VectorTypes.h"

#include <cstdint>
#include <functional>

namespace scene {

class Camera;

using TMouseEvent = std::function<void(Component* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(Component* Sender, TShiftState Shift, int X, int Y)>;

// A 0xBBGGRR colour (the window system's integer colour), opaque.
TColorVector ColorFromWinColor(std::uint32_t bgr);

class SceneViewer : public Component {
public:
    // Seconds from a monotonic clock.
    using Clock = std::function<double()>;

    explicit SceneViewer(Component* owner = nullptr);
    ~SceneViewer() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The host sets the size whenever its view is resized.
    void SetSize(int width, int height);

    // The camera whose view is shown; nil again once that camera node is freed.
    scene::Camera* GetCamera() const { return FCamera; }
    void SetCamera(scene::Camera* camera);

    const TColorVector& BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(const TColorVector& c) { FBackgroundColor = c; }

    // Mouse events, X and Y in the view's pixels from its top left.
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent handler) { FOnMouseDown = std::move(handler); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent handler) { FOnMouseUp = std::move(handler); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent handler) { FOnMouseMove = std::move(handler); }
    // Called by the host for each mouse event over the view.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);

    // Frame counter: the renderer host calls FrameRendered after each frame drawn.
    void FrameRendered() { ++FFrames; }
    // Frames drawn per second since the last reset; 0 before any time has passed.
    float FramesPerSecond() const;
    void ResetPerformanceMonitor();
    // Replaces the monotonic clock (tests); restarts the measurement.
    void SetClock(Clock clock);

    // Asks the host to repaint the view.
    void Invalidate();
    void SetInvalidateHandler(std::function<void()> handler) { FOnInvalidate = std::move(handler); }

    // Unit world-space direction through the screen point (x, y), y measured from the
    // bottom, through the camera and the view's size; the zero vector without a camera.
    TAffineVector ScreenToVector(float x, float y) const;

private:
    friend class Camera;

    int FWidth = 0;
    int FHeight = 0;
    scene::Camera* FCamera = nullptr;
    TColorVector FBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    std::function<void()> FOnInvalidate;
    Clock FClock;
    std::uint64_t FFrames = 0;
    double FMonitorStart = 0.0;
};

} // namespace scene
