// The readable JSON form of a map file, and the conversion both ways.
//
// Build writes exactly what the JSON lists (no implicit end record); Dump walks a file the
// way the map reader does and decodes every body with the reader's own codec, so a file
// rebuilt from its dump differs from the original only in bytes the reader never looks at.
#pragma once

#include "Rtl.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zunmap {

ZUN_EXCEPTION(EMapJson, Exception);

// Builds the bytes of a map file from its JSON description; raises EMapJson naming the
// record index, its kind and the field at fault.
std::vector<std::uint8_t> Build(const nlohmann::json& src);

struct DumpResult {
    nlohmann::json doc;
    bool ok = true;
    std::string error;
    std::uint64_t errorOffset = 0;
};

// Decodes a map file; on a malformed file doc holds what could be read (plus an "error"
// object with the offset and message) and ok is false.
DumpResult Dump(std::span<const std::uint8_t> bytes);

} // namespace zunmap
