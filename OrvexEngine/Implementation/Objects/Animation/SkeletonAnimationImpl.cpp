/*
 * Presents the first sequence set of a model's mesh as sequence faces found by index or by name.
 * The work is split in two: the constructor only takes the set, and CreateSequences builds the
 * faces later, because each sequence's constructor reaches back through the animation's face for
 * that set. The animation owns the faces and deletes them, so pointers handed out by the lookups
 * end with it.
 */
#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimationImpl.h"

#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimationSequenceImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"
#include "OrvexEngine/Interface/Useful/Report.h"

static_assert(sizeof(CSkeletonAnimationImpl) <= TFaceStorage<CSkeletonAnimationImpl>::kSize,
              "CSkeletonAnimationImpl does not fit its face");
static_assert(sizeof(CSkeletonAnimationSequenceImpl) <= TFaceStorage<CSkeletonAnimationSequenceImpl>::kSize,
              "CSkeletonAnimationSequenceImpl does not fit its face");

CSkeletonAnimationImpl::CSkeletonAnimationImpl(CSkeletonAnimation* pFace, CBaseFace::SFaceData* pFaceData,
                                               CModel3D* pModel)
    : TImplementation<CSkeletonAnimation, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)), m_pModel(pModel)
{
    VDynamicMesh* pMesh = pModel ? pModel->GetImpl()->GetMesh() : nullptr;
    m_spSequenceSet = pMesh ? pMesh->GetSequenceSet(0) : nullptr;
}

void CSkeletonAnimationImpl::CreateSequences()
{
    const int32_t iCount = m_spSequenceSet ? m_spSequenceSet->GetSequenceCount() : 0;
    // A null or empty set leaves the array null and the count 0. A second call finds the array and
    // returns, so faces already handed out stay valid.
    if (iCount == 0 || m_ppSequences)
        return;
    m_ppSequences = new CSkeletonAnimationSequence*[static_cast<size_t>(iCount)];
    for (int32_t i = 0; i < iCount; ++i)
    {
        m_ppSequences[i] = new CSkeletonAnimationSequence(GetFace(), i);
        // Raised only after the face is stored, so index lookups and the destructor never reach an
        // unfilled slot.
        m_iCount = i + 1;
        // A later sequence of the same name takes the name.
        m_Names[m_ppSequences[i]->GetName()] = m_ppSequences[i];
    }
}

CSkeletonAnimationImpl::~CSkeletonAnimationImpl()
{
    // Without sequences the count is 0 and the array null, which delete[] accepts.
    for (int32_t i = 0; i < m_iCount; ++i)
        delete m_ppSequences[i];
    delete[] m_ppSequences;
}

CSkeletonAnimationSequence* CSkeletonAnimationImpl::GetSequence(const char* szName) const
{
    // A std::string cannot be built from null, so a null name is looked up as an empty one. That
    // can still hit: a sequence whose engine sequence is missing has an empty name.
    auto it = m_Names.find(szName ? szName : "");
    return it == m_Names.end() ? nullptr : it->second;
}

CSkeletonAnimationSequence* CSkeletonAnimationImpl::GetSequence(int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= m_iCount)
    {
        ORVEX_REPORT("CSkeletonAnimation::GetSequence", "Sequence %d outside the animation's %d", iIndex, m_iCount);
        return nullptr;
    }
    return m_ppSequences[iIndex];
}

CSkeletonAnimationSequenceImpl::CSkeletonAnimationSequenceImpl(CSkeletonAnimationSequence* pFace,
                                                               CBaseFace::SFaceData* pFaceData,
                                                               CSkeletonAnimation* pAnimation, int32_t iIndex)
    : TImplementation<CSkeletonAnimationSequence, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)), m_pAnimation(pAnimation),
      m_iIndex(iIndex)
{
    // Runs inside CreateSequences, so the animation's implementation must already be reachable
    // through its face. Without a set the engine sequence stays null, and the name is then empty
    // and the length 0.
    VisAnimSequenceSet_cl* pSet = pAnimation ? pAnimation->GetImpl()->GetSequenceSet() : nullptr;
    m_spSequence = pSet ? pSet->GetSequence(iIndex) : nullptr;
}
