#include "ProxyObject.h"

#include "VectorGeometry.h"

namespace scene {

TAffineVector ProxyObject::AxisAlignedDimensionsUnscaled() const
{
    return FMaster ? FMaster->AxisAlignedDimensionsUnscaled() : BaseSceneObject::AxisAlignedDimensionsUnscaled();
}

bool ProxyObject::RayCastIntersect(const TVector& start, const TVector& direction, TVector* point,
                                   TVector* normal) const
{
    if (!FMaster)
        return false;
    // Carry the ray into the master's frame as if the master stood where this node stands:
    // world -> this node's local frame -> the master's world frame.
    const TMatrix toMaster = geom::Multiply(InvAbsoluteMatrix(), FMaster->AbsoluteMatrix());
    const TMatrix fromMaster = geom::Multiply(FMaster->InvAbsoluteMatrix(), AbsoluteMatrix());
    const TVector s = geom::Transform(TVector(TAffineVector(start), 1.0f), toMaster);
    const TVector d = geom::Transform(TVector(TAffineVector(direction), 0.0f), toMaster);
    TVector p, n;
    if (!FMaster->RayCastIntersect(s, d, &p, &n))
        return false;
    if (point)
        *point = TVector(geom::TransformPoint(TAffineVector(p), fromMaster), 1.0f);
    if (normal)
        *normal = TVector(geom::Normalized(geom::TransformVector(TAffineVector(n), fromMaster)), 0.0f);
    return true;
}

} // namespace scene
