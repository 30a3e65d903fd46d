// Small scenes built node by node, rendered headless and judged by what must show where.
#include "RenderTest.h"

#include "LightSource.h"
#include "Primitives.h"
#include "ProxyObject.h"
#include "SkyDome.h"
#include "Sprite.h"

using rtest::Picture;
using rtest::Rect;
using rtest::Rgb;

namespace {

// The red channel must pass 100 as well as dominate, so a dark red such as the ambient-only 51, 0,
// 0 does not count.
bool Reddish(const Rgb& c) { return c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool Greenish(const Rgb& c) { return c.g > 100 && c.g > 2 * c.r && c.g > 2 * c.b; }

// Helpers that add nodes to the fixture's scene and materials to its library; quads name their
// material, and the name is looked up in that library.
class SceneRender : public rtest::RenderTest {
protected:
    // An opaque material of the test's library, with a picture when one is given.
    scene::LibMaterial& Material(const std::string& name, std::shared_ptr<scene::Image> picture = nullptr,
                                 TColorVector diffuse = {1, 1, 1, 1})
    {
        scene::LibMaterial& m = *FLibrary.AddNew(name);
        m.GetMaterial().Front.Diffuse = diffuse;
        // Without a picture the texture stays off and the surface shows its flat diffuse colour,
        // as the red and grey materials of these tests do.
        if (picture) {
            m.GetMaterial().Texture.Picture = std::move(picture);
            m.GetMaterial().Texture.Enabled = true;
        }
        return m;
    }
    scene::FreeForm& Quad(scene::BaseSceneObject& parent, const TAffineVector& at, float half,
                          const std::string& material)
    {
        auto& ff = *parent.AddNewChild<scene::FreeForm>();
        // Lets the face group's material name resolve against the fixture's library.
        ff.SetMaterialLibrary(&FLibrary);
        rtest::AddQuad(ff, half, material);
        ff.SetPosition(at);
        return ff;
    }
    scene::LightSource& Light(scene::BaseSceneObject& parent, scene::TLightStyle style, const TAffineVector& at)
    {
        auto& l = *parent.AddNewChild<scene::LightSource>();
        l.SetLightStyle(style);
        l.SetPosition(at);
        return l;
    }
    // Camera at the origin looking down -z.
    void LookAlongMinusZ()
    {
        // With the fixture's 90-degree view across, a point at (0, 0, -5) lands at the picture's
        // centre, (80, 60).
        FCamera->SetPosition({0, 0, 0});
        FCamera->SetDirection({0, 0, -1});
        FCamera->SetUp({0, 1, 0});
    }
};

TEST_F(SceneRender, EmptySceneShowsTheBackgroundColourEverywhere)
{
    // The fixture's background 0.2, 0.4, 0.6 gives bytes 51, 102, 153; every pixel must match
    // within 1.
    const Picture p = Render("empty");
    EXPECT_EQ(p.Count(p.Whole(), [&](const Rgb& c) { return Near(c, Background(), 1); }), kW * kH);

    FViewer.SetBackgroundColor({1.0f, 0.5f, 0.0f, 1.0f});
    // With no camera the picture must still be cleared; 0.5 * 255 = 127.5 rounds to 128.
    FViewer.SetCamera(nullptr);
    const Picture q = Render();
    EXPECT_EQ(q.Count(q.Whole(), [](const Rgb& c) { return Near(c, {255, 128, 0}, 1); }), kW * kH);
}

TEST_F(SceneRender, LitTexturedQuadShowsItsTextureWhereItStands)
{
    LookAlongMinusZ();
    // Red and green halves, left and right.
    Material("checker", rtest::MakeImage(8, 8, [](int x, int) {
                 // Texture coordinate (0, 0) is the quad's top left, so texels with x below 4
                 // cover its left half.
                 return x < 4 ? scene::RGBA8{255, 0, 0, 255} : scene::RGBA8{0, 255, 0, 255};
             }));
    // A full ambient colour makes the unlit level known: the scene's 0.2 times 1 times 255 is 51.
    FLibrary.FindByName("checker")->GetMaterial().Front.Ambient = {1, 1, 1, 1};
    Quad(*FScene.Objects(), {0, 0, -5}, 1.0f, "checker");
    scene::LightSource& lamp = Light(*FScene.Objects(), scene::lsOmni, {0, 0, 0});

    const Picture p = Render("lit_quad");
    // The margin of 3 keeps edge pixels, partly background, out of the counts.
    const Rect quad = Footprint({-1, -1, -5}, {1, 1, -5}, 3);
    const int midX = (quad.x0 + quad.x1) / 2;
    // Two columns each side of the middle are skipped, since pixels at the seam may blend red and
    // green.
    const Rect left{quad.x0, quad.y0, midX - 2, quad.y1}, right{midX + 2, quad.y0, quad.x1, quad.y1};
    EXPECT_EQ(p.Count(left, Reddish), (left.x1 - left.x0 + 1) * (left.y1 - left.y0 + 1));
    EXPECT_EQ(p.Count(right, Greenish), (right.x1 - right.x0 + 1) * (right.y1 - right.y0 + 1));
    // Nothing else is drawn: the picture's border is background.
    const Rect top{0, 0, kW - 1, quad.y0 - 6};
    EXPECT_EQ(p.Count(top, [&](const Rgb& c) { return Near(c, Background(), 1); }),
              (top.x1 + 1) * (top.y1 + 1));

    // Facing the lamp, the quad takes its full diffuse light; without the lamp only the
    // scene's ambient light (0.2 of the material's ambient colour) is left.
    const Rgb lit = p.Average(left);
    // Only the ambient term is left with the lamp off.
    lamp.SetShining(false);
    const Picture dark = Render("unlit_quad");
    const Rgb ambient = dark.Average(left);
    EXPECT_GT(lit.r, 230);
    EXPECT_NEAR(ambient.r, 51, 4);
    EXPECT_LE(ambient.g, 2);
}

TEST_F(SceneRender, SpotLightLightsOnlyItsCone)
{
    // Looking straight down on a wide floor; a spot 5 above it points down.
    FCamera->SetPosition({0, 8, 0});
    FCamera->SetDirection({0, -1, 0});
    FCamera->SetUp({0, 0, -1});
    Material("floor");
    scene::FreeForm& floor = Quad(*FScene.Objects(), {0, 0, 0}, 10.0f, "floor");
    // The quad faces +z as built; turning its direction to +y faces it towards the camera.
    floor.SetDirection({0, 1, 0}); // the quad's face turned up
    floor.SetUp({0, 0, -1});
    scene::LightSource& spot = Light(*FScene.Objects(), scene::lsSpot, {0, 5, 0});
    spot.SetDirection({0, -1, 0});
    spot.SetUp({0, 0, 1});
    spot.SetSpotCutOff(20.0f); // a cone of radius 5 tan 20 = 1.8 on the floor

    const Picture p = Render("spot_cone");
    const glm::ivec2 centre = Project({0, 0, 0});
    const glm::ivec2 outside = Project({4, 0, 0});
    // 1.4 from the centre is atan(1.4 / 5), about 15.6 degrees off the spot's axis, inside the
    // 20-degree cutoff; 4 from it is well outside.
    const glm::ivec2 edgeIn = Project({1.4f, 0, 0});
    EXPECT_GT(p.At(centre.x, centre.y).Sum(), 600) << p.At(centre.x, centre.y);
    EXPECT_GT(p.At(edgeIn.x, edgeIn.y).Sum(), 450) << p.At(edgeIn.x, edgeIn.y);
    EXPECT_LT(p.At(outside.x, outside.y).Sum(), 150) << p.At(outside.x, outside.y);
    // The floor covers the view: no background anywhere.
    EXPECT_EQ(p.Count(p.Whole(), [&](const Rgb& c) { return Near(c, Background(), 1); }), 0);

    // The exponent darkens towards the rim; an omni light ignores the cone.
    spot.SetSpotExponent(30.0f);
    const Picture focused = Render("spot_cone_exponent");
    // The exponent must darken the point near the rim by over 100 in channel sum, while the cone
    // is unchanged.
    EXPECT_LT(focused.At(edgeIn.x, edgeIn.y).Sum(), p.At(edgeIn.x, edgeIn.y).Sum() - 100);
    spot.SetLightStyle(scene::lsOmni);
    const Picture omni = Render("omni_no_cone");
    EXPECT_GT(omni.At(outside.x, outside.y).Sum(), 300) << omni.At(outside.x, outside.y);
}

TEST_F(SceneRender, AttenuationAndParallelLight)
{
    LookAlongMinusZ();
    Material("grey");
    // The far quad is three times as far and three times as large, so both fill the same angle and
    // face the lamp squarely.
    Quad(*FScene.Objects(), {-1.5f, 0, -4}, 1.0f, "grey");
    Quad(*FScene.Objects(), {1.5f, 0, -12}, 3.0f, "grey");
    scene::LightSource& lamp = Light(*FScene.Objects(), scene::lsOmni, {0, 0, 0});
    const glm::ivec2 nearQuad = Project({-1.5f, 0, -4}), farQuad = Project({1.5f, 0, -12});

    Picture p = Render();
    EXPECT_NEAR(p.At(nearQuad.x, nearQuad.y).r, p.At(farQuad.x, farQuad.y).r, 25); // no attenuation
    // A distance-squared term weighs nine times as much on the far quad, at 12, as on the near
    // one, at 4.
    lamp.SetQuadraticAttenuation(0.05f);
    p = Render("attenuation");
    EXPECT_GT(p.At(nearQuad.x, nearQuad.y).r, p.At(farQuad.x, farQuad.y).r + 60);

    // A parallel light shines along its direction wherever it stands.
    lamp.SetLightStyle(scene::lsParallel);
    // A far position shows that a parallel light ignores where it stands.
    lamp.SetPosition({100, 100, 100});
    lamp.SetDirection({0, 0, -1}); // onto the quads' faces
    p = Render("parallel_on");
    EXPECT_GT(p.At(farQuad.x, farQuad.y).r, 180);
    lamp.SetDirection({0, 0, 1}); // from behind them
    p = Render("parallel_behind");
    // Lit from behind, the faces keep only ambient light.
    EXPECT_LT(p.At(farQuad.x, farQuad.y).r, 70);
}

TEST_F(SceneRender, AtMostEightLightsShine)
{
    LookAlongMinusZ();
    Material("grey");
    Quad(*FScene.Objects(), {0, 0, -5}, 1.0f, "grey");
    // Eight dim lights, each 0.05, fill the limit.
    for (int i = 0; i < 8; ++i) {
        scene::LightSource& l = Light(*FScene.Objects(), scene::lsOmni, {0, 0, 0});
        l.SetDiffuse({0.05f, 0.05f, 0.05f, 1});
    }
    const glm::ivec2 c = Project({0, 0, -5});
    const int eight = Render().At(c.x, c.y).r;
    // A ninth full-white light would brighten the centre greatly if it shone; the test expects it
    // to be among those left out, and the frame to report eight.
    Light(*FScene.Objects(), scene::lsOmni, {0, 0, 0}).SetDiffuse({1, 1, 1, 1});
    const int nine = Render().At(c.x, c.y).r;
    EXPECT_NEAR(nine, eight, 2);
    EXPECT_EQ(FRenderer->LastFrame().Lights, 8);
}

TEST_F(SceneRender, LightUnderTheCameraMovesWithIt)
{
    LookAlongMinusZ();
    Material("grey");
    Quad(*FScene.Objects(), {0, 0, -6}, 1.0f, "grey");
    Quad(*FScene.Objects(), {6, 0, 0}, 1.0f, "grey").SetDirection({-1, 0, 0}); // to the right, facing us
    // A narrow lamp carried by the camera, pointing where it looks.
    scene::LightSource& lamp = Light(*FCamera, scene::lsSpot, {0, 0, 0});
    lamp.SetDirection({0, 0, 1});
    lamp.SetSpotCutOff(15.0f);

    Picture p = Render("lamp_ahead");
    glm::ivec2 c = Project({0, 0, -6});
    EXPECT_GT(p.At(c.x, c.y).r, 180);

    // Turning 90 degrees faces the quad at (6, 0, 0), which was turned to face the origin.
    FCamera->Turn(90.0f); // to the right
    p = Render("lamp_turned");
    c = Project({6, 0, 0});
    EXPECT_GT(p.At(c.x, c.y).r, 180);
    // The quad ahead now lies beside the lamp's cone, unlit, and out of view.
    FCamera->Turn(-45.0f);
    p = Render();
    c = Project({0, 0, -6});
    EXPECT_LT(p.At(c.x + 2, c.y).r, 70);
}

TEST_F(SceneRender, SpriteFacesTheCameraAndItsCornersAreTransparent)
{
    LookAlongMinusZ();
    // An opaque yellow disc on a transparent square.
    scene::LibMaterial& m = Material("disc", rtest::MakeImage(32, 32, [](int x, int y) {
                                         // A disc of radius 15 texels about the centre of the 32 x
                                         // 32 picture.
                                         const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                                         return dx * dx + dy * dy < 15.0f * 15.0f ? scene::RGBA8{255, 255, 0, 255}
                                                                                  : scene::RGBA8{255, 0, 255, 0};
                                     }));
    m.GetMaterial().Blending = scene::BlendingMode::bmTransparency;
    m.GetMaterial().NoLighting = true;
    auto& sprite = *FScene.Objects()->AddNewChild<scene::Sprite>();
    sprite.SetSize(2.0f, 2.0f);
    sprite.SetPosition({0, 0, -5});
    // A quad turned 45 degrees would look narrower; the samples at ±0.85 show the sprite at full
    // width.
    sprite.SetDirection({1, 0, 1}); // turned away: a sprite still faces the camera
    sprite.GetMaterial().Library = &FLibrary;
    sprite.GetMaterial().LibMaterialName = "disc";

    const Picture p = Render("sprite");
    // Corners sampled one pixel inside the box lie outside the disc, where the background must
    // show through.
    const Rect box = Footprint({-1, -1, -5}, {1, 1, -5}, 0);
    const glm::ivec2 c = Project({0, 0, -5});
    EXPECT_TRUE(Near(p.At(c.x, c.y), {255, 255, 0}, 2)) << p.At(c.x, c.y);
    // Full size across: the disc reaches near both sides.
    const glm::ivec2 l = Project({-0.85f, 0, -5}), r = Project({0.85f, 0, -5});
    EXPECT_TRUE(Near(p.At(l.x, l.y), {255, 255, 0}, 2)) << p.At(l.x, l.y);
    EXPECT_TRUE(Near(p.At(r.x, r.y), {255, 255, 0}, 2)) << p.At(r.x, r.y);
    for (const glm::ivec2 corner : {glm::ivec2{box.x0 + 1, box.y0 + 1}, glm::ivec2{box.x1 - 1, box.y0 + 1},
                                    glm::ivec2{box.x0 + 1, box.y1 - 1}, glm::ivec2{box.x1 - 1, box.y1 - 1}})
        EXPECT_TRUE(Near(p.At(corner.x, corner.y), Background(), 1)) << p.At(corner.x, corner.y);
}

TEST_F(SceneRender, SkyDomeBandsAreGradientsByElevationAndStarsArePoints)
{
    LookAlongMinusZ();
    // The horizon lies 30 degrees below the view axis, inside the vertical half-angle of a 160 x
    // 120 picture with 90 degrees across.
    FCamera->SetDirection({0, 0.5f, -0.8660254f}); // 30 degrees up: horizon in the lower half
    auto& dome = *FScene.Objects()->AddNewChild<scene::SkyDome>();
    dome.SetDirection({0, 1, 0});
    // 0 to 15 degrees white to blue, 15 to 90 blue to midnight blue, and a white band below the
    // horizon.
    dome.Bands().Add({0, 15, 12, 1, {1, 1, 1, 1}, {0, 0, 1, 1}});
    dome.Bands().Add({15, 90, 12, 4, {0, 0, 1, 1}, {0.137255f, 0.137255f, 0.556863f, 1}});
    dome.Bands().Add({-90, 0, 3, 1, {1, 1, 1, 1}, {1, 1, 1, 1}});

    const Picture p = Render("sky_day");
    const glm::ivec2 horizon = Project({0, 0.02f, -50});
    // 55 degrees is (55 - 15) / 75, about 0.53, into the upper band: linear mixing gives blue near
    // 195 and red near 19, inside the bounds below.
    const glm::ivec2 high = Project({0, 50.0f * std::tan(geom::DegToRad(55.0f)), -50});
    // One pixel above the horizon is at the bottom of the white-to-blue band, still nearly white.
    const Rgb atHorizon = p.At(horizon.x, horizon.y - 1);
    const Rgb up = p.At(high.x, std::max(high.y, 0));
    EXPECT_GT(atHorizon.r, 200) << atHorizon; // white at the horizon
    EXPECT_GT(up.b, 100) << up;
    EXPECT_LT(up.r, 60) << up;   // deep blue higher up
    EXPECT_LT(up.b, 220) << up;  // darkening towards midnight blue
    // Below the horizon the white band; the sky covers everything.
    EXPECT_EQ(p.Count(p.Whole(), [&](const Rgb& c) { return Near(c, Background(), 1); }), 0);
    // Starting 3 pixels below the horizon skips pixels that may blend the bands.
    const Rect below{0, horizon.y + 3, kW - 1, kH - 1};
    EXPECT_EQ(p.Count(below, [](const Rgb& c) { return c.Sum() > 750; }), (below.x1 + 1) * (below.y1 - below.y0 + 1));

    // Night: black bands, and stars only above the horizon.
    dome.Bands().Clear();
    dome.Bands().Add({0, 90, 12, 4, {0, 0, 0, 1}, {0, 0, 0, 1}});
    dome.Bands().Add({-90, 0, 3, 1, {0, 0, 0, 1}, {0, 0, 0, 1}});
    dome.Stars().AddRandomStars(3000, {1, 1, 1, 1}, true);
    const Picture n = Render("sky_night");
    const Rect above{0, 0, kW - 1, horizon.y - 3};
    // Only a few of the 3000 stars need show as bright points above the horizon.
    EXPECT_GT(n.Count(above, [](const Rgb& c) { return c.Sum() > 300; }), 20);
    EXPECT_EQ(n.Count(below, [](const Rgb& c) { return c.Sum() > 30; }), 0);
}

TEST_F(SceneRender, TextureStripShowsTheFrameItsOffsetSelects)
{
    LookAlongMinusZ();
    // Four frames side by side: red, green, blue, white.
    scene::LibMaterial& strip = Material("strip", rtest::MakeImage(64, 16, [](int x, int) {
                                             const scene::RGBA8 frames[4] = {
                                                 {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
                                             return frames[x / 16];
                                         }));
    strip.GetMaterial().NoLighting = true;
    // A scale of 0.25 shows a quarter of the 64-texel strip, one 16-texel frame; an offset of 0.25
    // moves one frame, 0.75 to the white frame.
    strip.SetTextureScale({0.25f, 1, 1});
    Quad(*FScene.Objects(), {0, 0, -5}, 1.0f, "strip");
    const Rect quad = Footprint({-1, -1, -5}, {1, 1, -5});
    const int area = (quad.x1 - quad.x0 + 1) * (quad.y1 - quad.y0 + 1);

    EXPECT_EQ(Render("strip_frame0").Count(quad, [](const Rgb& c) { return Near(c, {255, 0, 0}, 2); }), area);
    // Counted before the offsets change, so the check at the end shows that they reach the picture
    // without new geometry.
    const std::uint64_t uploads = FRenderer->GeometryUploads();
    strip.SetTextureOffset({0.25f, 0, 0});
    EXPECT_EQ(Render("strip_frame1").Count(quad, [](const Rgb& c) { return Near(c, {0, 255, 0}, 2); }), area);
    strip.SetTextureOffset({0.75f, 0, 0});
    EXPECT_EQ(Render().Count(quad, [](const Rgb& c) { return Near(c, {255, 255, 255}, 2); }), area);
    // Moving the frame is not a change of the geometry.
    EXPECT_EQ(FRenderer->GeometryUploads(), uploads);
}

TEST_F(SceneRender, ProxyDrawsItsMastersGeometryWhereItStands)
{
    LookAlongMinusZ();
    // Unlit, the flat diffuse shows as pure red.
    Material("red", nullptr, {1, 0, 0, 1}).GetMaterial().NoLighting = true;
    auto& hidden = *FScene.Objects()->AddNewChild<scene::DummyCube>();
    hidden.SetVisible(false);
    scene::FreeForm& master = Quad(hidden, {-2, 0, -5}, 0.5f, "red");
    auto& proxy = *FScene.Objects()->AddNewChild<scene::ProxyObject>();
    proxy.SetMasterObject(&master);
    proxy.SetPosition({2, 0, -5});
    // Scale 2 doubles the master's half-size of 0.5, so the proxy spans x 1 to 3 and y -1 to 1.
    proxy.SetScale({2, 2, 2});

    const Picture p = Render("proxy");
    const Rect there = Footprint({1, -1, -5}, {3, 1, -5});
    EXPECT_EQ(p.Count(there, [](const Rgb& c) { return Near(c, {255, 0, 0}, 2); }),
              (there.x1 - there.x0 + 1) * (there.y1 - there.y0 + 1));
    // The master's own place stays empty: it hangs under a hidden node.
    const Rect own = Footprint({-2.5f, -0.5f, -5}, {-1.5f, 0.5f, -5});
    EXPECT_EQ(p.Count(own, [](const Rgb& c) { return Reddish(c); }), 0);
    // Two proxies of one master share its one upload.
    auto& second = *FScene.Objects()->AddNewChild<scene::ProxyObject>();
    second.SetMasterObject(&master);
    second.SetPosition({0, 2, -5});
    // Counted after the first proxy's render, so only a second upload for the same master would
    // change it.
    const std::uint64_t uploads = FRenderer->GeometryUploads();
    const Picture q = Render();
    const glm::ivec2 c = Project({0, 2, -5});
    EXPECT_TRUE(Near(q.At(c.x, c.y), {255, 0, 0}, 2));
    EXPECT_EQ(FRenderer->GeometryUploads(), uploads);
}

TEST_F(SceneRender, HiddenNodesAndTheirSubtreesAreSkipped)
{
    LookAlongMinusZ();
    Material("red", nullptr, {1, 0, 0, 1}).GetMaterial().NoLighting = true;
    auto& group = *FScene.Objects()->AddNewChild<scene::DummyCube>();
    scene::FreeForm& child = Quad(group, {0, 0, -5}, 1.0f, "red");
    const glm::ivec2 c = Project({0, 0, -5});
    EXPECT_TRUE(Reddish(Render().At(c.x, c.y)));
    // Hiding the parent hides the child, though the child is still visible itself.
    group.SetVisible(false);
    EXPECT_TRUE(Near(Render().At(c.x, c.y), Background(), 1));
    group.SetVisible(true);
    child.SetVisible(false);
    EXPECT_TRUE(Near(Render().At(c.x, c.y), Background(), 1));
}

TEST_F(SceneRender, ObjectBasedCullingSkipsNodesOutOfView)
{
    LookAlongMinusZ();
    Material("grey");
    auto& group = *FScene.Objects()->AddNewChild<scene::DummyCube>();
    // At z = 5 the quad is behind the camera, which looks down -z.
    Quad(group, {0, 0, 5}, 1.0f, "grey");   // behind the camera
    Quad(group, {0, 0, -5}, 1.0f, "grey");  // ahead
    Render();
    EXPECT_EQ(FRenderer->LastFrame().NodesCulled, 0); // culling is off by default
    EXPECT_EQ(FRenderer->LastFrame().NodesDrawn, 2);
    // Only the quad behind the camera is expected to be culled.
    group.SetVisibilityCulling(scene::VisibilityCulling::vcObjectBased); // inherited by the quads
    const Picture p = Render();
    EXPECT_EQ(FRenderer->LastFrame().NodesCulled, 1);
    EXPECT_EQ(FRenderer->LastFrame().NodesDrawn, 1);
    const glm::ivec2 c = Project({0, 0, -5});
    EXPECT_FALSE(Near(p.At(c.x, c.y), Background(), 1));
}

TEST_F(SceneRender, MeshesAreUploadedAgainOnlyWhenTheirStructureChanges)
{
    LookAlongMinusZ();
    scene::LibMaterial& m = Material("paint", nullptr, {1, 0, 0, 1});
    m.GetMaterial().NoLighting = true;
    scene::FreeForm& quad = Quad(*FScene.Objects(), {0, 0, -5}, 1.0f, "paint");
    const glm::ivec2 c = Project({0, 0, -5});
    Render();
    const std::uint64_t first = FRenderer->GeometryUploads();
    // One quad, one upload; the renders after it reuse it.
    EXPECT_EQ(first, 1u);
    for (int i = 0; i < 5; ++i)
        Render();
    EXPECT_EQ(FRenderer->GeometryUploads(), first);

    // A material edit shows at once, without touching the geometry.
    m.GetMaterial().Front.Diffuse = {0, 1, 0, 1};
    // The change notice redraws with the new colour; the geometry count must not move.
    m.NotifyChange();
    EXPECT_TRUE(Greenish(Render().At(c.x, c.y)));
    EXPECT_EQ(FRenderer->GeometryUploads(), first);

    // The mesh edited in place and announced: uploaded once more, and drawn as it now is.
    for (TAffineVector& v : quad.MeshObjects().Items(0)->Vertices)
        v.x += 3.0f;
    quad.MeshChanged();
    const Picture p = Render();
    EXPECT_EQ(FRenderer->GeometryUploads(), first + 1);
    EXPECT_TRUE(Near(p.At(c.x, c.y), Background(), 1));
    const glm::ivec2 moved = Project({3, 0, -5});
    EXPECT_TRUE(Greenish(p.At(moved.x, moved.y)));
}

TEST_F(SceneRender, WireSphereIsDrawnAsUnlitLines)
{
    LookAlongMinusZ();
    auto& sphere = *FScene.Objects()->AddNewChild<scene::Sphere>();
    sphere.SetRadius(2.0f);
    sphere.SetPosition({0, 0, -6});
    sphere.SetNormalDirection(scene::NormalDirection::ndInside);
    scene::Material& m = sphere.GetMaterial();
    m.Polygons = scene::PolygonMode::pmLines;
    m.FaceCulling = false;
    m.NoLighting = true;
    m.IgnoreFog = true;
    m.Front.Ambient = m.Front.Diffuse = {1, 1, 1, 1};
    m.Back = m.Front;

    const Picture p = Render("wire_sphere");
    // The sphere's silhouette reaches asin(2 / 6), about 19.5 degrees, from its axis; a box of
    // ±1.2 at a distance of 4 stays within about 16.7, so it lies wholly on the sphere.
    const Rect box = Footprint({-1.2f, -1.2f, -4}, {1.2f, 1.2f, -4}, 0);
    const int area = (box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1);
    const int white = p.Count(box, [](const Rgb& c) { return c.Sum() > 700; });
    const int background = p.Count(box, [&](const Rgb& c) { return Near(c, Background(), 1); });
    EXPECT_GT(white, area / 20);         // lines, white without any light
    EXPECT_GT(background, area / 3);     // with the background between them
    // White pixels sum over 700 and background sums 306, so the three counts never overlap and
    // must add up to the whole box.
    EXPECT_EQ(white + background + p.Count(box, [&](const Rgb& c) {
                  return c.Sum() <= 700 && !Near(c, Background(), 1); // their smoothed edges
              }),
              area);
}

TEST_F(SceneRender, CubeIsDrawnWithItsMaterialAndDummyCubesDrawNothing)
{
    LookAlongMinusZ();
    auto& dummy = *FScene.Objects()->AddNewChild<scene::DummyCube>();
    // A dummy cube of size 4 at z = -6 would reach z = -4, where the sample at d must still show
    // background.
    dummy.SetCubeSize(4.0f);
    dummy.SetPosition({-2, 0, -6});
    auto& cube = *FScene.Objects()->AddNewChild<scene::Cube>();
    cube.SetPosition({2, 0, -6});
    cube.GetMaterial().Front.Diffuse = {0, 1, 0, 1};
    cube.GetMaterial().NoLighting = true;

    const Picture p = Render("cube");
    // Sampled at z -5.5 for the green cube and at z -4 for the empty dummy.
    const glm::ivec2 c = Project({2, 0, -5.5f}), d = Project({-2, 0, -4});
    EXPECT_TRUE(Greenish(p.At(c.x, c.y))) << p.At(c.x, c.y);
    EXPECT_TRUE(Near(p.At(d.x, d.y), Background(), 1));
}

TEST_F(SceneRender, EveryFrameIsCountedOnTheViewer)
{
    double now = 0.0;
    // An injected clock: all twelve frames are drawn at time 0, then the clock reads 2, so twelve
    // frames over two seconds gives six a second.
    FViewer.SetClock([&now] { return now; });
    for (int i = 0; i < 12; ++i)
        Render();
    now = 2.0;
    EXPECT_FLOAT_EQ(FViewer.FramesPerSecond(), 6.0f);
}

} // namespace
