// An engine object on the headless stand-ins: the 3D engine reset, its clock under the test's
// control, the process end intercepted (its exit codes kept) and the frame flags cleared.
#pragma once

#include "OrvexEngine/Implementation/Engine/OrvexEngineImpl.h"
#include "OrvexEngine/Implementation/Engine/OrvexEngineTestAccess.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/ProcessTestAccess.h"
#include "Tests/Support/ConfigXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Runs the test process in a folder of its own holding a Config.xml (windowed 800 x 600), so
// that whatever reads the process's configuration finds one. Every test process shares the
// folder; the file is written under a temporary name and renamed, so it is always whole.
inline void UseTestWorkingFolder()
{
    namespace fs = std::filesystem;
    // Named after the file's text, so that test processes built from other sources (another
    // checkout on the machine) never hand this one their Config.xml.
    const std::string sXml = TestSupport::SConfigXml().ToXml();
    const fs::path folder =
        fs::temp_directory_path() / ("skarrow-engine-tests-" + std::to_string(std::hash<std::string>()(sXml)));
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::exists(folder / "Config.xml"))
        TestSupport::WriteConfigXml(folder);
    fs::current_path(folder, error);
}

inline void ResetFrameFlags()
{
    SOrvexFrameFlags& flags = GetOrvexFrameFlags();
    flags.m_bFrameInProgress = false;
    flags.m_bRenderingDisabled = false;
    flags.m_bRenderingAllowed = false;
    flags.m_bPausedFrameInProgress = false;
    flags.m_bPausedFrameDrawn = false;
    flags.m_bStandAlone = true;
}

// Records the step observer's names, one list per kind of step. The lists are shared with the
// observer, so that a step the secondary thread reports while the recorder goes still has
// somewhere to go.
class CStepRecorder
{
public:
    CStepRecorder() : m_spSteps(std::make_shared<SSteps>())
    {
        COrvexEngineTestAccess::SetStepObserver(
            [spSteps = m_spSteps](COrvexEngineImpl::EEngineStep eStep, const char* szName) {
                std::lock_guard<std::mutex> lock(spSteps->m_Mutex);
                spSteps->m_vSteps[eStep].push_back(szName);
            });
    }
    ~CStepRecorder() { COrvexEngineTestAccess::SetStepObserver(nullptr); }

    std::vector<std::string> Get(COrvexEngineImpl::EEngineStep eStep) const
    {
        std::lock_guard<std::mutex> lock(m_spSteps->m_Mutex);
        return m_spSteps->m_vSteps[eStep];
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_spSteps->m_Mutex);
        for (std::vector<std::string>& vSteps : m_spSteps->m_vSteps)
            vSteps.clear();
    }

private:
    struct SSteps
    {
        std::mutex m_Mutex;
        std::vector<std::string> m_vSteps[4];
    };
    std::shared_ptr<SSteps> m_spSteps;
};

class CEngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestWorkingFolder();
        VisionTestAccess::ResetEngine();
        VisionTestAccess::UseTestClock(100.0);
        SteamTestAccess::Reset();
        ResetFrameFlags();
        m_PreviousEndInterceptor = SetProcessEndInterceptor([this](UINT uExitCode, const std::string& sMessage) {
            std::lock_guard<std::mutex> lock(m_ExitMutex);
            m_vExitCodes.push_back(uExitCode);
            m_vExitMessages.push_back(sMessage);
        });
    }

    void TearDown() override
    {
        COrvexEngineTestAccess::SetStepObserver(nullptr);
        DestroyOrvexEngine();
        SetProcessEndInterceptor(m_PreviousEndInterceptor);
        VisionTestAccess::ResetEngine();
        SteamTestAccess::Reset();
        ResetFrameFlags();
    }

    COrvexEngineImpl* CreateEngine()
    {
        CStandardScreensDescriptor descriptor;
        CreateOrvexEngine(descriptor);
        return static_cast<COrvexEngineImpl*>(GetOrvexEngine());
    }

    std::vector<UINT> ExitCodes()
    {
        std::lock_guard<std::mutex> lock(m_ExitMutex);
        return m_vExitCodes;
    }
    // What each end said (empty for an end without a message), in the order of ExitCodes.
    std::vector<std::string> ExitMessages()
    {
        std::lock_guard<std::mutex> lock(m_ExitMutex);
        return m_vExitMessages;
    }

private:
    ProcessEndInterceptor m_PreviousEndInterceptor;
    std::mutex m_ExitMutex;
    std::vector<UINT> m_vExitCodes;
    std::vector<std::string> m_vExitMessages;
};
