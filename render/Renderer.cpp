/*
 * Renders a scene each frame with OpenGL, keeping GPU data between frames. Render resets the
 * per-frame lists and clears the framebuffer. With a camera, Traverse walks the object and camera
 * trees, recording lights, sky domes and draw Items: one per visible mesh chunk, shape or sprite,
 * split into opaque and blended lists, whose model matrices share the Matrices vector.
 * GatherLights then fills the light arrays, and DrawSkies draws domes around the eye. The lists
 * are sorted and handed to DrawItems, which skips GL calls whose state is already set. Node
 * geometry is cached in Nodes under a serial kept in each node's tag, rebuilt when the node's
 * structure version changes, and erased after long disuse.
 */
#include "Renderer.h"

#include "Geometry.h"
#include "GlResources.h"
#include "Shaders.h"

#include "Actor.h"
#include "Camera.h"
#include "FreeForm.h"
#include "LightSource.h"
#include "MaterialLibrary.h"
#include "Primitives.h"
#include "ProxyObject.h"
#include "Scene.h"
#include "SceneViewer.h"
#include "SkyDome.h"
#include "Sprite.h"
#include "VectorGeometry.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace render {

namespace {

// Triangles per culling chunk of a mesh: small enough to skip most of a level that is
// behind the eye, large enough to keep draw calls few.
constexpr std::size_t kChunkTriangles = 256;
// Proxies of proxies are followed this deep, no further (a cycle draws nothing more).
constexpr int kMaxProxyDepth = 8;
// GPU data of nodes not drawn for this many frames is freed.
constexpr std::uint64_t kKeepUnusedFrames = 600;
// Quake 3's brightening of baked light without hardware gamma: two bits.
constexpr float kVertexLightScale = 4.0f;
// OpenGL's default global ambient light.
constexpr TColorVector kSceneAmbient{0.2f, 0.2f, 0.2f, 1.0f};
// Pixel size of each sky-dome star, drawn as a GL point.
constexpr float kStarPointSize = 2.0f;

// Starts at 1 so that a tag of 0 can mean that no serial has been given yet. Being atomic,
// increments from more than one thread never hand out the same serial.
std::atomic<std::uintptr_t> gNextSerial{1};

// Keys the renderer's data of a node by a serial number kept in the node's tag, so a
// node freed and another made at the same address are never confused.
std::uintptr_t SerialOf(scene::BaseSceneObject& node)
{
    // The first call on a node gives it the next serial, and later calls return that same serial.
    if (node.Tag == 0)
        node.Tag = gNextSerial++;
    return node.Tag;
}

// Six normalised clip planes in world space, rebuilt each frame from the camera's view-projection
// and used for the sphere tests in culling.
struct Frustum {
    glm::vec4 Planes[6];

    // Planes from the clip matrix (Gribb and Hartmann); inside is a x + b y + c z + d >= 0.
    explicit Frustum(const TMatrix& viewProjection)
    {
        // Row j of the column-vector matrix the GPU applies.
        const auto row = [&](int j) {
            // glm indexes a matrix as [column][row], so taking element j of each column gives row
            // j.
            return glm::vec4(viewProjection[0][j], viewProjection[1][j], viewProjection[2][j], viewProjection[3][j]);
        };
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // The planes are left, right, bottom, top, near and far, in that order; for example, r3 +
        // r0 >= 0 is the clip condition -w <= x.
        const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            // Dividing by the normal's length makes dot + w a true distance that can be compared
            // with a radius. A zero normal, from a degenerate matrix, is left undivided.
            const float len = glm::length(glm::vec3(p[i]));
            Planes[i] = len > 0.0f ? p[i] / len : p[i];
        }
    }

    // The test is conservative: it returns false only when the sphere lies wholly behind one
    // plane, so a sphere just outside near a corner still passes. A centre 3 units behind a plane
    // is rejected with radius 2 and kept with radius 4.
    bool SeesSphere(const TAffineVector& centre, float radius) const
    {
        for (const glm::vec4& p : Planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
                return false;
        return true;
    }
};

// Takes the longest of the first three rows, which is the largest axis scale. Bounding radii are
// grown by it so that a non-uniformly scaled object still fits inside its sphere.
float MaxScale(const TMatrix& m)
{
    return std::max({glm::length(geom::Row(m, 0)), glm::length(geom::Row(m, 1)), glm::length(geom::Row(m, 2))});
}

struct BoundingSphere {
    TAffineVector Centre{0.0f};
    float Radius = 0.0f;
};

// The sphere is centred on the box and its radius is half the box's diagonal times maxScale. A box
// from (0,0,0) to (2,2,1) gives radius 1.5, or 3 under a scale of 2.
BoundingSphere SphereOf(const TAABB& box, const TMatrix& m, float maxScale)
{
    return {geom::TransformPoint((box.min + box.max) * 0.5f, m), glm::length(box.max - box.min) * 0.5f * maxScale};
}

// What a run of geometry is drawn with.
struct Surface {
    const scene::Material* Mat = nullptr;
    glm::vec2 TexOffset{0.0f};
    glm::vec2 TexScale{1.0f};
    GLuint Texture = 0;
    GLuint Lightmap = 0;
    // One of kLit, kLightmapped, kVertexLit or kUnlit, as chosen in SurfaceOf.
    int Mode = kLit;
    bool Blended = false;
    bool Additive = false;
    bool Cull = true;
    bool Wire = false; // polygons as lines
    // A non-zero value selects the alpha-cut shader variant through Key.
    float AlphaCut = 0.0f;
    // A program is chosen by mode, by whether a texture is bound and by whether alpha is cut; the
    // other fields go out as uniforms or GL state.
    int Key() const { return ShaderVariant{Mode, Texture != 0, AlphaCut > 0.0f}.Key(); }
};

// One draw call: a range of indices or stream vertices, with its model matrix, surface and view
// depth.
struct Item {
    GLuint Vao = 0;
    GLenum Mode = GL_TRIANGLES;
    bool Arrays = false;    // drawn from the sprite stream
    std::uint32_t First = 0; // the first index, or the first vertex of the stream
    std::uint32_t Count = 0;
    // Index into State::Matrices for the current frame.
    int Matrix = 0;
    // The transform has a negative determinant, so front faces wind clockwise after it.
    bool Mirrored = false;
    Surface S;
    // Distance of the item's centre along the view direction, set by AddItem and used for sorting.
    float Depth = 0.0f;
};

// What the renderer keeps for one node.
struct NodeEntry {
    // Starts at ~0 so that the first comparison with a node's structure version normally forces a
    // build.
    std::uint64_t Version = ~0ull;
    GpuGeometry Gpu;
    // Used by sky domes only: the star points, kept apart from the bands in Gpu.
    GpuGeometry Stars;
    std::vector<SurfaceBatch> Batches;
    // Box in model space, turned into a world-space sphere each frame for culling.
    TAABB Bounds;
    // Frame of the last EntryFor call; Render erases entries left unused for kKeepUnusedFrames.
    std::uint64_t LastUsed = 0;
    // Meshes: the library materials of each batch, looked up again when a library changes.
    const scene::MaterialLibrary* Library = nullptr;
    // Library change count seen at the last material lookup.
    std::uint64_t LibraryChanges = ~0ull;
    const scene::MaterialLibrary* Lightmaps = nullptr;
    std::uint64_t LightmapChanges = ~0ull;
    // Runs parallel to Batches: entry b is batch b's library material, or null for the default
    // one.
    std::vector<const scene::LibMaterial*> Materials;
    // Runs parallel to Batches: entry b is batch b's lightmap material, or null.
    std::vector<const scene::LibMaterial*> BatchLightmaps;
    // Sky domes: a band may be edited after the change was announced, so its content is
    // compared as well.
    std::vector<scene::SkyDomeBand> SkyBands;
    // Star count at the last upload; the starting -1 forces the first build.
    int SkyStars = -1;
};

// True only when the band counts match and each band's angles, slices, stacks and colours are
// equal, in order.
bool SameBands(const std::vector<scene::SkyDomeBand>& kept, const scene::SkyDomeBands& bands)
{
    if (static_cast<int>(kept.size()) != bands.Count())
        return false;
    for (int i = 0; i < bands.Count(); ++i) {
        const scene::SkyDomeBand& a = kept[static_cast<std::size_t>(i)];
        const scene::SkyDomeBand& b = bands.Items(i);
        if (a.StartAngle != b.StartAngle || a.StopAngle != b.StopAngle || a.Slices != b.Slices ||
            a.Stacks != b.Stacks || a.StartColor != b.StartColor || a.StopColor != b.StopColor)
            return false;
    }
    return true;
}

// This frame's light arrays in the layout Use uploads; only the first Count slots are filled.
struct LightUniforms {
    int Count = 0;
    glm::vec4 Position[kMaxLights];
    glm::vec3 Ambient[kMaxLights];
    glm::vec3 Diffuse[kMaxLights];
    glm::vec3 Attenuation[kMaxLights];
    glm::vec3 SpotDirection[kMaxLights];
    // Cosine of the spot cut-off, where -2 means no cone.
    float SpotCos[kMaxLights];
    float SpotExponent[kMaxLights];
};

// Each program's uniform locations, looked up once when the program is built.
struct Uniforms {
    GLint Model, NormalMatrix, ViewProjection, TexScale, TexOffset;
    GLint Texture, Lightmap, AlphaMode, AlphaCut, ColorScale, TwoSided;
    GLint MatAmbient, MatDiffuse, MatEmission, SceneAmbient;
    GLint LightCount, LightPosition, LightAmbient, LightDiffuse, LightAttenuation, SpotDirection, SpotCos,
        SpotExponent;
};

// A single default-constructed material for batches without a library material. Being static, it
// keeps Surface::Mat valid from frame to frame.
const scene::Material& DefaultMaterial()
{
    static const scene::Material m;
    return m;
}

} // namespace

// A shader variant that is built on first use, together with its uniform locations.
struct Program {
    ShaderProgram P;
    Uniforms U{};
    std::uint64_t FrameSet = 0; // the frame whose camera and lights it holds
};

// Holds what persists between frames (programs, textures and node entries) and the lists rebuilt
// on each frame.
struct Renderer::State {
    // Indexed by ShaderVariant key.
    Program Programs[kShaderVariants];
    Uniforms U{}; // of the program in use
    TextureCache Textures;
    StreamGeometry SpriteStream;
    std::unordered_map<std::uintptr_t, NodeEntry> Nodes;
    // Counts calls to Render; it starts at 0, so the first frame is 1.
    std::uint64_t Frame = 0;
    std::uint64_t GeometryUploads = 0;
    FrameStats Last;
    // Whether the anisotropic-filtering extension was found on the first frame.
    bool Anisotropic = false;

    // --- Per frame
    FrameStats Stats;
    const scene::Camera* Camera = nullptr;
    TAffineVector Eye{0.0f};
    TAffineVector ViewDir{0.0f, 0.0f, -1.0f};
    TAffineVector ViewRight{1.0f, 0.0f, 0.0f};
    TAffineVector ViewUp{0.0f, 1.0f, 0.0f};
    // Identity until a camera sets it.
    Frustum View{TMatrix(1.0f)};
    TMatrix ViewProjection{1.0f};
    LightUniforms LightData;
    // The camera's depth of view, used to size sky domes.
    float Far = 100.0f;
    // This frame's model matrices, indexed by Item::Matrix.
    std::vector<TMatrix> Matrices;
    std::vector<Item> Opaque;
    std::vector<Item> Blended;
    // Camera-facing sprite quads of six vertices each, uploaded to SpriteStream once collection is
    // done.
    std::vector<Vertex> SpriteVertices;
    struct Sky {
        scene::SkyDome* Dome;
        TMatrix Abs;
    };
    std::vector<Sky> Skies;
    struct Light {
        const scene::LightSource* Node;
        TMatrix Abs;
    };
    std::vector<Light> Lights;

    // Makes the variant's program current, with this frame's camera and lights.
    void Use(int key);
    NodeEntry& EntryFor(scene::BaseSceneObject& node);
    int PushMatrix(const TMatrix& m);
    Surface SurfaceOf(const scene::Material& mat, const scene::LibMaterial* lib, GLuint lightmap, bool vertexLit);
    void AddItem(Item item, const TAffineVector& centre);

    void Traverse(scene::BaseSceneObject& node, const TMatrix& parentAbs, bool cullInherited, bool hidden, int depth);
    void DrawOwn(scene::BaseSceneObject& node, const TMatrix& abs, bool cull, int depth);
    void AddMesh(scene::FreeForm& mesh, const TMatrix& abs, bool cull);
    void AddSprite(scene::Sprite& sprite, const TMatrix& abs, bool cull);
    template <class Shape>
    void AddShape(Shape& shape, const TMatrix& abs, bool cull, Geometry (*build)(const Shape&));
    void ResolveMaterials(const scene::FreeForm& mesh, NodeEntry& e);

    void GatherLights();
    void DrawSkies();
    void DrawItems(std::vector<Item>& items);
};

Renderer::Renderer() : F(std::make_unique<State>()) {}

Renderer::~Renderer() { ReleaseResources(); }

const FrameStats& Renderer::LastFrame() const { return F->Last; }
std::uint64_t Renderer::GeometryUploads() const { return F->GeometryUploads; }
std::uint64_t Renderer::TextureUploads() const { return F->Textures.Uploads(); }

// Clearing Nodes destroys each entry's GpuGeometry; the textures, the sprite stream and every
// program are released after it.
void Renderer::ReleaseResources()
{
    F->Nodes.clear();
    F->Textures.Release();
    F->SpriteStream.Release();
    for (Program& p : F->Programs)
        p.P.Release();
}

void Renderer::State::Use(int key)
{
    Program& p = Programs[key];
    // The program is built on its first use. The sampler units are fixed once, texture on unit 0
    // and lightmap on unit 1, which matches the binds in DrawItems.
    if (!p.P.Id()) {
        const ShaderVariant v = ShaderVariant::FromKey(key);
        p.P.Build(SurfaceVertexShader(v).c_str(), SurfaceFragmentShader(v).c_str());
        const auto u = [&](const char* name) { return p.P.Uniform(name); };
        // Uniforms a variant does not use read as -1, and setting them does nothing.
        p.U = {u("uModel"),         u("uNormalMatrix"),     u("uViewProjection"), u("uTexScale"),
               u("uTexOffset"),     u("uTexture"),          u("uLightmap"),       u("uAlphaMode"),
               u("uAlphaCut"),      u("uColorScale"),       u("uTwoSided"),       u("uMatAmbient"),
               u("uMatDiffuse"),    u("uMatEmission"),      u("uSceneAmbient"),   u("uLightCount"),
               u("uLightPosition"), u("uLightAmbient"),     u("uLightDiffuse"),   u("uLightAttenuation"),
               u("uSpotDirection"), u("uSpotCosCutoff"),    u("uSpotExponent")};
        // Sampler uniforms apply to the current program, so it has to be in use first.
        glUseProgram(p.P.Id());
        glUniform1i(p.U.Texture, 0);
        glUniform1i(p.U.Lightmap, 1);
    }
    glUseProgram(p.P.Id());
    U = p.U;
    // Frame-wide uniforms are sent once per program per frame. On frame 5, the first Use sets them
    // and FrameSet becomes 5, and any later Use in that frame returns here after switching
    // programs.
    if (p.FrameSet == Frame)
        return;
    p.FrameSet = Frame;
    glUniformMatrix4fv(U.ViewProjection, 1, GL_FALSE, &ViewProjection[0][0]);
    glUniform4fv(U.SceneAmbient, 1, &kSceneAmbient.x);
    const LightUniforms& l = LightData;
    glUniform1i(U.LightCount, l.Count);
    if (l.Count == 0)
        return;
    // Each array is sent with Count elements, so only filled slots reach the program.
    glUniform4fv(U.LightPosition, l.Count, &l.Position[0].x);
    glUniform3fv(U.LightAmbient, l.Count, &l.Ambient[0].x);
    glUniform3fv(U.LightDiffuse, l.Count, &l.Diffuse[0].x);
    glUniform3fv(U.LightAttenuation, l.Count, &l.Attenuation[0].x);
    glUniform3fv(U.SpotDirection, l.Count, &l.SpotDirection[0].x);
    glUniform1fv(U.SpotCos, l.Count, l.SpotCos);
    glUniform1fv(U.SpotExponent, l.Count, l.SpotExponent);
}

// operator[] creates an empty entry the first time a node is seen. Stamping the current frame
// keeps any node touched this frame safe from the sweep.
NodeEntry& Renderer::State::EntryFor(scene::BaseSceneObject& node)
{
    NodeEntry& e = Nodes[SerialOf(node)];
    e.LastUsed = Frame;
    return e;
}

// Items hold an index rather than a pointer because the vector may reallocate as it grows.
int Renderer::State::PushMatrix(const TMatrix& m)
{
    Matrices.push_back(m);
    return static_cast<int>(Matrices.size()) - 1;
}

// Library offset and scale apply only when a library material is given. The texture comes from the
// cache, marked as used in this frame.
Surface Renderer::State::SurfaceOf(const scene::Material& mat, const scene::LibMaterial* lib, GLuint lightmap,
                                   bool vertexLit)
{
    Surface s;
    s.Mat = &mat;
    if (lib) {
        s.TexOffset = {lib->TextureOffset().x, lib->TextureOffset().y};
        s.TexScale = {lib->TextureScale().x, lib->TextureScale().y};
    }
    if (mat.Texture.Enabled && mat.Texture.HasPicture())
        s.Texture = Textures.Get(mat.Texture.Picture, TextureKind::Picture,
                                 Anisotropic && mat.Texture.Filtering == scene::FilteringQuality::tfAnisotropic, Frame);
    s.Lightmap = lightmap;
    // A lightmap takes priority, then baked vertex colours, then the material's NoLighting flag;
    // otherwise the surface is lit normally.
    s.Mode = lightmap ? kLightmapped : vertexLit ? kVertexLit : mat.NoLighting ? kUnlit : kLit;
    s.Cull = mat.FaceCulling;
    s.Wire = mat.Polygons == scene::PolygonMode::pmLines;
    switch (mat.Blending) {
    case scene::BlendingMode::bmTransparency:
        s.Blended = true;
        // Transparent surfaces also get a small cut of one 8-bit alpha step, which selects the
        // alpha-cut variant through Key.
        s.AlphaCut = 1.0f / 255.0f;
        break;
    case scene::BlendingMode::bmAdditive:
        s.Blended = true;
        s.Additive = true;
        break;
    // Alpha-tested surfaces stay opaque and cut at half alpha.
    case scene::BlendingMode::bmAlphaTest: s.AlphaCut = 0.5f; break;
    case scene::BlendingMode::bmOpaque: break;
    }
    return s;
}

// Depth is the signed distance along the view direction: with the eye at the origin looking down
// -z, a centre at (0,0,-10) gives 10. The Blended flag picks the list the item goes to.
void Renderer::State::AddItem(Item item, const TAffineVector& centre)
{
    item.Depth = geom::Dot(centre - Eye, ViewDir);
    (item.S.Blended ? Blended : Opaque).push_back(item);
}

// --- Collecting what to draw

void Renderer::State::Traverse(scene::BaseSceneObject& node, const TMatrix& parentAbs, bool cullInherited,
                               bool hidden, int depth)
{
    // Each node's absolute matrix is built from its parent's, so children move with it.
    const TMatrix abs = geom::Multiply(node.LocalMatrix(), parentAbs);
    // Lights shine whether or not their branch is shown.
    if (auto* light = dynamic_cast<const scene::LightSource*>(&node)) {
        // A light counts only when it is reached directly (depth 0), not through a proxy, and only
        // while fewer than kMaxLights have been found; further lights are dropped in traversal
        // order.
        if (depth == 0 && light->Shining() && Lights.size() < kMaxLights)
            Lights.push_back({light, abs});
    }
    // Hiding carries down the tree: once a node is invisible, its whole branch stays hidden.
    hidden = hidden || !node.Visible();
    bool cull = cullInherited;
    // vcInherited keeps the parent's choice, while object-based and hierarchical culling both
    // simply turn sphere tests on.
    switch (node.GetVisibilityCulling()) {
    case scene::VisibilityCulling::vcInherited: break;
    case scene::VisibilityCulling::vcNone: cull = false; break;
    case scene::VisibilityCulling::vcObjectBased:
    case scene::VisibilityCulling::vcHierarchical: cull = true; break;
    }
    // A hidden branch is still walked at depth 0 so that lights under it are found. Under a proxy
    // (depth > 0) lights are not collected, so the walk stops there.
    if (!hidden)
        DrawOwn(node, abs, cull, depth);
    else if (depth > 0)
        return;
    for (int i = 0; i < node.Count(); ++i)
        Traverse(*node.Children(i), abs, cull, hidden, depth);
}

// Dispatches on the node's concrete type, testing in this order; the first match wins, and a node
// matching none draws nothing itself.
void Renderer::State::DrawOwn(scene::BaseSceneObject& node, const TMatrix& abs, bool cull, int depth)
{
    if (auto* mesh = dynamic_cast<scene::FreeForm*>(&node)) {
        AddMesh(*mesh, abs, cull);
    } else if (auto* sprite = dynamic_cast<scene::Sprite*>(&node)) {
        AddSprite(*sprite, abs, cull);
    } else if (auto* proxy = dynamic_cast<scene::ProxyObject*>(&node)) {
        scene::BaseSceneObject* master = proxy->MasterObject();
        // A proxy draws only when it has a master, shares its objects and is within
        // kMaxProxyDepth. A proxy whose master is itself stops after 8 levels.
        if (!master || !(proxy->ProxyOptions() & scene::pooObjects) || depth >= kMaxProxyDepth)
            return;
        // The master's own geometry and its children where the proxy stands; the master's
        // own place (usually under a hidden node) does not matter here.
        const TMatrix draw = (proxy->ProxyOptions() & scene::pooTransformation)
                                 ? geom::Multiply(master->LocalMatrix(), abs)
                                 : abs;
        // The master's children are walked as shown (hidden false) and at depth + 1, so their
        // lights are not collected again.
        DrawOwn(*master, draw, cull, depth + 1);
        for (int i = 0; i < master->Count(); ++i)
            Traverse(*master->Children(i), draw, cull, false, depth + 1);
    } else if (auto* sphere = dynamic_cast<scene::Sphere*>(&node)) {
        AddShape<scene::Sphere>(*sphere, abs, cull, &BuildSphereGeometry);
    } else if (auto* cube = dynamic_cast<scene::Cube*>(&node)) {
        AddShape<scene::Cube>(*cube, abs, cull, &BuildCubeGeometry);
    } else if (auto* sky = dynamic_cast<scene::SkyDome*>(&node)) {
        // Skies are drawn on their own before the items, so here they are only recorded.
        Skies.push_back({sky, abs});
    }
}

// The lookup is redone only when either library pointer or change count differs, or when the
// batches were rebuilt: AddMesh then clears Materials, so its size no longer matches.
void Renderer::State::ResolveMaterials(const scene::FreeForm& mesh, NodeEntry& e)
{
    // With UseMeshMaterials off, no library is used and every batch gets the default material.
    const scene::MaterialLibrary* lib = mesh.UseMeshMaterials() ? mesh.GetMaterialLibrary() : nullptr;
    const scene::MaterialLibrary* lms = mesh.GetLightmapLibrary();
    if (lib == e.Library && (!lib || lib->ChangeCount() == e.LibraryChanges) && lms == e.Lightmaps &&
        (!lms || lms->ChangeCount() == e.LightmapChanges) && e.Materials.size() == e.Batches.size())
        return;
    e.Library = lib;
    e.LibraryChanges = lib ? lib->ChangeCount() : 0;
    e.Lightmaps = lms;
    e.LightmapChanges = lms ? lms->ChangeCount() : 0;
    // First material of each name, as the library's own lookup finds it.
    std::unordered_map<std::string_view, const scene::LibMaterial*> byName;
    if (lib)
        for (int i = 0; i < lib->Count(); ++i)
            byName.try_emplace(lib->Items(i)->Name(), lib->Items(i));
    e.Materials.assign(e.Batches.size(), nullptr);
    e.BatchLightmaps.assign(e.Batches.size(), nullptr);
    for (std::size_t b = 0; b < e.Batches.size(); ++b) {
        const SurfaceBatch& batch = e.Batches[b];
        // Each batch records its mesh object and face group, so the group's material name and
        // lightmap index are read back from there.
        const scene::FaceGroup& fg =
            mesh.MeshObjects().Items(batch.MeshObject)->FaceGroups[static_cast<std::size_t>(batch.FaceGroup)];
        if (const auto it = byName.find(fg.MaterialName); it != byName.end())
            e.Materials[b] = it->second;
        // Only batches with lightmap coordinates and an index inside the lightmap library get a
        // lightmap; the others stay null.
        if (lms && batch.HasLightmapCoords && fg.LightmapIndex >= 0 && fg.LightmapIndex < lms->Count())
            e.BatchLightmaps[b] = lms->Items(fg.LightmapIndex);
    }
}

void Renderer::State::AddMesh(scene::FreeForm& mesh, const TMatrix& abs, bool cull)
{
    NodeEntry& e = EntryFor(mesh);
    // Any change in the structure version rebuilds and re-uploads all of the mesh's geometry,
    // split into chunks of kChunkTriangles.
    if (e.Version != mesh.StructureVersion()) {
        Geometry g = BuildMeshGeometry(mesh.MeshObjects(), kChunkTriangles);
        e.Gpu.Upload(g);
        e.Batches = std::move(g.Batches);
        e.Bounds = g.Bounds;
        e.Version = mesh.StructureVersion();
        e.Materials.clear(); // the batches changed: look the materials up again
        ++GeometryUploads;
    }
    if (e.Batches.empty())
        return;
    const float scale = MaxScale(abs);
    const BoundingSphere whole = SphereOf(e.Bounds, abs, scale);
    // The whole mesh is tested first, so a mesh out of view skips both the material lookup and the
    // chunk tests.
    if (cull && !View.SeesSphere(whole.Centre, whole.Radius)) {
        ++Stats.NodesCulled;
        return;
    }
    ResolveMaterials(mesh, e);
    const int matrix = PushMatrix(abs);
    // A negative determinant of the 3x3 part, as from a scale of -1 on one axis, reverses winding,
    // so DrawItems swaps the front face.
    const bool mirrored = glm::determinant(glm::mat3(abs)) < 0.0f;
    for (std::size_t b = 0; b < e.Batches.size(); ++b) {
        const SurfaceBatch& batch = e.Batches[b];
        const scene::LibMaterial* lib = e.Materials[b];
        const scene::Material& mat = lib ? lib->GetMaterial() : DefaultMaterial();
        GLuint lightmap = 0;
        if (const scene::LibMaterial* lm = e.BatchLightmaps[b])
            lightmap = Textures.Get(lm->GetMaterial().Texture.Picture, TextureKind::Lightmap, false, Frame);
        Item item;
        item.Vao = e.Gpu.Vao();
        item.Mode = e.Gpu.Mode();
        item.Matrix = matrix;
        item.Mirrored = mirrored;
        // Surfaces of a lit level without a lightmap carry their light in their colours.
        item.S = SurfaceOf(mat, lib, lightmap, !lightmap && batch.HasColors && batch.HasLightmapCoords);
        // One item per chunk in view, so that they can be drawn from near to far.
        for (const IndexRange& chunk : batch.Chunks) {
            const BoundingSphere s = SphereOf(chunk.Bounds, abs, scale);
            // With a single chunk, the whole-mesh test above stands in for the chunk's own.
            if (batch.Chunks.size() > 1 && !View.SeesSphere(s.Centre, s.Radius)) {
                ++Stats.ChunksCulled;
                continue;
            }
            item.First = chunk.First;
            item.Count = chunk.Count;
            // Count is in indices, three per triangle, so 768 indices add 256 triangles.
            Stats.Triangles += chunk.Count / 3;
            // The same item is reused for each chunk; only the range and the depth differ.
            AddItem(item, s.Centre);
        }
    }
    ++Stats.NodesDrawn;
}

void Renderer::State::AddSprite(scene::Sprite& sprite, const TMatrix& abs, bool cull)
{
    const scene::Material& own = sprite.GetMaterial();
    const scene::LibMaterial* lib = own.ResolveLibMaterial();
    // When the sprite's material resolves to a library material, that material replaces the
    // sprite's own.
    const scene::Material& mat = lib ? lib->GetMaterial() : own;
    TAffineVector corners[4];
    sprite.Corners(corners);
    // Only the x and y scales of abs size the sprite; its rotation plays no part, because the quad
    // is rebuilt facing the camera.
    const float sx = glm::length(geom::Row(abs, 0)), sy = glm::length(geom::Row(abs, 1));
    const TAffineVector centre = geom::Row(abs, 3);
    // The reach is the distance to the farthest scaled corner. Corners at (±1, ±1) with scales 2
    // and 3 give a reach of sqrt(13), about 3.6, which is used as the cull radius.
    float reach = 0.0f;
    for (const TAffineVector& c : corners)
        reach = std::max(reach, glm::length(TAffineVector(c.x * sx, c.y * sy, 0.0f)));
    if (cull && !View.SeesSphere(centre, reach)) {
        ++Stats.NodesCulled;
        return;
    }
    // Turned to face the camera: the picture's plane is the screen's.
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].Position = centre + ViewRight * (corners[i].x * sx) + ViewUp * (corners[i].y * sy);
        v[i].Normal = -ViewDir;
        v[i].TexCoord = uv[i];
    }
    Item item;
    item.Arrays = true;
    item.Mode = GL_TRIANGLES;
    // The item's start in this frame's sprite stream.
    item.First = static_cast<std::uint32_t>(SpriteVertices.size());
    item.Count = 6;
    // The quad becomes two triangles, 0-1-2 and 0-2-3, drawn without indices.
    for (int i : {0, 1, 2, 0, 2, 3})
        SpriteVertices.push_back(v[i]);
    // The vertices are already in world space, so the model matrix is the identity.
    item.Matrix = PushMatrix(TMatrix(1.0f));
    item.S = SurfaceOf(mat, lib, 0, false);
    Stats.Triangles += 2;
    ++Stats.NodesDrawn;
    AddItem(item, centre);
}

// Shared by spheres and cubes: build makes the geometry when the structure version changes, and
// the shape then draws as one item from its first batch.
template <class Shape>
void Renderer::State::AddShape(Shape& shape, const TMatrix& abs, bool cull, Geometry (*build)(const Shape&))
{
    NodeEntry& e = EntryFor(shape);
    if (e.Version != shape.StructureVersion()) {
        Geometry g = build(shape);
        e.Gpu.Upload(g);
        e.Batches = std::move(g.Batches);
        e.Bounds = g.Bounds;
        e.Version = shape.StructureVersion();
        ++GeometryUploads;
    }
    // Nothing is drawn when there are no batches or nothing was uploaded.
    if (e.Batches.empty() || e.Gpu.Empty())
        return;
    const BoundingSphere s = SphereOf(e.Bounds, abs, MaxScale(abs));
    if (cull && !View.SeesSphere(s.Centre, s.Radius)) {
        ++Stats.NodesCulled;
        return;
    }
    const scene::Material& own = shape.GetMaterial();
    const scene::LibMaterial* lib = own.ResolveLibMaterial();
    Item item;
    item.Vao = e.Gpu.Vao();
    item.Mode = e.Gpu.Mode();
    item.Matrix = PushMatrix(abs);
    item.Mirrored = glm::determinant(glm::mat3(abs)) < 0.0f;
    item.First = 0;
    item.Count = e.Batches[0].Count;
    item.S = SurfaceOf(lib ? lib->GetMaterial() : own, lib, 0, false);
    // Lines were built as lines already.
    if (item.Mode != GL_TRIANGLES)
        item.S.Wire = false;
    // Geometry built as lines adds no triangles.
    Stats.Triangles += item.Mode == GL_TRIANGLES ? e.Batches[0].Count / 3 : 0;
    ++Stats.NodesDrawn;
    AddItem(item, s.Centre);
}

// --- Drawing

void Renderer::State::GatherLights()
{
    // Slots are filled in the order of Lights, which Traverse capped at kMaxLights.
    LightUniforms& l = LightData;
    l.Count = 0;
    for (const Light& light : Lights) {
        const scene::LightSource& n = *light.Node;
        const int i = l.Count++;
        // The spot direction is read as a camera's eye space is: looking down -z, so the
        // default (0, 0, -1) points along the node's direction.
        const TAffineVector sd = n.SpotDirection();
        // The spot direction is mapped onto the node's normalised row axes with z negated, so (0,
        // 0, -1) gives the third row.
        const TAffineVector axis = geom::Normalized(geom::Normalized(geom::Row(light.Abs, 0)) * sd.x +
                                                    geom::Normalized(geom::Row(light.Abs, 1)) * sd.y -
                                                    geom::Normalized(geom::Row(light.Abs, 2)) * sd.z);
        // A parallel light gets w = 0 and a position of -axis. Any other light gets the node's
        // world position with w = 1.
        if (n.LightStyle() == scene::lsParallel)
            l.Position[i] = glm::vec4(-axis, 0.0f);
        else
            l.Position[i] = glm::vec4(geom::Row(light.Abs, 3), 1.0f);
        l.Ambient[i] = glm::vec3(n.Ambient());
        l.Diffuse[i] = glm::vec3(n.Diffuse());
        l.Attenuation[i] = {n.ConstAttenuation(), n.LinearAttenuation(), n.QuadraticAttenuation()};
        l.SpotDirection[i] = axis;
        const bool cone = n.LightStyle() == scene::lsSpot && n.SpotCutOff() < 180.0f;
        // A cut-off of 30 degrees gives about 0.866. A cut-off of 180 degrees or more, or a light
        // that is not a spot, gets -2, which lies below any cosine.
        l.SpotCos[i] = cone ? std::cos(geom::DegToRad(n.SpotCutOff())) : -2.0f;
        l.SpotExponent[i] = n.SpotExponent();
    }
    Stats.Lights = l.Count;
}

// Every recorded dome is drawn before the scene items with depth testing and depth writes off, so
// any geometry drawn later covers it.
void Renderer::State::DrawSkies()
{
    if (Skies.empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Domes use the untextured vertex-lit variant. Colour scale 1 and cut 0 are set here, and
    // DrawItems sets them again for its own surfaces.
    Use(ShaderVariant{kVertexLit, false, false}.Key());
    glUniform1f(U.ColorScale, 1.0f);
    glUniform1f(U.AlphaCut, 0.0f);
    // Any radius between the near and far planes will do: depth is not tested.
    const float radius = Far * 0.5f;
    for (const Sky& sky : Skies) {
        scene::SkyDome& dome = *sky.Dome;
        NodeEntry& e = EntryFor(dome);
        // The dome is rebuilt on a version change, or when its band contents or star count differ
        // from the copy kept at the last upload.
        if (e.Version != dome.StructureVersion() || !SameBands(e.SkyBands, dome.Bands()) ||
            e.SkyStars != dome.Stars().Count()) {
            Geometry bands = BuildSkyBandsGeometry(dome);
            Geometry stars = BuildSkyStarsGeometry(dome);
            e.Gpu.Upload(bands);
            e.Stars.Upload(stars);
            e.Batches = std::move(bands.Batches);
            e.Version = dome.StructureVersion();
            e.SkyBands.clear();
            for (int i = 0; i < dome.Bands().Count(); ++i)
                e.SkyBands.push_back(dome.Bands().Items(i));
            e.SkyStars = dome.Stars().Count();
            ++GeometryUploads;
        }
        // The dome's turn only, around the eye.
        TMatrix m(1.0f);
        // The first three columns become the dome's normalised axes times the radius, and column 3
        // becomes the eye. The dome keeps its rotation and follows the camera; a Far of 1000 gives
        // a radius of 500.
        for (int r = 0; r < 3; ++r)
            m[r] = glm::vec4(geom::Normalized(geom::Row(sky.Abs, r)) * radius, 0.0f);
        m[3] = glm::vec4(Eye, 1.0f);
        glUniformMatrix4fv(U.Model, 1, GL_FALSE, &m[0][0]);
        if (!e.Batches.empty() && e.Batches[0].Count > 0) {
            glBindVertexArray(e.Gpu.Vao());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(e.Batches[0].Count), GL_UNSIGNED_INT, nullptr);
            ++Stats.DrawCalls;
        }
        if (e.SkyStars > 0) {
            glPointSize(kStarPointSize);
            glBindVertexArray(e.Stars.Vao());
            glDrawElements(GL_POINTS, e.SkyStars, GL_UNSIGNED_INT, nullptr);
            ++Stats.DrawCalls;
        }
    }
    // Restores the depth state that Render set before the skies.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Keeps the last value of each piece of GL state and makes a GL call only when an item changes it.
// The starting values of -1 and ~0 force the first item to set everything.
void Renderer::State::DrawItems(std::vector<Item>& items)
{
    GLuint vao = ~0u, texture = ~0u, lightmap = ~0u;
    int matrix = -1, cull = -1, mirrored = -1, wire = -1, blend = -1, key = -1;
    const scene::Material* mat = nullptr;
    Surface last;
    bool first = true;
    for (const Item& it : items) {
        const Surface& s = it.S;
        // A program switch resets matrix, so that Model is sent again, and sets first, so that the
        // material uniforms are sent again.
        if (s.Key() != key) {
            key = s.Key();
            Use(key);
            matrix = -1; // the new program has not seen them
            first = true;
        }
        if (it.Matrix != matrix) {
            matrix = it.Matrix;
            const TMatrix& m = Matrices[static_cast<std::size_t>(matrix)];
            // The inverse transpose of the 3x3 part keeps normals perpendicular to surfaces under
            // non-uniform scale.
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
            glUniformMatrix4fv(U.Model, 1, GL_FALSE, &m[0][0]);
            glUniformMatrix3fv(U.NormalMatrix, 1, GL_FALSE, &normal[0][0]);
        }
        if (it.Vao != vao) {
            vao = it.Vao;
            glBindVertexArray(vao);
        }
        if (s.Texture != texture) {
            texture = s.Texture;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        if (s.Lightmap != lightmap) {
            lightmap = s.Lightmap;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, lightmap);
            // Unit 0 is made active again after the lightmap bind.
            glActiveTexture(GL_TEXTURE0);
        }
        if (static_cast<int>(s.Cull) != cull) {
            cull = s.Cull;
            if (s.Cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        if (static_cast<int>(it.Mirrored) != mirrored) {
            mirrored = it.Mirrored;
            glFrontFace(it.Mirrored ? GL_CW : GL_CCW);
        }
        if (static_cast<int>(s.Wire) != wire) {
            wire = s.Wire;
            glPolygonMode(GL_FRONT_AND_BACK, s.Wire ? GL_LINE : GL_FILL);
        }
        // Encoded as 0 for opaque, 1 for alpha blending and 2 for additive.
        const int blendMode = s.Blended ? (s.Additive ? 2 : 1) : 0;
        if (blendMode != blend) {
            blend = blendMode;
            if (blendMode == 0) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, blendMode == 2 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                // Blended items still test depth but do not write it, so one see-through surface
                // does not hide another one behind it.
                glDepthMask(GL_FALSE);
            }
        }
        // The material uniforms are sent again when the material, or any surface field they depend
        // on, differs from the last set sent, or after a program switch.
        if (first || s.Mat != mat || s.Mode != last.Mode || s.TexOffset != last.TexOffset ||
            s.TexScale != last.TexScale || (s.Texture != 0) != (last.Texture != 0) || s.AlphaCut != last.AlphaCut ||
            s.Cull != last.Cull) {
            const scene::Material& m = *s.Mat;
            glUniform2f(U.TexOffset, s.TexOffset.x, s.TexOffset.y);
            glUniform2f(U.TexScale, s.TexScale.x, s.TexScale.y);
            // tiaOpaque maps to 1, tiaAlphaFromIntensity to 2 and any other value to 0.
            const int alphaMode = m.Texture.Alpha == scene::ImageAlpha::tiaOpaque               ? 1
                                  : m.Texture.Alpha == scene::ImageAlpha::tiaAlphaFromIntensity ? 2
                                                                                                : 0;
            glUniform1i(U.AlphaMode, alphaMode);
            glUniform1f(U.AlphaCut, s.AlphaCut);
            glUniform1f(U.ColorScale, kVertexLightScale);
            glUniform1i(U.TwoSided, !s.Cull);
            glUniform4fv(U.MatAmbient, 1, &m.Front.Ambient.x);
            glUniform4fv(U.MatDiffuse, 1, &m.Front.Diffuse.x);
            glUniform4fv(U.MatEmission, 1, &m.Front.Emission.x);
            mat = s.Mat;
            last = s;
            first = false;
        }
        if (it.Arrays)
            glDrawArrays(it.Mode, static_cast<GLint>(it.First), static_cast<GLsizei>(it.Count));
        else
            glDrawElements(it.Mode, static_cast<GLsizei>(it.Count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(std::uintptr_t{it.First} * sizeof(std::uint32_t)));
        ++Stats.DrawCalls;
    }
    // Leaves GL with fill mode, counter-clockwise front faces, no blending and depth writes on,
    // for the next list or the host.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void Renderer::Render(scene::Scene& sc, scene::SceneViewer& viewer)
{
    State& s = *F;
    ++s.Frame;
    // The extension is checked only once, on the first frame, while the context is current.
    if (s.Frame == 1)
        s.Anisotropic = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    s.Stats = {};
    s.Matrices.clear();
    s.Opaque.clear();
    s.Blended.clear();
    s.SpriteVertices.clear();
    s.Skies.clear();
    s.Lights.clear();

    // Sizes are clamped to at least 1x1, so a viewer of zero size still gets a valid viewport and
    // projection.
    const int w = std::max(viewer.Width(), 1), h = std::max(viewer.Height(), 1);
    glViewport(0, 0, w, h);
    // A host may leave any state behind: start from a known one.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const TColorVector& bg = viewer.BackgroundColor();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    s.Camera = viewer.GetCamera();
    // Without a camera, the frame is only cleared: nothing is collected or drawn.
    if (s.Camera) {
        s.ViewProjection = geom::Multiply(s.Camera->ViewMatrix(), s.Camera->ProjectionMatrix(w, h));
        s.View = Frustum(s.ViewProjection);
        s.Eye = s.Camera->AbsolutePosition();
        s.ViewDir = s.Camera->AbsoluteViewDirection();
        s.ViewUp = s.Camera->AbsoluteViewUp();
        s.ViewRight = s.Camera->AbsoluteViewRight();
        s.Far = s.Camera->DepthOfView();

        // Both the object tree and the camera tree are walked, so nodes under cameras are drawn
        // and lit too.
        for (scene::BaseSceneObject* root : {sc.Objects(), sc.Cameras()})
            if (root)
                s.Traverse(*root, TMatrix(1.0f), false, false, 0);

        // Lights are gathered before any Use, because Use sends the frame's lights once per
        // program.
        s.GatherLights();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        s.DrawSkies();

        // Sprite items are created with a Vao of 0. Once the stream holds this frame's vertices,
        // each of them is given the stream's VAO.
        if (!s.SpriteVertices.empty()) {
            s.SpriteStream.Fill(s.SpriteVertices);
            for (std::vector<Item>* list : {&s.Opaque, &s.Blended})
                for (Item& it : *list)
                    if (it.Arrays)
                        it.Vao = s.SpriteStream.Vao();
        }
        // Opaque by program and textures (switching programs costs a software rasteriser
        // dearly), then from near to far so that hidden fragments fail the depth test
        // before shading; see-through from far to near.
        std::sort(s.Opaque.begin(), s.Opaque.end(), [](const Item& a, const Item& b) {
            if (a.S.Key() != b.S.Key())
                return a.S.Key() < b.S.Key();
            if (a.S.Texture != b.S.Texture)
                return a.S.Texture < b.S.Texture;
            if (a.S.Lightmap != b.S.Lightmap)
                return a.S.Lightmap < b.S.Lightmap;
            return a.Depth < b.Depth;
        });
        // stable_sort keeps collection order among items at equal depth.
        std::stable_sort(s.Blended.begin(), s.Blended.end(),
                         [](const Item& a, const Item& b) { return a.Depth > b.Depth; });
        s.DrawItems(s.Opaque);
        s.DrawItems(s.Blended);
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_CULL_FACE);
    }

    // Forget what has not been drawn for a long time (nodes that are gone, mostly).
    if (s.Frame % kKeepUnusedFrames == 0) {
        const std::uint64_t horizon = s.Frame - kKeepUnusedFrames;
        for (auto it = s.Nodes.begin(); it != s.Nodes.end();)
            it = it->second.LastUsed < horizon ? s.Nodes.erase(it) : std::next(it);
        // The texture cache is swept against the same horizon.
        s.Textures.Sweep(horizon);
    }
    // The stats are kept so that LastFrame can report them until the next Render.
    s.Last = s.Stats;
    viewer.FrameRendered();
}

} // namespace render
