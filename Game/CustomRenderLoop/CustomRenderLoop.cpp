#include "Game/CustomRenderLoop/CustomRenderLoop.h"

#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/World/VorennaWorld.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisFrustum.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderer.h"

#include <cmath>

namespace
{
VSmartPtr<CCustomRenderLoop>& GameRenderLoopHolder()
{
    static VSmartPtr<CCustomRenderLoop> s_spLoop;
    return s_spLoop;
}

constexpr float CLOUD_VIEW_DEGREES_TO_RADIANS = 0.017453292f;
constexpr float CLOUD_VIEW_RADIANS_TO_DEGREES = 57.295776f;

// The view of a render context as the clouds cull and sort against it: its camera, its frustum
// (the vertical angle from the viewport's aspect when the context gives none), its far clip and
// its filter mask. False for a context whose view cannot be made (no angle or no far clip):
// it sees nothing, as the engine's scene drawing sees nothing there.
bool CloudViewOf(const VisRenderContext_cl& context, SCloudView& view)
{
    VisVector_cl vEye;
    VisMatrix3x3_cl mRotation;
    if (const VisContextCamera_cl* pCamera = context.GetCamera())
    {
        vEye = pCamera->GetPosition();
        mRotation = pCamera->GetRotationMatrix();
    }
    view.m_vCamera = OrvexVector3f(vEye.x, vEye.y, vEye.z);
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    context.GetFOV(fFovX, fFovY);
    if (fFovY <= 0.0f)
    {
        int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
        context.GetViewport(iX, iY, iWidth, iHeight);
        const float fAspect = iWidth > 0 && iHeight > 0 ? static_cast<float>(iHeight) / static_cast<float>(iWidth) : 1.0f;
        fFovY = 2.0f * std::atan(std::tan(fFovX * 0.5f * CLOUD_VIEW_DEGREES_TO_RADIANS) * fAspect) *
                CLOUD_VIEW_RADIANS_TO_DEGREES;
    }
    float fNear = 0.0f;
    float fFar = 0.0f;
    context.GetClipPlanes(fNear, fFar);
    VisFrustum_cl frustum;
    frustum.Set(vEye, mRotation, fFovX, fFovY, fNear, fFar, false);
    if (frustum.m_iPlaneCount == 0)
        return false;
    for (uint32_t i = 0; i < frustum.m_iPlaneCount && i < VisFrustum_cl::MAX_PLANES; ++i)
        view.m_Frustum.AddPlane(frustum.m_Planes[i].a, frustum.m_Planes[i].b, frustum.m_Planes[i].c,
                                frustum.m_Planes[i].d);
    view.m_fFarClip = fFar;
    view.m_uFilterMask = context.GetRenderFilterMask();
    return true;
}
} // namespace

CCustomRenderLoop::~CCustomRenderLoop() { DestroySkyBox(); }

void CCustomRenderLoop::CreateSkyBox(const char* szTextureName, float fFirstValue, float fSecondValue)
{
    DestroySkyBox();
    m_spSkyBox = new VisSky_cl(szTextureName, fFirstValue, fSecondValue);
    Vision::World.SetActiveSky(m_spSkyBox);
}

void CCustomRenderLoop::DestroySkyBox()
{
    if (!m_spSkyBox)
        return;
    if (Vision::World.GetActiveSky() == m_spSkyBox.GetPtr())
        Vision::World.SetActiveSky(nullptr);
    m_spSkyBox = nullptr;
}

void CCustomRenderLoop::OnDoRenderLoop(void* pUserData)
{
    VisionRenderLoop_cl::OnDoRenderLoop(pUserData);
    DrawClouds();
    if (m_spExtraPass && m_bExtraPassEnabled)
        m_spExtraPass->OnDoRenderLoop(pUserData);
}

void CCustomRenderLoop::DrawClouds()
{
    CCloudsSystem* pClouds = m_pWorld ? m_pWorld->GetClouds() : nullptr;
    const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    SCloudView view;
    if (!pClouds || !pContext || !CloudViewOf(*pContext, view))
        return;
    pClouds->PrepareFrame(view);
    // The engine's particle groups join the merge with the loop's particle stage; until then the
    // clouds are drawn alone, far to near.
    pClouds->Render({});
}

CCustomRenderLoop* CCustomRenderLoop::SetMainRenderContextRenderLoop()
{
    VSmartPtr<CCustomRenderLoop>& spLoop = GameRenderLoopHolder();
    if (!spLoop)
        spLoop = new CCustomRenderLoop;
    const VForwardRenderingSystem* pForward = dynamic_cast<VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(0));
    VisRenderContext_cl* pContext = pForward ? pForward->GetFinalTargetContext() : nullptr;
    if (!pContext)
        pContext = VisRenderContext_cl::GetMainRenderContext();
    pContext->SetRenderLoop(spLoop);
    return spLoop;
}

CCustomRenderLoop* CCustomRenderLoop::GetRenderLoop() { return GameRenderLoopHolder(); }
