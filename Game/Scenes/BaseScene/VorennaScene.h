// The scene layer of the mission chain: presence, the freeze toggle and the per-frame
// particle bookkeeping. A frozen mission runs on a fixed time step of 0 with its AI, physics,
// first player's camera and particle effects held and its motion blur off; the effects resume
// UNFREEZE_FRAMES frames after it is unfrozen. The freeze is the scene's own state, apart from
// the pause menu's freeze, which the state layer applies as it renders. Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseGameLuaListener.h"

#include <cstdint>

class CVorennaScene : public CVorennaSceneBaseGameLuaListener
{
public:
    // Frames between unfreezing and the particle effects resuming.
    static constexpr int32_t UNFREEZE_FRAMES = 5;

    using CVorennaSceneBaseGameLuaListener::CVorennaSceneBaseGameLuaListener;

    void Init() override;
    void DeInit() override;
    void OnNextFrame(float fDt) override;

    virtual void UpdatePresence() = 0;
    // Freezes the mission, or unfreezes it.
    virtual void TogglePause();

    bool IsFrozen() const { return m_bFrozen; }
    int32_t GetUnfreezeCountdown() const { return m_iUnfreezeCountdown; }

private:
    bool m_bFrozen = false;
    int32_t m_iUnfreezeCountdown = 0;
    bool m_bSavedAIActive = true;
};
