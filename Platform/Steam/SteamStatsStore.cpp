#include "Platform/Steam/SteamStatsStore.h"

#include "Platform/Steam/SteamReport.h"
#include "Platform/Win32/Files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace
{
// bytes, the largest schema or user record read; the game declares a few dozen names.
constexpr int64_t MAX_STATS_FILE_BYTES = 256 * 1024;
// The record's file name in the user's save folder.
constexpr const char* USER_RECORD_FILE = "SteamUserStats.txt";
// The longest name the store accepts.
constexpr size_t MAX_STAT_NAME_LENGTH = 128;

} // namespace

bool SteamReadTextFile(const std::string& sPath, int64_t iMaxBytes, std::string& sText, bool& bMissing)
{
    bMissing = !FileExists(sPath) && !FolderExists(sPath);
    if (bMissing)
        return false;
    const FileHandle hFile = FileOpen(sPath, FILE_ACCESS_READ);
    if (hFile == FILE_HANDLE_INVALID)
    {
        SteamReport("%s cannot be opened", sPath.c_str());
        return false;
    }
    const int64_t iSize = FileGetSize(hFile);
    if (iSize < 0 || iSize > iMaxBytes)
    {
        SteamReport("%s has %lld bytes, more than the %lld it may have; not read", sPath.c_str(),
                    static_cast<long long>(iSize), static_cast<long long>(iMaxBytes));
        FileClose(hFile);
        return false;
    }
    sText.assign(static_cast<size_t>(iSize), '\0');
    const int64_t iRead = iSize > 0 ? FileRead(hFile, &sText[0], static_cast<size_t>(iSize)) : 0;
    FileClose(hFile);
    if (iRead != iSize)
    {
        SteamReport("%s could not be read", sPath.c_str());
        return false;
    }
    return true;
}

namespace
{
bool ReadWholeFile(const std::string& sPath, std::string& sText, bool& bMissing)
{
    return SteamReadTextFile(sPath, MAX_STATS_FILE_BYTES, sText, bMissing);
}

bool IsName(const std::string& sName)
{
    if (sName.empty() || sName.size() > MAX_STAT_NAME_LENGTH)
        return false;
    for (char c : sName)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

// The words of each line that is not empty or a comment, with the line's number.
template <class F>
void ForEachLine(const std::string& sText, F onLine)
{
    std::istringstream lines(sText);
    std::string sLine;
    int iLine = 0;
    while (std::getline(lines, sLine))
    {
        ++iLine;
        const size_t uHash = sLine.find('#');
        if (uHash != std::string::npos)
            sLine.erase(uHash);
        std::istringstream words(sLine);
        std::vector<std::string> vWords;
        for (std::string sWord; words >> sWord;)
            vWords.push_back(sWord);
        if (!vWords.empty())
            onLine(iLine, vWords);
    }
}

template <class T>
bool ParseNumber(const std::string& sText, T& value)
{
    const char* pEnd = sText.data() + sText.size();
    const auto result = std::from_chars(sText.data(), pEnd, value);
    return result.ec == std::errc() && result.ptr == pEnd;
}
} // namespace

SSteamStatsSchema SteamParseStatsSchema(const std::string& sText, const char* szSource)
{
    SSteamStatsSchema schema;
    ForEachLine(sText, [&](int iLine, const std::vector<std::string>& vWords) {
        if (vWords[0] == "achievement" && vWords.size() == 2 && IsName(vWords[1]))
            schema.m_Achievements.insert(vWords[1]);
        else if (vWords[0] == "stat" && vWords.size() == 3 && IsName(vWords[1]) &&
                 (vWords[2] == "int" || vWords[2] == "float"))
            schema.m_Stats[vWords[1]] = vWords[2] == "int" ? STEAM_STAT_INT : STEAM_STAT_FLOAT;
        else
            SteamReport("%s line %d is neither \"achievement <name>\" nor \"stat <name> int|float\"; skipped", szSource,
                        iLine);
    });
    return schema;
}

SSteamStatsSchema SteamLoadStatsSchema()
{
    const std::string sPath = GetWorkingFolder() + "/" + STEAM_STATS_SCHEMA_FILE;
    std::string sText;
    bool bMissing = false;
    if (!ReadWholeFile(sPath, sText, bMissing))
    {
        SSteamStatsSchema schema;
        schema.m_sMissingFrom = sPath;
        return schema;
    }
    return SteamParseStatsSchema(sText, sPath.c_str());
}

std::string SteamUserRecordPath(uint64_t ulUserId)
{
    return GetSaveFolderRoot() + "/" + std::to_string(ulUserId) + "/" + USER_RECORD_FILE;
}

SSteamUserRecord SteamParseUserRecord(const std::string& sText, const SSteamStatsSchema& schema, const char* szSource)
{
    SSteamUserRecord record;
    ForEachLine(sText, [&](int iLine, const std::vector<std::string>& vWords) {
        if (vWords[0] == "achievement" && vWords.size() == 2 && schema.m_Achievements.count(vWords[1]))
        {
            record.m_Achieved.insert(vWords[1]);
            return;
        }
        if (vWords[0] == "stat" && vWords.size() == 3)
        {
            const auto it = schema.m_Stats.find(vWords[1]);
            if (it != schema.m_Stats.end())
            {
                int32_t iValue = 0;
                float fValue = 0.0f;
                if (it->second == STEAM_STAT_INT && ParseNumber(vWords[2], iValue))
                {
                    record.m_IntStats[vWords[1]] = iValue;
                    return;
                }
                if (it->second == STEAM_STAT_FLOAT && ParseNumber(vWords[2], fValue) && std::isfinite(fValue))
                {
                    record.m_FloatStats[vWords[1]] = fValue;
                    return;
                }
            }
        }
        SteamReport("%s line %d is not an achievement or statistic of the game; skipped", szSource, iLine);
    });
    return record;
}

SSteamUserRecord SteamLoadUserRecord(uint64_t ulUserId, const SSteamStatsSchema& schema)
{
    const std::string sPath = SteamUserRecordPath(ulUserId);
    std::string sText;
    bool bMissing = false;
    if (!ReadWholeFile(sPath, sText, bMissing))
        return SSteamUserRecord();
    return SteamParseUserRecord(sText, schema, sPath.c_str());
}

std::string SteamFormatUserRecord(const SSteamUserRecord& record)
{
    std::string sText = "# The store's record of one user's statistics and achievements for the game.\n";
    for (const std::string& sName : record.m_Achieved)
        sText += "achievement " + sName + "\n";
    for (const auto& stat : record.m_IntStats)
        sText += "stat " + stat.first + " " + std::to_string(stat.second) + "\n";
    for (const auto& stat : record.m_FloatStats)
    {
        char szValue[64];
        const auto result = std::to_chars(szValue, szValue + sizeof(szValue), stat.second);
        sText += "stat " + stat.first + " " + std::string(szValue, result.ptr) + "\n";
    }
    return sText;
}

bool SteamSaveUserRecord(uint64_t ulUserId, const SSteamUserRecord& record)
{
    const std::string sPath = SteamUserRecordPath(ulUserId);
    if (SteamWriteTextFileAtomically(sPath, SteamFormatUserRecord(record)))
        return true;
    SteamReport("the statistics of user %llu could not be stored in %s; the previous ones are kept",
                static_cast<unsigned long long>(ulUserId), sPath.c_str());
    return false;
}

bool SteamWriteTextFileAtomically(const std::string& sPath, const std::string& sText)
{
    const std::string sTemporary = sPath + ".tmp";
    const std::string sFolder = sPath.substr(0, sPath.find_last_of('/'));
    bool bWritten = false;
    if (CreateFolderPath(sFolder))
    {
        if (FileExists(sTemporary))
            FileRemove(sTemporary);
        const FileHandle hFile = FileOpen(sTemporary, FILE_ACCESS_CREATE);
        if (hFile != FILE_HANDLE_INVALID)
        {
            bWritten = FileGetSize(hFile) == 0 && FileWrite(hFile, sText.data(), sText.size()) && FileFlushToDisk(hFile);
            bWritten = FileClose(hFile) && bWritten;
        }
        bWritten = bWritten && FileReplace(sTemporary, sPath);
    }
    if (!bWritten)
        FileRemove(sTemporary);
    return bWritten;
}
