// A scratch folder per test, files written into it, and the registrations the tests use.
#pragma once

#include "Actor.h"
#include "AssimpReaders.h"
#include "FreeForm.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testfiles {

inline void RegisterReaders()
{
    // Registers into the process-wide reader registries; the 3DS fixture calls it once per suite.
    scene::RegisterAssimpReaders(scene::MeshReaderRegistry::Instance(), scene::ActorReaderRegistry::Instance());
}

class ScratchDir {
public:
    ScratchDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep the folders of parallel runs and of different
        // tests apart; outside a running test, as in suite set-up, the name is suite.
        FPath = std::filesystem::temp_directory_path() /
                ("orvel-assimp-" + std::to_string(::getpid()) + "-" + (info ? info->name() : "suite"));
        // Clears leftovers of an earlier run with the same process id and test name, so each test
        // starts from an empty folder.
        std::filesystem::remove_all(FPath);
        std::filesystem::create_directories(FPath);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(FPath, ec);
    }
    // Not copyable, because two copies would each remove the same folder.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path(const std::string& name) const { return (FPath / name).string(); }
    std::string Dir() const { return FPath.string(); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        return Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path FPath;
};

inline std::vector<std::uint8_t> ReadAll(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An uncompressed 24-bit Targa picture of one colour.
inline std::vector<std::uint8_t> Targa(int width, int height, std::array<std::uint8_t, 3> rgb)
{
    std::vector<std::uint8_t> b(18, 0);
    // Header: image type 2 is uncompressed true colour, width and height are little-endian 16-bit
    // fields, and each pixel has 24 bits; a 4 by 2 picture takes 18 + 24 = 42 bytes.
    b[2] = 2;
    b[12] = static_cast<std::uint8_t>(width);
    b[13] = static_cast<std::uint8_t>(width >> 8);
    b[14] = static_cast<std::uint8_t>(height);
    b[15] = static_cast<std::uint8_t>(height >> 8);
    b[16] = 24;
    b[17] = 0x20; // rows from the top
    for (int i = 0; i < width * height; ++i) {
        // Targa stores each pixel as blue, green, red, so the given colour is written in reverse
        // order.
        b.push_back(rgb[2]);
        b.push_back(rgb[1]);
        b.push_back(rgb[0]);
    }
    return b;
}

// Little-endian fields for binary fixtures.
struct Bytes {
    std::vector<std::uint8_t> Data;

    Bytes& U8(std::uint8_t v)
    {
        Data.push_back(v);
        return *this;
    }
    // Low byte first: U16(0x1234) appends 0x34 then 0x12, and U32 writes its low half before its
    // high half.
    Bytes& U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(static_cast<std::uint8_t>(v >> 8)); }
    Bytes& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    Bytes& U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16)); }
    Bytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Bytes& F32(float v)
    {
        std::uint32_t u;
        // Copies the float's bits unchanged; 1.0f appends 00 00 80 3F.
        std::memcpy(&u, &v, 4);
        return U32(u);
    }
    Bytes& Text(const std::string& s, std::size_t width)
    {
        // Truncates or zero-pads to exactly width bytes; Text("MAXSCENE", 9) writes the eight
        // letters and one zero.
        for (std::size_t i = 0; i < width; ++i)
            U8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
        return *this;
    }
    Bytes& Append(const std::vector<std::uint8_t>& more)
    {
        Data.insert(Data.end(), more.begin(), more.end());
        return *this;
    }
    std::size_t Size() const { return Data.size(); }
};

inline std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // at throws std::out_of_range when fewer than four bytes remain from offset at.
    return static_cast<std::uint32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | b.at(at + 3) << 24);
}
inline std::int32_t ReadI32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // Reads the same four bytes as signed, so FF FF FF FF reads as -1.
    return static_cast<std::int32_t>(ReadU32(b, at));
}
inline std::int16_t ReadI16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::int16_t>(b.at(at) | b.at(at + 1) << 8);
}

} // namespace testfiles
