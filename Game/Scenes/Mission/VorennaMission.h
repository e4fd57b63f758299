// A campaign mission: the mission scene with its wingmen set up and the terrain's trains, and the
// split-screen mission for two players on one screen. The scene manager makes a mission current (Init), runs it
// every frame and releases it (DeInit), then deletes it. Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/VorennaScene.h"

#include <cstdint>

class CParatrooper;

class CVorennaMission : public CVorennaScene
{
public:
    // Description flags of the wingmen: every wingman, and an enabled one.
    static constexpr uint32_t WINGMAN_FLAG = 0x2;
    static constexpr uint32_t ENABLED_WINGMAN_FLAG = 0x1;
    // The player index of the second player's plane, which keeps its own damage.
    static constexpr int32_t SECOND_PLAYER = 2;

    CVorennaMission(const char* szSceneFileName, int32_t iPlayersCount);

    // The chain's Init, then the wingmen; the run log counts the mission's objects.
    void Init() override;
    // Deletes the trains it made (each head deletes its carriages), lets its players go of a
    // paratrooper they steer and deletes its paratroopers, then the chain's DeInit; last the
    // scene's camera PARATROOPER_CAMERA, when it has one, is deleted.
    void DeInit() override;
    // The camera a scene may hold for a paratrooper; it goes with the mission.
    static constexpr const char* PARATROOPER_CAMERA = "Paratrooper";
    // The first player's presence: in a mission.
    void UpdatePresence() override;
    // The state layer's restart, then a new mission of the same scene behind the curtain.
    void RestartMission() override;
    void RestartFromCheckpoint() override;

    // The spawn point that marks where the mission's paratrooper is to land: a scene holding
    // it gets the paratrooper GAME_JumpParatrooper drops.
    static constexpr const char* PARATROOPER_LANDING = "Paratrooper_Landing";

protected:
    // The scene file's objects, then one train per train record of the mission's terrain, in
    // record order: made disabled, its shots handed to the bullet factory, registered, and put
    // with all its carriages in the group "root"; then the paratrooper, when the scene marks
    // its landing place.
    void CreateSceneObjects() override;
    // The paratrooper "Paratrooper", made by the mission when the scene has the spawn point
    // PARATROOPER_LANDING: its landing place there, waiting hidden and disabled at that spot
    // until a script makes it jump; the run log says when it lands. The mission deletes it.
    void CreateParatrooper();
    void OnParatrooperLanded(CParatrooper* pParatrooper);
    void DeleteParatrooperCamera();
};

class CVorennaSplitMission : public CVorennaMission
{
public:
    // The game session's game type of a split-screen mission.
    static constexpr int32_t GAME_TYPE_SPLIT_SCREEN = 2;
    // Two players share the particles: each effect runs at this share of its intensity.
    static constexpr float PARTICLE_SHARE = 0.5f;
    // Once the screen is black after a cut-scene, the picture comes back this long (s) after
    // the screen has split again, over FADE_BACK_TIME s.
    static constexpr float FADE_BACK_DELAY = 0.1f;
    static constexpr float FADE_BACK_TIME = 1.0f;

    // Two players; the session's game type becomes the split screen's.
    CVorennaSplitMission(const char* szSceneFileName, int32_t iSingleView);

    int32_t GetSingleView() const { return m_iSingleView; }
    int32_t GetGameType() const override { return GAME_TYPE_SPLIT_SCREEN; }
    // The mission's Init; then the particle cache's intensity is halved (the old one kept) and
    // the engine's time scale locked, so no slow motion changes the time both players share
    // ("split screen of <scene>: particles at 0.50 (were 1.00), time scale locked at 1.00");
    // player 1 takes over the plane the session names for the second player and, unless a
    // cut-scene runs, the screen splits: player 0 on viewport 1, player 1 on viewport 2 (one view
    // for both with the single-view flag), a sound listener each. The run log says who flies
    // what where ("split screen of <scene>: player 0 flies Player on viewport 1, player 1 flies
    // Player_2 on viewport 2").
    void Init() override;
    // The mission's DeInit; then the time scale unlocked and the particles' intensity restored,
    // one view of the whole window and one listener again, and the session names no second
    // player's plane.
    void DeInit() override;
    // A cut-scene that starts (not from the pause menu) joins the screen into one view for
    // player 0; the one that ends blackens the screen at once, and the screen splits again
    // once it is black. Then the state layer's handling.
    void OnStateEvent(CStateMachine::SStateEventInfo* pInfo) override;
    // The mission's frame; then, after a cut-scene, the split again behind the black screen and
    // the fade back to the picture.
    void OnNextFrame(float fDt) override;
    // The state layer's restart, then a new split mission of the same scene.
    void RestartMission() override;
    void RestartFromCheckpoint() override;
    // Both players' presence: in a split-screen mission.
    void UpdatePresence() override;

    bool IsSplit() const { return m_bSplit; }
    bool IsWaitingForBlack() const { return m_bWaitingForBlack; }
    bool IsFadeBackPending() const { return m_bFadeBackPending; }
    float GetSavedParticleFactor() const { return m_fSavedParticleFactor; }

private:
    // The session's second player's plane becomes player 1's, player 1 inactive until the screen
    // splits; player 0 keeps viewport 1.
    void TakeOverSecondPlayerPlane();
    // The screen split for the two players; both re-read their post-processing.
    void EnterSplitScreen(const char* szWhy);
    // One view for player 0, player 1 and its HUD out of sight; both re-read their
    // post-processing.
    void LeaveSplitScreen();
    // Player 1 to the viewport (assigned, or only moved there), then player 0 to viewport 1;
    // player 1's plane keeps whether it was enabled.
    void AssignBothViewports(int32_t iSecondViewport, bool bAssignSecond);
    void RefreshPlayersPostprocessing();

    int32_t m_iSingleView;
    bool m_bSplit = false;
    bool m_bWaitingForBlack = false;
    bool m_bFadeBackPending = false;
    float m_fFadeBackTimer = 0.0f; // s since the screen split again behind the black
    float m_fSavedParticleFactor = 1.0f;
};
