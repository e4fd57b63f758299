// The skeleton of a model (CModel3D): one CBone per bone of the model's mesh, in the mesh's
// order, found by index or by name; a name that several bones carry finds the last of them.
// Made by the model's load and deleted with the model, which owns it; it owns its bones.
// Implemented by CSkeletonImpl (OrvexEngine/Implementation/Objects/SkeletonImpl.h).
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CBone;
class CModel3D;
class CSkeletonImpl;

template <>
struct TFaceStorage<CSkeletonImpl>
{
    static constexpr size_t kSize = 160;
};

// The skeleton operations, in slot order.
class ISkeletonInterface
{
public:
    virtual ~ISkeletonInterface() = default;
    virtual int32_t GetBonesCount() const = 0;
    // The last bone of that name, or null.
    virtual CBone* GetBone(const char* szName) const = 0;
    // The bone at that index; null (reported) outside the skeleton.
    virtual CBone* GetBone(int32_t iIndex) const = 0;
    virtual CModel3D* GetModel() const = 0;
};

class CSkeleton : public ISkeletonInterface, public CBaseFace, public TFace<CSkeletonImpl>
{
public:
    // The skeleton of the model's mesh (the model has loaded it).
    explicit CSkeleton(CModel3D* pModel);
    ~CSkeleton() override;

    int32_t GetBonesCount() const override;
    CBone* GetBone(const char* szName) const override;
    CBone* GetBone(int32_t iIndex) const override;
    CModel3D* GetModel() const override;

    CSkeletonImpl* GetImpl() const { return GetImplementation(); }
};
