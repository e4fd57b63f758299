/*
 * Ties a render context face to an engine render context that it either makes or borrows.
 * CreateEngineContext builds one modelled on an existing context, while AttachEngineContext takes
 * the one it is given; both leave the engine context's user data pointing at the face.
 * m_bMadeEngineContext records which case holds, and ReleaseEngineContext reads it to decide
 * whether to take the context out of the engine's lists too.
 */
#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisTextureManager.h"

#include <cmath>
#include <limits>

static_assert(sizeof(CRenderContextImpl) <= TFaceStorage<CRenderContextImpl>::kSize,
              "CRenderContextImpl does not fit its face");

namespace
{
// The name the engine knows the contexts made here by.
const char* const ENGINE_CONTEXT_NAME = "CRenderContext";
} // namespace

CRenderContextImpl::CRenderContextImpl(CRenderContext* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CRenderContext, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

// Releasing also clears the user data, so an engine context that lives on is not left pointing at
// a destroyed face.
CRenderContextImpl::~CRenderContextImpl() { ReleaseEngineContext(); }

void CRenderContextImpl::Accept(IRenderContextVisitor* pVisitor)
{
    if (pVisitor)
        pVisitor->Visit(GetFace());
}

void CRenderContextImpl::SetCamera(CCamera* pCamera)
{
    // Kept even when no engine camera is found. CreateEngineContext starts from its model's
    // camera, so this one reaches a new engine context only through a later call.
    m_pCamera = pCamera;
    // The engine context and its visibility collector look from the camera's engine camera
    // (placed every frame from the camera entity); without a camera they have none.
    CVisionApplication_XPW::IObjectsFrameInterface* pObjects = CVisionApplication_XPW::GetObjectsFrame();
    VisContextCamera_cl* pEngineCamera = pCamera && pObjects ? pObjects->GetEngineCamera(pCamera) : nullptr;
    if (pCamera && !pEngineCamera)
        ORVEX_REPORT("CRenderContextImpl::SetCamera", "The camera has no engine camera: the context shows none");
    if (m_spEngineContext)
        m_spEngineContext->SetCamera(pEngineCamera);
    if (m_spVisibilityCollector)
        m_spVisibilityCollector->SetCamera(pEngineCamera);
}

OrvexVector2f& CRenderContextImpl::Project2D(OrvexVector2f& vOut, const OrvexVector3f& vPoint)
{
    // Set first, so that each early return hands back the viewport's centre.
    vOut.Set(0.0f, 0.0f);
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetCurrentScreenViewport() : nullptr;
    if (!pViewport)
    {
        ORVEX_REPORT("CRenderContextImpl::Project2D", "There is no current screen !");
        return vOut;
    }
    if (!m_spEngineContext)
    {
        ORVEX_REPORT("CRenderContextImpl::Project2D", "There is no engine render context to project with !");
        return vOut;
    }
    // A point behind the camera comes out mirrored through it, as the engine puts it; one the
    // engine leaves without a place (on the camera's plane) gets the viewport's centre.
    float fPixelX = std::numeric_limits<float>::quiet_NaN();
    float fPixelY = std::numeric_limits<float>::quiet_NaN();
    // A false result alone is not a failure: the NaN start values show whether the engine wrote a
    // position, and a written one is used.
    if (!m_spEngineContext->Project2D(VisVector_cl(vPoint.x, vPoint.y, vPoint.z), fPixelX, fPixelY) &&
        (std::isnan(fPixelX) || std::isnan(fPixelY)))
    {
        ORVEX_REPORT("CRenderContextImpl::Project2D", "The point (%g, %g, %g) cannot be projected (it lies on the camera's plane, or the view has no size) !",
                     vPoint.x, vPoint.y, vPoint.z);
        return vOut;
    }
    // Moves the origin to the viewport's centre, turns y upwards and divides by the scale. In a
    // 1280 x 720 viewport with scale 2, pixel (960, 180) becomes ((960 - 640) / 2, (360 - 180) /
    // 2) = (160, 90).
    vOut.x = (fPixelX - (pViewport->m_fRight - pViewport->m_fLeft) * 0.5f) / pViewport->m_fScaleX;
    vOut.y = ((pViewport->m_fBottom - pViewport->m_fTop) * 0.5f - fPixelY) / pViewport->m_fScaleY;
    return vOut;
}

void CRenderContextImpl::SetRenderingEnabled(bool bEnabled)
{
    // Remembered without an engine context too; AttachEngineContext applies it to the next one.
    m_bEnabled = bEnabled;
    if (m_spEngineContext)
        m_spEngineContext->SetRenderingEnabled(bEnabled);
}

void CRenderContextImpl::CreateEngineContext()
{
    // Takes a context made earlier out of the engine's lists before its reference is replaced.
    ReleaseEngineContext();
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl(ENGINE_CONTEXT_NAME);
    IVRendererNode* pNode = Vision::Renderer.GetRendererNode(0);
    // Render loop, camera and clip planes come from the first renderer node's reference context,
    // or from the main context when there is no node or it has none.
    VisRenderContext_cl* pModel = pNode ? pNode->GetReferenceContext() : nullptr;
    if (!pModel)
        pModel = VisRenderContext_cl::GetMainRenderContext();

    spContext->SetRenderLoop(pModel->GetRenderLoop());
    spContext->SetCamera(pModel->GetCamera());
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    if (pNode)
        pNode->GetFieldOfView(fFovX, fFovY);
    else
        pModel->GetFOV(fFovX, fFovY);
    spContext->SetFOV(fFovX, fFovY);
    spContext->SetRenderFlags(ENGINE_CONTEXT_RENDER_FLAGS);
    float fNear = 0.0f;
    float fFar = 0.0f;
    pModel->GetClipPlanes(fNear, fFar);
    spContext->SetClipPlanes(fNear, fFar);

    m_spVisibilityCollector = new VisionVisibilityCollector_cl(-1);
    m_spVisibilityCollector->SetCamera(pModel->GetCamera());
    spContext->SetVisibilityCollector(m_spVisibilityCollector, true);
    // Collector and context refer to each other, so both links are set.
    m_spVisibilityCollector->SetContext(spContext);

    spContext->SetRenderingEnabled(true);
    if (pNode)
        pNode->AddContext(spContext);
    else
        Vision::Renderer.GetContexts().Add(spContext);

    // Overrides the enabling above with the stored m_bEnabled, so a disabled face gets a disabled
    // context.
    AttachEngineContext(spContext);
    // Must come after the attach, which clears the flag.
    m_bMadeEngineContext = true;
}

void CRenderContextImpl::AttachEngineContext(VisRenderContext_cl* pContext)
{
    // Attaching the same context again keeps the made flag and the order.
    if (m_spEngineContext.GetPtr() == pContext)
        return;
    // The context let go of may live on in the engine: it must not point at this face.
    if (m_spEngineContext && m_spEngineContext->GetUserData() == GetFace())
        m_spEngineContext->SetUserData(nullptr);
    m_spEngineContext = pContext;
    m_bMadeEngineContext = false;
    m_iOrder = 0;
    if (!pContext)
        return;
    pContext->SetUserData(GetFace());
    pContext->SetRenderingEnabled(m_bEnabled);
}

void CRenderContextImpl::AttachMainEngineContext() { AttachEngineContext(VisRenderContext_cl::GetMainRenderContext()); }

void CRenderContextImpl::ReleaseEngineContext()
{
    // The local reference keeps the context alive, and the copied flag keeps its value, past the
    // detach below, which resets both members.
    VSmartPtr<VisRenderContext_cl> spContext = m_spEngineContext;
    const bool bMade = m_bMadeEngineContext;
    AttachEngineContext(nullptr);
    if (spContext && bMade && spContext.GetPtr() != VisRenderContext_cl::GetMainRenderContext())
    {
        IVRendererNode* pNode = Vision::Renderer.GetRendererNode(0);
        if (pNode)
            pNode->RemoveContext(spContext);
        // Done with or without a node, since creation adds to this list when there was no node and
        // one may exist by now.
        Vision::Renderer.GetContexts().Remove(spContext);
    }
    m_spVisibilityCollector = nullptr;
}

// Replaces the top entry only; matrices pushed beneath it stay.
void CRenderContextImpl::ResetModelViewMatrix() { m_MatrixStack.SetTop(OrvexMatrix4x4()); }

void CRenderContextImpl::SetRenderTarget(CTexture* pTexture)
{
    VTextureObject* pEngineTexture = pTexture ? pTexture->GetImpl()->GetEngineTexture() : nullptr;
    // A null or empty texture leaves the current target in place; it does not restore an earlier
    // one.
    if (!m_spEngineContext || !pEngineTexture)
        return;
    m_spEngineContext->SetRenderTarget(0, pEngineTexture);
    // The viewport follows the new target, so drawing covers the whole texture whatever size was
    // set before.
    m_spEngineContext->SetViewport(0, 0, pEngineTexture->GetTextureWidth(), pEngineTexture->GetTextureHeight());
}
