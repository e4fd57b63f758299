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
    CInteractiveObject::SetNamingForEditor(true);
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
    CTestMission mission;
    CPartsObject object;
    object.GetDesc().m_uFlags = 3;
    object.SetEnabled(false);
    EXPECT_EQ(object.GetDesc().m_uFlags, 2u);
    EXPECT_EQ(object.GetDesc().m_uSavedFlags, 3u);
    object.SetEnabled(true);
    object.SetEnabled(true);
    EXPECT_EQ(object.GetDesc().m_uFlags, 3u);
    ASSERT_EQ(mission.m_Objects.m_vEvents.size(), 2u);
    EXPECT_FALSE(mission.m_Objects.m_vEvents[0].m_bLinked);
    EXPECT_TRUE(mission.m_Objects.m_vEvents[1].m_bLinked);
    EXPECT_EQ(mission.m_Objects.m_vEvents[1].m_pObject, &object);
    EXPECT_EQ(object.m_iEnabledChanges, 2);
}

TEST(InteractiveObject, EnablingOutsideAMissionChangesTheFlagsAndLinksNothing)
{
    CPartsObject object;
    object.GetDesc().m_uFlags = 3;
    object.SetEnabled(false);
    object.SetEnabled(true);
    EXPECT_EQ(object.GetDesc().m_uFlags, 3u);
}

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
    EXPECT_NE(object.GetName(), named.m_pName.get());

    SInteractiveObjectDesc nameless;
    nameless.m_bDestroyed = true;
    nameless.m_bEnabled = false;
    nameless.m_fMaxHitPoints = 300.0f;
    nameless.m_eConflictSide = ECS_ALLIED;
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
    object.SetImmortal(true);
    EXPECT_FALSE(object.IsImmortal());
}

TEST(InteractiveObject, DestroyingTwiceFiresTheDestroyedEventOnceAndHidesTheMarker)
{
    CPartsObject object;
    object.AddPart(10.0f);
    CEventRecord record;
    record.Watch(object, "ship");
    object.SetDestroyed(true);
    object.SetDestroyed(true);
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
    EXPECT_EQ(pExplosion->GetRadius(), CDamageExplosionManager::MAX_RANGE);
    EXPECT_EQ(pExplosion->GetStrength(), 30.0f);
    EXPECT_EQ(pExplosion->GetSourceObject(), &object);
    object.Update(0.1f);
    EXPECT_EQ(object.GetExplosion(), pExplosion);
    for (int i = 0; i <= CEntity3DExplosion::LIVE_FRAMES; ++i)
        mission.m_Explosions.Update(0.1f);
    object.Update(0.1f);
    EXPECT_EQ(object.GetExplosion(), nullptr);

    object.CreateExplosionWith(10.0f, 0.0f, 0);
    EXPECT_EQ(object.GetExplosion(), nullptr);
}

TEST(InteractiveObject, WithoutAMissionNoExplosionStarts)
{
    CPartsObject object;
    object.CreateExplosionWith(10.0f, 10.0f, 0);
    EXPECT_EQ(object.GetExplosion(), nullptr);
}
