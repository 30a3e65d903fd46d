// Camera: screen point to world direction, target object, and the matrices agreeing.
#include "Camera.h"
#include "SceneObject.h"
#include "SceneViewer.h"
#include "VectorGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scene;

namespace {

void ExpectNear(const TAffineVector& a, const TAffineVector& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A camera under a turned and raised parent, so that absolute and local frames differ.
struct CarriedCamera : ::testing::Test {
    DummyCube body;
    Camera* cam = body.AddNewChild<Camera>();
    CarriedCamera()
    {
        body.SetPosition({5, 1, -2});
        body.Turn(60);
        cam->SetPosition({0, 1.5f, 0});
        cam->Pitch(20);
    }
};

} // namespace

TEST_F(CarriedCamera, ScreenPointsMapAroundTheAbsoluteDirection)
{
    const int w = 584, h = 318;
    const TAffineVector dir = cam->AbsoluteDirection();
    const TAffineVector up = cam->AbsoluteUp();
    const TAffineVector right = geom::Cross(dir, up);
    ExpectNear(cam->ScreenToVector(w / 2.0f, h / 2.0f, w, h), dir);

    const TAffineVector toRight = cam->ScreenToVector(w / 2.0f + 100, h / 2.0f, w, h);
    EXPECT_GT(geom::Dot(toRight, right), 0.1f);
    EXPECT_NEAR(geom::Dot(toRight, up), 0.0f, 1e-5f);
    // y counts from the bottom: a larger y is higher on the screen.
    const TAffineVector high = cam->ScreenToVector(w / 2.0f, h - 10.0f, w, h);
    EXPECT_GT(geom::Dot(high, up), 0.1f);
    EXPECT_NEAR(geom::Dot(high, right), 0.0f, 1e-5f);
    EXPECT_NEAR(geom::Dot(high, high), 1.0f, 1e-5f);
}

TEST(Camera, FocalLengthFittedToTheWidthKeepsTheHorizontalView)
{
    // width * 50 / 800: the right edge is always 45 degrees off the axis.
    for (int w : {800, 584, 1024, 320}) {
        SCOPED_TRACE(w);
        Camera cam;
        cam.SetFocalLength(static_cast<float>(w) * 50.0f / 800.0f);
        const TAffineVector edge = cam.ScreenToVector(static_cast<float>(w), 100, w, 200);
        EXPECT_NEAR(geom::Dot(edge, {0, 0, 1}), std::cos(geom::kPi / 4), 1e-5f);
    }
}

TEST(Camera, TargetObjectMakesTheCameraFaceIt)
{
    DummyCube root;
    auto* target = root.AddNewChild<DummyCube>();
    auto* cam = root.AddNewChild<Camera>();
    target->SetPosition({10, 0, 0});
    cam->SetPosition({0, 0, 0});
    cam->SetTargetObject(target);
    ExpectNear(cam->AbsoluteViewDirection(), {1, 0, 0});
    ExpectNear(cam->ScreenToVector(50, 50, 100, 100), {1, 0, 0});
    ExpectNear(cam->Direction(), {0, 0, 1}); // its own direction is left alone
    // The view matrix puts the target straight ahead, down -z.
    ExpectNear(geom::TransformPoint(target->AbsolutePosition(), cam->ViewMatrix()), {0, 0, -10});
    root.SetPosition({0, 0, 3}); // both move: still facing it
    ExpectNear(cam->AbsoluteViewDirection(), {1, 0, 0});
    cam->SetTargetObject(nullptr);
    ExpectNear(cam->AbsoluteViewDirection(), {0, 0, 1});
}

TEST_F(CarriedCamera, ProjectionAgreesWithScreenToVector)
{
    const int w = 640, h = 480;
    cam->SetDepthOfView(1000);
    const TMatrix vp = geom::Multiply(cam->ViewMatrix(), cam->ProjectionMatrix(w, h));
    const struct {
        float x, y;
    } points[] = {{320, 240}, {0, 0}, {640, 480}, {100, 400}};
    for (const auto& p : points) {
        const TAffineVector world = cam->AbsolutePosition() + cam->ScreenToVector(p.x, p.y, w, h) * 7.0f;
        const TVector clip = geom::Transform(TVector(world, 1.0f), vp);
        EXPECT_NEAR(clip.x / clip.w, 2 * p.x / w - 1, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, 2 * p.y / h - 1, 1e-4f);
    }
    // Depth: the near plane at -1, the far plane at +1.
    const TAffineVector ahead = cam->AbsoluteDirection();
    for (auto [dist, ndc] : {std::pair{cam->NearPlane(), -1.0f}, std::pair{1000.0f, 1.0f}}) {
        const TVector clip = geom::Transform(TVector(cam->AbsolutePosition() + ahead * dist, 1.0f), vp);
        EXPECT_NEAR(clip.z / clip.w, ndc, 1e-4f);
    }
}

TEST(Camera, ViewerConvertsThroughItsCameraAndSize)
{
    SceneViewer viewer;
    Camera cam;
    cam.Turn(90);
    viewer.SetCamera(&cam);
    viewer.SetSize(800, 600);
    ExpectNear(viewer.ScreenToVector(400, 300), cam.AbsoluteDirection());
    ExpectNear(viewer.ScreenToVector(123, 45), cam.ScreenToVector(123, 45, 800, 600));
}
