// The cockpit every plane carries as a base. It shapes the inputs on their way in:
//   - a control factor (1 in normal flight) scales the pilot's input; below 0.25 the buttons
//     do not change. It is set at once or blended over a time (ease in and out), 0 during a
//     respawn and back to 1 over a second after it;
//   - an AI plane's pitch input moves at most 10 units per second, its roll and rudder follow
//     at once (both scaled by the factor);
//   - a player's plane takes the input scaled by the factor while the player steers alone. At
//     each change of the control bits the plane controller manager gives the AI pilot, the
//     first call only copies the plane's present turn rates (shares of its largest rates) into
//     the inputs, so the hand-over has no jump. While the AI pilot steers too, the inputs
//     follow the arguments smoothly (with the ace-mode inertia of the physics data when the AI
//     steers alone, at 3 per second otherwise), or unsmoothed and unscaled in the simulation
//     steering scheme;
//   - the throttle moves at most 10 units per second towards the factor-scaled request.
// When the plane starts falling, crashing or is crashed, the fire, weapon, aim and boost
// buttons are released. The plane fills the published state (SCockpitState) from the buttons
// every frame and fires its cockpit-state events. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Useful/Sensitivity.h"

#include <cstdint>

struct SPlaneState;

class CObjectWithCockpit : public ICockpit
{
public:
    // What the plane publishes of its cockpit on its two cockpit-state events.
    struct SCockpitState
    {
        bool m_bAceMode = false;       // button 6 held
        bool m_bTargetCamera = false;  // button 5 held
        bool m_bSecondaryAim = false;  // the aiming view of bombs and torpedoes is on
        bool m_bAttackerView = false;  // button 8 held
        int32_t m_iOrder = ECO_NONE;   // the order just given
    };

    static constexpr float BUTTONS_MIN_CONTROL_FACTOR = 0.25f;
    static constexpr float INPUT_RATE = 10.0f;           // units per second
    static constexpr float SHARED_CONTROL_INERTIA = 3.0f; // 1/s
    static constexpr float DEFAULT_ACE_MODE_INERTIA = 3.0f;

    // The owner plane; reads the ace-mode inertia of the physics data once.
    explicit CObjectWithCockpit(CBasePlane* pPlane);
    ~CObjectWithCockpit() override;

    CObjectWithCockpit(const CObjectWithCockpit&) = delete;
    CObjectWithCockpit& operator=(const CObjectWithCockpit&) = delete;

    void SetSteering(const OrvexVector2f& vSteering, float fRudder) override;
    OrvexVector2f GetSteering() const override { return OrvexVector2f(m_fSteeringX, m_fSteeringY); }
    float GetRudder() const override { return m_fRudder; }
    void SetThrottle(float fThrottle) override;
    void SetThrottleDirect(float fThrottle) override { m_fThrottle = fThrottle; }
    float GetThrottle() const override { return m_fThrottle; }
    void SetButton(int32_t iButton, bool bPressed) override;
    bool GetButton(int32_t iButton) const override { return m_abButtons[iButton]; }
    void SetViewMode(int32_t iFlags) override { m_iViewMode = iFlags; }
    int32_t GetViewMode() const override { return m_iViewMode; }
    void SetOrder(ECockpitOrders eOrder) override { m_iOrderRequest = eOrder; }
    void SetLook(const OrvexVector2f& vLook) override
    {
        m_fLookX = vLook.x;
        m_fLookY = vLook.y;
    }
    CBasePlane* GetPlane() override { return m_pPlane; }
    TFunctorArrayOneArg<IBullet*>& GetBulletCreatedEvent() override { return m_BulletCreatedEvent; }
    // Boost allowed, button 10 down and the throttle at least -0.1.
    bool IsBoostRequested() const override;
    void SetBoostAllowed(bool bAllowed) override { m_bBoostAllowed = bAllowed; }

    virtual OrvexVector2f GetLook() const { return OrvexVector2f(m_fLookX, m_fLookY); }
    // While blocked, button 2 (landing gear) cannot change.
    virtual void SetLandingGearBlocked(bool bBlocked) { m_bLandingGearBlocked = bBlocked; }
    bool IsLandingGearBlocked() const { return m_bLandingGearBlocked; }

    // Steering, rudder and throttle to 0 at once; the fire, weapon, aim and boost buttons
    // released through SetButton (so not while the factor is below 0.25). Look, view flags,
    // the pending order and the other buttons stay.
    void ResetControls();
    // Steering and rudder to 0 at once, nothing else (a ground bounce cancels the stick).
    void ClearSteering()
    {
        m_fSteeringX = 0.0f;
        m_fSteeringY = 0.0f;
        m_fRudder = 0.0f;
    }
    // Duration 0: the factor becomes the value at once; otherwise it blends there from its
    // present value over the duration.
    void SetControlFactor(float fValue, float fDuration);
    float GetControlFactor() const { return m_ControlFactor.GetValue(); }
    // Advances a running blend; the plane calls it every frame.
    void UpdateControlFactor(float fDeltaTime);
    // Adds or removes the cockpit's handler on the owner plane's state event.
    void Attach();
    void Detach();

    // The pending wingman order (ECO_NONE when none); the plane's update takes it.
    int32_t GetOrderRequest() const { return m_iOrderRequest; }
    void ClearOrderRequest() { m_iOrderRequest = ECO_NONE; }
    // The published state, filled by the plane's update.
    SCockpitState& GetCockpitState() { return m_CockpitState; }
    const SCockpitState& GetCockpitState() const { return m_CockpitState; }

protected:
    // The fire, weapon, aim and boost buttons released through SetButton.
    void ReleaseActionButtons();
    void OnCockpitPlaneState(const SPlaneState& state);

    CBasePlane* m_pPlane; // the owner
    CSensitivity m_ControlFactor; // 1, eased in and out when blended
    bool m_bLandingGearBlocked = false;
    int32_t m_iViewMode = 0;
    bool m_bBoostAllowed = true;
    float m_fAceModeInertia = DEFAULT_ACE_MODE_INERTIA; // 1/s
    int32_t m_iLastAIControlBits = 0;
    float m_fThrottle = 0.0f;
    TFunctorArrayOneArg<IBullet*> m_BulletCreatedEvent{5};
    float m_fSteeringX = 0.0f;
    float m_fSteeringY = 0.0f;
    float m_fLookX = 0.0f;
    float m_fLookY = 0.0f;
    float m_fRudder = 0.0f;
    bool m_abButtons[CB_COUNT] = {};
    int32_t m_iOrderRequest = ECO_NONE;
    SCockpitState m_CockpitState;
};
