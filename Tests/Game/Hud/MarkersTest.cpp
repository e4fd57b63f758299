#include "Game/Hud/Markers.h"
#include "Tests/Game/Hud/HudAtlasFixture.h"

#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"

#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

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

// The targets the markers rank for the player: shown, alive, enabled, ahead and of another side
// (player-controlled objects of the player's side only when asked), nearest the screen's centre
// first; the best prefers an objective when asked and steps past the current target.
TEST_F(CMarkersTest, TargetsAreRankedByTheirDistanceFromTheScreensCentre)
{
    const uint32_t uShown = SInteractiveObjectDesc::FLAG_TARGETABLE;
    CPartsObject own(EOT_PLANE), near(EOT_SHIP), far(EOT_SHIP), objective(EOT_SHIP), behind(EOT_SHIP),
        hidden(EOT_SHIP), dead(EOT_SHIP), friendly(EOT_SHIP), coop(EOT_PLANE), gate(EOT_WAYPOINT);
    SetMarkedSideAndFlags(own, ECS_ALLIED, uShown);
    struct SPlace
    {
        CPartsObject* m_pObject;
        float m_fY;
        float m_fX;
        int32_t m_iSide;
        uint32_t m_uFlags;
    };
    const SPlace aPlaces[] = {
        {&near, 10.0f, 100.0f, ECS_ENEMY, uShown},
        {&far, 60.0f, 100.0f, ECS_ENEMY, uShown},
        {&objective, 30.0f, 100.0f, ECS_NEUTRAL, uShown | SInteractiveObjectDesc::FLAG_OBJECTIVE},
        {&behind, 0.0f, -100.0f, ECS_ENEMY, uShown},
        {&hidden, 0.0f, 100.0f, ECS_ENEMY, 0},
        {&dead, 1.0f, 100.0f, ECS_ENEMY, uShown},
        {&friendly, 2.0f, 100.0f, ECS_ALLIED, uShown},
        {&coop, 20.0f, 100.0f, ECS_ALLIED, uShown},
        {&gate, 0.0f, 50.0f, ECS_ENEMY, uShown},
    };
    CMarkers markers(1, nullptr);
    markers.SetPlayerPlane(&own);
    for (const SPlace& place : aPlaces)
    {
        SetMarkedSideAndFlags(*place.m_pObject, place.m_iSide, place.m_uFlags);
        place.m_pObject->SetPosition(OrvexVector3f(place.m_fX, place.m_fY, 0.0f));
        markers.AddObject(0, place.m_pObject, true);
    }
    dead.GetDesc().m_bDestroyed = true;
    coop.GetDesc().m_iPlayer = 2;
    markers.AddObject(0, &own, true);
    const OrvexVector3f vEye(0.0f, 0.0f, 0.0f), vForward(2.0f, 0.0f, 0.0f);

    markers.BuildTargetList(vEye, vForward, false);
    EXPECT_EQ(3, markers.GetTargetCount());
    EXPECT_EQ(&near, markers.GetBestTarget(false, nullptr));
    EXPECT_EQ(&objective, markers.GetBestTarget(true, nullptr));
    EXPECT_EQ(&objective, markers.GetBestTarget(false, &near)) << "the best is current: the next";
    EXPECT_EQ(&far, markers.GetNextTarget(&objective));
    EXPECT_EQ(&near, markers.GetNextTarget(&far)) << "round again";
    EXPECT_EQ(&near, markers.GetNextTarget(&behind)) << "not ranked: the nearest";

    markers.BuildTargetList(vEye, vForward, true);
    EXPECT_EQ(4, markers.GetTargetCount());
    EXPECT_EQ(&coop, markers.GetNextTarget(&near));

    markers.BuildTargetList(vEye, OrvexVector3f(0.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(0, markers.GetTargetCount());
    EXPECT_EQ(nullptr, markers.GetBestTarget(false, nullptr));
    EXPECT_EQ(nullptr, markers.GetNextTarget(nullptr));
}
