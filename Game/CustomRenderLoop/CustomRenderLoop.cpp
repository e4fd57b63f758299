#include "Game/CustomRenderLoop/CustomRenderLoop.h"

#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderer.h"

namespace
{
VSmartPtr<CCustomRenderLoop>& GameRenderLoopHolder()
{
    static VSmartPtr<CCustomRenderLoop> s_spLoop;
    return s_spLoop;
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
    if (m_spExtraPass && m_bExtraPassEnabled)
        m_spExtraPass->OnDoRenderLoop(pUserData);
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
