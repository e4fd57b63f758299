/*
 * Pins down how the UTF-16 text class treats null pointers, converts to and from UTF-8 and formats
 * in printf style. Malformed input is expected to come out as the replacement character U+FFFD,
 * not to stop a conversion. The formatter's cases sit in one table whose texts are formatted while
 * the array is built and compared in a loop afterwards.
 */
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

#include <gtest/gtest.h>

TEST(OrvexWideStringTest, NullTextsCountAsEmpty)
{
    OrvexWideString sText(static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(sText.IsEmpty());
    EXPECT_TRUE(sText == static_cast<const char16_t*>(nullptr));
    // Starts from a non-empty text, so that appending null is seen to leave "x" alone and
    // assigning null to clear it.
    sText = u"x";
    sText += static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(u"x", sText.GetStdString());
    sText = static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(0, sText.GetLength());
    EXPECT_EQ(u'\0', sText.GetBuffer()[0]);
}

TEST(OrvexWideStringTest, Utf8RoundTripKeepsSurrogatePairsAndReplacesBrokenBytes)
{
    // The c is spelled \x63 because a plain c after \x85 would be read as one more hex digit. The
    // last four bytes are one code point, U+1F6E9, held as two UTF-16 units.
    const OrvexWideString sText = OrvexWideString::FromUtf8("Pod\xC5\x82\xC4\x85\x63z \xF0\x9F\x9B\xA9");
    EXPECT_EQ(u"Pod\u0142\u0105cz \U0001F6E9", sText.GetStdString());
    EXPECT_EQ("Pod\xC5\x82\xC4\x85\x63z \xF0\x9F\x9B\xA9", sText.ToUtf8());
    EXPECT_EQ(u"a\uFFFDb", OrvexWideString::FromUtf8("a\xC3" "b").GetStdString());
    EXPECT_EQ(u"\uFFFD", OrvexWideString::FromUtf8("\xC0\x80").GetStdString()) << "overlong form";
    // A high surrogate without its partner has no UTF-8 form, so it becomes EF BF BD, the bytes of
    // U+FFFD.
    const char16_t szLoneSurrogate[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ("a\xEF\xBF\xBD" "b", OrvexWideString::ToUtf8(szLoneSurrogate));
}

TEST(OrvexWideStringTest, FormatterTakesWideAndNarrowTextsAndNumbers)
{
    const char16_t* szNull = nullptr;
    const char* szNarrowNull = nullptr;
    // Exact ties round to the even digit: 2.5 gives 2, and -1.25 gives -1.2, padded to six
    // characters.
    const struct
    {
        OrvexWideString m_sActual;
        std::u16string m_sExpected;
    } aCases[] = {
        {OrvexWideFormat(u"%ls and %s", u"wide", u"also wide"), u"wide and also wide"},
        {OrvexWideFormat(u"%hs!", "narrow \xC5\x82"), u"narrow \u0142!"},
        {OrvexWideFormat(u"[%ls][%s][%hs]", szNull, szNull, szNarrowNull), u"[][][]"},
        {OrvexWideFormat(u"%d %i %u %x %X", -42, 7, 4000000000u, 255u, 255u), u"-42 7 4000000000 ff FF"},
        {OrvexWideFormat(u"%05d|%-4d|%+d|%3s", 42, 7, 5, u"ab"), u"00042|7   |+5| ab"},
        {OrvexWideFormat(u"%f %.2f %.0f", 1.5, 3.14159, 2.5), u"1.500000 3.14 2"},
        {OrvexWideFormat(u"%6.1f|%-6.1f|", -1.25, 1.25), u"  -1.2|1.2   |"},
        {OrvexWideFormat(u"%c%c %% %lld", u'\u0142', u'x', 9000000000LL), u"\u0142x % 9000000000"},
        {OrvexWideFormat(u"%.3ls|%08.3f|%#x", u"abcdef", 3.14159, 255u), u"abc|0003.142|0xff"},
        {OrvexWideFormat(u"unknown %q kept, trailing %"), u"unknown %q kept, trailing %"},
    };
    for (const auto& formatCase : aCases)
        EXPECT_EQ(formatCase.m_sExpected, formatCase.m_sActual.GetStdString());

    OrvexWideString sText;
    sText.Format(u"%d/%d", 3, 4);
    EXPECT_EQ(u"3/4", sText.GetStdString());
}
