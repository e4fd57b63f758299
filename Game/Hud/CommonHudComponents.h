// Two small elements of the common HUD: the survival mode's wave number (shown only in survival
// games, on the whole screen) and the cut-scene skip hint, which tells the player the key or
// button that skips the cut-scene (the keyboard's text for keyboard and mouse players, the pad's
// otherwise) and fades in and out over a second as the mission's cinematic mode runs. Main
// thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"

#include <cstdint>
#include <string>

class CFadeInLabel;

class CSurvivalWavesCounter : public CBaseHudComponent
{
public:
    CSurvivalWavesCounter();
    ~CSurvivalWavesCounter() override;

    // The label follows the wanted mark every frame.
    void Update(float fDt) override;
    // Wanted only in survival games; no fade.
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    bool IsShown() const override { return true; }
    uint32_t GetGroupMask() const override { return HudGroups::DIALOGS; }
    // The label stays on screen 0.
    void SetViewport(int32_t /*iViewport*/) override {}
    void RemoveFromViewport() override {}
    int32_t CountVisibleLabels() const override;
    // Places the label (invisible until the next Update when wanted).
    virtual void Layout();

    // "<wave text> n"; the same wave again changes nothing.
    void SetWave(int32_t iWave);
    int32_t GetWave() const { return m_iWave; }
    bool IsWanted() const { return m_bWanted; }
    const std::u16string& GetText() const { return m_sText; }
    // How many times the text was built.
    int32_t GetTextBuilds() const { return m_iTextBuilds; }
    CSimpleLabel* GetLabel() const { return m_pLabel; }

private:
    CSimpleLabel* m_pLabel = nullptr; // owned
    bool m_bWanted = false;
    int32_t m_iWave = 0;
    int32_t m_iLastWave = -1;
    std::u16string m_sText;
    int32_t m_iTextBuilds = 0;
};

class CCutscenesComponent
{
public:
    static constexpr float FADE_TIME = 1.0f;

    CCutscenesComponent();
    virtual ~CCutscenesComponent();
    CCutscenesComponent(const CCutscenesComponent&) = delete;
    CCutscenesComponent& operator=(const CCutscenesComponent&) = delete;
    // The label to that screen, placed again.
    virtual void SetViewport(int32_t iViewport);

    // Fades the hint in (true) or out over a second.
    void SetSkipHintVisible(bool bVisible);
    void Update(float fDt);
    // The hint's text key for player 0's controller.
    static const char* HintKey();

    CSimpleLabel* GetLabel() const { return m_pLabel; }
    const std::u16string& GetText() const { return m_sText; }

private:
    void Place();

    CSimpleLabel* m_pLabel = nullptr; // owned
    CFadeInLabel* m_pFade = nullptr;  // owned
    std::u16string m_sText;
};
