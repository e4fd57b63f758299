// The base layer of every mission scene: the scene file, the mission's world, the scene timer
// and the mission script's start and end. The layers above it (managers, game objects,
// players, object access, pause menu, states, script listener, scene, mission) each add one
// concern and call into this one at their own place in Init and DeInit. Every per-mission
// object is made in Init and deleted in DeInit; the constructor and destructor make nothing.
// Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"

#include <cstdint>
#include <string>

class CVNTimer;
class CVorennaWorld;

class CVorennaSceneBase : public COrvexScene, public IObjectAccess, public IGameLuaListener
{
public:
    // The scene timer's tick interval on the engine's function caller, s.
    static constexpr float TIMER_PERIOD = 0.1f;
    // The scene timer fires OnTimerTick once a second of running time, s.
    static constexpr float TIMER_FIRING_PERIOD = 1.0f;
    // Where the data keeps scene files.
    static constexpr const char* SCENE_FOLDER = "Scenes/";

    // Seeds the game's random generator with the time; makes nothing else.
    CVorennaSceneBase(const char* szSceneFileName, int32_t iPlayersCount);
    ~CVorennaSceneBase() override;

    // The scene file name ("Britain_MS_00.vscene").
    const char* GetName() const override { return m_sSceneFileName.c_str(); }
    // Scene number and theatre into the game session, the mission's particle types, the world
    // from the scene file, the timer, the mission script, the queued emitters started.
    void Init() override;
    // Timer, "OnMissionEnd", script, world, the temporary emitters deleted and the running
    // ones forgotten, screens (one view of the whole window again), flags.
    void DeInit() override;
    // dt into the game session, the world's update unless paused. The engine's function
    // caller ticks the timer.
    void OnNextFrame(float fDt) override;
    // The world's step for the screen.
    void Render(int32_t iScreenIndex) override;
    // The players' menu signals 15 to 38 while a mission runs: they do nothing in a mission.
    virtual void OnGameSignal(const CInputAdapter::SSignalEvent& /*event*/) {}
    virtual void OnTimerTick(float /*fElapsed*/) {}

    int32_t GetPlayersCount() const { return m_iPlayersCount; }
    CVorennaWorld* GetVorennaWorld() const { return m_pWorld; }
    CVNTimer* GetSceneTimer() const { return m_pTimer; }
    // The scene file as the data holds it: the name itself when the data has it, else the
    // name in the scene folder.
    static std::string GetSceneFilePath(const char* szSceneFileName);

protected:
    // Whether the mission's start stopped (an object of the mission could not be made): the
    // layers then skip their own steps, and each frame does nothing.
    bool IsStartStopped() const { return m_bStartStopped; }
    // Stops the mission's start: reported, and said in the run log.
    void StopStart(const char* szWhat);

private:
    int32_t m_iPlayersCount;
    std::string m_sSceneFileName;
    CVorennaWorld* m_pWorld = nullptr; // owned from Init to DeInit
    CVNTimer* m_pTimer = nullptr;      // owned from Init to DeInit
    bool m_bStartStopped = false;
    bool m_bScriptLoaded = false;
};
