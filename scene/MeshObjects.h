// The content of a free-form mesh: mesh objects, each with its vertex arrays and its
// face groups (a material name and triangles as vertex indices).
#pragma once

#include "VectorTypes.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scene {

using TTexPoint = glm::vec2;

struct FaceGroup {
    // Name of a material of the mesh's material library; empty for none.
    std::string MaterialName;
    // Index into the mesh's lightmap library, or -1.
    int LightmapIndex = -1;
    // Three vertex indices per triangle, into the owning mesh object's arrays.
    std::vector<std::uint32_t> VertexIndices;

    std::size_t TriangleCount() const { return VertexIndices.size() / 3; }
};

class MeshObject {
public:
    std::string Name;
    std::vector<TAffineVector> Vertices;
    // Either empty or one per vertex, like every other per-vertex array below.
    std::vector<TAffineVector> Normals;
    std::vector<TTexPoint> TexCoords;
    std::vector<TTexPoint> LightmapCoords;
    std::vector<TColorVector> Colors;
    std::vector<FaceGroup> FaceGroups;

    FaceGroup& AddFaceGroup(std::string materialName = {});
    std::size_t TriangleCount() const;
    // Bounds of the vertices; nothing for a mesh object without vertices.
    std::optional<TAABB> Extents() const;
    // Appends every triangle as three points. A triangle naming a vertex that does not
    // exist is left out.
    void ExtractTriangles(TAffineVectorList& out) const;
    void Translate(const TAffineVector& delta);
};

// An owning, ordered list of mesh objects; copying it copies them.
class MeshObjectList {
public:
    MeshObjectList() = default;
    MeshObjectList(const MeshObjectList& other);
    MeshObjectList& operator=(const MeshObjectList& other);
    MeshObjectList(MeshObjectList&&) noexcept = default;
    MeshObjectList& operator=(MeshObjectList&&) noexcept = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    // Raises EListError for a bad index.
    MeshObject* Items(int index) const;
    MeshObject* AddNew(std::string name = {});
    MeshObject* Add(std::unique_ptr<MeshObject> item);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // Appends copies of every mesh object of other.
    void Append(const MeshObjectList& other);

    std::size_t TriangleCount() const;
    std::size_t VertexCount() const;
    std::optional<TAABB> Extents() const;
    // Mean of all vertices of all mesh objects; nothing without vertices.
    std::optional<TAffineVector> Barycenter() const;
    // All triangles, three points each, mesh object after mesh object.
    TAffineVectorList ExtractTriangles() const;
    void Translate(const TAffineVector& delta);

private:
    std::vector<std::unique_ptr<MeshObject>> FItems;
};

} // namespace scene
