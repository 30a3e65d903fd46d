/*
 * Holds a row-major RGBA8 pixel buffer whose size is checked against kMaxSide before any
 * allocation, with bounds-checked pixel access.
 */
#include "Image.h"

#include <algorithm>
#include <stdexcept>

namespace scene {

Image::Image(int width, int height, RGBA8 fill) { SetSize(width, height, fill); }

void Image::SetSize(int width, int height, RGBA8 fill)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("image size out of range: " + std::to_string(width) + " x " +
                                    std::to_string(height));
    FWidth = width;
    FHeight = height;
    // The pixel count is multiplied in size_t, and every pixel becomes fill.
    FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

std::size_t Image::Offset(int x, int y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        throw std::out_of_range("pixel outside the image");
    // Row-major: in an image 4 pixels wide, (1, 2) is at 2 * 4 + 1 = 9.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(x);
}

RGBA8 Image::Pixel(int x, int y) const { return FPixels[Offset(x, y)]; }

void Image::SetPixel(int x, int y, RGBA8 c) { FPixels[Offset(x, y)] = c; }

bool Image::HasTransparency() const
{
    // Any alpha below 255 counts; an empty image has no pixels and so reports false.
    return std::any_of(FPixels.begin(), FPixels.end(), [](const RGBA8& p) { return p.a != 255; });
}

} // namespace scene
