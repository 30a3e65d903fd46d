// A node that draws another node's geometry (its master) with its own transform.
#pragma once

#include "SceneObject.h"

namespace scene {

class ProxyObject : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "ProxyObject";
    const char* GetClassName() const override { return ClassName; }

    BaseSceneObject* MasterObject() const { return FMaster; }
    void SetMasterObject(BaseSceneObject* master) { FMaster = master; }

    // The master's extents, as this node reports them.
    TAffineVector AxisAlignedDimensionsUnscaled() const override;
    // The ray is tested against the master's geometry in this node's frame.
    bool RayCastIntersect(const TVector& start, const TVector& direction, TVector* point,
                          TVector* normal) const override;

private:
    BaseSceneObject* FMaster = nullptr;
};

} // namespace scene
