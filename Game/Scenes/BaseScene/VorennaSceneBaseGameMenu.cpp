/*
 * Creates the in-game menu once the layer below has started, then passes it frame steps, pause
 * changes and the kill effects' events. A failed start leaves m_pGameMenu null, so the later
 * methods test it before use.
 */
#include "Game/Scenes/BaseScene/VorennaSceneBaseGameMenu.h"

#include "Game/Cameras/KillEffect.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"

CVorennaSceneBaseGameMenu::~CVorennaSceneBaseGameMenu()
{
    // DeInit sets the pointer to null, so this frees a menu only when DeInit did not run.
    delete m_pGameMenu;
}

void CVorennaSceneBaseGameMenu::Init()
{
    CVorennaSceneBaseObjectAccess::Init();
    SceneAllocation::Trace("CVorennaSceneBaseGameMenu::Init");
    // The layer below may have stopped the start; the menu then stays null.
    if (IsStartStopped())
        return;
    m_pGameMenu = SceneAllocation::New<CGameMenuFlash>("CGameMenuFlash", GetCommonHudManager());
    if (!m_pGameMenu)
    {
        StopStart("the in-game menu");
        return;
    }
    WireKillEffects(true);
}

void CVorennaSceneBaseGameMenu::WireKillEffects(bool bWire)
{
    if (!m_pGameMenu)
        return;
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        CKillEffect* pKillEffect = GetKillEffect(i); // null for a slot without a player
        if (!pKillEffect)
            continue;
        if (bWire)
        {
            pKillEffect->GetStartedEvent().Add(m_pGameMenu, &CGameMenuFlash::OnKillEffectStarted);
            pKillEffect->GetStoppedEvent().Add(m_pGameMenu, &CGameMenuFlash::OnKillEffectStopped);
        }
        else
        {
            // Each removal names the same object and method as its Add above; keep the pairs
            // matched.
            pKillEffect->GetStartedEvent().Remove(m_pGameMenu, &CGameMenuFlash::OnKillEffectStarted);
            pKillEffect->GetStoppedEvent().Remove(m_pGameMenu, &CGameMenuFlash::OnKillEffectStopped);
        }
    }
}

void CVorennaSceneBaseGameMenu::DeInit()
{
    SceneAllocation::Trace("CVorennaSceneBaseGameMenu::DeInit");
    // Must come before the delete, or the kill effects would keep handlers that point to a freed
    // menu.
    WireKillEffects(false);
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
