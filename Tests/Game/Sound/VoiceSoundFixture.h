// The mission project loaded on the sound stand-in's clock (the plane sound fixture's engine,
// project and plane records), with voice lines of known lengths in a data folder of their own:
// "Sound\VO_TEST_01.wav" 2.0 s, _02 1.0 s, _03 20 s (longer than a line may play), the remark
// lines VO_REMARK_01 .. _04 (1 s each), an order line and two answers.
#pragma once

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/Objects/PlaneSoundFixture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/WaveMaker/SampleSounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class CVoiceSoundFixture : public CPlaneSoundFixture
{
protected:
    static constexpr float FRAME = 0.05f; // s

    void SetUp() override
    {
        CPlaneSoundFixture::SetUp();
        if (HasFatalFailure())
            return;
        FmodTestAccess::UseTestClock();
        const struct
        {
            const char* m_szName;
            float m_fSeconds;
        } lines[] = {{"VO_TEST_01", 2.0f},  {"VO_TEST_02", 1.0f},   {"VO_TEST_03", 20.0f}, {"VO_REMARK_01", 1.0f},
                     {"VO_REMARK_02", 1.0f}, {"VO_REMARK_03", 1.0f}, {"VO_REMARK_04", 1.0f}, {"VO_BRITAINLEAD_03", 1.0f},
                     {"VO_REDTWO_06", 1.0f},  {"VO_REDTHREE_06", 1.0f}};
        for (const auto& line : lines)
            m_Folder.Write(std::string("Sound/") + line.m_szName + ".wav",
                           SampleSounds::MakeToneWave(line.m_fSeconds, 440.0f));
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str()));
        m_pSound->LoadSoundBank("Sound/MissionSounds/PC/music_bank.fsb", 3);
    }
    void TearDown() override
    {
        FmodTestAccess::UseRealClock();
        CPlaneSoundFixture::TearDown();
    }
    // One frame: the sound clock and the engine's sound manager, then the frame's own update.
    void Frame(const std::function<void(float)>& update)
    {
        FmodTestAccess::AdvanceClock(FRAME);
        m_pSound->Update(FRAME);
        update(FRAME);
    }
    // Frames for that many seconds.
    void Run(float fSeconds, const std::function<void(float)>& update)
    {
        for (float f = 0.0f; f < fSeconds - FRAME * 0.5f; f += FRAME)
            Frame(update);
    }

    TestSupport::CTemporaryFolder m_Folder{"voice-lines"};
};
