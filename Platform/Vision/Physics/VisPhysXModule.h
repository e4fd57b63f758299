// The engine's physics plug-in module ("vPhysX"): the module a program installs as the
// engine application's physics module, and its table of shape proxies (the cooked shapes of
// the models physics objects are made from), found by name. The table holds one counted
// reference to each proxy; others may hold more, and a proxy is deleted by its last release.
// This is the part of the module the engine layer's resource keeper walks, and the settings the
// game gives it (physics steps per second of game time, the most steps one frame may run to
// catch up, whether it draws its debug shapes); the simulation itself is not here. The shape
// table is for the main thread only; the settings may be read from any thread.
#pragma once

#include "Platform/Vision/VRefCounter.h"

#include <atomic>
#include <string>
#include <vector>

class vPhysXShapeProxy : public VRefCounter
{
public:
    explicit vPhysXShapeProxy(const char* szName);
    ~vPhysXShapeProxy() override;

    const std::string& GetName() const { return m_sName; }

    static int GetLiveProxyCount();

private:
    std::string m_sName;
};

class vPhysXModule : public VRefCounter
{
public:
    // The newest module becomes the instance until it is deleted.
    vPhysXModule();
    ~vPhysXModule() override;

    // The module of the process, or null when none exists.
    static vPhysXModule* GetInstance();

    // Puts the proxy into the table under its name (taking a counted reference), in place of
    // a proxy of that name, which is released.
    void AddShapeProxy(vPhysXShapeProxy* pProxy);
    // Takes the proxy of that name out of the table (releasing the table's reference).
    void RemoveShapeProxy(const char* szName);
    vPhysXShapeProxy* FindShapeProxy(const char* szName) const;
    int GetShapeProxyCount() const { return static_cast<int>(m_Proxies.size()); }
    // The proxy at that index of the table, or null.
    vPhysXShapeProxy* GetShapeProxy(int iIndex) const;

    void SetPhysicsTickCount(int iTicks, int iMaxSteps);
    int GetPhysicsTickCount() const { return m_iTicks.load(); }
    int GetMaxStepsPerFrame() const { return m_iMaxSteps.load(); }

    void SetDebugRendering(bool bEnable) { m_bDebugRendering.store(bEnable); }
    bool GetDebugRendering() const { return m_bDebugRendering.load(); }

private:
    std::vector<VSmartPtr<vPhysXShapeProxy>> m_Proxies;
    std::atomic<int> m_iTicks{60};
    std::atomic<int> m_iMaxSteps{4};
    std::atomic<bool> m_bDebugRendering{false};
};
