/*
 * Checks the physics tuning: its defaults and their places in the binary image, its reading from
 * XML, the values chosen by difficulty or object kind, and the settings it passes on to the engine
 * and the physics module. The image tests use one serialising method for both directions, so a
 * field that moves shifts the offsets named here. Tests of values by difficulty put a guard in
 * place first, and those of the module keep one alive through a smart pointer. The time scale test
 * works on the global data, whose session it must put back for the tests that follow.
 */
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PhysicsData.h"
#include "OrvexEngine/Interface/Engine/PhysicsModule.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Game/GlobalData/XmlText.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace GameDataTest;

namespace
{
// Serves a fixed difficulty while it lives.
class CPhysicsDifficulty
{
public:
    explicit CPhysicsDifficulty(int32_t iDifficulty)
    {
        s_iDifficulty = iDifficulty;
        // The lambda captures nothing and reads the static value, so only one difficulty can be
        // served at a time.
        m_pPrevious = CDifficultySource::SetReader([] { return s_iDifficulty; });
    }
    ~CPhysicsDifficulty() { CDifficultySource::SetReader(m_pPrevious); }

private:
    static int32_t s_iDifficulty;
    CDifficultySource::Reader m_pPrevious;
};
int32_t CPhysicsDifficulty::s_iDifficulty = DIFFICULTY_NORMAL;

// Gives the table's image as bytes. SerializeImage takes a reader as well as a writer and so is
// not const, which is why the cast is needed. The buffer has exactly IMAGE_SIZE bytes, and the
// writer must report success.
std::vector<uint8_t> Image(const CPhysicsData& physics)
{
    std::vector<uint8_t> vImage(CPhysicsData::IMAGE_SIZE);
    CRecordImageWriter writer(vImage.data(), vImage.size());
    const_cast<CPhysicsData&>(physics).SerializeImage(writer);
    EXPECT_TRUE(writer.Ok());
    return vImage;
}

TEST(PhysicsData, TheDefaultsStandAtTheirPlacesInTheImage)
{
    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    const std::vector<uint8_t> vImage = Image(*pPhysics);
    EXPECT_FLOAT_EQ(F32(vImage, 0), 5.0f);            // Easy heal delay
    // The offset of the respawn limit shows the layout by difficulty: the block starts at 48, each
    // difficulty takes 20 bytes, Hard is the third, and the limit is 8 bytes into it, at 96.
    EXPECT_FLOAT_EQ(F32(vImage, 48 + 2 * 20 + 8), 9.0f); // Hard respawn limit
    // Angles are not stored in degrees: depending on the field, the image holds a sine, a cosine
    // or radians.
    EXPECT_NEAR(F32(vImage, 204), 0.34202f, 1e-5);    // sin 20 degrees
    EXPECT_FLOAT_EQ(F32(vImage, 228), -10.0f);
    EXPECT_EQ(I32(vImage, 232), 60);
    EXPECT_FLOAT_EQ(F32(vImage, 300), 1.0f);
    EXPECT_FLOAT_EQ(F32(vImage, 860), 0.3f);          // Easy collision with a fighter
    EXPECT_FLOAT_EQ(F32(vImage, 904), 1.0f);          // train scale w
    EXPECT_FLOAT_EQ(F32(vImage, 916), 60.0f);         // ground vehicles' explosion
    EXPECT_FLOAT_EQ(F32(vImage, 1428), 50.0f);
    EXPECT_FLOAT_EQ(F32(vImage, 1504), 15.0f);
    EXPECT_NEAR(F32(vImage, 1556), 0.98481f, 1e-5);   // cos 10 degrees
    EXPECT_FLOAT_EQ(F32(vImage, 1564), 500.0f);
    EXPECT_NEAR(F32(vImage, 1588), 1.745329f, 1e-6);  // 100 degrees
    EXPECT_FLOAT_EQ(F32(vImage, 1592), 0.5f);
}

TEST(PhysicsData, AnImageReadBackGivesTheSameImage)
{
    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    // The fields changed here differ from their defaults; a fresh object would otherwise match
    // them without having read anything.
    pPhysics->m_afWeapons[2][1][5] = 42.0f;
    pPhysics->m_DustStreaks2.m_sTexture.copyFromChars("Textures\\Dust.dds");
    pPhysics->m_GlobalLod.m_iTurret = 1500;
    pPhysics->m_bDebugRendering = true;
    const std::vector<uint8_t> vImage = Image(*pPhysics);
    // The third weapon starts at byte 592 and has 11 floats for each difficulty, so Normal's value
    // 5 is at 592 + 16 * 4 = 656.
    EXPECT_FLOAT_EQ(F32(vImage, 592 + (1 * 11 + 5) * 4), 42.0f);
    EXPECT_EQ(Text(vImage, 1124 + 16), "Textures\\Dust.dds");
    EXPECT_EQ(vImage[1597], 1);
    std::unique_ptr<CPhysicsData> pRead(new CPhysicsData);
    CRecordImageReader reader(vImage.data(), vImage.size(), "CPhysicsData", "test");
    pRead->SerializeImage(reader);
    ASSERT_TRUE(reader.Ok());
    // Comparing whole images also covers the fields that have no check of their own.
    EXPECT_EQ(Image(*pRead), vImage);
}

TEST(PhysicsData, WeaponValuesComeFromTheSlotOfTheDifficulty)
{
    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
    {
        // Each difficulty has its own value, 10, 11 or 12, so the result tells which slot was
        // read.
        pPhysics->m_afWeapons[1][d][CPhysicsData::WV_BULLET_TTL] = 10.0f + static_cast<float>(d);
        pPhysics->m_afWeapons[0][d][CPhysicsData::WV_BULLET_SPEED] = 900.0f;
        pPhysics->m_afWeapons[0][d][CPhysicsData::WV_BULLET_SPEED_WATER] = 200.0f;
    }
    {
        // The block ends this guard before the Easy one is made, so the original reader is back in
        // between.
        CPhysicsDifficulty hard(DIFFICULTY_HARD);
        EXPECT_FLOAT_EQ(pPhysics->GetBulletTTL(1), 12.0f);
    }
    CPhysicsDifficulty easy(DIFFICULTY_EASY);
    EXPECT_FLOAT_EQ(pPhysics->GetBulletTTL(1), 10.0f);
    // With true the plain speed is given, with false the one for water.
    EXPECT_FLOAT_EQ(pPhysics->GetBulletSpeed(0, true), 900.0f);
    EXPECT_FLOAT_EQ(pPhysics->GetBulletSpeed(0, false), 200.0f);
    // Weapon 4 and weapon -1 are outside the table and give -1 instead of reading past it.
    EXPECT_FLOAT_EQ(pPhysics->GetBulletSpeed(4, true), -1.0f);
    EXPECT_FLOAT_EQ(pPhysics->GetBulletSpeed(4, false), -1.0f);
    EXPECT_FLOAT_EQ(pPhysics->GetExplosionRange(-1), -1.0f);
}

TEST(PhysicsData, ObjectKindsOutsideTheTableUseTheFixedRanges)
{
    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    // Kind 1 reads the ships' values and kind 7 below the train's, while kind 5 gets the fixed 60
    // and a burning time of 10 to 120.
    pPhysics->m_Ships.m_fExplosionDuration = 12.0f;
    EXPECT_FLOAT_EQ(pPhysics->GetExplosionDuration(1), 12.0f);
    EXPECT_FLOAT_EQ(pPhysics->GetExplosionDuration(5), 60.0f);
    pPhysics->m_Train.m_fBurningDurationMin = 3.0f;
    pPhysics->m_Train.m_fBurningDurationMax = 4.0f;
    // The times are random, so only their limits can be checked, over many draws.
    for (int i = 0; i < 200; ++i)
    {
        const float fOther = pPhysics->GetRandomBurningDuration(5);
        EXPECT_GE(fOther, 10.0f);
        EXPECT_LE(fOther, 120.0f);
        const float fTrain = pPhysics->GetRandomBurningDuration(7);
        EXPECT_GE(fTrain, 3.0f);
        EXPECT_LE(fTrain, 4.0f);
        const float fBetween = pPhysics->GetRandomTimeBetweenExplosions(6);
        EXPECT_GE(fBetween, 1.0f);
        EXPECT_LE(fBetween, 2.0f);
    }
}

TEST(PhysicsData, BlockAttributesGiveEveryDifficultyAndChildrenOverrideTheirs)
{
    // An attribute on a block counts for every difficulty, and a child then overrides its own: 800
    // holds for Easy and Normal, 1000 for Hard.
    CXmlText xml(R"(<PhysicData>
        <Weapons><MachineGun bullet_speed="800"><Hard bullet_speed="1000"/></MachineGun></Weapons>
        <Player respawn_limit="5.7"><Easy respawn_limit="9"/></Player>
        <LandingConditions maxBounceAngle="0.5"/>
        <Fov globalFov="90"/>
        <AutoTargetSelect max_angle_to_new_target="60"/>
      </PhysicData>)");
    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    pPhysics->ReadXml(xml.Root());
    EXPECT_FLOAT_EQ(pPhysics->m_afWeapons[0][DIFFICULTY_EASY][CPhysicsData::WV_BULLET_SPEED], 800.0f);
    EXPECT_FLOAT_EQ(pPhysics->m_afWeapons[0][DIFFICULTY_NORMAL][CPhysicsData::WV_BULLET_SPEED], 800.0f);
    EXPECT_FLOAT_EQ(pPhysics->m_afWeapons[0][DIFFICULTY_HARD][CPhysicsData::WV_BULLET_SPEED], 1000.0f);
    {
        CPhysicsDifficulty normal(DIFFICULTY_NORMAL);
        // The limit is stored as a float and cut to a whole number, not rounded: 5.7 gives 5.
        EXPECT_EQ(pPhysics->GetRespawnLimit(), 5);
    }
    {
        CPhysicsDifficulty easy(DIFFICULTY_EASY);
        EXPECT_EQ(pPhysics->GetRespawnLimit(), 9);
    }
    for (const CPhysicsData::SLandingConditions& landing : pPhysics->m_aLandingConditions)
    {
        EXPECT_NEAR(landing.m_fSinMaxLandingAngle, std::sin(20.0 * 3.14159265358979 / 180.0), 1e-6)
            << "a missing angle keeps its stored sine";
        EXPECT_FLOAT_EQ(landing.m_fMaxBounceAngle, 0.5f);
    }
    EXPECT_NEAR(pPhysics->m_Fov.m_fGlobalFov, 90.0 * 3.14159265358979 / 180.0, 1e-6);
    // This angle is stored as its cosine, so 60 degrees become 0.5. The one to keep the old target
    // is missing from the file and stays at the cosine of 10 degrees.
    EXPECT_NEAR(pPhysics->m_AutoTargetSelect.m_fMaxAngleToNewTarget, 0.5, 1e-6);
    EXPECT_NEAR(pPhysics->m_AutoTargetSelect.m_fMaxAngleToKeepOldTarget, 0.98481f, 1e-5);
    // blocks that are missing take their own values
    EXPECT_FLOAT_EQ(pPhysics->m_SpeedShake.m_fStartRelativeSpeedCamera, 10.0f);
    EXPECT_FLOAT_EQ(pPhysics->m_fAceModeInertia, 3.0f);
    EXPECT_EQ(pPhysics->m_FallingParts.m_iMax, 6);
}

TEST(PhysicsData, SpeedEffectsThatArePresentTakeTheirDefaultsForMissingAttributes)
{
    CXmlText xml(R"(<PhysicData><SpeedEffects><DustStreaks Enabled="yes" ColorG="10"/>
        <RadialBlur len_pass1="2"/><Sound sound="Wind"/></SpeedEffects></PhysicData>)");
    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    pPhysics->ReadXml(xml.Root());
    // The element being there sets this flag; DustStreaks2 is not in the file, so its flag stays
    // false.
    EXPECT_TRUE(pPhysics->m_DustStreaks.m_bPresent);
    EXPECT_TRUE(pPhysics->m_DustStreaks.m_bEnabled);
    // Red is missing and takes its default of 255, while green has the 10 from the file.
    EXPECT_EQ(pPhysics->m_DustStreaks.m_auColor[0], 255);
    EXPECT_EQ(pPhysics->m_DustStreaks.m_auColor[1], 10);
    EXPECT_FLOAT_EQ(pPhysics->m_DustStreaks.m_fFullSpeed, 200.0f);
    EXPECT_FALSE(pPhysics->m_DustStreaks2.m_bPresent);
    EXPECT_FLOAT_EQ(pPhysics->m_RadialBlur.m_fLenPass1, 2.0f);
    EXPECT_FLOAT_EQ(pPhysics->m_RadialBlur.m_fLenPass2, 11.0f);
    EXPECT_FLOAT_EQ(pPhysics->m_SpeedSound.m_fVolume, 1.0f);
    EXPECT_STREQ(pPhysics->m_SpeedSound.m_sSound.c_str(), "Wind");
}

// The engine's time scale as the tuning sets it.
class CScaleEngine : public ManagerTestSupport::CTestEngine
{
public:
    void SetTimeScale(float fScale) override { m_fScale = fScale; }
    float GetTimeScale() const override { return m_fScale; }
    float m_fScale = 1.0f;
};

TEST(PhysicsData, TheTimeScaleSetsThePhysicsTicksAndAScaleOfZeroIsRefused)
{
    CScaleEngine engine;
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    ASSERT_NE(pGlobal, nullptr);
    // The scale is only applied outside split screen, so the game type has to be set before the
    // first call.
    pGlobal->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    CPhysicsData& physics = pGlobal->m_physicsData;
    VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
    vPhysXModule::GetInstance()->SetPhysicsTickCount(60, 4);
    physics.SetGameTimeScale(0.5f);
    EXPECT_FLOAT_EQ(engine.m_fScale, 0.5f);
    // The ticks grow as the scale shrinks: 60 / 0.5 = 120, which keeps the length of a physics
    // step in game time.
    EXPECT_EQ(vPhysXModule::GetInstance()->GetPhysicsTickCount(), 120);

    CReportCapture reports;
    physics.SetGameTimeScale(0.0f);
    physics.SetGameTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(engine.m_fScale, 0.5f);
    EXPECT_EQ(vPhysXModule::GetInstance()->GetPhysicsTickCount(), 120);
    EXPECT_TRUE(reports.Contains("is not above 0"));

    // The 7 is a mark: if either of the next two calls set the ticks again, it would be
    // overwritten.
    vPhysXModule::GetInstance()->SetPhysicsTickCount(7, 4);
    physics.SetGameTimeScale(0.5f); // the current scale: nothing changes
    EXPECT_EQ(vPhysXModule::GetInstance()->GetPhysicsTickCount(), 7);
    pGlobal->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN | GAME_TYPE_FREE_FOR_ALL;
    physics.SetGameTimeScale(2.0f); // split screen: nothing changes
    EXPECT_FLOAT_EQ(engine.m_fScale, 0.5f);
    pGlobal->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    physics.SetGameTimeScale(2.0f);
    // The ticks are worked out from 60, giving 60 / 2 = 30, and not from the 7 set by hand.
    EXPECT_EQ(vPhysXModule::GetInstance()->GetPhysicsTickCount(), 30);
    // The global data is shared by the whole test process, so the game type is cleared again.
    pGlobal->m_session.m_gameType = 0;
}

TEST(PhysicsData, DebugRenderingIsPassedToThePhysicsModule)
{
    VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    // The setting starts switched off, so the first toggle turns it on.
    pPhysics->ToggleDebugRendering();
    EXPECT_TRUE(vPhysXModule::GetInstance()->GetDebugRendering());
    pPhysics->ToggleDebugRendering();
    EXPECT_FALSE(vPhysXModule::GetInstance()->GetDebugRendering());
}

TEST(PhysicsData, WithoutAPhysicsModuleTheSettingsAreDropped)
{
    // The modules of the tests before must be gone by now, so none of them may leave a reference
    // behind.
    ASSERT_EQ(vPhysXModule::GetInstance(), nullptr);
    CPhysicsModule::SetPhysicsTickCount(7, 2);
    CPhysicsModule::SetDebugRendering(true);
    // Without a module the getters give fixed values, 60 ticks, 4 steps and no debug rendering,
    // and not the 7, 2 and true just passed in.
    EXPECT_EQ(CPhysicsModule::GetPhysicsTickCount(), 60);
    EXPECT_EQ(CPhysicsModule::GetMaxStepsPerFrame(), 4);
    EXPECT_FALSE(CPhysicsModule::GetDebugRendering());
}
} // namespace
