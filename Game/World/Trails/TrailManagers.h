// The world's three fixed pools of vapour-trail ribbons: bullet smoke (150 ribbons, 1.5 s),
// turret bullet smoke (50, 1.5 s) and wing-tip trails (50, 5.0 s). Users borrow a ribbon, drive
// it while attached and hand it back; the pool fades it out over the kind's trail life and then
// lends it again. Nothing is allocated after construction: borrowing and returning move list
// entries (the last takes the removed one's place). Each kind has one live manager, reached
// through its static instance pointer. Main thread only.
#pragma once

#include "Game/World/Trails/VaporTrail.h"

#include <vector>

template <class T>
class TBaseTrailManager
{
public:
    TBaseTrailManager(int iPoolSize, float fTrailLife);
    virtual ~TBaseTrailManager();
    TBaseTrailManager(const TBaseTrailManager&) = delete;
    TBaseTrailManager& operator=(const TBaseTrailManager&) = delete;

    // The concrete kind's set-up of a borrowed ribbon.
    virtual void InitTrail(CVaporTrail* pTrail) = 0;
    // Fades the returned ribbons by dt / trail life; one that reaches below 0 is free again.
    virtual void Update(float fDt);

    // A ribbon set up for this kind, or null when the pool is empty or no manager lives
    // (reported).
    static CVaporTrail* GetTrailFromPool();
    // Hands a ribbon back: it fades out, then returns to the free ribbons. Nothing without a
    // manager.
    static void ReturnTrailToPool(CVaporTrail* pTrail);
    static T* GetInstance() { return static_cast<T*>(s_pInstance); }

    int GetFreeCount() const { return static_cast<int>(m_Free.size()); }
    int GetFadingCount() const { return static_cast<int>(m_Fading.size()); }
    int GetTrailCount() const { return static_cast<int>(m_All.size()); }
    float GetTrailLife() const { return m_fTrailLife; }

private:
    static TBaseTrailManager* s_pInstance;
    std::vector<CVaporTrail*> m_All; // owned
    std::vector<CVaporTrail*> m_Fading;
    std::vector<CVaporTrail*> m_Free;
    float m_fTrailLife; // s
};

class CBulletSmokeManager : public TBaseTrailManager<CBulletSmokeManager>
{
public:
    static constexpr int POOL_SIZE = 150;
    static constexpr float TRAIL_LIFE = 1.5f; // s
    CBulletSmokeManager() : TBaseTrailManager(POOL_SIZE, TRAIL_LIFE) {}
    void InitTrail(CVaporTrail* pTrail) override;
};

class CTurretBulletSmokeManager : public TBaseTrailManager<CTurretBulletSmokeManager>
{
public:
    static constexpr int POOL_SIZE = 50;
    static constexpr float TRAIL_LIFE = 1.5f; // s
    CTurretBulletSmokeManager() : TBaseTrailManager(POOL_SIZE, TRAIL_LIFE) {}
    void InitTrail(CVaporTrail* pTrail) override;
};

class CWingTipTrailsManager : public TBaseTrailManager<CWingTipTrailsManager>
{
public:
    static constexpr int POOL_SIZE = 50;
    static constexpr float TRAIL_LIFE = 5.0f; // s
    CWingTipTrailsManager() : TBaseTrailManager(POOL_SIZE, TRAIL_LIFE) {}
    void InitTrail(CVaporTrail* pTrail) override;
    // The largest opacity of a wing-tip ribbon.
    static float GetMaxOpacity() { return 0.6f; }
};

extern template class TBaseTrailManager<CBulletSmokeManager>;
extern template class TBaseTrailManager<CTurretBulletSmokeManager>;
extern template class TBaseTrailManager<CWingTipTrailsManager>;
