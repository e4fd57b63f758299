// The kill cameras: short scripted sequences (slow motion, camera moves, HUD fades,
// post-processing) played when a player shoots a plane down, and how often each player's
// setting plays them. The global game data holds one; it is filled from the game-data file.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CIStream;
class COStream;

struct SKillCamEvent
{
    static constexpr int SIZE = 56;
    uint8_t m_aBytes[SIZE] = {}; // type, start, change time and the parameters of the type, as stored
};

struct SKillCamSetting
{
    float m_fTotalTime = 0.0f;
    float m_fCameraSwitchBackTime = 0.0f;
    float m_fMaxDistance = 0.0f;
    float m_fMinDistance = 0.0f;
    float m_fKillTime = 0.0f;
    uint8_t m_auBulletFlags[2] = {};
    CVectorSimple<SKillCamEvent> m_Events{5, 1.5f};
};

class CKillCamData
{
public:
    static constexpr int32_t RANGES_COUNT = 4;
    // kill cameras and events in one list: far above the game's, so more can only be damage
    static constexpr int32_t MAX_COUNT = 4096;

    CKillCamData() = default;
    virtual ~CKillCamData() = default;

    // Appends the file's kill cameras and takes its play ranges, heights and flag; false
    // (reported) when the data is short or a count is out of range, the record then unchanged.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    void WriteBinary(COStream& stream) const;

    // The kill camera at the index (null, reported, outside the list).
    SKillCamSetting* GetSetting(int32_t iIndex);
    int32_t GetKillCameraCount() const { return m_Settings.GetCount(); }
    // Kills until the next kill camera for a player whose kill-camera frequency setting is
    // iFrequency (0 off, 1 rare, 2 medium, 3 often): 0 when off, outside 1 to 3 or when the
    // range's max is 0 or below; the range's min when its max lies below it; else uniform in
    // [min, max] by the game's generator.
    int32_t GetRandomKillCam(int32_t iFrequency) const;
    int32_t GetMinHeightOverTerrain(bool bCoop) const { return bCoop ? m_iMinHeightCoop : m_iMinHeightSingle; }

    CVectorSimple<SKillCamSetting> m_Settings{5, 1.5f};
    int32_t m_aiPlayRanges[RANGES_COUNT][2] = {}; // {min, max} kills per frequency setting
    int32_t m_iMinHeightSingle = 100;
    int32_t m_iMinHeightCoop = 100;
    bool m_bLoaded = false;
};
