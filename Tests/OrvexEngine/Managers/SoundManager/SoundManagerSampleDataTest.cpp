// The sample data's sound: the mission project with its three banks and the logo project load
// the way the game loads them, and every event they declare can be had and started.
#include "Tests/OrvexEngine/Managers/SoundManager/SoundManagerTestSupport.h"

#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"

using namespace SoundManagerTestSupport;

namespace
{
// Hands the sample voice line to the voice event.
FMOD_RESULT HandOverVoice(FMOD::Event*, FMOD_EVENT_CALLBACKTYPE eType, void*, void* pParam2, void* pUserData)
{
    if (eType == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE)
        *static_cast<FMOD::Sound**>(pParam2) = static_cast<FMOD::Sound*>(pUserData);
    return FMOD_OK;
}

class SoundManagerSampleDataTest : public CSoundManagerFixture
{
protected:
    void SetUp() override
    {
        CSoundManagerFixture::SetUp();
        Vision::File.RemoveAllDataDirectories();
        Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Data").c_str());
        // A wave to hand the programmer sounds (the voice lines are made with the build).
        Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Tests/Fixtures").c_str());
    }

    // Every event of the project can be had and started.
    static void ExpectEveryEventStarts(FMOD::EventProject* pProject, FMOD::Sound* pVoiceLine)
    {
        for (const SFmodEventDef& def : pProject->GetData().m_vEvents)
        {
            FMOD::Event* pEvent = nullptr;
            ASSERT_EQ(pProject->getEvent(def.GetPath().c_str(), FMOD_EVENT_DEFAULT, &pEvent), FMOD_OK) << def.GetPath();
            if (def.m_bProgrammer)
                pEvent->setCallback(HandOverVoice, pVoiceLine);
            EXPECT_EQ(pEvent->start(), FMOD_OK) << def.GetPath();
            FMOD_EVENT_STATE uState = 0;
            pEvent->getState(&uState);
            EXPECT_NE(uState & FMOD_EVENT_STATE_PLAYING, 0u) << def.GetPath();
            pEvent->stop(true);
        }
    }
};
} // namespace

TEST_F(SoundManagerSampleDataTest, TheGamesProjectsAndBanksLoadAndEveryEventPlays)
{
    CReportCapture reports;
    CSoundManager* pSound = Start(false);
    pSound->LoadProject("Sound/MissionSounds/PC/Vorenna.fev");
    pSound->LoadSoundBank("Sound/MissionSounds/PC/sound_bank.fsb", 0);
    pSound->LoadSoundBank("Sound/MissionSounds/PC/streamed_sound_bank.fsb", 4);
    pSound->LoadSoundBank("Sound/MissionSounds/PC/music_bank.fsb", 3);
    pSound->SetReverbPreset("reverb1");
    pSound->LoadEventFile("Sound/PellmarkLogo_PressToStart/BeforeMenu.fev");
    ASSERT_NE(pSound->GetProject(), nullptr);
    ASSERT_NE(Impl()->GetEventFile(), nullptr);
    EXPECT_EQ(Impl()->GetSoundBankCount(), 3);
    EXPECT_EQ(reports.Count(), 0u) << reports.Reports()[0].m_sMessage;

    FMOD::Sound* pVoiceLine = nullptr;
    ASSERT_EQ(pSound->GetSystem()->createSound("Sound\\mono8.wav", FMOD_NONBLOCKING, nullptr, &pVoiceLine), FMOD_OK);
    ExpectEveryEventStarts(pSound->GetProject(), pVoiceLine);
    ExpectEveryEventStarts(Impl()->GetEventFile(), pVoiceLine);

    // The categories the game sets exist.
    for (const char* szCategory : {"master", "music", "sound effects", "voices", "menu sounds", "sound effects/planes",
                                   "sound effects/explosions"})
    {
        pSound->SetCategoryVolume(szCategory, 0.5f);
        EXPECT_FLOAT_EQ(pSound->GetCategoryVolume(szCategory), 0.5f) << szCategory;
    }
}
