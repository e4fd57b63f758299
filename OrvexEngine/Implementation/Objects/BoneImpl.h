// The implementation of CBone (OrvexEngine/Interface/Objects/Bone.h): the bone's record in the
// engine skeleton, its skeleton and its index.
#pragma once

#include "OrvexEngine/Interface/Objects/Bone.h"

class VisSkeletalBone_cl;

class CBoneImpl : public IBoneInterface, public TImplementation<CBone, CBaseImpl>
{
public:
    CBoneImpl(CBone* pFace, CBaseFace::SFaceData* pFaceData, VisSkeletalBone_cl* pRecord, CSkeleton* pSkeleton,
              int32_t iIndex);

    const char* GetName() const override;
    CSkeleton* GetSkeleton() const override { return m_pSkeleton; }
    const void* GetBoneDataB() const override;
    const void* GetBoneDataA() const override;
    int32_t GetIndex() const { return m_iIndex; }

private:
    VisSkeletalBone_cl* m_pRecord; // in the engine skeleton the skeleton holds
    CSkeleton* m_pSkeleton;        // owner
    int32_t m_iIndex;
};
