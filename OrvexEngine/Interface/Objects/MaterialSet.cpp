/*
 * Gives access to a model's materials by forwarding to the implementation, which lives from the
 * constructor to the destructor.
 */
#include "OrvexEngine/Interface/Objects/MaterialSet.h"

#include "OrvexEngine/Implementation/Objects/MaterialSetImpl.h"

namespace
{
const char* const MATERIAL_SET_SOURCE = "OrvexEngine/Interface/Objects/Material";
}

CMaterialSet::CMaterialSet(CModel3D* pModel) : CBaseFace(MATERIAL_SET_SOURCE)
{
    ConstructImplementation(this, GetFaceData(), pModel);
}

CMaterialSet::~CMaterialSet() { DestroyImplementation(); }

// The index is passed on unchecked; the implementation's list deals with one out of range.
CMaterial* CMaterialSet::Get(int32_t iIndex) const { return GetImplementation()->GetMaterials().Get(iIndex); }

int32_t CMaterialSet::GetCount() const { return GetImplementation()->GetMaterials().GetCount(); }

CModel3D* CMaterialSet::GetModel() const { return GetImplementation()->GetModel(); }

CMaterial* CMaterialSet::GetMaterialBySurfaceName(const char* szName) const
{
    return GetImplementation()->GetMaterialBySurfaceName(szName);
}

// The surface number equals the material's index in Get, as materials follow the mesh's surface
// order.
void CMaterialSet::ApplyMaterial(int32_t iSurface) { GetImplementation()->ApplyMaterial(iSurface); }
