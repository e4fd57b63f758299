// The animation sequences of a model (CModel3D) whose mesh brings them: one
// CSkeletonAnimationSequence per sequence of the mesh's first sequence set, in its order,
// found by index or by name; a name that several sequences carry finds the last of them.
// Made by the model's load and deleted with the model; it owns its sequences. Implemented by
// CSkeletonAnimationImpl (OrvexEngine/Implementation/Objects/Animation/SkeletonAnimationImpl.h).
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CModel3D;
class CSkeletonAnimationImpl;
class CSkeletonAnimationSequence;

template <>
struct TFaceStorage<CSkeletonAnimationImpl>
{
    static constexpr size_t kSize = 160;
};

// The animation operations, in slot order.
class IAnimationInterface
{
public:
    virtual ~IAnimationInterface() = default;
    virtual int32_t GetSequencesCount() const = 0;
    // The last sequence of that name, or null.
    virtual CSkeletonAnimationSequence* GetSequence(const char* szName) const = 0;
    // The sequence at that index; null (reported) outside the animation.
    virtual CSkeletonAnimationSequence* GetSequence(int32_t iIndex) const = 0;
    virtual CModel3D* GetModel() const = 0;
};

class CSkeletonAnimation : public IAnimationInterface, public CBaseFace, public TFace<CSkeletonAnimationImpl>
{
public:
    // The sequences of the model's mesh (the model has loaded it).
    explicit CSkeletonAnimation(CModel3D* pModel);
    ~CSkeletonAnimation() override;

    int32_t GetSequencesCount() const override;
    CSkeletonAnimationSequence* GetSequence(const char* szName) const override;
    CSkeletonAnimationSequence* GetSequence(int32_t iIndex) const override;
    CModel3D* GetModel() const override;

    CSkeletonAnimationImpl* GetImpl() const { return GetImplementation(); }
};
