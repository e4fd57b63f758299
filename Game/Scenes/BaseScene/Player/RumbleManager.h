// The rumble of one player's controller. Game code adds short vibration envelopes (CRumble: a
// strength, a duration and a curve); the manager sums the live envelopes, a decaying impulse
// level and a pulse while the player's plane boosts, and sends the sum once a frame through the
// input adapter to the player's devices. The player's vibration option switches it all off.
// Main thread, apart from the option's change (the thread that changes the profile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CBasePlane;
class CInteractiveObject;
class CParatrooper;
class CPlayerVNCameraManager;
struct SCameraRumble;
struct SProfile;

// One envelope: kind 0 constant, 1 a pulse of 5 a second between 0 and the strength, 2 a
// fade-out from the strength to 0, any other a rise from 0 to the strength.
class CRumble
{
public:
    static constexpr float PULSE_RATE = 31.415928f; // radians a second: 5 beats

    CRumble(int32_t iKind, float fDuration, float fStrength)
        : m_fDuration(fDuration), m_fStrength(fStrength), m_iKind(iKind)
    {
    }
    virtual ~CRumble() = default;

    // The value of the time before the step, then the step; ends past the duration (then 0).
    void Update(float fDt);

    bool m_bActive = true;
    float m_fDuration; // s
    float m_fStrength; // 0..1
    float m_fElapsed = 0.0f;
    float m_fCurrent = 0.0f;
    int32_t m_iKind;
};

class CRumbleManager
{
public:
    using SCameraRumble = ::SCameraRumble;

    // The camera manager may be null (no camera requests); the player's profile gives the option.
    CRumbleManager(CPlayerVNCameraManager* pCameraManager, int32_t iPlayer);
    ~CRumbleManager();
    CRumbleManager(const CRumbleManager&) = delete;
    CRumbleManager& operator=(const CRumbleManager&) = delete;

    void SetPlane(CBasePlane* pPlane);
    void ClearPlane();
    void SetParatrooper(CParatrooper* pParatrooper) { m_pParatrooper = pParatrooper; }
    void ClearParatrooper() { m_pParatrooper = nullptr; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    bool IsPaused() const { return m_bPaused; }
    bool IsEnabled() const { return m_bEnabled; }

    // Adds an envelope (strength clamped to 0..1); nothing while paused.
    void AddRumble(float fStrength, float fDuration, int32_t iKind)
    {
        if (m_bPaused)
            return;
        fStrength = fStrength < 0.0f ? 0.0f : (fStrength > 1.0f ? 1.0f : fStrength);
        m_vRumbles.push_back(new CRumble(iKind, fDuration, fStrength));
        ++m_iEnvelopesAdded;
    }
    // The frame: the sum sent to the player's devices (held for two frames' time).
    void Update(float fDt);
    // Deletes every envelope (the game is suspended).
    void Clear();

    void OnCameraRumble(const SCameraRumble* pRequest);
    void OnPlaneDestroyed(CInteractiveObject* pObject);
    void OnVibrationOptionChanged(const bool& bEnabled);

    const std::vector<CRumble*>& GetRumbles() const { return m_vRumbles; }
    float GetImpulse() const { return m_fImpulse; }
    float GetLastTotal() const { return m_fLastTotal; }
    // The mission's summary: envelopes added, impulses requested and the largest sum sent.
    int32_t GetEnvelopesAdded() const { return m_iEnvelopesAdded; }
    int32_t GetImpulseCount() const { return m_iImpulses; }
    float GetPeak() const { return m_fPeak; }

private:
    CBasePlane* m_pPlane = nullptr;
    CParatrooper* m_pParatrooper = nullptr;
    CPlayerVNCameraManager* m_pCameraManager;
    int32_t m_iPlayer;
    bool m_bPaused = false;
    bool m_bEnabled = true;
    float m_fBoostPhase = 0.0f; // s
    float m_fImpulse = 0.0f;
    std::vector<CRumble*> m_vRumbles; // owned
    SProfile* m_pProfile = nullptr;   // observed for the option
    float m_fLastTotal = 0.0f;
    float m_fPeak = 0.0f;
    int32_t m_iEnvelopesAdded = 0;
    int32_t m_iImpulses = 0;
};
