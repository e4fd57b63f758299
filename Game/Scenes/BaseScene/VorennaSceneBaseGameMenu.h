// The pause-menu layer of the mission scene: it owns the mission's in-game menu (pause,
// success and failure menus), makes it once the players exist and deletes it before they go,
// advances it every frame with the engine's unscaled step (so it animates while the mission's
// time is frozen) and tells it when a player is suspended or resumed and when a player's kill
// effect starts and stops (the kill effects of the players made before the menu; a player made
// later is not wired). The state layer above shows, hides and listens to it. Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseObjectAccess.h"

class CGameMenuFlash;

class CVorennaSceneBaseGameMenu : public CVorennaSceneBaseObjectAccess
{
public:
    using CVorennaSceneBaseObjectAccess::CVorennaSceneBaseObjectAccess;
    ~CVorennaSceneBaseGameMenu() override;

    // The players layer's Init, then the menu, wired to the players' kill effects.
    void Init() override;
    // The kill effects unwired and the menu deleted, then the players layer's DeInit.
    void DeInit() override;
    // The players layer's step, then the menu's.
    void OnNextFrame(float fDt) override;
    // The players layer's, then the menu holds its tutorial pop-ups.
    void SuspendPlayer(int iPlayer) override;
    // The players layer's, then the menu lets its tutorial pop-ups go.
    void ResumePlayer(int iPlayer) override;

    // Null before Init, after DeInit and when it could not be made.
    CGameMenuFlash* GetGameMenu() const { return m_pGameMenu; }

protected:
    CGameMenuFlash* m_pGameMenu = nullptr; // owned from Init to DeInit

private:
    // The menu listens to (true) or leaves (false) the started and stopped events of the kill
    // effects of the players there are, so its tutorial pop-ups wait while one plays.
    void WireKillEffects(bool bWire);
};
