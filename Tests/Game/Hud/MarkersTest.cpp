#include "Game/Hud/Markers.h"
#include "Tests/Game/Hud/HudAtlasFixture.h"

#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"

#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using GameObjectsTest::CPartsObject;

namespace
{
// Suites whose components lay themselves out on the HUD's atlases.
class CMarkersTest : public HudTest::CHudAtlasFixture
{
};

void SetMarkedSideAndFlags(CPartsObject& object, int32_t iSide, uint32_t uFlags)
{
    object.GetDesc().m_eConflictSide = iSide;
    object.GetDesc().m_uFlags = uFlags;
}

// A mission whose wingmen are the given group.
class CMarkersWingmenAccess : public IObjectAccess
{
public:
    explicit CMarkersWingmenAccess(IInteractiveObjectsGroup* pWingmen) : m_pWingmen(pWingmen) {}
    IInteractiveObjectsGroup* GetWingmenGroup() override { return m_pWingmen; }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}

private:
    IInteractiveObjectsGroup* m_pWingmen;
};

struct SMarkerKindCase
{
    const char* m_szWhat;
    int32_t m_eType;
    int32_t m_iSide;
    int32_t m_iPlayer;
    bool m_bWingman;
    uint32_t m_uFlags;
    int32_t m_iKind;
};
} // namespace

// The kind of a shown marker by the object's type, side, pilot, group and objective bit, for a
// player on the allied side.
TEST_F(CMarkersTest, TheMarkersKindFollowsTheObjectsTypeSidePilotGroupAndObjectiveBit)
{
    const uint32_t uShown = SInteractiveObjectDesc::FLAG_TARGETABLE;
    const uint32_t uObjective = uShown | SInteractiveObjectDesc::FLAG_OBJECTIVE;
    const SMarkerKindCase aCases[] = {
        {"wingman", EOT_PLANE, ECS_ALLIED, 0, true, uShown, CMarkers::MK_WINGMAN},
        {"second player", EOT_PLANE, ECS_ALLIED, 1, true, uShown, CMarkers::MK_COOP_PLAYER},
        {"friendly plane", EOT_PLANE, ECS_ALLIED, 0, false, uObjective, CMarkers::MK_FRIEND_OBJECTIVE},
        {"friendly ship in the wingmen", EOT_SHIP, ECS_ALLIED, 0, true, uShown, CMarkers::MK_FRIEND},
        {"friendly ship of a player", EOT_SHIP, ECS_ALLIED, 1, true, uShown, CMarkers::MK_FRIEND},
        {"enemy in the wingmen", EOT_PLANE, ECS_ENEMY, 0, true, uShown, CMarkers::MK_ENEMY},
        {"enemy objective", EOT_SHIP, ECS_NEUTRAL, 0, false, uObjective, CMarkers::MK_ENEMY_OBJECTIVE},
        {"enemy way point", EOT_WAYPOINT, ECS_ENEMY, 0, false, uObjective, CMarkers::MK_WAYPOINT},
        {"landing place", EOT_LANDINGPLACE, ECS_ALLIED, 0, false, uShown, CMarkers::MK_LANDING_PLACE},
    };
    CInteractiveObjectsGroup wingmen(nullptr);
    CMarkersWingmenAccess access(&wingmen);
    for (const SMarkerKindCase& c : aCases)
    {
        CPartsObject object(c.m_eType);
        SetMarkedSideAndFlags(object, c.m_iSide, c.m_uFlags);
        object.GetDesc().m_iPlayer = c.m_iPlayer;
        object.GetDesc().m_pGroup = c.m_bWingman ? &wingmen : nullptr;
        CMarkers markers(0, &access);
        markers.AddObject(0, &object, true);
        markers.Update(0.1f);
        EXPECT_TRUE(markers.IsMarkerShown(&object)) << c.m_szWhat;
        EXPECT_EQ(markers.GetMarkerKind(&object), c.m_iKind) << c.m_szWhat;
    }
}

// Removing an object moves the last object with a marker, its marker and its cached flags into
// the freed place; an object only appended keeps waiting for its marker, whatever its place.
TEST_F(CMarkersTest, RemovingAnObjectKeepsEveryMarkerWithItsObject)
{
    const uint32_t uShown = SInteractiveObjectDesc::FLAG_TARGETABLE;
    CPartsObject first, objective, appended;
    SetMarkedSideAndFlags(first, ECS_ENEMY, uShown);
    SetMarkedSideAndFlags(objective, ECS_ENEMY, uShown | SInteractiveObjectDesc::FLAG_OBJECTIVE);
    SetMarkedSideAndFlags(appended, ECS_ALLIED, uShown);
    CMarkers markers(0, nullptr);
    markers.AddObject(0, &first, true);
    markers.AddObject(0, &objective, true);
    markers.AppendObject(&appended);
    markers.Update(0.1f);
    ASSERT_EQ(markers.GetMarkerKind(&objective), CMarkers::MK_ENEMY_OBJECTIVE);
    ASSERT_EQ(markers.GetMarkerKind(&appended), -1);

    markers.RemoveObject(&first);
    EXPECT_EQ(markers.FindObject(&first), -1);
    EXPECT_EQ(markers.FindObject(&objective), 0);
    EXPECT_EQ(markers.GetMarkerKind(&objective), CMarkers::MK_ENEMY_OBJECTIVE);
    EXPECT_TRUE(markers.IsMarkerShown(&objective));
    EXPECT_EQ(markers.FindObject(&appended), 1);
    EXPECT_EQ(markers.GetMarkerKind(&appended), -1);
    EXPECT_FALSE(markers.IsMarkerShown(&appended));

    // The appended object gets its own marker with the next AddObject.
    markers.AddObject(0, &objective, true);
    markers.Update(0.1f);
    EXPECT_EQ(markers.GetMarkerKind(&appended), CMarkers::MK_FRIEND);
    EXPECT_EQ(markers.GetMarkerKind(&objective), CMarkers::MK_ENEMY_OBJECTIVE);
    EXPECT_EQ(markers.GetMarkerCount(), 2);
    EXPECT_EQ(markers.GetObjectCount(), 2);
}

namespace
{
// The program's engine on a headless 1280 x 720 window, the player's view showing a camera
// at the origin that looks along +x: a marker's distance from the screen's centre grows with
// its object's distance from the x axis.
class CMarkersOnScreenTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        HudTextures::Release();
        VVideoConfig config;
        config.m_iXRes = 1280;
        config.m_iYRes = 720;
        VisHeadlessWindow::Open(config, 0);
        CreateEngine();
        m_pView = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1);
        ASSERT_NE(m_pView, nullptr);
        m_pView->m_pCamera = &m_Camera;
    }
    void TearDown() override
    {
        if (m_pView)
            m_pView->m_pCamera = nullptr;
        HudTextures::Release();
        CEngineFixture::TearDown();
    }

    // The object, of that side and flags, marked at (100, y, z) with a part to size it by.
    static void Place(CMarkers& markers, CPartsObject& object, float fY, float fZ, int32_t iSide, uint32_t uFlags)
    {
        SetMarkedSideAndFlags(object, iSide, uFlags);
        if (object.GetPhysicalState().GetCount() == 0)
            object.AddPart(100.0f);
        object.SetPosition(OrvexVector3f(100.0f, fY, fZ));
        markers.AddObject(0, &object, true);
    }

    CCamera m_Camera;
    SScreenViewport* m_pView = nullptr;
};
} // namespace

// The targets the markers rank for the player: shown, alive, enabled, ahead and of another side
// (player-controlled objects of the player's side only when asked), by where their markers
// stand on the screen, nearest the centre first; the best prefers an objective when asked and
// steps past the current target.
TEST_F(CMarkersOnScreenTest, TargetsAreRankedByTheirMarkersDistanceFromTheScreensCentre)
{
    const uint32_t uShown = SInteractiveObjectDesc::FLAG_TARGETABLE;
    CPartsObject own(EOT_PLANE), near(EOT_SHIP), far(EOT_SHIP), objective(EOT_SHIP), behind(EOT_SHIP),
        hidden(EOT_SHIP), dead(EOT_SHIP), friendly(EOT_SHIP), coop(EOT_PLANE), gate(EOT_WAYPOINT);
    SetMarkedSideAndFlags(own, ECS_ALLIED, uShown);
    CMarkers markers(1, nullptr);
    markers.SetPlayerPlane(&own);
    // The camera stands 40 above the eye: on the screen the objective is nearest the centre,
    // then the far one, then the one nearest the eye's forward axis.
    m_Camera.SetPosition(OrvexVector3f(0.0f, 0.0f, 40.0f));
    Place(markers, near, 0.0f, 10.0f, ECS_ENEMY, uShown);
    Place(markers, far, 0.0f, 60.0f, ECS_ENEMY, uShown);
    Place(markers, objective, 0.0f, 30.0f, ECS_NEUTRAL, uShown | SInteractiveObjectDesc::FLAG_OBJECTIVE);
    Place(markers, behind, 0.0f, 0.0f, ECS_ENEMY, uShown);
    behind.SetPosition(OrvexVector3f(-100.0f, 0.0f, 40.0f));
    Place(markers, hidden, 0.0f, 40.0f, ECS_ENEMY, 0);
    Place(markers, dead, 0.0f, 41.0f, ECS_ENEMY, uShown);
    Place(markers, friendly, 0.0f, 42.0f, ECS_ALLIED, uShown);
    Place(markers, coop, 0.0f, 45.0f, ECS_ALLIED, uShown);
    Place(markers, gate, 0.0f, 40.0f, ECS_ENEMY, uShown);
    dead.GetDesc().m_bDestroyed = true;
    coop.GetDesc().m_iPlayer = 2;
    markers.AddObject(0, &own, true);
    markers.Update(0.1f);
    const OrvexVector3f vEye(0.0f, 0.0f, 0.0f), vForward(2.0f, 0.0f, 0.0f);

    markers.BuildTargetList(vEye, vForward, false);
    EXPECT_EQ(3, markers.GetTargetCount());
    EXPECT_EQ(&objective, markers.GetBestTarget(false, nullptr));
    EXPECT_EQ(&far, markers.GetBestTarget(false, &objective)) << "the best is current: the next";
    EXPECT_EQ(&near, markers.GetNextTarget(&far));
    EXPECT_EQ(&objective, markers.GetNextTarget(&near)) << "round again";
    EXPECT_EQ(&far, markers.GetNextTarget(&behind)) << "not ranked: onward from the last taken";

    markers.BuildTargetList(vEye, vForward, true);
    EXPECT_EQ(4, markers.GetTargetCount());
    EXPECT_EQ(&coop, markers.GetNextTarget(&near)) << "round to the nearest, the co-op partner";

    markers.BuildTargetList(vEye, OrvexVector3f(0.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(0, markers.GetTargetCount());
    EXPECT_EQ(nullptr, markers.GetBestTarget(false, nullptr));
    EXPECT_EQ(nullptr, markers.GetNextTarget(nullptr));
}

// In hardcore mode no marker of a target is placed on the screen, yet the targets are ranked by
// where they stand in the view as the choice is made: the one nearest the centre is the best,
// and one that moves nearer the centre since the last frame is the best at once.
TEST_F(CMarkersOnScreenTest, InHardcoreModeTheTargetsAreRankedWhereTheyStandInTheView)
{
    CGlobalData& data = *CGlobalData::GetInstance();
    const bool bHadProfiles = data.HasProfileData();
    SProfile& profile = *data.GetProfileData()->GetProfile(0);
    const uint8_t uSaved = profile.m_bHardcoreMode;
    profile.m_bHardcoreMode = 1;
    {
        const uint32_t uShown = SInteractiveObjectDesc::FLAG_TARGETABLE;
        CPartsObject own(EOT_PLANE), first(EOT_SHIP), second(EOT_SHIP);
        SetMarkedSideAndFlags(own, ECS_ALLIED, uShown);
        CMarkers markers(1, nullptr);
        markers.SetPlayerPlane(&own);
        Place(markers, first, 0.0f, 10.0f, ECS_ENEMY, uShown);
        Place(markers, second, 0.0f, 30.0f, ECS_ENEMY, uShown);
        markers.Update(0.1f);
        const OrvexVector3f vEye(0.0f, 0.0f, 0.0f), vForward(1.0f, 0.0f, 0.0f);
        markers.BuildTargetList(vEye, vForward, false);
        EXPECT_EQ(&first, markers.GetBestTarget(false, nullptr));
        // The second moves to the centre; no frame places anything before the choice.
        second.SetPosition(OrvexVector3f(100.0f, 0.0f, 1.0f));
        markers.BuildTargetList(vEye, vForward, false);
        EXPECT_EQ(&second, markers.GetBestTarget(false, nullptr));
    }
    profile.m_bHardcoreMode = uSaved;
    if (!bHadProfiles)
        data.DestroyProfileData();
}

// "Next target" walks the objectives outward from the screen's centre, then every target
// outward, then again from the nearest. Each row: the targets' heights off the camera's axis
// (their markers' distances from the centre), which are objectives, and the targets taken by
// the best (objectives preferred unless the row says not) and then by repeated "next".
TEST_F(CMarkersOnScreenTest, NextTargetWalksTheObjectivesOutwardThenEveryTarget)
{
    struct SWalkCase
    {
        const char* m_szWhat;
        std::vector<float> m_vHeights;
        std::vector<bool> m_vObjective;
        std::vector<int> m_vTaken; // indices into the targets
        bool m_bPreferObjectives = true; // the best prefers an objective
    };
    const SWalkCase aCases[] = {
        // An objective farther out than an ordinary target: the objective, the ordinary one
        // (objectives exhausted), the objective again (farther), the ordinary one (round).
        {"objective beyond an ordinary target", {10.0f, 3.0f}, {true, false}, {0, 1, 0, 1}},
        {"no objective", {20.0f, 10.0f, 30.0f}, {false, false, false}, {1, 0, 2, 1, 0}},
        {"objectives between ordinary targets", {10.0f, 20.0f, 30.0f, 40.0f}, {false, true, false, true}, {1, 3, 0, 1, 2, 3, 0}},
        // The objectives done, the walk starts again from the nearest target, not onward from
        // the last objective.
        {"an ordinary target beyond the objective", {10.0f, 50.0f, 100.0f}, {false, true, false}, {1, 0, 1, 2, 0}},
        // On a tie the best is the later target, the nearest when the walk comes round the
        // earlier.
        {"tied objectives", {10.0f, 10.0f, 20.0f}, {true, true, false}, {1, 0, 2, 0}},
        {"tied farther out", {5.0f, 20.0f, 20.0f}, {false, false, false}, {0, 1, 0}},
        // A best chosen without preferring objectives is an ordinary target here: the walk
        // still goes on to the objectives farther out first, then round from the nearest.
        {"an objective beyond the best", {10.0f, 20.0f, 30.0f}, {false, false, true}, {0, 2, 0, 1, 2}, false},
    };
    for (const SWalkCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szWhat);
        CPartsObject own(EOT_PLANE);
        SetMarkedSideAndFlags(own, ECS_ALLIED, SInteractiveObjectDesc::FLAG_TARGETABLE);
        std::vector<std::unique_ptr<CPartsObject>> vTargets;
        CMarkers markers(1, nullptr);
        markers.SetPlayerPlane(&own);
        for (size_t i = 0; i < c.m_vHeights.size(); ++i)
        {
            vTargets.push_back(std::make_unique<CPartsObject>(EOT_SHIP));
            Place(markers, *vTargets.back(), 0.0f, c.m_vHeights[i], ECS_ENEMY,
                  SInteractiveObjectDesc::FLAG_TARGETABLE | (c.m_vObjective[i] ? SInteractiveObjectDesc::FLAG_OBJECTIVE : 0u));
        }
        markers.Update(0.1f);
        markers.BuildTargetList(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f), false);
        std::vector<int> vTaken;
        const CInteractiveObject* pTaken = markers.GetBestTarget(c.m_bPreferObjectives, nullptr);
        for (size_t n = 0; n < c.m_vTaken.size(); ++n)
        {
            for (size_t i = 0; i < vTargets.size(); ++i)
                if (vTargets[i].get() == pTaken)
                    vTaken.push_back(static_cast<int>(i));
            pTaken = markers.GetNextTarget(pTaken);
        }
        EXPECT_EQ(vTaken, c.m_vTaken);
    }
}
