// A light node: colours, attenuation, spot cone and style, as OpenGL's fixed lights
// define them. Its position and direction are the node's own pose.
#pragma once

#include "SceneObject.h"
#include "SceneTypes.h"

namespace scene {

class LightSource : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "LightSource";
    const char* GetClassName() const override { return ClassName; }

    const TColorVector& Ambient() const { return FAmbient; }
    void SetAmbient(const TColorVector& c) { FAmbient = c; }
    const TColorVector& Diffuse() const { return FDiffuse; }
    void SetDiffuse(const TColorVector& c) { FDiffuse = c; }
    const TColorVector& Specular() const { return FSpecular; }
    void SetSpecular(const TColorVector& c) { FSpecular = c; }

    float ConstAttenuation() const { return FConstAttenuation; }
    void SetConstAttenuation(float v) { FConstAttenuation = v; }
    float LinearAttenuation() const { return FLinearAttenuation; }
    void SetLinearAttenuation(float v) { FLinearAttenuation = v; }
    float QuadraticAttenuation() const { return FQuadraticAttenuation; }
    void SetQuadraticAttenuation(float v) { FQuadraticAttenuation = v; }

    bool Shining() const { return FShining; }
    void SetShining(bool on) { FShining = on; }

    // Degrees; only 0..90 or exactly 180 (no cone) are valid, anything else is ignored.
    float SpotCutOff() const { return FSpotCutOff; }
    void SetSpotCutOff(float degrees);
    float SpotExponent() const { return FSpotExponent; }
    void SetSpotExponent(float v) { FSpotExponent = v; }
    // In the node's own frame.
    const TAffineVector& SpotDirection() const { return FSpotDirection; }
    void SetSpotDirection(const TAffineVector& v) { FSpotDirection = v; }

    TLightStyle LightStyle() const { return FLightStyle; }
    void SetLightStyle(TLightStyle s) { FLightStyle = s; }

private:
    TColorVector FAmbient{0.0f, 0.0f, 0.0f, 1.0f};
    TColorVector FDiffuse{1.0f, 1.0f, 1.0f, 1.0f};
    TColorVector FSpecular{0.0f, 0.0f, 0.0f, 1.0f};
    float FConstAttenuation = 1.0f;
    float FLinearAttenuation = 0.0f;
    float FQuadraticAttenuation = 0.0f;
    bool FShining = true;
    float FSpotCutOff = 180.0f;
    float FSpotExponent = 0.0f;
    TAffineVector FSpotDirection{0.0f, 0.0f, -1.0f};
    TLightStyle FLightStyle = lsSpot;
};

} // namespace scene
