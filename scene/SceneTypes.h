// Scene-graph types the engine passes around. Nodes carry their pose and scale;
// the node kinds, the scene and the components that drive it grow from here.
#pragma once

#include "Component.h"
#include "VectorTypes.h"

#include <cstdint>

namespace scene {

// Light styles in the platform's own order.
enum TLightStyle : std::uint8_t { lsSpot = 0, lsOmni = 1, lsParallel = 2 };

class BaseSceneObject {
public:
    virtual ~BaseSceneObject() = default;

    const TAffineVector& Position() const { return FPosition; }
    void SetPosition(const TAffineVector& v) { FPosition = v; }
    const TAffineVector& Direction() const { return FDirection; }
    void SetDirection(const TAffineVector& v) { FDirection = v; }
    const TAffineVector& Up() const { return FUp; }
    void SetUp(const TAffineVector& v) { FUp = v; }
    const TAffineVector& Scale() const { return FScale; }
    void SetScale(const TAffineVector& v) { FScale = v; }

    // Half sizes of the node's own geometry along its axes, before scaling.
    virtual TAffineVector AxisAlignedDimensionsUnscaled() const { return TAffineVector(0.5f); }

    // Ray test against the node's geometry in world coordinates; a bare node has none.
    virtual bool RayCastIntersect(const TVector& /*start*/, const TVector& /*vector*/,
                                  TVector* /*point*/, TVector* /*normal*/) const
    {
        return false;
    }

private:
    TAffineVector FPosition{0.0f, 0.0f, 0.0f};
    TAffineVector FDirection{0.0f, 0.0f, 1.0f};
    TAffineVector FUp{0.0f, 1.0f, 0.0f};
    TAffineVector FScale{1.0f, 1.0f, 1.0f};
};

class DummyCube : public BaseSceneObject {};
class FreeForm : public BaseSceneObject {};
class Actor : public BaseSceneObject {};
class Sprite : public BaseSceneObject {};
class ProxyObject : public BaseSceneObject {};
class Camera : public BaseSceneObject {};
class LightSource : public BaseSceneObject {};

// A reference to a node class, for factories that create a node of a given kind.
struct SceneObjectClass;

class Scene;
class Cadencer;
class SceneViewer;
class MaterialLibrary;
class Navigator;
class UserInterface;

} // namespace scene
