#include "Game/Hud/GameMenuFlash.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/TutorialMenu.h"
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "Game/Scenes/FrontEnd/CreditsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/FlashMenuConfiguration.h"
#include "Game/Scenes/FrontEnd/GameMenuFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/InputFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/LeaderboardsComponent.h"
#include "Game/Scenes/FrontEnd/MissionStatisticsFlashCommunicationComponents.h"
#include "Game/Scenes/FrontEnd/OptionsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/UnlockFlashCommunicationComponents.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"

#include <new>

CGameMenuFlash::CGameMenuFlash(CCommonHudManager* pHudManager) : m_pHudManager(pHudManager)
{
    SFlashMenuConfiguration configuration;
    // Without the configuration (reported) or its movie the mission goes on without the menu.
    if (!configuration.Load() || configuration.m_sInGameMenu.empty() ||
        !CDataFile::Exists(configuration.m_sInGameMenu.c_str()))
        return;
    const char* szMovie = configuration.m_sInGameMenu.c_str();
    m_pMovie = new (std::nothrow) CVectorAnimation(szMovie, false, 1);
    if (!m_pMovie)
        return;
    m_pMovie->SetVisible(false);
    m_pGameMenu = new CGameMenuFlashCommunicationComponent(m_pMovie);
    m_pStandard = new CStandardFlashCommunicatonComponent(m_pMovie, configuration.m_iPlatform);
    m_pOptions = new COptionsFlashCommunicatonComponent(m_pMovie);
    m_pInput = new CInputFlashCommunicationComponent(m_pMovie, 1);
    m_pStatistics = new CMissionInGameStatisticsFlashCommunicationComponent(m_pMovie);
    m_pCreditsData = new CCreditsDataHandler();
    m_pCredits = new CCreditsFlashCommunicationComponent(m_pMovie, m_pCreditsData);
    m_pUnlock = new CUnlockFlashCommunicationComponent(m_pMovie);
    m_pOverlay = new CXBoxArcadeCommunicationComponent(m_pMovie);
    if (!configuration.m_sLeaderboards.empty() && CDataFile::Exists(configuration.m_sLeaderboards.c_str()))
        m_pLeaderboards = new CLeaderboardsComponent(configuration.m_sLeaderboards.c_str(), m_pMovie, nullptr);
    const SNamedComponent aComponents[] = {{"game menu", m_pGameMenu},   {"standard", m_pStandard},
                                           {"options", m_pOptions},      {"input", m_pInput},
                                           {"statistics", m_pStatistics}, {"credits", m_pCredits},
                                           {"unlock", m_pUnlock},        {"overlay", m_pOverlay}};
    LogMenuMovieFunctions(szMovie, aComponents, static_cast<int>(sizeof(aComponents) / sizeof(aComponents[0])));
}

CGameMenuFlash::~CGameMenuFlash()
{
    delete m_pTutorialMenu;
    delete m_pLeaderboards;
    delete m_pOverlay;
    delete m_pUnlock;
    delete m_pCredits;
    delete m_pCreditsData;
    delete m_pStatistics;
    delete m_pInput;
    delete m_pOptions;
    delete m_pStandard;
    delete m_pGameMenu;
    delete m_pMovie;
}

void CGameMenuFlash::ShowTutorial(int32_t iTutorial)
{
    if (m_pTutorialMenu)
        m_pTutorialMenu->QueueTutorial(iTutorial);
}

void CGameMenuFlash::SetTutorialMenu(CTutorialMenu* pTutorialMenu)
{
    if (pTutorialMenu == m_pTutorialMenu)
        return;
    delete m_pTutorialMenu;
    m_pTutorialMenu = pTutorialMenu;
}

void CGameMenuFlash::ShowMenu(int32_t iKind, int32_t iPlayer)
{
    if (iKind == MENU_HIDDEN)
        return;
    if (iKind == MENU_ACCOMPLISHED)
        CMissionInGameStatisticsFlashCommunicationComponent::LogMissionStatistics();
    if (m_pMovie)
    {
        m_pMovie->Invoke("ShowInGameMenu", "%d%d", iKind, iPlayer);
        m_pMovie->SetVisible(true);
    }
    m_iMenuKind = iKind;
    m_iMenuPlayer = iPlayer;
}

void CGameMenuFlash::HideMenu()
{
    if (m_iMenuKind == MENU_HIDDEN)
        return;
    m_iMenuKind = MENU_HIDDEN;
    if (m_pLeaderboards)
        m_pLeaderboards->Close();
    if (m_pMovie)
    {
        m_pMovie->Invoke("HideInGameMenu", "");
        m_pMovie->SetVisible(false);
    }
}

void CGameMenuFlash::OnSceneSignal(int32_t iSignal, bool bRelease, int32_t iPlayer)
{
    if (m_pLeaderboards && m_pLeaderboards->IsActive())
    {
        m_pLeaderboards->OnInput({iSignal, bRelease ? 1 : 0, iPlayer});
        return;
    }
    if (!bRelease && m_iQueuedSignal < 0)
        m_iQueuedSignal = iSignal;
}

int32_t CGameMenuFlash::TakeQueuedSignal()
{
    const int32_t iSignal = m_iQueuedSignal;
    m_iQueuedSignal = -1;
    return iSignal;
}

void CGameMenuFlash::SetPlayerPaused(bool bPaused)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && (pGlobalData->m_session.m_gameType & GAME_TYPE_SINGLE_SCREEN) != 0)
        m_bPlayerPaused = bPaused;
}

void CGameMenuFlash::Update(float /*fDt*/)
{
    const COrvexEngine* pEngine = GetOrvexEngine();
    const float fStep = pEngine ? pEngine->GetUnscaledTimeStep() : 0.0f;
    m_fAdvancedTime += fStep;
    if (m_pInput)
        m_pInput->Update(fStep);
    if (m_pOptions)
        m_pOptions->Update(fStep);
    if (m_pMovie && IsShown())
        m_pMovie->Advance(fStep);
    if (m_pLeaderboards)
        m_pLeaderboards->Update(fStep);
}
