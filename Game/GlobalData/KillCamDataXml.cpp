// The kill cameras read from their readable source, and a step's 56 bytes decoded and encoded.
#include "Game/GlobalData/KillCamData.h"

#include "Game/GlobalData/BlockFields.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

namespace
{
// Turns a kill-camera XML tree into the packed records the game keeps, and converts a single step
// between named fields and its stored bytes. LoadXml parses the file and hands its root to
// ReadXmlElement, which gathers everything in a temporary CKillCamData and copies it over this
// object once the whole tree is accepted. Each step element goes through ReadKillCamStep and then
// Encode, so the event lists hold bytes, not decoded steps. The name tables are indexed by step
// type, by camera type minus one and by frequency setting, so their order must follow those
// numbers.
const char* const KILL_CAM_STEP_NAMES[EKCS_COUNT] = {"TimeChangeEvent", "ShakeEvent",       "ChangeFovEvent",
                                                      "FadeHUDEvent",    "PostprocessEvent", "RollEvent",
                                                      "ChangeCameraEvent"};
// The cameras' groups and their values, in the order of the parameter block.
struct SKillCamCameraKeys
{
    const char* m_szGroup;
    // The position of a key is its slot in m_afValues, and so its place in the stored bytes:
    // "look_at_param" at index 2 ends up at byte 40 (32 + 4 * 2). A null marks a slot the camera
    // does not use, which stays 0.
    const char* m_aszValues[6];
};
// The same key may sit in different slots: "vertical_move_time" is slot 2 for "zoom" but slot 0
// for "fly_by". Reordering keys or groups changes what the stored values mean.
const SKillCamCameraKeys KILL_CAM_CAMERA_KEYS[] = {
    {"zoom", {"finish_move_speed_min", "finish_move_speed_max", "vertical_move_time", "dir_angle_multiplier", nullptr, nullptr}},
    {"inverted_target", {"min_angle", "max_angle", "look_at_param", nullptr, nullptr, nullptr}},
    {"fly_by", {"vertical_move_time", "dir_angle_multiplier", "move_between_planes_time", "max_vertical_deviation", nullptr, nullptr}},
    {"observe_plane",
     {"min_angle_horizontal", "max_angle_horizontal", "min_angle_vertical", "max_angle_vertical", "start_move_in_frame",
      "move_time"}},
};
const char* const KILL_CAM_RANGE_NAMES[CKillCamData::RANGES_COUNT] = {"Off", "Rare", "Medium", "Often"};

// Reads just the attributes the type uses and leaves the other fields at their zero defaults.
// iType must be an index into KILL_CAM_STEP_NAMES, since any number without a case of its own is
// read as a change-camera step.
SKillCamStep ReadKillCamStep(const TiXmlElement* pStep, int32_t iType)
{
    SKillCamStep step;
    step.m_iType = iType;
    step.m_fStart = GetXmlFloatAttribute(pStep, "start", 0.0f);
    step.m_fChangeTime = GetXmlFloatAttribute(pStep, "change_time", 0.0f);
    switch (iType)
    {
    case EKCS_TIME_CHANGE:
        step.m_afValues[0] = GetXmlFloatAttribute(pStep, "time_multiplier", 1.0f);
        break;
    case EKCS_SHAKE:
        step.m_afValues[0] = GetXmlFloatAttribute(pStep, "intensity", 0.0f);
        step.m_afValues[1] = GetXmlFloatAttribute(pStep, "period_param", 1.0f);
        break;
    case EKCS_CHANGE_FOV:
        step.m_afValues[0] = GetXmlFloatAttribute(pStep, "fov", 0.0f);
        break;
    case EKCS_FADE_HUD:
    case EKCS_POSTPROCESS:
        step.m_bVisible = GetXmlFlagAttribute(pStep, "visible", false);
        break;
    case EKCS_ROLL:
        step.m_afValues[0] = GetXmlFloatAttribute(pStep, "roll", 0.0f);
        break;
    default:
    {
        SKillCamCameraParams& camera = step.m_Camera;
        camera.m_fDistance = GetXmlFloatAttribute(pStep, "distance", 0.0f);
        camera.m_fFov = GetXmlFloatAttribute(pStep, "fov", 0.0f);
        camera.m_fRoll = GetXmlFloatAttribute(pStep, "roll", 0.0f);
        camera.m_bUseRealTime = GetXmlFlagAttribute(pStep, "use_real_time", false);
        camera.m_iCameraType = GetXmlIntAttribute(pStep, "camera_type", 0);
        // The camera's values: the child named after the camera's kind (types 1 to 4).
        const int32_t iGroup = camera.m_iCameraType - 1;
        // The camera type comes from the file, so it is checked before it indexes the table: type
        // 0 gives -1 and type 5 gives 4, and both skip the values. The step is still kept, with
        // its camera type as written and six zeros.
        if (iGroup >= 0 && iGroup < static_cast<int32_t>(sizeof(KILL_CAM_CAMERA_KEYS) / sizeof(KILL_CAM_CAMERA_KEYS[0])))
            if (const TiXmlElement* pValues = GetXmlChild(pStep, KILL_CAM_CAMERA_KEYS[iGroup].m_szGroup))
                for (int i = 0; i < 6; ++i)
                    if (const char* szKey = KILL_CAM_CAMERA_KEYS[iGroup].m_aszValues[i])
                        camera.m_afValues[i] = GetXmlFloatAttribute(pValues, szKey, 0.0f);
        break;
    }
    }
    return step;
}
} // namespace

// The parameters of the different types share the bytes from 12 on, and each view of them is
// filled whatever the type. Only the fields that belong to m_iType mean anything: a fade step with
// byte 12 set to 1 also yields a meaningless tiny float in m_afValues[0].
SKillCamStep SKillCamStep::Decode(const SKillCamEvent& event)
{
    const uint8_t* p = event.m_aBytes;
    SKillCamStep step;
    step.m_iType = GetBlockInt(p, 0);
    step.m_fStart = GetBlockFloat(p, 4);
    step.m_fChangeTime = GetBlockFloat(p, 8);
    step.m_afValues[0] = GetBlockFloat(p, 12);
    step.m_afValues[1] = GetBlockFloat(p, 16);
    step.m_bVisible = p[12] != 0;
    step.m_Camera.m_fDistance = GetBlockFloat(p, 12);
    step.m_Camera.m_fFov = GetBlockFloat(p, 16);
    step.m_Camera.m_fRoll = GetBlockFloat(p, 20);
    step.m_Camera.m_bUseRealTime = p[24] != 0;
    step.m_Camera.m_iCameraType = GetBlockInt(p, 28);
    // Six floats from byte 32; the last one starts at 52 and ends at byte 55, exactly filling the
    // event.
    for (int i = 0; i < 6; ++i)
        step.m_Camera.m_afValues[i] = GetBlockFloat(p, 32 + 4 * static_cast<size_t>(i));
    return step;
}

// Writes only the group of fields that belongs to the type, because the groups overlap from byte
// 12 on and a second one would overwrite the first. The event starts zeroed, so bytes the type
// does not use are stored as 0.
SKillCamEvent SKillCamStep::Encode() const
{
    SKillCamEvent event;
    uint8_t* p = event.m_aBytes;
    PutBlockInt(p, 0, m_iType);
    PutBlockFloat(p, 4, m_fStart);
    PutBlockFloat(p, 8, m_fChangeTime);
    if (m_iType == EKCS_FADE_HUD || m_iType == EKCS_POSTPROCESS)
        p[12] = m_bVisible ? 1 : 0;
    else if (m_iType == EKCS_CHANGE_CAMERA)
    {
        PutBlockFloat(p, 12, m_Camera.m_fDistance);
        PutBlockFloat(p, 16, m_Camera.m_fFov);
        PutBlockFloat(p, 20, m_Camera.m_fRoll);
        p[24] = m_Camera.m_bUseRealTime ? 1 : 0;
        PutBlockInt(p, 28, m_Camera.m_iCameraType);
        for (int i = 0; i < 6; ++i)
            PutBlockFloat(p, 32 + 4 * static_cast<size_t>(i), m_Camera.m_afValues[i]);
    }
    else
    {
        // Types 0, 2 and 5 use the first value alone; the second is 0 when the step comes from
        // ReadKillCamStep.
        PutBlockFloat(p, 12, m_afValues[0]);
        PutBlockFloat(p, 16, m_afValues[1]);
    }
    return event;
}

bool CKillCamData::LoadXml(const char* szFile)
{
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(szFile, document, MAX_XML_SIZE))
        return false;
    return ReadXmlElement(document.RootElement());
}

bool CKillCamData::ReadXmlElement(const TiXmlElement* pRoot)
{
    if (!pRoot || !IsXmlRoot(pRoot, "KillCamConfig"))
        return false;
    // Every early return below drops this temporary and leaves the current data as it was. A range
    // missing from the file stays {0, 0}, which GetRandomKillCam answers with 0, as for "Off".
    std::unique_ptr<CKillCamData> pRead(new CKillCamData);
    if (const TiXmlElement* pPlay = GetXmlChild(pRoot, "KillCameraPlay"))
        for (int32_t i = 0; i < RANGES_COUNT; ++i)
            if (const TiXmlElement* pRange = GetXmlChild(pPlay, KILL_CAM_RANGE_NAMES[i]))
            {
                pRead->m_aiPlayRanges[i][0] = GetXmlIntAttribute(pRange, "min_kills_to_play", 0);
                pRead->m_aiPlayRanges[i][1] = GetXmlIntAttribute(pRange, "max_kills_to_play", 0);
            }
    // One count runs over all cameras and their steps together: a camera with three steps adds 4.
    int32_t iCount = 0;
    for (const TiXmlElement* pCamera = GetXmlChild(pRoot, "KillCamera"); pCamera;
         pCamera = GetXmlNextSibling(pCamera, "KillCamera"))
    {
        SKillCamSetting setting;
        setting.m_fTotalTime = GetXmlFloatAttribute(pCamera, "total_time", 0.0f);
        setting.m_fCameraSwitchBackTime = GetXmlFloatAttribute(pCamera, "camera_switch_back_time", 0.0f);
        setting.m_fMaxDistance = GetXmlFloatAttribute(pCamera, "max_distance", 0.0f);
        setting.m_fMinDistance = GetXmlFloatAttribute(pCamera, "min_distance", 0.0f);
        setting.m_fKillTime = GetXmlFloatAttribute(pCamera, "kill_time", 0.0f);
        setting.m_auBulletFlags[0] = GetXmlFlagAttribute(pCamera, "show_bullets", false) ? 1 : 0;
        setting.m_auBulletFlags[1] = GetXmlFlagAttribute(pCamera, "show_streak", false) ? 1 : 0;
        // The steps are taken in the order they are written; asking for each kind by name
        // tells the read observer they are read.
        for (const char* szStep : KILL_CAM_STEP_NAMES)
            GetXmlChild(pCamera, szStep);
        // An element whose name is not in the table is skipped without being counted. The index of
        // the matching name becomes the step's type.
        for (const TiXmlElement* pStep = pCamera->FirstChildElement(); pStep; pStep = pStep->NextSiblingElement())
            for (int32_t iType = 0; iType < EKCS_COUNT; ++iType)
                if (std::strcmp(pStep->Value(), KILL_CAM_STEP_NAMES[iType]) == 0)
                {
                    // Counting comes before the test, so the 4096th item is still accepted and the
                    // 4097th refuses the whole file.
                    if (++iCount > MAX_COUNT)
                    {
                        ORVEX_REPORT_BAD_INPUT("CKillCamData::ReadXmlElement", GetXmlDocumentName(pRoot),
                                               "more than %d kill cameras and steps; refused", MAX_COUNT);
                        return false;
                    }
                    setting.m_Events.PushBack(ReadKillCamStep(pStep, iType).Encode());
                }
        if (++iCount > MAX_COUNT)
        {
            ORVEX_REPORT_BAD_INPUT("CKillCamData::ReadXmlElement", GetXmlDocumentName(pRoot),
                                   "more than %d kill cameras and steps; refused", MAX_COUNT);
            return false;
        }
        pRead->m_Settings.PushBack(setting);
    }
    // Reached only when the whole tree was accepted. The heights and m_bLoaded are not touched, as
    // the XML does not supply them here. A pointer taken earlier from GetSetting may no longer
    // point at the same record.
    m_Settings.Clear();
    for (int32_t i = 0; i < pRead->m_Settings.GetCount(); ++i)
        m_Settings.PushBack(pRead->m_Settings[i]);
    std::memcpy(m_aiPlayRanges, pRead->m_aiPlayRanges, sizeof(m_aiPlayRanges));
    return true;
}
