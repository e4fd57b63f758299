// The running mission's access point to its world, its object registry and the managers that
// live as long as the mission, for game objects that hold no pointer to their scene. The
// mission publishes it from the start of its initialisation to the end of its
// de-initialisation; between missions GetGlobalAccess gives null and every user checks. Each
// operation returns the mission's pointer, null before the object is made and after it is
// deleted. Main thread only.
#pragma once

class CDamageExplosionManager;
class CHitTestManager;
class CMissionObjectivesManager;
class CScrapManager;
class CVNTimer;
class CVorennaWorld;
class IMissionSoundManager;
class IObjectAccess;

class IGlobalAccess
{
public:
    virtual ~IGlobalAccess() = default;
    virtual CVorennaWorld* GetWorld() { return nullptr; }
    virtual CScrapManager* GetScrapManager() { return nullptr; }
    virtual IMissionSoundManager* GetMissionSoundManager() { return nullptr; }
    virtual CHitTestManager* GetHitTestManager() { return nullptr; }
    virtual CMissionObjectivesManager* GetMissionObjectivesManager() { return nullptr; }
    virtual CVNTimer* GetTimer() { return nullptr; }
    // The mission's object registry.
    virtual IObjectAccess* GetObjectAccess() = 0;
    // The mission's pool of explosions.
    virtual CDamageExplosionManager* GetDamageExplosionManager() = 0;
};

namespace GlobalAccessDetail
{
// The one published pointer of the process.
inline IGlobalAccess*& Published()
{
    static IGlobalAccess* s_pGlobalAccess = nullptr;
    return s_pGlobalAccess;
}
} // namespace GlobalAccessDetail

// The running mission's access, or null outside a mission.
inline IGlobalAccess* GetGlobalAccess() { return GlobalAccessDetail::Published(); }

// Published by the mission when it starts (its access) and when it ends (null).
inline void SetGlobalAccess(IGlobalAccess* pGlobalAccess) { GlobalAccessDetail::Published() = pGlobalAccess; }
