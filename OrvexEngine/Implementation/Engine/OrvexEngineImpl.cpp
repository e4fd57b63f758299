/*
 * Builds and tears down the engine's managers and keeps the state that the per-frame code acts on.
 * The constructor sends the 3D engine's reports onward, installs the debug box drawer and then
 * creates the managers one by one; the destructor deletes them in a different, equally deliberate
 * order. Pause, mute and busy are nested counters: most calls only change a number, and the
 * updates, the idle frame and the quit code read it later. The time scale setters convert between
 * the timer's scaled time and real time. Creation and destruction steps pass through one observer
 * hook, which may be swapped while threads are using it.
 */
#include "OrvexEngine/Implementation/Engine/OrvexEngineImpl.h"

#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugDrawManagerImpl.h"
#include "OrvexEngine/Implementation/Managers/SceneManager/SceneManagerEngineServicesImpl.h"
#include "OrvexEngine/Interface/Managers/IOManager/IOManager.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/OrvexInterfaceManager.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/VideoManager/VideoManager.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "OrvexEngine/Interface/Useful/NaryTree/DebugBoxDrawer.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Win32/Threads.h"

#include <cmath>
#include <ctime>
#include <memory>
#include <new>

namespace
{
// Read by both threads' updates while a test may install another: swapped atomically.
std::shared_ptr<COrvexEngineImpl::StepObserver> s_spObserver;

// Deletes a manager and clears its pointer, telling the observer first.
template <class T>
void DeleteManager(T*& pManager, const char* szName)
{
    // The observer hears the name while the object still exists. Clearing the pointer afterwards
    // lets the null tests elsewhere treat the manager as gone, and a manager that was never
    // created passes through harmlessly.
    COrvexEngineImpl::NotifyStep(COrvexEngineImpl::STEP_DESTROY, szName);
    delete pManager;
    pManager = nullptr;
}

void DrawDebugBoxWithEngine(const OrvexAabb3d& box, const OrvexColorRGBA& colour, float fLineWidth)
{
    Vision::Game.DrawBoundingBox(VisBoundingBox_cl(VisVector_cl(box.m_vMin.x, box.m_vMin.y, box.m_vMin.z),
                                                   VisVector_cl(box.m_vMax.x, box.m_vMax.y, box.m_vMax.z)),
                                 colour.GetWord(), fLineWidth);
}

// A failed allocation leaves the pointer null, as the engine's allocator did.
template <class T, class... Args>
T* CreateManager(const char* szName, Args&&... args)
{
    // Only a failed allocation gives null; an exception thrown by the constructor still leaves
    // this function. The step is reported in both cases, and the engine's member is set only after
    // the return, so a manager can't find itself through the engine while it is being built.
    T* pManager = new (std::nothrow) T(std::forward<Args>(args)...);
    COrvexEngineImpl::NotifyStep(COrvexEngineImpl::STEP_CREATE, szName);
    return pManager;
}
} // namespace

void COrvexEngineImpl::SetStepObserver(StepObserver observer)
{
    // An empty function leaves this pointer null, which is how an observer is removed.
    std::shared_ptr<StepObserver> spObserver;
    if (observer)
        spObserver = std::make_shared<StepObserver>(std::move(observer));
    std::atomic_store(&s_spObserver, spObserver);
}

void COrvexEngineImpl::NotifyStep(EEngineStep eStep, const char* szName)
{
    // The local copy keeps the observer alive during the call, even if another thread installs a
    // different one in the meantime.
    const std::shared_ptr<StepObserver> spObserver = std::atomic_load(&s_spObserver);
    if (spObserver)
        (*spObserver)(eStep, szName);
}

void CreateOrvexEngine(const IMainScreensDescriptor& descriptor)
{
    // The constructor registers the engine as the process-wide one.
    new (std::nothrow) COrvexEngineImpl(descriptor);
}

void COrvexEngineImpl::ForwardEngineReports()
{
    // The kind is checked against both ends of the range before it indexes the table, so an
    // unknown kind is called "report". The table's order has to follow the enum.
    Vision::Error.SetHandler([](VisReportKind_e eKind, const char* szText) {
        static const char* const s_aszKinds[] = {"warning", "error", "fatal error"};
        const char* szKind = eKind >= VIS_REPORT_WARNING && eKind <= VIS_REPORT_FATAL ? s_aszKinds[eKind] : "report";
        ORVEX_REPORT("Vision::Error", "3D engine %s: %s", szKind, szText ? szText : "");
    });
}

void COrvexEngineImpl::InstallDebugBoxDrawer() { OrvexSetDebugBoxDrawer(&DrawDebugBoxWithEngine); }

// The setter returns the previous drawer, so the current one is found by taking it out and is put
// back if it belongs to someone else.
void COrvexEngineImpl::RemoveDebugBoxDrawer()
{
    // Only ours: a drawer someone installed since stays.
    const OrvexDebugBoxDrawer pCurrent = OrvexSetDebugBoxDrawer(nullptr);
    if (pCurrent != &DrawDebugBoxWithEngine)
        OrvexSetDebugBoxDrawer(pCurrent);
}

// Reports are forwarded before the managers exist, so errors raised in their constructors are
// already passed on. The creating thread is recorded as the main thread, and IdleFrame does
// nothing on any other.
COrvexEngineImpl::COrvexEngineImpl(const IMainScreensDescriptor& descriptor)
    : m_uMainThreadId(GetCurrentThreadId()), m_spContextCamera(new VisContextCamera_cl)
{
    ForwardEngineReports();
    InstallDebugBoxDrawer();
    CreateManagers(descriptor);
}

// The managers go first, while the debug box drawer and the camera are still there for them. The
// report handler is left in place.
COrvexEngineImpl::~COrvexEngineImpl()
{
    DestroyManagers();
    RemoveDebugBoxDrawer();
    m_spContextCamera = nullptr;
}

// The order is a dependency order: a constructor that asks the engine for a manager created
// further down gets null.
void COrvexEngineImpl::CreateManagers(const IMainScreensDescriptor& descriptor)
{
    // Later managers may reach earlier ones through GetOrvexEngine in their constructors.
    m_pRenderManager = CreateManager<CRenderManager>("RenderManager", descriptor);
    m_pFunctionCaller = CreateManager<CFunctionCaller>("FunctionCaller");
    m_pInterfaceManager = CreateManager<COrvexInterfaceManager>("InterfaceManager", 640, 456);
    m_pCollisionsManager = CreateManager<CCollisions3DManager>("CollisionsManager");
    // The tree is set up at once, so managers created later find it ready.
    if (m_pCollisionsManager)
        m_pCollisionsManager->ResetTree();
    m_pLuaScriptManager = CreateManager<CLuaScriptManager>("LuaScriptManager");
    m_pTextManager = CreateManager<CTextManager>("TextManager");
    m_pSceneManager = CreateManager<COrvexSceneManager>("SceneManager");
    if (m_pSceneManager)
        m_pSceneManager->SetEngineServices(&CSceneManagerEngineServicesImpl::Get());
    m_pIOManager = CreateManager<CIOManager>("IOManager");
    m_pVideoManager = CreateManager<CVideoManager>("VideoManager");
    m_pSaveManager = CreateManager<CSaveManager>("SaveManager");
    m_pOSManager = CreateManager<COSManager>("OSManager");
    m_pSoundManager = CreateManager<CSoundManager>("SoundManager");
    m_pInputDeviceManager = CreateManager<CInputDeviceManager>("InputDeviceManager");
    m_pDebugDrawManager = CreateManager<CDebugDrawManagerImpl>("DebugDrawManager");
    m_pTrophySystem = CreateManager<CTrophySystem>("TrophySystem");
    m_pSystemMessagesManager = CreateManager<CSystemMessagesManager>("SystemMessagesManager");
}

// Not the reverse of creation: the scene manager goes first, while the managers it may use still
// exist, and the render manager and function caller stay until near the end. Moving a line can
// leave a destructor looking for a manager that is already gone.
void COrvexEngineImpl::DestroyManagers()
{
    DeleteManager(m_pSceneManager, "SceneManager");
    DeleteManager(m_pInterfaceManager, "InterfaceManager");
    // The tree is released while the manager and the later entries in this list are still alive.
    if (m_pCollisionsManager)
        m_pCollisionsManager->ReleaseTree();
    DeleteManager(m_pCollisionsManager, "CollisionsManager");
    DeleteManager(m_pTextManager, "TextManager");
    DeleteManager(m_pIOManager, "IOManager");
    DeleteManager(m_pVideoManager, "VideoManager");
    DeleteManager(m_pSaveManager, "SaveManager");
    DeleteManager(m_pSoundManager, "SoundManager");
    DeleteManager(m_pInputDeviceManager, "InputDeviceManager");
    DeleteManager(m_pDebugDrawManager, "DebugDrawManager");
    DeleteManager(m_pLuaScriptManager, "LuaScriptManager");
    DeleteManager(m_pSystemMessagesManager, "SystemMessagesManager");
    DeleteManager(m_pOSManager, "OSManager");
    DeleteManager(m_pRenderManager, "RenderManager");
    DeleteManager(m_pFunctionCaller, "FunctionCaller");
    DeleteManager(m_pTrophySystem, "TrophySystem");
}

// Changes only the count; VolumeFade lowers the volume over the following frames, so the sound
// doesn't stop at once.
void COrvexEngineImpl::Mute() { m_iMuteCounter.fetch_add(1); }

void COrvexEngineImpl::Unmute() { m_iMuteCounter.fetch_sub(1); }

void COrvexEngineImpl::Pause() { m_iPauseCounter.fetch_add(1); }

// fetch_sub returns the count before the change: going from 3 to 2 returns at once, and only 1 to
// 0 goes on to the wait. Code that runs inside DrawPausedFrame must not make that last call,
// because it would wait for a flag that only its own return can clear.
void COrvexEngineImpl::Unpause()
{
    if (m_iPauseCounter.fetch_sub(1) != 1)
        return;
    // The caller must not resume while the paused image is being presented.
    while (GetOrvexFrameFlags().m_bPausedFrameInProgress.load())
        Sleep(1);
}

// Marks work such as a save that an immediate quit should wait for, up to its time limit. Each
// call needs a matching EndBusy, or every immediate quit waits the full time.
void COrvexEngineImpl::BeginBusy() { m_iBusyCounter.fetch_add(1); }

void COrvexEngineImpl::EndBusy() { m_iBusyCounter.fetch_sub(1); }

// The shared flag has the opposite sense, so the value is inverted here and again in
// IsRenderingEnabled.
void COrvexEngineImpl::SetRenderingEnabled(bool bEnabled) { GetOrvexFrameFlags().m_bRenderingDisabled.store(!bEnabled); }

bool COrvexEngineImpl::IsRenderingEnabled() const { return !GetOrvexFrameFlags().m_bRenderingDisabled.load(); }

// While the scale is locked the call is ignored and the old scale stays in force.
void COrvexEngineImpl::SetTimeScale(float fScale)
{
    if (m_bTimeScaleLocked)
        return;
    // Negative, infinite and not-a-number scales stop time rather than run it wild.
    if (!(fScale >= 0.0f) || !std::isfinite(fScale))
        fScale = 0.0f;
    m_fTimeScale = fScale;
    VisTimer_cl* pTimer = Vision::GetTimer();
    // Exactly 1 turns slow motion off. Every other value, including 0 and values above 1, is set
    // before slow motion is switched on, so the timer doesn't start with an old scale.
    if (fScale == 1.0f)
    {
        pTimer->SetSlowMotion(false);
    }
    else
    {
        pTimer->SetSlowMotionTimeScale(fScale);
        pTimer->SetSlowMotion(true);
    }
}

void COrvexEngineImpl::SetUnscaledTimeStep(float fDifference)
{
    // Under a time scale of 0 the timer's difference no longer says how much real time
    // passed: the last real step stands.
    if (!(m_fTimeScale > 0.0f))
        return;
    // Undoes the time scale: a difference of 0.008 s at a scale of 0.5 is a real step of 0.016 s.
    // With a very small scale the division can overflow to infinity, and then the last step is
    // kept.
    float fStep = fDifference / m_fTimeScale;
    if (!std::isfinite(fStep))
        return;
    // The same lower limit as in Update, so debug drawing doesn't get a zero or negative step.
    if (!(fStep >= MIN_TIME_STEP))
        fStep = MIN_TIME_STEP;
    m_fUnscaledTimeStep = fStep;
}

void COrvexEngineImpl::SetDvdRootDirectory(const char*) { ORVEX_REPORT("COrvexEngineImpl::SetDvdRootDirectory", "Obsolete !"); }

// Returns a pointer to the engine's own member, which the next call overwrites, so a caller that
// needs the value longer must copy it. The reset at the start leaves default values if the
// conversion fails.
SOrvexDateTime* COrvexEngineImpl::GetLocalDateTime()
{
    m_DateTime = SOrvexDateTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
    {
        // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
        m_DateTime.m_iYear = local.tm_year + 1900;
        m_DateTime.m_iMonth = local.tm_mon + 1;
        m_DateTime.m_iDay = local.tm_mday;
        m_DateTime.m_iHour = local.tm_hour;
        m_DateTime.m_iMinute = local.tm_min;
        m_DateTime.m_iSecond = local.tm_sec;
    }
    return &m_DateTime;
}

// The list can be replaced between this call and GetSceneName, so the count is a guide and not a
// guarantee.
int32_t COrvexEngineImpl::GetSceneNameCount() const
{
    std::lock_guard<std::mutex> lock(m_SceneNamesMutex);
    return m_vSceneNames.GetCount();
}

// Returns a copy made under the lock, so it stays valid if a shutdown request replaces the list.
// An index outside the list gives an empty string.
OrvexString COrvexEngineImpl::GetSceneName(int32_t iIndex) const
{
    std::lock_guard<std::mutex> lock(m_SceneNamesMutex);
    if (iIndex < 0 || iIndex >= m_vSceneNames.GetCount())
        return OrvexString();
    return m_vSceneNames[iIndex];
}
