/*
 * Gives tests one static entry point to the engine's global state. Most methods hand a single call
 * on to the clock control, error record, frame record, headless window or scene loader, and hold
 * no state of their own. The report, phase and window queries build their answers from copies, so
 * a test can keep them while the engine goes on. ResetEngine ties these parts together: it undoes
 * what the setters and a run left behind, in an order that shuts the application down first and
 * clears the records last.
 */
#include "Platform/Vision/VisionTestAccess.h"

#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSunGlare.h"

#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/VisTypedObject.h"

#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisClockControl.h"
#include "Platform/Vision/VisConsole.h"
#include "Platform/Vision/VisEditorManager.h"
#include "Platform/Vision/VisErrorRecord.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecordFile.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisPlugin.h"
#include "Platform/Vision/VisRenderLoop.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VisionApp.h"
#include "Platform/Vision/VisionSettings.h"
#include "Platform/Vision/VThreadManager.h"

#include <algorithm>

void VisionTestAccess::ResetEngine()
{
    VisionApp_cl* pApplication = Vision::GetApplication();
    // The shutdown comes first because it still finds the plug-ins, callback handlers, scene and
    // resources in place; the steps below take those away. An application that was never
    // initialised, or was already shut down, is only detached.
    if (pApplication && pApplication->IsInitialized())
        pApplication->DeInitEngine();
    Vision::SetApplication(nullptr);
    VisHeadlessWindow::Close();
    VisHeadlessWindow::ResetRun();
    VisVideoResetPresentCount();

    // Plug-ins are unloaded before the registration list is emptied. The built-ins flag has to
    // fall together with that list: left at true, it would claim that the engine's own plug-ins
    // are registered while the list holds none.
    Vision::Plugins.UnloadAllEnginePlugins();
    Vision::Plugins.m_FailingNames.clear();
    Vision::Plugins.m_Registered.clear();
    Vision::Plugins.m_bBuiltInsRegistered = false;
    VThreadManager::GetManager().DeInit();
    Vision::File.RemoveAllDataDirectories();
    Vision::File.SetManager(nullptr);
    Vision::GetSceneManager()->RemoveAllVisibilityZones();
    Vision::GetConsoleManager()->Enable(true);

    // The clock source changes before the timer is initialised, so a test clock from the last test
    // is no longer in force when Init runs. Slow motion is switched off and its scale put back to
    // 1, so neither carries over.
    VisClockControl::UseRealClock();
    VisTimer_cl* pTimer = Vision::GetTimer();
    pTimer->SetSlowMotion(false);
    pTimer->SetSlowMotionTimeScale(1.0f);
    pTimer->Init();
    Vision::Game.m_uFrameCounter = 0;

    // Set also marks the store as loaded, so the next Get returns these defaults (1920 by 1080, no
    // limits) and does not read the environment. A test that wants the variables must pass the
    // result of FromEnvironment to Set itself.
    VisionSettings::Set(VisionSettings());
    VisErrorRecord::ResetOutputs();
    Vision::Error.SetHandler(nullptr);

    // This list is kept by hand: a callback missing from it would carry one test's handlers into
    // the next. The loop deduces the list's element type, so the entries must all be pointers of
    // the same type.
    for (VisCallback_cl* pCallback :
         {&Vision::Callbacks.OnUpdateSceneBegin, &Vision::Callbacks.OnFrameUpdatePreRender,
          &Vision::Callbacks.OnRendererNodeChanged, &Vision::Callbacks.OnEngineInit, &Vision::Callbacks.OnEngineDeInit,
          &Vision::Callbacks.OnAfterSceneLoaded, &Vision::Callbacks.OnBeforeSceneUnloaded,
          &Vision::Callbacks.OnAfterSceneUnloaded, &Vision::Callbacks.OnRenderHook, &Vision::Callbacks.OnVideoChanged,
          &Vision::Callbacks.OnBeforeVideoReset, &Vision::Callbacks.OnAfterVideoReset,
          &VInputCallbacks::OnPreTranslateMessage, &Vision::Renderer.OnRenderContext,
          &VTerrainManager::OnSectorCreated, &VTerrainManager::OnSectorLoaded})
        pCallback->RemoveAllHandlers();
    // The handlers are gone by now, so clearing the sectors, lights, glares and world cannot reach
    // a test's code through the callbacks listed above.
    VTerrainManager::RemoveAllSectors();
    VisLightSource_cl::RemoveAllLights();
    VisSunGlareManager_cl::RemoveAllGlares();
    Vision::Editor.m_bInEditor = false;
    Vision::World.Reset();
    VSceneLoader::SetObjectsPerTick(0);
    Vision::Renderer.Reset();
    Vision::RenderLoopHelper.Reset();
    Vision::Shaders.Reset();
    Vision::ShaderProvider.Reset();
    VisParticleGroup_cl::SetSortParticleGroups(1);
    VisParticleGroup_cl::SetSortParticleGroupsDistanceSorting(true);
    Vision::GetTypeManager().Reset();
    Vision::ResourceSystem.RemoveAllResources();
    VisMirrorManager_cl::Reset();
    // The record is cleared this late so that whatever the steps above added to it goes too.
    // Clearing also closes the text file, and the default size limit then holds from the next file
    // opened.
    VisFrameRecord::Clear();
    VisFrameRecord::SetHistoryCapacity(VisFrameRecord::DEFAULT_HISTORY_FRAMES);
    VisFrameRecordFile::SetMaxBytes(VisFrameRecordFile::DEFAULT_MAX_BYTES);
}

void VisionTestAccess::SetRunningInEditor(bool bInEditor) { Vision::Editor.m_bInEditor = bInEditor; }

void VisionTestAccess::UseTestClock(double fStartSeconds) { VisClockControl::UseTestClock(fStartSeconds); }

void VisionTestAccess::SetTestClock(double fSeconds) { VisClockControl::SetTestClock(fSeconds); }

void VisionTestAccess::AdvanceTestClock(double fSeconds) { VisClockControl::AdvanceTestClock(fSeconds); }

void VisionTestAccess::UseRealClock() { VisClockControl::UseRealClock(); }

// The hook is taken by value and moved on, so whatever it captures by reference must outlive its
// installation. ResetEngine removes it.
void VisionTestAccess::SetFatalErrorHook(std::function<void(const std::string&)> hook)
{
    VisErrorRecord::SetFatalHook(std::move(hook));
}

// Copies the kind and text of each kept entry, in the order the error record holds them. The
// copies stay valid after ClearReports.
std::vector<VisionTestAccess::SReport> VisionTestAccess::GetReports()
{
    std::vector<SReport> reports;
    for (const VisErrorRecord::SEntry& entry : VisErrorRecord::GetKept())
        reports.push_back({entry.m_eKind, entry.m_sText});
    return reports;
}

// A plain, case-sensitive substring search over the kept reports that stops at the first match. It
// is false when none are kept, and an empty sText matches as soon as there is one report.
bool VisionTestAccess::HasReportContaining(const std::string& sText)
{
    for (const VisErrorRecord::SEntry& entry : VisErrorRecord::GetKept())
        if (entry.m_sText.find(sText) != std::string::npos)
            return true;
    return false;
}

void VisionTestAccess::ClearReports() { VisErrorRecord::ClearKept(); }

std::vector<VisFrameRecord_t> VisionTestAccess::GetFrames() { return VisFrameRecord::GetFrames(); }

VisFrameRecord_t VisionTestAccess::GetOpenFrame() { return VisFrameRecord::GetOpenFrame(); }

VisFrameRecord_t VisionTestAccess::GetLastFrame() { return VisFrameRecord::GetLastFrame(); }

uint64_t VisionTestAccess::GetDroppedFrameCount() { return VisFrameRecord::GetDroppedFrameCount(); }

uint64_t VisionTestAccess::GetDroppedRecordCount() { return VisFrameRecord::GetDroppedItemCount(); }

void VisionTestAccess::SetFrameHistoryCapacity(size_t uFrames) { VisFrameRecord::SetHistoryCapacity(uFrames); }

size_t VisionTestAccess::GetFrameHistoryCapacity() { return VisFrameRecord::GetHistoryCapacity(); }

void VisionTestAccess::ClearFrameRecord() { VisFrameRecord::Clear(); }

void VisionTestAccess::SetFrameRecordFileLimit(uint64_t uBytes) { VisFrameRecordFile::SetMaxBytes(uBytes); }

// Joins the phases of the presented frames with those of the open one. The open frame is appended
// last because it is the newest, which keeps the result in time order: kept frames with 5 and 4
// phases and an open one with 2 give 11 entries, the open frame's at the end.
std::vector<VisFramePhase_e> VisionTestAccess::GetFramePhases()
{
    std::vector<VisFramePhase_e> phases;
    std::vector<VisFrameRecord_t> frames = VisFrameRecord::GetFrames();
    frames.push_back(VisFrameRecord::GetOpenFrame());
    for (const VisFrameRecord_t& frame : frames)
        phases.insert(phases.end(), frame.m_Phases.begin(), frame.m_Phases.end());
    return phases;
}

void VisionTestAccess::ClearFramePhases() { VisFrameRecord::Clear(); }

bool VisionTestAccess::MinimizeWindow() { return VisHeadlessWindow::Minimize(); }

bool VisionTestAccess::RestoreWindow() { return VisHeadlessWindow::Restore(); }

void VisionTestAccess::CloseWindow() { VisHeadlessWindow::RequestClose(); }

void VisionTestAccess::PostWindowMessage(const VWindowsMessage& msg) { VisHeadlessWindow::Post(msg); }

int VisionTestAccess::GetPendingWindowMessageCount() { return VisHeadlessWindow::GetPendingMessageCount(); }

VisionTestAccess::SWindowState VisionTestAccess::GetWindowState()
{
    // The state is fetched once and then copied field by field, so the whole answer comes from one
    // snapshot and not from several calls between which the window could change.
    const VisHeadlessWindow::SState state = VisHeadlessWindow::GetState();
    SWindowState window;
    window.m_bOpen = state.m_bOpen;
    window.m_bMinimized = state.m_bMinimized;
    window.m_bCloseRequested = state.m_bCloseRequested;
    window.m_sTitle = state.m_Config.m_sWindowTitle;
    window.m_iWidth = state.m_Config.m_iXRes;
    window.m_iHeight = state.m_Config.m_iYRes;
    window.m_iX = state.m_Config.m_iXPos;
    window.m_iY = state.m_Config.m_iYPos;
    window.m_iAdapter = state.m_Config.m_iAdapter;
    window.m_bFullScreen = state.m_Config.m_bFullScreen;
    window.m_bWaitVRetrace = state.m_Config.m_bWaitVRetrace;
    window.m_uWindowStyle = state.m_Config.m_uWindowStyle;
    window.m_uWindowConfigFlags = state.m_Config.m_uWindowConfigFlags;
    window.m_uAppFlags = state.m_uAppFlags;
    return window;
}

void VisionTestAccess::SetPluginLoadFails(const char* szName, bool bFails)
{
    if (!szName)
        return;
    std::vector<std::string>& failing = Vision::Plugins.m_FailingNames;
    // The name is removed first in both cases, so the list holds it at most once. Two calls with
    // true leave one entry, and a single call with false makes the plug-in load again. Names are
    // compared exactly, including case.
    failing.erase(std::remove(failing.begin(), failing.end(), std::string(szName)), failing.end());
    if (bFails)
        failing.emplace_back(szName);
}

// Declared by hand here and not through a header, so this line must be changed together with the
// definition; the compiler cannot compare the two.
uint64_t VisFilePathGetFolderListingCount(); // VisFilePath.cpp

uint64_t VisionTestAccess::GetFolderListingCount() { return VisFilePathGetFolderListingCount(); }

void VisionTestAccess::SetWindowOpenFails(bool bFails) { VisHeadlessWindow::SetOpenFails(bFails); }

void VisionTestAccess::SetSceneObjectsPerTick(int iCount) { VSceneLoader::SetObjectsPerTick(iCount); }
