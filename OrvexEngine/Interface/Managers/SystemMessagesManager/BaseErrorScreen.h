// An error screen. With buttons it is a message box on the showing thread (captioned
// "Skarrow", system-modal), which blocks that thread until the player answers; without buttons
// it is a dimmed overlay with a centred text that stays until Hide. The text and the font can
// be replaced while the screen lives (the table's rebuild), under the table's lock.
#pragma once

#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

#include <atomic>

class CFont;
class COverlayColoredQuad;
class COverlayText2D;

class CBaseErrorScreen : public ISystemMessage
{
public:
    // Buttons of a screen; 0 is an overlay screen.
    enum EButtons : int32_t
    {
        BUTTONS_NONE = 0,
        BUTTON_YES = 1,
        BUTTON_NO = 2,
        BUTTON_CANCEL = 4,
        BUTTON_OK = 8,
        BUTTON_RETRY = 16,
    };
    // Answers: what the player chose in the last box.
    enum EAnswer : int32_t
    {
        ANSWER_YES = 1,
        ANSWER_NO = 2,
        ANSWER_CANCEL = 4, // cancel or abort
        ANSWER_OK = 8,     // OK or any other button
        ANSWER_RETRY = 16, // retry or try again
    };
    enum EState : int32_t
    {
        STATE_SHOWN = 0,
    };
    // Overlay layout.
    static constexpr uint8_t DIMMING_ALPHA = 128;
    static constexpr float TEXT_AREA_WIDTH = 500.0f;  // reference units
    static constexpr float TEXT_AREA_HEIGHT = 250.0f; // reference units

    // Hidden; subscribes to the OS manager's system events (when there is an engine object).
    CBaseErrorScreen(const char16_t* szText, int32_t iButtons, CFont* pFont);
    ~CBaseErrorScreen() override;

    int32_t GetState() const override { return m_iState.load(); }
    void Show() override;
    void Hide() override;
    void HideIfShown() override;
    void ShowAndBlockUntilFinished() override;
    void HideAndBlockUntilFinished() override;
    void Update(float) override {}
    int32_t GetDefaultAnswer() const override { return -1; }

    // The answer of the last box (-1 before the first).
    int32_t GetAnswer() const { return m_iAnswer.load(); }
    int32_t GetButtons() const { return m_iButtons; }
    uint32_t GetBoxStyle() const { return m_uBoxStyle; }
    OrvexWideString GetText() const;
    // A new text and font for the screen (a shown overlay screen shows the new text at once).
    void Rebuild(const char16_t* szText, CFont* pFont);

    // The message-box style of a button set: system-modal 0x1000 plus OK/Cancel 1, OK 0,
    // Yes/No/Cancel 3, Yes/No 4 or Retry/Cancel 5.
    static uint32_t GetBoxStyleFor(int32_t iButtons);
    // The answer of a message-box result.
    static int32_t GetAnswerFor(int iBoxResult);

    // The overlays (for tests and the overlay layer).
    const COverlayText2D* GetTextOverlay() const { return m_pTextOverlay; }
    const COverlayColoredQuad* GetDimmingQuad() const { return m_pDimmingQuad; }

private:
    void OnSystemEvent(const COSManager::SSystemEvent& event);

    std::atomic<int32_t> m_iState{STATE_HIDDEN};
    OrvexWideString m_sText;                        // under the table's lock
    const int32_t m_iButtons;
    COverlayText2D* m_pTextOverlay = nullptr;       // owned
    COverlayColoredQuad* m_pDimmingQuad = nullptr;  // owned
    const uint32_t m_uBoxStyle;
    std::atomic<int32_t> m_iAnswer{-1};
    COSManager* m_pSubscribedOSManager = nullptr;   // the events it subscribed to
};
