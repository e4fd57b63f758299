// The strap reminder: two full-screen pages shown once the screen curtains are open. Page A,
// a half-second cross-fade to page B, back to A and once more to B, then the scene hands over
// to the next scene queued with the scene manager. The page images depend on the region and
// the language (GetPageFiles). Main thread only, like every scene.
//
// States: 0 waiting for the curtains, 1 page A, 2 page B, 3 fading to B, 4 fading to A, 5 end.
// Besides the state machine's own events it answers its event 0 (sent to itself with a delay:
// the page's time is up) and event 2 (ends the reminder from a page once more than a second
// has gone since the curtains opened; the scene's owner may send it).
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Useful/StateMachine.h"

#include <cstdint>

class CSprite2D;
class CTexture;

class CStrapReminderScene : public COrvexScene
{
public:
    enum EState : int32_t
    {
        STATE_WAITING = 0,
        STATE_PAGE_A = 1,
        STATE_PAGE_B = 2,
        STATE_FADE_TO_B = 3,
        STATE_FADE_TO_A = 4,
        STATE_END = 5,
        STATE_COUNT = 6,
    };
    enum EEvent : int32_t
    {
        EVENT_PAGE_TIME_UP = 0,
        EVENT_END = 2,
    };
    static constexpr float kPageSeconds = 4.5f;
    static constexpr float kLastPageSeconds = 5.0f;
    static constexpr float kFadeSpeed = 2.0f;       // alpha a second
    static constexpr float kEndAllowedAfter = 1.0f; // s after the curtains opened
    static constexpr unsigned kFrameSleepMs = 10;
    static constexpr const char* kSceneFile = "DebugMenuScene.vscene";

    CStrapReminderScene();
    ~CStrapReminderScene() override;

    const char* GetName() const override { return "StrapReminderScene"; }
    // Loads the pages and makes their sprites and the backdrop; the reminder waits for the
    // curtains.
    void Init() override;
    // The state machine's step, then the main thread rests 10 ms.
    void OnNextFrame(float fDt) override;
    // Deletes the sprites and the textures.
    void DeInit() override;

    // The images of pages A and B for the region (1 the Americas, anything else Europe) and
    // the language.
    static void GetPageFiles(int32_t iRegion, int32_t iLanguage, const char*& szPageA, const char*& szPageB);

    CStateMachine& GetStateMachine() { return m_StateMachine; }
    float GetElapsed() const { return m_fElapsed; }
    float GetFade() const { return m_fFade; }
    int32_t GetPageBVisits() const { return m_iPageBVisits; }
    CTexture* GetTextureA() const { return m_pTextureA; }
    CTexture* GetTextureB() const { return m_pTextureB; }
    CSprite2D* GetSpriteA() const { return m_pSpriteA; }
    CSprite2D* GetSpriteB() const { return m_pSpriteB; }
    CSprite2D* GetBackdrop() const { return m_pBackdrop; }

private:
    void OnStateEvent(CStateMachine::SStateEventInfo* pInfo);
    // Both the scene curtain and the start-up curtain are hidden.
    static bool CurtainsOpen();
    // A page's update and events.
    void OnPage(const CStateMachine::SStateEventInfo& info);
    // A fade's start: the page coming in takes priority 0 and alpha 0, the other priority 1.
    void StartFade(CSprite2D* pIn, CSprite2D* pOut);
    // A fade's step: the alpha rises by 2 a second up to 1, where the next state begins.
    void UpdateFade(CSprite2D* pIn, float fDt, int32_t iNextState);
    bool AfterOneSecond() const { return m_fElapsed > kEndAllowedAfter; }

    CStateMachine m_StateMachine;
    CTexture* m_pTextureA = nullptr;  // owned
    CTexture* m_pTextureB = nullptr;  // owned
    CSprite2D* m_pSpriteA = nullptr;  // owned
    CSprite2D* m_pSpriteB = nullptr;  // owned
    CSprite2D* m_pBackdrop = nullptr; // owned
    float m_fFade = 0.0f;
    float m_fElapsed = 0.0f;
    int32_t m_iPageBVisits = 0;
};
