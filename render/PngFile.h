// Writing pictures read back from a framebuffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// Writes RGBA bytes, rows from the top down, as a PNG. False when the file cannot be
// written.
bool WritePng(const std::string& fileName, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace render
