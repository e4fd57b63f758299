// The particle cache's per-frame step for running emitters: ages, the intensity by the distance
// to the nearest camera (each emitter every 15th frame, spread by its place in the running
// list), effects following moved emitters and turning with those whose type keeps its
// direction, the wind of the emitter plus the terrain's wind times the variant's share, and
// nothing at all while halted or for a step of 0.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The tests using this step check positions and frame counts, not ages, so its exact length does
// not matter to them as long as it is above 0.
constexpr float PARTICLE_UPDATE_FRAME = 1.0f / 30.0f; // s

// The type's files loaded for the cache, each a group emitting without end, so that no effect
// ends by itself.
void LoadParticleTestFile(const SParticleConfig& type)
{
    // The text is registered with the engine under the folder plus the variant's name, so no file
    // has to exist on disk. A duration of 0 means emission without end.
    for (int i = 0; i < type.m_Variants.GetCount(); ++i)
        VisParticleGroupManager_cl::GlobalManager().LoadFromText(
            (std::string(CParticleCache::EFFECT_FOLDER) + type.m_Variants[i].m_sFileName.AsChar()).c_str(),
            "VFX1\ngroup g\ntexture t.dds 8 8\nshader DefaultParticles\nrate 10 10\nrate2 -1 0\nlifetime 1\n"
            "duration 0\nend\n");
    // This follows the loop because the cache takes up files the engine already holds under these
    // names.
    CParticleCache::GetInstance()->LoadTypeEffectFiles(type);
}

// The cache as the mission leaves it, with two particle types of the game data for the test:
// one keeping its direction with a wind share of 0.5, one with a share of 0.25.
class CParticleCacheUpdateTest : public ::testing::Test
{
protected:
    // The cache and the game data are singletons that outlive a test, so whatever is changed here
    // or in a test body has to be undone by the destructor.
    CParticleCacheUpdateTest() : m_pCache(CParticleCache::GetInstance())
    {
        // Loading an effect asks the cache for the configured quality, which reads Config.xml.
        UseTestWorkingFolder();
        ParticlesVector& types = CGlobalData::GetInstance()->m_gameData.GetParticles();
        // Taken before the two types are appended, so that the destructor can cut the list back to
        // this length.
        m_iTypes = types.GetCount();
        types.PushBack(MakeType(KEPT_TYPE, true, 0.5f));
        types.PushBack(MakeType(LOOSE_TYPE, false, 0.25f));
        // Loading the files of the last type is enough: MakeType gives both types the same variant
        // file name.
        LoadParticleTestFile(types[types.GetCount() - 1]);
        m_pCache->SetGlobalWind(OrvexVector3f());
    }
    // Puts the shared singletons back for the next test, whichever state the body ended in,
    // including a halt or a global wind left set by a failed assertion.
    ~CParticleCacheUpdateTest() override
    {
        // Deleting an emitter unregisters it from the cache, so the emitters go first, while their
        // records and types still exist.
        m_Emitters.clear();
        m_pCache->ClearAllEmitters();
        m_pCache->ClearCollections();
        m_pCache->SetAllEffectsHalted(false);
        m_pCache->SetGlobalWind(OrvexVector3f());
        m_pCache->SetGlobalIntensity(1.0f);
        ParticlesVector& types = CGlobalData::GetInstance()->m_gameData.GetParticles();
        // The test types were appended at the end, so removing from the back leaves the game
        // data's own entries and their indices untouched.
        while (types.GetCount() > m_iTypes)
            types.RemoveAt(types.GetCount() - 1);
        VisParticleGroupManager_cl::GlobalManager().PurgeEffects(false);
    }

    // The two types built with this differ in name, direction flag and wind share alone. The
    // shared file name lets one load serve both.
    static SParticleConfig MakeType(const char* szName, bool bKeepDirection, float fWindMult)
    {
        SParticleConfig type;
        type.m_sName = szName;
        type.m_bKeepDirection = bKeepDirection;
        type.m_fSimulationDistance = 1000.0f;
        SParticleVariant variant;
        variant.SetFileName("Test.xml");
        variant.m_fWindMult = fWindMult;
        type.m_Variants.PushBack(variant);
        return type;
    }
    // A running emitter of the type at the position.
    CParticleEmitterCached* Start(const char* szType, const OrvexVector3f& vPosition = OrvexVector3f())
    {
        // Stored before use so that the fixture owns it. The returned pointer is borrowed and dies
        // with the entry in m_Emitters.
        m_Emitters.push_back(std::make_unique<CParticleEmitterCached>(szType));
        CParticleEmitterCached* pEmitter = m_Emitters.back().get();
        // The position has to be set before the start, because the effect is placed where the
        // emitter stands when it begins. Set afterwards, it would reach the effect at the next
        // update.
        pEmitter->SetGlobalPosition(vPosition);
        pEmitter->SetPaused(false);
        return pEmitter;
    }
    // Looks the record up for an assertion. A missing record is noted as a failure and replaced by
    // a default one, so the test goes on to its cleanup instead of dereferencing null.
    const CParticleCache::SEmitterRecord& Record(const CParticleEmitterCached* pEmitter) const
    {
        const CParticleCache::SEmitterRecord* pRecord = m_pCache->GetRecord(pEmitter);
        EXPECT_NE(pRecord, nullptr);
        static const CParticleCache::SEmitterRecord s_None;
        return pRecord ? *pRecord : s_None;
    }

    static constexpr const char* KEPT_TYPE = "EPT_TEST_KEPT";
    static constexpr const char* LOOSE_TYPE = "EPT_TEST_LOOSE";
    // Borrowed singleton, shared with the other tests of the process.
    CParticleCache* m_pCache;
    // Length of the game data's type list before the fixture added its own.
    int m_iTypes = 0;
    // Held through pointers because the cache finds a record by the emitter's address: growth of
    // the vector moves the pointers, not the emitters.
    std::vector<std::unique_ptr<CParticleEmitterCached>> m_Emitters;
};
} // namespace

// Compares floats exactly, which works because the steps, shares and winds are all binary
// fractions: 0.25 + 0.25 is exactly 0.5.
TEST_F(CParticleCacheUpdateTest, EveryRunningEmitterAgesAndTakesItsWindPlusTheTerrainsWindTimesItsShare)
{
    CParticleEmitterCached* pKept = Start(KEPT_TYPE);
    CParticleEmitterCached* pLoose = Start(LOOSE_TYPE);
    CParticleEmitterCached* pStopped = Start(LOOSE_TYPE);
    // Stopped before the first update, so its age and wind must stay at zero while the other two
    // advance.
    pStopped->SetPaused(true);
    pKept->SetWind(OrvexVector3f(1.0f, 0.0f, 0.0f));
    m_pCache->SetGlobalWind(OrvexVector3f(0.0f, 4.0f, 0.0f));
    m_pCache->Update(0.25f);
    m_pCache->Update(0.25f);
    struct SCase
    {
        const CParticleEmitterCached* m_pEmitter;
        float m_fAge;
        OrvexVector3f m_vWind;
    };
    // The terrain's wind is 4 along y. The kept type adds 4 x 0.5 = 2 to its emitter's own (1, 0,
    // 0), giving (1, 2, 0); the loose one has no own wind and gets 4 x 0.25 = 1.
    for (const SCase& c : {SCase{pKept, 0.5f, OrvexVector3f(1.0f, 2.0f, 0.0f)},
                           SCase{pLoose, 0.5f, OrvexVector3f(0.0f, 1.0f, 0.0f)},
                           SCase{pStopped, 0.0f, OrvexVector3f()}})
    {
        SCOPED_TRACE(c.m_pEmitter->GetType().AsChar());
        EXPECT_EQ(Record(c.m_pEmitter).m_fAge, c.m_fAge);
        EXPECT_EQ(Record(c.m_pEmitter).m_vEffectWind.x, c.m_vWind.x);
        EXPECT_EQ(Record(c.m_pEmitter).m_vEffectWind.y, c.m_vWind.y);
        // The fourth component is expected to be 1 for the stopped emitter as well, so it does not
        // depend on an update having run.
        EXPECT_EQ(Record(c.m_pEmitter).m_vEffectWind.w, 1.0f);
    }
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 2);
}

TEST_F(CParticleCacheUpdateTest, EffectsFollowMovedEmittersAndTurnWithThemOnlyWhenTheirTypeKeepsItsDirection)
{
    CParticleEmitterCached* pKept = Start(KEPT_TYPE, OrvexVector3f(1.0f, 2.0f, 3.0f));
    CParticleEmitterCached* pLoose = Start(LOOSE_TYPE, OrvexVector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Record(pKept).m_vEffectPosition.z, 3.0f) << "the effect starts where its emitter is";
    // A quarter turn about z. Element (0, 1) is -1 here and 0 in an unturned matrix, so that one
    // element tells below whether the effect has turned.
    const OrvexMatrix3x3 mTurned(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    for (CParticleEmitterCached* pEmitter : {pKept, pLoose})
    {
        pEmitter->SetGlobalPosition(OrvexVector3f(10.0f, 20.0f, 30.0f));
        pEmitter->SetGlobalOrientation(mTurned);
        // The setters change the emitter alone; its effect keeps the old place until the cache's
        // update carries the transform over.
        EXPECT_EQ(Record(pEmitter).m_vEffectPosition.x, 1.0f) << "until the next update";
    }
    m_pCache->Update(PARTICLE_UPDATE_FRAME);
    for (CParticleEmitterCached* pEmitter : {pKept, pLoose})
    {
        EXPECT_EQ(Record(pEmitter).m_vEffectPosition.y, 20.0f);
        // The update clears the change mark for both types, even where the new orientation was not
        // passed on to the effect.
        EXPECT_FALSE(pEmitter->HasTransformChanged());
    }
    EXPECT_EQ(Record(pKept).m_mEffectRotation(0, 1), -1.0f);
    EXPECT_EQ(Record(pLoose).m_mEffectRotation(0, 1), 0.0f);
}

TEST_F(CParticleCacheUpdateTest, NothingChangesWhileHaltedOrForAStepOfZero)
{
    CParticleEmitterCached* pEmitter = Start(LOOSE_TYPE);
    // Its lifetime of 0.1 s is far shorter than the halted step of 1 s below, so it would vanish
    // if temporary emitters still aged during a halt.
    m_pCache->CreateTemporaryEmitter(LOOSE_TYPE, OrvexVector3f(), nullptr, 0.1f);
    const int iTemporaries = m_pCache->GetTemporaryEmitterCount();
    const int iFrame = m_pCache->GetFrameCounter();
    m_pCache->SetGlobalWind(OrvexVector3f(8.0f, 0.0f, 0.0f));
    // First a halted cache with a step of 1 s, then a running cache with a step of 0: either
    // condition alone must stop the update before the frame counter moves.
    for (bool bHalted : {true, false})
    {
        SCOPED_TRACE(bHalted);
        m_pCache->SetAllEffectsHalted(bHalted);
        m_pCache->Update(bHalted ? 1.0f : 0.0f);
        EXPECT_EQ(m_pCache->GetFrameCounter(), iFrame);
        EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), iTemporaries);
        EXPECT_EQ(Record(pEmitter).m_fAge, 0.0f);
        EXPECT_EQ(Record(pEmitter).m_vEffectWind.x, 0.0f);
    }
    // Checks the setter rather than the update: the value is dropped, not kept for later, so the
    // intensity stays at its initial 1.
    m_pCache->SetAllEffectsHalted(true);
    pEmitter->SetIntensity(0.3f);
    EXPECT_EQ(Record(pEmitter).m_fIntensity, 1.0f) << "an intensity given while halted is lost";
    m_pCache->SetAllEffectsHalted(false);
    // The first effective step. The wind of 8 set earlier arrives as 8 x 0.25 = 2, and 0.5 s is
    // more than the temporary emitter's 0.1 s, so it ends here.
    m_pCache->Update(0.5f);
    EXPECT_EQ(Record(pEmitter).m_vEffectWind.x, 2.0f);
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), iTemporaries - 1);
    m_pCache->DeleteTemporaryEmitters();
}

TEST_F(CParticleCacheUpdateTest, EachEmitterHasItsIntensityReEvaluatedOnceEveryFifteenFramesInItsOwnFrame)
{
    // The order of the starts gives them neighbouring places in the running list, on which the
    // expected distance of one frame rests.
    CParticleEmitterCached* apEmitters[2] = {Start(LOOSE_TYPE), Start(LOOSE_TYPE)};
    // -1 means no change seen yet; it also keeps a later frame from overwriting the first one
    // found.
    int aiFrameOfChange[2] = {-1, -1};
    for (CParticleEmitterCached* pEmitter : apEmitters)
        pEmitter->SetIntensity(0.5f);
    // One whole period, so each of the two has its turn exactly once, wherever the frame counter
    // stood at the start.
    for (int iFrame = 0; iFrame < CParticleCache::INTENSITY_PERIOD; ++iFrame)
    {
        m_pCache->Update(PARTICLE_UPDATE_FRAME);
        for (int i = 0; i < 2; ++i)
            if (aiFrameOfChange[i] < 0 && Record(apEmitters[i]).m_fEffectIntensity != 1.0f)
                aiFrameOfChange[i] = iFrame;
    }
    // Both must have changed before the frames are compared, as a leftover -1 would distort the
    // difference. The period is added there to keep the dividend from going negative: with changes
    // in frames 0 and 14 the result is (0 - 14 + 15) % 15 = 1.
    ASSERT_GE(aiFrameOfChange[0], 0);
    ASSERT_GE(aiFrameOfChange[1], 0);
    // The second in the running list comes one frame before the first (counter + index).
    EXPECT_EQ((aiFrameOfChange[0] - aiFrameOfChange[1] + CParticleCache::INTENSITY_PERIOD) % CParticleCache::INTENSITY_PERIOD, 1);
    // Without a camera the distance factor is the minimum.
    EXPECT_FLOAT_EQ(Record(apEmitters[0]).m_fEffectIntensity, 0.5f * 0.2f);
}

// Each running record knows its place in the running list: a stop (by the emitter, with its
// particles, or by its deletion) takes it out there and the last record moves into the place;
// every other record keeps its own.
TEST_F(CParticleCacheUpdateTest, AStoppedEmitterLeavesItsPlaceInTheRunningListToTheLast)
{
    // The ways an emitter leaves the running list, and START to bring it back at the end.
    enum EStop
    {
        STOP,
        STOP_WITH_PARTICLES,
        REMOVE,
        START,
    };
    struct SStep
    {
        int m_iEmitter; // of five, all running at first
        EStop m_eHow;
    };
    // In the first run the list goes from 0 1 2 3 4 to 4 1 2 3, then 4 1 2 3 0, 4 1 0 3, 3 1 0 and
    // finally 3 0. The second begins by stopping the last place, where nothing has to move. The
    // third stops emitter 2 twice in a row and ends with an empty list. No step may name an
    // emitter after its REMOVE, since its pointer is null by then.
    const std::vector<SStep> aRuns[] = {
        {{0, STOP}, {0, START}, {2, STOP_WITH_PARTICLES}, {4, STOP}, {1, REMOVE}},
        {{4, STOP}, {3, STOP}, {4, START}, {0, REMOVE}, {2, STOP}, {4, STOP}},
        {{2, STOP}, {2, STOP}, {3, REMOVE}, {2, START}, {0, STOP}, {1, STOP}, {4, STOP}, {2, STOP}},
    };
    for (const std::vector<SStep>& steps : aRuns)
    {
        // Deletes the emitters left by the previous run; the count of 0 after it shows that
        // deletion frees the running places.
        m_Emitters.clear();
        ASSERT_EQ(m_pCache->GetRunningEmitterCount(), 0);
        // A plain model of the list, changed by the same rule as the cache and compared with it
        // after each step.
        std::vector<CParticleEmitterCached*> vRunning; // the list as it should stand
        CParticleEmitterCached* apEmitters[5];
        for (CParticleEmitterCached*& pEmitter : apEmitters)
        {
            pEmitter = Start(LOOSE_TYPE);
            vRunning.push_back(pEmitter);
        }
        for (const SStep& step : steps)
        {
            CParticleEmitterCached* pEmitter = apEmitters[step.m_iEmitter];
            // Looked up before the step is carried out, so the model is already updated when
            // REMOVE destroys the emitter.
            const auto it = std::find(vRunning.begin(), vRunning.end(), pEmitter);
            if (step.m_eHow == START)
            {
                pEmitter->SetPaused(false);
                if (it == vRunning.end())
                    vRunning.push_back(pEmitter);
            }
            else
            {
                // Stopping an emitter that is not running must leave the list as it is, as with
                // the second stop of emitter 2 in the third run.
                if (it != vRunning.end())
                {
                    *it = vRunning.back();
                    // If the emitter was itself the last, the copy above changed nothing and this
                    // alone removes it.
                    vRunning.pop_back();
                }
                if (step.m_eHow == STOP)
                    pEmitter->SetPaused(true);
                else if (step.m_eHow == STOP_WITH_PARTICLES)
                    m_pCache->StopEmitterWithParticles(pEmitter);
                else
                {
                    // Erasing the owning pointer runs the emitter's destructor, which is the third
                    // way out of the list.
                    m_Emitters.erase(std::find_if(m_Emitters.begin(), m_Emitters.end(),
                                                  [&](const std::unique_ptr<CParticleEmitterCached>& sp) {
                                                      return sp.get() == pEmitter;
                                                  }));
                    // Cleared so that the check of stopped emitters below skips it instead of
                    // asking for the record of a deleted object.
                    apEmitters[step.m_iEmitter] = nullptr;
                }
            }
            // An assertion that ends the test, because the loop below indexes the model by the
            // cache's count.
            ASSERT_EQ(m_pCache->GetRunningEmitterCount(), static_cast<int>(vRunning.size()));
            for (int i = 0; i < m_pCache->GetRunningEmitterCount(); ++i)
            {
                EXPECT_EQ(m_pCache->GetRunningRecord(i)->m_pEmitter, vRunning[static_cast<size_t>(i)]) << i;
                // The link has to hold both ways: the list leads to the record, and the record
                // names that same place. A stale number here would make a later stop take out the
                // wrong emitter.
                EXPECT_EQ(m_pCache->GetRunningRecord(i)->m_iRunningSlot, i);
            }
            for (CParticleEmitterCached* pOther : apEmitters)
            {
                if (pOther && std::find(vRunning.begin(), vRunning.end(), pOther) == vRunning.end())
                {
                    // -1 is the mark of a record without a running place.
                    EXPECT_EQ(Record(pOther).m_iRunningSlot, -1);
                }
            }
        }
        // The update visits each running emitter once.
        m_pCache->Update(0.25f);
        // No update ran during the steps, so the ages start from 0. An emitter listed twice would
        // show 0.5, a forgotten one 0.
        for (CParticleEmitterCached* pEmitter : vRunning)
            EXPECT_EQ(Record(pEmitter).m_fAge, 0.25f);
    }
    // The mission's end forgets every place.
    Start(LOOSE_TYPE);
    // The emitters left from the last run are all stopped, so these two take places 0 and 1.
    Start(LOOSE_TYPE);
    ASSERT_EQ(Record(m_Emitters.back().get()).m_iRunningSlot, 1);
    // Stops the emitters but keeps their records, which is why they can still be looked up and
    // started again below.
    m_pCache->ClearAllEmitters();
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 0);
    for (const std::unique_ptr<CParticleEmitterCached>& spEmitter : m_Emitters)
        EXPECT_EQ(Record(spEmitter.get()).m_iRunningSlot, -1);
    // The front one is left over from the last run and was not among the two just cleared from the
    // list; it must get place 0 like any first start.
    m_Emitters.front()->SetPaused(false);
    EXPECT_EQ(Record(m_Emitters.front().get()).m_iRunningSlot, 0) << "running again, first";
}

TEST_F(CParticleCacheUpdateTest, QueuedEmittersStartTenSecondsYoung)
{
    // Made without Start, so it is still stopped when it is queued.
    m_Emitters.push_back(std::make_unique<CParticleEmitterCached>(LOOSE_TYPE));
    CParticleEmitterCached* pQueued = m_Emitters.back().get();
    pQueued->QueueRestart();
    CParticleEmitterCached* pRunning = Start(LOOSE_TYPE);
    pRunning->QueueRestart();
    // Ages the running emitter to 1 s. The queued one does not start by this update; it waits for
    // StartQueuedEmitters.
    m_pCache->Update(1.0f);
    m_pCache->StartQueuedEmitters();
    EXPECT_FALSE(pQueued->IsPaused());
    EXPECT_EQ(Record(pQueued).m_fAge, CParticleCache::QUEUED_START_AGE);
    // Had the queue started it again, its age would have been set to the queued start age instead
    // of staying at 1.
    EXPECT_EQ(Record(pRunning).m_fAge, 1.0f) << "an emitter already running is not started again";
}

TEST(ParticleCacheDistanceFactor, IsOneNearFallsLinearlyAndStaysAtTheMinimumFar)
{
    CParticleCache* pCache = CParticleCache::GetInstance();
    struct SCase
    {
        float m_fDistance;
        float m_fFactor;
    };
    // The values follow a straight line from 1 at 200 to 0.2 at 5000. At 300 that is 1 - 0.8 x 100
    // / 4800 = 0.98333, and at 2600, halfway, 0.6. At 6000 the factor stays at 0.2 instead of
    // falling on.
    for (const SCase& c : {SCase{0.0f, 1.0f}, SCase{200.0f, 1.0f}, SCase{300.0f, 0.98333f}, SCase{2600.0f, 0.6f},
                           SCase{5000.0f, 0.2f}, SCase{6000.0f, 0.2f}})
    {
        SCOPED_TRACE(c.m_fDistance);
        EXPECT_NEAR(pCache->GetDistanceFactor(c.m_fDistance), c.m_fFactor, 1e-5f);
    }
    pCache->SetNearDistance(100.0f);
    pCache->SetFarDistance(1100.0f);
    pCache->SetMinIntensityFactor(0.5f);
    // Halfway between 100 and 1100 the factor is halfway between 1 and 0.5.
    EXPECT_NEAR(pCache->GetDistanceFactor(600.0f), 0.75f, 1e-5f);
    EXPECT_NEAR(pCache->GetDistanceFactor(2000.0f), 0.5f, 1e-5f);
    // The cache is shared by the whole process, so the defaults must come back; the last check
    // confirms it with a value from the table above.
    pCache->SetNearDistance(CParticleCache::DEFAULT_NEAR_DISTANCE);
    pCache->SetFarDistance(CParticleCache::DEFAULT_FAR_DISTANCE);
    pCache->SetMinIntensityFactor(CParticleCache::DEFAULT_MIN_INTENSITY_FACTOR);
    EXPECT_NEAR(pCache->GetDistanceFactor(300.0f), 0.98333f, 1e-5f);
}

namespace
{
// The cache with the engine's screens: one player view whose camera stands at the origin.
class CParticleCacheCameraTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        CreateEngine();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        m_pRender = GetOrvexEngine()->GetRenderManager();
        m_pRender->RebuildScreenViewports();
        // Two viewports are needed: number 1 carries the fixture's camera, and number 0 takes a
        // second one in the nearest-camera test.
        ASSERT_GE(m_pRender->GetScreenViewportCount(), 2);
        m_pCamera = std::make_unique<CCamera>();
        // The viewport borrows the camera, so TearDown has to unhook it before the camera is
        // destroyed.
        m_pRender->GetScreenViewport(1)->m_pCamera = m_pCamera.get();
        ParticlesVector& types = CGlobalData::GetInstance()->m_gameData.GetParticles();
        m_iTypes = types.GetCount();
        SParticleConfig type;
        type.m_sName = "EPT_TEST_DISTANCE";
        SParticleVariant variant;
        variant.SetFileName("Distance.vfx");
        type.m_Variants.PushBack(variant);
        types.PushBack(type);
        LoadParticleTestFile(type);
    }
    void TearDown() override
    {
        // Emitters first, then the idle effects, then the type both were made from.
        m_Emitters.clear();
        CParticleCache::GetInstance()->ClearCollections();
        ParticlesVector& types = CGlobalData::GetInstance()->m_gameData.GetParticles();
        while (types.GetCount() > m_iTypes)
            types.RemoveAt(types.GetCount() - 1);
        // Unhooked before the reset below, or the viewport would keep a pointer to a deleted
        // camera.
        m_pRender->GetScreenViewport(1)->m_pCamera = nullptr;
        m_pCamera.reset();
        CParticleCache::GetInstance()->SetGlobalIntensity(1.0f);
        // Last, because the viewport used above belongs to the engine's render manager.
        CEngineFixture::TearDown();
    }

    // Borrowed from the engine that SetUp creates.
    CRenderManager* m_pRender = nullptr;
    std::unique_ptr<CCamera> m_pCamera;
    int m_iTypes = 0;
    std::vector<std::unique_ptr<CParticleEmitterCached>> m_Emitters;
};
} // namespace

TEST_F(CParticleCacheCameraTest, AnEffectsIntensityIsTheGlobalTimesItsOwnTimesTheFactorOfTheNearestCamera)
{
    CParticleCache* pCache = CParticleCache::GetInstance();
    pCache->SetGlobalIntensity(0.5f);
    struct SCase
    {
        OrvexVector3f m_vPosition;
        float m_fIntensity; // global 0.5 x own 0.8 x the factor
    };
    // The distance behind these numbers is the sum of the differences along the axes, not the
    // straight line. The second position counts as 100 + 100 + 100 = 300, giving 0.98333, while
    // its straight distance of about 173 would still give 1. The first counts as 150 and stays at
    // the full 0.4; the third counts as 6000 and gets the minimum of 0.2.
    for (const SCase& c : {SCase{OrvexVector3f(50.0f, -50.0f, 50.0f), 0.4f},
                           SCase{OrvexVector3f(100.0f, 100.0f, 100.0f), 0.4f * 0.98333f},
                           SCase{OrvexVector3f(3000.0f, 0.0f, -3000.0f), 0.4f * 0.2f}})
    {
        SCOPED_TRACE(c.m_vPosition.x);
        m_Emitters.push_back(std::make_unique<CParticleEmitterCached>("EPT_TEST_DISTANCE"));
        CParticleEmitterCached* pEmitter = m_Emitters.back().get();
        pEmitter->SetGlobalPosition(c.m_vPosition);
        pEmitter->SetPaused(false);
        pEmitter->SetIntensity(0.8f);
        // Evaluates this one emitter at once, without waiting for its turn in the 15-frame cycle.
        pCache->UpdateEmitterIntensity(pEmitter);
        EXPECT_NEAR(pCache->GetRecord(pEmitter)->m_fEffectIntensity, c.m_fIntensity, 1e-5f);
    }
    // A second camera nearer than the first decides.
    CCamera nearer;
    // Exactly where the last emitter stands. The distance drops from 6000 to 0, the factor rises
    // from 0.2 to 1, and the intensity becomes 0.5 x 0.8 = 0.4.
    nearer.SetGlobalPosition(OrvexVector3f(3000.0f, 0.0f, -3000.0f));
    m_pRender->GetScreenViewport(0)->m_pCamera = &nearer;
    pCache->UpdateEmitterIntensity(m_Emitters.back().get());
    EXPECT_NEAR(pCache->GetRecord(m_Emitters.back().get())->m_fEffectIntensity, 0.4f, 1e-5f);
    // The second camera is a local object, so the viewport must let go of it before the test
    // returns.
    m_pRender->GetScreenViewport(0)->m_pCamera = nullptr;
}

// An effect is beyond its type's simulation distance when the nearest camera is farther than
// it.
TEST_F(CParticleCacheCameraTest, AnEffectIsBeyondItsTypesSimulationDistanceWhenTheNearestCameraIsFarther)
{
    ParticlesVector& types = CGlobalData::GetInstance()->m_gameData.GetParticles();
    const int iTypes = types.GetCount();
    SParticleConfig type;
    type.m_sName = "EPT_TEST_SIMULATED";
    type.m_fSimulationDistance = 1000.0f;
    SParticleVariant variant;
    variant.SetFileName("Simulated.vfx");
    type.m_Variants.PushBack(variant);
    types.PushBack(type);
    LoadParticleTestFile(type);
    CParticleCache* pCache = CParticleCache::GetInstance();
    struct SCase
    {
        const char* m_szType;
        float m_fDistance; // m from the camera at the origin
        bool m_bBeyond;
    };
    // The limit itself still counts as within: 1000 is not beyond, 1001 is.
    for (const SCase& c : {SCase{"EPT_TEST_SIMULATED", 999.0f, false}, SCase{"EPT_TEST_SIMULATED", 1000.0f, false},
                           SCase{"EPT_TEST_SIMULATED", 1001.0f, true}})
    {
        m_Emitters.push_back(std::make_unique<CParticleEmitterCached>(c.m_szType));
        CParticleEmitterCached* pEmitter = m_Emitters.back().get();
        // Moved along a single axis, so the sum over the axes equals the straight distance and the
        // limit can be tested to the metre.
        pEmitter->SetGlobalPosition(OrvexVector3f(0.0f, c.m_fDistance, 0.0f));
        pEmitter->SetPaused(false);
        pCache->UpdateEmitterIntensity(pEmitter);
        EXPECT_EQ(pCache->GetRecord(pEmitter)->m_bBeyondSimulationDistance, c.m_bBeyond) << c.m_szType << " " << c.m_fDistance;
    }
    // The emitters are deleted before the type they were made from is taken out of the list.
    m_Emitters.clear();
    while (types.GetCount() > iTypes)
        types.RemoveAt(types.GetCount() - 1);
}
