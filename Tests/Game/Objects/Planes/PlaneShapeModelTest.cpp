// The visual model's rules: the level of detail a view chooses (quality, player planes, the lock
// of a damaged plane, the screen, absent models) and the propellers' rates; a record whose
// visual parts name parts that do not exist.
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_Inner_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/MeshSurfaceLookup.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using CModel = CPlaneShapeModel_XPW;

// The field of view for which the apparent size equals the distance.
const float UNIT_FOV = std::atan(1.0f / CModel::BOX_SCALE) / 0.385f;

// One row holds the inputs for a single ChooseLevel call and the two results it must give: the
// level shown and the lock left behind. Levels run from 0 (very high) through 1 (high) to 2 (low),
// and a lock of -1 means that no level is held.
struct SLevelCase
{
    const char* m_szName;
    // Because the test passes UNIT_FOV, this number is also the apparent size before quality is
    // taken into account.
    float m_fDistance;
    int32_t m_iQuality;
    int32_t m_iPlayer;
    bool m_bOnScreen;
    bool m_bDestroyed;
    bool m_bFlying;
    bool m_bVeryHigh;
    bool m_bHigh;
    // The lock is passed by reference, so it is both an input and a result; m_iLockedAfter holds
    // what ChooseLevel must leave in it.
    int32_t m_iLockedBefore;
    int32_t m_iLevel;
    int32_t m_iLockedAfter;
};

// Rows are filled by position, so two neighbouring flags or numbers swapped by mistake still
// compile. The distances bracket the thresholds: an AI plane at 40 is very high, but at quality 0
// that counts as 80 and gives level 1. At 300 it is low, but at quality 2 that counts as 150 and
// gives level 1 again.
const SLevelCase LEVEL_CASES[] = {
    // name, distance, quality, player, on screen, destroyed, flying, very high, high, lock, level, lock after
    {"near AI plane", 40.0f, 1, 0, true, false, true, true, true, -1, 0, -1},
    {"middle AI plane", 100.0f, 1, 0, true, false, true, true, true, -1, 1, -1},
    {"far AI plane", 300.0f, 1, 0, true, false, true, true, true, -1, 2, -1},
    {"a player's plane is very high further out", 100.0f, 1, 1, true, false, true, true, true, -1, 0, -1},
    {"quality 0 doubles the distance", 40.0f, 0, 0, true, false, true, true, true, -1, 1, -1},
    {"quality 2 halves it", 300.0f, 2, 0, true, false, true, true, true, -1, 1, -1},
    {"off screen: low", 40.0f, 1, 0, false, false, true, true, true, -1, 2, -1},
    {"an unlocked plane clears its lock", 40.0f, 1, 0, true, false, true, true, true, 1, 0, -1},
    {"the first destroyed part locks, low becomes high", 300.0f, 1, 0, true, true, true, true, true, -1, 1, 1},
    {"a player 2 plane locks at very high", 300.0f, 1, 2, true, true, true, true, true, -1, 0, 0},
    {"locked: kept when near", 40.0f, 1, 0, true, true, true, true, true, 1, 1, 1},
    {"locked, unseen in flight: low", 40.0f, 1, 0, false, true, true, true, true, 1, 2, 1},
    {"locked, unseen on the ground: kept", 40.0f, 1, 0, false, true, false, true, true, 1, 1, 1},
    {"no very high model: level 0 shows the low one", 40.0f, 1, 0, true, false, true, false, true, -1, 2, -1},
    {"no high model: level 1 shows the very high one", 100.0f, 1, 0, true, false, true, true, false, -1, 0, -1},
    {"neither: level 1 shows the low one", 100.0f, 1, 0, true, false, true, false, false, -1, 2, -1},
};
} // namespace

TEST(PlaneShapeModelRules, TheLevelFollowsTheApparentSizeTheQualityTheLockAndTheModelsThereAre)
{
    for (const SLevelCase& c : LEVEL_CASES)
    {
        CModel::SLodInput input;
        input.m_fDistance = c.m_fDistance;
        input.m_fFieldOfView = UNIT_FOV;
        input.m_iQuality = c.m_iQuality;
        input.m_iPlayer = c.m_iPlayer;
        input.m_bOnScreen = c.m_bOnScreen;
        input.m_bPartDestroyed = c.m_bDestroyed;
        input.m_bFlying = c.m_bFlying;
        input.m_bHasVeryHigh = c.m_bVeryHigh;
        input.m_bHasHigh = c.m_bHigh;
        // A fresh copy for each row, since ChooseLevel may rewrite the lock and one row's lock
        // must not leak into the next.
        int32_t iLocked = c.m_iLockedBefore;
        float fSize = 0.0f;
        EXPECT_EQ(CModel::ChooseLevel(input, iLocked, fSize), c.m_iLevel) << c.m_szName;
        // Checked apart from the level because the two can differ: a locked plane unseen in flight
        // shows level 2 while its lock stays at 1, ready for when it is seen again.
        EXPECT_EQ(iLocked, c.m_iLockedAfter) << c.m_szName;
    }
}

TEST(PlaneShapeModelRules, TheApparentSizeIsTheDistanceTimesTheTangentOfTheFieldOfView)
{
    CModel::SLodInput input;
    input.m_fDistance = 100.0f;
    input.m_fFieldOfView = 1.0f;
    int32_t iLocked = -1;
    float fSize = 0.0f;
    CModel::ChooseLevel(input, iLocked, fSize);
    // With a field of view of 1 the tangent is about 0.405, so a distance of 100 measures about
    // 58.4.
    EXPECT_FLOAT_EQ(fSize, std::tan(0.385f) * 1.44f * 100.0f);
    // A narrow field of view brings the detailed model out to larger distances.
    input.m_fDistance = 1000.0f;
    // The tangent shrinks to about 0.019, so even at 1000 the plane measures about 27.7, less than
    // the 40 at which the table's near AI plane is very high.
    input.m_fFieldOfView = 0.05f;
    EXPECT_EQ(CModel::ChooseLevel(input, iLocked, fSize), CModel::LOD_VERY_HIGH);
}

TEST(PlaneShapeModelRules, AnApparentSizeOfExactlyAThresholdIsTheNextLevel)
{
    // The distance, among the floats near the estimate, at which an AI plane measures exactly
    // the threshold.
    const struct
    {
        float m_fThreshold;
        int32_t m_iLevel;
    } THRESHOLDS[] = {{CModel::AI_VERY_HIGH_SIZE, CModel::LOD_HIGH}, {CModel::HIGH_SIZE, CModel::LOD_LOW}};
    // Both thresholds are checked the same way: a size equal to the limit must already fall to the
    // coarser level, which pins the comparison as strictly less than.
    for (const auto& threshold : THRESHOLDS)
    {
        CModel::SLodInput input;
        input.m_fFieldOfView = 1.0f;
        int32_t iLocked = -1;
        float fSize = 0.0f;
        // This inverts the size formula for a field of view of 1. Rounding in the division and in
        // ChooseLevel's own product can leave the measured size a few floats away from the
        // threshold, hence the search below.
        float fDistance = threshold.m_fThreshold / (std::tan(0.385f) * CModel::BOX_SCALE);
        bool bFound = false;
        // The limit of 64 steps ends the search even if no nearby distance measures exactly the
        // threshold.
        for (int i = 0; i < 64 && !bFound; ++i)
        {
            input.m_fDistance = fDistance;
            const int32_t iLevel = CModel::ChooseLevel(input, iLocked, fSize);
            // Exact float equality is intended here, as a size merely close to the threshold would
            // not test the boundary.
            if (fSize == threshold.m_fThreshold)
            {
                bFound = true;
                EXPECT_EQ(iLevel, threshold.m_iLevel) << "a level is for sizes below its threshold";
            }
            // Size grows with distance, so a size that is too small moves one float up and one
            // that is too large moves one float down.
            fDistance = std::nextafter(fDistance, fSize < threshold.m_fThreshold ? 1e9f : 0.0f);
        }
        // Without this check the test would pass without having compared a level at all.
        EXPECT_TRUE(bFound) << threshold.m_fThreshold;
    }
}

TEST(PlaneShapeModelRules, APropellersShownRateFoldsItsSpeedAndItsTargetFollowsTheEngine)
{
    EXPECT_NEAR(CModel::PropellerAngleStep(64.5f, 1.0f), 0.0f, 1e-4f) << "one fold: no rotation";
    // Rates fold by 64.5 into a range centred on zero: 40 - 64.5 = -24.5, so the propeller appears
    // to turn backwards.
    EXPECT_NEAR(CModel::PropellerAngleStep(40.0f, 1.0f), -24.5f, 1e-4f) << "backwards";
    // 32.25 is half of 64.5, the point where the direction could go either way; it must stay
    // positive, giving 32.25 * 0.5 = 16.125.
    EXPECT_NEAR(CModel::PropellerAngleStep(32.25f, 0.5f), 16.125f, 1e-4f) << "the upper end stays";
    EXPECT_NEAR(CModel::PropellerAngleStep(20.0f, 0.1f), 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(CModel::PropellerTarget(0.0f, 40.0f, 150.0f), 0.0f);
    EXPECT_FLOAT_EQ(CModel::PropellerTarget(40.0f, 40.0f, 150.0f), 81.0f);
    // Below the second argument the target is proportional: 20 / 40 * 81 = 40.5.
    EXPECT_FLOAT_EQ(CModel::PropellerTarget(20.0f, 40.0f, 150.0f), 40.5f);
    EXPECT_FLOAT_EQ(CModel::PropellerTarget(150.0f, 40.0f, 150.0f), 200.0f);
    EXPECT_FLOAT_EQ(CModel::PropellerBlur(100.0f), 0.5f);
    // In proportion to the 0.5 at 100 this would be 2, so the blur is capped at 1.
    EXPECT_FLOAT_EQ(CModel::PropellerBlur(400.0f), 1.0f);
}

namespace
{
using CVisualRecordTest = PlaneTest::CPlaneRecordFixture;
} // namespace

// Indices that name nothing are reported as the plane is made; the part per visual part arrays
// follow the visual parts (more than the physical parts here), and a part that names no other
// part as its parent hangs on none.
TEST_F(CVisualRecordTest, BadVisualPartIndicesAreReportedAndTheArraysFollowTheVisualParts)
{
    // The record must be changed before MakePlane, because the indices are checked and the arrays
    // sized as the plane is made.
    SHighLODConfig& lod = m_pRecord->m_VisualModel.m_aHighLODs[0];
    lod = SHighLODConfig();
    lod.m_bPresent = true;
    // Each pair is a physical parent and a visual parent, where -1 means none. With eight parts
    // the valid visual indices are 0 to 7, so part 2 names one past the end, part 3 names a bad
    // physical part and part 4 names itself. Part 1 is a valid child of part 0.
    const int aiParents[][2] = {{0, -1}, {0, 0}, {0, 8}, {9, 0}, {0, 4}, {0, 0}, {0, 0}, {0, 0}};
    for (const auto& parents : aiParents)
    {
        SVisualPartsInfo part;
        part.m_iParentPhysicalPartIdx = parents[0];
        part.m_iParentVisualPartIdx = parents[1];
        lod.m_VisualParts.PushBack(part);
    }
    SPropeller propeller;
    propeller.m_iVisualPartIdx = 12;
    lod.m_PropellersInfo.m_Propellers.PushBack(propeller);
    // The capture has to exist before the plane is made, or the reports would be missed.
    CReportCapture reports;
    PlaneTest::CTestPlane& plane = MakePlane(0);
    EXPECT_TRUE(reports.Contains("level 0 visual part 2 names parent 8, no other part; it hangs on none"));
    EXPECT_TRUE(reports.Contains("level 0 visual part 4 names parent 4, no other part; it hangs on none"));
    // The text stops before the physical part count, so the check does not depend on how many the
    // record has.
    EXPECT_TRUE(reports.Contains("level 0 visual part 3 names physical part 9 of"));
    EXPECT_TRUE(reports.Contains("level 0 propeller 0 names visual part 12 of 8"));
    // A valid parent must not be reported.
    EXPECT_FALSE(reports.Contains("visual part 1 names"));
    const CPlaneShapeModel_XPW* pModel = plane.GetShapeModelImpl();
    EXPECT_EQ(pModel->GetVisualPartCount(), 8);
    EXPECT_FALSE(pModel->HasPartFallen(7));
    EXPECT_FALSE(pModel->HasPartFallen(8)) << "out of range reads as not fallen";
    const CPlaneShapeModel_HighLOD_Divided_XPW* pDivided =
        pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->GetDividedModel();
    // An ASSERT rather than an EXPECT, as the lines below dereference the pointer.
    ASSERT_NE(pDivided, nullptr);
    EXPECT_EQ(pDivided->GetPart(2)->GetParent(), nullptr);
    EXPECT_EQ(pDivided->GetPart(4)->GetParent(), nullptr);
    EXPECT_EQ(pDivided->GetPart(1)->GetParent(), pDivided->GetPart(0));
}

// Surfaces are found by their exact name, the first of equal names winning.
TEST(MeshSurfaceLookupTest, FindsTheFirstSurfaceOfExactlyThatName)
{
    VisModelData_t data;
    // Indices 1 and 3 share a name, while index 2 differs from them in case alone.
    for (const char* szName : {"body", "noseart", "NoseArt", "noseart"})
    {
        VisModelSurface_t surface;
        surface.m_sName = szName;
        data.m_Surfaces.push_back(surface);
    }
    VSmartPtr<VDynamicMesh> spMesh = new VDynamicMesh("lookup", data);
    EXPECT_EQ(FindSurfaceByName(spMesh, "noseart"), spMesh->GetSurface(1));
    EXPECT_EQ(FindSurfaceByName(spMesh, "NoseArt"), spMesh->GetSurface(2));
    // The beginning of a name is not a match.
    EXPECT_EQ(FindSurfaceByName(spMesh, "nose"), nullptr);
    // A null name or a null mesh finds nothing and must not crash.
    EXPECT_EQ(FindSurfaceByName(spMesh, nullptr), nullptr);
    EXPECT_EQ(FindSurfaceByName(nullptr, "body"), nullptr);
}
