// The stall of a player's plane: the control the flying manager makes beside the virtual
// steering control, with its stall event (one handler: the flying manager's, bound when the
// control is made). Nothing in the game asks for it as the running control; run, it flies the
// stall's sequence: the nose keeps half the turn it had as the plane stalled while the plane
// starts to fall (entry), drops away until it points steeply down (falling away), the turn dies
// out (recovery), and once out of the stall the event says so every frame, on which the flying
// manager hands the plane back to its steering scheme's model. The plane has neither lift nor
// thrust meanwhile: it falls under gravity and the drag along its nose. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerPseudophysicsPlaneControl.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

// The phases of a stall.
enum EStallState : int32_t
{
    ESS_ENTRY = 0,
    ESS_FALLING_AWAY = 1,
    ESS_RECOVERY = 2,
    ESS_OUT = 3,
};

class CPlayerStallPlaneControl : public CPlayerPseudophysicsPlaneControl
{
public:
    static constexpr int32_t STATE_COUNT = 4;
    // The nose's vertical share below which the plane has fallen away.
    static constexpr float FALLEN_AWAY_NOSE_Z = -0.75f;
    // While the up or the left axis lies nearer the horizontal than this, the fall turns the nose.
    static constexpr float FALL_TURN_AXIS_Z = 0.25f;
    // Recovery ends once 1 - E passes this.
    static constexpr float RECOVERED_SHARE = 0.5f;

    explicit CPlayerStallPlaneControl(CBasePlane* pPlane) : CPlayerPseudophysicsPlaneControl(pPlane) {}

    // The player model's take-over; the rates it takes become the entry rates and their signs
    // (+1 for a positive rate, else -1); the stall starts at its entry, its clocks at 0.
    void Activate() override;
    // The state's step on the rates, then the fall: velocity += ((0, 0, -gravity) + forward times
    // the drag along the nose at the present speed) dt; the speed is the velocity's length.
    void Update(float fDeltaTime) override;
    // The plane turns about its world up, left and forward axes by the yaw, pitch and roll
    // rates times dt (no steering input). Returns the rates.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    // Fired with the phase the stall reaches; ESS_OUT hands the plane back to its model.
    TFunctorSingleOneArg<EStallState>& GetStallEvent() { return m_StallEvent; }

    EStallState GetState() const { return m_eState; }
    float GetTotalTime() const { return m_fTotalTime; }
    float GetStateTime(EStallState eState) const { return m_afStateTime[eState]; }
    const OrvexVector3f& GetEntryRates() const { return m_vEntryRates; }
    // E = 1 / (time in the present state + 1): 1 as a state begins, falling towards 0.
    float GetE() const { return m_fE; }

private:
    void SetState(EStallState eState);

    float m_fTotalTime = 0.0f;
    float m_afStateTime[STATE_COUNT] = {};
    float m_fE = 1.0f;
    float m_fOneMinusE = 0.0f;
    EStallState m_eState = ESS_ENTRY;
    float m_fYawSign = 1.0f;
    float m_fPitchSign = 1.0f;
    float m_fRollSign = 1.0f;
    OrvexVector3f m_vEntryRates; // yaw, pitch, roll as the stall began
    TFunctorSingleOneArg<EStallState> m_StallEvent;
};
