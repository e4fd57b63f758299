// The mission's random timed actions that scripts start: tanks that fire a show shot (the
// muzzle flash of their model) every interval plus or minus a random spread, until they are
// destroyed or disabled. A script names a ground vehicle or a group (each of its ground
// vehicles); a tank named twice shoots on two timers. A tank freed during the mission loses its
// timers like a destroyed one. Made and cleared with the mission's managers; destroyed by its
// non-virtual destructor. Main thread only.
#pragma once

#include "Game/Useful/LifeMark.h"

#include <cstdint>
#include <vector>

class CInteractiveObject;
class IObjectAccess;

class CRandomActionManager
{
public:
    // One tank's timer.
    struct STimedShot
    {
        TWatchedPointer<CInteractiveObject> m_Object; // the tank; not owned, null once freed
        float m_fInterval;                            // s, mean time between shots
        float m_fIntervalSpread;                      // s, half-width of the random interval
        float m_fValue;                               // kept, no effect on the shots
        float m_fValueSpread;                         // kept, no effect on the shots
        float m_fCountdown;                           // s to the next shot
    };

    explicit CRandomActionManager(IObjectAccess* pObjects);
    ~CRandomActionManager();
    CRandomActionManager(const CRandomActionManager&) = delete;
    CRandomActionManager& operator=(const CRandomActionManager&) = delete;

    // The group of that name (each of its ground vehicles), else the ground vehicle of that
    // name, shoots from now on. Nothing for an interval that is not positive. False when the
    // name matches neither a group nor an interactive object.
    bool AddTankShooting(const char* szName, float fInterval, float fSpread, float fValue, float fValueSpread);
    // dt in s; nothing for a step that is not positive (a paused mission). A tank that is
    // destroyed, disabled or freed loses its timers; the others count down and fire at 0.
    void Update(float fDt);
    // Every timer goes.
    void Clear();

    IObjectAccess* GetObjectAccess() const { return m_pObjects; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_Entries.size()); }
    const STimedShot* GetEntry(int32_t iIndex) const;
    // Show shots fired since the manager was made.
    int32_t GetShotCount() const { return m_iShots; }
    // Timers started since the manager was made (a tank named twice counts twice).
    int32_t GetTankCount() const { return m_iTanks; }

private:
    void Add(CInteractiveObject* pObject, float fInterval, float fSpread, float fValue, float fValueSpread);
    static float DrawCountdown(float fInterval, float fSpread);
    void Fire(CInteractiveObject* pObject);

    std::vector<STimedShot*> m_Entries; // owned
    IObjectAccess* m_pObjects;          // not owned
    int32_t m_iShots = 0;
    int32_t m_iTanks = 0;
};
