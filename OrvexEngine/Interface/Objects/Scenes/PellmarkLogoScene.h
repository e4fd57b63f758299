// The company-logo scene, the first scene of a normal start: once the screen has been
// uncovered it shows, one after another over a black background, the age-rating logo, the
// engine logo and the game's logos, then hands over to the next scene queued with the scene
// manager, installing the curtain it was given for that scene (if any). A nine-state machine
// runs the sequence; with the two game logos it lasts about 13.8 s after the uncover. Main
// thread only, like every scene.
//
// States: 0 waiting for the uncover; 6 rating logo fading in (1 s); 7 rating logo held (5 s);
// 1 engine logo fading in (0.7 s); 2 engine logo held (2 s); 3 engine logo fading out (0.5 s);
// 4 first game logo fading in (0.5 s, at once with several logos); 5 game logos shown 2.3 s
// each; 8 hand-over.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Useful/StateMachine.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class COrvexSceneManager;
class COverlayCurtain;
class CSprite2D;
class CTexture;

class CPellmarkLogoScene : public COrvexScene
{
public:
    enum EState : int32_t
    {
        STATE_WAITING = 0,
        STATE_ENGINE_LOGO_FADE_IN = 1,
        STATE_ENGINE_LOGO_HELD = 2,
        STATE_ENGINE_LOGO_FADE_OUT = 3,
        STATE_GAME_LOGO_FADE_IN = 4,
        STATE_GAME_LOGOS_SHOWN = 5,
        STATE_RATING_LOGO_FADE_IN = 6,
        STATE_RATING_LOGO_HELD = 7,
        STATE_HAND_OVER = 8,
        STATE_COUNT = 9,
    };
    // The scene's own delayed events.
    enum EEvent : int32_t
    {
        EVENT_TIME_UP = 1,
        EVENT_NEXT_LOGO = 2,
    };

    static constexpr const char* ENGINE_LOGO = "Orvex/Texture_LogoPellmark.dds";
    static constexpr const char* GAME_LOGO_1 = "VorennaProject/UI/Loading/Logos/Logos_720p_01.dds";
    static constexpr const char* GAME_LOGO_2 = "VorennaProject/UI/Loading/Logos/Logos_720p_02_windows.dds";
    static constexpr const char* RATING_LOGO = "VorennaProject/UI/Loading/Logos/esrb_logo.dds";

    static constexpr float RATING_HOLD = 5.0f;          // s
    static constexpr float ENGINE_FADE_IN_SPEED = 1.4285715f; // alpha a second: 0.7 s
    static constexpr float ENGINE_HOLD = 2.0f;          // s
    static constexpr float ENGINE_FADE_OUT_SPEED = 2.0f; // alpha a second
    static constexpr float GAME_LOGO_FADE_SPEED = 2.0f;  // alpha a second
    static constexpr float GAME_LOGO_TIME = 2.3f;       // s each game logo shows alone
    // ms the main thread rests each frame while the logos show
    static constexpr unsigned FRAME_SLEEP_MS = 10;

    // The curtain (owned until the hand-over installs it) covers the scene that follows; null
    // for none. The scene manager is the engine object's unless one is given.
    explicit CPellmarkLogoScene(COverlayCurtain* pCurtain, COrvexSceneManager* pSceneManager = nullptr);
    ~CPellmarkLogoScene() override;

    const char* GetName() const override { return "CPellmarkLogoScene"; }
    // Builds the logos and the background and waits for the uncover.
    void Init() override;
    // Deletes the sprites and the textures.
    void DeInit() override;
    // The state machine's step, then the main thread rests.
    void OnNextFrame(float fDt) override;
    // When the engine logo begins to fade in.
    virtual void OnEngineLogoStart() {}

    CStateMachine& GetStateMachine() { return m_StateMachine; }
    bool IsDone() const { return m_bDone; }
    bool GetAutoAdvance() const { return m_bAutoAdvance; }
    void SetAutoAdvance(bool bAutoAdvance) { m_bAutoAdvance = bAutoAdvance; }
    CSprite2D* GetEngineLogo() const { return m_pEngineLogo; }
    CSprite2D* GetRatingLogo() const { return m_pRatingLogo; }
    CSprite2D* GetBackground() const { return m_pBackground; }
    int32_t GetGameLogoCount() const { return m_vGameLogos.GetCount(); }
    CSprite2D* GetGameLogo(int32_t iIndex) const;
    int32_t GetNextLogoIndex() const { return m_iNextLogo; }

protected:
    // The game logos shown (the game's scene may show fewer); call before Init.
    void SetGameLogoFiles(const char* const* pszFiles, int32_t iCount);
    // The rest each frame takes (tests run the sequence without it).
    void SetFrameSleep(unsigned uMilliseconds) { m_uFrameSleepMs = uMilliseconds; }

private:
    void OnStateEvent(CStateMachine::SStateEventInfo* pInfo);
    COrvexSceneManager* SceneManager() const;
    // The screen has been uncovered: the scene's curtain is hidden (or there is none).
    bool Uncovered() const;
    void HandOver();
    // Deletes the sprites, then the textures.
    void ReleaseContent();

    COverlayCurtain* m_pCurtain; // owned until the hand-over
    COrvexSceneManager* m_pSceneManager;
    CStateMachine m_StateMachine;
    CTexture* m_pEngineLogoTexture = nullptr; // owned
    CVectorSimple<CTexture*> m_vGameLogoTextures{5, 1.5f}; // owned
    CSprite2D* m_pEngineLogo = nullptr; // owned
    CVectorSimple<CSprite2D*> m_vGameLogos{5, 1.5f}; // owned
    CTexture* m_pRatingLogoTexture = nullptr; // owned
    CSprite2D* m_pRatingLogo = nullptr; // owned
    CSprite2D* m_pBackground = nullptr; // owned
    float m_fEngineFadeIn = 0.0f;
    float m_fEngineFadeOut = 1.0f;
    float m_fLogoAlpha = 0.0f;
    bool m_bAutoAdvance = false;
    bool m_bDone = false;
    int32_t m_iNextLogo = 0;
    const char* const* m_pszGameLogoFiles;
    int32_t m_iGameLogoFileCount;
    unsigned m_uFrameSleepMs = FRAME_SLEEP_MS;
};
