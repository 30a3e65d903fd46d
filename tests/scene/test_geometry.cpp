// The row-vector convention and the node operations built on it.
#include "SceneObject.h"
#include "VectorGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Componentwise comparison with an absolute tolerance, because the expected values come from float
// trigonometry.
void ExpectNear(const TAffineVector& a, const TAffineVector& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(Geometria, AxisAngleMatrixHasTheRowsAsWrittenAndActsOnRowVectors)
{
    // The expected rows use a unit axis, while AxisAngleMatrix is given the raw (1, 2, 3), so it
    // has to normalise the axis itself.
    const TAffineVector a = geom::Normalized({1, 2, 3});
    const float th = 0.7f, c = std::cos(th), s = std::sin(th), t = 1 - c;
    const TMatrix r = geom::AxisAngleMatrix({1, 2, 3}, th);
    ExpectNear(geom::Row(r, 0), {a.x * a.x * t + c, a.x * a.y * t - a.z * s, a.x * a.z * t + a.y * s});
    ExpectNear(geom::Row(r, 1), {a.x * a.y * t + a.z * s, a.y * a.y * t + c, a.y * a.z * t - a.x * s});
    ExpectNear(geom::Row(r, 2), {a.x * a.z * t - a.y * s, a.y * a.z * t + a.x * s, a.z * a.z * t + c});
    // v x R: (1, 0, 0) picks the first row.
    ExpectNear(geom::RotateVector({1, 0, 0}, {1, 2, 3}, th), geom::Row(r, 0));
    // About y by +90 degrees, a row vector along x goes to +z.
    ExpectNear(geom::RotateVector({1, 0, 0}, {0, 1, 0}, geom::kPi / 2), {0, 0, 1});
}

TEST(Geometria, LocalMatrixPlacesAPointByLateralUpAndDirection)
{
    // Direction (0, 1, 0) and up (0, 0, 1): the point (1, 2, 3) lands at (-1, 3, 2).
    const TMatrix m = geom::LocalMatrix({0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 0, 0});
    // Rows are lateral, up and direction: lateral = up x direction = (0,0,1) x (0,1,0) = (-1,0,0),
    // so 1*(-1,0,0) + 2*(0,0,1) + 3*(0,1,0) = (-1,3,2).
    ExpectNear(geom::TransformPoint({1, 2, 3}, m), {-1, 3, 2});
    // Scale multiplies each row; position is the fourth row.
    const TMatrix n = geom::LocalMatrix({0, 0, 1}, {0, 1, 0}, {2, 3, 4}, {10, 20, 30});
    // Here lateral = (0,1,0) x (0,0,1) = (1,0,0); rows scaled by 2, 3 and 4 give (2,0,0), (0,3,0),
    // (0,0,4), and their sum plus position (10,20,30) is the result.
    ExpectNear(geom::TransformPoint({1, 1, 1}, n), {10 + 2, 20 + 3, 30 + 4});
    // A vector ignores the fourth row, so only the scaled axes contribute and no position is
    // added.
    ExpectNear(geom::TransformVector({1, 1, 1}, n), {2, 3, 4});
}

TEST(Geometria, MultiplyAppliesTheLeftMatrixFirstAndInvertUndoes)
{
    const TMatrix a = geom::TranslationMatrix({1, 0, 0});
    const TMatrix r = geom::AxisAngleMatrix({0, 1, 0}, geom::kPi / 2);
    // Translate then rotate: (0,0,0) -> (1,0,0) -> (0,0,1).
    ExpectNear(geom::TransformPoint({0, 0, 0}, geom::Multiply(a, r)), {0, 0, 1});
    // In the other order the rotation leaves the origin at the origin, and the translation then
    // moves it to (1,0,0).
    ExpectNear(geom::TransformPoint({0, 0, 0}, geom::Multiply(r, a)), {1, 0, 0});
    const TMatrix m = geom::Multiply(geom::LocalMatrix({0, 1, 0}, {0, 0, 1}, {2, 2, 2}, {5, 6, 7}), r);
    // m combines a scale of 2, a rotation and a translation, so the round trip only returns
    // (1,2,3) if Invert handles a matrix whose rows are not unit length.
    ExpectNear(geom::TransformPoint(geom::TransformPoint({1, 2, 3}, m), geom::Invert(m)), {1, 2, 3});
}

TEST(Geometria, NormalisingZeroGivesZero)
{
    // Zero length has no direction; the test expects the zero vector back, so Normalized cannot
    // simply divide by the length.
    const TAffineVector z = geom::Normalized({0, 0, 0});
    EXPECT_EQ(z, TAffineVector(0.0f));
}

TEST(No, LateralIsUpCrossDirection)
{
    scene::BaseSceneObject n;
    // Default direction (0,0,1) and up (0,1,0) give (0,1,0) x (0,0,1) = (1,0,0).
    ExpectNear(n.Lateral(), {1, 0, 0});
    n.SetDirection({0, 1, 0});
    n.SetUp({0, 0, 1});
    // (0,0,1) x (0,1,0) = (-1,0,0).
    ExpectNear(n.Lateral(), {-1, 0, 0});
}

TEST(No, PitchTurnAndRollRotateUpAndDirectionByTheAxisAngleProduct)
{
    // Each case pairs a member-function pointer with its angle in degrees; nome only labels
    // failures.
    struct Caso {
        const char* nome;
        void (scene::BaseSceneObject::*op)(float);
        float angulo;
    };
    for (const Caso& c : {Caso{"Pitch", &scene::BaseSceneObject::Pitch, 30.0f},
                          Caso{"Turn", &scene::BaseSceneObject::Turn, -50.0f},
                          Caso{"Roll", &scene::BaseSceneObject::Roll, 75.0f}}) {
        scene::BaseSceneObject n;
        // A pose that is already orthonormal (dot 0.48 - 0.48 = 0, both lengths 1), so the setters
        // leave it as given and the expected rotations start from exact values.
        n.SetDirection({0, 0.6f, 0.8f});
        n.SetUp({0, 0.8f, -0.6f});
        const TAffineVector d = n.Direction(), u = n.Up();
        TAffineVector eixo;
        float th = geom::DegToRad(c.angulo);
        // Pitch turns about D x U by the negated angle, Turn about up, and Roll about direction,
        // both by the positive angle.
        if (c.op == &scene::BaseSceneObject::Pitch) {
            eixo = geom::Cross(d, u);
            th = -th;
        } else if (c.op == &scene::BaseSceneObject::Turn) {
            eixo = u;
        } else {
            eixo = d;
        }
        (n.*c.op)(c.angulo);
        ExpectNear(n.Direction(), geom::RotateVector(d, eixo, th));
        ExpectNear(n.Up(), geom::RotateVector(u, eixo, th));
        // A rotation of orientation must leave the position untouched.
        EXPECT_EQ(n.Position(), TAffineVector(0.0f)) << c.nome;
    }
}

TEST(No, PitchOfNinetyTurnsTheDefaultDirectionDown)
{
    // Direction (0,0,1), up (0,1,0): the axis D x U is (-1,0,0) and the angle -90 degrees.
    scene::BaseSceneObject n;
    n.Pitch(90);
    ExpectNear(n.Direction(), geom::RotateVector({0, 0, 1}, {-1, 0, 0}, -geom::kPi / 2));
    ExpectNear(n.Up(), geom::RotateVector({0, 1, 0}, {-1, 0, 0}, -geom::kPi / 2));
}

TEST(No, DirectionAndUpStayOrthonormalAndIgnoreZero)
{
    scene::BaseSceneObject n;
    n.SetDirection({0, 0, 5});
    // Up (0,2,2) is normalised to (0,k,k); direction (0,0,1) minus its part along up, k*(0,k,k),
    // is (0,-0.5,0.5), which normalises to (0,-k,k).
    n.SetUp({0, 2, 2});
    const float k = std::sqrt(0.5f);
    ExpectNear(n.Up(), {0, k, k}); // up taken as given, direction made perpendicular
    ExpectNear(n.Direction(), {0, -k, k});
    // A zero direction is ignored and the previous one kept.
    n.SetDirection({0, 0, 0});
    ExpectNear(n.Direction(), {0, -k, k});
    n.SetDirection({0, 1, 0}); // parallel to up: up is replaced by a perpendicular
    // Only orthogonality and unit length are checked, not which perpendicular up was chosen.
    EXPECT_NEAR(geom::Dot(n.Direction(), n.Up()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(n.Up()), 1.0f, 1e-6f);
}

TEST(No, SetMatrixTakesPoseAndScaleFromALocalMatrix)
{
    scene::BaseSceneObject n;
    n.SetDirection({1, 0, 0});
    // Unequal scales per axis, so SetMatrix has to split each row's length from its direction to
    // recover scale and pose separately.
    n.SetScale({2, 3, 4});
    n.SetPosition({1, 2, 3});
    const TMatrix m = n.LocalMatrix();
    scene::BaseSceneObject o;
    o.SetMatrix(m);
    ExpectNear(o.Direction(), n.Direction());
    ExpectNear(o.Up(), n.Up());
    ExpectNear(o.Scale(), {2, 3, 4});
    ExpectNear(o.Position(), {1, 2, 3});
}
