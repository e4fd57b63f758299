// A curtain that shows a text in a dark-red box over everything else, at once and without a
// fade. Nothing in the program constructs one.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"

#include <mutex>

class CFont;
class COverlayColoredQuad;
class COverlayText2D;

class CPanicCurtain : public COverlayCurtain
{
public:
    // The font of the text (not owned).
    explicit CPanicCurtain(CFont* pFont) : m_pFont(pFont) {}
    // Does not touch the box or the text: the owner calls DeInit first.
    ~CPanicCurtain() override = default;

    // A box of 550 x 275 reference units and a white text of 500 x 250 over it, both hidden.
    void Init() override;
    void DeInit() override;
    void Update(float) override {}
    // Unless covering: box and text shown opaque, covering.
    void FadeIn() override { Show(); }
    // Unless hidden: box and text hidden and transparent, hidden.
    void FadeOut() override { Hide(); }
    void HideImmediately() override { Hide(); }
    void ShowImmediately() override { Show(); }
    void DoNothing() override {}
    // The text shown in the box; null shows none.
    virtual void SetText(const char16_t* szText);

    static constexpr float BOX_WIDTH = 550.0f;
    static constexpr float BOX_HEIGHT = 275.0f;
    static constexpr float TEXT_WIDTH = 500.0f;
    static constexpr float TEXT_HEIGHT = 250.0f;
    // Over every overlay of the game, the text over its box.
    static constexpr int BOX_PRIORITY = 99990;
    static constexpr int TEXT_PRIORITY = 99991;

    const COverlayColoredQuad* GetQuad() const { return m_pQuad; }
    const COverlayText2D* GetText() const { return m_pText; }

private:
    void Show();
    void Hide();

    std::mutex m_Mutex;
    COverlayColoredQuad* m_pQuad = nullptr; // owned, from Init to DeInit
    CFont* m_pFont;                         // not owned
    COverlayText2D* m_pText = nullptr;      // owned, from Init to DeInit
};
