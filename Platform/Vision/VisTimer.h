// The frame timer. Update measures the time since the previous update on the engine clock;
// the time difference is that interval, multiplied by the slow-motion scale while slow
// motion is on. Update may be called from the main and the secondary thread; all members lock.
#pragma once

#include <mutex>

class VisTimer_cl
{
public:
    // Restarts measuring from now: difference 0, total time 0.
    void Init();
    // Takes the interval since the previous Update (or Init) as the new time difference.
    void Update();

    // s, the last frame's (scaled) time difference.
    float GetTimeDifference() const;
    // Overrides the time difference (a fixed step); negative or not a number gives 0.
    void SetTimeDifference(float fDifference);
    // s, the sum of all time differences since Init.
    double GetTime() const;
    // How often Update ran since Init.
    unsigned int GetUpdateCount() const;

    void SetSlowMotion(bool bStatus);
    bool GetSlowMotion() const;
    // Scale of the time difference while slow motion is on; negative or not a number gives 0.
    void SetSlowMotionTimeScale(float fScale);
    float GetSlowMotionTimeScale() const;

private:
    // A member read or written under the lock.
    template <class T>
    T Read(const T& member) const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return member;
    }
    template <class T>
    void Write(T& member, T value)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        member = value;
    }

    mutable std::mutex m_Mutex;
    double m_fLastUpdate = -1.0; // engine clock of the last Update, < 0 before the first
    float m_fTimeDifference = 0.0f;
    double m_fTime = 0.0;
    unsigned int m_uUpdateCount = 0;
    bool m_bSlowMotion = false;
    float m_fSlowMotionScale = 1.0f;
};

namespace Vision
{
// The engine's frame timer.
VisTimer_cl* GetTimer();
}
