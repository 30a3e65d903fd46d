// The scene: a component holding the tree of objects and the tree of cameras.
#pragma once

#include "Component.h"
#include "SceneObject.h"

#include <cstdint>
#include <string>

namespace scene {

class Scene : public Component {
public:
    explicit Scene(Component* owner = nullptr);
    ~Scene() override;

    BaseSceneObject* Objects() const { return FObjects; }
    BaseSceneObject* Cameras() const { return FCameras; }

    // The first node of that name among the objects, then among the cameras.
    BaseSceneObject* FindSceneObject(const std::string& name) const;

    // Counts every structure change of its nodes, so a host can tell when to redraw.
    std::uint64_t ChangeCount() const { return FChangeCount; }
    void NotifyChange() { ++FChangeCount; }

private:
    BaseSceneObject* FObjects;
    BaseSceneObject* FCameras;
    std::uint64_t FChangeCount = 0;
};

} // namespace scene
