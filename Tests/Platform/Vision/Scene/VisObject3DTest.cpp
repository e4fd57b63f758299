// The engine's positioned objects: what they store, and that the last counted reference
// deletes them.
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Scene/VisObject3D.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <gtest/gtest.h>

TEST(VisObject3DTest, StoresPositionAndRotationAndCountsTheSets)
{
    VisObject3D_cl object;
    EXPECT_TRUE(object.GetUseEulerAngles());
    EXPECT_EQ(object.GetRotationMatrix(), VisMatrix3x3_cl());

    object.SetUseEulerAngles(false);
    object.SetPosition(1.0f, 2.0f, 3.0f);
    // A quarter turn scaled by two, so a setter that normalised the matrix would fail the
    // comparison. Column 0 reading (0, 2, 0) also shows that the constructor takes its values row
    // by row.
    const VisMatrix3x3_cl mScaled(0.0f, -2.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f);
    object.SetRotationMatrix(mScaled);
    object.GetVisData()->HandleNodeTransition();

    EXPECT_FALSE(object.GetUseEulerAngles());
    EXPECT_EQ(object.GetPosition(), VisVector_cl(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(object.GetRotationMatrix(), mScaled);
    EXPECT_EQ(object.GetRotationMatrix().GetColumn(0), VisVector_cl(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(object.GetPositionSetCount(), 1);
    EXPECT_EQ(object.GetRotationSetCount(), 1);
    EXPECT_EQ(object.GetVisData()->GetNodeTransitionCount(), 1);
}

TEST(VisObject3DTest, LastReleaseDeletesTheObject)
{
    // The live count is static and shared by the whole process, so the test compares against this
    // starting value rather than zero.
    const int iLive = VisObject3D_cl::GetLiveObjectCount();
    {
        // The count lives in the object, so a second smart pointer made from the raw pointer joins
        // it and gives 2. Leaving the block releases both, spSecond first.
        VSmartPtr<VisContextCamera_cl> spCamera = new VisContextCamera_cl();
        VSmartPtr<VisObject3D_cl> spSecond = spCamera.GetPtr();
        EXPECT_EQ(spCamera->GetRefCount(), 2);
        EXPECT_EQ(VisObject3D_cl::GetLiveObjectCount(), iLive + 1);
    }
    EXPECT_EQ(VisObject3D_cl::GetLiveObjectCount(), iLive);
}

TEST(VisObject3DTest, BaseEntityHidesAndRefreshesItsBox)
{
    VisBaseEntity_cl entity;
    EXPECT_FALSE(entity.IsHidden());
    entity.SetHidden(true);
    // The update is counted although the entity is hidden.
    entity.UpdateVisBoundingBox();
    EXPECT_TRUE(entity.IsHidden());
    EXPECT_EQ(entity.GetVisBoundingBoxUpdateCount(), 1);
}

TEST(VisMirrorManagerTest, RemembersTheLastRequest)
{
    // The manager's state is static, so requests left by an earlier test would spoil the count of
    // 2.
    VisionTestAccess::ResetEngine();
    VisMirrorManager_cl::SetMirrorsVisibleNextFrame(5);
    VisMirrorManager_cl::SetMirrorsVisibleNextFrame(3);
    // The later request replaces the earlier one: 5 then 3 leaves 3, not the larger value or the
    // sum, while both are counted.
    EXPECT_EQ(VisMirrorManager_cl::GetMirrorsVisibleFrames(), 3);
    EXPECT_EQ(VisMirrorManager_cl::GetRequestCount(), 2);
    VisionTestAccess::ResetEngine();
    EXPECT_EQ(VisMirrorManager_cl::GetRequestCount(), 0);
}
