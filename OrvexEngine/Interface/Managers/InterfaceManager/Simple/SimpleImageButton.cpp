/*
 * Turns hover, press and enable changes into a swap of the texture on a single sprite. The four
 * textures are loaded up front, so a state change only points the sprite at another one, always
 * through Show. Enabling and hovering gate the button events: both flags must be set before an
 * event changes the picture or reaches a hook.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageButton.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

namespace
{
// Null and empty both fall back to the normal picture; the null test comes first because the
// second test reads the string.
const char* OrNormal(const char* szName, const char* szNormal) { return szName && *szName ? szName : szNormal; }
} // namespace

// The sprite is built from m_pNormal, which works because members are initialised in declaration
// order and m_pNormal is declared before m_pSprite.
CSimpleImageButton::CSimpleImageButton(float fWidth, float fHeight, const char* szNormal, const char* szHovered,
                                       const char* szPressed, const char* szDisabled)
    : CBaseButton(fWidth, fHeight), m_pNormal(SimpleWidgetParts::LoadTexture(szNormal)),
      m_pHovered(SimpleWidgetParts::LoadTexture(OrNormal(szHovered, szNormal))),
      m_pPressed(SimpleWidgetParts::LoadTexture(OrNormal(szPressed, szNormal))),
      m_pDisabled(SimpleWidgetParts::LoadTexture(OrNormal(szDisabled, szNormal))),
      m_pSprite(SimpleWidgetParts::MakeSprite(m_pNormal))
{
    // Replaces the size given to the base: a button asked for as 100 by 40 with an 80 by 30
    // picture measures 80 by 30 until SetSize.
    m_fWidth = static_cast<float>(m_pNormal->GetWidth());
    m_fHeight = static_cast<float>(m_pNormal->GetHeight());
    AddChild(m_pSprite);
    m_bEnabled = true;
    m_iState = STATE_ENABLED;
    SetAlpha(1.0f);
}

CSimpleImageButton::~CSimpleImageButton()
{
    delete m_pSprite;
    delete m_pNormal;
    delete m_pHovered;
    delete m_pPressed;
    delete m_pDisabled;
}

void CSimpleImageButton::Show(CTexture* pTexture) { SimpleWidgetParts::ShowTexture(m_pSprite, pTexture); }

CTexture* CSimpleImageButton::GetShownTexture() const { return m_pSprite->GetMaterial()->GetTexture(); }

void CSimpleImageButton::HandleButtonEvent(const SButtonEventInfo& info)
{
    if (!IsEnabled() || !IsHovered())
        return;
    switch (info.m_iEvent)
    {
    case BUTTON_EVENT_PRESSED:
        Show(m_pPressed);
        m_PressedFunctor.Call(info);
        break;
    case BUTTON_EVENT_HELD:
        Show(m_pPressed);
        m_HeldFunctor.Call(info);
        break;
    // The picture drops back to normal here even though the pointer is still over the button; the
    // hovered one returns with the next SetHovered or SetSelected that asks for it.
    default:
        Show(m_pNormal);
        m_ReleasedFunctor.Call(info);
        break;
    }
}

void CSimpleImageButton::SetSize(const OrvexVector2f& vSize)
{
    CBaseButton::SetSize(vSize);
    m_pSprite->SetSize(vSize.x, vSize.y);
}

void CSimpleImageButton::SetEnabled(bool bEnabled)
{
    CBaseButton::SetEnabled(bEnabled);
    // The picture is chosen from the new flag alone, so enabling shows the normal one whatever the
    // hover flag holds.
    if (bEnabled)
    {
        m_iState = STATE_ENABLED;
        Show(m_pNormal);
        SetAlpha(1.0f);
    }
    else
    {
        m_iState = STATE_DISABLED;
        Show(m_pDisabled);
        SetAlpha(DISABLED_ALPHA);
    }
}

void CSimpleImageButton::SetVisible(bool bVisible)
{
    CBaseButton::SetVisible(bVisible);
    m_pSprite->SetVisible(bVisible);
}

void CSimpleImageButton::SetPriority(int iPriority) { m_pSprite->SetPriority(iPriority); }

void CSimpleImageButton::SetAlpha(float fAlpha) { SimpleWidgetParts::SetSpriteAlpha(m_pSprite, fAlpha); }

void CSimpleImageButton::SetSelected(bool bSelected)
{
    // A disabled button ignores the call completely: the base does not get the selection either.
    if (!IsEnabled())
        return;
    CBaseButton::SetSelected(bSelected);
    Show(bSelected ? m_pHovered : m_pNormal);
}

void CSimpleImageButton::SetHovered(bool bHovered)
{
    // A repeated value must not touch the picture, or a hover report during a press would replace
    // the pressed one.
    if (bHovered == IsHovered())
        return;
    CBaseButton::SetHovered(bHovered);
    // The base has the new hover flag even when disabled; only the picture stays as it is.
    if (IsEnabled())
        Show(bHovered ? m_pHovered : m_pNormal);
}
