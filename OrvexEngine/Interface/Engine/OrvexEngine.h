// The engine layer's service locator: one object per process, reached through GetOrvexEngine,
// that creates, owns and hands out every engine-layer manager and keeps the process-wide
// clocks and counters (time step, time scale, total time, pause, mute and busy counters, the
// quit code). COrvexEngineImpl is its only implementation.
#pragma once

#include <cstdint>

class COrvexSceneManager;
class CFunctionCaller;
class CTextManager;
class COrvexInterfaceManager;
class CLuaScriptManager;
class CCollisions3DManager;
class CRenderManager;
class CIOManager;
class CVideoManager;
class CSaveManager;
class CSoundManager;
class COSManager;
class CInputDeviceManager;
class CDebugDrawManager;
class CTrophySystem;
class CSystemMessagesManager;
class COrvexSystemMenu;
class IMainScreensDescriptor;
class OrvexString;
template <typename A>
class TFunctorArrayOneArg;

// The engine's local date and time, refilled by GetLocalDateTime.
struct SOrvexDateTime
{
    int32_t m_iYear = 0;
    int32_t m_iMonth = 0;  // 1 to 12
    int32_t m_iDay = 0;    // 1 to 31
    int32_t m_iHour = 0;
    int32_t m_iMinute = 0;
    int32_t m_iSecond = 0;
};

// Quit codes: 0 none; 3 ends the process at once; any other value quits through the
// start-up and shutdown curtain.
enum EOrvexQuitCode : int32_t
{
    ORVEX_QUIT_NONE = 0,
    ORVEX_QUIT_IMMEDIATE = 3,
};

class COrvexEngine
{
public:
    // Registers this object as the process-wide engine.
    COrvexEngine();
    COrvexEngine(const COrvexEngine&) = delete;
    COrvexEngine& operator=(const COrvexEngine&) = delete;

    // Deletes all managers. Clears the process-wide engine pointer.
    virtual ~COrvexEngine();

    // Fired once, with the code, by the request that sets the quit code (RequestQuit or
    // RequestShutdown), on the requesting thread and before anything of the quit happens: the
    // last moment at which the game may write what it keeps (the process may end right after).
    TFunctorArrayOneArg<int32_t>& GetQuitRequestedFunctors() { return *m_pQuitRequestedFunctors; }

    // Main-thread frame update; 0, or 2 once the program quits.
    virtual int32_t Update() = 0;
    // Secondary-thread update, about every 10 ms.
    virtual void SecondaryUpdate() = 0;
    // The handlers fired by SecondaryUpdate with the real elapsed time.
    virtual TFunctorArrayOneArg<float>& GetSecondaryUpdateFunctors() = 0;
    virtual void Mute() = 0;
    virtual void Unmute() = 0;
    virtual void Pause() = 0;
    // When the counter drops from 1 to 0, waits while a paused frame is being drawn.
    virtual void Unpause() = 0;
    virtual bool IsPaused() const = 0;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    virtual void SetRenderingEnabled(bool bEnabled) = 0;
    virtual bool IsRenderingEnabled() const = 0;
    virtual void SetFixedTimeStep(float fSeconds) = 0;
    virtual float GetFixedTimeStep() const = 0;
    virtual void SetUseFixedTimeStep(bool bUse) = 0;
    virtual bool GetUseFixedTimeStep() const = 0;
    // Last frame's step in real seconds.
    virtual float GetUnscaledTimeStep() const = 0;
    virtual void SetTimeScale(float fScale) = 0;
    // While locked, SetTimeScale is ignored.
    virtual void SetTimeScaleLocked(bool bLocked) = 0;
    virtual float GetTimeScale() const = 0;
    // Sum of all Update steps, seconds.
    virtual float GetTotalTime() const = 0;
    // As RequestQuit, keeping copies of the scene names; never ends the process at once.
    virtual void RequestShutdown(int32_t iCode, const OrvexString* pSceneNames, int32_t iCount) = 0;
    // The first non-zero code wins; 3 ends the process at once.
    virtual void RequestQuit(int32_t iCode) = 0;
    // Makes the immediate quit (3) that follows a fatal one: the process then ends with the
    // exit code (0 becomes 1) and the reason said as the run's "fatal error:" line, not as a
    // run that ended well. Set before RequestQuit.
    virtual void SetFatalQuit(uint32_t uExitCode, const char* szWhy) = 0;
    // Always null: no system menu exists.
    virtual COrvexSystemMenu* GetSystemMenu() = 0;
    virtual COrvexSceneManager* GetSceneManager() = 0;
    virtual CFunctionCaller* GetFunctionCaller() = 0;
    virtual CTextManager* GetTextManager() = 0;
    virtual COrvexInterfaceManager* GetInterfaceManager() = 0;
    virtual CLuaScriptManager* GetLuaScriptManager() = 0;
    // Obsolete; only reports.
    virtual void SetDvdRootDirectory(const char* szRoot) = 0;
    // The empty text; it is never set.
    virtual const OrvexString& GetDvdRootDirectory() const = 0;
    virtual CCollisions3DManager* GetCollisionsManager() = 0;
    virtual CRenderManager* GetRenderManager() = 0;
    virtual CIOManager* GetIOManager() = 0;
    virtual CVideoManager* GetVideoManager() = 0;
    virtual CSaveManager* GetSaveManager() = 0;
    virtual CSoundManager* GetSoundManager() = 0;
    virtual COSManager* GetOSManager() = 0;
    virtual CInputDeviceManager* GetInputDeviceManager() = 0;
    virtual CDebugDrawManager* GetDebugDrawManager() = 0;
    virtual CTrophySystem* GetTrophySystem() = 0;
    virtual CSystemMessagesManager* GetSystemMessagesManager() = 0;
    // The engine's date-time record, refilled from the local clock.
    virtual SOrvexDateTime* GetLocalDateTime() = 0;

    // Reached through the engine by its users, so they follow the table above.
    // One idle frame while the main thread waits (the main loop while minimised, the
    // 3D-engine frame while rendering is off, the OS manager's overlay wait, the system
    // messages' modal loops); does nothing on any other thread.
    virtual void IdleFrame() = 0;
    // The quit code, 0 until a quit is requested (the OS manager stops pumping Steam's
    // callbacks once it is set).
    virtual int32_t GetQuitCode() const = 0;
    // The 3D-engine application's frame hands over its timer difference, kept as the
    // unscaled step.
    virtual void SetUnscaledTimeStep(float fDifference) = 0;

private:
    TFunctorArrayOneArg<int32_t>* m_pQuitRequestedFunctors; // owned
};

// Allocates and constructs the engine object with all its managers.
void CreateOrvexEngine(const IMainScreensDescriptor& descriptor);
// Deletes the engine object when there is one; a second call does nothing.
void DestroyOrvexEngine();
// The process-wide engine object, or null before CreateOrvexEngine and after DestroyOrvexEngine.
COrvexEngine* GetOrvexEngine();

// A pseudo-random integer from 0 to n inclusive (the C runtime's generator modulo n + 1).
int OrvexRandomInt(int n);
