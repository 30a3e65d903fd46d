/*
 * Reads a whole file through FileStream, in one read, into a vector sized by the stream's reported
 * size.
 */
#include "FileBytes.h"

#include "Streams.h"

namespace scene {

std::vector<std::uint8_t> ReadFileBytes(const std::string& fileName)
{
    FileStream f(fileName);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(f.Size()));
    f.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

} // namespace scene
