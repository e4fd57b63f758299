// The interactive object's life: its defaults, its description, enabling and disabling through
// the mission's registry, immortality, the kill camera, destruction that fires once, and the
// explosion it asks the mission for.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Objects/Explosions/Entity3DExplosion.h"

#include <gtest/gtest.h>

using namespace GameObjectsTest;

TEST(InteractiveObject, StartsWithTheDescriptionDefaultsAndNoName)
{
    CPartsObject object;
    const SInteractiveObjectDesc& desc = object.GetDesc();
    EXPECT_EQ(object.GetName(), nullptr);
    EXPECT_EQ(desc.m_fHitPoints, 50.0f);
    EXPECT_EQ(desc.m_fMaxHitPoints, 50.0f);
    EXPECT_TRUE(object.IsEnabled());
    EXPECT_FALSE(object.IsDestroyed());
    EXPECT_EQ(desc.m_eConflictSide, ECS_ENEMY);
    EXPECT_TRUE(object.IsArmed());
    EXPECT_FALSE(object.IsImmortal());
    EXPECT_EQ(desc.m_uFlags, SInteractiveObjectDesc::FLAG_TARGETABLE);
    EXPECT_EQ(object.GetDamageMultiplier(), 1.0f);
    EXPECT_EQ(object.GetEffectFlag(0), 0);
    EXPECT_EQ(object.GetEffectFlag(1), 0);
    EXPECT_FALSE(object.GetCheckTurretBulletsWithStaticMeshes());
    EXPECT_EQ(object.GetInteractiveObject(), &object);
    EXPECT_EQ(object.GetExplosion(), nullptr);
}

TEST(InteractiveObject, InsideTheEditorEveryObjectIsNamedAfterTheCounter)
{
    // The switch is static and shared by all objects, so it goes back off straight after the two
    // constructions; left on, it would also name the objects of later tests, which expect a null
    // name.
    CInteractiveObject::SetNamingForEditor(true);
    // Read before anything is built, because an object takes the count as it stood before its own
    // construction: with 7 constructed so far, the two names end in _7 and _8.
    const int iNext = CInteractiveObject::GetConstructedCount();
    CPartsObject first;
    CPartsObject second;
    CInteractiveObject::SetNamingForEditor(false);
    ASSERT_NE(first.GetName(), nullptr);
    ASSERT_NE(second.GetName(), nullptr);
    EXPECT_EQ(*first.GetName(), ("InteractiveObject_" + std::to_string(iNext)).c_str());
    EXPECT_EQ(*second.GetName(), ("InteractiveObject_" + std::to_string(iNext + 1)).c_str());
}

TEST(InteractiveObject, KindsAreNamedAndAnyOtherValueIsUnknown)
{
    EXPECT_STREQ(GetObjectTypeName(EOT_PLANE), "EOT_PLANE");
    EXPECT_STREQ(GetObjectTypeName(EOT_WAYPOINT), "EOT_WAYPOINT");
    EXPECT_STREQ(GetObjectTypeName(EOT_FRAGOBJECT), "EOT_FRAGOBJECT");
    EXPECT_STREQ(GetObjectTypeName(12), "UNKNOWN");
    EXPECT_STREQ(GetObjectTypeName(-1), "UNKNOWN");
}

TEST(InteractiveObject, DisablingHidesTheMarkerAndEnablingRestoresTheFlagsOnce)
{
    // The mission registers itself as the global access in its constructor, so it has to exist
    // before SetEnabled looks for a registry to link or unlink the object.
    CTestMission mission;
    CPartsObject object;
    object.GetDesc().m_uFlags = 3;
    object.SetEnabled(false);
    // 3 is binary 11. Disabling clears the lowest bit, leaving 2, and keeps the full 3 in
    // m_uSavedFlags for enabling to put back.
    EXPECT_EQ(object.GetDesc().m_uFlags, 2u);
    EXPECT_EQ(object.GetDesc().m_uSavedFlags, 3u);
    object.SetEnabled(true);
    object.SetEnabled(true);
    EXPECT_EQ(object.GetDesc().m_uFlags, 3u);
    // Three calls give two events: the second SetEnabled(true) finds the object already enabled
    // and neither links it again nor calls OnEnabledChanged.
    ASSERT_EQ(mission.m_Objects.m_vEvents.size(), 2u);
    EXPECT_FALSE(mission.m_Objects.m_vEvents[0].m_bLinked);
    EXPECT_TRUE(mission.m_Objects.m_vEvents[1].m_bLinked);
    EXPECT_EQ(mission.m_Objects.m_vEvents[1].m_pObject, &object);
    EXPECT_EQ(object.m_iEnabledChanges, 2);
}

// With no CTestMission alive there is no registry to tell, yet the flags must still go from 3 to 2
// and back.
TEST(InteractiveObject, EnablingOutsideAMissionChangesTheFlagsAndLinksNothing)
{
    CPartsObject object;
    object.GetDesc().m_uFlags = 3;
    object.SetEnabled(false);
    object.SetEnabled(true);
    EXPECT_EQ(object.GetDesc().m_uFlags, 3u);
}

// Both flags start false in a new description, so the pair holds three states: undecided, enforced
// and refused. After either call exactly one of them is true.
TEST(InteractiveObject, TheKillCameraFlagsAreEachOthersNegation)
{
    CPartsObject object;
    object.EnforceKillCam(true);
    EXPECT_TRUE(object.GetDesc().m_bKillCamEnforced);
    EXPECT_FALSE(object.GetDesc().m_bKillCamNotEnforced);
    object.EnforceKillCam(false);
    EXPECT_FALSE(object.GetDesc().m_bKillCamEnforced);
    EXPECT_TRUE(object.GetDesc().m_bKillCamNotEnforced);
}

TEST(InteractiveObject, ANamelessDescriptionKeepsTheNameAndCopiesEverythingElseWithoutEnabling)
{
    CTestMission mission;
    CPartsObject object;
    SInteractiveObjectDesc named;
    named.MakeName() = "Bismarck";
    object.SetDescription(named);
    ASSERT_NE(object.GetName(), nullptr);
    EXPECT_EQ(*object.GetName(), "Bismarck");
    // The object makes its own copy of the name, so it doesn't depend on how long the description
    // lives.
    EXPECT_NE(object.GetName(), named.m_pName.get());

    SInteractiveObjectDesc nameless;
    nameless.m_bDestroyed = true;
    nameless.m_bEnabled = false;
    nameless.m_fMaxHitPoints = 300.0f;
    nameless.m_eConflictSide = ECS_ALLIED;
    // The enabled and destroyed states are copied as plain data. SetEnabled isn't involved, which
    // is why the registry records nothing and OnEnabledChanged isn't called although the object
    // ends up disabled.
    object.SetDescription(nameless);
    ASSERT_NE(object.GetName(), nullptr);
    EXPECT_EQ(*object.GetName(), "Bismarck");
    EXPECT_TRUE(object.IsDestroyed());
    EXPECT_FALSE(object.IsEnabled());
    EXPECT_EQ(object.GetDesc().m_fMaxHitPoints, 300.0f);
    EXPECT_EQ(object.GetDesc().m_eConflictSide, ECS_ALLIED);
    EXPECT_TRUE(mission.m_Objects.m_vEvents.empty());
    EXPECT_EQ(object.m_iEnabledChanges, 0);
}

// GetName() is null on a new object but not after SetDescription, even when neither side had a
// name to give.
TEST(InteractiveObject, ANamelessObjectGetsAnEmptyNameFromANamelessDescription)
{
    CPartsObject object;
    object.SetDescription(SInteractiveObjectDesc());
    ASSERT_NE(object.GetName(), nullptr);
    EXPECT_EQ(*object.GetName(), "");
}

TEST(InteractiveObject, ADestroyedObjectStaysAsMortalAsItWas)
{
    CPartsObject object;
    object.SetImmortal(true);
    EXPECT_TRUE(object.IsImmortal());
    object.SetImmortal(false);
    object.SetDestroyed(true);
    // Order matters: once the object is destroyed this call is ignored, so the false set before
    // the destruction stands.
    object.SetImmortal(true);
    EXPECT_FALSE(object.IsImmortal());
}

TEST(InteractiveObject, DestroyingTwiceFiresTheDestroyedEventOnceAndHidesTheMarker)
{
    CPartsObject object;
    object.AddPart(10.0f);
    // Declared after the object so that it is destroyed first; its destructor removes its handlers
    // from the watched object, which must still be alive then.
    CEventRecord record;
    record.Watch(object, "ship");
    object.SetDestroyed(true);
    object.SetDestroyed(true);
    // Hit points at or below zero are another way to destruction, so both calls must notice that
    // the object is already destroyed and not fire the event again.
    object.SetHitPoints(0.0f);
    object.ChangeHitPoints(-5.0f);
    int iDestroyed = 0;
    for (const std::string& sEvent : record.m_vEvents)
        iDestroyed += sEvent == "ship:destroyed" ? 1 : 0;
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(object.GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE, 0u);
}

TEST(InteractiveObject, TheExplosionComesFromTheMissionAndIsForgottenWhenItEnds)
{
    CTestMission mission;
    CPartsObject object;
    object.GetDesc().m_fExplosionRange = 80.0f;
    object.GetDesc().m_fExplosionDamage = 30.0f;
    object.CreateExplosion();
    CEntity3DExplosion* pExplosion = object.GetExplosion();
    ASSERT_NE(pExplosion, nullptr);
    // The range asked for is 80, but the radius is checked against the manager's MAX_RANGE, the
    // limit on what an object can request.
    EXPECT_EQ(pExplosion->GetRadius(), CDamageExplosionManager::MAX_RANGE);
    EXPECT_EQ(pExplosion->GetStrength(), 30.0f);
    EXPECT_EQ(pExplosion->GetSourceObject(), &object);
    // An update while the explosion is still live must not drop the pointer.
    object.Update(0.1f);
    EXPECT_EQ(object.GetExplosion(), pExplosion);
    // The <= gives LIVE_FRAMES + 1 updates, one more than the explosion lives. Only the manager is
    // advanced here; the object lets go of its pointer in its own Update below, so that call has
    // to come after the loop.
    for (int i = 0; i <= CEntity3DExplosion::LIVE_FRAMES; ++i)
        mission.m_Explosions.Update(0.1f);
    object.Update(0.1f);
    EXPECT_EQ(object.GetExplosion(), nullptr);

    // A mission is present here, so it is the zero strength that keeps an explosion from starting.
    object.CreateExplosionWith(10.0f, 0.0f, 0);
    EXPECT_EQ(object.GetExplosion(), nullptr);
}

TEST(InteractiveObject, WithoutAMissionNoExplosionStarts)
{
    CPartsObject object;
    // Range and strength are both 10, leaving the missing mission as the only reason for a null
    // explosion.
    object.CreateExplosionWith(10.0f, 10.0f, 0);
    EXPECT_EQ(object.GetExplosion(), nullptr);
}

// The record initial comes from the record of the object's own kind (vehicles, ships and
// buildings); other kinds, no object and a record without a name give 0.
TEST(InteractiveObject, TheRecordInitialIsTheFirstLetterOfItsKindsRecordName)
{
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    // The records belong to the global data that other tests share, so the four names changed
    // below are copied first and put back at the end.
    const auto savedVehicle = data.m_aVehicles[1].m_sTypeName;
    const auto savedShip = data.m_aShips[2].m_sTypeName;
    const auto savedBuilding = data.m_aBuildings[3].m_sTypeName;
    const auto savedNameless = data.m_aBuildings[1].m_sTypeName;
    data.m_aVehicles[1].m_sTypeName.copyFromChars("Tank_T34");
    data.m_aShips[2].m_sTypeName.copyFromChars("Kreuzer");
    data.m_aBuildings[3].m_sTypeName.copyFromChars("Parked_Ju52");
    data.m_aBuildings[1].m_sTypeName.Clear();

    struct SCase
    {
        EObjectType m_eType;
        int32_t m_iTypeIndex;
        // Index 1 appears for a vehicle, a building and a plane with different results: 'T' from
        // the vehicle record, 0 from the building whose name was cleared, and 0 for the plane,
        // whose kind has no record looked up. The kind picks the table before the index picks the
        // record.
        char m_cInitial;
    } const cases[] = {
        {EOT_VEHICLE, 1, 'T'}, {EOT_SHIP, 2, 'K'}, {EOT_BUILDING, 3, 'P'}, {EOT_BUILDING, 1, 0}, {EOT_PLANE, 1, 0},
    };
    for (const SCase& c : cases)
    {
        CPartsObject object(c.m_eType);
        object.GetDesc().m_iTypeIndex = c.m_iTypeIndex;
        // EXPECT rather than ASSERT matters here: a failed ASSERT would return at once and skip
        // the restoring of the names below.
        EXPECT_EQ(RecordInitialOf(&object), c.m_cInitial) << c.m_eType << " " << c.m_iTypeIndex;
    }
    EXPECT_EQ(RecordInitialOf(nullptr), 0);

    data.m_aVehicles[1].m_sTypeName = savedVehicle;
    data.m_aShips[2].m_sTypeName = savedShip;
    data.m_aBuildings[3].m_sTypeName = savedBuilding;
    data.m_aBuildings[1].m_sTypeName = savedNameless;
}

// An object's name for the logs: its own, or "" for none and for no object.
TEST(InteractiveObject, NameOfGivesTheNameOrNothing)
{
    CPartsObject named(EOT_VEHICLE);
    named.GetDesc().MakeName() = "Tank_1";
    const CPartsObject nameless(EOT_VEHICLE);
    EXPECT_STREQ(NameOf(&named), "Tank_1");
    // This object's name pointer is null, not empty, yet the result is still a text that can be
    // printed without a check.
    EXPECT_STREQ(NameOf(&nameless), "");
    EXPECT_STREQ(NameOf(nullptr), "");
}
