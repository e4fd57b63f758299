// Event project files (.fev) of the stand-in: a text file (see FmodTextFile.h) declaring the
// banks, categories, reverb presets, event groups and events of a project.
//
//   SKARROW-SOUND-PROJECT 1
//   project Vorenna
//   bank sound_bank                               read from <project folder>/sound_bank.fsb
//   category "sound effects/planes" volume=0.9    a path under "master"; parents are made
//   reverb reverb1 decay=1.5 room=-1000 diffusion=1
//   group "bullet hits"                           events below belong to it (a path)
//   event "small, wall" mode=3d sound=sound_bank/hit_01 category="sound effects" maxplaybacks=8
//   event engine mode=3d loop=1 length=2 category="sound effects/planes" fadeout=0.5
//   parameter throttle min=0 max=1 value=0        a parameter of the event above
//   parameter "collision progress" keyoff=1       keyOff ends the event's loop
//   event voice programmer=1 category=voices      its sound comes from the program
//
// An event plays for its length (seconds at normal speed): the length given, else its bank
// sound's length, else (programmer sounds) the length of the sound the program hands over. A
// loop plays until it is stopped or keyed off. The categories "master" and "music" always
// exist. Names are unique where they are looked up by name.
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <cstddef>
#include <string>
#include <vector>

struct SFmodParameterDef
{
    std::string m_sName;
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    float m_fValue = 0.0f;  // at the start of each instance
    bool m_bKeyOff = false; // has a sustain point that keyOff releases
};

struct SFmodEventDef
{
    std::string m_sGroup;            // group path
    std::string m_sName;             // within the group
    std::string m_sCategory = "master";
    bool m_b3D = false;
    bool m_bLoop = false;
    bool m_bProgrammer = false;
    bool m_bHasLength = false;
    float m_fLength = 0.0f;          // s
    std::string m_sBank;             // with m_sSound: the bank sound it plays; empty when none
    std::string m_sSound;
    float m_fVolume = 1.0f;          // 0 to 1
    float m_fPitch = 0.0f;           // octaves
    int m_iMaxPlaybacks = 4;         // instances at once
    bool m_bSteal = true;            // a new instance takes over the oldest; else it is refused
    float m_fFadeOut = 0.0f;         // s, of a stop that is not immediate
    float m_fMinDistance = 1.0f;     // m, full volume inside
    float m_fMaxDistance = 10000.0f; // m, no further attenuation beyond
    std::vector<SFmodParameterDef> m_vParameters;

    std::string GetPath() const { return m_sGroup + "/" + m_sName; }
};

struct SFmodCategoryDef
{
    std::string m_sPath;
    float m_fVolume = 1.0f;
    float m_fPitch = 0.0f; // octaves
};

struct SFmodReverbDef
{
    std::string m_sName;
    FMOD_REVERB_PROPERTIES m_Properties{1.49f, -1000.0f, 1.0f};
};

struct SFmodProjectData
{
    std::string m_sName;
    std::vector<std::string> m_vBanks;  // bank names, lower case
    std::vector<SFmodCategoryDef> m_vCategories;
    std::vector<SFmodReverbDef> m_vReverbs;
    std::vector<std::string> m_vGroups;
    std::vector<SFmodEventDef> m_vEvents;
};

namespace FmodProjectFile
{
constexpr const char* MAGIC = "SKARROW-SOUND-PROJECT";
constexpr int VERSION = 1;
constexpr size_t MAX_FILE_BYTES = 1024 * 1024;
constexpr size_t MAX_EVENTS = 4096;
constexpr size_t MAX_GROUPS = 1024;
constexpr size_t MAX_CATEGORIES = 256;
constexpr size_t MAX_CATEGORY_DEPTH = 8;
constexpr size_t MAX_REVERBS = 64;
constexpr size_t MAX_BANKS = 64;
constexpr size_t MAX_PARAMETERS = 16;
constexpr int MAX_PLAYBACKS = 64;

// Parses a whole file; false (reported, naming the file and line) on the first fault.
bool Parse(const std::string& sBytes, const char* szFileName, SFmodProjectData& project);
// A category path relative to the master category: "master" is "", and every leading
// "master/" goes ("master/master/x" is "x"), so that the same category always has the same
// path however it is written.
std::string RelativeToMaster(const std::string& sPath);
// True for a category path of non-empty components separated by '/'.
bool IsValidPath(const std::string& sPath, size_t uMaxDepth);
} // namespace FmodProjectFile
