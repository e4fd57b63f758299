// The waves of enemy aircraft of the survival quick play, one list per quick-play scene 30..38,
// each wave {index, aircraft, how many}. Loaded from the game-data file; its XML source
// "XML/QuickPlaySurvivalWaves.xml" is read on first use only when the file's block was never
// read.
#pragma once

#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CIStream;
class COStream;
class TiXmlElement;

struct SSurvivalWave
{
    int32_t m_iIndex = -1;
    int32_t m_iPlaneType = -1;
    int32_t m_iPlaneCount = -1;
};

class CSurvivalData
{
public:
    static constexpr const char* XML_FILE_NAME = "XML/QuickPlaySurvivalWaves.xml";
    static constexpr int32_t LISTS_COUNT = SCENE_LAST_QUICK_PLAY - SCENE_FIRST_QUICK_PLAY + 1;
    // waves in one list: far above any game mode, so a larger count can only be damage
    static constexpr int32_t MAX_WAVES = 1024;

    CSurvivalData();
    virtual ~CSurvivalData() = default;

    // Reads the waves count and the nine counted lists (appended) and marks the data loaded;
    // false (reported) when the data is short or a count is out of range, the lists then
    // unchanged. A wave whose aircraft is none of the game's table or whose count is negative
    // is kept (it places no plane when it comes) and said in the run log as bad input.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    void WriteBinary(COStream& stream) const;

    // The waves per scene; read from the XML source while it is -1 (0 when that fails).
    int32_t GetSurvivalWavesCount();
    void InitializeSurvivalMissionData();
    // The same of the XML source: a wave that is missing, names no aircraft of the table or a
    // negative count is bad input at its element.
    void ReadXml(const TiXmlElement* pRoot);
    // The list of a quick-play scene; a scene outside 30..38 is reported and gets null.
    CVectorSimple<SSurvivalWave>* GetSurvivalMissionData(int32_t iScene);
    bool IsLoaded() const { return m_bLoaded; }

    bool m_bLoaded = false;
    int32_t m_iWavesCount = -1;
    // each starts with room for 5 waves and grows by half
    CVectorSimple<SSurvivalWave> m_aLists[LISTS_COUNT] = {{5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f},
                                                          {5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f}};
};
