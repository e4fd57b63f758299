// The physics scene over Bullet: bodies fall and touch, contact reports come after the step for
// the touching pairs that ask for them, the group table and the group-mask filter decide which
// shapes pair, pairs are tested only while one of their actors is awake, disabled collision pairs nothing, closest-shape ray casts filter by kind and
// group, and bad geometry makes no actor.
#include "Platform/PhysX/NxScene.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
class CNxRecordingReport : public NxUserContactReport
{
public:
    void onContactNotify(NxContactPair& pair, NxU32) override
    {
        m_Pairs.emplace_back(pair.actors[0], pair.actors[1]);
        m_Deleted.emplace_back(pair.isDeletedActor[0], pair.isDeletedActor[1]);
        if (m_pReleaseOnFirst && m_Pairs.size() == 1)
            m_pReleaseOnFirst->getScene().releaseActor(*m_pReleaseOnFirst);
    }
    bool Saw(const NxActor* a, const NxActor* b) const
    {
        for (const auto& p : m_Pairs)
            if ((p.first == a && p.second == b) || (p.first == b && p.second == a))
                return true;
        return false;
    }
    std::vector<std::pair<NxActor*, NxActor*>> m_Pairs;
    std::vector<std::pair<bool, bool>> m_Deleted;
    NxActor* m_pReleaseOnFirst = nullptr;
};

NxActorDesc NxTestBox(float x, float y, float z, float fHalf, bool bBody)
{
    NxActorDesc desc;
    desc.shape.type = NX_SHAPE_BOX;
    desc.shape.dimensions = NxVec3(fHalf, fHalf, fHalf);
    desc.globalPosition = NxVec3(x, y, z);
    desc.hasBody = bBody;
    desc.mass = 10.0f;
    return desc;
}

class CNxSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Scene.setUserContactReport(&m_Report);
        m_pGround = m_Scene.createActor(NxTestBox(0, 0, -1, 1, false));
        ASSERT_NE(m_pGround, nullptr);
        m_pGround->setContactReportFlags(NX_NOTIFY_ALL);
    }
    NxActor* Falling(float z = 1.5f)
    {
        NxActor* pActor = m_Scene.createActor(NxTestBox(0, 0, z, 0.5f, true));
        pActor->setContactReportFlags(NX_NOTIFY_ALL);
        return pActor;
    }
    void Run(int iSteps)
    {
        for (int i = 0; i < iSteps; ++i)
            m_Scene.simulate(1.0f / 60.0f);
    }
    NxScene m_Scene;
    CNxRecordingReport m_Report;
    NxActor* m_pGround = nullptr;
};
} // namespace

TEST_F(CNxSceneTest, AFallingBoxRestsOnTheGroundAndIsReportedTouchingIt)
{
    NxActor* pBox = Falling();
    Run(120);
    EXPECT_NEAR(pBox->getGlobalPosition().z, 0.5f, 0.1f);
    EXPECT_TRUE(m_Report.Saw(pBox, m_pGround));
    EXPECT_EQ(m_Scene.GetStepCount(), 120);
}

TEST_F(CNxSceneTest, APairNeitherOfWhoseActorsAsksForReportsIsNotReported)
{
    m_pGround->setContactReportFlags(0);
    NxActor* pBox = m_Scene.createActor(NxTestBox(0, 0, 0.4f, 0.5f, true));
    Run(10);
    EXPECT_FALSE(m_Report.Saw(pBox, m_pGround));
}

TEST_F(CNxSceneTest, GroupsThatDoNotCollideLetTheBoxFallThrough)
{
    NxActor* pBox = Falling();
    m_pGround->getShapes()[0]->setGroup(3);
    pBox->getShapes()[0]->setGroup(5);
    m_Scene.setGroupCollisionFlag(5, 3, false);
    EXPECT_FALSE(m_Scene.getGroupCollisionFlag(3, 5)) << "the table is symmetric";
    Run(120);
    EXPECT_LT(pBox->getGlobalPosition().z, -2.0f);
    EXPECT_FALSE(m_Report.Saw(pBox, m_pGround));
}

TEST_F(CNxSceneTest, GroupMasksPassTheFilterOnlyWhenTheyShareABit)
{
    m_Scene.setFilterOps(NX_FILTEROP_OR, NX_FILTEROP_OR, NX_FILTEROP_AND);
    m_Scene.setFilterBool(true);
    struct SCase
    {
        NxU32 uGround, uBox;
        bool bTouch;
    };
    for (const SCase& c : {SCase{0x1, 0x1, true}, SCase{0x1, 0x2, false}, SCase{0x3, 0x2, true}, SCase{0, 0, false}})
    {
        NxScene scene;
        scene.setFilterOps(NX_FILTEROP_OR, NX_FILTEROP_OR, NX_FILTEROP_AND);
        scene.setFilterBool(true);
        NxActor* pGround = scene.createActor(NxTestBox(0, 0, -1, 1, false));
        NxActor* pBox = scene.createActor(NxTestBox(0, 0, 1.5f, 0.5f, true));
        NxGroupsMask ground, box;
        ground.bits3 = c.uGround;
        box.bits3 = c.uBox;
        pGround->getShapes()[0]->setGroupsMask(ground);
        pBox->getShapes()[0]->setGroupsMask(box);
        for (int i = 0; i < 120; ++i)
            scene.simulate(1.0f / 60.0f);
        EXPECT_EQ(pBox->getGlobalPosition().z > 0.0f, c.bTouch) << std::hex << c.uGround << " " << c.uBox;
    }
}

// A frame of several steps reports every pair that touched in any of them, once: a box that
// leaves the ground in the frame's first step is still reported.
TEST_F(CNxSceneTest, AFrameOfSeveralStepsReportsEachPairThatTouchedInAnyStepOnce)
{
    struct SCase
    {
        float m_fUpSpeed; // m/s, the box starts sunk 1 cm into the ground
        int m_iSteps;     // of 1/60 s in the one frame
    };
    for (const SCase& c : {SCase{10.0f, 2}, SCase{10.0f, 4}, SCase{0.0f, 4}, SCase{10.0f, 1}})
    {
        SCOPED_TRACE(testing::Message() << "up " << c.m_fUpSpeed << " steps " << c.m_iSteps);
        NxScene scene;
        CNxRecordingReport report;
        scene.setUserContactReport(&report);
        NxActor* pGround = scene.createActor(NxTestBox(0, 0, -1, 1, false));
        NxActor* pBox = scene.createActor(NxTestBox(0, 0, 0.49f, 0.5f, true));
        pGround->setContactReportFlags(NX_NOTIFY_ALL);
        pBox->setLinearVelocity(NxVec3(0, 0, c.m_fUpSpeed));
        scene.simulate(static_cast<float>(c.m_iSteps) / 60.0f + 0.001f);
        EXPECT_EQ(scene.GetStepCount(), c.m_iSteps);
        EXPECT_EQ(report.m_Pairs.size(), 1u);
        EXPECT_TRUE(report.Saw(pBox, pGround));
        if (c.m_fUpSpeed > 0.0f)
        {
            EXPECT_GT(pBox->getGlobalPosition().z, 0.55f) << "it has left the ground";
        }
        // The next frame, far off the ground, reports nothing.
        report.m_Pairs.clear();
        if (c.m_fUpSpeed > 0.0f)
        {
            scene.simulate(2.0f / 60.0f + 0.001f);
            EXPECT_TRUE(report.m_Pairs.empty());
        }
    }
}

// A ball a centimetre above the ground is near enough for the physics to keep points between
// them, but it does not touch: no report.
TEST_F(CNxSceneTest, ABodyHoveringJustAboveTheGroundIsNotReported)
{
    NxActorDesc desc;
    desc.shape.type = NX_SHAPE_SPHERE;
    desc.shape.radius = 0.5f;
    desc.globalPosition = NxVec3(0, 0, 0.51f);
    desc.hasBody = true;
    desc.bodyFlags = NX_BF_FROZEN;
    NxActor* pBall = m_Scene.createActor(desc);
    ASSERT_NE(pBall, nullptr);
    pBall->setContactReportFlags(NX_NOTIFY_ALL);
    Run(5);
    EXPECT_FALSE(m_Report.Saw(pBall, m_pGround));
    pBall->setGlobalPosition(NxVec3(0, 0, 0.49f));
    Run(1);
    EXPECT_TRUE(m_Report.Saw(pBall, m_pGround));
}

TEST_F(CNxSceneTest, DisabledCollisionPairsNothingUntilItIsClearedAgain)
{
    NxActor* pBox = Falling(0.6f);
    pBox->raiseActorFlag(NX_AF_DISABLE_COLLISION);
    Run(5);
    EXPECT_FALSE(m_Report.Saw(pBox, m_pGround));
    pBox->clearActorFlag(NX_AF_DISABLE_COLLISION);
    pBox->setGlobalPosition(NxVec3(0, 0, 0.45f));
    pBox->setLinearVelocity(NxVec3());
    Run(5);
    EXPECT_TRUE(m_Report.Saw(pBox, m_pGround));
}

// Giving a box the size or place it has keeps its shape and pairs; a new one builds them again.
TEST_F(CNxSceneTest, ABoxShapeIsBuiltAgainOnlyWhenItsSizeOrPlaceChanges)
{
    NxActor* pBox = Falling(0.45f);
    NxShape* pShape = pBox->getShapes()[0];
    const btRigidBody* pBody = pBox->GetBulletBody();
    const void* pBuilt = pBody->getCollisionShape();
    pShape->setDimensions(NxVec3(0.5f, 0.5f, 0.5f));
    pShape->setLocalPosition(NxVec3(0, 0, 0));
    EXPECT_EQ(pBody->getCollisionShape(), pBuilt) << "the same size and place";
    pShape->setDimensions(NxVec3(0.5f, 0.5f, 0.75f));
    EXPECT_NE(pBody->getCollisionShape(), pBuilt);
    EXPECT_EQ(pShape->getDimensions().z, 0.75f);
    pBuilt = pBody->getCollisionShape();
    pShape->setLocalPosition(NxVec3(0, 0, 0.25f));
    EXPECT_NE(pBody->getCollisionShape(), pBuilt);
    EXPECT_EQ(pShape->getLocalPosition().z, 0.25f);
    pBuilt = pBody->getCollisionShape();
    pShape->setLocalPosition(NxVec3(0, 0, 0.25f));
    pShape->setDimensions(NxVec3(0.5f, 0.5f, 0.75f));
    EXPECT_EQ(pBody->getCollisionShape(), pBuilt);
    // Each of the three parts counts.
    for (const NxVec3& v : {NxVec3(0.6f, 0.5f, 0.75f), NxVec3(0.6f, 0.6f, 0.75f), NxVec3(0.6f, 0.6f, 0.7f)})
    {
        pShape->setDimensions(v);
        EXPECT_NE(pBody->getCollisionShape(), pBuilt);
        pBuilt = pBody->getCollisionShape();
    }
    for (const NxVec3& v : {NxVec3(0.1f, 0, 0.25f), NxVec3(0.1f, 0.1f, 0.25f), NxVec3(0.1f, 0.1f, 0.2f)})
    {
        pShape->setLocalPosition(v);
        EXPECT_NE(pBody->getCollisionShape(), pBuilt);
        pBuilt = pBody->getCollisionShape();
    }
}

TEST_F(CNxSceneTest, FrozenBodiesStayPutAndTouchStaticOnesWhileAwake)
{
    NxActor* pBox = Falling(0.45f);
    pBox->raiseBodyFlag(NX_BF_FROZEN);
    Run(10);
    EXPECT_FLOAT_EQ(pBox->getGlobalPosition().z, 0.45f);
    EXPECT_TRUE(m_Report.Saw(pBox, m_pGround)) << "a new body is awake";
    pBox->putToSleep();
    // Changing its flags or its box does not wake it (the game freezes and resizes sleepers).
    pBox->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    pBox->getShapes()[0]->setDimensions(NxVec3(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(pBox->isSleeping());
    m_Report.m_Pairs.clear();
    Run(10);
    EXPECT_FALSE(m_Report.Saw(pBox, m_pGround)) << "a sleeper and a static actor are not tested";
    pBox->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
    pBox->clearBodyFlag(NX_BF_FROZEN);
    pBox->wakeUp();
    Run(30);
    EXPECT_TRUE(m_Report.Saw(pBox, m_pGround));
    EXPECT_NEAR(pBox->getGlobalPosition().z, 0.5f, 0.1f) << "simulated again, pushed out of the ground";
}

// A new group takes the shape's pairs out or brings them in at the next step, without the
// actor moving: the last of several changes made before a step counts, and a change after a
// step is taken as the first was. An actor released before the step its change waited for
// leaves nothing behind.
TEST_F(CNxSceneTest, AGroupChangedWithoutMovingChangesThePairsAtTheNextStep)
{
    m_pGround->getShapes()[0]->setGroup(3);
    m_Scene.setGroupCollisionFlag(5, 3, false);
    NxActor* pBox = Falling(0.45f);
    pBox->raiseBodyFlag(NX_BF_FROZEN);
    NxShape* pShape = pBox->getShapes()[0];
    const struct
    {
        std::vector<NxCollisionGroup> m_Groups; // given in turn before the step
        bool m_bTouching;
    } aSteps[] = {{{}, true}, {{5}, false}, {{0}, true}, {{5, 0, 5}, false}, {{0, 5, 0}, true}};
    for (const auto& step : aSteps)
    {
        for (NxCollisionGroup uGroup : step.m_Groups)
            pShape->setGroup(uGroup);
        pBox->wakeUp();
        m_Report.m_Pairs.clear();
        Run(2);
        EXPECT_EQ(m_Report.Saw(pBox, m_pGround), step.m_bTouching) << "group " << pShape->getGroup();
    }
    pShape->setGroup(5);
    m_Scene.releaseActor(*pBox);
    m_Report.m_Pairs.clear();
    Run(2);
    EXPECT_EQ(m_Scene.getNbActors(), 1);
    EXPECT_TRUE(m_Report.m_Pairs.empty());
}

// Which pairs of overlapping actors are tested, by their kind and whether they are awake.
TEST(NxScenePairs, APairIsTestedWhenOneOfItsActorsIsAnAwakeBodyThatMayTouchTheOther)
{
    enum EKind
    {
        STATIC,
        FROZEN,
        KINEMATIC,
        SIMULATED
    };
    struct SSide
    {
        EKind eKind;
        bool bAwake;
    };
    struct SCase
    {
        SSide a, b;
        bool bReported;
    };
    const SCase aCases[] = {
        {{STATIC, false}, {STATIC, false}, false},
        {{STATIC, false}, {FROZEN, true}, true},
        {{STATIC, false}, {FROZEN, false}, false},
        {{FROZEN, false}, {FROZEN, false}, false},
        {{FROZEN, true}, {FROZEN, false}, true},
        {{FROZEN, false}, {FROZEN, true}, true},
        {{FROZEN, true}, {FROZEN, true}, true},
        {{KINEMATIC, true}, {STATIC, false}, false},
        {{STATIC, false}, {KINEMATIC, true}, false},
        {{KINEMATIC, true}, {KINEMATIC, true}, false},
        {{KINEMATIC, true}, {FROZEN, false}, true},
        {{SIMULATED, true}, {STATIC, false}, true},
        {{SIMULATED, false}, {STATIC, false}, false},
        {{SIMULATED, false}, {FROZEN, true}, true},
    };
    for (const SCase& c : aCases)
    {
        NxScene scene;
        CNxRecordingReport report;
        scene.setUserContactReport(&report);
        auto make = [&scene](const SSide& side, float z) {
            NxActorDesc desc = NxTestBox(0, 0, z, 0.5f, side.eKind != STATIC);
            desc.bodyFlags = NX_BF_DISABLE_GRAVITY;
            if (side.eKind == FROZEN)
                desc.bodyFlags |= NX_BF_FROZEN;
            if (side.eKind == KINEMATIC)
                desc.bodyFlags |= NX_BF_KINEMATIC;
            NxActor* pActor = scene.createActor(desc);
            pActor->setContactReportFlags(NX_NOTIFY_ALL);
            if (!side.bAwake)
                pActor->putToSleep();
            return pActor;
        };
        NxActor* pA = make(c.a, 0.0f);
        NxActor* pB = make(c.b, 0.9f);
        scene.simulate(1.0f / 60.0f);
        EXPECT_EQ(report.Saw(pA, pB), c.bReported)
            << "kinds " << c.a.eKind << " " << c.b.eKind << ", awake " << c.a.bAwake << " " << c.b.bAwake;
    }
}

TEST_F(CNxSceneTest, ABodyTheProgramMovesSleepsOnceItsWakeTimeIsSpent)
{
    NxActor* pBox = Falling(0.45f);
    pBox->raiseBodyFlag(NX_BF_FROZEN);
    // A new body is awake for the default time: 0.4 s is 24 steps.
    Run(23);
    EXPECT_FALSE(pBox->isSleeping());
    Run(2);
    EXPECT_TRUE(pBox->isSleeping());
    pBox->wakeUp(0.5f);
    Run(29);
    EXPECT_FALSE(pBox->isSleeping());
    m_Report.m_Pairs.clear();
    Run(2);
    EXPECT_TRUE(pBox->isSleeping());
    EXPECT_TRUE(m_Report.Saw(pBox, m_pGround)) << "reported through the last step of its time";
    m_Report.m_Pairs.clear();
    Run(5);
    EXPECT_FALSE(m_Report.Saw(pBox, m_pGround));
    // Moving it wakes it for the default time.
    pBox->setGlobalPosition(NxVec3(0.1f, 0, 0.45f));
    EXPECT_FALSE(pBox->isSleeping());
    EXPECT_FLOAT_EQ(pBox->GetWakeCounter(), NX_DEFAULT_WAKE_COUNTER);
    Run(1);
    EXPECT_TRUE(m_Report.Saw(pBox, m_pGround));
    // Moving it does not cut a longer wake time short, and the time is its own, not Bullet's
    // (which would deactivate a body at rest after 2 s).
    pBox->wakeUp(3.0f);
    pBox->setGlobalOrientation(NxMat33());
    EXPECT_FLOAT_EQ(pBox->GetWakeCounter(), 3.0f);
    Run(170);
    EXPECT_FALSE(pBox->isSleeping());
    Run(15);
    EXPECT_TRUE(pBox->isSleeping());
    // Turning it wakes it for the default time as moving does.
    pBox->setGlobalOrientation(NxMat33());
    EXPECT_FALSE(pBox->isSleeping());
    EXPECT_FLOAT_EQ(pBox->GetWakeCounter(), NX_DEFAULT_WAKE_COUNTER);
}

// A pose sets position and orientation in one write of the body's transform (Bullet's
// revision of it moves as for one of the single setters), wakes the body for the default time
// and moves its bounds with it; a position that is not finite leaves the position and still
// turns the body.
TEST_F(CNxSceneTest, APoseMovesAndTurnsTheBodyInOneWrite)
{
    NxActor* pBox = Falling(5.0f);
    pBox->raiseBodyFlag(NX_BF_FROZEN);
    Run(1);
    pBox->putToSleep();
    const btRigidBody* pBullet = pBox->GetBulletBody();
    int iRevision = pBullet->getUpdateRevisionInternal();
    pBox->setGlobalPosition(NxVec3(0, 0, 5.0f));
    const int iOneWrite = pBullet->getUpdateRevisionInternal() - iRevision;
    ASSERT_GT(iOneWrite, 0);
    pBox->putToSleep();

    NxMat33 mTurned;
    mTurned.m[0][0] = mTurned.m[1][1] = 0.0f;
    mTurned.m[0][1] = -1.0f;
    mTurned.m[1][0] = 1.0f;
    iRevision = pBullet->getUpdateRevisionInternal();
    pBox->setGlobalPose(NxMat34(mTurned, NxVec3(0.5f, 0, 0.45f)));
    EXPECT_EQ(pBullet->getUpdateRevisionInternal() - iRevision, iOneWrite);
    EXPECT_FLOAT_EQ(pBox->getGlobalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(pBox->getGlobalPosition().z, 0.45f);
    EXPECT_FLOAT_EQ(pBox->getGlobalOrientation().m[1][0], 1.0f);
    EXPECT_FLOAT_EQ(pBox->getGlobalOrientation().m[0][1], -1.0f);
    EXPECT_FALSE(pBox->isSleeping());
    EXPECT_FLOAT_EQ(pBox->GetWakeCounter(), NX_DEFAULT_WAKE_COUNTER);
    btVector3 vMin, vMax;
    pBullet->getCollisionShape()->getAabb(pBullet->getWorldTransform(), vMin, vMax);
    EXPECT_NEAR(pBullet->getBroadphaseHandle()->m_aabbMin.x(), vMin.x(), 0.1f) << "its bounds moved with it";
    Run(1);
    EXPECT_TRUE(m_Report.Saw(pBox, m_pGround)) << "placed on the ground, it touches it";

    pBox->setGlobalPose(NxMat34(NxMat33(), NxVec3(std::numeric_limits<float>::quiet_NaN(), 0, 9.0f)));
    EXPECT_FLOAT_EQ(pBox->getGlobalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(pBox->getGlobalPosition().z, 0.45f);
    EXPECT_FLOAT_EQ(pBox->getGlobalOrientation().m[1][0], 0.0f);
    EXPECT_FLOAT_EQ(pBox->getGlobalOrientation().m[0][0], 1.0f);
}

TEST_F(CNxSceneTest, ASimulatedBodyAtRestFallsAsleepAndIsNoLongerReported)
{
    NxActor* pBox = Falling();
    Run(300);
    ASSERT_TRUE(pBox->isSleeping()) << "Bullet deactivates a body at rest after 2 s";
    m_Report.m_Pairs.clear();
    Run(10);
    EXPECT_FALSE(m_Report.Saw(pBox, m_pGround));
    // An awake frozen body pushed into it wakes it; the frozen body itself is not moved.
    NxActor* pPusher = m_Scene.createActor(NxTestBox(0.9f, 0, 0.5f, 0.5f, true));
    pPusher->raiseBodyFlag(NX_BF_FROZEN);
    pPusher->setContactReportFlags(NX_NOTIFY_ALL);
    Run(2);
    EXPECT_TRUE(m_Report.Saw(pBox, pPusher));
    EXPECT_FALSE(pBox->isSleeping());
    EXPECT_FLOAT_EQ(pPusher->getGlobalPosition().x, 0.9f);
}

TEST_F(CNxSceneTest, AnActorReleasedByAReportIsMarkedDeletedInTheLaterPairsOfTheStep)
{
    NxActor* pA = m_Scene.createActor(NxTestBox(-0.3f, 0, 0.45f, 0.5f, true));
    NxActor* pB = m_Scene.createActor(NxTestBox(0.75f, 0, 0.45f, 0.5f, true));
    pA->setContactReportFlags(NX_NOTIFY_ALL);
    pB->setContactReportFlags(NX_NOTIFY_ALL);
    Run(1);
    ASSERT_GE(m_Report.m_Pairs.size(), 2u) << "both boxes touch the ground";
    m_Report.m_Pairs.clear();
    m_Report.m_Deleted.clear();
    m_Report.m_pReleaseOnFirst = m_pGround;
    Run(1);
    ASSERT_GE(m_Report.m_Pairs.size(), 2u);
    EXPECT_TRUE(m_Report.m_Deleted[1].first || m_Report.m_Deleted[1].second);
    EXPECT_EQ(m_Scene.getNbActors(), 2);
}

TEST_F(CNxSceneTest, ClosestShapeRayCastsFilterByKindAndGroupAndFindTheNearest)
{
    NxActor* pNear = m_Scene.createActor(NxTestBox(0, 0, 10, 1, false));
    NxActor* pFar = m_Scene.createActor(NxTestBox(0, 0, 20, 1, false));
    NxActor* pMoving = m_Scene.createActor(NxTestBox(0, 0, 5, 1, true));
    pMoving->raiseBodyFlag(NX_BF_FROZEN);
    pNear->getShapes()[0]->setGroup(3);
    pFar->getShapes()[0]->setGroup(8);
    pMoving->getShapes()[0]->setGroup(3);
    NxRay ray;
    ray.orig = NxVec3(0, 0, 100);
    ray.dir = NxVec3(0, 0, -1);
    NxRaycastHit hit;
    EXPECT_EQ(m_Scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << 3, 1000), pNear->getShapes()[0]);
    EXPECT_NEAR(hit.distance, 89.0f, 1e-3f);
    EXPECT_NEAR(hit.worldImpact.z, 11.0f, 1e-3f);
    EXPECT_NEAR(hit.worldNormal.z, 1.0f, 1e-3f);
    EXPECT_EQ(m_Scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << 8, 1000), pFar->getShapes()[0]);
    ray.orig = NxVec3(0, 0, 8.5f);
    EXPECT_EQ(m_Scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit, 1u << 3, 1000), pMoving->getShapes()[0]);
    EXPECT_EQ(m_Scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << 3, 1000), nullptr);
    EXPECT_EQ(m_Scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit, 1u << 3, 2.0f), nullptr) << "beyond its reach";
}

// The run log's counts: every closest-shape ray cast asked, whether it could be cast at all,
// and those that found a shape.
TEST_F(CNxSceneTest, EveryClosestShapeRayCastIsCountedAndSoIsEachThatFindsAShape)
{
    m_Scene.createActor(NxTestBox(0, 0, 10, 1, false))->getShapes()[0]->setGroup(3);
    EXPECT_EQ(m_Scene.GetRaycastCount(), 0);
    NxRay ray;
    ray.orig = NxVec3(0, 0, 100);
    ray.dir = NxVec3(0, 0, -1);
    NxRaycastHit hit;
    EXPECT_NE(m_Scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << 3, 1000), nullptr);
    EXPECT_EQ(m_Scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << 4, 1000), nullptr) << "another group";
    EXPECT_EQ(m_Scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << 3, 0.0f), nullptr) << "no reach";
    EXPECT_NE(m_Scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit, ~0u, 1000), nullptr);
    EXPECT_EQ(m_Scene.GetRaycastCount(), 4);
    EXPECT_EQ(m_Scene.GetRaycastHitCount(), 2);
}

// Distances and reaches are in metres whatever the length of the ray's direction; a direction
// of length zero points nowhere and finds nothing.
TEST_F(CNxSceneTest, ARaysDirectionIsNormalisedByBothCastsAndAZeroOneFindsNothing)
{
    NxActor* pBox = m_Scene.createActor(NxTestBox(0, 0, 10, 1, false));
    NxShape* pShape = pBox->getShapes()[0];
    struct SCase
    {
        float m_fDirectionZ;
        float m_fReach;
        bool m_bHit; // the box's top lies 89 m down
    };
    for (const SCase& c : {SCase{-1.0f, 1000.0f, true}, SCase{-2.0f, 1000.0f, true}, SCase{-0.25f, 1000.0f, true},
                           SCase{-1.0e-30f, 1000.0f, true}, SCase{-1.0e30f, 1000.0f, true},
                           SCase{-2.0f, 50.0f, false}, SCase{-0.5f, 100.0f, true}, SCase{-0.5f, 88.0f, false},
                           SCase{0.0f, 1000.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << "direction z " << c.m_fDirectionZ << " reach " << c.m_fReach);
        NxRay ray;
        ray.orig = NxVec3(0, 0, 100);
        ray.dir = NxVec3(0, 0, c.m_fDirectionZ);
        NxRaycastHit hit;
        hit.distance = -1.0f;
        EXPECT_EQ(m_Scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, ~0u, c.m_fReach) == pShape, c.m_bHit);
        EXPECT_NEAR(hit.distance, c.m_bHit ? 89.0f : -1.0f, 1e-3f);
        NxRaycastHit shapeHit;
        shapeHit.distance = -1.0f;
        EXPECT_EQ(pShape->raycast(ray, c.m_fReach, NX_RAYCAST_DISTANCE, shapeHit, false), c.m_bHit);
        EXPECT_NEAR(shapeHit.distance, c.m_bHit ? 89.0f : -1.0f, 1e-3f);
        if (c.m_bHit)
        {
            EXPECT_NEAR(hit.worldImpact.z, 11.0f, 1e-3f);
        }
    }
    // Across: every part of the direction counts in its length.
    for (const NxVec3& vDirection : {NxVec3(1, 1, 0), NxVec3(3, 3, 0), NxVec3(0, 2, 2)})
    {
        SCOPED_TRACE(testing::Message() << vDirection.x << " " << vDirection.y << " " << vDirection.z);
        NxRay ray;
        const float fBack = 50.0f / vDirection.y; // 50 before the box's centre along y
        ray.orig = NxVec3(-vDirection.x * fBack, -vDirection.y * fBack, 10.0f - vDirection.z * fBack);
        ray.dir = vDirection;
        NxRaycastHit hit;
        ASSERT_EQ(m_Scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << pShape->getGroup(), 1000), pShape);
        const float fAcross = std::sqrt(vDirection.x * vDirection.x + vDirection.y * vDirection.y +
                                        vDirection.z * vDirection.z) / vDirection.y;
        EXPECT_NEAR(hit.distance, 49.0f * fAcross, 1e-2f) << "enters the box where its y is -1";
    }
}

TEST_F(CNxSceneTest, AShapeRayCastAnswersOnlyForItsOwnShape)
{
    NxActor* pOther = m_Scene.createActor(NxTestBox(0, 0, 10, 1, false));
    NxRay ray;
    ray.orig = NxVec3(0, 0, 100);
    ray.dir = NxVec3(0, 0, -1);
    NxRaycastHit hit;
    ASSERT_TRUE(m_pGround->getShapes()[0]->raycast(ray, 1000, NX_RAYCAST_DISTANCE, hit, false));
    EXPECT_NEAR(hit.distance, 100.0f, 1e-3f) << "the ground's top, not the box above it";
    EXPECT_TRUE(pOther->getShapes()[0]->raycast(ray, 1000, NX_RAYCAST_DISTANCE, hit, false));
    EXPECT_NEAR(hit.distance, 89.0f, 1e-3f);
}

TEST_F(CNxSceneTest, AHeightFieldStandsAtItsCornerWithItsHeights)
{
    NxActorDesc desc;
    desc.shape.type = NX_SHAPE_HEIGHTFIELD;
    desc.shape.columns = 3;
    desc.shape.rows = 3;
    desc.shape.sampleSpacing = 50.0f;
    desc.shape.heights = {10, 10, 10, 10, 30, 10, 10, 10, 10};
    desc.globalPosition = NxVec3(1000, 2000, 5);
    NxActor* pField = m_Scene.createActor(desc);
    ASSERT_NE(pField, nullptr) << m_Scene.GetLastError();
    NxRay ray;
    ray.dir = NxVec3(0, 0, -1);
    NxRaycastHit hit;
    for (const auto& c : {std::pair<NxVec3, float>{NxVec3(1050, 2050, 100), 35.0f},
                          std::pair<NxVec3, float>{NxVec3(1010, 2010, 100), 15.0f},
                          std::pair<NxVec3, float>{NxVec3(1075, 2000.01f, 100), 15.0f}})
    {
        ray.orig = c.first;
        ASSERT_TRUE(pField->getShapes()[0]->raycast(ray, 1000, NX_RAYCAST_IMPACT, hit, false)) << c.first.x;
        EXPECT_NEAR(hit.worldImpact.z, c.second, 1e-2f) << c.first.x << " " << c.first.y;
    }
    ray.orig = NxVec3(900, 2050, 100);
    EXPECT_FALSE(pField->getShapes()[0]->raycast(ray, 1000, NX_RAYCAST_IMPACT, hit, false)) << "outside the field";
}

TEST_F(CNxSceneTest, OverlapTestsFindTheShapeInsideABox)
{
    const NxShape* pGround = m_pGround->getShapes()[0];
    NxBounds3 bounds;
    bounds.min = NxVec3(0.5f, 0.5f, -0.5f);
    bounds.max = NxVec3(3, 3, 3);
    EXPECT_TRUE(pGround->checkOverlapAABB(bounds));
    bounds.min = NxVec3(0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(pGround->checkOverlapAABB(bounds));
    NxBox box;
    box.center = NxVec3(0, 0, 1.3f);
    box.extents = NxVec3(0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(pGround->checkOverlapOBB(box));
    // Turned 45 degrees about x, its lower edge reaches 1.3 - 0.707 < 0.
    const float c = std::sqrt(0.5f);
    box.rot.m[1][1] = c;
    box.rot.m[1][2] = -c;
    box.rot.m[2][1] = c;
    box.rot.m[2][2] = c;
    box.center = NxVec3(0, 0, 0.65f);
    EXPECT_TRUE(pGround->checkOverlapOBB(box));
}

// A scene query for what a box overlaps: every shape of the kind and groups asked for that the
// box reaches, counted beyond the room given, none with collision disabled.
TEST_F(CNxSceneTest, ABoxQueryFindsEveryShapeOfTheKindAndGroupsItOverlaps)
{
    NxActor* pBlock = m_Scene.createActor(NxTestBox(3, 0, 0, 1, false));
    NxActor* pBody = m_Scene.createActor(NxTestBox(-3, 0, 0, 1, true));
    pBody->raiseBodyFlag(NX_BF_FROZEN);
    m_Scene.createActor(NxTestBox(0, 0, 30, 1, false)); // far above the box
    m_pGround->getShapes()[0]->setGroup(1);
    pBlock->getShapes()[0]->setGroup(8);
    pBody->getShapes()[0]->setGroup(8);
    NxBox box;
    box.center = NxVec3(0, 0, 0.4f); // 0.1 into the ground
    box.extents = NxVec3(2.5f, 0.5f, 0.5f); // reaches x = +-2.5, past the blocks' faces at +-2
    NxShape* apShapes[3] = {nullptr, nullptr, nullptr};
    struct SCase
    {
        const char* m_szName;
        NxShapesType m_eShapes;
        NxU32 m_uGroups;
        std::vector<NxActor*> m_Expected;
    };
    const SCase aCases[] = {
        {"all", NX_ALL_SHAPES, 0xFFFFFFFFu, {m_pGround, pBlock, pBody}},
        {"static", NX_STATIC_SHAPES, 0xFFFFFFFFu, {m_pGround, pBlock}},
        {"dynamic", NX_DYNAMIC_SHAPES, 0xFFFFFFFFu, {pBody}},
        {"group 8", NX_ALL_SHAPES, 1u << 8, {pBlock, pBody}},
        {"group 1", NX_ALL_SHAPES, 1u << 1, {m_pGround}},
        {"group 3", NX_ALL_SHAPES, 1u << 3, {}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        const NxU32 uFound = m_Scene.overlapOBBShapes(box, c.m_eShapes, 3, apShapes, c.m_uGroups);
        ASSERT_EQ(uFound, c.m_Expected.size());
        for (NxActor* pActor : c.m_Expected)
            EXPECT_NE(std::find(apShapes, apShapes + uFound, pActor->getShapes()[0]), apShapes + uFound);
    }
    // Moved off the ground and short of the blocks, it finds nothing.
    box.center = NxVec3(0, 0, 5);
    EXPECT_EQ(m_Scene.overlapOBBShapes(box, NX_ALL_SHAPES, 3, apShapes), 0u);
    // Counted beyond the room given, and nothing written past it; nothing written without room.
    box.center = NxVec3(0, 0, 0.4f);
    apShapes[0] = apShapes[1] = nullptr;
    EXPECT_EQ(m_Scene.overlapOBBShapes(box, NX_ALL_SHAPES, 1, apShapes), 3u);
    EXPECT_NE(apShapes[0], nullptr);
    EXPECT_EQ(apShapes[1], nullptr);
    EXPECT_EQ(m_Scene.overlapOBBShapes(box, NX_ALL_SHAPES, 0, nullptr), 3u);
    // With a group mask, only the shapes whose masks share a bit with it.
    NxGroupsMask blockMask;
    blockMask.bits0 = 0x1;
    pBlock->getShapes()[0]->setGroupsMask(blockMask);
    NxGroupsMask asked;
    asked.bits0 = 0x1;
    EXPECT_EQ(m_Scene.overlapOBBShapes(box, NX_ALL_SHAPES, 3, apShapes, 0xFFFFFFFFu, &asked), 1u);
    EXPECT_EQ(apShapes[0], pBlock->getShapes()[0]);
    // A box of no size is a point: inside the ground, it finds the ground.
    NxBox point;
    point.center = NxVec3(0, 0, -0.5f);
    EXPECT_EQ(m_Scene.overlapOBBShapes(point, NX_ALL_SHAPES, 3, apShapes), 1u);
    EXPECT_EQ(apShapes[0], m_pGround->getShapes()[0]);
    // A turn that is not made of numbers finds nothing.
    NxBox turned = box;
    turned.rot.m[2][2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(m_Scene.overlapOBBShapes(turned, NX_ALL_SHAPES, 3, apShapes), 0u);
    // Collision disabled: passed over.
    pBlock->raiseActorFlag(NX_AF_DISABLE_COLLISION);
    EXPECT_EQ(m_Scene.overlapOBBShapes(box, NX_ALL_SHAPES, 3, apShapes, 1u << 8), 1u);
    EXPECT_EQ(apShapes[0], pBody->getShapes()[0]);
    // A box that is not made of numbers finds nothing.
    box.center.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(m_Scene.overlapOBBShapes(box, NX_ALL_SHAPES, 3, apShapes), 0u);
}

TEST(NxSceneBadGeometry, EachFaultMakesNoActorAndSaysWhy)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        const char* m_szName;
        NxShapeDesc m_Shape;
    };
    std::vector<SCase> cases;
    auto add = [&cases](const char* szName, NxShapeType eType) -> NxShapeDesc& {
        cases.push_back({szName, NxShapeDesc()});
        cases.back().m_Shape.type = eType;
        return cases.back().m_Shape;
    };
    add("convex without points", NX_SHAPE_CONVEX);
    add("convex with a NaN point", NX_SHAPE_CONVEX).points = {0, 0, 0, 1, fNaN, 0, 0, 1, 1};
    add("convex out of reach", NX_SHAPE_CONVEX).points = {0, 0, 0, 2.0e6f, 0, 0, 0, 1, 1};
    add("points not whole", NX_SHAPE_CONVEX).points = {0, 0, 0, 1};
    add("mesh without triangles", NX_SHAPE_MESH).points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    NxShapeDesc& bad = add("mesh index beyond its points", NX_SHAPE_MESH);
    bad.points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    bad.triangles = {0, 1, 3};
    add("sphere of radius 0", NX_SHAPE_SPHERE);
    add("box with a negative side", NX_SHAPE_BOX).dimensions = NxVec3(1, -1, 1);
    NxShapeDesc& field = add("height field of one row", NX_SHAPE_HEIGHTFIELD);
    field.columns = 4;
    field.rows = 1;
    field.heights = {0, 0, 0, 0};
    NxShapeDesc& holes = add("height field short of heights", NX_SHAPE_HEIGHTFIELD);
    holes.columns = 2;
    holes.rows = 2;
    holes.heights = {0, 0, 0};
    // Found by the fuzz target: rays walked a height field of tiny spacing cell by cell for minutes.
    NxShapeDesc& fine = add("height field spacing below a metre", NX_SHAPE_HEIGHTFIELD);
    fine.columns = 3;
    fine.rows = 3;
    fine.sampleSpacing = 1.0e-3f;
    fine.heights = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (const SCase& c : cases)
    {
        NxScene scene;
        NxActorDesc desc;
        desc.shape = c.m_Shape;
        EXPECT_EQ(scene.createActor(desc), nullptr) << c.m_szName;
        EXPECT_FALSE(scene.GetLastError().empty()) << c.m_szName;
        EXPECT_EQ(scene.getNbActors(), 0) << c.m_szName;
    }
}

TEST(NxSceneBadGeometry, RaysThatAreNotFiniteFindNothing)
{
    NxScene scene;
    ASSERT_NE(scene.createActor(NxTestBox(0, 0, 0, 1, false)), nullptr);
    NxRay ray;
    ray.orig = NxVec3(0, 0, 10);
    ray.dir = NxVec3(0, 0, -1);
    NxRaycastHit hit;
    for (float fLength : {std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f})
        EXPECT_EQ(scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit, ~0u, fLength), nullptr) << fLength;
    EXPECT_NE(scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit, ~0u, std::numeric_limits<float>::infinity()), nullptr)
        << "an endless ray is cut to the world's reach";
    ray.dir = NxVec3(0, std::numeric_limits<float>::quiet_NaN(), -1);
    EXPECT_EQ(scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit, ~0u, 100), nullptr);
}

// Found by the fuzz target: a mesh triangle whose corners lie denormals apart has no normal
// Bullet can normalise; a ray through it found a hit whose point or normal was not a number.
TEST(NxSceneBadGeometry, ARayThroughATriangleOfDenormalsFindsNoHitThatIsNotANumber)
{
    NxScene scene;
    NxActorDesc desc;
    desc.shape.type = NX_SHAPE_MESH;
    desc.shape.points = {-0x1p+0f, -0x1p+0f, -0x1p+0f, -0x1p+0f, -0x1p+0f, 0x1p+0f, -0x1p+0f, 0x1.66p-1f,
                         -0x1p+0f, -0x1p+0f, 0.0f, 0x1.4p-147f, 0.0f, 0x1.4p-147f, 0x1p-149f, 0x1p-148f,
                         0x1.8p-148f, 0x1.cp-147f, 0x1p-148f, 0x1.0c000ep-126f, 0x1.06000cp-19f, 0x1p-83f,
                         0x1p-148f, 0x1.8p-147f, 0.0f, 0x1.8p-147f, 0x1.01p-139f};
    desc.shape.triangles = {5, 7, 1};
    NxActor* pActor = scene.createActor(desc);
    ASSERT_NE(pActor, nullptr) << scene.GetLastError();
    NxRay ray;
    ray.orig = NxVec3(0, 0, 100);
    ray.dir = NxVec3(0, 0, -1);
    const auto finite = [](const NxVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    NxRaycastHit hit;
    const bool bShapeHit = pActor->getShapes()[0]->raycast(ray, 1000, NX_RAYCAST_DISTANCE | NX_RAYCAST_IMPACT, hit, false);
    EXPECT_TRUE(!bShapeHit || (finite(hit.worldImpact) && finite(hit.worldNormal)));
    NxRaycastHit sceneHit;
    const bool bSceneHit = scene.raycastClosestShape(ray, NX_ALL_SHAPES, sceneHit, ~0u, 1000) != nullptr;
    EXPECT_TRUE(!bSceneHit || (finite(sceneHit.worldImpact) && finite(sceneHit.worldNormal)));
}
