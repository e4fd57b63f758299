// How a ship moves: one control per ship state (at rest, following a path, following a smooth
// vehicle path, sinking, ramming), switched by the ship's state event. Beyond forwarding, the
// manager sways the ship on the waves each frame (pitch, roll and heave from the ship's sway
// parameters), keeps a hidden course entity where the path motion alone would put the ship,
// and keeps turning a ship that sinks while on course with the turns of its path.
//
// CDiveControl is the sinking (and, idle, the control of a ship at rest): it slows the ship
// over about 33 s, lets it settle and nose down while it pitches and rolls, until the pitch
// reaches 15 degrees or the roll half a turn; then the wreck stays still. CKamikazeControl rams
// the ship straight into a target object. The manager owns its controls; the ship, the paths
// and the target are not owned. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "Game/Objects/Vehicles/VehicleStates.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CBaseShip;
class CInteractiveObject;
class CPath3D;
class CPathControl;
class CVehiclePathControl;

class CDiveControl : public IObjectControl
{
public:
    enum EMode : int32_t
    {
        MODE_FINISHED = 0,
        MODE_CRUISE = 1,
        MODE_SINKING = 2,
        MODE_IDLE = 3,
    };
    // The speed falls to its target over 1 / 0.03 s (about 33 s); the sink value over 2 s.
    static constexpr float SPEED_BLEND_RATE = 0.03f; // per second
    static constexpr float SINK_BLEND_RATE = 0.5f;   // per second
    // The sinking ends when the pitch reaches 15 degrees or the roll half a turn.
    static constexpr float MAX_PITCH = 0.261799f;  // rad
    static constexpr float MAX_ROLL = 3.1415927f;  // rad
    // The water height settles into [-0.1, 0.1] at 0.5 per second.
    static constexpr float WATER_BAND = 0.1f;
    static constexpr float WATER_SETTLE_RATE = 0.5f;
    // The sink factor before the ship's deck length is known.
    static constexpr float FIRST_SINK_FACTOR = 200.0f;

    // Idle; the pitch and roll rates drawn at random ([-0.0025, 0.0025] and [-0.0075, 0.0075]
    // rad/s); the sink factor the ship's deck length.
    explicit CDiveControl(CBaseShip* pOwner);

    // 1 cruises toward the speed given; 2 starts sinking (the speed toward 0, the sink value
    // toward the value given) from the ship's present height and nose; any other is stored.
    void SetMode(int iMode, float fValue);
    int GetMode() const { return m_iMode; }

    void Update(float fDeltaTime) override;
    void Activate() override {}
    void Deactivate() override {}
    // Cruising: along the ship's forward axis. Sinking: settles the water height, lowers the
    // ship by the square of its nose's drop times the sink factor and moves it along its
    // heading. Returns the speed.
    float SetPosition(float fDeltaTime) override;
    // Sinking: pitches and rolls the ship until a limit is reached, then finishes.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    void SetSpeed(float fSpeed) override { m_fSpeed = fSpeed; }

    float GetSpeed() const { return m_fSpeed; }
    float GetSinkValue() const { return m_fSinkValue; }
    float GetPitchRate() const { return m_fPitchRate; }
    float GetRollRate() const { return m_fRollRate; }
    float GetPitchSoFar() const { return m_fPitchSoFar; }
    float GetRollSoFar() const { return m_fRollSoFar; }
    float GetSinkFactor() const { return m_fSinkFactor; }
    float GetWaterHeight() const { return m_fWaterHeight; }
    // For tests of the sinking: the rates in radians per second.
    void SetRates(float fPitchRate, float fRollRate)
    {
        m_fPitchRate = fPitchRate;
        m_fRollRate = fRollRate;
    }

private:
    CBaseShip* m_pOwner; // not owned
    float m_fTargetSpeed = 0.0f;
    float m_fTargetSinkValue = 0.0f;
    float m_fStartSpeed = 0.0f;
    float m_fStartSinkValue = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fSinkValue = 0.0f;
    bool m_bSpeedBlend = false;
    bool m_bSinkBlend = false;
    float m_fSpeedProgress = 0.0f;
    float m_fSinkProgress = 0.0f;
    float m_fPitchRate;
    float m_fRollRate;
    OrvexVector3f m_vAngularVelocity;
    int32_t m_iMode = MODE_IDLE;
    float m_fPitchSoFar = 0.0f;
    float m_fRollSoFar = 0.0f;
    float m_fSinkFactor = FIRST_SINK_FACTOR;
    float m_fWaterHeight = 0.0f;      // the ship's local z when it began to sink
    float m_fStartNoseHeight = 0.0f;  // z of its forward axis then
};

class CKamikazeControl : public IObjectControl
{
public:
    explicit CKamikazeControl(CBaseShip* pOwner) : m_pOwner(pOwner) {}

    // The object to ram and the speed (units per second). The target is remembered by its
    // name too: where the mission knows it by that name, a target the mission no longer
    // knows there has gone, and the ram ends.
    void SetTarget(CInteractiveObject* pTarget, float fSpeed);
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    // The target left the mission while it was rammed (the pointer is then forgotten).
    bool HasLostTarget() const { return m_bLost; }

    // Straight at the target, the hull along the line to it (its vertical part included).
    void Update(float fDeltaTime) override;
    void Activate() override {}
    void Deactivate() override {}
    float SetPosition(float /*fDeltaTime*/) override { return m_pTarget ? m_fSpeed : 0.0f; }
    const OrvexVector3f* SetOrientation(float /*fDeltaTime*/) override { return &m_vAngularVelocity; }

private:
    // Whether the mission still knows the target (always, when it could not be checked).
    bool IsTargetPresent() const;

    OrvexVector3f m_vAngularVelocity;
    float m_fSpeed = 0.0f;
    CInteractiveObject* m_pTarget = nullptr; // not owned
    CBaseShip* m_pOwner;                     // not owned
    OrvexString m_sTargetName;
    bool m_bCheckedByName = false;
    bool m_bLost = false;
};

class CShipControlManager : public IControlManager
{
public:
    static constexpr int CONTROL_SLOTS = 5;
    // Entry i of the sway's sine table is sin(i x 0.01).
    static constexpr int SINE_TABLE_SIZE = 640;
    // The sway factor handed to the ship model never drops below this.
    static constexpr float MIN_WAVE_FACTOR = 0.05f;
    // The turning limits of a ship on a path order.
    static constexpr float PATH_MAX_RATE = 5.0f; // rad/s

    // The idle dive, path, vehicle-path, sinking dive and ramming controls; a random wave phase;
    // the sine table refilled.
    explicit CShipControlManager(CBaseShip* pOwner);
    ~CShipControlManager() override;
    CShipControlManager(const CShipControlManager&) = delete;
    CShipControlManager& operator=(const CShipControlManager&) = delete;

    // current = state, previous = previous; the new control is activated; a ship that starts
    // sinking hands its last speed to the sinking dive and starts it.
    void OnStateChanged(const SSeaVehicleState& state);
    void OnStateChangedByValue(SSeaVehicleState state) { OnStateChanged(state); }

    // Orders, each refused (nothing changes) while the ship sinks.
    void FollowPath(CPath3D* pPath, float fSpeed, float fDelay);
    void FollowVehiclePath(CPath3D* pPath, float fSpeed, bool bLoop, float fStart);
    // Also refused without a target (reported); true when the ship rams.
    bool Ram(CInteractiveObject* pTarget, float fSpeed);
    // On the path of states 1 and 2 only.
    void SetPathPosition(float fT);
    float GetPathPosition() const;
    CPath3D* GetPath() const;

    // The frame's motion: the control of the state (or the sinking on course), then the sway;
    // a finished path sets the ship at rest, and so does a rammed target that has gone.
    void Update(float fDeltaTime) override;
    float SetPosition(float /*fDeltaTime*/) override { return m_fLastSpeed; }
    const OrvexVector3f* SetOrientation(float /*fDeltaTime*/) override;
    void Deactivate() override {}

    int GetCurrentState() const { return m_iCurrentState; }
    int GetPreviousState() const { return m_iPreviousState; }
    float GetLastSpeed() const { return m_fLastSpeed; }
    float GetWavePhase() const { return m_fWavePhase; }
    float GetWavePitch() const { return m_fWavePitch; }
    float GetWaveRoll() const { return m_fWaveRoll; }
    float GetWaveHeave() const { return m_fWaveHeave; }
    // rad, the largest pitch or roll the waves have given the ship so far.
    float GetLargestSway() const { return m_fLargestSway; }
    const CEntity3D& GetCourse() const { return m_Course; }
    IObjectControl* GetControl(int iState) const;
    CDiveControl* GetIdleControl() const;
    CPathControl* GetPathControl() const;
    CVehiclePathControl* GetVehiclePathControl() const;
    CDiveControl* GetSinkingControl() const;
    CKamikazeControl* GetKamikazeControl() const;

    // sin(v) from the table: v wrapped into [0, 2 pi) first, whatever its sign.
    static float TableSine(float fValue);

private:
    IObjectControl* CurrentControl() const { return GetControl(m_iCurrentState); }
    // The path motion that a sinking ship keeps turning with.
    void SinkOnCourse(float fDeltaTime);
    void Sway(float fDeltaTime);

    CBaseShip* m_pOwner; // not owned
    IObjectControl* m_apControls[CONTROL_SLOTS] = {};
    int m_iCurrentState = 0;
    int m_iPreviousState = 0;
    float m_fLastSpeed = 0.0f;
    float m_fWavePitch = 0.0f; // rad
    float m_fWaveRoll = 0.0f;  // rad
    float m_fWaveHeave = 0.0f; // m
    float m_fWavePhase;        // s of wave time
    float m_fLargestSway = 0.0f; // rad
    CEntity3D m_WaveFrame;     // scratch for the swaying orientation
    CEntity3D m_Course;        // the transform the controls left, before the sway
};
