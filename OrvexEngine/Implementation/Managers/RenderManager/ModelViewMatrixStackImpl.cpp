/*
 * Sets up a matrix stack whose first entry is a default-constructed matrix and edits its top entry
 * in place.
 */
#include "OrvexEngine/Implementation/Managers/RenderManager/ModelViewMatrixStackImpl.h"

static_assert(sizeof(CModelViewMatrixStackImpl) <= TFaceStorage<CModelViewMatrixStackImpl>::kSize,
              "CModelViewMatrixStackImpl does not fit its face");

CModelViewMatrixStackImpl::CModelViewMatrixStackImpl(CModelViewMatrixStack* pFace, CBaseFace::SFaceData* pFaceData)
    : TAttributeStack<OrvexMatrix4x4>(OrvexMatrix4x4()),
      TImplementation<CModelViewMatrixStack, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

void CModelViewMatrixStackImpl::SetTopTranslation(float fX, float fY, float fZ)
{
    OrvexMatrix4x4& top = *GetTop();
    // Only the fourth column changes, so rotation and scale already in the matrix stay; a second
    // call replaces the translation instead of adding to it.
    top(0, 3) = fX;
    top(1, 3) = fY;
    top(2, 3) = fZ;
}
