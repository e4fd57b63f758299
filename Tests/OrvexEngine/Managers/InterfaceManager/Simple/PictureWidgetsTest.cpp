// The widgets that show pictures: the image box (size from its picture, mirror modes, a
// rotation that leaves the hit rectangle upright), the quad box's alpha, the folded
// background's three sprites, the cursor's draw order and the render-target box.
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleCursor.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleHorizontalFoldedBackground.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleQuadBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleRenderTargetBox.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/RenderableTexture.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Tests/OrvexEngine/Managers/InterfaceManager/WidgetFixture.h"

#include <cmath>

namespace
{
// Adds nothing to the base fixture; googletest names a suite after its fixture class, so this
// gives the tests a suite of their own.
class PictureWidgetsTest : public CWidgetFixture
{
};
} // namespace

TEST_F(PictureWidgetsTest, AnImageBoxTakesItsPicturesSizeAndKeepsItsHitRectangleUprightWhenTurned)
{
    CSimpleImageBox box(Picture(64, 32).c_str());
    EXPECT_EQ(box.GetSize().x, 64.0f);
    EXPECT_EQ(box.GetSize().y, 32.0f);
    EXPECT_EQ(box.GetSprite()->GetWidth(), 64.0f);
    EXPECT_FALSE(box.IsEnabled());
    // Half of 64 x 32 is 32 and 16, so this corner point is still a hit and x = 33 is just
    // outside.
    EXPECT_TRUE(box.HitTest(32, 16));
    EXPECT_FALSE(box.HitTest(33, 0));
    // A quarter turn. A rectangle that turned with it would reach only 16 sideways and 32 upwards,
    // so both hit checks below would come out the other way round.
    box.Rotate(1.5707964f);
    EXPECT_FLOAT_EQ(box.GetSprite()->GetRotation(), 1.5707964f);
    // The rotation is handed to the sprite; the box's own stays 0, which is why its hit rectangle
    // does not move.
    EXPECT_EQ(box.GetRotation(), 0.0f);
    EXPECT_TRUE(box.HitTest(32, 0)) << "the hit rectangle does not turn";
    EXPECT_FALSE(box.HitTest(0, 20));
    box.SetSize(10.0f, 20.0f);
    EXPECT_EQ(box.GetSprite()->GetHeight(), 20.0f);
    // A new size does change the hit rectangle: half of 10 is 5, so x = 6 misses.
    EXPECT_FALSE(box.HitTest(6, 0));
}

TEST_F(PictureWidgetsTest, MirrorModesFlipOneWayEachAndModeZeroClearsBoth)
{
    CSimpleImageBox box(Picture(8, 8).c_str());
    box.SetMirrorMode(1);
    // Mode 2 adds its flip to the one from mode 1 and does not replace it; mode 0 has to be set
    // first to get a single flip.
    box.SetMirrorMode(2);
    EXPECT_TRUE(box.GetSprite()->GetHorizontalFlip());
    EXPECT_TRUE(box.GetSprite()->GetVerticalFlip());
    box.SetMirrorMode(0);
    EXPECT_FALSE(box.GetSprite()->GetHorizontalFlip());
    EXPECT_FALSE(box.GetSprite()->GetVerticalFlip());
    box.SetMirrorMode(3);
    EXPECT_TRUE(box.GetSprite()->GetHorizontalFlip());
    EXPECT_TRUE(box.GetSprite()->GetVerticalFlip());
    // An unknown mode is recorded but leaves the flips as they were, here those of mode 3.
    box.SetMirrorMode(7);
    EXPECT_EQ(box.GetMirrorMode(), 7);
    EXPECT_TRUE(box.GetSprite()->GetHorizontalFlip());
}

TEST_F(PictureWidgetsTest, AnImageBoxWithAMissingPictureShowsNothingAndHasNoSize)
{
    // A picture that cannot be found still leaves a texture object behind, one that reports itself
    // as not loaded.
    CSimpleImageBox box("Pictures/missing.dds");
    EXPECT_EQ(box.GetSize().x, 0.0f);
    EXPECT_FALSE(box.GetTexture()->IsLoaded());
    // The quad has no area: whatever the frame records covers no pixel.
    for (const VisDraw2D_t& draw : Render2D())
        for (const auto& vertex : draw.m_Vertices)
        {
            EXPECT_FLOAT_EQ(vertex.x, draw.m_Vertices[0].x);
            EXPECT_FLOAT_EQ(vertex.y, draw.m_Vertices[0].y);
        }
}

TEST_F(PictureWidgetsTest, AnImageBoxForwardsVisibilityAlphaAndScreens)
{
    CSimpleImageBox box(Picture(8, 8).c_str());
    box.SetAlpha(0.25f);
    EXPECT_EQ(box.GetAlpha(), 0.25f);
    EXPECT_EQ(box.GetMaterial()->GetColor().a, 0.25f);
    box.SetScreen(1);
    // Exactly one entry: the sprite is shown on the given screen and on no other.
    EXPECT_EQ(box.GetSprite()->GetScreens().GetCount(), 1);
    EXPECT_EQ(box.GetSprite()->GetScreens()[0], 1);
    box.SetVisible(false);
    EXPECT_FALSE(box.GetSprite()->IsVisible());
    EXPECT_FALSE(box.IsVisible());
}

TEST_F(PictureWidgetsTest, AQuadBoxsAlphaDoesNotCompound)
{
    CSimpleQuadBox box(30.0f, 20.0f, OrvexColorRGBAf(1.0f, 0.0f, 0.0f, 0.5f));
    box.SetAlpha(0.5f);
    box.SetAlpha(0.5f);
    // The colour's own alpha times the box's gives 0.5 x 0.5 = 0.25, however often it is set;
    // compounding would give 0.125 after the second call.
    EXPECT_EQ(box.GetSprite()->GetMaterial()->GetColor().a, 0.25f);
    EXPECT_EQ(box.GetSprite()->GetMaterial()->GetColor().r, 1.0f);
    // GetAlpha returns the factor that was set, not the product stored in the material.
    EXPECT_EQ(box.GetAlpha(), 0.5f);
    EXPECT_EQ(box.GetSprite()->GetWidth(), 30.0f);
}

TEST_F(PictureWidgetsTest, AFoldedBackgroundStretchesItsMiddleBetweenTwoEdges)
{
    CSimpleHorizontalFoldedBackground bar(200.0f, 50.0f, Picture(16, 24).c_str(), Picture(4, 24).c_str());
    // Each edge keeps its picture's width of 16, so 200 - 2 x 16 = 168 is left for the middle. The
    // edge centres lie at 100 - 8 = 92 to either side.
    EXPECT_EQ(bar.GetMiddleSprite()->GetWidth(), 168.0f);
    EXPECT_EQ(bar.GetMiddleSprite()->GetPosition().x, 0.0f);
    EXPECT_EQ(bar.GetLeftSprite()->GetPosition().x, -92.0f);
    EXPECT_EQ(bar.GetRightSprite()->GetPosition().x, 92.0f);
    // Both ends use the same picture, so the right one is mirrored to face outwards.
    EXPECT_TRUE(bar.GetRightSprite()->GetHorizontalFlip());
    EXPECT_FALSE(bar.GetLeftSprite()->GetHorizontalFlip());
    bar.SetVisible(false);
    EXPECT_FALSE(bar.GetLeftSprite()->IsVisible());
    EXPECT_FALSE(bar.GetMiddleSprite()->IsVisible());
    EXPECT_FALSE(bar.GetRightSprite()->IsVisible());
    // The call goes to the three sprites and leaves the bar's own flag alone, so a caller cannot
    // read back from the bar what it has set. The same holds for the alpha below.
    EXPECT_TRUE(bar.IsVisible());
    bar.SetAlpha(0.5f);
    EXPECT_EQ(bar.GetAlpha(), 1.0f);
    EXPECT_EQ(bar.GetRightSprite()->GetMaterial()->GetColor().a, 0.5f);
}

TEST_F(PictureWidgetsTest, TheCursorIsDrawnOverTheWidgetsAndFollowsItsPointer)
{
    // Created before the box on purpose: coming last in the draw list is then due to its priority
    // of -1 and not to the order of creation.
    CSimpleCursor cursor(Picture(12, 12).c_str());
    CSimpleImageBox box(Picture(64, 32).c_str());
    EXPECT_EQ(cursor.GetSprite()->GetPriority(), -1);
    EXPECT_EQ(cursor.GetSprite()->GetWidth(), 12.0f);
    const std::vector<VisDraw2D_t> vDraws = Render2D();
    // Stops the test if a draw is missing, since the next line reads the second one.
    ASSERT_EQ(vDraws.size(), 2u);
    EXPECT_NE(vDraws[1].m_sTexture.find("12x12"), std::string::npos) << "the cursor is drawn last, on top";
    m_pManager->SetCursor(0, &cursor);
    MoveTo(100.0f, -50.0f);
    EXPECT_NEAR(cursor.GetPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(cursor.GetSprite()->GetGlobalPosition().y, -50.0f, 1e-3f);
}

TEST_F(PictureWidgetsTest, ARenderTargetBoxShowsNothingUntilVisibleAndLeavesItsCameraAlive)
{
    // The box measures 100 x 50 on the screen, while the texture it renders into has its own size
    // of 256 x 128.
    auto pBox = std::make_unique<CSimpleRenderTargetBox>(100.0f, 50.0f, 256, 128);
    EXPECT_FALSE(pBox->IsVisible());
    EXPECT_FALSE(pBox->GetSprite()->IsVisible());
    EXPECT_EQ(pBox->GetSprite()->GetWidth(), 100.0f);
    EXPECT_EQ(pBox->GetSprite()->GetMaterial()->GetTexture(), static_cast<CTexture*>(pBox->GetTextureScreen()->GetTexture()));
    EXPECT_TRUE(Render2D().empty());
    CCamera camera;
    // The camera is passed by address and used by both the box and its texture screen, and the
    // caller keeps ownership.
    pBox->SetCamera(&camera);
    EXPECT_EQ(pBox->GetCamera(), &camera);
    EXPECT_EQ(pBox->GetTextureScreen()->GetRenderContext()->GetCamera(), &camera);
    pBox->SetVisible(true);
    EXPECT_EQ(Render2D().size(), 1u);
    // Moves the caller's own camera, so the change can be read from the local object and remains
    // after the box is gone.
    pBox->SetCameraPosition(OrvexVector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(camera.GetPosition().z, 3.0f);
    pBox.reset();
    EXPECT_EQ(camera.GetPosition().y, 2.0f) << "the camera lives on";
}

TEST_F(PictureWidgetsTest, LookAtTurnsTheCameraWithTheWorldsZAxisUp)
{
    CSimpleRenderTargetBox box(100.0f, 50.0f, 64, 64);
    // Without a camera the call has to return without touching anything.
    box.LookAt(OrvexVector3f(1.0f, 0.0f, 0.0f)); // no camera: nothing
    CCamera camera;
    box.SetCamera(&camera);
    box.SetCameraPosition(OrvexVector3f(0.0f, 0.0f, 0.0f));
    box.LookAt(OrvexVector3f(0.0f, 10.0f, 0.0f));
    const OrvexMatrix3x3& m = camera.GetOrientationMatrix();
    // forward (0, 1, 0), side = z x forward = (-1, 0, 0), up = forward x side = (0, 0, 1)
    EXPECT_NEAR(m(0, 0), 0.0f, 1e-6f);
    // The columns of the matrix are forward, side and up, so forward's y is at (1, 0), side's x at
    // (0, 1) and up's z at (2, 2).
    EXPECT_NEAR(m(1, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(m(0, 1), -1.0f, 1e-6f);
    EXPECT_NEAR(m(2, 2), 1.0f, 1e-6f);
    // Looking straight up leaves the side (and so the up) zero rather than not-a-number.
    const OrvexMatrix3x3 up = CSimpleRenderTargetBox::ComputeLookAt(OrvexVector3f(0, 0, 0), OrvexVector3f(0, 0, 5));
    // Forward is (0, 0, 1), parallel to the z axis, so z x forward is the zero vector. Dividing it
    // by its length of 0 would give not-a-number.
    EXPECT_EQ(up(2, 0), 1.0f);
    EXPECT_EQ(up(0, 1), 0.0f);
    EXPECT_FALSE(std::isnan(up(2, 2)));
    // The camera is declared after the box and is destroyed before it, so it is detached while
    // both still exist.
    box.SetCamera(static_cast<CCamera*>(nullptr));
}
