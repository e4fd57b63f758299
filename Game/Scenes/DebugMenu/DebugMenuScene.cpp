/*
 * Turns an XML list into columns of labels, tracks one highlighted label from player 0's menu
 * signals and hands the scene manager a mission for the accepted one. Init loads the list and
 * assets, places the labels and hooks up the input. The signal handler only changes flags and
 * indices; OnNextFrame acts on them, so an accepted entry starts from the frame update and not
 * from inside an input callback. Labels and list levels share one index. DeInit unhooks the input
 * before it releases the objects that the frame update and the lookups use.
 */
#include "Game/Scenes/DebugMenu/DebugMenuScene.h"

#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/BaseScene/VorennaSceneBase.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Useful/XMLConfigLoader.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "OrvexEngine/Interface/Managers/IOManager/IOManager.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cstring>

namespace
{
// The values serve directly as indices into the player's m_aMenuSignals in Init. DeInit names the
// same five signals in a list of its own, so a signal added here has to be added there too.
const int32_t g_aiDebugMenuSignals[] = {CDebugMenuScene::SIGNAL_ACCEPT, CDebugMenuScene::SIGNAL_UP,
                                        CDebugMenuScene::SIGNAL_DOWN, CDebugMenuScene::SIGNAL_LEFT,
                                        CDebugMenuScene::SIGNAL_RIGHT};

CProfileData* DebugMenuProfiles()
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    return pGlobal ? pGlobal->GetProfileData() : nullptr;
}

CInputDeviceManager* DebugMenuDevices()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetInputDeviceManager() : nullptr;
}
} // namespace

// A null name leaves the bare path "XML/". The list object is made here already because the entry
// getters dereference m_pList without a check and may be called before Init.
CDebugMenuScene::CDebugMenuScene(const char* szListFile)
    : m_sListPath(std::string("XML/") + (szListFile ? szListFile : "")), m_pList(std::make_unique<SDebugMenuData>())
{
}

CDebugMenuScene::~CDebugMenuScene()
{
    // Covers a scene destroyed without DeInit. After DeInit both calls find nothing left to do, as
    // the listening flag is down, the labels are cleared and the pointers are null.
    StopListeningForDevices();
    ReleaseContent();
}

int32_t CDebugMenuScene::GetEntryCount() const { return m_pList->m_Levels.GetCount(); }

const char* CDebugMenuScene::GetEntryName(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetEntryCount() ? m_pList->m_Levels[iIndex].m_sName.AsChar() : nullptr;
}

const char* CDebugMenuScene::GetEntryFileName(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetEntryCount() ? m_pList->m_Levels[iIndex].m_sFileName.AsChar() : nullptr;
}

const CDebugMenuScene::SLabelItem* CDebugMenuScene::GetLabelItem(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < m_Labels.GetCount() ? &m_Labels[iIndex] : nullptr;
}

int32_t CDebugMenuScene::GetHighlighted() const
{
    // Highlight leaves at most one flag set, so the first hit is the only one.
    for (int32_t i = 0; i < m_Labels.GetCount(); ++i)
        if (m_Labels[i].m_bHighlighted)
            return i;
    return -1;
}

int32_t CDebugMenuScene::LayOut(int32_t iCount, float fWidth, float fHeight, float fFontHeight,
                                std::vector<SPlace>& places)
{
    places.clear();
    // Worked example for 1280 x 720 and a font 41 high: 41 * 0.7 = 28.7 is truncated to a row
    // height of 28, so rows are 38 apart. The first place is x = 32 + 175 - 640 = -433 and y = 360
    // - 295.2 - 28 = 36.8. Row 10 lies at -343.2 and its lower edge at -357.2 still clears -360;
    // row 11 would lie at -381.2. A column therefore holds 11 entries, and entry 11 opens the next
    // one at x = -83.
    const int32_t iRowHeight = static_cast<int32_t>(fFontHeight * TEXT_SCALE);
    const float fRowStep = static_cast<float>(iRowHeight + 10);
    const float fX0 = fWidth * 0.025f + 175.0f - fWidth * 0.5f;
    const float fY0 = fHeight * 0.5f - fHeight * 0.41f - static_cast<float>(iRowHeight);
    int32_t iColumn = 0, iRow = 0, iKept = 0;
    for (int32_t i = 0; i < iCount; ++i)
    {
        float fY = fY0 - static_cast<float>(iRow) * fRowStep;
        // A column holds at least one entry, however small the screen.
        if (iRow > 0 && fY - static_cast<float>(iRowHeight) / 2.0f <= -fHeight / 2.0f)
        {
            // Updated only when a column closes, so the last, open column never counts. In the
            // example 11 entries return 0 and 12 entries return 11.
            iKept = std::max(iKept, iRow);
            ++iColumn;
            iRow = 0;
            fY = fY0;
        }
        places.push_back({fX0 + COLUMN_STEP * static_cast<float>(iColumn), fY});
        ++iRow;
    }
    return iKept;
}

int32_t CDebugMenuScene::Navigate(int32_t iSignal, int32_t iCurrent, int32_t iCount, int32_t iColumnStep)
{
    // Handled first because the cases below would otherwise give indices into an empty list, such
    // as 0 for down.
    if (iCount <= 0)
        return -1;
    switch (iSignal)
    {
    case SIGNAL_UP:
        // Values at or below 0 wrap to the end, so -1 (nothing highlighted) also gives a valid
        // index.
        return iCurrent <= 0 ? iCount - 1 : iCurrent - 1;
    case SIGNAL_DOWN:
        return iCurrent >= iCount - 1 ? 0 : iCurrent + 1;
    case SIGNAL_LEFT:
        // Left stops at the first entry, while right past the end goes back to the first and not
        // to the last. With 20 entries and a step of 11, right leads from 3 to 14 and from 14 (25
        // > 19) to 0; left leads from 14 to 3 and from 5 to 0. A step of 0 makes both moves stay
        // where they are.
        return iCurrent - iColumnStep <= 0 ? 0 : iCurrent - iColumnStep;
    case SIGNAL_RIGHT:
        return iCurrent + iColumnStep > iCount - 1 ? 0 : iCurrent + iColumnStep;
    default:
        return iCurrent;
    }
}

void CDebugMenuScene::Init()
{
    COrvexScene::Init();
    if (CVNFileSystemManager* pFiles = CVNFileSystemManager::GetInstance())
        pFiles->LoadGameData();

    // Without an engine, render manager or viewport the size stays 0 x 0. LayOut copes with that
    // by giving each entry a column of its own.
    float fWidth = 0.0f, fHeight = 0.0f;
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (CRenderManager* pRender = pEngine->GetRenderManager())
            if (const SScreenViewport* pViewport = pRender->GetScreenViewport(0))
            {
                fWidth = pViewport->m_fReferenceWidth;
                fHeight = pViewport->m_fReferenceHeight;
            }

    m_pBackground = new CTexture(BACKGROUND_TEXTURE, false);
    m_pSprite = new CSprite2D;
    m_pSprite->GetMaterial()->SetTexture(m_pBackground);
    m_pSprite->SetSize(fWidth, fHeight);
    m_pSprite->SetPriority(BACKGROUND_PRIORITY);

    m_pMissionData = new CMainMenuDataHandler(MISSION_DATA_FILE);
    if (CGlobalData* pGlobal = CGlobalData::GetInstance())
        pGlobal->m_session.m_splitScreenMode = 0;

    // A fresh object replaces the earlier one, so loading does not start from a list that an
    // earlier Init filled. A failed load does not end Init: the steps below work with however many
    // levels the list holds.
    m_pList = std::make_unique<SDebugMenuData>();
    m_pList->m_bLoaded = CXMLConfigLoader::LoadXMLConfig(m_sListPath.c_str(), *m_pList);
    m_bSelected = false;

    // Kept for the scene's life: the engine scene goes with its world.
    m_pWorld = new CWorld;
    m_pWorld->LoadScene(CVorennaSceneBase::GetSceneFilePath(ENGINE_SCENE_FILE).c_str(), 0);

    m_pFont = new CFont(FONT_FILE);
    std::vector<SPlace> places;
    m_iColumnStep = LayOut(GetEntryCount(), fWidth, fHeight, static_cast<float>(m_pFont->GetHeight()), places);
    // LayOut gives exactly one place per entry, which keeps places[i] in range. Pushing the labels
    // in list order is what lets OnNextFrame and OnMenuSignal use a label index as an entry index.
    // The text, position and colour are set later, in OnNextFrame.
    for (int32_t i = 0; i < GetEntryCount(); ++i)
    {
        SLabelItem item;
        item.m_fX = places[static_cast<size_t>(i)].m_fX;
        item.m_fY = places[static_cast<size_t>(i)].m_fY;
        item.m_pLabel = new CSimpleLabel(LABEL_WIDTH, static_cast<float>(m_pFont->GetHeight()), m_pFont);
        m_Labels.PushBack(item);
    }
    if (GetEntryCount() == 0)
        ORVEX_REPORT_BAD_INPUT("CDebugMenuScene::Init", m_sListPath.c_str(),
                               "the list has no level; the menu shows nothing and ignores its signals");
    // On an empty list this changes nothing, and GetHighlighted then gives -1.
    Highlight(0);

    if (CInputAdapter* pInput = CInputAdapter::GetInstance())
    {
        CInputAdapter::CPlayerInputAdapter& player = pInput->GetPlayer(0);
        for (int32_t iSignal : g_aiDebugMenuSignals)
            player.m_aMenuSignals[iSignal].Bind(this, &CDebugMenuScene::OnMenuSignal);
        m_bSignalsBound = true;
    }
    CProfileData* pProfiles = DebugMenuProfiles();
    // A channel of -1 means that player 0 has none yet. Only then does the scene wait for a newly
    // connected device to give him.
    if (pProfiles && pProfiles->GetPlayerChannel(0) == -1)
        if (CInputDeviceManager* pDevices = DebugMenuDevices())
        {
            pDevices->GetDeviceFunctors()->Add(this, &CDebugMenuScene::OnDeviceEvent);
            m_bListeningForDevices = true;
        }
    OrvexRunLog("debug menu: %d levels from %s", static_cast<int>(GetEntryCount()), m_sListPath.c_str());
}

void CDebugMenuScene::Highlight(int32_t iIndex)
{
    // Writes every flag, not just the new one, which keeps at most one label highlighted. An index
    // outside the list, such as -1, clears them all.
    for (int32_t i = 0; i < m_Labels.GetCount(); ++i)
        m_Labels[i].m_bHighlighted = i == iIndex;
}

void CDebugMenuScene::OnMenuSignal(const CInputAdapter::SSignalEvent& event)
{
    // Only the press counts, so one push of a button gives one step. The empty list is turned away
    // here, which guarantees that the index below names an existing label.
    if (event.m_iState != CInputAdapter::SIGNAL_PRESSED || m_Labels.GetCount() == 0)
        return;
    const int32_t iCurrent = std::max(GetHighlighted(), 0);
    if (event.m_iId == SIGNAL_ACCEPT)
    {
        // The choice is stored apart from the highlight, so a move signal that arrives during the
        // wait does not change what starts. Another accept in that time stores the new choice and
        // restarts the count.
        m_iSelected = iCurrent;
        m_bSelected = true;
        m_iFrameCounter = 0;
        return;
    }
    Highlight(Navigate(event.m_iId, iCurrent, m_Labels.GetCount(), m_iColumnStep));
}

void CDebugMenuScene::OnDeviceEvent(const CInputAdapter::SDeviceEventInfo& info)
{
    // Disconnections are ignored, and the flag rejects events that arrive after the scene has
    // stopped listening.
    if (info.m_iConnected != 1 || !m_bListeningForDevices)
        return;
    CInputAdapter* pInput = CInputAdapter::IsCreated() ? CInputAdapter::GetInstance() : nullptr;
    // An owner of -1 means that no player has the device. A device that already belongs to someone
    // is left alone and the scene goes on listening for the next one.
    if (pInput && pInput->FindDeviceSetOwner(info.m_Handle) == -1)
    {
        pInput->AssignDeviceToPlayer(0, info.m_Handle);
        StopListeningForDevices();
    }
}

void CDebugMenuScene::StopListeningForDevices()
{
    // The flag makes repeated calls harmless, which matters because OnDeviceEvent, DeInit and the
    // destructor all call this.
    if (!m_bListeningForDevices)
        return;
    if (CInputDeviceManager* pDevices = DebugMenuDevices())
        pDevices->GetDeviceFunctors()->Remove(this, &CDebugMenuScene::OnDeviceEvent);
    m_bListeningForDevices = false;
}

void CDebugMenuScene::OnNextFrame(float fDt)
{
    COrvexScene::OnNextFrame(fDt);
    CProfileData* pProfiles = DebugMenuProfiles();
    // Asked again each frame because player 0 may get a channel only after Init. The load waits
    // for that and is not requested once a profile is loaded.
    if (pProfiles && !pProfiles->IsProfileLoaded() && pProfiles->GetPlayerChannel(0) != -1)
        pProfiles->LoadProfile();

    if (!m_bSelected)
    {
        // GetEntryName cannot give null here, as Init made exactly one label per entry. Once an
        // entry is selected this block is skipped and the labels are no longer updated.
        for (int32_t i = 0; i < m_Labels.GetCount(); ++i)
        {
            SLabelItem& item = m_Labels[i];
            // The names are UTF-8 text of the list file, converted as such.
            item.m_pLabel->SetText(OrvexWideString::FromUtf8(GetEntryName(i)).GetBuffer());
            item.m_pLabel->SetPosition(OrvexVector2f(item.m_fX, item.m_fY));
            item.m_pLabel->SetTextScale(TEXT_SCALE);
            item.m_pLabel->GetText2D()->SetColor(item.m_bHighlighted ? OrvexColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f)
                                                                     : OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        }
        return;
    }
    // Accept sets the counter to 0, so the next two frames bring it to 1 and 2 and return here;
    // the third brings it to 3 and acts.
    if (++m_iFrameCounter < 3)
        return;
    const char* szFile = GetEntryFileName(m_iSelected);
    // Null means that the selected index is outside the list; dropping the selection makes the
    // menu usable again.
    if (!szFile)
    {
        m_bSelected = false;
        return;
    }
    if (std::strcmp(szFile, "QP_FF_B01") == 0)
    {
        ORVEX_REPORT("CDebugMenuScene::OnNextFrame", "Free Flight not implemented!");
        return;
    }
    COrvexEngine* pEngine = GetOrvexEngine();
    CIOManager* pIO = pEngine ? pEngine->GetIOManager() : nullptr;
    // These two names stand for error screens and not for scenes. They have to be caught before
    // StartMission, which looks its argument up among the mission records.
    if (std::strcmp(szFile, "ERR_NAND_CORRUPT") == 0 || std::strcmp(szFile, "ERR_NAND_UNKNOWN") == 0)
    {
        if (pIO)
            pIO->ShowErrorScreen(std::strcmp(szFile, "ERR_NAND_CORRUPT") == 0 ? 4 : 5);
        // The screen shows once; the menu waits for the next choice.
        m_bSelected = false;
        return;
    }
    // Only a failed start touches the scene again, giving the menu back. After a successful one
    // this object may already be gone, so no member may be used from here on.
    if (!StartMission(szFile))
        m_bSelected = false;
}

bool CDebugMenuScene::StartMission(const char* szSceneFile)
{
    // The record and the scene manager are checked before anything is written, so when either is
    // missing the session stays as it was.
    const SMissionDataRecord* pRecord = m_pMissionData ? m_pMissionData->FindMission(szSceneFile) : nullptr;
    if (!pRecord)
    {
        ORVEX_REPORT_BAD_INPUT("CDebugMenuScene::StartMission", MISSION_DATA_FILE,
                               "no mission record names the scene %s; it is not started", szSceneFile);
        return false;
    }
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (!pScenes)
        return false;
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (pGlobal)
    {
        // For example, three primary objectives and one secondary fill both primary slots with the
        // first two names and replace secondary slot 0, while secondary slot 1 keeps its earlier
        // value.
        SGameSession& session = pGlobal->m_session;
        // The game data holds two names of each kind: more are left out, fewer keep the rest.
        for (size_t i = 0; i < std::min<size_t>(2, pRecord->m_aObjectives[0].size()); ++i)
            session.m_primaryObjectives[i] = pRecord->m_aObjectives[0][i].c_str();
        for (size_t i = 0; i < std::min<size_t>(2, pRecord->m_aObjectives[1].size()); ++i)
            session.m_secondaryObjectives[i] = pRecord->m_aObjectives[1][i].c_str();
    }
    CVorennaMission* pMission = SceneAllocation::New<CVorennaMission>("CVorennaMission", szSceneFile, 1);
    if (!pMission)
    {
        ORVEX_REPORT("CDebugMenuScene::StartMission", "The mission of %s could not be made", szSceneFile);
        return false;
    }
    OrvexRunLog("debug menu: starting the mission %s", szSceneFile);
    // The scene manager may end this scene at once: nothing of it is used after the change.
    const int32_t iPlane = pRecord->m_iPlane;
    // The record comes from m_pMissionData, which ReleaseContent deletes, hence the copy of the
    // plane above. The scene file name may point into this scene's list, so it too is last used
    // before the change. The global data does not belong to the scene and can still be written
    // afterwards.
    pScenes->ChangeScene(pMission);
    if (pGlobal)
        pGlobal->m_session.m_selectedPlane[0] = iPlane;
    return true;
}

void CDebugMenuScene::DeInit()
{
    StopListeningForDevices();
    // The flag limits the removal to a scene whose Init did bind its signals, and IsCreated covers
    // an input adapter that is already gone.
    if (m_bSignalsBound && CInputAdapter::IsCreated())
    {
        CInputAdapter* pInput = CInputAdapter::GetInstance();
        for (int32_t iSignal : {SIGNAL_UP, SIGNAL_DOWN, SIGNAL_LEFT, SIGNAL_RIGHT, SIGNAL_ACCEPT})
            pInput->RemoveSignalListener(iSignal, 0, this);
    }
    m_bSignalsBound = false;
    ReleaseContent();
    COrvexScene::DeInit();
}

void CDebugMenuScene::ReleaseContent()
{
    // Users go before what they use: the labels were made with the font and the sprite's material
    // refers to the background texture. Each pointer is set to null after its delete, so the
    // destructor can run this again after DeInit.
    for (int32_t i = 0; i < m_Labels.GetCount(); ++i)
        delete m_Labels[i].m_pLabel;
    m_Labels.Clear();
    delete m_pMissionData;
    m_pMissionData = nullptr;
    delete m_pFont;
    m_pFont = nullptr;
    delete m_pSprite;
    m_pSprite = nullptr;
    delete m_pBackground;
    m_pBackground = nullptr;
    delete m_pWorld;
    m_pWorld = nullptr;
}
