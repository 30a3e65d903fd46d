// Triangle octree of a mesh, in the mesh's local frame: ray cast, sphere sweep and the
// box query the player runs every frame.
//
// The root box is the triangles' bounds, split evenly depth times on every axis. A
// triangle is listed in every leaf its bounding box meets. Inside a leaf the listings
// follow a Morton curve and come in runs of eight whose bounds are kept in 16-bit
// steps of the root box, rounded outwards, so one comparison sorts out eight boxes and
// a small query skips most of a crowded leaf. Candidates are then decided by the exact
// tests of TriangleTests.h: every query answers exactly what the scans there answer.
//
// Queries keep scratch state in the octree (no allocation per query once warm): an
// octree must not be queried from two threads at once.
#pragma once

#include "VectorTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace scene {

class Octree {
public:
    static constexpr int kMaxDepth = 6;

    // Replaces the content with these triangles (three points each; trailing points are
    // ignored). depth is clamped to 0..kMaxDepth; 0 is a single leaf.
    void Build(const TAffineVectorList& triangles, int depth);
    // Frees everything; the octree holds nothing until built again.
    void Dispose();

    bool IsEmpty() const { return fRuns.empty(); }
    std::size_t TriangleCount() const { return fVertices.size() / 3; }
    int Depth() const { return fDepth; }
    const TAABB& Bounds() const { return fBounds; }
    // The triangles as built, three points each.
    const TAffineVectorList& Triangles() const { return fVertices; }

    // Nearest hit of the ray start + t * direction, t >= 0 (two-sided). The hit normal is
    // the unit normal of (b - a) x (c - a) of the triangle hit.
    bool RayCastIntersect(const TAffineVector& start, const TAffineVector& direction,
                          TAffineVector* hitPoint = nullptr,
                          TAffineVector* hitNormal = nullptr) const;

    // A sphere of radius moving from start along direction (normalised here) over
    // distance. The hit point is the first contact point on a triangle; the normal points
    // from it to the sphere's centre at contact.
    bool SphereSweepIntersect(const TAffineVector& start, const TAffineVector& direction,
                              float distance, float radius, TAffineVector* hitPoint = nullptr,
                              TAffineVector* hitNormal = nullptr) const;

    // box is axis-aligned in frame 1; m1to2 maps frame 1 to the octree's frame and m2to1
    // maps back (affine, p' = p x M). True when a triangle meets the box (touching
    // counts), decided in frame 1 on the triangle moved there. Each such triangle is
    // appended to triangles once, as three points in frame 1, in build order.
    bool TriangleIntersectAABB(const TAABB& box, const TMatrix& m1to2, const TMatrix& m2to1,
                               TAffineVectorList* triangles = nullptr) const;

private:
    static constexpr std::uint32_t kNoTriangle = 0xffffffffu;

    // Boxes in steps of the root box, coordinate by coordinate (rows minimum x, y, z,
    // maximum x, y, z), eight lanes. An unused lane holds a box that meets nothing.
    struct alignas(16) Lanes {
        std::int16_t bounds[6][8];
    };
    // Eight listings of one leaf.
    struct alignas(16) Run {
        Lanes box;
        std::uint32_t triangle[8];
    };

    // Leaves the storage of the big arrays uninitialised until Build writes it.
    template <class T>
    struct Uninitialised : std::allocator<T> {
        using std::allocator<T>::allocator;
        template <class U>
        struct rebind {
            using other = Uninitialised<U>;
        };
        template <class U, class... Args>
        void construct(U* p, Args&&... args)
        {
            if constexpr (sizeof...(Args) == 0)
                ::new (static_cast<void*>(p)) U;
            else
                ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    int LeafIndex(float value, int axis) const;
    std::int16_t Step(float value, int axis, bool up) const;
    std::uint32_t NextStamp() const;
    template <class Visit>
    void Traverse(const TAffineVector& start, const TAffineVector& direction, float maxT,
                  float inflate, float& best, Visit&& visit) const;

    std::vector<TAffineVector> fVertices;
    TAABB fBounds;
    int fDepth = 0;
    int fCells = 0;                  // leaves per axis
    TAffineVector fCellScale{0.0f};  // leaves per unit of length, per axis
    TAffineVector fStepScale{0.0f};  // steps per unit of length, per axis
    TAffineVector fStepSize{0.0f};   // length of a step, per axis
    float fSlack = 0.0f;             // room for rounding when boxes are compared
    std::vector<std::uint32_t> fLeafRuns;  // leaf -> its first run; one more at the end
    std::vector<std::uint32_t> fLeafGroups; // leaf -> its first group; one more at the end
    std::vector<Run, Uninitialised<Run>> fRuns;
    std::vector<Lanes, Uninitialised<Lanes>> fGroups; // bounds of eight runs of a leaf
    std::vector<std::uint8_t> fOccupied; // per node of every level, for the ray walks
    std::vector<std::uint32_t> fLevelStart;

    mutable std::vector<std::uint32_t> fStamps;
    mutable std::uint32_t fStamp = 0;
    mutable std::vector<std::uint32_t> fCandidates;
};

} // namespace scene
