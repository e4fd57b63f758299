// The pause-menu layer of the mission scene: it owns the mission's in-game menu (pause,
// success and failure menus), makes it once the players exist and deletes it before they go,
// advances it every frame with the engine's unscaled step (so it animates while the mission's
// time is frozen) and tells it when a player is suspended or resumed. The state layer above
// shows, hides and listens to it. Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseObjectAccess.h"

class CGameMenuFlash;

class CVorennaSceneBaseGameMenu : public CVorennaSceneBaseObjectAccess
{
public:
    using CVorennaSceneBaseObjectAccess::CVorennaSceneBaseObjectAccess;
    ~CVorennaSceneBaseGameMenu() override;

    // The players layer's Init, then the menu.
    void Init() override;
    // The menu deleted, then the players layer's DeInit.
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
};
