#include "Game/Hud/GameMenuFlash.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/TutorialMenu.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"

#include <new>

CGameMenuFlash::CGameMenuFlash(CCommonHudManager* pHudManager) : m_pHudManager(pHudManager)
{
    if (CDataFile::Exists(MOVIE_FILE))
    {
        m_pMovie = new (std::nothrow) CVectorAnimation(MOVIE_FILE, false, 1);
        if (m_pMovie)
            m_pMovie->SetVisible(false);
    }
}

CGameMenuFlash::~CGameMenuFlash()
{
    delete m_pTutorialMenu;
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
    if (m_pMovie)
    {
        m_pMovie->Invoke("HideInGameMenu", "");
        m_pMovie->SetVisible(false);
    }
}

void CGameMenuFlash::OnSceneSignal(int32_t iSignal, bool bRelease, int32_t /*iPlayer*/)
{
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
    if (m_pMovie && IsShown())
        m_pMovie->Advance(fStep);
}
