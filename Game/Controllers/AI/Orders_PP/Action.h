// The lowest layer of an AI pilot: an action writes one control channel of its plane's cockpit
// (stick and rudder, throttle, or a button) for as long as an order keeps it. Orders run their
// actions through ExecuteTimed: an action runs on every frame of its 0.2 s window and is then
// handed back to its order, which re-aims it or picks another.
//
// Results of Execute and ExecuteTimed: 0 finished (the goal reached, or nothing to steer at),
// 1 running, 2 the window ran out (ExecuteTimed only; Execute was not called).
//
// Here: the action base, the kind bases of the steer and throttle actions that take a target,
// the four trivial actions (wait, leave a channel alone, set a button, set the throttle) and the
// run count of the actions by kind that the mission writes to the run log at its end. Actions
// are long-lived, owned by the pilot's action set or by an order; setters overwrite the whole
// target. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBasePlane;
class ICockpit;

class CAction
{
public:
    static constexpr int32_t RESULT_FINISHED = 0;
    static constexpr int32_t RESULT_RUNNING = 1;
    static constexpr int32_t RESULT_TIMED_OUT = 2;
    // Every action of the action set re-arms its timer with this, s.
    static constexpr float DEFAULT_PERIOD = 0.2f;

    // szKind: the class's short name for the run count (a literal); the cockpit is not owned.
    CAction(ICockpit* pCockpit, const char* szKind, float fPeriod = DEFAULT_PERIOD);
    virtual ~CAction() = default;

    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // One step of the action.
    virtual int32_t Execute(float fDeltaTime) = 0;
    // The timer goes down by dt; while it stays above 0 the step runs, else the timer is re-armed
    // and 2 is returned without running it.
    virtual int32_t ExecuteTimed(float fDeltaTime);
    // The next ExecuteTimed returns 2 (for any dt >= 0).
    virtual void ResetTimer() { m_fTimer = 0.0f; }

    ICockpit* GetCockpit() const { return m_pCockpit; }
    float GetTimer() const { return m_fTimer; }
    const char* GetKind() const { return m_szKind; }

protected:
    // The step as ExecuteTimed runs it, counted for the run log.
    int32_t RunCounted(float fDeltaTime);
    CBasePlane& GetPlane() const;

private:
    ICockpit* m_pCockpit;
    const char* m_szKind;
    int32_t m_iKind; // the kind's place in the run count
    float m_fTimer;
    float m_fPeriod;
};

// How many steps the actions ran, by kind, and how many windows ran out, since the last reset.
// The mission resets it when it starts and writes Describe to its run log when it ends. Each
// kind has its place in the count from the first action of that kind made on; a step adds one
// to its kind's place.
class CAIActionCounter
{
public:
    // The counts go back to 0; the kinds keep their places.
    static void Reset();
    // The place of the kind of that name, given it on first asking.
    static int32_t GetKindIndex(const char* szKind);
    static void CountRun(int32_t iKind);
    static void CountTimeout();
    static int64_t GetRuns();
    static int64_t GetTimeouts();
    static int64_t GetRuns(const std::string& sKind);
    // "AI actions: <runs> run, <timeouts> timed out, <kinds> kinds" and, when any ran, "; " and
    // "<kind> x <runs>" per kind, most runs first (ties by name), joined by ", ".
    static std::string Describe();

private:
    struct SKind
    {
        std::string m_sName;
        int64_t m_iRuns;
    };
    static inline std::vector<SKind> s_Kinds;
    static inline int64_t s_iTimeouts = 0;
};

// --- Kind bases: an action that takes a target through one operation ---------------------

// Steers at a point (x, y, z, w), with or without the wings-levelling term.
class CSteerAction_SetDirection : public CAction
{
public:
    using CAction::CAction;
    virtual void SetTarget(float x, float y, float z, float w, bool bLevel) = 0;
};

// Holds the present course for a time.
class CSteerAction_KeepDirection : public CAction
{
public:
    using CAction::CAction;
    virtual void Start(float fDuration) = 0;
};

// Climbs or descends to an altitude on the present heading.
class CSteerAction_SetAltitude : public CAction
{
public:
    using CAction::CAction;
    virtual void SetAltitude(float fAltitude) = 0;
};

// Rolls to a bank angle (radians).
class CSteerAction_SetRotation : public CAction
{
public:
    using CAction::CAction;
    virtual void SetAngle(float fAngle) = 0;
};

// Holds the present speed for a time.
class CThrottleAction_KeepSpeed : public CAction
{
public:
    using CAction::CAction;
    virtual void Start(float fDuration) = 0;
};

// Reaches a speed.
class CThrottleAction_ReachSpeed : public CAction
{
public:
    using CAction::CAction;
    virtual void SetSpeed(float fSpeed) = 0;
};

// --- The trivial actions ----------------------------------------------------------------

// Writes nothing; runs while its time lasts.
class CAllAction_DoNothing : public CAction
{
public:
    explicit CAllAction_DoNothing(ICockpit* pCockpit) : CAction(pCockpit, "DoNothing") {}
    void SetTime(float fSeconds) { m_fTimeLeft = fSeconds; }
    int32_t Execute(float fDeltaTime) override;

private:
    float m_fTimeLeft = 0.0f; // s
};

// Leaves its channel as last written until the order picks another action: it runs without a
// window.
class CAllAction_DisableStream : public CAction
{
public:
    explicit CAllAction_DisableStream(ICockpit* pCockpit) : CAction(pCockpit, "DisableStream") {}
    int32_t Execute(float fDeltaTime) override;
    int32_t ExecuteTimed(float fDeltaTime) override { return RunCounted(fDeltaTime); }
};

// Presses (1) or releases (0) one cockpit button and finishes in the same step.
class CButtonAction_SetButtonState : public CAction
{
public:
    explicit CButtonAction_SetButtonState(ICockpit* pCockpit) : CAction(pCockpit, "SetButtonState") {}
    void Set(int32_t iButton, int32_t iState)
    {
        m_iButton = iButton;
        m_iState = iState;
    }
    int32_t Execute(float fDeltaTime) override;

private:
    int32_t m_iButton = 0;
    int32_t m_iState = 1;
};

// Asks the cockpit for a throttle and runs until the cockpit reports it.
class CThrottleAction_SetThrottle : public CAction
{
public:
    explicit CThrottleAction_SetThrottle(ICockpit* pCockpit) : CAction(pCockpit, "SetThrottle") {}
    void SetThrottle(float fValue) { m_fValue = fValue; }
    float GetValue() const { return m_fValue; }
    int32_t Execute(float fDeltaTime) override;

private:
    float m_fValue = 0.0f;
};
