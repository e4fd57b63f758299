// The mission's pool of blasts (CEntity3DExplosion): destroyed objects and exploding bombs and
// rockets ask it for one instead of making their own. Twenty are made up front; a started one
// goes back to the pool once it has finished. While fewer than a fifth of the pool is free the
// pool grows by one blast at most once a second, and at once when none is free. Owned by the
// mission. Main thread only.
#pragma once

#include <memory>
#include <vector>

class CEntity3D;
class CEntity3DExplosion;
class CInteractiveObject;
class IBullet;

class CDamageExplosionManager
{
public:
    // Blasts made up front.
    static constexpr int POOL_SIZE = 20;
    // The largest radius of a blast.
    static constexpr float MAX_RANGE = 50.0f;
    // The pool grows while fewer than this share of it is free, by one blast each time this
    // many seconds have passed.
    static constexpr float LOW_FREE_SHARE = 0.2f;
    static constexpr float GROWTH_PERIOD = 1.0f;

    CDamageExplosionManager();
    virtual ~CDamageExplosionManager();

    // Starts a blast on the object with the range (at most 50), damage and kind; pHitObject,
    // when given, takes the full damage. Null (nothing started) when the range or the damage
    // is not above 0; a blast is made when every pooled one is busy.
    CEntity3DExplosion* CreateExplosion(CEntity3D* pObject, float fRange, float fDamage, int iKind,
                                        CInteractiveObject* pHitObject);
    // Starts the blast of a bullet at the bullet: the bullet's shooter is its source and the
    // object the bullet struck (GetHitObject, which takes the place of the one passed) its
    // target; the flag selects the blast's collision group. Null as above.
    CEntity3DExplosion* CreateExplosionAt(IBullet* pBullet, float fRange, float fDamage, bool bKind,
                                          CInteractiveObject* pHitObject);
    // Updates the running blasts, takes back the finished ones and grows a short pool.
    void Update(float fDeltaTime);

    int GetRunningCount() const { return static_cast<int>(m_Running.size()); }
    // A running blast by its place among them; null beyond them.
    CEntity3DExplosion* GetRunning(int iIndex) const
    {
        return iIndex >= 0 && iIndex < GetRunningCount() ? m_Running[static_cast<size_t>(iIndex)] : nullptr;
    }
    int GetFreeCount() const { return static_cast<int>(m_Free.size()); }
    int GetPoolSize() const { return static_cast<int>(m_All.size()); }
    // Blasts started, and how many times the pool grew (at once or by the timer).
    int GetStartedCount() const { return m_iStarted; }
    int GetGrowthCount() const { return m_iGrowths; }
    float GetGrowthTimer() const { return m_fGrowthTimer; }

private:
    CEntity3DExplosion* TakeExplosion();

    std::vector<std::unique_ptr<CEntity3DExplosion>> m_All;
    std::vector<CEntity3DExplosion*> m_Free;
    std::vector<CEntity3DExplosion*> m_Running;
    float m_fGrowthTimer = 0.0f; // s
    int m_iStarted = 0;
    int m_iGrowths = 0;
};
