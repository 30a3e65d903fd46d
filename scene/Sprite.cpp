/*
 * Keeps a sprite rectangle's size and its turn in the plane, and marks the structure changed only
 * when a value differs. Its corners, its thin bounding box and its hit tests are all derived from
 * these values. Ray tests run in the node's local frame, with the rectangle split into two
 * triangles. Box tests go through BoxesIntersect, a separating-axis test of a box against another
 * box moved into its frame.
 */
#include "Sprite.h"

#include "FreeForm.h"
#include "TriangleTests.h"
#include "VectorGeometry.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace scene {

void Sprite::SetWidth(float w)
{
    if (w != FWidth) {
        FWidth = w;
        StructureChanged();
    }
}

void Sprite::SetHeight(float h)
{
    if (h != FHeight) {
        FHeight = h;
        StructureChanged();
    }
}

void Sprite::SetSize(float w, float h)
{
    // Each setter notifies on its own, so changing both sides can signal the structure twice.
    SetWidth(w);
    SetHeight(h);
}

void Sprite::SetRotation(float degrees)
{
    if (degrees != FRotation) {
        FRotation = degrees;
        StructureChanged();
    }
}

TAffineVector Sprite::AxisAlignedDimensionsUnscaled() const
{
    TAffineVector c[4];
    Corners(c);
    float hx = 0.0f, hy = 0.0f;
    for (const TAffineVector& p : c) {
        hx = std::max(hx, std::fabs(p.x));
        hy = std::max(hy, std::fabs(p.y));
    }
    // Width 2, height 1, rotation 90: the corners become (±0.5, ±1), giving half sizes 0.5 and 1,
    // and a depth of 0.01 × 2 × 0.5 = 0.01.
    return {hx, hy, kDepthRatio * std::max(std::fabs(FWidth), std::fabs(FHeight)) * 0.5f};
}

void Sprite::Corners(TAffineVector out[4]) const
{
    const float hw = 0.5f * FWidth, hh = 0.5f * FHeight;
    const TAffineVector flat[4] = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    // An unrotated sprite skips the rotation, so its corners stay exact.
    for (int i = 0; i < 4; ++i)
        out[i] = FRotation == 0.0f ? flat[i] : geom::RotateVector(flat[i], {0, 0, 1}, geom::DegToRad(FRotation));
}

bool Sprite::RayCastIntersect(const TVector& start, const TVector& direction, TVector* point, TVector* normal) const
{
    // The ray is moved into the local frame. The map is affine, so the t found here names the same
    // point on the world ray.
    const TMatrix inv = InvAbsoluteMatrix();
    const TAffineVector s = geom::TransformPoint(TAffineVector(start), inv);
    const TAffineVector d = geom::TransformVector(TAffineVector(direction), inv);
    TAffineVector c[4];
    Corners(c);
    float t0 = 0.0f, t1 = 0.0f;
    // The quad is split along the diagonal from corner 0 to corner 2. A hit on that diagonal can
    // land in both triangles, and the nearer t is kept.
    const bool h0 = RayTriangle(s, d, c[0], c[1], c[2], &t0) && t0 >= 0.0f;
    const bool h1 = RayTriangle(s, d, c[0], c[2], c[3], &t1) && t1 >= 0.0f;
    if (!h0 && !h1)
        return false;
    const float t = h0 && h1 ? std::min(t0, t1) : (h0 ? t0 : t1);
    if (point)
        *point = TVector(geom::TransformPoint(s + d * t, AbsoluteMatrix()), 1.0f);
    if (normal)
        *normal = TVector(TransformNormal({0, 0, 1}, inv), 0.0f);
    return true;
}

bool Sprite::BoxIntersect(const TAABB& box, const TMatrix& objMatrix, const TMatrix& objInvMatrix) const
{
    // Sprite frame to the box's frame.
    const TMatrix m2to1 = geom::Multiply(AbsoluteMatrix(), objInvMatrix);
    (void)objMatrix; // the test needs one direction only
    return BoxesIntersect(box, AxisAlignedBoundingBoxUnscaled(), m2to1);
}

bool BoxesIntersect(const TAABB& box1, const TAABB& box2, const TMatrix& m2to1)
{
    for (int i = 0; i < 3; ++i)
        if (box1.min[i] > box1.max[i] || box2.min[i] > box2.max[i])
            return false;
    // Box 2 moved into frame 1: a centre and three half-edge vectors.
    const glm::dvec3 c2 = glm::dvec3(geom::TransformPoint((box2.min + box2.max) * 0.5f, m2to1));
    const TAffineVector half2 = (box2.max - box2.min) * 0.5f;
    // With row vectors, row i of the matrix is where local axis i goes, so each row scaled by a
    // half size is a half-edge of box 2.
    glm::dvec3 e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = glm::dvec3(geom::Row(m2to1, i)) * static_cast<double>(half2[i]);
    const glm::dvec3 c1 = (glm::dvec3(box1.min) + glm::dvec3(box1.max)) * 0.5;
    const glm::dvec3 half1 = (glm::dvec3(box1.max) - glm::dvec3(box1.min)) * 0.5;
    const glm::dvec3 d = c2 - c1;

    // An axis separates when the distance between the centres along it exceeds the sum of both
    // boxes' projected radii.
    const auto separates = [&](const glm::dvec3& axis) {
        const double len2 = glm::dot(axis, axis);
        if (len2 < 1e-24)
            return false; // parallel edges give no axis
        const double r1 = half1.x * std::fabs(axis.x) + half1.y * std::fabs(axis.y) + half1.z * std::fabs(axis.z);
        const double r2 = std::fabs(glm::dot(e[0], axis)) + std::fabs(glm::dot(e[1], axis)) +
                          std::fabs(glm::dot(e[2], axis));
        // A margin in proportion keeps touching boxes touching after rounding.
        return std::fabs(glm::dot(d, axis)) > (r1 + r2) * (1.0 + 1e-9) + 1e-12 * std::sqrt(len2);
    };
    const glm::dvec3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Edge directions of box 2; a flat box still has its face normal from the matrix rows.
    glm::dvec3 dir[3];
    for (int i = 0; i < 3; ++i)
        dir[i] = glm::dvec3(geom::Row(m2to1, i));
    // There are fifteen axes in all: box 1's three faces, box 2's three faces and the nine edge
    // pairs. Any one that separates ends the test.
    for (const glm::dvec3& a : unit)
        if (separates(a))
            return false;
    for (int i = 0; i < 3; ++i)
        if (separates(glm::cross(dir[(i + 1) % 3], dir[(i + 2) % 3])))
            return false;
    for (const glm::dvec3& a : unit)
        for (const glm::dvec3& b : dir)
            if (separates(glm::cross(a, b)))
                return false;
    return true;
}

} // namespace scene
