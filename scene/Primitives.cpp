/*
 * Sphere and cube setters store a value and call StructureChanged only when it differs, so
 * repeating a value costs nothing; slices and stacks are raised to their minimum before that
 * comparison.
 */
#include "Primitives.h"

#include <algorithm>

namespace scene {

void Sphere::SetRadius(float r)
{
    if (r != FRadius) {
        FRadius = r;
        StructureChanged();
    }
}

void Sphere::SetSlices(int n)
{
    // Clamping first means SetSlices(1) while Slices is already 3 is no change and triggers
    // nothing.
    n = std::max(n, 3);
    if (n != FSlices) {
        FSlices = n;
        StructureChanged();
    }
}

void Sphere::SetStacks(int n)
{
    n = std::max(n, 2);
    if (n != FStacks) {
        FStacks = n;
        StructureChanged();
    }
}

void Sphere::SetNormalDirection(scene::NormalDirection d)
{
    if (d != FNormalDirection) {
        FNormalDirection = d;
        StructureChanged();
    }
}

void Cube::SetSize(int axis, float v)
{
    if (FSize[axis] != v) {
        FSize[axis] = v;
        StructureChanged();
    }
}

void Cube::SetCubeWidth(float w) { SetSize(0, w); }
void Cube::SetCubeHeight(float h) { SetSize(1, h); }
void Cube::SetCubeDepth(float d) { SetSize(2, d); }

} // namespace scene
