// Per-group limits of the explosion effects (fire and smoke) of a mission's destroyed objects:
// scripts give a named group the number of its destroyed objects whose effects may burn at the
// same time. The limiter keeps one record per group name (a second limit for a group replaces
// the first one's number); holding the effects to the limit comes with the effects' own work.
// Groups are not owned. Made and deleted with the mission; its update does nothing. Main
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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
    virtual ~CGroupParticleLimiter() = default;
    void Update(float /*fDt*/) {}

    // Records the limit for the group under its name; nothing for a null group.
    void AddGroupLimit(IInteractiveObjectsGroup* pGroup, int32_t iLimit);
    // The record of that group name, or null.
    const SGroupLimit* GetGroupLimit(const char* szGroup) const;
    int32_t GetGroupLimitCount() const { return static_cast<int32_t>(m_Limits.size()); }

private:
    std::map<std::string, SGroupLimit> m_Limits;
};
