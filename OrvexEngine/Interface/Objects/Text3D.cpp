/*
 * Layers a text implementation over the entity implementation inside one face and forwards the
 * text calls to it. Construction goes from entity to text, and destruction goes the other way.
 */
#include "OrvexEngine/Interface/Objects/Text3D.h"

#include "OrvexEngine/Implementation/Objects/Text3DImpl.h"

// Initialised from a literal, so it is ready before dynamic initialisation begins, even for a
// CText3D that is itself a static object.
const char* const CText3D::kInterfaceSource = "OrvexEngine/Interface/Objects/Text3D";

CText3D::CText3D() : CEntity3D(kInterfaceSource)
{
    // Without an engine object; the initialisation gives the entity its scale of 1.
    GetEntity3DImpl()->InitWithoutEngineObject();
    // The entity implementation is passed as the base pointer; the TFace<CText3DImpl> qualifier
    // selects the text's own storage.
    TFace<CText3DImpl>::ConstructImplementation(this, GetEntity3DImpl());
}

// The text part first; the entity part ends the destruction.
CText3D::~CText3D() { TFace<CText3DImpl>::DestroyImplementation(); }

void CText3D::SetFont(CFont* pFont) { GetText3DImpl()->SetFont(pFont); }

CFont* CText3D::GetFont() const { return GetText3DImpl()->GetFont(); }

void CText3D::SetText(const char16_t* szText) { GetText3DImpl()->SetText(szText); }

const char16_t* CText3D::GetText() const { return GetText3DImpl()->GetText(); }

void CText3D::SetAlignment(const int32_t& iAlignment) { GetText3DImpl()->SetAlignment(iAlignment); }

int32_t CText3D::GetAlignment() const { return GetText3DImpl()->GetAlignment(); }

void CText3D::SetColor(const OrvexColorRGBAf& color) { GetText3DImpl()->SetColor(color); }

OrvexColorRGBAf CText3D::GetColor() const { return GetText3DImpl()->GetColor(); }

// Shares one state with SetVisible, so the later of the two calls wins.
void CText3D::SetActive(bool bActive) { GetText3DImpl()->SetVisible(bActive); }

void CText3D::SetVisible(bool bVisible) { GetText3DImpl()->SetVisible(bVisible); }

bool CText3D::IsVisible() const { return GetText3DImpl()->IsVisible(); }

VisMeshBuffer_cl* CText3D::GetTextMesh() const { return GetText3DImpl()->GetTextMesh(); }
