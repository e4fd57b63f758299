/*
 * Loads a sky model, works out its bounding radius once, and draws it from the engine's render
 * hook with a scale of far plane distance over radius. Init must succeed before anything is drawn:
 * it fills the model pointer and radius that OnHandleCallback reads, and Release clears both and
 * leaves the hook. The draw count runs on across later Init calls.
 */
#include "Game/CustomRenderLoop/SkyBox.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"

#include <algorithm>
#include <cmath>

CSkyBox::~CSkyBox() { Release(); }

float CSkyBox::RadiusOfBox(const VisBoundingBox_cl& box)
{
    const VisVector_cl& vMax = box.m_vMax;
    const VisVector_cl& vMin = box.m_vMin;
    // The comparison is exact and looks at the maxima alone. Maxima of (100, 100, 100) give 105;
    // maxima of (50, 80, 20) with minima of (-90, -10, 0) have 90 as the largest extent and give
    // 99.
    if (vMax.x == vMax.y && vMax.y == vMax.z)
        return vMax.x * CUBE_RADIUS_FACTOR;
    return std::max({vMax.x, vMax.y, vMax.z, -vMin.x, -vMin.y, -vMin.z}) * BOX_RADIUS_FACTOR;
}

void CSkyBox::Init(const char* szModelFile)
{
    // Drops the reference and the registration of an earlier Init, so a repeated call neither
    // leaks a model nor registers twice. After a failed load the radius therefore stays 0.
    Release();
    m_sModelFile = szModelFile ? szModelFile : "";
    m_pModel = Vision::Game.LoadDynamicMesh(m_sModelFile.c_str(), true, false);
    if (!m_pModel)
    {
        ORVEX_REPORT_BAD_INPUT("CSkyBox::Init", m_sModelFile.c_str(), "the sky model does not load; no sky box is drawn");
        return;
    }
    m_pModel->AddRef();
    m_fRadius = RadiusOfBox(m_pModel->GetBoundingBox());
    // A box at the origin or inside out would scale the model by far / 0 or turn it inside
    // out: such a model is not drawn.
    if (!(m_fRadius > 0.0f) || !std::isfinite(m_fRadius))
        ORVEX_REPORT_BAD_INPUT("CSkyBox::Init", m_sModelFile.c_str(),
                               "the sky model's bounding box gives a radius of %g; the sky box is not drawn",
                               static_cast<double>(m_fRadius));
    Vision::Callbacks.OnRenderHook.RegisterCallback(this);
}

void CSkyBox::Release()
{
    Vision::Callbacks.OnRenderHook.DeregisterCallback(this);
    if (m_pModel)
        m_pModel->Release();
    m_pModel = nullptr;
    m_fRadius = 0.0f;
}

void CSkyBox::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // The sender is compared first because the cast below is valid only for the render hook's own
    // data object.
    if (!pData || pData->m_pSender != &Vision::Callbacks.OnRenderHook || !m_pModel)
        return;
    if (static_cast<VisRenderHookDataObject_cl*>(pData)->m_uEntry != VIS_RENDERHOOK_AFTER_SKY)
        return;
    // Written as a negated comparison so that NaN is refused too; Init registers the hook even for
    // a bad radius.
    if (!(m_fRadius > 0.0f) || !std::isfinite(m_fRadius))
        return;
    const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    if (!pContext)
        return;
    float fNear = 0.0f;
    float fFar = 0.0f;
    pContext->GetClipPlanes(fNear, fFar);
    VisVector_cl vCamera;
    if (const VisContextCamera_cl* pCamera = pContext->GetCamera())
        vCamera = pCamera->GetPosition();
    VCompiledShaderPass* pPass = nullptr;
    if (m_pModel->GetSurfaceCount() > 0 && m_pModel->GetSurface(0) && m_pModel->GetSurface(0)->GetTechnique())
        pPass = m_pModel->GetSurface(0)->GetTechnique()->GetShader(0);
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginEntityRendering();
    helper.RenderModelWithPass(m_pModel->GetFilename().c_str(), fFar / m_fRadius, vCamera, pPass);
    helper.EndEntityRendering();
    ++m_iDraws;
}
