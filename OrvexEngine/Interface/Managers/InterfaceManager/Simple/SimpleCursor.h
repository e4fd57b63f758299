// A cursor (InterfaceManager/Cursor.h) that shows a picture, drawn over every widget of its
// screen drawn at priority 0 or above (priority -1). Owns the picture's texture and sprite.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Cursor.h"

class CSprite2D;
class CTexture;

class CSimpleCursor : public CCursor
{
public:
    // The sprite's draw priority: on top of the widgets.
    static constexpr int CURSOR_PRIORITY = -1;

    explicit CSimpleCursor(const char* szFileName);
    ~CSimpleCursor() override;
    CSimpleCursor(const CSimpleCursor&) = delete;
    CSimpleCursor& operator=(const CSimpleCursor&) = delete;

    CSprite2D* GetSprite() const { return m_pSprite; }
    CTexture* GetTexture() const { return m_pTexture; }

private:
    CTexture* m_pTexture;
    CSprite2D* m_pSprite;
};
