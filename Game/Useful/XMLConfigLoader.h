// The game's XML reading that remains beside the binary game-data file: the attribute readers
// the configuration readers share, a movie's subtitle list, the debug menu's level list, and one
// LoadXMLConfig per game-data record, which only reports, since those records come from the
// game-data file. Every document is read through the file layer and the one XML loader.
// Free functions without state; any thread.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class TiXmlElement;
class TiXmlNode;
struct SBasePlaneConfig;
struct SBaseTurretConfig;
struct SPilotSkillDesc;
struct SSceneConfig;
struct STerrainDesc;
class ParticlesVector;

// One line of a movie's subtitles: the localisation key of its text and when it shows.
struct SSubtitle
{
    OrvexString m_sId;
    float m_fBegin = 0.0f; // s from the movie's start
    float m_fEnd = 0.0f;   // s
};

// A level of the debug menu: the name it shows and the scene file it loads.
struct SDebugMenuLevel
{
    OrvexString m_sName;
    OrvexString m_sFileName;
};

// The debug menu's level list and whether it was read.
struct SDebugMenuData
{
    bool m_bLoaded = false;
    CVectorSimple<SDebugMenuLevel> m_Levels{5, 1.5f};
};

namespace CXMLConfigLoader
{
// The subtitle lists' folder.
constexpr const char* SUBTITLES_FOLDER = "XML/Subtitles/";
// The largest subtitle list or level list read (bytes).
constexpr size_t MAX_LIST_FILE_SIZE = 1024 * 1024;
// The longest subtitle id taken (bytes): a localisation key. A longer one would be laid out as
// the entry's text itself when the tables lack it.
constexpr size_t MAX_SUBTITLE_ID_LENGTH = 256;

// Consecutive children named szName (children 0, 1, ... until one is missing).
int CountChildElements(const TiXmlNode* pNode, const char* szName);
// bOut = the attribute is "true", "yes" or "1" (any case). A missing attribute gives bDefault
// and false; a missing child gives bDefault and true; otherwise false.
bool ReadBoolAttribute(const TiXmlNode* pNode, const char* szChild, const char* szAttribute, bool& bOut,
                       bool bDefault, int iIndex = 0);
// sOut = prefix + the attribute's text, and false; a missing child or attribute leaves sOut
// unchanged and returns true.
bool ReadStringAttribute(const TiXmlNode* pNode, const char* szChild, const char* szAttribute, OrvexString& sOut,
                         const char* szPrefix = nullptr, int iIndex = 0);
// "x", "y", "z" of the element (0 for a missing one; all 0 without an element).
void ReadVectorAttributes(const TiXmlElement* pElement, float* pOut);
// "x", "y", "z" of the child, 0 when missing; true when the child or any of them was missing.
bool ReadChildVectorAttributes(const TiXmlNode* pNode, const char* szChild, float* pOut, int iIndex = 0);

// Appends the subtitles of a movie ("XML/Subtitles/" + its name with '/' separators); a
// missing list adds nothing. A subtitle without a begin or an end (or with one beyond a float's
// range), or with an id longer than MAX_SUBTITLE_ID_LENGTH, is skipped and reported.
// Always true.
bool LoadXMLMovieSubtitles(const char* szMovieFileName, CVectorSimple<SSubtitle>& subtitles);
// Appends the levels of the debug menu's list; false (list untouched) when the file cannot be
// read or parsed.
bool LoadXMLConfig(const char* szFileName, SDebugMenuData& data);

// The records that come from the game-data file: each reports and returns false, the record
// untouched.
bool LoadXMLConfig(const char* szFileName, SPilotSkillDesc& desc);
bool LoadXMLConfig(const char* szFileName, SPilotSkillDesc* pDescs);
bool LoadXMLConfig(const char* szFileName, ParticlesVector& particles);
bool LoadXMLConfig(const char* szFileName, CVectorSimple<OrvexString>& terrainPrefabs);
bool LoadXMLConfig(const char* szFileName, SSceneConfig& config);
bool LoadXMLConfig(const char* szFileName, SBaseTurretConfig& config);
bool LoadXMLConfig(const char* szFileName, STerrainDesc& desc);
bool LoadXMLConfig(const char* szFileName, SBasePlaneConfig& config);
} // namespace CXMLConfigLoader
