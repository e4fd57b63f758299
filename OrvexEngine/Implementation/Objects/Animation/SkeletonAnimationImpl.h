// The implementation of CSkeletonAnimation (OrvexEngine/Interface/Objects/Animation/
// SkeletonAnimation.h): a counted reference to the first sequence set of the model's mesh,
// one sequence face per sequence (owned), and the map of sequence names.
#pragma once

#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/VRefCounter.h"

#include <string>
#include <unordered_map>

class CSkeletonAnimationImpl : public IAnimationInterface, public TImplementation<CSkeletonAnimation, CBaseImpl>
{
public:
    CSkeletonAnimationImpl(CSkeletonAnimation* pFace, CBaseFace::SFaceData* pFaceData, CModel3D* pModel);
    ~CSkeletonAnimationImpl() override;
    // One sequence face per sequence of the set; the face calls it once the implementation
    // exists.
    void CreateSequences();

    int32_t GetSequencesCount() const override { return m_iCount; }
    CSkeletonAnimationSequence* GetSequence(const char* szName) const override;
    CSkeletonAnimationSequence* GetSequence(int32_t iIndex) const override;
    CModel3D* GetModel() const override { return m_pModel; }

    VisAnimSequenceSet_cl* GetSequenceSet() const { return m_spSequenceSet; }

private:
    VSmartPtr<VisAnimSequenceSet_cl> m_spSequenceSet;
    std::unordered_map<std::string, CSkeletonAnimationSequence*> m_Names;
    CSkeletonAnimationSequence** m_ppSequences = nullptr; // owned
    int32_t m_iCount = 0;
    CModel3D* m_pModel; // owner
};
