/*
 * Loads one picture and attaches it to the cursor as a child sprite, which follows the cursor's
 * position.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleCursor.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

CSimpleCursor::CSimpleCursor(const char* szFileName)
    : m_pTexture(SimpleWidgetParts::LoadTexture(szFileName)), m_pSprite(SimpleWidgetParts::MakeSprite(m_pTexture))
{
    m_pSprite->SetPriority(CURSOR_PRIORITY);
    AddChild(m_pSprite);
}

CSimpleCursor::~CSimpleCursor()
{
    // Detached before deletion, so the cursor keeps no dead child; the texture outlives its
    // sprite.
    RemoveChild(m_pSprite);
    delete m_pSprite;
    delete m_pTexture;
}
