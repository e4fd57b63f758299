/*
 * Joins three parts into a drawable sprite: the entity base gives the transform, CDrawable2D the
 * visibility and screens, and the sprite implementation the size, material, flips and vertex
 * buffer. Most calls forward to that implementation. Transform and screen changes are passed on to
 * it as well, so that it can react to them. It is built after the entity implementation and
 * destroyed before it.
 */
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

#include "OrvexEngine/Implementation/Objects/2D/Sprite2DImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

const char* const CSprite2D::kInterfaceSource = "OrvexEngine/Interface/Objects/2D/Sprite2D";

CSprite2D::CSprite2D() : CEntity2D(kInterfaceSource)
{
    // Takes the entity implementation that the CEntity2D constructor has already built, so the two
    // implementations of one sprite are linked from the start.
    TFace<CSprite2DImpl>::ConstructImplementation(this, GetEntity2DImpl());
}

CSprite2D::~CSprite2D()
{
    // Hides the sprite while its implementation still exists; the entity implementation goes last,
    // in the base destructor.
    CDrawable2D::SetVisible(false);
    TFace<CSprite2DImpl>::DestroyImplementation();
}

float CSprite2D::GetWidth() const { return GetSpriteImpl()->GetWidth(); }

float CSprite2D::GetHeight() const { return GetSpriteImpl()->GetHeight(); }

void CSprite2D::SetSize(float fWidth, float fHeight) { GetSpriteImpl()->SetSize(fWidth, fHeight); }

CMaterial* CSprite2D::GetMaterial() { return GetSpriteImpl()->GetMaterial(); }

void CSprite2D::SetMaterial(IMaterialInterface* pMaterial) { GetSpriteImpl()->SetMaterial(pMaterial); }

void CSprite2D::SetHorizontalFlip(bool bFlip) { GetSpriteImpl()->SetHorizontalFlip(bFlip); }

void CSprite2D::SetVerticalFlip(bool bFlip) { GetSpriteImpl()->SetVerticalFlip(bFlip); }

void CSprite2D::SetFlip(bool bFlip) { GetSpriteImpl()->SetFlip(bFlip); }

CVertexBuffer* CSprite2D::GetVertexBuffer() { return GetSpriteImpl()->GetVertexBuffer(); }

void CSprite2D::SetVertexBuffer(IVertexBufferInterface* pVertexBuffer) { GetSpriteImpl()->SetVertexBuffer(pVertexBuffer); }

void CSprite2D::Invalidate() { GetSpriteImpl()->Invalidate(); }

// Reads the whole colour and writes it back with a new alpha, so red, green and blue keep their
// values and the material's change listeners run as for any colour change.
void CSprite2D::SetAlpha(float fAlpha)
{
    CMaterial* pMaterial = GetSpriteImpl()->GetMaterial();
    OrvexColorRGBAf color = pMaterial->GetColor();
    color.a = fAlpha;
    pMaterial->SetColor(color);
}

void CSprite2D::SetTexture(CTexture* pTexture) { GetSpriteImpl()->SetTexture(pTexture); }

bool CSprite2D::GetHorizontalFlip() const { return GetSpriteImpl()->GetHorizontalFlip(); }

bool CSprite2D::GetVerticalFlip() const { return GetSpriteImpl()->GetVerticalFlip(); }

void CSprite2D::SetShaderPass(VCompiledShaderPass* pPass) { GetSpriteImpl()->SetShaderPass(pPass); }

VCompiledShaderPass* CSprite2D::GetShaderPass() const { return GetSpriteImpl()->GetShaderPass(); }

void CSprite2D::OnTransformChanged()
{
    // The entity part tells before the sprite's implementation exists, and after it is gone.
    if (CSprite2DImpl* pImpl = GetSpriteImpl())
        pImpl->OnTransformChanged();
}

void CSprite2D::Draw(int iUnused)
{
    // Without an implementation there is nothing to draw, so the call does nothing. The argument
    // is passed on as it came.
    if (CSprite2DImpl* pImpl = GetSpriteImpl())
        pImpl->OnHandleCallback(iUnused);
}

void CSprite2D::AddScreen(int iScreen)
{
    // The screen changes below all follow the same order: the sprite is invalidated first, then
    // the drawable part updates its screens.
    Invalidate();
    CDrawable2D::AddScreen(iScreen);
}

void CSprite2D::RemoveScreen(int iScreen)
{
    Invalidate();
    CDrawable2D::RemoveScreen(iScreen);
}

void CSprite2D::SetScreens(const CVectorSimple<int>& vScreens)
{
    Invalidate();
    CDrawable2D::SetScreens(vScreens);
}

void CSprite2D::SetScreen(int iScreen)
{
    Invalidate();
    CDrawable2D::SetScreen(iScreen);
}

// Builds a one-line description: a sprite without a texture and 63.9 by 32 in size gives
// "Sprite2D, No Texture, size 63x32", because the casts drop the fraction.
void CSprite2D::GetDebugName(OrvexString& sName) const
{
    CSprite2DImpl* pImpl = GetSpriteImpl();
    const CTexture* pTexture = pImpl->GetMaterial()->GetTexture();
    sName = "Sprite2D, ";
    if (pTexture)
    {
        sName += pTexture->GetFileName();
        sName += ", ";
    }
    else
    {
        sName += "No Texture, ";
    }
    OrvexString sSize;
    sSize.Format("size %dx%d", static_cast<int>(pImpl->GetWidth()), static_cast<int>(pImpl->GetHeight()));
    sName += sSize;
}
