// Simple shapes: a sphere and a box, each with its own material.
#pragma once

#include "MaterialLibrary.h"
#include "SceneObject.h"

#include <cstdint>

namespace scene {

enum class NormalDirection : std::uint8_t { ndOutside, ndInside };

// A UV sphere centred on the node's origin.
class Sphere : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "Sphere";
    const char* GetClassName() const override { return ClassName; }

    float Radius() const { return FRadius; }
    void SetRadius(float r);
    // Segments around the axis and from pole to pole; at least 3 and 2.
    int Slices() const { return FSlices; }
    void SetSlices(int n);
    int Stacks() const { return FStacks; }
    void SetStacks(int n);
    // Inside: the normals face the centre, for a shell seen from within.
    scene::NormalDirection GetNormalDirection() const { return FNormalDirection; }
    void SetNormalDirection(scene::NormalDirection d);

    // Read by the renderer on every frame it draws the node.
    scene::Material& GetMaterial() { return FMaterial; }
    const scene::Material& GetMaterial() const { return FMaterial; }

    TAffineVector AxisAlignedDimensionsUnscaled() const override { return TAffineVector(FRadius); }

private:
    float FRadius = 0.5f;
    int FSlices = 16;
    int FStacks = 16;
    scene::NormalDirection FNormalDirection = scene::NormalDirection::ndOutside;
    scene::Material FMaterial;
};

// A box centred on the node's origin.
class Cube : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "Cube";
    const char* GetClassName() const override { return ClassName; }

    // Full sizes along the node's x, y and z axes.
    float CubeWidth() const { return FSize.x; }
    void SetCubeWidth(float w);
    float CubeHeight() const { return FSize.y; }
    void SetCubeHeight(float h);
    float CubeDepth() const { return FSize.z; }
    void SetCubeDepth(float d);

    scene::Material& GetMaterial() { return FMaterial; }
    const scene::Material& GetMaterial() const { return FMaterial; }

    TAffineVector AxisAlignedDimensionsUnscaled() const override { return FSize * 0.5f; }

private:
    void SetSize(int axis, float v);

    TAffineVector FSize{1.0f, 1.0f, 1.0f};
    scene::Material FMaterial;
};

} // namespace scene
