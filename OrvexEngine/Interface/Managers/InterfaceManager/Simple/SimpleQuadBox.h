// A plain coloured rectangle as a control: one untextured sprite. Its alpha is the colour's
// own: SetAlpha fades the sprite to that alpha times the factor, so repeated calls do not
// compound. Owns the sprite.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"

class CSprite2D;

class CSimpleQuadBox : public CControl
{
public:
    CSimpleQuadBox(float fWidth, float fHeight, const OrvexColorRGBAf& colour);
    ~CSimpleQuadBox() override;
    CSimpleQuadBox(const CSimpleQuadBox&) = delete;
    CSimpleQuadBox& operator=(const CSimpleQuadBox&) = delete;

    void HandleButtonEvent(const SButtonEventInfo&) override {}
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    // The sprite's alpha becomes the colour's alpha times the factor.
    void SetAlpha(float fFactor) override;

    CSprite2D* GetSprite() const { return m_pSprite; }

private:
    CSprite2D* m_pSprite;
};
