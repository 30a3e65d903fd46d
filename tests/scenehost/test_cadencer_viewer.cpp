// The frame clock and the viewer model the host drives.
#include "Cadencer.h"
#include "Camera.h"
#include "Scene.h"
#include "SceneViewer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace scene;

TEST(Cadencer, RaisesProgressWithTheTimeOnlyWhileEnabled)
{
    Cadencer cad;
    struct Call {
        Component* sender;
        double delta, time;
    };
    std::vector<Call> calls;
    // The handler records sender, delta and accumulated time for each call.
    cad.SetOnProgress([&](Component* s, double d, double t) { calls.push_back({s, d, t}); });
    cad.SetEnabled(false);
    EXPECT_FALSE(cad.WantsFrames());
    // While disabled, Progress neither raises the event nor advances the time.
    cad.Progress(0.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(cad.CurrentTime(), 0.0);

    cad.SetEnabled(true);
    EXPECT_TRUE(cad.WantsFrames());
    cad.Progress(0.25);
    // The time accumulates: 0.25 + 0.125 = 0.375.
    cad.Progress(0.125);
    cad.SetEnabled(false);
    // Ignored after disabling again: still two calls and a time of 0.375.
    cad.Progress(1.0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].sender, &cad);
    EXPECT_EQ(calls[0].delta, 0.25);
    EXPECT_EQ(calls[0].time, 0.25);
    EXPECT_EQ(calls[1].delta, 0.125);
    EXPECT_EQ(calls[1].time, 0.375);
    EXPECT_EQ(cad.CurrentTime(), 0.375);
}

TEST(Cadencer, AProgressFromInsideItsOwnEventIsIgnored)
{
    Cadencer cad;
    int calls = 0;
    cad.SetOnProgress([&](Component*, double, double) {
        ++calls;
        // A Progress made from inside the handler is dropped: the time stays 0.5 rather than 1.5,
        // and the handler runs once.
        cad.Progress(1.0);
    });
    cad.Progress(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cad.CurrentTime(), 0.5);
}

TEST(Cadencer, ForgetsItsSceneWhenTheSceneIsDestroyed)
{
    Cadencer cad;
    auto* sc = new Scene();
    cad.SetScene(sc);
    EXPECT_EQ(cad.GetScene(), sc);
    // The cadencer hears the scene's removal and clears its pointer, so it never holds a freed
    // scene.
    delete sc;
    EXPECT_EQ(cad.GetScene(), nullptr);
}

TEST(SceneViewer, FramesPerSecondSinceTheLastReset)
{
    SceneViewer viewer;
    double now = 100.0;
    // An injected clock lets the test set elapsed time exactly.
    viewer.SetClock([&] { return now; });
    // With zero elapsed time the rate is 0 instead of a division by zero.
    EXPECT_EQ(viewer.FramesPerSecond(), 0.0f); // no time has passed
    for (int i = 0; i < 30; ++i)
        viewer.FrameRendered();
    now += 0.5;
    // 30 frames in 0.5 s gives 60.
    EXPECT_FLOAT_EQ(viewer.FramesPerSecond(), 60.0f);
    viewer.ResetPerformanceMonitor();
    now += 2.0;
    // Reset zeroes the frame count and restarts the interval: 0 frames in 2 s gives 0.
    EXPECT_FLOAT_EQ(viewer.FramesPerSecond(), 0.0f);
    for (int i = 0; i < 10; ++i)
        viewer.FrameRendered();
    // 10 frames over the same 2 s gives 5.
    EXPECT_FLOAT_EQ(viewer.FramesPerSecond(), 5.0f);
}

TEST(SceneViewer, InvalidateAndMouseEventsReachTheirHandlers)
{
    SceneViewer viewer;
    viewer.Invalidate(); // no host yet: nothing happens
    int repaints = 0;
    viewer.SetInvalidateHandler([&] { ++repaints; });
    viewer.Invalidate();
    viewer.Invalidate();
    EXPECT_EQ(repaints, 2);

    // Returns the mouse-down handler, which is empty until one is set.
    EXPECT_FALSE(viewer.OnMouseDown());
    std::vector<int> seen;
    viewer.SetOnMouseDown([&](Component* s, TMouseButton b, TShiftState sh, int x, int y) {
        EXPECT_EQ(s, &viewer);
        // Button, shift state and coordinates are stored as ints so that one vector can compare
        // them all.
        seen = {b, sh, x, y};
    });
    viewer.MouseDown(mbRight, ssShift, 12, 34);
    EXPECT_EQ(seen, (std::vector<int>{mbRight, ssShift, 12, 34}));
}

TEST(SceneViewer, ForgetsAFreedCameraAndConvertsWindowColours)
{
    SceneViewer viewer;
    auto* cam = new Camera();
    viewer.SetCamera(cam);
    EXPECT_EQ(viewer.GetCamera(), cam);
    delete cam;
    // The viewer forgets the freed camera, and without a camera ScreenToVector yields the zero
    // vector.
    EXPECT_EQ(viewer.GetCamera(), nullptr);
    EXPECT_EQ(viewer.ScreenToVector(1, 1), TAffineVector(0.0f));

    // The lowest byte becomes red and the third byte blue; alpha is 1 in every case shown.
    EXPECT_EQ(ColorFromWinColor(0x0000FF), TColorVector(1, 0, 0, 1));
    EXPECT_EQ(ColorFromWinColor(0xFF0000), TColorVector(0, 0, 1, 1));
    EXPECT_EQ(ColorFromWinColor(0x000000), TColorVector(0, 0, 0, 1));
}
