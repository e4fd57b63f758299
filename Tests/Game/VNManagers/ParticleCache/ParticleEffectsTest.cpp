// The particle cache with engine effects: effects made from the types' files, moved, stopped
// into the collection of idle effects and taken back, temporary emitters ending with their own
// records, halting, the variant drawn, the quality rules, the table bounds, an emitter deleted
// while its effect idles, the debug drawing, the fog in the particle shaders and the preload's
// textures.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/VNManagers/ParticleCache/ParticleProfiler.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// An effect file of one group: rate per second, particle lifetime and emission time (0: endless).
std::string EffectText(float fRate, float fLifetime, float fDuration, const char* szShader = "DefaultParticles",
                       bool bSoft = false)
{
    return "VFX1\ngroup g\ntexture t.dds 8 8\nshader " + std::string(szShader) +
           "\nsoftparticles " + (bSoft ? "1" : "0") + "\nsmoothanim 1\nrate " + std::to_string(fRate) + " " +
           std::to_string(fRate) + "\nrate2 -1 0\nlifetime " + std::to_string(fLifetime) + "\nduration " +
           std::to_string(fDuration) + "\nend\n";
}

class CParticleEffectsTest : public ::testing::Test
{
protected:
    CParticleEffectsTest()
        : m_pCache(CParticleCache::GetInstance()), m_Types(CGlobalData::GetInstance()->m_gameData.GetParticles()),
          m_iTypes(m_Types.GetCount())
    {
        m_pCache->SetQualityLevelOverride(1);
        m_pCache->ResetStatistics();
    }
    ~CParticleEffectsTest() override
    {
        m_Emitters.clear();
        m_pCache->ClearAllEmitters();
        m_pCache->ClearCollections();
        m_pCache->RestoreDefaultTypes();
        m_pCache->SetAllEffectsHalted(false);
        m_pCache->SetQualityLevelOverride(-1);
        while (m_Types.GetCount() > m_iTypes)
            m_Types.RemoveAt(m_Types.GetCount() - 1);
        VisParticleGroupManager_cl::GlobalManager().PurgeEffects(false);
    }

    // A type whose variants are files made from the texts, the files loaded and the scene's types set.
    void AddType(const char* szName, const std::vector<std::pair<std::string, std::string>>& files,
                 bool bDieImmediately = false)
    {
        SParticleConfig type;
        type.m_sName = szName;
        type.m_bImmediatelyDieInCache = bDieImmediately;
        for (const auto& file : files)
        {
            SParticleVariant variant;
            variant.SetFileName(file.first.c_str());
            variant.m_fWindMult = 0.5f;
            type.m_Variants.PushBack(variant);
            VisParticleGroupManager_cl::GlobalManager().LoadFromText(
                (std::string(CParticleCache::EFFECT_FOLDER) + file.first).c_str(), file.second);
        }
        m_Types.PushBack(type);
        m_pCache->LoadTypeEffectFiles(m_Types[m_Types.GetCount() - 1]);
        m_pCache->InitSceneTypes();
    }
    CParticleEmitterCached* NewEmitter(const char* szType)
    {
        m_Emitters.push_back(std::make_unique<CParticleEmitterCached>(szType));
        return m_Emitters.back().get();
    }
    VisParticleEffect_cl* EffectOf(const CParticleEmitterCached* pEmitter) const
    {
        const CParticleCache::SEmitterRecord* pRecord = m_pCache->GetRecord(pEmitter);
        return pRecord ? pRecord->m_pEffect : nullptr;
    }
    // One frame: the engine steps its effects, then the cache its emitters.
    void Frame(float fDt)
    {
        VisParticleGroupManager_cl::GlobalManager().Tick(fDt);
        m_pCache->Update(fDt);
    }

    CParticleCache* m_pCache;
    ParticlesVector& m_Types;
    int m_iTypes;
    std::vector<std::unique_ptr<CParticleEmitterCached>> m_Emitters;
};

TEST_F(CParticleEffectsTest, AnEffectStartsMovesStopsIntoTheCollectionAndIsTakenAgainOnceSpent)
{
    AddType("EPT_T_SMOKE", {{"TSmoke.vfx", EffectText(50.0f, 0.2f, 0.0f)}});
    const CStringHashtableKey key("EPT_T_SMOKE");
    CParticleEmitterCached* pEmitter = NewEmitter("EPT_T_SMOKE");
    pEmitter->SetGlobalPosition(OrvexVector3f(1.0f, 2.0f, 3.0f));
    pEmitter->SetPaused(false);
    VisParticleEffect_cl* pEffect = EffectOf(pEmitter);
    ASSERT_NE(pEffect, nullptr);
    EXPECT_EQ(pEffect->GetPosition(), VisVector_cl(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(pEffect->GetRemoveWhenFinished());
    Frame(0.1f);
    EXPECT_GT(pEffect->GetLiveParticleCount(), 0);

    pEmitter->SetGlobalPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    pEmitter->SetWind(OrvexVector3f(1.0f, 0.0f, 0.0f));
    m_pCache->SetGlobalWind(OrvexVector3f(0.0f, 4.0f, 0.0f));
    Frame(0.1f);
    EXPECT_EQ(pEffect->GetPosition(), VisVector_cl(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(pEffect->GetWindSpeed(), VisVector_cl(1.0f, 2.0f, 0.0f));
    m_pCache->SetGlobalWind(OrvexVector3f());

    // Stopped: the effect idles, paused, in the collection; it still has live particles, so a
    // start now makes a new one.
    pEmitter->SetPaused(true);
    EXPECT_EQ(EffectOf(pEmitter), nullptr);
    EXPECT_TRUE(pEffect->IsPaused());
    EXPECT_EQ(m_pCache->GetCollection().GetIdleCount(key), 1);
    SCollectionKey peek{key, nullptr};
    EXPECT_TRUE(m_pCache->GetCollection().Peek(peek));
    EXPECT_EQ(peek.m_pEffect, pEffect);
    CParticleEmitterCached* pOther = NewEmitter("EPT_T_SMOKE");
    pOther->SetPaused(false);
    EXPECT_NE(EffectOf(pOther), pEffect);
    pOther->SetPaused(true); // two idle now
    EXPECT_EQ(m_pCache->GetCollection().GetIdleCount(key), 2);

    // Once its particles have died (the engine steps alone), the next start takes it back.
    VisParticleGroupManager_cl::GlobalManager().Tick(0.5f);
    EXPECT_TRUE(CCacheCollection::IsSpent(pEffect));
    pEmitter->SetGlobalPosition(OrvexVector3f(7.0f, 7.0f, 7.0f));
    pEmitter->SetPaused(false);
    EXPECT_EQ(EffectOf(pEmitter), pEffect);
    EXPECT_FALSE(pEffect->IsPaused());
    EXPECT_EQ(pEffect->GetPosition(), VisVector_cl(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(m_pCache->GetStatistics().m_iTakenFromCollection, 1);
    EXPECT_EQ(m_pCache->GetStatistics().m_iEffectsStarted, 3);
    EXPECT_EQ(m_pCache->GetStatistics().m_iReturned, 2);
    // The other idle one is spent too: the collection's update disposes of it.
    m_pCache->Update(0.1f);
    EXPECT_EQ(m_pCache->GetCollection().GetIdleCount(key), 0);
}

// A type that keeps its direction gives its effect the emitter's rotation at the start and every
// frame; another leaves the effect unturned.
TEST_F(CParticleEffectsTest, OnlyATypeThatKeepsItsDirectionTurnsItsEffect)
{
    AddType("EPT_T_TURN", {{"TTurn.vfx", EffectText(10.0f, 1.0f, 0.0f)}});
    m_Types[m_Types.GetCount() - 1].m_bKeepDirection = true;
    AddType("EPT_T_STILL", {{"TStill.vfx", EffectText(10.0f, 1.0f, 0.0f)}});
    for (const char* szType : {"EPT_T_TURN", "EPT_T_STILL"})
    {
        SCOPED_TRACE(szType);
        const bool bKeeps = std::string(szType) == "EPT_T_TURN";
        CParticleEmitterCached* pEmitter = NewEmitter(szType);
        pEmitter->SetGlobalOrientation(OrvexMatrix3x3(0, -1, 0, 1, 0, 0, 0, 0, 1));
        pEmitter->SetPaused(false);
        EXPECT_NEAR(EffectOf(pEmitter)->GetRotationMatrix()(0, 1), bKeeps ? -1.0f : 0.0f, 1e-5f);
        pEmitter->SetGlobalOrientation(OrvexMatrix3x3(1, 0, 0, 0, 0, -1, 0, 1, 0));
        Frame(0.1f);
        EXPECT_NEAR(EffectOf(pEmitter)->GetRotationMatrix()(1, 2), bKeeps ? -1.0f : 0.0f, 1e-5f);
    }
}

// A spent effect taken back restarts, unless a group's emission is negative: then it keeps its
// state (its groups stay ended).
TEST_F(CParticleEffectsTest, ATakenEffectRestartsUnlessAGroupsEmissionIsNegative)
{
    std::string sKeep = EffectText(50.0f, 0.2f, 0.1f);
    sKeep.insert(sKeep.find("end\n"), "emission -1\n");
    AddType("EPT_T_KEEP", {{"TKeep.vfx", sKeep}});
    AddType("EPT_T_RESTART", {{"TRestart.vfx", EffectText(50.0f, 0.2f, 0.1f)}});
    for (const char* szType : {"EPT_T_KEEP", "EPT_T_RESTART"})
    {
        SCOPED_TRACE(szType);
        CParticleEmitterCached* pEmitter = NewEmitter(szType);
        pEmitter->SetPaused(false);
        VisParticleEffect_cl* pEffect = EffectOf(pEmitter);
        VisParticleGroupManager_cl::GlobalManager().Tick(0.5f);
        pEmitter->SetPaused(true);
        pEmitter->SetPaused(false);
        ASSERT_EQ(EffectOf(pEmitter), pEffect);
        VisParticleGroupManager_cl::GlobalManager().Tick(0.05f);
        EXPECT_EQ(pEffect->GetLiveParticleCount() > 0, std::string(szType) == "EPT_T_RESTART");
    }
}

TEST_F(CParticleEffectsTest, WithoutReuseAStoppedEffectFinishesAndTheEngineDropsItOnceItsParticlesDied)
{
    AddType("EPT_T_NOREUSE", {{"TNoReuse.vfx", EffectText(50.0f, 0.2f, 0.0f)}});
    m_pCache->SetCollectionsEnabled(false);
    CParticleEmitterCached* pEmitter = NewEmitter("EPT_T_NOREUSE");
    pEmitter->SetPaused(false);
    VSmartPtr<VisParticleEffect_cl> spEffect = EffectOf(pEmitter);
    Frame(0.1f);
    pEmitter->SetPaused(true);
    EXPECT_TRUE(spEffect->GetRemoveWhenFinished());
    EXPECT_TRUE(spEffect->IsFinishing());
    EXPECT_EQ(spEffect->GetRefCount(), 2); // the engine's list and this test
    VisParticleGroupManager_cl::GlobalManager().Tick(0.5f);
    EXPECT_EQ(spEffect->GetRefCount(), 1);
    m_pCache->SetCollectionsEnabled(true);
}

// Temporary emitters: timed ones at their lifetime, untimed ones once their own record stopped
// (the cache stops it when its effect burnt out, from an age of 1 s on).
TEST_F(CParticleEffectsTest, TemporaryEmittersExpireByTheirLifetimeOrWithTheirOwnRecord)
{
    AddType("EPT_T_BURST", {{"TBurst.vfx", EffectText(100.0f, 0.3f, 0.2f)}});
    struct SCase
    {
        float m_fLifetime;
        int m_iFramesLeft; // frames of 0.25 s after which it is still there
    };
    for (const SCase& c : {SCase{0.6f, 2}, SCase{-1.0f, 4}})
    {
        SCOPED_TRACE(c.m_fLifetime);
        m_pCache->CreateTemporaryEmitter("EPT_T_BURST", OrvexVector3f(), nullptr, c.m_fLifetime);
        EXPECT_EQ(m_pCache->GetStatistics().m_iTemporaryStarted > 0, true);
        int iFrames = 0;
        while (m_pCache->GetTemporaryEmitterCount() > 0 && iFrames < 40)
        {
            Frame(0.25f);
            ++iFrames;
        }
        EXPECT_EQ(iFrames, c.m_iFramesLeft + 1);
    }
}

// An untimed temporary emitter on an endless effect lasts while it runs, however long, and ends
// at the update after it has stopped.
TEST_F(CParticleEffectsTest, AnUntimedTemporaryEmitterLastsUntilItHasStopped)
{
    AddType("EPT_T_ENDLESS", {{"TEndless.vfx", EffectText(20.0f, 1.0f, 0.0f)}});
    CParticleEmitterCached* pEmitter = m_pCache->CreateTemporaryEmitter("EPT_T_ENDLESS", OrvexVector3f(), nullptr, -1.0f);
    ASSERT_NE(pEmitter, nullptr);
    for (int i = 0; i < 10; ++i)
        Frame(10.0f);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 1);
    pEmitter->SetPaused(true);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 1);
    Frame(0.1f);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 0);
}

// An untimed temporary emitter whose start gave no effect (a type nobody defined, a type whose
// file is not loaded) has nothing to wait for: it ends at once, reported, and holds no running
// place. A full table of them would otherwise refuse every later start.
TEST_F(CParticleEffectsTest, AnUntimedTemporaryEmitterWithoutAnEffectEndsAtOnce)
{
    AddType("EPT_T_SHOWN", {{"TShown.vfx", EffectText(50.0f, 5.0f, 0.0f)}});
    SParticleConfig unloaded;
    unloaded.m_sName = "EPT_T_UNLOADED";
    SParticleVariant variant;
    variant.SetFileName("TNeverLoaded.vfx");
    unloaded.m_Variants.PushBack(variant);
    m_Types.PushBack(unloaded);
    m_pCache->InitSceneTypes();
    const int iEmitters = m_pCache->GetEmitterCount();
    for (const char* szType : {"EPT_T_NOBODY", "EPT_T_UNLOADED"})
    {
        SCOPED_TRACE(szType);
        CReportCapture reports;
        CEntity3D parent;
        for (int i = 0; i < CParticleCache::MAX_STARTED; ++i)
            EXPECT_EQ(m_pCache->CreateTemporaryEmitter(szType, OrvexVector3f(), i % 2 ? &parent : nullptr, -1.0f),
                      nullptr);
        EXPECT_TRUE(reports.Contains("ends at once"));
        EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 0);
        EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 0);
        EXPECT_EQ(m_pCache->GetEmitterCount(), iEmitters);
        EXPECT_EQ(parent.GetChildrenCount(), 0);
    }
    // Later starts find their room; a timed emitter without an effect still lives its time.
    CParticleEmitterCached* pShown = NewEmitter("EPT_T_SHOWN");
    pShown->SetPaused(false);
    EXPECT_NE(EffectOf(pShown), nullptr);
    EXPECT_NE(m_pCache->CreateTemporaryEmitter("EPT_T_SHOWN", OrvexVector3f(), nullptr, -1.0f), nullptr);
    EXPECT_NE(m_pCache->CreateTemporaryEmitter("EPT_T_NOBODY", OrvexVector3f(), nullptr, 0.5f), nullptr);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 2);
    EXPECT_EQ(m_pCache->GetStatistics().m_iRefused, 0);
    Frame(0.5f);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 1) << "the timed one ran out, the shown one burns";
}

TEST_F(CParticleEffectsTest, HaltingFreezesEveryEngineEffectAndTheCacheUntilResumed)
{
    AddType("EPT_T_HALT", {{"THalt.vfx", EffectText(20.0f, 5.0f, 0.0f)}});
    CParticleEmitterCached* pEmitter = NewEmitter("EPT_T_HALT");
    pEmitter->SetPaused(false);
    VisParticleEffect_cl* pEffect = EffectOf(pEmitter);
    // An effect the cache does not own halts too.
    VisParticleEffectFile_cl* pFile =
        VisParticleGroupManager_cl::GlobalManager().LoadFromText("Foreign.vfx", EffectText(20.0f, 5.0f, 0.0f));
    VSmartPtr<VisParticleEffect_cl> spForeign = pFile->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
    Frame(0.5f);
    const int iParticles = pEffect->GetLiveParticleCount();
    const float fAge = m_pCache->GetRecord(pEmitter)->m_fAge;
    m_pCache->SetAllEffectsHalted(true);
    EXPECT_TRUE(pEffect->IsHalted());
    EXPECT_TRUE(spForeign->IsHalted());
    pEmitter->SetIntensity(0.25f); // lost while halted
    Frame(0.5f);
    EXPECT_EQ(pEffect->GetLiveParticleCount(), iParticles);
    EXPECT_EQ(m_pCache->GetRecord(pEmitter)->m_fAge, fAge);
    EXPECT_EQ(m_pCache->GetRecord(pEmitter)->m_fIntensity, 1.0f);
    // An emitter started while everything is halted gets a halted effect.
    CParticleEmitterCached* pLate = NewEmitter("EPT_T_HALT");
    pLate->SetPaused(false);
    ASSERT_NE(EffectOf(pLate), nullptr);
    EXPECT_TRUE(EffectOf(pLate)->IsHalted());
    m_pCache->SetAllEffectsHalted(false);
    EXPECT_FALSE(spForeign->IsHalted());
    Frame(0.5f);
    EXPECT_GT(pEffect->GetLiveParticleCount(), iParticles);
    EXPECT_GT(m_pCache->GetRecord(pEmitter)->m_fAge, fAge);
    spForeign->Dispose();
}

TEST_F(CParticleEffectsTest, TheVariantIsDrawnFromTheRuntimesRandomSequence)
{
    AddType("EPT_T_THREE", {{"TVar0.vfx", EffectText(1.0f, 1.0f, 0.0f)},
                            {"TVar1.vfx", EffectText(1.0f, 1.0f, 0.0f)},
                            {"TVar2.vfx", EffectText(1.0f, 1.0f, 0.0f)}});
    m_pCache->SetCollectionsEnabled(false);
    MsvcSrand(1234);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(MsvcRand() % 3);
    MsvcSrand(1234);
    for (int i = 0; i < 8; ++i)
    {
        CParticleEmitterCached* pEmitter = NewEmitter("EPT_T_THREE");
        pEmitter->SetPaused(false);
        ASSERT_NE(EffectOf(pEmitter), nullptr);
        EXPECT_EQ(EffectOf(pEmitter)->GetSourceEffect()->GetFilename(),
                  std::string(CParticleCache::EFFECT_FOLDER) + "TVar" + std::to_string(expected[i]) + ".vfx")
            << i;
    }
    m_pCache->SetCollectionsEnabled(true);
}

TEST_F(CParticleEffectsTest, ATypeWithoutVariantsIsReportedAndLeftStopped)
{
    CReportCapture reports;
    AddType("EPT_T_EMPTY", {});
    CParticleEmitterCached* pEmitter = NewEmitter("EPT_T_EMPTY");
    pEmitter->SetPaused(false);
    EXPECT_FALSE(m_pCache->GetRecord(pEmitter)->m_bRunning);
    EXPECT_EQ(EffectOf(pEmitter), nullptr);
    EXPECT_TRUE(reports.Contains("has no variant"));
}

// An emitter of a type the data does not name is reported and gets no record: starting,
// tuning and deleting it are reported and change nothing. Unregistering an emitter twice is
// reported the second time.
TEST_F(CParticleEffectsTest, AnEmitterOfAnUnknownTypeIsReportedAndKeptNowhere)
{
    AddType("EPT_T_KNOWN", {{"TKnown.vfx", EffectText(50.0f, 5.0f, 0.0f)}});
    const int iEmitters = m_pCache->GetEmitterCount();
    {
        CReportCapture reports;
        CParticleEmitterCached* pUnknown = NewEmitter("EPT_T_NOBODY");
        EXPECT_TRUE(reports.Contains("Unknown particle type EPT_T_NOBODY"));
        EXPECT_EQ(m_pCache->GetRecord(pUnknown), nullptr);
        EXPECT_EQ(m_pCache->GetEmitterCount(), iEmitters);
        const size_t uReports = reports.Count();
        pUnknown->SetPaused(false);
        pUnknown->SetIntensity(0.5f);
        EXPECT_EQ(reports.Count(), uReports + 2) << "the start and the setter are reported";
        EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 0);
        EXPECT_EQ(m_pCache->GetRecord(pUnknown), nullptr);
        m_Emitters.pop_back();
        EXPECT_EQ(reports.Count(), uReports + 3) << "deleting it unregisters an emitter the cache does not know";
    }
    CParticleEmitterCached* pKnown = NewEmitter("EPT_T_KNOWN");
    pKnown->SetPaused(false);
    ASSERT_EQ(m_pCache->GetRunningEmitterCount(), 1);
    CReportCapture reports;
    m_pCache->UnRegisterEmitter(pKnown);
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 0);
    EXPECT_EQ(m_pCache->GetEmitterCount(), iEmitters);
    m_pCache->UnRegisterEmitter(pKnown);
    EXPECT_TRUE(reports.Contains("is not registered"));
    EXPECT_EQ(reports.Count(), 1u);
}

// A variant whose file is not loaded is reported at the start and the emitter stays stopped,
// holding no running place; once a start finds the file it runs.
TEST_F(CParticleEffectsTest, AnEmitterWhoseEffectFileIsMissingStaysStopped)
{
    SParticleConfig unloaded;
    unloaded.m_sName = "EPT_T_UNLOADED";
    SParticleVariant variant;
    variant.SetFileName("TLoadedLater.vfx");
    unloaded.m_Variants.PushBack(variant);
    m_Types.PushBack(unloaded);
    m_pCache->InitSceneTypes();
    CParticleEmitterCached* pEmitter = NewEmitter("EPT_T_UNLOADED");
    CReportCapture reports;
    pEmitter->SetPaused(false);
    EXPECT_TRUE(reports.Contains("TLoadedLater.vfx"));
    ASSERT_NE(m_pCache->GetRecord(pEmitter), nullptr);
    EXPECT_FALSE(m_pCache->GetRecord(pEmitter)->m_bRunning);
    EXPECT_EQ(m_pCache->GetRecord(pEmitter)->m_iRunningSlot, -1);
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 0);
    m_pCache->Update(2.0f);
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 0);

    VisParticleGroupManager_cl::GlobalManager().LoadFromText(
        (std::string(CParticleCache::EFFECT_FOLDER) + "TLoadedLater.vfx").c_str(), EffectText(50.0f, 5.0f, 0.0f));
    m_pCache->LoadTypeEffectFiles(m_Types[m_Types.GetCount() - 1]);
    m_pCache->StartEmitter(pEmitter);
    EXPECT_TRUE(m_pCache->GetRecord(pEmitter)->m_bRunning);
    EXPECT_NE(EffectOf(pEmitter), nullptr);
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 1);
}

// The emitters placed in a scene file start in the order they were queued, whatever their
// addresses; an emitter deleted while queued leaves the queue.
TEST_F(CParticleEffectsTest, QueuedEmittersStartInTheOrderQueued)
{
    AddType("EPT_T_QUEUED", {{"TQueued.vfx", EffectText(50.0f, 5.0f, 0.0f)}});
    std::vector<CParticleEmitterCached*> queued;
    for (int i = 0; i < 4; ++i)
        queued.push_back(NewEmitter("EPT_T_QUEUED"));
    // Queued from the highest address down: an order by address would start them backwards.
    std::sort(queued.begin(), queued.end(), std::greater<CParticleEmitterCached*>());
    for (CParticleEmitterCached* pEmitter : queued)
        pEmitter->QueueRestart();
    queued.back()->QueueRestart();
    for (CParticleEmitterCached* pEmitter : queued)
        EXPECT_TRUE(m_pCache->IsRestartQueued(pEmitter));
    CParticleEmitterCached* pGone = NewEmitter("EPT_T_QUEUED");
    pGone->QueueRestart();
    m_Emitters.pop_back();
    m_pCache->StartQueuedEmitters();
    ASSERT_EQ(m_pCache->GetRunningEmitterCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_pCache->GetRunningRecord(i)->m_pEmitter, queued[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(m_pCache->GetRunningRecord(i)->m_fAge, CParticleCache::QUEUED_START_AGE) << i;
        EXPECT_FALSE(m_pCache->IsRestartQueued(queued[static_cast<size_t>(i)])) << i;
    }
}

// Quality 0 to 2: the rates halved as a file loads at 0; the technique flags; the near-clip
// displacement cleared at 2 as an effect is made.
TEST_F(CParticleEffectsTest, TheQualityLevelScalesRatesPicksTechniquesAndClearsTheNearClip)
{
    struct SCase
    {
        int m_iQuality;
        float m_fRate;
        const char* m_szFlagsSoft;
        const char* m_szFlagsHard;
        float m_fNearClip;
    };
    for (const SCase& c : {SCase{0, 5.0f, "hwspanning;nonormalmap;smoothanim", "hwspanning;nonormalmap;smoothanim", 3.0f},
                           SCase{1, 10.0f, "hwspanning;nonormalmap;smoothanim;softparticles",
                                 "hwspanning;nonormalmap;smoothanim", 3.0f},
                           SCase{2, 10.0f, "hwspanning;nonormalmap;smoothanim;softparticles",
                                 "hwspanning;nonormalmap;smoothanim;softparticles", 0.0f}})
    {
        SCOPED_TRACE(c.m_iQuality);
        m_pCache->SetQualityLevelOverride(c.m_iQuality);
        const std::string sName = "TQuality" + std::to_string(c.m_iQuality) + ".vfx";
        std::string sText = EffectText(10.0f, 1.0f, 0.0f, "DefaultParticles", true);
        sText.insert(sText.find("end\n"), "nearclip 3\n");
        AddType(("EPT_T_Q" + std::to_string(c.m_iQuality)).c_str(), {{sName, sText}});
        VisParticleEffectFile_cl* pFile = m_pCache->FindEffectFile(CStringHashtableKey(sName.c_str()));
        ASSERT_NE(pFile, nullptr);
        VisParticleDescriptor_t desc = *pFile->GetDescriptor(0);
        EXPECT_EQ(desc.m_Rate[0], c.m_fRate);
        EXPECT_EQ(desc.m_Rate2[0], -1.0f);
        EXPECT_EQ(desc.m_iFadeMode, 2);
        EXPECT_EQ(CParticleCache::ShaderFlagsFor(desc, c.m_iQuality), c.m_szFlagsSoft);
        desc.m_bSoftParticles = false;
        desc.m_sNormalMap = "n.dds";
        std::string sHard = c.m_szFlagsHard;
        sHard.erase(sHard.find(";nonormalmap"), std::strlen(";nonormalmap"));
        EXPECT_EQ(CParticleCache::ShaderFlagsFor(desc, c.m_iQuality), sHard);
        CParticleEmitterCached* pEmitter = NewEmitter(("EPT_T_Q" + std::to_string(c.m_iQuality)).c_str());
        pEmitter->SetPaused(false);
        EXPECT_EQ(pFile->GetDescriptor(0)->m_fNearClipDisplacement, c.m_fNearClip);
    }
}

TEST_F(CParticleEffectsTest, ACustomShaderDescriptorIsMarkedByItsBitsAndLeftAlone)
{
    AddType("EPT_T_CUSTOM", {{"TCustom.vfx", EffectText(10.0f, 1.0f, 0.0f, "customShader")},
                             {"TPlain.vfx", EffectText(10.0f, 1.0f, 0.0f)}});
    m_pCache->SetQualityLevelOverride(2);
    VisParticleEffectFile_cl* pCustom = m_pCache->FindEffectFile(CStringHashtableKey("TCustom.vfx"));
    VisParticleEffectFile_cl* pPlain = m_pCache->FindEffectFile(CStringHashtableKey("TPlain.vfx"));
    m_pCache->SetupEffectFileShaders(pCustom);
    m_pCache->SetupEffectFileShaders(pPlain);
    const VisParticleDescriptor_t& custom = *pCustom->GetDescriptor(0);
    int32_t iBits = 0;
    std::memcpy(&iBits, &custom.m_fNearClipDisplacement, sizeof(iBits));
    EXPECT_EQ(iBits, -1);
    EXPECT_TRUE(std::isnan(custom.m_fNearClipDisplacement));
    EXPECT_TRUE(CParticleCache::IsCustomShader(custom));
    EXPECT_FALSE(CParticleCache::IsCustomShader(*pPlain->GetDescriptor(0)));
    EXPECT_EQ(custom.m_spShaderEffect.GetPtr(), nullptr);
    m_pCache->SetupSceneEffects();
    EXPECT_EQ(custom.m_iFadeMode, 2); // from the load
    EXPECT_NE(pPlain->GetDescriptor(0)->m_fFadeEnd, 0.0f);
    EXPECT_EQ(custom.m_fFadeEnd, 0.0f);
    // The effect's groups: the plain one gets a technique, the custom one none; at quality 2
    // the custom mark survives.
    VSmartPtr<VisParticleEffect_cl> spEffect = pCustom->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
    m_pCache->ApplyQualityToEffect(spEffect);
    m_pCache->BuildShaderFlags(spEffect, true);
    EXPECT_EQ(spEffect->GetParticleGroup(0)->GetTechnique(), nullptr);
    EXPECT_TRUE(spEffect->GetParticleGroup(0)->GetInterpolation());
    EXPECT_TRUE(CParticleCache::IsCustomShader(custom));
    spEffect->Dispose();
}

TEST_F(CParticleEffectsTest, FullTablesRefuseMoreWithAReport)
{
    CReportCapture reports;
    AddType("EPT_T_MANY", {{"TMany.vfx", EffectText(0.0f, 1.0f, 0.0f)}});
    const int iStopped = m_pCache->GetEmitterCount() - m_pCache->GetRunningEmitterCount();
    for (int i = iStopped; i < CParticleCache::MAX_STOPPED; ++i)
        NewEmitter("EPT_T_MANY");
    CParticleEmitterCached* pRefused = NewEmitter("EPT_T_MANY");
    EXPECT_EQ(m_pCache->GetRecord(pRefused), nullptr);
    // Running: the started table holds at most MAX_STARTED.
    for (int i = m_pCache->GetRunningEmitterCount(); i < CParticleCache::MAX_STARTED; ++i)
        m_Emitters[static_cast<size_t>(i)]->SetPaused(false);
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), CParticleCache::MAX_STARTED);
    CParticleEmitterCached* pLate = m_Emitters[CParticleCache::MAX_STARTED + 1].get();
    pLate->SetPaused(false);
    EXPECT_FALSE(m_pCache->GetRecord(pLate)->m_bRunning);
    EXPECT_EQ(m_pCache->GetStatistics().m_iRefused, 2);
    EXPECT_TRUE(reports.Contains("No room for the emitter"));
    // Types: the scene holds at most MAX_TYPES.
    SParticleConfig type;
    while (m_Types.GetCount() <= CParticleCache::MAX_TYPES)
    {
        type.m_sName = ("EPT_T_FILL" + std::to_string(m_Types.GetCount())).c_str();
        m_Types.PushBack(type);
    }
    m_pCache->InitSceneTypes();
    EXPECT_EQ(m_pCache->GetSceneTypeCount(), CParticleCache::MAX_TYPES);
    EXPECT_TRUE(reports.Contains("No room for the type"));
}

TEST_F(CParticleEffectsTest, AFullFileTableRefusesMoreFilesWithAReport)
{
    CReportCapture reports;
    SParticleConfig type;
    type.m_sName = "EPT_T_FILES";
    const std::string sText = EffectText(1.0f, 1.0f, 0.0f);
    for (int i = m_pCache->GetEffectFileCount(); i <= CParticleCache::MAX_EFFECT_FILES; ++i)
    {
        SParticleVariant variant;
        variant.SetFileName(("TFile" + std::to_string(i) + ".vfx").c_str());
        type.m_Variants.PushBack(variant);
        VisParticleGroupManager_cl::GlobalManager().LoadFromText(
            (std::string(CParticleCache::EFFECT_FOLDER) + variant.m_sFileName.AsChar()).c_str(), sText);
    }
    m_pCache->LoadTypeEffectFiles(type);
    EXPECT_EQ(m_pCache->GetEffectFileCount(), CParticleCache::MAX_EFFECT_FILES);
    EXPECT_TRUE(reports.Contains("No room for the effect file"));
    // Let go: later loads find their files again.
    m_pCache->ReleaseEffectFiles();
    EXPECT_EQ(m_pCache->GetEffectFileCount(), 0);
    VisParticleGroupManager_cl::GlobalManager().PurgeFiles(false);
}

// Run under AddressSanitizer: the idle effect outlives its emitter and leaves with the collection.
TEST_F(CParticleEffectsTest, AnEmitterDeletedWhileItsEffectIdlesLeavesNothingBehind)
{
    AddType("EPT_T_GONE", {{"TGone.vfx", EffectText(50.0f, 5.0f, 0.0f)}});
    const int iEffects = VisParticleGroupManager_cl::GlobalManager().GetEffectCount();
    auto pEmitter = std::make_unique<CParticleEmitterCached>("EPT_T_GONE");
    pEmitter->SetPaused(false);
    Frame(0.2f);
    pEmitter->SetPaused(true);
    pEmitter.reset();
    EXPECT_EQ(m_pCache->GetCollection().GetIdleCount(CStringHashtableKey("EPT_T_GONE")), 1);
    Frame(0.2f);
    Frame(10.0f); // its particles die; the collection disposes of it
    EXPECT_EQ(m_pCache->GetCollection().GetIdleCount(CStringHashtableKey("EPT_T_GONE")), 0);
    EXPECT_EQ(VisParticleGroupManager_cl::GlobalManager().GetEffectCount(), iEffects);
}

TEST_F(CParticleEffectsTest, ClearAllEmittersGivesTheRunningEffectsBack)
{
    AddType("EPT_T_CLEAR", {{"TClear.vfx", EffectText(50.0f, 5.0f, 0.0f)}});
    CParticleEmitterCached* pEmitter = NewEmitter("EPT_T_CLEAR");
    pEmitter->SetPaused(false);
    m_pCache->CreateTemporaryEmitter("EPT_T_CLEAR", OrvexVector3f(), nullptr, -1.0f);
    m_pCache->ClearAllEmitters();
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 0);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 0);
    EXPECT_EQ(EffectOf(pEmitter), nullptr);
    EXPECT_EQ(m_pCache->GetCollection().GetIdleCount(CStringHashtableKey("EPT_T_CLEAR")), 2);
    m_pCache->ClearCollections();
    EXPECT_EQ(m_pCache->GetCollection().GetTypeCount(), 0);
}
TEST_F(CParticleEffectsTest, TheProfilerSharesAFilesEntryNamesItsFileInEnglishAndCountsUnseenFrames)
{
    const char* szTz = std::getenv("TZ");
    const std::string sOldTz = szTz ? szTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    AddType("EPT_T_PROF_A", {{"TProf.vfx", EffectText(10.0f, 1.0f, 0.0f)}});
    AddType("EPT_T_PROF_B", {{"TProf.vfx", EffectText(10.0f, 1.0f, 0.0f)}});
    CParticleProfiler profiler(*m_pCache, "Mission01", 1797083432); // Sat Dec 12 13:50:32 2026
    EXPECT_EQ(profiler.GetFileName(), "PPMission01SatDec121350.tab");
    CParticleEmitterCached* pA = NewEmitter("EPT_T_PROF_A");
    CParticleEmitterCached* pB = NewEmitter("EPT_T_PROF_B");
    pA->SetPaused(false);
    pB->SetPaused(false);
    profiler.RecordEvent(CParticleProfiler::EVENT_START | CParticleProfiler::EVENT_INSTANCE, pA);
    profiler.RecordEvent(CParticleProfiler::EVENT_START | CParticleProfiler::EVENT_INSTANCE, pB);
    Frame(0.5f); // no view looked: the groups were never seen
    profiler.Update(0.5f);
    profiler.RecordEvent(CParticleProfiler::EVENT_STOP | CParticleProfiler::EVENT_LIFETIME, pA);
    ASSERT_EQ(profiler.GetEntryCount(), 1);
    const CParticleProfiler::SEntry* pEntry = profiler.FindEntry(
        (std::string(CParticleCache::EFFECT_FOLDER) + "TProf.vfx").c_str());
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->m_sVNEffect, "EPT_T_PROF_A");
    EXPECT_EQ(pEntry->m_iStartCount, 2);
    EXPECT_EQ(pEntry->m_iInstancesCount, 2);
    EXPECT_EQ(pEntry->m_iStopCount, 1);
    EXPECT_EQ(pEntry->m_iVisibleFrames, 0);
    EXPECT_EQ(pEntry->m_iInvisibleFrames, 2);
    const std::string sTable = profiler.Format();
    EXPECT_EQ(sTable.rfind("Scene\tStartTime\tDuarationTime\nMission01\tSat Dec 12 13:50:32 2026\t0.500000\n\n\n", 0), 0u)
        << sTable;
    EXPECT_NE(sTable.find("\t2\t\t36\t"), std::string::npos) << sTable; // 2 instances of 18 particles
    EXPECT_NE(sTable.find("\t0.000000\t0.000000\t\n"), std::string::npos) << sTable; // never seen
    if (sOldTz.empty())
        unsetenv("TZ");
    else
        setenv("TZ", sOldTz.c_str(), 1);
    tzset();
}

// The debugging aid: each group's box in the one colour, lines 1 wide, and "[i] <file>" at its
// centre, the file's name without its leading separator.
TEST_F(CParticleEffectsTest, DebugDrawingShowsEachGroupsBoxAndItsIndexAndFileAtItsCentre)
{
    const std::string sTwoGroups = "VFX1\ngroup a\nrate 10 10\nlifetime 1\nend\ngroup b\nrate 10 10\nlifetime 3\nend\n";
    struct SCase
    {
        const char* m_szFile;
        const char* m_szShown;
    };
    for (const SCase& c : {SCase{"\\FX\\TDebug.vfx", "FX\\TDebug.vfx"}, SCase{"/FX/TDebug2.vfx", "FX/TDebug2.vfx"},
                           SCase{"FX\\TDebug3.vfx", "FX\\TDebug3.vfx"}})
    {
        SCOPED_TRACE(c.m_szFile);
        VisParticleEffectFile_cl* pFile = VisParticleGroupManager_cl::GlobalManager().LoadFromText(c.m_szFile, sTwoGroups);
        ASSERT_NE(pFile, nullptr);
        VSmartPtr<VisParticleEffect_cl> spEffect =
            pFile->CreateParticleEffectInstance(VisVector_cl(10.0f, 20.0f, 30.0f), VisVector_cl());
        spEffect->Tick(0.1f); // lifetime 1 and 3: boxes of 1 and 3 on each side
        VisionTestAccess::ClearFrameRecord();
        m_pCache->DebugDrawEffect(spEffect);
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        ASSERT_EQ(frame.m_DebugBoxes.size(), 2u);
        ASSERT_EQ(frame.m_DebugTexts.size(), 2u);
        for (int i = 0; i < 2; ++i)
        {
            const float e = i == 0 ? 1.0f : 3.0f;
            const VisRecordedDebugBox_t& box = frame.m_DebugBoxes[static_cast<size_t>(i)];
            EXPECT_EQ(box.m_vMin, VisVector_cl(10.0f - e, 20.0f - e, 30.0f - e));
            EXPECT_EQ(box.m_vMax, VisVector_cl(10.0f + e, 20.0f + e, 30.0f + e));
            EXPECT_EQ(box.m_uColour, CParticleCache::DEBUG_BOX_COLOUR);
            EXPECT_EQ(box.m_fLineWidth, 1.0f);
            const VisRecordedDebugText_t& text = frame.m_DebugTexts[static_cast<size_t>(i)];
            EXPECT_EQ(text.m_sText, "[" + std::to_string(i) + "] " + c.m_szShown);
            EXPECT_EQ(text.m_vPosition, VisVector_cl(10.0f, 20.0f, 30.0f));
        }
        spEffect->Dispose();
    }
    VisionTestAccess::ClearFrameRecord();
    m_pCache->DebugDrawEffect(nullptr);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Calls.empty());
    VisParticleGroupManager_cl::GlobalManager().PurgeFiles(false);
}

// The particle shaders take the fog of the atmospheric scattering on renderer node 0, worked
// out for its view's far plane, in the passes that declare it; without the component the fog
// constants are left alone.
TEST_F(CParticleEffectsTest, TheParticleShadersTakeTheFogOfTheScatteringOnRendererNodeZero)
{
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
    AddType("EPT_T_FOG", {{"TFog.vfx", EffectText(10.0f, 1.0f, 0.0f)}});
    VisParticleEffectFile_cl* pFile = m_pCache->FindEffectFile(CStringHashtableKey("TFog.vfx"));
    ASSERT_NE(pFile, nullptr);
    static const char* const FOG[3] = {"g_vFogParams", "g_vFogParams2", "g_vFogParams3"};
    // No scattering: no fog written.
    m_pCache->SetupSceneEffects();
    EXPECT_FALSE(m_pCache->HasSceneFog());
    VCompiledEffect* pEffect = pFile->GetDescriptor(0)->m_spShaderEffect;
    ASSERT_NE(pEffect, nullptr);
    ASSERT_GT(pEffect->GetTechniqueCount(), 1);
    float afValue[4] = {};
    for (int t = 0; t < pEffect->GetTechniqueCount(); ++t)
        for (const char* szFog : FOG)
            EXPECT_FALSE(pEffect->GetTechnique(t)->GetShader(0)->GetPixelConstant(szFog, afValue)) << szFog;

    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View", 0.0f);
    spContext->SetClipPlanes(1.0f, 6000.0f);
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(spContext);
    auto* pScattering = new CPostProcessScattering;
    for (const auto& value : {std::make_pair("m_fFogNearHeight", "10"), std::make_pair("m_fFogRangeNear", "4000"),
                              std::make_pair("m_fFogDistance", "0.5"), std::make_pair("m_fFogDensityDistance", "0.75"),
                              std::make_pair("m_fFogDensityHeight", "2"), std::make_pair("m_fFogCameraInfluence", "0.25"),
                              std::make_pair("m_fFogColorCurveShape", "1.5"), std::make_pair("m_fFogGlowSize", "2"),
                              std::make_pair("m_fFogDistanceHeight", "500"), std::make_pair("m_fFogDistanceCurveShape", "3"),
                              std::make_pair("m_fFogRangeFar", "6000"), std::make_pair("m_fFogRangeCurve", "1.25")})
        ASSERT_TRUE(pScattering->SetVariable(value.first, value.second)) << value.first;
    spNode->AddPostProcessor(pScattering);
    Vision::Renderer.SetRendererNode(0, spNode);
    m_pCache->SetupSceneEffects();
    EXPECT_TRUE(m_pCache->HasSceneFog());
    // Fog 1: near height, range near, distance x far, density; fog 2: density height, camera
    // influence, colour shape, glow x far; fog 3: far height, its shape, range far, its shape.
    const std::vector<float> EXPECTED[3] = {
        {10.0f, 4000.0f, 3000.0f, 0.75f}, {2.0f, 0.25f, 1.5f, 12000.0f}, {500.0f, 3.0f, 6000.0f, 1.25f}};
    for (int t = 0; t < pEffect->GetTechniqueCount(); ++t)
        for (int f = 0; f < 3; ++f)
        {
            ASSERT_TRUE(pEffect->GetTechnique(t)->GetShader(0)->GetPixelConstant(FOG[f], afValue)) << t << FOG[f];
            EXPECT_EQ(std::vector<float>(afValue, afValue + 4), EXPECTED[f]) << t << " " << FOG[f];
            const VisVector4_t& v = pScattering->GetFogParams(f);
            EXPECT_EQ(std::vector<float>(afValue, afValue + 4), (std::vector<float>{v.x, v.y, v.z, v.w}));
        }
    // A farther view: the fog is worked out again when the shaders are set up again.
    spNode->GetReferenceContext()->SetClipPlanes(1.0f, 3000.0f);
    m_pCache->SetupEffectFileShaders(pFile);
    ASSERT_TRUE(pEffect->GetTechnique(0)->GetShader(0)->GetPixelConstant(FOG[0], afValue));
    EXPECT_EQ(afValue[2], 1500.0f);
    Vision::Renderer.SetRendererNode(0, nullptr);
    Vision::File.RemoveDataDirectory(SKARROW_SOURCE_DIR "/Data");
}

// Preloading loads every type's files once; the textures the engine loads meanwhile (those of
// the effect files) are marked as the effects' own, textures loaded before or after are not, and
// the cache hears no texture loads outside it.
TEST_F(CParticleEffectsTest, PreloadingMarksTheTexturesItLoadsAndHappensOnce)
{
    TestSupport::CTemporaryFolder data("particles");
    const std::vector<uint8_t> vTexture = SampleModels::MakeTexture(8, 8, 0xFF808080u, false);
    for (const char* szTexture : {"TPre.dds", "TPreNormal.dds", "TBefore.dds", "TAfter.dds"})
        data.Write(std::string("VorennaProject/FX/Particles/") + szTexture, vTexture);
    data.WriteText("VorennaProject/FX/Particles/TPre.vfx",
                   "VFX1\ngroup g\ntexture TPre.dds 8 8\nnormalmap TPreNormal.dds\nend\n");
    data.WriteText("VorennaProject/FX/Particles/TAfter.vfx", "VFX1\ngroup g\ntexture TAfter.dds 8 8\nend\n");
    ASSERT_TRUE(Vision::File.AddDataDirectory(data.String().c_str()));
    VSmartPtr<VTextureObject> spBefore = Vision::TextureManager.Load2DTexture("VorennaProject/FX/Particles/TBefore.dds");
    ASSERT_NE(spBefore, nullptr);
    const auto MakeType = [](const char* szName, const char* szFile) {
        SParticleConfig type;
        type.m_sName = szName;
        SParticleVariant variant;
        variant.SetFileName(szFile);
        type.m_Variants.PushBack(variant);
        return type;
    };
    m_Types.PushBack(MakeType("EPT_T_PRELOAD", "TPre.vfx"));
    VisCallback_cl& textures = Vision::TextureManager.GetManager().OnResourceChanged;
    const int iListening = textures.GetCallbackCount();
    ASSERT_FALSE(m_pCache->HasPreloadedEffects()) << "the first preload of the process";
    const int iMarked = m_pCache->GetPreloadedTextureCount();
    m_pCache->PreloadEffects();
    EXPECT_EQ(m_pCache->GetPreloadedTextureCount(), iMarked + 2);
    EXPECT_TRUE(m_pCache->HasPreloadedEffects());
    EXPECT_EQ(textures.GetCallbackCount(), iListening);
    VisParticleEffectFile_cl* pFile = m_pCache->FindEffectFile(CStringHashtableKey("TPre.vfx"));
    ASSERT_NE(pFile, nullptr);
    EXPECT_NE(pFile->GetResourceFlags() & CParticleCache::KEPT_FILE_FLAG, 0u);
    ASSERT_EQ(pFile->GetTextureCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(pFile->GetTexture(i)->GetResourceFlags() & CParticleCache::PRELOADED_TEXTURE_FLAG, 0u) << i;
    EXPECT_EQ(spBefore->GetResourceFlags() & CParticleCache::PRELOADED_TEXTURE_FLAG, 0u);

    // Afterwards: a second preload loads nothing, and files loaded later keep their textures
    // unmarked.
    m_Types.PushBack(MakeType("EPT_T_LATER", "TAfter.vfx"));
    m_pCache->PreloadEffects();
    EXPECT_EQ(m_pCache->FindEffectFile(CStringHashtableKey("TAfter.vfx")), nullptr);
    EXPECT_EQ(textures.GetCallbackCount(), iListening);
    m_pCache->LoadTypeEffectFiles(m_Types[m_Types.GetCount() - 1]);
    VisParticleEffectFile_cl* pLater = m_pCache->FindEffectFile(CStringHashtableKey("TAfter.vfx"));
    ASSERT_NE(pLater, nullptr);
    ASSERT_EQ(pLater->GetTextureCount(), 1);
    EXPECT_EQ(pLater->GetTexture(0)->GetResourceFlags() & CParticleCache::PRELOADED_TEXTURE_FLAG, 0u);
    m_pCache->ReleaseEffectFiles();
    VisParticleGroupManager_cl::GlobalManager().PurgeFiles(false);
    Vision::File.RemoveDataDirectory(data.String().c_str());
}
} // namespace
