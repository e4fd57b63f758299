/*
 * Forwards a material's colour, textures, blending and owner value to its implementation, which
 * the constructor builds and the destructor destroys. The face keeps no copy of these values, so
 * every getter asks the implementation.
 */
#include "OrvexEngine/Interface/Objects/2D/Material.h"

#include "OrvexEngine/Implementation/Objects/2D/MaterialImpl.h"

const char* const CMaterial::kInterfaceSource = "OrvexEngine/Interface/Objects/2D/Material";

CMaterial::CMaterial() : CBaseFace(kInterfaceSource) { ConstructImplementation(this, GetFaceData()); }

CMaterial::~CMaterial() { DestroyImplementation(); }

void CMaterial::SetColor(const OrvexColorRGBAf& color) { GetImplementation()->SetColor(color); }

// Returns a copy, so changing one component means reading the colour, editing the copy and passing
// it back to SetColor.
OrvexColorRGBAf CMaterial::GetColor() const { return GetImplementation()->GetColor(); }

void CMaterial::SetTexture(CTexture* pTexture) { GetImplementation()->SetTexture(pTexture); }

CTexture* CMaterial::GetTexture() const { return GetImplementation()->GetTexture(); }

void CMaterial::SetBlending(const SMaterialBlending& blending) { GetImplementation()->SetBlending(blending); }

SMaterialBlending CMaterial::GetBlending() const { return GetImplementation()->GetBlending(); }

void CMaterial::SetMaterialValue(int32_t iValue) { GetImplementation()->SetMaterialValue(iValue); }

int32_t CMaterial::GetMaterialValue() const { return GetImplementation()->GetMaterialValue(); }

void CMaterial::SetSecondTexture(CTexture* pTexture) { GetImplementation()->SetSecondTexture(pTexture); }

CTexture* CMaterial::GetSecondTexture() const { return GetImplementation()->GetSecondTexture(); }

// Returns a reference to the list rather than a copy, so handlers added through it are registered
// with this material.
CFunctorArray& CMaterial::GetChangeListeners() { return GetImplementation()->GetChangeListeners(); }
