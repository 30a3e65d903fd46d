/*
 * Implements mesh objects and the owning list of them: per-object triangle counts, bounds,
 * triangle extraction and translation, and list-wide sums and bounds built by looping over the
 * same per-object methods. The list holds unique_ptrs; copying goes through Append, which copies
 * each MeshObject, and copy assignment builds the whole copy before swapping it in, so a throw
 * midway leaves the target as it was.
 */
#include "Rtl.h"
#include "MeshObjects.h"

#include <glm/common.hpp>

#include <algorithm>
#include <stdexcept>

namespace scene {

namespace {
// Componentwise min and max: the smallest box holding both boxes.
TAABB Merge(const TAABB& a, const TAABB& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
} // namespace

FaceGroup& MeshObject::AddFaceGroup(std::string materialName)
{
    FaceGroup& g = FaceGroups.emplace_back();
    g.MaterialName = std::move(materialName);
    return g;
}

std::size_t MeshObject::TriangleCount() const
{
    std::size_t n = 0;
    for (const FaceGroup& g : FaceGroups)
        n += g.TriangleCount();
    return n;
}

std::optional<TAABB> MeshObject::Extents() const
{
    if (Vertices.empty())
        return std::nullopt;
    // Seeded with the first vertex rather than with infinities, so the box is always made of real
    // coordinates.
    TAABB box{Vertices.front(), Vertices.front()};
    for (const TAffineVector& v : Vertices) {
        box.min = glm::min(box.min, v);
        box.max = glm::max(box.max, v);
    }
    return box;
}

void MeshObject::ExtractTriangles(TAffineVectorList& out) const
{
    const std::size_t n = Vertices.size();
    for (const FaceGroup& g : FaceGroups) {
        const std::vector<std::uint32_t>& idx = g.VertexIndices;
        // The i + 2 test keeps reads inside the index array; with 7 indices only i = 0 and i = 3
        // are read and the seventh is ignored.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            // Indices are unsigned, so one check per corner against the vertex count rules out
            // every bad index.
            if (idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n)
                continue;
            out.push_back(Vertices[idx[i]]);
            out.push_back(Vertices[idx[i + 1]]);
            out.push_back(Vertices[idx[i + 2]]);
        }
    }
}

void MeshObject::Translate(const TAffineVector& delta)
{
    // Only positions move; normals and other per-vertex arrays stay valid under a pure shift.
    for (TAffineVector& v : Vertices)
        v += delta;
}

MeshObjectList::MeshObjectList(const MeshObjectList& other) { Append(other); }

MeshObjectList& MeshObjectList::operator=(const MeshObjectList& other)
{
    if (this != &other) {
        // The copy may throw while copying a MeshObject; the items are only replaced once it has
        // fully succeeded.
        MeshObjectList copy(other);
        FItems = std::move(copy.FItems);
    }
    return *this;
}

MeshObject* MeshObjectList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("Índice de objeto de malha fora dos limites: " + std::to_string(index));
    return FItems[static_cast<std::size_t>(index)].get();
}

MeshObject* MeshObjectList::AddNew(std::string name)
{
    auto m = std::make_unique<MeshObject>();
    m->Name = std::move(name);
    return Add(std::move(m));
}

MeshObject* MeshObjectList::Add(std::unique_ptr<MeshObject> item)
{
    // A null pointer is refused, so every stored item can be dereferenced without checks.
    if (!item)
        throw std::invalid_argument("no mesh object to add");
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

void MeshObjectList::Delete(int index)
{
    // Called only for its range check: it throws EListError before erase could run out of range.
    Items(index);
    FItems.erase(FItems.begin() + index);
}

void MeshObjectList::Append(const MeshObjectList& other)
{
    // Copy first, so appending a list to itself sees only the original items.
    std::vector<std::unique_ptr<MeshObject>> copies;
    // The MeshObject copy constructor copies all its arrays and face groups, so the copies share
    // nothing with other.
    copies.reserve(other.FItems.size());
    for (const auto& m : other.FItems)
        copies.push_back(std::make_unique<MeshObject>(*m));
    for (auto& m : copies)
        FItems.push_back(std::move(m));
}

std::size_t MeshObjectList::TriangleCount() const
{
    std::size_t n = 0;
    for (const auto& m : FItems)
        n += m->TriangleCount();
    return n;
}

std::size_t MeshObjectList::VertexCount() const
{
    std::size_t n = 0;
    for (const auto& m : FItems)
        n += m->Vertices.size();
    return n;
}

std::optional<TAABB> MeshObjectList::Extents() const
{
    std::optional<TAABB> box;
    // Objects without vertices give no box and are skipped; the result stays empty only when every
    // object is empty.
    for (const auto& m : FItems)
        if (const std::optional<TAABB> b = m->Extents())
            box = box ? Merge(*box, *b) : *b;
    return box;
}

std::optional<TAffineVector> MeshObjectList::Barycenter() const
{
    // Summed in double: a level has hundreds of thousands of vertices.
    glm::dvec3 sum(0.0);
    // n counts all vertices of all objects; with none the mean is undefined and nothing is
    // returned.
    std::size_t n = 0;
    for (const auto& m : FItems)
        for (const TAffineVector& v : m->Vertices) {
            sum += glm::dvec3(v);
            ++n;
        }
    if (n == 0)
        return std::nullopt;
    // The mean is computed in double and narrowed to float once, at the end.
    return TAffineVector(sum / static_cast<double>(n));
}

TAffineVectorList MeshObjectList::ExtractTriangles() const
{
    TAffineVectorList out;
    // Reserved for all triangles, though triangles with bad indices are left out, so fewer may
    // arrive.
    out.reserve(TriangleCount() * 3);
    for (const auto& m : FItems)
        m->ExtractTriangles(out);
    return out;
}

void MeshObjectList::Translate(const TAffineVector& delta)
{
    for (auto& m : FItems)
        m->Translate(delta);
}

} // namespace scene
