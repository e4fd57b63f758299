// A button that is on or off, shown by one picture (the knob) at the left end of the box when
// off and at the right end when on. A release toggles it and fires the released hook; other
// events change nothing. Owns the knob's texture and sprite.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseButton.h"

class CSprite2D;
class CTexture;

class CSimpleCheckBox : public CBaseButton
{
public:
    CSimpleCheckBox(const char* szFileName, float fWidth, float fHeight);
    ~CSimpleCheckBox() override;
    CSimpleCheckBox(const CSimpleCheckBox&) = delete;
    CSimpleCheckBox& operator=(const CSimpleCheckBox&) = delete;

    void HandleButtonEvent(const SButtonEventInfo& info) override;
    void SetVisible(bool bVisible) override;
    // Records it; the knob's alpha.
    void SetAlpha(float fAlpha) override;

    // Moves the knob to the right end (checked) or the left end.
    void SetChecked(bool bChecked);
    bool IsChecked() const { return m_bChecked; }
    CSprite2D* GetKnob() const { return m_pKnob; }

private:
    bool m_bChecked = false;
    CTexture* m_pTexture;
    CSprite2D* m_pKnob;
};
