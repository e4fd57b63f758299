// Fixtures of the mission scenes' tests: an engine object on the stand-ins, and a record of the
// steps a mission takes (layers, managers made, stepped and deleted) in the order it takes them.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <string>
#include <vector>

namespace MissionTest
{
class CMissionFixture : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        CreateEngine();
        // The game data lives as long as the process: each test starts from a fresh session.
        CGlobalData::GetInstance()->m_session = SGameSession();
        SceneAllocation::TraceSink() = [this](const char* szStep) { m_vSteps.push_back(szStep); };
    }
    void TearDown() override
    {
        SceneAllocation::TraceSink() = nullptr;
        SceneAllocation::FailingName().clear();
        CGlobalData::GetInstance()->m_session = SGameSession();
        CEngineFixture::TearDown();
    }
    // The steps recorded since the last call.
    std::vector<std::string> TakeSteps()
    {
        std::vector<std::string> vSteps;
        vSteps.swap(m_vSteps);
        return vSteps;
    }
    // The recorded steps that start with the prefix, in order.
    static std::vector<std::string> StepsStartingWith(const std::vector<std::string>& vSteps, const std::string& sPrefix)
    {
        std::vector<std::string> vFound;
        for (const std::string& sStep : vSteps)
            if (sStep.compare(0, sPrefix.size(), sPrefix) == 0)
                vFound.push_back(sStep);
        return vFound;
    }

    std::vector<std::string> m_vSteps;
};
} // namespace MissionTest
