// Vector and matrix operations with the row-vector convention: a point p is
// transformed as p' = p x M, and A x B applies A first, then B. Every place that builds
// or applies a matrix goes through these functions (see VectorTypes.h for the layout).
#pragma once

#include "VectorTypes.h"

namespace geom {

constexpr float kPi = 3.14159265358979323846f;

inline float DegToRad(float deg) { return deg * (kPi / 180.0f); }

// Unit vector of v; the zero vector stays zero (never NaN).
TAffineVector Normalized(const TAffineVector& v);
TAffineVector Cross(const TAffineVector& a, const TAffineVector& b);
float Dot(const TAffineVector& a, const TAffineVector& b);

// p x M for a point (w = 1) and for a direction (w = 0). Inline: the collision queries
// transform every candidate triangle.
inline TAffineVector TransformVector(const TAffineVector& v, const TMatrix& m)
{
    return TAffineVector(m[0]) * v.x + TAffineVector(m[1]) * v.y + TAffineVector(m[2]) * v.z;
}
inline TAffineVector TransformPoint(const TAffineVector& p, const TMatrix& m)
{
    return TransformVector(p, m) + TAffineVector(m[3]);
}
inline TVector Transform(const TVector& v, const TMatrix& m) { return m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w; }

// A x B in the row-vector sense: transforms by A, then by B.
TMatrix Multiply(const TMatrix& a, const TMatrix& b);
TMatrix Invert(const TMatrix& m);
TMatrix Identity();

// Row i of a matrix, as three components.
TAffineVector Row(const TMatrix& m, int i);

// The local matrix of a node: rows (up x direction) * scale.x, up * scale.y,
// direction * scale.z, position.
TMatrix LocalMatrix(const TAffineVector& direction, const TAffineVector& up, const TAffineVector& scale,
                    const TAffineVector& position);

// R(a, theta): the standard axis-angle matrix written for column vectors, stored so that
// RotateVector(v, a, theta) == v x R. The axis is normalised here.
TMatrix AxisAngleMatrix(const TAffineVector& axis, float radians);
TAffineVector RotateVector(const TAffineVector& v, const TAffineVector& axis, float radians);

// A translation matrix (the fourth row).
TMatrix TranslationMatrix(const TAffineVector& t);

} // namespace geom
