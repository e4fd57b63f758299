// The objectives display of the common HUD: a coloured title ("new objective", "objective
// completed", ...) that blinks for its first 1.5 s over the objective's text, for a time the
// script gives. The title key tells the status event whether the announcement is a new or a
// completed objective, so the mission sound can play with it. The persistent information is
// the same display under its own group bit. Its own fade changes only the alpha, and while it
// runs the announcement's time stands still. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <string>

class CFont;
class CSimpleLabel;
class CSimpleTextBox;

class CObjectives : public CBaseHudComponent
{
public:
    enum EObjectiveStatus : int32_t
    {
        STATUS_NEW = 0,
        STATUS_COMPLETED = 1,
    };
    static constexpr float BLINK_SPEED = 1.5f;   // phase per s
    static constexpr float BLINK_TIME = 1.5f;    // s of blinking
    static constexpr float BLINK_LOW = 0.3f;
    static constexpr float TITLE_Y = 160.0f;
    static constexpr float LETTERBOX_LIFT = 70.0f;
    static constexpr float PANEL_Y = 200.0f;

    // The status the title key announces; -1 for a key that is none of the four.
    static int32_t StatusOfKey(const char* szTitleKey);

    CObjectives();
    ~CObjectives() override;

    uint32_t GetGroupMask() const override { return HudGroups::OBJECTIVES; }
    void Update(float fDt) override;
    void SetViewport(int32_t iViewport) override;
    void RemoveFromViewport() override {}
    int32_t CountVisibleLabels() const override;

    // Announces: the title key's text (none for a null or empty key) over the text key's (none
    // for a null key) for fTime s; a key without text shows the key.
    void ShowObjective(const char* szTitleKey, float fTime, const char* szTextKey);
    // Takes effect at the next announcement.
    void SetLetterboxed(bool bLetterboxed) { m_bLetterboxed = bLetterboxed; }
    bool IsLetterboxed() const { return m_bLetterboxed; }
    bool IsActive() const { return m_bActive; }
    bool IsBlinking() const { return m_bBlinking; }
    float GetBlinkPhase() const { return m_fBlinkPhase; }
    float GetTimeLeft() const { return m_fTimeLeft; }
    const std::string& GetKey() const { return m_sKey; }
    const std::string& GetSecondKey() const { return m_sSecondKey; }
    const std::u16string& GetText() const { return m_sText; }
    CSimpleLabel* GetTitle() const { return m_pTitle; }
    CSimpleTextBox* GetTextBox() const { return m_pTextBox; }
    TFunctorSingleOneArg<int32_t>& GetStatusEvent() { return m_StatusEvent; }

    // ease(x) = 2x^2 below 0.5, else 1 - 2(x - 1)^2.
    static float Ease(float x);

protected:
    // The run-log name of the display.
    virtual const char* GetLogName() const { return "objectives display"; }

private:
    void ApplyTitleAlpha(float fAlpha);

    CSimpleLabel* m_pTitle = nullptr; // owned
    std::u16string m_sText;
    CSimpleTextBox* m_pTextBox = nullptr; // owned
    CFont* m_pFont = nullptr;             // not owned
    float m_fTimeLeft = 0.0f;
    float m_fTotalTime = 0.0f;
    bool m_bActive = false;
    bool m_bLetterboxed = false;
    float m_fBlinkPhase = 0.0f;
    bool m_bBlinkDown = false;
    bool m_bHasTitle = false;
    bool m_bBlinking = false;
    std::string m_sKey;
    std::string m_sSecondKey;
    TFunctorSingleOneArg<int32_t> m_StatusEvent;
};

// The persistent information: the objectives' display under its own group bit.
class CPersistentInfo : public CObjectives
{
public:
    uint32_t GetGroupMask() const override { return HudGroups::PERSISTENT_INFO; }

protected:
    const char* GetLogName() const override { return "persistent info display"; }
};
