/*
 * Forwards static object calls to the implementation held in the face's storage, which the
 * constructor builds and initialises and the destructor ends.
 */
#include "OrvexEngine/Interface/Objects/StaticObject3D.h"

#include "OrvexEngine/Implementation/Objects/StaticObject3DImpl.h"

namespace
{
const char* const STATIC_OBJECT_SOURCE = "OrvexEngine/Interface/Objects/StaticObject3D";
}

CStaticObject3D::CStaticObject3D(const OrvexMatrix4x4& mTransform, const char* szMeshFile) : CBaseFace(STATIC_OBJECT_SOURCE)
{
    // Init follows construction as a separate step, so the face already holds its implementation
    // pointer while the transform and mesh are being set up.
    ConstructImplementation(this, GetFaceData())->Init(mTransform, szMeshFile);
}

CStaticObject3D::~CStaticObject3D() { DestroyImplementation(); }

void CStaticObject3D::LoadMesh(const char* szFileName) { GetImplementation()->LoadMesh(szFileName); }

void CStaticObject3D::SetTransform(const OrvexMatrix4x4& mTransform) { GetImplementation()->SetTransform(mTransform); }

CCollisional* CStaticObject3D::GetCollisional() { return GetImplementation()->GetCollisional(); }

const char* CStaticObject3D::GetMeshFileName() const { return GetImplementation()->GetMeshFileName(); }

const OrvexMatrix4x4& CStaticObject3D::GetTransform() const { return GetImplementation()->GetTransform(); }
