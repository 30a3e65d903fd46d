#include "Camera.h"

#include "SceneViewer.h"
#include "VectorGeometry.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {
constexpr float kTiny = 1e-12f;

// The image plane's distance from the eye, in pixels.
float ImageDistance(float focalLength) { return focalLength * Camera::kPixelsPerFocalUnit; }
} // namespace

Camera::~Camera()
{
    for (SceneViewer* v : FViewers)
        v->FCamera = nullptr;
}

void Camera::SetFocalLength(float f)
{
    if (f > 0.0f)
        FFocalLength = f;
}

void Camera::SetDepthOfView(float d)
{
    if (d > 0.0f)
        FDepthOfView = d;
}

void Camera::SetNearPlaneBias(float b)
{
    if (b > 0.0f)
        FNearPlaneBias = b;
}

TAffineVector Camera::AbsoluteViewDirection() const
{
    if (FTargetObject) {
        const TAffineVector toTarget = FTargetObject->AbsolutePosition() - AbsolutePosition();
        // A target on the eye gives no direction: keep the camera's own.
        if (geom::Dot(toTarget, toTarget) > kTiny)
            return geom::Normalized(toTarget);
    }
    return AbsoluteDirection();
}

TAffineVector Camera::AbsoluteViewUp() const
{
    const TAffineVector dir = AbsoluteViewDirection();
    TAffineVector up = AbsoluteUp();
    up -= dir * geom::Dot(up, dir);
    if (geom::Dot(up, up) < 1e-8f) {
        // Looking along the own up (a target straight above or below): the own direction,
        // turned a quarter, is the best stand-in.
        up = AbsoluteDirection();
        up -= dir * geom::Dot(up, dir);
        if (geom::Dot(up, up) < 1e-8f)
            up = std::fabs(dir.x) < 0.9f ? geom::Cross(dir, {1, 0, 0}) : geom::Cross(dir, {0, 1, 0});
    }
    return geom::Normalized(up);
}

TAffineVector Camera::AbsoluteViewRight() const
{
    return geom::Normalized(geom::Cross(AbsoluteViewDirection(), AbsoluteViewUp()));
}

TMatrix Camera::ViewMatrix() const
{
    const TAffineVector f = AbsoluteViewDirection();
    const TAffineVector u = AbsoluteViewUp();
    const TAffineVector r = geom::Cross(f, u);
    const TAffineVector e = AbsolutePosition();
    // Row i holds the eye coordinates of world axis i; the fourth row the eye's offset.
    TMatrix m(1.0f);
    m[0] = TVector(r.x, u.x, -f.x, 0.0f);
    m[1] = TVector(r.y, u.y, -f.y, 0.0f);
    m[2] = TVector(r.z, u.z, -f.z, 0.0f);
    m[3] = TVector(-geom::Dot(e, r), -geom::Dot(e, u), geom::Dot(e, f), 1.0f);
    return m;
}

TMatrix Camera::ProjectionMatrix(int viewportWidth, int viewportHeight) const
{
    const float w = static_cast<float>(std::max(viewportWidth, 1));
    const float h = static_cast<float>(std::max(viewportHeight, 1));
    const float n = NearPlane();
    const float fa = std::max(FDepthOfView, n * 2.0f);
    const float d = ImageDistance(FFocalLength);
    // Symmetric frustum; the transpose of OpenGL's column-vector perspective matrix.
    TMatrix m(0.0f);
    m[0] = TVector(2.0f * d / w, 0.0f, 0.0f, 0.0f);
    m[1] = TVector(0.0f, 2.0f * d / h, 0.0f, 0.0f);
    m[2] = TVector(0.0f, 0.0f, -(fa + n) / (fa - n), -1.0f);
    m[3] = TVector(0.0f, 0.0f, -2.0f * fa * n / (fa - n), 0.0f);
    return m;
}

TAffineVector Camera::ScreenToVector(float x, float y, int viewportWidth, int viewportHeight) const
{
    const float dx = x - static_cast<float>(viewportWidth) * 0.5f;
    const float dy = y - static_cast<float>(viewportHeight) * 0.5f;
    const TAffineVector f = AbsoluteViewDirection();
    const TAffineVector u = AbsoluteViewUp();
    const TAffineVector r = geom::Cross(f, u);
    return geom::Normalized(f * ImageDistance(FFocalLength) + r * dx + u * dy);
}

} // namespace scene
