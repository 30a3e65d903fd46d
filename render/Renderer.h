// Draws a scene of the scene layer with OpenGL 3.3 core into the current context's bound
// framebuffer, through a viewer's camera and at the viewer's size. Hosts: the game
// window's GL widget and the headless context of tools and tests.
//
// What it draws: free-form meshes and actors (current frame) with their library
// materials and lightmaps, proxies (their master's geometry where they stand), sprites
// turned to the camera, spheres, cubes, and sky domes around the eye; dummy cubes,
// cameras and lights draw nothing. Up to eight shining lights light what has no lightmap,
// as OpenGL's fixed lights did. Hidden nodes are skipped with their subtrees; nodes whose
// visibility culling is object based are skipped when their bounds are out of view.
#pragma once

#include <cstdint>
#include <memory>

namespace scene {
class Scene;
class SceneViewer;
} // namespace scene

namespace render {

struct FrameStats {
    int DrawCalls = 0;
    std::uint64_t Triangles = 0;
    int NodesDrawn = 0;
    int NodesCulled = 0;  // by their own bounds
    int ChunksCulled = 0; // parts of meshes out of view
    int Lights = 0;
};

class Renderer {
public:
    // Needs no context; GL objects are made on the first frame.
    Renderer();
    // The context the frames were drawn in must be current.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame: clears to the viewer's background colour, draws the scene from the
    // viewer's camera (only the background without a camera) and counts the frame on the
    // viewer. Raises std::runtime_error when the shaders cannot be built.
    void Render(scene::Scene& scene, scene::SceneViewer& viewer);

    const FrameStats& LastFrame() const;
    // Geometry uploads since creation: a mesh is uploaded again only when its node's
    // structure changes.
    std::uint64_t GeometryUploads() const;
    std::uint64_t TextureUploads() const;

    // Frees every GL object (the context must be current); the next frame makes them
    // again. For hosts whose context is about to go.
    void ReleaseResources();

private:
    struct State;
    std::unique_ptr<State> F;
};

} // namespace render
