// The secondary update's step: the real time since its previous run, except that a covering
// IO error curtain stops everything after the IO manager, and an active system interface (the
// store overlay or a shown system message) stops the scene curtain.
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include "OrvexEngine/Interface/Managers/IOManager/IOManager.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "Tests/Support/RecordingCurtain.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
struct SStepCase
{
    const char* m_szName;
    int32_t m_iIOCurtainState;    // the IO error curtain's state during the tick
    bool m_bSystemInterface;      // a system message is shown
    float m_fSceneCurtainStep;    // s, what the scene curtain is updated with
};

void PrintTo(const SStepCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

const SStepCase STEP_CASES[] = {
    {"NothingInTheWay", COverlayCurtain::CURTAIN_HIDDEN, false, 0.05f},
    {"IOCurtainFadingIsNoStop", COverlayCurtain::CURTAIN_FADING_IN, false, 0.05f},
    {"IOCurtainCovers", COverlayCurtain::CURTAIN_COVERING, false, 0.0f},
    {"SystemInterfaceActive", COverlayCurtain::CURTAIN_HIDDEN, true, 0.0f},
};

class OrvexEngineSecondaryStepTest : public CEngineFixture, public ::testing::WithParamInterface<SStepCase>
{
};

TEST_P(OrvexEngineSecondaryStepTest, SceneCurtainGetsTheStepThatIsLeft)
{
    const SStepCase& test = GetParam();
    COrvexEngineImpl* pEngine = CreateEngine();
    auto* pIOCurtain = new CRecordingCurtain("io", nullptr);
    auto* pSceneCurtain = new CRecordingCurtain("scene", nullptr);
    pEngine->GetIOManager()->ChangeIOErrorCurtain(pIOCurtain);
    pEngine->GetSceneManager()->SetCurtain(pSceneCurtain);
    pEngine->SecondaryUpdate(); // the first tick measures from itself

    pIOCurtain->SetState(test.m_iIOCurtainState);
    pEngine->GetOSManager()->SetSystemMessageShown(test.m_bSystemInterface);
    VisionTestAccess::AdvanceTestClock(0.05);
    pEngine->SecondaryUpdate();

    const std::vector<float> vIOSteps = pIOCurtain->Steps();
    const std::vector<float> vSceneSteps = pSceneCurtain->Steps();
    ASSERT_EQ(vIOSteps.size(), 2u);
    ASSERT_EQ(vSceneSteps.size(), 2u);
    EXPECT_NEAR(vIOSteps[1], 0.05f, 1e-6f) << "the IO manager always runs with the real step";
    EXPECT_NEAR(vSceneSteps[1], test.m_fSceneCurtainStep, 1e-6f);
    pEngine->GetOSManager()->SetSystemMessageShown(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvexEngineSecondaryStepTest, ::testing::ValuesIn(STEP_CASES),
                         [](const ::testing::TestParamInfo<SStepCase>& info) { return std::string(info.param.m_szName); });
} // namespace
