/*
 * Builds textures and sprites for widgets and changes the alpha of sprites and texts. A texture
 * from LoadTexture can go to MakeSprite, which shows it through ShowTexture.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"

#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

namespace SimpleWidgetParts
{
// Returns a new texture even when no name is given, so the caller has an object to delete in each
// case.
CTexture* LoadTexture(const char* szFileName)
{
    CTexture* pTexture = new CTexture();
    if (szFileName && *szFileName)
        pTexture->Load(szFileName);
    return pTexture;
}

CSprite2D* MakeSprite(CTexture* pTexture)
{
    CSprite2D* pSprite = new CSprite2D();
    ShowTexture(pSprite, pTexture);
    // A null texture leaves the new sprite at its default size.
    if (pTexture)
        pSprite->SetSize(static_cast<float>(pTexture->GetWidth()), static_cast<float>(pTexture->GetHeight()));
    return pSprite;
}

void ShowTexture(CSprite2D* pSprite, CTexture* pTexture)
{
    if (pSprite)
        pSprite->GetMaterial()->SetTexture(pTexture);
}

void SetSpriteAlpha(CSprite2D* pSprite, float fAlpha)
{
    if (!pSprite)
        return;
    OrvexColorRGBAf colour = pSprite->GetMaterial()->GetColor();
    colour.a = fAlpha;
    pSprite->GetMaterial()->SetColor(colour);
}

void SetTextAlpha(CText2D* pText, float fAlpha)
{
    if (!pText)
        return;
    // SetColor takes a whole colour, so the current one is read first to keep its red, green and
    // blue.
    OrvexColorRGBAf colour = pText->GetColor();
    colour.a = fAlpha;
    pText->SetColor(colour);
}
} // namespace SimpleWidgetParts
