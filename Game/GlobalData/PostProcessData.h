// The post-processing settings of one scene for seven situations (kill camera, cinematic,
// death, pause, player hit, sun glare, ace mode), each a 96-byte block of depth of field, tone
// mapping and glow values kept as the game-data file stores them. The global game data holds
// one per scene 0..38, filled from the game-data file.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"

#include <cstddef>
#include <cstdint>

class CIStream;
class TiXmlElement;
class COStream;

// Field offsets inside a stored 96-byte block (the game-data file's layout): reals and whole
// numbers of 4 bytes, flags of 1, the tint as blue, green, red bytes.
namespace PostProcessBlockLayout
{
enum EOffset : size_t
{
    CHANGE_TIME = 0,
    MIN_CHANGE_BACK_TIME = 4,
    MAX_CHANGE_BACK_TIME = 8,
    START = 12,
    FOV_MULTIPLIER = 16,
    FRUSTUM_DISTANCE = 20,
    PRIORITY = 24,
    ALLOW_LERP = 28,
    DOF_BLUR_RADIUS = 32,
    DOF_FOCUS_DEPTH = 36,
    DOF_ENABLED = 40,
    DOF_ADDITIVE = 41,
    TONE_SATURATION = 44,
    TONE_CONTRAST = 48,
    TONE_BRIGHTNESS = 52,
    TONE_TYPE = 56,
    TONE_TINT = 60,
    TONE_TINT_BLUE = 60,
    TONE_TINT_GREEN = 61,
    TONE_TINT_RED = 62,
    TONE_MOTION_BLUR = 64,
    TONE_ENABLED = 68,
    TONE_ADDITIVE = 69,
    GLOW_BLUR_PASSES = 72,
    GLOW_BIAS = 76,
    GLOW_EXPONENT = 80,
    GLOW_SCALE = 84,
    GLOW_MODE = 88,
    GLOW_ENABLED = 92,
    GLOW_ADDITIVE = 93,
};
} // namespace PostProcessBlockLayout

class CPostProcessData
{
public:
    static constexpr size_t IMAGE_SIZE = 672;
    static constexpr size_t BLOCK_SIZE = 96;
    static constexpr int BLOCKS_COUNT = 7;
    static constexpr int ACE_MODE_BLOCK = 6;
    static constexpr size_t FOV_MULTIPLIER_OFFSET = PostProcessBlockLayout::FOV_MULTIPLIER;
    static constexpr size_t FRUSTUM_DISTANCE_OFFSET = PostProcessBlockLayout::FRUSTUM_DISTANCE;
    static constexpr size_t DOF_ENABLED_OFFSET = PostProcessBlockLayout::DOF_ENABLED;

    CPostProcessData();
    virtual ~CPostProcessData() = default;

    // Reads the seven blocks and marks the record loaded; with display quality level 2 (Config.xml)
    // the ace-mode block's depth of field is switched on. False (reported) when the data ends
    // first, the record then unchanged.
    bool ReadBinary(CIStream& stream, int32_t iQualityLevel, const char* szSource = GAME_DATA_FILE_NAME);
    void WriteBinary(COStream& stream) const;
    // The settings when nothing loaded the record (the game-data file or a scene's file).
    static constexpr const char* DEFAULTS_FILE = "XML\\GlobalSettings\\PostProcessSettings.xml";

    // A settings file (XML root "PostProcessSettings") through the file layer: the seven blocks
    // from their elements, each value missing or not a number taking its default, tint values
    // held within 0 to 255; the cinematic block's depth of field is off, and with display
    // quality level 2 the ace-mode block's is on. False (reported) when the file cannot be read,
    // the record then unchanged and not loaded. The first form takes the quality from Config.xml.
    bool LoadData(const char* szFileName);
    bool LoadData(const char* szFileName, int32_t iQualityLevel);
    // The blocks from the settings' root element (null: every block missing).
    void ReadXml(const TiXmlElement* pRoot, int32_t iQualityLevel);
    // When nothing loaded the record: the defaults file, then the tone offsets added to every
    // block whose tone mapping is not additive.
    void LoadDefaults(int32_t iQualityLevel, float fSaturationOffset, float fContrastOffset, float fBrightnessOffset);

    bool IsLoaded() const { return m_bLoaded; }
    const uint8_t* GetBlock(int iBlock) const { return m_aBlocks + static_cast<size_t>(iBlock) * BLOCK_SIZE; }

    uint8_t m_aBlocks[IMAGE_SIZE] = {};
    bool m_bLoaded = false;
};
