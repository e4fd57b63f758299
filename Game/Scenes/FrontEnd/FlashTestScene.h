// A development scene: the in-mission menu on its own, without a mission, a HUD or a second
// player. Player 0's menu signals 15, 16 and 17 show its pause, mission-accomplished and
// mission-failed pages; the scene never hides the menu and does not listen to how the player
// leaves it. Nothing in the game creates it. Runs under the scene manager on the main thread;
// the signals reach it on the thread that delivers input.
#pragma once

#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"

#include <atomic>
#include <cstdint>

class CGameMenuFlash;

class CFlashTestScene : public COrvexScene
{
public:
    // The menu signals the scene answers, and the page each shows (CGameMenuFlash's kinds).
    static constexpr int32_t FIRST_SIGNAL = 15; // the pause page; 16 accomplished, 17 failed
    static constexpr int32_t SIGNAL_COUNT = 3;

    CFlashTestScene() = default;
    ~CFlashTestScene() override;
    const char* GetName() const override { return "CFlashTestScene"; }
    // Listens to player 0's signals 15 to 17 (replacing their listeners), then makes the pause
    // menu without a HUD; it starts hidden.
    void Init() override;
    // Stops listening to the signals, then deletes the pause menu.
    void DeInit() override;
    // The pause menu's frame: its queued press, its movie while shown.
    void OnNextFrame(float fDt) override;
    // A press of 15, 16 or 17 is queued for the menu and shows its page at once; releases, and
    // signals while there is no menu, do nothing.
    virtual void OnSignal(const CInputAdapter::SSignalEvent& event);

    CGameMenuFlash* GetPauseMenu() const { return m_pPauseMenu.load(); }

private:
    void StopListening();

    std::atomic<CGameMenuFlash*> m_pPauseMenu{nullptr}; // owned from Init to DeInit
};
