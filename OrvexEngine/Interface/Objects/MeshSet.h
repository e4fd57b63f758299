// The meshes of a model (CModel3D): one CMesh per surface of the model's mesh, in its order.
// Made by the model's load and deleted with the model; it owns its meshes. Implemented by
// CMeshSetImpl (OrvexEngine/Implementation/Objects/MeshSetImpl.h).
#pragma once

#include "OrvexEngine/Interface/Objects/Mesh.h"
#include "OrvexEngine/Interface/Useful/ObjectsSet.h"

class CMeshSetImpl;
class CModel3D;

template <>
struct TFaceStorage<CMeshSetImpl>
{
    static constexpr size_t kSize = 96;
};

class IMeshSetInterface
{
public:
    virtual ~IMeshSetInterface() = default;
    virtual CModel3D* GetModel() const = 0;
};

class CMeshSet : public IObjectsSet<CMesh*>, public CBaseFace, public IMeshSetInterface, public TFace<CMeshSetImpl>
{
public:
    explicit CMeshSet(CModel3D* pModel);
    ~CMeshSet() override;

    CMesh* Get(int32_t iIndex) const override;
    int32_t GetCount() const override;
    CModel3D* GetModel() const override;
};
