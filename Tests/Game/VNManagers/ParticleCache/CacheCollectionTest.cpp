// The collection of idle effects (bounds, spent effects, types that die at once, types never
// added) and the particle memory pools (first fit, blocks cut and given back by their offset).
#include "Game/VNManagers/ParticleCache/CacheCollection.h"
#include "Game/VNManagers/ParticleCache/ParticleMemoryManager.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A file of groups of the given particle estimates' rates (lifetime 1, no random share, stride 1:
// a group of rate r needs int(r x 1.01 + 8) bytes).
VisParticleEffectFile_cl* CollectionTestFile(const char* szName, const std::vector<float>& rates, float fDuration)
{
    // Each rate becomes a group with its own "end", named by its index: rates 92 and 190 give g0
    // and g1. All groups of a file share the one duration.
    std::string sText = "VFX1\n";
    for (size_t i = 0; i < rates.size(); ++i)
        sText += "group g" + std::to_string(i) + "\nrate " + std::to_string(rates[i]) + " 0\nlifetime 1\nstride 1\nduration " +
                 std::to_string(fDuration) + "\nend\n";
    return VisParticleGroupManager_cl::GlobalManager().LoadFromText(szName, sText);
}

class CCacheCollectionTest : public ::testing::Test
{
protected:
    // The effect manager is global, so effects left over from one test would spoil the counts of
    // zero in the next. m_Effects holds just those effects that a test leaves for the fixture to
    // dispose of.
    ~CCacheCollectionTest() override
    {
        for (VisParticleEffect_cl* pEffect : m_Effects)
            pEffect->Dispose();
        VisParticleGroupManager_cl::GlobalManager().PurgeEffects(false);
    }
    // A new effect held by the collection's reference (as the cache hands it over).
    VisParticleEffect_cl* NewEffect(float fDuration = 0.0f)
    {
        // One group of rate 100: a tick of 0.01 s makes one particle, and its memory need is
        // int(100 x 1.01 + 8) = 109 bytes. The tests below rely on both numbers.
        VisParticleEffect_cl* pEffect =
            CollectionTestFile("Collection.vfx", {100.0f}, fDuration)->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
        pEffect->AddRef();
        return pEffect;
    }
    const CStringHashtableKey m_Type{"EPT_IDLE"};
    std::vector<VisParticleEffect_cl*> m_Effects;
};

TEST_F(CCacheCollectionTest, ABoundedTypeAcceptsItsCapacityAndAnUnboundedOneAll)
{
    for (bool bUnlimited : {false, true})
    {
        SCOPED_TRACE(bUnlimited);
        CCacheCollection collection(nullptr, bUnlimited);
        ASSERT_TRUE(collection.AddCollection(m_Type, 32, false));
        // A type can be added once; a second call is refused even with the same values.
        EXPECT_FALSE(collection.AddCollection(m_Type, 32, false));
        int iAccepted = 0;
        // 33 is one more than the capacity of 32, so just the last return tells the two modes
        // apart.
        for (int i = 0; i < 33; ++i)
        {
            VisParticleEffect_cl* pEffect = NewEffect();
            // On true the collection takes over the caller's reference. On false the caller still
            // holds it and has to release it, as the other branch does.
            if (collection.Return(SCollectionKey{m_Type, pEffect}))
                ++iAccepted;
            else
                pEffect->Release();
        }
        EXPECT_EQ(iAccepted, bUnlimited ? 33 : 32);
        EXPECT_EQ(collection.GetIdleCount(m_Type), iAccepted);
        EXPECT_EQ(collection.GetIdleCount(), iAccepted) << "all types together";
        // Clear drops the types along with their effects, unlike ReleaseEffects, which keeps the
        // types.
        collection.Clear();
        EXPECT_EQ(collection.GetTypeCount(), 0);
    }
    EXPECT_EQ(VisParticleGroupManager_cl::GlobalManager().GetEffectCount(), 0);
}

TEST_F(CCacheCollectionTest, AFullTableOfTypesRefusesOneMore)
{
    CCacheCollection collection(nullptr, false);
    // The names must differ, as a type already present would be refused before the table is full.
    for (int i = 0; i < CCacheCollection::TYPE_BUCKETS; ++i)
        ASSERT_TRUE(collection.AddCollection(CStringHashtableKey(("EPT_" + std::to_string(i)).c_str()), 4, false)) << i;
    CReportCapture reports;
    EXPECT_FALSE(collection.AddCollection(CStringHashtableKey("EPT_ONE_MORE"), 4, false));
    EXPECT_EQ(collection.GetTypeCount(), CCacheCollection::TYPE_BUCKETS);
    EXPECT_FALSE(reports.Reports().empty());
}

TEST_F(CCacheCollectionTest, OnlySpentEffectsAreTakenAndTheUpdateDisposesOfThem)
{
    CCacheCollection collection(nullptr, true);
    collection.AddCollection(m_Type, 32, false);
    VisParticleEffect_cl* pLive = NewEffect();
    VisParticleGroupManager_cl::GlobalManager().Tick(0.1f); // it has particles
    ASSERT_GT(pLive->GetLiveParticleCount(), 0);
    // Paused, so that no new particles follow while the present ones age; otherwise the 2 s tick
    // below, longer than their lifetime of 1, would not leave the effect spent.
    pLive->SetPause(true);
    collection.Return(SCollectionKey{m_Type, pLive});
    SCollectionKey key{m_Type, nullptr};
    // The effect is idle but still has particles, so Take refuses it and leaves it in the
    // collection: the count stays at 1.
    EXPECT_FALSE(collection.Take(key));
    EXPECT_EQ(collection.GetIdleCount(m_Type), 1);
    collection.Update(0.1f); // still alive: kept
    EXPECT_EQ(collection.GetIdleCount(m_Type), 1);
    VisParticleGroupManager_cl::GlobalManager().Tick(2.0f); // its particles die
    EXPECT_TRUE(collection.Take(key));
    // Take writes the effect it found into the key, which is why the same key can be returned
    // unchanged below.
    EXPECT_EQ(key.m_pEffect, pLive);
    // Returned spent again: the next update disposes of it.
    collection.Return(key);
    collection.Update(0.1f);
    EXPECT_EQ(collection.GetIdleCount(m_Type), 0);
    EXPECT_EQ(VisParticleGroupManager_cl::GlobalManager().GetEffectCount(), 0);
}

TEST_F(CCacheCollectionTest, AnEffectWithOneLiveParticleIsNotSpent)
{
    VisParticleEffect_cl* pEffect = NewEffect();
    VisParticleGroupManager_cl::GlobalManager().Tick(0.01f); // 100 a second: one particle
    ASSERT_EQ(pEffect->GetLiveParticleCount(), 1);
    // The limit case: a single live particle is enough to keep an effect from being spent.
    EXPECT_FALSE(CCacheCollection::IsSpent(pEffect));
    pEffect->Release();
    m_Effects.push_back(pEffect);
}

TEST_F(CCacheCollectionTest, ATypeThatDiesAtOnceKeepsNothingAcrossAnUpdate)
{
    CCacheCollection collection(nullptr, true);
    // The last argument marks the type as dying at once. The tick below gives the effect live
    // particles, which an update would spare in a type added with false, as in
    // OnlySpentEffectsAreTakenAndTheUpdateDisposesOfThem.
    collection.AddCollection(m_Type, 32, true);
    VisParticleEffect_cl* pEffect = NewEffect();
    VisParticleGroupManager_cl::GlobalManager().Tick(0.1f);
    collection.Return(SCollectionKey{m_Type, pEffect});
    collection.Update(0.01f);
    EXPECT_EQ(collection.GetIdleCount(m_Type), 0);
    EXPECT_EQ(VisParticleGroupManager_cl::GlobalManager().GetEffectCount(), 0);
}

TEST_F(CCacheCollectionTest, ATypeNeverAddedAnswersFalse)
{
    CReportCapture reports;
    CCacheCollection collection(nullptr, true);
    VisParticleEffect_cl* pEffect = NewEffect();
    SCollectionKey key{m_Type, pEffect};
    EXPECT_FALSE(collection.Return(key));
    // Cleared so that the check below can show that a failed Take and Peek leave the key's effect
    // null.
    key.m_pEffect = nullptr;
    EXPECT_FALSE(collection.Take(key));
    EXPECT_FALSE(collection.Peek(key));
    EXPECT_EQ(key.m_pEffect, nullptr);
    // One report for each of the three calls: Return, Take and Peek.
    EXPECT_EQ(reports.Count(), 3u);
    pEffect->Release();
    m_Effects.push_back(pEffect);
}

TEST_F(CCacheCollectionTest, ReleaseEffectsKeepsTheTypesAndGivesMemoryBack)
{
    CParticleMemoryManager memory;
    ASSERT_TRUE(memory.AddPool("EPT_IDLE", 1000, 1));
    CCacheCollection collection(&memory, true);
    collection.AddCollection(m_Type, 32, false);
    VisParticleEffect_cl* pEffect = NewEffect();
    // Takes 109 of the pool's 1000 bytes, which leaves a free block of 891 behind it.
    ASSERT_NE(memory.AllocateForEffect(pEffect), nullptr);
    EXPECT_EQ(memory.GetPool(0)->m_usedBlocks.size(), 1u);
    collection.Return(SCollectionKey{m_Type, pEffect});
    m_Effects.push_back(pEffect);
    collection.ReleaseEffects();
    EXPECT_EQ(collection.GetTypeCount(), 1);
    EXPECT_EQ(collection.GetIdleCount(m_Type), 0);
    EXPECT_TRUE(memory.GetPool(0)->m_usedBlocks.empty());
    // The 109 bytes at offset 0 and the 891 at offset 109 stay two blocks although they touch, so
    // a later request for more than 891 bytes would fail in this pool.
    EXPECT_EQ(memory.GetPool(0)->m_freeBlocks.size(), 2u); // never merged
}

TEST_F(CCacheCollectionTest, ThePoolsHandOutFirstFitBlocksAndTakeThemBackByOffset)
{
    CParticleMemoryManager memory;
    // A pool of no bytes is refused, so the pool added next is the one at index 0.
    EXPECT_FALSE(memory.AddMainPool(0));
    ASSERT_TRUE(memory.AddMainPool(1000));
    EXPECT_EQ(memory.GetTotalMemory(), 1000);
    // 392 x 1.01 + 8 = 403.92 -> 403 bytes; 685 -> 699.85 -> 699 bytes.
    VSmartPtr<VisParticleEffect_cl> spFirst =
        CollectionTestFile("Pool1.vfx", {392.0f}, 0.0f)->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
    VSmartPtr<VisParticleEffect_cl> spSecond =
        CollectionTestFile("Pool2.vfx", {685.0f}, 0.0f)->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
    EXPECT_EQ(CParticleMemoryManager::GetEffectMemory(spFirst), 403);
    uint8_t* pFirst = static_cast<uint8_t*>(memory.AllocateForEffect(spFirst));
    CParticleMemoryManager::SPoolEntry& pool = *memory.GetPool(0);
    ASSERT_EQ(pFirst, pool.m_pMemory.get());
    ASSERT_EQ(pool.m_freeBlocks.size(), 1u);
    // The block is cut from the front: 1000 - 403 leaves 597 bytes, starting at offset 403.
    EXPECT_EQ(pool.m_freeBlocks.begin()->second.m_iOffset, 403);
    EXPECT_EQ(pool.m_freeBlocks.begin()->second.m_iSize, 597);
    // 699 bytes do not fit into the 597 left, and the effect gets nothing rather than a part.
    EXPECT_EQ(memory.AllocateForEffect(spSecond), nullptr);
    // Two groups share one block, the second's memory after the first's.
    VSmartPtr<VisParticleEffect_cl> spTwo =
        CollectionTestFile("Pool3.vfx", {92.0f, 190.0f}, 0.0f)->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
    // Each group is rounded down by itself: 92 gives int(100.92) = 100 and 190 gives int(199.9) =
    // 199. The 299 bytes together fit into the free block at 403.
    uint8_t* pTwo = static_cast<uint8_t*>(memory.AllocateForEffect(spTwo));
    ASSERT_EQ(pTwo, pool.m_pMemory.get() + 403);
    // The second group starts where the 100 bytes of the first end.
    EXPECT_EQ(spTwo->GetParticleGroup(1)->GetCustomParticleMemory(), pTwo + 100);
    // Given back: keyed by its offset, the block is free again; a second return is reported.
    memory.RetrieveMemory(pool, spFirst);
    EXPECT_EQ(pool.m_freeBlocks.count(0), 1u);
    EXPECT_EQ(pool.m_usedBlocks.count(0), 0u);
    CReportCapture reports;
    // The first return has already taken offset 0 out of the used blocks, so this one finds no
    // entry.
    memory.RetrieveMemory(pool, spFirst);
    EXPECT_TRUE(reports.Contains("Unable to find entry"));
    memory.RetrieveMemory(pool, spTwo);
    EXPECT_TRUE(pool.m_usedBlocks.empty());
    // The reference pool belongs to an entry of this manager and must not be used after this call.
    memory.DestroyPools();
    EXPECT_EQ(memory.GetTotalMemory(), 0);
    for (VisParticleEffect_cl* p : {spFirst.GetPtr(), spSecond.GetPtr(), spTwo.GetPtr()})
        p->Dispose();
}
TEST_F(CCacheCollectionTest, AnExactFitTakesTheWholeBlockAndNothingComesWithoutPoolOrNeed)
{
    CParticleMemoryManager memory;
    VSmartPtr<VisParticleEffect_cl> spEffect =
        CollectionTestFile("Exact.vfx", {392.0f}, 0.0f)->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
    VSmartPtr<VisParticleEffect_cl> spEmpty = new VisParticleEffect_cl(nullptr);
    // This has to be checked before AddPool, while there is nowhere to take memory from.
    EXPECT_EQ(memory.AllocateForEffect(spEffect), nullptr); // no pool
    ASSERT_TRUE(memory.AddPool("Exact", 403, 2));
    EXPECT_EQ(memory.AllocateForEffect(nullptr), nullptr);
    // An effect without groups needs 0 bytes and gets null, not a block of size zero.
    EXPECT_EQ(memory.AllocateForEffect(spEmpty), nullptr); // needs nothing
    CParticleMemoryManager::SPoolEntry& pool = *memory.GetPool(0);
    EXPECT_EQ(memory.AllocateForEffect(spEffect), pool.m_pMemory.get());
    ASSERT_EQ(pool.m_freeBlocks.size(), 1u);
    // The effect needs exactly 403 bytes, so the one free block left begins right behind its own,
    // with no empty remainder between them.
    EXPECT_EQ(pool.m_freeBlocks.begin()->second.m_iOffset, 403);
    EXPECT_EQ(pool.m_usedBlocks.at(0).m_iSize, 403);
    spEffect->Dispose();
}
} // namespace
