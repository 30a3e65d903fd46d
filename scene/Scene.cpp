/*
 * The two roots are told their scene, so any node hung beneath them can find it.
 */
#include "Scene.h"

namespace scene {

Scene::Scene(Component* owner) : Component(owner), FObjects(new DummyCube()), FCameras(new DummyCube())
{
    FObjects->FScene = this;
    FCameras->FScene = this;
}

Scene::~Scene()
{
    Destroying();
    delete FObjects;
    delete FCameras;
}

BaseSceneObject* Scene::FindSceneObject(const std::string& name) const
{
    // Objects are searched before cameras, so a duplicated name resolves to the object.
    if (BaseSceneObject* o = FObjects->FindChild(name, true))
        return o;
    return FCameras->FindChild(name, true);
}

} // namespace scene
