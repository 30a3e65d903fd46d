// Light source, sphere, cube and sky dome nodes.
#include "LightSource.h"
#include "Primitives.h"
#include "SkyDome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace scene;

TEST(LightSource, NewLightHasThePlatformDefaults)
{
    LightSource l;
    // A new light is a shining spot light with cut-off 180, pointing down -z, with constant
    // attenuation only, white diffuse and black ambient and specular.
    EXPECT_TRUE(l.Shining());
    EXPECT_EQ(l.ConstAttenuation(), 1.0f);
    EXPECT_EQ(l.LinearAttenuation(), 0.0f);
    EXPECT_EQ(l.QuadraticAttenuation(), 0.0f);
    EXPECT_EQ(l.SpotCutOff(), 180.0f);
    EXPECT_EQ(l.SpotExponent(), 0.0f);
    EXPECT_EQ(l.LightStyle(), lsSpot);
    EXPECT_EQ(l.SpotDirection(), TAffineVector(0, 0, -1));
    EXPECT_EQ(l.Ambient(), TColorVector(0, 0, 0, 1));
    EXPECT_EQ(l.Diffuse(), TColorVector(1, 1, 1, 1));
    EXPECT_EQ(l.Specular(), TColorVector(0, 0, 0, 1));
}

TEST(LightSource, SpotCutOffTakesOnlyZeroToNinetyOrExactlyOneEighty)
{
    // NaN fails every comparison, so its case checks that NaN is refused like any other
    // out-of-range value rather than stored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        // `before` is set first; a refused `set` must leave `after` equal to it. For example 120
        // from 180 stays 180, while 0 and 90 are the accepted ends of the range.
        float before, set, after;
    } cases[] = {
        {180, 120, 180}, {180, 45, 45}, {45, 180, 180}, {45, -1, 45},  {45, 0, 0},
        {45, 90, 90},    {45, 90.5f, 45}, {45, 179.9f, 45}, {45, nan, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // A fresh light per case makes `before` the only earlier state.
        LightSource l;
        l.SetSpotCutOff(c.before);
        l.SetSpotCutOff(c.set);
        EXPECT_EQ(l.SpotCutOff(), c.after);
    }
}

TEST(Primitives, ExtentsAreHalfTheCubeSizesAndTheSphereRadius)
{
    Cube cube;
    cube.SetCubeWidth(2);
    cube.SetCubeHeight(4);
    cube.SetCubeDepth(6);
    // Width 2, height 4, depth 6 give half-extents 1, 2, 3.
    EXPECT_EQ(cube.AxisAlignedDimensionsUnscaled(), TAffineVector(1, 2, 3));
    // `StructureVersion` only advances on a real change, so setting the same depth again must
    // leave it where it was.
    const auto before = cube.StructureVersion();
    cube.SetCubeDepth(6); // unchanged: no rebuild
    EXPECT_EQ(cube.StructureVersion(), before);
    cube.SetCubeDepth(8);
    EXPECT_GT(cube.StructureVersion(), before);

    Sphere sphere;
    sphere.SetRadius(1.5f);
    EXPECT_EQ(sphere.AxisAlignedDimensionsUnscaled(), TAffineVector(1.5f));
    // A slice count of 1 is raised to 3, the least the sphere keeps.
    sphere.SetSlices(1);
    EXPECT_EQ(sphere.Slices(), 3);
    EXPECT_EQ(sphere.GetNormalDirection(), NormalDirection::ndOutside);
}

TEST(SkyDome, BandsKeepTheirSettingsInOrder)
{
    SkyDome dome;
    // The brace form passes start and stop angles, slices, stacks, and start and stop colours, in
    // that order, as the later reads of band 1 confirm.
    dome.Bands().Add({0, 15, 12, 1, {1, 1, 1, 1}, {0, 0, 1, 1}});
    dome.Bands().Add({15, 90, 12, 4, {0, 0, 1, 1}, {0.137255f, 0.137255f, 0.556863f, 1}});
    // `Add()` without arguments returns a reference to the new band, which is then edited in
    // place.
    SkyDomeBand& low = dome.Bands().Add();
    low.StartAngle = -90;
    low.StopAngle = 0;
    low.Slices = 3;
    ASSERT_EQ(dome.Bands().Count(), 3);
    EXPECT_EQ(dome.Bands().Items(1).Stacks, 4);
    EXPECT_EQ(dome.Bands().Items(1).StopColor, TColorVector(0.137255f, 0.137255f, 0.556863f, 1));
    EXPECT_EQ(dome.Bands().Items(2).StartAngle, -90);
    EXPECT_EQ(dome.Bands().Items(2).Slices, 3);
    const auto before = dome.StructureVersion();
    // Clearing the bands counts as a structure change, so the version must advance.
    dome.Bands().Clear();
    EXPECT_EQ(dome.Bands().Count(), 0);
    EXPECT_GT(dome.StructureVersion(), before);
}

TEST(SkyDome, RandomStarsAddUpAndStayInTheUpperHalfWhenAsked)
{
    SkyDome dome;
    const TColorVector white{1, 1, 1, 1};
    // Two batches of 1000 are appended, not replacing each other. Upper half means elevation >= 0
    // and a non-negative z for the unit direction.
    dome.Stars().AddRandomStars(1000, white, true);
    dome.Stars().AddRandomStars(1000, white, true);
    ASSERT_EQ(dome.Stars().Count(), 2000);
    for (int i = 0; i < dome.Stars().Count(); ++i) {
        const SkyDomeStar& s = dome.Stars().Items(i);
        ASSERT_GE(s.Elevation, 0.0f) << i;
        ASSERT_GE(s.Direction().z, 0.0f) << i;
        ASSERT_NEAR(std::sqrt(glm::dot(s.Direction(), s.Direction())), 1.0f, 1e-5f);
        ASSERT_EQ(s.Color, white);
    }
    // The two batches are different stars.
    EXPECT_NE(dome.Stars().Items(0).Azimuth, dome.Stars().Items(1000).Azimuth);
    dome.Stars().Clear();
    EXPECT_EQ(dome.Stars().Count(), 0);

    // Over the whole sphere some fall below the horizon.
    dome.Stars().AddRandomStars(200, white, false);
    // With 200 stars over the whole sphere, the count below the horizon must be strictly between 0
    // and 200.
    int below = 0;
    for (int i = 0; i < dome.Stars().Count(); ++i)
        below += dome.Stars().Items(i).Elevation < 0;
    EXPECT_GT(below, 0);
    EXPECT_LT(below, 200);
}
