/*
 * Keeps a static mesh instance and an optional collision set at one shared transform. Init stores
 * the transform and creates the instance; SetTransform later moves both. LoadMesh swaps the mesh
 * and drops the collision, so a new one has to be given through AttachCollision after it.
 */
#include "OrvexEngine/Implementation/Objects/StaticObject3DImpl.h"

#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Useful/Report.h"

static_assert(sizeof(CStaticObject3DImpl) <= TFaceStorage<CStaticObject3DImpl>::kSize,
              "CStaticObject3DImpl does not fit its face");

namespace
{
VisMatrix4x4_cl StaticObjectToVision(const OrvexMatrix4x4& m)
{
    VisMatrix4x4_cl result;
    for (int i = 0; i < 16; ++i)
        result.m_f[i] = m.m_f[i];
    return result;
}
} // namespace

CStaticObject3DImpl::CStaticObject3DImpl(CStaticObject3D* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CStaticObject3D, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CStaticObject3DImpl::~CStaticObject3DImpl()
{
    ReleaseCollision();
    ReleaseInstance();
}

void CStaticObject3DImpl::ReleaseCollision()
{
    // The set is emptied before the parts are deleted, so it never holds pointers to deleted
    // parts.
    if (m_pCollisional)
        m_pCollisional->RemoveAllObjects();
    for (CCollisionalObject3d* pPart : m_vCollisionParts)
        delete pPart;
    m_vCollisionParts.Clear();
    delete m_pCollisional;
    m_pCollisional = nullptr;
}

void CStaticObject3DImpl::AttachCollision(CCollisional* pCollisional, const CVectorSimple<CCollisionalObject3d*>& vParts)
{
    // This deletes the old parts and clears the list, so vParts must not be the list that
    // GetCollisionParts returns.
    ReleaseCollision();
    m_pCollisional = pCollisional;
    for (CCollisionalObject3d* pPart : vParts)
    {
        // Parts are kept even when the set is null, because ownership has passed here and
        // ReleaseCollision must delete them.
        m_vCollisionParts.PushBack(pPart);
        if (m_pCollisional)
            m_pCollisional->AddObject(pPart);
    }
    PlaceCollision();
}

void CStaticObject3DImpl::PlaceCollision()
{
    // Only translation and rotation are handed over; the set receives no separate scale.
    if (m_pCollisional)
        m_pCollisional->SetTransform(m_mTransform.GetTranslation(), m_mTransform.GetRotation());
}

void CStaticObject3DImpl::Init(const OrvexMatrix4x4& mTransform, const char* szMeshFile)
{
    m_mTransform = mTransform;
    CreateInstance(szMeshFile);
}

void CStaticObject3DImpl::CreateInstance(const char* szFileName)
{
    m_spMesh = VisStaticMesh_cl::LoadStaticMesh(szFileName);
    if (!m_spMesh)
    {
        ORVEX_REPORT_BAD_INPUT("CStaticObject3D::LoadMesh", szFileName ? szFileName : "",
                               "cannot be loaded: %s; the object has no mesh and draws nothing",
                               VisGetLastResourceError());
        return;
    }
    // Uses the kept transform, so a SetTransform made while there was no mesh takes effect with
    // the next successful load.
    m_spInstance = m_spMesh->CreateInstance(StaticObjectToVision(m_mTransform));
    m_spInstance->AssignToVisibilityZones();
}

void CStaticObject3DImpl::ReleaseInstance()
{
    m_spInstance = nullptr;
    m_spMesh = nullptr;
}

void CStaticObject3DImpl::LoadMesh(const char* szFileName)
{
    // The collision was the old mesh's.
    ReleaseCollision();
    ReleaseInstance();
    CreateInstance(szFileName);
}

void CStaticObject3DImpl::SetTransform(const OrvexMatrix4x4& mTransform)
{
    m_mTransform = mTransform;
    // Comes before the instance test so that the collision follows the object even when there is
    // no instance to move.
    PlaceCollision();
    if (!m_spInstance)
        return;
    const VisMatrix4x4_cl mVision = StaticObjectToVision(mTransform);
    m_spInstance->SetTransform(mVision);
    // The flag describes the matrix just set, so it has to be renewed with every move.
    m_spInstance->SetIsIdentityTransform(mVision.IsIdentity());
    // The boxes must be renewed before the zones are assigned, since the zones are chosen by the
    // boxes' centres; in the other order the instance would be filed under its old place.
    m_spInstance->ReComputeBoundingBoxes(false);
    m_spInstance->AssignToVisibilityZones();
}

const char* CStaticObject3DImpl::GetMeshFileName() const { return m_spMesh ? m_spMesh->GetFilename().c_str() : ""; }
