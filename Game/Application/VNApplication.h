// The game application: the program's top object. It supplies the four hooks the engine-layer
// application calls (OnInit before the window opens, OnStarted once the engine object exists,
// OnFrame once per main-loop iteration, OnDeInit at shutdown) and reads the command line.
// Through OnStarted and OnFrame it runs the start-up: it waits for the installation check,
// then initialises the game once (data, game data, content, texts, network role, video) and
// queues the first scenes (company logo, loading placeholder, intro video, main menu).
// A process-wide singleton created by the main routine; nothing deletes it (the process ends
// inside Run). Main thread only.
#pragma once

#include "Game/Application/DataRoot.h"
#include "Game/Application/SteamAppId.h"
#include "Game/Scenes/FrontEnd/InstallScene.h"
#include "OrvexEngine/Interface/Engine/OrvexApplication.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CVNApplication : public COrvexApplication<CVNApplication>
{
public:
    // The start-up states of OnFrame.
    enum EStartupState : int32_t
    {
        STARTUP_READY = 0,      // the game is initialised in this call
        STARTUP_WAITING = 1,    // for the installation check
        STARTUP_INSTALLING = 2,
        STARTUP_ERROR = 3,      // the error message is shown in this call
        STARTUP_RUNNING = 4,
        STARTUP_ERROR_SHOWN = 5,
    };
    // The system messages of the error state.
    static constexpr int32_t MESSAGE_INSTALLATION_ERROR = 15;
    static constexpr int32_t MESSAGE_NOT_ENOUGH_SPACE = 16;
    // The product code the error messages show.
    static constexpr const char* PRODUCT_CODE = "SKARROW";
    // The exit code of a start whose first scenes or curtains cannot be made.
    static constexpr unsigned int EXIT_FIRST_SCENES_NOT_MADE = 4;
    // The fade time of the black curtains of the start-up sequence, s.
    static constexpr float START_CURTAIN_FADE_TIME = 0.1f;

    CVNApplication();
    ~CVNApplication() override;

    // Seeds the generator, makes the file-system manager and initialises the game's plug-in.
    void OnInit() override;
    // State 1, the installation check started, rendering resumed.
    void OnStarted() override;
    // Trophies, scenes, game sounds, content, game data, particle files, Steam.
    void OnDeInit() override;
    // The start-up state machine, then the script interface and the video.
    void OnFrame() override;

    // Once: error output off, data, language, game data, content, texts, message screens (in
    // the game data's font 0), network role, clear colour, video.
    void InitGame();
    // Uncovers the start-up curtain and queues the first scenes behind a black curtain, player
    // 0's profile marked past the press-start step before the main menu. A scene or curtain
    // that cannot be made is a fatal error (exit code 4).
    void StartFirstScenes();
    void CreateInstallScene();
    // The data root (the installed copy's when there is one) mounted and the game data read,
    // once; without usable game data the player is told and it is a fatal error (exit code 3)
    // naming the first fault the reading met.
    void MountDataAndReadGameData();
    // Handler of the installation scene's result event; it removes itself from the event.
    void OnInstallationCheckResult(CInstallScene::EInstallationCheckResult eResult);
    // While installing: once the scene has finished, the installed data is used (state 0).
    void FinishInstallScene();

    // An immediate quit on the main thread ends the running scene (a mission's DeInit runs)
    // before the process ends; from another thread it changes nothing.
    void OnQuitRequested(int32_t iCode);

    // `client` (alone or with a host) and `server` select a network mode; nothing else is read.
    // A host longer than MAX_SERVER_HOST characters is reported and not kept.
    void ParseCommandLine(int iArgc, char** pArgv);
    static constexpr size_t MAX_SERVER_HOST = 255;

    int32_t GetStartupState() const { return m_iStartupState; }
    int32_t GetMessageId() const { return m_iMessageId; }
    int32_t GetFreeSpace() const { return m_iFreeSpace; }
    int32_t GetRequiredSpace() const { return m_iRequiredSpace; }
    bool IsCheckAnswered() const { return m_bCheckAnswered; }
    int32_t GetCheckResult() const { return m_iCheckResult; }
    CInstallScene* GetInstallScene() const { return m_pInstallScene; }

    // Makes the installation scene (tests give one that answers otherwise); null: the
    // platform's own.
    using InstallSceneFactory = CInstallScene* (*)();
    static void SetInstallSceneFactory(InstallSceneFactory pFactory);

private:
    int32_t m_iFreeSpace = 0;
    int32_t m_iRequiredSpace = 0;
    bool m_bCheckAnswered = false;
    int32_t m_iCheckResult = CInstallScene::ICR_NOTHING;
    int32_t m_iStartupState = STARTUP_WAITING;
    CInstallScene* m_pInstallScene = nullptr; // owned while the check runs
    int32_t m_iMessageId = 0;
    bool m_bGameInitialised = false;
    bool m_bDataMounted = false;
};

// The game's main routine: reads Config.xml, starts Steam, parses the command line and runs
// the engine-layer application, which ends the process. Returns only when Steam is not running
// (after telling the player; the run log's "fatal error:" line says why; 1) or when the engine
// layer stops without ending the process (0).
int ApplicationMain(int iArgc, char** pArgv);

// Set by the command line: a networked session, and whether this machine is the host.
bool IsNetworkedFromCommandLine();
bool IsHostFromCommandLine();
// The host a client is to join, as the command line gave it; empty when it gave none.
const std::string& GetServerHostFromCommandLine();
