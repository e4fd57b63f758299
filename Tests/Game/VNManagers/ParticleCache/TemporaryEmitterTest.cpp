// The particle cache's temporary emitters: started at once, placed in the world or on a
// parent, expiring when their lifetime runs out (a lifetime of 0 at the first real step; a step
// of 0 changes nothing), and all of them on demand. Untimed ones live on an effect: they are
// in ParticleEffectsTest.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"

#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The game data names "EPT_HIT" with one loaded file; the other types are unknown to it, and
// their timed emitters live their time all the same.
class CTemporaryEmitterTest : public ::testing::Test
{
protected:
    // The cache and the game data are singletons that outlive each test, so the constructor notes
    // how many types exist before it adds its own. m_iTypes is read through m_Types, so these
    // fields must stay declared in this order.
    CTemporaryEmitterTest()
        : m_pCache(CParticleCache::GetInstance()), m_Types(CGlobalData::GetInstance()->m_gameData.GetParticles()),
          m_iTypes(m_Types.GetCount())
    {
        // Loading an effect asks the cache for the configured quality, which reads Config.xml.
        UseTestWorkingFolder();
        // Emitters left over from an earlier test would upset the exact counts of 0 and 1 expected
        // below.
        m_pCache->DeleteTemporaryEmitters();
        SParticleConfig type;
        type.m_sName = "EPT_HIT";
        SParticleVariant variant;
        variant.SetFileName("TemporaryHit.vfx");
        type.m_Variants.PushBack(variant);
        m_Types.PushBack(type);
        // The effect text is registered under the effect folder plus the variant's own file name,
        // and before LoadTypeEffectFiles asks for the files of that type.
        VisParticleGroupManager_cl::GlobalManager().LoadFromText(
            (std::string(CParticleCache::EFFECT_FOLDER) + "TemporaryHit.vfx").c_str(),
            "VFX1\ngroup g\ntexture t.dds 8 8\nshader DefaultParticles\nrate 10 10\nrate2 -1 0\nlifetime 1\n"
            "duration 0\nend\n");
        m_pCache->LoadTypeEffectFiles(m_Types[m_Types.GetCount() - 1]);
    }
    // Emitters go before the collections are cleared; then the added types are taken off the back
    // until the count noted by the constructor is reached.
    ~CTemporaryEmitterTest() override
    {
        m_pCache->DeleteTemporaryEmitters();
        m_pCache->ClearCollections();
        while (m_Types.GetCount() > m_iTypes)
            m_Types.RemoveAt(m_Types.GetCount() - 1);
    }

    CParticleCache* m_pCache;
    // A reference, not a copy: a type pushed here has to land in the game data itself.
    ParticlesVector& m_Types;
    int m_iTypes;
};

TEST_F(CTemporaryEmitterTest, AnEmitterWithoutParentStartsAtTheWorldPosition)
{
    // The total is compared with this starting value because it may cover more than temporary
    // emitters, while the temporary count is expected to be exact.
    const int iEmitters = m_pCache->GetEmitterCount();
    CParticleEmitterCached* pEmitter =
        m_pCache->CreateTemporaryEmitter("EPT_HIT", OrvexVector3f(5.0f, 6.0f, 7.0f), nullptr, 1.0f);
    ASSERT_NE(pEmitter, nullptr);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 1);
    EXPECT_EQ(m_pCache->GetEmitterCount(), iEmitters + 1);
    EXPECT_EQ(pEmitter->GetType(), OrvexString("EPT_HIT"));
    EXPECT_FALSE(pEmitter->IsPaused());
    ASSERT_NE(m_pCache->GetRecord(pEmitter), nullptr);
    EXPECT_TRUE(m_pCache->GetRecord(pEmitter)->m_bRunning);
    EXPECT_EQ(pEmitter->GetParent(), nullptr);
    EXPECT_EQ(pEmitter->GetGlobalPosition().y, 6.0f);
}

TEST_F(CTemporaryEmitterTest, AnEmitterOnAParentSitsAtTheLocalPositionAndLeavesItWhenItExpires)
{
    CEntity3D parent;
    parent.SetPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    CParticleEmitterCached* pEmitter =
        m_pCache->CreateTemporaryEmitter("EPT_TANK_FLASH", OrvexVector3f(2.0f, 0.0f, 1.0f), &parent, 0.5f);
    EXPECT_EQ(pEmitter->GetParent(), &parent);
    EXPECT_EQ(parent.GetChildrenCount(), 1);
    EXPECT_EQ(pEmitter->GetPosition().x, 2.0f);
    EXPECT_EQ(pEmitter->GetGlobalPosition().x, 102.0f);
    // A step as long as the whole lifetime leaves 0.5 - 0.5 = 0, which already counts as expired.
    m_pCache->Update(0.5f);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 0);
    EXPECT_EQ(parent.GetChildrenCount(), 0);
    // After the expiry the pointer serves as a lookup key and must not be dereferenced.
    EXPECT_EQ(m_pCache->GetRecord(pEmitter), nullptr);
}

// Lifetime, the steps, and whether the emitter is left after them.
TEST_F(CTemporaryEmitterTest, ATimedEmitterExpiresOnceItsLifetimeIsZeroOrLess)
{
    struct SCase
    {
        float m_fLifetime;
        std::vector<float> m_vSteps;
        bool m_bLeft;
    };
    // 2 - 1 - 0.9 leaves 0.1 and the emitter stays; 2 - 1 - 1 is exactly 0 and it goes; 2 - 1.99
    // leaves 0.01; a single step of 3 overshoots to -1 and it goes as well.
    for (const SCase& c : {SCase{0.0f, {}, true}, SCase{0.0f, {0.0f}, true}, SCase{0.0f, {0.01f}, false},
                           SCase{2.0f, {1.0f, 0.9f}, true}, SCase{2.0f, {1.0f, 1.0f}, false},
                           SCase{2.0f, {0.0f, 0.0f, 1.99f}, true}, SCase{2.0f, {3.0f}, false}})
    {
        SCOPED_TRACE(c.m_fLifetime);
        m_pCache->CreateTemporaryEmitter("EPT_HIT", OrvexVector3f(), nullptr, c.m_fLifetime);
        for (float fStep : c.m_vSteps)
            m_pCache->Update(fStep);
        EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), c.m_bLeft ? 1 : 0);
        // A survivor of this case would otherwise be counted in the next one.
        m_pCache->DeleteTemporaryEmitters();
    }
}

// The step of 0.2 ends A and C but not B. When A's slot is refilled with C, a walk that moved
// straight on would miss C and leave two emitters instead of one. B has 4.8 left and ends with the
// step of 5.
TEST_F(CTemporaryEmitterTest, AnExpiredRecordIsReplacedByTheLastAndThatOneIsLookedAtToo)
{
    m_pCache->CreateTemporaryEmitter("EPT_A", OrvexVector3f(), nullptr, 0.1f);
    m_pCache->CreateTemporaryEmitter("EPT_B", OrvexVector3f(), nullptr, 5.0f);
    m_pCache->CreateTemporaryEmitter("EPT_C", OrvexVector3f(), nullptr, 0.1f);
    m_pCache->Update(0.2f);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 1);
    m_pCache->Update(5.0f);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 0);
}

// The parent dies at the end of the inner block while the emitter has its full second left. The
// emitter has to be detached, not destroyed with the parent, or reading pEmitter afterwards would
// touch freed memory.
TEST_F(CTemporaryEmitterTest, AParentDeletedFirstLeavesTheEmitterToExpireOnItsOwn)
{
    CParticleEmitterCached* pEmitter = nullptr;
    {
        CEntity3D parent;
        pEmitter = m_pCache->CreateTemporaryEmitter("EPT_TANK_FLASH", OrvexVector3f(), &parent, 1.0f);
    }
    EXPECT_EQ(pEmitter->GetParent(), nullptr);
    m_pCache->Update(1.0f);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 0);
}

// Neither lifetime has run at all, so the removal owes nothing to expiry. One emitter hangs on a
// parent and one is free, and the parent has to lose its child too.
TEST_F(CTemporaryEmitterTest, DeletingThemAllLeavesNoEmitter)
{
    const int iEmitters = m_pCache->GetEmitterCount();
    CEntity3D parent;
    m_pCache->CreateTemporaryEmitter("EPT_A", OrvexVector3f(), &parent, 1.0f);
    m_pCache->CreateTemporaryEmitter("EPT_B", OrvexVector3f(), nullptr, 30.0f);
    m_pCache->DeleteTemporaryEmitters();
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 0);
    EXPECT_EQ(m_pCache->GetEmitterCount(), iEmitters);
    EXPECT_EQ(parent.GetChildrenCount(), 0);
}
} // namespace
