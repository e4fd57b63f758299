// The particle types a mission gives the cache: the game data's list, with the types its
// terrain makes of other effect files in their place, for the emitters registered meanwhile;
// the list alone again at the mission's end and at the application's. And the mission's end
// of the emitters: the temporary ones deleted, the running ones forgotten.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Tests/Support/ReportCapture.h"

#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>

namespace
{
// The scene whose terrain the test gives particle types of its own.
constexpr int32_t PARTICLE_TYPES_SCENE = 0;

// These tests append made-up types to the live game data and terrain lists, point the session at a
// scene, and check what the cache then resolves. Lookups are compared by address, so a result
// shows which list a record came from and not merely that its contents match. The fixture holds
// references to the shared singletons and notes the list lengths and scene at the start; its
// destructor makes the cache let go of the types before cutting the lists back. Test bodies
// therefore append freely, and do so before taking addresses with In.
class CParticleTypesTest : public ::testing::Test
{
protected:
    // The initialisers run in the order the members are declared, so the two list references must
    // stay declared ahead of the counts read through them.
    CParticleTypesTest()
        : m_pCache(CParticleCache::GetInstance()), m_Session(CGlobalData::GetInstance()->m_session),
          m_Defaults(CGlobalData::GetInstance()->m_gameData.GetParticles()),
          m_Terrain(CGlobalData::GetInstance()->m_gameData
                        .GetTerrainDesc(CSceneDataHelpers::GetTerrainEnumFromSceneEnum(PARTICLE_TYPES_SCENE))
                        ->m_ParticlesOverride),
          m_iDefaults(m_Defaults.GetCount()), m_iTerrain(m_Terrain.GetCount()), m_iScene(m_Session.m_currentScene)
    {
        // Loading an effect asks the cache for the configured quality, which reads Config.xml.
        UseTestWorkingFolder();
    }
    ~CParticleTypesTest() override
    {
        // The order matters: records hold pointers to entries of the two lists, so the cache is
        // emptied first and the appended entries are removed after. This also runs when an ASSERT
        // has left a test body early.
        m_pCache->RestoreDefaultTypes();
        m_pCache->DeleteTemporaryEmitters();
        m_pCache->ClearCollections();
        // Only the tail is cut, down to the length found at the start, so entries that were there
        // before the test stay at their indices.
        while (m_Defaults.GetCount() > m_iDefaults)
            m_Defaults.RemoveAt(m_Defaults.GetCount() - 1);
        while (m_Terrain.GetCount() > m_iTerrain)
            m_Terrain.RemoveAt(m_Terrain.GetCount() - 1);
        m_Session.m_currentScene = m_iScene;
    }

    static SParticleConfig MakeType(const char* szName, std::initializer_list<const char*> files)
    {
        SParticleConfig type;
        type.m_sName = szName;
        for (const char* szFile : files)
        {
            SParticleVariant variant;
            variant.SetFileName(szFile);
            type.m_Variants.PushBack(variant);
        }
        return type;
    }
    // The names the list holds, each once (the game data read more than once repeats them).
    static int DistinctNames(const ParticlesVector& list)
    {
        // For the names A, B, A the list counts 3 but the set 2, which is the number to expect of
        // a table that keeps one entry per name.
        std::set<std::string> names;
        for (int i = 0; i < list.GetCount(); ++i)
            names.insert(list[i].m_sName.AsChar());
        return static_cast<int>(names.size());
    }
    // The record of the list's first type of that name.
    static const SParticleConfig* In(const ParticlesVector& list, const char* szName)
    {
        // The pointer leads into the list's own storage, so it should be taken after the last
        // PushBack, as growth may move the entries.
        for (int i = 0; i < list.GetCount(); ++i)
            if (list[i].m_sName == OrvexString(szName))
                return &list[i];
        return nullptr;
    }

    CParticleCache* m_pCache;
    SGameSession& m_Session;
    // Both lists are references to the global data, not copies: what a test appends is what the
    // cache reads, and it stays for later tests unless removed.
    ParticlesVector& m_Defaults;
    ParticlesVector& m_Terrain;
    const int m_iDefaults;
    const int m_iTerrain;
    const int32_t m_iScene;
};

TEST_F(CParticleTypesTest, ATerrainTypeOfOtherFilesReplacesTheDefaultForTheMissionsEmitters)
{
    m_Defaults.PushBack(MakeType("EPT_TEST_SMOKE", {"smoke.xml"}));
    m_Defaults.PushBack(MakeType("EPT_TEST_SPLASH", {"splash1.xml", "splash2.xml"}));
    m_Defaults.PushBack(MakeType("EPT_TEST_FIRE", {"fire.xml"}));
    m_Defaults.PushBack(MakeType("EPT_TEST_DUST", {"dust.xml"}));
    // This name and its terrain counterpart differ only in "aA" against "b ". In a hash that
    // multiplies by 33 and adds the next character the pairs come out equal: 97 * 33 + 65 = 3266
    // and 98 * 33 + 32 = 3266.
    m_Defaults.PushBack(MakeType("EPT_TEST_FLASH", {"flash_aA.xml"}));
    // Another file; the same files in another order; one file more; a name the list lacks; the
    // same file; another file whose name has the same hash.
    m_Terrain.PushBack(MakeType("EPT_TEST_SMOKE", {"smoke_desert.xml"}));
    m_Terrain.PushBack(MakeType("EPT_TEST_SPLASH", {"splash2.xml", "splash1.xml"}));
    m_Terrain.PushBack(MakeType("EPT_TEST_FIRE", {"fire.xml", "fire_desert.xml"}));
    m_Terrain.PushBack(MakeType("EPT_TEST_SAND", {"sand.xml"}));
    m_Terrain.PushBack(MakeType("EPT_TEST_DUST", {"dust.xml"}));
    m_Terrain.PushBack(MakeType("EPT_TEST_FLASH", {"flash_b .xml"}));
    // Guards the premise of the flash case: if the hashes ever differed, the case would pass
    // without showing that names are compared beyond their hash.
    ASSERT_EQ(m_Terrain[m_Terrain.GetCount() - 1].m_Variants[0].m_Key.GetHash(),
              m_Defaults[m_Defaults.GetCount() - 1].m_Variants[0].m_Key.GetHash());
    m_Session.m_currentScene = PARTICLE_TYPES_SCENE;

    m_pCache->InitSceneTypes();
    // The terrain's sand type must not raise this count, since its name is missing from the
    // default list.
    EXPECT_EQ(m_pCache->GetSceneTypeCount(), DistinctNames(m_Defaults));
    // The three are smoke, fire and flash. Splash has the same files in another order and dust the
    // same file, so both keep their defaults, and sand replaces nothing.
    EXPECT_EQ(m_pCache->GetTerrainTypeCount(), 3);
    struct SCase
    {
        const char* m_szType;
        const SParticleConfig* m_pExpected;
    };
    // A null expectation means the name must resolve to nothing, neither by lookup nor for an
    // emitter built with it.
    for (const SCase& c : {SCase{"EPT_TEST_SMOKE", In(m_Terrain, "EPT_TEST_SMOKE")},
                           SCase{"EPT_TEST_SPLASH", In(m_Defaults, "EPT_TEST_SPLASH")},
                           SCase{"EPT_TEST_FIRE", In(m_Terrain, "EPT_TEST_FIRE")},
                           SCase{"EPT_TEST_DUST", In(m_Defaults, "EPT_TEST_DUST")}, SCase{"EPT_TEST_SAND", nullptr},
                           SCase{"EPT_TEST_FLASH", In(m_Terrain, "EPT_TEST_FLASH")}})
    {
        EXPECT_EQ(m_pCache->FindType(c.m_szType), c.m_pExpected) << c.m_szType;
        // Constructing the emitter is what registers it, so it has to come after InitSceneTypes to
        // be given the mission's type.
        CParticleEmitterCached emitter(c.m_szType);
        if (!c.m_pExpected)
        {
            EXPECT_EQ(m_pCache->GetRecord(&emitter), nullptr) << c.m_szType << " is known to no table";
            continue;
        }
        ASSERT_NE(m_pCache->GetRecord(&emitter), nullptr);
        EXPECT_EQ(m_pCache->GetRecord(&emitter)->m_pConfig, c.m_pExpected) << c.m_szType;
    }

    // The mission's end: its emitters take the list's types again.
    m_pCache->RestoreDefaultTypes();
    // With both tables empty a lookup still succeeds, because it then falls back on the game
    // data's list, as the emitter below shows.
    EXPECT_EQ(m_pCache->GetSceneTypeCount(), 0);
    EXPECT_EQ(m_pCache->GetTerrainTypeCount(), 0);
    CParticleEmitterCached after("EPT_TEST_SMOKE");
    EXPECT_EQ(m_pCache->GetRecord(&after)->m_pConfig, In(m_Defaults, "EPT_TEST_SMOKE"));
}

TEST_F(CParticleTypesTest, AMissionOfNoKnownSceneTakesTheListAsItIsWithoutReportsWhateverCameBefore)
{
    m_Defaults.PushBack(MakeType("EPT_TEST_SMOKE", {"smoke.xml"}));
    m_Terrain.PushBack(MakeType("EPT_TEST_SMOKE", {"smoke_desert.xml"}));
    // After a mission on the terrain.
    m_Session.m_currentScene = PARTICLE_TYPES_SCENE;
    m_pCache->InitSceneTypes();
    ASSERT_EQ(m_pCache->FindType("EPT_TEST_SMOKE"), In(m_Terrain, "EPT_TEST_SMOKE"));
    // SCENE_COUNT and -1 lie just outside the valid scenes at either end. No RestoreDefaultTypes
    // comes between the missions, so InitSceneTypes itself has to drop the smoke type left by the
    // terrain before.
    for (const int32_t iScene : {static_cast<int32_t>(SCENE_COUNT), -1})
    {
        m_Session.m_currentScene = iScene;
        // Made anew in each round, so the count covers that scene alone.
        CReportCapture reports;
        m_pCache->InitSceneTypes();
        EXPECT_EQ(reports.Count(), 0u) << iScene;
        EXPECT_EQ(m_pCache->GetSceneTypeCount(), DistinctNames(m_Defaults)) << iScene;
        EXPECT_EQ(m_pCache->GetTerrainTypeCount(), 0) << iScene;
        EXPECT_EQ(m_pCache->FindType("EPT_TEST_SMOKE"), In(m_Defaults, "EPT_TEST_SMOKE")) << iScene;
    }
}

TEST_F(CParticleTypesTest, TheApplicationsEndLetsTheTypesGo)
{
    m_Defaults.PushBack(MakeType("EPT_TEST_SMOKE", {"smoke.xml"}));
    m_Terrain.PushBack(MakeType("EPT_TEST_SMOKE", {"smoke_desert.xml"}));
    m_Session.m_currentScene = PARTICLE_TYPES_SCENE;
    m_pCache->InitSceneTypes();
    // Makes sure there is a terrain type to release; otherwise the zero counts below would prove
    // nothing.
    ASSERT_EQ(m_pCache->GetTerrainTypeCount(), 1);
    m_pCache->ReleaseEffectFiles();
    EXPECT_EQ(m_pCache->GetSceneTypeCount(), 0);
    EXPECT_EQ(m_pCache->GetTerrainTypeCount(), 0);
    EXPECT_EQ(m_pCache->FindType("EPT_TEST_SMOKE"), In(m_Defaults, "EPT_TEST_SMOKE"));
}

TEST_F(CParticleTypesTest, AMissionsEndDeletesTheTemporaryEmittersAndForgetsTheRunningOnes)
{
    // The effect is supplied as text under the cache's effect folder, the path its types' files
    // are looked up by, so the test needs no such file on disk.
    VisParticleGroupManager_cl::GlobalManager().LoadFromText(
        (std::string(CParticleCache::EFFECT_FOLDER) + "MissionEnd.vfx").c_str(),
        "VFX1\ngroup g\ntexture t.dds 8 8\nshader DefaultParticles\nrate 10 10\nrate2 -1 0\nlifetime 1\n"
        "duration 0\nend\n");
    for (const char* szType : {"EPT_HIT", "EPT_SMOKE"})
    {
        m_Defaults.PushBack(MakeType(szType, {"MissionEnd.vfx"}));
        // The entry is passed as it stands in the list, not as a temporary, so whatever the load
        // stores in it stays with the type.
        m_pCache->LoadTypeEffectFiles(m_Defaults[m_Defaults.GetCount() - 1]);
    }
    // Taken before the test makes its own emitters, so the later check is relative: the two
    // temporary ones go and the kept one remains, giving this number plus 1.
    const int iEmitters = m_pCache->GetEmitterCount();
    m_pCache->CreateTemporaryEmitter("EPT_HIT", OrvexVector3f(), nullptr, 5.0f);
    m_pCache->CreateTemporaryEmitter("EPT_HIT", OrvexVector3f(), nullptr, 0.0f);
    auto spKept = std::make_unique<CParticleEmitterCached>("EPT_SMOKE");
    spKept->SetPaused(false);
    const int iRunning = m_pCache->GetRunningEmitterCount();
    // Two temporary emitters and the kept one make three; the bound is a minimum because others
    // may already be running.
    ASSERT_GE(iRunning, 3);
    m_pCache->ClearAllEmitters();
    EXPECT_EQ(m_pCache->GetTemporaryEmitterCount(), 0);
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 0);
    EXPECT_EQ(m_pCache->GetEmitterCount(), iEmitters + 1) << "an emitter still alive keeps its record";
    ASSERT_NE(m_pCache->GetRecord(spKept.get()), nullptr);
    EXPECT_FALSE(m_pCache->GetRecord(spKept.get())->m_bRunning);
    // Started again, it runs and is stepped again.
    spKept->SetPaused(true);
    spKept->SetPaused(false);
    EXPECT_EQ(m_pCache->GetRunningEmitterCount(), 1);
    m_pCache->Update(0.5f);
    // One step of 0.5 gives an age of exactly 0.5, so the restarted emitter was stepped once and
    // carried no earlier age.
    EXPECT_FLOAT_EQ(m_pCache->GetRecord(spKept.get())->m_fAge, 0.5f);
}
} // namespace
