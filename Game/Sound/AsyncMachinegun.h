// A timer of repeated shots, with the callback interface its shots go to: each timer fires its
// first sound, or its first and second sound in turn, every interval while it is active. The
// shots play nothing. Nothing in the game makes one. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class IAXCallback
{
public:
    virtual ~IAXCallback() = default;
    // One shot of that sound.
    virtual void OnShot(int32_t iSound) = 0;
};

class CAsyncMachinegun : public IAXCallback
{
public:
    struct SShotTimer
    {
        int32_t m_iId = 0;
        int32_t m_iFirstSound = 0;
        int32_t m_iSecondSound = 0;
        int32_t m_iValue = 30;
        float m_fValue = 0.0f;
        float m_fInterval = 0.0f; // s
        float m_fElapsed = 0.0f;  // s
        bool m_bActive = false;
        bool m_bAlternating = false; // a second sound was given
        bool m_bSecondNext = false;  // which sound an alternating timer fires next
    };
    static constexpr int32_t NO_SOUND = -1;

    CAsyncMachinegun() = default;
    ~CAsyncMachinegun() override = default;
    CAsyncMachinegun(const CAsyncMachinegun&) = delete;
    CAsyncMachinegun& operator=(const CAsyncMachinegun&) = delete;

    void OnShot(int32_t /*iSound*/) override {}
    // The timer's index; an id already there answers the index it has. iSecondSound NO_SOUND:
    // the first sound alone.
    int32_t AddTimer(int32_t iId, int32_t iFirstSound, int32_t iSecondSound, float fInterval);
    void RemoveTimer(int32_t iId);
    // Any change of the flag makes the timer fire on its next update.
    void SetTimerActive(int32_t iId, bool bActive);
    // Nothing while the game is paused.
    void Update(float fDt);
    int32_t GetTimerCount() const { return m_vTimers.GetCount(); }
    const SShotTimer* GetTimer(int32_t iId) const;
    // Shots fired so far.
    int32_t GetShotCount() const { return m_iShots; }
    // Two values kept and never changed (0 and false).
    int32_t GetValue() const { return m_iValue; }
    bool GetFlag() const { return m_bFlag; }

private:
    int32_t Find(int32_t iId) const;
    void Shoot(int32_t iSound);

    CVectorSimple<SShotTimer> m_vTimers{5, 1.5f};
    int32_t m_iValue = 0;
    bool m_bFlag = false;
    int32_t m_iShots = 0;
};
