/*
 * Turns the bytes of a text file into keyword lines and checks the values of their settings. Parse
 * cuts the bytes at line feeds, drops comments and takes the rest apart with ReadToken; the first
 * line that holds anything must name the expected kind and version, and is not passed on. Callers
 * then draw typed values out of a line with ReadFloat, ReadInt and ReadFlag, which look the text
 * up through SFmodTextLine::Find. Refusals end in the line-number form of ReportLine, so each
 * message carries its file and line.
 */
#include "Platform/FMOD/FmodTextFile.h"

#include "Platform/FMOD/FmodReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

// The pointer aims into m_vSettings, so it holds only while the line lives and its settings stay
// unchanged. Parse refuses a key given twice, so in its lines the first match is the only one.
const std::string* SFmodTextLine::Find(const char* szKey) const
{
    for (const auto& setting : m_vSettings)
        if (setting.first == szKey)
            return &setting.second;
    return nullptr;
}

namespace FmodTextFile
{
namespace
{
// The carriage return counts as a blank so that files with CR LF line ends read the same: Parse
// cuts at the line feed and leaves the CR behind.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads one token (a word, a quoted word, or key=value with an optional quoted value) from
// sLine at iPos. False with szError set on a fault.
bool ReadToken(const std::string& sLine, size_t& iPos, std::string& sKey, std::string& sValue, bool& bSetting,
               const char*& szError)
{
    sKey.clear();
    sValue.clear();
    bSetting = false;
    // The part being filled: the key first, the value after the first =. In category="sound
    // effects/planes" the letters gather in sKey, the = moves the target to sValue, and the quoted
    // text is taken whole, blank included.
    std::string* pTarget = &sKey;
    bool bQuotedPart = false;
    while (iPos < sLine.size() && !IsBlank(sLine[iPos]))
    {
        const char c = sLine[iPos];
        if (c == '"')
        {
            // A quote may only open a part, so ab"c" is refused.
            if (bQuotedPart || !pTarget->empty())
            {
                szError = "a quote inside a word";
                return false;
            }
            const size_t iEnd = sLine.find('"', iPos + 1);
            if (iEnd == std::string::npos)
            {
                szError = "a quote that is not closed";
                return false;
            }
            pTarget->assign(sLine, iPos + 1, iEnd - iPos - 1);
            iPos = iEnd + 1;
            bQuotedPart = true;
            // After a closing quote only a blank, the end of the line or the = of a quoted key may
            // follow: "a b"=1 is a setting, while "a"b and k="v"=w are refused.
            if (iPos < sLine.size() && !IsBlank(sLine[iPos]) && !(sLine[iPos] == '=' && pTarget == &sKey))
            {
                szError = "text right after a closing quote";
                return false;
            }
            continue;
        }
        if (c == '=' && pTarget == &sKey && !bSetting)
        {
            if (sKey.empty())
            {
                szError = "a setting without a key";
                return false;
            }
            // From here on another = is plain text of the value: a=b=c gives the key a and the
            // value b=c. The quote flag starts afresh because the value may be quoted even when
            // the key was.
            bSetting = true;
            pTarget = &sValue;
            bQuotedPart = false;
            ++iPos;
            continue;
        }
        if (bQuotedPart)
        {
            szError = "text right after a closing quote";
            return false;
        }
        pTarget->push_back(c);
        ++iPos;
    }
    // Measured without the quotes; exactly 255 bytes still pass.
    if (sKey.size() > MAX_WORD_BYTES || sValue.size() > MAX_WORD_BYTES)
    {
        szError = "a word longer than 255 bytes";
        return false;
    }
    if (!bSetting && sKey.empty() && !bQuotedPart)
    {
        szError = "an empty word";
        return false;
    }
    return true;
}
} // namespace

void ReportLine(const char* szFileName, int iLine, const std::string& sMessage)
{
    // The line is part of where: "<file>:<line>".
    const std::string sWhere = std::string(szFileName ? szFileName : "(unnamed)") + ":" + std::to_string(iLine);
    // The message goes in as an argument, not as the format, because it can quote text of the file
    // that holds a percent sign.
    FmodReportFile(sWhere.c_str(), "%s; the file is not read", sMessage.c_str());
}

void ReportLine(const char* szFileName, const SFmodTextLine& line, const std::string& sMessage)
{
    std::string sElement = FmodQuote(line.m_sKeyword);
    // The keyword is a bare word of the file; shown as written when it is short and plain.
    if (line.m_sKeyword.size() <= 32 && line.m_sKeyword.find('"') == std::string::npos && !line.m_sKeyword.empty())
        sElement = line.m_sKeyword;
    if (!line.m_vWords.empty())
        sElement += " " + FmodQuote(line.m_vWords[0]);
    ReportLine(szFileName, line.m_iLine, sElement + ": " + sMessage);
}

std::string ShowSetting(const SFmodTextLine& line, const char* szKey)
{
    const std::string* pValue = line.Find(szKey);
    return std::string(szKey) + "=" + (pValue ? FmodQuote(*pValue) : std::string("(none)"));
}

bool Parse(const std::string& sBytes, const char* szFileName, const char* szMagic, int iVersion,
           std::vector<SFmodTextLine>& vLines)
{
    // After a fault vLines can still hold the lines read before it, so callers may use it only
    // when the result is true.
    vLines.clear();
    size_t iStart = 0;
    int iLine = 0;
    bool bHeaderSeen = false;
    while (iStart < sBytes.size())
    {
        size_t iEnd = sBytes.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = sBytes.size();
        // Blank and comment lines count too, so the numbers agree with what an editor shows.
        ++iLine;
        // Tested before the line is copied; a carriage return counts towards the length, the line
        // feed does not.
        if (iEnd - iStart > MAX_LINE_BYTES)
        {
            ReportLine(szFileName, iLine, "line longer than 4096 bytes");
            return false;
        }
        std::string sLine(sBytes, iStart, iEnd - iStart);
        iStart = iEnd + 1;

        for (size_t i = 0; i < sLine.size(); ++i)
        {
            // Without the cast, UTF-8 bytes from 0x80 up could be negative chars and be refused as
            // control characters. The check runs before comments are cut, so it covers them as
            // well.
            const unsigned char u = static_cast<unsigned char>(sLine[i]);
            if (u < 0x20 && u != '\t' && u != '\r')
            {
                char szMessage[96];
                std::snprintf(szMessage, sizeof(szMessage), "control character 0x%02X in the text at column %zu", u, i + 1);
                ReportLine(szFileName, iLine, szMessage);
                return false;
            }
        }
        // A comment runs from a # outside quotes to the end of the line.
        bool bInQuotes = false;
        for (size_t i = 0; i < sLine.size(); ++i)
        {
            // A # needs no blank before it: event a#b is read as event a. After a quote left open
            // the # stays in the line, and ReadToken then refuses the open quote.
            if (sLine[i] == '"')
                bInQuotes = !bInQuotes;
            else if (sLine[i] == '#' && !bInQuotes)
            {
                sLine.resize(i);
                break;
            }
        }

        SFmodTextLine line;
        line.m_iLine = iLine;
        size_t iPos = 0;
        size_t iTokens = 0;
        while (true)
        {
            while (iPos < sLine.size() && IsBlank(sLine[iPos]))
                ++iPos;
            if (iPos >= sLine.size())
                break;
            // Keyword, words and settings count together: 32 pass, the 33rd is refused.
            if (++iTokens > MAX_TOKENS_PER_LINE)
            {
                ReportLine(szFileName, iLine, "more than 32 words on a line");
                return false;
            }
            std::string sKey;
            std::string sValue;
            bool bSetting = false;
            const char* szError = nullptr;
            const size_t iTokenStart = iPos;
            if (!ReadToken(sLine, iPos, sKey, sValue, bSetting, szError))
            {
                // iPos may have stopped anywhere inside the token, so the report shows the text
                // from the token's start to the next blank. Columns count bytes from 1.
                size_t iTokenEnd = iTokenStart;
                while (iTokenEnd < sLine.size() && !IsBlank(sLine[iTokenEnd]))
                    ++iTokenEnd;
                ReportLine(szFileName, iLine,
                           std::string(szError) + " in " + FmodQuote(sLine.substr(iTokenStart, iTokenEnd - iTokenStart)) +
                               " at column " + std::to_string(iTokenStart + 1));
                return false;
            }
            // The token count is tested as well because a quoted keyword can be empty; the next
            // word would otherwise be taken for the keyword.
            if (line.m_sKeyword.empty() && iTokens == 1)
            {
                if (bSetting)
                {
                    ReportLine(szFileName, iLine, "a line must begin with a keyword");
                    return false;
                }
                line.m_sKeyword = sKey;
            }
            else if (bSetting)
            {
                if (line.Find(sKey.c_str()))
                {
                    ReportLine(szFileName, line, "the setting " + FmodQuote(sKey) + " given twice");
                    return false;
                }
                line.m_vSettings.emplace_back(std::move(sKey), std::move(sValue));
            }
            else
            {
                line.m_vWords.push_back(std::move(sKey));
            }
        }
        // Nothing but blanks or a comment; such lines may also stand before the header.
        if (iTokens == 0)
            continue;

        if (!bHeaderSeen)
        {
            int iFileVersion = 0;
            if (line.m_sKeyword != szMagic || line.m_vWords.size() != 1 || !line.m_vSettings.empty())
            {
                ReportLine(szFileName, iLine,
                           "not a file of this kind (its first line begins with " + FmodQuote(line.m_sKeyword) +
                               "; a file of this kind begins with " + szMagic + " " + std::to_string(iVersion) + ")");
                return false;
            }
            const std::string& sVersion = line.m_vWords[0];
            const auto result = std::from_chars(sVersion.data(), sVersion.data() + sVersion.size(), iFileVersion);
            // from_chars stops at the first character that does not fit, so the end must be
            // compared too: 1x and 1.0 would otherwise both pass as version 1.
            if (result.ec != std::errc() || result.ptr != sVersion.data() + sVersion.size() || iFileVersion != iVersion)
            {
                ReportLine(szFileName, iLine,
                           "a version this program does not read: " + FmodQuote(sVersion) + " (it reads " +
                               std::to_string(iVersion) + ")");
                return false;
            }
            bHeaderSeen = true;
            continue;
        }
        // Only lines kept in vLines count here, not the header, blank lines or comments.
        if (vLines.size() >= MAX_LINES)
        {
            ReportLine(szFileName, iLine, "more than 20000 lines");
            return false;
        }
        vLines.push_back(std::move(line));
    }
    // A file of nothing but blanks and comments also ends here; iLine is then its last line, or 0
    // when there were no bytes at all.
    if (!bHeaderSeen)
    {
        ReportLine(szFileName, iLine, "empty file");
        return false;
    }
    return true;
}

bool ReadFloat(const SFmodTextLine& line, const char* szFileName, const char* szKey, float fMin, float fMax, float& fValue)
{
    // A missing setting is no fault: fValue keeps what the caller put there, so the default must
    // be set before the call. ReadInt and ReadFlag do the same.
    const std::string* pValue = line.Find(szKey);
    if (!pValue)
        return true;
    float fRead = 0.0f;
    const auto result = std::from_chars(pValue->data(), pValue->data() + pValue->size(), fRead);
    // from_chars also accepts inf and nan. A nan would slip through both range comparisons, since
    // each is false for it, so isfinite has to refuse it. The value is read into fRead first,
    // which leaves fValue untouched on a fault.
    if (result.ec != std::errc() || result.ptr != pValue->data() + pValue->size() || !std::isfinite(fRead) || fRead < fMin ||
        fRead > fMax)
    {
        char szMessage[96];
        std::snprintf(szMessage, sizeof(szMessage), " must be a number from %g to %g", static_cast<double>(fMin),
                      static_cast<double>(fMax));
        ReportLine(szFileName, line, ShowSetting(line, szKey) + szMessage);
        return false;
    }
    fValue = fRead;
    return true;
}

bool ReadInt(const SFmodTextLine& line, const char* szFileName, const char* szKey, int iMin, int iMax, int& iValue)
{
    const std::string* pValue = line.Find(szKey);
    if (!pValue)
        return true;
    int iRead = 0;
    const auto result = std::from_chars(pValue->data(), pValue->data() + pValue->size(), iRead);
    // A number too big for an int sets result.ec and is refused like any other bad text; 2.5 fails
    // because reading stops at the point.
    if (result.ec != std::errc() || result.ptr != pValue->data() + pValue->size() || iRead < iMin || iRead > iMax)
    {
        char szMessage[96];
        std::snprintf(szMessage, sizeof(szMessage), " must be a whole number from %d to %d", iMin, iMax);
        ReportLine(szFileName, line, ShowSetting(line, szKey) + szMessage);
        return false;
    }
    iValue = iRead;
    return true;
}

bool ReadFlag(const SFmodTextLine& line, const char* szFileName, const char* szKey, bool& bValue)
{
    const std::string* pValue = line.Find(szKey);
    if (!pValue)
        return true;
    // The text itself is compared, so 01 and true are refused.
    if (*pValue != "0" && *pValue != "1")
    {
        ReportLine(szFileName, line, ShowSetting(line, szKey) + " must be 0 or 1");
        return false;
    }
    bValue = *pValue == "1";
    return true;
}
} // namespace FmodTextFile
