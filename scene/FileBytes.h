// Whole files into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scene {

// Raises EFOpenError when the file cannot be opened, EReadError when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& fileName);

} // namespace scene
