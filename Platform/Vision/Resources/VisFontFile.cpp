/*
 * Reads the text description of a bitmap font into a VisFontDescription_t, one line at a time.
 * Parse cuts out a line, SplitLine turns it into a tag and key=value pairs, and a CLineValues made
 * for that line checks the values and stores them. The first problem ends the parse with its line
 * number, and the description may then be partly filled. Lines may come in any order, as the
 * common line and page 0 are asked for after the last one; lines with unknown tags are passed
 * over.
 */
#include "Platform/Vision/Resources/VisFontFile.h"

#include <cstring>
#include <vector>

namespace
{
struct SPair
{
    std::string m_sKey;
    std::string m_sValue;
};

// A carriage return counts as blank because lines are cut at the line feed alone. In a file with
// CR LF line ends, the last number of a line would otherwise carry the CR and be refused.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits one line into its tag and key=value pairs. False when a quoted text is not closed.
bool SplitLine(const char* pLine, size_t uLength, std::string& sTag, std::vector<SPair>& pairs)
{
    size_t i = 0;
    while (i < uLength && IsBlank(pLine[i]))
        ++i;
    const size_t uTagStart = i;
    while (i < uLength && !IsBlank(pLine[i]))
        ++i;
    sTag.assign(pLine + uTagStart, i - uTagStart);
    pairs.clear();
    while (i < uLength)
    {
        // Each round uses up at least one character, a key's or the "=", so the loop ends. Blanks
        // beside the "=" split the pair: "x = 5" gives the keys x, an empty one and 5, each with
        // an empty value.
        while (i < uLength && IsBlank(pLine[i]))
            ++i;
        if (i >= uLength)
            break;
        const size_t uKeyStart = i;
        while (i < uLength && !IsBlank(pLine[i]) && pLine[i] != '=')
            ++i;
        SPair pair;
        pair.m_sKey.assign(pLine + uKeyStart, i - uKeyStart);
        if (i < uLength && pLine[i] == '=')
        {
            ++i;
            if (i < uLength && pLine[i] == '"')
            {
                // Quotes let a value hold blanks, as in face="My Font". There is no escape: the
                // next quote ends the value.
                const size_t uValueStart = ++i;
                while (i < uLength && pLine[i] != '"')
                    ++i;
                if (i >= uLength)
                    return false;
                pair.m_sValue.assign(pLine + uValueStart, i - uValueStart);
                ++i;
            }
            else
            {
                const size_t uValueStart = i;
                while (i < uLength && !IsBlank(pLine[i]))
                    ++i;
                pair.m_sValue.assign(pLine + uValueStart, i - uValueStart);
            }
        }
        pairs.push_back(std::move(pair));
    }
    return true;
}

// A decimal integer, optionally negative, within [iMin, iMax]; the whole text is the number.
bool ParseInt(const std::string& sText, int64_t iMin, int64_t iMax, int64_t& iValue)
{
    size_t i = 0;
    bool bNegative = false;
    if (i < sText.size() && (sText[i] == '-' || sText[i] == '+'))
        bNegative = sText[i++] == '-';
    if (i >= sText.size())
        return false;
    int64_t iResult = 0;
    for (; i < sText.size(); ++i)
    {
        const char c = sText[i];
        if (c < '0' || c > '9')
            return false;
        iResult = iResult * 10 + (c - '0');
        // iResult has no sign yet, so it must be past both limits before it can be given up. With
        // bounds -10 and 100, the text 99999 stops at 999, which is above both 101 and 11. Without
        // this a long row of digits would overflow int64_t.
        if (iResult > iMax + 1 && iResult > -iMin + 1)
            return false; // already beyond both bounds; stops the growth
    }
    iValue = bNegative ? -iResult : iResult;
    return iValue >= iMin && iValue <= iMax;
}

// The reader of one line's values: the first problem is kept with its key.
class CLineValues
{
public:
    // Both arguments are kept as references, so they must outlive the reader; Parse makes a new
    // one for each line.
    CLineValues(const std::vector<SPair>& pairs, std::string& sError) : m_Pairs(pairs), m_sError(sError) {}

    // A key that is absent leaves the value as it is.
    void Int(const char* szKey, int64_t iMin, int64_t iMax, int32_t& iValue)
    {
        const std::string* pText = Find(szKey);
        // After a first error no more numbers are read, which keeps that error's text. A key
        // present with an empty value is an error, unlike an absent one.
        if (!pText || !m_sError.empty())
            return;
        int64_t iRead = 0;
        if (!ParseInt(*pText, iMin, iMax, iRead))
        {
            m_sError = std::string(szKey) + "=" + Shown(*pText) + " is not a whole number from " + std::to_string(iMin) +
                       " to " + std::to_string(iMax);
            return;
        }
        iValue = static_cast<int32_t>(iRead);
    }

    void Text(const char* szKey, std::string& sValue)
    {
        if (const std::string* pText = Find(szKey))
            sValue = *pText;
    }

    // The first number of a comma list ("spacing=1,1").
    void FirstOfList(const char* szKey, int64_t iMin, int64_t iMax, int32_t& iValue)
    {
        const std::string* pText = Find(szKey);
        if (!pText || !m_sError.empty())
            return;
        const std::string sFirst = pText->substr(0, pText->find(','));
        int64_t iRead = 0;
        if (!ParseInt(sFirst, iMin, iMax, iRead))
        {
            m_sError = std::string(szKey) + "=" + Shown(*pText) + " does not begin with a whole number from " +
                       std::to_string(iMin) + " to " + std::to_string(iMax);
            return;
        }
        iValue = static_cast<int32_t>(iRead);
    }

    bool Has(const char* szKey) const { return Find(szKey) != nullptr; }

private:
    const std::string* Find(const char* szKey) const
    {
        // When a key stands twice on a line, the first one counts.
        for (const SPair& pair : m_Pairs)
            if (pair.m_sKey == szKey)
                return &pair.m_sValue;
        return nullptr;
    }

    // At most 32 characters of the value, control characters as '?'.
    static std::string Shown(const std::string& sText)
    {
        // Keeps a damaged file from flooding the message or breaking its line: of a value of 40
        // characters, 32 and "..." are shown.
        std::string sShown = sText.substr(0, 32);
        for (char& c : sShown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = '?';
        return "\"" + sShown + (sText.size() > 32 ? "...\"" : "\"");
    }

    const std::vector<SPair>& m_Pairs;
    std::string& m_sError;
};
} // namespace

uint64_t VisFontFile::KerningKey(uint32_t uFirst, uint32_t uSecond)
{
    // The cast must come before the shift, since shifting a 32-bit value by 32 is undefined. 65
    // followed by 86 gives 0x0000004100000056, and the reverse pair gives another key.
    return (static_cast<uint64_t>(uFirst) << 32) | uSecond;
}

bool VisFontFile::Parse(const char* pText, size_t uSize, VisFontDescription_t& description, std::string& sError)
{
    description = VisFontDescription_t();
    sError.clear();
    if (uSize > static_cast<size_t>(MAX_FILE_SIZE))
    {
        sError = "the file has " + std::to_string(uSize) + " bytes, more than the " + std::to_string(MAX_FILE_SIZE) +
                 " a font may have";
        return false;
    }
    if (uSize > 0 && !pText)
    {
        sError = "no text";
        return false;
    }

    bool bCommon = false;
    bool bPage = false;
    std::string sTag;
    std::vector<SPair> pairs;
    int iLine = 0;
    size_t uPosition = 0;
    while (uPosition < uSize)
    {
        ++iLine;
        const char* pLine = pText + uPosition;
        // The last line may lack its line feed and then runs to the end of the text; uPosition
        // becomes uSize + 1, which still ends the loop.
        const void* pEnd = std::memchr(pLine, '\n', uSize - uPosition);
        const size_t uLength = pEnd ? static_cast<size_t>(static_cast<const char*>(pEnd) - pLine) : uSize - uPosition;
        uPosition += uLength + 1;

        if (!SplitLine(pLine, uLength, sTag, pairs))
        {
            sError = "line " + std::to_string(iLine) + ": a quoted text is not closed";
            return false;
        }
        std::string sLineError;
        CLineValues values(pairs, sLineError);
        if (sTag == "info")
        {
            values.Text("face", description.m_sFace);
            values.FirstOfList("spacing", -MAX_METRIC, MAX_METRIC, description.m_iSpacing);
        }
        else if (sTag == "common")
        {
            bCommon = true;
            values.Int("lineHeight", 1, MAX_METRIC, description.m_iLineHeight);
            values.Int("base", -MAX_METRIC, MAX_METRIC, description.m_iBase);
            values.Int("scaleW", 1, MAX_PAGE_SIZE, description.m_iScaleW);
            values.Int("scaleH", 1, MAX_PAGE_SIZE, description.m_iScaleH);
            values.Int("pages", 1, MAX_PAGES, description.m_iPages);
            // Int reports nothing for an absent key, so the values are tested once more.
            // VisFont_cl divides by scaleW and scaleH, which therefore must not be 0.
            if (sLineError.empty() && (description.m_iLineHeight <= 0 || description.m_iScaleW <= 0 ||
                                       description.m_iScaleH <= 0 || description.m_iPages <= 0))
                sLineError = "lineHeight, scaleW, scaleH and pages are all needed";
        }
        else if (sTag == "page")
        {
            // Stays -1 without an id, and the line is then passed over like those of pages other
            // than 0.
            int32_t iId = -1;
            values.Int("id", 0, MAX_PAGES - 1, iId);
            if (sLineError.empty() && iId == 0)
            {
                values.Text("file", description.m_sPageFile);
                bPage = !description.m_sPageFile.empty();
                if (!bPage)
                    sLineError = "page 0 names no file";
            }
        }
        else if (sTag == "char")
        {
            // -1 marks an absent id, as accepted ones start at 0. The other keys may be left out
            // and keep the glyph's defaults.
            int32_t iId = -1;
            VisFontGlyph_t glyph;
            values.Int("id", 0, MAX_CODE_POINT, iId);
            values.Int("x", 0, MAX_PAGE_SIZE, glyph.m_iX);
            values.Int("y", 0, MAX_PAGE_SIZE, glyph.m_iY);
            values.Int("width", 0, MAX_PAGE_SIZE, glyph.m_iWidth);
            values.Int("height", 0, MAX_PAGE_SIZE, glyph.m_iHeight);
            values.Int("xoffset", -MAX_METRIC, MAX_METRIC, glyph.m_iXOffset);
            values.Int("yoffset", -MAX_METRIC, MAX_METRIC, glyph.m_iYOffset);
            values.Int("xadvance", -MAX_METRIC, MAX_METRIC, glyph.m_iXAdvance);
            values.Int("page", 0, MAX_PAGES - 1, glyph.m_iPage);
            if (sLineError.empty() && iId < 0)
                sLineError = "a char without id";
            if (sLineError.empty())
            {
                // The font has one page texture, so glyphs on other pages are counted for
                // LoadFont's warning instead of stored. A repeated id on page 0 replaces the
                // earlier glyph, even at the limit, because the table does not grow.
                if (glyph.m_iPage != 0)
                    ++description.m_iDroppedGlyphs;
                else if (description.m_Glyphs.size() >= MAX_GLYPHS &&
                         !description.m_Glyphs.count(static_cast<uint32_t>(iId)))
                    sLineError = "more than " + std::to_string(MAX_GLYPHS) + " chars";
                else
                    description.m_Glyphs[static_cast<uint32_t>(iId)] = glyph;
            }
        }
        else if (sTag == "kerning")
        {
            int32_t iFirst = -1;
            int32_t iSecond = -1;
            int32_t iAmount = 0;
            values.Int("first", 0, MAX_CODE_POINT, iFirst);
            values.Int("second", 0, MAX_CODE_POINT, iSecond);
            values.Int("amount", -MAX_METRIC, MAX_METRIC, iAmount);
            if (sLineError.empty() && (iFirst < 0 || iSecond < 0))
                sLineError = "a kerning pair without first or second";
            if (sLineError.empty())
            {
                const uint64_t uKey = KerningKey(static_cast<uint32_t>(iFirst), static_cast<uint32_t>(iSecond));
                // As with chars, a repeated pair overwrites its amount and is not held to the
                // limit.
                if (description.m_Kernings.size() >= MAX_KERNINGS && !description.m_Kernings.count(uKey))
                    sLineError = "more than " + std::to_string(MAX_KERNINGS) + " kerning pairs";
                else
                    description.m_Kernings[uKey] = iAmount;
            }
        }
        if (!sLineError.empty())
        {
            sError = "line " + std::to_string(iLine) + " (" + sTag.substr(0, 16) + "): " + sLineError;
            return false;
        }
    }
    if (!bCommon)
    {
        sError = "there is no \"common\" line with the font's height and page size";
        return false;
    }
    if (!bPage)
    {
        sError = "there is no page 0 with its file";
        return false;
    }
    return true;
}
