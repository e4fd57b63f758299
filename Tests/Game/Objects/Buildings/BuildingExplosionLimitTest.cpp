// The mission's blasts and the per-group limit of burning wrecks, over hangars with a fire:
// the blast pool grows by one a second while short and at once when empty; a group's limit
// counts the wrecks of its subgroups, stops the fire of the oldest past the limit, takes a
// second limit as a new number, and the limiter lets go of the objects when it is deleted.
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "Game/VNManagers/GroupParticleLimiter/GroupParticleLimiter.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"

#include <memory>
#include <vector>

namespace
{
class CBuildingExplosionLimitTest : public VehicleTest::CVehicleTest
{
protected:
    CBuildingExplosionLimitTest() : m_SavedBuilding(*BuildingRecord()) {}
    ~CBuildingExplosionLimitTest() override { *BuildingRecord() = m_SavedBuilding; }
    void SetUp() override
    {
        VehicleTest::CVehicleTest::SetUp();
        SBaseBuildingConfig& hangar = *BuildingRecord();
        hangar = SBaseBuildingConfig();
        hangar.m_sModelFile.copyFromChars("Models/Hangar.model");
        hangar.m_sDestroyedModelFile.copyFromChars("Models/Hangar.model");
        hangar.m_iEffectsCount = 1;
        hangar.m_aEffects[0].m_eKind = EEK_PARTICLE;
        hangar.m_aEffects[0].m_sEmitterType.copyFromChars("EPT_BUILDINGFIRE");
        hangar.m_bLoaded = true;
    }
    static SBaseBuildingConfig* BuildingRecord() { return CGlobalData::GetInstance()->m_gameData.GetBuildingConfig(0); }

    // A hangar that is a direct object of the group and an object of every enclosing group.
    CBaseBuilding* AddHangar(CInteractiveObjectsGroup& group, std::vector<CInteractiveObjectsGroup*> enclosing = {})
    {
        m_Hangars.push_back(std::make_unique<CBaseBuilding>(0));
        CBaseBuilding* pHangar = m_Hangars.back().get();
        SInteractiveObjectDesc desc = Desc(100.0f, true);
        desc.m_eObjectType = EOT_BUILDING;
        pHangar->SetDescription(desc);
        pHangar->SetGroup(&group);
        group.AddObject(pHangar, true);
        for (CInteractiveObjectsGroup* pOuter : enclosing)
            pOuter->AddObject(pHangar, false);
        return pHangar;
    }
    static bool Burning(CBaseBuilding* pHangar)
    {
        return pHangar->GetExplosionModel()->IsEnabled() && pHangar->GetShapeModel()->IsEffectEnabled();
    }

    SBaseBuildingConfig m_SavedBuilding;
    std::vector<std::unique_ptr<CBaseBuilding>> m_Hangars;
};
} // namespace

TEST_F(CBuildingExplosionLimitTest, TheThirdWreckOfALimitOfTwoStopsTheFirstAcrossTheParentGroup)
{
    CInteractiveObjectsGroup convoy(nullptr);
    convoy.SetName("Convoy");
    CInteractiveObjectsGroup escort(&convoy); // unlimited, inside the limited convoy
    escort.SetName("Escort");
    CBaseBuilding* pFirst = AddHangar(convoy);
    CBaseBuilding* pSecond = AddHangar(escort, {&convoy});
    CBaseBuilding* pThird = AddHangar(escort, {&convoy});
    CGroupParticleLimiter limiter;
    limiter.AddGroupLimit(&convoy, 2);
    const CGroupParticleLimiter::SGroupLimit* pRecord = limiter.GetGroupLimit("Convoy");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_iSubscribed, 3);
    pFirst->GetDestroyedEvent().Fire(pFirst);
    pSecond->GetDestroyedEvent().Fire(pSecond);
    EXPECT_EQ(pRecord->m_iActive, 2);
    EXPECT_TRUE(Burning(pFirst));
    pThird->GetDestroyedEvent().Fire(pThird);
    EXPECT_FALSE(Burning(pFirst)) << "the oldest wreck's fire and smoke stop";
    EXPECT_FALSE(pFirst->GetExplosionModel()->IsEnabled());
    EXPECT_TRUE(Burning(pSecond));
    EXPECT_TRUE(Burning(pThird));
    EXPECT_EQ(pRecord->m_iActive, 2);
    ASSERT_EQ(pRecord->m_Destroyed.size(), 2u);
    EXPECT_EQ(pRecord->m_Destroyed[0], pSecond);
    // A wreck counts once: a second destruction event is no longer heard.
    pThird->GetDestroyedEvent().Fire(pThird);
    EXPECT_EQ(limiter.GetStoppedCount(), 1);
}

TEST_F(CBuildingExplosionLimitTest, ASecondLimitChangesTheNumberAndListensToNoObjectTwice)
{
    CInteractiveObjectsGroup depot(nullptr);
    depot.SetName("Depot");
    CBaseBuilding* pHangar = AddHangar(depot);
    CGroupParticleLimiter limiter;
    limiter.AddGroupLimit(&depot, 0);
    limiter.AddGroupLimit(&depot, 3);
    const CGroupParticleLimiter::SGroupLimit* pRecord = limiter.GetGroupLimit("Depot");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(limiter.GetGroupLimitCount(), 1);
    EXPECT_EQ(pRecord->m_iLimit, 3);
    EXPECT_EQ(pRecord->m_iSubscribed, 1);
    pHangar->GetDestroyedEvent().Fire(pHangar);
    EXPECT_EQ(pRecord->m_iActive, 1) << "counted once";
    EXPECT_TRUE(Burning(pHangar));
}

TEST_F(CBuildingExplosionLimitTest, TheLimiterLetsGoOfItsObjectsWhenDeleted)
{
    CInteractiveObjectsGroup depot(nullptr);
    depot.SetName("Depot");
    CBaseBuilding* pHangar = AddHangar(depot);
    {
        CGroupParticleLimiter limiter;
        limiter.AddGroupLimit(&depot, 0);
    }
    // A deleted limiter's handler would be called here (a use after free under the sanitizer).
    pHangar->GetDestroyedEvent().Fire(pHangar);
    EXPECT_TRUE(pHangar->IsDestroyedPairActive());
}

TEST_F(CBuildingExplosionLimitTest, AShortPoolGrowsByOneASecondAndAnEmptyOneAtOnce)
{
    CBaseBuilding* pSource = m_Hangars.emplace_back(std::make_unique<CBaseBuilding>(0)).get();
    CDamageExplosionManager explosions;
    EXPECT_EQ(explosions.GetPoolSize(), 20);
    EXPECT_EQ(explosions.CreateExplosion(pSource, 80.0f, 0.0f, 0, nullptr), nullptr) << "no strength, no blast";
    CEntity3DExplosion* pBlast = explosions.CreateExplosion(pSource, 80.0f, 5.0f, 0, nullptr);
    ASSERT_NE(pBlast, nullptr);
    EXPECT_EQ(pBlast->GetRadius(), 50.0f);
    for (int i = 1; i < 20; ++i)
        explosions.CreateExplosion(pSource, 10.0f, 5.0f, 0, nullptr);
    EXPECT_EQ(explosions.GetFreeCount(), 0);
    explosions.Update(0.9f);
    // Empty: the 21st request makes a blast at once and resets the timer.
    explosions.CreateExplosion(pSource, 10.0f, 5.0f, 0, nullptr);
    EXPECT_EQ(explosions.GetPoolSize(), 21);
    EXPECT_EQ(explosions.GetGrowthTimer(), 0.0f);
    // Four of 25 free (16 %): one more after a second, and the next only a second later.
    for (int i = 0; i < 4; ++i)
        explosions.CreateExplosion(pSource, 10.0f, 5.0f, 0, nullptr);
    ASSERT_EQ(explosions.GetPoolSize(), 25);
    std::vector<CEntity3DExplosion*> vRunning;
    // Let the explosions run out, then take all but four again.
    for (int i = 0; i < 20; ++i)
        explosions.Update(0.0f);
    ASSERT_EQ(explosions.GetRunningCount(), 0);
    for (int i = 0; i < 21; ++i)
        explosions.CreateExplosion(pSource, 10.0f, 5.0f, 0, nullptr);
    ASSERT_EQ(explosions.GetFreeCount(), 4);
    const int iGrowths = explosions.GetGrowthCount();
    explosions.Update(0.6f);
    EXPECT_EQ(explosions.GetPoolSize(), 25);
    explosions.Update(0.6f);
    EXPECT_EQ(explosions.GetPoolSize(), 26);
    explosions.Update(0.6f);
    EXPECT_EQ(explosions.GetPoolSize(), 26) << "not again within the second";
    explosions.Update(0.6f);
    EXPECT_EQ(explosions.GetPoolSize(), 27);
    EXPECT_EQ(explosions.GetGrowthCount(), iGrowths + 2);
    EXPECT_EQ(explosions.GetStartedCount(), 46);
}
