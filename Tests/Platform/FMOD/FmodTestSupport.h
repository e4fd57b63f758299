// Shared fixture of the sound system stand-in's tests: an event system started on a test
// clock, reading files from a folder of its own, with helpers to write project and bank files
// there and to let sound-clock time pass.
#pragma once

#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace FmodTest
{
namespace fs = std::filesystem;

// The sound fixtures written by sox (Tests/Fixtures/Sound).
inline std::string FixturePath(const char* szName) { return std::string(SKARROW_SOURCE_DIR) + "/Tests/Fixtures/Sound/" + szName; }

// A small project: two 2D events of fixed length, a loop with a fade-out and a keyed-off
// parameter, a 3D event, a bank sound and a programmer sound, in categories two levels deep.
inline const char* SampleProject()
{
    return "SKARROW-SOUND-PROJECT 1\n"
           "project Sample\n"
           "bank effects\n"
           "category \"sound effects\" volume=0.5\n"
           "category \"sound effects/planes\"\n"
           "category voices\n"
           "reverb reverb1 decay=2.5 room=-500 diffusion=0.5\n"
           "group ui\n"
           "event click length=0.5 maxplaybacks=2 steal=0\n"
           "event beep length=1 category=\"sound effects\" maxplaybacks=2\n"
           "group planes\n"
           "event engine mode=3d loop=1 fadeout=0.5 category=\"sound effects/planes\" mindistance=10 maxdistance=1000\n"
           "parameter throttle min=0 max=1 value=0.25\n"
           "parameter release keyoff=1\n"
           "event flyby mode=3d length=2 category=\"sound effects/planes\"\n"
           "event shot sound=effects/shot_01\n"
           "group voices\n"
           "event voice programmer=1 category=voices\n";
}

inline const char* SampleBank()
{
    return "SKARROW-SOUND-BANK 1\n"
           "sound shot_01 length=0.25\n"
           "sound shot_02 length=0.3\n";
}

class CFmodTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FmodTestAccess::Reset();
        FmodTestAccess::UseTestClock(100.0);
        static std::atomic<int> s_iCounter{0};
        m_Folder = fs::temp_directory_path() / ("skarrow-fmod-" + std::to_string(getpid()) + "-" + std::to_string(++s_iCounter));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        ASSERT_EQ(FMOD_EventSystem_Create(&m_pEventSystem), FMOD_OK);
        ASSERT_EQ(m_pEventSystem->init(64, 0, nullptr, 0), FMOD_OK);
        ASSERT_EQ(m_pEventSystem->getSystemObject(&m_pSystem), FMOD_OK);
        // The first update starts the clock.
        m_pEventSystem->update();
    }

    void TearDown() override
    {
        if (m_pEventSystem)
            m_pEventSystem->release();
        std::error_code error;
        fs::remove_all(m_Folder, error);
        FmodTestAccess::Reset();
    }

    std::string Path(const std::string& sName) const { return (m_Folder / sName).string(); }

    void Write(const std::string& sName, const std::string& sText) const
    {
        std::ofstream file(m_Folder / sName, std::ios::binary | std::ios::trunc);
        file << sText;
    }

    // Writes the sample project and its bank and loads the project.
    FMOD::EventProject* LoadSample()
    {
        Write("sample.fev", SampleProject());
        Write("effects.fsb", SampleBank());
        FMOD::EventProject* pProject = nullptr;
        EXPECT_EQ(m_pEventSystem->load(Path("sample.fev").c_str(), nullptr, &pProject), FMOD_OK);
        return pProject;
    }

    // Lets sound-clock time pass, then updates.
    void Pass(double fSeconds)
    {
        FmodTestAccess::AdvanceClock(fSeconds);
        m_pEventSystem->update();
    }

    static FMOD_EVENT_STATE State(FMOD::Event* pEvent)
    {
        FMOD_EVENT_STATE uState = 0;
        return pEvent->getState(&uState) == FMOD_OK ? uState : 0xFFFFFFFFu;
    }

    fs::path m_Folder;
    FMOD::EventSystem* m_pEventSystem = nullptr;
    FMOD::System* m_pSystem = nullptr;
};
} // namespace FmodTest
