// The diagnostic read-outs on an engine object: the build name written in the first frame, the
// build-time text, the drive square, and the controller panel painted by the secondary tick;
// each takes its handlers off the function caller when it goes.
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayReadouts.h"
#include "OrvexEngine/Interface/Engine/EngineMemory.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayFpsMeter.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VBaseMem.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"

#include <cstdio>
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

// Each read-out writes at its own size against the font: the build's name and the frame-rate
// meter 0.8, the dates and the controller panel's texts 0.5, the memory meters 0.4.
TEST_F(COverlayReadoutsTest, EachReadOutWritesAtItsTextSize)
{
    COverlayBuildName name(u"name");
    COverlayDateAndTime date("today");
    COverlayMemoryMeter memory;
    COverlayPS3gcmMemMeter placeholder;
    COverlayControllersStatusInfo panel;
    EXPECT_FLOAT_EQ(name.GetScale(), 0.8f);
    EXPECT_FLOAT_EQ(COverlayFpsMeter::GetInstance()->GetScale(), 0.8f);
    COverlayFpsMeter::DestroyInstance();
    EXPECT_FLOAT_EQ(date.GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(memory.GetScale(), 0.4f);
    EXPECT_FLOAT_EQ(placeholder.GetScale(), 0.4f);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(panel.GetText(i).GetScale(), 0.5f) << "text " << i;
}

// The memory meter writes the 3D engine's memory every frame near the top-right corner: the
// resource managers' figures and the allocator's blocks not given back, in KB.
TEST_F(COverlayReadoutsTest, TheMemoryMeterWritesTheEnginesMemoryEveryFrame)
{
    const int iBefore = Caller()->GetCount();
    {
        COverlayMemoryMeter meter;
        const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
        EXPECT_EQ(meter.GetPosition().x, vReference.x / 2.0f - 150.0f);
        EXPECT_EQ(meter.GetPosition().y, vReference.y / 2.0f - 440.0f);
        EXPECT_EQ(meter.GetPriority(), OVERLAY_READOUT_PRIORITY);
        EXPECT_EQ(Caller()->GetCount(), iBefore + 1);
        Caller()->Update(0.016f);
        const SEngineMemoryFigures before = GetEngineMemoryFigures();
        char szExpected[96];
        std::snprintf(szExpected, sizeof(szExpected), "GPU %d KB\nVisAlloc:%d\n", static_cast<int>(before.m_iResourceBytes / 1024),
                      static_cast<int>(before.m_iAllocatorBytes / 1024));
        EXPECT_EQ(Narrow(meter.GetText()), szExpected);

        // A 256 x 256 picture and a 2 MiB block of the engine's allocator show in the next frame.
        VSmartPtr<VTextureObject> spPicture = Vision::TextureManager.CreateEmpty2DTextureObject("Radar", 256, 256);
        void* pBlock = VBaseAlloc_rel(2 * 1024 * 1024);
        meter.SetExtraText(u"extra");
        Caller()->Update(0.016f);
        const SEngineMemoryFigures after = GetEngineMemoryFigures();
        EXPECT_GE(after.m_iResourceBytes - before.m_iResourceBytes, 256 * 256 * 4);
        EXPECT_GE(after.m_iAllocatorBytes - before.m_iAllocatorBytes, 2 * 1024 * 1024);
        std::snprintf(szExpected, sizeof(szExpected), "GPU %d KB\nVisAlloc:%d\nextra", static_cast<int>(after.m_iResourceBytes / 1024),
                      static_cast<int>(after.m_iAllocatorBytes / 1024));
        EXPECT_EQ(Narrow(meter.GetText()), szExpected);
        VBaseDealloc_rel(pBlock);
        EXPECT_EQ(GetEngineMemoryFigures().m_iAllocatorBytes, before.m_iAllocatorBytes) << "given back";
    }
    Caller()->Update(0.016f); // the entry of the meter that went is never called
    EXPECT_EQ(Caller()->GetCount(), iBefore);
}
