// The player HUD's targeting components: marker placement (brackets, edge arrows, hardcore),
// the target kept across removals, the lead pointer's range fade, the crosshair's edge clamp,
// heat and view fades, the speedometer's zones, reference byte and digits, the weapon icon's
// releases and reloads, and the targeting indicator's meshes and viewports.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/Speedometer.h"
#include "Game/Hud/TargetingIndicator.h"
#include "Game/Hud/WeaponIcon.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageBox.h"
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"
#include "Tests/Game/Hud/HudAtlasFixture.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using GameObjectsTest::CPartsObject;

namespace
{
// Suites whose components lay themselves out on the HUD's atlases.
class CMarkerPlacementTest : public HudTest::CHudAtlasFixture
{
};
class CMarkerTargetTest : public HudTest::CHudAtlasFixture
{
};
class CInteractiveCrosshairTest : public HudTest::CHudAtlasFixture
{
};
class CSpeedometerTest : public HudTest::CHudAtlasFixture
{
};
class CWeaponIconTest : public HudTest::CHudAtlasFixture
{
};
class CTargetingIndicatorTest : public HudTest::CHudAtlasFixture
{
};

constexpr float kTgtPi = 3.14159265f;
const uint32_t kTgtShown = SInteractiveObjectDesc::FLAG_TARGETABLE;
const uint32_t kTgtObjective = SInteractiveObjectDesc::FLAG_TARGETABLE | SInteractiveObjectDesc::FLAG_OBJECTIVE;

float TargetingAlphaOf(CSprite2D* pSprite) { return pSprite->GetMaterial()->GetColor().a; }

// Markers seen by a camera that maps the world's x and y straight onto the screen (reference
// units from its centre), standing at m_vCamera; every object 20 units large.
class CFlatMarkers : public CMarkers
{
public:
    CFlatMarkers() : CMarkers(1, nullptr) {}
    OrvexVector3f m_vCamera{0.0f, 0.0f, -200.0f};

protected:
    bool ProjectPoint(const OrvexVector3f& vPoint, OrvexVector2f& vScreen) const override
    {
        vScreen = OrvexVector2f(vPoint.x, vPoint.y);
        return true;
    }
    bool GetCameraPosition(OrvexVector3f& vPosition) const override
    {
        vPosition = m_vCamera;
        return true;
    }
    bool GetObjectSize(CInteractiveObject*, float& fSize) const override
    {
        fSize = 20.0f;
        return true;
    }
};

// The markers' distance fade from 100 to 1000 units for every kind of object, for one test.
class CMarkerDistances
{
public:
    CMarkerDistances()
    {
        auto& config = CGlobalData::GetInstance()->m_physicsData.m_Markers;
        m_Saved = config;
        config.m_fDefaultMinDistance = config.m_fPlaneMinDistance = 100.0f;
        config.m_fDefaultMaxDistance = config.m_fPlaneMaxDistance = 1000.0f;
    }
    ~CMarkerDistances() { CGlobalData::GetInstance()->m_physicsData.m_Markers = m_Saved; }

private:
    CPhysicsData::SMarkersConfig m_Saved;
};

// Player 0's hardcore option, restored at the end.
class CTgtHardcoreOption
{
public:
    explicit CTgtHardcoreOption(bool bOn)
    {
        CGlobalData& data = *CGlobalData::GetInstance();
        m_bHadProfiles = data.HasProfileData();
        SProfile& profile = *data.GetProfileData()->GetProfile(0);
        m_uSaved = profile.m_bHardcoreMode;
        profile.m_bHardcoreMode = bOn ? 1 : 0;
    }
    void Set(bool bOn) { CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->m_bHardcoreMode = bOn ? 1 : 0; }
    ~CTgtHardcoreOption()
    {
        CGlobalData& data = *CGlobalData::GetInstance();
        data.GetProfileData()->GetProfile(0)->m_bHardcoreMode = m_uSaved;
        if (!m_bHadProfiles)
            data.DestroyProfileData();
    }

private:
    bool m_bHadProfiles = false;
    uint8_t m_uSaved = 0;
};

struct STgtPlacementCase
{
    const char* m_szWhat;
    int32_t m_eType;
    int32_t m_iSide;
    uint32_t m_uFlags;
    OrvexVector3f m_vPosition;
    OrvexVector3f m_vCamera;
    bool m_bBracket;       // drawn as a bracket
    float m_fBracketSize;  // its half extent
    float m_fBracketAlpha;
    bool m_bIcon;          // the icon (or arrow) drawn
    float m_fX, m_fY;      // where the icon sits
    float m_fRotation;     // radians
    float m_fIconAlpha;
};
} // namespace

// Where each marker is drawn, for a player on the allied side in a single screen of 1280 x 720
// (margins 40 and 15; the arrows' edge rectangle is inset by half the 96-unit sprite).
TEST_F(CMarkerPlacementTest, BracketsIconsAndEdgeArrowsByPlaceDistanceAndKind)
{
    const float fSqrt = std::sqrt(100.0f * 100.0f + 50.0f * 50.0f + 200.0f * 200.0f);
    const STgtPlacementCase aCases[] = {
        // 600 x 20 / sqrt(d^2) - 10; d^2 between the squared limits fades to at least 0.2.
        {"enemy plane in front", EOT_PLANE, ECS_ENEMY, kTgtShown, {100, 50, 0}, {0, 0, -200}, true,
         600.0f * 20.0f / fSqrt - 10.0f, 0.2f, false, 0, 0, 0, 0},
        {"enemy plane far away", EOT_PLANE, ECS_ENEMY, kTgtShown, {100, 50, 0}, {0, 0, -2000}, true, 0.0f, 0.4f, false, 0, 0, 0, 0},
        // d^2 = 0 is held at the minimum: the largest bracket, never infinite.
        {"enemy plane at the camera", EOT_PLANE, ECS_ENEMY, kTgtShown, {0, 0, 0}, {0, 0, 0}, true, 400.0f, 0.2f, false, 0, 0, 0, 0},
        {"way point on screen", EOT_WAYPOINT, ECS_ENEMY, kTgtShown, {-300, 100, 0}, {0, 0, -200}, false, 0, 0, true, -300, 100, 0, 1},
        {"objective straight above", EOT_SHIP, ECS_ENEMY, kTgtObjective, {0, 1000, 0}, {0, 0, -200}, false, 0, 0, true, 0, 297,
         -kTgtPi, 0.4f},
        {"objective straight right", EOT_SHIP, ECS_ENEMY, kTgtObjective, {1000, 0, 0}, {0, 0, -200}, false, 0, 0, true, 552, 0,
         -kTgtPi * 0.5f, 0.4f},
        {"objective lower left", EOT_SHIP, ECS_ENEMY, kTgtObjective, {-1000, -1000, 0}, {0, 0, -200}, false, 0, 0, true,
         -552.0f + (-1.0f / (1104.0f / 594.0f) + 1.0f) * 0.5f * 1104.0f, -297, kTgtPi * 0.25f, 0.4f},
        // An ordinary enemy off screen is masked: no arrow.
        {"enemy plane behind the edge", EOT_PLANE, ECS_ENEMY, kTgtShown, {2000, 0, 0}, {0, 0, -200}, false, 0, 0, false, 0, 0, 0, 0},
        {"landing place off screen", EOT_LANDINGPLACE, ECS_ALLIED, kTgtShown, {0, -900, 0}, {0, 0, -200}, false, 0, 0, false, 0, 0, 0,
         0},
    };
    CMarkerDistances distances;
    for (const STgtPlacementCase& c : aCases)
    {
        CPartsObject object(c.m_eType);
        object.GetDesc().m_eConflictSide = c.m_iSide;
        object.GetDesc().m_uFlags = c.m_uFlags;
        object.SetPosition(c.m_vPosition);
        CFlatMarkers markers;
        markers.m_vCamera = c.m_vCamera;
        markers.Show(0.0f);
        markers.AddObject(0, &object, true);
        markers.Update(0.1f);
        markers.Update(0.1f);
        const CMarkers::SBracket* pBracket = markers.GetBracket(&object);
        CMarkers::CMarkerSprite2D* pSprite = markers.GetMarkerSprite(&object);
        ASSERT_NE(pBracket, nullptr) << c.m_szWhat;
        EXPECT_EQ(pBracket->m_bVisible, c.m_bBracket) << c.m_szWhat;
        EXPECT_EQ(pSprite->IsVisible(), c.m_bIcon) << c.m_szWhat;
        EXPECT_FLOAT_EQ(pSprite->GetWidth(), 48.0f) << c.m_szWhat;
        EXPECT_FLOAT_EQ(pSprite->GetHeight(), 96.0f) << c.m_szWhat;
        if (c.m_bBracket)
        {
            EXPECT_NEAR(pBracket->m_fSize, c.m_fBracketSize, 1e-3f) << c.m_szWhat;
            EXPECT_TRUE(std::isfinite(pBracket->m_fSize)) << c.m_szWhat;
            EXPECT_NEAR(pBracket->m_vColor.a, c.m_fBracketAlpha, 1e-5f) << c.m_szWhat;
            // Air style: left, below, right, above the object.
            const float s = pBracket->m_fSize;
            EXPECT_NEAR(pBracket->m_apCorners[0]->GetPosition().x, c.m_vPosition.x - s, 1e-3f) << c.m_szWhat;
            EXPECT_NEAR(pBracket->m_apCorners[1]->GetPosition().y, c.m_vPosition.y - s, 1e-3f) << c.m_szWhat;
            EXPECT_NEAR(pBracket->m_apCorners[2]->GetPosition().x, c.m_vPosition.x + s, 1e-3f) << c.m_szWhat;
            EXPECT_NEAR(pBracket->m_apCorners[3]->GetPosition().y, c.m_vPosition.y + s, 1e-3f) << c.m_szWhat;
        }
        if (c.m_bIcon)
        {
            EXPECT_NEAR(pSprite->GetPosition().x, c.m_fX, 1e-2f) << c.m_szWhat;
            EXPECT_NEAR(pSprite->GetPosition().y, c.m_fY, 1e-2f) << c.m_szWhat;
            EXPECT_NEAR(pSprite->GetRotation(), c.m_fRotation, 1e-4f) << c.m_szWhat;
            EXPECT_NEAR(TargetingAlphaOf(pSprite), c.m_fIconAlpha, 1e-5f) << c.m_szWhat;
        }
    }
}

// Hardcore mode leaves only way points and landing places; switched off, every marker is back
// within two frames.
TEST_F(CMarkerPlacementTest, HardcoreKeepsOnlyWayPointsAndLandingPlacesUntilSwitchedOff)
{
    CPartsObject enemy(EOT_PLANE), gate(EOT_WAYPOINT);
    enemy.GetDesc().m_eConflictSide = ECS_ENEMY;
    enemy.GetDesc().m_uFlags = kTgtShown;
    enemy.SetPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    gate.GetDesc().m_uFlags = kTgtShown;
    gate.SetPosition(OrvexVector3f(-100.0f, 0.0f, 0.0f));
    CTgtHardcoreOption hardcore(true);
    CFlatMarkers markers;
    markers.Show(0.0f);
    markers.AddObject(0, &enemy, true);
    markers.AddObject(0, &gate, true);
    markers.SetTarget(&enemy);
    markers.Update(0.1f);
    markers.Update(0.1f);
    EXPECT_FALSE(markers.GetBracket(&enemy)->m_bVisible);
    EXPECT_FALSE(markers.GetMarkerSprite(&enemy)->IsVisible());
    EXPECT_FALSE(markers.GetLeadPointer()->IsVisible());
    EXPECT_FALSE(markers.GetHealthFill()->IsVisible());
    EXPECT_TRUE(markers.GetMarkerSprite(&gate)->IsVisible());

    hardcore.Set(false);
    markers.Update(0.1f);
    markers.Update(0.1f);
    EXPECT_TRUE(markers.GetBracket(&enemy)->m_bVisible);
    EXPECT_EQ(markers.GetMarkerKind(&enemy), CMarkers::MK_ENEMY_TARGET);
    EXPECT_TRUE(markers.GetMarkerSprite(&gate)->IsVisible());
}

// The target is kept by its object: removing others moves it in the list but keeps it the
// target (with its target kind); removing it ends the targeting. The loop never visits an
// object that waits for its marker.
TEST_F(CMarkerTargetTest, TheTargetSurvivesRemovalsOfOthersAndEndsWithItsOwn)
{
    CPartsObject first(EOT_SHIP), second(EOT_SHIP), target(EOT_SHIP), waiting(EOT_SHIP);
    for (CPartsObject* pObject : {&first, &second, &target, &waiting})
    {
        pObject->GetDesc().m_eConflictSide = ECS_ENEMY;
        pObject->GetDesc().m_uFlags = kTgtShown;
    }
    CFlatMarkers markers;
    markers.Show(0.0f);
    markers.AddObject(0, &first, true);
    markers.AddObject(0, &second, true);
    markers.AddObject(0, &target, true);
    markers.AppendObject(&waiting);
    markers.SetTarget(&target);
    EXPECT_EQ(markers.GetTargetIndex(), 2);
    markers.Update(0.1f);
    EXPECT_EQ(markers.GetMarkerKind(&target), CMarkers::MK_ENEMY_TARGET);

    markers.RemoveObject(&first);
    markers.RemoveObject(&second);
    markers.Update(0.1f);
    EXPECT_EQ(markers.GetTarget(), &target);
    EXPECT_EQ(markers.GetTargetIndex(), markers.FindObject(&target));
    EXPECT_EQ(markers.GetMarkerKind(&target), CMarkers::MK_ENEMY_TARGET);
    EXPECT_EQ(markers.GetMarkerKind(&waiting), -1) << "still waiting for its marker";

    // A target that is not listed changes nothing.
    markers.SetTarget(&first);
    EXPECT_EQ(markers.GetTarget(), &target);

    markers.RemoveObject(&target);
    EXPECT_EQ(markers.GetTarget(), nullptr);
    EXPECT_EQ(markers.GetTargetIndex(), -1);
    EXPECT_FALSE(markers.GetLeadPointer()->IsVisible());
    markers.Update(0.1f);
    EXPECT_EQ(markers.GetTargetChanges(), 2) << "set once, ended once";
}

// The lead pointer of a plane target crossing the view: opaque within the gun range less 50,
// fading out linearly in squared distance over the last 50, gone beyond the range; a ground
// target gets none.
TEST_F(CMarkerTargetTest, TheLeadPointerFadesOverTheLastFiftyUnitsOfGunRange)
{
    CPartsObject own(EOT_PLANE), crossing(EOT_PLANE), ship(EOT_SHIP);
    own.GetDesc().m_eConflictSide = ECS_ALLIED;
    crossing.GetDesc().m_eConflictSide = ECS_ENEMY;
    crossing.GetDesc().m_uFlags = kTgtShown;
    ship.GetDesc().m_eConflictSide = ECS_ENEMY;
    ship.GetDesc().m_uFlags = kTgtShown;
    ship.GetDesc().m_pName.reset(new OrvexString("Convoy_1"));
    own.SetPosition(OrvexVector3f(0.0f, 0.0f, -1000.0f));
    CFlatMarkers markers;
    markers.SetGunRange(1000.0f);
    markers.Show(0.0f);
    markers.SetPlayerPlane(&own);
    markers.AddObject(0, &crossing, true);
    markers.AddObject(0, &ship, true);
    markers.SetTarget(&crossing);
    const struct
    {
        float m_fDistance;
        float m_fAlpha;
    } aCases[] = {{900.0f, 1.0f},
                  {950.0f, 1.0f},
                  {975.0f, (1.0e6f - 975.0f * 975.0f) / (1.0e6f - 950.0f * 950.0f)},
                  {1000.0f, 0.0f},
                  {1100.0f, 0.0f}};
    for (const auto& c : aCases)
    {
        // Across the view, 100 units to the side, at the distance from the player's plane.
        crossing.SetPosition(OrvexVector3f(100.0f, 0.0f, std::sqrt(c.m_fDistance * c.m_fDistance - 100.0f * 100.0f) - 1000.0f));
        markers.Update(0.1f);
        EXPECT_NEAR(markers.GetLeadPointerAlpha(), c.m_fAlpha, 1e-4f) << c.m_fDistance;
        EXPECT_NEAR(TargetingAlphaOf(markers.GetLeadPointer()), c.m_fAlpha, 1e-4f) << c.m_fDistance;
        EXPECT_TRUE(markers.GetLeadPointer()->IsVisible());
        EXPECT_NEAR(markers.GetLeadPointer()->GetPosition().x, 100.0f, 1e-3f) << "a standing target: aimed at itself";
    }
    markers.SetTarget(&ship);
    markers.Update(0.1f);
    EXPECT_FALSE(markers.GetLeadPointer()->IsVisible());
    EXPECT_TRUE(markers.GetHealthFill()->IsVisible());
    markers.DisableHealthBarFor("Convoy_1");
    markers.Update(0.1f);
    EXPECT_FALSE(markers.GetHealthFill()->IsVisible()) << "the ship's name was disabled";
    markers.Hide(0.0f);
    EXPECT_FALSE(markers.GetHealthBack()->IsVisible());
}

// A missing atlas stands in as one cell, so cutting never divides by zero.
TEST(CMarkerAtlasTest, AMissingAtlasIsOneCellAndCellsAreCutAroundTheirCentres)
{
    const CMarkers::SMarkerAtlas none = CMarkers::SMarkerAtlas::FromSize(0.0f, 0.0f, 96, 192);
    EXPECT_EQ(none.m_iColumns, 1);
    EXPECT_EQ(none.m_iRows, 1);
    const CMarkers::SMarkerAtlas atlas = CMarkers::SMarkerAtlas::FromSize(1920.0f, 192.0f, 96, 192);
    EXPECT_EQ(atlas.m_iColumns, 20);
    float afU[4];
    float afV[4];
    atlas.GetCellUV(5, 0, 96.0f, 192.0f, afU, afV);
    EXPECT_FLOAT_EQ(afU[0], 5.0f / 20.0f);
    EXPECT_FLOAT_EQ(afU[3], 6.0f / 20.0f);
    EXPECT_FLOAT_EQ(afV[0], 0.0f);
    EXPECT_FLOAT_EQ(afV[3], 1.0f);
}

// --- Crosshair --------------------------------------------------------------------------------

namespace
{
// A crosshair whose aim point projects as given and whose player's views are set by the test.
class CTgtCrosshair : public CInteractiveCrosshair
{
public:
    CTgtCrosshair() : CInteractiveCrosshair(1) {}
    OrvexVector2f m_vProjection{0.0f, 0.0f};
    SViewInfo m_Views;

protected:
    SViewInfo QueryViews() const override { return m_Views; }
    bool ProjectPoint(const OrvexVector3f&, OrvexVector2f& vScreen) const override
    {
        vScreen = m_vProjection;
        return true;
    }
};
} // namespace

// With edge clamping, while the aiming view holds, the image stays inside the margins in the
// direction of the aim point while the screen position keeps the projection.
TEST_F(CInteractiveCrosshairTest, TheEdgeClampHoldsTheImageInsideWhileThePositionStaysTrue)
{
    const float S = std::trunc(HudTextures::GetHeight(CInteractiveCrosshair::TEXTURE) * 0.6f);
    const float fMaxX = 640.0f - S * 0.5f - 14.0f;
    const float fMaxY = 360.0f - S * 0.5f - 31.0f;
    const struct
    {
        OrvexVector2f m_vAim;
        bool m_bClamp;
        bool m_bAiming;
        OrvexVector2f m_vImage;
    } aCases[] = {
        {{800.0f, 0.0f}, true, true, {fMaxX, 0.0f}},
        {{0.0f, 900.0f}, true, true, {0.0f, fMaxY}},
        {{-800.0f, -10.0f}, true, true, {-fMaxX, -10.0f * fMaxX / 800.0f}},
        {{800.0f, 0.0f}, false, true, {800.0f, 0.0f}},
        {{800.0f, 0.0f}, true, false, {800.0f, 0.0f}},
        {{100.0f, 50.0f}, true, true, {100.0f, 50.0f}},
    };
    for (const auto& c : aCases)
    {
        CTgtCrosshair crosshair;
        crosshair.SetPlayerOptions(c.m_bClamp, 0);
        crosshair.m_vProjection = c.m_vAim;
        crosshair.m_Views.m_bAiming = c.m_bAiming;
        crosshair.Update(0.1f);
        EXPECT_NEAR(crosshair.GetImage()->GetPosition().x, c.m_vImage.x, 1e-3f) << c.m_vAim.x << ", " << c.m_vAim.y;
        EXPECT_NEAR(crosshair.GetImage()->GetPosition().y, c.m_vImage.y, 1e-3f) << c.m_vAim.x << ", " << c.m_vAim.y;
        EXPECT_FLOAT_EQ(crosshair.GetScreenPosition().x, c.m_vAim.x);
        EXPECT_FLOAT_EQ(crosshair.GetScreenPosition().y, c.m_vAim.y);
    }
}

// The heat overlay: 0.9 heat approaches 0.4 at 1 a second; overheated it swings between 0.9 and
// 0.4, 0.125 s each way.
TEST_F(CInteractiveCrosshairTest, HeatShowsFromEightyPercentAndOverheatingPulses)
{
    CTgtCrosshair crosshair;
    crosshair.SetHeat(0.9f, false);
    crosshair.Update(0.1f);
    EXPECT_NEAR(crosshair.GetHeatAlpha(), 0.1f, 1e-5f);
    for (int i = 0; i < 10; ++i)
        crosshair.Update(0.1f);
    EXPECT_NEAR(crosshair.GetHeatAlpha(), 0.4f, 1e-5f);

    CTgtCrosshair overheated;
    overheated.SetHeat(1.0f, true);
    std::vector<float> vAlphas;
    for (int i = 0; i < 40; ++i)
    {
        overheated.Update(0.03125f);
        vAlphas.push_back(overheated.GetHeatAlpha());
    }
    // Up from 0 at 4 a second to exactly 0.9 (the exact compares see each turn), then down to
    // exactly 0.4 in 0.125 s (four steps) and up again in four more.
    EXPECT_EQ(vAlphas[6], 0.875f);
    EXPECT_EQ(vAlphas[7], 0.9f);
    EXPECT_EQ(vAlphas[11], 0.4f);
    EXPECT_EQ(vAlphas[15], 0.9f);
    EXPECT_EQ(vAlphas[19], 0.4f);
    EXPECT_EQ(vAlphas[23], 0.9f);
    EXPECT_NEAR(vAlphas[13], 0.65f, 1e-5f);
}

// Losing the aiming view fades the image out at 10 a second without hiding it; it returns only
// once the cameras stop switching; hidden, nothing shows whatever the state.
TEST_F(CInteractiveCrosshairTest, TheImageFadesWithTheViewAndComesBackAfterTheSwitch)
{
    CTgtCrosshair crosshair;
    crosshair.m_Views.m_bAiming = true;
    crosshair.Show(0.0f);
    crosshair.Update(0.1f);
    ASSERT_FLOAT_EQ(TargetingAlphaOf(crosshair.GetImageSprite()), 1.0f);
    EXPECT_TRUE(crosshair.GetImageSprite()->IsVisible());

    crosshair.m_Views.m_bAiming = false;
    crosshair.Update(0.05f);
    EXPECT_EQ(crosshair.GetViewState(), CInteractiveCrosshair::VIEW_LEAVING);
    EXPECT_NEAR(TargetingAlphaOf(crosshair.GetImageSprite()), 0.5f, 1e-5f);
    crosshair.Update(0.05f);
    EXPECT_FLOAT_EQ(TargetingAlphaOf(crosshair.GetImageSprite()), 0.0f);
    EXPECT_TRUE(crosshair.GetImageSprite()->IsVisible()) << "faded, not hidden";

    crosshair.m_Views.m_bAiming = true;
    crosshair.m_Views.m_bSwitching = true;
    crosshair.Update(0.05f);
    EXPECT_EQ(crosshair.GetViewState(), CInteractiveCrosshair::VIEW_LEAVING) << "the blend runs";
    crosshair.m_Views.m_bSwitching = false;
    crosshair.Update(0.05f);
    EXPECT_EQ(crosshair.GetViewState(), CInteractiveCrosshair::VIEW_RETURNING);
    crosshair.Update(0.1f);
    EXPECT_FLOAT_EQ(TargetingAlphaOf(crosshair.GetImageSprite()), 1.0f);
    EXPECT_EQ(crosshair.GetViewState(), CInteractiveCrosshair::VIEW_STEADY);
    const int64_t iDrawn = crosshair.GetDrawnFrames();

    crosshair.SetHidden(true);
    crosshair.Update(0.1f);
    EXPECT_FALSE(crosshair.GetImageSprite()->IsVisible());
    EXPECT_FALSE(crosshair.GetHeatSprite()->IsVisible());
    EXPECT_FALSE(crosshair.GetAceBarFill()->IsVisible());
    EXPECT_EQ(crosshair.GetDrawnFrames(), iDrawn);
}

// The cell follows the proximity unless fixed; the ace bar is cut to the energy, and full and
// white when exhausted, blinking every 0.2 s.
TEST_F(CInteractiveCrosshairTest, CellsAndTheAceBarsCut)
{
    CTgtCrosshair crosshair;
    crosshair.SetTargetProximity(2);
    EXPECT_FLOAT_EQ(crosshair.GetImageSprite()->GetVertexBuffer()->GetVertex(0).m_fU, 0.5f);
    crosshair.SetFixedCell(true);
    crosshair.SetTargetProximity(1);
    EXPECT_EQ(crosshair.GetTargetProximity(), 2);
    EXPECT_FLOAT_EQ(crosshair.GetImageSprite()->GetVertexBuffer()->GetVertex(0).m_fU, 0.75f);

    crosshair.SetAceModeEnergy(0.5f, false);
    CVertexBuffer* pFill = crosshair.GetAceBarFill()->GetVertexBuffer();
    EXPECT_NEAR(pFill->GetVertex(1).m_vPosition.x - pFill->GetVertex(0).m_vPosition.x, crosshair.GetAceBarWidth() * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(pFill->GetVertex(1).m_fU, 0.75f);
    crosshair.SetAceModeEnergy(0.0f, true);
    EXPECT_NEAR(pFill->GetVertex(1).m_vPosition.x - pFill->GetVertex(0).m_vPosition.x, crosshair.GetAceBarWidth(), 1e-4f);
    EXPECT_FLOAT_EQ(crosshair.GetAceBarFill()->GetMaterial()->GetColor().b, 1.0f);
    const bool bBefore = crosshair.GetAceBarFill()->IsVisible();
    crosshair.Update(0.15f);
    EXPECT_EQ(crosshair.GetAceBarFill()->IsVisible(), bBefore);
    crosshair.Update(0.1f);
    EXPECT_NE(crosshair.GetAceBarFill()->IsVisible(), bBefore);
}

// --- Speedometer ------------------------------------------------------------------------------

// The gauge's share and reference byte at the zone limits (minimum 100, cruise 200, boost 300),
// and with zones of no width.
TEST_F(CSpeedometerTest, TheReferenceByteAtTheZoneLimits)
{
    CSpeedometer speedometer(1);
    speedometer.SetMinSpeed(100.0f);
    speedometer.SetCruiseSpeed(200.0f);
    speedometer.SetBoostSpeed(300.0f);
    const struct
    {
        float m_fSpeed;
        float m_fFraction;
        int m_iReference;
    } aCases[] = {{0.0f, 0.0f, 254},   {50.0f, 0.125f, 223}, {100.0f, 0.25f, 191}, {150.0f, 0.5f, 127},
                  {200.0f, 0.75f, 63}, {300.0f, 1.0f, 1},    {450.0f, 1.0f, 1},    {-20.0f, 0.0f, 254}};
    for (const auto& c : aCases)
    {
        EXPECT_FLOAT_EQ(speedometer.GetFraction(c.m_fSpeed), c.m_fFraction) << c.m_fSpeed;
        EXPECT_EQ(CSpeedometer::GetReference(speedometer.GetFraction(c.m_fSpeed)), c.m_iReference) << c.m_fSpeed;
    }
    EXPECT_EQ(CSpeedometer::GetReference(std::nanf("")), 254) << "clamped as a float";
    // Zones of no width count as full.
    speedometer.SetCruiseSpeed(100.0f);
    EXPECT_FLOAT_EQ(speedometer.GetFraction(100.0f), 0.25f);
    speedometer.SetBoostSpeed(100.0f);
    EXPECT_FLOAT_EQ(speedometer.GetFraction(150.0f), 1.0f);
    speedometer.SetMinSpeed(0.0f);
    EXPECT_FLOAT_EQ(speedometer.GetFraction(0.0f), 0.25f);
}

// The digits: the displayed speed x 2.5, left-aligned, leading zeros invisible; 400 and more
// show 999, negatives 0. A standstill jumps to the target; otherwise 30 units a second.
TEST_F(CSpeedometerTest, DigitsAreLeftAlignedAndClampedAndTheSpeedEases)
{
    const struct
    {
        float m_fSpeed;
        int m_iShown;
        std::vector<int> m_vDigitAtHome; // the digit shown at each visible home
    } aCases[] = {{41.3f, 103, {1, 0, 3}}, {3.9f, 9, {9}}, {0.0f, 0, {0}}, {400.0f, 999, {9, 9, 9}}, {-5.0f, 0, {0}}};
    for (const auto& c : aCases)
    {
        CSpeedometer speedometer(1);
        speedometer.Show(0.0f);
        speedometer.SetTargetSpeed(c.m_fSpeed);
        speedometer.Update(0.1f);
        EXPECT_EQ(speedometer.GetShownNumber(), c.m_iShown) << c.m_fSpeed;
        std::vector<int> vShown;
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 3; ++i)
                if (speedometer.GetDigitAlpha(i) == 1.0f &&
                    speedometer.GetDigit(i)->GetPosition().x == speedometer.GetDigitHome(j).x)
                    vShown.push_back(speedometer.GetDigitShown(i));
        EXPECT_EQ(vShown, c.m_vDigitAtHome) << c.m_fSpeed;
    }
    CSpeedometer speedometer(1);
    speedometer.SetTargetSpeed(100.0f);
    speedometer.Update(0.1f);
    EXPECT_FLOAT_EQ(speedometer.GetDisplayedSpeed(), 100.0f) << "from a standstill";
    speedometer.SetTargetSpeed(160.0f);
    speedometer.Update(1.0f);
    EXPECT_FLOAT_EQ(speedometer.GetDisplayedSpeed(), 130.0f);
    speedometer.Update(1.5f);
    EXPECT_FLOAT_EQ(speedometer.GetDisplayedSpeed(), 160.0f) << "never beyond";
}

// Without the shader library the bar is drawn whole, and that is reported once however many
// speedometers are made.
TEST_F(CSpeedometerTest, WithoutItsEffectTheBarIsWholeAndReportedOnce)
{
    CSpeedometer::ForgetPassReport();
    CReportCapture capture;
    CSpeedometer first(1);
    CSpeedometer second(2);
    if (first.GetBarPass())
        GTEST_SKIP() << "the shader library is loaded in this process";
    size_t iReports = 0;
    for (const CReportCapture::SReport& report : capture.Reports())
        iReports += report.m_sMessage.find("SpeedMeter") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iReports, 1u);
    EXPECT_EQ(first.GetBar()->GetShaderPass(), nullptr);
}

// --- Weapon icon ------------------------------------------------------------------------------

// Four rockets with a reload of 10 s: releasing one empties the last ready icon, which refills
// over 10 s and flashes for 0.5 s; a second release takes the next one.
TEST_F(CWeaponIconTest, AReleaseRefillsTheLastReadyItemThenFlashes)
{
    CWeaponIcon icon(1);
    icon.SetWeaponReloadTime(EWT_ROCKET, 10.0f);
    icon.SelectWeapon(EWT_ROCKET);
    icon.Show(0.0f);
    icon.SetAmmo(4, 4);
    ASSERT_EQ(icon.GetItemCount(0), 4);
    EXPECT_TRUE(icon.GetIcon(0, 3)->IsVisible());
    // A row, each item the icon's width less 15 from the one before.
    EXPECT_NEAR(icon.GetHome(0, 1).x - icon.GetHome(0, 0).x, icon.GetIcon(0, 0)->GetWidth() - 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(icon.GetHome(0, 0).y, icon.GetHome(0, 1).y);

    icon.SetAmmo(3, 4);
    EXPECT_FLOAT_EQ(icon.GetReloadTimer(0, 3), 0.0f);
    icon.Update(0.0f);
    EXPECT_FLOAT_EQ(icon.GetIcon(0, 3)->GetHeight(), 0.0f) << "empty at first";
    icon.Update(5.0f);
    icon.SetAmmo(2, 4);
    EXPECT_FLOAT_EQ(icon.GetReloadTimer(0, 2), 0.0f) << "the next ready one";
    EXPECT_EQ(icon.GetReleaseCount(), 2);
    icon.Update(4.9f);
    EXPECT_EQ(icon.GetReloadCount(), 0);
    icon.Update(0.1f);
    EXPECT_FLOAT_EQ(icon.GetReloadTimer(0, 3), 10.0f);
    EXPECT_EQ(icon.GetReloadCount(), 1);
    EXPECT_FLOAT_EQ(TargetingAlphaOf(icon.GetFlash(0, 3)), 1.0f) << "the flash starts opaque";
    EXPECT_FLOAT_EQ(icon.GetFlashTimer(0, 3), 0.1f);
    icon.Update(0.15f);
    EXPECT_FLOAT_EQ(TargetingAlphaOf(icon.GetFlash(0, 3)), 0.8f);
    icon.Update(0.1f);
    EXPECT_FLOAT_EQ(TargetingAlphaOf(icon.GetFlash(0, 3)), 0.5f);
    icon.Update(0.5f);
    EXPECT_FLOAT_EQ(icon.GetFlashTimer(0, 3), CWeaponIcon::FLASH_TIME) << "over";
}

// A refill goes on while another slot is selected and ends without a flash; while hidden it
// stands still. Before any registration, and with no slot selected, nothing is acted on.
TEST_F(CWeaponIconTest, OtherSlotsRefillUnflashedAndNoSlotActsOnNothing)
{
    CWeaponIcon unregistered(1);
    unregistered.SelectWeapon(EWT_BOMB);
    unregistered.SetAmmo(2, 2);
    unregistered.Show(0.0f);
    EXPECT_EQ(unregistered.GetSelectedSlot(), CWeaponIcon::NO_SLOT);
    EXPECT_FALSE(unregistered.IsShownNow());
    EXPECT_EQ(unregistered.GetItemCount(1), 0);

    CWeaponIcon icon(1);
    icon.SetWeaponReloadTime(EWT_ROCKET, 2.0f);
    icon.SetWeaponReloadTime(EWT_BOMB, 4.0f);
    icon.SetAmmo(3, 3); // no slot selected yet: only recorded
    EXPECT_EQ(icon.GetAmmo(), 3);
    icon.Show(0.0f);
    icon.SetSuppressed(true);
    icon.Update(0.1f);
    icon.SelectWeapon(EWT_MACHINEGUN);
    EXPECT_EQ(icon.GetSelectedSlot(), CWeaponIcon::NO_SLOT);

    icon.SelectWeapon(EWT_ROCKET);
    icon.SetSuppressed(false);
    icon.SetAmmo(2, 2);
    icon.SetAmmo(1, 2);
    icon.SelectWeapon(EWT_BOMB);
    icon.SetAmmo(1, 1);
    EXPECT_FALSE(icon.GetIcon(0, 1)->IsVisible()) << "the rockets hide";
    EXPECT_TRUE(icon.GetIcon(1, 0)->IsVisible());
    icon.Hide(0.0f);
    icon.Update(1.0f);
    EXPECT_FLOAT_EQ(icon.GetReloadTimer(0, 1), 0.0f) << "hidden: stands still";
    icon.Show(0.0f);
    icon.Update(2.0f);
    EXPECT_FLOAT_EQ(icon.GetReloadTimer(0, 1), 2.0f);
    EXPECT_FLOAT_EQ(icon.GetFlashTimer(0, 1), CWeaponIcon::FLASH_TIME) << "no flash outside the selected slot";
}

// --- Targeting indicator ----------------------------------------------------------------------

namespace
{
struct STgtVertexBytes
{
    float m_afPosition[3];
    uint8_t m_auColour[4];
    float m_afUV[2];
};

STgtVertexBytes TgtVertexOf(const VisMeshBuffer_cl* pMesh, int iVertex)
{
    STgtVertexBytes vertex;
    const std::vector<uint8_t>& bytes = pMesh->GetWrittenVertexBytes();
    std::memcpy(&vertex, bytes.data() + iVertex * 24, 24);
    return vertex;
}

STargetingData TgtInfo(int32_t iType, bool bReady, float fHeight)
{
    STargetingData info;
    info.m_vForward = OrvexVector3f(1.0f, 0.0f, 0.0f);
    info.m_vImpact = OrvexVector3f(10.0f, 20.0f, 0.0f);
    info.m_vNormal = OrvexVector3f(0.0f, 0.0f, 1.0f);
    info.m_iWeaponType = iType;
    info.m_bReady = bReady;
    info.m_fScale = 0.4f + 0.002f * fHeight;
    return info;
}
} // namespace

// 300 units above the impact the scale is 1: the bomb marker is 32 wide, the torpedo line's first
// quad 16 wide and its dots 4 wide, 16 apart; a torpedo not ready is drawn black.
TEST_F(CTargetingIndicatorTest, MeshesGrowWithHeightAndAnUnreadyTorpedoIsBlack)
{
    CTargetingIndicator indicator(32.0f, 4.0f, 16.0f, 1);
    indicator.SetActive(true);
    indicator.Show(0.0f);
    indicator.SetTargetingInfo(TgtInfo(1, false, 300.0f));
    indicator.Update(0.1f);
    ASSERT_EQ(indicator.GetCurrentObject(), indicator.GetMarkerObject());
    EXPECT_FLOAT_EQ(TgtVertexOf(indicator.GetMarkerMesh(), 5).m_afPosition[0] - TgtVertexOf(indicator.GetMarkerMesh(), 0).m_afPosition[0],
                    32.0f);
    EXPECT_EQ(TgtVertexOf(indicator.GetMarkerMesh(), 0).m_auColour[0], 255) << "bombs white whether ready or not";
    EXPECT_EQ(TgtVertexOf(indicator.GetMarkerMesh(), 0).m_auColour[3], 255);
    EXPECT_FLOAT_EQ(indicator.GetMarkerObject()->GetPosition().z, 1.0f) << "raised by 1";

    indicator.SetTargetingInfo(TgtInfo(2, false, 300.0f));
    EXPECT_EQ(indicator.GetMarkerObject()->GetVisibleBitmask(), 0u) << "the marker hides at once";
    indicator.Update(0.1f);
    const VisMeshBuffer_cl* pLine = indicator.GetLineMesh();
    EXPECT_FLOAT_EQ(TgtVertexOf(pLine, 5).m_afPosition[0] - TgtVertexOf(pLine, 0).m_afPosition[0], 16.0f);
    EXPECT_FLOAT_EQ(TgtVertexOf(pLine, 11).m_afPosition[0] - TgtVertexOf(pLine, 6).m_afPosition[0], 4.0f);
    EXPECT_FLOAT_EQ(TgtVertexOf(pLine, 12).m_afPosition[0] - TgtVertexOf(pLine, 6).m_afPosition[0], 16.0f);
    EXPECT_EQ(TgtVertexOf(pLine, 6).m_auColour[0], 0);
    EXPECT_EQ(TgtVertexOf(pLine, 6).m_auColour[3], 255);
    EXPECT_EQ(indicator.GetLineObject()->GetVisibleBitmask(), CTargetingIndicator::VISIBLE_ALL);

    // A forward axis along the normal leaves the sideways axis zero: degenerate, no failure.
    STargetingData straight = TgtInfo(1, true, 300.0f);
    straight.m_vForward = OrvexVector3f(0.0f, 0.0f, 1.0f);
    indicator.SetTargetingInfo(straight);
    const VisMatrix3x3_cl& mRotation = indicator.GetMarkerObject()->GetRotationMatrix();
    EXPECT_FLOAT_EQ(mRotation(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(mRotation(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(mRotation(2, 2), 1.0f);
}

// Two players' indicators: each world drawing shows only the one of its viewport.
TEST_F(CTargetingIndicatorTest, EachViewportDrawsOnlyItsOwnIndicator)
{
    CTargetingIndicator first(32.0f, 4.0f, 16.0f, 1);
    CTargetingIndicator second(32.0f, 4.0f, 16.0f, 2);
    for (CTargetingIndicator* pIndicator : {&first, &second})
    {
        pIndicator->SetActive(true);
        pIndicator->Show(0.0f);
        pIndicator->SetTargetingInfo(TgtInfo(1, true, 100.0f));
        pIndicator->Update(0.1f);
    }
    for (int32_t iViewport = 1; iViewport <= 2; ++iViewport)
    {
        first.SetViewportVisibility(iViewport);
        second.SetViewportVisibility(iViewport);
        EXPECT_EQ(first.IsVisibleNow(), iViewport == 1);
        EXPECT_EQ(second.IsVisibleNow(), iViewport == 2);
    }
    second.SetActive(false);
    second.SetViewportVisibility(2);
    EXPECT_FALSE(second.IsVisibleNow()) << "inactive";
}

// The run log's counts of the indicator: the updates that left it showing, by the kind shown;
// none while inactive, hidden, or before a kind was given.
TEST_F(CTargetingIndicatorTest, ItCountsTheUpdatesItShowedByTheKindShown)
{
    CTargetingIndicator indicator(32.0f, 4.0f, 16.0f, 1);
    indicator.SetActive(true);
    indicator.Show(0.0f);
    indicator.Update(0.1f);
    EXPECT_EQ(indicator.GetShownFrames(1) + indicator.GetShownFrames(2), 0) << "no kind given yet";
    indicator.SetTargetingInfo(TgtInfo(1, true, 300.0f));
    indicator.Update(0.1f);
    indicator.Update(0.1f);
    indicator.SetActive(false);
    indicator.Update(0.1f);
    indicator.SetActive(true);
    indicator.SetTargetingInfo(TgtInfo(2, true, 300.0f));
    indicator.Update(0.1f);
    indicator.Hide(0.0f);
    indicator.Update(0.1f);
    indicator.Update(0.1f);
    EXPECT_EQ(indicator.GetShownFrames(1), 2);
    EXPECT_EQ(indicator.GetShownFrames(2), 1);
    EXPECT_EQ(indicator.GetShownFrames(3), 0);
}

// The run log's counts: frames with a marker on screen and frames with an edge arrow, only while
// the component is not faded away.
TEST_F(CMarkerPlacementTest, FramesOnScreenAndAsArrowsCountOnlyWhileSeen)
{
    CPartsObject near(EOT_PLANE), away(EOT_SHIP);
    near.GetDesc().m_eConflictSide = ECS_ENEMY;
    near.GetDesc().m_uFlags = kTgtShown;
    near.SetPosition(OrvexVector3f(10.0f, 10.0f, 0.0f));
    away.GetDesc().m_eConflictSide = ECS_ENEMY;
    away.GetDesc().m_uFlags = kTgtObjective;
    away.SetPosition(OrvexVector3f(5000.0f, 0.0f, 0.0f));
    CFlatMarkers markers;
    markers.AddObject(0, &near, true);
    markers.AddObject(0, &away, true);
    markers.Update(0.1f);
    EXPECT_EQ(markers.GetOnScreenFrames(), 0) << "not shown yet";
    markers.Show(0.0f);
    markers.Update(0.1f);
    markers.Update(0.1f);
    EXPECT_EQ(markers.GetOnScreenFrames(), 2);
    EXPECT_EQ(markers.GetArrowFrames(), 2);
    EXPECT_EQ(markers.GetMarkersMade(), 2);
}

// The target's health bar grows as the target comes nearer: a ship by its own size, anything
// else as a 22-unit object; the fill starts at the background's left end.
TEST_F(CMarkerTargetTest, TheHealthBarIsSizedByDistanceAndFilledFromTheLeft)
{
    const struct
    {
        int32_t m_eType;
        float m_fWidth;  // the background's
        float m_fHeight;
        float m_fOffsetY;
    } aCases[] = {
        // Ship: 600 x (20 x 0.6) / 200 - 10 = 26, t = 0.065.
        {EOT_SHIP, 180.0f * (0.935f * 0.08f + 0.065f * 1.697f), 20.0f * (0.935f * 0.129f + 0.065f * 0.496f),
         0.935f * 5.0f + 0.065f * 250.0f},
        // Plane: 600 x 22 / 200 - 10 = 56, t = 0.14.
        {EOT_PLANE, 180.0f * (0.86f * 0.136f + 0.14f * 1.197f), 20.0f * (0.86f * 0.129f + 0.14f * 0.496f),
         0.86f * 5.0f + 0.14f * 250.0f},
    };
    for (const auto& c : aCases)
    {
        CPartsObject target(c.m_eType);
        target.GetDesc().m_eConflictSide = ECS_ENEMY;
        target.GetDesc().m_uFlags = kTgtShown;
        target.GetDesc().m_pName.reset(new OrvexString("Target"));
        target.AddPart(100.0f);
        target.SetPosition(OrvexVector3f(30.0f, 40.0f, 0.0f));
        CFlatMarkers markers;
        markers.m_vCamera = OrvexVector3f(30.0f, 40.0f, -200.0f);
        markers.Show(0.0f);
        markers.AddObject(0, &target, true);
        markers.SetTarget(&target);
        markers.Update(0.1f);
        CSprite2D* pBack = markers.GetHealthBack();
        CSprite2D* pFill = markers.GetHealthFill();
        EXPECT_TRUE(pBack->IsVisible()) << c.m_eType;
        EXPECT_NEAR(pBack->GetWidth(), c.m_fWidth, 1e-3f) << c.m_eType;
        EXPECT_NEAR(pBack->GetHeight(), c.m_fHeight, 1e-3f) << c.m_eType;
        EXPECT_NEAR(pBack->GetPosition().x, 30.0f, 1e-3f) << c.m_eType;
        EXPECT_NEAR(pBack->GetPosition().y, 40.0f + c.m_fOffsetY, 1e-3f) << c.m_eType;
        const float fShare = target.GetDisplayHealthRatio();
        EXPECT_NEAR(pFill->GetWidth(), c.m_fWidth * fShare, 1e-3f) << c.m_eType;
        EXPECT_NEAR(pFill->GetPosition().x - pFill->GetWidth() * 0.5f, pBack->GetPosition().x - pBack->GetWidth() * 0.5f, 1e-3f)
            << "the fill starts at the left end";
        EXPECT_FLOAT_EQ(TargetingAlphaOf(pFill), 1.0f);
        EXPECT_FLOAT_EQ(TargetingAlphaOf(pBack), 0.4f);
    }
}

// Switching hardcore mode on while a plane target shows its lead pointer and health bar hides
// both at once.
TEST_F(CMarkerPlacementTest, HardcoreHidesAShownLeadPointerAndHealthBar)
{
    CPartsObject own(EOT_PLANE), target(EOT_PLANE);
    own.GetDesc().m_eConflictSide = ECS_ALLIED;
    target.GetDesc().m_eConflictSide = ECS_ENEMY;
    target.GetDesc().m_uFlags = kTgtShown;
    target.GetDesc().m_pName.reset(new OrvexString("Bandit"));
    target.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    CTgtHardcoreOption hardcore(false);
    CFlatMarkers markers;
    markers.SetGunRange(1000.0f);
    markers.Show(0.0f);
    markers.SetPlayerPlane(&own);
    markers.AddObject(0, &target, true);
    markers.SetTarget(&target);
    markers.Update(0.1f);
    ASSERT_TRUE(markers.GetLeadPointer()->IsVisible());
    ASSERT_TRUE(markers.GetHealthFill()->IsVisible());
    hardcore.Set(true);
    markers.Update(0.1f);
    EXPECT_FALSE(markers.GetLeadPointer()->IsVisible());
    EXPECT_FALSE(markers.GetHealthFill()->IsVisible());
    EXPECT_FALSE(markers.GetHealthBack()->IsVisible());
}

// The same ammunition again makes no item and starts no refill; half refilled, a rocket shows
// the lower half of its picture with its bottom edge in place; suppressed, the slot hides.
TEST_F(CWeaponIconTest, RepeatedAmmoHalfRefillAndSuppression)
{
    CWeaponIcon icon(1);
    icon.SetWeaponReloadTime(EWT_ROCKET, 4.0f);
    icon.SelectWeapon(EWT_ROCKET);
    icon.Show(0.0f);
    icon.SetAmmo(2, 2);
    icon.SetAmmo(2, 2);
    ASSERT_EQ(icon.GetItemCount(0), 2);
    EXPECT_EQ(icon.GetReleaseCount(), 0);

    icon.SetAmmo(1, 2);
    icon.Update(2.0f);
    const float fH = HudTextures::GetHeight("VorennaProject/UI/NewHUD/Weapons/rockets.dds");
    CSprite2D* pRocket = icon.GetIcon(0, 1);
    EXPECT_NEAR(pRocket->GetHeight(), fH * 0.7f * 0.5f, 1e-4f);
    EXPECT_NEAR(pRocket->GetPosition().y, icon.GetHome(0, 1).y - fH * 0.7f * 0.25f, 1e-4f);
    EXPECT_NEAR(pRocket->GetVertexBuffer()->GetVertex(0).m_fV, 0.5f, 1e-5f);
    EXPECT_NEAR(pRocket->GetVertexBuffer()->GetVertex(2).m_fV, 1.0f, 1e-5f);

    icon.SetSuppressed(true);
    EXPECT_FALSE(icon.GetIcon(0, 0)->IsVisible());
    EXPECT_FALSE(icon.GetBack(0, 0)->IsVisible());
    icon.SetSuppressed(false);
    EXPECT_TRUE(icon.GetIcon(0, 0)->IsVisible());
}
