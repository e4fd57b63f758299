// The implementation of CModelViewMatrixStack
// (OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack.h): a matrix attribute
// stack whose base matrix is the identity.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack.h"

class CModelViewMatrixStackImpl : public TAttributeStack<OrvexMatrix4x4>,
                                  public IModelViewMatrixStackInterface,
                                  public TImplementation<CModelViewMatrixStack, CBaseImpl>
{
public:
    CModelViewMatrixStackImpl(CModelViewMatrixStack* pFace, CBaseFace::SFaceData* pFaceData);

    void SetTopTranslation(float fX, float fY, float fZ) override;
};
