// A picture as a texture holds it: 8-bit red, green, blue and alpha per pixel, rows from
// the top down. File readers fill it; nothing here decodes files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scene {

struct RGBA8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const RGBA8&, const RGBA8&) = default;
};

class Image {
public:
    // Readers must refuse pictures larger than this on either side before allocating.
    static constexpr int kMaxSide = 16384;

    Image() = default;
    // Raises std::invalid_argument for a negative side or one above kMaxSide.
    Image(int width, int height, RGBA8 fill = {});

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    // Same limits as the constructor; the content becomes fill.
    void SetSize(int width, int height, RGBA8 fill = {});

    // Raise std::out_of_range outside the picture.
    RGBA8 Pixel(int x, int y) const;
    void SetPixel(int x, int y, RGBA8 c);

    // Row-major, width * height pixels.
    const std::vector<RGBA8>& Pixels() const { return FPixels; }
    std::vector<RGBA8>& Pixels() { return FPixels; }
    const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(FPixels.data()); }

    // Whether any pixel is less than fully opaque.
    bool HasTransparency() const;

    // The file the picture came from, when a reader loaded it.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string name) { FFileName = std::move(name); }

private:
    std::size_t Offset(int x, int y) const;

    int FWidth = 0;
    int FHeight = 0;
    std::vector<RGBA8> FPixels;
    std::string FFileName;
};

static_assert(sizeof(RGBA8) == 4, "pixels are packed bytes");

} // namespace scene
