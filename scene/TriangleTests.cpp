/*
 * Provides geometric tests on triangles: ray hits, overlap with an axis-aligned box, the nearest
 * point to a given point, and a sphere swept along a line. The inputs are float vectors, but the
 * work is done in double with small relative tolerances, so touching cases stay touching. The list
 * functions read a flat list as consecutive vertex triples and ignore any one or two trailing
 * vertices. They keep the nearest hit, or the first hit by index.
 */
#include "TriangleTests.h"

#include "VectorGeometry.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace scene {

namespace {

using glm::dvec3;

// Projections of the triangle on axis against the box's radius on it; a gap of a
// few rounding errors is not a separation.
inline bool Separates(const dvec3& axis, const dvec3& v0, const dvec3& v1, const dvec3& v2,
                      const dvec3& half)
{
    // A zero axis gives r 0, all projections 0 and no slack, so it never separates; degenerate
    // cross products are therefore harmless.
    const double p0 = glm::dot(axis, v0);
    const double p1 = glm::dot(axis, v1);
    const double p2 = glm::dot(axis, v2);
    const double lo = std::min({p0, p1, p2});
    const double hi = std::max({p0, p1, p2});
    const double r =
        std::abs(axis.x) * half.x + std::abs(axis.y) * half.y + std::abs(axis.z) * half.z;
    // The slack grows with the sizes involved, so large coordinates get a proportionally wider
    // tolerance.
    const double slack = 1e-12 * (r + std::max(std::abs(lo), std::abs(hi)));
    return lo > r + slack || hi < -r - slack;
}

dvec3 ClosestOnSegment(const dvec3& p, const dvec3& a, const dvec3& b)
{
    const dvec3 ab = b - a;
    const double len2 = glm::dot(ab, ab);
    // A zero-length segment has only the point a.
    if (len2 <= 0.0)
        return a;
    // Clamped to the ends. For a (0,0,0), b (2,0,0) and p (3,1,0), s is 6/4 = 1.5, clamped to 1,
    // giving b.
    const double s = std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0);
    return a + ab * s;
}

dvec3 ClosestOnTriangle(const dvec3& p, const dvec3& a, const dvec3& b, const dvec3& c)
{
    const dvec3 ab = b - a;
    const dvec3 ac = c - a;
    const dvec3 n = glm::cross(ab, ac);
    const double scale = std::max(glm::dot(ab, ab), glm::dot(ac, ac));
    // The area test is relative to the longer side squared, so it does not depend on the
    // triangle's size.
    if (glm::dot(n, n) <= 1e-24 * scale * scale) {
        // No area: the nearest point lies on one of the sides.
        const dvec3 q[3] = {ClosestOnSegment(p, a, b), ClosestOnSegment(p, b, c),
                            ClosestOnSegment(p, c, a)};
        int best = 0;
        double bestD = glm::dot(p - q[0], p - q[0]);
        for (int i = 1; i < 3; ++i) {
            const double d = glm::dot(p - q[i], p - q[i]);
            // Strict less keeps the earlier side on a tie.
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        return q[best];
    }
    // Voronoi regions of the vertices, then the edges, then the face.
    const dvec3 ap = p - a;
    const double d1 = glm::dot(ab, ap);
    const double d2 = glm::dot(ac, ap);
    // p lies behind a along both edges, so a is nearest.
    if (d1 <= 0.0 && d2 <= 0.0)
        return a;
    const dvec3 bp = p - b;
    const double d3 = glm::dot(ab, bp);
    const double d4 = glm::dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    // vc, vb and va are unnormalised barycentric weights of p's projection for c, b and a. A
    // non-positive vc, with p between a and b along ab, puts the nearest point on edge ab.
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return a + ab * (d1 / (d1 - d3));
    const dvec3 cp = p - c;
    const double d5 = glm::dot(ab, cp);
    const double d6 = glm::dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // In the face region the weights are divided by their sum. For a (0,0,0), b (1,0,0), c (0,1,0)
    // and p (0.25,0.25,5), va is 0.5, vb 0.25 and vc 0.25, giving (0.25,0.25,0).
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

} // namespace

bool RayTriangle(const TAffineVector& start, const TAffineVector& direction,
                 const TAffineVector& a, const TAffineVector& b, const TAffineVector& c,
                 float* t)
{
    // Double precision keeps rays nearly in the triangle's plane from hitting by noise.
    const dvec3 d(direction);
    const dvec3 e1 = dvec3(b) - dvec3(a);
    const dvec3 e2 = dvec3(c) - dvec3(a);
    const dvec3 p = glm::cross(d, e2);
    const double det = glm::dot(e1, p);
    // A determinant near zero means the ray runs parallel to the plane. Its sign is not tested, so
    // both faces are hit.
    if (std::abs(det) < 1e-30)
        return false;
    const double inv = 1.0 / det;
    const dvec3 s = dvec3(start) - dvec3(a);
    const double u = glm::dot(s, p) * inv;
    // u and v are the hit point's barycentric weights for b and c. Outside 0..1, or with u + v
    // above 1, the plane is hit beside the triangle.
    if (u < 0.0 || u > 1.0)
        return false;
    const dvec3 q = glm::cross(s, e1);
    const double v = glm::dot(d, q) * inv;
    if (v < 0.0 || u + v > 1.0)
        return false;
    const double hit = glm::dot(e2, q) * inv;
    // Written as a negation, so a NaN distance is rejected as well. t is in units of the
    // direction's length, and *t is left untouched on a miss.
    if (!(hit >= 0.0))
        return false;
    *t = float(hit);
    return true;
}

bool TriangleOverlapsBox(const TAABB& box, const TAffineVector& a, const TAffineVector& b,
                         const TAffineVector& c)
{
    // The box's own axes, compared as given: exact, and the cheapest rejection.
    for (int i = 0; i < 3; ++i) {
        // Checked in float on the raw coordinates; a box with min above max on any axis overlaps
        // nothing.
        if (box.min[i] > box.max[i] || std::min({a[i], b[i], c[i]}) > box.max[i] ||
            std::max({a[i], b[i], c[i]}) < box.min[i])
            return false;
    }
    // Centred in double, float inputs of like magnitude stay exact, so a triangle lying
    // on a face stays on it.
    const dvec3 lo(box.min);
    const dvec3 hi(box.max);
    const dvec3 centre = (lo + hi) * 0.5;
    const dvec3 half = (hi - lo) * 0.5;
    const dvec3 v0 = dvec3(a) - centre;
    const dvec3 v1 = dvec3(b) - centre;
    const dvec3 v2 = dvec3(c) - centre;
    const dvec3 edges[3] = {v1 - v0, v2 - v1, v0 - v2};
    // Each edge crossed with the box's axes, then the triangle's normal.
    dvec3 axes[10];
    for (int i = 0; i < 3; ++i) {
        const dvec3& e = edges[i];
        // e × x = (0, e.z, −e.y), and likewise for y and z.
        axes[3 * i] = dvec3(0.0, e.z, -e.y);
        axes[3 * i + 1] = dvec3(-e.z, 0.0, e.x);
        axes[3 * i + 2] = dvec3(e.y, -e.x, 0.0);
    }
    axes[9] = glm::cross(edges[0], edges[1]);
    for (const dvec3& axis : axes)
        if (Separates(axis, v0, v1, v2, half))
            return false;
    return true;
}

bool TriangleInFrameOverlapsBox(const TAABB& box, const TMatrix& m2to1, const TAffineVector& a,
                                const TAffineVector& b, const TAffineVector& c,
                                TAffineVector moved[3])
{
    // The moved vertices are written before the test, so the caller has them even when there is no
    // overlap.
    moved[0] = geom::TransformPoint(a, m2to1);
    moved[1] = geom::TransformPoint(b, m2to1);
    moved[2] = geom::TransformPoint(c, m2to1);
    return TriangleOverlapsBox(box, moved[0], moved[1], moved[2]);
}

TAffineVector ClosestPointOnTriangle(const TAffineVector& p, const TAffineVector& a,
                                     const TAffineVector& b, const TAffineVector& c)
{
    return TAffineVector(ClosestOnTriangle(dvec3(p), dvec3(a), dvec3(b), dvec3(c)));
}

bool SphereSweepTriangle(const TAffineVector& start, const TAffineVector& direction,
                         float distance, float radius, const TAffineVector& a,
                         const TAffineVector& b, const TAffineVector& c, float* t,
                         TAffineVector* contact)
{
    const dvec3 s(start);
    const dvec3 d(direction);
    const dvec3 va(a);
    const dvec3 vb(b);
    const dvec3 vc(c);
    const double r = std::max(0.0, double(radius));
    // A negative radius or distance counts as 0.
    const double r2 = r * r;
    const double maxT = std::max(0.0, double(distance));

    const dvec3 near0 = ClosestOnTriangle(s, va, vb, vc);
    // When the sphere is already within r at the start, the hit is at t 0 with the contact at the
    // nearest point.
    if (glm::dot(s - near0, s - near0) <= r2) {
        *t = 0.0f;
        *contact = TAffineVector(near0);
        return true;
    }

    double best = std::numeric_limits<double>::infinity();
    // The face: the centre reaches the plane at distance r, over the inside.
    dvec3 n = glm::cross(vb - va, vc - va);
    const double nLen = glm::length(n);
    const double scale = std::max(glm::dot(vb - va, vb - va), glm::dot(vc - va, vc - va));
    // A triangle with no area has no face to reach, but its edges and vertices still count.
    if (nLen > 1e-12 * scale) {
        n /= nLen;
        const double dist0 = glm::dot(s - va, n);
        const double dn = glm::dot(d, n);
        double tf = -1.0;
        double side = 0.0;
        // The centre meets the offset plane only when it starts more than r away on one side and
        // moves towards it. For a triangle in z 0, a start at z 5, r 1 and direction (0,0,−1),
        // dist0 is 5, dn is −1 and tf is 4.
        if (dist0 > r && dn < 0.0) {
            tf = (dist0 - r) / -dn;
            side = 1.0;
        } else if (dist0 < -r && dn > 0.0) {
            tf = (-dist0 - r) / dn;
            side = -1.0;
        }
        if (tf >= 0.0 && tf <= maxT) {
            // q is where the sphere touches the plane, one radius from the centre towards the
            // triangle.
            const dvec3 q = s + d * tf - n * (side * r);
            // Inside test with barycentric signs relative to the normal.
            const bool in = glm::dot(glm::cross(vb - va, q - va), n) >= 0.0 &&
                            glm::dot(glm::cross(vc - vb, q - vb), n) >= 0.0 &&
                            glm::dot(glm::cross(va - vc, q - vc), n) >= 0.0;
            if (in)
                best = tf;
        }
    }
    // The edges: the centre reaches the cylinder of radius r around the side.
    const dvec3 ends[3][2] = {{va, vb}, {vb, vc}, {vc, va}};
    for (const auto& edge : ends) {
        const dvec3 e = edge[1] - edge[0];
        const double ee = glm::dot(e, e);
        if (ee <= 0.0)
            continue;
        const dvec3 m = s - edge[0];
        const double md = glm::dot(m, d);
        const double me = glm::dot(m, e);
        const double de = glm::dot(d, e);
        // The part of m + t d across the edge must have length r. Scaling by ee avoids a division
        // and gives qa t² + 2 qb t + qc = 0.
        const double qa = glm::dot(d, d) * ee - de * de;
        if (qa <= 1e-12 * ee)
            continue; // moving along the side: its ends decide
        const double qb = md * ee - me * de;
        const double qc = glm::dot(m, m) * ee - me * me - r2 * ee;
        const double disc = qb * qb - qa * qc;
        if (disc < 0.0)
            continue;
        // The smaller root is when the sphere first reaches the infinite line. u then places the
        // touch point on the segment, with 0 at the first end and 1 at the second.
        const double te = (-qb - std::sqrt(disc)) / qa;
        if (te < 0.0 || te > maxT || te >= best)
            continue;
        const double u = (me + te * de) / ee;
        if (u >= 0.0 && u <= 1.0)
            best = te;
    }
    // The vertices: the centre reaches the sphere of radius r around the corner.
    for (const dvec3& v : {va, vb, vc}) {
        const dvec3 m = s - v;
        const double qb = glm::dot(m, d);
        // A centre that is not moving closer to the corner cannot newly reach it.
        if (qb >= 0.0)
            continue;
        const double qa = glm::dot(d, d);
        const double disc = qb * qb - qa * (glm::dot(m, m) - r2);
        if (disc < 0.0)
            continue;
        const double tv = (-qb - std::sqrt(disc)) / qa;
        if (tv >= 0.0 && tv <= maxT && tv < best)
            best = tv;
    }
    // best stays infinite when nothing was reached, and the negated test rejects that case. The
    // contact is the triangle's nearest point to the centre at the hit.
    if (!(best <= maxT))
        return false;
    *t = float(best);
    *contact = TAffineVector(ClosestOnTriangle(s + d * best, va, vb, vc));
    return true;
}

TAffineVector TriangleNormal(const TAffineVector& a, const TAffineVector& b,
                             const TAffineVector& c)
{
    const TAffineVector n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle with no area gives the zero vector. Otherwise the normal follows the right-hand
    // rule over a, b, c.
    return len > 0.0f ? n / len : TAffineVector(0.0f);
}

TAffineVector SphereContactNormal(const TAffineVector& centre, const TAffineVector& contact,
                                  const TAffineVector& a, const TAffineVector& b,
                                  const TAffineVector& c)
{
    const TAffineVector away = centre - contact;
    const float len = glm::length(away);
    // A centre lying on the contact point gives no direction, so the face normal is used instead.
    return len > 0.0f ? away / len : TriangleNormal(a, b, c);
}

std::ptrdiff_t RayCastTriangles(const TAffineVectorList& triangles, const TAffineVector& start,
                                const TAffineVector& direction, TAffineVector* hitPoint,
                                TAffineVector* hitNormal)
{
    std::ptrdiff_t found = -1;
    float best = std::numeric_limits<float>::infinity();
    const std::size_t count = triangles.size() / 3;
    for (std::size_t i = 0; i < count; ++i) {
        float t;
        // Strict less keeps the lowest index among equal distances.
        if (RayTriangle(start, direction, triangles[3 * i], triangles[3 * i + 1],
                        triangles[3 * i + 2], &t) &&
            t < best) {
            best = t;
            found = std::ptrdiff_t(i);
        }
    }
    if (found >= 0) {
        if (hitPoint)
            *hitPoint = start + direction * best;
        if (hitNormal)
            *hitNormal = TriangleNormal(triangles[3 * found], triangles[3 * found + 1],
                                        triangles[3 * found + 2]);
    }
    return found;
}

std::ptrdiff_t SphereSweepTriangles(const TAffineVectorList& triangles,
                                    const TAffineVector& start, const TAffineVector& direction,
                                    float distance, float radius, TAffineVector* hitPoint,
                                    TAffineVector* hitNormal)
{
    const float len = glm::length(direction);
    // Normalising makes distance and t world lengths. A zero direction sets the distance to 0, so
    // only spheres already touching a triangle count.
    const TAffineVector unit = len > 0.0f ? direction / len : TAffineVector(0.0f);
    if (len <= 0.0f)
        distance = 0.0f;
    std::ptrdiff_t found = -1;
    float best = std::numeric_limits<float>::infinity();
    TAffineVector bestContact(0.0f);
    const std::size_t count = triangles.size() / 3;
    for (std::size_t i = 0; i < count; ++i) {
        float t;
        TAffineVector contact;
        if (SphereSweepTriangle(start, unit, distance, radius, triangles[3 * i],
                                triangles[3 * i + 1], triangles[3 * i + 2], &t, &contact) &&
            t < best) {
            best = t;
            bestContact = contact;
            found = std::ptrdiff_t(i);
        }
    }
    if (found >= 0) {
        // The hit point is the contact on the triangle, not the sphere's centre.
        if (hitPoint)
            *hitPoint = bestContact;
        // The normal is taken from the centre at the hit, start + unit × best.
        if (hitNormal)
            *hitNormal = SphereContactNormal(start + unit * best, bestContact,
                                             triangles[3 * found], triangles[3 * found + 1],
                                             triangles[3 * found + 2]);
    }
    return found;
}

bool BoxIntersectTriangles(const TAffineVectorList& triangles, const TAABB& box,
                           const TMatrix& m2to1, TAffineVectorList* touched)
{
    bool any = false;
    const std::size_t count = triangles.size() / 3;
    for (std::size_t i = 0; i < count; ++i) {
        TAffineVector p[3];
        if (!TriangleInFrameOverlapsBox(box, m2to1, triangles[3 * i], triangles[3 * i + 1],
                                        triangles[3 * i + 2], p))
            continue;
        // Without an output list, the first overlap is enough.
        if (!touched)
            return true;
        any = true;
        // Appends the three vertices as moved into the box's frame.
        touched->insert(touched->end(), p, p + 3);
    }
    return any;
}

} // namespace scene
