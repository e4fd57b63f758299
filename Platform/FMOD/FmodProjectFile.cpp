/*
 * Turns the text of a project file into the banks, categories, reverb presets, groups, events and
 * parameters it declares, and checks them on the way. The text reader first splits the bytes into
 * lines of a keyword, words and settings; Parse then walks them once, so a name must be declared
 * above the line that uses it. A group line sets the group for the events after it, and a
 * parameter line belongs to the last event. The first bad line is reported and fails the whole
 * file, and the caller receives data only when every line passed.
 */
#include "Platform/FMOD/FmodProjectFile.h"

#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodReport.h"
#include "Platform/FMOD/FmodTextFile.h"

#include <initializer_list>
#include <unordered_set>

namespace
{
// True when every setting of the line is one of the keys.
bool OnlySettings(const SFmodTextLine& line, const char* szFileName, std::initializer_list<const char*> keys)
{
    // Stops at the first unknown setting. An empty key list means that the line may have no
    // settings at all.
    for (const auto& setting : line.m_vSettings)
    {
        bool bKnown = false;
        for (const char* szKey : keys)
            bKnown = bKnown || setting.first == szKey;
        if (!bKnown)
        {
            FmodTextFile::ReportLine(szFileName, line, line.m_sKeyword + " lines have no setting " +
                                                           FmodTextFile::ShowSetting(line, setting.first.c_str()));
            return false;
        }
    }
    return true;
}

bool OneWord(const SFmodTextLine& line, const char* szFileName)
{
    if (line.m_vWords.size() == 1 && !line.m_vWords[0].empty())
        return true;
    FmodTextFile::ReportLine(szFileName, line, "a " + line.m_sKeyword + " line needs exactly one name, not " +
                                                   std::to_string(line.m_vWords.size()));
    return false;
}

} // namespace

namespace FmodProjectFile
{
std::string RelativeToMaster(const std::string& sPath)
{
    size_t iStart = 0;
    // Repeated prefixes go too: "master/master/music" becomes "music". The slash is part of the
    // match, so "mastering" is left as it is.
    while (sPath.compare(iStart, 7, "master/") == 0)
        iStart += 7;
    // The root itself becomes the empty path, the form in which Parse keeps it.
    if (sPath.compare(iStart, std::string::npos, "master") == 0)
        return "";
    return sPath.substr(iStart);
}

bool IsValidPath(const std::string& sPath, size_t uMaxDepth)
{
    // A slash at either end, or two in a row, would mean a part without a name.
    if (sPath.empty() || sPath.front() == '/' || sPath.back() == '/' || sPath.find("//") != std::string::npos)
        return false;
    // Depth is the number of slashes plus one, so "a/b/c" has depth 3.
    size_t uDepth = 1;
    for (char c : sPath)
        uDepth += c == '/';
    return uDepth <= uMaxDepth;
}

bool Parse(const std::string& sBytes, const char* szFileName, SFmodProjectData& project)
{
    // Cleared first and filled only at the very end, so after a failure the caller holds an empty
    // project and never half of one.
    project = SFmodProjectData();
    std::vector<SFmodTextLine> vLines;
    if (!FmodTextFile::Parse(sBytes, szFileName, MAGIC, VERSION, vLines))
        return false;

    SFmodProjectData read;
    // The file's name serves until a project line replaces it.
    read.m_sName = FmodBankFile::NameFromFile(szFileName);
    bool bNamed = false;
    // Categories that exist: the built-in ones and those declared, with their parents.
    std::unordered_set<std::string> categories{"", "music"};
    // These sets exist for quick duplicate checks; the vectors in read keep the order of
    // declaration.
    std::unordered_set<std::string> groups;
    std::unordered_set<std::string> events;
    std::unordered_set<std::string> banks;
    std::unordered_set<std::string> reverbs;
    // Carried from line to line: the group that following events join, and whether there has been
    // one yet.
    std::string sGroup;
    bool bInGroup = false;

    for (const SFmodTextLine& line : vLines)
    {
        const std::string& sKeyword = line.m_sKeyword;
        if (sKeyword == "project")
        {
            // bNamed is tested first, so a second project line fails whatever it says. The two
            // helpers report their own errors, which is why only the repeat is reported below.
            if (bNamed || !OneWord(line, szFileName) || !OnlySettings(line, szFileName, {}))
            {
                if (bNamed)
                    FmodTextFile::ReportLine(szFileName, line, "the project is named twice (first " + FmodQuote(read.m_sName) + ")");
                return false;
            }
            read.m_sName = line.m_vWords[0];
            bNamed = true;
        }
        else if (sKeyword == "bank")
        {
            if (!OneWord(line, szFileName) || !OnlySettings(line, szFileName, {}))
                return false;
            // Reduced before the duplicate check, so two spellings that give the same bank name
            // count as one bank named twice.
            const std::string sBank = FmodBankFile::NameFromFile(line.m_vWords[0].c_str());
            // The folder test looks at the word as written, not at the reduced name. The insert
            // claims the name as part of the test, which does no harm on failure because the whole
            // parse ends.
            if (sBank.empty() || line.m_vWords[0].find_first_of("/\\") != std::string::npos || !banks.insert(sBank).second ||
                read.m_vBanks.size() >= MAX_BANKS)
            {
                FmodTextFile::ReportLine(szFileName, line, "a bank named twice, with a folder, or beyond 64 banks");
                return false;
            }
            read.m_vBanks.push_back(sBank);
        }
        else if (sKeyword == "category")
        {
            if (!OneWord(line, szFileName) || !OnlySettings(line, szFileName, {"volume", "pitch"}))
                return false;
            const std::string sPath = FmodProjectFile::RelativeToMaster(line.m_vWords[0]);
            // An empty path is the root and is allowed here, though IsValidPath would refuse it.
            if (!sPath.empty() && !IsValidPath(sPath, MAX_CATEGORY_DEPTH))
            {
                FmodTextFile::ReportLine(szFileName, line, "a category path with an empty part or deeper than 8");
                return false;
            }
            SFmodCategoryDef category;
            category.m_sPath = sPath;
            if (!FmodTextFile::ReadFloat(line, szFileName, "volume", 0.0f, 1.0f, category.m_fVolume) ||
                !FmodTextFile::ReadFloat(line, szFileName, "pitch", -4.0f, 4.0f, category.m_fPitch))
                return false;
            // Adds each parent as well as the path: "sound effects/planes" inserts "sound effects"
            // at i = 13 and the full path at i = 20. An event may thus name a parent that has no
            // line of its own.
            for (size_t i = 0; i <= sPath.size(); ++i)
                if (i == sPath.size() || sPath[i] == '/')
                    categories.insert(sPath.substr(0, i));
            // The 2 stands for the built-in "" and "music". Implied parents count towards the set,
            // while a repeated path counts again only in the vector.
            if (read.m_vCategories.size() >= MAX_CATEGORIES || categories.size() > MAX_CATEGORIES + 2)
            {
                FmodTextFile::ReportLine(szFileName, line, "more than 256 categories");
                return false;
            }
            read.m_vCategories.push_back(category);
        }
        else if (sKeyword == "reverb")
        {
            if (!OneWord(line, szFileName) || !OnlySettings(line, szFileName, {"decay", "room", "diffusion"}))
                return false;
            SFmodReverbDef reverb;
            reverb.m_sName = line.m_vWords[0];
            // Names are compared exactly as written, as getReverbPreset does when it looks one up.
            if (!reverbs.insert(reverb.m_sName).second || read.m_vReverbs.size() >= MAX_REVERBS)
            {
                FmodTextFile::ReportLine(szFileName, line, "a reverb preset named twice or beyond 64 presets");
                return false;
            }
            if (!FmodTextFile::ReadFloat(line, szFileName, "decay", 0.1f, 20.0f, reverb.m_Properties.fDecayTime) ||
                !FmodTextFile::ReadFloat(line, szFileName, "room", -10000.0f, 0.0f, reverb.m_Properties.fRoom) ||
                !FmodTextFile::ReadFloat(line, szFileName, "diffusion", 0.0f, 1.0f, reverb.m_Properties.fDiffusion))
                return false;
            read.m_vReverbs.push_back(reverb);
        }
        else if (sKeyword == "group")
        {
            if (!OneWord(line, szFileName) || !OnlySettings(line, szFileName, {}))
                return false;
            // Groups share the depth limit of categories, but declaring "a/b" does not declare
            // "a". Since a repeat is refused, a group cannot be reopened further down, and its
            // events all follow its single line.
            if (!IsValidPath(line.m_vWords[0], MAX_CATEGORY_DEPTH) || groups.count(line.m_vWords[0]) ||
                read.m_vGroups.size() >= MAX_GROUPS)
            {
                FmodTextFile::ReportLine(szFileName, line, "a group path that is empty in part, named twice or beyond 1024 groups");
                return false;
            }
            sGroup = line.m_vWords[0];
            groups.insert(sGroup);
            read.m_vGroups.push_back(sGroup);
            bInGroup = true;
        }
        else if (sKeyword == "event")
        {
            if (!OneWord(line, szFileName) ||
                !OnlySettings(line, szFileName,
                              {"category", "mode", "length", "loop", "sound", "programmer", "volume", "pitch", "maxplaybacks",
                               "steal", "fadeout", "mindistance", "maxdistance"}))
                return false;
            if (!bInGroup)
            {
                FmodTextFile::ReportLine(szFileName, line, "an event before any group");
                return false;
            }
            SFmodEventDef event;
            // Set before GetPath is used for the duplicate check, so two groups may each have an
            // event of the same name.
            event.m_sGroup = sGroup;
            event.m_sName = line.m_vWords[0];
            if (event.m_sName.find('/') != std::string::npos || !events.insert(event.GetPath()).second ||
                read.m_vEvents.size() >= MAX_EVENTS)
            {
                FmodTextFile::ReportLine(szFileName, line, "an event name with a '/', named twice in its group " + FmodQuote(sGroup) +
                                                           ", or beyond 4096 events");
                return false;
            }
            if (const std::string* pCategory = line.Find("category"))
            {
                const std::string sPath = FmodProjectFile::RelativeToMaster(*pCategory);
                // Both sides are relative to the root, so "master/music" matches the built-in
                // "music" and "master" matches "".
                if (!categories.count(sPath))
                {
                    FmodTextFile::ReportLine(szFileName, line, FmodTextFile::ShowSetting(line, "category") + " is not declared above it");
                    return false;
                }
                // The root is stored by name here, and other paths without the prefix, which are
                // the keys the event system uses for its categories.
                event.m_sCategory = sPath.empty() ? "master" : sPath;
            }
            if (const std::string* pMode = line.Find("mode"))
            {
                // The comparison is exact, so "3D" is refused.
                if (*pMode != "2d" && *pMode != "3d")
                {
                    FmodTextFile::ReportLine(szFileName, line, FmodTextFile::ShowSetting(line, "mode") + " must be 2d or 3d");
                    return false;
                }
                event.m_b3D = *pMode == "3d";
            }
            if (line.Find("length"))
            {
                // Presence is recorded separately, because 0 is an allowed length and so cannot
                // mean that none was given.
                event.m_bHasLength = true;
                if (!FmodTextFile::ReadFloat(line, szFileName, "length", 0.0f, FmodBankFile::MAX_SOUND_SECONDS, event.m_fLength))
                    return false;
            }
            if (const std::string* pSound = line.Find("sound"))
            {
                const size_t iSlash = pSound->find('/');
                // There must be exactly one slash with text on both sides: "guns/shot" passes if
                // the bank guns is declared, while "/shot", "guns/" and "guns/a/b" fail. The npos
                // test comes first because the later ones use iSlash as a position.
                if (iSlash == std::string::npos || iSlash == 0 || iSlash + 1 >= pSound->size() ||
                    !banks.count(FmodBankFile::NameFromFile(pSound->substr(0, iSlash).c_str())) ||
                    pSound->find('/', iSlash + 1) != std::string::npos)
                {
                    FmodTextFile::ReportLine(szFileName, line, FmodTextFile::ShowSetting(line, "sound") +
                                                               " must be <bank>/<sound> with a bank declared above it");
                    return false;
                }
                // The bank is stored in its reduced form, so that it equals the entry in m_vBanks;
                // the sound name stays as written.
                event.m_sBank = FmodBankFile::NameFromFile(pSound->substr(0, iSlash).c_str());
                event.m_sSound = pSound->substr(iSlash + 1);
            }
            int iMaxPlaybacks = event.m_iMaxPlaybacks;
            // Evaluation stops at the first setting that fails, in the order given here and not in
            // that of the line, so one line yields one report.
            if (!FmodTextFile::ReadFlag(line, szFileName, "loop", event.m_bLoop) ||
                !FmodTextFile::ReadFlag(line, szFileName, "programmer", event.m_bProgrammer) ||
                !FmodTextFile::ReadFloat(line, szFileName, "volume", 0.0f, 1.0f, event.m_fVolume) ||
                !FmodTextFile::ReadFloat(line, szFileName, "pitch", -4.0f, 4.0f, event.m_fPitch) ||
                !FmodTextFile::ReadInt(line, szFileName, "maxplaybacks", 1, MAX_PLAYBACKS, iMaxPlaybacks) ||
                !FmodTextFile::ReadFlag(line, szFileName, "steal", event.m_bSteal) ||
                !FmodTextFile::ReadFloat(line, szFileName, "fadeout", 0.0f, 60.0f, event.m_fFadeOut) ||
                !FmodTextFile::ReadFloat(line, szFileName, "mindistance", 0.0f, 1.0e6f, event.m_fMinDistance) ||
                !FmodTextFile::ReadFloat(line, szFileName, "maxdistance", 0.0f, 1.0e6f, event.m_fMaxDistance))
                return false;
            event.m_iMaxPlaybacks = iMaxPlaybacks;
            // Has to come after both the sound and the programmer flag are read. An event with
            // neither is accepted.
            if (event.m_bProgrammer && !event.m_sSound.empty())
            {
                FmodTextFile::ReportLine(szFileName, line, "an event takes a bank sound or a programmer sound, not both");
                return false;
            }
            // Equal distances pass. The test uses the final values, so a line that sets only one
            // of them is still checked against the default of the other.
            if (event.m_fMaxDistance < event.m_fMinDistance)
            {
                FmodTextFile::ReportLine(szFileName, line, FmodTextFile::ShowSetting(line, "maxdistance") + " below " +
                                                           FmodTextFile::ShowSetting(line, "mindistance"));
                return false;
            }
            // The event is moved away and must not be used below this; later parameter lines reach
            // it through back().
            read.m_vEvents.push_back(std::move(event));
        }
        else if (sKeyword == "parameter")
        {
            if (!OneWord(line, szFileName) || !OnlySettings(line, szFileName, {"min", "max", "value", "keyoff"}))
                return false;
            // The group comparison stops a parameter from joining an event of an earlier group:
            // after an event in "a", a line for group "b" makes a parameter fail until "b" has an
            // event.
            if (read.m_vEvents.empty() || read.m_vEvents.back().m_sGroup != sGroup || !bInGroup)
            {
                FmodTextFile::ReportLine(szFileName, line, "a parameter without an event above it");
                return false;
            }
            // The reference stays valid because this branch adds nothing to m_vEvents.
            SFmodEventDef& event = read.m_vEvents.back();
            SFmodParameterDef parameter;
            parameter.m_sName = line.m_vWords[0];
            // A plain scan is enough, as an event has at most 16 parameters. The same name may
            // appear again on another event.
            for (const SFmodParameterDef& other : event.m_vParameters)
            {
                if (other.m_sName == parameter.m_sName)
                {
                    FmodTextFile::ReportLine(szFileName, line, "a parameter named twice in its event " + FmodQuote(event.GetPath()));
                    return false;
                }
            }
            if (event.m_vParameters.size() >= MAX_PARAMETERS)
            {
                FmodTextFile::ReportLine(szFileName, line, "more than 16 parameters on the event " + FmodQuote(event.GetPath()));
                return false;
            }
            if (!FmodTextFile::ReadFloat(line, szFileName, "min", -1.0e6f, 1.0e6f, parameter.m_fMin) ||
                !FmodTextFile::ReadFloat(line, szFileName, "max", -1.0e6f, 1.0e6f, parameter.m_fMax) ||
                !FmodTextFile::ReadFloat(line, szFileName, "value", -1.0e6f, 1.0e6f, parameter.m_fValue) ||
                !FmodTextFile::ReadFlag(line, szFileName, "keyoff", parameter.m_bKeyOff))
                return false;
            // Written as a negation so that equal bounds fail, and a NaN bound too. The value may
            // lie on either end: with min 0 and max 1, both 0 and 1 pass but 1.5 does not.
            if (!(parameter.m_fMin < parameter.m_fMax) || parameter.m_fValue < parameter.m_fMin || parameter.m_fValue > parameter.m_fMax)
            {
                FmodTextFile::ReportLine(szFileName, line, "a parameter needs min < max and its value between them, not " +
                                                           FmodTextFile::ShowSetting(line, "min") + " " +
                                                           FmodTextFile::ShowSetting(line, "max") + " " +
                                                           FmodTextFile::ShowSetting(line, "value"));
                return false;
            }
            event.m_vParameters.push_back(parameter);
        }
        else
        {
            // Unknown keywords are not skipped, so a misspelt one fails the load instead of
            // quietly losing its line.
            FmodTextFile::ReportLine(szFileName, line, "a line a project file does not have");
            return false;
        }
    }
    // The one place where the caller's project receives data, reached only after the last line
    // passed.
    project = std::move(read);
    return true;
}
} // namespace FmodProjectFile
