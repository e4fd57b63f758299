#include "OrvexEngine/Implementation/Managers/VideoManager/VideoManagerImpl.h"

#include "Platform/Vision/VisRenderer.h"

namespace
{
// Opaque black, 0xAARRGGBB.
constexpr uint32_t VIDEO_BACKGROUND_COLOUR = 0xFF000000u;
} // namespace

void CVideoManagerImpl::Render()
{
    Vision::Renderer.BeginOverlayRendering();
    VisDraw2D_t quad;
    quad.m_eKind = VIS_DRAW2D_SOLID_QUAD;
    quad.m_fRight = static_cast<float>(m_iWidth);
    quad.m_fBottom = static_cast<float>(m_iHeight);
    quad.m_uColour = VIDEO_BACKGROUND_COLOUR;
    Vision::Renderer.Draw2D(quad);
    Vision::Renderer.EndOverlayRendering();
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
