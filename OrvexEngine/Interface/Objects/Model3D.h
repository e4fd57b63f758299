// A 3D model loaded from a model file through the 3D engine: the engine's mesh with its
// skeleton (CSkeleton), animation sequences (CSkeletonAnimation), one mesh (CMeshSet), one
// material (CMaterialSet) and two textures per surface, and its bounding box. Any number of
// 3D objects (CObject3D) can show one model at once: the model keeps the list of those users
// and one set of surface textures that every user draws with, so changing a material of the
// model changes the look of every object that shows it.
//
// A file that cannot be loaded gives an empty model (no surfaces, no skeleton, no animation,
// an empty bounding box), named in the run log; objects showing it draw nothing.
//
// The model owns its skeleton, animation, sets and textures. Users are not owned and are not
// told when the model goes: every object drops the model (SetModel(null)) first. Implemented
// by CModel3DImpl (OrvexEngine/Implementation/Objects/Model3DImpl.h). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CMaterialSet;
class CMeshSet;
class CModel3DImpl;
class CSkeleton;
class CSkeletonAnimation;

template <>
struct TFaceStorage<CModel3DImpl>
{
    static constexpr size_t kSize = 256;
};

// The model operations, in slot order.
class IModel3DInterface
{
public:
    // Null when the model has no animation sequences.
    virtual CSkeletonAnimation* GetAnimation() const = 0;
    // Null when the model has no skeleton.
    virtual CSkeleton* GetSkeleton() const = 0;
    // The mesh's file name without one leading "\" or "/" (kept when a second "\" follows);
    // for an empty model, the name it was asked to load.
    virtual const char* GetFileName() const = 0;
    virtual CMeshSet* GetMeshSet() const = 0;
    virtual CMaterialSet* GetMaterialSet() const = 0;
    // Takes two values and does nothing.
    virtual void Reserved(int32_t iFirst, int32_t iSecond) = 0;
    // The material index of mesh iMesh (equal to iMesh); -1 (reported) outside the mesh set.
    virtual int32_t GetMaterialIndex(int32_t iMesh) const = 0;
    // The mesh's box in its own space; empty (min +FLT_MAX, max -FLT_MAX) for an empty model.
    virtual const OrvexAabb3d& GetBoundingBox() const = 0;
    virtual ~IModel3DInterface() = default;
};

class CModel3D : public IModel3DInterface, public CBaseFace, public TFace<CModel3DImpl>
{
public:
    // Loads the model file (iLoadFlag 0: the engine's mesh of the file is shared with other
    // models of it; otherwise the model gets a mesh of its own).
    CModel3D(const char* szFileName, int32_t iLoadFlag = 0);
    ~CModel3D() override;

    CSkeletonAnimation* GetAnimation() const override;
    CSkeleton* GetSkeleton() const override;
    const char* GetFileName() const override;
    CMeshSet* GetMeshSet() const override;
    CMaterialSet* GetMaterialSet() const override;
    void Reserved(int32_t iFirst, int32_t iSecond) override;
    int32_t GetMaterialIndex(int32_t iMesh) const override;
    const OrvexAabb3d& GetBoundingBox() const override;

    // Whether the file loaded (an empty model did not).
    bool IsLoaded() const;
    // Surfaces of the model's mesh (0 for an empty model).
    int32_t GetSurfaceCount() const;

    CModel3DImpl* GetImpl() const { return GetImplementation(); }
};
