/*
 * Checks the size and buffer length, then passes the RGBA rows to stb_image_write with a row
 * stride of four bytes per pixel.
 */
#include "PngFile.h"

#include <stb_image_write.h>

namespace render {

bool WritePng(const std::string& fileName, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // A buffer shorter than width x height x 4 bytes is refused before stb reads it; a 2x2 picture
    // needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    return stbi_write_png(fileName.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace render
