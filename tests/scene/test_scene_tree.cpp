// The node tree: ownership, order, lookup, re-parenting and absolute transforms.
#include "Scene.h"
#include "VectorGeometry.h"

#include <gtest/gtest.h>

using scene::BaseSceneObject;
using scene::DummyCube;

TEST(Arvore, ChildrenInOrderInsertFirstMoveUpAndIndex)
{
    // A Scene supplies separate root nodes for objects and cameras.
    scene::Scene cena;
    BaseSceneObject* raiz = cena.Objects();
    auto* a = raiz->AddNewChild<DummyCube>();
    auto* b = raiz->AddNewChild<DummyCube>();
    // Inserting first puts c at index 0 and shifts a and b to 1 and 2.
    auto* c = raiz->AddNewChildFirst<DummyCube>();
    EXPECT_EQ(raiz->Count(), 3);
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(b->Index(), 2);
    // Each MoveUp moves b one place toward the front: 2, then 1, then 0, leaving the order b, c,
    // a.
    b->MoveUp();
    b->MoveUp();
    b->MoveUp(); // already first: nothing
    EXPECT_EQ(b->Index(), 0);
    EXPECT_EQ(raiz->IndexOfChild(a), 2);
    // A node added under the objects root reports the scene that holds that root.
    EXPECT_EQ(a->GetScene(), &cena);
}

TEST(Arvore, DeletingANodeFreesItsSubtreeAndLeavesItsParent)
{
    scene::Scene cena;
    auto* a = cena.Objects()->AddNewChild<DummyCube>();
    auto* filho = a->AddNewChild<DummyCube>();
    // The name sits two levels down, so the lookup has to search recursively.
    filho->AddNewChild<DummyCube>()->SetName("neto");
    EXPECT_NE(cena.FindSceneObject("neto"), nullptr);
    // Deleting a detaches it from the root and frees filho and neto with it.
    delete a;
    EXPECT_EQ(cena.Objects()->Count(), 0);
    EXPECT_EQ(cena.FindSceneObject("neto"), nullptr);
}

TEST(Arvore, FindSearchesObjectsThenCameras)
{
    scene::Scene cena;
    auto* cam = cena.Cameras()->AddNewChild<DummyCube>();
    cam->SetName("x");
    EXPECT_EQ(cena.FindSceneObject("x"), cam);
    auto* fundo = cena.Objects()->AddNewChild<DummyCube>()->AddNewChild<DummyCube>();
    fundo->SetName("x");
    // The object match wins even though it is two levels deep and the camera is a direct child, so
    // the objects tree is searched before the cameras tree.
    EXPECT_EQ(cena.FindSceneObject("x"), fundo);
    EXPECT_EQ(cena.FindSceneObject("y"), nullptr);
}

TEST(Arvore, MoveToKeepsLocalCoordinatesAndAbsoluteFollowsTheNewParent)
{
    scene::Scene cena;
    auto* corpo = cena.Objects()->AddNewChild<DummyCube>();
    corpo->SetPosition({10, 0, 0});
    corpo->SetDirection({1, 0, 0}); // local z along world x, local x along world -z
    auto* cam = cena.Cameras()->AddNewChild<DummyCube>();
    cam->SetPosition({0, 2, 1});
    // The local position (0,2,1) is kept; its absolute position is (10,0,0) + 2*up(0,1,0) +
    // 1*direction(1,0,0) = (11,2,0).
    cam->MoveTo(corpo);
    EXPECT_EQ(cam->Parent(), corpo);
    EXPECT_EQ(cena.Cameras()->Count(), 0);
    EXPECT_EQ(cam->Position(), TAffineVector(0, 2, 1));
    const TAffineVector p = cam->AbsolutePosition();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // The conversion goes into the camera's own frame, so its own absolute position maps to the
    // origin.
    const TAffineVector local = cam->AbsoluteToLocal(p);
    EXPECT_NEAR(local.x, 0, 1e-5);
    EXPECT_NEAR(local.y, 0, 1e-5);
    EXPECT_NEAR(local.z, 0, 1e-5);
    // From (11,2,0) to (11,2,3) the distance is 3.
    EXPECT_NEAR(cam->DistanceTo({11, 2, 3}), 3, 1e-5);
}

TEST(Arvore, ExtentsAndBoundingRadiusFollowScale)
{
    DummyCube n;
    n.SetCubeSize(2);
    const float r = n.BoundingSphereRadius();
    // sqrt(3) is the distance from the centre to a corner at (1,1,1) of a cube of size 2.
    EXPECT_NEAR(r, std::sqrt(3.0f), 1e-6);
    n.SetScale({2, 2, 2});
    EXPECT_NEAR(n.BoundingSphereRadius(), 2 * r, 1e-6);
}

TEST(Arvore, StructureChangesAreCounted)
{
    scene::Scene cena;
    auto* a = cena.Objects()->AddNewChild<DummyCube>();
    // StructureChanged raises the node's version by exactly one; for the scene's count the test
    // only requires an increase.
    const auto v = a->StructureVersion();
    const auto total = cena.ChangeCount();
    a->StructureChanged();
    EXPECT_EQ(a->StructureVersion(), v + 1);
    EXPECT_GT(cena.ChangeCount(), total);
}
