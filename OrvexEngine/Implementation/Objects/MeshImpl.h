// The implementation of CMesh (OrvexEngine/Interface/Objects/Mesh.h): nothing but the pattern.
#pragma once

#include "OrvexEngine/Interface/Objects/Mesh.h"

class CMeshImpl : public IMeshInterface, public TImplementation<CMesh, CBaseImpl>
{
public:
    CMeshImpl(CMesh* pFace, CBaseFace::SFaceData* pFaceData)
        : TImplementation<CMesh, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
    {
    }
};
