// The kit's renderer: the Direct3D 9 device layer (HAL) on the engine's device and the 2D
// renderer that draws movies' captured frames. Nothing is rasterised: each movie drawn is
// recorded in the engine's frame record (VisRecordedMovie_t) with its viewport, stage and
// what its frame drew; drawing an image makes its texture. Used on the rendering thread.
#pragma once

#include "Platform/GFx/GFxSystem.h"
#include "Platform/Vision/VisD3D.h"

#include <cstdint>

namespace Scaleform
{
namespace GFx
{
class MovieDisplayHandle;
class Image;
}

namespace Render
{
// What the renderer notifies of finished frames (captures are taken against it).
class ContextNotify
{
};

class TextureManager
{
};

namespace D3D9
{
struct HALInitParams
{
    IDirect3DDevice9* pD3DDevice = nullptr;
    D3DPRESENT_PARAMETERS PresentParams;
    unsigned ConfigFlags = 0;
    uintptr_t RenderThreadId = 0;
};

class HAL : public RefCountBase
{
public:
    // pCommandQueue: a render thread's queue; none here.
    explicit HAL(void* pCommandQueue = nullptr);
    // False without a device (or when test access makes it fail).
    bool InitHAL(const HALInitParams& params);
    bool ShutdownHAL();
    bool IsInitialized() const { return m_bInitialized; }
    // Lets go of the device's resources once and waits for RestoreAfterReset.
    void PrepareForReset();
    // Takes them again, when a reset is pending.
    void RestoreAfterReset();
    bool IsResetPending() const { return m_bResetPending; }
    int GetResetCount() const { return m_iResets; }
    const HALInitParams& GetParams() const { return m_Params; }
    TextureManager* GetTextureManager() { return &m_TextureManager; }

private:
    bool m_bInitialized = false;
    bool m_bResetPending = false;
    int m_iResets = 0;
    HALInitParams m_Params;
    TextureManager m_TextureManager;
};
} // namespace D3D9

class Renderer2D : public RefCountBase
{
public:
    // On an initialised device layer (held).
    explicit Renderer2D(D3D9::HAL* pHAL);
    ~Renderer2D() override;

    bool BeginFrame();
    // Ends the frame: movies whose rendering shutdown was asked complete it.
    void EndFrame();
    // Records the handle's latest captured frame (outside a frame it is refused).
    void Display(const GFx::MovieDisplayHandle& handle);
    ContextNotify* GetContextNotify() { return &m_Notify; }
    D3D9::HAL* GetHAL() const { return m_spHAL; }
    TextureManager* GetTextureManager() { return m_spHAL ? m_spHAL->GetTextureManager() : nullptr; }
    int GetFrameCount() const { return m_iFrames; }
    int GetDisplayCount() const { return m_iDisplays; }

private:
    Ptr<D3D9::HAL> m_spHAL;
    ContextNotify m_Notify;
    bool m_bInFrame = false;
    int m_iFrames = 0;
    int m_iDisplays = 0;
};
} // namespace Render

namespace GFx
{
namespace AMP
{
// The kit's profiling hook: nothing is measured.
class Server
{
public:
    static void AdvanceFrame() {}
    static void SetRenderer(Render::Renderer2D*) {}
};
} // namespace AMP
} // namespace GFx
} // namespace Scaleform
