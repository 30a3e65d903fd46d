// Headless renders for tests: a GL context and renderer per test, a small scene with a
// viewer and a camera, and the picture read back, judged by what regions show.
// Every picture is kept as a PNG in ZUN_RENDER_SHOTS, or else in the folder the build
// names; with neither, none is kept.
#pragma once

#include "HeadlessContext.h"
#include "PngFile.h"
#include "Renderer.h"

#include "Camera.h"
#include "FreeForm.h"
#include "Image.h"
#include "MaterialLibrary.h"
#include "Scene.h"
#include "SceneViewer.h"
#include "VectorGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace rtest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c)
    {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
    int Sum() const { return r + g + b; }
};

inline bool Near(const Rgb& a, const Rgb& b, int tol = 3)
{
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

struct Rect {
    int x0, y0, x1, y1; // inclusive pixel bounds, y from the top
};

inline std::string ShotsDir()
{
    if (const char* dir = std::getenv("ZUN_RENDER_SHOTS"); dir && *dir)
        return dir;
#ifdef ZUN_RENDER_SHOTS_DIR
    return ZUN_RENDER_SHOTS_DIR;
#else
    return {};
#endif
}

class Picture {
public:
    Picture(int w, int h, std::vector<std::uint8_t> rgba) : FW(w), FH(h), FPixels(std::move(rgba)) {}
    int Width() const { return FW; }
    int Height() const { return FH; }
    Rgb At(int x, int y) const
    {
        x = std::clamp(x, 0, FW - 1);
        y = std::clamp(y, 0, FH - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(FW) + static_cast<std::size_t>(x)) * 4;
        return {FPixels[i], FPixels[i + 1], FPixels[i + 2]};
    }
    Rect Whole() const { return {0, 0, FW - 1, FH - 1}; }
    // Pixels of the rectangle for which the test holds.
    int Count(const Rect& r, const std::function<bool(const Rgb&)>& test) const
    {
        int n = 0;
        for (int y = std::max(r.y0, 0); y <= std::min(r.y1, FH - 1); ++y)
            for (int x = std::max(r.x0, 0); x <= std::min(r.x1, FW - 1); ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    Rgb Average(const Rect& r) const
    {
        long long s[3] = {0, 0, 0}, n = 0;
        for (int y = std::max(r.y0, 0); y <= std::min(r.y1, FH - 1); ++y)
            for (int x = std::max(r.x0, 0); x <= std::min(r.x1, FW - 1); ++x) {
                const Rgb c = At(x, y);
                s[0] += c.r;
                s[1] += c.g;
                s[2] += c.b;
                ++n;
            }
        if (n == 0)
            return {};
        return {static_cast<int>(s[0] / n), static_cast<int>(s[1] / n), static_cast<int>(s[2] / n)};
    }
    // Number of distinct colours, each channel quantised to steps of 16.
    int Variety(const Rect& r) const
    {
        std::vector<bool> seen(4096, false);
        int n = 0;
        Count(r, [&](const Rgb& c) {
            const int k = (c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16;
            if (!seen[static_cast<std::size_t>(k)]) {
                seen[static_cast<std::size_t>(k)] = true;
                ++n;
            }
            return false;
        });
        return n;
    }
    void Save(const std::string& name) const
    {
        const std::string dir = ShotsDir();
        if (dir.empty())
            return;
        std::filesystem::create_directories(dir);
        render::WritePng((std::filesystem::path(dir) / (name + ".png")).string(), FW, FH, FPixels);
    }

private:
    int FW, FH;
    std::vector<std::uint8_t> FPixels;
};

inline Rgb Bytes(const TColorVector& c)
{
    const auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b)};
}

// A picture of w x h pixels filled by a function of the pixel (x, y from the top left).
inline std::shared_ptr<scene::Image> MakeImage(int w, int h, const std::function<scene::RGBA8(int, int)>& f)
{
    auto img = std::make_shared<scene::Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->SetPixel(x, y, f(x, y));
    return img;
}

// A square in its node's x-y plane facing +z, texture (0, 0) at its top left, one face
// group with the given material.
inline void AddQuad(scene::FreeForm& ff, float half, const std::string& material)
{
    scene::MeshObject& m = *ff.MeshObjects().AddNew("quad");
    m.Vertices = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    m.Normals.assign(4, TAffineVector(0, 0, 1));
    m.TexCoords = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    scene::FaceGroup& g = m.AddFaceGroup(material);
    g.VertexIndices = {0, 1, 2, 0, 2, 3};
    ff.MeshChanged();
}

// A fresh headless context, renderer and scene for each test.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kW = 160;
    static constexpr int kH = 120;

    void SetUp() override
    {
        FContext = std::make_unique<render::HeadlessContext>(kW, kH);
        FRenderer = std::make_unique<render::Renderer>();
        FViewer.SetSize(kW, kH);
        FViewer.SetBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
        FCamera = FScene.Cameras()->AddNewChild<scene::Camera>();
        FCamera->SetDepthOfView(100.0f);
        FCamera->SetFocalLength(static_cast<float>(kW) * 50.0f / 800.0f); // 90 degrees across
        FViewer.SetCamera(FCamera);
    }
    void TearDown() override
    {
        FRenderer.reset(); // while the context is current
        FContext.reset();
    }

    Picture Render(const std::string& saveAs = {})
    {
        FRenderer->Render(FScene, FViewer);
        Picture p(kW, kH, FContext->ReadPixels());
        if (!saveAs.empty())
            p.Save(saveAs);
        return p;
    }

    Rgb Background() const { return Bytes(FViewer.BackgroundColor()); }

    // Where a world point shows on the picture (y from the top).
    glm::ivec2 Project(const TAffineVector& p) const
    {
        const TMatrix vp = geom::Multiply(FCamera->ViewMatrix(), FCamera->ProjectionMatrix(kW, kH));
        const TVector c = geom::Transform(TVector(p, 1.0f), vp);
        const float x = (c.x / c.w * 0.5f + 0.5f) * kW;
        const float y = (1.0f - (c.y / c.w * 0.5f + 0.5f)) * kH;
        return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
    }
    // The screen rectangle of a world box's corners, shrunk by margin pixels.
    Rect Footprint(const TAffineVector& a, const TAffineVector& b, int margin = 2) const
    {
        Rect r{kW, kH, -1, -1};
        for (int i = 0; i < 8; ++i) {
            const TAffineVector p((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
            const glm::ivec2 s = Project(p);
            r.x0 = std::min(r.x0, s.x);
            r.y0 = std::min(r.y0, s.y);
            r.x1 = std::max(r.x1, s.x);
            r.y1 = std::max(r.y1, s.y);
        }
        return {r.x0 + margin, r.y0 + margin, r.x1 - margin, r.y1 - margin};
    }

    std::unique_ptr<render::HeadlessContext> FContext;
    std::unique_ptr<render::Renderer> FRenderer;
    scene::Scene FScene;
    scene::SceneViewer FViewer;
    scene::Camera* FCamera = nullptr;
    scene::MaterialLibrary FLibrary;
};

} // namespace rtest
