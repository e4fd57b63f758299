// Per-group limits of the explosion effects (fire and smoke) of a mission's destroyed objects:
// scripts give a named group the number of its destroyed objects whose effects may burn at the
// same time. The limiter listens to the destroyed event of every object of a limited group
// that has an explosion effect (ships, vehicles, air vehicles and buildings); a destroyed
// object counts against the nearest limited group of its group chain (its group, else the
// group's parent, and so on), and once a group's count passes its limit the oldest of its
// destroyed objects has its fire and smoke stopped. A second limit for a group changes the
// record's number and listens to no object twice. The limiter lets go of every object it still
// listens to when it is deleted (the mission deletes it before its objects). Groups and objects
// are not owned. The run log tells each limit recorded and each wreck whose fire and smoke the
// limiter puts out. Made and deleted with the mission; its update does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CExplosionModel;
class CInteractiveObject;
class IInteractiveObjectsGroup;

class CGroupParticleLimiter
{
public:
    struct SGroupLimit
    {
        int32_t m_iLimit = 0;
        int32_t m_iActive = 0;     // destroyed objects of the group whose effects burn
        int32_t m_iSubscribed = 0; // objects of the group the limiter listens to
        IInteractiveObjectsGroup* m_pGroup = nullptr; // not owned
        std::vector<CInteractiveObject*> m_Destroyed;  // in the order of destruction
    };

    CGroupParticleLimiter() = default;
    virtual ~CGroupParticleLimiter();
    CGroupParticleLimiter(const CGroupParticleLimiter&) = delete;
    CGroupParticleLimiter& operator=(const CGroupParticleLimiter&) = delete;
    void Update(float /*fDt*/) {}

    // Records the limit for the group under its name and listens to its objects that have an
    // explosion effect; nothing for a null group.
    void AddGroupLimit(IInteractiveObjectsGroup* pGroup, int32_t iLimit);
    // The record of that group name, or null.
    const SGroupLimit* GetGroupLimit(const char* szGroup) const;
    int32_t GetGroupLimitCount() const { return static_cast<int32_t>(m_Limits.size()); }
    // How many destroyed objects had their effects stopped.
    int32_t GetStoppedCount() const { return m_iStopped; }
    // The explosion effect of an object by its type: ships, vehicles and air vehicles have
    // their vehicle explosion, buildings their building explosion; null for other objects.
    static CExplosionModel* GetExplosionModelOf(CInteractiveObject* pObject);

    // The destroyed event of a listened-to object.
    void OnObjectDestroyed(CInteractiveObject* pObject);

private:
    std::map<std::string, SGroupLimit> m_Limits;
    std::set<CInteractiveObject*> m_Listened; // not owned
    int32_t m_iStopped = 0;
};
