// The crater manager on a small terrain of its own: two crater models in a data folder of the
// test's, a sloping ground 200 across as the terrain mesh, and views given by hand. Craters are
// laid with three rays, seen in a cone from behind the camera, re-tested every second view, kept
// to their room, and never made without models.
#include "Game/World/CraterManager.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
// The ground: z = 5 + 0.25 x over x and y from -100 to 100 (two triangles).
constexpr float GROUND_HALF = 100.0f;
float GroundHeight(float fX) { return 5.0f + 0.25f * fX; }

VisModelData_t SlopingGround()
{
    VisModelData_t ground;
    ground.m_bHasBoundingBox = true;
    ground.m_Surfaces = {{"Ground", "", ""}};
    for (int i = 0; i < 4; ++i)
    {
        VisModelVertex_t vertex;
        vertex.m_afPosition[0] = (i & 1) ? GROUND_HALF : -GROUND_HALF;
        vertex.m_afPosition[1] = (i & 2) ? GROUND_HALF : -GROUND_HALF;
        vertex.m_afPosition[2] = GroundHeight(vertex.m_afPosition[0]);
        ground.m_Vertices.push_back(vertex);
    }
    ground.m_Indices = {0, 1, 2, 2, 1, 3};
    VisModelSubmesh_t submesh;
    submesh.m_uIndexCount = 6;
    const float afMin[3] = {-GROUND_HALF, -GROUND_HALF, GroundHeight(-GROUND_HALF)};
    const float afMax[3] = {GROUND_HALF, GROUND_HALF, GroundHeight(GROUND_HALF)};
    for (int k = 0; k < 3; ++k)
    {
        submesh.m_afBoxMin[k] = ground.m_afBoxMin[k] = afMin[k];
        submesh.m_afBoxMax[k] = ground.m_afBoxMax[k] = afMax[k];
    }
    ground.m_Submeshes.push_back(submesh);
    return ground;
}

// From (-200, 0, 40) along +x, 90 degrees wide.
SCraterView LookingEast()
{
    SCraterView view;
    view.m_vPosition = OrvexVector3f(-200.0f, 0.0f, 40.0f);
    view.m_vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
    view.m_fHalfAngle = 0.7853982f;
    return view;
}

SCraterView LookingWest()
{
    SCraterView view = LookingEast();
    view.m_vDirection = OrvexVector3f(-1.0f, 0.0f, 0.0f);
    return view;
}

class CCraterManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Data.Write("VorennaProject/FX/Test/Crater01.MODEL", VisModelFile::Write(SampleModels::Crater("", 6.0f, 1.5f)));
        m_Data.Write("VorennaProject/FX/Test/Crater02.MODEL", VisModelFile::Write(SampleModels::Crater("", 9.0f, 2.5f)));
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        m_spGround = new VisStaticMesh_cl("Ground.model", SlopingGround());
        m_spTerrain = m_spGround->CreateInstance(VisMatrix4x4_cl());
        MsvcSrand(7);
    }
    void TearDown() override { Vision::File.RemoveDataDirectory(m_Data.String().c_str()); }

    std::unique_ptr<CCraterManager> Make(int iModels = 2)
    {
        return std::make_unique<CCraterManager>("Test\\Crater", iModels, m_spTerrain.GetPtr());
    }

    TestSupport::CTemporaryFolder m_Data{"craters"};
    VSmartPtr<VisStaticMesh_cl> m_spGround;
    VSmartPtr<VisStaticMeshInstance_cl> m_spTerrain;
};
} // namespace

// Three rays round the position lay the crater: at the centre of their hits, its up axis the
// ground's normal turned to the sky; a ray that misses the ground (past its edge, or the ground
// more than 10 below or above) lays none.
TEST_F(CCraterManagerTest, ThreeRaysLayTheCraterOnTheSlopeOrNotAtAll)
{
    std::unique_ptr<CCraterManager> pCraters = Make();
    ASSERT_TRUE(pCraters->HasTerrain());
    ASSERT_EQ(pCraters->GetModelCount(), 2);
    struct SCase
    {
        OrvexVector3f m_vPosition;
        bool m_bPlaced;
    } const CASES[] = {
        {{0.0f, 0.0f, 5.0f}, true},
        {{40.0f, -30.0f, 20.0f}, true},   // 5 above the ground there
        {{-50.0f, 50.0f, -12.0f}, true},  // 4.5 below it
        {{0.0f, 0.0f, 16.0f}, false},     // 11 above: the rays stop short
        {{0.0f, 0.0f, -6.0f}, false},     // 11 below: the rays start under it
        {{0.0f, 89.0f, 5.0f}, false},     // the first ray (y + 12) is past the edge
        {{91.0f, 0.0f, 28.0f}, false},    // the second ray (x + 10.392) is past the edge
        {{-90.0f, -95.0f, -17.5f}, false}, // the last two rays (y - 6) are past it
    };
    // The slope's normal: (-0.25, 0, 1) normalised.
    const float fNormalLength = std::sqrt(1.0f + 0.0625f);
    for (const SCase& c : CASES)
    {
        OrvexMatrix4x4 mFrame;
        ASSERT_EQ(pCraters->ProjectOnTerrain(c.m_vPosition, mFrame), c.m_bPlaced)
            << c.m_vPosition.x << ", " << c.m_vPosition.y << ", " << c.m_vPosition.z;
        if (!c.m_bPlaced)
            continue;
        SCOPED_TRACE(c.m_vPosition.x);
        EXPECT_NEAR(mFrame(0, 3), c.m_vPosition.x, 1e-3f);
        EXPECT_NEAR(mFrame(1, 3), c.m_vPosition.y, 1e-3f);
        EXPECT_NEAR(mFrame(2, 3), GroundHeight(c.m_vPosition.x), 1e-3f);
        EXPECT_NEAR(mFrame(0, 2), -0.25f / fNormalLength, 1e-4f);
        EXPECT_NEAR(mFrame(1, 2), 0.0f, 1e-4f);
        EXPECT_NEAR(mFrame(2, 2), 1.0f / fNormalLength, 1e-4f) << "the bowl opens to the sky";
        // The axes are a right-handed orthonormal frame.
        const OrvexVector3f vX(mFrame(0, 0), mFrame(1, 0), mFrame(2, 0));
        const OrvexVector3f vY(mFrame(0, 1), mFrame(1, 1), mFrame(2, 1));
        const OrvexVector3f vZ(mFrame(0, 2), mFrame(1, 2), mFrame(2, 2));
        EXPECT_NEAR(vX.Length(), 1.0f, 1e-4f);
        EXPECT_NEAR(vY.Length(), 1.0f, 1e-4f);
        EXPECT_NEAR(vX.Dot(vZ), 0.0f, 1e-4f);
        EXPECT_NEAR(vY.Dot(vZ), 0.0f, 1e-4f);
        EXPECT_NEAR(vX.Cross(vY).Dot(vZ), 1.0f, 1e-4f);
    }
}

// The view is a cone from 30 behind the camera, as wide as the view's half-angle, to 1800 along
// each axis; nothing is seen before the first view is drawn.
TEST_F(CCraterManagerTest, ACraterIsSeenInTheConeFromBehindTheCameraWithinReach)
{
    std::unique_ptr<CCraterManager> pCraters = Make();
    EXPECT_FALSE(pCraters->IsVisible(OrvexVector3f(0.0f, 0.0f, 5.0f))) << "no view yet";
    SCraterView view;
    view.m_vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
    view.m_fHalfAngle = 0.7853982f; // 45 degrees
    pCraters->RenderView(view, nullptr);
    struct SCase
    {
        OrvexVector3f m_vPosition;
        bool m_bVisible;
    } const CASES[] = {
        {{100.0f, 0.0f, 0.0f}, true},
        {{1800.0f, 1700.0f, 0.0f}, true},   // on every axis within reach, inside the cone
        {{1801.0f, 0.0f, 0.0f}, false},     // beyond reach along x
        {{1000.0f, 0.0f, -1801.0f}, false}, // beyond reach along z
        {{100.0f, 129.0f, 0.0f}, true},     // just inside 45 degrees from (-30, 0, 0)
        {{100.0f, 131.0f, 0.0f}, false},    // just outside
        {{-20.0f, 0.0f, 0.0f}, true},       // behind the camera, ahead of the cone's apex
        {{-40.0f, 0.0f, 0.0f}, false},      // behind the apex
        {{-30.0f, 0.0f, 0.0f}, false},      // at the apex: no direction
        {{-29.5f, 0.0f, 0.0f}, true},       // just ahead of it
    };
    for (const SCase& c : CASES)
        EXPECT_EQ(pCraters->IsVisible(c.m_vPosition), c.m_bVisible)
            << c.m_vPosition.x << ", " << c.m_vPosition.y << ", " << c.m_vPosition.z;
}

// Each view re-tests every second crater of a model's list, the others the view after: a view
// turned away hides half the craters at once and the rest one view later.
TEST_F(CCraterManagerTest, EachCraterIsTestedAgainEverySecondView)
{
    std::unique_ptr<CCraterManager> pCraters = Make(1);
    pCraters->RenderView(LookingEast(), nullptr);
    for (int i = 0; i < 4; ++i)
    {
        const float fX = -60.0f + 30.0f * static_cast<float>(i);
        pCraters->AddCraterSeenFrom(OrvexVector3f(fX, 0.0f, GroundHeight(fX)), nullptr);
    }
    ASSERT_EQ(pCraters->GetCraterCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pCraters->IsCraterPlaced(i)) << "seen when made, so laid at once";

    const int aiDraws[] = {2, 0, 0};
    pCraters->RenderView(LookingEast(), nullptr);
    EXPECT_EQ(pCraters->GetTestsLastView(), 2);
    EXPECT_EQ(pCraters->GetDrawsLastView(), 4);
    EXPECT_EQ(pCraters->GetCratersDrawn(), 4);
    for (int iView = 0; iView < 3; ++iView)
    {
        pCraters->RenderView(LookingWest(), nullptr);
        EXPECT_EQ(pCraters->GetTestsLastView(), 2) << "view " << iView;
        EXPECT_EQ(pCraters->GetDrawsLastView(), aiDraws[iView]) << "view " << iView;
    }
    EXPECT_EQ(pCraters->GetCratersDrawn(), 4);
    EXPECT_EQ(pCraters->GetCraterCount(), 4) << "hidden craters stay";
}

// A crater is not made near the camera, nor where it is seen but cannot be laid; one made out of
// sight is laid when a view first sees it, and dropped then when it cannot be.
TEST_F(CCraterManagerTest, ACraterThatCannotBeLaidIsDroppedWhenSeen)
{
    std::unique_ptr<CCraterManager> pCraters = Make(1);
    // Out of sight (no view yet): kept, not laid, whatever the ground.
    pCraters->AddCraterSeenFrom(OrvexVector3f(0.0f, 0.0f, 50.0f), nullptr); // far above the ground
    pCraters->AddCraterSeenFrom(OrvexVector3f(30.0f, 0.0f, 12.5f), nullptr);
    ASSERT_EQ(pCraters->GetCraterCount(), 2);
    EXPECT_FALSE(pCraters->IsCraterPlaced(0));

    const OrvexVector3f vCamera(0.0f, 0.0f, 40.0f);
    pCraters->AddCraterSeenFrom(OrvexVector3f(0.0f, 49.0f, 40.0f), &vCamera);
    EXPECT_EQ(pCraters->GetCraterCount(), 2) << "within 50 of the camera";
    EXPECT_EQ(pCraters->GetCratersMade(), 2);
    pCraters->AddCraterSeenFrom(OrvexVector3f(0.0f, 50.0f, 40.0f), &vCamera);
    EXPECT_EQ(pCraters->GetCraterCount(), 3) << "50 from the camera is not closer than 50";
    EXPECT_EQ(pCraters->GetCratersMade(), 3);

    // The first view tests the second crater only, the next the first, which cannot be laid.
    // The third, made out of sight 50 up in the air, is tested with the first.
    pCraters->RenderView(LookingEast(), nullptr);
    ASSERT_EQ(pCraters->GetCraterCount(), 3);
    EXPECT_EQ(pCraters->GetDrawsLastView(), 1);
    pCraters->RenderView(LookingEast(), nullptr);
    ASSERT_EQ(pCraters->GetCraterCount(), 1);
    EXPECT_FLOAT_EQ(pCraters->GetCrater(0)->x, 30.0f);
    EXPECT_TRUE(pCraters->IsCraterPlaced(0));

    // Seen at once but off the ground: not made.
    pCraters->AddCraterSeenFrom(OrvexVector3f(95.0f, 0.0f, 28.75f), &vCamera);
    EXPECT_EQ(pCraters->GetCraterCount(), 1);
    EXPECT_EQ(pCraters->GetCratersMade(), 3);
    // Seen at once 51 from the camera and on the ground: made and laid.
    const OrvexVector3f vNear(0.0f, 0.0f, GroundHeight(51.0f));
    pCraters->AddCraterSeenFrom(OrvexVector3f(51.0f, 0.0f, GroundHeight(51.0f)), &vNear);
    ASSERT_EQ(pCraters->GetCraterCount(), 2);
    EXPECT_TRUE(pCraters->IsCraterPlaced(1));
    EXPECT_EQ(pCraters->GetCratersMade(), 4);
}

// A crater's model is drawn from the game's generator, one draw a crater, so that a seeded
// mission lays the same craters.
TEST_F(CCraterManagerTest, ACratersModelIsOneDrawOfTheGamesGenerator)
{
    std::unique_ptr<CCraterManager> pCraters = Make();
    MsvcSrand(11);
    MsvcRand();
    const int iSecond = MsvcRand();
    MsvcSrand(11);
    pCraters->AddCraterSeenFrom(OrvexVector3f(0.0f, 0.0f, 50.0f), nullptr);
    ASSERT_EQ(pCraters->GetCraterCount(), 1);
    EXPECT_EQ(MsvcRand(), iSecond);
}

// Without models no crater is made and nothing is drawn; without a current scene AddCrater makes
// none either.
TEST_F(CCraterManagerTest, NoCraterIsMadeWithoutModelsOrWithoutAScene)
{
    for (const char* szFolder : {"Missing\\Crater", "Test\\Crater"})
    {
        SCOPED_TRACE(szFolder);
        const int iModels = std::string(szFolder) == "Test\\Crater" ? 0 : 2;
        CCraterManager craters(szFolder, iModels, m_spTerrain.GetPtr());
        EXPECT_EQ(craters.GetModelCount(), 0);
        craters.RenderView(LookingEast(), nullptr);
        craters.AddCraterSeenFrom(OrvexVector3f(0.0f, 0.0f, 5.0f), nullptr);
        craters.RenderView(LookingEast(), nullptr);
        EXPECT_EQ(craters.GetCraterCount(), 0);
        EXPECT_EQ(craters.GetCratersMade(), 0);
        EXPECT_EQ(craters.GetCratersDrawn(), 0);
    }
    std::unique_ptr<CCraterManager> pCraters = Make();
    pCraters->AddCrater(OrvexVector3f(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(pCraters->GetCraterCount(), 0) << "no current scene";

    // Without a terrain mesh (none given, none under the key) craters seen cannot be laid.
    CCraterManager bare("Test\\Crater", 2, nullptr);
    EXPECT_FALSE(bare.HasTerrain());
    OrvexMatrix4x4 mFrame;
    EXPECT_FALSE(bare.ProjectOnTerrain(OrvexVector3f(0.0f, 0.0f, 5.0f), mFrame));

    // None given, the mesh under the key "Terrain00" is the terrain.
    m_spTerrain->SetObjectKey(CCraterManager::TERRAIN_KEY);
    CCraterManager keyed("Test\\Crater", 2, nullptr);
    m_spTerrain->SetObjectKey("");
    EXPECT_TRUE(keyed.HasTerrain());
    EXPECT_TRUE(keyed.ProjectOnTerrain(OrvexVector3f(0.0f, 0.0f, 5.0f), mFrame));
}

// The manager keeps its newest craters: past its room the oldest gives way.
TEST_F(CCraterManagerTest, PastItsRoomTheOldestCraterGivesWayToTheNewest)
{
    std::unique_ptr<CCraterManager> pCraters = Make();
    CCraterManager& craters = *pCraters;
    EXPECT_EQ(craters.GetCrater(0), nullptr);
    for (int i = 0; i < CCraterManager::MAX_CRATERS + 3; ++i)
        craters.AddCraterSeenFrom(OrvexVector3f(static_cast<float>(i), 0.0f, 0.0f), nullptr);
    ASSERT_EQ(craters.GetCraterCount(), CCraterManager::MAX_CRATERS);
    EXPECT_EQ(craters.GetCratersMade(), CCraterManager::MAX_CRATERS + 3);
    EXPECT_FLOAT_EQ(craters.GetCrater(0)->x, 3.0f) << "the three oldest gave way";
    EXPECT_FLOAT_EQ(craters.GetCrater(CCraterManager::MAX_CRATERS - 1)->x, CCraterManager::MAX_CRATERS + 2.0f);
    EXPECT_EQ(craters.GetCrater(CCraterManager::MAX_CRATERS), nullptr);
    EXPECT_EQ(craters.GetCrater(-1), nullptr);
}

// The oldest crater gives way even where a dropped crater's place was taken by the last of its
// list, which leaves the list out of the order made.
TEST_F(CCraterManagerTest, TheOldestGivesWayWhereverItStandsInItsList)
{
    std::unique_ptr<CCraterManager> pCraters = Make(1);
    // Out of sight: one that cannot be laid (50 up in the air), then 63 on the ground.
    pCraters->AddCraterSeenFrom(OrvexVector3f(0.0f, 0.0f, 50.0f), nullptr);
    const auto GroundX = [](int i) { return -80.0f + 2.5f * static_cast<float>(i); };
    for (int i = 0; i < CCraterManager::MAX_CRATERS - 1; ++i)
        pCraters->AddCraterSeenFrom(OrvexVector3f(GroundX(i), 0.0f, GroundHeight(GroundX(i))), nullptr);
    ASSERT_EQ(pCraters->GetCraterCount(), CCraterManager::MAX_CRATERS);
    // Two views: the second tests the first crater and drops it; the newest takes its place.
    pCraters->RenderView(LookingEast(), nullptr);
    pCraters->RenderView(LookingEast(), nullptr);
    ASSERT_EQ(pCraters->GetCraterCount(), CCraterManager::MAX_CRATERS - 1);
    for (const float fY : {30.0f, 40.0f})
        pCraters->AddCraterSeenFrom(OrvexVector3f(0.0f, fY, GroundHeight(0.0f)), nullptr);
    ASSERT_EQ(pCraters->GetCraterCount(), CCraterManager::MAX_CRATERS);
    EXPECT_FLOAT_EQ(pCraters->GetCrater(0)->x, GroundX(1)) << "the first on the ground gave way";
    EXPECT_FLOAT_EQ(pCraters->GetCrater(CCraterManager::MAX_CRATERS - 3)->x, GroundX(CCraterManager::MAX_CRATERS - 2))
        << "the one moved in its list stays";
    EXPECT_FLOAT_EQ(pCraters->GetCrater(CCraterManager::MAX_CRATERS - 1)->y, 40.0f);
}
