#include "Game/Scenes/BaseScene/VorennaSceneBaseGameMenu.h"

#include "Game/Hud/GameMenuFlash.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"

CVorennaSceneBaseGameMenu::~CVorennaSceneBaseGameMenu()
{
    delete m_pGameMenu;
}

void CVorennaSceneBaseGameMenu::Init()
{
    CVorennaSceneBaseObjectAccess::Init();
    SceneAllocation::Trace("CVorennaSceneBaseGameMenu::Init");
    if (IsStartStopped())
        return;
    m_pGameMenu = SceneAllocation::New<CGameMenuFlash>("CGameMenuFlash", GetCommonHudManager());
    if (!m_pGameMenu)
        StopStart("the in-game menu");
}

void CVorennaSceneBaseGameMenu::DeInit()
{
    SceneAllocation::Trace("CVorennaSceneBaseGameMenu::DeInit");
    delete m_pGameMenu;
    m_pGameMenu = nullptr;
    CVorennaSceneBaseObjectAccess::DeInit();
}

void CVorennaSceneBaseGameMenu::OnNextFrame(float fDt)
{
    CVorennaSceneBaseObjectAccess::OnNextFrame(fDt);
    if (m_pGameMenu)
        m_pGameMenu->Update(fDt);
}

void CVorennaSceneBaseGameMenu::SuspendPlayer(int iPlayer)
{
    CVorennaSceneBaseObjectAccess::SuspendPlayer(iPlayer);
    if (m_pGameMenu)
        m_pGameMenu->SetPlayerPaused(true);
}

void CVorennaSceneBaseGameMenu::ResumePlayer(int iPlayer)
{
    CVorennaSceneBaseObjectAccess::ResumePlayer(iPlayer);
    if (m_pGameMenu)
        m_pGameMenu->SetPlayerPaused(false);
}
