// What the members of the CSimple widget set share to build and dress their parts: loading a
// picture into a texture of their own and showing a texture on a sprite, and replacing the
// alpha of a sprite's or a text's colour. The widgets own the parts they build with these.
#pragma once

class CSprite2D;
class CText2D;
class CTexture;

namespace SimpleWidgetParts
{
// A new texture holding the picture of that file. An empty or null name loads nothing, and a
// picture that does not load leaves the texture empty (0 x 0, reported in the run log): the
// widget then shows nothing there.
CTexture* LoadTexture(const char* szFileName);
// A new sprite (visible, screen 0, priority 0) whose material shows the texture, of the
// texture's size.
CSprite2D* MakeSprite(CTexture* pTexture);
// The sprite's material shows the texture; the sprite's size is left alone.
void ShowTexture(CSprite2D* pSprite, CTexture* pTexture);
// The colour keeps red, green and blue and takes this alpha.
void SetSpriteAlpha(CSprite2D* pSprite, float fAlpha);
void SetTextAlpha(CText2D* pText, float fAlpha);
} // namespace SimpleWidgetParts
