// The kill cameras: short scripted sequences (slow motion, camera moves, HUD fades,
// post-processing) played when a player shoots a plane down, and how often each player's
// setting plays them. The global game data holds one; it is filled from the game-data file.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CIStream;
class COStream;

class TiXmlElement;

struct SKillCamEvent
{
    static constexpr int SIZE = 56;
    uint8_t m_aBytes[SIZE] = {}; // type, start, change time and the parameters of the type, as stored
};

// The step kinds of a kill camera.
enum EKillCamStep : int32_t
{
    EKCS_TIME_CHANGE = 0, // TimeChangeEvent: time_multiplier
    EKCS_SHAKE = 1,       // ShakeEvent: intensity, period_param
    EKCS_CHANGE_FOV = 2,  // ChangeFovEvent: fov (degrees)
    EKCS_FADE_HUD = 3,    // FadeHUDEvent: visible
    EKCS_POSTPROCESS = 4, // PostprocessEvent: visible
    EKCS_ROLL = 5,        // RollEvent: roll (degrees)
    EKCS_CHANGE_CAMERA = 6, // ChangeCameraEvent: the camera's parameter block
    EKCS_COUNT = 7,
};

// The parameter block of a change-camera step (bytes 12 to 55): distance, field of view
// (degrees), roll, real time (a byte at 24), camera type (at 28) and six values of the camera.
struct SKillCamCameraParams
{
    float m_fDistance = 0.0f;
    float m_fFov = 0.0f;
    float m_fRoll = 0.0f;
    bool m_bUseRealTime = false;
    int32_t m_iCameraType = 0;
    float m_afValues[6] = {};
};

// A step decoded from its 56 bytes (little-endian fields at the offsets above).
struct SKillCamStep
{
    int32_t m_iType = 0;
    float m_fStart = 0.0f;      // s after the effect's start
    float m_fChangeTime = 0.0f; // s
    // Types 0, 1, 2, 5: the first value; type 1: intensity, period; types 3, 4: visible.
    float m_afValues[2] = {};
    bool m_bVisible = false;
    SKillCamCameraParams m_Camera; // type 6

    static SKillCamStep Decode(const SKillCamEvent& event);
    SKillCamEvent Encode() const;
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

    // Replaces the kill cameras, play ranges, heights and flag with the file's; false (reported)
    // when the data is short or a count is out of range, the record then unchanged.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    // The readable source (root "KillCamConfig"): "KillCameraPlay" with "Off", "Rare", "Medium",
    // "Often" ranges (min_kills_to_play, max_kills_to_play) and the "KillCamera" records with
    // their steps ("TimeChangeEvent" .. "ChangeCameraEvent", the camera's values in a child
    // named after the camera: "zoom", "inverted_target", "fly_by", "observe_plane"). Replaces
    // the kill cameras and ranges; false (reported) for a file that cannot be read, a wrong
    // root or more records or steps than MAX_COUNT, the data then unchanged.
    static constexpr const char* XML_FILE_NAME = "XML\\GlobalSettings\\KillCamConfig.xml";
    static constexpr size_t MAX_XML_SIZE = 256 * 1024;
    bool LoadXml(const char* szFile = XML_FILE_NAME);
    bool ReadXmlElement(const TiXmlElement* pRoot);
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
