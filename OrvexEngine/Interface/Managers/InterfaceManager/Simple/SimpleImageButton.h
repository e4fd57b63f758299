// A push button that shows one of four pictures: normal, hovered, pressed and disabled. It
// reacts to pointer button events only while enabled and hovered: a press shows the pressed
// picture and fires the pressed hook, a held button the pressed picture and the held hook, a
// release (or any other event) the normal picture and the released hook. A disabled button
// shows its disabled picture at half alpha. Owns its four textures and its sprite.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseButton.h"

class CSprite2D;
class CTexture;

class CSimpleImageButton : public CBaseButton
{
public:
    enum EState : int32_t
    {
        STATE_ENABLED = 0,
        STATE_DISABLED = 3,
    };
    // The alpha of a disabled button's picture.
    static constexpr float DISABLED_ALPHA = 0.5f;

    // The normal picture is required; a state without a picture of its own loads the normal
    // one into a texture of its own. The button takes the normal picture's size.
    CSimpleImageButton(float fWidth, float fHeight, const char* szNormal, const char* szHovered, const char* szPressed,
                       const char* szDisabled);
    ~CSimpleImageButton() override;
    CSimpleImageButton(const CSimpleImageButton&) = delete;
    CSimpleImageButton& operator=(const CSimpleImageButton&) = delete;

    void HandleButtonEvent(const SButtonEventInfo& info) override;
    // Records the size and sizes the picture to it.
    void SetSize(const OrvexVector2f& vSize) override;
    void SetEnabled(bool bEnabled) override;
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override;
    // The picture's alpha; not recorded.
    void SetAlpha(float fAlpha) override;
    // While enabled: selected shows the hovered picture.
    void SetSelected(bool bSelected) override;
    // Records a change; while enabled the picture follows it.
    void SetHovered(bool bHovered) override;

    int GetState() const { return m_iState; }
    CSprite2D* GetSprite() const { return m_pSprite; }
    // The texture the picture shows now.
    CTexture* GetShownTexture() const;
    CTexture* GetNormalTexture() const { return m_pNormal; }
    CTexture* GetHoveredTexture() const { return m_pHovered; }
    CTexture* GetPressedTexture() const { return m_pPressed; }
    CTexture* GetDisabledTexture() const { return m_pDisabled; }

private:
    void Show(CTexture* pTexture);

    int32_t m_iState = STATE_ENABLED;
    CTexture* m_pNormal;
    CTexture* m_pHovered;
    CTexture* m_pPressed;
    CTexture* m_pDisabled;
    CSprite2D* m_pSprite;
};
