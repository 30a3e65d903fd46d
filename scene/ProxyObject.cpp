/*
 * Points a node at a master it does not own, and answers bounds and ray queries from the master's
 * geometry placed by the proxy's transform. The setters notify through StructureChanged only on a
 * real change. MasterDrawMatrix combines the master's local matrix with the proxy's absolute
 * matrix when pooTransformation is set. RayCastIntersect uses that matrix to carry the ray into
 * the master's local frame and to carry the hit back out.
 */
#include "ProxyObject.h"

#include "FreeForm.h"
#include "VectorGeometry.h"

namespace scene {

void ProxyObject::SetMasterObject(BaseSceneObject* master)
{
    if (master != FMaster) {
        FMaster = master;
        StructureChanged();
    }
}

void ProxyObject::SetProxyOptions(ProxyObjectOptions options)
{
    if (options != FOptions) {
        FOptions = options;
        StructureChanged();
    }
}

TMatrix ProxyObject::MasterDrawMatrix() const
{
    // Without pooTransformation the master's own local transform is ignored, and the geometry sits
    // where the proxy is.
    if (FMaster && (FOptions & pooTransformation))
        return geom::Multiply(FMaster->LocalMatrix(), AbsoluteMatrix());
    return AbsoluteMatrix();
}

TAffineVector ProxyObject::AxisAlignedDimensionsUnscaled() const
{
    return FMaster ? FMaster->AxisAlignedDimensionsUnscaled() : BaseSceneObject::AxisAlignedDimensionsUnscaled();
}

TAABB ProxyObject::AxisAlignedBoundingBoxUnscaled() const
{
    return FMaster ? FMaster->AxisAlignedBoundingBoxUnscaled() : BaseSceneObject::AxisAlignedBoundingBoxUnscaled();
}

bool ProxyObject::RayCastIntersect(const TVector& start, const TVector& direction, TVector* point,
                                   TVector* normal) const
{
    // With no master there is nothing to hit, whatever the options.
    if (!FMaster)
        return false;
    const TMatrix draw = MasterDrawMatrix();
    const TMatrix toLocal = geom::Invert(draw);
    const TAffineVector s = geom::TransformPoint(TAffineVector(start), toLocal);
    // The direction goes through TransformVector, so the translation does not shift it, and its
    // length is not changed to 1 here.
    const TAffineVector d = geom::TransformVector(TAffineVector(direction), toLocal);
    TAffineVector p, n;
    // A FreeForm master is asked directly in its local frame, with no further matrices.
    if (const auto* mesh = dynamic_cast<const FreeForm*>(FMaster)) {
        if (!mesh->LocalRayCastIntersect(s, d, &p, &n))
            return false;
    } else {
        // Other masters answer in world terms: stand the ray where the master stands.
        const TMatrix masterAbs = FMaster->AbsoluteMatrix();
        const TMatrix masterInv = geom::Invert(masterAbs);
        TVector wp, wn;
        if (!FMaster->RayCastIntersect(TVector(geom::TransformPoint(s, masterAbs), 1.0f),
                                       TVector(geom::TransformVector(d, masterAbs), 0.0f), &wp, &wn))
            return false;
        p = geom::TransformPoint(TAffineVector(wp), masterInv);
        // Each normal goes through TransformNormal with the inverse of the matrix used for its
        // point, both here and at the output below.
        n = TransformNormal(TAffineVector(wn), masterAbs);
    }
    if (point)
        *point = TVector(geom::TransformPoint(p, draw), 1.0f);
    if (normal)
        *normal = TVector(TransformNormal(n, toLocal), 0.0f);
    return true;
}

} // namespace scene
