// Pointer input through the interface manager, driven by the stand-in's mouse and pads: hover,
// presses that select, held and released events that follow the pressed control, the button
// filter, pointer sources that end the update, forms handing over when removed, and panels.
#include "OrvexEngine/Interface/Input/GamePadWin32.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Cursor.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Form.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Panel.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"
#include "Tests/Support/ReportCapture.h"

namespace
{
// A form of 400 x 400 at the origin with one panel of the same size holding button 1 at
// (-100, 0) and button 2 at (100, 0), each 50 x 50.
class InterfaceManagerTest : public CWidgetFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since a form enters itself into the manager when it
        // is constructed.
        CWidgetFixture::SetUp();
        m_pForm = std::make_unique<CSingleForm>(400.0f, 400.0f);
        m_pPanel = std::make_unique<CPanel>(400.0f, 400.0f);
        // AddPanel and AddControl take raw pointers; ownership stays with the fixture's unique_ptr
        // members.
        m_pForm->AddPanel(m_pPanel.get());
        m_pA = std::make_unique<CRecordingButton>(m_vLog, 1, 50.0f, 50.0f);
        m_pB = std::make_unique<CRecordingButton>(m_vLog, 2, 50.0f, 50.0f);
        m_pA->SetPosition(OrvexVector2f(-100.0f, 0.0f));
        m_pB->SetPosition(OrvexVector2f(100.0f, 0.0f));
        m_pPanel->AddControl(m_pA.get());
        m_pPanel->AddControl(m_pB.get());
    }
    // Widgets go from the inside out and before the base tear-down, because destroying a control
    // or a form changes the manager's state. Resetting a pointer that a test has already emptied
    // does nothing.
    void TearDown() override
    {
        m_pA.reset();
        m_pB.reset();
        m_pPanel.reset();
        m_pForm.reset();
        CWidgetFixture::TearDown();
    }

    // Hands over the log and empties it, so each check sees just the events since the previous
    // call. Many tests call it without using the result, to drop the hover entry of getting into
    // place.
    std::vector<std::string> Take()
    {
        std::vector<std::string> vLog;
        vLog.swap(m_vLog);
        return vLog;
    }

    // Declared before the buttons that write to it, so it outlives them when the members are
    // destroyed in reverse order.
    std::vector<std::string> m_vLog;
    std::unique_ptr<CSingleForm> m_pForm;
    std::unique_ptr<CPanel> m_pPanel;
    std::unique_ptr<CRecordingButton> m_pA;
    std::unique_ptr<CRecordingButton> m_pB;
};
} // namespace

// Button 1 covers x from -125 to -75 and button 2 from 75 to 125, so (0, 0) lies between them.
// When the pointer crosses over, the old control's leaving is logged before the new one's
// entering.
TEST_F(InterfaceManagerTest, TheMouseHoversTheControlUnderIt)
{
    MoveTo(-100.0f, 10.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:hover0"}));
    EXPECT_EQ(m_pManager->GetHoveredControl(), m_pA.get());
    EXPECT_EQ(m_pManager->GetCurrentForm(), m_pForm.get());
    MoveTo(100.0f, -10.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:hover1", "2:hover0"}));
    EXPECT_EQ(m_pManager->GetHoveredControl(), m_pB.get());
    // Off every control the hovered control stays the last one found.
    MoveTo(0.0f, 0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"2:hover1"}));
    EXPECT_EQ(m_pManager->GetHoveredControl(), m_pB.get());
}

// Moving the form by (10, 20) puts button 1 at (-90, 20) on the screen, but the events must report
// (-100, 0), the pointer minus the form's position. A log entry reads control:event@x,y, then
// pointer and button; events 1, 2 and 3 are press, hold and release.
TEST_F(InterfaceManagerTest, AClickPressesHoldsAndReleasesAtThePointRelativeToTheForm)
{
    m_pForm->SetPosition(OrvexVector2f(10.0f, 20.0f));
    MoveTo(-90.0f, 20.0f);
    Take();
    Button(0, true);
    // A frame with the button still down is what produces the hold event between press and
    // release.
    Frame();
    Button(0, false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:1@-100,0 p0 b0", "1:2@-100,0 p0 b0", "1:3@-100,0 p0 b0"}));
    // Selection outlasts the release; it is kept per pointer, here for pointer 0.
    EXPECT_TRUE(m_pA->IsSelected());
    EXPECT_EQ(m_pPanel->GetSelectedControl(0), m_pA.get());
}

// Hover and button events part ways here: hover follows the pointer to button 2, while the hold
// and the release stay with button 1, although their point (100, 0) lies over the other button.
TEST_F(InterfaceManagerTest, AReleaseOverAnotherControlGoesToThePressedOne)
{
    MoveTo(-100.0f, 0.0f);
    Button(0, true);
    MoveTo(100.0f, 0.0f);
    Button(0, false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:hover0", "1:1@-100,0 p0 b0", "1:hover1", "2:hover0",
                                                "1:2@100,0 p0 b0", "1:3@100,0 p0 b0"}));
    // A press on the other control moves the selection.
    Click();
    EXPECT_FALSE(m_pA->IsSelected());
    EXPECT_TRUE(m_pB->IsSelected());
}

struct SAcceptCase
{
    const char* m_szName;
    // A plain int so that a value outside the known filters, such as 3, can be tried as well.
    int m_iAccepted;
    int m_iMouseButton;
    bool m_bReceived;
};

class InterfaceManagerButtonFilterTest : public InterfaceManagerTest, public ::testing::WithParamInterface<SAcceptCase>
{
};

// The filter is that of the hovered control, so the move onto button 1 has to come before the
// click. A click has no frame between press and release, so no hold event is expected.
TEST_P(InterfaceManagerButtonFilterTest, TheHoveredControlChoosesTheButtonsThatReachTheForm)
{
    const SAcceptCase& c = GetParam();
    m_pA->SetAcceptedButtons(c.m_iAccepted);
    MoveTo(-100.0f, 0.0f);
    Take();
    Click(c.m_iMouseButton);
    const std::vector<std::string> vLog = Take();
    if (c.m_bReceived)
        EXPECT_EQ(vLog, (std::vector<std::string>{"1:1@-100,0 p0 b" + std::to_string(c.m_iMouseButton),
                                                  "1:3@-100,0 p0 b" + std::to_string(c.m_iMouseButton)}));
    else
        EXPECT_TRUE(vLog.empty());
}

// Filter 0 passes mouse button 0, filter 1 passes button 1 and filter 2 passes both. Button 2 is
// refused even by filter 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceManagerButtonFilterTest,
    ::testing::Values(SAcceptCase{"first only takes the first", 0, 0, true},
                      SAcceptCase{"first only refuses the second", 0, 1, false},
                      SAcceptCase{"second only takes the second", 1, 1, true},
                      SAcceptCase{"second only refuses the first", 1, 0, false},
                      SAcceptCase{"both take the first", 2, 0, true}, SAcceptCase{"both take the second", 2, 1, true},
                      SAcceptCase{"the third button never reaches a form", 2, 2, false},
                      SAcceptCase{"an unknown filter passes nothing", 3, 0, false}),
    [](const ::testing::TestParamInfo<SAcceptCase>& info) { return TestSupport::TestName(info.param.m_szName); });

// The point (0, 150) is inside the form, which reaches 200 up, but off both buttons. The form is
// found, yet with no hovered control there is no filter to ask, and the click is dropped.
TEST_F(InterfaceManagerTest, NothingIsSentWhileNoControlWasEverHovered)
{
    MoveTo(0.0f, 150.0f);
    Click();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(m_pManager->GetHoveredControl(), nullptr);
    EXPECT_EQ(m_pManager->GetFormUnderPointer(0), m_pForm.get());
}

TEST_F(InterfaceManagerTest, WithoutPointerSourcesUpdateChangesNothing)
{
    m_pManager->SetPointerSource(0, nullptr);
    // A form becomes the current one on construction. It must still be current after the frame,
    // which shows that the moved mouse was not evaluated.
    CSingleForm later(10.0f, 10.0f);
    VInputTestAccess::SetMouseCursor(540.0f, 360.0f);
    Frame();
    EXPECT_EQ(m_pManager->GetCurrentForm(), &later);
    EXPECT_EQ(m_pManager->GetHoveredControl(), nullptr);
    EXPECT_TRUE(Take().empty());
}

// Button 1 ends at x = -75 and the new one starts at -115, so -95 hits both. One press selects a
// control in each panel, and the events follow the order in which the panels were added.
TEST_F(InterfaceManagerTest, APressWhereTwoPanelsOverlapReachesAControlInEach)
{
    CPanel second(400.0f, 400.0f);
    m_pForm->AddPanel(&second);
    CRecordingButton c(m_vLog, 3, 50.0f, 50.0f);
    c.SetPosition(OrvexVector2f(-90.0f, 0.0f));
    second.AddControl(&c);
    MoveTo(-95.0f, 0.0f);
    Take();
    Click();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:1@-95,0 p0 b0", "3:1@-95,0 p0 b0", "1:3@-95,0 p0 b0", "3:3@-95,0 p0 b0"}));
    // The panel and its control are locals while the form lives on in the fixture, so both links
    // are cut before the locals are destroyed.
    second.RemoveControl(&c);
    m_pForm->RemovePanel(&second);
}

// Removal while the button is down has to clear the panel's selection for that pointer; otherwise
// the release would still go to the removed control.
TEST_F(InterfaceManagerTest, ARemovedControlGetsNoLaterEventsOfThePointerThatPressedIt)
{
    MoveTo(-100.0f, 0.0f);
    Button(0, true);
    Take();
    m_pPanel->RemoveControl(m_pA.get());
    EXPECT_EQ(m_pPanel->GetSelectedControl(0), nullptr);
    EXPECT_EQ(m_pA->GetParent(), nullptr);
    Button(0, false);
    // Removal from the panel alone does not clear the manager's hovered control, as the next check
    // shows; that happens when the control is destroyed.
    EXPECT_TRUE(Take().empty());
    // Deleting the hovered control makes the manager forget it.
    EXPECT_EQ(m_pManager->GetHoveredControl(), m_pA.get());
    m_pA.reset();
    EXPECT_EQ(m_pManager->GetHoveredControl(), nullptr);
    Click();
    EXPECT_TRUE(Take().empty());
}

// Pointers are updated in order of their slot. A source that exists but has no pad stops the loop,
// so slot 2 is not reached, whereas an empty slot is merely skipped.
TEST_F(InterfaceManagerTest, AnInactiveSourceEndsTheUpdateForTheLaterPointers)
{
    CGamePadWin32 pad(0);
    CGamePadPointerSource inactive(nullptr);
    CGamePadPointerSource padSource(&pad);
    padSource.SetPosition(OrvexVector2f(50.0f, 60.0f));
    CCursor cursor0, cursor2;
    m_pManager->SetCursor(0, &cursor0);
    m_pManager->SetCursor(2, &cursor2);
    m_pManager->SetPointerSource(1, &inactive);
    m_pManager->SetPointerSource(2, &padSource);
    MoveTo(30.0f, 40.0f);
    EXPECT_FLOAT_EQ(cursor0.GetPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(cursor0.GetPosition().y, 40.0f);
    // Still at its starting position, although its own source is active and stands at (50, 60).
    EXPECT_EQ(cursor2.GetPosition().x, 0.0f);
    m_pManager->SetPointerSource(1, nullptr);
    Frame();
    EXPECT_EQ(cursor2.GetPosition().x, 50.0f);
    EXPECT_EQ(cursor2.GetPosition().y, 60.0f);
}

TEST_F(InterfaceManagerTest, APadSteersItsPointerWithTheStickAndClicksWithItsButtons)
{
    // Takes the mouse out, so the hover found below can come only from the pad.
    m_pManager->SetPointerSource(0, nullptr);
    CGamePadWin32 pad(1);
    CGamePadPointerSource source(&pad);
    source.SetSpeed(1000.0f);
    m_pManager->SetPointerSource(1, &source);
    // The steering takes three steps: pad.Update reads the stick, the function caller moves the
    // pointer by speed times time (1000 x 0.1 = 100), and the manager then looks up what lies
    // there.
    VInputTestAccess::MoveStick(1, 0, -1.0f, 0.0f);
    pad.Update(0.016f);
    m_pEngine->GetFunctionCaller()->Update(0.1f); // 100 units to the left
    // The stick is centred again so that the pointer stays over button 1 during the clicks.
    VInputTestAccess::MoveStick(1, 0, 0.0f, 0.0f);
    pad.Update(0.016f);
    m_pManager->Update();
    EXPECT_EQ(m_pManager->GetHoveredControl(), m_pA.get());
    Take();

    VInputTestAccess::PressPadControl(1, CT_PAD_A);
    pad.Update(0.016f);
    m_pManager->Update();
    VInputTestAccess::ReleasePadControl(1, CT_PAD_A);
    pad.Update(0.016f);
    m_pManager->Update();
    // The second pad button, as an activating release.
    source.SetReleaseEvent(1, CClickable::BUTTON_EVENT_ACTIVATED);
    // With its starting filter the control would refuse the second button.
    m_pA->SetAcceptedButtons(CClickable::ACCEPT_FIRST_AND_SECOND_BUTTONS);
    VInputTestAccess::PressPadControl(1, CT_PAD_B);
    pad.Update(0.016f);
    // Here press and release both happen before the manager runs. Neither may get lost: the log
    // must still show the press followed by the release.
    VInputTestAccess::ReleasePadControl(1, CT_PAD_B);
    pad.Update(0.016f);
    m_pManager->Update();
    m_pManager->Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:1@-100,0 p1 b0", "1:3@-100,0 p1 b0", "1:1@-100,0 p1 b1",
                                                "1:4@-100,0 p1 b1"}));
    // The source is a local, so the manager must let go of it before the test ends.
    m_pManager->SetPointerSource(1, nullptr);
}

// Destroying the current form passes its role to the last form in the list, or, if it was itself
// the last, to the one before it. Both branches are run, down to the empty list.
TEST_F(InterfaceManagerTest, ARemovedCurrentFormHandsOverToTheLastOrTheOneBeforeIt)
{
    // Removes the fixture's form, so the list holds just the three forms made here.
    m_pForm.reset();
    auto pA = std::make_unique<CSingleForm>(100.0f, 100.0f);
    auto pB = std::make_unique<CSingleForm>(100.0f, 100.0f);
    auto pC = std::make_unique<CSingleForm>(100.0f, 100.0f);
    pA->SetPosition(OrvexVector2f(-400.0f, 0.0f));
    pC->SetPosition(OrvexVector2f(400.0f, 0.0f));
    EXPECT_EQ(m_pManager->GetCurrentForm(), pC.get());
    // The forms are 100 wide and stand 400 apart, so the origin lies over B alone, and pointing at
    // a form makes it current. B is in the middle of the list, so its removal must choose C, the
    // last.
    MoveTo(0.0f, 0.0f);
    EXPECT_EQ(m_pManager->GetCurrentForm(), pB.get());
    pB.reset();
    EXPECT_EQ(m_pManager->GetCurrentForm(), pC.get());

    // A new form goes to the end of the list, which makes B the last one this time; its removal
    // falls back to C, the one before.
    pB = std::make_unique<CSingleForm>(100.0f, 100.0f); // A, C, B
    MoveTo(0.0f, 0.0f);
    EXPECT_EQ(m_pManager->GetCurrentForm(), pB.get());
    pB.reset();
    EXPECT_EQ(m_pManager->GetCurrentForm(), pC.get());
    pC.reset();
    EXPECT_EQ(m_pManager->GetCurrentForm(), pA.get());
    pA.reset();
    EXPECT_EQ(m_pManager->GetCurrentForm(), nullptr);
    EXPECT_EQ(m_pManager->GetFormCount(), 0);
}

TEST_F(InterfaceManagerTest, RemovingAnAbsentFormOrControlOnlyReports)
{
    CReportCapture reports;
    const int iForms = m_pManager->GetFormCount();
    CForm* pCurrent = m_pManager->GetCurrentForm();
    // Enters itself into the manager, so the first RemoveForm succeeds and brings the count back
    // to iForms. Only the second call finds it absent and reports.
    CSingleForm stranger(1.0f, 1.0f);
    m_pManager->RemoveForm(&stranger);
    m_pManager->RemoveForm(&stranger);
    EXPECT_TRUE(reports.Contains("CInterfaceManager::RemoveContainer - Such container does not exists!"));
    EXPECT_EQ(m_pManager->GetFormCount(), iForms);
    EXPECT_EQ(m_pManager->GetCurrentForm(), pCurrent);
    // Never added to the panel, so neither removing nor selecting it may change the panel's two
    // controls.
    CRecordingButton outsider(m_vLog, 9, 1.0f, 1.0f);
    m_pPanel->RemoveControl(&outsider);
    m_pPanel->SelectControl(&outsider, 0);
    EXPECT_TRUE(reports.Contains("CBasicContainer::RemoveControl - Such control does not exists in container!"));
    EXPECT_TRUE(reports.Contains("CBasicContainer::SelectControl - Such control does not exists in container!"));
    EXPECT_EQ(m_pPanel->GetControlCount(), 2);
}

// The panel's layer is added to that of its controls: button 1 would get 600 + 500 = 1100 and is
// held at 999, button 2 gets 0 + 500.
TEST_F(InterfaceManagerTest, PanelLayersAreClampedAndItsRectangleIncludesItsEdges)
{
    m_pA->SetLayer(600);
    m_pPanel->SetLayer(500);
    EXPECT_EQ(m_pA->GetLayer(), 999);
    EXPECT_EQ(m_pB->GetLayer(), 500);
    CPanel panel(100.0f, 100.0f);
    // Much wider than its panel, so that the panel's rectangle decides: at x = 51 the button would
    // still be hit, since it reaches 150, but the panel ends at 50.
    CRecordingButton wide(m_vLog, 5, 300.0f, 300.0f);
    panel.AddControl(&wide);
    EXPECT_EQ(wide.GetLayer(), 0);
    EXPECT_EQ(wide.GetContainer(), &panel);
    EXPECT_EQ(panel.ControlAt(50, 0), &wide);
    EXPECT_EQ(panel.ControlAt(0, -50), &wide);
    EXPECT_EQ(panel.ControlAt(51, 0), nullptr);
    // A disabled control is not found by the lookup, even at a point well inside both rectangles.
    wide.SetEnabled(false);
    EXPECT_EQ(panel.ControlAt(0, 0), nullptr);
    panel.RemoveControl(&wide);
}

TEST_F(InterfaceManagerTest, AFormsVisibilityAndAlphaReachItsControls)
{
    // Hiding comes before the alpha change, because the form passes alpha on to visible controls
    // only. Button 2 therefore keeps 1 while button 1 takes 0.25.
    m_pB->SetVisible(false);
    m_pForm->SetAlpha(0.25f);
    EXPECT_EQ(m_pA->GetAlpha(), 0.25f);
    EXPECT_EQ(m_pB->GetAlpha(), 1.0f) << "hidden controls keep their alpha";
    // Hiding goes down through both levels: the panel and the controls in it.
    m_pForm->SetVisible(false);
    EXPECT_FALSE(m_pA->IsVisible());
    EXPECT_FALSE(m_pPanel->IsVisible());
}
