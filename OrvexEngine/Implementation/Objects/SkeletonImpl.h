// The implementation of CSkeleton (OrvexEngine/Interface/Objects/Skeleton.h): a counted
// reference to the engine skeleton of the model's mesh, the bones in its order and the map of
// bone names (a later bone of a name replaces an earlier one in it).
#pragma once

#include "OrvexEngine/Interface/Objects/Skeleton.h"
#include "Platform/Vision/Resources/VisSkeleton.h"
#include "Platform/Vision/VRefCounter.h"

#include <string>
#include <unordered_map>

class CSkeletonImpl : public ISkeletonInterface, public TImplementation<CSkeleton, CBaseImpl>
{
public:
    CSkeletonImpl(CSkeleton* pFace, CBaseFace::SFaceData* pFaceData, CModel3D* pModel);
    // One CBone per bone of the engine skeleton; the face calls it once the implementation
    // exists (a bone reads its record through the face).
    void CreateBones();
    // Deletes the bones and releases the engine skeleton.
    ~CSkeletonImpl() override;

    int32_t GetBonesCount() const override { return m_iCount; }
    CBone* GetBone(const char* szName) const override;
    CBone* GetBone(int32_t iIndex) const override;
    CModel3D* GetModel() const override { return m_pModel; }

    VisSkeleton_cl* GetEngineSkeleton() const { return m_spSkeleton; }

private:
    CModel3D* m_pModel; // owner
    VSmartPtr<VisSkeleton_cl> m_spSkeleton;
    CBone** m_ppBones = nullptr; // owned
    int32_t m_iCount = 0;
    std::unordered_map<std::string, CBone*> m_Names;
};
