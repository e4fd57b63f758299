/*
 * Forwards skeleton and bone calls to the implementations built inside each face's own storage.
 * Both constructors pass their source name to CBaseFace and hand the face data down as the base
 * pointer.
 */
#include "OrvexEngine/Interface/Objects/Skeleton.h"

#include "OrvexEngine/Implementation/Objects/BoneImpl.h"
#include "OrvexEngine/Implementation/Objects/SkeletonImpl.h"
#include "OrvexEngine/Interface/Objects/Bone.h"

namespace
{
const char* const SKELETON_SOURCE = "OrvexEngine/Interface/Objects/Skeleton";
const char* const BONE_SOURCE = "OrvexEngine/Interface/Objects/Bone";
} // namespace

CSkeleton::CSkeleton(CModel3D* pModel) : CBaseFace(SKELETON_SOURCE)
{
    // CreateBones runs as a second step because the CBone constructor reads its skeleton through
    // GetImpl, which returns null until ConstructImplementation has stored the pointer.
    ConstructImplementation(this, GetFaceData(), pModel)->CreateBones();
}

CSkeleton::~CSkeleton() { DestroyImplementation(); }

int32_t CSkeleton::GetBonesCount() const { return GetImplementation()->GetBonesCount(); }

CBone* CSkeleton::GetBone(const char* szName) const { return GetImplementation()->GetBone(szName); }

CBone* CSkeleton::GetBone(int32_t iIndex) const { return GetImplementation()->GetBone(iIndex); }

CModel3D* CSkeleton::GetModel() const { return GetImplementation()->GetModel(); }

CBone::CBone(CSkeleton* pSkeleton, int32_t iIndex) : CBaseFace(BONE_SOURCE)
{
    // A null skeleton, or one without an engine skeleton, still gives a constructed bone: its
    // implementation receives null as the engine bone, with the skeleton and index as passed in.
    VisSkeleton_cl* pEngineSkeleton = pSkeleton ? pSkeleton->GetImpl()->GetEngineSkeleton() : nullptr;
    ConstructImplementation(this, GetFaceData(), pEngineSkeleton ? pEngineSkeleton->GetBone(iIndex) : nullptr, pSkeleton,
                            iIndex);
}

CBone::~CBone() { DestroyImplementation(); }

const char* CBone::GetName() const { return GetImplementation()->GetName(); }

CSkeleton* CBone::GetSkeleton() const { return GetImplementation()->GetSkeleton(); }

const void* CBone::GetBoneDataB() const { return GetImplementation()->GetBoneDataB(); }

const void* CBone::GetBoneDataA() const { return GetImplementation()->GetBoneDataA(); }

int32_t CBone::GetIndex() const { return GetImplementation()->GetIndex(); }
