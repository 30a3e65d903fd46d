// Exact tests of one triangle against a ray, a moving sphere and a box, and the same
// queries answered by a plain scan over a whole triangle list. The octree answers with
// these very tests on the triangles it keeps, so the scans are its reference.
#pragma once

#include "VectorTypes.h"

#include <cstddef>

namespace scene {

// Two-sided Moller-Trumbore. No hit when |determinant| < 1e-30 (the ray is parallel to
// the triangle's plane, or the triangle has no area). Edges and vertices count as the
// triangle. On a hit with t >= 0, *t is the ray parameter in units of |direction|.
bool RayTriangle(const TAffineVector& start, const TAffineVector& direction,
                 const TAffineVector& a, const TAffineVector& b, const TAffineVector& c,
                 float* t);

// Whether a triangle and a closed axis-aligned box share a point (separating axes, in
// double precision, so a triangle lying on a face, an edge or a corner counts).
// A triangle with no area is treated as the segment or point it is; a box with
// min > max on some axis is empty.
bool TriangleOverlapsBox(const TAABB& box, const TAffineVector& a, const TAffineVector& b,
                         const TAffineVector& c);

// Moves the triangle a, b, c into the box's frame (p x m2to1, affine) and tests it
// against the box there; moved receives the three moved points.
bool TriangleInFrameOverlapsBox(const TAABB& box, const TMatrix& m2to1, const TAffineVector& a,
                                const TAffineVector& b, const TAffineVector& c,
                                TAffineVector moved[3]);

// The point of the triangle nearest to p.
TAffineVector ClosestPointOnTriangle(const TAffineVector& p, const TAffineVector& a,
                                     const TAffineVector& b, const TAffineVector& c);

// A sphere of the given radius whose centre moves from start along the unit vector
// direction for up to distance. On contact, *t is the travel at first contact (0 when it
// already touches at start) and *contact the touching point of the triangle.
bool SphereSweepTriangle(const TAffineVector& start, const TAffineVector& direction,
                         float distance, float radius, const TAffineVector& a,
                         const TAffineVector& b, const TAffineVector& c, float* t,
                         TAffineVector* contact);

// Unit normal of (b - a) x (c - a); zero for a triangle with no area.
TAffineVector TriangleNormal(const TAffineVector& a, const TAffineVector& b,
                             const TAffineVector& c);

// Normal at a sphere's contact: from the contact point towards the centre, or the
// triangle's normal when the centre lies on the triangle.
TAffineVector SphereContactNormal(const TAffineVector& centre, const TAffineVector& contact,
                                  const TAffineVector& a, const TAffineVector& b,
                                  const TAffineVector& c);

// Scans over a triangle list (three points per triangle; trailing points ignored).
// They define the answers of the octree queries of the same names:
// - the nearest hit wins; on equal distances the earlier triangle;
// - hit normals are the triangle's TriangleNormal for the ray, and for the sphere the
//   unit vector from the contact point to the sphere's centre (TriangleNormal when the
//   centre lies on the triangle);
// - the box query appends each touching triangle once, in list order, in frame 1.
// The returned index (or -1) tells which triangle answered.
std::ptrdiff_t RayCastTriangles(const TAffineVectorList& triangles, const TAffineVector& start,
                                const TAffineVector& direction, TAffineVector* hitPoint,
                                TAffineVector* hitNormal);
std::ptrdiff_t SphereSweepTriangles(const TAffineVectorList& triangles,
                                    const TAffineVector& start, const TAffineVector& direction,
                                    float distance, float radius, TAffineVector* hitPoint,
                                    TAffineVector* hitNormal);
// box is axis-aligned in frame 1; the triangles are in frame 2 and m2to1 maps frame 2 to
// frame 1 (row vectors: p' = p x M).
bool BoxIntersectTriangles(const TAffineVectorList& triangles, const TAABB& box,
                           const TMatrix& m2to1, TAffineVectorList* touched);

} // namespace scene
