/*
 * Forwards the stack's operations to an implementation that the constructor creates and the
 * destructor destroys. No matrix is held in the face itself, so what GetTop and GetChangedFunctor
 * hand out must not be used after the stack is gone.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/ModelViewMatrixStackImpl.h"

namespace
{
const char* const MATRIX_STACK_SOURCE = "OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack";
}

CModelViewMatrixStack::CModelViewMatrixStack() : CBaseFace(MATRIX_STACK_SOURCE)
{
    ConstructImplementation(this, GetFaceData());
}

CModelViewMatrixStack::~CModelViewMatrixStack() { DestroyImplementation(); }

// Writing through this pointer changes the matrix without telling the handler; use SetTop when the
// handler has to know.
OrvexMatrix4x4* CModelViewMatrixStack::GetTop() { return GetImplementation()->GetTop(); }

void CModelViewMatrixStack::SetTop(const OrvexMatrix4x4& value) { GetImplementation()->SetTop(value); }

void CModelViewMatrixStack::Push() { GetImplementation()->Push(); }

void CModelViewMatrixStack::Pop() { GetImplementation()->Pop(); }

CFunctorSingle& CModelViewMatrixStack::GetChangedFunctor() { return GetImplementation()->GetChangedFunctor(); }

void CModelViewMatrixStack::SetTopTranslation(float fX, float fY, float fZ)
{
    GetImplementation()->SetTopTranslation(fX, fY, fZ);
}

int CModelViewMatrixStack::GetCount() const { return GetImplementation()->GetCount(); }

int CModelViewMatrixStack::GetCapacity() const { return GetImplementation()->GetCapacity(); }
