// The post-processing settings read from XML (root "PostProcessSettings"): a scene's own file,
// and the defaults for a scene the game-data file left unloaded.
#include "Game/GlobalData/PostProcessData.h"

#include "Game/GlobalData/BlockFields.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// The situations' elements, in block order.
const char* const BLOCK_NAMES[CPostProcessData::BLOCKS_COUNT] = {"KillCam", "Cinematic", "Death",   "Pause",
                                                                 "PlayerHit", "SunGlare", "AceMode"};
constexpr int CINEMATIC_BLOCK = 1;
constexpr int32_t XML_HIGH_QUALITY_LEVEL = 2;
// The largest settings file read (bytes).
constexpr size_t MAX_SETTINGS_FILE_SIZE = 256 * 1024;
// A "type" or "mode" text compared: its first 30 characters.
constexpr size_t MODE_TEXT_LENGTH = 30;

// The stored blocks' field offsets.
using namespace PostProcessBlockLayout;

// A real read from the child (or the block itself) with its default.
float ReadFloat(const TiXmlNode* pParent, const char* szChild, const char* szAttribute, float fDefault)
{
    float fValue = fDefault;
    ReadXmlFloatAttribute(pParent, szChild, szAttribute, fValue, fDefault);
    return fValue;
}

uint8_t ReadFlag(const TiXmlNode* pParent, const char* szChild, const char* szAttribute, bool bDefault)
{
    return GetXmlFlagAttribute(GetXmlChild(pParent, szChild), szAttribute, bDefault) ? 1 : 0;
}

// A real truncated to an integer; values outside the integers give the default.
int32_t Truncate(float fValue, int32_t iDefault)
{
    // Converting a float that an int32 cannot hold is undefined, so such values are turned away
    // first. The upper test is >= because 2^31 itself is already one too large, while -2^31 still
    // fits. 9.7 gives 9 and -1.5 gives -1.
    if (!std::isfinite(fValue) || fValue >= 2147483648.0f || fValue < -2147483648.0f)
        return iDefault;
    return static_cast<int32_t>(fValue);
}

// A tint component: a real 0 to 255, truncated; values outside are held at the nearer end.
uint8_t ReadTint(const TiXmlNode* pParent, const char* szChild, const char* szAttribute, float fDefault)
{
    const float fValue = ReadFloat(pParent, szChild, szAttribute, fDefault);
    // Written as a negation so that a NaN also ends at 0. 253.9 is stored as 253, 300 as 255 and
    // -4 as 0.
    if (!(fValue > 0.0f))
        return 0;
    if (fValue >= 255.0f)
        return 255;
    return static_cast<uint8_t>(fValue);
}

// The first 30 characters of a text attribute of the child; empty when missing.
std::string ReadModeText(const TiXmlNode* pParent, const char* szChild, const char* szAttribute)
{
    const char* szText = GetXmlTextAttribute(GetXmlChild(pParent, szChild), szAttribute);
    std::string sText(szText ? szText : "");
    if (sText.size() > MODE_TEXT_LENGTH)
        sText.resize(MODE_TEXT_LENGTH);
    return sText;
}

// Fills one 96-byte block from the child of pRoot named szName. Bytes it does not reach keep their
// earlier content, such as the byte after the tint or the details of an absent section. The result
// therefore depends on what the block held before, for instance the constructor's values.
void ReadBlock(const TiXmlElement* pRoot, const char* szName, uint8_t* pBlock)
{
    const TiXmlElement* pElement = GetXmlChild(pRoot, szName);
    // A missing situation clears only its start, its change time and the three enabled flags;
    // priority, the lerp flag and the rest stay as they were.
    if (!pElement)
    {
        PutBlockFloat(pBlock, CHANGE_TIME, 0.0f);
        PutBlockFloat(pBlock, START, 0.0f);
        pBlock[DOF_ENABLED] = 0;
        pBlock[TONE_ENABLED] = 0;
        pBlock[GLOW_ENABLED] = 0;
        return;
    }
    PutBlockFloat(pBlock, START, ReadFloat(pRoot, szName, "start", 0.0f));
    const float fChangeTime = ReadFloat(pRoot, szName, "change_time", 0.0f);
    PutBlockFloat(pBlock, CHANGE_TIME, fChangeTime);
    // Both change-back times fall back on the change time, so that one has to be read first:
    // change_time 2 with neither of the other attributes gives 2 for all three.
    PutBlockFloat(pBlock, MIN_CHANGE_BACK_TIME, ReadFloat(pRoot, szName, "min_change_back_time", fChangeTime));
    PutBlockFloat(pBlock, MAX_CHANGE_BACK_TIME, ReadFloat(pRoot, szName, "max_change_back_time", fChangeTime));
    PutBlockFloat(pBlock, FRUSTUM_DISTANCE, ReadFloat(pRoot, szName, "frustum_distance", 100.0f));
    PutBlockFloat(pBlock, FOV_MULTIPLIER, ReadFloat(pRoot, szName, "fov_multiplier", 1.0f));
    pBlock[ALLOW_LERP] = ReadFlag(pRoot, szName, "allow_lerp", true);
    // The priority is read as a real, so 3.8 becomes 3; a value no int32 can hold becomes 0.
    PutBlockInt(pBlock, PRIORITY, Truncate(ReadFloat(pRoot, szName, "priority", 0.0f), 0));

    // A section that is present has its fields written, with defaults for absent attributes;
    // without the section only its enabled flag is cleared. Presence alone does not switch it on,
    // since the enabled attribute defaults to false. Glow and DOF below follow the same rule.
    if (GetXmlChild(pElement, "ToneMapping"))
    {
        const char* szTone = "ToneMapping";
        pBlock[TONE_ENABLED] = ReadFlag(pElement, szTone, "enabled", false);
        PutBlockFloat(pBlock, TONE_SATURATION, ReadFloat(pElement, szTone, "saturation", 0.5f));
        PutBlockFloat(pBlock, TONE_CONTRAST, ReadFloat(pElement, szTone, "contrast", 2.0f));
        PutBlockFloat(pBlock, TONE_BRIGHTNESS, ReadFloat(pElement, szTone, "brightness", 0.2f));
        PutBlockFloat(pBlock, TONE_MOTION_BLUR, ReadFloat(pElement, szTone, "motion_blur_feedback", 0.0f));
        pBlock[TONE_ADDITIVE] = ReadFlag(pElement, szTone, "additive", false);
        // The attributes run red, green, blue, while the block stores blue first (60), then green
        // (61) and red (62).
        pBlock[TONE_TINT_RED] = ReadTint(pElement, szTone, "tint_R", 253.0f);
        pBlock[TONE_TINT_GREEN] = ReadTint(pElement, szTone, "tint_G", 220.0f);
        pBlock[TONE_TINT_BLUE] = ReadTint(pElement, szTone, "tint_B", 215.0f);
        const std::string sType = ReadModeText(pElement, szTone, "type");
        // The comparison is exact, capitals included; any other text, or none, gives type 0.
        PutBlockInt(pBlock, TONE_TYPE, sType == "SCALE" ? 1 : sType == "SCALE_MAP" ? 2 : sType == "GRADING" ? 3 : 0);
    }
    else
        pBlock[TONE_ENABLED] = 0;

    if (GetXmlChild(pElement, "Glow"))
    {
        const char* szGlow = "Glow";
        pBlock[GLOW_ENABLED] = ReadFlag(pElement, szGlow, "enabled", false);
        PutBlockFloat(pBlock, GLOW_SCALE, ReadFloat(pElement, szGlow, "scale", 1.0f));
        PutBlockFloat(pBlock, GLOW_BIAS, ReadFloat(pElement, szGlow, "bias", -0.2f));
        PutBlockFloat(pBlock, GLOW_EXPONENT, ReadFloat(pElement, szGlow, "exponent", 1.0f));
        pBlock[GLOW_ADDITIVE] = ReadFlag(pElement, szGlow, "additive", false);
        PutBlockInt(pBlock, GLOW_BLUR_PASSES, Truncate(ReadFloat(pElement, szGlow, "blur_passes", 10.0f), 10));
        PutBlockInt(pBlock, GLOW_MODE, ReadModeText(pElement, szGlow, "mode") == "GLOW_DOWNSCALE_4X" ? 1 : 0);
    }
    else
        pBlock[GLOW_ENABLED] = 0;

    if (GetXmlChild(pElement, "DOF"))
    {
        PutBlockFloat(pBlock, DOF_FOCUS_DEPTH, ReadFloat(pElement, "DOF", "focus_depth", 100.0f));
        PutBlockFloat(pBlock, DOF_BLUR_RADIUS, ReadFloat(pElement, "DOF", "blur_radius", 2.0f));
        pBlock[DOF_ENABLED] = ReadFlag(pElement, "DOF", "enabled", false);
        pBlock[DOF_ADDITIVE] = ReadFlag(pElement, "DOF", "additive", false);
    }
    else
        pBlock[DOF_ENABLED] = 0;
}
} // namespace

bool CPostProcessData::LoadData(const char* szFileName)
{
    const CConfigData* pConfig = GetConfigData();
    // Without configuration data the quality counts as 0, which leaves the ace-mode depth of field
    // to the settings file.
    return LoadData(szFileName, pConfig ? pConfig->GetQualityLevel() : 0);
}

bool CPostProcessData::LoadData(const char* szFileName, int32_t iQualityLevel)
{
    if (!szFileName || !*szFileName)
        return false;
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(szFileName, document, MAX_SETTINGS_FILE_SIZE))
    {
        ORVEX_REPORT("CPostProcessData::LoadData", "CPostProcessData::LoadData() - error loading XML config %s; using default values.\n",
                     szFileName);
        return false;
    }
    // If the document loads but has no such root, ReadXml gets null: the blocks are then treated
    // as missing and the record still counts as loaded.
    ReadXml(GetXmlChild(&document, "PostProcessSettings"), iQualityLevel);
    return true;
}

void CPostProcessData::ReadXml(const TiXmlElement* pRoot, int32_t iQualityLevel)
{
    for (int i = 0; i < BLOCKS_COUNT; ++i)
    {
        ReadBlock(pRoot, BLOCK_NAMES[i], m_aBlocks + static_cast<size_t>(i) * BLOCK_SIZE);
        // Both depth-of-field overrides, this one and the ace-mode one below, have to follow
        // ReadBlock, which writes the same flag from the file.
        if (i == CINEMATIC_BLOCK)
            m_aBlocks[CINEMATIC_BLOCK * BLOCK_SIZE + DOF_ENABLED_OFFSET] = 0;
    }
    if (iQualityLevel == XML_HIGH_QUALITY_LEVEL)
        m_aBlocks[ACE_MODE_BLOCK * BLOCK_SIZE + DOF_ENABLED_OFFSET] = 1;
    m_bLoaded = true;
}

void CPostProcessData::LoadDefaults(int32_t iQualityLevel, float fSaturationOffset, float fContrastOffset,
                                    float fBrightnessOffset)
{
    // A loaded record keeps its own tone values. The test also stops a second call from adding the
    // offsets again to a record the defaults file has filled.
    if (m_bLoaded)
        return;
    LoadData(DEFAULTS_FILE, iQualityLevel);
    for (int i = 0; i < BLOCKS_COUNT; ++i)
    {
        uint8_t* pBlock = m_aBlocks + static_cast<size_t>(i) * BLOCK_SIZE;
        // Additive tone values are left alone. The enabled flag plays no part here, so a block
        // with tone mapping off is shifted too. A saturation of 0.5 with an offset of 0.1 becomes
        // 0.6.
        if (pBlock[TONE_ADDITIVE])
            continue;
        PutBlockFloat(pBlock, TONE_SATURATION, GetBlockFloat(pBlock, TONE_SATURATION) + fSaturationOffset);
        PutBlockFloat(pBlock, TONE_CONTRAST, GetBlockFloat(pBlock, TONE_CONTRAST) + fContrastOffset);
        PutBlockFloat(pBlock, TONE_BRIGHTNESS, GetBlockFloat(pBlock, TONE_BRIGHTNESS) + fBrightnessOffset);
    }
}
