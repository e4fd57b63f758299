// The materials of a model (CModel3D): one CMaterial per surface of the model's mesh, in its
// order. The set listens to each material: when a material's colour, texture or second
// texture is set, the model copies the material's textures into its shared surface textures
// (CModel3D's UpdateSurfaceTexture), so every object showing the model shows the change.
// Made by the model's load and deleted with the model; it owns its materials. Implemented by
// CMaterialSetImpl (OrvexEngine/Implementation/Objects/MaterialSetImpl.h).
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Useful/ObjectsSet.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

class CMaterialSetImpl;
class CModel3D;

template <>
struct TFaceStorage<CMaterialSetImpl>
{
    static constexpr size_t kSize = 128;
};

class IMaterialSetInterface
{
public:
    virtual ~IMaterialSetInterface() = default;
    virtual CModel3D* GetModel() const = 0;
};

class CMaterialSet : public IObjectsSet<CMaterial*>,
                     public CBaseFace,
                     public IMaterialSetInterface,
                     public TFace<CMaterialSetImpl>
{
public:
    explicit CMaterialSet(CModel3D* pModel);
    ~CMaterialSet() override;

    CMaterial* Get(int32_t iIndex) const override;
    int32_t GetCount() const override;
    CModel3D* GetModel() const override;

    // The material of the first surface of that exact name, or null.
    CMaterial* GetMaterialBySurfaceName(const char* szName) const;
    // Copies material iSurface's textures into the model's surface textures again.
    void ApplyMaterial(int32_t iSurface);

    CMaterialSetImpl* GetImpl() const { return GetImplementation(); }
};
