/*
 * Presents the bones of a mesh's engine skeleton as objects that can be found by index or by name.
 * The constructor only takes the skeleton from the model's mesh; CreateBones must run afterwards
 * to fill the array and the name map that both lookups read. The bones themselves answer from the
 * engine's records.
 */
#include "OrvexEngine/Implementation/Objects/SkeletonImpl.h"

#include "OrvexEngine/Implementation/Objects/BoneImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Interface/Objects/Bone.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

static_assert(sizeof(CSkeletonImpl) <= TFaceStorage<CSkeletonImpl>::kSize, "CSkeletonImpl does not fit its face");
static_assert(sizeof(CBoneImpl) <= TFaceStorage<CBoneImpl>::kSize, "CBoneImpl does not fit its face");

CSkeletonImpl::CSkeletonImpl(CSkeleton* pFace, CBaseFace::SFaceData* pFaceData, CModel3D* pModel)
    : TImplementation<CSkeleton, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)), m_pModel(pModel)
{
    // A model without a mesh leaves the skeleton null; CreateBones then makes nothing and the
    // count stays 0.
    VDynamicMesh* pMesh = pModel ? pModel->GetImpl()->GetMesh() : nullptr;
    m_spSkeleton = pMesh ? pMesh->GetSkeleton() : nullptr;
}

void CSkeletonImpl::CreateBones()
{
    const int32_t iCount = m_spSkeleton ? m_spSkeleton->GetBoneCount() : 0;
    // The second test makes a repeated call do nothing, so existing bones are neither leaked nor
    // replaced.
    if (iCount == 0 || m_ppBones)
        return;
    m_ppBones = new CBone*[static_cast<size_t>(iCount)];
    for (int32_t i = 0; i < iCount; ++i)
    {
        m_ppBones[i] = new CBone(GetFace(), i);
        // The count follows the bones one by one, so GetBone never reaches an unfilled slot: while
        // bone 3 is being constructed, indices 0 to 2 are valid.
        m_iCount = i + 1;
        // A later bone of the same name takes the name.
        m_Names[m_spSkeleton->GetBone(i)->m_sBoneName] = m_ppBones[i];
    }
}

CSkeletonImpl::~CSkeletonImpl()
{
    for (int32_t i = 0; i < m_iCount; ++i)
        delete m_ppBones[i];
    delete[] m_ppBones;
    m_ppBones = nullptr;
    m_iCount = 0;
    m_spSkeleton = nullptr;
}

CBone* CSkeletonImpl::GetBone(const char* szName) const
{
    // A null name is looked up as an empty one. An unknown name gives null without a report,
    // whereas a bad index is reported.
    auto it = m_Names.find(szName ? szName : "");
    return it == m_Names.end() ? nullptr : it->second;
}

CBone* CSkeletonImpl::GetBone(int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= m_iCount)
    {
        ORVEX_REPORT("CSkeleton::GetBone", "Bone %d outside the skeleton of %d bones", iIndex, m_iCount);
        return nullptr;
    }
    return m_ppBones[iIndex];
}

CBoneImpl::CBoneImpl(CBone* pFace, CBaseFace::SFaceData* pFaceData, VisSkeletalBone_cl* pRecord, CSkeleton* pSkeleton,
                     int32_t iIndex)
    : TImplementation<CBone, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)), m_pRecord(pRecord), m_pSkeleton(pSkeleton),
      m_iIndex(iIndex)
{
}

const char* CBoneImpl::GetName() const { return m_pRecord ? m_pRecord->m_sBoneName.c_str() : ""; }

// Points into the engine's record rather than to a copy, so the result must not outlive that
// record.
const void* CBoneImpl::GetBoneDataB() const { return m_pRecord ? &m_pRecord->m_LocalSpaceOrientation : nullptr; }

const void* CBoneImpl::GetBoneDataA() const { return m_pRecord ? &m_pRecord->m_LocalSpacePosition : nullptr; }
