/*
 * Plays a Flash movie inside the 3D engine, with a loader, a device layer and a 2D renderer shared
 * between instances through the pointers below. InitLoader comes first, then LoadMovie, and after
 * that each frame needs an advance and a display. The advance can run as a task on another thread,
 * so the render, video and key message callbacks call WaitForAdvance before they use the movie or
 * the device layer. The base class drives itself from engine callbacks, while the Orvex_ variant
 * leaves advancing and drawing to direct calls.
 */
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"

#include "OrvexEngine/Implementation/Objects/2D/GFxFSCommandHandler.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformLoader.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/Mouse.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisD3D.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisProfiling.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VisWindow.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// No lock guards the shared state in this block, so instances have to be created, set up and
// destroyed on one thread.
int s_iLiveInstances = 0;
// The loader offered to later instances. This pointer does not count as a user; UseLoader clears
// it when the loader is deleted.
CMyLoader* s_pSharedLoader = nullptr;
std::unordered_map<CMyLoader*, int> s_LoaderUsers; // instances using each live loader
Scaleform::Render::D3D9::HAL* s_pSharedHAL = nullptr;          // one reference
Scaleform::Render::Renderer2D* s_pSharedRenderer2D = nullptr;  // one reference
// The profiling group is process-wide, so only the first instance adds it.
bool s_bProfilingAdded = false;

// Window messages and the keys the key handler forwards.
constexpr unsigned int WM_KEYDOWN_ = 256;
constexpr unsigned int WM_KEYUP_ = 257;
constexpr unsigned int WM_CHAR_ = 258;
constexpr uintptr_t VK_BACK_ = 8;
constexpr uintptr_t FORWARDED_KEYS[] = {13, 35, 36, 37, 38, 39, 40, 46};

// Gives back the device layer and 2D renderer the instances share.
void ReleaseSharedRenderers()
{
    if (s_pSharedHAL)
        s_pSharedHAL->Release();
    if (s_pSharedRenderer2D)
        s_pSharedRenderer2D->Release();
    // Clearing the pointers makes a second call harmless, which matters because the destructor can
    // call this twice and s_SharedRelease calls it again at process end.
    s_pSharedHAL = nullptr;
    s_pSharedRenderer2D = nullptr;
}

// The shared objects still held when the process ends.
struct SSharedRelease
{
    ~SSharedRelease() { ReleaseSharedRenderers(); }
} s_SharedRelease;

// One list serves both registration and deregistration, so the two cannot get out of step. A
// callback added here also needs its branch in OnHandleCallback.
VisCallback_cl* const s_apCallbacks[] = {&Vision::Callbacks.OnRenderHook, &Vision::Callbacks.OnFrameUpdatePreRender,
                                         &Vision::Callbacks.OnVideoChanged, &Vision::Callbacks.OnBeforeVideoReset,
                                         &Vision::Callbacks.OnAfterVideoReset};
} // namespace

const VType* VScaleformAdvanceTask::GetClassTypeId()
{
    // Built on the first call and kept for the process, so each caller gets the same type pointer.
    static const VType s_Type(GetTypeName(), &VScaleformAdvanceTask::CreateObject, sizeof(VScaleformAdvanceTask),
                              VThreadedTask::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

void VScaleformAdvanceTask::RegisterType() { Vision::GetTypeManager().RegisterType(GetClassTypeId()); }

void VScaleformAdvanceTask::Run(VManagedThread*)
{
    // The last argument asks the kit to capture the movie's state after the step; Display later
    // fetches that capture through the display handle.
    if (m_pInstance && m_pInstance->GetMovie())
        m_pInstance->GetMovie()->Advance(m_fTimeDelta, 2, true);
    Scaleform::GFx::AMP::Server::AdvanceFrame();
}

VScaleformMovieInstance::VScaleformMovieInstance(int iX, int iY, int iWidth, int iHeight)
    : m_pD3DDevice(VVideoDevice::GetD3DDevice()), m_iX(iX), m_iY(iY), m_iWidth(iWidth), m_iHeight(iHeight),
      m_AdvanceTask(this)
{
    // Callbacks may arrive from here on, but OnHandleCallback ignores them until there is a movie.
    for (VisCallback_cl* pCallback : s_apCallbacks)
        pCallback->RegisterCallback(this);
    if (!s_bProfilingAdded)
    {
        s_bProfilingAdded = true;
        const int iPlay = VisProfiling_cl::GetFreeElementID();
        const int iRender = VisProfiling_cl::GetFreeElementID();
        const int iEvents = VisProfiling_cl::GetFreeElementID();
        VisProfiling_cl::AddGroup("ScaleformGFx");
        VisProfiling_cl::AddElement(iPlay, "Play", true);
        VisProfiling_cl::AddElement(iRender, "Render", true);
        VisProfiling_cl::AddElement(iEvents, "Events", true);
    }
    // Null selects a default context and takes a reference to it. The viewport update inside does
    // nothing yet, because no movie exists.
    SetRenderContext(nullptr);
    ++s_iLiveInstances;
}

VScaleformMovieInstance::~VScaleformMovieInstance()
{
    // Counted down first, so that the last instance sees 0 in the tests below.
    --s_iLiveInstances;
    // The task points to this instance and uses its movie, so it has to be finished before
    // anything is taken apart.
    WaitForAdvance();
    if (m_spMovie)
    {
        // Passing false starts the shutdown without blocking. The loop then runs whole render
        // frames until the kit reports completion, and MAX_SHUTDOWN_FRAMES bounds it so that
        // destruction cannot hang.
        m_spMovie->ShutdownRendering(false);
        for (int i = 0; i < MAX_SHUTDOWN_FRAMES && !m_spMovie->IsShutdownRenderingComplete(); ++i)
        {
            if (m_spRenderer2D)
            {
                m_spRenderer2D->BeginFrame();
                if (m_DisplayHandle.NextCapture(m_spRenderer2D->GetContextNotify()))
                    m_spRenderer2D->Display(m_DisplayHandle);
                m_spRenderer2D->EndFrame();
            }
            else
                Scaleform::GFx::Movie::OnRendererFrameEnded();
            Vision::Renderer.ResetAllStates();
        }
        // This drops only the shared references; the instance's own pointers still hold both
        // objects until they are cleared just below.
        if (s_iLiveInstances == 0)
            ReleaseSharedRenderers();
        m_spRenderer2D.Clear();
        m_spHAL.Clear();
        m_DisplayHandle.Clear();
        m_spMovie.Clear();
    }
    // Done after the movie has been let go, since this may delete the loader that created it.
    UseLoader(nullptr);
    // Covers a last instance that never had a movie and so skipped the block above. If that block
    // already ran, the shared pointers are null and nothing happens.
    if (s_iLiveInstances <= 0)
        ReleaseSharedRenderers();
    m_spRenderer2D.Clear();
    m_spHAL.Clear();
    // Without this the engine would keep calling a destroyed object.
    for (VisCallback_cl* pCallback : s_apCallbacks)
        pCallback->DeregisterCallback(this);
    // This callback is not in s_apCallbacks; SetHandleKeyMessages registers it on request, so the
    // flag tells whether there is anything to undo.
    if (m_bHandleKeyMessages)
        VInputCallbacks::OnPreTranslateMessage.DeregisterCallback(this);
    if (m_pRenderContext)
        m_pRenderContext->Release();
    m_pRenderContext = nullptr;
    m_DisplayHandle.Clear();
}

int VScaleformMovieInstance::GetLiveInstanceCount() { return s_iLiveInstances; }
CMyLoader* VScaleformMovieInstance::GetSharedLoader() { return s_pSharedLoader; }
int VScaleformMovieInstance::GetLiveLoaderCount() { return static_cast<int>(s_LoaderUsers.size()); }
Scaleform::Render::D3D9::HAL* VScaleformMovieInstance::GetSharedHAL() { return s_pSharedHAL; }
Scaleform::Render::Renderer2D* VScaleformMovieInstance::GetSharedRenderer2D() { return s_pSharedRenderer2D; }

void VScaleformMovieInstance::OnFSCommand(const char*, const char*) {}

// Moves this instance's use from its present loader to another, or to none when given null. With
// two instances on loader A, the first to leave lowers its count from 2 to 1 and A stays; the
// second brings it to 0, and A is removed from the map and deleted.
void VScaleformMovieInstance::UseLoader(CMyLoader* pLoader)
{
    // Asking for the loader already in use must not change its count.
    if (pLoader == m_pLoader)
        return;
    if (pLoader)
        ++s_LoaderUsers[pLoader];
    CMyLoader* pPrevious = m_pLoader;
    m_pLoader = pLoader;
    if (!pPrevious)
        return;
    auto it = s_LoaderUsers.find(pPrevious);
    if (it == s_LoaderUsers.end() || --it->second > 0)
        return;
    s_LoaderUsers.erase(it);
    // Cleared before the delete so that a later InitLoader cannot pick up a dead loader. If
    // another loader has become the shared one meanwhile, that one is left in place.
    if (s_pSharedLoader == pPrevious)
        s_pSharedLoader = nullptr;
    delete pPrevious;
}

void VScaleformMovieInstance::WaitForAdvance() { VThreadManager::GetManager().WaitForTask(&m_AdvanceTask); }

// Gives this instance a loader, a device layer and a 2D renderer, reusing the shared ones where
// possible. It returns false only when the device layer cannot be initialised.
bool VScaleformMovieInstance::InitLoader(IVFileStreamManager* pManager, int)
{
    // A manager matches when none is given or it is the one the loader opens files through.
    const bool bMatches = !pManager || pManager == VGFxFileOpener::GetFileStreamManager();
    bool bNewLoader = !(m_pLoader && bMatches);
    // A matching shared loader is preferred even to one this instance already holds. The very
    // first call finds neither and builds a loader; a second instance that passes no manager ends
    // up here and builds nothing.
    if (s_pSharedLoader && bMatches)
    {
        UseLoader(s_pSharedLoader);
        bNewLoader = false;
    }
    if (bNewLoader)
    {
        // A loader for another manager replaces the shared one for later instances; the one
        // replaced stays with the instances using it and is deleted with the last of them.
        CMyLoader* pLoader = new CMyLoader;
        // Counted in at once, so the loader belongs to this instance even if a later step returns
        // false.
        UseLoader(pLoader);
        VScaleformLog* pLog = new VScaleformLog;
        pLoader->SetLog(pLog);
        VGFxFileOpener* pOpener = new VGFxFileOpener;
        pLoader->SetFileOpener(pOpener);
        Scaleform::GFx::ImageFileHandlerRegistry* pRegistry = new Scaleform::GFx::ImageFileHandlerRegistry;
        Scaleform::GFx::ImageFileReader* apReaders[] = {
            Scaleform::GFx::JPEG::FileReader::GetInstance(), Scaleform::GFx::PNG::FileReader::GetInstance(),
            Scaleform::GFx::TGA::FileReader::GetInstance(), Scaleform::GFx::DDS::FileReader::GetInstance()};
        for (Scaleform::GFx::ImageFileReader* pReader : apReaders)
        {
            pRegistry->AddHandler(pReader);
            // Gives up the reference obtained from GetInstance; the registry keeps its own.
            pReader->Release();
        }
        pLoader->SetImageFileHandlerRegistry(pRegistry);
        VGFxFSCommandHandler* pCommands = new VGFxFSCommandHandler;
        pLoader->SetFSCommandHandler(pCommands);
        // The whole screen's device context: there is none without a window system.
        Scaleform::GFx::FontProviderWin32* pFonts = new Scaleform::GFx::FontProviderWin32(nullptr);
        pLoader->SetFontProvider(pFonts);
        // The loader holds its own references to these helpers, so the ones from their creation
        // are given back.
        pLog->Release();
        pOpener->Release();
        pRegistry->Release();
        pCommands->Release();
        pFonts->Release();
        s_pSharedLoader = pLoader;
    }
    VGFxFileOpener::SetFileStreamManager(pManager ? pManager : Vision::File.GetManager());

    D3DPRESENT_PARAMETERS presentParams;
    VVideoDevice::GetD3DPPFromVideoConfig(presentParams);
    if (!m_spHAL)
    {
        if (s_pSharedHAL)
            m_spHAL = s_pSharedHAL;
        else
        {
            Scaleform::Render::D3D9::HAL* pHAL = new Scaleform::Render::D3D9::HAL(nullptr);
            Scaleform::Render::D3D9::HALInitParams params;
            params.pD3DDevice = m_pD3DDevice;
            params.PresentParams = presentParams;
            params.ConfigFlags = 1;
            params.RenderThreadId = 0;
            if (!pHAL->InitHAL(params))
            {
                // Nothing has been stored in m_spHAL or shared at this point, so a later call
                // starts again with a fresh device layer.
                pHAL->Release();
                return false;
            }
            // Two references result: Adopt takes over the one from creation for this instance, and
            // AddRef below adds the one that s_pSharedHAL holds.
            m_spHAL.Adopt(pHAL);
            s_pSharedHAL = pHAL;
            s_pSharedHAL->AddRef();
        }
    }
    if (!m_spRenderer2D)
    {
        if (s_pSharedRenderer2D)
            m_spRenderer2D = s_pSharedRenderer2D;
        else
        {
            // The renderer is built on the device layer, so this block has to follow the one that
            // sets m_spHAL. The references are split in the same way.
            Scaleform::Render::Renderer2D* pRenderer = new Scaleform::Render::Renderer2D(m_spHAL);
            m_spRenderer2D.Adopt(pRenderer);
            s_pSharedRenderer2D = pRenderer;
            s_pSharedRenderer2D->AddRef();
        }
    }
    if (bNewLoader)
    {
        Scaleform::GFx::AS2Support* pAS2 = new Scaleform::GFx::AS2Support;
        m_pLoader->SetState(Scaleform::GFx::State_AS2Support, pAS2);
        pAS2->Release();
        Scaleform::GFx::AS3Support* pAS3 = new Scaleform::GFx::AS3Support;
        m_pLoader->SetState(Scaleform::GFx::State_AS3Support, pAS3);
        pAS3->Release();
    }
    return true;
}

// Needs the loader from InitLoader. It creates the movie, stores its natural size and prepares it
// for display.
bool VScaleformMovieInstance::LoadMovie(const char* szFileName)
{
    if (!m_pLoader)
        return false;
    Scaleform::Ptr<Scaleform::GFx::MovieDef> spDef;
    spDef.Adopt(m_pLoader->CreateMovie(szFileName, Scaleform::GFx::LoadAll, 0));
    if (!spDef)
        return false;
    m_iMovieWidth = static_cast<int>(spDef->GetWidth());
    m_iMovieHeight = static_cast<int>(spDef->GetHeight());
    Scaleform::GFx::Movie* pMovie = spDef->CreateInstance(Scaleform::GFx::MovieDef::MemoryParams(), true, nullptr, nullptr);
    // Adopted before the null test, so a failed creation leaves no movie, not even an earlier one.
    m_spMovie.Adopt(pMovie);
    if (!pMovie)
        return false;
    m_DisplayHandle = pMovie->GetDisplayHandle();
    pMovie->SetEdgeAAMode(Scaleform::GFx::EdgeAA_On);
    // This is how VGFxFSCommandHandler finds the instance that belongs to a movie.
    pMovie->SetUserData(this);
    pMovie->SetMouseCursorCount(1);
    // Leaves the movie's background transparent, so the scene shows where nothing is drawn.
    pMovie->SetBackgroundAlpha(0.0f);
    // Earlier viewport calls returned without effect for lack of a movie; now they can be applied,
    // and SIZE_OF_MOVIE can be resolved.
    UpdateViewport();
    return true;
}

void VScaleformMovieInstance::Advance(float fTimeStep)
{
    if (!m_bLoaded || !m_spMovie)
        return;
    // Input goes in before the step, so this advance already reacts to it.
    if (m_bMousePolling)
        PollInput();
    m_AdvanceTask.m_fTimeDelta = fTimeStep;
    Scaleform::GFx::AMP::Server::SetRenderer(m_spRenderer2D);
    // Run is called directly instead of being scheduled, so the movie has advanced when this
    // returns. Run does not use its thread argument, hence the null.
    m_AdvanceTask.Run(nullptr);
}

void VScaleformMovieInstance::Display()
{
    if (!m_spRenderer2D)
        return;
    m_spRenderer2D->BeginFrame();
    // When there is no capture to show, the drawing is skipped but the frame is still opened and
    // closed.
    if (m_DisplayHandle.NextCapture(m_spRenderer2D->GetContextNotify()))
        m_spRenderer2D->Display(m_DisplayHandle);
    m_spRenderer2D->EndFrame();
    // The kit sets device states itself, so the engine must not go on with the states it remembers
    // from before.
    Vision::Renderer.ResetAllStates();
}

void VScaleformMovieInstance::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (!pData || !m_spMovie)
        return;
    VisCallback_cl* pSender = pData->m_pSender;
    if (pSender == &Vision::Callbacks.OnRenderHook)
    {
        const VisRenderHookDataObject_cl* pHook = static_cast<const VisRenderHookDataObject_cl*>(pData);
        // Draws at one hook entry only and, when a context is set, only while that context is
        // current; otherwise the movie would appear in each context rendered.
        if (pHook->m_uEntry == m_uRenderHook && m_bDisplayEnabled &&
            (!m_pRenderContext || VisRenderContext_cl::GetCurrentContext() == m_pRenderContext))
        {
            // Waiting lets the advance scheduled for this frame finish, so its result is what gets
            // drawn.
            WaitForAdvance();
            Display();
        }
    }
    else if (pSender == &Vision::Callbacks.OnFrameUpdatePreRender)
    {
        if (!m_bLoaded)
            return;
        if (m_bMousePolling)
            PollInput();
        m_AdvanceTask.m_fTimeDelta = Vision::GetTimer()->GetTimeDifference();
        WaitForAdvance();
        VThreadManager::GetManager().ScheduleTask(&m_AdvanceTask);
    }
    else if (pSender == &Vision::Callbacks.OnVideoChanged)
    {
        WaitForAdvance();
        UpdateViewport();
    }
    else if (pSender == &Vision::Callbacks.OnBeforeVideoReset)
    {
        WaitForAdvance();
        // Direct3D 9 cannot reset a device while default-pool resources exist, so the device layer
        // gives them up here and restores them in the branch below.
        if (m_spHAL)
            m_spHAL->PrepareForReset();
    }
    else if (pSender == &Vision::Callbacks.OnAfterVideoReset)
    {
        WaitForAdvance();
        if (m_spHAL)
            m_spHAL->RestoreAfterReset();
    }
    else if (pSender == &VInputCallbacks::OnPreTranslateMessage)
    {
        VWindowsMessageDataObject* pMessage = static_cast<VWindowsMessageDataObject*>(pData);
        if (!pMessage->m_pMsg)
            return;
        const VWindowsMessage& msg = *pMessage->m_pMsg;
        // The input-method pass goes first, and the key handler gets only what that pass left
        // unhandled, so a handled key does not reach the movie twice.
        if (m_bHandleImeMessages)
            pMessage->m_bHandled = HandleImeMessage(msg.message, msg.wParam, msg.lParam);
        if (!pMessage->m_bHandled && m_bHandleKeyMessages)
            pMessage->m_bHandled = HandleKeyMessage(msg.message, msg.wParam);
    }
}

void Orvex_VScaleformMovieInstance::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // Filters out the two per-frame callbacks, so the movie moves and draws only through Advance
    // and Display. Video changes, device resets and key messages still reach the base class.
    if (pData && (pData->m_pSender == &Vision::Callbacks.OnRenderHook ||
                  pData->m_pSender == &Vision::Callbacks.OnFrameUpdatePreRender))
        return;
    VScaleformMovieInstance::OnHandleCallback(pData);
}

void VScaleformMovieInstance::SetViewport(int iX, int iY, int iWidth, int iHeight)
{
    m_iX = iX;
    m_iY = iY;
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    UpdateViewport();
}

void VScaleformMovieInstance::SetPosition(int iX, int iY)
{
    m_iX = iX;
    m_iY = iY;
    UpdateViewport();
}

void VScaleformMovieInstance::SetSize(int iWidth, int iHeight)
{
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    UpdateViewport();
}

// Both values are markers, which UpdateViewport replaces with the movie's size once a movie is
// loaded.
void VScaleformMovieInstance::SetSizeOfMovie() { SetSize(SIZE_OF_MOVIE, SIZE_OF_MOVIE); }

void VScaleformMovieInstance::GetViewport(int& iX, int& iY, int& iWidth, int& iHeight) const
{
    iX = m_iX;
    iY = m_iY;
    iWidth = m_iWidth;
    iHeight = m_iHeight;
}

void VScaleformMovieInstance::GetMovieSize(int& iWidth, int& iHeight) const
{
    iWidth = m_iMovieWidth;
    iHeight = m_iMovieHeight;
}

void VScaleformMovieInstance::SetBackgroundAlpha(float fAlpha)
{
    // Without a movie the value is lost, and LoadMovie sets 0, so call this after loading.
    if (m_spMovie)
        m_spMovie->SetBackgroundAlpha(fAlpha);
}

void VScaleformMovieInstance::SetRenderContext(VisRenderContext_cl* pContext)
{
    if (!pContext)
    {
        VisRenderContextContainer_cl& contexts = Vision::Renderer.GetContexts();
        // Picks the first listed context whose render flags contain the bit 2u.
        for (int i = 0; i < contexts.GetCount() && !pContext; ++i)
            if (contexts.GetAt(i) && (contexts.GetAt(i)->GetRenderFlags() & 2u))
                pContext = contexts.GetAt(i);
        // The headless engine keeps its main context outside the list.
        if (!pContext)
            pContext = VisRenderContext_cl::GetMainRenderContext();
    }
    if (pContext != m_pRenderContext)
    {
        // The new context is referenced before the old one is released, and an unchanged context
        // skips both, so its count stays right.
        if (pContext)
            pContext->AddRef();
        if (m_pRenderContext)
            m_pRenderContext->Release();
        m_pRenderContext = pContext;
    }
    UpdateViewport();
}

void VScaleformMovieInstance::UpdateViewport()
{
    // Marker sizes stay unresolved until both a movie and a context exist.
    if (!m_spMovie || !m_pRenderContext)
        return;
    int iContextWidth = 0;
    int iContextHeight = 0;
    m_pRenderContext->GetSize(iContextWidth, iContextHeight);
    // The result overwrites the marker: SIZE_OF_CONTEXT in a context 1280 wide becomes 1280, and
    // later calls then see the plain number 1280.
    if (m_iWidth == SIZE_OF_CONTEXT)
        m_iWidth = iContextWidth;
    else if (m_iWidth == SIZE_OF_MOVIE)
        m_iWidth = m_iMovieWidth;
    if (m_iHeight == SIZE_OF_CONTEXT)
        m_iHeight = iContextHeight;
    else if (m_iHeight == SIZE_OF_MOVIE)
        m_iHeight = m_iMovieHeight;
    // Exact fit stretches each axis on its own without keeping proportions: a 1024 by 768 movie in
    // a 1280 by 720 viewport is scaled by 1.25 across and 0.9375 down.
    m_spMovie->SetViewScaleMode(Scaleform::GFx::Movie::SM_ExactFit);
    Scaleform::GFx::Viewport viewport;
    // The buffer size is that of the whole context, while the left, top, width and height place
    // the movie within it.
    viewport.BufferWidth = iContextWidth;
    viewport.BufferHeight = iContextHeight;
    viewport.Left = m_iX;
    viewport.Top = m_iY;
    viewport.Width = m_iWidth;
    viewport.Height = m_iHeight;
    viewport.Flags = 0;
    viewport.Scale = 1.0f;
    viewport.AspectRatio = 1.0f;
    m_spMovie->SetViewport(viewport);
}

void VScaleformMovieInstance::SetKeyMapping(IVInputDevice* pDevice, int iCount, const int* piControls,
                                            const Scaleform::GFx::Key::Code* pCodes)
{
    m_pKeyDevice = pDevice;
    m_iMappedKeyCount = std::max(0, iCount);
    // The arrays only grow; m_iMappedKeyCount limits the part in use. Mapping 5 keys and then 3
    // leaves 5 entries, of which the first 3 are read.
    if (static_cast<int>(m_KeyControls.size()) < m_iMappedKeyCount)
    {
        m_KeyControls.resize(static_cast<size_t>(m_iMappedKeyCount));
        m_KeyCodes.resize(static_cast<size_t>(m_iMappedKeyCount));
        m_KeyPressed.resize(static_cast<size_t>(m_iMappedKeyCount));
    }
    for (int i = 0; i < m_iMappedKeyCount; ++i)
    {
        m_KeyControls[static_cast<size_t>(i)] = piControls ? piControls[i] : 0;
        m_KeyCodes[static_cast<size_t>(i)] = pCodes ? pCodes[i] : Scaleform::GFx::Key::Code(0);
        // A key held down during remapping therefore counts as newly pressed at the next poll.
        m_KeyPressed[static_cast<size_t>(i)] = false;
    }
}

void VScaleformMovieInstance::SetHandleKeyMessages(bool bHandle)
{
    // Without this test a repeated call would register or deregister the callback twice.
    if (bHandle == m_bHandleKeyMessages)
        return;
    m_bHandleKeyMessages = bHandle;
    if (bHandle)
        VInputCallbacks::OnPreTranslateMessage.RegisterCallback(this);
    else
        VInputCallbacks::OnPreTranslateMessage.DeregisterCallback(this);
}

void VScaleformMovieInstance::SetHandleImeMessages(bool bHandle)
{
    // Input-method handling uses the same message callback, so it is switched together with key
    // handling; passing false ends both.
    SetHandleKeyMessages(bHandle);
    m_bHandleImeMessages = bHandle;
}

void VScaleformMovieInstance::PollInput()
{
    VMousePC& mouse = VInputDeviceManagerPC::GetMouse();
    m_fPolledMouseX = Vision::Mouse.GetX();
    m_fPolledMouseY = Vision::Mouse.GetY();
    m_iPolledButtons = mouse.GetControlValue(CT_MOUSE_LEFT_BUTTON) != 0.0f ? 1 : 0;
    SetMousePosition(static_cast<int>(m_fPolledMouseX), static_cast<int>(m_fPolledMouseY), m_iPolledButtons);
    // The mouse has been served by now; only the mapped keys need a device.
    if (!m_pKeyDevice || !m_spMovie)
        return;
    for (int i = 0; i < m_iMappedKeyCount; ++i)
    {
        const size_t u = static_cast<size_t>(i);
        const bool bPressed = m_pKeyDevice->GetControlValue(m_KeyControls[u]) > 0.0f;
        // Events are sent on changes only: values of 0, 1, 1, 0 over four polls give KeyDown at
        // the second and KeyUp at the fourth.
        if (bPressed && !m_KeyPressed[u])
            m_spMovie->HandleEvent(Scaleform::GFx::KeyEvent(Scaleform::GFx::Event::KeyDown, m_KeyCodes[u]));
        else if (!bPressed && m_KeyPressed[u])
            m_spMovie->HandleEvent(Scaleform::GFx::KeyEvent(Scaleform::GFx::Event::KeyUp, m_KeyCodes[u]));
        m_KeyPressed[u] = bPressed;
    }
}

void VScaleformMovieInstance::SetMousePosition(int iX, int iY, int iButtonMask)
{
    if (!m_spMovie)
        return;
    // The movie expects positions relative to its own corner: a mouse at x 500 with the movie at
    // 100 becomes 400.
    const int iRelX = iX - m_iX;
    const int iRelY = iY - m_iY;
    const bool bDown = (iButtonMask & 1) != 0;
    // The move is sent before any button event, so a click lands where the cursor now is. An
    // unmoved mouse sends nothing.
    if (iRelX != m_iLastMouseX || iRelY != m_iLastMouseY)
    {
        m_spMovie->HandleEvent(Scaleform::GFx::MouseEvent(Scaleform::GFx::Event::MouseMove, 0, static_cast<float>(iRelX),
                                                          static_cast<float>(iRelY)));
        m_iLastMouseX = iRelX;
        m_iLastMouseY = iRelY;
    }
    // Comparing with the previous state sends one MouseDown per press, however long the button is
    // held.
    if (bDown && !m_bLastMouseDown)
        m_spMovie->HandleEvent(Scaleform::GFx::MouseEvent(Scaleform::GFx::Event::MouseDown, 0,
                                                          static_cast<float>(m_iLastMouseX), static_cast<float>(m_iLastMouseY)));
    else if (!bDown && m_bLastMouseDown)
        m_spMovie->HandleEvent(Scaleform::GFx::MouseEvent(Scaleform::GFx::Event::MouseUp, 0,
                                                          static_cast<float>(m_iLastMouseX), static_cast<float>(m_iLastMouseY)));
    m_bLastMouseDown = bDown;
}

bool VScaleformMovieInstance::HandleKeyMessage(unsigned int uMessage, uintptr_t uWParam)
{
    if (!m_spMovie)
        return false;
    if (uMessage == WM_KEYDOWN_ || uMessage == WM_KEYUP_)
    {
        // The event is handled on this thread, so the advance task must not be using the movie at
        // the same time.
        WaitForAdvance();
        // Other keys are reported as unhandled and remain available to the rest of the program;
        // typed text arrives separately as WM_CHAR_.
        if (std::find(std::begin(FORWARDED_KEYS), std::end(FORWARDED_KEYS), uWParam) == std::end(FORWARDED_KEYS))
            return false;
        m_spMovie->HandleEvent(Scaleform::GFx::KeyEvent(uMessage == WM_KEYDOWN_ ? Scaleform::GFx::Event::KeyDown
                                                                                 : Scaleform::GFx::Event::KeyUp,
                                                        static_cast<int>(uWParam)));
        return true;
    }
    if (uMessage == WM_CHAR_)
    {
        WaitForAdvance();
        // Backspace is not among the forwarded keys, so it is turned into a key event here instead
        // of being passed on as a character.
        if (uWParam == VK_BACK_)
            m_spMovie->HandleEvent(Scaleform::GFx::KeyEvent(Scaleform::GFx::Event::KeyDown, Scaleform::GFx::Key::Backspace,
                                                            8, 8));
        else
            m_spMovie->HandleEvent(Scaleform::GFx::CharEvent(static_cast<uint32_t>(uWParam)));
        return true;
    }
    return false;
}

bool VScaleformMovieInstance::HandleImeMessage(unsigned int uMessage, uintptr_t uWParam, intptr_t iLParam)
{
    // There is no input-method editor here: only key messages reach the movie as input-method
    // events.
    if (!m_spMovie || (uMessage != WM_KEYDOWN_ && uMessage != WM_KEYUP_))
        return false;
    // As in HandleKeyMessage, the task has to be finished before the movie receives an event.
    WaitForAdvance();
    const unsigned uResult = m_spMovie->HandleEvent(Scaleform::GFx::IMEWin32Event(uMessage, uWParam, iLParam, nullptr));
    // Only the bit 2u counts as handled: a result of 3 returns true, while 1 returns false and
    // lets HandleKeyMessage try the message.
    return (uResult & 2u) != 0;
}
