/*
 * Implements the row-vector helpers on glm matrices whose glm columns hold the rows, so glm
 * products and inverses work on the transposed layout. Builders fill the rows directly: the scaled
 * axes in rows 0 to 2 and the translation in row 3.
 */
#include "VectorGeometry.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace geom {

TAffineVector Normalized(const TAffineVector& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero-length vector comes back as zero, so the division never runs on zero.
    return len > 0.0f ? v / len : TAffineVector(0.0f);
}

TAffineVector Cross(const TAffineVector& a, const TAffineVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const TAffineVector& a, const TAffineVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// glm holds the transpose of each row-vector matrix, and (A x B) transposed equals B transposed
// times A transposed, hence b * a.
TMatrix Multiply(const TMatrix& a, const TMatrix& b) { return b * a; }

TMatrix Invert(const TMatrix& m) { return glm::inverse(m); }

TMatrix Identity() { return TMatrix(1.0f); }

TAffineVector Row(const TMatrix& m, int i) { return TAffineVector(m[i]); }

TMatrix LocalMatrix(const TAffineVector& direction, const TAffineVector& up, const TAffineVector& scale,
                    const TAffineVector& position)
{
    TMatrix m(1.0f);
    // Row 0 is up x direction: with direction +z and up +y it is +x, scaled by scale.x.
    m[0] = TVector(Cross(up, direction) * scale.x, 0.0f);
    m[1] = TVector(up * scale.y, 0.0f);
    m[2] = TVector(direction * scale.z, 0.0f);
    m[3] = TVector(position, 1.0f);
    return m;
}

TMatrix AxisAngleMatrix(const TAffineVector& axis, float radians)
{
    const TAffineVector a = Normalized(axis);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    const float x = a.x, y = a.y, z = a.z;
    TMatrix m(1.0f);
    m[0] = TVector(x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0.0f);
    m[1] = TVector(x * y * t + z * s, y * y * t + c, y * z * t - x * s, 0.0f);
    m[2] = TVector(x * z * t - y * s, y * z * t + x * s, z * z * t + c, 0.0f);
    return m;
}

TAffineVector RotateVector(const TAffineVector& v, const TAffineVector& axis, float radians)
{
    return TransformVector(v, AxisAngleMatrix(axis, radians));
}

TMatrix TranslationMatrix(const TAffineVector& t)
{
    TMatrix m(1.0f);
    m[3] = TVector(t, 1.0f);
    return m;
}

} // namespace geom
