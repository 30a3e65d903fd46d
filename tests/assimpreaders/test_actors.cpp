// Actor models and animation files read through assimp: SMD and MD5 skeletons with
// animations appended, MD2 written here, MD3 from Debian's OpenArena data.
#include "TestFiles.h"

#include "MaterialLibrary.h"
#include "Rtl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using scene::Actor;
using scene::Bone;
using scene::BonePose;
using testfiles::Bytes;
using testfiles::ScratchDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// "arm" and "leg" hang from "root"; the arm is turned a quarter about z. One triangle, two
// of its corners on the root and one on the arm.
const char* const kModelSmd = R"(version 1
nodes
0 "root" -1
1 "arm" 0
2 "leg" 0
end
skeleton
time 0
0 1 2 3 0 0 0
1 0 0 4 0 0 1.5707963
2 0 0 -1 0 0 0
end
triangles
skin.bmp
0 1 2 3 0 0 1 0 0
0 2 2 3 0 0 1 1 0
1 1 2 7 0 0 1 0 1
end
)";

// Three frames: the root walks along x while the arm turns.
const char* const kWalkSmd = R"(version 1
nodes
0 "root" -1
1 "arm" 0
2 "leg" 0
end
skeleton
time 0
0 0 0 0 0 0 0
1 0 0 4 0 0 0
2 0 0 -1 0 0 0
time 1
0 1 0 0 0 0 0
1 0 0 4 0 0 0.5
2 0 0 -1 0 0 0
time 2
0 2 0 0 0 0 0
1 0 0 4 0 0 1
2 0 0 -1 0 0 0
end
)";

// The same bones in another order (the leg before the arm), with poses told apart by bone.
const char* const kWaveSmd = R"(version 1
nodes
0 "leg" 1
1 "root" -1
2 "arm" 1
end
skeleton
time 0
0 0 0 -9 0 0 0
1 5 0 0 0 0 0
2 0 0 9 0 0 0
end
)";

// Builds an SMD text with the given node lines and a one-frame skeleton that puts every bone at
// the origin, unturned. The bone count is the number of newlines in nodes, so each node line must
// end with '\n': three lines give poses for bones 0 to 2, four lines for 0 to 3.
std::string SkeletonOnlySmd(const std::string& nodes)
{
    std::string text = "version 1\nnodes\n" + nodes + "end\nskeleton\ntime 0\n";
    for (int bone = 0; bone < static_cast<int>(std::count(nodes.begin(), nodes.end(), '\n')); ++bone)
        text += std::to_string(bone) + " 0 0 0 0 0 0\n";
    return text + "end\n";
}

// Each component is compared on its own, so a failure names the axis that is off.
void ExpectNear(const TAffineVector& actual, const TAffineVector& expected, float tol = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// The angle of a rotation about z, from its quaternion.
float TurnZ(const BonePose& p)
{
    // A turn of θ about z is the quaternion (0, 0, sin θ/2, cos θ/2), so any x or y away from zero
    // means the pose is not a pure z turn.
    EXPECT_NEAR(p.Rotation.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.Rotation.y, 0.0f, 1e-5f);
    // atan2 gives θ/2, which is then doubled. For the arm's 1.5707963, z = w ≈ 0.7071, atan2 gives
    // π/4 and the result is π/2.
    return 2.0f * std::atan2(p.Rotation.z, p.Rotation.w);
}

// Names come in the actor's stored order, so ElementsAre checks the order as well as the names.
std::vector<std::string> AnimationNames(const Actor& a)
{
    std::vector<std::string> names;
    for (int i = 0; i < a.Animations().Count(); ++i)
        names.push_back(a.Animations().Items(i).Name);
    return names;
}

// A vertex matches when every axis is within 1e-4 of v. This is a box test, unlike the distance
// test the MD5 and MD2 tests use.
bool HasVertex(const scene::MeshObject& m, const TAffineVector& v)
{
    return std::any_of(m.Vertices.begin(), m.Vertices.end(),
                       [&](const TAffineVector& p) { return glm::all(glm::lessThan(glm::abs(p - v), TAffineVector(1e-4f))); });
}

struct AssimpActor : ::testing::Test {
    // Runs once before the suite's first test, so every test finds the file readers registered.
    static void SetUpTestSuite() { testfiles::RegisterReaders(); }

    // Members are built in declaration order and destroyed in reverse. The actor, which is handed
    // a pointer to lib, is therefore destroyed before lib.
    ScratchDir dir;
    scene::MaterialLibrary lib;
    Actor actor;

    AssimpActor() { actor.SetMaterialLibrary(&lib); }

    // Writes the SMD model into the scratch folder and loads it. The tests that append animations
    // or load damaged files start from this one-triangle, three-bone model.
    void LoadSmdModel() { actor.LoadFromFile(dir.Write("model.smd", std::string(kModelSmd))); }
};

} // namespace

TEST_F(AssimpActor, SmdModelBringsItsMeshSkeletonAndBindPose)
{
    LoadSmdModel();

    ASSERT_EQ(actor.MeshObjectCount(), 1);
    const scene::MeshObject& m = *actor.MeshObjects().Items(0);
    EXPECT_EQ(m.TriangleCount(), 1u);
    // Corner positions are the second to fourth fields of the SMD triangle lines, taken as
    // written. The corner on the arm stays at (1, 2, 7) although the arm is turned.
    for (const TAffineVector& v : {TAffineVector(1, 2, 3), TAffineVector(2, 2, 3), TAffineVector(1, 2, 7)})
        EXPECT_TRUE(HasVertex(m, v)) << v.x << " " << v.y << " " << v.z;

    // Bones keep the node order, and parent indices refer to that order, with -1 for the root.
    const std::vector<std::pair<std::string, int>> bones{{"root", -1}, {"arm", 0}, {"leg", 0}};
    ASSERT_EQ(actor.Skeleton().size(), bones.size());
    for (std::size_t b = 0; b < bones.size(); ++b) {
        EXPECT_EQ(actor.Skeleton()[b].Name, bones[b].first);
        EXPECT_EQ(actor.Skeleton()[b].Parent, bones[b].second);
    }

    // The skeleton's one frame is an animation named after the file.
    EXPECT_THAT(AnimationNames(actor), ElementsAre("model"));
    ASSERT_EQ(actor.FrameCount(), 1);
    const auto& bind = actor.Frames()[0].Bones;
    ASSERT_EQ(bind.size(), 3u);
    // Bind poses are the skeleton's time 0 lines: root at (1, 2, 3) unturned, arm at (0, 0, 4)
    // turned a quarter, and leg at (0, 0, -1), whose turn is not checked.
    ExpectNear(bind[0].Position, {1, 2, 3});
    EXPECT_NEAR(TurnZ(bind[0]), 0.0f, 1e-5f);
    ExpectNear(bind[1].Position, {0, 0, 4});
    EXPECT_NEAR(TurnZ(bind[1]), 1.5707963f, 1e-5f);
    ExpectNear(bind[2].Position, {0, 0, -1});

    // SMD names a picture per triangle; it names the material.
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.Items(0)->Name(), "skin.bmp");
    EXPECT_EQ(m.FaceGroups.at(0).MaterialName, "skin.bmp");
    EXPECT_EQ(lib.Items(0)->GetMaterial().Texture.FileName, "skin.bmp");
    // No skin.bmp is written to the scratch folder, so the material keeps the file name but has no
    // picture.
    EXPECT_FALSE(lib.Items(0)->GetMaterial().Texture.HasPicture());
}

TEST_F(AssimpActor, AnimationOnlySmdFilesAppendTheirFramesMatchedByBoneName)
{
    LoadSmdModel();
    // Taken before appending, so the last check shows that animation files add nothing to lib.
    const int materials = lib.Count();

    // AddDataFromFile returns the index of the animation it appends. The model's own animation is
    // 0, so walk becomes 1 and wave becomes 2.
    EXPECT_EQ(actor.AddDataFromFile(dir.Write("walk.smd", std::string(kWalkSmd))), 1);
    EXPECT_EQ(actor.AddDataFromFile(dir.Write("wave.smd", std::string(kWaveSmd))), 2);

    EXPECT_THAT(AnimationNames(actor), ElementsAre("model", "walk", "wave"));
    // Frames are appended end to end: one bind frame, walk's three and wave's one, making 5.
    ASSERT_EQ(actor.FrameCount(), 1 + 3 + 1);
    // Start and end are inclusive indices into the actor's frames: walk covers 1 to 3 and wave
    // covers only 4.
    EXPECT_EQ(actor.Animations().Items(1).StartFrame, 1);
    EXPECT_EQ(actor.Animations().Items(1).EndFrame, 3);
    EXPECT_EQ(actor.Animations().Items(2).StartFrame, 4);
    EXPECT_EQ(actor.Animations().Items(2).EndFrame, 4);
    // The animation keeps the path it was read from.
    EXPECT_EQ(actor.Animations().Items(1).Reference, dir.Path("walk.smd"));

    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const auto& poses = actor.Frames()[static_cast<std::size_t>(1 + f)].Bones;
        // Walk frame f holds the root at (f, 0, 0) and the arm turned 0.5·f, as in kWalkSmd's time
        // f lines.
        ExpectNear(poses[0].Position, {static_cast<float>(f), 0, 0});
        ExpectNear(poses[1].Position, {0, 0, 4});
        EXPECT_NEAR(TurnZ(poses[1]), 0.5f * static_cast<float>(f), 1e-5f);
    }
    // wave.smd has the leg before the arm; its poses land on the model's bones.
    const auto& wave = actor.Frames()[4].Bones;
    // wave.smd lists leg (0, 0, -9), root (5, 0, 0) and arm (0, 0, 9). Matched by name to the
    // model's root, arm, leg order, they land at indices 0, 1 and 2.
    ExpectNear(wave[0].Position, {5, 0, 0});
    ExpectNear(wave[1].Position, {0, 0, 9});
    ExpectNear(wave[2].Position, {0, 0, -9});
    // The skeleton stays the model's, and animation files bring no materials.
    EXPECT_EQ(actor.Skeleton()[0].Name, "root");
    EXPECT_EQ(lib.Count(), materials);
}

TEST_F(AssimpActor, AnimationsOfAnotherSkeletonAreRefused)
{
    LoadSmdModel();
    struct Misfit {
        const char* Label;
        std::string Nodes;
        const char* Says;
    };
    // Every misfit is a skeleton-only SMD with all bones at the origin, so only the node list
    // differs from the model. Says is the part of the message naming that difference.
    const Misfit misfits[] = {
        {"one bone more", "0 \"root\" -1\n1 \"arm\" 0\n2 \"leg\" 0\n3 \"hand\" 1\n", "4 bones where the model has 3"},
        {"a bone renamed", "0 \"root\" -1\n1 \"arm\" 0\n2 \"foot\" 0\n", "\"leg\" is missing"},
        {"a bone moved", "0 \"root\" -1\n1 \"arm\" 0\n2 \"leg\" 1\n",
         "\"leg\" hangs from \"arm\" where the model's hangs from \"root\""},
        {"a second root", "0 \"root\" -1\n1 \"arm\" 0\n2 \"leg\" -1\n",
         "\"leg\" hangs from \"(nothing)\" where the model's hangs from \"root\""},
    };
    for (const Misfit& m : misfits) {
        SCOPED_TRACE(m.Label);
        // Each case overwrites the same misfit.smd, and each file is read before the next one
        // replaces it.
        const std::string file = dir.Write("misfit.smd", SkeletonOnlySmd(m.Nodes));
        try {
            actor.AddDataFromFile(file);
            // Reached only when nothing is thrown. An exception other than EReadError escapes the
            // loop and fails the test.
            ADD_FAILURE() << "appended";
        } catch (const EReadError& e) {
            // The message quotes the file's full path.
            EXPECT_THAT(e.Message(), HasSubstr("\"" + file + "\""));
            EXPECT_THAT(e.Message(), HasSubstr(m.Says));
        }
        // After each refusal the actor still has only its bind animation and frame, so a refused
        // file appends nothing.
        EXPECT_EQ(actor.Animations().Count(), 1);
        EXPECT_EQ(actor.FrameCount(), 1);
    }
}

TEST_F(AssimpActor, AppendedAnimationCanKeepItsRootInPlace)
{
    LoadSmdModel();
    const int walk = actor.AddDataFromFile(dir.Write("walk.smd", std::string(kWalkSmd)));
    actor.MakeSkeletalTranslationStatic(walk);

    for (int f = 1; f <= 3; ++f) {
        SCOPED_TRACE(f);
        const auto& poses = actor.Frames()[static_cast<std::size_t>(f)].Bones;
        // Walk's root moved along x from 0 to 2. After the call it sits at the origin in every
        // walk frame, while the arm keeps its turns of 0, 0.5 and 1 in frames 1 to 3.
        ExpectNear(poses[0].Position, {0, 0, 0});
        EXPECT_NEAR(TurnZ(poses[1]), 0.5f * static_cast<float>(f - 1), 1e-5f);
    }
    ExpectNear(actor.Frames()[0].Bones[0].Position, {1, 2, 3}); // the model's own frame
}

namespace {

// Joints in md5mesh are absolute, weights relative to their joint; Doom 3 puts (0, 0) at the
// top-left of the picture, as the scene does. No vertex hangs on "origin" nor on "tip":
// they are joints all the same, and the animation moves them.
const char* const kMd5Mesh = R"(MD5Version 10
commandline ""

numJoints 4
numMeshes 1

joints {
	"origin"	-1 ( 0 0 0 ) ( 0 0 0 )
	"root"	0 ( 1 2 3 ) ( 0 0 0 )
	"arm"	1 ( 1 2 7 ) ( 0 0 0 )
	"tip"	2 ( 1 2 8 ) ( 0 0 0 )
}

mesh {
	shader "skin"
	numverts 3
	vert 0 ( 0 0 ) 0 1
	vert 1 ( 1 0 ) 1 1
	vert 2 ( 0 1 ) 2 1
	numtris 1
	tri 0 0 2 1
	numweights 3
	weight 0 1 1.0 ( 0 0 0 )
	weight 1 1 1.0 ( 1 0 0 )
	weight 2 2 1.0 ( 0 0 0 )
}
)";

// The root moves along x, one unit per frame, from its base position.
const char* const kMd5Anim = R"(MD5Version 10
commandline ""

numFrames 3
numJoints 4
frameRate 24
numAnimatedComponents 1

hierarchy {
	"origin"	-1 0 0
	"root"	0 1 0
	"arm"	1 0 0
	"tip"	2 0 0
}

bounds {
	( -1 -1 -1 ) ( 9 9 9 )
	( -1 -1 -1 ) ( 9 9 9 )
	( -1 -1 -1 ) ( 9 9 9 )
}

baseframe {
	( 0 0 0 ) ( 0 0 0 )
	( 1 2 3 ) ( 0 0 0 )
	( 0 0 4 ) ( 0 0 0 )
	( 0 0 1 ) ( 0 0 0 )
}

frame 0 {
	1
}

frame 1 {
	2
}

frame 2 {
	3
}
)";

} // namespace

TEST_F(AssimpActor, Md5MeshAndAnimationKeepTheFilesAxes)
{
    // Loading an md5mesh builds the mesh and skeleton but, unlike the SMD model, no animation.
    actor.LoadFromFile(dir.Write("hero.md5mesh", std::string(kMd5Mesh)));

    ASSERT_EQ(actor.MeshObjectCount(), 1);
    const scene::MeshObject& m = *actor.MeshObjects().Items(0);
    ASSERT_EQ(m.Vertices.size(), 3u);
    ASSERT_EQ(m.TexCoords.size(), 3u);
    ASSERT_EQ(m.Normals.size(), 3u);
    // Vertex i sits where its weight puts it and keeps the file's texture coordinates.
    const std::pair<TAffineVector, glm::vec2> expected[] = {{{1, 2, 3}, {0, 0}}, {{2, 2, 3}, {1, 0}}, {{1, 2, 7}, {0, 1}}};
    // Vertices are found by position rather than by index, and the texture coordinate and normal
    // are then read at the same index.
    for (const auto& [position, uv] : expected) {
        const auto it = std::find_if(m.Vertices.begin(), m.Vertices.end(),
                                     [&](const TAffineVector& v) { return glm::length(v - position) < 1e-4f; });
        ASSERT_NE(it, m.Vertices.end());
        const std::size_t i = static_cast<std::size_t>(it - m.Vertices.begin());
        EXPECT_NEAR(m.TexCoords[i].x, uv.x, 1e-6f);
        EXPECT_NEAR(m.TexCoords[i].y, uv.y, 1e-6f);
        EXPECT_NEAR(glm::length(m.Normals[i]), 1.0f, 1e-4f); // made, the file has none
    }
    // Parents are kept as the md5mesh lists them, with origin as the root.
    const std::vector<std::pair<std::string, int>> bones{{"origin", -1}, {"root", 0}, {"arm", 1}, {"tip", 2}};
    ASSERT_EQ(actor.Skeleton().size(), bones.size());
    for (std::size_t b = 0; b < bones.size(); ++b) {
        EXPECT_EQ(actor.Skeleton()[b].Name, bones[b].first);
        EXPECT_EQ(actor.Skeleton()[b].Parent, bones[b].second);
    }
    EXPECT_EQ(actor.Animations().Count(), 0);

    // With no animation loaded yet, the appended one is index 0 and its three frames become frames
    // 0 to 2.
    EXPECT_EQ(actor.AddDataFromFile(dir.Write("run.md5anim", std::string(kMd5Anim))), 0);
    EXPECT_THAT(AnimationNames(actor), ElementsAre("run"));
    ASSERT_EQ(actor.FrameCount(), 3);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const auto& poses = actor.Frames()[static_cast<std::size_t>(f)].Bones;
        ExpectNear(poses[0].Position, {0, 0, 0});
        // Root's hierarchy flag animates only x, taken from frame f's single value f + 1, so y and
        // z stay at the base (2, 3). The other joints keep their base frame relative to the
        // parent: arm (0, 0, 4) is its absolute (1, 2, 7) less root (1, 2, 3).
        ExpectNear(poses[1].Position, {static_cast<float>(f + 1), 2, 3});
        ExpectNear(poses[2].Position, {0, 0, 4});
        ExpectNear(poses[3].Position, {0, 0, 1});
    }
}

namespace {

// A Quake 2 model of one triangle in two frames; the second moves every vertex along x.
std::vector<std::uint8_t> Md2(const std::array<TAffineVector, 3>& frame0)
{
    const int skinW = 64, skinH = 32, frames = 2, vertices = 3;
    // A frame is 24 bytes of scale and translate, a 16-byte name and 4 bytes per vertex: 40 + 12 =
    // 52.
    const int frameSize = 40 + 4 * vertices;
    // The header is the 4-byte ident plus sixteen 32-bit fields, 68 bytes in all. Then come one
    // 64-byte skin name, three texel pairs of int16 (12 bytes) and one triangle of six uint16 (12
    // bytes).
    const int ofsSkins = 68, ofsSt = ofsSkins + 64, ofsTris = ofsSt + 3 * 4, ofsFrames = ofsTris + 12;
    // The two 52-byte frames follow, then one 4-byte zero word at ofsGl. ofsEnd is the file's
    // length.
    const int ofsGl = ofsFrames + frames * frameSize, ofsEnd = ofsGl + 4;
    Bytes b;
    b.Text("IDP2", 4).I32(8).I32(skinW).I32(skinH).I32(frameSize).I32(1).I32(vertices).I32(3).I32(1).I32(1).I32(frames);
    b.I32(ofsSkins).I32(ofsSt).I32(ofsTris).I32(ofsFrames).I32(ofsGl).I32(ofsEnd);
    b.Text("skin.pcx", 64);
    // Divided by the 64×32 skin, these pairs become the texture coordinates (0, 0), (1, 0) and (0,
    // 1).
    b.I16(0).I16(0).I16(64).I16(0).I16(0).I16(32); // texel coordinates, from the top-left
    // The one triangle: vertex indices 0, 1, 2, then texel indices 0, 1, 2.
    b.U16(0).U16(1).U16(2).U16(0).U16(1).U16(2);
    for (int f = 0; f < frames; ++f) {
        // Every frame has scale 0.5 and translate (-10, 0, 0).
        b.F32(0.5f).F32(0.5f).F32(0.5f).F32(-10).F32(0).F32(0).Text("frame" + std::to_string(f), 16);
        // Corner (1, 2, 3) is stored as bytes 22, 4, 6 in frame 0. Frame 1 adds 1 to the x byte,
        // which is 0.5 units, so only the first frame gives back the corners. Each byte must stay
        // within 0 to 255.
        for (const TAffineVector& v : frame0) // stored as (v - translate) / scale
            b.U8(static_cast<std::uint8_t>((v.x + 10) * 2 + static_cast<float>(f)))
                .U8(static_cast<std::uint8_t>(v.y * 2))
                .U8(static_cast<std::uint8_t>(v.z * 2))
                .U8(0);
    }
    // The 4 bytes at ofsGl.
    b.I32(0);
    return b.Data;
}

} // namespace

TEST_F(AssimpActor, Md2ModelsShowTheirFirstFrameInTheFilesAxes)
{
    const std::array<TAffineVector, 3> corners{TAffineVector(1, 2, 3), TAffineVector(4, 2, 3), TAffineVector(1, 5, 3)};
    actor.LoadFromFile(dir.Write("thing.md2", Md2(corners)));

    ASSERT_EQ(actor.MeshObjectCount(), 1);
    const scene::MeshObject& m = *actor.MeshObjects().Items(0);
    ASSERT_EQ(m.Vertices.size(), 3u);
    // Texel pairs over the 64×32 skin, expected unflipped with (0, 0) at the top-left.
    const glm::vec2 uv[] = {{0, 0}, {1, 0}, {0, 1}};
    for (std::size_t c = 0; c < 3; ++c) {
        const auto it = std::find_if(m.Vertices.begin(), m.Vertices.end(),
                                     [&](const TAffineVector& v) { return glm::length(v - corners[c]) < 1e-4f; });
        ASSERT_NE(it, m.Vertices.end()) << "corner " << c;
        const std::size_t i = static_cast<std::size_t>(it - m.Vertices.begin());
        EXPECT_NEAR(m.TexCoords.at(i).x, uv[c].x, 1e-6f);
        EXPECT_NEAR(m.TexCoords.at(i).y, uv[c].y, 1e-6f);
    }
    // The MD2's two frames give the actor no frames or animations. The mesh shows frame 0, where
    // the corners match exactly.
    EXPECT_EQ(actor.FrameCount(), 0);
    EXPECT_EQ(actor.Animations().Count(), 0);
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.Items(0)->Name(), "skin.pcx");
}

namespace {

// Only the first occurrence is replaced. If from is absent, the test is marked failed and the text
// comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The characters are copied as bytes, with no terminating zero.
std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// A Quake 3 model header with one frame, no surface and the given number of tags.
std::vector<std::uint8_t> Md3Header(std::int32_t tags)
{
    testfiles::Bytes b;
    // After 72 bytes of ident, version and 64-byte name come five 32-bit fields. The second is the
    // frame count (1), the third the tag count and the fourth the surface count (0), which
    // ReadMd3Facts reads at byte 84.
    b.Text("IDP3", 4).I32(15).Text("thing", 64).I32(0).I32(1).I32(tags).I32(0).I32(0);
    // Frames start at 108, right after the header. The one frame is 40 bytes of floats plus a
    // 16-byte name and ends at 164, where the other three offsets point, so no tag data follows
    // the claimed count.
    b.I32(108).I32(164).I32(164).I32(164);
    for (int i = 0; i < 10; ++i)
        b.F32(0);
    return b.Text("frame", 16).Data;
}

} // namespace

// Each of these is refused before assimp reads it; several would crash assimp or stall it
// (writes past its buffers, loops for ever, allocates gigabytes).
TEST_F(AssimpActor, DamagedModelsRaiseClearErrorsAndKeepTheModel)
{
    // The model loaded here must survive every refused file, and this is checked after each case.
    LoadSmdModel();
    std::vector<std::uint8_t> md2 = Md2({TAffineVector(1, 2, 3), TAffineVector(4, 2, 3), TAffineVector(1, 5, 3)});
    std::vector<std::uint8_t> farFrames = md2;
    // Bytes 56 to 59 hold this offset, the fourth of the six offsets that start at byte 44.
    farFrames[59] = 0x7F; // the frames' offset, far past the end
    std::vector<std::uint8_t> badCorner = md2;
    // ofsTris is 68 + 64 + 12 = 144, and 9 is past the three vertices.
    badCorner[68 + 64 + 12] = 9; // the triangle's first vertex
    // Kept as a std::string so find and substr can cut it.
    const std::string md5Anim(kMd5Anim);

    struct Damaged {
        const char* Name;
        std::vector<std::uint8_t> Content;
        const char* Says;
    };
    // cut.md2 keeps 40 of the header's 68 bytes, and tags.md3 claims 1 << 24 = 16777216 tags.
    // loop.md5mesh gives root the parent 3, where only -1 or 0 may come before it. cut.md5anim
    // keeps the 13 characters "frame 1 {" plus "\n\t2\n", so frame 1's value stays but its "}" is
    // gone. cut.smd ends just before the leg's node line.
    const Damaged damaged[] = {
        {"far.md2", farFrames, "the frames (2 of 52 bytes at"},
        {"cut.md2", std::vector<std::uint8_t>(md2.begin(), md2.begin() + 40), "shorter than a Quake 2 model's header"},
        {"corner.md2", badCorner, "triangle 0 names vertex 9 of 3"},
        {"tags.md3", Md3Header(1 << 24), "it claims 16777216 tags"},
        {"words.md5mesh", TextBytes("this is not a model"), "line 1: unexpected \"this\""},
        {"far.md5mesh", TextBytes(Replaced(kMd5Mesh, "tri 0 0 2 1", "tri 0 0 2 7")), "the vertex 7 is outside 0 to 2"},
        {"unused.md5mesh", TextBytes(Replaced(kMd5Mesh, "tri 0 0 2 1", "tri 0 0 1 1")), "vertex 2 belongs to no triangle"},
        {"loop.md5mesh", TextBytes(Replaced(kMd5Mesh, "\"root\"\t0", "\"root\"\t3")), "the parent 3 is outside -1 to 0"},
        {"cut.md5anim", TextBytes(md5Anim.substr(0, md5Anim.find("frame 1 {") + 13)), "the frame block is not closed"},
        {"short.md5anim", TextBytes(Replaced(md5Anim, "frame 1 {\n\t2\n", "frame 1 {\n")),
         "0 values where numAnimatedComponents says 1"},
        {"cut.smd", TextBytes(std::string(kModelSmd).substr(0, std::string(kModelSmd).find("2 \"leg\""))),
         "the nodes section has no \"end\""},
        {"stranger.smd", TextBytes(Replaced(kModelSmd, "1 1 2 7", "5 1 2 7")), "a corner on a bone the nodes do not list"},
        {"empty.smd", {}, "the file is empty"},
    };
    for (const Damaged& d : damaged) {
        SCOPED_TRACE(d.Name);
        const std::string file = dir.Write(d.Name, d.Content);
        try {
            actor.LoadFromFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const EReadError& e) {
            // Every message begins with file, then the quoted path and a colon.
            EXPECT_THAT(e.Message(), HasSubstr("file \"" + file + "\": "));
            EXPECT_THAT(e.Message(), HasSubstr(d.Says));
        }
        // After each refusal the actor still holds the SMD model's one triangle and three bones,
        // so a failed load leaves the previous model in place.
        EXPECT_EQ(actor.TriangleCount(), 1u);
        EXPECT_EQ(actor.Skeleton().size(), 3u);
    }
    // A missing file raises EFOpenError, not EReadError.
    EXPECT_THROW(actor.LoadFromFile(dir.Path("absent.md3")), EFOpenError);
}

namespace {

// Triangles and first-frame bounds of an MD3 file, read from the file itself.
struct Md3Facts {
    std::size_t Triangles = 0;
    // Bounds start inverted at ±1e30, so the first vertex sets both corners. With no vertices they
    // stay inverted.
    TAABB Bounds{TAffineVector(1e30f), TAffineVector(-1e30f)};
};

// Walks the surfaces listed in the header, whose count is at byte 84 and first surface offset at
// byte 100. Each surface gives its vertex count at +80, its triangle count at +84, its position
// offset at +100 and its own length at +104, which leads to the next surface.
Md3Facts ReadMd3Facts(const std::vector<std::uint8_t>& b)
{
    using testfiles::ReadI16;
    using testfiles::ReadI32;
    Md3Facts facts;
    const int surfaces = ReadI32(b, 84);
    std::size_t at = static_cast<std::size_t>(ReadI32(b, 100));
    for (int s = 0; s < surfaces; ++s) {
        const int vertices = ReadI32(b, at + 80);
        facts.Triangles += static_cast<std::size_t>(ReadI32(b, at + 84));
        const std::size_t xyz = at + static_cast<std::size_t>(ReadI32(b, at + 100));
        for (int v = 0; v < vertices; ++v) { // frame 0 comes first; 1/64 units
            // Records are 8 bytes apart, and only their first three int16 are read, so a stored 96
            // becomes 1.5.
            const std::size_t p = xyz + 8 * static_cast<std::size_t>(v);
            const TAffineVector pos(ReadI16(b, p) / 64.0f, ReadI16(b, p + 2) / 64.0f, ReadI16(b, p + 4) / 64.0f);
            facts.Bounds.min = glm::min(facts.Bounds.min, pos);
            facts.Bounds.max = glm::max(facts.Bounds.max, pos);
        }
        at += static_cast<std::size_t>(ReadI32(b, at + 104));
    }
    return facts;
}

} // namespace

TEST_F(AssimpActor, OpenArenaMd3ModelsLoadInTheirFirstFrame)
{
    // The test runs only when ZUN_OA_MODELS names a folder holding the extracted models. Otherwise
    // it is skipped, not failed.
    const char* root = std::getenv("ZUN_OA_MODELS");
    if (!root)
        GTEST_SKIP() << "ZUN_OA_MODELS names no folder of extracted OpenArena models";
    for (const char* name : {"models/mapobjects/flagbase/red_base.md3", "models/powerups/shield/shield.md3",
                             "models/weapons2/bfg/bfg.md3", "models/map/forklift.md3",
                             "models/players/gargoyle/head.md3"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(root) + "/" + name;
        // The expected triangle count and bounds come from the file's own bytes, read without
        // assimp.
        const Md3Facts facts = ReadMd3Facts(testfiles::ReadAll(file));
        ASSERT_GT(facts.Triangles, 0u);

        // One actor loads each file in turn, and the checks expect every load to replace the
        // previous model.
        actor.LoadFromFile(file);
        EXPECT_EQ(actor.TriangleCount(), facts.Triangles);
        const TAABB box = actor.AxisAlignedBoundingBoxUnscaled();
        ExpectNear(box.min, facts.Bounds.min, 1e-3f);
        ExpectNear(box.max, facts.Bounds.max, 1e-3f);
        // An MD3 loads as a static mesh, with no frames, animations or skeleton.
        EXPECT_EQ(actor.FrameCount(), 0);
        EXPECT_EQ(actor.Animations().Count(), 0);
        EXPECT_TRUE(actor.Skeleton().empty());
        // Every face index must fall inside its own mesh's vertices.
        for (int i = 0; i < actor.MeshObjectCount(); ++i) {
            const scene::MeshObject& m = *actor.MeshObjects().Items(i);
            for (const scene::FaceGroup& g : m.FaceGroups)
                for (std::uint32_t index : g.VertexIndices)
                    ASSERT_LT(index, m.Vertices.size());
        }
    }
}
