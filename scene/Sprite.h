// A flat rectangle carrying a material, in its node's x-y plane. Turning it towards the
// camera is the renderer's business; its box and its tests use the node's own frame.
#pragma once

#include "MaterialLibrary.h"
#include "SceneObject.h"

namespace scene {

class Sprite : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "Sprite";
    const char* GetClassName() const override { return ClassName; }

    // Depth of the sprite's box, as a share of its larger side, so boxes meet it.
    static constexpr float kDepthRatio = 0.01f;

    float Width() const { return FWidth; }
    void SetWidth(float w);
    float Height() const { return FHeight; }
    void SetHeight(float h);
    void SetSize(float w, float h);
    // Turn of the rectangle in its plane, degrees.
    float Rotation() const { return FRotation; }
    void SetRotation(float degrees);

    // Usually refers to a library material by name (Library + LibMaterialName).
    Material& GetMaterial() { return FMaterial; }
    const Material& GetMaterial() const { return FMaterial; }

    // Half sizes of the (rotated) rectangle's bounds in its plane, and half its thin depth.
    TAffineVector AxisAlignedDimensionsUnscaled() const override;
    // The four corners of the rectangle in the local frame, counter-clockwise from the
    // bottom left, with the rotation applied.
    void Corners(TAffineVector out[4]) const;
    bool RayCastIntersect(const TVector& start, const TVector& direction, TVector* point,
                          TVector* normal) const override;

    // Box against box: box is axis-aligned in the frame of an object whose absolute
    // matrix is objMatrix (objInvMatrix its inverse), tested exactly against this
    // sprite's own box.
    bool BoxIntersect(const TAABB& box, const TMatrix& objMatrix, const TMatrix& objInvMatrix) const;

private:
    float FWidth = 1.0f;
    float FHeight = 1.0f;
    float FRotation = 0.0f;
    Material FMaterial;
};

// Whether box1 and box2 share a point, box2 being moved into box1's frame by the affine
// m2to1 (row vectors). Exact: separating axes of the box and the parallelepiped.
bool BoxesIntersect(const TAABB& box1, const TAABB& box2, const TMatrix& m2to1);

} // namespace scene
