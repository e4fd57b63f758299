/*
 * Hands out blasts from a pool and collects them once they finish. m_All owns the blasts, while
 * m_Free and m_Running hold plain pointers that share them out between idle and busy. Both create
 * calls check their numbers, take a blast through TakeExplosion and set it up; Update then ages
 * the running ones and returns the finished ones to m_Free.
 */
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"

#include "Game/Objects/Explosions/Entity3DExplosion.h"

#include <algorithm>

CDamageExplosionManager::CDamageExplosionManager()
{
    for (int i = 0; i < POOL_SIZE; ++i)
    {
        m_All.push_back(std::make_unique<CEntity3DExplosion>());
        m_Free.push_back(m_All.back().get());
    }
}

CDamageExplosionManager::~CDamageExplosionManager() = default;

CEntity3DExplosion* CDamageExplosionManager::CreateExplosion(CEntity3D* pObject, float fRange, float fDamage, int iKind,
                                                             CInteractiveObject* pHitObject)
{
    // Written as negated comparisons so that a NaN is refused too; the test comes first so that a
    // refused call takes no blast.
    if (!(fRange > 0.0f) || !(fDamage > 0.0f))
        return nullptr;
    CEntity3DExplosion* pExplosion = TakeExplosion();
    pExplosion->Setup(pObject, std::min(fRange, MAX_RANGE), fDamage, iKind != 0, pHitObject);
    return pExplosion;
}

CEntity3DExplosion* CDamageExplosionManager::CreateExplosionAt(IBullet* pBullet, float fRange, float fDamage, bool bKind,
                                                               CInteractiveObject* /*pHitObject*/)
{
    if (!pBullet || !(fRange > 0.0f) || !(fDamage > 0.0f))
        return nullptr;
    CEntity3DExplosion* pExplosion = TakeExplosion();
    pExplosion->SetupFromBullet(pBullet, std::min(fRange, MAX_RANGE), fDamage, bKind);
    return pExplosion;
}

CEntity3DExplosion* CDamageExplosionManager::TakeExplosion()
{
    if (m_Free.empty())
    {
        // Growth on demand restarts the timer as well, so the timed growth in Update waits a full
        // period after it.
        m_fGrowthTimer = 0.0f;
        ++m_iGrowths;
        m_All.push_back(std::make_unique<CEntity3DExplosion>());
        m_Free.push_back(m_All.back().get());
    }
    CEntity3DExplosion* pExplosion = m_Free.back();
    m_Free.pop_back();
    m_Running.push_back(pExplosion);
    ++m_iStarted;
    return pExplosion;
}

void CDamageExplosionManager::Update(float fDeltaTime)
{
    for (size_t i = 0; i < m_Running.size();)
    {
        CEntity3DExplosion* pExplosion = m_Running[i];
        pExplosion->Update(fDeltaTime);
        // A blast with exactly 0 frames left still gets one more update.
        if (pExplosion->GetFramesLeft() < 0)
        {
            // The last blast fills the gap, so i stays put: the one moved here has not been
            // updated yet.
            m_Running[i] = m_Running.back();
            m_Running.pop_back();
            m_Free.push_back(pExplosion);
            continue;
        }
        ++i;
    }
    // A pool running short grows by one blast a second.
    m_fGrowthTimer += fDeltaTime;
    // With 20 blasts the limit is 4, so growth starts at 3 free ones. The timer also runs while
    // enough are free.
    if (static_cast<float>(m_Free.size()) < LOW_FREE_SHARE * static_cast<float>(m_All.size()) &&
        m_fGrowthTimer > GROWTH_PERIOD)
    {
        m_fGrowthTimer = 0.0f;
        ++m_iGrowths;
        m_All.push_back(std::make_unique<CEntity3DExplosion>());
        m_Free.push_back(m_All.back().get());
    }
}
