/*
 * Checks conversion between the single-byte code page and UTF-8: all 256 byte values survive a
 * round trip, known characters map both ways, and Utf8ToCp1252 returns false for text the code
 * page cannot hold.
 */
#include "Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    std::string todos;
    for (int b = 0; b < 256; ++b)
        todos += static_cast<char>(b);
    std::string volta;
    ASSERT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(todos), volta));
    EXPECT_EQ(volta, todos);
}

TEST(Cp1252, KnownCharacters)
{
    EXPECT_EQ(Cp1252ToUtf8("\xE7\xE3o \x80 \x93x\x94"), "ção € “x”");
    std::string out;
    ASSERT_TRUE(Utf8ToCp1252("Estação €", out));
    EXPECT_EQ(out, "Esta\xE7\xE3o \x80");
}

TEST(Cp1252, RejectsWhatItCannotHold)
{
    std::string out;
    for (const char* mau : {"日本", "\xF0\x9F\x98\x80", "\xC3", "\xC0\x80", "\x80"})
        EXPECT_FALSE(Utf8ToCp1252(mau, out)) << mau;
}
