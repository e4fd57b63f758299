#include "Game/Hud/Markers.h"

#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

using GameObjectsTest::CPartsObject;

namespace
{
void SetSideAndFlags(CPartsObject& object, int32_t iSide, uint32_t uFlags)
{
    object.GetDesc().m_eConflictSide = iSide;
    object.GetDesc().m_uFlags = uFlags;
}
} // namespace

// Removing an object moves the last object with a marker, its marker and its cached flags into
// the freed place; an object only appended keeps waiting for its marker, whatever its place.
TEST(CMarkersTest, RemovingAnObjectKeepsEveryMarkerWithItsObject)
{
    const uint32_t uShown = SInteractiveObjectDesc::FLAG_TARGETABLE;
    CPartsObject first, objective, appended;
    SetSideAndFlags(first, ECS_ENEMY, uShown);
    SetSideAndFlags(objective, ECS_ENEMY, uShown | SInteractiveObjectDesc::FLAG_OBJECTIVE);
    SetSideAndFlags(appended, ECS_ALLIED, uShown);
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
