// A free-form mesh node: mesh objects loaded from a file by a reader chosen by the file's
// extension, its materials in a shared material library, and a triangle octree for the
// collision and picking queries.
#pragma once

#include "MeshObjects.h"
#include "Octree.h"
#include "SceneObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace scene {

class MaterialLibrary;
class FreeForm;

// The extension of a file name, lower case and without the dot; empty when it has none.
std::string FileExtension(const std::string& fileName);

// Readers of one kind of target, registered by file extension (letter case ignored).
template <class Reader>
class FileReaderRegistry {
public:
    struct Entry {
        std::string Extension; // lower case
        std::string Description;
        Reader Read;
    };

    // Replaces any reader of the same extension.
    void Register(const std::string& extension, std::string description, Reader reader);
    void Unregister(const std::string& extension);
    // The reader of this extension (with or without a leading dot), or nil.
    const Entry* Find(const std::string& extension) const;
    const Entry* FindForFile(const std::string& fileName) const { return Find(FileExtension(fileName)); }
    std::vector<std::string> Extensions() const;

private:
    std::map<std::string, Entry> FEntries;
};

// A mesh reader fills the mesh objects of the node it is given, which it receives empty,
// and adds the file's materials to the node's material library (and lightmaps to its
// lightmap library) when the node has them and uses mesh materials. It raises on a file
// it cannot read.
using MeshReader = std::function<void(const std::string& fileName, FreeForm& mesh)>;

class MeshReaderRegistry : public FileReaderRegistry<MeshReader> {
public:
    static MeshReaderRegistry& Instance();
};

template <class Reader>
void FileReaderRegistry<Reader>::Register(const std::string& extension, std::string description, Reader reader)
{
    const std::string key = FileExtension("." + extension);
    FEntries[key] = Entry{key, std::move(description), std::move(reader)};
}

template <class Reader>
void FileReaderRegistry<Reader>::Unregister(const std::string& extension)
{
    FEntries.erase(FileExtension("." + extension));
}

template <class Reader>
auto FileReaderRegistry<Reader>::Find(const std::string& extension) const -> const Entry*
{
    const std::string key = FileExtension("." + extension);
    if (key.empty())
        return nullptr;
    const auto it = FEntries.find(key);
    return it == FEntries.end() ? nullptr : &it->second;
}

template <class Reader>
std::vector<std::string> FileReaderRegistry<Reader>::Extensions() const
{
    std::vector<std::string> list;
    for (const auto& [key, entry] : FEntries)
        list.push_back(key);
    return list;
}

// Axes on which a load moves the vertices' barycentre to 0.
enum MeshAutoCenteringFlag : std::uint8_t { macCenterX = 1 << 0, macCenterY = 1 << 1, macCenterZ = 1 << 2 };
using MeshAutoCentering = std::uint8_t;
constexpr MeshAutoCentering macCenterAll = macCenterX | macCenterY | macCenterZ;

enum class MeshNormalsOrientation : std::uint8_t { mnoDefault, mnoInvert };

// osDirectDraw: drawn from its arrays every frame rather than from a compiled copy.
enum ObjectStyleFlag : std::uint8_t { osDirectDraw = 1 << 0 };
using ObjectStyles = std::uint8_t;

class FreeForm : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "FreeForm";
    const char* GetClassName() const override { return ClassName; }

    FreeForm();
    ~FreeForm() override;

    // --- Mesh content. After editing it through the non-const accessor, call MeshChanged.
    const MeshObjectList& MeshObjects() const { return FMeshObjects; }
    MeshObjectList& MeshObjects() { return FMeshObjects; }
    int MeshObjectCount() const { return FMeshObjects.Count(); }
    std::size_t TriangleCount() const { return FMeshObjects.TriangleCount(); }
    void ClearMeshObjects();
    // Drops the cached extents and marks the structure changed. The octree is left as it
    // is: rebuild it when the geometry it answers for has moved.
    void MeshChanged();

    // --- Settings
    MaterialLibrary* GetMaterialLibrary() const { return FMaterialLibrary; }
    void SetMaterialLibrary(MaterialLibrary* lib);
    MaterialLibrary* GetLightmapLibrary() const { return FLightmapLibrary; }
    void SetLightmapLibrary(MaterialLibrary* lib);
    bool UseMeshMaterials() const { return FUseMeshMaterials; }
    void SetUseMeshMaterials(bool v);
    MeshAutoCentering AutoCentering() const { return FAutoCentering; }
    void SetAutoCentering(MeshAutoCentering axes) { FAutoCentering = axes; }
    MeshNormalsOrientation NormalsOrientation() const { return FNormalsOrientation; }
    // Changing it flips the normals the mesh holds.
    void SetNormalsOrientation(MeshNormalsOrientation o);
    ObjectStyles ObjectStyle() const { return FObjectStyle; }
    void SetObjectStyle(ObjectStyles s) { FObjectStyle = s; }

    // --- Loading
    // Replaces the mesh with the file's, read by the registered reader of its extension,
    // then inverts normals and centres as set and disposes of the octree. Raises EReadError
    // naming the file and the extension when no reader is registered; whatever a reader
    // raises propagates, and the mesh keeps what it held.
    virtual void LoadFromFile(const std::string& fileName);
    // Moves the vertices so their barycentre is 0 on the axes of AutoCentering.
    void PerformAutoCentering();
    // What the last load brought that the mesh objects do not tell: readers fill it.
    struct LoadInfo {
        std::size_t PatchTriangles = 0; // triangles tessellated from curved surfaces
        int PatchLevel = 0;             // their subdivisions per side
    };
    const LoadInfo& GetLoadInfo() const { return FLoadInfo; }
    LoadInfo& GetLoadInfo() { return FLoadInfo; }
    // Copies the mesh objects, the settings and the octree of another mesh node; its
    // pose, name and children stay its own.
    void Assign(const FreeForm& source);

    // --- Octree, over all triangles in the node's local frame
    void BuildOctree(int depth = 3);
    const Octree& GetOctree() const { return FOctree; }
    Octree& GetOctree() { return FOctree; }
    bool HasOctree() const { return !FOctree.IsEmpty(); }
    void DisposeOctree() { FOctree.Dispose(); }

    // --- Extents: along each local axis the larger absolute value of the smallest and the
    // largest vertex coordinate, before scaling. Cached until InvalidateExtents.
    TAffineVector AxisAlignedDimensionsUnscaled() const override;
    // The vertices' bounds in the local frame (a zero box when there are none).
    TAABB AxisAlignedBoundingBoxUnscaled() const override;
    void InvalidateExtents() { FExtentsValid = false; }

    // --- Queries in world coordinates
    // Through the octree when it is built, else over every triangle.
    bool RayCastIntersect(const TVector& start, const TVector& direction, TVector* point,
                          TVector* normal) const override;
    // The octree's answers; False while there is no octree.
    bool OctreeRayCastIntersect(const TVector& start, const TVector& direction, TVector* point = nullptr,
                                TVector* normal = nullptr) const;
    // A sphere moving from start along direction over distance. A scaled node sees the
    // radius grown to its largest local stretch, so a hit is never missed.
    bool OctreeSphereSweepIntersect(const TVector& start, const TVector& direction, float distance,
                                    float radius, TVector* point = nullptr, TVector* normal = nullptr) const;
    // box is axis-aligned in the frame of an object whose absolute matrix is objMatrix
    // (objInvMatrix its inverse). True when a triangle meets the box; each such triangle
    // is appended to triangles as three points in the box's frame.
    bool OctreeTriangleIntersectAABB(const TAABB& box, const TMatrix& objMatrix, const TMatrix& objInvMatrix,
                                     TAffineVectorList* triangles = nullptr) const;

    // Ray test in the node's own frame (start and direction local; results local).
    bool LocalRayCastIntersect(const TAffineVector& start, const TAffineVector& direction,
                               TAffineVector* point, TAffineVector* normal) const;

protected:
    // After a reader has filled the mesh: normals, centring, a stale octree dropped.
    void FinishLoad();
    // Moves the geometry by delta; the centring's one way of moving it.
    virtual void TranslateGeometry(const TAffineVector& delta);
    [[noreturn]] static void RaiseNoReader(const std::string& fileName);

private:
    MeshObjectList FMeshObjects;
    MaterialLibrary* FMaterialLibrary = nullptr;
    MaterialLibrary* FLightmapLibrary = nullptr;
    bool FUseMeshMaterials = true;
    MeshAutoCentering FAutoCentering = 0;
    MeshNormalsOrientation FNormalsOrientation = MeshNormalsOrientation::mnoDefault;
    ObjectStyles FObjectStyle = 0;
    Octree FOctree;
    LoadInfo FLoadInfo;
    mutable bool FExtentsValid = false;
    mutable TAABB FExtents; // the vertices' bounds; a zero box without vertices
};

// Maps a normal by the inverse transpose of m's linear part (row vectors), normalised, so
// normals stay perpendicular under non-uniform scale.
TAffineVector TransformNormal(const TAffineVector& n, const TMatrix& inverseOfM);

} // namespace scene
