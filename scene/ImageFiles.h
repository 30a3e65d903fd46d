// Pictures from BMP, JPEG, Targa and PNG files.
#pragma once

#include "Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace scene {

// Reads a picture; alpha is kept as stored (opaque when the file has none). Raises
// EReadError naming the file when it cannot be read or decoded, or is too large.
std::shared_ptr<Image> LoadImageFile(const std::string& fileName);
std::shared_ptr<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& fileName);

} // namespace scene
