// The interactive-object description's defaults and copies, and the small text helpers of the
// game objects.
#include "Game/Objects/InteractiveObjectDesc.h"

#include <gtest/gtest.h>

#include <string>

TEST(InteractiveObjectDesc, StartsAsAnEnabledArmedTargetableEnemyOfFiftyHitPoints)
{
    const SInteractiveObjectDesc desc;
    // A fresh description holds no name at all, so code reading m_pName must handle null until
    // MakeName() has created one.
    EXPECT_EQ(desc.m_pName, nullptr);
    EXPECT_EQ(desc.m_fHitPoints, 50.0f);
    EXPECT_EQ(desc.m_fMaxHitPoints, 50.0f);
    EXPECT_FALSE(desc.m_bDestroyed);
    EXPECT_TRUE(desc.m_bEnabled);
    EXPECT_EQ(desc.m_eObjectType, EOT_PLANE);
    EXPECT_EQ(desc.m_uFlags, SInteractiveObjectDesc::FLAG_TARGETABLE);
    EXPECT_EQ(desc.m_eConflictSide, ECS_ENEMY);
    EXPECT_FALSE(desc.m_bImmortal);
    EXPECT_TRUE(desc.m_bArmed);
    EXPECT_FALSE(desc.m_bKillCamEnforced);
    EXPECT_FALSE(desc.m_bKillCamNotEnforced);
}

TEST(InteractiveObjectDesc, ACopyHasANameOfItsOwn)
{
    SInteractiveObjectDesc original;
    original.MakeName() = "Bismarck";
    original.m_fMaxHitPoints = 5000.0f;
    original.m_eObjectType = EOT_SHIP;
    SInteractiveObjectDesc copy(original);
    ASSERT_NE(copy.m_pName, nullptr);
    // The pointers are compared, not the texts: sharing one string would let a rename of one
    // description show up in the other.
    EXPECT_NE(copy.m_pName.get(), original.m_pName.get());
    EXPECT_EQ(*copy.m_pName, "Bismarck");
    EXPECT_EQ(copy.m_fMaxHitPoints, 5000.0f);
    EXPECT_EQ(copy.m_eObjectType, EOT_SHIP);

    *original.m_pName = "Tirpitz";
    EXPECT_EQ(*copy.m_pName, "Bismarck");
    SInteractiveObjectDesc unnamed;
    // Plain assignment copies the missing name too, so the old one is dropped.
    // CInteractiveObject::SetDescription differs: there a nameless source leaves the name alone.
    copy = unnamed;
    EXPECT_EQ(copy.m_pName, nullptr);
    copy.MakeName() = "kept";
    const SInteractiveObjectDesc& same = copy;
    // Self-assignment through a reference. An operator that released its own name before reading
    // the source's would lose "kept" here.
    copy = same;
    ASSERT_NE(copy.m_pName, nullptr);
    EXPECT_EQ(*copy.m_pName, "kept");
}

// The match is case-sensitive and looks no further than the first letter, so "Axis" counts as
// allied just like "Allies", while "allies", an empty text and null all fall through to ECS_ENEMY.
TEST(InteractiveObjectDesc, TheSideOfANameIsItsFirstLetter)
{
    EXPECT_EQ(GetConflictSide("Allies"), ECS_ALLIED);
    EXPECT_EQ(GetConflictSide("Axis"), ECS_ALLIED);
    EXPECT_EQ(GetConflictSide("Neutral"), ECS_NEUTRAL);
    EXPECT_EQ(GetConflictSide("Enemy"), ECS_ENEMY);
    EXPECT_EQ(GetConflictSide("allies"), ECS_ENEMY);
    EXPECT_EQ(GetConflictSide(""), ECS_ENEMY);
    EXPECT_EQ(GetConflictSide(nullptr), ECS_ENEMY);
}

TEST(InteractiveObjectDesc, JoinedTextsAreNewAndFreedOnce)
{
    char* szJoined = ConcatStrings("Interactive", "Object_7");
    EXPECT_EQ(std::string(szJoined), "InteractiveObject_7");
    SafeDeleteString(szJoined);
    EXPECT_EQ(szJoined, nullptr);
    // The first call set the pointer to null, which makes this repeat harmless.
    SafeDeleteString(szJoined);

    // A null part counts as empty text.
    char* szHalf = ConcatStrings(nullptr, "tail");
    EXPECT_EQ(std::string(szHalf), "tail");
    SafeDeleteString(szHalf);
}
