// The game application: the program's top object. It supplies the four hooks the engine-layer
// application calls (OnInit before the window opens, OnStarted once the engine object exists,
// OnFrame once per main-loop iteration, OnDeInit at shutdown) and reads the command line.
// A process-wide singleton created by the main routine; nothing deletes it (the process ends
// inside Run).
#pragma once

#include "OrvexEngine/Interface/Engine/OrvexApplication.h"

#include <memory>

class CWorld;

class CVNApplication : public COrvexApplication<CVNApplication>
{
public:
    CVNApplication();
    ~CVNApplication() override;

    void OnInit() override;
    void OnStarted() override;
    // Unloads the first mission's scene (its scene objects go with it), then the scenes go.
    void OnDeInit() override;
    // The first call queues the first scenes behind the start-up curtain, changes to the
    // first of them and loads the first mission's scene.
    void OnFrame() override;

    // The start-up curtain starts to uncover, a black curtain (0.1 s fades) covers the scene
    // changes, shown at once, and the first scenes are queued: for now the placeholder scene.
    // Then the player's profile is loaded and the devices are given to the players.
    void StartFirstScenes();

    // Until missions run, the first campaign mission's scene (Scenes/Britain_MS_00.vscene) is
    // loaded into a world of its own behind the placeholder scene, so that its scene objects
    // become game objects in the game's containers and groups; the run log counts them. A
    // scene that cannot be loaded is reported by the world, which is left empty.
    void LoadFirstMissionScene();
    // The world of the first mission's scene, null before it is loaded and after OnDeInit.
    CWorld* GetMissionWorld() const { return m_pMissionWorld.get(); }

    // `client` (alone or with a host) and `server` select a network mode; nothing else is read.
    void ParseCommandLine(int iArgc, char** pArgv);

    // The fade time of the black curtains of the start-up sequence, s.
    static constexpr float START_CURTAIN_FADE_TIME = 0.1f;

private:
    bool m_bFirstScenesStarted = false;
    std::unique_ptr<CWorld> m_pMissionWorld;
};

// The game's main routine: reads Config.xml, starts Steam, parses the command line and runs
// the engine-layer application, which ends the process. Returns only when Steam is not running
// (after telling the player) or when the engine layer stops without ending the process.
int ApplicationMain(int iArgc, char** pArgv);

// The data root: the working folder's "DvdRoot_XBOX" folder ("./DvdRoot_XBOX" when the working
// folder cannot be read); built on the first call and kept.
const char* GetDataRootPath();

// Set by the command line: a networked session, and whether this machine is the host.
bool IsNetworkedFromCommandLine();
bool IsHostFromCommandLine();
