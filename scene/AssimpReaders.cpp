/*
 * Reads 3D Studio meshes and Quake 2, Quake 3, Doom 3 and SMD actors with assimp. An actor file is
 * first checked by the Check functions, whose BadFile becomes EReadError; assimp then reads it,
 * AddMaterials adds library materials, CollectNodes turns mesh-carrying nodes into mesh objects,
 * FindSkeleton picks bone nodes, ReadAnimations samples a pose per key time, and MatchBones with
 * Reorder put poses in the actor's bone order. A 3DS file is first walked by Inspect3ds for object
 * names and, with a keyframer, a copy without it; Collect3ds builds the mesh objects. The Register
 * functions map extensions to these readers.
 */
#include "AssimpReaders.h"

#include "Actor.h"
#include "FileBytes.h"
#include "FreeForm.h"
#include "ImageFiles.h"
#include "MaterialLibrary.h"
#include "Rtl.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>

namespace scene {

namespace {

// Whatever the format, faces become triangles sharing their identical vertices, and
// smooth normals are made where the file has none. FlipUVs: assimp puts (0, 0) at the
// bottom-left of the picture (it flips the coordinates of Quake and Doom models to get
// there); the scene's pictures and levels put it at the top-left.
constexpr unsigned kPostProcess = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                  aiProcess_GenSmoothNormals | aiProcess_FlipUVs | aiProcess_ValidateDataStructure;

// The name assimp gives the material of 3DS faces that have none.
constexpr const char* k3dsDefaultMaterial = "%%%DEFAULT";

void Configure(Assimp::Importer& importer)
{
    // Frame 0 is imported as the geometry of formats that store a mesh per frame.
    importer.SetPropertyInteger(AI_CONFIG_IMPORT_GLOBAL_KEYFRAME, 0);
    // Only the file asked for: no .md5anim of the same name, no animation list beside an
    // .smd, no other parts of a Quake 3 player beside an .md3.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_MD5_NO_ANIM_AUTOLOAD, true);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_SMD_LOAD_ANIMATION_LIST, false);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_MD3_HANDLE_MULTIPART, false);
    // An animation file stays without geometry rather than getting a made-up bone mesh.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
}

[[noreturn]] void RaiseImportError(const std::string& fileName, const char* kind, const std::string& why)
{
    // Every reading failure leaves as EReadError naming the format's kind, the file and the
    // reason.
    throw EReadError(Format("Cannot read the %s file \"%s\": %s", kind, fileName.c_str(), why.c_str()));
}

const aiScene* Checked(const aiScene* scene, Assimp::Importer& importer, const std::string& fileName, const char* kind)
{
    // A null scene, or one without a root node, counts as failure; assimp's error string gives the
    // reason.
    if (!scene || !scene->mRootNode)
        RaiseImportError(fileName, kind, importer.GetErrorString());
    return scene;
}

// The file name without folder or extension: "models/ogre.md2" gives "ogre".
std::string BaseName(const std::string& fileName) { return std::filesystem::path(fileName).stem().string(); }

// Uses the stored length, so the text keeps any zero bytes inside it.
std::string AiText(const aiString& s) { return std::string(s.C_Str(), s.length); }

// assimp names the nodes it makes up itself in angle brackets ("<MD5_Hierarchy>").
bool IsMadeUpNode(const aiNode* node)
{
    const std::string name = AiText(node->mName);
    return name.size() >= 2 && name.front() == '<' && name.back() == '>';
}

// assimp puts its conversion to a y-up frame into the scene root's transform (and into
// nothing else, for the formats read here): every geometry transform stops below it.
aiMatrix4x4 TransformBelowRoot(const aiNode* node, const aiNode* root)
{
    // Multiplies transforms from the node up to, but without, the root, each parent on the left:
    // for root, A, B, node B gets A's transform times B's. The root itself gives the identity.
    aiMatrix4x4 m;
    for (const aiNode* n = node; n && n != root; n = n->mParent)
        m = n->mTransformation * m;
    return m;
}

// ---------------------------------------------------------------------------------------
// Materials

std::string TextureOf(const aiMaterial& m)
{
    aiString path;
    // Only the first diffuse texture counts; none gives an empty name.
    if (m.GetTextureCount(aiTextureType_DIFFUSE) == 0 || m.GetTexture(aiTextureType_DIFFUSE, 0, &path) != AI_SUCCESS)
        return {};
    return AiText(path);
}

// The picture, looked up through the library's search path and then beside the model.
// Quake names often leave the extension out or give another one than the file has.
void LoadTexture(MaterialLibrary& lib, MaterialTexture& tex, const std::string& name, const std::string& modelFile)
{
    // The name is recorded first, so a picture not found leaves the texture with its name and
    // otherwise untouched.
    tex.FileName = name;
    if (name.empty() || name.front() == '*') // an embedded picture: none of these formats has one
        return;
    const std::filesystem::path given(name);
    // Candidates are the name, then the name with each of the three extensions, without repeats:
    // "skin.pcx" gives skin.pcx, skin.tga, skin.jpg, skin.png; "skin.tga" gives skin.tga,
    // skin.jpg, skin.png.
    std::vector<std::string> candidates{name};
    for (const char* ext : {".tga", ".jpg", ".png"}) {
        const std::string c = std::filesystem::path(given).replace_extension(ext).string();
        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end())
            candidates.push_back(c);
    }
    const std::filesystem::path modelDir = std::filesystem::path(modelFile).parent_path();
    // The first candidate found wins: the library's search path first, then the model's folder for
    // relative names only. The error_code form keeps is_regular_file from throwing on a path it
    // cannot inspect.
    for (const std::string& candidate : candidates) {
        std::string found = lib.LocateTextureFile(candidate);
        if (found.empty() && !modelDir.empty() && !std::filesystem::path(candidate).is_absolute()) {
            std::error_code ec;
            const std::filesystem::path beside = modelDir / candidate;
            if (std::filesystem::is_regular_file(beside, ec))
                found = beside.string();
        }
        if (found.empty())
            continue;
        // FileName becomes the candidate that was found, not the name the file gave.
        tex.FileName = candidate;
        tex.Picture = LoadImageFile(found);
        tex.Enabled = true;
        return;
    }
}

// The names of the file's materials (empty for faces without one). When the target uses
// mesh materials and has a library, one library material is added per file material,
// even when the library already has that name: the owner tags exactly what a load added.
// namedByTexture: formats that name a picture per surface rather than a material.
std::vector<std::string> AddMaterials(const aiScene& scene, const FreeForm& target, const std::string& fileName,
                                      bool namedByTexture)
{
    // One name per file material, index for index, so faces find theirs by mMaterialIndex; the 3DS
    // default material's entry stays empty.
    std::vector<std::string> out(scene.mNumMaterials);
    // Without mesh materials or a library, names are still made but no library material is added.
    MaterialLibrary* lib = target.UseMeshMaterials() ? target.GetMaterialLibrary() : nullptr;
    std::set<std::string> done;
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        const aiMaterial& m = *scene.mMaterials[i];
        const std::string texture = TextureOf(m);
        aiString aiName;
        std::string name = m.Get(AI_MATKEY_NAME, aiName) == AI_SUCCESS ? AiText(aiName) : std::string();
        if (name == k3dsDefaultMaterial)
            continue;
        // Example of the fallback: material index 2 of ogre.md2, with no name and no texture, is
        // called ogre_2.
        if (namedByTexture && !texture.empty())
            name = texture;
        if (name.empty())
            name = BaseName(fileName) + "_" + std::to_string(i);
        out[i] = name;
        // done keeps one library material per name within this load, so two file materials ending
        // with one name, such as two surfaces showing one picture, share it.
        if (!lib || !done.insert(name).second)
            continue;
        LibMaterial& lm = *lib->AddNew(name);
        Material& mat = lm.GetMaterial();
        aiColor4D diffuse;
        // Diffuse alpha is set to 1, then taken from the opacity, clamped to [0, 1], when the file
        // gives one; the back face copies the front.
        if (m.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS)
            mat.Front.Diffuse = TColorVector(diffuse.r, diffuse.g, diffuse.b, 1.0f);
        float opacity = 1.0f;
        if (m.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS)
            mat.Front.Diffuse.a = std::clamp(opacity, 0.0f, 1.0f);
        mat.Back = mat.Front;
        LoadTexture(*lib, mat.Texture, texture, fileName);
        lm.NotifyChange();
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Geometry

// Appends an assimp mesh, placed by transform, to a mesh object: its triangles become
// (or join) the face group of its material.
void AppendMesh(MeshObject& obj, const aiMesh& mesh, const aiMatrix4x4& transform, const std::string& materialName)
{
    // Indices of appended faces are offset by the vertices already present: with 100 vertices
    // held, a face naming vertex 3 stores 103.
    const std::size_t base = obj.Vertices.size();
    const bool move = !transform.IsIdentity();
    // Normals use the inverse transpose of the transform's 3x3 part so they stay perpendicular
    // under non-uniform scaling; they are renormalised afterwards.
    aiMatrix3x3 normalMatrix(transform);
    normalMatrix.Inverse().Transpose();

    // Every per-vertex array stays either empty or one per vertex.
    const bool hasTexCoords = mesh.HasTextureCoords(0);
    // When this mesh brings texture coordinates and earlier ones did not, the earlier vertices get
    // (0, 0) first.
    if (hasTexCoords && obj.TexCoords.size() < base)
        obj.TexCoords.resize(base, TTexPoint(0.0f));
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiVector3D p = move ? transform * mesh.mVertices[v] : mesh.mVertices[v];
        obj.Vertices.emplace_back(p.x, p.y, p.z);
        // A vertex without a normal gets the zero vector, so Normals keeps one entry per vertex.
        aiVector3D n = mesh.HasNormals() ? mesh.mNormals[v] : aiVector3D();
        if (move && mesh.HasNormals())
            n = (normalMatrix * n).NormalizeSafe();
        obj.Normals.emplace_back(n.x, n.y, n.z);
        if (hasTexCoords)
            obj.TexCoords.emplace_back(mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y);
    }
    // When earlier meshes had texture coordinates and this one has none, its vertices are padded
    // with (0, 0).
    if (!hasTexCoords && !obj.TexCoords.empty())
        obj.TexCoords.resize(obj.Vertices.size(), TTexPoint(0.0f));

    // Meshes of one material share one face group, so the triangles of an object split by assimp
    // end up together.
    auto group = std::find_if(obj.FaceGroups.begin(), obj.FaceGroups.end(),
                              [&](const FaceGroup& g) { return g.MaterialName == materialName; });
    FaceGroup& g = group != obj.FaceGroups.end() ? *group : obj.AddFaceGroup(materialName);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) // points and lines have no place in a mesh of triangles
            continue;
        for (unsigned k = 0; k < 3; ++k)
            g.VertexIndices.push_back(static_cast<std::uint32_t>(base + face.mIndices[k]));
    }
}

// ---------------------------------------------------------------------------------------
// 3D Studio

struct Chunk {
    std::uint16_t Id = 0;
    // Begin is where the 6-byte header starts and End is one past the chunk's last byte; a chunk's
    // length counts its header.
    std::size_t Begin = 0; // of the header
    std::size_t End = 0;
};

constexpr std::uint16_t kMain3ds = 0x4D4D;
constexpr std::uint16_t kMainPrj = 0xC23D;
constexpr std::uint16_t kEdit = 0x3D3D;
constexpr std::uint16_t kObject = 0x4000;
constexpr std::uint16_t kTriMesh = 0x4100;
constexpr std::uint16_t kKeyframer = 0xB000;

// Little-endian reads with no bounds check; callers keep the bytes read inside b. Bytes 0x34, 0x12
// give 0x1234.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

// The chunks that exactly tile [from, to); nothing when one does not fit.
std::optional<std::vector<Chunk>> Children(std::span<const std::uint8_t> b, std::size_t from, std::size_t to)
{
    // Each chunk's length comes from its header and must be at least 6 and fit what is left.
    // Example: over [6, 50), lengths 20 and 24 give chunks [6, 26) and [26, 50); a second length
    // of 30 gives nothing. A tail under 6 bytes also gives nothing.
    std::vector<Chunk> out;
    while (from < to) {
        if (to - from < 6)
            return std::nullopt;
        const std::uint32_t length = U32(b, from + 2);
        if (length < 6 || length > to - from)
            return std::nullopt;
        out.push_back(Chunk{U16(b, from), from, from + length});
        from += length;
    }
    return out;
}

// What the reader needs of a 3DS file beside what assimp gives: the names of the objects
// that hold a triangle mesh, in file order (assimp names its meshes by that order only),
// and the file without its keyframer section.
//
// With a keyframer, assimp moves each object's vertices by the inverse of the object's
// local matrix (mirroring x when that matrix mirrors) and places the object by the
// keyframer's first key, which need not be where the file's vertices are. Without one, it
// leaves the vertices as the file stores them. So the keyframer goes before assimp reads.
struct Layout3ds {
    std::vector<std::string> ObjectNames;
    std::vector<std::uint8_t> Stripped; // empty: give assimp the file as it is
};

Layout3ds Inspect3ds(std::span<const std::uint8_t> b)
{
    // Any doubt about the chunk tree gives an empty layout: no names, so Collect3ds falls back to
    // node names, and no stripping, so assimp reads the file as it is.
    Layout3ds layout;
    if (b.size() < 6)
        return layout;
    const std::uint16_t mainId = U16(b, 0);
    // The main chunk may end before the file does; bytes after it are not inspected and are left
    // out of a stripped copy.
    const std::size_t mainEnd = U32(b, 2);
    // A damaged frame is left to assimp to report in its own words.
    if ((mainId != kMain3ds && mainId != kMainPrj) || mainEnd < 6 || mainEnd > b.size())
        return layout;
    const auto top = Children(b, 6, mainEnd);
    if (!top)
        return layout;
    bool hasKeyframer = false;
    for (const Chunk& c : *top) {
        if (c.Id == kKeyframer)
            hasKeyframer = true;
        if (c.Id != kEdit)
            continue;
        // Only objects in editor chunks are looked at; each object starts with a zero-terminated
        // name followed by its own chunks.
        const auto objects = Children(b, c.Begin + 6, c.End);
        if (!objects)
            return Layout3ds{};
        for (const Chunk& o : *objects) {
            if (o.Id != kObject)
                continue;
            const auto nameBegin = b.begin() + static_cast<std::ptrdiff_t>(o.Begin + 6);
            const auto nameEnd = std::find(nameBegin, b.begin() + static_cast<std::ptrdiff_t>(o.End), 0);
            // A name running to the object's end has no terminator and spoils the layout.
            if (nameEnd == b.begin() + static_cast<std::ptrdiff_t>(o.End))
                return Layout3ds{};
            const std::size_t after = static_cast<std::size_t>(nameEnd - b.begin()) + 1;
            const auto parts = Children(b, after, o.End);
            if (!parts)
                return Layout3ds{};
            // Objects without a triangle-mesh chunk are not counted, so names line up with
            // assimp's numbering of mesh objects.
            if (std::any_of(parts->begin(), parts->end(), [](const Chunk& p) { return p.Id == kTriMesh; }))
                layout.ObjectNames.emplace_back(nameBegin, nameEnd);
        }
    }
    // The copy keeps the 6-byte main header and every top-level chunk except the keyframer, in
    // order, then rewrites the header's length little-endian. Example: a 1000-byte file with a
    // 300-byte keyframer gives a 700-byte copy declaring 700.
    if (hasKeyframer) {
        std::vector<std::uint8_t>& s = layout.Stripped;
        s.assign(b.begin(), b.begin() + 6);
        for (const Chunk& c : *top)
            if (c.Id != kKeyframer)
                s.insert(s.end(), b.begin() + static_cast<std::ptrdiff_t>(c.Begin),
                         b.begin() + static_cast<std::ptrdiff_t>(c.End));
        const auto length = static_cast<std::uint32_t>(s.size());
        for (int i = 0; i < 4; ++i)
            s[2 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    return layout;
}

// assimp names a 3DS mesh by the position of its object among the file's mesh objects.
std::optional<std::size_t> ObjectIndex(const aiMesh& mesh)
{
    // Only a name made wholly of decimal digits counts: "3" gives 3, while "3a" or an empty name
    // gives nothing.
    const std::string name = AiText(mesh.mName);
    std::size_t index = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (ec != std::errc() || end != name.data() + name.size() || name.empty())
        return std::nullopt;
    return index;
}

void Collect3ds(const aiScene& scene, const aiNode& node, const Layout3ds& layout,
                const std::vector<std::string>& materials, MeshObjectList& out,
                std::map<std::string, MeshObject*>& objects)
{
    const aiMatrix4x4 transform = TransformBelowRoot(&node, scene.mRootNode);
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[i]];
        const std::optional<std::size_t> index = ObjectIndex(mesh);
        std::string name;
        // The name comes from the layout when the index fits it, else from the node unless assimp
        // made the node up; otherwise the object stays unnamed.
        if (index && *index < layout.ObjectNames.size())
            name = layout.ObjectNames[*index];
        else if (!IsMadeUpNode(&node))
            name = AiText(node.mName);
        // One mesh object per 3DS object, whatever number of meshes assimp split it into.
        const std::string key = index ? "#" + std::to_string(*index) : "node:" + AiText(node.mName);
        // objects is shared through the recursion, so every mesh of a numbered object joins one
        // mesh object however many nodes or materials split it; meshes without a number share one
        // per node name.
        MeshObject*& obj = objects[key];
        if (!obj)
            obj = out.AddNew(name);
        AppendMesh(*obj, mesh, transform, materials[mesh.mMaterialIndex]);
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
        Collect3ds(scene, *node.mChildren[c], layout, materials, out, objects);
}

// ---------------------------------------------------------------------------------------
// Actors

bool IsAnimationOnly(const aiScene& scene)
{
    // A scene assimp marks incomplete, or one without meshes, is an animation file; Configure
    // keeps assimp from inventing skeleton geometry for it.
    return (scene.mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene.mNumMeshes == 0;
}

void CollectNodes(const aiScene& scene, const aiNode& node, const std::vector<std::string>& materials,
                  const std::string& fileName, MeshObjectList& out)
{
    // Each node with meshes becomes one mesh object, named by the node or, for an unnamed or
    // made-up node, by the file's base name; its meshes are appended with the node's transform
    // below the root.
    if (node.mNumMeshes > 0) {
        const std::string name =
            IsMadeUpNode(&node) || node.mName.length == 0 ? BaseName(fileName) : AiText(node.mName);
        MeshObject& obj = *out.AddNew(name);
        const aiMatrix4x4 transform = TransformBelowRoot(&node, scene.mRootNode);
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            const aiMesh& mesh = *scene.mMeshes[node.mMeshes[i]];
            AppendMesh(obj, mesh, transform, materials[mesh.mMaterialIndex]);
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
        CollectNodes(scene, *node.mChildren[c], materials, fileName, out);
}

struct SkeletonNode {
    const aiNode* Node = nullptr;
    int Parent = -1;
};

bool HasMeshes(const aiScene& scene, const aiNode* node)
{
    // In an animation-only scene no node counts as carrying geometry.
    return node->mNumMeshes > 0 && !IsAnimationOnly(scene);
}

// The nodes that are bones: those the meshes' bones or the animations' channels name,
// the nodes below them, and the nodes above them up to the first one that carries
// geometry or that assimp made up (a joint no vertex hangs on is still a joint).
std::vector<SkeletonNode> FindSkeleton(const aiScene& scene)
{
    // Bone names come from the meshes' bone lists, except in animation-only scenes, and from every
    // animation channel.
    std::set<std::string> named;
    for (unsigned m = 0; m < scene.mNumMeshes && !IsAnimationOnly(scene); ++m)
        for (unsigned b = 0; b < scene.mMeshes[m]->mNumBones; ++b)
            named.insert(AiText(scene.mMeshes[m]->mBones[b]->mName));
    for (unsigned a = 0; a < scene.mNumAnimations; ++a)
        for (unsigned c = 0; c < scene.mAnimations[a]->mNumChannels; ++c)
            named.insert(AiText(scene.mAnimations[a]->mChannels[c]->mNodeName));

    std::set<const aiNode*> bones;
    // Below a named node, everything without geometry.
    std::function<void(const aiNode*, bool)> down = [&](const aiNode* n, bool underBone) {
        const bool isNamed = named.count(AiText(n->mName)) > 0;
        if (isNamed || (underBone && !HasMeshes(scene, n)))
            bones.insert(n);
        for (unsigned c = 0; c < n->mNumChildren; ++c)
            down(n->mChildren[c], isNamed || (underBone && bones.count(n) > 0));
    };
    // The upward pass walks a copy of the set, since it inserts into the set itself; from each
    // bone it climbs until the root, a node with meshes or a made-up node.
    down(scene.mRootNode, false);
    // Above them, the unnamed joints.
    for (const aiNode* n : std::vector<const aiNode*>(bones.begin(), bones.end()))
        for (const aiNode* p = n->mParent; p && p != scene.mRootNode && !HasMeshes(scene, p) && !IsMadeUpNode(p);
             p = p->mParent)
            bones.insert(p);

    // Parents before children, in the file's order.
    std::vector<SkeletonNode> out;
    // Pre-order walk in child order, so a parent is always listed before its children; each bone
    // records the index of its nearest bone ancestor, or -1. Example: root, A, x, B with A and B
    // bones and x carrying meshes gives A (parent -1) then B (parent 0).
    std::function<void(const aiNode*, int)> order = [&](const aiNode* n, int parent) {
        int self = parent;
        if (bones.count(n)) {
            self = static_cast<int>(out.size());
            out.push_back(SkeletonNode{n, parent});
        }
        for (unsigned c = 0; c < n->mNumChildren; ++c)
            order(n->mChildren[c], self);
    };
    order(scene.mRootNode, -1);
    return out;
}

template <class Key>
std::size_t KeyAt(const Key* keys, unsigned count, double time)
{
    // Index of the last key whose time is at most time, or 0 before the first key. Keys at 0, 10
    // and 20: time 15 gives 1, time 25 gives 2, time -5 gives 0.
    std::size_t k = 0;
    while (k + 1 < count && keys[k + 1].mTime <= time)
        ++k;
    return k;
}

aiVector3D PositionAt(const aiNodeAnim& ch, double time, const aiVector3D& fallback)
{
    if (ch.mNumPositionKeys == 0)
        return fallback;
    const std::size_t k = KeyAt(ch.mPositionKeys, ch.mNumPositionKeys, time);
    const aiVectorKey& a = ch.mPositionKeys[k];
    // At the last key, or at or before key k, the key's value is used as is; otherwise KeyAt
    // guarantees a.mTime < time < b.mTime, so the divisor is never zero. Example: keys (0,
    // (0,0,0)) and (10, (10,0,0)) at time 5 give (5, 0, 0).
    if (k + 1 >= ch.mNumPositionKeys || time <= a.mTime)
        return a.mValue;
    const aiVectorKey& b = ch.mPositionKeys[k + 1];
    const auto t = static_cast<ai_real>((time - a.mTime) / (b.mTime - a.mTime));
    return a.mValue + (b.mValue - a.mValue) * t;
}

aiQuaternion RotationAt(const aiNodeAnim& ch, double time, const aiQuaternion& fallback)
{
    if (ch.mNumRotationKeys == 0)
        return fallback;
    const std::size_t k = KeyAt(ch.mRotationKeys, ch.mNumRotationKeys, time);
    const aiQuatKey& a = ch.mRotationKeys[k];
    if (k + 1 >= ch.mNumRotationKeys || time <= a.mTime)
        return a.mValue;
    const aiQuatKey& b = ch.mRotationKeys[k + 1];
    // Rotations are blended with assimp's quaternion interpolation between the two keys, then
    // normalised.
    aiQuaternion q;
    aiQuaternion::Interpolate(q, a.mValue, b.mValue, static_cast<ai_real>((time - a.mTime) / (b.mTime - a.mTime)));
    return q.Normalize();
}

aiVector3D ScalingAt(const aiNodeAnim& ch, double time, const aiVector3D& fallback)
{
    if (ch.mNumScalingKeys == 0)
        return fallback;
    // Scaling steps from key to key without blending.
    return ch.mScalingKeys[KeyAt(ch.mScalingKeys, ch.mNumScalingKeys, time)].mValue;
}

// A node's own transform at a time of an animation (its bind transform without a channel).
aiMatrix4x4 LocalAt(const aiNode* node, const aiNodeAnim* channel, double time)
{
    // Without a channel the node keeps its bind transform; with one, each of scaling, rotation and
    // position comes from its keys when it has any and from the decomposed bind transform when it
    // has none.
    if (!channel)
        return node->mTransformation;
    aiVector3D scaling, position;
    aiQuaternion rotation;
    node->mTransformation.Decompose(scaling, rotation, position);
    return aiMatrix4x4(ScalingAt(*channel, time, scaling), RotationAt(*channel, time, rotation),
                       PositionAt(*channel, time, position));
}

// Each bone's pose relative to its parent bone at one time; the nodes between a bone and
// its parent bone add their transforms, the scene root its conversion only when it is a bone.
std::vector<BonePose> PoseAt(const aiScene& scene, const std::vector<SkeletonNode>& skeleton,
                             const std::map<const aiNode*, const aiNodeAnim*>& channels, double time)
{
    std::vector<BonePose> poses;
    poses.reserve(skeleton.size());
    for (const SkeletonNode& s : skeleton) {
        const auto local = [&](const aiNode* n) {
            const auto it = channels.find(n);
            return LocalAt(n, it == channels.end() ? nullptr : it->second, time);
        };
        // The bone's transform is multiplied by each ancestor's at the same time, up to its parent
        // bone or, for a top bone, the scene root, which is left out; decomposing the product
        // keeps position and rotation and drops scaling.
        aiMatrix4x4 m = local(s.Node);
        const aiNode* stop = s.Parent >= 0 ? skeleton[static_cast<std::size_t>(s.Parent)].Node : scene.mRootNode;
        for (const aiNode* p = s.Node->mParent; p && p != stop; p = p->mParent)
            m = local(p) * m;
        aiVector3D scaling, position;
        aiQuaternion rotation;
        m.Decompose(scaling, rotation, position);
        BonePose pose;
        pose.Position = TAffineVector(position.x, position.y, position.z);
        pose.Rotation = TVector(rotation.x, rotation.y, rotation.z, rotation.w);
        poses.push_back(pose);
    }
    return poses;
}

void ReadAnimations(const aiScene& scene, const std::vector<SkeletonNode>& skeleton, const std::string& fileName,
                    ActorData& data)
{
    std::map<std::string, const aiNode*> byName;
    for (const SkeletonNode& s : skeleton)
        byName.emplace(AiText(s.Node->mName), s.Node);
    for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
        const aiAnimation& anim = *scene.mAnimations[a];
        std::map<const aiNode*, const aiNodeAnim*> channels;
        std::set<double> times;
        for (unsigned c = 0; c < anim.mNumChannels; ++c) {
            const aiNodeAnim& ch = *anim.mChannels[c];
            const auto node = byName.find(AiText(ch.mNodeName));
            if (node == byName.end())
                continue;
            channels.emplace(node->second, &ch);
            // Only position and rotation key times make frames; a time in several channels gives
            // one frame, and the set keeps them in increasing order. An animation with no such key
            // is dropped.
            for (unsigned k = 0; k < ch.mNumPositionKeys; ++k)
                times.insert(ch.mPositionKeys[k].mTime);
            for (unsigned k = 0; k < ch.mNumRotationKeys; ++k)
                times.insert(ch.mRotationKeys[k].mTime);
        }
        if (times.empty())
            continue;
        ActorAnimation out;
        out.Name = AiText(anim.mName);
        // Unnamed animations take the file's base name, later ones with the count so far: ogre,
        // then ogre_1 for the second, ogre_2 for the third.
        if (out.Name.empty())
            out.Name = data.Animations.empty() ? BaseName(fileName)
                                                : BaseName(fileName) + "_" + std::to_string(data.Animations.size());
        // Frames are numbered within data: an animation read after one of 3 frames starts at frame
        // 3, and its frames are named after it with their index, such as walk_0.
        out.StartFrame = static_cast<int>(data.Frames.size());
        int index = 0;
        // Frames follow key times, not a fixed rate: keys at 0, 4 and 10 ticks give three frames.
        for (double t : times) {
            ActorFrame frame;
            frame.Name = out.Name + "_" + std::to_string(index++);
            frame.Bones = PoseAt(scene, skeleton, channels, t);
            data.Frames.push_back(std::move(frame));
        }
        out.EndFrame = static_cast<int>(data.Frames.size()) - 1;
        data.Animations.push_back(std::move(out));
    }
}

[[noreturn]] void RaiseMisfit(const std::string& fileName, const std::string& what)
{
    // Raised when an animation file's skeleton cannot be matched to the model's.
    throw EReadError(Format("The skeleton of \"%s\" does not fit the model's: %s", fileName.c_str(), what.c_str()));
}

// The position of each of the model's bones in the file's skeleton, or why there is none.
std::vector<std::size_t> MatchBones(const std::vector<Bone>& model, const std::vector<Bone>& file,
                                    std::string& why)
{
    // Counts must match, then each model bone must find a file bone of its name hanging from a
    // bone of the same name, or both from nothing. The result gives, per model bone, the file
    // bone's index: model [a, b] against file [b, a] gives [1, 0]. On failure it is empty and why
    // is set.
    if (model.size() != file.size()) {
        why = Format("it has %zu bones where the model has %zu", file.size(), model.size());
        return {};
    }
    const auto parentName = [](const std::vector<Bone>& bones, const Bone& b) {
        return b.Parent >= 0 && static_cast<std::size_t>(b.Parent) < bones.size()
                   ? bones[static_cast<std::size_t>(b.Parent)].Name
                   : std::string();
    };
    std::vector<std::size_t> map;
    for (const Bone& b : model) {
        // The first file bone of the name is taken.
        const auto it = std::find_if(file.begin(), file.end(), [&](const Bone& f) { return f.Name == b.Name; });
        if (it == file.end()) {
            why = Format("the bone \"%s\" is missing", b.Name.c_str());
            return {};
        }
        const std::string expected = parentName(model, b);
        const std::string actual = parentName(file, *it);
        if ((b.Parent < 0) != (it->Parent < 0) || expected != actual) {
            why = Format("the bone \"%s\" hangs from \"%s\" where the model's hangs from \"%s\"", b.Name.c_str(),
                         it->Parent < 0 ? "(nothing)" : actual.c_str(), b.Parent < 0 ? "(nothing)" : expected.c_str());
            return {};
        }
        map.push_back(static_cast<std::size_t>(it - file.begin()));
    }
    return map;
}

// Gives data's skeleton and poses in the model's bone order.
void Reorder(ActorData& data, const std::vector<Bone>& model, const std::vector<std::size_t>& map)
{
    // Each frame's poses are rearranged by the map, so pose i belongs to the model's bone i; the
    // model's skeleton, parents included, replaces the file's.
    for (ActorFrame& f : data.Frames) {
        std::vector<BonePose> poses(map.size());
        for (std::size_t i = 0; i < map.size(); ++i)
            poses[i] = f.Bones[map[i]];
        f.Bones = std::move(poses);
    }
    data.Skeleton = model;
}

// ---------------------------------------------------------------------------------------
// Checks made before assimp reads an actor file. Its loaders trust the counts, offsets
// and indices a file gives: a damaged file can make them read outside their buffers, loop
// for ever or ask for gigabytes. So what they rely on is verified here first, and a file
// that fails is refused with the reason.

struct BadFile {
    std::string What;
};

// BadFile carries only the reason; CheckActorFile turns it into EReadError with the file's name
// and kind.
[[noreturn]] void Bad(std::string what) { throw BadFile{std::move(what)}; }

std::int64_t I32(std::span<const std::uint8_t> b, std::size_t at)
{
    // A signed 32-bit value widened to 64 bits, so a stored -1 stays -1 and later sums cannot
    // overflow.
    return static_cast<std::int32_t>(U32(b, at));
}

// A count of items of the given size at an offset, all inside [0, limit).
void CheckRange(std::int64_t offset, std::int64_t count, std::int64_t itemSize, std::int64_t limit, const char* what)
{
    // Tested by division, so no product of huge counts and sizes can overflow; an itemSize under 1
    // counts as 1. Example: limit 1000, offset 900, 12-byte items: at most 8 fit.
    if (count < 0 || offset < 0 || offset > limit || count > (limit - offset) / std::max<std::int64_t>(itemSize, 1))
        Bad(Format("the %s (%lld of %lld bytes at %lld) lie outside the file of %lld bytes", what,
                   static_cast<long long>(count), static_cast<long long>(itemSize), static_cast<long long>(offset),
                   static_cast<long long>(limit)));
}

void CheckMd2(std::span<const std::uint8_t> b)
{
    const auto size = static_cast<std::int64_t>(b.size());
    // Every header field read below lies within these first 68 bytes.
    if (size < 68)
        Bad("the file is shorter than a Quake 2 model's header");
    if (std::memcmp(b.data(), "IDP2", 4) != 0)
        Bad("it does not start with \"IDP2\"");
    const std::int64_t frameSize = I32(b, 16), skins = I32(b, 20), vertices = I32(b, 24), texCoords = I32(b, 28),
                       triangles = I32(b, 32), glCommands = I32(b, 36), frames = I32(b, 40);
    if (frames < 1)
        Bad("it has no frame");
    if (vertices < 0 || frameSize < 40 + 4 * vertices)
        Bad(Format("a frame of %lld bytes cannot hold %lld vertices", static_cast<long long>(frameSize),
                   static_cast<long long>(vertices)));
    // The five tables must lie wholly in the file, each with its own item size.
    CheckRange(I32(b, 44), skins, 64, size, "skins");
    CheckRange(I32(b, 48), texCoords, 4, size, "texture coordinates");
    CheckRange(I32(b, 52), triangles, 12, size, "triangles");
    CheckRange(I32(b, 56), frames, frameSize, size, "frames");
    CheckRange(I32(b, 60), glCommands, 4, size, "drawing commands");
    // Each 12-byte triangle holds three 16-bit vertex indices followed by three 16-bit texture
    // coordinate indices; each must be below its count. The table was range-checked just above, so
    // these reads stay inside b.
    for (std::int64_t t = 0; t < triangles; ++t) {
        const auto at = static_cast<std::size_t>(I32(b, 52) + 12 * t);
        for (std::size_t k = 0; k < 3; ++k) {
            if (U16(b, at + 2 * k) >= vertices)
                Bad(Format("triangle %lld names vertex %u of %lld", static_cast<long long>(t), U16(b, at + 2 * k),
                           static_cast<long long>(vertices)));
            if (U16(b, at + 6 + 2 * k) >= texCoords)
                Bad(Format("triangle %lld names texture coordinate %u of %lld", static_cast<long long>(t),
                           U16(b, at + 6 + 2 * k), static_cast<long long>(texCoords)));
        }
    }
}

void CheckMd3(std::span<const std::uint8_t> b)
{
    const auto size = static_cast<std::int64_t>(b.size());
    // The header fields read here lie within its first 108 bytes.
    if (size < 108)
        Bad("the file is shorter than a Quake 3 model's header");
    if (std::memcmp(b.data(), "IDP3", 4) != 0)
        Bad("it does not start with \"IDP3\"");
    const std::int64_t frames = I32(b, 76), tags = I32(b, 80), surfaces = I32(b, 84);
    if (frames < 1)
        Bad("it has no frame");
    CheckRange(I32(b, 92), frames, 56, size, "frames");
    // tags and surfaces are bounded by what the file could hold before they are multiplied or
    // looped over, so tags times frames stays in range and the surface loop is bounded.
    if (tags < 0 || tags > size / 112)
        Bad(Format("it claims %lld tags", static_cast<long long>(tags)));
    CheckRange(I32(b, 96), tags * frames, 112, size, "tags");
    if (surfaces < 0 || surfaces > size / 108)
        Bad(Format("it claims %lld surfaces", static_cast<long long>(surfaces)));
    // Surfaces follow one another from this offset, each giving its own length in end; offsets
    // inside a surface count from its start and are checked against that length.
    std::int64_t at = I32(b, 100);
    for (std::int64_t s = 0; s < surfaces; ++s) {
        const std::string which = Format("surface %lld", static_cast<long long>(s));
        CheckRange(at, 1, 108, size, which.c_str());
        const auto base = static_cast<std::size_t>(at);
        if (std::memcmp(b.data() + base, "IDP3", 4) != 0)
            Bad(which + " does not start with \"IDP3\"");
        const std::int64_t surfaceFrames = I32(b, base + 72), shaders = I32(b, base + 76),
                           vertices = I32(b, base + 80), triangles = I32(b, base + 84), end = I32(b, base + 104);
        if (surfaceFrames != frames)
            Bad(Format("%s has %lld frames where the model has %lld", which.c_str(),
                       static_cast<long long>(surfaceFrames), static_cast<long long>(frames)));
        // The whole surface must lie in the file; a negative or short length fails the next test,
        // and with end then at least 108 each step moves forward, so the walk ends.
        CheckRange(at, 1, end, size, which.c_str());
        if (end < 108)
            Bad(which + " ends inside its own header");
        CheckRange(I32(b, base + 88), triangles, 12, end, (which + " triangles").c_str());
        CheckRange(I32(b, base + 92), shaders, 68, end, (which + " shaders").c_str());
        CheckRange(I32(b, base + 96), vertices, 8, end, (which + " texture coordinates").c_str());
        // Bounding vertices and frames by end / 8 first keeps their product from overflowing in
        // the next check.
        if (vertices > end / 8 || frames > end / 8)
            Bad(which + " claims more vertices than it holds");
        CheckRange(I32(b, base + 100), vertices * frames, 8, end, (which + " vertices").c_str());
        for (std::int64_t t = 0; t < triangles; ++t)
            for (std::size_t k = 0; k < 3; ++k) {
                // Triangles hold three 32-bit indices at the surface-relative triangle offset, 12
                // bytes each; every one must name a vertex of the surface.
                const std::int64_t index = I32(b, base + static_cast<std::size_t>(I32(b, base + 88) + 12 * t) + 4 * k);
                if (index < 0 || index >= vertices)
                    Bad(Format("%s: triangle %lld names vertex %lld of %lld", which.c_str(), static_cast<long long>(t),
                               static_cast<long long>(index), static_cast<long long>(vertices)));
            }
        at += end;
    }
}

// The text formats, a line at a time as assimp reads them.
class TextLines {
public:
    // Keeps its own copy of the text; the line counter counts blank lines too, so messages give
    // the file's own line numbers.
    explicit TextLines(std::span<const std::uint8_t> bytes) : FText(bytes.begin(), bytes.end()) {}

    // The next line that holds anything, split into words; false at the end. With
    // brackets, "(", ")", "{" and "}" are words of their own.
    bool Next(std::vector<std::string>& words, bool brackets)
    {
        // Lines with no words, blank or only a // comment, are skipped, and a trailing carriage
        // return is dropped, so both line ends work.
        while (FPos < FText.size()) {
            std::size_t end = FText.find('\n', FPos);
            if (end == std::string::npos)
                end = FText.size();
            FLineText = FText.substr(FPos, end - FPos);
            FPos = end + 1;
            ++FLine;
            if (!FLineText.empty() && FLineText.back() == '\r')
                FLineText.pop_back();
            words = Split(FLineText, brackets);
            if (!words.empty())
                return true;
        }
        return false;
    }
    int Line() const { return FLine; }
    const std::string& LineText() const { return FLineText; }

    [[noreturn]] void Fail(const std::string& what) const { Bad(Format("line %d: %s", FLine, what.c_str())); }

private:
    std::vector<std::string> Split(const std::string& s, bool brackets) const
    {
        // Words split at spaces and tabs; // ends the line; a quoted name stays one word with its
        // quotes; with brackets on, each bracket is a word of its own. Example: the line "hip" 0
        // (1 2) with brackets gives "hip", 0, (, 1, 2 and ).
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                break;
            } else if (c == '"') {
                const std::size_t close = s.find('"', i + 1);
                if (close == std::string::npos)
                    Fail("a quoted name is not closed");
                words.push_back(s.substr(i, close + 1 - i));
                i = close + 1;
            } else if (brackets && (c == '(' || c == ')' || c == '{' || c == '}')) {
                words.emplace_back(1, c);
                ++i;
            } else {
                std::size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '"' &&
                       !(brackets && (s[j] == '(' || s[j] == ')' || s[j] == '{' || s[j] == '}')))
                    ++j;
                words.push_back(s.substr(i, j - i));
                i = j;
            }
        }
        return words;
    }

    std::string FText;
    std::size_t FPos = 0;
    int FLine = 0;
    std::string FLineText;
};

bool ParseInt(const std::string& s, std::int64_t& v)
{
    // The whole word must be a number: "12" passes, "12x" and "+3" fail, since from_chars takes no
    // plus sign for integers.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(const std::string& s, double& v)
{
    // One leading plus is skipped because from_chars does not accept it; infinities and NaN are
    // refused.
    const char* begin = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

std::int64_t IntWord(const TextLines& lines, const std::vector<std::string>& w, std::size_t i, std::int64_t min,
                     std::int64_t max, const char* what)
{
    std::int64_t v = 0;
    // Fails naming what when the word is missing or not whole, and when it lies outside min to
    // max, both inclusive.
    if (i >= w.size() || !ParseInt(w[i], v))
        lines.Fail(Format("%s is not a whole number", what));
    if (v < min || v > max)
        lines.Fail(Format("%s %lld is outside %lld to %lld", what, static_cast<long long>(v),
                          static_cast<long long>(min), static_cast<long long>(max)));
    return v;
}

void FloatWords(const TextLines& lines, const std::vector<std::string>& w, std::size_t from, std::size_t count)
{
    // Only checks that count words from from are finite numbers; the values are discarded.
    double v = 0;
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= w.size() || !ParseFloat(w[i], v))
            lines.Fail(Format("word %zu is not a number", i + 1));
}

// Words of a line against a pattern: 'i' a whole number, 'f' a number, 's' a quoted
// name, 'w' any word, any other character itself.
void Expect(const TextLines& lines, const std::vector<std::string>& w, const std::string& pattern)
{
    if (w.size() != pattern.size())
        lines.Fail(Format("%zu words where %zu are expected", w.size(), pattern.size()));
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        std::int64_t n = 0;
        double f = 0;
        const bool ok = p == 'i'   ? ParseInt(w[i], n)
                        : p == 'f' ? ParseFloat(w[i], f)
                        : p == 's' ? w[i].size() >= 2 && w[i].front() == '"'
                        : p == 'w' ? true
                                   : w[i] == std::string(1, p);
        if (!ok)
            lines.Fail(Format("unexpected \"%s\" in word %zu", w[i].c_str(), i + 1));
    }
}

// 2^20, 1048576: the ceiling for counts and indices read from a text file.
constexpr std::int64_t kMaxItems = 1 << 20; // far beyond any model; keeps assimp's allocations sane

void CheckSmd(std::span<const std::uint8_t> b)
{
    // Sections may come in any order after the nodes, each closed by a line saying only end;
    // version lines may stand anywhere outside them.
    TextLines lines(b);
    std::vector<std::string> w;
    std::set<std::int64_t> bones;
    std::vector<std::pair<std::int64_t, int>> parents; // parent, line
    bool hasNodes = false;
    while (lines.Next(w, false)) {
        const std::string section = w[0];
        if (section == "version") {
            Expect(lines, w, "wi");
            continue;
        }
        if (section != "nodes" && section != "skeleton" && section != "triangles")
            lines.Fail(Format("unexpected \"%s\"", section.c_str()));
        if (w.size() != 1)
            lines.Fail("a section name stands alone on its line");
        if (section != "nodes" && !hasNodes)
            lines.Fail(Format("\"%s\" before the nodes", section.c_str()));
        hasNodes = true;
        bool timed = false;
        bool closed = false;
        while (!closed && lines.Next(w, false)) {
            if (w[0] == "end" && w.size() == 1) {
                closed = true;
            } else if (section == "nodes") {
                Expect(lines, w, "isi");
                const std::int64_t id = IntWord(lines, w, 0, 0, kMaxItems, "the bone number");
                if (!bones.insert(id).second)
                    lines.Fail(Format("bone %lld is listed twice", static_cast<long long>(id)));
                // Parents are kept with their line and checked once every node is known.
                parents.emplace_back(IntWord(lines, w, 2, -1, kMaxItems, "the parent"), lines.Line());
            } else if (section == "skeleton") {
                // Poses follow a time line and name a listed bone, then three position and three
                // rotation numbers.
                if (w[0] == "time") {
                    Expect(lines, w, "wi");
                    IntWord(lines, w, 1, 0, kMaxItems, "the time");
                    timed = true;
                    continue;
                }
                if (!timed)
                    lines.Fail("a bone pose before any \"time\"");
                Expect(lines, w, "iffffff");
                if (!bones.count(IntWord(lines, w, 0, 0, kMaxItems, "the bone")))
                    lines.Fail("a pose of a bone the nodes do not list");
            } else {
                // A material line, then the triangle's three corners.
                for (int corner = 0; corner < 3; ++corner) {
                    if (!lines.Next(w, false))
                        Bad("the triangles end inside a triangle");
                    if (w.size() < 9)
                        lines.Fail("a corner needs a bone, a position, a normal and texture coordinates");
                    if (!bones.count(IntWord(lines, w, 0, 0, kMaxItems, "the bone")))
                        lines.Fail("a corner on a bone the nodes do not list");
                    FloatWords(lines, w, 1, 8);
                    if (w.size() == 9)
                        continue;
                    const std::int64_t links = IntWord(lines, w, 9, 0, 64, "the number of weights");
                    if (w.size() != 10 + 2 * static_cast<std::size_t>(links))
                        lines.Fail(Format("%lld weights announced, %zu words after them", static_cast<long long>(links),
                                          w.size() - 10));
                    for (std::int64_t k = 0; k < links; ++k) {
                        if (!bones.count(IntWord(lines, w, 10 + 2 * static_cast<std::size_t>(k), 0, kMaxItems, "the bone")))
                            lines.Fail("a weight on a bone the nodes do not list");
                        FloatWords(lines, w, 11 + 2 * static_cast<std::size_t>(k), 1);
                    }
                }
            }
        }
        if (!closed)
            Bad(Format("the %s section has no \"end\"", section.c_str()));
    }
    if (!hasNodes)
        Bad("it lists no nodes");
    // The ids are unique, so finding every number below their count present means they are exactly
    // 0 to n - 1: ids 0, 1, 2 pass, while 0, 1, 5 fail on 2.
    for (std::size_t id = 0; id < bones.size(); ++id)
        if (!bones.count(static_cast<std::int64_t>(id)))
            Bad(Format("bone %zu is missing from the nodes", id));
    for (const auto& [parent, line] : parents)
        if (parent >= 0 && !bones.count(parent))
            Bad(Format("line %d: the parent %lld is not a bone", line, static_cast<long long>(parent)));
}

// The "key value" lines and "name {" blocks of Doom 3 files.
struct Md5Reader {
    // Lines are read with brackets split off; Counts holds the header counts read so far.
    TextLines Lines;
    std::vector<std::string> W;
    std::map<std::string, std::int64_t> Counts;

    explicit Md5Reader(std::span<const std::uint8_t> b) : Lines(b) {}

    bool Next() { return Lines.Next(W, true); }
    bool IsBlock(const char* name) const { return W.size() == 2 && W[0] == name && W[1] == "{"; }
    bool AtClose() const { return W.size() == 1 && W[0] == "}"; }
    // A line inside a block; raises at the end of the file.
    void NextInBlock(const char* block)
    {
        if (!Next())
            Bad(Format("the %s block is not closed", block));
    }
    // A count used before its header line fails, so count lines must come before the blocks
    // relying on them.
    std::int64_t Count(const char* key) const
    {
        const auto it = Counts.find(key);
        if (it == Counts.end())
            Lines.Fail(Format("\"%s\" must come first", key));
        return it->second;
    }
    // "MD5Version", "commandline" and the counts; false when the line is none of them.
    bool Header(std::initializer_list<const char*> countKeys)
    {
        // Recognises the version, the command line and the listed count keys; each count is a
        // whole number in 0 to kMaxItems, and a later line of the same key replaces it.
        if (W[0] == "MD5Version") {
            Expect(Lines, W, "wi");
            return true;
        }
        if (W[0] == "commandline") {
            Expect(Lines, W, "ws");
            return true;
        }
        for (const char* key : countKeys)
            if (W[0] == key) {
                Expect(Lines, W, "wi");
                Counts[key] = IntWord(Lines, W, 1, 0, kMaxItems, key);
                return true;
            }
        return false;
    }
};

void CheckMd5Mesh(std::span<const std::uint8_t> b)
{
    Md5Reader r(b);
    std::int64_t meshes = 0;
    bool hasJoints = false;
    while (r.Next()) {
        if (r.Header({"numJoints", "numMeshes"}))
            continue;
        if (r.IsBlock("joints")) {
            const std::int64_t joints = r.Count("numJoints");
            std::int64_t n = 0;
            // Joints are numbered by their order, and the parent range of -1 to n - 1 also keeps a
            // joint from hanging from itself; the block must list exactly numJoints joints.
            for (r.NextInBlock("joints"); !r.AtClose(); r.NextInBlock("joints"), ++n) {
                Expect(r.Lines, r.W, "si(fff)(fff)");
                // A parent comes before its children: no cycle can be made.
                IntWord(r.Lines, r.W, 1, -1, n - 1, "the parent");
            }
            if (n != joints)
                r.Lines.Fail(Format("%lld joints where numJoints says %lld", static_cast<long long>(n),
                                    static_cast<long long>(joints)));
            hasJoints = true;
        } else if (r.IsBlock("mesh")) {
            if (!hasJoints)
                r.Lines.Fail("a mesh before the joints");
            const std::int64_t joints = r.Count("numJoints");
            // -1 marks a count not yet announced; the closing test then fails, since the running
            // counts start at 0.
            std::int64_t vertices = -1, triangles = -1, weights = -1;
            std::int64_t v = 0, t = 0, wt = 0;
            std::int64_t weightsUsed = 0;
            // assimp makes room for three vertices per triangle and no more: a vertex no
            // triangle uses would make it write past that room.
            std::vector<bool> used;
            for (r.NextInBlock("mesh"); !r.AtClose(); r.NextInBlock("mesh")) {
                const std::string& key = r.W[0];
                if (key == "shader") {
                    Expect(r.Lines, r.W, "ws");
                } else if (key == "numverts" || key == "numtris" || key == "numweights") {
                    Expect(r.Lines, r.W, "wi");
                    const std::int64_t n = IntWord(r.Lines, r.W, 1, 0, kMaxItems, key.c_str());
                    (key == "numverts" ? vertices : key == "numtris" ? triangles : weights) = n;
                    if (key == "numverts")
                        used.assign(static_cast<std::size_t>(n), false);
                } else if (key == "vert") {
                    Expect(r.Lines, r.W, "wi(ff)ii");
                    if (vertices < 0)
                        r.Lines.Fail("\"vert\" before \"numverts\"");
                    // vert, tri and weight lines must carry their running index, 0 first, so a gap
                    // or repeat fails; each running count must stay within its announcement.
                    IntWord(r.Lines, r.W, 1, v, v, "the vertex number");
                    const std::int64_t start = IntWord(r.Lines, r.W, 6, 0, kMaxItems, "the first weight");
                    const std::int64_t count = IntWord(r.Lines, r.W, 7, 0, kMaxItems, "the number of weights");
                    // The highest first weight plus count over all vertices must stay within
                    // numweights, checked at the block's close: start 8 with 3 weights needs at
                    // least 11.
                    weightsUsed = std::max(weightsUsed, start + count);
                    if (++v > vertices)
                        r.Lines.Fail("more vertices than numverts says");
                } else if (key == "tri") {
                    Expect(r.Lines, r.W, "wiiii");
                    if (triangles < 0 || vertices < 0)
                        r.Lines.Fail("\"tri\" before \"numtris\" and \"numverts\"");
                    IntWord(r.Lines, r.W, 1, t, t, "the triangle number");
                    for (std::size_t k = 2; k < 5; ++k)
                        used[static_cast<std::size_t>(IntWord(r.Lines, r.W, k, 0, vertices - 1, "the vertex"))] = true;
                    if (++t > triangles)
                        r.Lines.Fail("more triangles than numtris says");
                } else if (key == "weight") {
                    Expect(r.Lines, r.W, "wiif(fff)");
                    if (weights < 0)
                        r.Lines.Fail("\"weight\" before \"numweights\"");
                    IntWord(r.Lines, r.W, 1, wt, wt, "the weight number");
                    IntWord(r.Lines, r.W, 2, 0, joints - 1, "the joint");
                    if (++wt > weights)
                        r.Lines.Fail("more weights than numweights says");
                } else {
                    r.Lines.Fail(Format("unexpected \"%s\"", key.c_str()));
                }
            }
            if (v != vertices || t != triangles || wt != weights)
                r.Lines.Fail(Format("the mesh has %lld vertices, %lld triangles and %lld weights where it announces "
                                    "%lld, %lld and %lld",
                                    static_cast<long long>(v), static_cast<long long>(t), static_cast<long long>(wt),
                                    static_cast<long long>(vertices), static_cast<long long>(triangles),
                                    static_cast<long long>(weights)));
            if (weightsUsed > weights)
                r.Lines.Fail("a vertex uses weights the mesh does not have");
            const auto unused = std::find(used.begin(), used.end(), false);
            if (unused != used.end())
                r.Lines.Fail(Format("vertex %zu belongs to no triangle", static_cast<std::size_t>(unused - used.begin())));
            ++meshes;
        } else {
            r.Lines.Fail(Format("unexpected \"%s\"", r.W[0].c_str()));
        }
    }
    // The joints block and exactly numMeshes mesh blocks are required; a missing numMeshes fails
    // through Count.
    if (!hasJoints)
        Bad("it has no joints");
    if (meshes != r.Count("numMeshes"))
        Bad(Format("%lld meshes where numMeshes says %lld", static_cast<long long>(meshes),
                   static_cast<long long>(r.Count("numMeshes"))));
}

void CheckMd5Anim(std::span<const std::uint8_t> b)
{
    Md5Reader r(b);
    bool hierarchy = false, baseframe = false;
    std::set<std::int64_t> frames;
    while (r.Next()) {
        if (r.Header({"numFrames", "numJoints", "numAnimatedComponents"}))
            continue;
        // The frame rate must be a number; its value is not checked.
        if (r.W[0] == "frameRate") {
            Expect(r.Lines, r.W, "wf");
            continue;
        }
        if (r.IsBlock("hierarchy")) {
            const std::int64_t joints = r.Count("numJoints");
            const std::int64_t components = r.Count("numAnimatedComponents");
            std::int64_t n = 0;
            for (r.NextInBlock("hierarchy"); !r.AtClose(); r.NextInBlock("hierarchy"), ++n) {
                Expect(r.Lines, r.W, "siii");
                IntWord(r.Lines, r.W, 1, -1, n - 1, "the parent");
                // flags holds up to six bits, and each set bit takes one component from first on.
                // Example: flags 7 (three bits) with first 10 need numAnimatedComponents of at
                // least 13.
                const std::int64_t flags = IntWord(r.Lines, r.W, 2, 0, 63, "the animated parts");
                const std::int64_t first = IntWord(r.Lines, r.W, 3, 0, kMaxItems, "the first component");
                if (first + std::popcount(static_cast<unsigned>(flags)) > components)
                    r.Lines.Fail("the joint's components run past numAnimatedComponents");
            }
            if (n != joints)
                r.Lines.Fail(Format("%lld joints where numJoints says %lld", static_cast<long long>(n),
                                    static_cast<long long>(joints)));
            hierarchy = true;
        } else if (r.IsBlock("bounds")) {
            std::int64_t n = 0;
            // bounds must hold one box per frame and baseframe one pose per joint, each as two
            // bracketed triples.
            for (r.NextInBlock("bounds"); !r.AtClose(); r.NextInBlock("bounds"), ++n)
                Expect(r.Lines, r.W, "(fff)(fff)");
            if (n != r.Count("numFrames"))
                r.Lines.Fail("not one box per frame");
        } else if (r.IsBlock("baseframe")) {
            std::int64_t n = 0;
            for (r.NextInBlock("baseframe"); !r.AtClose(); r.NextInBlock("baseframe"), ++n)
                Expect(r.Lines, r.W, "(fff)(fff)");
            if (n != r.Count("numJoints"))
                r.Lines.Fail("not one base pose per joint");
            baseframe = true;
        } else if (r.W.size() == 3 && r.W[0] == "frame" && r.W[2] == "{") {
            // Frame numbers lie in 0 to numFrames - 1 and may not repeat; with the count test at
            // the end every frame is present exactly once.
            const std::int64_t index = IntWord(r.Lines, r.W, 1, 0, r.Count("numFrames") - 1, "the frame number");
            if (!frames.insert(index).second)
                r.Lines.Fail("a frame given twice");
            std::int64_t values = 0;
            // Values may spread over any number of lines; only their being finite numbers and
            // their total are checked.
            for (r.NextInBlock("frame"); !r.AtClose(); r.NextInBlock("frame")) {
                FloatWords(r.Lines, r.W, 0, r.W.size());
                values += static_cast<std::int64_t>(r.W.size());
            }
            if (values != r.Count("numAnimatedComponents"))
                r.Lines.Fail(Format("%lld values where numAnimatedComponents says %lld", static_cast<long long>(values),
                                    static_cast<long long>(r.Count("numAnimatedComponents"))));
        } else {
            r.Lines.Fail(Format("unexpected \"%s\"", r.W[0].c_str()));
        }
    }
    if (!hierarchy || !baseframe)
        Bad("it lacks its hierarchy or its base frame");
    if (static_cast<std::int64_t>(frames.size()) != r.Count("numFrames"))
        Bad(Format("%zu frames where numFrames says %lld", frames.size(), static_cast<long long>(r.Count("numFrames"))));
}

void CheckActorFile(const std::string& fileName, const char* kind)
{
    // Only the five formats tested here are inspected; any other extension goes to assimp
    // unchecked. The file is read here and again by assimp.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    const std::string ext = FileExtension(fileName);
    try {
        if (bytes.empty())
            Bad("the file is empty");
        if (ext == "md2")
            CheckMd2(bytes);
        else if (ext == "md3")
            CheckMd3(bytes);
        else if (ext == "smd")
            CheckSmd(bytes);
        else if (ext == "md5mesh")
            CheckMd5Mesh(bytes);
        else if (ext == "md5anim")
            CheckMd5Anim(bytes);
    } catch (const BadFile& bad) {
        // Turns the internal BadFile into the EReadError every reader raises.
        RaiseImportError(fileName, kind, bad.What);
    }
}

const char* KindOf(const std::string& fileName)
{
    // The kind only words messages; any other extension reads as "model".
    const std::string ext = FileExtension(fileName);
    if (ext == "md2")
        return "Quake 2 model";
    if (ext == "md3")
        return "Quake 3 model";
    if (ext == "md5mesh" || ext == "md5anim")
        return "Doom 3 model";
    if (ext == "smd")
        return "Valve SMD";
    return "model";
}

} // namespace

void Read3dsMesh(const std::string& fileName, FreeForm& mesh)
{
    const char* kind = "3D Studio";
    // The file is read once here; assimp gets the stripped copy when the file had a keyframer and
    // the bytes as read otherwise.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    const Layout3ds layout = Inspect3ds(bytes);
    const std::vector<std::uint8_t>& given = layout.Stripped.empty() ? bytes : layout.Stripped;
    if (given.empty())
        RaiseImportError(fileName, kind, "the file is empty");

    Assimp::Importer importer;
    Configure(importer);
    // From memory assimp has no file name, so the hint names the format; project files get the
    // same hint.
    const aiScene* scene =
        Checked(importer.ReadFileFromMemory(given.data(), given.size(), kPostProcess, "3ds"), importer, fileName, kind);

    // Mesh objects are appended to what the node holds; materials keep their 3DS names rather than
    // texture names.
    const std::vector<std::string> materials = AddMaterials(*scene, mesh, fileName, false);
    std::map<std::string, MeshObject*> objects;
    Collect3ds(*scene, *scene->mRootNode, layout, materials, mesh.MeshObjects(), objects);
}

void ReadAssimpActor(const std::string& fileName, Actor& actor, ActorData& data)
{
    const char* kind = KindOf(fileName);
    // A file that fails the checks is refused before assimp opens it.
    CheckActorFile(fileName, kind);
    Assimp::Importer importer;
    Configure(importer);
    const aiScene* scene = Checked(importer.ReadFile(fileName, kPostProcess), importer, fileName, kind);

    const bool animationOnly = IsAnimationOnly(*scene);
    // Animation files bring no materials or mesh objects; models name materials by their texture,
    // as these formats give a picture per surface.
    if (!animationOnly) {
        const std::vector<std::string> materials = AddMaterials(*scene, actor, fileName, true);
        CollectNodes(*scene, *scene->mRootNode, materials, fileName, data.MeshObjects);
    }

    // Bones are stored with names and parent indices in the skeleton's parent-first order.
    const std::vector<SkeletonNode> skeleton = FindSkeleton(*scene);
    for (const SkeletonNode& s : skeleton)
        data.Skeleton.push_back(Bone{AiText(s.Node->mName), s.Parent});
    ReadAnimations(*scene, skeleton, fileName, data);

    // Poses are only meaningful in the order of the bones they move.
    if (actor.Skeleton().empty() || data.Skeleton.empty())
        return;
    // With both skeletons present, a match puts the file's poses and skeleton in the actor's
    // order, and a mismatch refuses an animation file but lets a model through with its own
    // skeleton; when either side has none, the file's order stays.
    std::string why;
    const std::vector<std::size_t> map = MatchBones(actor.Skeleton(), data.Skeleton, why);
    if (!map.empty())
        Reorder(data, actor.Skeleton(), map);
    else if (animationOnly)
        RaiseMisfit(fileName, why);
    // A model of another skeleton replaces the actor's own.
}

void RegisterAssimpMeshReaders(MeshReaderRegistry& meshes)
{
    // Both extensions go to the 3DS reader.
    meshes.Register("3ds", "3D Studio", &Read3dsMesh);
    meshes.Register("prj", "3D Studio project", &Read3dsMesh);
}

void RegisterAssimpActorReaders(ActorReaderRegistry& actors)
{
    // Every actor extension, animation files included, is read by ReadAssimpActor, which tells
    // models from animations by what assimp finds.
    actors.Register("md2", "Quake 2 model", &ReadAssimpActor);
    actors.Register("md3", "Quake 3 model", &ReadAssimpActor);
    actors.Register("md5mesh", "Doom 3 model", &ReadAssimpActor);
    actors.Register("md5anim", "Doom 3 animation", &ReadAssimpActor);
    actors.Register("smd", "Valve SMD model or animation", &ReadAssimpActor);
}

void RegisterAssimpReaders(MeshReaderRegistry& meshes, ActorReaderRegistry& actors)
{
    RegisterAssimpMeshReaders(meshes);
    RegisterAssimpActorReaders(actors);
}

} // namespace scene
