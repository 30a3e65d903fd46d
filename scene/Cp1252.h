// Windows-1252, the code page of map files and the settings file, to and from UTF-8.
// The five bytes Windows-1252 leaves undefined map to the C1 controls of the same
// value, so every byte string survives a round trip.
#pragma once

#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view bytes);

// Fails (returns false) on malformed UTF-8 or a character Windows-1252 lacks.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);
