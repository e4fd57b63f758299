// The hangar's plane preview and its component over the sample aircraft: the plane changes with
// fades or a paint cross-fade, the view follows the dead-zoned stick within the gallery's
// limits, propellers of the two twin-boom types turn over, decals and camouflage reach the
// shaders, the limits on propellers and target sizes, the input written from another thread,
// and a frame that draws the preview's context and its sprite. The component's five functions
// called from the test movie.
#include "Game/Controllers/ControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/MissionMenuDataCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRenderComponent.h"
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRenderable.h"
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRendererHelper.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Game/Scenes/MenuMovieCalls.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Game/Scenes/StandInInput.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Shared ground for the preview tests: a window, the sample planes and the objects a test may
// build. Returning early from SetUp does not keep gtest from running the test body, so each test
// asks IsSetUp again before it touches the game data.
class CPlanePreviewTest : public MissionTest::CSampleDataFixture
{
protected:
    // Runs after the base fixture has set up: first the window, then the language files for
    // profile 0, then the planes. The assertions check what the tests take for granted, so a
    // change in the sample data fails here and not in the middle of a fade.
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
        OpenWindow(1280, 720);
        CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetSubtitlesLanguage(0);
        LocalisationPacks::LoadLockitFiles();
        CGameData& data = CGlobalData::GetInstance()->m_gameData;
        m_iSpitfire = data.GetPlaneEnumByName("XML\\PlaneConfig\\ENG_Spitfire.xml");
        m_iHurricane = data.GetPlaneEnumByName("XML\\PlaneConfig\\ENG_Hurricane.xml");
        // An index below NO_PLANE means that the name was found, so it can be used to look up a
        // plane's configuration.
        ASSERT_LT(m_iSpitfire, CPlaneRendererHelper::NO_PLANE);
        ASSERT_LT(m_iHurricane, CPlaneRendererHelper::NO_PLANE);
        // The fade test needs two different aircraft. Within one model group the preview would
        // blend the paint and keep the model.
        ASSERT_NE(GetPlaneModelGroup(m_iSpitfire), GetPlaneModelGroup(m_iHurricane));
        // A second camouflage of the Spitfire: a type of its model group with its record.
        for (int32_t i = 0; i < PLANE_COUNT; ++i)
            if (i != m_iSpitfire && GetPlaneModelGroup(i) == GetPlaneModelGroup(m_iSpitfire))
            {
                m_iSpitfireB = i;
                break;
            }
        // Still -1 if no other type shares the Spitfire's group; the lookups below must not run
        // with that.
        ASSERT_GE(m_iSpitfireB, 0);
        SHighLODConfig& lod = data.GetBasePlaneConfig(m_iSpitfireB)->m_VisualModel.m_aHighLODs[0];
        // Copying the whole record gives both types the same model. The one difference is the
        // colour map set next, whose file name lets the tests tell from a sampler which paint it
        // holds.
        lod = data.GetBasePlaneConfig(m_iSpitfire)->m_VisualModel.m_aHighLODs[0];
        lod.m_TextureInfo.m_sColorMapTextureIntactFileName = "Models/Vehicles/Textures/GER_Truck_D.dds";
    }
    // Takes things down in reverse order of use. The component goes before the movie whose pointer
    // it was given, both go before the input adapter and the window, and the base fixture comes
    // last.
    void TearDown() override
    {
        m_pComponent.reset();
        m_pPreview.reset();
        m_pMovie.reset();
        CInputAdapter::DestroyInstance();
        m_Frames.Release();
        // No window was opened if SetUp returned early, so there may be nothing to close.
        if (m_bWindow)
            VisHeadlessWindow::Close();
        if (IsSetUp())
            CGlobalData::GetInstance()->DestroyProfileData();
        MissionTest::CSampleDataFixture::TearDown();
    }
    // Can be called again within a test: the window already open is closed first. The viewports
    // are rebuilt afterwards because they depend on the new window's size.
    void OpenWindow(int iWidth, int iHeight)
    {
        if (m_bWindow)
            VisHeadlessWindow::Close();
        VVideoConfig config;
        config.m_iXRes = iWidth;
        config.m_iYRes = iHeight;
        VisHeadlessWindow::Open(config, 0);
        m_bWindow = true;
        GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
    }
    // A preview showing the plane, its fades over.
    CPlaneRendererHelper& Show(int32_t iPlane)
    {
        // The preview is created once per test and then kept, so a later call changes the plane on
        // the same preview and carries its view over. The reference returned is good until
        // TearDown.
        if (!m_pPreview)
            m_pPreview.reset(new CPlaneRendererHelper(0, 673.0f, 288.0f));
        m_pPreview->SetPlane(iPlane, false);
        // 20 steps of 0.05 s make one second, enough for half a second of fading out and half a
        // second of fading in.
        for (int i = 0; i < 20; ++i)
            m_pPreview->Update(0.05f);
        return *m_pPreview;
    }
    // One argument is passed as given, more as the movie's six.
    std::string Call(const char* szName, const std::vector<std::string>& v = {})
    {
        return MenuMovieTest::Call(m_pMovie.get(), szName, v, 1);
    }

    int32_t m_iSpitfire = 130;
    // -1 marks that no second camouflage has been found yet; SetUp asserts that this has changed.
    int32_t m_iSpitfireB = -1;
    int32_t m_iHurricane = 130;
    // Tells OpenWindow and TearDown whether there is a window to close.
    bool m_bWindow = false;
    // Used by the tests that drive a preview directly through Show. The component tests use the
    // preview that their component owns.
    std::unique_ptr<CPlaneRendererHelper> m_pPreview;
    std::unique_ptr<CVectorAnimation> m_pMovie;
    std::unique_ptr<CPlaneRenderComponent> m_pComponent;
    MissionTest::CEngineFrames m_Frames;
};

TEST(CPlanePreviewInputTest, TheStickHasADeadZoneAndFullDeflectionStaysOne)
{
    // The expected values follow (|x| - 0.2) / 0.8 with the sign kept: 0.6 gives 0.4 / 0.8 = 0.5.
    // Input beyond full deflection is held at 1, and a value that is not a number gives 0, so it
    // cannot spread into the angles.
    const struct
    {
        float m_fIn;
        float m_fOut;
    } aCases[] = {{0.0f, 0.0f},  {0.19f, 0.0f}, {0.2f, 0.0f},  {-0.2f, 0.0f}, {0.6f, 0.5f},
                  {-0.6f, -0.5f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : aCases)
        EXPECT_NEAR(CPlaneRendererHelper::ApplyDeadZone(c.m_fIn), c.m_fOut, 1e-6f) << c.m_fIn;
}

TEST(CPlanePreviewInputTest, OnlyTheTwinBoomTypesTurnAPropellerBehindTheOriginOver)
{
    // Three rows of three, the identity: the body is not turned, so the propeller's place comes
    // out as it was put in.
    const float afBody[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A negative x lies behind the origin, a positive one in front of it.
    const float afBehind[3] = {-2.0f, 1.0f, 0.5f};
    const float afFront[3] = {3.0f, 0.0f, 1.0f};
    float m[16];
    for (int32_t iPlane : {56, 123})
    {
        CPlaneRenderable::ComputePropellerMatrix(iPlane, afBody, afBehind, 0.0f, m);
        // The diagonal -1, -1, 1 is a half turn about z. Elements 3, 7 and 11 hold the position,
        // so m[3] is the propeller's x.
        EXPECT_FLOAT_EQ(m[0], -1.0f) << iPlane;
        EXPECT_FLOAT_EQ(m[5], -1.0f);
        EXPECT_FLOAT_EQ(m[10], 1.0f);
        EXPECT_FLOAT_EQ(m[3], -2.0f + CPlaneRenderable::FLIPPED_PROPELLER_SHIFT);
        CPlaneRenderable::ComputePropellerMatrix(iPlane, afBody, afFront, 0.0f, m);
        EXPECT_FLOAT_EQ(m[0], 1.0f) << "in front: not turned";
        EXPECT_FLOAT_EQ(m[3], 3.0f);
    }
    // The same place behind the origin on another type stays unturned and unshifted. At 90 degrees
    // the second row's third element, m[6], is minus the sine, which is -1.
    CPlaneRenderable::ComputePropellerMatrix(10, afBody, afBehind, 90.0f, m);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[3], -2.0f);
    EXPECT_NEAR(m[6], -1.0f, 1e-6f) << "a quarter turn about x";
    // The body's rotation moves the propeller's place too: a half turn about z.
    const float afTurned[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    // The half turn takes x from 3 to -3 and leaves z at 1, so the place is rotated with the body
    // and not merely copied.
    CPlaneRenderable::ComputePropellerMatrix(10, afTurned, afFront, 0.0f, m);
    EXPECT_FLOAT_EQ(m[3], -3.0f);
    EXPECT_FLOAT_EQ(m[11], 1.0f);
}

// Follows the two ways to change a plane. The fade has a level from 0 to 1 and a signed speed,
// while the paint blend has its own position and speed on the model, so a cross-fade leaves the
// preview's fade speed at 0.
TEST_F(CPlanePreviewTest, PlanesFadeOutAndInWhileACamouflageOfTheSameAircraftCrossFadesItsPaint)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    CPlaneRendererHelper& preview = Show(m_iSpitfire);
    ASSERT_NE(preview.GetRenderable(), nullptr);
    EXPECT_EQ(preview.GetFade(), 1.0f);
    EXPECT_EQ(preview.GetModelGroup(), GetPlaneModelGroup(m_iSpitfire));
    // Kept to show by address that the cross-fade works on the same model. The steps after it ask
    // the preview anew, because a fade brings in a new one.
    const CPlaneRenderable* pFirst = preview.GetRenderable();
    EXPECT_GT(pFirst->GetCamoSurfaceCount(), 0);

    // The same aircraft: the model stays, the paint blends over one second.
    preview.SetPlane(m_iSpitfireB, false);
    EXPECT_EQ(preview.GetFadeSpeed(), 0.0f);
    EXPECT_EQ(preview.GetRenderable(), pFirst);
    EXPECT_EQ(pFirst->GetCamoBlendSpeed(), 1.0f);
    // Sampler 0 holds the paint being shown and sampler 4 the one being blended in.
    EXPECT_NE(pFirst->GetCamoSampler(0, 4).find("GER_Truck_D.dds"), std::string::npos);
    preview.Update(0.5f);
    EXPECT_NEAR(pFirst->GetCamoBlendPosition(), 0.5f, 1e-6f);
    // Another camouflage while it blends: the unfinished target shows at once and fades on.
    preview.SetPlane(m_iSpitfire, false);
    // The half-blended target moves to sampler 0 and the position starts again from 0, so the new
    // blend takes its full second.
    EXPECT_NE(pFirst->GetCamoSampler(0, 0).find("GER_Truck_D.dds"), std::string::npos);
    EXPECT_EQ(pFirst->GetCamoBlendPosition(), 0.0f);
    preview.Update(1.0f);
    EXPECT_EQ(pFirst->GetCamoBlendSpeed(), 0.0f);
    EXPECT_EQ(pFirst->GetCamoSampler(0, 4), Vision::TextureManager.GetPlainWhiteTexture()->GetFilename())
        << "finished: the target moved to sampler 0";
    EXPECT_EQ(pFirst->GetCamoSampler(0, 0).find("GER_Truck_D.dds"), std::string::npos) << "the Spitfire's own paint";

    // Forced, or another aircraft: out in half a second, a new model, in in half a second.
    for (const auto& c : {std::make_pair(m_iSpitfire, true), std::make_pair(m_iHurricane, false)})
    {
        preview.SetPlane(c.first, c.second);
        EXPECT_EQ(preview.GetFadeSpeed(), -CPlaneRendererHelper::FADE_SPEED);
        // A quarter of a second halves the level, so the speed is 2 per second.
        preview.Update(0.25f);
        EXPECT_NEAR(preview.GetFade(), 0.5f, 1e-6f);
        // The level reaches 0 in this step, and the same update swaps the model and turns the
        // speed around.
        preview.Update(0.25f);
        EXPECT_EQ(preview.GetFadeSpeed(), CPlaneRendererHelper::FADE_SPEED) << "swapped, fading in";
        EXPECT_EQ(preview.GetRenderable()->GetPlane(), c.first);
        preview.Update(0.5f);
        EXPECT_EQ(preview.GetFade(), 1.0f);
        EXPECT_EQ(preview.GetFadeSpeed(), 0.0f);
    }

    // During a fade: the level drops to 0 and the next update loads the plane at once.
    preview.SetPlane(m_iSpitfire, true);
    preview.Update(0.1f);
    // The level stands at about 0.8 here. Both planes share a model group, yet a running fade
    // rules out the cross-fade and the model is replaced.
    preview.SetPlane(m_iSpitfireB, false);
    EXPECT_EQ(preview.GetFade(), 0.0f);
    EXPECT_EQ(preview.GetFadeSpeed(), -CPlaneRendererHelper::FADE_SPEED);
    preview.Update(0.01f);
    ASSERT_NE(preview.GetRenderable(), nullptr);
    EXPECT_EQ(preview.GetRenderable()->GetPlane(), m_iSpitfireB) << "swapped at the next update";
    EXPECT_EQ(preview.GetFadeSpeed(), CPlaneRendererHelper::FADE_SPEED);

    // Emptied: no model, no group, the engine purged.
    preview.SetPlane(CPlaneRendererHelper::NO_PLANE, false);
    // One second is more than the fade out needs; with no plane to bring in, nothing fades back.
    for (int i = 0; i < 20; ++i)
        preview.Update(0.05f);
    EXPECT_EQ(preview.GetRenderable(), nullptr);
    EXPECT_EQ(preview.GetModelGroup(), CPlaneRendererHelper::NO_GROUP);
    preview.SetPlane(-5, false); // no such plane: empty
    EXPECT_EQ(preview.GetRequestedPlane(), CPlaneRendererHelper::NO_PLANE);
}

TEST_F(CPlanePreviewTest, TheStickTurnsAndZoomsWithinTheGalleryLimitsAndTurnedViewsCarryOver)
{
    if (!IsSetUp())
        return;
    SPlaneGalleryTable& gallery = CGlobalData::GetInstance()->m_gameData.GetPlaneGalleryTable();
    // Offsets other than zero, set before the preview is built, keep the camera checks below from
    // merely comparing zeros if the plane uses the default view.
    gallery.m_DefaultView.m_fCamY = 2.5f;
    gallery.m_DefaultView.m_fCamZ = -1.5f;
    CPlaneRendererHelper& preview = Show(m_iSpitfire);
    const SPlaneGalleryView& view = gallery.FindView(m_iSpitfire);
    // The camera's first value is the distance, and the other two are its y and z offsets.
    EXPECT_EQ(preview.GetCamera()[0], view.m_fCameraDistance);
    EXPECT_EQ(preview.GetCamera()[1], view.m_fCamY);
    EXPECT_EQ(preview.GetCamera()[2], view.m_fCamZ);
    EXPECT_EQ(preview.GetAngles()[0], view.m_fPlaneYaw);
    // The first number picks the axis: 0 yaw, 1 pitch, 2 zoom. The second is the deflection, which
    // stays in force until another signal for that axis arrives.
    preview.OnMenuRotateSignal({0, 1.0f, 0});
    preview.OnMenuRotateSignal({1, 0.2f, 0});
    preview.Update(0.5f);
    // Full deflection for half a second is 1.0 * 90 * 0.5 = 45 degrees, and a positive yaw input
    // lowers the angle.
    EXPECT_NEAR(preview.GetAngles()[0], view.m_fPlaneYaw - 45.0f, 1e-4f) << "90 degrees per second";
    EXPECT_NEAR(preview.GetAngles()[1], view.m_fPlanePitch, 1e-4f) << "within the dead zone";
    // Zoom is not held to 1 as the stick is, so a large value reaches the limit in a single
    // update. Positive moves nearer, negative further away.
    preview.OnMenuRotateSignal({2, 1000.0f, 0});
    preview.Update(1.0f);
    EXPECT_EQ(preview.GetCamera()[0], view.m_fMinDistance);
    preview.OnMenuRotateSignal({2, -1000.0f, 0});
    preview.Update(1.0f);
    EXPECT_EQ(preview.GetCamera()[0], view.m_fMaxDistance);
    // Another aircraft keeps the turned angles and the distance, within its limits.
    const float fYaw = preview.GetAngles()[0];
    // The inputs must be zeroed before Show, whose one second of updates would otherwise go on
    // turning and zooming the plane.
    preview.OnMenuRotateSignal({2, 0.0f, 0});
    preview.OnMenuRotateSignal({0, 0.0f, 0});
    Show(m_iHurricane);
    const SPlaneGalleryView& next = CGlobalData::GetInstance()->m_gameData.GetPlaneGalleryTable().FindView(m_iHurricane);
    EXPECT_EQ(preview.GetAngles()[0], fYaw);
    // The distance was at the first plane's maximum, so it is cut down only if the next plane's
    // maximum is smaller.
    EXPECT_EQ(preview.GetCamera()[0], std::min(view.m_fMaxDistance, next.m_fMaxDistance));
    // After the preview was emptied the next plane starts from its gallery view.
    Show(CPlaneRendererHelper::NO_PLANE);
    // Emptying the preview also forgets that the player has turned it, which is why the next plane
    // takes its own gallery view.
    EXPECT_FALSE(preview.IsInputReceived());
    Show(m_iHurricane);
    EXPECT_EQ(preview.GetAngles()[0], next.m_fPlaneYaw);
    preview.OnMenuRotateSignal({0, 1.0f, 0});
    preview.OnMenuRotateSignal({1, 1.0f, 0});
    preview.OnMenuRotateSignal({2, 1.0f, 0});
    // Stops all three axes at once, without a zero signal for each.
    preview.ResetView();
    EXPECT_EQ(preview.GetYawInput(), 0.0f);
    EXPECT_EQ(preview.GetPitchInput(), 0.0f);
    EXPECT_EQ(preview.GetZoomInput(), 0.0f);
}

// A pad player's plane shown by the menu movie: the right stick turns and tilts it, the left
// stick with the boost button held zooms it, and nothing reaches it before it is shown or once
// it is hidden.
TEST_F(CPlanePreviewTest, APadPlayersSticksTurnAndZoomTheShownPlaneOnly)
{
    if (!IsSetUp())
        return;
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    StandInInput::PlugPad(0);
    CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetControllerType(CControllerManager::EMCT_PAD);
    // The sticks below act only if player 0 is really on the pad, so this is checked before
    // anything relies on it.
    ASSERT_EQ(pInput->DescribePlayerDevices(0), "GamePadWin32");
    m_pMovie.reset(new CVectorAnimation("Movies/MenuCalls.swf", false, 1));
    m_pComponent.reset(new CPlaneRenderComponent(m_pMovie.get(), nullptr));
    CPlaneRendererHelper* pPreview = m_pComponent->GetPreview();
    // The arguments are the player, the stick (0 left, 1 right) and its x and y.
    StandInInput::MoveStick(0, 1, 1.0f, 0.0f);
    EXPECT_FALSE(pPreview->IsInputReceived()) << "no plane shown: the stick turns nothing";
    // Back to the centre, so that no deflection is left over when the plane appears.
    StandInInput::MoveStick(0, 1, 0.0f, 0.0f);

    const std::string sModel = "s:" + std::string(GetPlaneModelId(m_iSpitfire));
    const std::string sCamo = "s:" + std::string(GetPlaneCamoId(m_iSpitfire));
    // The last argument is the player, here 0, whose pad is plugged in above.
    Call("SetCurrentDecals", {sModel, sCamo, "0", "0", "0", "0"});
    for (int i = 0; i < 20; ++i)
        pPreview->Update(0.05f);
    const SPlaneGalleryView& view = CGlobalData::GetInstance()->m_gameData.GetPlaneGalleryTable().FindView(m_iSpitfire);
    ASSERT_EQ(pPreview->GetAngles()[0], view.m_fPlaneYaw);
    StandInInput::MoveStick(0, 1, 1.0f, 1.0f);
    EXPECT_EQ(pPreview->GetYawInput(), 1.0f);
    EXPECT_EQ(pPreview->GetPitchInput(), 1.0f);
    pPreview->Update(0.5f);
    EXPECT_NEAR(pPreview->GetAngles()[0], view.m_fPlaneYaw - 45.0f, 1e-4f) << "90 degrees per second";
    // The tilt is checked only for having changed, since the gallery's limits may stop it early.
    EXPECT_NE(pPreview->GetAngles()[1], view.m_fPlanePitch);
    StandInInput::MoveStick(0, 1, 0.0f, 0.0f);
    EXPECT_EQ(pPreview->GetYawInput(), 0.0f);
    EXPECT_EQ(pPreview->GetZoomInput(), 0.0f);
    // The boost button held: the left stick pushed up zooms in down to the nearest distance.
    VInputTestAccess::PressPadControl(0, CT_PAD_RIGHT_SHOULDER);
    StandInInput::MoveStick(0, 0, 0.0f, 1.0f);
    EXPECT_EQ(pPreview->GetZoomInput(), 1.0f);
    // Ten seconds of full zoom, meant to run into the nearest distance wherever the plane started.
    for (int i = 0; i < 100; ++i)
        pPreview->Update(0.1f);
    EXPECT_EQ(pPreview->GetCamera()[0], view.m_fMinDistance);
    StandInInput::MoveStick(0, 0, 0.0f, 0.0f);
    VInputTestAccess::ReleasePadControl(0, CT_PAD_RIGHT_SHOULDER);
    // The release has to be read from the devices before the zoom input can fall back to 0.
    StandInInput::ReadDevices();
    EXPECT_EQ(pPreview->GetZoomInput(), 0.0f);
    // Hidden: the stick reaches the preview no more.
    Call("HidePlane");
    StandInInput::MoveStick(0, 1, 1.0f, 0.0f);
    EXPECT_EQ(pPreview->GetYawInput(), 0.0f);
    // The component is dropped before the input adapter, in the same order as in TearDown.
    m_pComponent.reset();
    CInputAdapter::DestroyInstance();
}

TEST_F(CPlanePreviewTest, InputFromTheSecondaryThreadIsTakenWhileTheMainThreadUpdates)
{
    if (!IsSetUp())
        return;
    CPlaneRendererHelper& preview = Show(m_iSpitfire);
    std::atomic<bool> bStop{false};
    std::thread input([&] {
        // Sends at least 1000 signals and then goes on until told to stop, so the writer is still
        // at work during the updates however the threads are scheduled.
        for (int i = 0; i < 1000 || !bStop.load(); ++i)
            preview.OnMenuRotateSignal({i % 3, (i % 2) ? 1.0f : -1.0f, 0});
    });
    // No fatal assertion may stand between starting the thread and joining it: leaving the test
    // with a joinable std::thread ends the program.
    for (int i = 0; i < 200; ++i)
        preview.Update(0.001f);
    bStop = true;
    // Joined before the checks, so they read settled values, and before the flag and the captured
    // references go out of scope.
    input.join();
    EXPECT_TRUE(preview.IsInputReceived());
    // How far the plane turned depends on timing, so the test asks only for a finite angle.
    EXPECT_TRUE(std::isfinite(preview.GetAngles()[0]));
}

TEST_F(CPlanePreviewTest, PropellersDecalsAndSurfacesKeepTheirLimits)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    // The renderable below is built without a preview, so the test itself loads the shader
    // libraries that the preview lists.
    for (const char* szLibrary : CPlaneRendererHelper::PLANE_LIBRARIES)
        ASSERT_NE(Vision::Shaders.LoadShaderLibrary(szLibrary), nullptr) << szLibrary;
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    SPropellersInfo& propellers = data.GetBasePlaneConfig(m_iSpitfire)->m_VisualModel.m_aHighLODs[0].m_PropellersInfo;
    const int32_t iOwn = propellers.m_Propellers.GetCount();
    ASSERT_GE(iOwn, 1);
    // Pads the list to nine by repeating the first propeller, more than a renderable takes. This
    // must happen before the renderable is built.
    while (propellers.m_Propellers.GetCount() < 9)
        propellers.m_Propellers.PushBack(propellers.m_Propellers[0]);
    CPlaneRenderable renderable(m_iSpitfire, &data.GetPlaneGalleryTable());
    EXPECT_EQ(renderable.GetPropellerCount(), CPlaneRenderable::MAX_PROPELLERS);
    EXPECT_GT(reports.Count(), 0u) << "the propellers left out are reported";
    // Propellers spin at the gallery's speed.
    const float fAngle = renderable.GetPropellerAngle(0);
    renderable.Update(0.5f);
    // The angle wraps at 360: from 350 degrees at 40 degrees per second, half a second leads to
    // 370 and so to 10.
    EXPECT_NEAR(renderable.GetPropellerAngle(0), std::fmod(fAngle + renderable.GetPropellerSpeed() * 0.5f, 360.0f), 1e-3f);
    // The propeller surfaces "00" .. "02" and the hub.
    EXPECT_EQ(renderable.GetPropellerSurfaceCount(), 4);
    // Decals of the profile's numbers, and the ones set; a number outside 0..99 changes nothing.
    EXPECT_NE(renderable.GetDecalTexture(0).find("WingArt00.dds"), std::string::npos) << renderable.GetDecalTexture(0);
    renderable.SetDecal(1, 1);
    EXPECT_NE(renderable.GetDecalTexture(1).find("NoseArt01.dds"), std::string::npos);
    // 100 and -1 lie just outside the two ends of the range, and the nose art chosen before must
    // survive both.
    renderable.SetDecal(1, 100);
    renderable.SetDecal(1, -1);
    EXPECT_NE(renderable.GetDecalTexture(1).find("NoseArt01.dds"), std::string::npos);
    renderable.SetDecal(7, 1); // any other kind: wing art
    EXPECT_NE(renderable.GetDecalTexture(0).find("WingArt01.dds"), std::string::npos);
    // The first draw sorts the body's list once, keeping the order of equal passes.
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    // The draw has to stand between the begin and end calls of entity rendering.
    helper.BeginEntityRendering();
    renderable.Render();
    helper.EndEntityRendering();
    EXPECT_EQ(renderable.DescribeBodyList(), "Fuselage,LeftWing,RightWing,Tail,Canopy,cockpitart,noseart,wingart");
    // Target sizes: never below one pixel.
    reports.Clear();
    // One size is zero and the other negative; both are raised to 1 and reported.
    CPlaneRendererHelper tiny(0, 0.0f, -4.0f);
    EXPECT_EQ(tiny.GetTargetWidth(), 1);
    EXPECT_EQ(tiny.GetTargetHeight(), 1);
    EXPECT_GT(reports.Count(), 0u);
}

TEST_F(CPlanePreviewTest, AFrameDrawsThePreviewContextAndTheMenuShowsItsTargetAsASprite)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    m_pMovie.reset(new CVectorAnimation("Movies/MenuCalls.swf", false, 1));
    m_pComponent.reset(new CPlaneRenderComponent(m_pMovie.get(), nullptr));
    const std::string sModel = GetPlaneModelId(m_iSpitfire), sCamo = GetPlaneCamoId(m_iSpitfire);
    Call("SetCurrentDecals", {"s:" + sModel, "s:" + sCamo, "1", "1", "0", "0"});
    // One second through the component brings the fade to 1, which the check of the mask's alpha
    // below depends on.
    for (int i = 0; i < 20; ++i)
        m_pComponent->Update(0.05f);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // Emptied right before the frame, so that what is found afterwards was drawn by this frame.
    VisionTestAccess::ClearFrameRecord();
    m_Frames.Run();
    // The capture ends before the first check, so a failure message is printed and not swallowed.
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    const CPlaneRendererHelper* pPreview = m_pComponent->GetPreview();
    EXPECT_NE(sLog.find("plane preview: " + sModel + " drawn into its " + std::to_string(pPreview->GetTargetWidth()) +
                        " x " + std::to_string(pPreview->GetTargetHeight()) + " target"),
              std::string::npos)
        << sLog;
    EXPECT_EQ(pPreview->GetTargetWidth(), 673);
    bool bLoop = false;
    for (const VisRecordedRenderLoop_t& loop : frame.m_RenderLoops)
        bLoop = bLoop || loop.m_sContext == CPlaneRendererHelper::CONTEXT_NAME;
    EXPECT_TRUE(bLoop) << "the preview's context ran its loop";
    int iModels = 0;
    for (const VisRecordedRenderStep_t& step : frame.m_RenderSteps)
        if (step.m_eStep == VIS_STEP_MODEL && step.m_sContext == CPlaneRendererHelper::CONTEXT_NAME)
            ++iModels;
    EXPECT_GE(iModels, 2) << "the body and its propeller";
    bool bMask = false;
    for (const VisRecordedPassDraw_t& draw : frame.m_PassDraws)
        bMask = bMask || (draw.m_sEffect == CPlaneRendererHelper::MASK_EFFECT && (draw.m_uColour >> 24) == 255);
    EXPECT_TRUE(bMask) << "the mask drawn at full fade";
    bool bSprite = false;
    for (const VisDraw2D_t& draw : frame.m_Draws2D)
        bSprite = bSprite || draw.m_sTexture.find(CPlaneRendererHelper::COLOR_TARGET) != std::string::npos;
    EXPECT_TRUE(bSprite) << "the menu's sprite shows the target";
}

TEST_F(CPlanePreviewTest, TheComponentsFunctionsChooseThePlaneAndDecalsAndRaiseTheShownEvent)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    m_pMovie.reset(new CVectorAnimation("Movies/MenuCalls.swf", false, 1));
    m_pComponent.reset(new CPlaneRenderComponent(m_pMovie.get(), nullptr));
    // Confirms that the movie took each of the component's functions before the test calls them.
    EXPECT_EQ(m_pComponent->GetInstalledCount(), CPlaneRenderComponent::FUNCTIONS);
    // Collects the events in order, so the test can check their number as well as their values.
    struct SShown
    {
        std::vector<bool> m_v;
        void On(bool b) { m_v.push_back(b); }
    } shown;
    m_pComponent->GetPlaneShownEvent().Bind(&shown, &SShown::On);
    // Player 1's profile and not player 0's, so that ignoring the player argument would show.
    SProfile& profile = *CGlobalData::GetInstance()->GetProfileData()->GetProfile(1);
    profile.m_aiPlaneDecals[SProfile::DECAL_WING_ART] = 2;
    profile.m_aiPlaneDecals[SProfile::DECAL_NOSE_ART] = 3;
    profile.m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART] = 4;
    const SPlaneGalleryTable& gallery = CGlobalData::GetInstance()->m_gameData.GetPlaneGalleryTable();
    const std::string sCounts = "[" + std::to_string(gallery.m_iWingDecals) + "," + std::to_string(gallery.m_iNoseDecals) +
                                "," + std::to_string(gallery.m_iCockpitDecals) + "]";
    // Player 1.9 is cut down to 1. Player 2 and a missing player give undefined, as does
    // PlanePress, which returns nothing.
    const struct
    {
        const char* m_szFunction;
        std::vector<std::string> m_vArgs;
        std::string m_sExpected;
    } aCases[] = {
        {"GetSelectedDecals", {"1"}, "[2,3,4]"},
        {"GetSelectedDecals", {"1.9"}, "[2,3,4]"},
        {"GetSelectedDecals", {"2"}, "undefined"},
        {"GetSelectedDecals", {}, "undefined"},
        {"GetDecalsCount", {}, sCounts},
        {"PlanePress", {"true"}, "undefined"},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(Call(c.m_szFunction, c.m_vArgs), c.m_sExpected) << c.m_szFunction;
    EXPECT_TRUE(m_pComponent->IsPlanePressed());

    const std::string sModel = "s:" + std::string(GetPlaneModelId(m_iSpitfire)), sCamo = "s:" + std::string(GetPlaneCamoId(m_iSpitfire));
    // Refused: a decal number beyond its kind's count, a player outside 0..1, missing numbers.
    for (const std::vector<std::string>& v :
         {std::vector<std::string>{sModel, sCamo, "99", "0", "0", "1"}, std::vector<std::string>{sModel, sCamo, "1", "1", "1", "2"},
          std::vector<std::string>{sModel, sCamo, "1", "-1", "1", "1"}, std::vector<std::string>{sModel, sCamo}})
    {
        Call("SetCurrentDecals", v);
        EXPECT_EQ(profile.m_aiPlaneDecals[SProfile::DECAL_WING_ART], 2);
        // A refused call must leave the plane alone as well as the decals: the model and
        // camouflage were valid in each of these calls.
        EXPECT_EQ(m_pComponent->GetPreview()->GetRequestedPlane(), CPlaneRendererHelper::NO_PLANE);
    }
    EXPECT_TRUE(shown.m_v.empty());
    // Wing, nose and cockpit art, then the player. Each number differs from the 2, 3 and 4 stored
    // before, so each write can be seen.
    Call("SetCurrentDecals", {sModel, sCamo, "1", "2", "3", "1"});
    EXPECT_EQ(profile.m_aiPlaneDecals[SProfile::DECAL_WING_ART], 1);
    EXPECT_EQ(profile.m_aiPlaneDecals[SProfile::DECAL_NOSE_ART], 2);
    EXPECT_EQ(profile.m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART], 3);
    EXPECT_EQ(m_pComponent->GetPreview()->GetRequestedPlane(), m_iSpitfire);
    // Showing a plane also ends the press that PlanePress began.
    EXPECT_FALSE(m_pComponent->IsPlanePressed());
    // The ace camouflage keeps the profile's choice; a second plane raises no second event.
    Call("SetCurrentDecals", {sModel, "s:" + std::string(CPlaneRenderComponent::ACE_CAMO), "4", "4", "4", "1"});
    EXPECT_EQ(profile.m_aiPlaneDecals[SProfile::DECAL_WING_ART], 1);
    EXPECT_EQ(shown.m_v, std::vector<bool>{true});
    Call("HidePlane");
    Call("HidePlane");
    // Showing raises the event once, but each HidePlane raises it, even when the plane is already
    // hidden.
    EXPECT_EQ(shown.m_v, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m_pComponent->GetPreview()->GetRequestedPlane(), CPlaneRendererHelper::NO_PLANE);
    // The listener is a local object, while the component lives on until TearDown, so the binding
    // must end here.
    m_pComponent->GetPlaneShownEvent().Unbind();
}

// A keyboard-and-mouse player presses the plane in the menu movie and drags it with the left
// button held: the component's frames read the mouse, turn the preview by the cursor's moves,
// zoom by the wheel and, once the button is let go, send three zeros and stop.
TEST_F(CPlanePreviewTest, DraggingTurnsTheWheelZoomsAndReleasingSendsThreeZerosOnce)
{
    if (!IsSetUp())
        return;
    CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetControllerType(
        CControllerManager::EMCT_KEYBOARD_MOUSE);
    ASSERT_TRUE(VInputDeviceManagerPC::IsInitialized()) << "the engine's input connector starts the devices";
    m_pMovie.reset(new CVectorAnimation("Movies/MenuCalls.swf", false, 1));
    m_pComponent.reset(new CPlaneRenderComponent(m_pMovie.get(), nullptr));
    CPlaneRendererHelper* pPreview = m_pComponent->GetPreview();
    // The component turns the plane by the difference between two frames, so one update has to
    // record this position first.
    VInputTestAccess::SetMouseCursor(100.0f, 100.0f);
    m_pComponent->Update(0.016f);
    VInputTestAccess::SetMouseButton(CT_MOUSE_LEFT_BUTTON, true);
    // The button alone is not enough; the movie must also have reported the press on the plane.
    m_pComponent->Update(0.016f);
    EXPECT_FALSE(pPreview->IsInputReceived()) << "not pressed in the movie: the mouse turns nothing";
    Call("PlanePress", {"true"});
    ASSERT_TRUE(m_pComponent->IsPlanePressed());
    m_pComponent->Update(0.016f);
    EXPECT_FALSE(pPreview->IsInputReceived()) << "held still: no signal";
    // Ten to the right gives a yaw signal of -1 and five up a pitch signal of -0.5. After the dead
    // zone the pitch is -(0.5 - 0.2) / 0.8 = -0.375.
    VInputTestAccess::SetMouseCursor(110.0f, 95.0f);
    m_pComponent->Update(0.016f);
    EXPECT_NEAR(pPreview->GetYawInput(), CPlaneRendererHelper::ApplyDeadZone(-1.0f), 1e-6f);
    EXPECT_NEAR(pPreview->GetPitchInput(), CPlaneRendererHelper::ApplyDeadZone(-0.5f), 1e-6f);
    VInputTestAccess::TurnMouseWheel(2);
    m_pComponent->Update(0.05f); // 0.2 s of zoom
    EXPECT_NEAR(pPreview->GetZoomInput(), 5.0f, 1e-4f);
    // Two wheel steps give 0.2 s of zoom, and this frame has used 0.05 s of it.
    EXPECT_NEAR(m_pComponent->GetZoomVelocity(), 0.15f, 1e-6f);
    // Three more frames of 0.05 s use up the remaining 0.15 s, and then the closing zero is sent.
    for (int i = 0; i < 3; ++i)
        m_pComponent->Update(0.05f);
    EXPECT_EQ(pPreview->GetZoomInput(), 0.0f) << "the last zoom signal of a movement is 0";
    VInputTestAccess::SetMouseButton(CT_MOUSE_LEFT_BUTTON, false);
    // The component finds the released button in its own update; the movie need not call
    // PlanePress again.
    m_pComponent->Update(0.016f);
    EXPECT_FALSE(m_pComponent->IsPlanePressed());
    EXPECT_EQ(pPreview->GetYawInput(), 0.0f);
    EXPECT_EQ(pPreview->GetPitchInput(), 0.0f);
}

TEST_F(CPlanePreviewTest, TheSpriteTakesTheWideOrTheNarrowLayout)
{
    if (!IsSetUp())
        return;
    for (const auto& c : {std::make_pair(1280, 720), std::make_pair(1024, 768)})
    {
        OpenWindow(c.first, c.second);
        // The sprite's layout depends on the window and not on a movie, so none is passed.
        m_pComponent.reset(new CPlaneRenderComponent(nullptr, nullptr));
        const COverlaySprite2D* pSprite = m_pComponent->GetSprite();
        ASSERT_NE(pSprite, nullptr);
        const bool bWide = c.first == 1280;
        // The narrow layout is the wide one scaled by 0.82: 673 * 0.82 = 551.86, and 288 * 0.82 =
        // 236.16.
        EXPECT_NEAR(pSprite->GetSize().x, bWide ? 673.0f : 551.86f, 1e-3f);
        EXPECT_NEAR(pSprite->GetSize().y, bWide ? 288.0f : 236.16f, 1e-3f);
        EXPECT_EQ(pSprite->GetPosition().y, bWide ? 32.0f : 12.0f);
        // Released before the next round closes the window it was built for.
        m_pComponent.reset();
    }
}
} // namespace
