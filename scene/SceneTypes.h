// Names of the scene-graph types, for headers that only pass them around.
#pragma once

#include <cstdint>

namespace scene {

// Light styles in the platform's own order.
enum TLightStyle : std::uint8_t { lsSpot = 0, lsOmni = 1, lsParallel = 2 };

class Component;
class BaseSceneObject;
class DummyCube;
class FreeForm;
class Actor;
class Sprite;
class ProxyObject;
class Camera;
class LightSource;
class Sphere;
class Cube;
class SkyDome;
struct SceneObjectClass;

class Scene;
class Cadencer;
class SceneViewer;
class MaterialLibrary;
class Navigator;
class UserInterface;

} // namespace scene
