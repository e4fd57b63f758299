// One mesh (surface) of a model, a placeholder with no operation of its own; a model's mesh
// set (CMeshSet) holds one per surface. Implemented by CMeshImpl
// (OrvexEngine/Implementation/Objects/MeshImpl.h).
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

class CMeshImpl;

template <>
struct TFaceStorage<CMeshImpl>
{
    static constexpr size_t kSize = 32;
};

class IMeshInterface
{
public:
    virtual ~IMeshInterface() = default;
};

class CMesh : public IMeshInterface, public CBaseFace, public TFace<CMeshImpl>
{
public:
    CMesh();
    ~CMesh() override;
};
