// Fixtures of the mission scenes' tests: an engine object on the stand-ins, a record of the
// steps a mission takes (layers, managers made, stepped and deleted) in the order it takes them,
// and the groups a test adds to its mission.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/Bloodstains.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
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

// One frame of a scene as the engine runs it: the scene's step, then, for each player's view in
// turn (1 to iViews), the view made current and the scene's step of that view before it is
// drawn (where each player's HUD steps), and no view current after them.
template <class TScene>
void RunSceneFrame(TScene& scene, float fDt, int32_t iViews = 1)
{
    scene.OnNextFrame(fDt);
    CRenderManager* pRender = GetOrvexEngine() ? GetOrvexEngine()->GetRenderManager() : nullptr;
    for (int32_t iView = 1; iView <= iViews; ++iView)
    {
        if (pRender)
            pRender->SetCurrentScreenIndex(iView);
        scene.Render(iView);
    }
    if (pRender)
        pRender->SetCurrentScreenIndex(-1);
}

// The horizontal unit vector to the left of a view looking along the direction (z up); no length
// for a view looking straight up or down.
inline OrvexVector3f HorizontalLeftOf(const OrvexVector3f& vAhead)
{
    const OrvexVector3f vLeft = OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vAhead);
    const float fLength = vLeft.Length();
    return fLength > 0.0f ? vLeft * (1.0f / fLength) : vLeft;
}

// Whether the stains' brightest slot (the first of equals) is lit on the left edge of a
// viewport of that reference size: left of the centre, and farther across than up or down.
inline ::testing::AssertionResult BrightestStainOnTheLeftEdge(const CBloodstains& stains, float fWidth, float fHeight)
{
    int32_t iLit = -1;
    for (int32_t i = 0; i < stains.GetSlotCount(); ++i)
        if (stains.GetSlot(i).m_fTarget > 0.0f && (iLit < 0 || stains.GetSlot(i).m_fTarget > stains.GetSlot(iLit).m_fTarget))
            iLit = i;
    if (iLit < 0)
        return ::testing::AssertionFailure() << "no stain is lit";
    const OrvexVector2f vLit = stains.GetSlot(iLit).m_vPosition;
    if (vLit.x < 0.0f && std::fabs(vLit.x) / fWidth > std::fabs(vLit.y) / fHeight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the brightest stain is at " << vLit.x << ", " << vLit.y;
}

// A group of that name holding the members, kept among the test's groups (which outlive the
// mission's use of them) and added to the mission.
template <class TMission>
CInteractiveObjectsGroup& AddMissionGroup(TMission& mission, std::vector<std::unique_ptr<CInteractiveObjectsGroup>>& vGroups,
                                          const char* szName, std::initializer_list<CInteractiveObject*> members)
{
    vGroups.push_back(std::make_unique<CInteractiveObjectsGroup>(nullptr));
    CInteractiveObjectsGroup& group = *vGroups.back();
    group.SetName(szName);
    for (CInteractiveObject* pMember : members)
        group.AddObject(pMember, true);
    EXPECT_TRUE(mission.AddGroup(&group));
    return group;
}
} // namespace MissionTest
