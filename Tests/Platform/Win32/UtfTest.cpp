/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions. Malformed input is never
 * refused: each bad piece turns into U+FFFD and the text after it is kept, and a null text gives
 * an empty one.
 */
#include "Platform/Win32/Utf.h"

#include <gtest/gtest.h>

namespace
{
struct SUtf8Case
{
    const char* m_szName;
    const char* m_szUtf8;
    std::u16string m_sUtf16;
};

// Every malformed piece becomes one U+FFFD; what follows it still converts.
const SUtf8Case kUtf8Cases[] = {
    {"one to four bytes", "a\xC5\x82\xE2\x82\xAC\xF0\x9F\x9B\xA9", u"a\u0142\u20AC\U0001F6E9"},
    {"lead byte before a non-continuation", "a\xC3" "b", u"a\uFFFDb"},
    {"sequence cut by the end", "a\xE2\x82", u"a\uFFFD"},
    {"continuation without a lead", "\x80x", u"\uFFFDx"},
    {"byte no text holds", "\xFFx", u"\uFFFDx"},
    {"overlong form", "\xC0\x80", u"\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
};

TEST(Utf, Utf8ToUtf16ReplacesEachMalformedPieceAndGoesOn)
{
    for (const SUtf8Case& c : kUtf8Cases)
        EXPECT_EQ(Utf8ToUtf16(c.m_szUtf8), c.m_sUtf16) << c.m_szName;
}

TEST(Utf, Utf16ToUtf8KeepsPairsAndReplacesLoneSurrogates)
{
    // U+1F6E9 as a surrogate pair: less 0x10000 it is 0xF6E9, whose upper bits 0x3D give 0xD83D
    // and lower ten bits 0x2E9 give 0xDEE9.
    const char16_t szPair[] = {u'a', 0xD83D, 0xDEE9, 0};
    EXPECT_EQ(Utf16ToUtf8(szPair), "a\xF0\x9F\x9B\xA9");
    const char16_t szLoneHigh[] = {u'a', 0xD800, u'b', 0};
    // EF BF BD is U+FFFD in UTF-8. The literal is split because "\xBDb" would be read as one hex
    // escape.
    EXPECT_EQ(Utf16ToUtf8(szLoneHigh), "a\xEF\xBF\xBD" "b");
    const char16_t szHighAtEnd[] = {u'a', 0xD800, 0};
    EXPECT_EQ(Utf16ToUtf8(szHighAtEnd), "a\xEF\xBF\xBD");
    const char16_t szLoneLow[] = {0xDC00, u'b', 0};
    EXPECT_EQ(Utf16ToUtf8(szLoneLow), "\xEF\xBF\xBD" "b");
}

TEST(Utf, NullTextsConvertToEmptyOnes)
{
    EXPECT_EQ(Utf16ToUtf8(nullptr), "");
    EXPECT_EQ(Utf8ToUtf16(nullptr), u"");
}
} // namespace
