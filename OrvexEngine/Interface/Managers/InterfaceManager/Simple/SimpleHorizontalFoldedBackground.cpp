/*
 * Builds a bar of a given width from two pictures by keeping the ends at their own width and
 * stretching only the middle. The constructor does all the layout once, around the control's
 * centre. The setters for visibility, priority and alpha then pass one value to all three sprites,
 * so the parts keep looking like a single piece.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleHorizontalFoldedBackground.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

CSimpleHorizontalFoldedBackground::CSimpleHorizontalFoldedBackground(float fWidth, float fHeight,
                                                                     const char* szEdgeFileName,
                                                                     const char* szMiddleFileName)
    : CControl(fWidth, fHeight), m_pEdgeTexture(SimpleWidgetParts::LoadTexture(szEdgeFileName)),
      m_pMiddleTexture(SimpleWidgetParts::LoadTexture(szMiddleFileName))
{
    m_pLeft = SimpleWidgetParts::MakeSprite(m_pEdgeTexture);
    AddChild(m_pLeft);
    // Both ends share one texture; only the flip differs.
    m_pRight = SimpleWidgetParts::MakeSprite(m_pEdgeTexture);
    m_pRight->SetHorizontalFlip(true);
    AddChild(m_pRight);
    const float fEdgeWidth = static_cast<float>(m_pEdgeTexture->GetWidth());
    // A width of 200 with edges of 16 leaves 168 for the middle. The width must be at least twice
    // the edge width, or this goes negative.
    const float fMiddleWidth = fWidth - 2.0f * fEdgeWidth;
    m_pMiddle = new CSprite2D();
    SimpleWidgetParts::ShowTexture(m_pMiddle, m_pMiddleTexture);
    m_pMiddle->SetSize(fMiddleWidth, static_cast<float>(m_pMiddleTexture->GetHeight()));
    AddChild(m_pMiddle);

    m_pLeft->SetPosition(0.0f, 0.0f);
    m_pRight->SetPosition(0.0f, 0.0f);
    m_pMiddle->SetPosition(0.0f, 0.0f);
    // Each end moves by half the middle plus half its own width: with the numbers above the left
    // centre is at -84 - 8 = -92, covering -100 to -84, and the right one mirrors it.
    m_pLeft->IncPosition(OrvexVector2f(-fMiddleWidth / 2.0f, 0.0f));
    m_pLeft->IncPosition(OrvexVector2f(-fEdgeWidth / 2.0f, 0.0f));
    m_pRight->IncPosition(OrvexVector2f(fMiddleWidth / 2.0f, 0.0f));
    m_pRight->IncPosition(OrvexVector2f(fEdgeWidth / 2.0f, 0.0f));
}

CSimpleHorizontalFoldedBackground::~CSimpleHorizontalFoldedBackground()
{
    // Sprites go before the two textures they show.
    delete m_pMiddle;
    delete m_pRight;
    delete m_pLeft;
    delete m_pEdgeTexture;
    delete m_pMiddleTexture;
}

void CSimpleHorizontalFoldedBackground::SetVisible(bool bVisible)
{
    m_pLeft->SetVisible(bVisible);
    m_pRight->SetVisible(bVisible);
    m_pMiddle->SetVisible(bVisible);
}

void CSimpleHorizontalFoldedBackground::SetPriority(int iPriority)
{
    m_pLeft->SetPriority(iPriority);
    m_pRight->SetPriority(iPriority);
    m_pMiddle->SetPriority(iPriority);
}

void CSimpleHorizontalFoldedBackground::SetAlpha(float fAlpha)
{
    SimpleWidgetParts::SetSpriteAlpha(m_pLeft, fAlpha);
    SimpleWidgetParts::SetSpriteAlpha(m_pRight, fAlpha);
    SimpleWidgetParts::SetSpriteAlpha(m_pMiddle, fAlpha);
}

// Changes the control's state only; the sprites look the same when disabled.
void CSimpleHorizontalFoldedBackground::SetEnabled(bool bEnabled) { CControl::SetEnabled(bEnabled); }
