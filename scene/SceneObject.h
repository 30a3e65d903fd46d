// Scene nodes: a tree in which every node owns its children. A node's pose is its
// position, direction (local z), up (local y) and scale in its parent's frame.
#pragma once

#include "VectorTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scene {

class BaseSceneObject;
class Scene;

enum class ObjectsSorting : std::uint8_t { osInherited, osNone, osRenderFarthestFirst, osRenderBlendedLast, osRenderNearestFirst };
enum class VisibilityCulling : std::uint8_t { vcInherited, vcNone, vcObjectBased, vcHierarchical };

// A reference to a node class, for factories that create a node of a given kind.
struct SceneObjectClass {
    const char* Name;
    BaseSceneObject* (*Create)();
};

template <class T>
const SceneObjectClass& ClassOf()
{
    static const SceneObjectClass ref{T::ClassName, []() -> BaseSceneObject* { return new T(); }};
    return ref;
}

class BaseSceneObject {
public:
    static constexpr const char* ClassName = "BaseSceneObject";

    BaseSceneObject();
    // Frees the children and leaves the parent.
    virtual ~BaseSceneObject();
    BaseSceneObject(const BaseSceneObject&) = delete;
    BaseSceneObject& operator=(const BaseSceneObject&) = delete;

    virtual const char* GetClassName() const { return ClassName; }

    // --- Tree
    BaseSceneObject* Parent() const { return FParent; }
    // The scene whose root this node hangs under, or nil.
    Scene* GetScene() const;
    int Count() const { return static_cast<int>(FChildren.size()); }
    BaseSceneObject* Children(int i) const { return FChildren.at(static_cast<std::size_t>(i)); }
    int IndexOfChild(const BaseSceneObject* child) const;
    // Index among the parent's children; -1 without a parent.
    int Index() const;

    // Takes ownership of child (which must have no parent) and appends it / inserts it first.
    BaseSceneObject* AddChild(BaseSceneObject* child);
    BaseSceneObject* InsertChild(int index, BaseSceneObject* child);
    template <class T>
    T* AddNewChild()
    {
        return static_cast<T*>(AddChild(new T()));
    }
    template <class T>
    T* AddNewChildFirst()
    {
        return static_cast<T*>(InsertChild(0, new T()));
    }
    BaseSceneObject* AddNewChild(const SceneObjectClass& cls) { return AddChild(cls.Create()); }
    BaseSceneObject* AddNewChildFirst(const SceneObjectClass& cls) { return InsertChild(0, cls.Create()); }
    // One place towards the front among the siblings.
    void MoveUp();
    // Re-parents the node, appended last, keeping its local coordinates.
    void MoveTo(BaseSceneObject* newParent);
    // The first node named name among the children (and their descendants when recursive).
    BaseSceneObject* FindChild(const std::string& name, bool recursive) const;

    // --- Properties
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    scene::ObjectsSorting GetObjectsSorting() const { return FObjectsSorting; }
    void SetObjectsSorting(scene::ObjectsSorting s) { FObjectsSorting = s; }
    scene::VisibilityCulling GetVisibilityCulling() const { return FVisibilityCulling; }
    void SetVisibilityCulling(scene::VisibilityCulling c) { FVisibilityCulling = c; }
    bool ShowAxes() const { return FShowAxes; }
    void SetShowAxes(bool v) { FShowAxes = v; }
    // A tag for the host (the renderer keeps per-node data behind it).
    std::uintptr_t Tag = 0;

    // --- Pose in the parent's frame
    const TAffineVector& Position() const { return FPosition; }
    void SetPosition(const TAffineVector& v) { FPosition = v; }
    const TAffineVector& Direction() const { return FDirection; }
    // Normalised; up is made perpendicular to it. A zero vector is ignored.
    void SetDirection(const TAffineVector& v);
    const TAffineVector& Up() const { return FUp; }
    // Normalised; direction is made perpendicular to it. A zero vector is ignored.
    void SetUp(const TAffineVector& v);
    const TAffineVector& Scale() const { return FScale; }
    void SetScale(const TAffineVector& v) { FScale = v; }
    // Local x axis: up x direction.
    TAffineVector Lateral() const;

    TMatrix LocalMatrix() const;
    // Takes position, direction, up and scale from a local matrix.
    void SetMatrix(const TMatrix& m);
    TMatrix AbsoluteMatrix() const;
    TMatrix InvAbsoluteMatrix() const;
    TAffineVector AbsolutePosition() const;
    TAffineVector AbsoluteDirection() const;
    TAffineVector AbsoluteUp() const;
    // Converts between world coordinates and this node's local frame.
    TAffineVector AbsoluteToLocal(const TAffineVector& p) const;
    TAffineVector LocalToAbsolute(const TAffineVector& p) const;
    float DistanceTo(const TAffineVector& worldPoint) const;

    // Pitch: up and direction rotated about direction x up by -angle; Turn: about up by
    // angle; Roll: about direction by angle. Degrees.
    void Pitch(float degrees);
    void Turn(float degrees);
    void Roll(float degrees);
    void Translate(const TAffineVector& t) { FPosition += t; }
    // Along the node's own direction.
    void Move(float distance) { FPosition += FDirection * distance; }

    // --- Extents
    // Half sizes of the node's own geometry along its axes, before scaling.
    virtual TAffineVector AxisAlignedDimensionsUnscaled() const;
    TAffineVector AxisAlignedDimensions() const;
    // The node's own box in its local frame, before scaling.
    virtual TAABB AxisAlignedBoundingBoxUnscaled() const;
    float BoundingSphereRadius() const;

    // Ray test against the node's geometry; start, direction and results in world
    // coordinates. The base node has no geometry.
    virtual bool RayCastIntersect(const TVector& start, const TVector& direction, TVector* point,
                                  TVector* normal) const;

    // Marks the node's drawable content as changed (the renderer re-uploads it).
    void StructureChanged();
    std::uint64_t StructureVersion() const { return FStructureVersion; }

private:
    friend class Scene;
    void Detach(BaseSceneObject* child);

    BaseSceneObject* FParent = nullptr;
    Scene* FScene = nullptr; // set on the two roots only
    std::vector<BaseSceneObject*> FChildren;
    std::string FName;
    bool FVisible = true;
    bool FShowAxes = false;
    scene::ObjectsSorting FObjectsSorting = scene::ObjectsSorting::osInherited;
    scene::VisibilityCulling FVisibilityCulling = scene::VisibilityCulling::vcInherited;
    TAffineVector FPosition{0.0f, 0.0f, 0.0f};
    TAffineVector FDirection{0.0f, 0.0f, 1.0f};
    TAffineVector FUp{0.0f, 1.0f, 0.0f};
    TAffineVector FScale{1.0f, 1.0f, 1.0f};
    std::uint64_t FStructureVersion = 0;
};

// A grouping node that draws nothing.
class DummyCube : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "DummyCube";
    const char* GetClassName() const override { return ClassName; }
    float CubeSize() const { return FCubeSize; }
    void SetCubeSize(float s) { FCubeSize = s; }
    TAffineVector AxisAlignedDimensionsUnscaled() const override { return TAffineVector(FCubeSize * 0.5f); }

private:
    float FCubeSize = 1.0f;
};

} // namespace scene
