// The saving indicator: a fading overlay with a turning sprite, a caption and a message broken
// into lines. It fades in when shown and out when hidden, animated by the secondary thread
// (0.2 s for a full fade), and tells one subscriber when a fade-out has ended. Show and Hide
// only set the state, which Update follows; both take the table's lock, as Update runs under
// it.
#pragma once

#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <atomic>
#include <string>

class CFont;
class COverlaySprite2D;
class COverlayText2D;
class CTexture;

class CSaveInfoSystemMessage : public ISystemMessage
{
public:
    enum EState : int32_t
    {
        STATE_SHOWN = 0,
        STATE_FADING_IN = 2,
        STATE_FADING_OUT = 3,
    };
    // The fade level of a fully visible indicator; alpha is level x 5.
    static constexpr float FULL_LEVEL = 0.2f;
    // rad per second of the turning sprite.
    static constexpr float TURN_SPEED = 3.1415f;
    // Characters per line: with word breaking, and without it (Japanese).
    static constexpr int32_t LINE_LIMIT = 60;
    static constexpr int32_t LINE_LIMIT_NO_WORD_BREAKING = 30;
    // Reference units between two line texts.
    static constexpr float LINE_SPACING = 20.0f;
    static constexpr int32_t IMAGE_COUNT = 3;

    // Breaks the text into lines and builds the overlays, all hidden. The line limit follows
    // the OS manager's language of this moment.
    CSaveInfoSystemMessage(const char16_t* szText, const char16_t* szCaption, CFont* pFont);
    ~CSaveInfoSystemMessage() override;

    int32_t GetState() const override { return m_iState.load(); }
    void Show() override;
    void Hide() override;
    void HideIfShown() override;
    void ShowAndBlockUntilFinished() override;
    void HideAndBlockUntilFinished() override;
    void Update(float fDt) override;
    int32_t GetDefaultAnswer() const override { return 0; }

    // A new text, caption and font (the table's rebuild); a shown indicator shows them at once.
    void Rebuild(const char16_t* szText, const char16_t* szCaption, CFont* pFont);

    // Fired, on the updating thread, when a fade-out has ended.
    TFunctorSingleOneArg<CSaveInfoSystemMessage&>& GetFinishedEvent() { return m_FinishedEvent; }

    float GetLevel() const;
    bool IsWordBreaking() const;
    int32_t GetLineCount() const;
    OrvexWideString GetLine(int32_t iIndex) const;
    // The overlays (for tests and the overlay layer).
    const COverlayText2D* GetLineText(int32_t iIndex) const;
    const COverlayText2D* GetCaption() const { return m_pCaption; }
    const COverlaySprite2D* GetBackgroundSprite() const { return m_pBackgroundSprite; }
    const COverlaySprite2D* GetTurningSprite() const { return m_pTurningSprite; }
    const COverlaySprite2D* GetSecondSprite() const { return m_pSecondSprite; }

    // Breaks a text into lines of at most iLimit characters: at blanks (or, where no blank
    // follows, line feeds) with word breaking, between any two characters without. The blank
    // or line feed between two words is dropped; a blank follows every word but the last.
    static void BreakIntoLines(const OrvexWideString& sText, int32_t iLimit, bool bWordBreaking,
                               CVectorSimple<OrvexWideString>& vLines);

private:
    void ChooseLineLimit();
    void BuildLineTexts();
    void DeleteLineTexts();
    void LayOutImages();
    void SetAllVisible(bool bVisible);
    void ApplyAlpha(int32_t iAlpha);

    float m_fLevel = 0.0f; // 0 (invisible) to FULL_LEVEL; under the table's lock
    std::atomic<int32_t> m_iState{STATE_HIDDEN};
    OrvexWideString m_sText;
    CVectorSimple<OrvexWideString> m_vLines;
    std::string m_asImageNames[IMAGE_COUNT];         // all empty in this system
    CTexture* m_apImageTextures[IMAGE_COUNT] = {};   // owned
    COverlaySprite2D* m_pBackgroundSprite = nullptr; // owned
    COverlaySprite2D* m_pTurningSprite = nullptr;    // owned
    COverlaySprite2D* m_pSecondSprite = nullptr;     // owned
    COverlayText2D* m_pCaption = nullptr;            // owned
    CVectorSimple<COverlayText2D*> m_vLineTexts;     // owned
    CFont* m_pFont;                                  // not owned
    bool m_bWordBreaking = true;
    int32_t m_iLineLimit = LINE_LIMIT;
    TFunctorSingleOneArg<CSaveInfoSystemMessage&> m_FinishedEvent;
};
