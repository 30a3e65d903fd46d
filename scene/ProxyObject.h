// A node that draws another node's geometry (its master) with its own transform.
#pragma once

#include "SceneObject.h"

#include <cstdint>

namespace scene {

// What a proxy takes from its master: its geometry and children (pooObjects), its
// effects (pooEffects), and its local transform on top of the proxy's own
// (pooTransformation).
enum ProxyObjectOption : std::uint8_t { pooObjects = 1 << 0, pooEffects = 1 << 1, pooTransformation = 1 << 2 };
using ProxyObjectOptions = std::uint8_t;

class ProxyObject : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "ProxyObject";
    const char* GetClassName() const override { return ClassName; }

    // The master is not owned and must outlive the proxy (or be cleared first).
    BaseSceneObject* MasterObject() const { return FMaster; }
    void SetMasterObject(BaseSceneObject* master);

    // Default: the master's geometry only.
    ProxyObjectOptions ProxyOptions() const { return FOptions; }
    void SetProxyOptions(ProxyObjectOptions options);

    // World matrix the master's local geometry is drawn with.
    TMatrix MasterDrawMatrix() const;

    // The master's extents, as this node reports them.
    TAffineVector AxisAlignedDimensionsUnscaled() const override;
    TAABB AxisAlignedBoundingBoxUnscaled() const override;
    // The ray is tested against the master's geometry where this node draws it.
    bool RayCastIntersect(const TVector& start, const TVector& direction, TVector* point,
                          TVector* normal) const override;

private:
    BaseSceneObject* FMaster = nullptr;
    ProxyObjectOptions FOptions = pooObjects;
};

} // namespace scene
