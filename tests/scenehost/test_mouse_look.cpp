// Mouse look through a fake cursor: offset x speed x 0.01 degrees, then back to the centre.
#include "Navigator.h"
#include "SceneObject.h"
#include "UserInterface.h"

#include <gtest/gtest.h>

using namespace scene;

namespace {

// Fake cursor host. `moves` counts `SetCursorPosition` calls, so a test can tell a real recentre
// from a cursor that already sat on the centre. Offsets in the cases are measured from `centre`
// (400, 300).
struct FakeCursor : CursorHost {
    CursorPoint pos{0, 0};
    CursorPoint centre{400, 300};
    bool visible = true;
    int moves = 0;
    CursorPoint CursorPosition() override { return pos; }
    void SetCursorPosition(const CursorPoint& p) override
    {
        pos = p;
        ++moves;
    }
    CursorPoint ScreenCentre() override { return centre; }
    void ShowCursor(bool v) override { visible = v; }
};

// The horizontal navigator turns `body` and the vertical one turns `camera`, which matches the
// split between `CurrentHAngle` and `CurrentVAngle` below. The navigators and the UI are built
// with `owner` as their owner and are not deleted in this fixture.
struct MouseLook : ::testing::Test {
    FakeCursor cursor;
    Component owner;
    Navigator* horizontal = new Navigator(&owner);
    Navigator* vertical = new Navigator(&owner);
    UserInterface* ui = new UserInterface(&owner);
    DummyCube body, camera;
    MouseLook()
    {
        horizontal->SetMovingObject(&body);
        vertical->SetMovingObject(&camera);
        ui->SetGLNavigator(horizontal);
        ui->SetGLVertNavigator(vertical);
        ui->SetCursorHost(&cursor);
    }
};

} // namespace

TEST_F(MouseLook, ActivationHidesAndCentresTheCursorAndDeactivationShowsIt)
{
    // Starting away from the centre makes the later equality show that activation itself moved the
    // cursor.
    cursor.pos = {10, 20};
    ui->MouseLookActivate();
    EXPECT_TRUE(ui->MouseLookActive());
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(cursor.pos, cursor.centre);
    ui->MouseLookDeactivate();
    EXPECT_FALSE(ui->MouseLookActive());
    EXPECT_TRUE(cursor.visible);
}

// Worked case: speed 20 at (410, 290) is an offset of dx 10, dy -10. That gives 10 * 20 * 0.01 = 2
// degrees horizontally, and the negative screen dy gives +2 vertically.
TEST_F(MouseLook, TurnsByOffsetTimesSpeedHundredthsAndRecentres)
{
    struct Case {
        float speed;
        CursorPoint pos;
        float hAngle, vAngle; // upward mouse motion (negative screen dy) looks up
    } cases[] = {
        {1, {410, 300}, 0.1f, 0},
        {20, {410, 290}, 2, 2},
        {20, {395, 305}, -1, -1},
        {20, {400, 300}, 0, 0},
    };
    ui->MouseLookActivate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Each case resets both nodes and straightens both navigators, so the angles start from 0
        // instead of adding up across cases.
        body.SetDirection({0, 0, 1});
        camera.SetDirection({0, 0, 1});
        horizontal->Straighten();
        vertical->Straighten();
        ui->SetMouseSpeed(c.speed);
        cursor.pos = c.pos;
        ui->MouseLook();
        EXPECT_FLOAT_EQ(horizontal->CurrentHAngle(), c.hAngle);
        EXPECT_FLOAT_EQ(vertical->CurrentVAngle(), c.vAngle);
        EXPECT_EQ(cursor.pos, cursor.centre);
    }
    // Rightward turns the body toward its right (-x), upward raises the camera.
    cursor.pos = {500, 200};
    // Without a reset, speed is still 20 from the last case and (500, 200) is dx 100, dy -100.
    // That is 20 degrees each way, enough to give clear signs.
    ui->MouseLook();
    EXPECT_LT(body.Direction().x, 0);
    EXPECT_GT(camera.Direction().y, 0);
}

TEST_F(MouseLook, InactiveLookLeavesCursorAndNavigatorsAlone)
{
    // Not activated: the look must neither turn nor touch the cursor, yet `MouseUpdate` still
    // records where it is.
    cursor.pos = {450, 350};
    ui->MouseLook();
    EXPECT_EQ(horizontal->CurrentHAngle(), 0);
    EXPECT_EQ(cursor.pos, (CursorPoint{450, 350}));
    EXPECT_EQ(cursor.moves, 0);
    ui->MouseUpdate();
    EXPECT_EQ(ui->LastCursorPosition(), (CursorPoint{450, 350}));
}

TEST_F(MouseLook, ForgetsADestroyedNavigator)
{
    // Deleting the vertical navigator must clear the UI's pointer to it while the horizontal one
    // stays. A 20-pixel dx then gives 0.2 degrees, which is 20 * 1 * 0.01: no `SetMouseSpeed` call
    // is made here, so this expects a speed of 1.
    delete vertical;
    EXPECT_EQ(ui->GLVertNavigator(), nullptr);
    EXPECT_EQ(ui->GLNavigator(), horizontal);
    ui->MouseLookActivate();
    cursor.pos = {420, 280};
    ui->MouseLook();
    EXPECT_FLOAT_EQ(horizontal->CurrentHAngle(), 0.2f);
}
