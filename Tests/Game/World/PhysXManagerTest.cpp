// The mission's physics manager over the physics scene: the collision group table as the scene
// holds it, contact events delivered once per step after the first steps, one-sided masks,
// objects switched off or deleted between the step and the update, deferred changes, the
// category word's group, ray casts, and the interactive bodies.
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Records what each collision event brought.
class CPhysXEventLog
{
public:
    void OnCollision(ICollisionallObject3dInterface::SCollisionInfo* pInfo)
    {
        std::vector<CCollisionalObject3d*> others;
        for (int i = 0; i < pInfo->m_CollisionalObjectSet.GetCount(); ++i)
            others.push_back(pInfo->m_CollisionalObjectSet.Get(i));
        m_Events.push_back({pInfo->m_pObject, others});
    }
    struct SEvent
    {
        CCollisionalObject3d* m_pObject;
        std::vector<CCollisionalObject3d*> m_Others;
    };
    std::vector<SEvent> m_Events;
    int CountFor(const CCollisionalObject3d* pObject) const
    {
        return static_cast<int>(std::count_if(m_Events.begin(), m_Events.end(),
                                               [pObject](const SEvent& e) { return e.m_pObject == pObject; }));
    }
};

// Groups each group collides with (the game's table; 17 and above 22 collide with everything).
const std::vector<std::vector<int>> PHYSX_TEST_GROUPS = {
    {},
    {6, 11, 12, 13, 14, 16},
    {6, 11, 13, 14, 16},
    {6, 11, 12, 13, 14, 16},
    {6, 11, 12, 13, 14, 15, 16},
    {11, 18},
    {1, 2, 3, 4, 6, 7, 8, 13, 16, 18, 20, 21, 22},
    {6, 11, 13, 14, 16, 18},
    {6, 11, 12, 13, 14, 16},
    {11, 16, 18},
    {18, 19},
    {1, 2, 3, 4, 5, 7, 8, 9},
    {1, 3, 4, 8, 12},
    {1, 2, 3, 4, 6, 7, 8, 20},
    {1, 2, 3, 4, 7, 8, 20},
    {4},
    {1, 2, 3, 4, 6, 7, 8, 9, 20},
    {},
    {5, 6, 7, 9, 10, 20},
    {10},
    {6, 13, 14, 16, 18},
    {6},
    {6},
};

bool PhysXTestExpectedCollide(int i, int j)
{
    if (i == 17 || j == 17 || i > 22 || j > 22)
        return true;
    const std::vector<int>& row = PHYSX_TEST_GROUPS[static_cast<size_t>(i)];
    return std::find(row.begin(), row.end(), j) != row.end();
}

class CPhysXManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pManager = std::make_unique<CVNPhysXManager>();
        m_pScene = m_pManager->GetScene();
    }
    void TearDown() override
    {
        m_Objects.clear();
        m_pManager.reset();
    }
    // The object joins a collisional set of its own, placed at vPlace the first time: the set is
    // the owner it follows while the program moves it.
    void Attach(CPhysXCollisionalObject* pObject, const OrvexVector3f& vPlace = OrvexVector3f())
    {
        std::unique_ptr<CCollisional>& pOwner = m_Owners[pObject];
        if (!pOwner)
        {
            pOwner = std::make_unique<CCollisional>(1, 0);
            pOwner->SetTransform(vPlace, OrvexMatrix3x3());
        }
        pOwner->AddObject(pObject);
    }
    CCollisional& Owner(CPhysXCollisionalObject* pObject) { return *m_Owners.at(pObject); }
    // A simulated box falling from that height, category and mask as given, collision on.
    CPhysXInteractiveCollisionalObject* Body(float z, int iCategory, int iMask, bool bSimulated = true)
    {
        auto pBody = std::make_unique<CPhysXInteractiveCollisionalObject>(
            OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(0.5f, 0.5f, 0.5f), OrvexVector3f(), false);
        pBody->SetGroup(iCategory);
        pBody->SetMask(iMask);
        Attach(pBody.get(), OrvexVector3f(0, 0, z));
        if (bSimulated)
            pBody->StartPhysicSimulation(SPhysicSimulationParams());
        pBody->GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
        m_Objects.push_back(std::move(pBody));
        return static_cast<CPhysXInteractiveCollisionalObject*>(m_Objects.back().get());
    }
    // A frozen ground box from z -2 to 0.
    CPhysXInteractiveCollisionalObject* Ground(int iCategory, int iMask)
    {
        auto pGround = std::make_unique<CPhysXBox>(OrvexVector3f(-10, -10, -2), OrvexVector3f(10, 10, 0),
                                                   OrvexVector3f(0, 0, 0), true);
        pGround->SetGroup(iCategory);
        pGround->SetMask(iMask);
        Attach(pGround.get());
        pGround->GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
        m_Objects.push_back(std::move(pGround));
        return static_cast<CPhysXInteractiveCollisionalObject*>(m_Objects.back().get());
    }
    void Frame()
    {
        m_pScene->simulate(1.0f / 60.0f);
        m_pManager->Update(1.0f / 60.0f);
    }
    std::unique_ptr<CVNPhysXManager> m_pManager;
    NxScene* m_pScene = nullptr;
    std::map<CPhysXCollisionalObject*, std::unique_ptr<CCollisional>> m_Owners;
    CPhysXEventLog m_Log;
    std::vector<std::unique_ptr<CPhysXCollisionalObject>> m_Objects;
};
} // namespace

TEST_F(CPhysXManagerTest, TheSceneHoldsTheGameTableOfCollisionGroups)
{
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            EXPECT_EQ(m_pScene->getGroupCollisionFlag(static_cast<NxCollisionGroup>(i), static_cast<NxCollisionGroup>(j)),
                      PhysXTestExpectedCollide(i, j) || PhysXTestExpectedCollide(j, i))
                << i << " with " << j;
    for (int i = 0; i < 32; ++i)
        EXPECT_FALSE(m_pScene->getGroupCollisionFlag(0, static_cast<NxCollisionGroup>(i)) && i != 17 && i <= 22) << i;
}

TEST_F(CPhysXManagerTest, BulletLetsGroupSeventeenThroughAndStopsGroupZero)
{
    struct SCase
    {
        int m_iCategory;
        bool m_bStops;
    };
    // Category 0x20000 is group 17, category 0x1 group 0, 0x40 group 6 (planes on terrain).
    for (const SCase& c : {SCase{0x20000, true}, SCase{0x1, false}, SCase{0x40, true}})
    {
        CVNPhysXManager* pPrevious = m_pManager.release();
        delete pPrevious;
        m_Objects.clear();
        m_pManager = std::make_unique<CVNPhysXManager>();
        m_pScene = m_pManager->GetScene();
        Ground(0x2, 0);
        CPhysXInteractiveCollisionalObject* pBody = Body(1.0f, c.m_iCategory, 0);
        for (int i = 0; i < 90; ++i)
            Frame();
        EXPECT_EQ(pBody->GetPosition().z > -1.0f, c.m_bStops) << std::hex << c.m_iCategory;
    }
}

TEST_F(CPhysXManagerTest, TheFirstStepsBringNoEventThenEachStepOneEventPerObject)
{
    CPhysXInteractiveCollisionalObject* pGround = Ground(0x2, 0x40);
    CPhysXInteractiveCollisionalObject* pBody = Body(0.45f, 0x40, 0x2);
    Frame(); // starts both; the step before ran with the counter at 0
    Frame(); // counter 1: still ignored
    EXPECT_TRUE(m_Log.m_Events.empty());
    Frame();
    EXPECT_EQ(m_Log.CountFor(pBody), 1);
    EXPECT_EQ(m_Log.CountFor(pGround), 1);
    ASSERT_EQ(m_Log.m_Events.front().m_Others.size(), 1u) << "the pair is recorded once a step";
    Frame();
    EXPECT_EQ(m_Log.CountFor(pBody), 2);
}

TEST_F(CPhysXManagerTest, ABodyTouchingTwoObjectsInOneStepHearsOfBoth)
{
    auto pLeft = std::make_unique<CPhysXBox>(OrvexVector3f(-10, -10, -2), OrvexVector3f(0, 10, 0), OrvexVector3f(), true);
    auto pRight = std::make_unique<CPhysXBox>(OrvexVector3f(0, -10, -2), OrvexVector3f(10, 10, 0), OrvexVector3f(), true);
    for (CPhysXBox* pGround : {pLeft.get(), pRight.get()})
    {
        pGround->SetGroup(0x2);
        Attach(pGround);
    }
    CPhysXInteractiveCollisionalObject* pBody = Body(0.45f, 0x40, 0x2);
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_GT(m_Log.CountFor(pBody), 0);
    EXPECT_EQ(m_Log.m_Events.back().m_Others.size(), 2u);
    m_Objects.clear();
}

TEST_F(CPhysXManagerTest, AOneSidedMaskTellsOnlyTheListener)
{
    CPhysXInteractiveCollisionalObject* pGround = Ground(0x2, 0);
    CPhysXInteractiveCollisionalObject* pBody = Body(0.45f, 0x40, 0x2);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_GT(m_Log.CountFor(pBody), 0);
    EXPECT_EQ(m_Log.CountFor(pGround), 0);
    EXPECT_GT(m_pManager->GetContactReportCount(), 0);
}

TEST_F(CPhysXManagerTest, AnObjectSwitchedOffBeforeTheUpdateIsDroppedFromTheOthersSets)
{
    CPhysXInteractiveCollisionalObject* pGround = Ground(0x2, 0x40);
    CPhysXInteractiveCollisionalObject* pBody = Body(0.45f, 0x40, 0x2);
    for (int i = 0; i < 3; ++i)
        Frame();
    const size_t uBefore = m_Log.m_Events.size();
    ASSERT_GT(uBefore, 0u);
    m_pScene->simulate(1.0f / 60.0f);
    Owner(pBody).RemoveObject(pBody); // collision off, not yet synced
    m_pManager->Update(0);
    EXPECT_EQ(m_Log.m_Events.size(), uBefore) << "neither the body nor the ground hears of the contact";
    (void)pGround;
}

TEST_F(CPhysXManagerTest, ABodyDeletedBetweenTheStepAndTheUpdateIsNeverMetAgain)
{
    CPhysXInteractiveCollisionalObject* pGround = Ground(0x2, 0x40);
    CPhysXInteractiveCollisionalObject* pBody = Body(0.45f, 0x40, 0x2);
    for (int i = 0; i < 3; ++i)
        Frame();
    m_pScene->simulate(1.0f / 60.0f);
    pBody->SetMask(0x6); // queued while the step list is live
    m_pManager->AddToStepList(pBody);
    ASSERT_TRUE(pGround->m_CollisionInfo.m_CollisionalObjectSet.Contains(pBody)) << "the step recorded the contact";
    m_Objects.erase(std::find_if(m_Objects.begin(), m_Objects.end(),
                                 [pBody](const std::unique_ptr<CPhysXCollisionalObject>& p) { return p.get() == pBody; }));
    EXPECT_FALSE(pGround->m_CollisionInfo.m_CollisionalObjectSet.Contains(pBody)) << "it left the ground's set";
    m_Log.m_Events.clear();
    m_pManager->Update(0);
    for (const CPhysXEventLog::SEvent& event : m_Log.m_Events)
    {
        EXPECT_NE(event.m_pObject, static_cast<CCollisionalObject3d*>(pBody));
        for (CCollisionalObject3d* pOther : event.m_Others)
            EXPECT_NE(pOther, static_cast<CCollisionalObject3d*>(pBody));
    }
    EXPECT_EQ(m_Log.CountFor(pGround), 0) << "the ground's only contact is gone";
}

TEST_F(CPhysXManagerTest, AnObjectDeletedBeforeItsFirstUpdateIsNotStarted)
{
    {
        CPhysXInteractiveCollisionalObject box(OrvexVector3f(0, 0, 0), OrvexVector3f(1, 1, 1), OrvexVector3f(), false);
        box.SetGroup(0x40);
    }
    Frame(); // would start a deleted object
    SUCCEED();
}

TEST_F(CPhysXManagerTest, ChangesWhileTheSceneStepsWaitForTheUpdateAndAreQueuedOnce)
{
    CPhysXInteractiveCollisionalObject* pBody = Body(5.0f, 0x40, 0, false);
    Frame();
    // Detached, the body is where the program puts it.
    Owner(pBody).RemoveObject(pBody);
    Frame();
    // Two changes in one step: the object is queued once.
    m_pManager->AddToStepList(pBody);
    m_pManager->AddToStepList(pBody);
    EXPECT_EQ(pBody->m_iStepStamp, m_pManager->GetStepCounter());
    pBody->SetPosition(OrvexVector3f(3, 0, 5));
    EXPECT_NE(pBody->GetDirtyFlags() & CPhysXInteractiveCollisionalObject::DIRTY_POSITION, 0u);
    Frame();
    EXPECT_EQ(pBody->GetDirtyFlags(), 0u);
    EXPECT_FLOAT_EQ(pBody->GetActor(0)->getGlobalPosition().x, 3.0f);
}

TEST_F(CPhysXManagerTest, TheCategoryWordGivesTheShapesTheirGroup)
{
    struct SCase
    {
        uint32_t m_uCategory;
        uint16_t m_uGroup;
    };
    for (const SCase& c : {SCase{0, 0}, SCase{0x2, 1}, SCase{0x48, 3}, SCase{0x400000, 22}, SCase{0x800000, 23},
                           SCase{0x80000000u, 23}})
    {
        EXPECT_EQ(CPhysXCollisionalObject::GroupOfCategory(c.m_uCategory), c.m_uGroup) << std::hex << c.m_uCategory;
        CPhysXInteractiveCollisionalObject* pBody = Body(5.0f, static_cast<int>(c.m_uCategory), 0, false);
        EXPECT_EQ(pBody->GetActor(0)->getShapes()[0]->getGroup(), c.m_uGroup);
        EXPECT_EQ(pBody->GetActor(0)->getShapes()[0]->getGroupsMask().bits3, c.m_uCategory);
        EXPECT_EQ(pBody->IsCollisionActive(), c.m_uCategory != 0);
    }
}

TEST_F(CPhysXManagerTest, AnObjectMadeBeforeTheFirstUpdateIsStartedFrozenWithCollisionOff)
{
    CPhysXInteractiveCollisionalObject box(OrvexVector3f(0, 0, 0), OrvexVector3f(1, 1, 1), OrvexVector3f(0, 0, 10), false);
    Frame();
    NxActor* pActor = box.GetActor(0);
    ASSERT_NE(pActor, nullptr);
    EXPECT_TRUE(pActor->isFrozen());
    EXPECT_TRUE(pActor->readActorFlag(NX_AF_DISABLE_COLLISION));
    EXPECT_EQ(CVNPhysXManager::GetCollisionalObjectOfShape(pActor), &box);
    Frame();
    EXPECT_FLOAT_EQ(box.GetPosition().z, 10.0f);
}

TEST_F(CPhysXManagerTest, SetBoxCornersKeepsTheMinimumCornerInPlace)
{
    CPhysXInteractiveCollisionalObject* pBox = Body(0.0f, 0x10000, 0, false);
    Frame();
    pBox->SetBoxCorners(OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(3.5f, 0.5f, 0.5f));
    NxShape* pShape = pBox->GetActor(0)->getShapes()[0];
    EXPECT_FLOAT_EQ(pShape->getDimensions().x, 2.0f);
    EXPECT_FLOAT_EQ(pShape->getLocalPosition().x - pShape->getDimensions().x, -0.5f);
}

// New corners given while the scene steps (from a contact report) leave the body as it is
// until the update applies them.
TEST_F(CPhysXManagerTest, SetBoxCornersWhileTheSceneStepsWaitsForTheUpdate)
{
    Ground(0x2, 0x40);
    CPhysXInteractiveCollisionalObject* pBox = Body(0.45f, 0x40, 0x2, false);
    Frame();
    NxShape* pShape = pBox->GetActor(0)->getShapes()[0];
    // A report ahead of the manager's changes the box while the scene steps.
    struct SResizingReport : public NxUserContactReport
    {
        void onContactNotify(NxContactPair& pair, NxU32 uEvents) override
        {
            if (!m_bResized)
            {
                m_bResized = true;
                m_bWritable = PhysXIsSceneWritable();
                m_pBox->SetBoxCorners(OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(3.5f, 0.5f, 0.5f));
                m_fWidthThen = m_pShape->getDimensions().x;
                m_fCentreThen = m_pShape->getLocalPosition().x;
            }
            m_pNext->onContactNotify(pair, uEvents);
        }
        NxUserContactReport* m_pNext = nullptr;
        CPhysXInteractiveCollisionalObject* m_pBox = nullptr;
        NxShape* m_pShape = nullptr;
        bool m_bResized = false;
        bool m_bWritable = true;
        float m_fWidthThen = 0.0f;
        float m_fCentreThen = 0.0f;
    } report;
    report.m_pNext = m_pScene->getUserContactReport();
    report.m_pBox = pBox;
    report.m_pShape = pShape;
    m_pScene->setUserContactReport(&report);
    for (int i = 0; i < 5 && !report.m_bResized; ++i)
        m_pScene->simulate(1.0f / 60.0f);
    m_pScene->setUserContactReport(report.m_pNext);
    ASSERT_TRUE(report.m_bResized);
    EXPECT_FALSE(report.m_bWritable);
    EXPECT_FLOAT_EQ(report.m_fWidthThen, 0.5f) << "the stepping scene is not written";
    EXPECT_FLOAT_EQ(report.m_fCentreThen, 0.0f);
    EXPECT_NE(pBox->GetDirtyFlags() & CPhysXInteractiveCollisionalObject::DIRTY_BOX_SIZE, 0u);
    m_pManager->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(pShape->getDimensions().x, 2.0f);
    EXPECT_FLOAT_EQ(pShape->getLocalPosition().x - pShape->getDimensions().x, -0.5f);
    EXPECT_EQ(pBox->GetDirtyFlags(), 0u);
    // A body of another shape takes no corners.
    CPhysXInteractiveCollisionalObject sphere(1.0f, OrvexVector3f(0, 0, 20), false);
    Frame();
    sphere.SetBoxCorners(OrvexVector3f(-4, -4, -4), OrvexVector3f(4, 4, 4));
    EXPECT_EQ(sphere.GetDirtyFlags(), 0u);
    EXPECT_FLOAT_EQ(sphere.GetActor(0)->getShapes()[0]->getLocalPosition().x, 0.0f);
}

// An attached body that the program moves answers its owner's transform, whatever was last
// given to the body itself; a detached one its own; a simulated one where the physics put it.
TEST_F(CPhysXManagerTest, AnAttachedBodyIsWhereItsOwnerIs)
{
    CCollisional owner(5, 0);
    OrvexMatrix3x3 mTurned;
    mTurned.SetIdentity();
    mTurned(0, 0) = mTurned(1, 1) = 0.0f;
    mTurned(0, 1) = -1.0f;
    mTurned(1, 0) = 1.0f;
    CPhysXInteractiveCollisionalObject body(OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(0.5f, 0.5f, 0.5f),
                                           OrvexVector3f(0, 0, 30), false);
    body.SetGroup(0x40);
    Frame();
    ASSERT_GE(owner.AddObject(&body), 0);
    owner.SetTransform(OrvexVector3f(10, 20, 30), mTurned);
    body.SetPosition(OrvexVector3f(-7, -7, -7));
    body.SetOrientation(OrvexMatrix3x3());
    EXPECT_FLOAT_EQ(body.GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(body.GetPosition().y, 20.0f);
    EXPECT_FLOAT_EQ(body.GetRotationMatrix()(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(body.GetOrientation()(0, 1), -1.0f);
    Frame();
    EXPECT_FLOAT_EQ(body.GetActor(0)->getGlobalPosition().x, 10.0f) << "the body follows the owner";
    EXPECT_FLOAT_EQ(body.GetActor(0)->getGlobalOrientation().m[1][0], 1.0f) << "turned with it";
    owner.RemoveObject(&body);
    EXPECT_FLOAT_EQ(body.GetPosition().x, -7.0f) << "detached: its own";
    ASSERT_GE(owner.AddObject(&body), 0);
    body.StartPhysicSimulation(SPhysicSimulationParams());
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_LT(body.GetPosition().z, 30.0f) << "simulated: it falls";
    EXPECT_FLOAT_EQ(body.GetPosition().z, body.GetActor(0)->getGlobalPosition().z);
    owner.RemoveObject(&body);
}

// A body made with a place is held at that place in its owner's frame, turned with the owner.
TEST_F(CPhysXManagerTest, AnAttachedBodyKeepsItsPlaceInItsOwnersTurnedFrame)
{
    CCollisional owner(1, 0);
    // Forward +z, side +x, up +y: the place (3, 4, 5) lies at (4, 5, 3) from the owner.
    owner.SetTransform(OrvexVector3f(10, 20, 30), OrvexMatrix3x3::FromColumns(OrvexVector3f(0, 0, 1), OrvexVector3f(1, 0, 0),
                                                                            OrvexVector3f(0, 1, 0)));
    CPhysXInteractiveCollisionalObject body(OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(0.5f, 0.5f, 0.5f),
                                           OrvexVector3f(3, 4, 5), false);
    body.SetGroup(0x400);
    Frame();
    ASSERT_GE(owner.AddObject(&body), 0);
    Frame();
    ASSERT_NE(body.GetActor(0), nullptr);
    const NxVec3 p = body.GetActor(0)->getGlobalPosition();
    EXPECT_NEAR(p.x, 14.0f, 1e-4f);
    EXPECT_NEAR(p.y, 25.0f, 1e-4f);
    EXPECT_NEAR(p.z, 33.0f, 1e-4f);
    owner.RemoveObject(&body);
}

// The owner's new pose reaches the body as one write of its transform, and the body ends there;
// the pose the owner holds already writes nothing. A write is counted by the revision Bullet
// keeps of the body's transforms, against one write of the pose straight to the actor.
TEST_F(CPhysXManagerTest, AnOwnersNewPoseIsOneWriteOfTheBodyAndTheSamePoseNone)
{
    CCollisional owner(1, 0);
    CPhysXInteractiveCollisionalObject body(OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(0.5f, 0.5f, 0.5f),
                                           OrvexVector3f(), false);
    body.SetGroup(0x40);
    owner.SetTransform(OrvexVector3f(0, 0, 30), OrvexMatrix3x3());
    Frame();
    ASSERT_GE(owner.AddObject(&body), 0);
    Frame();
    NxActor* pActor = body.GetActor(0);
    ASSERT_NE(pActor, nullptr);
    const btRigidBody* pBullet = pActor->GetBulletBody();
    int iRevision = pBullet->getUpdateRevisionInternal();
    pActor->setGlobalPose(NxMat34(pActor->getGlobalOrientation(), pActor->getGlobalPosition()));
    const int iOneWrite = pBullet->getUpdateRevisionInternal() - iRevision;
    ASSERT_GT(iOneWrite, 0);

    OrvexMatrix3x3 mTurned;
    mTurned(0, 0) = mTurned(1, 1) = 0.0f;
    mTurned(0, 1) = -1.0f;
    mTurned(1, 0) = 1.0f;
    struct SCase
    {
        const char* szWhat;
        OrvexVector3f vPosition;
        OrvexMatrix3x3 mOrientation;
        int iWrites;
    };
    const SCase cases[] = {
        {"moved and turned", OrvexVector3f(10, 20, 30), mTurned, 1},
        {"the same pose", OrvexVector3f(10, 20, 30), mTurned, 0},
        {"moved only", OrvexVector3f(10, 20, 40), mTurned, 1},
        {"turned back only", OrvexVector3f(10, 20, 40), OrvexMatrix3x3(), 1},
    };
    for (const SCase& c : cases)
    {
        iRevision = pBullet->getUpdateRevisionInternal();
        owner.SetTransform(c.vPosition, c.mOrientation);
        Frame();
        EXPECT_EQ(pBullet->getUpdateRevisionInternal() - iRevision, c.iWrites * iOneWrite) << c.szWhat;
        const NxVec3 p = pActor->getGlobalPosition();
        const NxMat33 r = pActor->getGlobalOrientation();
        EXPECT_FLOAT_EQ(p.x, c.vPosition.x) << c.szWhat;
        EXPECT_FLOAT_EQ(p.y, c.vPosition.y) << c.szWhat;
        EXPECT_FLOAT_EQ(p.z, c.vPosition.z) << c.szWhat;
        for (int iRow = 0; iRow < 3; ++iRow)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                EXPECT_NEAR(r.m[iRow][iColumn], c.mOrientation(iRow, iColumn), 1e-6f) << c.szWhat;
    }
    owner.RemoveObject(&body);
}

// A box moved about keeps the shape it was built with; only new corners build it again.
TEST_F(CPhysXManagerTest, ABoxsShapeIsBuiltAgainOnlyWhenItsCornersChange)
{
    CPhysXInteractiveCollisionalObject* pObject = Ground(0x2, 0);
    auto* pBox = static_cast<CPhysXBox*>(pObject);
    Frame();
    NxActor* pActor = pBox->GetActor(0);
    ASSERT_NE(pActor, nullptr);
    const btCollisionShape* pBuilt = pActor->GetBulletBody()->getCollisionShape();
    for (int i = 1; i <= 3; ++i)
    {
        Owner(pBox).SetTransform(OrvexVector3f(static_cast<float>(i), 0, 0), OrvexMatrix3x3());
        pBox->OnMatrixChange();
        pBox->SetBox(OrvexVector3f(-10, -10, -2), OrvexVector3f(10, 10, 0));
        Frame();
        EXPECT_FLOAT_EQ(pActor->getGlobalPosition().x, static_cast<float>(i));
    }
    EXPECT_EQ(pActor->GetBulletBody()->getCollisionShape(), pBuilt) << "moves and the same corners";
    pBox->SetBox(OrvexVector3f(-10, -10, -4), OrvexVector3f(10, 10, 0));
    Frame();
    // Built again (the new shape may take the old one's memory): the body's box has the new size.
    const auto* pCompound = dynamic_cast<const btCompoundShape*>(pActor->GetBulletBody()->getCollisionShape());
    ASSERT_NE(pCompound, nullptr);
    const auto* pBuiltBox = dynamic_cast<const btBoxShape*>(pCompound->getChildShape(0));
    ASSERT_NE(pBuiltBox, nullptr);
    EXPECT_NEAR(pBuiltBox->getHalfExtentsWithMargin().z(), 2.0f, 1e-4f);
    EXPECT_NEAR(pCompound->getChildTransform(0).getOrigin().z(), -2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pActor->getShapes()[0]->getDimensions().z, 2.0f);
    EXPECT_FLOAT_EQ(pActor->getShapes()[0]->getLocalPosition().z, -2.0f);
}

// A hull body started by the manager and given another model keeps what its start gave it:
// every contact reported, its owner object, gravity and motion as its simulation switch says.
TEST_F(CPhysXManagerTest, AStartedMeshBodyGivenAnotherModelKeepsItsContactsAndGravity)
{
    TestSupport::CTemporaryFolder data("reload-mesh");
    std::string sError;
    ASSERT_TRUE(SampleModels::WriteAll(data.String(), sError)) << sError;
    ASSERT_TRUE(Vision::File.AddDataDirectory(data.String().c_str()));
    for (const bool bSimulated : {false, true})
    {
        SCOPED_TRACE(bSimulated ? "simulated" : "moved by the program");
        auto pHull = std::make_unique<CPhysXInteractiveCollisionalObject>(
            "Models/Ships/USA_LST.model", OrvexVector3f(1, 1, 1), OrvexVector3f(), false, false);
        CPhysXInteractiveCollisionalObject* pObject = pHull.get();
        Attach(pObject, OrvexVector3f(0, 0, 50));
        m_Objects.push_back(std::move(pHull));
        Frame();
        if (bSimulated)
            pObject->StartPhysicSimulation(SPhysicSimulationParams());
        ASSERT_NE(pObject->GetActor(0), nullptr);
        ASSERT_EQ(pObject->GetActor(0)->getContactReportFlags(), static_cast<NxU32>(NX_NOTIFY_ALL));
        pObject->ReloadMesh("Models/Ships/USA_LST_LOD.model");
        NxActor* pActor = pObject->GetActor(0);
        ASSERT_NE(pActor, nullptr);
        EXPECT_EQ(pActor->getContactReportFlags(), static_cast<NxU32>(NX_NOTIFY_ALL));
        EXPECT_EQ(CVNPhysXManager::GetCollisionalObjectOfShape(pActor), pObject);
        EXPECT_EQ(pActor->readBodyFlag(NX_BF_DISABLE_GRAVITY), !bSimulated);
        EXPECT_EQ(pActor->isFrozen(), !bSimulated);
    }
    Vision::File.RemoveDataDirectory(data.String().c_str());
}

// A body the program moves (not simulated) is woken when its collision is switched on, so that
// it meets what it lies in, for the wake time, even when nothing around it is awake.
TEST_F(CPhysXManagerTest, SwitchingABodysCollisionOnWakesItToMeetWhatItLiesIn)
{
    CPhysXInteractiveCollisionalObject* pGround = Ground(0x2, 0x40);
    for (int i = 0; i < 60; ++i)
        Frame();
    // The ground is made static (a static actor is never awake) or has spent its own wake time.
    NxActor* pGroundActor = pGround->GetActor(0);
    ASSERT_TRUE(!pGroundActor->isDynamic() || pGroundActor->isSleeping()) << "nothing around the body is awake";
    m_Log.m_Events.clear();
    CPhysXInteractiveCollisionalObject* pBody = Body(0.45f, 0x40, 0x2, false);
    NxActor* pActor = pBody->GetActor(0);
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        SCOPED_TRACE(iRound);
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_GT(m_Log.CountFor(pBody), 0) << "woken with its collision";
        for (int i = 0; i < 60; ++i)
            Frame();
        EXPECT_TRUE(pActor->isSleeping());
        m_Log.m_Events.clear();
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_EQ(m_Log.CountFor(pBody), 0) << "asleep once its wake time is spent";
        // Off and on again.
        Owner(pBody).RemoveObject(pBody);
        Frame();
        Attach(pBody);
    }
    EXPECT_FLOAT_EQ(pBody->GetPosition().z, 0.45f) << "not simulated: it stays where it is put";
}

// A simulated body at rest is left asleep when its filter words change: only a body the program
// moves is woken to meet what it lies in.
TEST_F(CPhysXManagerTest, ASimulatedBodyAtRestStaysAsleepWhenItsFilterWordsChange)
{
    Ground(0x2, 0x40);
    CPhysXInteractiveCollisionalObject* pBody = Body(0.6f, 0x40, 0x2);
    NxActor* pActor = pBody->GetActor(0);
    ASSERT_NE(pActor, nullptr);
    for (int i = 0; i < 300 && !pActor->isSleeping(); ++i)
        Frame();
    ASSERT_TRUE(pActor->isSleeping()) << "at rest on the ground";
    pBody->SetMask(0x6);
    Frame();
    EXPECT_TRUE(pActor->isSleeping());
}

// The categories the scene keeps apart that the manager hears by overlap, after each step: a
// thrown ground vehicle's body (its box off its origin, turned with its vehicle) hears
// a plane's box that overlaps it and none just beyond any face of it, from the second step on and
// once for each step; a hull made from a model hears the same way by the box of its points.
TEST_F(CPhysXManagerTest, ABodyHeardByOverlapIsHeardWhereItsTurnedShapeLies)
{
    TestSupport::CTemporaryFolder data("overlap-hull");
    std::string sError;
    ASSERT_TRUE(SampleModels::WriteAll(data.String(), sError)) << sError;
    ASSERT_TRUE(Vision::File.AddDataDirectory(data.String().c_str()));
    // Turned every way: forward along (1, 1, 1), side along (-1, 1, 0).
    const float fThird = 1.0f / std::sqrt(3.0f);
    const float fHalf = 1.0f / std::sqrt(2.0f);
    const float fSixth = 1.0f / std::sqrt(6.0f);
    const OrvexMatrix3x3 mTurn = OrvexMatrix3x3::FromColumns(OrvexVector3f(fThird, fThird, fThird),
                                                             OrvexVector3f(-fHalf, fHalf, 0.0f),
                                                             OrvexVector3f(-fSixth, -fSixth, 2.0f * fSixth));
    const OrvexVector3f vAt(100.0f, 50.0f, 20.0f);
    // A plane's box, 0.4 wide.
    auto pPlane = std::make_unique<CPhysXBox>(OrvexVector3f(-0.2f, -0.2f, -0.2f), OrvexVector3f(0.2f, 0.2f, 0.2f),
                                              OrvexVector3f(), false);
    pPlane->SetGroup(0x40);
    Attach(pPlane.get(), OrvexVector3f(0.0f, 0.0f, 500.0f));
    CCollisional& plane = Owner(pPlane.get());
    m_Objects.push_back(std::move(pPlane));
    // Where the plane's box centre stands in the listener's frame, the box turned with it; how
    // many events it hears over two steps there (the last one counted).
    auto heardAt = [&](CPhysXCollisionalObject* pListener, const OrvexVector3f& vLocal) {
        plane.SetTransform(vAt + mTurn * vLocal, mTurn);
        Frame();
        m_Log.m_Events.clear();
        Frame();
        return m_Log.CountFor(pListener);
    };
    struct SShape
    {
        const char* m_szName;
        std::unique_ptr<CPhysXInteractiveCollisionalObject> m_pBody;
    };
    SShape aShapes[2];
    aShapes[0].m_szName = "a box off its origin";
    aShapes[0].m_pBody = std::make_unique<CPhysXInteractiveCollisionalObject>(
        OrvexVector3f(1.5f, 1.0f, 1.0f), OrvexVector3f(3.5f, 2.0f, 2.0f), OrvexVector3f(), false);
    aShapes[1].m_szName = "a hull";
    aShapes[1].m_pBody = std::make_unique<CPhysXInteractiveCollisionalObject>(
        "Models/Ships/USA_LST.model", OrvexVector3f(1, 1, 1), OrvexVector3f(), false, false);
    for (SShape& shape : aShapes)
    {
        SCOPED_TRACE(shape.m_szName);
        CPhysXInteractiveCollisionalObject* pListener = shape.m_pBody.get();
        pListener->SetGroup(0x1000);
        pListener->SetMask(0x40);
        pListener->GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
        CCollisional vehicle(1, 0);
        vehicle.SetTransform(vAt, mTurn);
        Frame();
        ASSERT_GE(vehicle.AddObject(pListener), 0);
        Frame();
        ASSERT_NE(pListener->GetActor(0), nullptr);
        // The shape's box in the vehicle's frame.
        OrvexVector3f vMin(1e9f, 1e9f, 1e9f);
        OrvexVector3f vMax(-1e9f, -1e9f, -1e9f);
        const NxShape& nxShape = *pListener->GetActor(0)->getShapes()[0];
        const NxShapeDesc& desc = nxShape.GetDesc();
        if (nxShape.getType() == NX_SHAPE_BOX)
        {
            const NxVec3 c = nxShape.getLocalPosition();
            vMin = OrvexVector3f(c.x - desc.dimensions.x, c.y - desc.dimensions.y, c.z - desc.dimensions.z);
            vMax = OrvexVector3f(c.x + desc.dimensions.x, c.y + desc.dimensions.y, c.z + desc.dimensions.z);
        }
        else
            for (size_t i = 0; i + 2 < desc.points.size(); i += 3)
            {
                vMin = OrvexVector3f(std::min(vMin.x, desc.points[i]), std::min(vMin.y, desc.points[i + 1]),
                                     std::min(vMin.z, desc.points[i + 2]));
                vMax = OrvexVector3f(std::max(vMax.x, desc.points[i]), std::max(vMax.y, desc.points[i + 1]),
                                     std::max(vMax.z, desc.points[i + 2]));
            }
        ASSERT_LT(vMin.x, vMax.x);
        const OrvexVector3f vCentre = (vMin + vMax) * 0.5f;
        // The first step after the listener joined has passed: the plane in the middle is heard
        // at each step, once.
        plane.SetTransform(vAt + mTurn * vCentre, mTurn);
        m_Log.m_Events.clear();
        m_pScene->simulate(1.0f / 60.0f);
        m_pManager->Update(1.0f / 60.0f);
        m_pManager->Update(1.0f / 60.0f);
        EXPECT_EQ(m_Log.CountFor(pListener), 1) << "once for the one step";
        EXPECT_EQ(heardAt(pListener, vCentre), 1) << "in the middle";
        // Against each face: overlapping 0.1 inside it, clear 0.1 beyond it.
        for (int iAxis = 0; iAxis < 3; ++iAxis)
            for (const float fSide : {-1.0f, 1.0f})
            {
                const float afMin[3] = {vMin.x, vMin.y, vMin.z};
                const float afMax[3] = {vMax.x, vMax.y, vMax.z};
                const float fFace = fSide < 0.0f ? afMin[iAxis] : afMax[iAxis];
                for (const float fOut : {0.1f, 0.3f})
                {
                    float afAt[3] = {vCentre.x, vCentre.y, vCentre.z};
                    afAt[iAxis] = fFace + fSide * fOut;
                    SCOPED_TRACE("axis " + std::to_string(iAxis) + " side " + std::to_string(fSide) + " at " +
                                 std::to_string(fOut) + " beyond the face");
                    EXPECT_EQ(heardAt(pListener, OrvexVector3f(afAt[0], afAt[1], afAt[2])), fOut < 0.2f ? 1 : 0);
                }
            }
        vehicle.RemoveObject(pListener);
        pListener->GetCollisionEvent().Remove(&m_Log, &CPhysXEventLog::OnCollision);
    }
    aShapes[0].m_pBody.reset();
    aShapes[1].m_pBody.reset();
    Vision::File.RemoveDataDirectory(data.String().c_str());
}

// A thrown vehicle's body lying over more planes' boxes than a first query holds hears them all.
TEST_F(CPhysXManagerTest, ABodyHeardByOverlapHearsEveryBodyItOverlaps)
{
    std::vector<CPhysXCollisionalObject*> planes;
    for (int i = 0; i < 20; ++i)
    {
        auto pPlane = std::make_unique<CPhysXBox>(OrvexVector3f(-0.2f, -0.2f, -0.2f), OrvexVector3f(0.2f, 0.2f, 0.2f),
                                                  OrvexVector3f(), false);
        pPlane->SetGroup(0x40);
        Attach(pPlane.get(), OrvexVector3f(-4.5f + 0.5f * static_cast<float>(i), 0.0f, 100.0f));
        planes.push_back(pPlane.get());
        m_Objects.push_back(std::move(pPlane));
    }
    auto pVehicle = std::make_unique<CPhysXInteractiveCollisionalObject>(OrvexVector3f(-6.0f, -1.0f, -1.0f),
                                                                         OrvexVector3f(6.0f, 1.0f, 1.0f), OrvexVector3f(), false);
    CPhysXInteractiveCollisionalObject* pListener = pVehicle.get();
    pListener->SetGroup(0x1000);
    pListener->SetMask(0x40);
    pListener->GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
    Attach(pListener, OrvexVector3f(0.0f, 0.0f, 100.0f));
    m_Objects.push_back(std::move(pVehicle));
    for (int i = 0; i < 3; ++i)
        Frame();
    m_Log.m_Events.clear();
    Frame();
    ASSERT_EQ(m_Log.CountFor(pListener), 1);
    const auto it = std::find_if(m_Log.m_Events.begin(), m_Log.m_Events.end(),
                                 [pListener](const CPhysXEventLog::SEvent& e) { return e.m_pObject == pListener; });
    const std::set<CCollisionalObject3d*> heard(it->m_Others.begin(), it->m_Others.end());
    EXPECT_EQ(heard.size(), planes.size());
    for (CPhysXCollisionalObject* pPlane : planes)
        EXPECT_EQ(heard.count(pPlane), 1u);
}

TEST_F(CPhysXManagerTest, RaycastClosestFindsOnlyStaticShapesOfTheAskedGroups)
{
    CPhysXInteractiveCollisionalObject* pBody = Body(5.0f, 0x8, 0, false);
    Frame();
    NxActorDesc wall;
    wall.shape.type = NX_SHAPE_BOX;
    wall.shape.dimensions = NxVec3(1, 1, 1);
    wall.shape.group = 3;
    wall.globalPosition = NxVec3(0, 0, 1);
    ASSERT_NE(m_pScene->createActor(wall), nullptr);
    OrvexVector3f vNormal, vImpact;
    float fDistance = 0;
    ASSERT_TRUE(PhysXRaycastClosest(OrvexVector3f(0, 0, 50), OrvexVector3f(0, 0, -1), true, 8, 100, vNormal, vImpact,
                                    fDistance));
    EXPECT_NEAR(vImpact.z, 2.0f, 1e-3f) << "the static wall, not the body above it in the same group";
    ASSERT_TRUE(PhysXRaycastClosest(OrvexVector3f(0, 0, 50), OrvexVector3f(0, 0, -1), false, 8, 100, vNormal, vImpact,
                                    fDistance));
    EXPECT_NEAR(vImpact.z, 5.5f, 1e-3f);
    EXPECT_FALSE(PhysXRaycastClosest(OrvexVector3f(0, 0, 50), OrvexVector3f(0, 0, -1), true, 256, 100, vNormal, vImpact,
                                     fDistance));
    (void)pBody;
}

// An oriented box of the engine layer that an entity keeps (a paratrooper's) is no physics
// object: listening, it hears at each update of the physics objects it overlaps whose category
// its mask takes; they are not told of it.
TEST_F(CPhysXManagerTest, AnEngineLayerBoxListeningHearsOfWhatItOverlapsThatItsMaskTakes)
{
    CPhysXInteractiveCollisionalObject* pGround = Ground(0x2, 0x40);
    auto pHut = std::make_unique<CPhysXBox>(OrvexVector3f(2, -1, 0), OrvexVector3f(4, 1, 3), OrvexVector3f(), true);
    pHut->SetGroup(0x100);
    Attach(pHut.get());
    CObb3dObject box(OrvexVector3f(-0.5f, -0.5f, -0.8f), OrvexVector3f(0.5f, 0.5f, 0.8f), OrvexVector3f(),
                     OrvexMatrix3x3());
    box.SetGroup(0x40);
    box.SetMask(0x10E);
    CCollisional owner(1, 0);
    owner.SetTransform(OrvexVector3f(0, 0, 0.5f), OrvexMatrix3x3()); // 0.3 into the ground
    owner.AddObject(&box);
    box.GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
    Frame();
    Frame();
    EXPECT_EQ(m_Log.CountFor(&box), 0) << "not listening";
    m_pManager->AddVolumeListener(&box);
    m_pManager->AddVolumeListener(&box); // listed once
    Frame();
    ASSERT_EQ(m_Log.CountFor(&box), 1);
    EXPECT_EQ(m_Log.m_Events.back().m_Others, std::vector<CCollisionalObject3d*>{pGround});
    EXPECT_EQ(m_Log.CountFor(pGround), 0) << "the physics objects are not told of it";
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vAt;
        int m_iMask;
        std::vector<CCollisionalObject3d*> m_Heard; // none: no event
    };
    const SCase aCases[] = {
        {"clear of the ground", OrvexVector3f(0, 0, 1.0f), 0x10E, {}},
        {"on the ground, hearing only buildings", OrvexVector3f(0, 0, 0.5f), 0x100, {}},
        {"against the hut and on the ground", OrvexVector3f(1.7f, 0, 0.5f), 0x10E, {pGround, pHut.get()}},
        {"against the hut, hearing only buildings", OrvexVector3f(1.7f, 0, 0.5f), 0x100, {pHut.get()}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        owner.SetTransform(c.m_vAt, OrvexMatrix3x3());
        box.SetMask(c.m_iMask);
        m_Log.m_Events.clear();
        Frame();
        if (c.m_Heard.empty())
        {
            EXPECT_TRUE(m_Log.m_Events.empty());
            continue;
        }
        ASSERT_EQ(m_Log.m_Events.size(), 1u);
        std::vector<CCollisionalObject3d*> heard = m_Log.m_Events.back().m_Others;
        std::vector<CCollisionalObject3d*> expected = c.m_Heard;
        std::sort(heard.begin(), heard.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard, expected);
    }
    // No longer listening: nothing more.
    m_pManager->RemoveVolumeListener(&box);
    m_Log.m_Events.clear();
    Frame();
    EXPECT_TRUE(m_Log.m_Events.empty());
    box.GetCollisionEvent().Remove(&m_Log, &CPhysXEventLog::OnCollision);
    owner.RemoveAllObjects();
    m_Objects.clear();
}

// The box is where its object puts it: off its object's origin and turned with it; an axis-aligned
// box object hears the same way; and a box over many bodies hears of every one.
TEST_F(CPhysXManagerTest, AnEngineLayerBoxHearsWhereItIsTurnedOrAxisAlignedAndOfEveryBodyUnderIt)
{
    CPhysXInteractiveCollisionalObject* pGround = Ground(0x2, 0);
    // 4 long beside the origin along its forward axis, turned so that forward points down: from
    // 3.5 above the ground it reaches 0.5 into it; unturned it would lie level at 3.5.
    CObb3dObject stick(OrvexVector3f(0.0f, -0.5f, -0.5f), OrvexVector3f(4.0f, 0.5f, 0.5f), OrvexVector3f(),
                       OrvexMatrix3x3());
    stick.SetMask(0x2);
    CCollisional owner(1, 0);
    const OrvexMatrix3x3 mDown = OrvexMatrix3x3::FromColumns(OrvexVector3f(0, 0, -1), OrvexVector3f(0, 1, 0),
                                                             OrvexVector3f(1, 0, 0));
    owner.SetTransform(OrvexVector3f(0, 0, 3.5f), mDown);
    owner.AddObject(&stick);
    stick.GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
    m_pManager->AddVolumeListener(&stick);
    Frame();
    ASSERT_EQ(m_Log.CountFor(&stick), 1) << "turned down into the ground";
    EXPECT_EQ(m_Log.m_Events.back().m_Others, std::vector<CCollisionalObject3d*>{pGround});
    owner.SetTransform(OrvexVector3f(0, 0, 3.5f), OrvexMatrix3x3());
    Frame();
    EXPECT_EQ(m_Log.CountFor(&stick), 1) << "level, clear of the ground";
    m_pManager->RemoveVolumeListener(&stick);

    CAabb3dObject cube(OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(0.5f, 0.5f, 0.5f));
    cube.SetMask(0x2);
    CCollisional cubeOwner(1, 0);
    cubeOwner.SetTransform(OrvexVector3f(0, 0, 0.3f), OrvexMatrix3x3());
    cubeOwner.AddObject(&cube);
    cube.GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
    m_pManager->AddVolumeListener(&cube);
    Frame();
    EXPECT_EQ(m_Log.CountFor(&cube), 1) << "an axis-aligned box in the ground";
    cubeOwner.SetTransform(OrvexVector3f(0, 0, 0.6f), OrvexMatrix3x3());
    Frame();
    EXPECT_EQ(m_Log.CountFor(&cube), 1) << "just clear of it";
    m_pManager->RemoveVolumeListener(&cube);

    // Twelve huts in a row under one long box: more than the first room the manager takes.
    std::vector<std::unique_ptr<CPhysXBox>> huts;
    for (int i = 0; i < 12; ++i)
    {
        huts.push_back(std::make_unique<CPhysXBox>(OrvexVector3f(3.0f * static_cast<float>(i), 20, 0),
                                                   OrvexVector3f(3.0f * static_cast<float>(i) + 1, 21, 3),
                                                   OrvexVector3f(), true));
        huts.back()->SetGroup(0x100);
        Attach(huts.back().get());
    }
    CObb3dObject row(OrvexVector3f(-1, -1, -1), OrvexVector3f(40, 1, 1), OrvexVector3f(), OrvexMatrix3x3());
    row.SetMask(0x100);
    CCollisional rowOwner(1, 0);
    rowOwner.SetTransform(OrvexVector3f(0, 20.5f, 1.5f), OrvexMatrix3x3());
    rowOwner.AddObject(&row);
    row.GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
    m_pManager->AddVolumeListener(&row);
    Frame();
    ASSERT_EQ(m_Log.CountFor(&row), 1);
    EXPECT_EQ(m_Log.m_Events.back().m_Others.size(), huts.size());
    m_pManager->RemoveVolumeListener(&row);
    for (CCollisionalObject3d* pBox : std::vector<CCollisionalObject3d*>{&stick, &cube, &row})
        pBox->GetCollisionEvent().Remove(&m_Log, &CPhysXEventLog::OnCollision);
    owner.RemoveAllObjects();
    cubeOwner.RemoveAllObjects();
    rowOwner.RemoveAllObjects();
    m_Objects.clear();
}

// A small box off its object's origin on all three axes, its object turned a quarter about the
// vertical: it hears of the small hut it then lies in, and only when placed right on every axis;
// a body in its way that belongs to no object is not heard.
TEST_F(CPhysXManagerTest, AnEngineLayerBoxOffItsOriginHearsExactlyWhereItsTurnedObjectPutsIt)
{
    auto pHut = std::make_unique<CPhysXBox>(OrvexVector3f(9.6f, 9.6f, 1.1f), OrvexVector3f(10.4f, 10.4f, 1.9f),
                                            OrvexVector3f(), true);
    pHut->SetGroup(0x100);
    Attach(pHut.get());
    auto pStray = std::make_unique<CPhysXBox>(OrvexVector3f(19.6f, 9.6f, 1.1f), OrvexVector3f(20.4f, 10.4f, 1.9f),
                                              OrvexVector3f(), true);
    pStray->SetGroup(0x100); // in no collisional set: no object's
    CObb3dObject box(OrvexVector3f(1.5f, 1.0f, 1.0f), OrvexVector3f(2.5f, 2.0f, 2.0f), OrvexVector3f(),
                     OrvexMatrix3x3());
    box.SetMask(0x100);
    CCollisional owner(1, 0);
    // Forward +y, side -x: the box's centre (2, 1.5, 1.5) lands at (-1.5, 2, 1.5) from the object.
    const OrvexMatrix3x3 mQuarter = OrvexMatrix3x3::FromColumns(OrvexVector3f(0, 1, 0), OrvexVector3f(-1, 0, 0),
                                                                OrvexVector3f(0, 0, 1));
    owner.AddObject(&box);
    box.GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
    m_pManager->AddVolumeListener(&box);
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vAt;
        bool m_bHeard;
    };
    const SCase aCases[] = {
        {"in the hut", OrvexVector3f(11.5f, 8.0f, 0.0f), true},
        {"1.5 off along x", OrvexVector3f(13.0f, 8.0f, 0.0f), false},
        {"1.5 off along y", OrvexVector3f(11.5f, 6.5f, 0.0f), false},
        {"1.5 off along z", OrvexVector3f(11.5f, 8.0f, 1.5f), false},
        {"in the stray body", OrvexVector3f(21.5f, 8.0f, 0.0f), false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        owner.SetTransform(c.m_vAt, mQuarter);
        m_Log.m_Events.clear();
        Frame();
        EXPECT_EQ(m_Log.CountFor(&box), c.m_bHeard ? 1 : 0);
    }
    m_pManager->RemoveVolumeListener(&box);
    box.GetCollisionEvent().Remove(&m_Log, &CPhysXEventLog::OnCollision);
    owner.RemoveAllObjects();
    m_Objects.clear();
}

// One that stops listening from inside its own event (a paratrooper that lands) hears nothing
// more, and the others still hear.
TEST_F(CPhysXManagerTest, AnEngineLayerBoxThatStopsListeningInItsEventHearsNothingMore)
{
    Ground(0x2, 0);
    struct SQuitter
    {
        void OnCollision(ICollisionallObject3dInterface::SCollisionInfo* pInfo)
        {
            ++m_iHeard;
            m_pManager->RemoveVolumeListener(pInfo->m_pObject);
        }
        CVNPhysXManager* m_pManager;
        int m_iHeard = 0;
    } quitter{m_pManager.get()};
    CObb3dObject first(OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(0.5f, 0.5f, 0.5f), OrvexVector3f(),
                       OrvexMatrix3x3());
    CObb3dObject second(OrvexVector3f(-0.5f, -0.5f, -0.5f), OrvexVector3f(0.5f, 0.5f, 0.5f), OrvexVector3f(),
                        OrvexMatrix3x3());
    CCollisional owner(2, 0);
    owner.SetTransform(OrvexVector3f(0, 0, 0.2f), OrvexMatrix3x3());
    for (CObb3dObject* pBox : {&first, &second})
    {
        pBox->SetMask(0x2);
        owner.AddObject(pBox);
    }
    first.GetCollisionEvent().Add(&quitter, &SQuitter::OnCollision);
    second.GetCollisionEvent().Add(&m_Log, &CPhysXEventLog::OnCollision);
    m_pManager->AddVolumeListener(&first);
    m_pManager->AddVolumeListener(&second);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(quitter.m_iHeard, 1);
    EXPECT_EQ(m_Log.CountFor(&second), 3);
    m_pManager->RemoveVolumeListener(&second);
    first.GetCollisionEvent().Remove(&quitter, &SQuitter::OnCollision);
    second.GetCollisionEvent().Remove(&m_Log, &CPhysXEventLog::OnCollision);
    owner.RemoveAllObjects();
    m_Objects.clear();
}

TEST(PhysXWithoutManager, TheFreeFunctionsAnswerNeutrally)
{
    ASSERT_EQ(CVNPhysXManager::GetInstance(), nullptr);
    OrvexVector3f vNormal(7, 7, 7), vImpact;
    float fDistance = 3.0f;
    EXPECT_FALSE(PhysXRaycastClosest(OrvexVector3f(), OrvexVector3f(0, 0, -1), false, ~0u, 10, vNormal, vImpact, fDistance));
    EXPECT_EQ(vNormal.x, 7.0f);
    EXPECT_TRUE(PhysXIsSceneWritable());
    PhysXUpdate(0.1f);
    PhysXSetSimulationPaused(true);
    float fHeight = 0;
    EXPECT_FALSE(GetTerrainHeight(0, 0, fHeight));
    EXPECT_FALSE(RaycastTerrain(OrvexVector3f(), OrvexVector3f(0, 0, -1), 10, vNormal, vImpact, fDistance));
    EXPECT_FALSE(RaycastWater(OrvexVector3f(), OrvexVector3f(0, 0, -1), 10, vNormal, vImpact, fDistance));
}
