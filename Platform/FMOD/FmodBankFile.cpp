/*
 * Turns the text of a sound bank file into an SFmodBankData. FmodTextFile::Parse checks the header
 * and splits the text into lines; Parse here then checks each line and gathers the sounds in a
 * local bank, which replaces the caller's only once the last line has passed. The sounds sit in a
 * vector in file order, with an index from name to position beside it that Find uses both for
 * callers and for spotting duplicates during the parse.
 */
#include "Platform/FMOD/FmodBankFile.h"

#include "Platform/FMOD/FmodTextFile.h"

#include <cctype>

namespace
{
// Bytes charged for a bank: its record and a share per sound.
constexpr size_t BANK_BYTES = 256;
constexpr size_t BANK_SOUND_BYTES = 128;
} // namespace

const SFmodBankSound* SFmodBankData::Find(const std::string& sName) const
{
    // The result points into m_vSounds, so it holds only while that vector is unchanged. Names
    // match exactly, case included.
    const auto found = m_Index.find(sName);
    return found == m_Index.end() ? nullptr : &m_vSounds[found->second];
}

// A bank of 10 sounds is charged 256 + 10 * 128 = 1536 bytes, whatever the sounds' lengths.
size_t SFmodBankData::GetChargedBytes() const { return BANK_BYTES + m_vSounds.size() * BANK_SOUND_BYTES; }

namespace FmodBankFile
{
std::string NameFromFile(const char* szFileName)
{
    std::string sName = szFileName ? szFileName : "";
    // The directory goes first, so that a dot in a directory name is not taken for the start of
    // the extension: "Audio.v2/Shots.fsb" becomes "Shots.fsb", then "shots".
    const size_t iSlash = sName.find_last_of("/\\");
    if (iSlash != std::string::npos)
        sName.erase(0, iSlash + 1);
    const size_t iDot = sName.rfind('.');
    // A leading dot is kept, so ".fsb" does not become an empty name.
    if (iDot != std::string::npos && iDot > 0)
        sName.resize(iDot);
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : sName)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sName;
}

bool Parse(const std::string& sBytes, const char* szFileName, SFmodBankData& bank)
{
    // Emptied before anything can fail, so no early return leaves an earlier bank's sounds behind.
    bank = SFmodBankData();
    std::vector<SFmodTextLine> vLines;
    if (!FmodTextFile::Parse(sBytes, szFileName, MAGIC, VERSION, vLines))
        return false;
    SFmodBankData read;
    read.m_sName = NameFromFile(szFileName);
    for (const SFmodTextLine& line : vLines)
    {
        if (line.m_sKeyword == "sound")
        {
            if (line.m_vWords.size() != 1 || line.m_vWords[0].empty())
            {
                FmodTextFile::ReportLine(szFileName, line, "a sound line names one sound, not " + std::to_string(line.m_vWords.size()));
                return false;
            }
            if (read.Find(line.m_vWords[0]))
            {
                FmodTextFile::ReportLine(szFileName, line, "a sound named twice");
                return false;
            }
            if (read.m_vSounds.size() >= MAX_SOUNDS)
            {
                FmodTextFile::ReportLine(szFileName, line, "more than 4096 sounds");
                return false;
            }
            // An unknown setting refuses the whole file, so a misspelt one cannot pass unnoticed.
            for (const auto& setting : line.m_vSettings)
            {
                if (setting.first != "length" && setting.first != "channels" && setting.first != "rate")
                {
                    FmodTextFile::ReportLine(szFileName, line, "sound lines have no setting " +
                                                                   FmodTextFile::ShowSetting(line, setting.first.c_str()));
                    return false;
                }
            }
            SFmodBankSound sound;
            sound.m_sName = line.m_vWords[0];
            if (!line.Find("length"))
            {
                FmodTextFile::ReportLine(szFileName, line, "a sound needs its length");
                return false;
            }
            if (!FmodTextFile::ReadFloat(line, szFileName, "length", 0.0f, MAX_SOUND_SECONDS, sound.m_fLength) ||
                !FmodTextFile::ReadInt(line, szFileName, "channels", 1, 8, sound.m_iChannels) ||
                !FmodTextFile::ReadInt(line, szFileName, "rate", 1000, 192000, sound.m_iSampleRate))
                return false;
            // Indexed before the push, while size() is still the position the sound will take (0
            // for the first) and before its name is moved away.
            read.m_Index.emplace(sound.m_sName, read.m_vSounds.size());
            read.m_vSounds.push_back(std::move(sound));
        }
        else
        {
            FmodTextFile::ReportLine(szFileName, line, "a line a bank file does not have");
            return false;
        }
    }
    bank = std::move(read);
    return true;
}
} // namespace FmodBankFile
