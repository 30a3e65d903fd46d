/*
 * Converts between Windows-1252 bytes and UTF-8. Decoding maps each byte to one code point, taking
 * 0x80..0x9F from kHigh and every other byte as its own value, and writes it as one to three UTF-8
 * bytes. Encoding reads UTF-8 sequences of at most three bytes and checks them. It maps each code
 * point back to a byte through ToByte and fails at the first sequence it cannot handle.
 */
#include "Cp1252.h"

#include <cstdint>

namespace {
// Code points of bytes 0x80..0x9F; the rest of the page is Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough because every code point reaching here is below 0x10000. For example,
// 0xE9 becomes 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool ToByte(char32_t cp, char& byte)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        byte = static_cast<char>(cp);
        return true;
    }
    // Any other code point is looked up in kHigh, and a match at index i gives byte 0x80 + i. A
    // value in 0x80..0x9F that is absent from kHigh fails.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}
} // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // The output can be up to three times the input length, so this reserve is only a lower bound.
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t{b});
    }
    return out;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out)
{
    // On failure, out keeps the bytes converted before the bad sequence.
    out.clear();
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<std::uint8_t>(utf8[i]);
        char32_t cp = 0;
        size_t len = 0;
        // Lead bytes 0xxxxxxx, 110xxxxx and 1110xxxx start sequences of one, two and three bytes.
        // A stray continuation byte (10xxxxxx) and any longer lead fall to the failing branch.
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            len = 3;
        } else {
            return false; // 4-byte sequences lie outside the code page anyway
        }
        if (i + len > utf8.size())
            return false;
        for (size_t k = 1; k < len; ++k) {
            const auto b = static_cast<std::uint8_t>(utf8[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // For example, 0xC1 0x81 decodes to 0x41, which fits in one byte, so it is refused.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800))
            return false; // overlong
        char byte = 0;
        if (!ToByte(cp, byte))
            return false;
        out += byte;
        i += len;
    }
    return true;
}
