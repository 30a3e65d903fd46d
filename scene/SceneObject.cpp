/*
 * Implements the node tree and its pose. Nodes own their children through raw pointers:
 * destruction cascades downward, and each node detaches itself from its parent. Tree edits and
 * visibility changes bump the node's structure version and tell the scene, found by walking to the
 * root. Direction and up are kept unit length and perpendicular. Absolute matrices are composed by
 * recursing up the parents on every call.
 */
#include "SceneObject.h"

#include "Scene.h"
#include "VectorGeometry.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {
// Below this squared length a vector has no usable direction.
constexpr float kTiny = 1e-12f;

float LengthSq(const TAffineVector& v) { return geom::Dot(v, v); }

// A unit vector perpendicular to n, any.
TAffineVector AnyPerpendicular(const TAffineVector& n)
{
    // The helper axis is never close to parallel with n: x when |n.x| < 0.9, otherwise y.
    const TAffineVector a = std::fabs(n.x) < 0.9f ? TAffineVector(1, 0, 0) : TAffineVector(0, 1, 0);
    return geom::Normalized(geom::Cross(n, a));
}
} // namespace

BaseSceneObject::BaseSceneObject() = default;

BaseSceneObject::~BaseSceneObject()
{
    // Each child's destructor detaches it from this node, so the vector shrinks and the loop ends.
    while (!FChildren.empty())
        delete FChildren.back();
    if (FParent)
        FParent->Detach(this);
}

void BaseSceneObject::Detach(BaseSceneObject* child)
{
    FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), child), FChildren.end());
    child->FParent = nullptr;
    StructureChanged();
}

Scene* BaseSceneObject::GetScene() const
{
    const BaseSceneObject* n = this;
    while (n->FParent)
        n = n->FParent;
    return n->FScene;
}

int BaseSceneObject::IndexOfChild(const BaseSceneObject* child) const
{
    const auto it = std::find(FChildren.begin(), FChildren.end(), child);
    return it == FChildren.end() ? -1 : static_cast<int>(it - FChildren.begin());
}

int BaseSceneObject::Index() const { return FParent ? FParent->IndexOfChild(this) : -1; }

BaseSceneObject* BaseSceneObject::AddChild(BaseSceneObject* child) { return InsertChild(Count(), child); }

BaseSceneObject* BaseSceneObject::InsertChild(int index, BaseSceneObject* child)
{
    // Leaving the old parent first also covers re-inserting under the same parent.
    if (child->FParent)
        child->FParent->Detach(child);
    // An out-of-range index is clamped: with 3 children, index 7 appends at 3 and -2 inserts at 0.
    index = std::clamp(index, 0, Count());
    FChildren.insert(FChildren.begin() + index, child);
    child->FParent = this;
    StructureChanged();
    return child;
}

void BaseSceneObject::MoveUp()
{
    const int i = Index();
    if (i > 0) {
        std::swap(FParent->FChildren[static_cast<std::size_t>(i)], FParent->FChildren[static_cast<std::size_t>(i - 1)]);
        FParent->StructureChanged();
    }
}

void BaseSceneObject::MoveTo(BaseSceneObject* newParent)
{
    // Only the parent link changes, so the node keeps local coordinates and its world pose follows
    // the new parent.
    if (newParent && newParent != FParent)
        newParent->AddChild(this);
}

BaseSceneObject* BaseSceneObject::FindChild(const std::string& name, bool recursive) const
{
    for (BaseSceneObject* c : FChildren)
        if (c->FName == name)
            return c;
    if (recursive)
        for (BaseSceneObject* c : FChildren)
            if (BaseSceneObject* found = c->FindChild(name, true))
                return found;
    return nullptr;
}

void BaseSceneObject::SetVisible(bool v)
{
    if (FVisible != v) {
        FVisible = v;
        StructureChanged();
    }
}

void BaseSceneObject::SetDirection(const TAffineVector& v)
{
    if (LengthSq(v) < kTiny)
        return;
    FDirection = geom::Normalized(v);
    // Removes up's component along the new direction; if up was parallel (direction (0,1,0), up
    // (0,1,0)) nothing remains, so any perpendicular is used.
    TAffineVector up = FUp - FDirection * geom::Dot(FUp, FDirection);
    FUp = LengthSq(up) < kTiny ? AnyPerpendicular(FDirection) : geom::Normalized(up);
}

void BaseSceneObject::SetUp(const TAffineVector& v)
{
    if (LengthSq(v) < kTiny)
        return;
    FUp = geom::Normalized(v);
    TAffineVector dir = FDirection - FUp * geom::Dot(FDirection, FUp);
    FDirection = LengthSq(dir) < kTiny ? AnyPerpendicular(FUp) : geom::Normalized(dir);
}

TAffineVector BaseSceneObject::Lateral() const { return geom::Cross(FUp, FDirection); }

TMatrix BaseSceneObject::LocalMatrix() const { return geom::LocalMatrix(FDirection, FUp, FScale, FPosition); }

void BaseSceneObject::SetMatrix(const TMatrix& m)
{
    // Rows 0-2 are the scaled local axes and row 3 the position.
    const TAffineVector x = geom::Row(m, 0), y = geom::Row(m, 1), z = geom::Row(m, 2);
    FScale = {std::sqrt(LengthSq(x)), std::sqrt(LengthSq(y)), std::sqrt(LengthSq(z))};
    // A zero-length row leaves the previous direction or up in place instead of dividing by zero.
    if (FScale.z > 0.0f)
        FDirection = z / FScale.z;
    if (FScale.y > 0.0f)
        FUp = y / FScale.y;
    FPosition = geom::Row(m, 3);
}

TMatrix BaseSceneObject::AbsoluteMatrix() const
{
    const TMatrix local = LocalMatrix();
    // The local matrix multiplied by the parent's absolute one.
    return FParent ? geom::Multiply(local, FParent->AbsoluteMatrix()) : local;
}

TMatrix BaseSceneObject::InvAbsoluteMatrix() const { return geom::Invert(AbsoluteMatrix()); }

TAffineVector BaseSceneObject::AbsolutePosition() const
{
    // A node's position is in its parent's frame, so only the parent's transform applies.
    return FParent ? geom::TransformPoint(FPosition, FParent->AbsoluteMatrix()) : FPosition;
}

TAffineVector BaseSceneObject::AbsoluteDirection() const
{
    // Normalised afterwards because a parent's scale would stretch the vector.
    return FParent ? geom::Normalized(geom::TransformVector(FDirection, FParent->AbsoluteMatrix())) : FDirection;
}

TAffineVector BaseSceneObject::AbsoluteUp() const
{
    return FParent ? geom::Normalized(geom::TransformVector(FUp, FParent->AbsoluteMatrix())) : FUp;
}

TAffineVector BaseSceneObject::AbsoluteToLocal(const TAffineVector& p) const
{
    return geom::TransformPoint(p, InvAbsoluteMatrix());
}

TAffineVector BaseSceneObject::LocalToAbsolute(const TAffineVector& p) const
{
    return geom::TransformPoint(p, AbsoluteMatrix());
}

float BaseSceneObject::DistanceTo(const TAffineVector& worldPoint) const
{
    return std::sqrt(LengthSq(AbsolutePosition() - worldPoint));
}

void BaseSceneObject::Pitch(float degrees)
{
    // Rotating both vectors by the same angle keeps them perpendicular; normalising limits drift.
    const TAffineVector axis = geom::Cross(FDirection, FUp);
    const float a = -geom::DegToRad(degrees);
    FUp = geom::Normalized(geom::RotateVector(FUp, axis, a));
    FDirection = geom::Normalized(geom::RotateVector(FDirection, axis, a));
}

void BaseSceneObject::Turn(float degrees)
{
    const TAffineVector axis = FUp;
    const float a = geom::DegToRad(degrees);
    FUp = geom::Normalized(geom::RotateVector(FUp, axis, a));
    FDirection = geom::Normalized(geom::RotateVector(FDirection, axis, a));
}

void BaseSceneObject::Roll(float degrees)
{
    const TAffineVector axis = FDirection;
    const float a = geom::DegToRad(degrees);
    FUp = geom::Normalized(geom::RotateVector(FUp, axis, a));
    FDirection = geom::Normalized(geom::RotateVector(FDirection, axis, a));
}

// Half sizes of 0.5 describe a unit cube, so the default bounding sphere radius is sqrt(0.75),
// about 0.866.
TAffineVector BaseSceneObject::AxisAlignedDimensionsUnscaled() const { return TAffineVector(0.5f); }

TAffineVector BaseSceneObject::AxisAlignedDimensions() const { return AxisAlignedDimensionsUnscaled() * FScale; }

TAABB BaseSceneObject::AxisAlignedBoundingBoxUnscaled() const
{
    const TAffineVector h = AxisAlignedDimensionsUnscaled();
    return {-h, h};
}

float BaseSceneObject::BoundingSphereRadius() const { return std::sqrt(LengthSq(AxisAlignedDimensions())); }

bool BaseSceneObject::RayCastIntersect(const TVector&, const TVector&, TVector*, TVector*) const { return false; }

void BaseSceneObject::StructureChanged()
{
    // The version increases on each call; the scene is told only when the node hangs under one.
    ++FStructureVersion;
    if (Scene* s = GetScene())
        s->NotifyChange();
}

} // namespace scene
