// Proxies answer with their master's geometry where they stand; sprites are flat boxes.
#include "MeshFixtures.h"
#include "ProxyObject.h"
#include "Scene.h"
#include "Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

using fixtures::ExpectNear;

TEST(ProxyObject, RayHitsTheMasterGeometryWhereTheProxyStands)
{
    scene::Scene cena;
    // The master stands far off, scaled, under a hidden container: none of that shows.
    auto* defs = cena.Objects()->AddNewChild<scene::DummyCube>();
    defs->SetVisible(false);
    defs->SetPosition({100, 0, 0});
    auto* master = defs->AddNewChild<scene::FreeForm>();
    master->SetScale({3, 3, 3});
    master->MeshObjects().Add(fixtures::MakeSquare(1)); // local z = 0, x and y in [-1, 1]
    master->MeshChanged();

    auto* proxy = cena.Objects()->AddNewChild<scene::ProxyObject>();
    proxy->SetMasterObject(master);
    proxy->SetPosition({5, 0, 0});
    proxy->SetDirection({1, 0, 0}); // the square's plane becomes world x = 5
    proxy->SetScale({2, 2, 2});    // and spans y and z in [-2, 2]
    EXPECT_EQ(proxy->AxisAlignedDimensionsUnscaled(), TAffineVector(1, 1, 0));

    for (const bool octree : {false, true}) {
        SCOPED_TRACE(octree);
        if (octree)
            master->BuildOctree(3);
        TVector p, n;
        ASSERT_TRUE(proxy->RayCastIntersect({0, 1, 0.5f, 1}, {1, 0, 0, 0}, &p, &n));
        ExpectNear(TAffineVector(p), {5, 1, 0.5f});
        EXPECT_NEAR(std::fabs(n.x), 1.0f, 1e-5f);
        EXPECT_NEAR(n.y * n.y + n.z * n.z, 0.0f, 1e-8f);
        EXPECT_FALSE(proxy->RayCastIntersect({0, 2.5f, 0, 1}, {1, 0, 0, 0}, nullptr, nullptr));
    }
    proxy->SetMasterObject(nullptr);
    EXPECT_FALSE(proxy->RayCastIntersect({0, 1, 0.5f, 1}, {1, 0, 0, 0}, nullptr, nullptr));
}

TEST(Sprite, BoxIsTheFlatQuadWithAThinDepth)
{
    scene::Sprite s;
    s.SetSize(4, 2);
    const TAffineVector h = s.AxisAlignedDimensionsUnscaled();
    EXPECT_EQ(h.x, 2.0f);
    EXPECT_EQ(h.y, 1.0f);
    EXPECT_GT(h.z, 0.0f);
    EXPECT_LT(h.z, 0.1f);
    s.SetRotation(90);
    ExpectNear(s.AxisAlignedDimensionsUnscaled(), {1, 2, h.z});
}

TEST(Sprite, BoxAgainstBoxInTheCallersFrame)
{
    scene::Scene cena;
    auto* sprite = cena.Objects()->AddNewChild<scene::Sprite>();
    sprite->SetSize(4, 2); // x in [-2, 2], y in [-1, 1], z within +-0.02
    sprite->SetPosition({0, 0, 10});
    auto* owner = cena.Objects()->AddNewChild<scene::DummyCube>();

    const struct {
        const char* what;
        TAffineVector position, direction;
        TAABB box;
        bool hit;
    } cases[] = {
        {"through the middle", {0, 0, 0}, {0, 0, 1}, {{-0.5f, -0.5f, 9.5f}, {0.5f, 0.5f, 10.5f}}, true},
        {"beside it", {0, 0, 0}, {0, 0, 1}, {{2.5f, -0.5f, 9.5f}, {3.5f, 0.5f, 10.5f}}, false},
        {"in front of it", {0, 0, 0}, {0, 0, 1}, {{-0.5f, -0.5f, 10.5f}, {0.5f, 0.5f, 11}}, false},
        {"over a corner", {0, 0, 0}, {0, 0, 1}, {{1.9f, 0.9f, 10}, {3, 3, 10.01f}}, true},
        // The owner looks along world x from the sprite's centre: its local z is world x.
        {"turned owner, reaching in", {0, 0, 10}, {1, 0, 0}, {{-0.1f, -0.1f, 1.5f}, {0.1f, 0.1f, 2.5f}}, true},
        {"turned owner, short of it", {0, 0, 10}, {1, 0, 0}, {{-0.1f, -0.1f, 2.1f}, {0.1f, 0.1f, 3}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        owner->SetPosition(c.position);
        owner->SetUp({0, 1, 0});
        owner->SetDirection(c.direction);
        EXPECT_EQ(sprite->BoxIntersect(c.box, owner->AbsoluteMatrix(), owner->InvAbsoluteMatrix()), c.hit);
    }
}

TEST(Sprite, BoxTestIsExactNotTheBoundsOfTheTurnedBox)
{
    // A box turned 45 degrees about z whose bounds overlap the sprite's corner while
    // the box itself stays clear of it.
    scene::Sprite sprite;
    sprite.SetSize(2, 2);
    scene::DummyCube owner;
    owner.SetPosition({1.6f, 1.6f, 0});
    owner.SetUp({-1, 1, 0}); // local x along (1, 1, 0)
    const TAABB box{{-0.5f, -0.5f, -1}, {0.5f, 0.5f, 1}};
    EXPECT_FALSE(sprite.BoxIntersect(box, owner.AbsoluteMatrix(), owner.InvAbsoluteMatrix()));
    owner.SetPosition({1.3f, 1.3f, 0});
    EXPECT_TRUE(sprite.BoxIntersect(box, owner.AbsoluteMatrix(), owner.InvAbsoluteMatrix()));
}

TEST(Sprite, RayMeetsTheQuad)
{
    scene::Sprite s;
    s.SetSize(2, 2);
    s.SetPosition({0, 0, 5});
    TVector p, n;
    ASSERT_TRUE(s.RayCastIntersect({0.5f, 0.5f, 0, 1}, {0, 0, 1, 0}, &p, &n));
    ExpectNear(TAffineVector(p), {0.5f, 0.5f, 5});
    EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
    EXPECT_FALSE(s.RayCastIntersect({1.5f, 0, 0, 1}, {0, 0, 1, 0}, nullptr, nullptr));
}
