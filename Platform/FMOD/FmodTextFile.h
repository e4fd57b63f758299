// The text form shared by the stand-in's project files (.fev) and bank files (.fsb).
//
//   SKARROW-SOUND-PROJECT 1                  first line: the kind of file and its version
//   # a comment, to the end of the line
//   category "sound effects/planes" volume=0.8
//   event engine mode=3d length=loop category="sound effects/planes"
//
// A line is a keyword, then words and key=value settings separated by blanks; a word or a
// value holding blanks is written between double quotes (there are no escapes). Texts are
// UTF-8; control characters other than the tab are refused, and so are lines, words and files
// beyond the limits below. Numbers are read in the "C" form (a point for decimals).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct SFmodTextLine
{
    int m_iLine = 0;                 // 1 for the first line of the file
    std::string m_sKeyword;
    std::vector<std::string> m_vWords;
    std::vector<std::pair<std::string, std::string>> m_vSettings;

    // The value of a setting, or null when the line has none of that key.
    const std::string* Find(const char* szKey) const;
};

namespace FmodTextFile
{
constexpr size_t MAX_LINE_BYTES = 4096;
constexpr size_t MAX_WORD_BYTES = 255;
constexpr size_t MAX_TOKENS_PER_LINE = 32;
constexpr size_t MAX_LINES = 20000;

// Splits the file into lines after checking its first line ("<szMagic> <iVersion>"). False,
// with a report naming the file and the line, on the first fault.
bool Parse(const std::string& sBytes, const char* szFileName, const char* szMagic, int iVersion,
           std::vector<SFmodTextLine>& vLines);

// Setting readers: false (with a report naming the file, the line, the element and the
// setting with its value) when the value is not a finite number within [fMin, fMax], not a
// whole number within [iMin, iMax], or not 0 or 1.
bool ReadFloat(const SFmodTextLine& line, const char* szFileName, const char* szKey, float fMin, float fMax, float& fValue);
bool ReadInt(const SFmodTextLine& line, const char* szFileName, const char* szKey, int iMin, int iMax, int& iValue);
bool ReadFlag(const SFmodTextLine& line, const char* szFileName, const char* szKey, bool& bValue);
// A fault refuses the whole file, and every report says so. Reports
// "<file>:<line>: <message>; the file is not read".
void ReportLine(const char* szFileName, int iLine, const std::string& sMessage);
// Reports a fault of a line read: "<file>:<line>: <keyword> "<name>": <message>; the file is
// not read" (the name when the line has one).
void ReportLine(const char* szFileName, const SFmodTextLine& line, const std::string& sMessage);
// A setting of the line as a report shows it: key="value" (key=(none) when it is missing).
std::string ShowSetting(const SFmodTextLine& line, const char* szKey);
} // namespace FmodTextFile
