// The intro video scene: plays the intro movie with its subtitles as a scene of the start-up
// chain, lets player 0 skip it with menu button 1, and when it is over changes to the main menu
// behind the loading curtain and starts the menu music. While the movie plays, the game's sound
// project is loaded, hidden behind it. A movie that cannot be played ends at once, so the chain
// goes on to the menu. Main thread (the skip may come on the thread that delivers the buttons;
// it only stops the player, whose end event hands the change to the scene manager).
#pragma once

#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"

#include <atomic>

class CVideoPlayer_W;
class CSubtitles;

class CFMVScene : public COrvexScene
{
public:
    static constexpr const char* SUBTITLES_FILE = "Intro.xml";
    static constexpr const char* MOVIE_FILE = "DvdRoot_XBOX\\Video\\IntroPC.wmv";
    static constexpr const char* MENU_MUSIC = "music/MenuMusic";
    // s: the music before the movie fades out over this; the menu music fades in and out over
    // MUSIC_FADE.
    static constexpr float MUSIC_STOP_FADE = 2.0f;
    static constexpr float MUSIC_FADE = 1.0f;
    // The button that skips, and whose.
    static constexpr int32_t SKIP_BUTTON = CInputAdapter::BUTTON_ACCEPT;
    static constexpr int32_t SKIP_PLAYER = 0;

    CFMVScene() = default;
    ~CFMVScene() override;
    const char* GetName() const override { return "CFMVScene"; }
    // Subtitles, the player, the system events, the end event, Open and Play, the music stopped,
    // the frame-rate statistics reset, the game's sound project loaded (once), the buttons.
    void Init() override;
    // The buttons and system events let go, the end event unbound, the player closed and
    // deleted, the subtitles deleted.
    void DeInit() override;
    // The player's Update, the subtitles on the movie's clock.
    void OnNextFrame(float fDt) override;

    void OnButton(const CInputAdapter::SBaseButtonInfo& info);
    // The first time only: the loading curtain, the main menu (the next queued scene, or a new
    // one) and the menu music.
    void OnVideoEnd();
    void OnSystemEvent(const COSManager::SSystemEvent& event);

    bool IsSkipped() const { return m_bSkipped.load(); }
    bool IsLeaving() const { return m_bLeaving.load(); }
    CVideoPlayer_W* GetPlayer() const { return m_pPlayer; }
    CSubtitles* GetSubtitles() const { return m_pSubtitles; }

private:
    std::atomic<bool> m_bSkipped{false};
    std::atomic<bool> m_bLeaving{false};
    CVideoPlayer_W* m_pPlayer = nullptr; // owned
    CSubtitles* m_pSubtitles = nullptr;  // owned
    bool m_bListening = false;
    bool m_bOpened = false;
    bool m_bAnnounced = false; // the movie's line was logged
};
