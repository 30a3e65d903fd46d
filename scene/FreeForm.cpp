/*
 * Implements the free-form mesh node: loading through the extension-keyed reader registry,
 * post-load normal inversion and centring, cached extents, and collision queries. A load saves the
 * old mesh and lets the reader fill an empty one, then either restores the old mesh on an
 * exception or runs FinishLoad. World-space queries move the ray or sphere into the local frame
 * with the inverse absolute matrix and ask the octree or the raw triangles. They then map the hit
 * back through WriteHit. MeshChanged drops only the extents cache; the octree stays until disposed
 * or rebuilt.
 */
#include "FreeForm.h"

#include "AssimpReaders.h"
#include "Q3BspReader.h"

#include "MaterialLibrary.h"
#include "Rtl.h"
#include "TriangleTests.h"
#include "VectorGeometry.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace scene {

namespace {

// Largest factor by which the linear part of m stretches a vector (its largest singular
// value), by power iteration on the 3 x 3 Gram matrix; exact at once for uniform scale.
float LargestStretch(const TMatrix& m)
{
    // The start vector lies along no axis, so under a scale along the axes it has a part along
    // every eigenvector. A uniform scale by 2 gives back = 4v on the first pass, so stretch = 2.
    TAffineVector v = geom::Normalized({0.57f, 0.61f, 0.55f});
    float stretch = 0.0f;
    for (int i = 0; i < 32; ++i) {
        // v x M, then the transposed product, gives v x (M Mt).
        const TAffineVector w = geom::TransformVector(v, m);
        const TAffineVector back{geom::Dot(geom::Row(m, 0), w), geom::Dot(geom::Row(m, 1), w),
                                 geom::Dot(geom::Row(m, 2), w)};
        const float len = std::sqrt(geom::Dot(back, back));
        if (len == 0.0f)
            return 0.0f;
        // len tends to the largest eigenvalue of M Mt, which is the square of the stretch, hence
        // the root. Renormalising keeps v from growing or vanishing over the 32 passes.
        stretch = std::sqrt(len);
        v = back / len;
    }
    return stretch;
}

// Points map with w = 1 so the translation applies, and normals go through the inverse transpose.
// A null output pointer is skipped.
void WriteHit(const TAffineVector& p, const TAffineVector& n, const TMatrix& abs, const TMatrix& inv,
              TVector* point, TVector* normal)
{
    if (point)
        *point = TVector(geom::TransformPoint(p, abs), 1.0f);
    if (normal)
        *normal = TVector(TransformNormal(n, inv), 0.0f);
}

} // namespace

std::string FileExtension(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = fileName.rfind('.');
    // A dot before the last slash or backslash belongs to a folder, so "maps/v1.0/level" has no
    // extension. "Level.BSP" gives "bsp", and "name." gives an empty string.
    if (dot == std::string::npos || dot < start)
        return {};
    std::string ext = fileName.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

TAffineVector TransformNormal(const TAffineVector& n, const TMatrix& inverseOfM)
{
    // For row vectors the normal maps by the transpose of the inverse: component j is the
    // dot product of row j of the inverse with n.
    return geom::Normalized({geom::Dot(geom::Row(inverseOfM, 0), n), geom::Dot(geom::Row(inverseOfM, 1), n),
                             geom::Dot(geom::Row(inverseOfM, 2), n)});
}

MeshReaderRegistry& MeshReaderRegistry::Instance()
{
    // The standard readers are there from the first use on.
    static MeshReaderRegistry registry = [] {
        MeshReaderRegistry r;
        // Register replaces an existing extension, so if these two sets clash, the Assimp reader,
        // registered second, wins.
        RegisterQ3BspReader(r);
        RegisterAssimpMeshReaders(r);
        return r;
    }();
    return registry;
}

FreeForm::FreeForm() = default;
FreeForm::~FreeForm() = default;

void FreeForm::ClearMeshObjects()
{
    FMeshObjects.Clear();
    MeshChanged();
}

void FreeForm::MeshChanged()
{
    InvalidateExtents();
    StructureChanged();
}

void FreeForm::SetMaterialLibrary(MaterialLibrary* lib)
{
    if (lib != FMaterialLibrary) {
        FMaterialLibrary = lib;
        StructureChanged();
    }
}

void FreeForm::SetLightmapLibrary(MaterialLibrary* lib)
{
    if (lib != FLightmapLibrary) {
        FLightmapLibrary = lib;
        StructureChanged();
    }
}

void FreeForm::SetUseMeshMaterials(bool v)
{
    if (v != FUseMeshMaterials) {
        FUseMeshMaterials = v;
        StructureChanged();
    }
}

void FreeForm::SetNormalsOrientation(MeshNormalsOrientation o)
{
    if (o == FNormalsOrientation)
        return;
    FNormalsOrientation = o;
    // The orientation has only two values, so any change is a flip: every normal of every mesh
    // object is negated once.
    for (int i = 0; i < FMeshObjects.Count(); ++i)
        for (TAffineVector& n : FMeshObjects.Items(i)->Normals)
            n = -n;
    MeshChanged();
}

void FreeForm::RaiseNoReader(const std::string& fileName)
{
    const std::string ext = FileExtension(fileName);
    if (ext.empty())
        throw EReadError(Format("Cannot load \"%s\": the file name has no extension to choose a reader by",
                                fileName.c_str()));
    throw EReadError(
        Format("Cannot load \"%s\": no reader is registered for the extension \"%s\"", fileName.c_str(), ext.c_str()));
}

void FreeForm::LoadFromFile(const std::string& fileName)
{
    const auto* entry = MeshReaderRegistry::Instance().FindForFile(fileName);
    // RaiseNoReader never returns, so entry is non-null below.
    if (!entry || !entry->Read)
        RaiseNoReader(fileName);
    MeshObjectList previous = std::move(FMeshObjects);
    const LoadInfo previousInfo = FLoadInfo;
    // A moved-from list is valid but unspecified, so assigning a fresh one guarantees the reader
    // starts from an empty mesh.
    FMeshObjects = MeshObjectList();
    FLoadInfo = {};
    try {
        entry->Read(fileName, *this);
    } catch (...) {
        FMeshObjects = std::move(previous);
        FLoadInfo = previousInfo;
        throw;
    }
    FinishLoad();
}

void FreeForm::FinishLoad()
{
    // Readers deliver the file's own normals; an inverted node shows their reverse.
    if (FNormalsOrientation == MeshNormalsOrientation::mnoInvert)
        for (int i = 0; i < FMeshObjects.Count(); ++i)
            for (TAffineVector& n : FMeshObjects.Items(i)->Normals)
                n = -n;
    // Centring runs after the inversion and before the octree is dropped, and it calls MeshChanged
    // itself when it moves anything.
    PerformAutoCentering();
    // The octree answered for the previous mesh.
    DisposeOctree();
    MeshChanged();
}

void FreeForm::PerformAutoCentering()
{
    if (FAutoCentering == 0)
        return;
    const std::optional<TAffineVector> c = FMeshObjects.Barycenter();
    if (!c)
        return;
    // For example, flags macCenterX | macCenterZ with barycentre (2, 3, 4) give delta (-2, 0, -4).
    const TAffineVector delta{(FAutoCentering & macCenterX) ? -c->x : 0.0f, (FAutoCentering & macCenterY) ? -c->y : 0.0f,
                              (FAutoCentering & macCenterZ) ? -c->z : 0.0f};
    // The move goes through the virtual TranslateGeometry, so a derived node can also move
    // whatever else it keeps.
    TranslateGeometry(delta);
    MeshChanged();
}

void FreeForm::TranslateGeometry(const TAffineVector& delta) { FMeshObjects.Translate(delta); }

void FreeForm::Assign(const FreeForm& source)
{
    if (&source == this)
        return;
    // The library pointers are copied, so both nodes refer to the same libraries. The octree copy
    // answers for the copied mesh.
    FMeshObjects = source.FMeshObjects;
    FMaterialLibrary = source.FMaterialLibrary;
    FLightmapLibrary = source.FLightmapLibrary;
    FUseMeshMaterials = source.FUseMeshMaterials;
    FAutoCentering = source.FAutoCentering;
    FNormalsOrientation = source.FNormalsOrientation;
    FObjectStyle = source.FObjectStyle;
    FOctree = source.FOctree;
    FLoadInfo = source.FLoadInfo;
    MeshChanged();
}

// The octree holds the triangles as they are extracted now, so later edits need another
// BuildOctree.
void FreeForm::BuildOctree(int depth) { FOctree.Build(FMeshObjects.ExtractTriangles(), depth); }

TAffineVector FreeForm::AxisAlignedDimensionsUnscaled() const
{
    const TAABB box = AxisAlignedBoundingBoxUnscaled();
    // For example, min (-3, -1, 0) and max (2, 4, 5) give (3, 4, 5).
    return glm::max(glm::abs(box.min), glm::abs(box.max));
}

TAABB FreeForm::AxisAlignedBoundingBoxUnscaled() const
{
    // The box is computed lazily inside a const method through the mutable fields. MeshChanged and
    // InvalidateExtents clear the flag.
    if (!FExtentsValid) {
        FExtents = FMeshObjects.Extents().value_or(TAABB{});
        FExtentsValid = true;
    }
    return FExtents;
}

bool FreeForm::LocalRayCastIntersect(const TAffineVector& start, const TAffineVector& direction, TAffineVector* point,
                                     TAffineVector* normal) const
{
    if (HasOctree())
        return FOctree.RayCastIntersect(start, direction, point, normal);
    // Without an octree, every triangle is tested, and a result of 0 or more counts as a hit.
    return RayCastTriangles(FMeshObjects.ExtractTriangles(), start, direction, point, normal) >= 0;
}

bool FreeForm::RayCastIntersect(const TVector& start, const TVector& direction, TVector* point, TVector* normal) const
{
    const TMatrix inv = InvAbsoluteMatrix();
    TAffineVector p, n;
    // The start moves as a point, with translation, and the direction as a vector, without it. The
    // local p and n are needed even when the caller passes null outputs.
    if (!LocalRayCastIntersect(geom::TransformPoint(TAffineVector(start), inv),
                               geom::TransformVector(TAffineVector(direction), inv), &p, &n))
        return false;
    WriteHit(p, n, AbsoluteMatrix(), inv, point, normal);
    return true;
}

bool FreeForm::OctreeRayCastIntersect(const TVector& start, const TVector& direction, TVector* point,
                                      TVector* normal) const
{
    if (!HasOctree())
        return false;
    const TMatrix inv = InvAbsoluteMatrix();
    TAffineVector p, n;
    if (!FOctree.RayCastIntersect(geom::TransformPoint(TAffineVector(start), inv),
                                  geom::TransformVector(TAffineVector(direction), inv), &p, &n))
        return false;
    WriteHit(p, n, AbsoluteMatrix(), inv, point, normal);
    return true;
}

bool FreeForm::OctreeSphereSweepIntersect(const TVector& start, const TVector& direction, float distance, float radius,
                                          TVector* point, TVector* normal) const
{
    if (!HasOctree())
        return false;
    const TMatrix inv = InvAbsoluteMatrix();
    const TAffineVector worldDir = geom::Normalized(TAffineVector(direction));
    // The travel is carried over as a vector, so its length is measured in local units.
    const TAffineVector travel = geom::TransformVector(worldDir * distance, inv);
    const float localDistance = std::sqrt(geom::Dot(travel, travel));
    // A zero distance leaves travel at zero, so the direction comes from transforming the unit
    // direction alone.
    const TAffineVector localDir =
        localDistance > 0.0f ? travel / localDistance : geom::TransformVector(worldDir, inv);
    TAffineVector p, n;
    // The radius is multiplied by the largest stretch of the inverse. Under a uniform scale of 2,
    // a world distance of 10 and a radius of 1 become 5 and 0.5 locally.
    if (!FOctree.SphereSweepIntersect(geom::TransformPoint(TAffineVector(start), inv), localDir, localDistance,
                                      radius * LargestStretch(inv), &p, &n))
        return false;
    WriteHit(p, n, AbsoluteMatrix(), inv, point, normal);
    return true;
}

bool FreeForm::OctreeTriangleIntersectAABB(const TAABB& box, const TMatrix& objMatrix, const TMatrix& objInvMatrix,
                                           TAffineVectorList* triangles) const
{
    if (!HasOctree())
        return false;
    // With row vectors, m1to2 applies objMatrix and then this node's inverse, taking the box's
    // frame into this local frame; m2to1 goes the other way.
    const TMatrix m1to2 = geom::Multiply(objMatrix, InvAbsoluteMatrix());
    const TMatrix m2to1 = geom::Multiply(AbsoluteMatrix(), objInvMatrix);
    return FOctree.TriangleIntersectAABB(box, m1to2, m2to1, triangles);
}

} // namespace scene
