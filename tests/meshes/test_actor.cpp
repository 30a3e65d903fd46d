// Animated meshes: models, frames and named animations appended from further files.
#include "MeshFixtures.h"
#include "Rtl.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using fixtures::ScopedActorReader;
using scene::Actor;
using scene::ActorData;
using scene::ActorFrame;

namespace {

// A two-bone skeleton frame whose root stands at rootX and whose child is offset by 1.
ActorFrame Pose(float rootX)
{
    // Pose puts the root at (rootX, 0, rootX / 2), so a frame's root x shows which Pose value it
    // came from. The child bone stays at (0, 1, 0).
    ActorFrame f;
    f.Bones = {{{rootX, 0, rootX * 0.5f}}, {{0, 1, 0}}};
    return f;
}

// Files the test reader knows, by name.
std::map<std::string, ActorData> Files()
{
    std::map<std::string, ActorData> files;
    // The model file holds one square mesh, a root bone with parent -1, a head bone whose parent
    // is bone 0, and a single frame.
    ActorData& model = files["hero.zact"];
    model.MeshObjects.Add(fixtures::MakeSquare(1));
    model.Skeleton = {{"root", -1}, {"head", 0}};
    model.Frames = {Pose(0)};

    ActorData& walk = files["walk.zact"];
    walk.Frames = {Pose(0), Pose(1), Pose(2)};
    // Animation ranges are local to their file. walk spans that file's frames 0 to 2.
    walk.Animations = {{"walk", 0, 2, {}}};

    ActorData& run = files["run.zact"];
    run.Frames = {Pose(0), Pose(3)};
    run.Animations = {{"run", 0, 1, {}}, {"sprint", 1, 1, {}}};

    // The extra bone makes this frame incompatible with the two-bone skeleton.
    ActorData& odd = files["odd.zact"]; // three bones for a two-bone model
    odd.Frames = {Pose(0)};
    odd.Frames[0].Bones.push_back({});
    odd.Animations = {{"odd", 0, 0, {}}};
    return files;
}

struct ActorFixture : ::testing::Test {
    // For the fixture's lifetime the reader serves the named file's data by copy. An unknown name
    // throws EFOpenError, as a missing file would.
    ScopedActorReader reader{"zact", [files = Files()](const std::string& name, Actor&, ActorData& out) {
                                 const auto it = files.find(name);
                                 if (it == files.end())
                                     throw EFOpenError("cannot open " + name);
                                 out = it->second;
                             }};
    Actor actor;
};

} // namespace

TEST_F(ActorFixture, AnimationsAreAppendedInOrderWithTheirNamesAndFrames)
{
    actor.LoadFromFile("hero.zact");
    EXPECT_EQ(actor.AddDataFromFile("walk.zact"), 0);
    EXPECT_EQ(actor.AddDataFromFile("run.zact"), 1);

    const struct {
        const char* name;
        int start, end;
        const char* source;
    } expected[] = {{"walk", 1, 3, "walk.zact"}, {"run", 4, 5, "run.zact"}, {"sprint", 5, 5, "run.zact"}};
    ASSERT_EQ(actor.Animations().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const scene::ActorAnimation& a = actor.Animations().Items(i);
        EXPECT_EQ(a.Name, expected[i].name);
        EXPECT_EQ(a.StartFrame, expected[i].start);
        EXPECT_EQ(a.EndFrame, expected[i].end);
        EXPECT_EQ(a.Reference, expected[i].source);
    }
    EXPECT_EQ(actor.FrameCount(), 6);
    // Frame 5 is run's Pose(3), so its root x is 3.
    EXPECT_EQ(actor.Frames()[5].Bones[0].Position.x, 3.0f);
    EXPECT_EQ(actor.CurrentFrame(), 0); // never played

    actor.Animations().Items(1).Name = "corrida";
    EXPECT_EQ(actor.Animations().IndexOf("corrida"), 1);
    // An index past the last animation throws EListError.
    EXPECT_THROW(actor.Animations().Items(3), EListError);
}

TEST_F(ActorFixture, LoadingAModelDiscardsEveryAnimation)
{
    actor.LoadFromFile("hero.zact");
    actor.AddDataFromFile("walk.zact");
    // Reloading the model empties the animations and leaves only the model's single frame.
    actor.LoadFromFile("hero.zact");
    EXPECT_EQ(actor.Animations().Count(), 0);
    EXPECT_EQ(actor.FrameCount(), 1);
    // A failed load keeps what was there.
    actor.AddDataFromFile("walk.zact");
    // The failed load leaves one animation and one mesh object in place.
    EXPECT_THROW(actor.LoadFromFile("missing.zact"), EFOpenError);
    EXPECT_EQ(actor.Animations().Count(), 1);
    EXPECT_EQ(actor.MeshObjectCount(), 1);
}

TEST_F(ActorFixture, SkeletalTranslationMadeStaticHoldsTheRootAtTheStartFrame)
{
    actor.LoadFromFile("hero.zact");
    // The frame layout is 0 for the model, 1 and 2 for run (run and sprint), and 3 to 5 for walk,
    // which becomes animation 2.
    actor.AddDataFromFile("run.zact"); // frames 1..2
    actor.AddDataFromFile("walk.zact"); // frames 3..5, animation 2
    // Every root in frames 3 to 5 takes the root position of walk's first frame, Pose(0), which is
    // the origin.
    actor.MakeSkeletalTranslationStatic(2);
    for (int f = 3; f <= 5; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(actor.Frames()[f].Bones[0].Position, TAffineVector(0, 0, 0));
        EXPECT_EQ(actor.Frames()[f].Bones[1].Position, TAffineVector(0, 1, 0)); // children keep theirs
    }
    EXPECT_EQ(actor.Frames()[2].Bones[0].Position.x, 3.0f); // other animations untouched
    // Only animations 0 to 2 exist, so index 3 throws.
    EXPECT_THROW(actor.MakeSkeletalTranslationStatic(3), EListError);
}

TEST_F(ActorFixture, DataThatDoesNotFitTheModelIsRefusedWhole)
{
    actor.LoadFromFile("hero.zact");
    actor.AddDataFromFile("walk.zact");
    try {
        // The error message names the rejected file.
        actor.AddDataFromFile("odd.zact");
        ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("odd.zact"), std::string::npos);
    }
    // Nothing from odd.zact is kept: one animation and 4 frames remain, the model's 1 plus walk's
    // 3.
    EXPECT_EQ(actor.Animations().Count(), 1);
    EXPECT_EQ(actor.FrameCount(), 4);
}

TEST_F(ActorFixture, AVertexAnimatedModelShowsItsFirstFrame)
{
    // In this file the frames carry per-mesh vertex positions instead of bone poses.
    ScopedActorReader morph("zmorph", [](const std::string&, Actor&, ActorData& out) {
        out.MeshObjects.Add(fixtures::MakeSquare(1));
        ActorFrame first, second;
        first.MeshVertices = {{{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}};
        second.MeshVertices = {{{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}};
        out.Frames = {first, second};
    });
    actor.SetAutoCentering(scene::macCenterAll);
    actor.LoadFromFile("blob.zmorph");
    EXPECT_EQ(actor.CurrentFrame(), 0);
    // The half-extents are 2 and 2 from the first frame's ±2 vertices, not the loaded square's 1.
    EXPECT_EQ(actor.AxisAlignedDimensionsUnscaled(), TAffineVector(2, 2, 0));
}
