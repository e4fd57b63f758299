/*
 * Passes the text's operations to an implementation object that holds the font, string and layout
 * state, and ties that object to the entity and drawable bases. A change of screens takes the same
 * path as a change of transform: OnTransformChanged marks the implementation, and a later Draw
 * acts on the mark. The property calls use the implementation unchecked, so they are valid only
 * between the constructor's body and the destructor's.
 */
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"

#include "OrvexEngine/Implementation/Objects/2D/Text2DImpl.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

const char* const CText2D::kInterfaceSource = "OrvexEngine/Interface/Objects/2D/Text2D";

// The implementation is given the entity's own, which exists by now because the bases are built
// before this body runs.
CText2D::CText2D() : CEntity2D(kInterfaceSource) { TFace<CText2DImpl>::ConstructImplementation(this, GetEntity2DImpl()); }

CText2D::~CText2D()
{
    // The drawable base outlives this body, so the text is hidden while its implementation still
    // exists.
    CDrawable2D::SetVisible(false);
    TFace<CText2DImpl>::DestroyImplementation();
}

void CText2D::SetScale(float fScale) { GetTextImpl()->SetScale(fScale); }

float CText2D::GetScale() const { return GetTextImpl()->GetScale(); }

void CText2D::SetCharacterSpacing(float fSpacing) { GetTextImpl()->SetCharacterSpacing(fSpacing); }

float CText2D::GetCharacterSpacing() const { return GetTextImpl()->GetCharacterSpacing(); }

void CText2D::SetFont(CFont* pFont) { GetTextImpl()->SetFont(pFont); }

CFont* CText2D::GetFont() const { return GetTextImpl()->GetFont(); }

void CText2D::SetText(const char16_t* szText) { GetTextImpl()->SetText(szText); }

const char16_t* CText2D::GetText() const { return GetTextImpl()->GetText(); }

void CText2D::SetAlignment(const int32_t& iAlignment) { GetTextImpl()->SetAlignment(iAlignment); }

int32_t CText2D::GetAlignment() const { return GetTextImpl()->GetAlignment(); }

void CText2D::SetColor(const OrvexColorRGBAf& color) { GetTextImpl()->SetColor(color); }

OrvexColorRGBAf CText2D::GetColor() const { return GetTextImpl()->GetColor(); }

void CText2D::OnTransformChanged()
{
    // The entity part tells before the text's implementation exists, and after it is gone.
    if (CText2DImpl* pImpl = GetTextImpl())
        pImpl->MarkTransformDirty();
}

void CText2D::Draw(int iUnused)
{
    // Without an implementation there is nothing to draw, and the call returns quietly.
    if (CText2DImpl* pImpl = GetTextImpl())
        pImpl->Draw(iUnused);
}

void CText2D::AddScreen(int iScreen)
{
    // The transform has not moved; the hook is reused because the screen vertices depend on the
    // screens too, and without the mark the next draw would keep the old ones.
    OnTransformChanged();
    CDrawable2D::AddScreen(iScreen);
}

void CText2D::RemoveScreen(int iScreen)
{
    OnTransformChanged();
    CDrawable2D::RemoveScreen(iScreen);
}

void CText2D::SetScreens(const CVectorSimple<int>& vScreens)
{
    OnTransformChanged();
    CDrawable2D::SetScreens(vScreens);
}

void CText2D::SetScreen(int iScreen)
{
    OnTransformChanged();
    CDrawable2D::SetScreen(iScreen);
}

// A fixed name: neither the string nor the font goes into it, so texts cannot be told apart by it.
void CText2D::GetDebugName(OrvexString& sName) const { sName = "Text2D, , "; }

float CText2D::MeasureTextWidth(const char16_t* szText, const CFont* pFont, float fSpacing, float fScale)
{
    return CText2DImpl::MeasureTextWidth(szText, pFont, fSpacing, fScale);
}
