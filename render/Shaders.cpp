/*
 * Builds the GLSL 330 sources of the one surface shader pair for a ShaderVariant. A short header
 * of defines goes in front of a fixed vertex body and a fixed fragment body, and the preprocessor
 * keeps only the inputs, outputs and lighting code of the variant's mode. The vertex stage moves
 * positions to world space with uModel, passes on what the mode needs (world position and normal,
 * lightmap coordinates or vertex colour) and scales and offsets texture coordinates. The fragment
 * stage multiplies a light term by the texture colour.
 */
#include "Shaders.h"

namespace render {

namespace {

// The #version line must come before anything else in a GLSL source, so it opens the header and
// the defines follow. Example: Mode 2 with Texture and AlphaCut gives "#version 330 core",
// "#define MODE 2", "#define TEXTURE 1" and "#define ALPHA_CUT 1", one per line.
std::string Header(const ShaderVariant& v)
{
    std::string h = "#version 330 core\n#define MODE " + std::to_string(v.Mode) + "\n";
    if (v.Texture)
        h += "#define TEXTURE 1\n";
    if (v.AlphaCut)
        h += "#define ALPHA_CUT 1\n";
    return h;
}

// Matrices are uploaded as the scene stores them (row i of the row-vector matrix in
// column i), so GLSL's M * v is the scene's p x M.
const char* const kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec2 aLightmapCoord;
layout(location = 4) in vec4 aColor;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uTexScale;
uniform vec2 uTexOffset;

#if MODE == 0
out vec3 vWorld;
out vec3 vNormal;
#elif MODE == 2
out vec2 vLightmapCoord;
#elif MODE == 3
out vec4 vColor;
#endif
#ifdef TEXTURE
out vec2 vTexCoord;
#endif

void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
#if MODE == 0
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#elif MODE == 2
    vLightmapCoord = aLightmapCoord;
#elif MODE == 3
    vColor = aColor;
#endif
#ifdef TEXTURE
    vTexCoord = aTexCoord * uTexScale + uTexOffset;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lit surfaces sum emission, scene ambient and, per light, attenuated and cone-limited ambient
// plus diffuse, clamped to [0, 1]; parallel lights (w = 0) skip attenuation and cone. The
// attenuation divisor is held at 1e-6 or more, so all-zero terms give no division by zero. Back
// faces of two-sided surfaces flip the normal. Vertex-lit colours are scaled by uColorScale, and
// when a channel exceeds 1 all three are divided by the largest: (1.5, 0.75, 0.3) becomes (1, 0.5,
// 0.2), keeping the hue. Alpha mode 2 takes the mean of red, green and blue.
const char* const kFragmentBody = R"(
#if MODE == 0
in vec3 vWorld;
in vec3 vNormal;
#elif MODE == 2
in vec2 vLightmapCoord;
#elif MODE == 3
in vec4 vColor;
#endif
#ifdef TEXTURE
in vec2 vTexCoord;
#endif

uniform sampler2D uTexture;
uniform sampler2D uLightmap;
uniform int uAlphaMode;      // 0 as stored, 1 opaque, 2 from intensity
uniform float uAlphaCut;     // fragments below this alpha are dropped
uniform float uColorScale;   // brightening of vertex colours, hue kept
uniform bool uTwoSided;

uniform vec4 uMatAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatEmission;
uniform vec4 uSceneAmbient;

uniform int uLightCount;
uniform vec4 uLightPosition[8];  // w = 0: direction towards a parallel light
uniform vec3 uLightAmbient[8];
uniform vec3 uLightDiffuse[8];
uniform vec3 uLightAttenuation[8]; // constant, linear, quadratic
uniform vec3 uSpotDirection[8];
uniform float uSpotCosCutoff[8];   // below -1: no cone
uniform float uSpotExponent[8];

out vec4 fragColor;

#if MODE == 0
// OpenGL's fixed-function lighting without specular light.
vec3 Lighting(vec3 n)
{
    vec3 sum = uMatEmission.rgb + uSceneAmbient.rgb * uMatAmbient.rgb;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float factor = 1.0;
        if (uLightPosition[i].w == 0.0) {
            l = uLightPosition[i].xyz;
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float dist = length(d);
            l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);
            vec3 k = uLightAttenuation[i];
            factor = 1.0 / max(k.x + k.y * dist + k.z * dist * dist, 1e-6);
            if (uSpotCosCutoff[i] >= -1.0) {
                float s = dot(-l, uSpotDirection[i]);
                factor *= s < uSpotCosCutoff[i] ? 0.0 : pow(max(s, 0.0), uSpotExponent[i]);
            }
        }
        sum += factor * (uLightAmbient[i] * uMatAmbient.rgb +
                         max(dot(n, l), 0.0) * uLightDiffuse[i] * uMatDiffuse.rgb);
    }
    return sum;
}
#endif

void main()
{
    vec4 base = vec4(1.0);
#ifdef TEXTURE
    base = texture(uTexture, vTexCoord);
    if (uAlphaMode == 1)
        base.a = 1.0;
    else if (uAlphaMode == 2)
        base.a = (base.r + base.g + base.b) / 3.0;
#endif
#if MODE == 0
    vec3 n = normalize(vNormal);
    if (uTwoSided && !gl_FrontFacing)
        n = -n;
    vec4 light = vec4(clamp(Lighting(n), 0.0, 1.0), uMatDiffuse.a);
#elif MODE == 1
    vec4 light = uMatDiffuse;
#elif MODE == 2
#ifndef TEXTURE
    base.rgb = uMatDiffuse.rgb; // a missing picture: the material's own colour
#endif
    vec4 light = vec4(texture(uLightmap, vLightmapCoord).rgb, uMatDiffuse.a);
#else
    vec3 c = vColor.rgb * uColorScale;
    float top = max(max(c.r, c.g), max(c.b, 1.0));
    vec4 light = vec4(c / top, vColor.a);
#endif
    vec4 color = light * base;
#ifdef ALPHA_CUT
    if (color.a < uAlphaCut)
        discard;
#endif
    fragColor = color;
}
)";

} // namespace

// Each source is the variant's header followed by the shared body; both stages get the same
// defines, so their in and out declarations agree.
std::string SurfaceVertexShader(const ShaderVariant& v) { return Header(v) + kVertexBody; }
std::string SurfaceFragmentShader(const ShaderVariant& v) { return Header(v) + kFragmentBody; }

} // namespace render
