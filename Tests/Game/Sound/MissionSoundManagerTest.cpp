// The mission sound manager's start-up: the sample mission project and its banks load once,
// through the engine's sound manager, and the run's sound summary names what was started.
#include "Game/Sound/MissionSoundManager.h"

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CMissionSoundManagerTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        FmodTestAccess::Reset();
        ASSERT_TRUE(Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Data").c_str()));
    }
};
} // namespace

// One test: the start-up is once per process.
TEST_F(CMissionSoundManagerTest, TheFirstCallWithASoundManagerLoadsTheProjectOnceAndLaterCallsNothing)
{
    CMissionSoundManager_XPW::InitSoundSystem(); // no engine yet: nothing, and not marked done
    EXPECT_FALSE(CMissionSoundManager_XPW::IsSoundSystemInitialised());
    CreateEngine();
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    ASSERT_NE(pSound, nullptr);
    CReportCapture reports;
    CMissionSoundManager_XPW::InitSoundSystem();
    EXPECT_TRUE(CMissionSoundManager_XPW::IsSoundSystemInitialised());
    ASSERT_NE(pSound->GetProject(), nullptr);
    EXPECT_EQ(reports.Count(), 0u);
    FMOD::EventProject* pProject = pSound->GetProject();
    CMissionSoundManager_XPW::InitSoundSystem();
    EXPECT_EQ(pSound->GetProject(), pProject);
    EXPECT_FALSE(reports.Contains("multiple projects")) << "a second call loads nothing";

    FmodTestAccess::ClearRecords();
    EXPECT_EQ(CSoundManagerImpl::SummariseStartedEvents(), "sound: 0 events started");
    for (int i = 0; i < 2; ++i)
        pSound->PlayEvent3D("bullet hits/small, wall", OrvexVector3f(), 1.0f, 0.0f);
    pSound->PlayEvent3D("torpedo explosion/tank & missle explosion", OrvexVector3f(), 1.0f, 0.0f);
    EXPECT_EQ(CSoundManagerImpl::SummariseStartedEvents(),
              "sound: 3 events started: bullet hits/small, wall x 2, torpedo explosion/tank & missle explosion x 1");
}
