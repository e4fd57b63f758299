// The world's trail pools: a fixed number of ribbons lent and handed back, faded over the kind's
// trail life, then lent again; the kinds' looks; borrowing with no pool.
#include "Game/GlobalData/GlobalData.h"
#include "Game/World/Trails/TrailManagers.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <vector>

// No Update runs here, so nothing that is handed back can finish fading and become free again.
TEST(TrailManagers, TheHundredAndFiftyFirstBorrowGetsNothingWhileAllAreLentOrFading)
{
    // The static borrow and return calls work on whichever pool object is alive, so this local
    // must exist before the first borrow and until the last use of a ribbon.
    CBulletSmokeManager pool;
    std::vector<CVaporTrail*> lent;
    for (int i = 0; i < CBulletSmokeManager::POOL_SIZE; ++i)
    {
        CVaporTrail* pTrail = CBulletSmokeManager::GetTrailFromPool();
        // ASSERT, not EXPECT: the next line dereferences the pointer.
        ASSERT_NE(pTrail, nullptr) << i;
        EXPECT_TRUE(pTrail->m_bActive);
        lent.push_back(pTrail);
    }
    EXPECT_EQ(CBulletSmokeManager::GetTrailFromPool(), nullptr);
    CBulletSmokeManager::ReturnTrailToPool(lent[0]);
    EXPECT_EQ(CBulletSmokeManager::GetTrailFromPool(), nullptr) << "a returned ribbon fades first";
    // The count covers lent and fading ribbons as well as free ones, so lending and returning
    // leave it unchanged.
    EXPECT_EQ(pool.GetTrailCount(), CBulletSmokeManager::POOL_SIZE);
}

TEST(TrailManagers, ARibbonReturnedAtFullOpacityIsFreeAfterTheTrailLife)
{
    {
        CBulletSmokeManager pool;
        CVaporTrail* pTrail = CBulletSmokeManager::GetTrailFromPool();
        pTrail->m_fOpacity = 1.0f;
        CBulletSmokeManager::ReturnTrailToPool(pTrail);
        EXPECT_EQ(pTrail->m_pOwner, nullptr);
        int iUpdates = 0;
        // The cap of 100 ends the loop if a ribbon never finishes fading.
        while (pool.GetFadingCount() > 0 && iUpdates < 100)
        {
            pool.Update(0.1f);
            ++iUpdates;
        }
        // Each update takes 0.1 / 1.5, about 0.067, so fifteen take the whole 1.0. A ribbon is
        // freed only once its opacity is below 0, which needs the sixteenth.
        EXPECT_EQ(iUpdates, 16) << "1.5 s, then the update that goes below 0";
        EXPECT_FALSE(pTrail->m_bActive);
        // The step that frees the ribbon ends below 0, and the opacity is set to exactly 0
        // afterwards.
        EXPECT_EQ(pTrail->m_fOpacity, 0.0f);
        EXPECT_EQ(pool.GetFreeCount(), CBulletSmokeManager::POOL_SIZE);
    }
    {
        CWingTipTrailsManager pool;
        CVaporTrail* pTrail = CWingTipTrailsManager::GetTrailFromPool();
        pTrail->m_fOpacity = 1.0f;
        CWingTipTrailsManager::ReturnTrailToPool(pTrail);
        // 49 updates take 49 x 0.1 / 5 = 0.98 of the opacity, leaving about 0.02.
        for (int i = 0; i < 49; ++i)
            pool.Update(0.1f);
        EXPECT_EQ(pool.GetFadingCount(), 1) << "4.9 s of 5";
        // The fiftieth update lands at about 0, on either side of it by rounding, so the ribbon is
        // only expected to be free after one more.
        pool.Update(0.1f);
        pool.Update(0.1f);
        EXPECT_EQ(pool.GetFadingCount(), 0);
    }
}

// The two that expire were returned one after the other, so removing the first from the fading
// ribbons must not make the same update pass over the second.
TEST(TrailManagers, TwoRibbonsExpiringInOneUpdateAreBothFreed)
{
    CTurretBulletSmokeManager pool;
    std::vector<CVaporTrail*> trails;
    for (int i = 0; i < 3; ++i)
        trails.push_back(CTurretBulletSmokeManager::GetTrailFromPool());
    trails[0]->m_fOpacity = 0.05f;
    trails[1]->m_fOpacity = 0.05f;
    trails[2]->m_fOpacity = 1.0f;
    for (CVaporTrail* pTrail : trails)
        CTurretBulletSmokeManager::ReturnTrailToPool(pTrail);
    pool.Update(0.1f);
    EXPECT_EQ(pool.GetFadingCount(), 1);
    EXPECT_EQ(pool.GetFreeCount(), CTurretBulletSmokeManager::POOL_SIZE - 1);
    EXPECT_EQ(trails[0]->GetEmitCount(), 1) << "a freed ribbon emits once more";
}

TEST(TrailManagers, ARibbonReturnedAtZeroIsFreeAfterOnePositiveUpdateAndExactlyZeroWaitsOneMore)
{
    CBulletSmokeManager pool;
    CVaporTrail* pA = CBulletSmokeManager::GetTrailFromPool();
    CVaporTrail* pB = CBulletSmokeManager::GetTrailFromPool();
    pA->m_fOpacity = 0.0f;
    pB->m_fOpacity = 0.25f; // 0.25 - 0.375 / 1.5 is exactly 0
    CBulletSmokeManager::ReturnTrailToPool(pA);
    CBulletSmokeManager::ReturnTrailToPool(pB);
    // The ribbon at 0 drops to -0.25 and is freed. The other lands on 0, which is not below it,
    // and keeps fading. 0.25, 0.375 and 1.5 are exact in binary, so no rounding blurs the case.
    pool.Update(0.375f);
    EXPECT_FALSE(pA->m_bActive);
    EXPECT_EQ(pool.GetFadingCount(), 1);
    pool.Update(0.001f);
    EXPECT_EQ(pool.GetFadingCount(), 0);
}

TEST(TrailManagers, EachKindSetsUpItsLook)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    // The bullet ribbon takes its colour and opacity from the current terrain, so the terrain is
    // chosen and filled in before a pool is made.
    pGlobal->m_session.m_currentTerrain = 0;
    STerrainDesc* pTerrain = pGlobal->m_gameData.GetTerrainDesc(0);
    pTerrain->m_aiSmokeTrail[0] = 10;
    pTerrain->m_aiSmokeTrail[1] = 20;
    pTerrain->m_aiSmokeTrail[2] = 30;
    pTerrain->m_fSmokeTrailAlpha = 0.8f;
    CBulletSmokeManager bullets;
    CTurretBulletSmokeManager turrets;
    CWingTipTrailsManager wings;
    const CVaporTrail* pBullet = CBulletSmokeManager::GetTrailFromPool();
    const CVaporTrail* pTurret = CTurretBulletSmokeManager::GetTrailFromPool();
    const CVaporTrail* pWing = CWingTipTrailsManager::GetTrailFromPool();
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E, packed with the first in the highest colour byte and
    // the alpha byte left 0.
    EXPECT_EQ(pBullet->m_uColor, 0x000A141Eu);
    EXPECT_FLOAT_EQ(pBullet->m_fOpacity, 0.8f);
    EXPECT_FLOAT_EQ(pTurret->m_fOpacity, 0.2f);
    EXPECT_FLOAT_EQ(pBullet->m_fWidth, 0.6f);
    EXPECT_FLOAT_EQ(pTurret->m_fWidth, 0.3f);
    EXPECT_EQ(pWing->m_uColor, 0x00C8C8C8u);
    EXPECT_FLOAT_EQ(pWing->m_fWidth, 0.21f);
    EXPECT_FLOAT_EQ(pWing->m_fJitter, 0.05f);
    EXPECT_FLOAT_EQ(CWingTipTrailsManager::GetMaxOpacity(), 0.6f);
    // The global data outlives this test, so the terrain choice is cleared for the tests that
    // follow.
    pGlobal->m_session.m_currentTerrain = TERRAIN_NONE;
}

TEST(TrailManagers, BorrowingWithoutAPoolGivesNothingAndIsReported)
{
    CReportCapture reports;
    EXPECT_EQ(CBulletSmokeManager::GetTrailFromPool(), nullptr);
    EXPECT_TRUE(reports.Contains("TBaseTrailManager instance not exists !"));
    // This ribbon belongs to no pool; handing it back with none alive must simply return.
    CVaporTrail trail;
    CBulletSmokeManager::ReturnTrailToPool(&trail);
    EXPECT_EQ(CBulletSmokeManager::GetInstance(), nullptr);
}

TEST(TrailManagers, NoRibbonOutlivesItsPool)
{
    // Counted as a difference, so ribbons alive elsewhere don't disturb the result.
    const int iBefore = CVaporTrail::GetLiveCount();
    {
        CWingTipTrailsManager pool;
        EXPECT_EQ(CVaporTrail::GetLiveCount(), iBefore + CWingTipTrailsManager::POOL_SIZE);
        // Leaves one ribbon fading when the pool is destroyed, so the destructor must delete the
        // fading ribbons as well as the free ones.
        CWingTipTrailsManager::ReturnTrailToPool(CWingTipTrailsManager::GetTrailFromPool());
    }
    EXPECT_EQ(CVaporTrail::GetLiveCount(), iBefore);
    EXPECT_EQ(CWingTipTrailsManager::GetInstance(), nullptr);
}
