/*
 * Fills a frame's list of blurred entities to its limit, checks that null and one entity too many
 * are refused, then clears the list and adds again.
 */
#include "Game/CustomRenderLoop/PostProcessComponents.h"

#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VRefCounter.h"

#include <gtest/gtest.h>

#include <vector>

// A frame's blur keeps each entity once and no more than its room.
TEST(CPostProcessMotionBlurTest, AFramesBlurKeepsEachEntityOnceUpToItsRoom)
{
    VSmartPtr<CPostProcessMotionBlur> spBlur = new CPostProcessMotionBlur;
    CPostProcessMotionBlur& blur = *spBlur;
    std::vector<VSmartPtr<VisBaseEntity_cl>> entities;
    // The <= makes one entity more than the list has room for; the last one serves as the refused
    // one.
    for (size_t i = 0; i <= CPostProcessMotionBlur::MAX_BLURRED_OBJECTS; ++i)
        entities.push_back(new VisBaseEntity_cl);
    EXPECT_FALSE(blur.AddBlurredObject(nullptr));
    for (size_t i = 0; i < CPostProcessMotionBlur::MAX_BLURRED_OBJECTS; ++i)
        ASSERT_TRUE(blur.AddBlurredObject(entities[i].GetPtr())) << i;
    EXPECT_FALSE(blur.AddBlurredObject(entities.back().GetPtr())) << "past the room";
    EXPECT_EQ(blur.GetBlurredObjects().size(), CPostProcessMotionBlur::MAX_BLURRED_OBJECTS);
    blur.ClearBlurredObjects();
    // The entity refused above fits now, so clearing gives the room back.
    EXPECT_TRUE(blur.AddBlurredObject(entities.back().GetPtr()));
    EXPECT_EQ(blur.GetBlurredObjects().size(), 1u);
}
