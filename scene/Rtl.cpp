/*
 * Runtime helpers: printf-style formatting measured then written in two passes, and one lazily
 * created Mersenne Twister that Random, Randomize and RandSeed all share.
 */
#include "Rtl.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <vector>

std::string Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first vsnprintf consumes its va_list, so the sizing pass uses a copy and leaves args for
    // the write.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // An empty result or an encoding error (n <= 0) yields an empty string.
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

namespace {
std::mt19937& Generator()
{
    static std::mt19937 gen(0);
    return gen;
}
} // namespace

std::uint32_t Random(std::uint32_t range)
{
    if (range == 0)
        return 0;
    // The bounds are inclusive, so range 6 draws 0..5.
    std::uniform_int_distribution<std::uint32_t> dist(0, range - 1);
    return dist(Generator());
}

void Randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Folds the 64-bit tick count into 32 bits by XOR-ing its high half into its low half.
    Generator().seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void RandSeed(std::uint32_t seed) { Generator().seed(seed); }
