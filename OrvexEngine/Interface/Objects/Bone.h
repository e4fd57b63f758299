// One bone of a model's skeleton (CSkeleton): its name and the 3D engine's data of the bone.
// Made and deleted by its skeleton. Implemented by CBoneImpl
// (OrvexEngine/Implementation/Objects/BoneImpl.h).
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CBoneImpl;
class CSkeleton;

template <>
struct TFaceStorage<CBoneImpl>
{
    static constexpr size_t kSize = 64;
};

// The bone operations, in slot order.
class IBoneInterface
{
public:
    virtual ~IBoneInterface() = default;
    // The bone's name; "" when it has none.
    virtual const char* GetName() const = 0;
    virtual CSkeleton* GetSkeleton() const = 0;
    // The engine's data of the bone: B its rest rotation relative to its parent (four floats
    // x, y, z, w), A its rest position relative to its parent (three floats).
    virtual const void* GetBoneDataB() const = 0;
    virtual const void* GetBoneDataA() const = 0;
};

class CBone : public IBoneInterface, public CBaseFace, public TFace<CBoneImpl>
{
public:
    // Bone iIndex of the skeleton's engine skeleton.
    CBone(CSkeleton* pSkeleton, int32_t iIndex);
    ~CBone() override;

    const char* GetName() const override;
    CSkeleton* GetSkeleton() const override;
    const void* GetBoneDataB() const override;
    const void* GetBoneDataA() const override;

    int32_t GetIndex() const;
};
