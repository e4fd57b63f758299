// The engine's particle effects: the effect-file reader's refusals, a file's textures, and
// effects that emit, pause, halt, restart (keeping their particles when a group's emission is
// negative), finish, leave the engine's list and show their groups to a visibility collector.
#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const GOOD_FILE = "VFX1\n# a comment\ngroup smoke\ntexture s.dds 64 32\nrate 10 20\nlifetime 1\n"
                              "duration 0.5\nemission -1\nstride 32\nend\ngroup fire\nrate 20 20\nend\n";

TEST(VisParticleEffectFileTest, TheReaderTakesAValidFileAndRefusesEveryBrokenOne)
{
    std::vector<VisParticleDescriptor_t> descriptors;
    std::string sError;
    ASSERT_TRUE(VisParticleEffectFile_cl::Parse(GOOD_FILE, descriptors, sError)) << sError;
    ASSERT_EQ(descriptors.size(), 2u);
    EXPECT_EQ(descriptors[0].m_sTexture, "s.dds");
    EXPECT_EQ(descriptors[0].m_iTextureHeight, 32);
    EXPECT_EQ(descriptors[0].m_fEmission, -1.0f);
    EXPECT_EQ(descriptors[0].GetParticleEstimate(), 18); // 10 x 1 x 1.01 + 8
    EXPECT_EQ(descriptors[1].m_sName, "fire");

    struct SCase
    {
        std::string m_sText;
        const char* m_szError;
    };
    std::string sGroups = "VFX1\n";
    for (int i = 0; i < 33; ++i)
        sGroups += "group g\nend\n";
    for (const SCase& c : {SCase{"", "no VFX1 header"}, SCase{"VFX2\ngroup g\nend\n", "no VFX1 header"},
                           SCase{"VFX1\n", "no group"}, SCase{"VFX1\ngroup g\n", "without its end"},
                           SCase{"VFX1\nrate 1 1\n", "'rate' is not valid"},
                           SCase{"VFX1\ngroup g\ngroup h\nend\n", "a group inside a group"},
                           SCase{"VFX1\ngroup g\nbogus 1\nend\n", "'bogus'"},
                           SCase{"VFX1\ngroup g\nrate 1e9 1\nend\n", "'rate'"},
                           SCase{"VFX1\ngroup g\nlifetime nan\nend\n", "'lifetime'"},
                           SCase{"VFX1\ngroup g\nrate 1 2 3\nend\n", "'rate'"},
                           SCase{"VFX1\ngroup g\nsoftparticles 2\nend\n", "'softparticles'"},
                           SCase{"VFX1\ngroup " + std::string(129, 'x') + "\nend\n", "'group'"},
                           SCase{sGroups, "more than 32 groups"},
                           SCase{std::string(GOOD_FILE) + std::string(VisParticleEffectFile_cl::MAX_FILE_SIZE, '#'),
                                 "larger than"}})
    {
        SCOPED_TRACE(c.m_sText.substr(0, 40));
        EXPECT_FALSE(VisParticleEffectFile_cl::Parse(c.m_sText, descriptors, sError));
        EXPECT_NE(sError.find(c.m_szError), std::string::npos) << sError;
        EXPECT_TRUE(descriptors.empty());
    }
}

class VisParticleEffectTest : public ::testing::Test
{
protected:
    VisParticleEffectTest()
    {
        m_pFile = m_Manager.LoadFromText("Test.vfx", GOOD_FILE);
        m_spEffect = m_pFile->CreateParticleEffectInstance(VisVector_cl(1, 2, 3), VisVector_cl());
    }
    ~VisParticleEffectTest() override
    {
        m_spEffect->Dispose();
        m_spEffect = nullptr;
        m_Manager.PurgeEffects(true);
    }
    VisParticleGroupManager_cl& m_Manager = VisParticleGroupManager_cl::GlobalManager();
    VisParticleEffectFile_cl* m_pFile = nullptr;
    VSmartPtr<VisParticleEffect_cl> m_spEffect;
};

TEST_F(VisParticleEffectTest, AnEffectEmitsPausesHaltsRestartsAndFinishes)
{
    EXPECT_EQ(m_spEffect->GetPosition(), VisVector_cl(1, 2, 3));
    m_Manager.Tick(0.4f);
    EXPECT_EQ(m_spEffect->GetParticleGroup(0)->GetNumOfParticles(), 4);
    EXPECT_EQ(m_spEffect->GetParticleGroup(1)->GetNumOfParticles(), 8);
    m_spEffect->SetHalted(true);
    m_Manager.Tick(0.4f);
    EXPECT_EQ(m_spEffect->GetLiveParticleCount(), 12);
    m_spEffect->SetHalted(false);
    m_spEffect->SetPause(true);
    m_Manager.Tick(0.4f); // nothing new; the first ones still live
    EXPECT_EQ(m_spEffect->GetLiveParticleCount(), 12);
    m_Manager.Tick(0.7f);
    EXPECT_EQ(m_spEffect->GetLiveParticleCount(), 0);
    m_spEffect->SetPause(false);
    m_Manager.Tick(0.3f);
    // The smoke group's emission time ran out (0.5 s); the fire group emits on.
    EXPECT_TRUE(m_spEffect->GetParticleGroup(0)->IsFinished());
    EXPECT_TRUE(m_spEffect->GetParticleGroup(0)->IsDead());
    EXPECT_EQ(m_spEffect->GetParticleGroup(1)->GetNumOfParticles(), 6);
    // A restart empties the groups, but not one whose emission is negative.
    m_spEffect->SetFillPercentage(100.0f, 0.0f);
    m_spEffect->RespawnAllParticles();
    EXPECT_EQ(m_spEffect->GetParticleGroup(0)->GetNumOfParticles(), 18);
    m_spEffect->Restart();
    EXPECT_EQ(m_spEffect->GetParticleGroup(0)->GetNumOfParticles(), 18);
    EXPECT_EQ(m_spEffect->GetParticleGroup(1)->GetNumOfParticles(), 0);
    EXPECT_FALSE(m_spEffect->GetParticleGroup(0)->IsFinished());
    // Finished with its remove flag set: it leaves the engine's list once its particles died.
    m_spEffect->SetFinished();
    EXPECT_FALSE(m_spEffect->IsDead());
    m_Manager.Tick(2.0f);
    EXPECT_TRUE(m_spEffect->IsDead());
    EXPECT_EQ(m_Manager.GetEffectCount(), 0);
    EXPECT_GE(m_Manager.GetPeakParticleCount(), 12);
}

// Each group's box: the effect's position with the group's extent (its particles' lifetime
// times one plus the wind's speed, times the scaling) on every side; none past the groups.
TEST_F(VisParticleEffectTest, EachGroupCoversABoxAroundTheEffectAsFarAsItsParticlesGo)
{
    VisBoundingBox_cl box;
    ASSERT_TRUE(m_spEffect->GetGroupBoundingBox(0, box));
    EXPECT_EQ(box.m_vMin, VisVector_cl(1, 2, 3)) << "nothing ticked: a point";
    m_spEffect->SetWindSpeed(VisVector_cl(0, 3, 4), false); // speed 5
    m_spEffect->SetScaling(2.0f);
    m_Manager.Tick(0.1f);
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(m_spEffect->GetGroupBoundingBox(i, box)) << i;
        const float e = 1.0f * (1.0f + 5.0f) * 2.0f; // both groups live 1 s
        EXPECT_EQ(box.m_vMin, VisVector_cl(1 - e, 2 - e, 3 - e)) << i;
        EXPECT_EQ(box.m_vMax, VisVector_cl(1 + e, 2 + e, 3 + e)) << i;
    }
    EXPECT_FALSE(m_spEffect->GetGroupBoundingBox(2, box));
    EXPECT_FALSE(m_spEffect->GetGroupBoundingBox(-1, box));
}

TEST_F(VisParticleEffectTest, TheCollectorSeesTheShownGroupsWithParticles)
{
    IVisVisibilityCollector_cl collector;
    m_Manager.Tick(0.1f); // fire only: 2 particles; smoke 1
    collector.PerformVisibilityTests();
    EXPECT_EQ(collector.GetVisibleParticleGroups().GetLength(), 2);
    EXPECT_TRUE(m_spEffect->GetParticleGroup(0)->WasVisibleLastFrame());
    m_spEffect->SetVisible(false);
    collector.PerformVisibilityTests();
    EXPECT_EQ(collector.GetVisibleParticleGroups().GetLength(), 0);
    EXPECT_FALSE(m_spEffect->GetParticleGroup(0)->WasVisibleLastFrame());
}

TEST_F(VisParticleEffectTest, TheResourceCallbackFiresForEachLoadedFile)
{
    struct SHandler : IVisCallbackHandler_cl
    {
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
        {
            auto* pResource = static_cast<VisParticleResourceDataObject_cl*>(pData);
            m_Names.push_back(pResource->m_pResource->GetFilename() + ":" + std::to_string(pResource->m_iAction));
        }
        std::vector<std::string> m_Names;
    } handler;
    m_Manager.OnResourceChanged += &handler;
    m_Manager.LoadFromText("Other.vfx", GOOD_FILE);
    EXPECT_EQ(m_Manager.LoadFromText("Broken.vfx", "VFX1\n"), nullptr);
    m_Manager.OnResourceChanged -= &handler;
    EXPECT_EQ(handler.m_Names, std::vector<std::string>{"Other.vfx:16"});
    m_Manager.PurgeFiles(false);
}

// A file read from the data holds the textures and normal maps its groups name, found beside
// it; one the data lacks is left out. A file made from text in memory loads none.
TEST_F(VisParticleEffectTest, AFileFromTheDataHoldsItsGroupsTexturesFromItsFolder)
{
    TestSupport::CTemporaryFolder data("vfx");
    const std::vector<uint8_t> vTexture = SampleModels::MakeTexture(16, 8, 0xFF808080u, false);
    data.Write("Fx/Smoke.dds", vTexture);
    data.Write("Fx/SmokeN.dds", vTexture);
    data.Write("Fire.dds", vTexture); // not beside the file
    data.WriteText("Fx/Test.vfx", "VFX1\ngroup smoke\ntexture Smoke.dds 16 8\nnormalmap SmokeN.dds\nend\n"
                                  "group fire\ntexture Fire.dds 16 8\nend\ngroup again\ntexture smoke.DDS 16 8\nend\n");
    ASSERT_TRUE(Vision::File.AddDataDirectory(data.String().c_str()));
    VisParticleEffectFile_cl* pFile = m_Manager.LoadFromFile("Fx\\Test.vfx");
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(pFile->GetTextureCount(), 3);
    EXPECT_EQ(pFile->GetTexture(0)->GetFilename(), "Fx\\Smoke.dds");
    EXPECT_EQ(pFile->GetTexture(1)->GetFilename(), "Fx\\SmokeN.dds");
    EXPECT_EQ(pFile->GetTexture(2), pFile->GetTexture(0)) << "one texture, however spelt";
    EXPECT_GT(pFile->GetTexture(0)->GetRefCount(), 1) << "held by the file";
    EXPECT_EQ(pFile->GetTexture(3), nullptr);
    EXPECT_EQ(m_pFile->GetTextureCount(), 0) << "made from text";
    EXPECT_EQ(m_Manager.LoadFromFile("Fx\\Test.vfx"), pFile) << "loaded once";
    m_Manager.PurgeFiles(false);
    Vision::File.RemoveDataDirectory(data.String().c_str());
}
} // namespace
