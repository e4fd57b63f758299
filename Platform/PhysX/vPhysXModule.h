// The physics plug-in's module, as far as the game sets it up: how many physics steps it runs
// per second of game time, and whether it draws its debug shapes. A process-wide object.
#pragma once

#include <atomic>

class vPhysXModule
{
public:
    static vPhysXModule* GetInstance();

    // Physics steps per second, and the most steps one frame may run to catch up.
    void SetPhysicsTickCount(int iTicks, int iMaxSteps);
    int GetPhysicsTickCount() const { return m_iTicks.load(); }
    int GetMaxStepsPerFrame() const { return m_iMaxSteps.load(); }

    void SetDebugRendering(bool bEnable) { m_bDebugRendering.store(bEnable); }
    bool GetDebugRendering() const { return m_bDebugRendering.load(); }

private:
    std::atomic<int> m_iTicks{60};
    std::atomic<int> m_iMaxSteps{4};
    std::atomic<bool> m_bDebugRendering{false};
};
