/*
 * Draws a flat colour by giving one sprite's material that colour, and passes visibility, priority
 * and alpha on to the sprite.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleQuadBox.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

CSimpleQuadBox::CSimpleQuadBox(float fWidth, float fHeight, const OrvexColorRGBAf& colour)
    : CControl(fWidth, fHeight), m_pSprite(new CSprite2D())
{
    // Stays the fixed base for SetAlpha: with a colour alpha of 0.5, SetAlpha (0.5) gives the
    // sprite 0.25 and SetAlpha (1) brings back 0.5.
    m_fAlpha = colour.a;
    m_pSprite->GetMaterial()->SetColor(colour);
    m_pSprite->SetSize(fWidth, fHeight);
    AddChild(m_pSprite);
}

CSimpleQuadBox::~CSimpleQuadBox() { delete m_pSprite; }

void CSimpleQuadBox::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    m_pSprite->SetVisible(bVisible);
}

void CSimpleQuadBox::SetPriority(int iPriority) { m_pSprite->SetPriority(iPriority); }

void CSimpleQuadBox::SetAlpha(float fFactor) { SimpleWidgetParts::SetSpriteAlpha(m_pSprite, m_fAlpha * fFactor); }
