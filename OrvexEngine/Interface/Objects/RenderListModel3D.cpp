/*
 * Passes each public call on to an implementation object, which the constructor makes and the
 * destructor destroys. The model counts as loaded while that object has a mesh buffer.
 */
#include "OrvexEngine/Interface/Objects/RenderListModel3D.h"

#include "OrvexEngine/Implementation/Objects/RenderListModel3DImpl.h"

namespace
{
const char* const RENDER_LIST_MODEL_SOURCE = "OrvexEngine/Interface/Objects/RenderListModel3D";
}

CRenderListModel3D::CRenderListModel3D(const char* szFileName) : CBaseFace(RENDER_LIST_MODEL_SOURCE)
{
    // A constructor cannot return the result of Load, so it is dropped here; a caller learns of a
    // failed file by asking IsLoaded afterwards.
    CRenderListModel3DImpl* pImpl = ConstructImplementation(this, GetFaceData());
    pImpl->Clear();
    pImpl->Load(szFileName);
}

CRenderListModel3D::~CRenderListModel3D() { DestroyImplementation(); }

bool CRenderListModel3D::Load(const char* szFileName) { return GetImplementation()->Load(szFileName); }

bool CRenderListModel3D::IsLoaded() const { return GetImplementation()->GetMeshBuffer() != nullptr; }

const OrvexString& CRenderListModel3D::GetName() const { return GetImplementation()->GetName(); }

void CRenderListModel3D::BeginRender() { GetImplementation()->BeginRender(); }

void CRenderListModel3D::EndRender() { GetImplementation()->EndRender(); }

void CRenderListModel3D::RenderInstanced(int32_t iUnused, int32_t iCount, const OrvexMatrix4x4* pMatrices)
{
    GetImplementation()->RenderInstanced(iUnused, iCount, pMatrices);
}

void CRenderListModel3D::RenderItem(const IRenderListItem& item) { GetImplementation()->RenderItem(item); }
