// The static world in the physics scene: the terrain's sectors (heights and rays), the static
// meshes with physics, the planar waters as boxes whose top is the surface, and what happens
// with no terrain or more than one.
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
// A slope rising 0.1 per unit of x.
float StaticCollisionSlope(float fX, float, void*) { return 0.1f * fX; }

class CStaticCollisionTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pManager = std::make_unique<CVNPhysXManager>(); }
    // The collision objects go before the manager and before the sectors, because the terrain
    // object holds locks on its sectors until it is destroyed.
    void TearDown() override
    {
        m_pTerrain.reset();
        m_pWater.reset();
        m_pMeshes.reset();
        m_pManager.reset();
        VTerrainManager::RemoveAllSectors();
        VisMirrorManager_cl::RemoveAllMirrors();
    }
    // Makes a square grid that starts at (-1000, -1000): two sectors a side reach to 1000, one
    // reaches to 0. The origin's z is added to the slope, so the height at x is 5 + 0.1x, whatever
    // y is.
    void MakeTerrain(int iSectors = 2)
    {
        VTerrainConfig config;
        config.m_afOrigin[0] = -1000.0f;
        config.m_afOrigin[1] = -1000.0f;
        config.m_afOrigin[2] = 5.0f;
        config.m_fSectorSize = 1000.0f;
        config.m_iSectorsX = iSectors;
        config.m_iSectorsY = iSectors;
        config.m_iSamplesPerSector = 11;
        VTerrainManager::CreateTerrain(config, &StaticCollisionSlope, nullptr);
    }
    std::unique_ptr<CVNPhysXManager> m_pManager;
    std::unique_ptr<CPhysXTerrainCollisionalObject> m_pTerrain;
    std::unique_ptr<CPhysXWaterCollisionalObject> m_pWater;
    std::unique_ptr<CPhysXStaticMeshCollisionalObject> m_pMeshes;
};
} // namespace

TEST_F(CStaticCollisionTest, TheTerrainAnswersHeightsInsideItsGridOnly)
{
    MakeTerrain();
    m_pTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
    // One actor for each sector: 2 x 2.
    EXPECT_EQ(m_pTerrain->GetActorCount(), 4);
    struct SCase
    {
        float m_fX, m_fY;
        bool m_bInside;
        float m_fHeight;
    };
    // The grid includes its lower edge and excludes its upper one: x = -1000 has a height, x =
    // 1000 has none. At x = 250 the height is 5 + 25 = 30.
    for (const SCase& c : {SCase{-1000, -1000, true, 5 - 100}, SCase{250, 30, true, 5 + 25}, SCase{999, 999, true, 5 + 99.9f},
                           SCase{1000, 0, false, 0}, SCase{-1000.5f, 0, false, 0}, SCase{0, 5000, false, 0}})
    {
        float fHeight = 0;
        EXPECT_EQ(GetTerrainHeight(c.m_fX, c.m_fY, fHeight), c.m_bInside) << c.m_fX << " " << c.m_fY;
        if (c.m_bInside)
            EXPECT_NEAR(fHeight, c.m_fHeight, 1e-2f) << c.m_fX << " " << c.m_fY;
        else
            EXPECT_EQ(fHeight, std::numeric_limits<float>::min());
    }
}

TEST_F(CStaticCollisionTest, TheTerrainKeepsItsSectorsLockedWhileItLives)
{
    MakeTerrain();
    m_pTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
    // The sector belongs to the terrain manager, not to the collision object, so this pointer is
    // still valid after the reset below and can show that the lock, the reference and the back
    // pointer are gone.
    const VTerrainSector* pSector = VTerrainManager::GetTerrain(0)->GetSector(1, 0);
    EXPECT_EQ(pSector->GetLockCount(), 1);
    EXPECT_TRUE(pSector->IsLoaded());
    // The actor leads back to the collision object that made it, which is how a hit on a sector is
    // traced to its owner.
    EXPECT_EQ(CVNPhysXManager::GetCollisionalObjectOfShape(const_cast<VTerrainSector*>(pSector)->GetPhysXActor()),
              m_pTerrain.get());
    m_pTerrain.reset();
    EXPECT_EQ(pSector->GetLockCount(), 0);
    EXPECT_EQ(pSector->GetRefCount(), 0);
    EXPECT_EQ(pSector->m_pCollisionObject, nullptr);
}

TEST_F(CStaticCollisionTest, RaysFindTheTerrainWhereItsHeightsPutIt)
{
    MakeTerrain();
    m_pTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
    // The group is given as a bit, 0x2, and the closest-hit query at the end takes a mask with
    // that same bit, 1u << 1.
    m_pTerrain->SetGroup(0x2);
    OrvexVector3f vNormal, vImpact;
    float fDistance = 0;
    // At x = 300 the ground is at 5 + 30 = 35, so a ray from z = 500 straight down travels 465.
    ASSERT_TRUE(RaycastTerrain(OrvexVector3f(300, 400, 500), OrvexVector3f(0, 0, -1), 1000, vNormal, vImpact, fDistance));
    EXPECT_NEAR(vImpact.z, 35.0f, 0.05f);
    EXPECT_NEAR(fDistance, 465.0f, 0.05f);
    EXPECT_LT(vNormal.x, 0.0f) << "the slope faces down the x axis";
    // The same start pointing up has no ground ahead of it.
    EXPECT_FALSE(RaycastTerrain(OrvexVector3f(300, 400, 500), OrvexVector3f(0, 0, 1), 1000, vNormal, vImpact, fDistance));
    EXPECT_TRUE(PhysXRaycastClosest(OrvexVector3f(300, 400, 500), OrvexVector3f(0, 0, -1), true, 1u << 1, 1000, vNormal,
                                    vImpact, fDistance));
}

TEST_F(CStaticCollisionTest, TwoTerrainsMakeNoActorsButHeightsComeFromTheFirst)
{
    // Both terrains have one sector over the same square, -1000 to 0. With two terrains no actors
    // are made, yet the height lookup still answers: 5 - 50 = -45 at x = -500.
    MakeTerrain(1);
    MakeTerrain(1);
    m_pTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
    EXPECT_EQ(m_pTerrain->GetActorCount(), 0);
    float fHeight = 0;
    EXPECT_TRUE(GetTerrainHeight(-500, -500, fHeight));
    EXPECT_NEAR(fHeight, -45.0f, 1e-3f);
}

TEST_F(CStaticCollisionTest, TheWaterBoxTopIsTheSurface)
{
    const float afPosition[3] = {100.0f, 0.0f, 2.0f};
    // The water is centred on its position: 400 wide around x = 100 covers -100 to 300, so the ray
    // at x = 301 further down misses.
    VisMirrorManager_cl::CreatePlanarWater(afPosition, 400.0f, 200.0f);
    m_pWater = std::make_unique<CPhysXWaterCollisionalObject>();
    m_pWater->SetGroup(0x4);
    ASSERT_EQ(m_pWater->GetActorCount(), 1);
    // The bit 0x4 becomes the shape's group number 2, since 1 << 2 is 4.
    EXPECT_EQ(m_pWater->GetActor(0)->getShapes()[0]->getGroup(), 2);
    OrvexVector3f vNormal, vImpact;
    float fDistance = 0;
    // From z = 53 to the surface at z = 2 is 51 units: a ray of 50 falls short and one of 52
    // arrives.
    EXPECT_FALSE(RaycastWater(OrvexVector3f(100, 0, 53), OrvexVector3f(0, 0, -1), 50, vNormal, vImpact, fDistance))
        << "ends 1 above the surface";
    ASSERT_TRUE(RaycastWater(OrvexVector3f(100, 0, 53), OrvexVector3f(0, 0, -1), 52, vNormal, vImpact, fDistance));
    EXPECT_NEAR(vImpact.z, 2.0f, 1e-3f);
    EXPECT_NEAR(vNormal.z, 1.0f, 1e-3f);
    EXPECT_FALSE(RaycastWater(OrvexVector3f(301, 0, 53), OrvexVector3f(0, 0, -1), 100, vNormal, vImpact, fDistance))
        << "beyond its side";
    // The first box spans z 1 to 3 and so cuts the surface at 2; the second starts at 3 and lies
    // wholly above it.
    EXPECT_TRUE(m_pWater->TestShapesB(OrvexVector3f(90, -5, 1), OrvexVector3f(110, 5, 3)));
    EXPECT_FALSE(m_pWater->TestShapesB(OrvexVector3f(90, -5, 3), OrvexVector3f(110, 5, 4)));
}

TEST_F(CStaticCollisionTest, OnlyStaticMeshesWithPhysicsArePartOfTheStaticMeshObject)
{
    vPhysXModule* pModule = vPhysXModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    // The translation stands in the fourth element of the first row and moves the mesh by 10 along
    // x. The triangle (0,0), (2,0), (0,2) then covers the point (10.5, 0.5) that the rays below
    // aim at.
    const float afIdentity[16] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_NE(pModule->AddStaticMeshPhysics({0, 0, 0, 2, 0, 0, 0, 2, 0}, {0, 1, 2}, afIdentity), nullptr);
    // There is one point here, so indices 1 and 2 name nothing. The mesh is refused, which is why
    // the actor count below is 1.
    EXPECT_EQ(pModule->AddStaticMeshPhysics({0, 0, 0}, {0, 1, 2}, afIdentity), nullptr) << "a triangle past its points";
    m_pMeshes = std::make_unique<CPhysXStaticMeshCollisionalObject>();
    m_pMeshes->SetGroup(0x8);
    EXPECT_EQ(m_pMeshes->GetActorCount(), 1);
    OrvexVector3f vNormal, vImpact;
    float fDistance = 0;
    EXPECT_TRUE(m_pMeshes->Raycast(OrvexVector3f(10.5f, 0.5f, 10), OrvexVector3f(0, 0, -1), 20, vNormal, vImpact, fDistance));
    EXPECT_NEAR(fDistance, 10.0f, 1e-3f);
    EXPECT_TRUE(PhysXRaycastClosest(OrvexVector3f(10.5f, 0.5f, 10), OrvexVector3f(0, 0, -1), true, 8, 20, vNormal, vImpact,
                                    fDistance));
    // The module is a shared instance, so its meshes would otherwise still be there for later
    // tests.
    pModule->RemoveAllStaticMeshPhysics();
}

TEST_F(CStaticCollisionTest, WithoutTerrainNoHeightIsKnown)
{
    m_pTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
    // Building the object with no terrain is allowed and gives no actors.
    EXPECT_EQ(m_pTerrain->GetActorCount(), 0);
    float fHeight = 0;
    EXPECT_FALSE(GetTerrainHeight(0, 0, fHeight));
    EXPECT_EQ(fHeight, std::numeric_limits<float>::min());
}
