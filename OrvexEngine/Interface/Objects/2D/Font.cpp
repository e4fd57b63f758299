/*
 * Forwards font loading and text measuring to the implementation, which exists from construction
 * even when no font has been loaded.
 */
#include "OrvexEngine/Interface/Objects/2D/Font.h"

#include "OrvexEngine/Implementation/Objects/2D/FontImpl.h"

const char* const CFont::kInterfaceSource = "OrvexEngine/Interface/Objects/2D/Font";

CFont::CFont() : CBaseFace(kInterfaceSource) { ConstructImplementation(this, GetFaceData()); }

// Delegates first so that the implementation exists before Load is called. The result of Load is
// dropped; IsLoaded tells whether it succeeded.
CFont::CFont(const char* szFileName) : CFont() { GetImplementation()->Load(szFileName); }

CFont::~CFont()
{
    // Release needs the implementation, so it comes before the destruction.
    GetImplementation()->Release();
    DestroyImplementation();
}

int32_t CFont::GetCharWidth(char16_t cCharacter) const { return GetImplementation()->GetCharWidth(cCharacter); }

const char* CFont::GetFileName() const { return GetImplementation()->GetFileName(); }

int32_t CFont::GetHeight() const { return GetImplementation()->GetHeight(); }

int32_t CFont::GetTextWidth(const char16_t* szText) const { return GetImplementation()->GetTextWidth(szText); }

int32_t CFont::GetTextWidth(const char* szText) const { return GetImplementation()->GetTextWidth(szText); }

bool CFont::Load(const char* szFileName) { return GetImplementation()->Load(szFileName); }

// Being loaded means holding an engine font; a recorded file name plays no part.
bool CFont::IsLoaded() const { return GetImplementation()->GetEngineFont() != nullptr; }
