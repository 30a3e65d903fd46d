// Moves and turns one scene node (its MovingObject) the way a walker does. Everything is
// in the node's parent frame. While UseVirtualUp is on, VirtualUp stands in for the
// node's own up: moves forward stay level and turns keep the horizon.
#pragma once

#include "Component.h"
#include "VectorTypes.h"

namespace scene {

class BaseSceneObject;

class Navigator : public Component {
public:
    explicit Navigator(Component* owner = nullptr);
    ~Navigator() override;

    // A plain pointer: whoever frees the node clears it first.
    BaseSceneObject* MovingObject() const { return FMovingObject; }
    void SetMovingObject(BaseSceneObject* object) { FMovingObject = object; }
    bool UseVirtualUp() const { return FUseVirtualUp; }
    void SetUseVirtualUp(bool on) { FUseVirtualUp = on; }
    const TAffineVector& VirtualUp() const { return FVirtualUp; }
    // A zero vector is ignored.
    void SetVirtualUp(const TAffineVector& up);
    // Kept for hosts that read it; every operation writes the node's pose at once.
    bool AutoUpdateObject() const { return FAutoUpdateObject; }
    void SetAutoUpdateObject(bool on) { FAutoUpdateObject = on; }
    bool AngleLock() const { return FAngleLock; }
    void SetAngleLock(bool on) { FAngleLock = on; }
    float MinAngle() const { return FMinAngle; }
    void SetMinAngle(float degrees) { FMinAngle = degrees; }
    float MaxAngle() const { return FMaxAngle; }
    void SetMaxAngle(float degrees) { FMaxAngle = degrees; }

    // Sums of the turns since the last straightening, degrees.
    float CurrentHAngle() const { return FCurrentHAngle; }
    float CurrentVAngle() const { return FCurrentVAngle; }

    // Along the heading: the direction, or its level part while the virtual up is used.
    void MoveForward(float distance);
    // Along the right vector, the unit direction x up.
    void StrafeHorizontal(float distance);
    // Along the up axis.
    void MoveUpWards(float distance);
    // About the up axis; positive turns the direction toward the right vector.
    void TurnHorizontal(float degrees);
    // About the right vector; positive raises the direction. With AngleLock the summed
    // pitch stays within MinAngle..MaxAngle.
    void TurnVertical(float degrees);
    // Sums back to 0, up := the virtual up, direction := the level heading.
    void Straighten();

    // The unit vectors the operations use, for the node as it is now.
    TAffineVector Heading();
    TAffineVector RightVector();
    TAffineVector UpAxis() const;

private:
    // The level heading against the up vector v (a unit vector).
    TAffineVector LevelHeading(const TAffineVector& v);
    void Rotate(const TAffineVector& axis, float radians);

    BaseSceneObject* FMovingObject = nullptr;
    bool FUseVirtualUp = false;
    TAffineVector FVirtualUp{0.0f, 1.0f, 0.0f};
    bool FAutoUpdateObject = false;
    bool FAngleLock = false;
    float FMinAngle = -90.0f;
    float FMaxAngle = 90.0f;
    float FCurrentHAngle = 0.0f;
    float FCurrentVAngle = 0.0f;
    // The last level heading found, for a node that looks straight along the up axis.
    TAffineVector FLastHeading{0.0f, 0.0f, 1.0f};
};

} // namespace scene
