// The main menu reads the players' input every frame, as a mission does, the frames after its
// first (where it looks for the first mission) included; without an input adapter it reads
// nothing.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
class CMainMenuInputTest : public MissionTest::CMissionFixture
{
protected:
    void TearDown() override
    {
        CInputAdapter::DestroyInstance();
        CGlobalData::GetInstance()->DestroyProfileData();
        CMissionFixture::TearDown();
    }
};

TEST_F(CMainMenuInputTest, EachFrameOfTheMenuReadsThePlayersInput)
{
    CReportCapture reports; // the test's data has no mission file: the menu starts nothing
    CMainMenuFlashScene menu(0);
    menu.OnNextFrame(0.1f);
    EXPECT_FALSE(CInputAdapter::IsCreated()) << "the menu does not make the adapter";
    EXPECT_GT(reports.Count(), 0u) << "the missing mission file";

    CInputAdapter* pInput = CInputAdapter::GetInstance();
    ASSERT_NE(pInput, nullptr);
    const size_t uReports = reports.Count();
    const int64_t iBefore = pInput->GetUpdateCount();
    for (int i = 0; i < 3; ++i)
        menu.OnNextFrame(0.1f);
    EXPECT_EQ(pInput->GetUpdateCount(), iBefore + 3);
    EXPECT_EQ(reports.Count(), uReports) << "the first mission is looked for at the first frame only";
}
} // namespace
