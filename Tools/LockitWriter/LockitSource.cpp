/*
 * Turns the lines of a key and text source into entries and packs entries into the binary table.
 * The parser walks the source once and checks each line's key, then its escapes, then its
 * encoding; a line that fails one check is reported and dropped, and the walk goes on. The encoder
 * makes no checks of its own, so it relies on the keys being plain ASCII, as the parser leaves
 * them.
 */
#include "Tools/LockitWriter/LockitSource.h"

#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

#include <set>

namespace
{
bool IsKeyCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Replaces the escapes of a text; false (with the reason) on an unknown escape.
bool Unescape(const std::string& sText, std::string* psOut, std::string* psReason)
{
    psOut->clear();
    for (size_t i = 0; i < sText.size(); ++i)
    {
        if (sText[i] != '\\')
        {
            *psOut += sText[i];
            continue;
        }
        // Must come before the read of the next character, which a backslash at the very end does
        // not have.
        if (i + 1 >= sText.size())
        {
            *psReason = "a backslash ends the text (write \\\\ for a backslash)";
            return false;
        }
        const char cEscape = sText[++i];
        if (cEscape == 'n')
            *psOut += '\n';
        else if (cEscape == 't')
            *psOut += '\t';
        else if (cEscape == '\\')
            *psOut += '\\';
        else
        {
            *psReason = std::string("unknown escape \\") + cEscape;
            return false;
        }
    }
    return true;
}

// True when the bytes are well-formed UTF-8 (the converter would silently replace faults).
bool IsValidUtf8(const std::string& sText)
{
    // The bytes come back the same only when the conversion had nothing to replace.
    const OrvexWideString sWide = OrvexWideString::FromUtf8(sText);
    return sWide.ToUtf8() == sText;
}

// Low byte first: the unit 0x0105 becomes the bytes 05 01.
void AppendUnit(std::vector<uint8_t>& vBytes, char16_t cUnit)
{
    vBytes.push_back(static_cast<uint8_t>(cUnit & 0xFF));
    vBytes.push_back(static_cast<uint8_t>(cUnit >> 8));
}
} // namespace

std::vector<SLockitEntry> ParseLockitSource(const std::string& sSource, const std::string& sName,
                                            std::vector<std::string>* pErrors, std::vector<std::string>* pWarnings)
{
    std::vector<SLockitEntry> vEntries;
    std::set<std::string> keys;
    size_t uPosition = 0;
    if (sSource.compare(0, 3, "\xEF\xBB\xBF") == 0)
        uPosition = 3;
    int iLine = 0;
    while (uPosition < sSource.size())
    {
        size_t uEnd = sSource.find('\n', uPosition);
        if (uEnd == std::string::npos)
            uEnd = sSource.size();
        std::string sLine = sSource.substr(uPosition, uEnd - uPosition);
        // Steps over the line feed. For a last line without one the position becomes size + 1,
        // which still ends the loop.
        uPosition = uEnd + 1;
        ++iLine;
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        // The line was counted above, so skipped lines keep the reported numbers equal to those in
        // an editor.
        if (sLine.empty() || sLine[0] == '#')
            continue;

        const std::string sWhere = sName + ":" + std::to_string(iLine) + ": ";
        auto fail = [&](const std::string& sReason) {
            if (pErrors)
                pErrors->push_back(sWhere + sReason);
        };
        const size_t uTab = sLine.find('\t');
        if (uTab == std::string::npos)
        {
            fail("no tab between key and text");
            continue;
        }
        const std::string sKey = sLine.substr(0, uTab);
        if (sKey.empty())
        {
            fail("empty key");
            continue;
        }
        bool bKeyValid = true;
        for (char c : sKey)
            bKeyValid = bKeyValid && IsKeyCharacter(c);
        if (!bKeyValid)
        {
            fail("key \"" + sKey + "\" is not an identifier (letters, digits, underscore)");
            continue;
        }
        std::string sText;
        std::string sReason;
        // Only the first tab splits the line, so further raw tabs belong to the text.
        if (!Unescape(sLine.substr(uTab + 1), &sText, &sReason))
        {
            fail(sReason);
            continue;
        }
        if (!IsValidUtf8(sText))
        {
            fail("text of " + sKey + " is not valid UTF-8");
            continue;
        }
        // The insert stands first in the condition so that it also runs without a warning list.
        // Faulty lines never get here, so a later good line with the same key is not taken for a
        // repeat.
        if (!keys.insert(sKey).second && pWarnings)
            pWarnings->push_back(sWhere + "key " + sKey + " given again; the first text is the one found");
        vEntries.push_back({sKey, OrvexWideString::FromUtf8(sText).GetStdString()});
    }
    return vEntries;
}

std::vector<uint8_t> EncodeLockitTable(const std::vector<SLockitEntry>& vEntries)
{
    // The first four bytes stay 0 and the count goes into the next four, low byte first: 300
    // entries give 2C 01 00 00.
    std::vector<uint8_t> vBytes(8, 0);
    const uint32_t uCount = static_cast<uint32_t>(vEntries.size());
    for (int i = 0; i < 4; ++i)
        vBytes[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(uCount >> (8 * i));
    for (const SLockitEntry& entry : vEntries)
    {
        // The step through unsigned char prevents sign extension, which would turn a byte such as
        // 0xE9 into 0xFFE9.
        for (char c : entry.m_sKey)
            AppendUnit(vBytes, static_cast<char16_t>(static_cast<unsigned char>(c)));
        AppendUnit(vBytes, 0);
        for (char16_t cUnit : entry.m_sText)
            AppendUnit(vBytes, cUnit);
        AppendUnit(vBytes, 0);
    }
    return vBytes;
}
