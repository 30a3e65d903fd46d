// A sky drawn around the eye: bands of colour between two elevations, and stars. The
// dome's pole is its Direction (local z): an elevation of 90 degrees points along it,
// azimuth 0 along its local x. The manager turns the dome so that its pole is world up.
#pragma once

#include "SceneObject.h"

#include <cstdint>
#include <random>
#include <vector>

namespace scene {

struct SkyDomeBand {
    float StartAngle = 0.0f; // degrees of elevation, -90..90
    float StopAngle = 90.0f;
    int Slices = 12; // segments around the pole
    int Stacks = 1;  // segments from start to stop
    TColorVector StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    TColorVector StopColor{1.0f, 1.0f, 1.0f, 1.0f};
};

struct SkyDomeStar {
    float Elevation = 0.0f; // degrees
    float Azimuth = 0.0f;   // degrees
    TColorVector Color{1.0f, 1.0f, 1.0f, 1.0f};

    // Unit vector in the dome's local frame.
    TAffineVector Direction() const;
};

class SkyDome;

// The dome's bands, drawn in order. Every change marks the dome's structure as changed.
class SkyDomeBands {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises std::out_of_range for a bad index.
    const SkyDomeBand& Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    void SetItem(int index, const SkyDomeBand& band);
    // The new band, for the caller to fill in before the next frame.
    SkyDomeBand& Add(const SkyDomeBand& band = {});
    void Clear();

private:
    friend class SkyDome;
    explicit SkyDomeBands(SkyDome* owner) : FOwner(owner) {}

    SkyDome* FOwner;
    std::vector<SkyDomeBand> FItems;
};

class SkyDomeStars {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const SkyDomeStar& Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    void Add(const SkyDomeStar& star);
    // count stars spread evenly over the sphere, or over its upper half only, from the
    // dome's own generator (the same dome adds the same stars each run).
    void AddRandomStars(int count, const TColorVector& color, bool upperHalfOnly);
    void Clear();

private:
    friend class SkyDome;
    explicit SkyDomeStars(SkyDome* owner) : FOwner(owner) {}

    SkyDome* FOwner;
    std::vector<SkyDomeStar> FItems;
    std::mt19937 FRandom{0x5eed5u};
};

class SkyDome : public BaseSceneObject {
public:
    static constexpr const char* ClassName = "SkyDome";
    const char* GetClassName() const override { return ClassName; }

    SkyDome() : FBands(this), FStars(this) {}

    SkyDomeBands& Bands() { return FBands; }
    const SkyDomeBands& Bands() const { return FBands; }
    SkyDomeStars& Stars() { return FStars; }
    const SkyDomeStars& Stars() const { return FStars; }

private:
    SkyDomeBands FBands;
    SkyDomeStars FStars;
};

} // namespace scene
