// Navigator moves and turns, with and without the virtual up, and the pitch lock.
#include "Navigator.h"
#include "SceneObject.h"
#include "VectorGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace scene;

namespace {

void ExpectNear(const TAffineVector& a, const TAffineVector& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

bool Finite(const TAffineVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const float kS30 = 0.5f, kC30 = std::sqrt(3.0f) / 2.0f;

// A node facing +z, raised by 30 degrees, driven by a navigator with virtual up (0, 1, 0).
struct PitchedNode : ::testing::Test {
    DummyCube node;
    Navigator nav;
    PitchedNode()
    {
        node.Pitch(30.0f);
        nav.SetMovingObject(&node);
        nav.SetVirtualUp({0, 1, 0});
    }
};

} // namespace

TEST_F(PitchedNode, MovesFollowTheVirtualUpOnlyWhileItIsUsed)
{
    ExpectNear(node.Direction(), {0, kS30, kC30});
    struct Case {
        bool virtualUp;
        std::function<void(Navigator&)> move;
        TAffineVector expected;
    } cases[] = {
        // Forward stays level with the virtual up, follows the pitch without it.
        {true, [](Navigator& n) { n.MoveForward(2); }, {0, 0, 2}},
        {false, [](Navigator& n) { n.MoveForward(2); }, {0, 2 * kS30, 2 * kC30}},
        // Right is direction x up: -x for a node facing +z with up +y.
        {true, [](Navigator& n) { n.StrafeHorizontal(3); }, {-3, 0, 0}},
        {false, [](Navigator& n) { n.StrafeHorizontal(3); }, {-3, 0, 0}},
        {true, [](Navigator& n) { n.MoveUpWards(1); }, {0, 1, 0}},
        {false, [](Navigator& n) { n.MoveUpWards(1); }, {0, kC30, -kS30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtualUp ? "virtual up" : "own up");
        node.SetPosition({0, 0, 0});
        nav.SetUseVirtualUp(c.virtualUp);
        c.move(nav);
        ExpectNear(node.Position(), c.expected);
    }
}

TEST_F(PitchedNode, HorizontalTurnIsAboutTheUpAxisTowardTheRight)
{
    // About the virtual up the pitch is kept: facing -x (the right vector), still raised.
    nav.SetUseVirtualUp(true);
    nav.TurnHorizontal(90);
    ExpectNear(node.Direction(), {-kC30, kS30, 0});
    ExpectNear(nav.Heading(), {-1, 0, 0});
    EXPECT_FLOAT_EQ(nav.CurrentHAngle(), 90);

    // About the node's own (tilted) up, the direction stays perpendicular to that up.
    DummyCube other;
    other.Pitch(30.0f);
    const TAffineVector up = other.Up();
    Navigator own;
    own.SetMovingObject(&other);
    own.TurnHorizontal(90);
    ExpectNear(other.Up(), up);
    ExpectNear(other.Direction(), {-1, 0, 0});
}

TEST_F(PitchedNode, VerticalTurnRaisesTheDirectionAndSumsThePitch)
{
    nav.SetUseVirtualUp(true);
    nav.TurnVertical(30);
    ExpectNear(node.Direction(), {0, kC30, kS30});
    nav.TurnVertical(-90);
    ExpectNear(node.Direction(), {0, -kS30, kC30});
    EXPECT_FLOAT_EQ(nav.CurrentVAngle(), -60);
    ExpectNear(geom::Cross(node.Direction(), node.Up()), {-1, 0, 0});
}

TEST(NavigatorAngleLock, StopsExactlyOnTheLimitsAndGoesNoFurther)
{
    struct Case {
        std::vector<float> turns;
        float angle;
        TAffineVector direction;
        bool lastTurnDoesNothing;
    } cases[] = {
        {{60, 45}, 90, {0, 1, 0}, false},        // shortened to end on the limit
        {{60, 45, 10}, 90, {0, 1, 0}, true},     // starts on the limit: nothing
        {{-100}, -90, {0, -1, 0}, false},
        {{-100, -1, -50}, -90, {0, -1, 0}, true},
        {{90, -30}, 60, {0, kC30, kS30}, false}, // back from the limit is free
        {{-90, 200}, 90, {0, 1, 0}, false},      // limit to limit in one turn
    };
    for (const Case& c : cases) {
        DummyCube node;
        Navigator nav;
        nav.SetMovingObject(&node);
        nav.SetUseVirtualUp(true);
        nav.SetAngleLock(true);
        nav.SetMinAngle(-90);
        nav.SetMaxAngle(90);
        TAffineVector before{};
        for (float t : c.turns) {
            before = node.Direction();
            nav.TurnVertical(t);
        }
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(nav.CurrentVAngle(), c.angle);
        ExpectNear(node.Direction(), c.direction);
        if (c.lastTurnDoesNothing) {
            EXPECT_EQ(node.Direction(), before);
        }
    }
}

TEST(NavigatorAngleLock, APitchAlreadyPastANarrowedLimitIsNotPulledBack)
{
    DummyCube node;
    Navigator nav;
    nav.SetMovingObject(&node);
    nav.SetAngleLock(true);
    nav.TurnVertical(60);
    nav.SetMaxAngle(45);
    const TAffineVector dir = node.Direction();
    nav.TurnVertical(10);
    EXPECT_EQ(nav.CurrentVAngle(), 60);
    EXPECT_EQ(node.Direction(), dir);
    nav.TurnVertical(-20); // toward the range is free
    EXPECT_EQ(nav.CurrentVAngle(), 40);
}

TEST(NavigatorAngleLock, LookingStraightUpKeepsTheHeadingWithoutNaN)
{
    DummyCube node;
    Navigator nav;
    nav.SetMovingObject(&node);
    nav.SetUseVirtualUp(true);
    nav.SetAngleLock(true);
    nav.TurnHorizontal(-90); // facing +x
    nav.TurnVertical(120);   // stops at +90: the direction is the virtual up
    ExpectNear(node.Direction(), {0, 1, 0});
    ExpectNear(nav.Heading(), {1, 0, 0});
    nav.MoveForward(2);
    nav.StrafeHorizontal(1);
    ExpectNear(node.Position(), {2, 0, 1});
    nav.TurnHorizontal(-90); // heading now -z
    nav.TurnVertical(-90);
    EXPECT_TRUE(Finite(node.Direction()) && Finite(node.Up()) && Finite(node.Position()));
    ExpectNear(node.Direction(), {0, 0, -1});
}

TEST_F(PitchedNode, StraightenLevelsTheNodeAndRestartsTheLock)
{
    nav.SetUseVirtualUp(true);
    nav.SetAngleLock(true);
    nav.TurnHorizontal(-90);
    nav.TurnVertical(40); // raised 70 from level, 40 as the lock counts
    nav.Straighten();
    ExpectNear(node.Direction(), {1, 0, 0});
    ExpectNear(node.Up(), {0, 1, 0});
    EXPECT_EQ(nav.CurrentVAngle(), 0);
    EXPECT_EQ(nav.CurrentHAngle(), 0);
    nav.TurnVertical(100);
    EXPECT_EQ(nav.CurrentVAngle(), 90);
    ExpectNear(node.Direction(), {0, 1, 0});
    nav.Straighten();
    ExpectNear(node.Direction(), {1, 0, 0});
}
