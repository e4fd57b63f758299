// A picture as a control: one sprite showing a texture loaded from a file, sized to the picture
// until SetSize. Mirror modes flip the picture; Rotate turns the picture alone, so the hit
// rectangle stays axis-aligned. It takes no pointer event (disabled). Owns the texture and the
// sprite.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"

class CMaterial;
class CSprite2D;
class CTexture;

class CSimpleImageBox : public CControl
{
public:
    enum EMirrorMode : int32_t
    {
        MIRROR_NONE = 0,        // clears both flips
        MIRROR_HORIZONTAL = 1,  // flips left-right, leaves the other flip
        MIRROR_VERTICAL = 2,    // flips top-bottom, leaves the other flip
        MIRROR_BOTH = 3,
    };

    explicit CSimpleImageBox(const char* szFileName);
    ~CSimpleImageBox() override;
    CSimpleImageBox(const CSimpleImageBox&) = delete;
    CSimpleImageBox& operator=(const CSimpleImageBox&) = delete;

    // Turns the picture about its own centre; the box keeps its transform.
    void Rotate(float fDelta) override;
    void HandleButtonEvent(const SButtonEventInfo&) override {}
    using CControl::SetSize;
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    void SetEnabled(bool bEnabled) override;
    void SetAlpha(float fAlpha) override;
    void SetScreen(int iScreen) override;
    void RemoveScreen(int iScreen) override;

    // Records the size and sizes the picture to it.
    virtual void SetSize(float fWidth, float fHeight);
    // An EMirrorMode; another value is only recorded.
    virtual void SetMirrorMode(int iMode);
    // Shows that texture (not owned); the box's own texture stays.
    virtual void SetTexture(CTexture* pTexture);
    // The box's own texture.
    virtual CTexture* GetTexture();
    // The picture's material.
    virtual CMaterial* GetMaterial();

    int GetMirrorMode() const { return m_iMirrorMode; }
    CSprite2D* GetSprite() const { return m_pSprite; }

private:
    CTexture* m_pTexture;
    CSprite2D* m_pSprite;
    int32_t m_iMirrorMode = MIRROR_NONE;
};
