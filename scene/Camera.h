// A camera node. It looks along its absolute direction, or at its target object when it
// has one; its view is set by a focal length against the viewport size.
#pragma once

#include "SceneObject.h"

#include <vector>

namespace scene {

class SceneViewer;

class Camera : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "Camera";
    const char* GetClassName() const override { return ClassName; }

    Camera() = default;
    // Viewers showing this camera forget it.
    ~Camera() override;

    // Pixels of the image plane's distance per unit of focal length. The eye sees a
    // viewport of width w at focal length f with tan(half horizontal angle) =
    // w / (2 * f * kPixelsPerFocalUnit); pixels are square. A focal length fitted to the
    // viewer as width * 50 / 800 therefore gives a 90-degree horizontal view at any width.
    static constexpr float kPixelsPerFocalUnit = 8.0f;
    // Near plane distance at a bias of 1.
    static constexpr float kBaseNearPlane = 0.1f;

    float FocalLength() const { return FFocalLength; }
    // Values of zero or less are ignored.
    void SetFocalLength(float f);
    // Distance from the eye to the far plane.
    float DepthOfView() const { return FDepthOfView; }
    // Values of zero or less are ignored.
    void SetDepthOfView(float d);
    float NearPlaneBias() const { return FNearPlaneBias; }
    // Values of zero or less are ignored.
    void SetNearPlaneBias(float b);
    float NearPlane() const { return kBaseNearPlane * FNearPlaneBias; }

    // While set, the camera looks at this node's absolute position; its own direction
    // stays as it is. A plain pointer: whoever frees the target clears it first.
    BaseSceneObject* TargetObject() const { return FTargetObject; }
    void SetTargetObject(BaseSceneObject* target) { FTargetObject = target; }

    // Where the camera looks, in world coordinates (unit vectors, up perpendicular).
    TAffineVector AbsoluteViewDirection() const;
    TAffineVector AbsoluteViewUp() const;
    // The screen's right, direction x up.
    TAffineVector AbsoluteViewRight() const;

    // World to eye space (x right, y up, looking down -z), row-vector convention.
    TMatrix ViewMatrix() const;
    // Eye space to clip space for a viewport, OpenGL depth range, row-vector convention.
    TMatrix ProjectionMatrix(int viewportWidth, int viewportHeight) const;

    // Unit world-space direction from the camera through the screen point (x, y), y
    // measured from the bottom of the viewport.
    TAffineVector ScreenToVector(float x, float y, int viewportWidth, int viewportHeight) const;

private:
    friend class SceneViewer;

    float FFocalLength = 50.0f;
    float FDepthOfView = 100.0f;
    float FNearPlaneBias = 1.0f;
    BaseSceneObject* FTargetObject = nullptr;
    std::vector<SceneViewer*> FViewers;
};

} // namespace scene
