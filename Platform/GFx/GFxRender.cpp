/*
 * Keeps the state of a device layer and a 2D renderer, and records the movies it is given. A frame
 * runs from BeginFrame to EndFrame; in between, Display turns a movie's captured frame into a
 * VisRecordedMovie_t for VisFrameRecord. EndFrame also tells the movies that a frame is over.
 * Calls out of order are reported through GFxReport. The device layer tracks a reset apart from
 * the frames, from PrepareForReset to RestoreAfterReset.
 */
#include "Platform/GFx/GFxRender.h"

#include "Platform/GFx/GFxMovie.h"
#include "Platform/GFx/GFxReport.h"
#include "Platform/Vision/VisFrameRecord.h"

#include <atomic>

namespace Scaleform
{
namespace GFx
{
// Test access: the next device layers fail to initialise.
std::atomic<bool> g_bFailHALInit{false};
} // namespace GFx

namespace Render
{
namespace D3D9
{
HAL::HAL(void*) {}

bool HAL::InitHAL(const HALInitParams& params)
{
    if (GFx::g_bFailHALInit.load() || !params.pD3DDevice)
    {
        GFxReport("HAL::InitHAL: %s", params.pD3DDevice ? "the device layer failed (test access)" : "no device");
        return false;
    }
    m_Params = params;
    m_bInitialized = true;
    return true;
}

// The result tells whether there was anything to shut down, so a second call in a row gives false.
bool HAL::ShutdownHAL()
{
    const bool bWas = m_bInitialized;
    m_bInitialized = false;
    return bWas;
}

void HAL::PrepareForReset()
{
    // A repeated call during a pending reset is ignored, so m_iResets counts resets and not calls.
    if (!m_bInitialized || m_bResetPending)
        return;
    m_bResetPending = true;
    ++m_iResets;
}

void HAL::RestoreAfterReset()
{
    if (m_bResetPending)
        m_bResetPending = false;
}
} // namespace D3D9

Renderer2D::Renderer2D(D3D9::HAL* pHAL) : m_spHAL(pHAL) {}

Renderer2D::~Renderer2D() = default;

bool Renderer2D::BeginFrame()
{
    // A nested begin is reported but not refused; the frame simply stays open.
    if (m_bInFrame)
        GFxReport("Renderer2D::BeginFrame: a frame is already begun");
    m_bInFrame = true;
    return true;
}

void Renderer2D::EndFrame()
{
    // Reported but carried out all the same: the frame is counted and the movies are still
    // notified.
    if (!m_bInFrame)
        GFxReport("Renderer2D::EndFrame: no frame begun");
    m_bInFrame = false;
    ++m_iFrames;
    GFx::Movie::OnRendererFrameEnded();
}

void Renderer2D::Display(const GFx::MovieDisplayHandle& handle)
{
    GFx::Movie* pMovie = handle.GetRenderEntry();
    // A missing movie or one without a captured frame is skipped silently; only a call outside a
    // frame is reported.
    if (!m_bInFrame || !pMovie || !pMovie->GetCapturedFrame())
    {
        if (!m_bInFrame)
            GFxReport("Renderer2D::Display: outside a frame");
        return;
    }
    const GFx::CapturedFrame& frame = *pMovie->GetCapturedFrame();
    for (const Ptr<GFx::Image>& spImage : pMovie->GetUsedImages())
        spImage->CreateTexture();
    // A movie without a definition is recorded with an empty name and a stage of 0 by 0.
    VisRecordedMovie_t record;
    record.m_sMovie = pMovie->GetMovieDef() ? pMovie->GetMovieDef()->GetFileURL() : "";
    record.m_iViewportX = frame.m_Viewport.Left;
    record.m_iViewportY = frame.m_Viewport.Top;
    record.m_iViewportWidth = frame.m_Viewport.Width;
    record.m_iViewportHeight = frame.m_Viewport.Height;
    record.m_iBufferWidth = frame.m_Viewport.BufferWidth;
    record.m_iBufferHeight = frame.m_Viewport.BufferHeight;
    record.m_fStageWidth = pMovie->GetMovieDef() ? pMovie->GetMovieDef()->GetWidth() : 0.0f;
    record.m_fStageHeight = pMovie->GetMovieDef() ? pMovie->GetMovieDef()->GetHeight() : 0.0f;
    record.m_iScaleMode = static_cast<int>(pMovie->GetViewScaleMode());
    record.m_uMovieFrame = frame.m_uFrame;
    record.m_fBackgroundAlpha = frame.m_fBackgroundAlpha;
    record.m_Items = frame.m_Items;
    VisFrameRecord::RecordMovie(record);
    ++m_iDisplays;
}
} // namespace Render
} // namespace Scaleform
