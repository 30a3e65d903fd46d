// The one shader pair every surface is drawn with; uniforms pick how it is lit.
#pragma once

#include <string>

namespace render {

constexpr int kMaxLights = 8;

// How a surface gets its light.
enum LightMode : int {
    kLit = 0,         // the scene's lights, as OpenGL's fixed lights
    kUnlit = 1,       // the material's diffuse colour as it is
    kLightmapped = 2, // the lightmap
    kVertexLit = 3,   // the vertex colours (baked light, or a sky's own colours)
};

// One program per combination, so that each runs only the work its surfaces need (a
// software rasteriser pays for every branch and loses early depth tests to discard).
struct ShaderVariant {
    int Mode = kLit;
    bool Texture = false;
    bool AlphaCut = false; // drops fragments below uAlphaCut
    int Key() const { return Mode * 4 + (Texture ? 2 : 0) + (AlphaCut ? 1 : 0); }
    static ShaderVariant FromKey(int key) { return {key / 4, (key & 2) != 0, (key & 1) != 0}; }
};
constexpr int kShaderVariants = 16;

// The sources of a variant.
std::string SurfaceVertexShader(const ShaderVariant& v);
std::string SurfaceFragmentShader(const ShaderVariant& v);

} // namespace render
