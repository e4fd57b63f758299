// The paratrooper: its states from the jump to the landing, the on-target test, the markers of
// an optional landing place, the glide's speed limits, obstacles ahead, landing on objects from
// inside the small box's own collision event, its body's sequences and, over a real terrain
// with the collision tracers, whole jumps that land on and off target.
#include "Game/Objects/Paratrooper/Paratrooper.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ParatrooperModel.h"
#include "Game/Objects/Paratrooper/ParatrooperControl.h"
#include "Game/Objects/Paratrooper/ParatrooperControllerManager.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/World/FogColorChanger/Wind.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisCollisionToolkit.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr float PARATROOPER_TEST_DT = 1.0f / 30.0f;

// The sample models in a data folder of their own, the frame time the body's sequences use and
// the game's random generator seeded (the wind draws its direction).
class CParatrooperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        m_fSavedFrameTime = CGlobalData::GetInstance()->m_session.m_frameTime;
        CGlobalData::GetInstance()->m_session.m_frameTime = PARATROOPER_TEST_DT;
        MsvcSrand(1);
    }
    void TearDown() override
    {
        CGlobalData::GetInstance()->m_session.m_frameTime = m_fSavedFrameTime;
        Vision::File.RemoveDataDirectory(m_Data.String().c_str());
    }

    std::unique_ptr<CParatrooper> MakeParatrooper()
    {
        SInteractiveObjectDesc desc;
        return std::make_unique<CParatrooper>(desc);
    }

    // Updates until the state is reached (at most 1000 frames); the frames taken.
    static int UpdateUntilState(CParatrooper& paratrooper, int iState)
    {
        int iFrames = 0;
        while (paratrooper.GetState() != iState && iFrames < 1000)
        {
            paratrooper.Update(PARATROOPER_TEST_DT);
            ++iFrames;
        }
        return iFrames;
    }

    TestSupport::CTemporaryFolder m_Data{"paratrooper"};
    float m_fSavedFrameTime = 0.0f;
    CReportCapture m_Reports;
};

// Something to land on: a truck-sized body in the landing group whose engine entity shows the
// truck's mesh, its top at the given height.
class CParatrooperTestRoof
{
public:
    CParatrooperTestRoof(const OrvexVector3f& vPosition)
    {
        m_pModel = new CModel3D("Models/Vehicles/GER_Truck.model");
        m_Object.SetModel(m_pModel);
        m_Object.SetPosition(vPosition);
        m_Box.SetUserData(static_cast<CEntity3D*>(&m_Object));
        m_Box.SetGroup(CParatrooper::LANDING_OBJECT_GROUP);
    }
    ~CParatrooperTestRoof()
    {
        m_Object.SetModel(nullptr);
        delete m_pModel;
    }
    // The small box's contact with this body, as the engine delivers it.
    void Touch(CObb3dObject* pBox)
    {
        ICollisionallObject3dInterface::SCollisionInfo info;
        info.m_pObject = pBox;
        info.m_CollisionalObjectSet.Add(&m_Box);
        pBox->GetCollisionEvent().Fire(&info);
    }
    float Top() const;

    CObject3D m_Object;
    CModel3D* m_pModel;
    CObb3dObject m_Box{OrvexVector3f(-1, -1, -1), OrvexVector3f(1, 1, 1), OrvexVector3f(), OrvexMatrix3x3()};
};

float CParatrooperTestRoof::Top() const
{
    return m_Object.GetPosition().z + m_pModel->GetBoundingBox().m_vMax.z;
}
} // namespace

TEST_F(CParatrooperTest, ItIsBuiltIdleWithItsBoxesCanopyAndBody)
{
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooper& p = *pParatrooper;
    EXPECT_EQ(p.GetState(), CParatrooper::STATE_IDLE);
    EXPECT_EQ(p.GetDesc().m_iSceneValue, 1);
    EXPECT_EQ(p.GetDesc().m_eObjectType, EOT_PARATROOPER);
    ASSERT_NE(p.GetParatrooperModel(), nullptr);
    EXPECT_NE(p.GetParatrooperModel()->GetIntactModel(), nullptr);
    EXPECT_EQ(p.GetControllerManager()->GetManualControllerType(), CParatrooperControllerManager::CONTROLLER_PC);
    EXPECT_FLOAT_EQ(p.GetControl()->GetFallSpeed(), -2.0f);
    EXPECT_FLOAT_EQ(p.GetControl()->GetDrift(), 10.0f);
    EXPECT_EQ(p.GetSmallBox()->GetGroup(), 64);
    EXPECT_EQ(p.GetSmallBox()->GetMask(), 270);
    EXPECT_EQ(p.GetLargeBox()->GetGroup(), 64);
    EXPECT_EQ(p.GetLargeBox()->GetMask(), 256);
    EXPECT_EQ(p.GetCollisional()->GetObjectsCount(), 2);
    ASSERT_NE(p.GetCanopyEntity(), nullptr);
    EXPECT_NE(p.GetCanopyEntity()->GetMesh(), nullptr);
    ASSERT_NE(p.GetCanopyConfig(), nullptr);
    EXPECT_EQ(p.GetParachute()->GetParent(), &p);
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(CParatrooperTest, ItFallsOpensAndGlidesWithTheCanopysAnimations)
{
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooper& p = *pParatrooper;
    p.Jump(OrvexVector3f(0.0f, 0.0f, 500.0f), OrvexVector3f(0.0f, 3.0f, -2.0f));
    EXPECT_EQ(p.GetState(), CParatrooper::STATE_FREE_FALL);
    // Facing the horizontal part of the direction.
    EXPECT_NEAR(p.GetDirection().y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.GetDirection().z, 0.0f, 1e-5f);
    // 0.5 s of free fall: the 16th frame of 1/30 s passes it.
    EXPECT_EQ(UpdateUntilState(p, CParatrooper::STATE_OPENING), 16);
    EXPECT_LT(p.GetPosition().z, 500.0f);
    EXPECT_EQ(p.GetCanopyOpening(), nullptr);
    p.Update(PARATROOPER_TEST_DT);
    ASSERT_NE(p.GetCanopyOpening(), nullptr);
    EXPECT_EQ(p.GetCanopyOpening()->GetAnimSequence(), p.GetCanopyEntity()->GetMesh()->GetSequenceSet(0)->GetSequence(1));
    EXPECT_FLOAT_EQ(p.GetCanopyOpening()->GetSpeed(), 4.0f);
    EXPECT_FALSE(p.GetCanopyOpening()->IsLooped());
    // The opening lasts until its time passes 2 s.
    EXPECT_EQ(UpdateUntilState(p, CParatrooper::STATE_GLIDING), 61);
    EXPECT_EQ(p.GetCanopyOpening()->GetPlayCount(), 1);
    EXPECT_EQ(p.GetParatrooperModel()->GetCurrentSequence(), 7);
    // The canopy follows the body.
    p.Update(PARATROOPER_TEST_DT);
    EXPECT_FLOAT_EQ(p.GetCanopyEntity()->GetPosition().z, p.GetPosition().z);
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(CParatrooperTest, ItIsOnTargetWithinFiftyOfItsLandingPlaceOrWithoutOne)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bPlace;
        float m_fDistance;
        bool m_bOnTarget;
    };
    const SCase aCases[] = {
        {"49 away", true, 49.0f, true},
        {"exactly 50 away", true, 50.0f, true},
        {"51 away", true, 51.0f, false},
        {"no landing place", false, 1000.0f, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
        CParatrooper& p = *pParatrooper;
        CObject3D target;
        target.SetPosition(OrvexVector3f(100.0f, 200.0f, 10.0f));
        if (c.m_bPlace)
            p.CreateLandingPlace(&target);
        int iLandings = 0;
        CParatrooper* pLanded = nullptr;
        struct SCounter
        {
            int* m_piCount;
            CParatrooper** m_ppLanded;
            void OnLanded(CParatrooper* pWho)
            {
                ++*m_piCount;
                *m_ppLanded = pWho;
            }
        } counter{&iLandings, &pLanded};
        p.GetLandedEvent().Add(&counter, &SCounter::OnLanded);
        p.Jump(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
        if (c.m_bPlace)
        {
            EXPECT_TRUE(p.GetLandingPlace()->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE);
        }
        p.SetPosition(OrvexVector3f(100.0f, 200.0f + c.m_fDistance, 10.0f));
        p.Land();
        EXPECT_EQ(p.GetState(), CParatrooper::STATE_LANDED);
        EXPECT_EQ(p.IsLandedOnTarget(), c.m_bOnTarget);
        EXPECT_EQ(iLandings, 1);
        EXPECT_EQ(pLanded, &p);
        if (c.m_bPlace)
        {
            EXPECT_FALSE(p.GetLandingPlace()->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE);
        }
        EXPECT_EQ(p.GetCollisional()->GetObjectsCount(), 0);
        p.GetLandedEvent().Remove(&counter, &SCounter::OnLanded);
    }
}

TEST_F(CParatrooperTest, JumpAndDismissShowAndHideTheMarkerOfALandingPlaceWhenThereIsOne)
{
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooper& p = *pParatrooper;
    // Without a landing place nothing is shown or hidden, and nothing breaks.
    p.Jump(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    p.Dismiss();
    EXPECT_TRUE(p.IsDismissed());
    EXPECT_FALSE(p.GetParachute()->IsActive());
    EXPECT_TRUE(p.GetCanopyEntity()->IsHidden());
    const OrvexVector3f vFrozen = p.GetPosition();
    p.Update(PARATROOPER_TEST_DT);
    EXPECT_FLOAT_EQ(p.GetPosition().z, vFrozen.z); // a dismissed paratrooper does not move

    CObject3D target;
    p.CreateLandingPlace(&target);
    const uint32_t& uFlags = p.GetLandingPlace()->GetDesc().m_uFlags;
    EXPECT_FLOAT_EQ(p.GetLandingPlace()->GetRadius(), 5.0f);
    EXPECT_FALSE(uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE);
    p.Jump(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE);
    EXPECT_TRUE(p.GetParachute()->IsActive());
    EXPECT_FALSE(p.GetCanopyEntity()->IsHidden());
    p.Dismiss();
    EXPECT_FALSE(uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE);
    p.Restart();
    EXPECT_TRUE(uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE);
    EXPECT_EQ(p.GetState(), CParatrooper::STATE_FREE_FALL);
}

TEST_F(CParatrooperTest, ItLandsOnAnObjectOnlyWhileGliding)
{
    struct SCase
    {
        const char* m_szName;
        int m_iState;
        bool m_bLands;
    };
    const SCase aCases[] = {
        {"free fall", CParatrooper::STATE_FREE_FALL, false},
        {"opening", CParatrooper::STATE_OPENING, false},
        {"gliding", CParatrooper::STATE_GLIDING, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
        CParatrooper& p = *pParatrooper;
        p.Jump(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
        UpdateUntilState(p, c.m_iState);
        ASSERT_EQ(p.GetState(), c.m_iState);
        // The truck's roof half a unit below the paratrooper.
        const OrvexVector3f vAt = p.GetPosition();
        CParatrooperTestRoof roof(OrvexVector3f(vAt.x, vAt.y, vAt.z - 3.0f));
        roof.Touch(p.GetSmallBox());
        EXPECT_EQ(p.IsTouching(), c.m_bLands);
        EXPECT_EQ(p.GetState(), c.m_bLands ? CParatrooper::STATE_LANDED : c.m_iState);
        if (c.m_bLands)
        {
            // Raised to 0.9 above the roof; the trace was as accurate as the engine goes.
            EXPECT_NEAR(p.GetPosition().z, roof.Top() + 0.9f, 1e-3f);
            EXPECT_EQ(VisCollisionToolkit_cl::GetLastAccuracy(), VisCollisionToolkit_cl::TRACE_ACCURATE);
            ASSERT_NE(p.GetCanopyLanding(), nullptr);
            EXPECT_EQ(p.GetCanopyLanding()->GetAnimSequence(), p.GetCanopyEntity()->GetMesh()->GetSequenceSet(0)->GetSequence(2));
            EXPECT_FLOAT_EQ(p.GetCanopyLanding()->GetSpeed(), 1.0f);
            EXPECT_FALSE(p.GetCanopyLanding()->IsLooped());
            EXPECT_EQ(p.GetParatrooperModel()->GetCurrentSequence(), 9);
        }
    }
}

TEST_F(CParatrooperTest, AContactOutsideTheLandingGroupOrAwayBelowDoesNotLand)
{
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooper& p = *pParatrooper;
    p.Jump(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    UpdateUntilState(p, CParatrooper::STATE_GLIDING);
    const OrvexVector3f vAt = p.GetPosition();
    CParatrooperTestRoof far(OrvexVector3f(vAt.x, vAt.y, vAt.z - 10.0f)); // roof 7.5 below: the 1-unit line misses
    far.Touch(p.GetSmallBox());
    EXPECT_EQ(p.GetState(), CParatrooper::STATE_GLIDING);
    CParatrooperTestRoof other(OrvexVector3f(vAt.x, vAt.y, vAt.z - 3.0f));
    other.m_Box.SetGroup(8);
    other.Touch(p.GetSmallBox());
    EXPECT_EQ(p.GetState(), CParatrooper::STATE_GLIDING);
    EXPECT_TRUE(p.IsTouching());
}

// Land removes the small box's handler from inside that box's event: the round goes on to the
// handlers after it, nothing hangs, and the box is not heard again.
TEST_F(CParatrooperTest, LandingFromInsideTheSmallBoxsEventIsSafe)
{
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooper& p = *pParatrooper;
    p.Jump(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    UpdateUntilState(p, CParatrooper::STATE_GLIDING);
    struct SAfter
    {
        int m_iCalls = 0;
        void OnCollision(ICollisionallObject3dInterface::SCollisionInfo*) { ++m_iCalls; }
    } after;
    p.GetSmallBox()->GetCollisionEvent().Add(&after, &SAfter::OnCollision);
    int iLandings = 0;
    struct SCounter
    {
        int* m_piCount;
        void OnLanded(CParatrooper*) { ++*m_piCount; }
    } counter{&iLandings};
    p.GetLandedEvent().Add(&counter, &SCounter::OnLanded);

    const OrvexVector3f vAt = p.GetPosition();
    CParatrooperTestRoof roof(OrvexVector3f(vAt.x, vAt.y, vAt.z - 3.0f));
    roof.Touch(p.GetSmallBox());
    EXPECT_EQ(p.GetState(), CParatrooper::STATE_LANDED);
    EXPECT_EQ(after.m_iCalls, 1);
    EXPECT_EQ(iLandings, 1);
    roof.Touch(p.GetSmallBox());
    EXPECT_EQ(after.m_iCalls, 2);
    EXPECT_EQ(iLandings, 1);
    p.GetSmallBox()->GetCollisionEvent().Remove(&after, &SAfter::OnCollision);
    p.GetLandedEvent().Remove(&counter, &SCounter::OnLanded);
}

TEST_F(CParatrooperTest, SteeringForwardAndBackHoldsTheGlideSpeedWithinItsLimits)
{
    struct SCase
    {
        const char* m_szName;
        float m_fY;     // the first pair's y, held
        float m_fSpeed; // the speed the glide settles at
        float m_fOffset;
    };
    const SCase aCases[] = {
        {"y held at -1", -1.0f, 45.0f, 15.0f},
        {"y held at +1", 1.0f, 15.0f, -15.0f},
        {"no steering", 0.0f, 30.0f, 0.0f},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
        CParatrooper& p = *pParatrooper;
        p.Jump(OrvexVector3f(0.0f, 0.0f, 600.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
        UpdateUntilState(p, CParatrooper::STATE_GLIDING);
        // Nobody holds the controls: the steering stays as it is set.
        p.SetSteering(1, c.m_fY);
        for (int i = 0; i < 90; ++i)
        {
            p.Update(PARATROOPER_TEST_DT);
            ASSERT_LE(std::fabs(p.GetControl()->GetSpeedOffset()), 15.0f);
        }
        EXPECT_NEAR(p.GetControl()->GetSpeedOffset(), c.m_fOffset, 0.01f);
        EXPECT_NEAR(p.GetSpeed(), c.m_fSpeed, 0.01f);
        // Level (no pitch from the swing), the descent is 20 k per frame's second
        // (k = (z + 400) / 1000).
        if (c.m_fY == 0.0f)
        {
            const float fZ = p.GetPosition().z;
            EXPECT_NEAR(p.GetControl()->GetFallSpeed(), 20.0f * (fZ + 400.0f) * 0.001f * PARATROOPER_TEST_DT, 1e-3f);
        }
    }
}

TEST_F(CParatrooperTest, AnObstacleAheadStopsTheForwardGlideForOneFrame)
{
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooper& p = *pParatrooper;
    p.Jump(OrvexVector3f(0.0f, 0.0f, 300.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    UpdateUntilState(p, CParatrooper::STATE_GLIDING);
    p.Update(PARATROOPER_TEST_DT);

    // What one glide frame moves along the facing direction, with the wind's share taken out.
    auto ForwardMove = [&p]() {
        const OrvexVector3f vBefore = p.GetPosition();
        const OrvexVector3f vForward = p.GetDirection();
        p.Update(PARATROOPER_TEST_DT);
        const OrvexVector3f vDelta = p.GetPosition() - vBefore;
        const float fZ = p.GetPosition().z - p.GetWind()->GetWind().z * 5.0f * PARATROOPER_TEST_DT; // about the drift's height
        const float fFactor = (fZ - 100.0f) * 0.002f + 1.0f;
        const OrvexVector3f vDrift = p.GetWind()->GetWind() * (5.0f * fFactor * PARATROOPER_TEST_DT);
        return (vDelta - vDrift).Dot(vForward);
    };

    const float fFree = ForwardMove();
    EXPECT_GT(fFree, 0.3f);

    // An object behind does not count; one in front does, for one frame.
    CObject3D behind;
    behind.SetPosition(p.GetPosition() - p.GetDirection() * 4.0f);
    CObb3dObject behindBox(OrvexVector3f(-1, -1, -1), OrvexVector3f(1, 1, 1), OrvexVector3f(), OrvexMatrix3x3());
    behindBox.SetUserData(static_cast<CEntity3D*>(&behind));
    ICollisionallObject3dInterface::SCollisionInfo info;
    info.m_pObject = p.GetLargeBox();
    info.m_CollisionalObjectSet.Add(&behindBox);
    p.GetLargeBox()->GetCollisionEvent().Fire(&info);
    EXPECT_FALSE(p.IsObstacleAhead());

    CObject3D ahead;
    ahead.SetPosition(p.GetPosition() + p.GetDirection() * 4.0f);
    CObb3dObject aheadBox(OrvexVector3f(-1, -1, -1), OrvexVector3f(1, 1, 1), OrvexVector3f(), OrvexMatrix3x3());
    aheadBox.SetUserData(static_cast<CEntity3D*>(&ahead));
    info.m_CollisionalObjectSet.Add(&aheadBox);
    p.GetLargeBox()->GetCollisionEvent().Fire(&info);
    EXPECT_TRUE(p.IsObstacleAhead());

    const float fZBefore = p.GetPosition().z;
    EXPECT_NEAR(ForwardMove(), 0.0f, 1e-3f);
    EXPECT_LT(p.GetPosition().z, fZBefore); // the descent goes on
    EXPECT_FALSE(p.IsObstacleAhead());
    EXPECT_GT(ForwardMove(), 0.3f);
}

TEST_F(CParatrooperTest, TheBodysSequencesAreCheckedAndAPoseChangeRewindsFirst)
{
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooperModel* pModel = pParatrooper->GetParatrooperModel();
    pModel->PlaySequence(9);
    EXPECT_EQ(pModel->GetCurrentSequence(), 9);
    EXPECT_EQ(m_Reports.Count(), 0u);
    for (int iMissing : {10, 42, -1})
    {
        pModel->PlaySequence(iMissing);
        EXPECT_EQ(pModel->GetCurrentSequence(), 9) << iMissing;
    }
    EXPECT_EQ(m_Reports.Count(), 3u);
    EXPECT_TRUE(m_Reports.Contains("no sequence"));

    // Straight pose (sequence 7) moved to 1: at most 2 per second of the frame time.
    pModel->PlaySequence(7);
    pModel->SetPose(0, 1.0f);
    EXPECT_NEAR(pModel->GetSequencePosition(), 2.0f * PARATROOPER_TEST_DT, 1e-5f);
    pModel->SetPose(0, 1.0f);
    pModel->SetPose(0, 1.0f);
    // Steering left (kind 1, sequence 5): first back towards the start of the old sequence ...
    pModel->SetPose(1, 1.0f);
    EXPECT_EQ(pModel->GetCurrentSequence(), 7);
    EXPECT_NEAR(pModel->GetSequencePosition(), 4.0f * PARATROOPER_TEST_DT, 1e-5f);
    // ... and once it passes the start, the new sequence from 0.
    pModel->GetAnimator()->SetCurrentSequencePosition(0.01f);
    pModel->SetPose(1, 1.0f);
    EXPECT_EQ(pModel->GetCurrentSequence(), 5);
    EXPECT_EQ(pModel->GetCurrentPose(), 1);
    EXPECT_FLOAT_EQ(pModel->GetSequencePosition(), 0.0f);
    pModel->SetPose(7, 1.0f); // no such kind
    EXPECT_EQ(pModel->GetCurrentSequence(), 5);
}

TEST_F(CParatrooperTest, AnUnknownSceneValueGivesNoBodyAndNothingBreaks)
{
    SInteractiveObjectDesc desc;
    CParatrooper paratrooper(desc); // sets the scene value 1 after its body was made from 0
    CParatrooperModel model(&paratrooper);
    EXPECT_NE(model.GetIntactModel(), nullptr);
    paratrooper.GetDesc().m_iSceneValue = 5;
    m_Reports.Clear();
    CParatrooperModel none(&paratrooper);
    EXPECT_EQ(none.GetIntactModel(), nullptr);
    EXPECT_TRUE(m_Reports.Contains("scene value 5"));
    none.PlaySequence(2);
    none.ApproachSequencePosition(1.0f);
    EXPECT_EQ(none.GetCurrentSequence(), 0);
}

namespace
{
// A flat terrain at height 10 with its physics body and the collision tracers, as a mission
// has them.
class CParatrooperWorldTest : public CParatrooperTest
{
protected:
    void SetUp() override
    {
        CParatrooperTest::SetUp();
        m_spGround = std::make_unique<TracerTest::CFlatGroundTestWorld>(2000.0f, 10.0f);
    }
    void TearDown() override
    {
        m_spGround.reset();
        CParatrooperTest::TearDown();
    }

    // A jump from (0, 0, 160) towards +x, updated 30 times a second. The small box tells of
    // the terrain once it reaches it (its half height, 0.8, above the ground), as the engine's
    // collision pass would. The frames until the landing; at most 3000.
    int RunJump(CParatrooper& p)
    {
        p.Jump(OrvexVector3f(0.0f, 0.0f, 160.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
        int iFrames = 0;
        while (p.GetState() != CParatrooper::STATE_LANDED && iFrames < 3000)
        {
            const bool bContact = GetHeightAboveGroundValue(p.GetPosition()) < 0.8f;
            if (bContact)
            {
                ICollisionallObject3dInterface::SCollisionInfo info;
                info.m_pObject = p.GetSmallBox();
                info.m_CollisionalObjectSet.Add(m_spGround->Terrain());
                p.GetSmallBox()->GetCollisionEvent().Fire(&info);
            }
            p.Update(PARATROOPER_TEST_DT);
            ++iFrames;
            // Less than 1 above the ground when touching: it lands in that frame.
            if (bContact)
            {
                EXPECT_EQ(p.GetState(), CParatrooper::STATE_LANDED);
            }
        }
        return iFrames;
    }

    std::unique_ptr<TracerTest::CFlatGroundTestWorld> m_spGround;
};
} // namespace

TEST_F(CParatrooperWorldTest, JumpsLandOnTheTerrainOnAndOffTarget)
{
    // A first jump finds where the glide comes down (the wind is drawn from the seeded
    // generator, so every jump below drifts the same way).
    OrvexVector3f vTouchdown;
    {
        MsvcSrand(7);
        std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
        const int iFrames = RunJump(*pParatrooper);
        ASSERT_EQ(pParatrooper->GetState(), CParatrooper::STATE_LANDED);
        EXPECT_GT(iFrames, 300); // a glide of more than ten seconds
        vTouchdown = pParatrooper->GetPosition();
        EXPECT_NEAR(vTouchdown.z, 10.9f, 1e-3f); // 0.9 above the ground
        EXPECT_GT(vTouchdown.x, 50.0f);          // it glided forward
        EXPECT_TRUE(pParatrooper->IsLandedOnTarget());
    }
    struct SCase
    {
        const char* m_szName;
        float m_fPlaceOffset; // the landing place this far along x from the touchdown
        bool m_bOnTarget;
    };
    const SCase aCases[] = {{"on target", 30.0f, true}, {"off target", 80.0f, false}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        MsvcSrand(7);
        std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
        CObject3D target;
        target.SetPosition(vTouchdown + OrvexVector3f(c.m_fPlaceOffset, 0.0f, 0.0f));
        pParatrooper->CreateLandingPlace(&target);
        RunJump(*pParatrooper);
        ASSERT_EQ(pParatrooper->GetState(), CParatrooper::STATE_LANDED);
        EXPECT_NEAR(pParatrooper->GetPosition().x, vTouchdown.x, 1e-3f);
        EXPECT_EQ(pParatrooper->IsLandedOnTarget(), c.m_bOnTarget);
        // Upright after a second of standing up, facing where it glided.
        for (int i = 0; i < 40; ++i)
            pParatrooper->Update(PARATROOPER_TEST_DT);
        EXPECT_NEAR(pParatrooper->GetUpDirection().z, 1.0f, 1e-3f);
    }
}

namespace
{
// One frame as a mission runs it: the engine's scene update begins (entities move their
// collision objects along), the physics tells what touched, then the paratrooper updates.
void ParatrooperWorldFrame(CParatrooper& p)
{
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
    PhysXUpdate(PARATROOPER_TEST_DT);
    p.Update(PARATROOPER_TEST_DT);
}
} // namespace

// Nothing tells the boxes by hand here: the physics tells the small box of the terrain under
// it, and the jump lands 0.9 above the ground; landed, its boxes hear nothing more.
TEST_F(CParatrooperWorldTest, ThePhysicsTellsTheSmallBoxOfTheTerrainAndTheJumpLands)
{
    MsvcSrand(7);
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooper& p = *pParatrooper;
    int iLanded = 0;
    struct SLandings
    {
        void OnLanded(CParatrooper*) { ++*m_pCount; }
        int* m_pCount;
    } landings{&iLanded};
    p.GetLandedEvent().Add(&landings, &SLandings::OnLanded);
    p.Jump(OrvexVector3f(0.0f, 0.0f, 160.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    float fLowest = 160.0f;
    int iFrames = 0;
    while (p.GetState() != CParatrooper::STATE_LANDED && iFrames < 3000)
    {
        ParatrooperWorldFrame(p);
        fLowest = std::min(fLowest, p.GetPosition().z);
        ++iFrames;
    }
    ASSERT_EQ(p.GetState(), CParatrooper::STATE_LANDED);
    EXPECT_GT(iFrames, 300);
    EXPECT_NEAR(p.GetPosition().z, 10.9f, 1e-3f);
    EXPECT_GT(fLowest, 10.0f) << "it never sank into the ground";
    EXPECT_EQ(iLanded, 1);
    for (int i = 0; i < 30; ++i)
        ParatrooperWorldFrame(p);
    EXPECT_EQ(iLanded, 1);
    EXPECT_NEAR(p.GetPosition().z, 10.9f, 1e-3f);
    p.GetLandedEvent().Remove(&landings, &SLandings::OnLanded);
}

// A dismissed paratrooper's boxes hear nothing: set down on the ground while gliding, it does
// not land until it is shown again.
TEST_F(CParatrooperWorldTest, ADismissedParatroopersBoxesHearNothingUntilItIsShownAgain)
{
    std::unique_ptr<CParatrooper> pParatrooper = MakeParatrooper();
    CParatrooper& p = *pParatrooper;
    p.Jump(OrvexVector3f(0.0f, 0.0f, 160.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    UpdateUntilState(p, CParatrooper::STATE_GLIDING);
    ASSERT_EQ(p.GetState(), CParatrooper::STATE_GLIDING);
    p.Dismiss();
    p.SetPosition(OrvexVector3f(0.0f, 0.0f, 10.5f));
    for (int i = 0; i < 3; ++i)
        ParatrooperWorldFrame(p);
    EXPECT_FALSE(p.IsTouching());
    EXPECT_EQ(p.GetState(), CParatrooper::STATE_GLIDING);
    p.Show();
    ParatrooperWorldFrame(p);
    EXPECT_TRUE(p.IsTouching());
    EXPECT_EQ(p.GetState(), CParatrooper::STATE_LANDED);
}
