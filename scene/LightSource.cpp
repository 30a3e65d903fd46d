#include "LightSource.h"

namespace scene {

void LightSource::SetSpotCutOff(float degrees)
{
    // OpenGL rejects any other cut-off; NaN fails both tests.
    if ((degrees >= 0.0f && degrees <= 90.0f) || degrees == 180.0f)
        FSpotCutOff = degrees;
}

} // namespace scene
