// The sample sounds played as raw wave files (the torpedo's sounds, the voice lines): each one the
// sound system takes as a wave of its length, and the same bytes every time.
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/Support/ToolFiles.h"
#include "Tools/WaveMaker/SampleSounds.h"

#include <gtest/gtest.h>

#include <string>

TEST(SampleSoundsTest, TheTorpedosSplashAndBlastAndTheVoiceLinesAreWavesOfTheirLengthsThatTheSoundSystemTakes)
{
    // A failed ASSERT leaves the test early and skips the Reset at its end, so state is also reset
    // on the way in.
    FmodTestAccess::Reset();
    TestSupport::CTemporaryFolder folder("sample-sounds");
    FMOD::EventSystem* pEventSystem = nullptr;
    ASSERT_EQ(FMOD_EventSystem_Create(&pEventSystem), FMOD_OK);
    ASSERT_EQ(pEventSystem->init(8, 0, nullptr, 0), FMOD_OK);
    FMOD::System* pSystem = nullptr;
    ASSERT_EQ(pEventSystem->getSystemObject(&pSystem), FMOD_OK);
    struct SCase
    {
        const char* m_szName;
        unsigned int m_uMilliseconds;
    };
    const std::vector<SampleSounds::SFile> files = SampleSounds::AllFiles();
    // The order matters: the loop below pairs cases with AllFiles() by index, the two weapon
    // sounds first and then the voice lines.
    std::vector<SCase> cases = {{"Sound/weapon_sound_41.wav", 600}, {"Sound/weapon_sound_44.wav", 1500},
                                {"Sound/VO_CONTROL_01.wav", 2000}};
    // Owns the names that the cases point into. It is filled completely before c_str() is taken,
    // since growing the vector could move the strings and leave those pointers dangling.
    std::vector<std::string> vVoiceFiles;
    for (const SampleSounds::SVoiceLine& line : SampleSounds::VoiceLines())
        vVoiceFiles.push_back(std::string("Sound/") + line.m_szName + ".wav");
    for (size_t i = 1; i < vVoiceFiles.size(); ++i)
        cases.push_back({vVoiceFiles[i].c_str(),
                         static_cast<unsigned int>(SampleSounds::VoiceLines()[i].m_fSeconds * 1000.0f + 0.5f)});
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(files.size(), cases.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(cases[i].m_szName);
        EXPECT_EQ(files[i].m_sName, cases[i].m_szName);
        EXPECT_EQ(files[i].m_Bytes, SampleSounds::AllFiles()[i].m_Bytes) << "the same bytes every time";
        const std::string sPath = (folder.Path() / files[i].m_sName).string();
        // The names begin with "Sound/" and the test does not create that folder, so this call has
        // to.
        ASSERT_TRUE(ToolFiles::WriteReplacing(sPath, files[i].m_Bytes));
        FMOD::Sound* pSound = nullptr;
        ASSERT_EQ(pSystem->createSound(sPath.c_str(), 0, nullptr, &pSound), FMOD_OK);
        unsigned int uLength = 0;
        ASSERT_EQ(pSound->getLength(&uLength, FMOD_TIMEUNIT_MS), FMOD_OK);
        EXPECT_EQ(uLength, cases[i].m_uMilliseconds);
        pSound->release();
    }
    EXPECT_TRUE(FmodTestAccess::GetReports().empty());
    pEventSystem->release();
    FmodTestAccess::Reset();
}
