/*
 * Holds the scene's terrain description and hands it to the game session. The constructor claims
 * the plug-in's terrain slot and registers for sector callbacks; loading fills the description,
 * checks it, and only then points the session at it. The session keeps a raw pointer to memory
 * owned here, so DisposeObject clears that pointer before freeing the description. The destructor
 * undoes the registrations and gives up the slot.
 */
#include "Game/VNEnginePlugin/NativeVN_Terrain.h"

#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/VNEnginePlugin/NativeVN_Support.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFilePath.h"

#include <vector>

namespace
{
VTypedObject* CreateTerrainNative() { return new CNativeVN_Terrain; }

constexpr int TERRAIN_SCRIPT_TEXT = 4;
constexpr int PLAYER_HUD_SWITCHES = STerrainInfo::HUD_SWITCHES - STerrainInfo::COMMON_HUD_SWITCHES;
} // namespace

// The () after each new[] sets the switches to zero. A second terrain does not take over the slot
// of the first, which is how SerializeFields can tell that it is the second.
CNativeVN_Terrain::CNativeVN_Terrain()
    : m_pInfo(std::make_unique<STerrainInfo>()), m_pCommonSwitches(new uint8_t[STerrainInfo::COMMON_HUD_SWITCHES]()),
      m_pPlayerSwitches(new uint8_t[PLAYER_HUD_SWITCHES]())
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    if (pPlugin && !pPlugin->GetTerrainNative())
        pPlugin->SetTerrainNative(this);
    VTerrainManager::OnSectorCreated.RegisterCallback(this);
    VTerrainManager::OnSectorLoaded.RegisterCallback(this);
}

CNativeVN_Terrain::~CNativeVN_Terrain()
{
    // Inside a destructor this call runs this class's own DisposeObject, not an override in a
    // derived class.
    DisposeObject();
    VTerrainManager::OnSectorCreated.DeregisterCallback(this);
    VTerrainManager::OnSectorLoaded.DeregisterCallback(this);
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    // Only the holder empties the slot; otherwise the removal of a refused second terrain would
    // unregister the first.
    if (pPlugin && pPlugin->GetTerrainNative() == this)
        pPlugin->SetTerrainNative(nullptr);
}

const VType* CNativeVN_Terrain::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_Terrain", &CreateTerrainNative, sizeof(CNativeVN_Terrain),
                              CNativeOrvex_EditorObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

// Can run before the destructor calls it again: the arrays are set to null and the description is
// tested first, so neither is freed twice.
void CNativeVN_Terrain::DisposeObject()
{
    delete[] m_pCommonSwitches;
    delete[] m_pPlayerSwitches;
    m_pCommonSwitches = nullptr;
    m_pPlayerSwitches = nullptr;
    // The session forgets the description before it goes.
    if (m_pInfo)
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        // The session is left alone when it already points at another terrain's description.
        if (pGlobalData && pGlobalData->m_session.m_pTerrainInfo == m_pInfo.get())
        {
            pGlobalData->m_session.m_pTerrainInfo = nullptr;
            pGlobalData->m_session.m_currentTerrain = TERRAIN_NONE;
        }
        m_pInfo.reset();
    }
    CNativeOrvex_EditorObject::DisposeObject();
}

// Only ever raises a sector: with a maximum height of 500, a sector at 300 goes to 500 and one at
// 700 stays. Callback data of another type, or a description already disposed of, leaves the
// sector unchanged.
void CNativeVN_Terrain::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    VTerrainSectorDataObject* pSectorData = dynamic_cast<VTerrainSectorDataObject*>(pData);
    VTerrainSector* pSector = pSectorData ? pSectorData->m_pSector : nullptr;
    if (pSector && m_pInfo && m_pInfo->m_fMaxHeight > pSector->GetMaxHeight())
        pSector->SetMaxHeight(m_pInfo->m_fMaxHeight);
}

IVFileInStream* CNativeVN_Terrain::OpenMissionScript() const
{
    // The stored text is tested rather than the path, because loading puts the folder in front
    // even of an empty name and the path is then never empty.
    if (!m_pInfo || m_asTexts[TERRAIN_SCRIPT_TEXT].empty())
        return nullptr;
    return Vision::File.Open(m_pInfo->m_sMissionScript.GetBuffer());
}

void CNativeVN_Terrain::SetBounds(float fMinHeight, float fMaxHeight, float fCentreX, float fCentreY, float fHalfSizeX,
                                  float fHalfSizeY)
{
    if (!m_pInfo)
        return;
    m_pInfo->m_fMinHeight = fMinHeight;
    m_pInfo->m_fMaxHeight = fMaxHeight;
    m_pInfo->m_fCentreX = fCentreX;
    m_pInfo->m_fCentreY = fCentreY;
    m_pInfo->m_fHalfSizeX = fHalfSizeX;
    m_pInfo->m_fHalfSizeY = fHalfSizeY;
}

// Changes only the stored text. The music names and script path in the description are copied from
// these texts during loading, so they keep their values here. An index out of range is ignored,
// and null becomes an empty text.
void CNativeVN_Terrain::SetText(int iIndex, const char* szText)
{
    if (iIndex >= 0 && iIndex < TEXTS)
        m_asTexts[iIndex] = szText ? szText : "";
}

// Unlike SetText this writes straight into the description, the only place the camera texts are
// kept, so it does nothing once that is disposed of.
void CNativeVN_Terrain::SetCameraText(int iIndex, const char* szText)
{
    if (m_pInfo && iIndex >= 0 && iIndex < CAMERA_TEXTS)
        m_pInfo->m_asCameraTexts[iIndex] = szText ? szText : "";
}

void CNativeVN_Terrain::SerializeFields(VArchive& ar)
{
    // Stands in when the description is gone, so that the same fields are still read or written
    // and the archive keeps its position.
    STerrainInfo empty;
    STerrainInfo& info = m_pInfo ? *m_pInfo : empty;
    if (!ar.IsLoading())
    {
        for (const std::string& sText : m_asTexts)
            ar.WriteStringBinary(sText.c_str());
        for (const OrvexString& sText : info.m_asCameraTexts)
            ar.WriteStringBinary(sText.GetBuffer());
        ar << info.m_fMinHeight << info.m_fMaxHeight << info.m_fCentreX << info.m_fCentreY << info.m_fHalfSizeX
           << info.m_fHalfSizeY;
        ar.WriteStringBinary(GetName().GetBuffer());
        ar << m_iValue;
        return;
    }
    for (std::string& sText : m_asTexts)
        ar >> sText;
    for (OrvexString& sText : info.m_asCameraTexts)
    {
        // Read through a std::string, then converted to the engine's string type.
        std::string sRead;
        ar >> sRead;
        sText = sRead.c_str();
    }
    ar >> info.m_fMinHeight >> info.m_fMaxHeight >> info.m_fCentreX >> info.m_fCentreY >> info.m_fHalfSizeX >>
        info.m_fHalfSizeY;
    std::string sName;
    ar >> sName >> m_iValue;
    SetName(OrvexString(sName.c_str()));

    // The path is checked with its folder in front, so a name that climbs out of it is judged by
    // where it ends up. An empty name means no script and is not checked.
    const std::string sScript = SCRIPT_FOLDER + m_asTexts[TERRAIN_SCRIPT_TEXT];
    std::vector<std::string> vComponents;
    if (!ar.HasError() && !m_asTexts[TERRAIN_SCRIPT_TEXT].empty() && !VisFilePath::Normalize(sScript.c_str(), vComponents))
        ar.Fail("the mission script '" + m_asTexts[TERRAIN_SCRIPT_TEXT] + "' lies outside the data folders");
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    // The constructor took the slot if it was free, so any other holder at this point means
    // another terrain came first.
    if (!ar.HasError() && pPlugin && pPlugin->GetTerrainNative() != this)
        ar.Fail("the scene holds a second terrain");
    // Nothing below runs after a fault, so the session is never pointed at a refused terrain's
    // description.
    if (ar.HasError() || !m_pInfo)
    {
        NativeVN::NameObjectInFault(ar, *this);
        return;
    }
    for (uint8_t& uSwitch : info.m_auHudSwitches)
        uSwitch = 1;
    info.m_sCalmMusic = m_asTexts[0].c_str();
    info.m_sBattleMusic = m_asTexts[1].c_str();
    info.m_sEpicMusic = m_asTexts[2].c_str();
    info.m_sFourthMusic = m_asTexts[3].c_str();
    info.m_sMissionScript = sScript.c_str();
    info.m_iValue = m_iValue;
    // The stored name has no extension: "Island" gives "Island.xml", which is the name the terrain
    // number is looked up by.
    info.m_sTerrainFileName = (sName + ".xml").c_str();
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        // A borrowed pointer: m_pInfo stays the owner, and DisposeObject resets this one.
        pGlobalData->m_session.m_pTerrainInfo = m_pInfo.get();
        const char* szTerrain = info.m_sTerrainFileName.GetBuffer();
        // The scene's own terrain when it is the one of that file (each quick-play scene has
        // its own of the terrains that share the quick-play file), else the file's terrain.
        const int32_t iTerrain = GetSceneTerrainEnum(pGlobalData->m_session.m_currentScene, szTerrain);
        pGlobalData->m_session.m_currentTerrain = iTerrain;
        // The mission then takes the description the game data gives that number: none for a
        // name of no terrain, an empty one for a terrain the data leaves out.
        if (!pGlobalData->m_gameData.HoldsTerrainRecord(iTerrain))
            ORVEX_REPORT_BAD_INPUT("CNativeVN_Terrain::Serialize", ar.GetFileName().c_str(),
                                   "the terrain \"%.80s\" is not in the game data; the mission takes %s", szTerrain,
                                   iTerrain == TERRAIN_NONE ? "no terrain description (no clouds, weather or trains)"
                                                            : "an empty description (no clouds, weather or trains)");
    }
}
