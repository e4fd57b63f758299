/*
 * Stands in for video playback by drawing a black rectangle, while Play and PlayLooped only
 * rewrite the flags that the getters report, so no call here advances or ends a video.
 */
#include "OrvexEngine/Implementation/Managers/VideoManager/VideoManagerImpl.h"

#include "Platform/Vision/VisRender2DInterface.h"
#include "Platform/Vision/VisRenderLoopHelper.h"

namespace
{
// Opaque black, 0xAARRGGBB.
constexpr uint32_t VIDEO_BACKGROUND_COLOUR = 0xFF000000u;
} // namespace

void CVideoManagerImpl::Render()
{
    // Begin supplies the 2D interface used for the draw, and End has to close the same pass.
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    // With no texture the colour alone fills the quad, and before SetSize is called the quad is 0
    // by 0.
    p2D->DrawTexturedQuad(0.0f, 0.0f, static_cast<float>(m_iWidth), static_cast<float>(m_iHeight), nullptr, 0.0f, 0.0f,
                          1.0f, 1.0f, VIDEO_BACKGROUND_COLOUR, VSimpleRenderState_t(VIS_TRANSP_NONE, VIS_RENDERSTATEFLAG_ALWAYSVISIBLE));
    Vision::RenderLoopHelper.EndOverlayRendering();
}

bool CVideoManagerImpl::PlayLooped()
{
    m_bPlaying = true;
    m_bFinished = false;
    m_bLooped = true;
    return true;
}

void CVideoManagerImpl::SetSize(int32_t iWidth, int32_t iHeight)
{
    m_iWidth = iWidth;
    m_iHeight = iHeight;
}

bool CVideoManagerImpl::Play()
{
    m_bPlaying = true;
    m_bFinished = false;
    m_bLooped = false;
    return false;
}
