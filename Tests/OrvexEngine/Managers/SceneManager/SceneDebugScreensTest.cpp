// The scene debug screens: the configuration menu switching pages and passing inputs on,
// removing pages, the parameters page, the message console's ring of 15 lines and the
// frame-rate read-out.
#include "OrvexEngine/Interface/Engine/EngineMemory.h"
#include "OrvexEngine/Interface/Managers/SceneManager/ParametersScreen.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneConfigurationMenu.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugInfo.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenConsole.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "Platform/Vision/VBaseMem.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Platform/Vision/VisionFixture.h"

#include <string>
#include <vector>

namespace
{
std::string Narrow(const char16_t* szText)
{
    std::string sText;
    for (const char16_t* p = szText; p && *p; ++p)
        sText.push_back(static_cast<char>(*p));
    return sText;
}

// A page that logs what it is told.
class CLoggedPage : public CSceneConfigurationMenu::CScreen
{
public:
    CLoggedPage(const char* szName, std::vector<std::string>& vLog) : CScreen(szName), m_vLog(vLog) {}
    void SetActive(bool bActive) override { m_vLog.push_back(GetName().AsChar() + std::string(bActive ? " on" : " off")); }
    void Update(float) override { m_vLog.push_back(GetName().AsChar() + std::string(" update")); }
    void OnInput(const SMenuInput& input) override
    {
        m_vLog.push_back(GetName().AsChar() + std::string(" input ") + std::to_string(input.m_iCode));
    }

private:
    std::vector<std::string>& m_vLog;
};

// An integer parameter: a step per release, ten per held update.
class CIntParameter : public CParametersScreen::CParameter
{
public:
    explicit CIntParameter(const char* szName) : CParameter(szName) {}
    std::string GetValueText() const override { return std::to_string(m_iValue); }
    void DecreaseHeld() override { m_iValue -= 10; }
    void Decrease() override { --m_iValue; }
    void IncreaseHeld() override { m_iValue += 10; }
    void Increase() override { ++m_iValue; }
    int m_iValue = 0;
};

class CSceneDebugScreensTest : public CVisionTest
{
};
} // namespace

TEST_F(CSceneDebugScreensTest, TheMenuSwitchesPagesRoundTheEndsOnlyWhileOpen)
{
    std::vector<std::string> vLog;
    CLoggedPage a("A", vLog), b("B", vLog), c("C", vLog);
    CSceneConfigurationMenu menu;
    menu.AddScreen(&a);
    menu.AddScreen(&b);
    menu.AddScreen(&c);
    EXPECT_FALSE(menu.GetTitleText()->IsVisible());
    menu.OnInput({SMenuInput::NEXT_PAGE, 1}); // closed: ignored
    EXPECT_TRUE(vLog.empty());

    menu.SetOpen(true);
    EXPECT_TRUE(menu.GetTitleText()->IsVisible());
    EXPECT_TRUE(menu.GetBackground()->IsVisible());
    EXPECT_EQ(Narrow(menu.GetPageNameText()->GetText()), "A");
    menu.OnInput({SMenuInput::PREVIOUS_PAGE, 1}); // from the first to the last
    EXPECT_EQ(menu.GetSelectedScreenIndex(), 2);
    EXPECT_EQ(Narrow(menu.GetPageNameText()->GetText()), "C");
    menu.OnInput({SMenuInput::NEXT_PAGE, 1}); // from the last to the first
    menu.OnInput({SMenuInput::NEXT_PAGE, 0}); // a release is an input for the page
    menu.OnInput({SMenuInput::INCREASE, 1});
    menu.Update(0.1f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"A on", "A off", "C on", "C off", "A on", "A input 4", "A input 2",
                                              "A update"}));
    vLog.clear();
    menu.SetOpen(false);
    EXPECT_EQ(vLog, (std::vector<std::string>{"A off"}));
    EXPECT_FALSE(menu.GetPageNameText()->IsVisible());
}

TEST_F(CSceneDebugScreensTest, AMenuWithOnePageIgnoresThePageSwitches)
{
    std::vector<std::string> vLog;
    CLoggedPage a("A", vLog);
    CSceneConfigurationMenu menu;
    menu.AddScreen(&a);
    menu.SetOpen(true);
    menu.OnInput({SMenuInput::NEXT_PAGE, 1});
    menu.OnInput({SMenuInput::PREVIOUS_PAGE, 1});
    EXPECT_EQ(menu.GetSelectedScreenIndex(), 0);
    EXPECT_EQ(vLog, (std::vector<std::string>{"A on"}));
}

TEST_F(CSceneDebugScreensTest, RemovingTheSelectedLastPageLeavesAValidSelection)
{
    std::vector<std::string> vLog;
    CLoggedPage a("A", vLog), b("B", vLog), c("C", vLog);
    CSceneConfigurationMenu menu;
    menu.AddScreen(&a);
    menu.AddScreen(&b);
    menu.AddScreen(&c);
    menu.SetOpen(true);
    menu.OnInput({SMenuInput::PREVIOUS_PAGE, 1}); // C
    menu.RemoveScreen(&c);
    EXPECT_EQ(menu.GetSelectedScreenIndex(), 1);
    EXPECT_EQ(menu.GetSelectedScreen(), &b);
    menu.RemoveScreen(&c); // not a page any more: nothing
    EXPECT_EQ(menu.GetScreenCount(), 2);
    menu.RemoveScreen(&a); // B takes A's place
    EXPECT_EQ(menu.GetSelectedScreen(), &b);
    menu.RemoveScreen(&b);
    EXPECT_EQ(menu.GetSelectedScreen(), nullptr);
    menu.Update(0.1f); // no page: nothing
    menu.OnInput({SMenuInput::INCREASE, 1});
}

TEST_F(CSceneDebugScreensTest, ParametersMoveTheSelectionAndChangeOnReleaseOrWhileHeld)
{
    CParametersScreen page("Tuning");
    auto* pSpeed = new CIntParameter("speed");
    auto* pHeight = new CIntParameter("height");
    const float fFirstLine = page.GetNextLinePosition();
    page.AddParameter(pSpeed);
    page.AddParameter(pHeight);
    EXPECT_FLOAT_EQ(page.GetNextLinePosition(), fFirstLine - 40.0f);
    EXPECT_FLOAT_EQ(pHeight->GetText()->GetPosition().y, fFirstLine - 20.0f);
    EXPECT_FALSE(pSpeed->GetText()->IsVisible());

    page.SetActive(true);
    EXPECT_TRUE(pSpeed->GetText()->IsVisible());
    EXPECT_EQ(Narrow(pSpeed->GetText()->GetText()), "speed: 0");
    EXPECT_EQ(pSpeed->GetText()->GetColor(), CParametersScreen::SELECTED_COLOR);
    EXPECT_EQ(pHeight->GetText()->GetColor(), CParametersScreen::NORMAL_COLOR);

    page.OnInput({SMenuInput::NEXT_ITEM, 1}); // pressed: nothing yet
    EXPECT_EQ(page.GetSelectedIndex(), 0);
    page.OnInput({SMenuInput::NEXT_ITEM, 0});
    EXPECT_EQ(page.GetSelectedIndex(), 1);
    EXPECT_EQ(pSpeed->GetText()->GetColor(), CParametersScreen::NORMAL_COLOR);
    EXPECT_EQ(pHeight->GetText()->GetColor(), CParametersScreen::SELECTED_COLOR);
    page.OnInput({SMenuInput::NEXT_ITEM, 0}); // round to the first
    page.OnInput({SMenuInput::PREVIOUS_ITEM, 0}); // and back to the last
    EXPECT_EQ(page.GetSelectedIndex(), 1);

    page.OnInput({SMenuInput::INCREASE, 1});
    page.Update(0.1f);
    page.Update(0.1f);
    page.OnInput({SMenuInput::INCREASE, 0});
    page.Update(0.1f); // no longer held
    EXPECT_EQ(pHeight->m_iValue, 21);
    EXPECT_EQ(Narrow(pHeight->GetText()->GetText()), "height: 21");
    page.OnInput({SMenuInput::DECREASE, 0});
    EXPECT_EQ(pHeight->m_iValue, 20);

    pSpeed->m_iValue = 5; // changed elsewhere: shown at the next refresh, once a second
    page.Update(0.6f); // 0.9 s since the page was built
    EXPECT_EQ(Narrow(pSpeed->GetText()->GetText()), "speed: 0");
    page.Update(0.2f);
    EXPECT_EQ(Narrow(pSpeed->GetText()->GetText()), "speed: 5");
}

TEST_F(CSceneDebugScreensTest, TheConsoleKeepsFifteenMessagesAndTheSixteenthDropsTheOldest)
{
    CSceneDebugScreenConsole console;
    for (int i = 1; i <= 15; ++i)
        console.Print("message %d", i);
    console.Update(0.0f);
    EXPECT_EQ(console.GetShownCount(), 15);
    EXPECT_EQ(Narrow(console.GetLineText(0)), "message 1");
    EXPECT_EQ(Narrow(console.GetLineText(14)), "message 15");

    console.Print("message %d", 16);
    console.Update(0.0f);
    EXPECT_EQ(console.GetShownCount(), 15);
    EXPECT_EQ(Narrow(console.GetLineText(0)), "message 2");
    EXPECT_EQ(Narrow(console.GetLineText(14)), "message 16");
    EXPECT_EQ(console.GetLineTextObject(14)->GetColor(), OrvexColorRGBAf(0.0f, 0.7f, 0.0f, 1.0f));
}

TEST_F(CSceneDebugScreensTest, AConsoleMessageGoesSevenSecondsAfterItWasPrinted)
{
    CSceneDebugScreenConsole console;
    console.Print("first");
    console.Update(3.0f);
    console.Print("second");
    console.Update(4.0f); // first: 0 s left, still shown
    EXPECT_EQ(console.GetShownCount(), 2);
    console.Update(0.1f);
    EXPECT_EQ(console.GetShownCount(), 1);
    EXPECT_EQ(Narrow(console.GetLineText(0)), "second");
    EXPECT_EQ(Narrow(console.GetLineText(1)), "");
    console.Update(3.0f);
    EXPECT_EQ(console.GetShownCount(), 0);
    EXPECT_EQ(Narrow(console.GetLineText(0)), "");
    console.Print("again");
    console.Update(0.0f);
    EXPECT_EQ(Narrow(console.GetLineText(0)), "again");
}

TEST_F(CSceneDebugScreensTest, TheReadOutIsHiddenUntilAskedAndWritesOnlyItsShownLines)
{
    CSceneDebugInfo info;
    EXPECT_FALSE(info.IsInfoVisible());
    EXPECT_FALSE(info.GetFrameLine(0).IsVisible());
    info.Update(0.1f);
    EXPECT_EQ(Narrow(info.GetText(0).GetText().GetBuffer()), "TXT");
    info.SetInfoVisible(true);
    info.SetFrameVisible(true);
    EXPECT_TRUE(info.GetFrameLine(3).IsVisible());
    EXPECT_EQ(info.GetFrameLine(2).GetSize().y, 388.0f);
    info.Update(0.1f); // no engine: no frame time, no rate
    EXPECT_EQ(Narrow(info.GetText(0).GetText().GetBuffer()), "Engine FPS: 0.0");
    EXPECT_EQ(Narrow(info.GetText(1).GetText().GetBuffer()), "Time Compr: 0.0");
    EXPECT_EQ(Narrow(info.GetText(2).GetText().GetBuffer()), "TXT");
}

// With an engine: the rate is over the engine's real frame times, the time compression is the
// scene's steps over them (below 1 in slow motion, above it with a fixed step longer than the
// frames), both over the last ten frames.
class CSceneDebugInfoTest : public CEngineFixture
{
};

TEST_F(CSceneDebugInfoTest, TheReadOutGivesTheFrameRateAndTheTimeCompressionOfTheLastTenFrames)
{
    struct SCase
    {
        float m_fFrame; // s, the engine's real step
        float m_fDt;    // s, the scene's step
        const char* m_szRate;
        const char* m_szCompression;
    };
    const SCase aCases[] = {{0.02f, 0.02f, "Engine FPS: 50.0", "Time Compr: 1.0"},
                            {0.02f, 0.01f, "Engine FPS: 50.0", "Time Compr: 0.5"},
                            {0.05f, 0.1f, "Engine FPS: 20.0", "Time Compr: 2.0"},
                            {0.1f, 0.025f, "Engine FPS: 10.0", "Time Compr: 0.2"}};
    COrvexEngineImpl* pEngine = CreateEngine();
    CSceneDebugInfo info;
    info.SetInfoVisible(true);
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szCompression);
        pEngine->SetUnscaledTimeStep(c.m_fFrame);
        for (int i = 0; i < CSceneDebugInfo::RING; ++i)
            info.Update(c.m_fDt);
        EXPECT_EQ(Narrow(info.GetText(0).GetText().GetBuffer()), c.m_szRate);
        EXPECT_EQ(Narrow(info.GetText(1).GetText().GetBuffer()), c.m_szCompression);
    }
}

// The read-out's texts are written at 0.6 of the font's size, and the memory line shows what the
// 3D engine's allocator handed out and has not got back, in MB.
TEST_F(CSceneDebugScreensTest, TheReadOutsMemoryLineShowsTheEnginesAllocatorInMegabytes)
{
    CSceneDebugInfo info;
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(info.GetText(i).GetScale(), 0.6f) << "text " << i;
    info.SetMemoryVisible(true);
    info.Update(0.1f);
    const int iBefore = static_cast<int>(GetEngineMemoryFigures().m_iAllocatorBytes / 1048576);
    EXPECT_EQ(Narrow(info.GetText(2).GetText().GetBuffer()), "MEM USED: " + std::to_string(iBefore) + " MB");
    void* pBlock = VBaseAlloc_rel(3 * 1048576);
    info.Update(0.1f);
    const int iAfter = static_cast<int>(GetEngineMemoryFigures().m_iAllocatorBytes / 1048576);
    EXPECT_GE(iAfter, iBefore + 3);
    EXPECT_EQ(Narrow(info.GetText(2).GetText().GetBuffer()), "MEM USED: " + std::to_string(iAfter) + " MB");
    VBaseDealloc_rel(pBlock);
}
