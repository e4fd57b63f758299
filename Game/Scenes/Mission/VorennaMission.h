// A campaign mission: the mission scene with its wingmen set up and the terrain's trains, and the
// split-screen mission for two players on one screen. The scene manager makes a mission current (Init), runs it
// every frame and releases it (DeInit), then deletes it. Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/VorennaScene.h"

#include <cstdint>

class CVorennaMission : public CVorennaScene
{
public:
    // Description flags of the wingmen: every wingman, and an enabled one.
    static constexpr uint32_t WINGMAN_FLAG = 0x2;
    static constexpr uint32_t ENABLED_WINGMAN_FLAG = 0x1;

    CVorennaMission(const char* szSceneFileName, int32_t iPlayersCount);

    // The chain's Init, then the wingmen; the run log counts the mission's objects.
    void Init() override;
    // Deletes the trains it made (each head deletes its carriages), then the chain's DeInit.
    void DeInit() override;
    void UpdatePresence() override {}
    // The state layer's restart, then a new mission of the same scene behind the curtain.
    void RestartMission() override;
    void RestartFromCheckpoint() override;

protected:
    // The scene file's objects, then one train per train record of the mission's terrain, in
    // record order: made disabled, its shots handed to the bullet factory, registered, and put
    // with all its carriages in the group "root".
    void CreateSceneObjects() override;
};

class CVorennaSplitMission : public CVorennaMission
{
public:
    // The game session's game type of a split-screen mission.
    static constexpr int32_t GAME_TYPE_SPLIT_SCREEN = 2;

    // Two players; the session's game type becomes the split screen's.
    CVorennaSplitMission(const char* szSceneFileName, int32_t iSingleView);

    int32_t GetSingleView() const { return m_iSingleView; }
    int32_t GetGameType() const override { return GAME_TYPE_SPLIT_SCREEN; }
    // The mission's Init; then player 1 takes over the plane the session names for the second
    // player and, unless a cut-scene runs, the screen splits: player 0 on viewport 1, player 1 on
    // viewport 2 (one view for both with the single-view flag), a sound listener each. The run
    // log says who flies what where ("split screen of <scene>: player 0 flies Player on viewport
    // 1, player 1 flies Player_2 on viewport 2").
    void Init() override;
    // The mission's DeInit; then one view of the whole window and one listener again, and the
    // session names no second player's plane.
    void DeInit() override;
    // The state layer's restart, then a new split mission of the same scene.
    void RestartMission() override;
    void RestartFromCheckpoint() override;

private:
    // The session's second player's plane becomes player 1's, player 1 inactive until the screen
    // splits; player 0 keeps viewport 1.
    void TakeOverSecondPlayerPlane();
    void EnterSplitScreen();

    int32_t m_iSingleView;
};
