#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"

static_assert(sizeof(CRenderContextImpl) <= TFaceStorage<CRenderContextImpl>::kSize,
              "CRenderContextImpl does not fit its face");

CRenderContextImpl::CRenderContextImpl(CRenderContext* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CRenderContext, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CRenderContextImpl::~CRenderContextImpl() { Bind(nullptr); }

void CRenderContextImpl::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (m_spEngineContext)
        m_spEngineContext->SetRenderingEnabled(bEnabled);
}

void CRenderContextImpl::Bind(VisRenderContext_cl* pContext)
{
    if (m_spEngineContext.GetPtr() == pContext)
        return;
    // The context let go of may live on in the engine: it must not point at this face.
    if (m_spEngineContext && m_spEngineContext->GetUserData() == GetFace())
        m_spEngineContext->SetUserData(nullptr);
    m_spEngineContext = pContext;
    if (!pContext)
        return;
    pContext->SetUserData(GetFace());
    pContext->SetRenderingEnabled(m_bEnabled);
}
