// The game's simple curtains without a window: the propeller's sizing, the loading logo's
// place on narrow and wide screens, the skip logo's pulse, the elements following the fade, and
// the error screens' fade with its delay, and every picture of theirs in the sample data.
#include "Game/Curtains/VNCurtainBase.h"
#include "Game/Curtains/VNErrorCurtains.h"
#include "Game/Curtains/VNFadingSceneCurtain.h"
#include "Game/Curtains/VNSimpleCurtain.h"
#include "Game/Curtains/VNSkipCutsceneCurtain.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace
{
// ComputeScale divides the video mode by the reference size while the mode has 720 lines or more,
// so 1620 x 912 over 810 x 456 gives 2. Below that, or with either side 0, both axes take 720 over
// the reference height, 720 / 456 = 1.579. With no reference size to divide by, the scale is 1.
TEST(CRotatingPropellerTest, TheRingsAreSizedForTheVideoModeAndA720LinePictureWithoutOne)
{
    struct SCase
    {
        float m_fWidth, m_fHeight, m_fRefWidth, m_fRefHeight, m_fScaleX, m_fScaleY;
    };
    const SCase CASES[] = {
        {1620.0f, 912.0f, 810.0f, 456.0f, 2.0f, 2.0f},                     // a large mode: its own pixels
        {810.0f, 456.0f, 810.0f, 456.0f, 720.0f / 456.0f, 720.0f / 456.0f}, // below 720 lines: as on 720
        {0.0f, 0.0f, 810.0f, 456.0f, 720.0f / 456.0f, 720.0f / 456.0f},     // no mode yet: never a 0 scale
        {0.0f, 912.0f, 810.0f, 456.0f, 720.0f / 456.0f, 720.0f / 456.0f},   // half a mode is none
        {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},                               // nothing known
    };
    // The scale is computed from its arguments alone, so the rows need no window and do not depend
    // on each other.
    for (const SCase& c : CASES)
    {
        const OrvexVector2f v =
            CRotatingPropeller::ComputeScale(c.m_fWidth, c.m_fHeight, OrvexVector2f(c.m_fRefWidth, c.m_fRefHeight));
        EXPECT_NEAR(v.x, c.m_fScaleX, 1e-5f) << c.m_fWidth << " x " << c.m_fHeight;
        EXPECT_NEAR(v.y, c.m_fScaleY, 1e-5f) << c.m_fWidth << " x " << c.m_fHeight;
    }
}

// The front ring and its shadow are two sprites that must move as one. Position, rotation and size
// are set through the propeller, which keeps the shadow's offset and gives both the same angle.
TEST(CRotatingPropellerTest, BothRingsTurnTogetherAndTheShadowLiesLower)
{
    CRotatingPropeller propeller;
    EXPECT_FALSE(propeller.GetFront()->IsVisible());
    EXPECT_EQ(propeller.GetFront()->GetPriority(), 3) << "over its shadow";
    EXPECT_EQ(propeller.GetBack()->GetPriority(), 2);
    propeller.SetPosition(100.0f, 50.0f);
    EXPECT_EQ(propeller.GetPosition().y, 50.0f);
    // The shadow lies 4 units further down and y grows downwards here, so 50 becomes 54.
    EXPECT_EQ(propeller.GetBack()->GetPosition().y, 54.0f);
    propeller.Update(0.25f);
    // The rings turn by -4 a second: 0.25 s gives -1. Both angles are checked because a shadow
    // left behind would show as a second ring.
    EXPECT_NEAR(propeller.GetFront()->GetRotation(), -1.0f, 1e-6f);
    EXPECT_NEAR(propeller.GetBack()->GetRotation(), -1.0f, 1e-6f);
    EXPECT_TRUE(std::isfinite(propeller.GetSize().x)) << "sized even without a video mode";
}

// PlaceLogo takes whether the screen is wide, the reference height and the texture's size. The
// size is scaled by height / 720, so 100 becomes 63.33 on a wide screen and 0.6 of that, 38, on a
// narrow one. The positions are fixed numbers for each shape and are not scaled.
TEST(CVNSimpleCurtainTest, TheLogoIsSmallerAndElsewhereOnANarrowScreen)
{
    OrvexVector2f vSize;
    OrvexVector2f vPosition;
    CVNSimpleCurtain::PlaceLogo(true, 456.0f, 100.0f, 50.0f, vSize, vPosition);
    EXPECT_NEAR(vSize.x, 100.0f * 456.0f / 720.0f, 1e-4f);
    EXPECT_EQ(vPosition.x, 220.0f);
    EXPECT_EQ(vPosition.y, -115.0f);
    // Kept by value, because the next call writes its result over vSize.
    const OrvexVector2f vWide = vSize;
    CVNSimpleCurtain::PlaceLogo(false, 456.0f, 100.0f, 50.0f, vSize, vPosition);
    EXPECT_NEAR(vSize.x, 0.6f * vWide.x, 1e-4f);
    EXPECT_NEAR(vSize.y, 0.6f * vWide.y, 1e-4f);
    EXPECT_EQ(vPosition.x, 175.0f);
    EXPECT_EQ(vPosition.y, -105.0f);
}

// The fade level drives the alpha of every element, and the background is dimmed further by its
// own opacity. An element is hidden again once the fade out has ended, and the propeller turns by
// the same Update that moves the fade.
TEST(CVNSimpleCurtainTest, ThePictureLogoAndPropellerFollowTheFade)
{
    CVNSimpleCurtain curtain;
    curtain.Init();
    // Init draws the picture at random, so only the range of the index can be checked.
    ASSERT_GE(curtain.GetBackgroundIndex(), 0);
    ASSERT_LT(curtain.GetBackgroundIndex(), 3);
    EXPECT_FALSE(curtain.GetBackground()->IsVisible());
    curtain.FadeIn();
    curtain.SetBackgroundOpacity(0.5f);
    curtain.Update(0.35f);
    EXPECT_TRUE(curtain.GetBackground()->IsVisible());
    EXPECT_TRUE(curtain.GetLogo()->IsVisible());
    EXPECT_TRUE(curtain.GetPropeller()->GetFront()->IsVisible());
    // A fade takes 0.7 s, so 0.35 s brings the level to 0.5. The logo takes the level as it is,
    // while the background multiplies it by its opacity: 0.5 x 0.5 = 0.25.
    EXPECT_NEAR(curtain.GetLogo()->GetMaterial().GetColor().a, 0.5f, 1e-5f);
    EXPECT_NEAR(curtain.GetBackground()->GetMaterial().GetColor().a, 0.25f, 1e-5f);
    EXPECT_NEAR(curtain.GetPropeller()->GetFront()->GetRotation(), -1.4f, 1e-5f);
    curtain.FadeOut();
    // One second is longer than what is left of the fade, so the state ends at hidden and does not
    // stop part way.
    curtain.Update(1.0f);
    EXPECT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_FALSE(curtain.GetBackground()->IsVisible());
    EXPECT_FALSE(curtain.GetPropeller()->GetFront()->IsVisible());
    curtain.DeInit();
    // DeInit drops the elements, so a pointer taken from a getter before it must not be used
    // afterwards.
    EXPECT_EQ(curtain.GetPropeller(), nullptr);
}

// The logo's alpha is the curtain's alpha times the pulse. As the pulse is held between 0 and 1,
// the logo can never be more opaque than the curtain it stands on.
TEST(CVNSkipCutsceneCurtainTest, TheLogoPulsesNeverAboveTheLevel)
{
    // 0.6 x (sin + 1), held at 1 for the top of each pulse of 1.5 s.
    EXPECT_NEAR(CVNSkipCutsceneCurtain::ComputePulse(0.0f), 0.6f, 1e-5f);
    // A quarter of the 1.5 s period has sin = 1, and 0.6 x 2 = 1.2 is cut to exactly 1, so an
    // exact comparison works. At three quarters sin = -1 and the pulse is 0.
    EXPECT_EQ(CVNSkipCutsceneCurtain::ComputePulse(0.375f), 1.0f);
    EXPECT_NEAR(CVNSkipCutsceneCurtain::ComputePulse(1.125f), 0.0f, 1e-5f);
    EXPECT_NEAR(CVNSkipCutsceneCurtain::ComputePulse(1.5f), CVNSkipCutsceneCurtain::ComputePulse(0.0f), 5e-4f);

    CVNSkipCutsceneCurtain curtain;
    curtain.Init();
    ASSERT_NE(curtain.GetLogo(), nullptr);
    // Overlay positions count from the screen's centre, so half the reference size is the right or
    // lower edge and the logo stands 110 and 60 units inside it.
    const OrvexVector2f vRef = COverlayRenderer::GetReferenceSize();
    EXPECT_EQ(curtain.GetLogo()->GetPosition().x, vRef.x * 0.5f - 110.0f) << "near the lower right corner";
    EXPECT_EQ(curtain.GetLogo()->GetPosition().y, vRef.y * 0.5f - 60.0f);
    curtain.FadeIn();
    // Twenty ticks make 1 s, which takes in the whole stretch from about 0.17 s to 0.58 s where
    // the uncut pulse would rise above 1.
    for (int i = 0; i < 20; ++i)
    {
        curtain.Update(0.05f);
        EXPECT_LE(curtain.GetLogo()->GetMaterial().GetColor().a, curtain.GetAlpha() + 1e-6f);
        EXPECT_EQ(curtain.GetLogo()->GetMaterial().GetColor().r, 1.0f) << "white";
        EXPECT_TRUE(curtain.GetLogo()->IsVisible());
    }
    EXPECT_NEAR(curtain.GetPulseTime(), 1.0f, 1e-4f);
    curtain.HideImmediately();
    curtain.Update(0.05f);
    EXPECT_FALSE(curtain.GetLogo()->IsVisible());
    EXPECT_NEAR(curtain.GetPulseTime(), 1.0f, 1e-4f) << "no pulse while hidden";
    curtain.DeInit();
    EXPECT_EQ(curtain.GetQuad(), nullptr);
    EXPECT_EQ(curtain.GetLogo(), nullptr);
}
} // namespace

namespace
{
// The fade out first holds the full level for 0.3 s and then falls over 0.7 s. A tick of 0 is
// tried both before the fade in and half way through the fade out, as neither may move the level.
TEST(CVNCurtainBaseTest, TheFadeOutWaitsAThirdOfASecondAndATickOfZeroChangesNothing)
{
    CVNCurtainBase curtain;
    curtain.Init();
    curtain.HideImmediately();
    ASSERT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_FALSE(curtain.GetLogo()->IsVisible());
    curtain.FadeIn();
    curtain.Update(0.0f);
    EXPECT_EQ(curtain.GetLevel(), 0.0f) << "a tick of 0 changes nothing";
    curtain.Update(0.35f);
    EXPECT_NEAR(curtain.GetLevel(), 0.5f, 1e-5f);
    EXPECT_TRUE(curtain.GetLogo()->IsVisible());
    EXPECT_TRUE(curtain.GetMessage()->IsVisible());
    EXPECT_NEAR(curtain.GetLogo()->GetMaterial().GetColor().a, 0.5f, 1e-5f);
    // Only 0.35 s of the fade in is left. The larger tick stops at full cover and does not
    // overshoot.
    curtain.Update(0.5f);
    ASSERT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_COVERING);
    curtain.FadeOut();
    curtain.Update(0.2f);
    // The delay is at 0.3 - 0.2 = 0.1 here. Starting it again would put it back to 0.3 and keep
    // the screen up longer with each repeated call.
    curtain.FadeOut(); // does not wait again
    EXPECT_NEAR(curtain.GetFadeOutDelay(), 0.1f, 1e-5f);
    curtain.Update(0.2f);
    // The tick of 0.2 uses up the last 0.1 of delay, and the rest of it is not spent on fading;
    // otherwise the level would already be about 0.86.
    EXPECT_EQ(curtain.GetLevel(), 1.0f) << "covered for 0.3 s";
    curtain.Update(0.35f);
    EXPECT_NEAR(curtain.GetLevel(), 0.5f, 1e-5f);
    curtain.Update(0.0f);
    EXPECT_NEAR(curtain.GetLevel(), 0.5f, 1e-5f);
    curtain.Update(0.5f);
    EXPECT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_FALSE(curtain.GetLogo()->IsVisible());
    curtain.ShowImmediately();
    // ShowImmediately sets the level itself, so no Update is needed before it is read.
    EXPECT_EQ(curtain.GetLevel(), 1.0f);
    curtain.SetMessageText(u"STR_SYS_Error");
    curtain.DeInit();
}
} // namespace

namespace
{
// The pointer at (x, y) in -1 .. 1; the button's text stands at (2, 170) of a 456-high screen.
TEST(CVNErrorCurtainTest, TheButtonIsClickedByAPressAndAReleaseOverIt)
{
    CVNNandErrorCurtain curtain;
    curtain.Init();
    curtain.ShowImmediately();
    CVNNandErrorCurtain::SErrorRecord record;
    // The curtain keeps the pointer to this record and writes the answer into it, so the record
    // has to live until the click is confirmed.
    record.m_iType = 1;
    curtain.SetErrorType(&record);
    // The text stands 170 units below the centre and the pointer's y points up, hence the minus
    // sign: -170 / 228 = -0.746.
    const float fOverY = -170.0f / (456.0f * 0.5f); // y up
    struct SStep
    {
        float m_fX, m_fY;
        int m_iInput; // 0 none, 1 press, 2 release
        bool m_bPressed, m_bHovered;
        // 1 while the record still waits for the player's answer, 0 once the button is clicked.
        int32_t m_iWaiting;
    };
    // The steps build on each other and cannot be reordered: the press held in the fourth row
    // comes from the third, and the click in the last needs that press.
    const SStep STEPS[] = {
        {0.0f, 0.0f, 1, false, false, 1},    // a press away from the button presses nothing
        {0.0f, fOverY, 2, false, true, 1},   // a release without a press over it clicks nothing
        {0.0f, fOverY, 1, true, true, 1},    // pressed over it
        {0.9f, fOverY, 0, true, false, 1},   // moved off: still held
        {0.0f, fOverY, 2, false, true, 0},   // released over it: clicked, the record stops waiting
    };
    for (const SStep& step : STEPS)
    {
        // The pointer is placed before the press or release, and the results are read after
        // Update, so each row describes one whole frame.
        curtain.SetPointer(step.m_fX, step.m_fY);
        if (step.m_iInput == 1)
            curtain.PressConfirm();
        else if (step.m_iInput == 2)
            curtain.ReleaseConfirm();
        curtain.Update(0.01f);
        EXPECT_EQ(curtain.GetButton().m_bPressed, step.m_bPressed) << step.m_fX << " " << step.m_iInput;
        EXPECT_EQ(curtain.GetButton().m_bHovered, step.m_bHovered) << step.m_fX << " " << step.m_iInput;
        EXPECT_EQ(record.m_iWaiting, step.m_iWaiting) << step.m_fX << " " << step.m_iInput;
    }
    EXPECT_EQ(curtain.GetRecord(), nullptr) << "let go once confirmed";
    curtain.DeInit();
}

// Every picture the curtains draw is one the sample data's maker writes (names as the engine
// finds them: either separator, any case).
TEST(CVNErrorCurtainTest, EveryPictureOfTheCurtainsIsInTheSampleData)
{
    // Brings both lists of names to one form, lower case with forward slashes, so that the same
    // file written two ways compares equal.
    const auto Key = [](std::string sName) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char may hold.
        for (char& c : sName)
            c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return sName;
    };
    std::set<std::string> written;
    for (const SampleModels::SFile& file : SampleModels::AllFiles())
        written.insert(Key(file.m_sName));
    // The list is kept by hand, so a texture added to a curtain is checked only once it is named
    // here too.
    for (const char* szPicture :
         {CVNErrorCurtainWithButtonBase::POINTER_TEXTURE, CVNCurtainBase::LOGO_TEXTURE, CVNSkipCutsceneCurtain::LOGO_TEXTURE,
          CVNSimpleCurtain::LOGO_TEXTURE, CVNSimpleCurtain::BACKGROUNDS[0], CVNSimpleCurtain::BACKGROUNDS[1],
          CVNSimpleCurtain::BACKGROUNDS[2], CVNFadingSceneCurtain::FRAME_TEXTURE, CRotatingPropeller::FRONT_TEXTURE,
          CRotatingPropeller::BACK_TEXTURE})
        EXPECT_EQ(written.count(Key(szPicture)), 1u) << szPicture;
}

// The keys are looked up by error number. A number past the last one gives a null pointer, which a
// caller has to test before using it as text.
TEST(CVNErrorCurtainTest, EachErrorHasItsMessageAndOthersKeepTheLast)
{
    EXPECT_STREQ(CVNControllerErrorCurtain::GetMessageKey(0), "STR_SYS_Remote_Lost");
    EXPECT_STREQ(CVNControllerErrorCurtain::GetMessageKey(2), "STR_SYS_Connect_To_Remote");
    EXPECT_EQ(CVNControllerErrorCurtain::GetMessageKey(3), nullptr);
    // The index is the error number; 1 and 2 share the same message.
    const char* const IO[] = {"STR_SYS_Error", "STR_SYS_No_Disk", "STR_SYS_No_Disk", "STR_SYS_Cant_Read",
                              "STR_SYS_Mem_Damaged", "STR_SYS_Mem_Error"};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_STREQ(CVNIOErrorCurtain::GetMessageKey(i), IO[i]) << i;
    EXPECT_EQ(CVNIOErrorCurtain::GetMessageKey(6), nullptr);
    EXPECT_STREQ(CVNNandErrorCurtain::GetButtonKey(0), "STR_SYS_Delete_File");
    EXPECT_STREQ(CVNNandErrorCurtain::GetMessageKey(2), "STR_SYS_Insspace");
    EXPECT_EQ(CVNNandErrorCurtain::GetButtonKey(3), nullptr);
}
} // namespace
