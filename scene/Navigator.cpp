#include "Navigator.h"

#include "SceneObject.h"
#include "VectorGeometry.h"

#include <cmath>

namespace scene {

namespace {
// Below this squared length a level part is rounding noise, not a direction: the noise of
// a direction turned exactly onto the up axis may point either way.
constexpr float kLevelTiny = 1e-6f;

float LengthSq(const TAffineVector& v) { return geom::Dot(v, v); }

TAffineVector LevelPart(const TAffineVector& a, const TAffineVector& v) { return a - v * geom::Dot(a, v); }
} // namespace

Navigator::Navigator(Component* owner) : Component(owner) {}

Navigator::~Navigator() { Destroying(); }

void Navigator::SetVirtualUp(const TAffineVector& up)
{
    if (LengthSq(up) > 0.0f && std::isfinite(LengthSq(up)))
        FVirtualUp = up;
}

TAffineVector Navigator::LevelHeading(const TAffineVector& v)
{
    const TAffineVector dir = FMovingObject->Direction();
    const TAffineVector level = LevelPart(dir, v);
    if (LengthSq(level) > kLevelTiny)
        return FLastHeading = geom::Normalized(level);
    // Looking along the up axis: the right vector still knows the heading, since
    // v x (direction x up) is the heading for any pitch.
    const TAffineVector fromUp = geom::Cross(v, geom::Cross(dir, FMovingObject->Up()));
    if (LengthSq(fromUp) > kLevelTiny)
        return FLastHeading = geom::Normalized(fromUp);
    const TAffineVector last = LevelPart(FLastHeading, v);
    if (LengthSq(last) > kLevelTiny)
        return geom::Normalized(last);
    const TAffineVector any = std::fabs(v.x) < 0.9f ? TAffineVector(1, 0, 0) : TAffineVector(0, 1, 0);
    return geom::Normalized(LevelPart(any, v));
}

TAffineVector Navigator::Heading()
{
    if (!FMovingObject)
        return TAffineVector(0.0f);
    return FUseVirtualUp ? LevelHeading(geom::Normalized(FVirtualUp)) : FMovingObject->Direction();
}

TAffineVector Navigator::RightVector()
{
    if (!FMovingObject)
        return TAffineVector(0.0f);
    if (FUseVirtualUp)
        return geom::Normalized(geom::Cross(Heading(), geom::Normalized(FVirtualUp)));
    return geom::Normalized(geom::Cross(FMovingObject->Direction(), FMovingObject->Up()));
}

TAffineVector Navigator::UpAxis() const
{
    if (!FMovingObject)
        return TAffineVector(0.0f);
    return FUseVirtualUp ? geom::Normalized(FVirtualUp) : FMovingObject->Up();
}

void Navigator::MoveForward(float distance)
{
    if (FMovingObject && std::isfinite(distance))
        FMovingObject->Translate(Heading() * distance);
}

void Navigator::StrafeHorizontal(float distance)
{
    if (FMovingObject && std::isfinite(distance))
        FMovingObject->Translate(RightVector() * distance);
}

void Navigator::MoveUpWards(float distance)
{
    if (FMovingObject && std::isfinite(distance))
        FMovingObject->Translate(UpAxis() * distance);
}

void Navigator::Rotate(const TAffineVector& axis, float radians)
{
    const TAffineVector dir = geom::RotateVector(FMovingObject->Direction(), axis, radians);
    const TAffineVector up = geom::RotateVector(FMovingObject->Up(), axis, radians);
    FMovingObject->SetDirection(dir);
    FMovingObject->SetUp(up);
}

void Navigator::TurnHorizontal(float degrees)
{
    if (!FMovingObject || !std::isfinite(degrees) || degrees == 0.0f)
        return;
    // RotateVector turns the other way round the axis from the right-hand rule, which
    // takes the direction toward direction x up.
    Rotate(UpAxis(), geom::DegToRad(degrees));
    FCurrentHAngle = std::fmod(FCurrentHAngle + degrees, 360.0f);
}

void Navigator::TurnVertical(float degrees)
{
    if (!FMovingObject || !std::isfinite(degrees))
        return;
    float newAngle = FCurrentVAngle + degrees;
    if (FAngleLock) {
        // Shortened to end on the limit; nothing at all when already on or past it.
        if (degrees > 0.0f && newAngle > FMaxAngle) {
            if (FCurrentVAngle >= FMaxAngle)
                return;
            newAngle = FMaxAngle;
        } else if (degrees < 0.0f && newAngle < FMinAngle) {
            if (FCurrentVAngle <= FMinAngle)
                return;
            newAngle = FMinAngle;
        }
        degrees = newAngle - FCurrentVAngle;
    }
    if (degrees == 0.0f)
        return;
    Rotate(RightVector(), -geom::DegToRad(degrees));
    FCurrentVAngle = newAngle;
}

void Navigator::Straighten()
{
    FCurrentHAngle = 0.0f;
    FCurrentVAngle = 0.0f;
    if (!FMovingObject)
        return;
    const TAffineVector v = geom::Normalized(FVirtualUp);
    const TAffineVector heading = LevelHeading(v);
    FMovingObject->SetDirection(heading);
    FMovingObject->SetUp(v);
}

} // namespace scene
