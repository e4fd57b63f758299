// The dialogue box: the subtitle of the spoken line (its speaker's name over up to three lines of
// text on a translucent black box near the bottom of the screen), turning pages of three lines as
// the line's time runs, and near the top edge the warning shown while the player's plane is
// turned back into the mission area. The common HUD shows the scripts' lines in it; each player
// HUD has one for its turn-back warning.
//
// Pages: the line's time is shared among its pages in proportion to their lines. A text whose
// last page would hold one line (4, 7, 10, ... lines) shows two lines on its last-but-one page
// instead and gives the last two pages 0.8 of their share. A line stays on screen until
// HideDialog; IsBusy tells while its time runs. The component's own fade (Show / Hide) changes
// only the alpha, and while it runs the line's time stands still. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <string>

class CFont;
class CSimpleLabel;
class CSimpleScrollableTextBox;
class CSprite2D;

class CDialogs : public CBaseHudComponent
{
public:
    static constexpr int32_t PAGE_LINES = 3;
    static constexpr float SHORT_PAGES_SHARE = 0.8f;
    static constexpr float TEXT_BOX_WIDTH_SHARE = 1.0f - 0.515625f;

    CDialogs();
    ~CDialogs() override;

    uint32_t GetGroupMask() const override { return HudGroups::DIALOGS; }
    void Update(float fDt) override;
    void SetViewport(int32_t iViewport) override;
    void RemoveFromViewport() override {}
    int32_t CountVisibleSprites() const override;
    int32_t CountVisibleLabels() const override;

    // A null speaker or text is the empty text; fTime in s.
    void ShowDialog(const char16_t* szSpeaker, const char16_t* szText, float fTime);
    void HideDialog();
    // The curtain's bars are on (a cut-scene or a turn-back): the box moves clear of them.
    void SetLetterboxed(bool bLetterboxed);
    bool IsLetterboxed() const { return m_bLetterboxed; }
    // 0 none, 1 descending, 2 and 3 returning; above 3 only stored.
    void SetTurnBackZone(int32_t iZone);
    int32_t GetTurnBackZone() const { return m_iZone; }
    // The box is shown or the line's time runs.
    bool IsBusy() const;
    void SetSpeaking(bool bSpeaking) { m_bSpeaking = bSpeaking; }
    bool IsSpeaking() const { return m_bSpeaking; }

    const std::u16string& GetText() const { return m_sText; }
    const std::u16string& GetSpeaker() const { return m_sSpeaker; }
    int32_t GetPage() const { return m_iPage; }
    int32_t GetPageCount() const { return m_iPageCount; }
    bool IsDialogShown() const { return m_bDialogShown; }
    float GetTimeLeft() const { return m_fTimeLeft; }
    CSimpleScrollableTextBox* GetTextBox() const { return m_pTextBox; }
    CSimpleLabel* GetWarningLabel() const { return m_pWarningLabel; }
    CSimpleLabel* GetSpeakerLabel(int32_t i) const { return m_SpeakerLabels[i]; }
    int32_t GetSpeakerLabelCount() const { return m_SpeakerLabels.GetCount(); }
    CSprite2D* GetBackground() const { return m_pBackground; }
    float GetLineHeight() const;

private:
    void Layout(int32_t iEmpty);
    void PlaceWarning();
    void ApplyFadeColours();

    CSprite2D* m_pBackground = nullptr; // owned
    float m_fViewportWidth = 1280.0f;
    float m_fViewportHeight = 720.0f;
    float m_fBottomOffset = 40.0f;
    std::u16string m_sText;
    std::u16string m_sSpeaker;
    CSimpleScrollableTextBox* m_pTextBox = nullptr; // owned
    CVectorSimple<CSimpleLabel*> m_SpeakerLabels{2, 1.5f}; // owned
    CSimpleLabel* m_pWarningLabel = nullptr; // owned
    CFont* m_pFont = nullptr; // not owned
    float m_fTimeLeft = 0.0f;
    float m_fTotalTime = 0.0f;
    int32_t m_iPageCount = 0;
    int32_t m_iPage = 1;
    bool m_bDialogShown = false;
    bool m_bSpeaking = false;
    bool m_bLetterboxed = false;
    bool m_bShortLastPage = false;
    float m_fScale = 1.0f;
    int32_t m_iZone = 0;
    bool m_bBusy = false;
    float m_fBackgroundAlpha = 0.5f;
};
