// A local player's manual plane controllers: they turn the player's input into cockpit calls
// (stick, rudder, throttle, the eleven buttons, wingman orders) on the plane's steering mode,
// on the channels their control bits allow. The pad and joystick controllers follow the game
// and analog signals of the player's input adapter; the keyboard-and-mouse controller
// (PCPlaneController.h) polls the player's Config.xml key bindings and the mouse instead.
//
// Signals: a controller binds its handlers to the signals of the player it is made for and
// moves them when its player changes; it removes only the handlers it bound. Signal handlers
// and updates run on the main thread (the adapter delivers there).
#pragma once

#include "Game/Controllers/ManualController.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"

#include <cstdint>

class CPlaneManualController : public CPlaneController, public CManualController
{
public:
    // Game signal 5 held longer than this (s) is the attacker-target button, shorter a
    // next-target pulse on release.
    static constexpr float LONG_PRESS_TIME = 0.75f;
    // The pad's stick follow rate (1/s).
    static constexpr float PAD_FOLLOW_RATE = 10.0f;

    // The smallest stick or rudder input the steering times count.
    static constexpr float STEERING_INPUT_MIN = 0.01f;
    // Seconds in which the controller sent a roll, pitch or rudder input of at least that size.
    struct SSteeringTimes
    {
        double m_fRoll = 0.0;
        double m_fPitch = 0.0;
        double m_fRudder = 0.0;
    };

    // pMode: the steering mode written to (may be null until the manager has one). Clears a
    // pending order and binds to the player's game and analog game signals.
    CPlaneManualController(ICockpit* pMode, int32_t iPlayerIndex);
    // Removes the handlers it bound.
    ~CPlaneManualController() override;

    CPlaneManualController(const CPlaneManualController&) = delete;
    CPlaneManualController& operator=(const CPlaneManualController&) = delete;

    // The player changes: the handlers move from the old player's signals to the new one's.
    void SetPlayerIndex(int32_t iPlayerIndex);
    // The player whose signals the handlers are bound to (-1: none).
    int32_t GetBoundPlayerIndex() const { return m_iBoundPlayer; }

    // Buttons released, no order pending, analog values and the long-press time cleared (after
    // an input lock ends).
    void ResetActions();
    void Reset() override {}

    virtual void OnGameSignal(const CInputAdapter::SGameSignalEvent& signal);
    virtual void OnAnalogSignal(const CInputAdapter::SGameAnalogSignal& signal);

    // The signals' part of the frame: with the player's device active the buttons are written
    // (the pulses last one frame); without it everything is released.
    void Update(float fDeltaTime) override;

    const SSteeringTimes& GetSteeringTimes() const { return m_SteeringTimes; }
    // The throttle input last sent (-1 .. 1), whether or not the controller holds the throttle.
    float GetThrottleInput() const { return m_fThrottleInput; }
    bool GetButtonFlag(int32_t iButton) const { return m_abFlags[iButton]; }

protected:
    // With the steering bit: the stick and rudder to the cockpit (counted in the steering
    // times); with the throttle bit: the throttle.
    void SendSteering(float fRoll, float fPitch, float fRudder, float fDeltaTime);
    void SendThrottle(float fThrottle);
    // Whether the plane's current secondary weapon is a bomb or a torpedo (fired on release).
    bool IsReleaseWeaponSelected();
    static CInputAdapter* Adapter();

    bool m_abFlags[CB_COUNT] = {};
    // The analog game signals by number.
    float m_afAnalog[CInputAdapter::ANALOG_GAME_SIGNALS] = {};
    float m_fLongPressTime = 0.0f;
    bool m_bLongPressHeld = false;

private:
    void Bind(int32_t iPlayer);
    void Unbind();

    int32_t m_iBoundPlayer = -1;
    SSteeringTimes m_SteeringTimes;
    float m_fThrottleInput = 0.0f;
};

// The pad's and the joystick's part: the stick, rudder and throttle they hold and send.
class CStickPlaneController : public CPlaneManualController
{
public:
    using CPlaneManualController::CPlaneManualController;
    // The four values back to 0.
    void Reset() override;

protected:
    // With the player's device active: the signals' buttons, then the four values of
    // NextStick sent; without it, everything let go.
    void UpdateStick(float fDeltaTime);
    virtual void NextStick(float fDeltaTime) = 0;

    float m_fX = 0.0f; // roll
    float m_fY = 0.0f; // pitch
    float m_fRudder = 0.0f;
    float m_fThrottle = 0.0f;
};

// A game pad: the sticks and triggers, squared and smoothed.
class CStandardPadPlaneController : public CStickPlaneController
{
public:
    using CStickPlaneController::CStickPlaneController;
    void Update(float fDeltaTime) override { UpdateStick(fDeltaTime); }
    // v moves towards fTarget at (|v| + 0.25) x rate per second far from it, exponentially
    // near it; the result stays within -1..1.
    static float Follow(float fValue, float fTarget, float fRate);

private:
    void NextStick(float fDeltaTime) override;
};

// A joystick: its axes as they are, only the pitch squared.
class CStandardJoystickPlaneController : public CStickPlaneController
{
public:
    using CStickPlaneController::CStickPlaneController;
    void Update(float fDeltaTime) override { UpdateStick(fDeltaTime); }

private:
    void NextStick(float fDeltaTime) override;
};

// sign(a) x a^2.
inline float SignedSquare(float a) { return a < 0.0f ? -a * a : a * a; }
