// The screens before the menus: the installation check's answer and its message lines, and
// the company-logo scene's sound, held from its event project while the logos show and
// released when the scene ends.
#include "Game/Scenes/FrontEnd/BeforeMenuSounds.h"
#include "Game/Scenes/FrontEnd/InstallScene.h"
#include "Game/Scenes/FrontEnd/VNPellmarkLogoScene.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// --- the installation check

struct SInstallAnswers
{
    // The answers are kept in order rather than as a last value, so a repeated answer would show
    // in the size.
    std::vector<int> m_vResults;
    void On(CInstallScene::EInstallationCheckResult eResult) { m_vResults.push_back(eResult); }
};

TEST(CInstallSceneTest, TheCheckAnswersNothingToInstallOnceToEachSubscriberAtOnce)
{
    // Without a subscriber the check must still run to its end, since IsFinished does not depend
    // on anyone having taken the answer.
    CInstallScene unheard;
    unheard.StartCheck(); // nobody listens: nothing happens
    EXPECT_TRUE(unheard.IsFinished());

    CInstallScene scene;
    SInstallAnswers first, second;
    scene.GetResultEvent().Add(&first, &SInstallAnswers::On);
    scene.GetResultEvent().Add(&second, &SInstallAnswers::On);
    scene.StartCheck();
    // Read before any Update: the answer comes from inside StartCheck and not from a later frame.
    EXPECT_EQ(first.m_vResults, std::vector<int>{CInstallScene::ICR_NOTHING}) << "before the start returned";
    EXPECT_EQ(second.m_vResults, std::vector<int>{CInstallScene::ICR_NOTHING});
    scene.Update();
    EXPECT_TRUE(scene.IsFinished());
    EXPECT_FALSE(scene.IsInstalling());
    EXPECT_EQ(scene.GetInstallDirectory(), "") << "the default data root stays";
    EXPECT_EQ(first.m_vResults.size(), 1u) << "the frames of the wait answer nothing more";
    // Both subscribers are declared after the scene and so are destroyed before it. Removing them
    // first keeps the event from holding pointers to objects that are gone.
    scene.GetResultEvent().Remove(&first, &SInstallAnswers::On);
    scene.GetResultEvent().Remove(&second, &SInstallAnswers::On);
}

// Region 0 has its own lines for languages 1 to 5, region 1 only for 1 and 3. A language without a
// line gets English silently, whereas a region without lines gets English and a report, even for
// language 1, which has a line elsewhere.
TEST(CInstallSceneTest, TheInstallationLineFollowsTheRegionAndLanguageAndIsEnglishElsewhere)
{
    const std::u16string sEnglish = u"Skarrow installation in progress...";
    const std::u16string sFrench = u"Installation de Skarrow en cours...";
    const std::u16string sSpanish = u"Instalación de Skarrow en curso...";
    const struct
    {
        int32_t m_iRegion;
        int32_t m_iLanguage;
        std::u16string m_sLine;
        bool m_bReported;
    } aCases[] = {
        {0, 1, sFrench, false},
        {0, 2, u"Skarrow wird installiert ...", false},
        {0, 3, sSpanish, false},
        {0, 4, u"Installazione di Skarrow in corso...", false},
        {0, 5, u"Trwa instalacja Skarrow...", false},
        {0, 0, sEnglish, false},
        {0, 6, sEnglish, false},
        {0, 7, sEnglish, false},
        {1, 1, sFrench, false},
        {1, 3, sSpanish, false},
        {1, 2, sEnglish, false}, // no German line in that region
        {1, 5, sEnglish, false},
        {2, 1, sEnglish, true},
        {3, 2, sEnglish, true}, // this platform's own region has no lines
        {-1, 0, sEnglish, true},
    };
    for (const auto& c : aCases)
    {
        CReportCapture reports;
        const char16_t* szLine = CInstallScene::GetInstallMessage(c.m_iRegion, c.m_iLanguage);
        // Has to stop the test on null, because building a std::u16string from a null pointer is
        // undefined.
        ASSERT_NE(szLine, nullptr);
        EXPECT_EQ(std::u16string(szLine), c.m_sLine) << c.m_iRegion << "/" << c.m_iLanguage;
        EXPECT_EQ(reports.Contains("Unknown region"), c.m_bReported) << c.m_iRegion << "/" << c.m_iLanguage;
    }
}

// --- the company logos

class CCompanyLogoSoundTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        OpenMenuScreen();
        // Cleared last, so that sounds from opening the screen do not count in the tests.
        FmodTestAccess::ClearRecords();
    }
    // The logo event's instances that hold a handle.
    static std::vector<FmodTestAccess::SInstanceView> HeldLogoSounds()
    {
        std::vector<FmodTestAccess::SInstanceView> vHeld;
        // The access returns instances of every event, so the logo's are picked out by name.
        for (const FmodTestAccess::SInstanceView& view : FmodTestAccess::GetInstances())
            if (view.m_sEvent == BeforeMenuSounds::LOGO_EVENT && view.m_uSerial != 0)
                vHeld.push_back(view);
        return vHeld;
    }
    static CSoundManager* Sound() { return GetOrvexEngine()->GetSoundManager(); }
};

TEST_F(CCompanyLogoSoundTest, TheLogoSoundIsHeldUnstartedWhileTheLogosShowAndReleasedAtTheEnd)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    VNPellmarkLogoScene scene(nullptr);
    EXPECT_STREQ(scene.GetName(), "VNPellmarkLogoScene");
    // Switched on before the capture begins, so the captured text holds only what is printed from
    // Init on.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    scene.Init();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("company logos: sound Sounds/PellmarkLogo held"), std::string::npos) << sLog;
    ASSERT_NE(scene.GetLogoSound(), nullptr);
    ASSERT_NE(Sound()->GetEventFile(), nullptr) << "the start-up screens' project is loaded";
    std::vector<FmodTestAccess::SInstanceView> vHeld = HeldLogoSounds();
    ASSERT_EQ(vHeld.size(), 1u);
    // The state is a set of bits, so only the playing bit is tested; others may be set.
    EXPECT_EQ(vHeld[0].m_uState & FMOD_EVENT_STATE_PLAYING, 0u) << "held, not started";
    EXPECT_EQ(scene.GetRatingLogo() != nullptr, true) << "the logo sequence itself was built";

    // Once it sounds, the end stops it at once and gives it up.
    FMOD::Event* pSound = scene.GetLogoSound();
    // The scene leaves the sound unstarted, so the test starts it to give DeInit something to
    // stop.
    ASSERT_EQ(pSound->start(), FMOD_OK);
    scene.DeInit();
    EXPECT_EQ(scene.GetLogoSound(), nullptr);
    EXPECT_TRUE(HeldLogoSounds().empty());
    EXPECT_TRUE(FmodTestAccess::GetSounding(BeforeMenuSounds::LOGO_EVENT).empty());
    // FMOD checks event handles on use, so starting a released one returns an error that the test
    // can compare.
    EXPECT_EQ(pSound->start(), FMOD_ERR_INVALID_HANDLE) << "the handle was released";
    scene.DeInit(); // nothing left to release
    EXPECT_EQ(reports.Count(), 0u) << reports.Reports()[0].m_sMessage;
}

TEST_F(CCompanyLogoSoundTest, WithoutTheLogoEventTheLogosShowSilentlyWithAReport)
{
    if (!IsSetUp())
        return;
    // A project of the start-up screens that lacks the event is already loaded.
    TestSupport::CTemporaryFolder folder("logo-sound");
    // The project has the group Sounds but only the event Other in it, so the look-up of
    // Sounds/PellmarkLogo fails although a project is loaded.
    folder.WriteText("Sound/Other.fev", "SKARROW-SOUND-PROJECT 1\nproject Other\ngroup Sounds\nevent Other length=1\n");
    // Must come before LoadEventFile, which finds the project by its relative path through the
    // data directories.
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.String().c_str()));
    Sound()->LoadEventFile("Sound/Other.fev");
    ASSERT_NE(Sound()->GetEventFile(), nullptr);
    CReportCapture reports;
    VNPellmarkLogoScene scene(nullptr);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    scene.Init();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(scene.GetLogoSound(), nullptr);
    EXPECT_EQ(sLog.find("company logos: sound"), std::string::npos) << sLog;
    EXPECT_TRUE(reports.Contains("Sounds/PellmarkLogo could not be had"));
    EXPECT_NE(scene.GetRatingLogo(), nullptr) << "the logos show all the same";
    // A frame is run to show that the logo sequence goes on with a null sound.
    scene.OnNextFrame(0.0f);
    scene.DeInit();
    // The fixture has no TearDown of its own, so the test takes back its project and data
    // directory itself, while the temporary folder still exists.
    Sound()->UnloadEventFile();
    Vision::File.RemoveDataDirectory(folder.String().c_str());
}
} // namespace
