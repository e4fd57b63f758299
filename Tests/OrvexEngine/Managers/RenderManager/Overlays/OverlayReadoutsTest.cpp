// The diagnostic read-outs on an engine object: the build name written in the first frame, the
// build-time text, the drive square, and the controller panel painted by the secondary tick;
// each takes its handlers off the function caller when it goes.
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayReadouts.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"

#include <string>

namespace
{
std::string Narrow(const OrvexWideString& sText) { return sText.ToUtf8(); }

class COverlayReadoutsTest : public CDraw2DFixture
{
protected:
    CFunctionCaller* Caller() { return m_pEngine->GetFunctionCaller(); }
};
} // namespace

TEST_F(COverlayReadoutsTest, TheBuildNameIsWrittenInTheFirstFrameAndItsHandlerGoes)
{
    const int iBefore = Caller()->GetCount();
    {
        COverlayBuildName name(u"Skarrow nightly");
        EXPECT_EQ(Narrow(name.GetText()), "");
        EXPECT_EQ(Caller()->GetCount(), iBefore + 1);
        Caller()->Update(0.016f);
        EXPECT_EQ(Narrow(name.GetText()), "Skarrow nightly");
        Caller()->Update(0.016f);
        EXPECT_EQ(Caller()->GetCount(), iBefore);
        EXPECT_EQ(name.GetPriority(), OVERLAY_READOUT_PRIORITY);
    }
    COverlayBuildName* pGone = new COverlayBuildName(u"gone before its frame");
    delete pGone;
    Caller()->Update(0.016f); // the entry of the deleted one is never called
    EXPECT_EQ(Caller()->GetCount(), iBefore);
}

TEST_F(COverlayReadoutsTest, TheBuildTimeShowsTheGivenTextAndDriveRoot)
{
    EXPECT_EQ(Narrow(COverlayDateAndTime("Dec 13 2026 23:00", "D:\\").GetText()),
              "Build time: Dec 13 2026 23:00; DvdRoot D:\\");
    EXPECT_EQ(Narrow(COverlayDateAndTime("today").GetText()), "Build time: today");
    // The program's own build date and time ("Mmm dd yyyy hh:mm:ss").
    const std::string sBuilt = Narrow(COverlayDateAndTime().GetText());
    EXPECT_EQ(sBuilt.rfind("Build time: ", 0), 0u) << sBuilt;
    EXPECT_EQ(sBuilt.size(), std::string("Build time: Mmm dd yyyy hh:mm:ss").size()) << sBuilt;
}

TEST_F(COverlayReadoutsTest, TheDriveSquareIsHiddenAndTheMemoryPlaceholderDoesNothing)
{
    COverlayDvdStatusInfo square;
    EXPECT_FALSE(square.IsVisible());
    EXPECT_EQ(square.GetSize().x, 15.0f);
    const int iBefore = Caller()->GetCount();
    {
        COverlayPS3gcmMemMeter meter;
        Caller()->Update(0.016f);
        EXPECT_EQ(Narrow(meter.GetText()), "");
        EXPECT_EQ(Caller()->GetCount(), iBefore + 1);
    }
    Caller()->Update(0.016f);
    EXPECT_EQ(Caller()->GetCount(), iBefore);
}

TEST_F(COverlayReadoutsTest, TheSecondaryTickPaintsTheControllerSquaresRedUntilThePanelGoes)
{
    const int iBefore = Caller()->GetSecondaryFunctors().GetCount();
    {
        COverlayControllersStatusInfo panel;
        EXPECT_EQ(Narrow(panel.GetText(1).GetText()), "MOPLUS REQ");
        EXPECT_EQ(panel.GetText(2).GetColor().r, 128.0f / 255.0f);
        EXPECT_EQ(panel.GetSquare(2, 3).GetColor().r, 255);
        EXPECT_EQ(panel.GetSquare(2, 3).GetColor().g, 255);
        Caller()->SecondaryUpdate(0.01f);
        for (int iRow = 0; iRow < COverlayControllersStatusInfo::ROWS; ++iRow)
            for (int iColumn = 0; iColumn < COverlayControllersStatusInfo::SQUARES_PER_ROW; ++iColumn)
            {
                EXPECT_EQ(panel.GetSquare(iRow, iColumn).GetColor().r, 255);
                EXPECT_EQ(panel.GetSquare(iRow, iColumn).GetColor().g, 0);
            }
        EXPECT_LT(panel.GetSquare(0, 0).GetPosition().x, panel.GetSquare(0, 1).GetPosition().x);
        EXPECT_LT(panel.GetSquare(0, 0).GetPosition().y, panel.GetSquare(1, 0).GetPosition().y);
    }
    EXPECT_EQ(Caller()->GetSecondaryFunctors().GetCount(), iBefore);
}
