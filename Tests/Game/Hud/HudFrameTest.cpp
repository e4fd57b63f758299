// The HUD's frame: a component's fades, the containers' masks and modes, the label effects and
// the fonts by subtitles language.
#include "Game/GlobalData/FontManager.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "Game/Hud/LabelEffects.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Resources/VisFontFile.h"
#include "Tests/Support/ReportCapture.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A component with two sprites (the second left to the component on fade-in) and two labels.
class CFadeTestComponent : public CBaseHudComponent
{
public:
    // All elements start hidden, so whatever is visible later was shown by the component. The flag
    // of AddSprite and AddLabel decides whether the fades also switch the element's visibility;
    // the alpha follows the fades either way.
    CFadeTestComponent() : CBaseHudComponent(1)
    {
        for (auto& pSprite : m_apSprites)
        {
            pSprite = std::make_unique<CSprite2D>();
            pSprite->SetVisible(false);
        }
        for (auto& pLabel : m_apLabels)
        {
            pLabel = std::make_unique<CSimpleLabel>(10.0f, 10.0f, nullptr);
            pLabel->SetVisible(false);
        }
        AddSprite(m_apSprites[0].get(), true);
        AddSprite(m_apSprites[1].get(), false);
        AddLabel(m_apLabels[0].get(), true);
        AddLabel(m_apLabels[1].get(), true);
    }
    uint32_t GetGroupMask() const override { return 0x10u; }
    CSprite2D* Sprite(int i) const { return m_apSprites[i].get(); }
    CSimpleLabel* Label(int i) const { return m_apLabels[i].get(); }

private:
    // The component's lists are given raw pointers only; the elements are owned here and live as
    // long as the component.
    std::unique_ptr<CSprite2D> m_apSprites[2];
    std::unique_ptr<CSimpleLabel> m_apLabels[2];
};

// One step of a fade case: Show (+time), Hide (-time - 1 for a hide of "time"), or an update.
struct SFadeStep
{
    char m_cWhat; // 'S' show, 'H' hide, 'U' update
    // Passed on unchanged: the fade time for 'S' and 'H', the elapsed time for 'U'.
    float m_fValue;
};

struct SFadeCase
{
    const char* m_szName;
    std::vector<SFadeStep> m_vSteps;
    // This and the fields below are the state expected after the last step, not after each one.
    float m_fAlpha;
    bool m_bShown;
    bool m_bFading;
    bool m_bVisible; // the flagged sprite and the labels
};

class CHudComponentFadeTest : public ::testing::TestWithParam<SFadeCase>
{
};

TEST_P(CHudComponentFadeTest, TheAlphaAndTheElementsFollowTheFades)
{
    const SFadeCase& c = GetParam();
    CFadeTestComponent component;
    // The steps run on one component without a reset, so a later Show or Hide meets the fade the
    // earlier steps left unfinished.
    for (const SFadeStep& step : c.m_vSteps)
    {
        if (step.m_cWhat == 'S')
            component.Show(step.m_fValue);
        else if (step.m_cWhat == 'H')
            component.Hide(step.m_fValue);
        else
            component.UpdateFade(step.m_fValue);
    }
    EXPECT_NEAR(component.GetAlpha(), c.m_fAlpha, 1e-5f);
    EXPECT_EQ(component.IsShown(), c.m_bShown);
    // Either direction counts as fading; the alpha and the shown flag tell the rest.
    EXPECT_EQ(component.IsFadingIn() || component.IsFadingOut(), c.m_bFading);
    EXPECT_EQ(component.Sprite(0)->IsVisible(), c.m_bVisible);
    EXPECT_EQ(component.Label(0)->IsVisible(), c.m_bVisible);
    EXPECT_EQ(component.Label(1)->IsVisible(), c.m_bVisible);
    EXPECT_FALSE(component.Sprite(1)->IsVisible()) << "an element added without the flag is the component's to show";
    EXPECT_NEAR(component.Sprite(1)->GetMaterial()->GetColor().a, c.m_fAlpha, 1e-5f) << "but its alpha follows";
    EXPECT_NEAR(component.Label(1)->GetAlpha(), c.m_fAlpha, 1e-5f);
}

// A fade time is for the whole way from 0 to 1, and a reversal needs only the share still to go.
// After a show of 2 s and an update of 1 s the alpha is 0.5; a hide of 0.5 s then falls by 2 per
// second, so 0.1 s later it is 0.5 - 0.2 = 0.3, and after 0.25 s it is 0 and the component is
// hidden. A second Show during a fade-in is ignored, its time included: with 4 s, then 0 s, two
// updates of 1 s still give 2/4 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, CHudComponentFadeTest,
    ::testing::Values(
        SFadeCase{"FadeTimeZeroShowsAtTheNextUpdate", {{'S', 0.0f}, {'U', 0.01f}}, 1.0f, true, false, true},
        SFadeCase{"HalfWayThroughAFadeIn", {{'S', 2.0f}, {'U', 1.0f}}, 0.5f, true, true, true},
        SFadeCase{"AReversalContinuesFromTheAlphaReached",
                  {{'S', 2.0f}, {'U', 1.0f}, {'H', 0.5f}, {'U', 0.1f}},
                  0.3f,
                  true,
                  true,
                  true},
        SFadeCase{"TheReversedFadeEndsHiddenAfterItsShare",
                  {{'S', 2.0f}, {'U', 1.0f}, {'H', 0.5f}, {'U', 0.25f}},
                  0.0f,
                  false,
                  false,
                  false},
        SFadeCase{"RepeatedShowsAreOneShow",
                  {{'S', 1.0f}, {'U', 0.25f}, {'S', 1.0f}, {'U', 0.25f}, {'S', 1.0f}, {'U', 0.25f}},
                  0.75f,
                  true,
                  true,
                  true},
        SFadeCase{"ARepeatedShowDoesNotRetime", {{'S', 4.0f}, {'U', 1.0f}, {'S', 0.0f}, {'U', 1.0f}}, 0.5f, true, true, true},
        SFadeCase{"ANegativeTimeShowsAtOnce", {{'S', -1.0f}, {'U', 0.01f}}, 1.0f, true, false, true},
        SFadeCase{"ANegativeTimeHidesAtOnce", {{'S', 0.0f}, {'U', 0.01f}, {'H', -3.0f}, {'U', 0.01f}}, 0.0f, false, false, false}),
    [](const ::testing::TestParamInfo<SFadeCase>& info) { return info.param.m_szName; });

TEST(CHudComponentListTest, RemovingMovesTheLastElementIntoThePlaceAndIgnoresStrangers)
{
    CFadeTestComponent component;
    CSimpleLabel extra(1.0f, 1.0f, nullptr);
    component.AddLabel(&extra, true);
    // The list is label 0, label 1, extra. Removing the first puts the last into its place,
    // leaving extra, label 1: the order is not kept, so an index held across a removal may name
    // another element.
    component.RemoveLabel(component.Label(0));
    ASSERT_EQ(component.GetLabelCount(), 2);
    EXPECT_EQ(component.GetLabel(0), &extra);
    EXPECT_EQ(component.GetLabel(1), component.Label(1));
    CSimpleLabel stranger(1.0f, 1.0f, nullptr);
    // A label that was never added matches nothing, and the list must stay as it was.
    component.RemoveLabel(&stranger);
    EXPECT_EQ(component.GetLabelCount(), 2);
    component.RemoveSprite(component.Sprite(0));
    ASSERT_EQ(component.GetSpriteCount(), 1);
    EXPECT_EQ(component.GetSprite(0), component.Sprite(1));
}

TEST(CHudComponentViewportTest, TheElementsMoveToTheViewportAndLeaveIt)
{
    CFadeTestComponent component;
    component.SetViewport(2);
    // A sprite keeps a list of screens and a label a single one; SetViewport has to reach both
    // kinds, including the elements added without the flag.
    ASSERT_EQ(component.Sprite(0)->GetScreens().GetCount(), 1);
    EXPECT_EQ(component.Sprite(0)->GetScreens()[0], 2);
    EXPECT_EQ(component.Label(1)->GetScreen(), 2);
    component.RemoveFromViewport();
    EXPECT_TRUE(component.Sprite(1)->GetScreens().IsEmpty());
    EXPECT_EQ(component.GetViewport(), 2) << "the viewport is kept for the next SetViewport";
}

// --- Containers -------------------------------------------------------------------------------

// A component that records the Show and Hide calls it gets.
class CRecordingComponent : public IHudComponent
{
public:
    // The group is the bit the HUD compares with its visibility mask to choose between Show and
    // Hide.
    explicit CRecordingComponent(uint32_t uGroup) : m_uGroup(uGroup) {}
    void Update(float) override {}
    // Tenths keep the halves of a change readable as whole numbers: 1.0 s becomes S10 and 0.5 s
    // becomes S5. The cast cuts off anything finer.
    void Show(float fTime) override { m_sCalls += "S" + std::to_string(static_cast<int>(fTime * 10.0f)); }
    void Hide(float fTime) override { m_sCalls += "H" + std::to_string(static_cast<int>(fTime * 10.0f)); }
    // A fixed answer: the calls are recorded, but no shown state is kept.
    bool IsShown() const override { return false; }
    uint32_t GetGroupMask() const override { return m_uGroup; }
    void SetViewport(int32_t) override {}
    void RemoveFromViewport() override {}
    // The calls so far (each as S or H with the time in tenths), then forgets them.
    std::string Take()
    {
        // The swap hands over the record and leaves an empty one, so each Take covers only the
        // calls since the one before.
        std::string s;
        s.swap(m_sCalls);
        return s;
    }

private:
    uint32_t m_uGroup;
    std::string m_sCalls;
};

// A HUD of three recorders, with one group bit each, that turns the calls made by the real THud
// into a string the tests can compare.
class CTestHud : public THud<3>
{
public:
    CTestHud()
    {
        // The recorders are second pointers to the components in the HUD's own table, kept for the
        // concrete type that Take needs; this class does not delete them.
        m_Components[0] = m_apRecorders[0] = new CRecordingComponent(0x100u);
        m_Components[1] = m_apRecorders[1] = new CRecordingComponent(0x200u);
        m_Components[2] = m_apRecorders[2] = new CRecordingComponent(0x10u);
    }
    // The three components' calls, "|"-separated.
    std::string Take() { return m_apRecorders[0]->Take() + "|" + m_apRecorders[1]->Take() + "|" + m_apRecorders[2]->Take(); }

private:
    CRecordingComponent* m_apRecorders[3];
};

struct SModeCase
{
    const char* m_szName;
    uint32_t m_uMask; // components 0x100 and 0x200 stay in it, 0x10 leaves
    float m_fFadeTime;
    // The calls of the first and the second component, then of the third, between bars; nothing
    // between two bars means that the component got no call in that phase.
    const char* m_szFirstHalf;
    const char* m_szSecondHalf;
};

class CHudModeTest : public ::testing::TestWithParam<SModeCase>
{
};

TEST_P(CHudModeTest, EachModeShowsAndHidesItsComponentsInItsPhases)
{
    const SModeCase& c = GetParam();
    CTestHud hud;
    hud.SetVisibility(c.m_uMask, c.m_fFadeTime);
    // SetVisibility only sets the request. The calls go out in Update, so the first one, however
    // short, gives those of the first phase.
    hud.Update(0.1f);
    EXPECT_EQ(hud.Take(), c.m_szFirstHalf);
    // Together with the 0.1 s already passed this goes beyond the fade time, so the change ends
    // within this update.
    hud.Update(c.m_fFadeTime); // to the end of the change: the second half's calls run
    EXPECT_EQ(hud.Take(), c.m_szSecondHalf);
    EXPECT_FALSE(hud.IsFading());
    hud.Update(0.1f);
    EXPECT_EQ(hud.Take(), "||") << "nothing once the change is over";
}

// The low bits of the mask choose the mode: 0x1 hides everything first, 0x2 hides the leaving
// groups first, 0x8 shows the staying groups first and 0x4 forces one phase. When several are set,
// 0x4 wins over 0x1, and 0x1 over 0x8. A two-phase change gives each phase half the time: with
// 0x301 and 1 s, all three get H5, then the two staying ones get S5. In one phase the same calls
// with the full time are made in both halves. A fade time of 0 has no halves to split, so it runs
// as one phase and the second update makes no calls.
INSTANTIATE_TEST_SUITE_P(
    Table, CHudModeTest,
    ::testing::Values(SModeCase{"OnePhase", 0x300u, 1.0f, "S10|S10|H10", "S10|S10|H10"},
                      SModeCase{"OnePhaseWinsOverHideAllFirst", 0x305u, 1.0f, "S10|S10|H10", "S10|S10|H10"},
                      SModeCase{"HideAllFirst", 0x301u, 1.0f, "H5|H5|H5", "S5|S5|"},
                      SModeCase{"ShowFirst", 0x308u, 1.0f, "S5|S5|", "||H5"},
                      SModeCase{"HideFirst", 0x302u, 1.0f, "||H5", "S5|S5|"},
                      SModeCase{"HideAllFirstWinsOverShowFirst", 0x309u, 1.0f, "H5|H5|H5", "S5|S5|"},
                      SModeCase{"FadeTimeZeroIsOnePhase", 0x301u, 0.0f, "S0|S0|H0", "||"}),
    [](const ::testing::TestParamInfo<SModeCase>& info) { return info.param.m_szName; });

TEST(CHudMaskTest, BitsOfNoComponentAreClearedSoTheSameRequestChangesNothing)
{
    CTestHud hud;
    // The bits cleared from the request are 0x01B45020, and 0x20 is among them, which the later
    // request relies on.
    hud.SetVisibility(0xFFFFF7F0u, 0.0f);
    EXPECT_EQ(hud.GetVisibility(), 0xFE4BA7D0u);
    hud.Update(0.1f);
    // The calls of this first change are thrown away; only the mask and the time left matter from
    // here on.
    hud.Take();
    hud.SetVisibility(0x300u, 2.0f);
    hud.Update(0.5f);
    // Read in the middle of the 2 s change. Had the next request been taken as new, its fade time
    // of 0 would have replaced this value.
    const float fLeft = hud.GetFadeLeft();
    hud.SetVisibility(0x320u, 0.0f); // differs only in 0x20: the running change goes on
    EXPECT_EQ(hud.GetVisibility(), 0x300u);
    EXPECT_TRUE(hud.IsFading());
    EXPECT_FLOAT_EQ(hud.GetFadeLeft(), fLeft);
    // This mask differs in bits that do pass, so it is accepted although a change is still
    // running.
    hud.SetVisibility(0x80000400u, 0.0f);
    EXPECT_EQ(hud.GetVisibility(), 0x80000400u) << "0x400 and 0x80000000 pass";
}

TEST(CCommonHudTest, MakesEveryKindOnceAndReportsAKindOutsideTheTable)
{
    CCommonHud hud;
    EXPECT_EQ(hud.GetComponentCount(), 4);
    IHudComponent* pDialogs = hud.GetComponent(CCommonHud::KIND_DIALOGS);
    // The constructor has already made all four kinds, so adding one again must keep the existing
    // component and the pointers others hold to it.
    hud.AddComponent(CCommonHud::KIND_DIALOGS);
    EXPECT_EQ(hud.GetComponent(CCommonHud::KIND_DIALOGS), pDialogs);
    CReportCapture reports;
    // 4 is one past the last kind and -1 one before the first. Each gives one report and adds
    // nothing.
    hud.AddComponent(4);
    hud.AddComponent(-1);
    EXPECT_EQ(reports.Count(), 2u);
    EXPECT_EQ(hud.GetComponentCount(), 4);
    // A first view at once: the dialogue box, the wave counter, the objectives and the persistent
    // information, nothing else.
    hud.SetVisibility(0x10B00u, 0.0f);
    // The components get the mask in Update; with a fade time of 0 one short step is enough.
    hud.Update(0.01f);
    for (int iKind = 0; iKind < 4; ++iKind)
        EXPECT_TRUE(hud.GetComponent(iKind)->IsShown()) << iKind;
}

TEST(CCommonHudManagerTest, ACutSceneDuringATurnBackLeavesTheSavedMaskToTheTurnBack)
{
    CCommonHud hud;
    CCommonHudManager manager(&hud);
    // This gives the HUD an ordinary mask to come back to; the bits of no component are dropped,
    // hence the different value saved below.
    hud.SetVisibility(0xFFFFF7F0u, 0.0f);
    manager.SetTurnBack(true);
    EXPECT_EQ(manager.GetSavedMask(), 0xFE4BA7D0u);
    EXPECT_EQ(hud.GetVisibility(), CCommonHudManager::MASK_TURN_BACK);
    EXPECT_TRUE(hud.GetDialogs()->IsLetterboxed());
    // The mask is saved by whichever of the two begins first. Saving again here would store the
    // turn-back's own mask, and the groups shown before it would be lost.
    manager.SetCutsceneMode(true);
    EXPECT_EQ(manager.GetSavedMask(), 0xFE4BA7D0u);
    manager.SetCutsceneMode(false);
    EXPECT_EQ(hud.GetVisibility(), CCommonHudManager::MASK_FIRST_CUTSCENE) << "ending the cut-scene does not restore";
    // The turn-back began first, so its end restores the mask and takes the letterbox off.
    manager.SetTurnBack(false);
    EXPECT_EQ(hud.GetVisibility(), 0xFE4BA7D0u) << "ending the turn-back does";
    EXPECT_FLOAT_EQ(hud.GetFadeLeft(), 0.5f) << "over half a second";
    EXPECT_FALSE(hud.GetDialogs()->IsLetterboxed());
    // The first cut-scene was used up above, so this one gets the other mask. With no turn-back
    // running, it saves and restores the mask itself.
    manager.SetCutsceneMode(true);
    EXPECT_EQ(hud.GetVisibility(), CCommonHudManager::MASK_CUTSCENE) << "later cut-scenes fade";
    EXPECT_TRUE(hud.GetObjectives()->IsLetterboxed());
    manager.SetCutsceneMode(false);
    EXPECT_EQ(hud.GetVisibility(), 0xFE4BA7D0u);
    EXPECT_FALSE(hud.GetObjectives()->IsLetterboxed());
}

// The mask a turn-back saves leaves out the mode bits of the request that set it: its end brings
// the groups back in one plain fade.
TEST(CCommonHudManagerTest, ATurnBackSavesTheGroupsWithoutTheModeBits)
{
    CCommonHud hud;
    CCommonHudManager manager(&hud);
    hud.SetVisibility(0xFE4BA7D0u | HudGroups::MODE_SHOW_FIRST, 0.0f);
    // Makes sure the mode bit (0x8) really is in the HUD's mask; otherwise leaving it out of the
    // saved one would show nothing.
    ASSERT_EQ(hud.GetVisibility(), 0xFE4BA7D8u);
    manager.SetTurnBack(true);
    EXPECT_EQ(manager.GetSavedMask(), 0xFE4BA7D0u);
    // If the bit came back with the groups, this change would run in two phases.
    manager.SetTurnBack(false);
    EXPECT_EQ(hud.GetVisibility(), 0xFE4BA7D0u);
    EXPECT_FALSE(hud.IsTwoPhase());
}

// A turn-back inside a cut-scene keeps the mask saved before the cut-scene; its end changes
// nothing while the cut-scene lasts, and the cut-scene's end brings that mask back.
TEST(CCommonHudManagerTest, ATurnBackDuringACutSceneLeavesTheSavedMaskToTheCutScene)
{
    CCommonHud hud;
    CCommonHudManager manager(&hud);
    hud.SetVisibility(0xFFFFF7F0u, 0.0f);
    manager.SetCutsceneMode(true);
    ASSERT_EQ(manager.GetSavedMask(), 0xFE4BA7D0u);
    ASSERT_EQ(hud.GetVisibility(), CCommonHudManager::MASK_FIRST_CUTSCENE);
    // The reverse nesting of the test above: the cut-scene has saved the mask, so the turn-back
    // changes only what is shown now.
    manager.SetTurnBack(true);
    EXPECT_EQ(manager.GetSavedMask(), 0xFE4BA7D0u) << "not the cut-scene's mask";
    EXPECT_EQ(hud.GetVisibility(), CCommonHudManager::MASK_TURN_BACK);
    EXPECT_FLOAT_EQ(hud.GetFadeLeft(), 0.5f);
    // Neither the mask nor the letterbox may change here, because the cut-scene still needs both.
    manager.SetTurnBack(false);
    EXPECT_EQ(hud.GetVisibility(), CCommonHudManager::MASK_TURN_BACK) << "the cut-scene goes on";
    EXPECT_TRUE(hud.GetDialogs()->IsLetterboxed());
    manager.SetCutsceneMode(false);
    EXPECT_EQ(hud.GetVisibility(), 0xFE4BA7D0u);
    // A cut-scene restores over a full second, a turn-back over half of one, so the time also
    // shows which of the two did it.
    EXPECT_FLOAT_EQ(hud.GetFadeLeft(), 1.0f);
    EXPECT_FALSE(hud.GetDialogs()->IsLetterboxed());
}

// The pause menu fades the common HUD down to its first group and back to the mask it had, and
// the run log says both with that mask.
TEST(CCommonHudManagerTest, ThePauseMenuFadesTheCommonHudOutAndBackAndTheRunLogSaysSo)
{
    CCommonHud hud;
    CCommonHudManager manager(&hud);
    hud.SetVisibility(0xFFFFF7F0u, 0.0f);
    // The log is off outside this test. It is switched on just for the two calls and off again
    // before the checks, so that later tests print nothing.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    manager.OnPauseMenu(true);
    // No group of the earlier mask is left; in the mode table above this bit alone means that
    // everything hides first.
    EXPECT_EQ(hud.GetVisibility(), 1u);
    EXPECT_FLOAT_EQ(hud.GetFadeLeft(), 1.0f) << "over a second";
    // The menu closes with 0.75 s of the fade-out left. The way back takes its own full second
    // rather than what remains, as the last fade check shows.
    hud.Update(0.25f);
    manager.OnPauseMenu(false);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(hud.GetVisibility(), 0xFE4BA7D0u);
    EXPECT_FLOAT_EQ(hud.GetFadeLeft(), 1.0f) << "back over a second too";
    EXPECT_EQ(sLog, "[skarrow] common HUD: fades out under the pause menu (mask 0xFE4BA7D0)\n"
                    "[skarrow] common HUD: fades back in after the pause menu (mask 0xFE4BA7D0)\n");
}

TEST(CCommonHudManagerTest, NullTextsOfTheScriptsAreEmpty)
{
    CCommonHud hud;
    CCommonHudManager manager(&hud);
    // Null texts become empty strings and do not cancel the call: the dialogue box still counts as
    // busy.
    manager.ShowDialog(nullptr, nullptr, 2.0f);
    manager.ShowObjective(nullptr, 1.0f, nullptr);
    // A null second key must not affect the first one, which is kept.
    manager.ShowPersistentInfo("STR_A", 1.0f, nullptr);
    EXPECT_TRUE(hud.GetDialogs()->GetText().empty());
    EXPECT_TRUE(hud.GetDialogs()->IsBusy());
    EXPECT_TRUE(hud.GetObjectives()->GetKey().empty());
    EXPECT_EQ(hud.GetPersistentInfo()->GetKey(), "STR_A");
    EXPECT_TRUE(hud.GetPersistentInfo()->GetSecondKey().empty());
}

// --- Label effects ----------------------------------------------------------------------------

struct SFadeInLabelCase
{
    const char* m_szName;
    std::vector<SFadeStep> m_vSteps; // 'S' fade in over the value, 'H' fade out, 'U' update
    float m_fAlpha;
    bool m_bActive;
};

class CFadeInLabelTest : public ::testing::TestWithParam<SFadeInLabelCase>
{
};

TEST_P(CFadeInLabelTest, TheLabelsAlphaFollowsTheFade)
{
    const SFadeInLabelCase& c = GetParam();
    CSimpleLabel label(10.0f, 10.0f, nullptr);
    // An alpha other than 0, so that the check below sees the effect's constructor change it.
    label.SetAlpha(0.7f);
    CFadeInLabel fade(&label);
    EXPECT_EQ(label.GetAlpha(), 0.0f) << "made transparent";
    // One effect runs through all the steps, so a later fade starts from the alpha and the time
    // the earlier ones reached.
    for (const SFadeStep& step : c.m_vSteps)
    {
        if (step.m_cWhat == 'S')
            fade.FadeIn(step.m_fValue);
        else if (step.m_cWhat == 'H')
            fade.FadeOut(step.m_fValue);
        else
            fade.Update(step.m_fValue);
    }
    EXPECT_NEAR(label.GetAlpha(), c.m_fAlpha, 1e-5f);
    EXPECT_EQ(fade.IsActive(), c.m_bActive);
}

// Fading out from half way continues from there: 0.5 - 0.25/1 = 0.25. Passing the end stops at the
// limit, so 0.5 + 0.6 gives 1, and the effect is no longer active. A new fade-in keeps the time
// already run: after 1.5 s of a 2 s fade, a duration of 1 s is already over, so the next update
// gives 1 and not 0.76. This differs from the component's fade, which ignores a repeated Show.
INSTANTIATE_TEST_SUITE_P(
    Table, CFadeInLabelTest,
    ::testing::Values(SFadeInLabelCase{"HalfIn", {{'S', 1.0f}, {'U', 0.5f}}, 0.5f, true},
                      SFadeInLabelCase{"AllIn", {{'S', 1.0f}, {'U', 0.5f}, {'U', 0.6f}, {'U', 0.1f}}, 1.0f, false},
                      SFadeInLabelCase{"OutFromHalfWay", {{'S', 1.0f}, {'U', 0.5f}, {'H', 1.0f}, {'U', 0.25f}}, 0.25f, true},
                      SFadeInLabelCase{"AllOut", {{'S', 1.0f}, {'U', 0.5f}, {'H', 1.0f}, {'U', 0.6f}, {'U', 0.1f}}, 0.0f, false},
                      SFadeInLabelCase{"ZeroDurationIn", {{'S', 0.0f}, {'U', 0.1f}}, 1.0f, false},
                      SFadeInLabelCase{"ZeroDurationOut", {{'H', 0.0f}, {'U', 0.1f}}, 0.0f, false},
                      SFadeInLabelCase{"AShorterFadeEndsAtOnce", {{'S', 2.0f}, {'U', 1.5f}, {'S', 1.0f}, {'U', 0.01f}}, 1.0f, false},
                      SFadeInLabelCase{"NothingWithoutAFade", {{'U', 1.0f}}, 0.0f, false}),
    [](const ::testing::TestParamInfo<SFadeInLabelCase>& info) { return info.param.m_szName; });

TEST(CSmoothBlinkTextBoxTest, OnePulseRisesAndFallsEasedThenPauses)
{
    // A pulse of 1 s followed by a pause of 0.5 s. No text box is needed, since the alpha can be
    // read from the effect itself.
    CSmoothBlinkTextBox blink(nullptr, 1.0f, 0.5f);
    // The alpha is applied before the time moves on: each update shows the time reached so far.
    const struct
    {
        float m_fDt;
        float m_fAlpha;
    } steps[] = {{0.25f, 0.0f}, {0.25f, 0.5f}, {0.25f, 1.0f}, {0.25f, 0.5f}, {0.01f, 0.0f}};
    for (const auto& step : steps)
    {
        // The second update shows time 0.25, half way up the rise, for 0.5; the third shows the
        // peak at 0.5 s. The last step is short because it only has to show the end of the pulse,
        // reached by the four before it.
        blink.Update(step.m_fDt);
        EXPECT_NEAR(blink.GetAlpha(), step.m_fAlpha, 1e-5f);
    }
    EXPECT_TRUE(blink.IsPausing()) << "the pulse is over";
    blink.Update(0.3f);
    EXPECT_TRUE(blink.IsPausing());
    blink.SetHold(true);
    // Twenty times the length of the pause, so only the hold can keep the next pulse from
    // starting.
    blink.Update(10.0f);
    EXPECT_TRUE(blink.IsPausing()) << "held in the pause";
    blink.SetHold(false);
    // The end of the pause also takes effect one update late, which is why a short second update
    // follows.
    blink.Update(0.3f);
    blink.Update(0.01f);
    EXPECT_FALSE(blink.IsPausing()) << "the pause ends";
    EXPECT_EQ(blink.GetAlpha(), 0.0f);
}

TEST(CSmoothBlinkTextBoxTest, TheEasedCurve)
{
    // The values fit two parabolas meeting at 0.5: 2x² below it, so 0.25 gives 0.125, and 1 - 2(1
    // - x)² above it, so 0.75 gives 0.875. The curve is flat at both ends, so a pulse starts and
    // turns without a jerk.
    EXPECT_FLOAT_EQ(CSmoothBlinkTextBox::PulseAlpha(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CSmoothBlinkTextBox::PulseAlpha(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(CSmoothBlinkTextBox::PulseAlpha(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CSmoothBlinkTextBox::PulseAlpha(0.75f), 0.875f);
    EXPECT_FLOAT_EQ(CSmoothBlinkTextBox::PulseAlpha(1.0f), 1.0f);
}

TEST(CSmoothBlinkTextBoxTest, DisabledItDoesNothing)
{
    CSmoothBlinkTextBox blink(nullptr, 1.0f, 0.5f);
    blink.SetEnabled(false);
    blink.Update(0.5f);
    EXPECT_EQ(blink.GetAlpha(), 0.0f);
    EXPECT_FALSE(blink.IsPausing());
}

// --- Fonts ------------------------------------------------------------------------------------

struct SFontSlotCase
{
    int32_t m_iLanguage;
    int32_t m_aiSlots[3]; // for indices 0, 1, 2
};

class CFontSlotTest : public ::testing::TestWithParam<SFontSlotCase>
{
};

TEST_P(CFontSlotTest, FrenchAndJapaneseTakeTheirFontWhateverTheIndex)
{
    const SFontSlotCase& c = GetParam();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(CFontManager::GetSlotForLanguage(i, c.m_iLanguage), c.m_aiSlots[i]) << i;
}

// Language 1 gets slot 2 and language 6 gets slot 1 for all three indices. The others, which
// include the direct neighbours of both, keep the index as the slot, so a comparison off by one
// would show.
INSTANTIATE_TEST_SUITE_P(Table, CFontSlotTest,
                         ::testing::Values(SFontSlotCase{0, {0, 1, 2}}, SFontSlotCase{1, {2, 2, 2}}, SFontSlotCase{2, {0, 1, 2}},
                                           SFontSlotCase{5, {0, 1, 2}}, SFontSlotCase{6, {1, 1, 1}},
                                           SFontSlotCase{7, {0, 1, 2}}));

TEST(CHudFontDataTest, TheJapaneseFontCoversTheKanaAndBothFontsRead)
{
    for (const SampleModels::SFile& file : SampleModels::HudFiles())
    {
        // The length is tested first: for a name shorter than four characters, size() - 4 would
        // wrap round and compare would throw.
        if (file.m_sName.size() < 4 || file.m_sName.compare(file.m_sName.size() - 4, 4, ".fnt") != 0)
            continue;
        VisFontDescription_t description;
        std::string sError;
        // An unreadable font ends the test here, since its glyphs could not be looked up; the
        // message names the file and the parser's error.
        ASSERT_TRUE(VisFontFile::Parse(reinterpret_cast<const char*>(file.m_Bytes.data()), file.m_Bytes.size(), description, sError))
            << file.m_sName << ": " << sError;
        if (file.m_sName.find("japonski") == std::string::npos)
            continue;
        // Samples from near both ends of the hiragana and the katakana, with the long vowel mark
        // and the full stop; a missing one is named by its code in hex.
        for (uint32_t c : {0x3042u, 0x3093u, 0x30A2u, 0x30F3u, 0x30FCu, 0x3002u})
            EXPECT_EQ(description.m_Glyphs.count(c), 1u) << std::hex << c;
    }
}

TEST(CHudTexturesTest, AMissingTextureIsReportedOnceAndStandsInAsOneTexel)
{
    CReportCapture reports;
    CTexture* pFirst = HudTextures::Get("VorennaProject/UI/Missing/none.dds");
    CTexture* pSecond = HudTextures::Get("VorennaProject/UI/Missing/none.dds");
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(reports.Count(), 1u);
    // The textures are let go here, so neither pointer may be used after this line.
    HudTextures::Release();
    float afUV[4];
    // Zero columns would mean a division by zero; counted as one, the cell spans the whole width,
    // from 0 to 1, even for cell 7.
    HudTextures::GetCellUV(0, 0, 7, afUV);
    EXPECT_FLOAT_EQ(afUV[0], 0.0f);
    EXPECT_FLOAT_EQ(afUV[2], 1.0f) << "no columns count as one";
    // Cell 3 of four columns starts at 3/4 = 0.75, and the single row reaches down to 1.
    HudTextures::GetCellUV(4, 1, 3, afUV);
    EXPECT_FLOAT_EQ(afUV[0], 0.75f);
    EXPECT_FLOAT_EQ(afUV[3], 1.0f);
}
} // namespace
