/*
 * Turns the raw bytes of a movie file into a MovieFileDesc by reading its header lines, and
 * refuses what is not a movie script. Parse first checks the bytes as a whole (size, Flash
 * signature, emptiness, zero bytes), then copies them into a string and walks the header line by
 * line until a line lacks the prefix. Directives are split into words and checked strictly, so the
 * first fault ends the parse with a reason in sError. The script itself is not compiled here; its
 * whole text is kept in the description.
 */
#include "Platform/GFx/GFxMovieFile.h"

#include <cstring>

namespace Scaleform
{
namespace GFx
{
namespace
{
const char MOVIE_SIGNATURE[] = "--!SkarrowMovie 1";
const char HEADER_PREFIX[] = "--!";

// Splits off the next line (without its end of line); false at the end of the text.
bool NextLine(const std::string& sText, size_t& uPos, std::string& sLine)
{
    // A text that ends in a newline gives no extra empty line: after its last line uPos equals the
    // size.
    if (uPos >= sText.size())
        return false;
    size_t uEnd = sText.find('\n', uPos);
    if (uEnd == std::string::npos)
        uEnd = sText.size();
    sLine.assign(sText, uPos, uEnd - uPos);
    // Accepts files with CRLF line ends; with the carriage return left on, the signature
    // comparison in Parse would fail.
    if (!sLine.empty() && sLine.back() == '\r')
        sLine.pop_back();
    // When no newline was found this is the size plus one, which the check at the top still takes
    // as the end.
    uPos = uEnd + 1;
    return true;
}

std::vector<std::string> SplitWords(const std::string& sLine)
{
    std::vector<std::string> words;
    size_t uPos = 0;
    while (uPos < sLine.size())
    {
        while (uPos < sLine.size() && (sLine[uPos] == ' ' || sLine[uPos] == '\t'))
            ++uPos;
        const size_t uStart = uPos;
        while (uPos < sLine.size() && sLine[uPos] != ' ' && sLine[uPos] != '\t')
            ++uPos;
        if (uPos > uStart)
            words.emplace_back(sLine, uStart, uPos - uStart);
    }
    return words;
}

// A decimal integer from iMin to iMax, digits only ("C" locale by construction).
bool ParseInt(const std::string& sWord, int iMin, int iMax, int& iValue)
{
    // Nine digits keep iResult at 999999999 or below, so the sum cannot overflow a 32-bit int.
    // Leading zeros count towards the nine.
    if (sWord.empty() || sWord.size() > 9)
        return false;
    int iResult = 0;
    for (char c : sWord)
    {
        if (c < '0' || c > '9')
            return false;
        iResult = iResult * 10 + (c - '0');
    }
    if (iResult < iMin || iResult > iMax)
        return false;
    // Written only on success, so a refused word leaves the caller's value as it was.
    iValue = iResult;
    return true;
}

bool IsPrintableName(const std::string& sName)
{
    // Read as unsigned, the bytes of UTF-8 sequences (0x80 and up) pass; as negative chars they
    // would fail the test below.
    for (unsigned char c : sName)
        if (c < 0x21 || c == 0x7F)
            return false;
    return true;
}
} // namespace

bool MovieFile::IsCompiledFlash(const unsigned char* pBytes, size_t uSize, std::string& sKind)
{
    if (!pBytes || uSize < 3)
        return false;
    if (pBytes[1] != 'W' || pBytes[2] != 'S' || (pBytes[0] != 'F' && pBytes[0] != 'C' && pBytes[0] != 'Z'))
        return false;
    sKind.assign(reinterpret_cast<const char*>(pBytes), 3);
    // A fourth byte of 10 after CWS gives "CWS, version 10"; a file of just three bytes is named
    // by its signature alone.
    if (uSize > 3)
        sKind += ", version " + std::to_string(static_cast<int>(pBytes[3]));
    return true;
}

bool MovieFile::Parse(const char* szFileName, const unsigned char* pBytes, size_t uSize, MovieFileDesc& desc,
                      std::string& sError)
{
    // Drops what an earlier parse left. After a failure desc may hold directives read before the
    // fault, but m_sScript is still empty.
    desc = MovieFileDesc();
    desc.m_sFileName = szFileName ? szFileName : "";
    if (uSize > MAX_FILE_SIZE)
    {
        sError = "larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
        return false;
    }
    std::string sKind;
    // Tested before the search for zero bytes, since a compiled file holding one would otherwise
    // get the vaguer message.
    if (IsCompiledFlash(pBytes, uSize, sKind))
    {
        sError = "a compiled Flash movie (" + sKind + "): unsupported, this player plays movie scripts only";
        return false;
    }
    if (!pBytes || uSize == 0)
    {
        sError = "empty file";
        return false;
    }
    if (std::memchr(pBytes, '\0', uSize))
    {
        sError = "not a movie script (it holds a zero byte)";
        return false;
    }
    std::string sText(reinterpret_cast<const char*>(pBytes), uSize);
    size_t uPos = 0;
    std::string sLine;
    // The result needs no check: the text is not empty here, so there is a first line.
    NextLine(sText, uPos, sLine);
    if (sLine != MOVIE_SIGNATURE)
    {
        sError = std::string("not a movie script (the first line is not \"") + MOVIE_SIGNATURE + "\")";
        return false;
    }
    bool bStage = false;
    int iLine = 1;
    while (NextLine(sText, uPos, sLine))
    {
        ++iLine;
        // The first line without the prefix ends the header, an empty line included; a "--!" line
        // further down is an ordinary comment of the script.
        if (sLine.compare(0, sizeof(HEADER_PREFIX) - 1, HEADER_PREFIX) != 0)
            break;
        const std::vector<std::string> words = SplitWords(sLine.substr(sizeof(HEADER_PREFIX) - 1));
        const std::string sWhere = "header line " + std::to_string(iLine) + ": ";
        if (words.empty())
        {
            sError = sWhere + "empty directive";
            return false;
        }
        if (words[0] == "stage")
        {
            // The count includes the directive, so "stage 1280 720 30" has 4 words. It is tested
            // before words[1] and words[2] are read. With 3 words the frame rate keeps its
            // default.
            if (bStage || words.size() < 3 || words.size() > 4 ||
                !ParseInt(words[1], 1, MAX_STAGE_SIZE, desc.m_iStageWidth) ||
                !ParseInt(words[2], 1, MAX_STAGE_SIZE, desc.m_iStageHeight) ||
                (words.size() == 4 && !ParseInt(words[3], 1, MAX_FRAME_RATE, desc.m_iFrameRate)))
            {
                sError = sWhere + "a stage needs a width and height of 1 to " + std::to_string(MAX_STAGE_SIZE) +
                         " and a frame rate of 1 to " + std::to_string(MAX_FRAME_RATE) + ", once";
                return false;
            }
            bStage = true;
        }
        else if (words[0] == "image")
        {
            if (words.size() != 2 || words[1].size() > MAX_IMAGE_NAME || !IsPrintableName(words[1]))
            {
                sError = sWhere + "an image needs one name of up to " + std::to_string(MAX_IMAGE_NAME) + " characters";
                return false;
            }
            if (desc.m_Images.size() >= MAX_IMAGES)
            {
                sError = sWhere + "more than " + std::to_string(MAX_IMAGES) + " images";
                return false;
            }
            for (const std::string& sImage : desc.m_Images)
                if (sImage == words[1])
                {
                    sError = sWhere + "the image '" + words[1] + "' is named twice";
                    return false;
                }
            desc.m_Images.push_back(words[1]);
        }
        else
        {
            sError = sWhere + "unknown directive";
            return false;
        }
    }
    if (!bStage)
    {
        sError = "the movie declares no stage size (--!stage width height)";
        return false;
    }
    // Swapped only after the last check, which saves a second copy of the text.
    desc.m_sScript.swap(sText);
    return true;
}
} // namespace GFx
} // namespace Scaleform
