// A horizontal bar drawn from an edge picture and a middle picture: the edge at the left, the
// same edge flipped at the right, the middle stretched between them. The height given is only
// the control's hit height; the sprites keep their pictures' heights. Owns both textures and
// the three sprites.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"

class CSprite2D;
class CTexture;

class CSimpleHorizontalFoldedBackground : public CControl
{
public:
    CSimpleHorizontalFoldedBackground(float fWidth, float fHeight, const char* szEdgeFileName,
                                      const char* szMiddleFileName);
    ~CSimpleHorizontalFoldedBackground() override;
    CSimpleHorizontalFoldedBackground(const CSimpleHorizontalFoldedBackground&) = delete;
    CSimpleHorizontalFoldedBackground& operator=(const CSimpleHorizontalFoldedBackground&) = delete;

    void HandleButtonEvent(const SButtonEventInfo&) override {}
    // Shows or hides the three sprites; the control's own flag is left as it was.
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    // The three sprites' alpha; the control's recorded alpha is left as it was.
    void SetAlpha(float fAlpha) override;
    void SetEnabled(bool bEnabled) override;

    CSprite2D* GetLeftSprite() const { return m_pLeft; }
    CSprite2D* GetRightSprite() const { return m_pRight; }
    CSprite2D* GetMiddleSprite() const { return m_pMiddle; }

private:
    CTexture* m_pEdgeTexture;
    CTexture* m_pMiddleTexture;
    CSprite2D* m_pLeft;
    CSprite2D* m_pRight;
    CSprite2D* m_pMiddle;
};
