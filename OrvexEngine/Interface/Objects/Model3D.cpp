/*
 * Passes calls on a model to a CModel3DImpl kept in the face's own storage, which the constructor
 * builds and loads and the destructor destroys.
 */
#include "OrvexEngine/Interface/Objects/Model3D.h"

#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"

namespace
{
const char* const MODEL_SOURCE = "OrvexEngine/Interface/Objects/Model3d";
}

CModel3D::CModel3D(const char* szFileName, int32_t iLoadFlag) : CBaseFace(MODEL_SOURCE)
{
    // Loading needs the implementation in place, so it is chained onto the construction. The
    // constructor gives no result: a caller learns of a failed load from IsLoaded.
    ConstructImplementation(this, GetFaceData())->Load(szFileName, iLoadFlag);
}

CModel3D::~CModel3D() { DestroyImplementation(); }

CSkeletonAnimation* CModel3D::GetAnimation() const { return GetImplementation()->GetAnimation(); }

CSkeleton* CModel3D::GetSkeleton() const { return GetImplementation()->GetSkeleton(); }

const char* CModel3D::GetFileName() const { return GetImplementation()->GetFileName(); }

CMeshSet* CModel3D::GetMeshSet() const { return GetImplementation()->GetMeshSet(); }

CMaterialSet* CModel3D::GetMaterialSet() const { return GetImplementation()->GetMaterialSet(); }

void CModel3D::Reserved(int32_t iFirst, int32_t iSecond) { GetImplementation()->Reserved(iFirst, iSecond); }

int32_t CModel3D::GetMaterialIndex(int32_t iMesh) const { return GetImplementation()->GetMaterialIndex(iMesh); }

const OrvexAabb3d& CModel3D::GetBoundingBox() const { return GetImplementation()->GetBoundingBox(); }

// Judged by the mesh pointer alone, so a loaded mesh without surfaces still counts as loaded.
bool CModel3D::IsLoaded() const { return GetImplementation()->GetMesh() != nullptr; }

int32_t CModel3D::GetSurfaceCount() const { return GetImplementation()->GetSurfaceCount(); }
