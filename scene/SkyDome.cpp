/*
 * Stores a dome's colour bands and stars. After each change that completes, each list tells its
 * owning dome through StructureChanged; star angles are turned into local directions.
 */
#include "SkyDome.h"

#include "VectorGeometry.h"

#include <cmath>

namespace scene {

TAffineVector SkyDomeStar::Direction() const
{
    const float e = geom::DegToRad(Elevation);
    const float a = geom::DegToRad(Azimuth);
    // Elevation 90 gives (0, 0, 1) along the pole; elevation 0 with azimuth 90 gives (0, 1, 0).
    return {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
}

void SkyDomeBands::SetItem(int index, const SkyDomeBand& band)
{
    // at raises std::out_of_range before the owner is told, so a bad index changes nothing and
    // sends no notification.
    FItems.at(static_cast<std::size_t>(index)) = band;
    FOwner->StructureChanged();
}

SkyDomeBand& SkyDomeBands::Add(const SkyDomeBand& band)
{
    FItems.push_back(band);
    FOwner->StructureChanged();
    // The returned reference stays valid only until the vector next grows or is cleared.
    return FItems.back();
}

void SkyDomeBands::Clear()
{
    FItems.clear();
    FOwner->StructureChanged();
}

void SkyDomeStars::Add(const SkyDomeStar& star)
{
    FItems.push_back(star);
    FOwner->StructureChanged();
}

void SkyDomeStars::AddRandomStars(int count, const TColorVector& color, bool upperHalfOnly)
{
    if (count <= 0)
        return;
    // Uniform over the sphere: the height along the pole is uniform in -1..1.
    std::uniform_real_distribution<float> height(upperHalfOnly ? 0.0f : -1.0f, 1.0f);
    std::uniform_real_distribution<float> azimuth(0.0f, 360.0f);
    FItems.reserve(FItems.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SkyDomeStar s;
        // A height of 0.5 gives 30 degrees. With the upper half only, heights 0..1 give elevations
        // 0..90.
        s.Elevation = std::asin(height(FRandom)) * (180.0f / geom::kPi);
        s.Azimuth = azimuth(FRandom);
        s.Color = color;
        FItems.push_back(s);
    }
    // One notification covers the whole batch.
    FOwner->StructureChanged();
}

void SkyDomeStars::Clear()
{
    FItems.clear();
    FOwner->StructureChanged();
}

} // namespace scene
