// The press-start screen: waits for a start press from a device no player holds, gives that
// device to player 0, loads player 0's profile on a thread of its own and, once the profile is
// in, fades its sound out and moves on to the intro video behind the loading curtain. The game's
// start-up does not queue it (the platform chooses the profile); nothing in the game creates it.
//
// States: 0 waiting for a press (the text pulses), 1 hidden, 2 loading, 3 loaded (the text and
// the bar breathe; the sound fades out over a second, then the scene moves on).
//
// Threads. Scene operations and the button handler run on the main thread. The profile's load
// is CProfileData::LoadProfile, which keeps the engine alive with idle frames and fires the
// profile's notifiers, so it runs only on the main thread: the scene's thread asks the scene's
// next frame for it and waits for the answer (a loader given to the constructor runs on the
// scene's thread itself). The thread hands its outcome over through an atomic, and the frame
// that sees it sets the presence and state 3, or waits for a press again: the input adapter is
// never touched from the scene's thread. DeInit ends a waiting thread and joins it.
#pragma once

#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Useful/Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class CSprite2D;
class CTexture;

namespace FMOD
{
class Event;
}

class CPressStartScene : public COrvexScene, public CThread
{
public:
    enum EState : int32_t
    {
        STATE_WAITING = 0,
        STATE_HIDDEN = 1,
        STATE_LOADING = 2,
        STATE_LOADED = 3,
    };

    static constexpr const char* BACKGROUND_TEXTURE =
        "VorennaProject\\UI\\Loading\\Press_start_button\\press_start_bez_paska.dds";
    static constexpr const char* BAR_TEXTURE = "VorennaProject\\UI\\Loading\\Press_start_button\\press_start_pasek.dds";
    static constexpr int BACKGROUND_PRIORITY = 100000;
    static constexpr int BAR_PRIORITY = 800;
    static constexpr int TEXT_PRIORITY = 1;
    // The bar's place, its height in texels scaled like the rest.
    static constexpr float BAR_X = 10.0f;
    static constexpr float BAR_Y_TEXELS = -241.0f;
    // ms the main thread rests each frame
    static constexpr unsigned FRAME_SLEEP_MS = 5;
    // the press sound's volume lost a second once the profile is in
    static constexpr float SOUND_FADE_SPEED = 1.0f;

    // Answers whether player 0's profile loaded; called on the scene's thread.
    using ProfileLoader = std::function<bool()>;

    // Without a loader the profile manager loads the profile (on the main thread, see above).
    explicit CPressStartScene(ProfileLoader loader = ProfileLoader());
    // Ends and joins the thread, lets go of the input and the sprites.
    ~CPressStartScene() override;

    const char* GetName() const override { return "CPressStartScene"; }
    // The sprites, the music stopped, the press sound started, the devices freed for a press,
    // the front end's game type, the language's texts and the message screens.
    void Init() override;
    // Stops listening and ends the thread, then the sprites and textures go and the sound stops.
    void DeInit() override;
    void OnNextFrame(float fDt) override;
    // A start press from a device no player holds, while waiting and no player has a device:
    // the device becomes player 0's and the profile starts loading.
    virtual void OnButton(const CInputAdapter::SBaseButtonInfo& info);
    // The scene's thread: the profile's load.
    void Run() override;

    // The text picture of a language in a region (file name within the press-start folder).
    static const char* GetTextTextureName(int32_t iLanguage, int32_t iRegion);
    // Screen width over the background's texture width; 1 (reported) when the texture has no
    // width (it is missing) or there is no screen.
    static float ComputeScale(float fScreenWidth, int32_t iTextureWidth);

    EState GetState() const { return static_cast<EState>(m_iState.load()); }
    float GetScale() const { return m_fScale; }
    float GetSoundVolume() const { return m_fSoundVolume; }
    float GetAnimationTime() const { return m_fAnimationTime; }
    bool HasMovedOn() const { return m_bMovedOn; }
    CSprite2D* GetBackground() const { return m_pBackground; }
    CSprite2D* GetText() const { return m_pText; }
    CSprite2D* GetBar() const { return m_pBar; }
    FMOD::Event* GetSound() const { return m_pSound; }
    // Tests run frames without the rest.
    void SetFrameSleep(unsigned uMilliseconds) { m_uFrameSleepMs = uMilliseconds; }
    // State 1 hides the text and the bar (a screen that shows only its background).
    void Hide() { m_iState.store(STATE_HIDDEN); }

private:
    enum ELoadOutcome : int32_t
    {
        OUTCOME_NONE = 0,
        OUTCOME_LOADED = 1,
        OUTCOME_FAILED = 2,
    };

    void ListenForPress();
    void StopListening();
    void StartLoading();
    // The default loader, on the scene's thread: the main thread's next frame loads.
    bool LoadOnMainThread();
    // The main thread's side: a load asked for is run; an outcome handed over is taken.
    void ServeLoadRequest();
    void TakeLoadOutcome();
    // Ends a thread that waits for the main thread and waits for it to finish.
    void EndThread();
    void BuildSprites();
    void ReleaseSprites();
    void Animate(float fDt);
    void MoveOn();

    ProfileLoader m_Loader;
    std::atomic<int32_t> m_iState{STATE_WAITING};
    std::atomic<int32_t> m_iLoadOutcome{OUTCOME_NONE};
    bool m_bListening = false;
    bool m_bThreadStarted = false;
    // The hand-over of a load to the main thread.
    std::mutex m_LoadMutex;
    std::condition_variable m_LoadAnswered;
    bool m_bLoadAsked = false;   // under m_LoadMutex
    bool m_bLoadAnswered = false;
    bool m_bLoadResult = false;
    bool m_bEnding = false;

    CTexture* m_pBackgroundTexture = nullptr; // owned
    CTexture* m_pTextTexture = nullptr;       // owned
    CTexture* m_pBarTexture = nullptr;        // owned
    CSprite2D* m_pBackground = nullptr;       // owned
    CSprite2D* m_pText = nullptr;             // owned, the bar's child
    CSprite2D* m_pBar = nullptr;              // owned
    FMOD::Event* m_pSound = nullptr;          // held from Init to DeInit
    float m_fSoundVolume = 1.0f;
    float m_fAnimationTime = 0.0f; // s
    float m_fScale = 1.0f;
    bool m_bMovedOn = false;
    unsigned m_uFrameSleepMs = FRAME_SLEEP_MS;
};
