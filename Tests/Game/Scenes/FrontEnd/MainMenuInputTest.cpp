// The main menu reads the players' input every frame, as a mission does, from its first frame
// on; without an input adapter it reads nothing.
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
    CReportCapture reports; // no curtain in this test
    CMainMenuFlashScene menu(0);
    menu.OnNextFrame(0.1f);
    EXPECT_FALSE(CInputAdapter::IsCreated()) << "the menu does not make the adapter";
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_selectedPlane[0], PLANE_NONE) << "the menu starts nothing by itself";

    CInputAdapter* pInput = CInputAdapter::GetInstance();
    ASSERT_NE(pInput, nullptr);
    const int64_t iBefore = pInput->GetUpdateCount();
    for (int i = 0; i < 3; ++i)
        menu.OnNextFrame(0.1f);
    EXPECT_EQ(pInput->GetUpdateCount(), iBefore + 3);
}
} // namespace
