// The game pad context over the 3D engine's pad: an input map of 24 controls bound to the
// engine pad's controls gives every button, stick axis and trigger a value; the Win32 context
// adds the engine pad itself, whose two motors run the timed vibration. Vibration stops when
// its time is used up, when a later request replaces it, and on every read with no time
// (the engine paused): requests made then are not stored.
#pragma once

#include "OrvexEngine/Interface/Input/GamePadX.h"

#include <atomic>
#include <memory>

class IVJoypad;
class VInputMap;

class CGamePadContextVisionImpl : public CGamePadX::Context
{
public:
    static constexpr int MAP_CONTROLS_COUNT = 24;
    // The engine pad control that each map control reads.
    static const int kEnginePadControls[MAP_CONTROLS_COUNT];
    // A read with a step below this is a read of the paused engine.
    static constexpr float PAUSED_STEP = 0.00001f;

    // Builds the map over the engine pad (none: every control reads 0) and gives the first
    // fourteen inputs in storage order (analog 0 to 5, digital 0 to 7) a previous value of 0.
    CGamePadContextVisionImpl(int32_t iPadIndex, IVJoypad* pEnginePad);
    ~CGamePadContextVisionImpl() override;

    // Digital inputs 0 to 13, then analog inputs 0 to 5, from the map.
    void ReadDeviceState(float fDt) override;
    // Stores the request (strength clamped to 0..1, duration in s) unless vibration is
    // suspended.
    void SetVibration(float fStrength, float fDuration) override;

    float GetVibrationTimeLeft() const { return m_fVibrationTimeLeft.load(); }  // s
    float GetVibrationStrength() const { return m_fVibrationStrength.load(); }
    bool IsVibrationSuspended() const { return m_bVibrationSuspended.load(); }

protected:
    // After a read: suspends and stops vibration on a paused read, otherwise counts its time
    // down and stops it when none is left.
    void UpdateVibration(float fDt);

    // Game code requests vibration on the main thread while the pad is read on the polling
    // thread.
    std::atomic<float> m_fVibrationTimeLeft{0.0f};  // s
    std::atomic<float> m_fVibrationStrength{0.0f};  // 0..1
    std::atomic<bool> m_bVibrationSuspended{false};
    std::unique_ptr<VInputMap> m_pInputMap;
};

class CGamePadWin32ContextVisionImpl : public CGamePadContextVisionImpl
{
public:
    explicit CGamePadWin32ContextVisionImpl(int32_t iPadIndex);

    // The base read, then the vibration timer.
    void ReadDeviceState(float fDt) override;
    // The base request, then both motors at the clamped strength (also while suspended).
    void SetVibration(float fStrength, float fDuration) override;

private:
    IVJoypad* m_pEnginePad;  // the engine's; null when the index names no pad
};
