/*
 * Puts a loaded picture on screen by passing a control's calls on to one sprite. Visibility, alpha
 * and screen changes go to the base control and to the sprite, so the two stay in step, while
 * priority and rotation reach the sprite alone. Construction loads the texture first, since both
 * the sprite and the starting size come from it.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageBox.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

CSimpleImageBox::CSimpleImageBox(const char* szFileName)
    : CControl(0.0f, 0.0f), m_pTexture(SimpleWidgetParts::LoadTexture(szFileName)),
      m_pSprite(SimpleWidgetParts::MakeSprite(m_pTexture))
{
    // The base was built as 0 by 0, so the size is set here, once the texture is loaded; a 64 by
    // 32 picture gives 64.0f by 32.0f.
    m_fWidth = static_cast<float>(m_pTexture->GetWidth());
    m_fHeight = static_cast<float>(m_pTexture->GetHeight());
    AddChild(m_pSprite);
    m_bEnabled = false;
}

CSimpleImageBox::~CSimpleImageBox()
{
    // The sprite may still show this texture, so it goes first.
    delete m_pSprite;
    delete m_pTexture;
}

void CSimpleImageBox::Rotate(float fDelta) { m_pSprite->Rotate(fDelta); }

void CSimpleImageBox::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    m_pSprite->SetVisible(bVisible);
}

void CSimpleImageBox::SetPriority(int iPriority) { m_pSprite->SetPriority(iPriority); }

void CSimpleImageBox::SetEnabled(bool bEnabled) { CControl::SetEnabled(bEnabled); }

void CSimpleImageBox::SetAlpha(float fAlpha)
{
    CControl::SetAlpha(fAlpha);
    SimpleWidgetParts::SetSpriteAlpha(m_pSprite, fAlpha);
}

void CSimpleImageBox::SetScreen(int iScreen)
{
    CControl::SetScreen(iScreen);
    m_pSprite->SetScreen(iScreen);
}

void CSimpleImageBox::RemoveScreen(int iScreen)
{
    CControl::RemoveScreen(iScreen);
    m_pSprite->RemoveScreen(iScreen);
}

void CSimpleImageBox::SetSize(float fWidth, float fHeight)
{
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    m_pSprite->SetSize(fWidth, fHeight);
}

void CSimpleImageBox::SetMirrorMode(int iMode)
{
    m_iMirrorMode = iMode;
    switch (iMode)
    {
    case MIRROR_NONE:
        m_pSprite->SetHorizontalFlip(false);
        m_pSprite->SetVerticalFlip(false);
        break;
    // The single modes only add a flip: MIRROR_VERTICAL and then MIRROR_HORIZONTAL leaves both on,
    // while m_iMirrorMode reads 1. MIRROR_NONE in between clears them.
    case MIRROR_HORIZONTAL:
        m_pSprite->SetHorizontalFlip(true);
        break;
    case MIRROR_VERTICAL:
        m_pSprite->SetVerticalFlip(true);
        break;
    case MIRROR_BOTH:
        m_pSprite->SetFlip(true);
        break;
    default:
        break;
    }
}

// m_pTexture is not replaced, so the destructor still deletes only the texture loaded by the
// constructor.
void CSimpleImageBox::SetTexture(CTexture* pTexture) { SimpleWidgetParts::ShowTexture(m_pSprite, pTexture); }

CTexture* CSimpleImageBox::GetTexture() { return m_pTexture; }

CMaterial* CSimpleImageBox::GetMaterial() { return m_pSprite->GetMaterial(); }
