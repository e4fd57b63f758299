// One playing Flash movie inside the 3D engine: it owns the kit's movie, loads it through its
// loader, advances it, draws it with the kit's 2D renderer, keeps its viewport and forwards
// mouse input (and, when asked, key and input-method messages) to it. It hooks itself into the
// engine's render hook, per-frame update, video change and device reset callbacks, and carries
// the task that advances the movie on a worker.
//
// The loader, the device layer and the 2D renderer are shared by all instances (InitLoader); the
// device layer and the renderer are released with the last instance, each loader with the last
// instance that uses it (a loader for another file manager replaces the shared one for later
// instances, while earlier ones keep theirs); the live-instance count decides when the kit is
// started and stopped (ScaleformSysAlloc.h). Orvex_VScaleformMovieInstance, the engine layer's
// kind, leaves advancing and drawing to its owner (CVectorAnimation). Reference-counted; main
// thread, apart from LoadMovie on the loading thread.
#pragma once

#include "Platform/GFx/GFxMovie.h"
#include "Platform/GFx/GFxRender.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VThreadManager.h"
#include "Platform/Vision/VisCallback.h"

#include <vector>

class CMyLoader;
class IVFileStreamManager;
class IVInputDevice;
class VisRenderContext_cl;
class VScaleformMovieInstance;

// Advances the instance's movie by its time step (catch-up 2, frame capture on).
class VScaleformAdvanceTask : public VThreadedTask
{
public:
    explicit VScaleformAdvanceTask(VScaleformMovieInstance* pInstance = nullptr) : m_pInstance(pInstance) {}
    void Run(VManagedThread* pThread) override;

    // The engine type of the task: "VScaleformAdvanceTask", a VThreadedTask of the engine's
    // module, created empty (no instance) by CreateObject.
    static const char* GetTypeName() { return "VScaleformAdvanceTask"; }
    static VTypedObject* CreateObject() { return new VScaleformAdvanceTask; }
    static const VType* GetClassTypeId();
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Registers the type with the engine's type manager (the engine layer's plug-in, when it
    // starts).
    static void RegisterType();

    float m_fTimeDelta = 0.0f; // s
    VScaleformMovieInstance* m_pInstance;
};

class VScaleformMovieInstance : public IVisCallbackHandler_cl, public VRefCounter
{
public:
    // The render-hook position the instance draws at.
    static constexpr unsigned int RENDER_HOOK = 0x200000;
    // Viewport sizes that stand for the render context's size and the movie's own size.
    static constexpr int SIZE_OF_CONTEXT = -1;
    static constexpr int SIZE_OF_MOVIE = -2;
    // Frames repeated at most while the kit shuts a movie's rendering down.
    static constexpr int MAX_SHUTDOWN_FRAMES = 100;

    VScaleformMovieInstance(int iX, int iY, int iWidth, int iHeight);
    ~VScaleformMovieInstance() override;
    VScaleformMovieInstance(const VScaleformMovieInstance&) = delete;
    VScaleformMovieInstance& operator=(const VScaleformMovieInstance&) = delete;

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    // A movie's fscommand (from VGFxFSCommandHandler); does nothing here.
    virtual void OnFSCommand(const char* szCommand, const char* szArgs);

    // Sets up the shared loader, device layer and 2D renderer (see the file's .cpp); false when
    // the device layer or the renderer cannot be made, the rest then undone.
    bool InitLoader(IVFileStreamManager* pManager, int iUnused);
    // Loads the movie (on the loading thread); false leaves the instance without a movie.
    bool LoadMovie(const char* szFileName);
    // Polls the mouse and advances the movie on this thread.
    void Advance(float fTimeStep);
    // Draws the latest captured frame.
    void Display();

    void SetViewport(int iX, int iY, int iWidth, int iHeight);
    void SetPosition(int iX, int iY);
    void SetSize(int iWidth, int iHeight);
    // The movie's own size.
    void SetSizeOfMovie();
    void GetViewport(int& iX, int& iY, int& iWidth, int& iHeight) const;
    void GetMovieSize(int& iWidth, int& iHeight) const;
    void SetBackgroundAlpha(float fAlpha);
    // The context given, or with none the first engine context whose render flags have the bit
    // of value 2 (the main render context when none has).
    void SetRenderContext(VisRenderContext_cl* pContext);
    VisRenderContext_cl* GetRenderContext() const { return m_pRenderContext; }

    void SetKeyMapping(IVInputDevice* pDevice, int iCount, const int* piControls, const Scaleform::GFx::Key::Code* pCodes);
    void SetHandleKeyMessages(bool bHandle);
    // Sets both the key and the input-method forwarding.
    void SetHandleImeMessages(bool bHandle);
    // Sends the mouse position (pixels of the window) and buttons to the movie.
    void SetMousePosition(int iX, int iY, int iButtonMask);

    Scaleform::GFx::Movie* GetMovie() const { return m_spMovie; }
    bool IsLoaded() const { return m_bLoaded; }
    bool IsDisplayEnabled() const { return m_bDisplayEnabled; }
    VScaleformAdvanceTask& GetAdvanceTask() { return m_AdvanceTask; }
    CMyLoader* GetLoader() const { return m_pLoader; }
    Scaleform::Render::D3D9::HAL* GetHAL() const { return m_spHAL; }
    Scaleform::Render::Renderer2D* GetRenderer2D() const { return m_spRenderer2D; }

    // Live instances: + 1 by every construction, - 1 by every destruction.
    static int GetLiveInstanceCount();
    // The shared objects, for diagnostics and tests.
    static CMyLoader* GetSharedLoader();
    static Scaleform::Render::D3D9::HAL* GetSharedHAL();
    static Scaleform::Render::Renderer2D* GetSharedRenderer2D();
    // Loaders not yet deleted (each has at least one instance using it).
    static int GetLiveLoaderCount();

    bool HandleKeyMessage(unsigned int uMessage, uintptr_t uWParam);
    bool HandleImeMessage(unsigned int uMessage, uintptr_t uWParam, intptr_t iLParam);

protected:
    void PollInput();
    void UpdateViewport();
    void WaitForAdvance();

private:
    // Makes pLoader this instance's loader (counted as one more user); the loader used before
    // loses this user and is deleted when it was the last.
    void UseLoader(CMyLoader* pLoader);

    CMyLoader* m_pLoader = nullptr; // one counted user of a loader; deleted with its last user
    Scaleform::Ptr<Scaleform::Render::D3D9::HAL> m_spHAL;
    Scaleform::Ptr<Scaleform::Render::Renderer2D> m_spRenderer2D;
    Scaleform::Ptr<Scaleform::GFx::Movie> m_spMovie;
    Scaleform::GFx::MovieDisplayHandle m_DisplayHandle;
    IDirect3DDevice9* m_pD3DDevice;
    bool m_bLoaded = true;
    bool m_bDisplayEnabled = true;
    VisRenderContext_cl* m_pRenderContext = nullptr; // a counted reference
    unsigned int m_uRenderHook = RENDER_HOOK;
    bool m_bMousePolling = true;
    int m_iLastMouseX = 0; // pixels, relative to the viewport
    int m_iLastMouseY = 0;
    bool m_bLastMouseDown = false;
    float m_fPolledMouseX = 0.0f;
    float m_fPolledMouseY = 0.0f;
    int m_iPolledButtons = 0;
    int m_iX;
    int m_iY;
    int m_iWidth;
    int m_iHeight;
    int m_iMovieWidth = SIZE_OF_MOVIE;
    int m_iMovieHeight = SIZE_OF_MOVIE;
    bool m_bHandleKeyMessages = false;
    bool m_bHandleImeMessages = false;
    IVInputDevice* m_pKeyDevice = nullptr;
    int m_iMappedKeyCount = 0;
    std::vector<int> m_KeyControls;
    std::vector<Scaleform::GFx::Key::Code> m_KeyCodes;
    std::vector<bool> m_KeyPressed;
    VScaleformAdvanceTask m_AdvanceTask;
};

// The engine layer's instance: its owner advances and draws it, so the render hook and the
// per-frame update are ignored; every other callback is the base's.
class Orvex_VScaleformMovieInstance : public VScaleformMovieInstance
{
public:
    Orvex_VScaleformMovieInstance() : VScaleformMovieInstance(0, 0, SIZE_OF_CONTEXT, SIZE_OF_CONTEXT) {}
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
