// Four aerobatic manoeuvres the AI pilot flies to shake off an attacker, chosen by its skill's
// evasion tables: CBarrelRoll_AL (a six-second full-stick roll), CTiltOrder_AL (a rolling pull
// onto the back and out), CZigzagOrder_AL (two legs at 45 degrees either side of the course, by
// the AI's mission clock) and CVerticalZigzagOrder_AL (alternating climbs and dives). Like the
// loop figures they start from a flag and a phase, report finished at phase 10 (the zigzag: leg
// 20), release the guns whenever asked and hold the present speed for 10 s at a time (the
// zigzag: its type's maximum speed). Below 80 above the ground the barrel roll and the vertical
// zigzag climb first.
//
// Two stick actions of their own hold fixed inputs for a time: CSteerAction_RollAction_AL (roll
// only) and CSteerAction_SetSteerPos_AL (roll, pitch and rudder).
#pragma once

#include "Game/Controllers/AI/Orders_PP/Action.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <memory>

class CSteerAction_SetDirection_AL;

class CSteerAction_RollAction_AL : public CAction
{
public:
    explicit CSteerAction_RollAction_AL(ICockpit* pCockpit);
    void Start(float fDuration, float fRoll);
    // Finished once the time ran out (without writing); else the roll.
    int32_t Execute(float fDeltaTime) override;

    float GetElapsed() const { return m_fElapsed; }
    float GetDuration() const { return m_fDuration; }

private:
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fRoll = 0.0f;
};

class CSteerAction_SetSteerPos_AL : public CAction
{
public:
    explicit CSteerAction_SetSteerPos_AL(ICockpit* pCockpit);
    // The fifth value is not used.
    void Start(float fDuration, float fRoll, float fPitch, float fRudder, float fUnused);
    int32_t Execute(float fDeltaTime) override;

    float GetDuration() const { return m_fDuration; }
    float GetRoll() const { return m_fRoll; }
    float GetPitch() const { return m_fPitch; }

private:
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fRoll = 0.0f;
    float m_fPitch = 0.0f;
    float m_fRudder = 0.0f;
    float m_fUnused = 0.0f;
};

// What the four manoeuvres share.
class CEvasionManoeuvre_AL : public CBaseOrder
{
public:
    static constexpr int32_t PHASE_STARTED = -1;
    static constexpr int32_t PHASE_OVER = 10;

    ~CEvasionManoeuvre_AL() override;

    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    int32_t GetState() override { return m_iPhase == m_iFinalPhase ? STATE_FINISHED : STATE_RUNNING; }
    int32_t GetPhase() const { return m_iPhase; }
    CSteerAction_SetDirection_AL& GetOwnDirection() { return *m_spDirection; }

protected:
    CEvasionManoeuvre_AL(ICockpit* pCockpit, CActionSet* pActionSet, float fThreshold, int32_t iFinalPhase);
    // Start flag, throttle restart, the phase -1.
    void Begin();
    // The throttle action a restart starts.
    virtual CAction* StartThrottle();
    // The own direction action along the plane's nose made horizontal (levelling).
    CAction* LevelOut();
    // The set's keep-direction action for the time.
    CAction* KeepCourse(float fSeconds);
    // The set's direction action straight up from the plane (the climb below 80).
    CAction* ClimbAway();

    bool m_bStart = false;
    bool m_bThrottleRestart = false;
    int32_t m_iPhase = 0;
    int32_t m_iFinalPhase;
    std::unique_ptr<CSteerAction_SetDirection_AL> m_spDirection;
};

class CBarrelRoll_AL : public CEvasionManoeuvre_AL
{
public:
    static constexpr float MIN_HEIGHT = 80.0f;
    static constexpr float ROLL_TIME = 6.0f; // s
    // Something ahead within this time makes the roll level out first.
    static constexpr float OBSTACLE_TIME = 7.0f; // s

    CBarrelRoll_AL(ICockpit* pCockpit, CActionSet* pActionSet);
    ~CBarrelRoll_AL() override;
    bool Start(float fRoll);
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CSteerAction_RollAction_AL& GetRollAction() { return *m_spRoll; }

private:
    float m_fRoll = 0.0f;
    std::unique_ptr<CSteerAction_RollAction_AL> m_spRoll;
};

class CTiltOrder_AL : public CEvasionManoeuvre_AL
{
public:
    static constexpr float MIN_HEIGHT = 100.0f;
    // Rates below this (rad/s) give no hold time: it is used instead, with a report.
    static constexpr float MIN_RATE = 0.05f;

    CTiltOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet);
    ~CTiltOrder_AL() override;
    bool Start(bool bSide);
    CAction* SelectSteerAction(int32_t iLastResult) override;

    // The time to roll 60 degrees and to pitch 15 degrees at the type's AI rates.
    float GetRollHoldTime() const;
    float GetPitchHoldTime() const;
    CSteerAction_SetSteerPos_AL& GetHoldAction() { return *m_spHold; }

private:
    bool m_bSide = false;
    float m_fPitchRate = 1.0f;
    float m_fRollRate = 3.0f;
    std::unique_ptr<CSteerAction_SetSteerPos_AL> m_spHold;
};

class CZigzagOrder_AL : public CEvasionManoeuvre_AL
{
public:
    static constexpr double LEG_TIME = 2.5; // s of the AI clock
    static constexpr float LEG_DISTANCE = 1000.0f;

    CZigzagOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet);
    // The value is not used.
    bool Start(float fUnused);
    CAction* SelectSteerAction(int32_t iLastResult) override;

    int32_t GetLegCount() const { return m_iPhase; }
    const OrvexVector3f& GetCourse() const { return m_vCourse; }
    double GetLastSwitch() const { return m_dLastSwitch; }

protected:
    CAction* StartThrottle() override;

private:
    CAction* Switch();

    OrvexVector3f m_vCourse; // F
    OrvexVector3f m_vSide;   // S
    OrvexVector3f m_vStart;  // P
    double m_dLastSwitch = 0.0;
    float m_fMaxSpeed = 0.0f;
};

class CVerticalZigzagOrder_AL : public CEvasionManoeuvre_AL
{
public:
    static constexpr float MIN_HEIGHT = 80.0f;
    // A first leg that would dive starts climbing instead below this.
    static constexpr float DIVE_HEIGHT = 70.0f;

    CVerticalZigzagOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet);
    ~CVerticalZigzagOrder_AL() override;
    // The legs' angle to the course, degrees.
    bool Start(float fAmplitude);
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CSteerAction_SetDirection_AL& GetLegAction() { return *m_spLeg; }

private:
    float m_fAmplitude = 0.0f;
    OrvexVector3f m_vForward;
    OrvexVector3f m_vLateral;
    std::unique_ptr<CSteerAction_SetDirection_AL> m_spLeg;
};
