// The train's controls: carriages at their lengths behind the head along the path, the
// attached control following the head on open and closed paths and waiting before the path's
// start, the destroyed head's braking, and the path orders a train refuses.
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/TrainPathControl.h"
#include "Tests/Game/Objects/Vehicles/TrainTestSupport.h"

#include <cmath>

using namespace TrainTest;

namespace
{
// Each test gives its orders to the head's control manager and steps only the head, so whatever
// the carriages do has come to them through the head. Progress is read as the path parameter t, a
// fraction of the path's length, and checked against positions in units.
class CTrainControlTest : public CTrainTest
{
protected:
    // A head of 10 with a carriage of 14 and the flak carriage of 14 behind it, enabled.
    void MakeTrain()
    {
        m_pHead = MakeHead();
        // AddCarriage hands back raw pointers that the fixture keeps but never deletes. Only the
        // head is held by a unique_ptr, so don't use these two once it is reset.
        m_pFirst = m_pHead->AddCarriage(TRAIN_TEST_CARRIAGE, "W0", 100.0f);
        m_pSecond = m_pHead->AddCarriage(TRAIN_TEST_FLAK, "W1", 100.0f);
        m_pHead->SetEnabled(true);
    }
    // The train goes before the physics scene its bodies are in.
    void TearDown() override
    {
        // Left to the member's destructor, the head would outlive CTrainTest::TearDown, because
        // members are destroyed only after TearDown has run.
        m_pHead.reset();
        CTrainTest::TearDown();
    }
    // The value runs from 0 at the path's start to 1 at its end, and is below 0 for a carriage
    // still waiting to come onto the path.
    static float T(const CTrainCarriege* pCarriage) { return pCarriage->GetTrainControlManager()->GetPathPosition(); }
    void Run(int iFrames, float fDt)
    {
        for (int i = 0; i < iFrames; ++i)
            m_pHead->Update(fDt);
    }

    std::unique_ptr<CTrainCarriege> m_pHead;
    CTrainCarriege* m_pFirst = nullptr;
    CTrainCarriege* m_pSecond = nullptr;
};

float TrainControlTestYawDegrees(const CEntity3D& entity)
{
    // The angle is measured from the x axis towards y, so a path along +y gives 90. The factor
    // turns radians into degrees.
    const OrvexVector3f v = entity.GetGlobalDirection();
    return std::atan2(v.y, v.x) * 57.29578f;
}
} // namespace

TEST_F(CTrainControlTest, CarriagesFollowAtHalfTheirSummedLengthsAlongThePath)
{
    MakeTrain();
    // The path runs along y, so a carriage that is placed but not turned fails the yaw check of
    // 90. With a length of 1000, a t of 0.6 is y = 600.
    CPath3D& path = MakePath({OrvexVector3f(0, 0, 0), OrvexVector3f(0, 1000, 0)});
    m_pHead->GetTrainControlManager()->FollowPath(&path, 20.0f, 3.0f);
    for (const CTrainCarriege* pCarriage : {m_pHead.get(), m_pFirst, m_pSecond})
    {
        EXPECT_EQ(pCarriage->GetTrainControlManager()->GetPath(), &path) << "the order reaches every carriage";
        EXPECT_EQ(pCarriage->GetTrainControlManager()->GetSpeed(), 20.0f);
    }
    Run(300, 0.1f);
    const float fHeadT = T(m_pHead.get());
    EXPECT_NEAR(fHeadT, 0.6f, 1e-4f) << "20 units a second for 30 s on 1000";
    // (10 + 14) / 2 / 1000 behind the head, then (14 + 14) / 2 / 1000 behind that.
    EXPECT_NEAR(fHeadT - T(m_pFirst), 0.012f, 1e-6f);
    EXPECT_NEAR(T(m_pFirst) - T(m_pSecond), 0.014f, 1e-6f);
    // The head stands at the point it left this frame, each carriage at its own t.
    EXPECT_NEAR(m_pFirst->GetPosition().y, T(m_pFirst) * 1000.0f, 1e-2f);
    // At t = 0.6 the head still stands at y = 598, the point before its last step of 20 * 0.1 = 2.
    // The first carriage is already at 0.588, y = 588, so the gap is 10 and not 12.
    EXPECT_NEAR(m_pHead->GetPosition().y - m_pFirst->GetPosition().y, 12.0f - 2.0f, 1e-2f)
        << "the head placed before its own step of 2";
    for (const CTrainCarriege* pCarriage : {m_pHead.get(), m_pFirst, m_pSecond})
        EXPECT_NEAR(TrainControlTestYawDegrees(*pCarriage), 90.0f, 1e-3f) << "turned along the path";
    EXPECT_EQ(m_pHead->GetSpeed(), 20.0f);
    EXPECT_EQ(m_pFirst->GetSpeed(), 20.0f) << "the manager reports the ordered speed";
}

TEST_F(CTrainControlTest, CarriagesWaitWhereTheyStandUntilTheirPlaceComesPastThePathStart)
{
    MakeTrain();
    // Both stand well off the path, so a carriage pulled early to the path's start at x = 0 would
    // show.
    m_pHead->SetPosition(OrvexVector3f(-50.0f, 0.0f, 0.0f));
    m_pFirst->SetPosition(OrvexVector3f(-50.0f, 0.0f, 0.0f));
    CPath3D& path = MakePath({OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0)});
    m_pHead->GetTrainControlManager()->FollowPath(&path, 10.0f, 0.0f);
    Run(10, 0.1f); // the head covers 10 of the 12 it leads by
    EXPECT_LT(T(m_pFirst), 0.0f);
    EXPECT_TRUE(TrainTestSamePoint(m_pFirst->GetPosition(), OrvexVector3f(-50.0f, 0.0f, 0.0f))) << "still where it stood";
    // Five more steps bring the head to 15, so the first carriage comes to 0.015 - 0.012 = 0.003
    // and is placed at x = 3.
    Run(5, 0.1f);
    EXPECT_GT(T(m_pFirst), 0.0f);
    EXPECT_NEAR(m_pFirst->GetPosition().x, T(m_pFirst) * 1000.0f, 1e-2f);
}

TEST_F(CTrainControlTest, OnAnOpenPathTheHeadFinishesAtTheEndAndTheCarriagesBehindIt)
{
    MakeTrain();
    CPath3D& path = MakePath({OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0)});
    m_pHead->GetTrainControlManager()->FollowPath(&path, 50.0f, 0.0f);
    // 30 s at 50 would cover 1500 of the 1000, so the head has arrived long before the last
    // update. The surplus steps show that t stops at exactly 1 and that the carriages don't close
    // up on it.
    Run(300, 0.1f);
    EXPECT_EQ(T(m_pHead.get()), 1.0f);
    EXPECT_TRUE(m_pHead->GetTrainControlManager()->GetControl(STrainCarriegeState::HEAD_RUNNING)->IsFinished());
    EXPECT_NEAR(T(m_pFirst), 1.0f - 0.012f, 1e-6f);
    EXPECT_NEAR(T(m_pSecond), 1.0f - 0.026f, 1e-6f);
    EXPECT_NEAR(m_pFirst->GetPosition().x, 988.0f, 1e-2f);
}

TEST_F(CTrainControlTest, OnAClosedPathCarriagesKeepTheirPlaceBehindTheHeadAcrossItsStart)
{
    MakeTrain();
    CPath3D& path = MakePath({OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0)}, true);
    m_pHead->GetTrainControlManager()->FollowPath(&path, 100.0f, 0.0f);
    // 9.95 s: the head is at 0.995, the carriages on the path behind it.
    Run(199, 0.05f);
    ASSERT_NEAR(T(m_pHead.get()), 0.995f, 1e-4f);
    // Each step adds 0.005 to t, so the 40 steps take the head over the start and on to about
    // 0.195, with both carriages crossing behind it.
    for (int i = 0; i < 40; ++i)
    {
        m_pHead->Update(0.05f);
        const float fHeadT = T(m_pHead.get());
        SCOPED_TRACE(fHeadT);
        // Adding 1 before fmod keeps the gap right when only the head has wrapped: 0.005 - 0.993 +
        // 1 = 0.012. Without it the difference would be negative, and fmod keeps that sign.
        const float fFirstBehind = std::fmod(fHeadT - T(m_pFirst) + 1.0f, 1.0f);
        EXPECT_NEAR(fFirstBehind, 0.012f, 1e-4f);
        EXPECT_NEAR(std::fmod(T(m_pFirst) - T(m_pSecond) + 1.0f, 1.0f), 0.014f, 1e-4f);
        EXPECT_GT(T(m_pSecond), 0.0f) << "never waiting once on the path";
    }
}

TEST_F(CTrainControlTest, ADestroyedHeadAt20BrakesFor8AndAHalfSecondsThenStandsAtOnce)
{
    MakeTrain();
    // The path is long enough that its end can't be what finishes the head: it covers about 100
    // units before braking and less than 200 after.
    CPath3D& path = MakePath({OrvexVector3f(0, 0, 0), OrvexVector3f(10000, 0, 0)});
    CTrainControlManager* pManager = m_pHead->GetTrainControlManager();
    pManager->FollowPath(&path, 20.0f, 0.0f);
    Run(10, 0.5f);
    m_pHead->SetHitPoints(0.0f);
    ASSERT_EQ(pManager->GetCurrentState(), STrainCarriegeState::HEAD_DESTROYED_RUNNING);
    CTrainPathControl* pBraking = pManager->GetControl(STrainCarriegeState::HEAD_DESTROYED_RUNNING);
    // Each step takes off 2 * 0.5 = 1, so 17 steps bring 20 down to 3. These values are exact in
    // floats, which is why the speed can be compared with EXPECT_EQ.
    Run(17, 0.5f);
    EXPECT_EQ(pBraking->GetSpeed(), 3.0f) << "8.5 s of braking at 2 leaves 3: still moving";
    EXPECT_FALSE(pBraking->IsFinished());
    EXPECT_EQ(pManager->SetPosition(0.5f), 20.0f) << "the manager keeps the ordered speed";
    const float fT = T(m_pHead.get());
    // Another step of braking would leave 2, but the control drops straight to 0 and doesn't move
    // t in that same update.
    Run(1, 0.5f);
    EXPECT_EQ(pBraking->GetSpeed(), 0.0f) << "below 3: standing at once";
    EXPECT_TRUE(pBraking->IsFinished());
    EXPECT_EQ(T(m_pHead.get()), fT) << "no further step";
    Run(4, 0.5f);
    EXPECT_EQ(T(m_pHead.get()), fT);
}

TEST_F(CTrainControlTest, PathOrdersATrainCannotFollowChangeNothing)
{
    MakeTrain();
    CPath3D& good = MakePath({OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0)});
    CPath3D& point = MakePath({OrvexVector3f(5, 5, 0), OrvexVector3f(5, 5, 0)});
    // This guards the test's own premise: two equal points must give a path without length, or the
    // refusal below would prove nothing.
    ASSERT_FALSE(point.GetLength() > 0.0f);
    CTrainControlManager* pManager = m_pHead->GetTrainControlManager();
    pManager->FollowPath(&good, 10.0f, 0.0f);
    Run(10, 0.1f);
    const float fT = T(m_pHead.get());
    for (CPath3D* pPath : {&point, static_cast<CPath3D*>(nullptr)})
    {
        // Cleared for each order, so the report on the first can't pass for the report on the
        // second.
        m_Reports.Clear();
        pManager->FollowPath(pPath, 10.0f, 0.0f);
        EXPECT_TRUE(m_Reports.Contains("has no length"));
        EXPECT_EQ(pManager->GetPath(), &good);
        EXPECT_EQ(m_pFirst->GetTrainControlManager()->GetPath(), &good);
    }
    Run(1, 0.1f);
    EXPECT_GT(T(m_pHead.get()), fT) << "still running on its path";
    // A speed divided by a zero length would leave infinity or NaN in t, and that would reach the
    // carriages through the head.
    for (float fT2 : {T(m_pHead.get()), T(m_pFirst)})
        EXPECT_TRUE(std::isfinite(fT2));
}

TEST_F(CTrainControlTest, AHeadOrderedToSpeedZeroFinishesOnItsFirstStep)
{
    MakeTrain();
    CPath3D& path = MakePath({OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0)});
    m_pHead->GetTrainControlManager()->FollowPath(&path, 0.0f, 0.0f);
    Run(1, 0.1f);
    EXPECT_TRUE(m_pHead->GetTrainControlManager()->GetControl(STrainCarriegeState::HEAD_RUNNING)->IsFinished());
    EXPECT_EQ(T(m_pHead.get()), 0.0f);
    EXPECT_TRUE(TrainTestSamePoint(m_pHead->GetPosition(), OrvexVector3f(0, 0, 0))) << "placed at the path's start";
}

TEST(CTrainPathControlTest, TheParameterSpeedIsTheSpeedOverTheLength)
{
    struct SCase
    {
        float m_fLength, m_fSpeed, m_fExpected;
    };
    // A length of zero or less gives 0 instead of a division, while a negative speed keeps its
    // sign: -10 / 500 = -0.02.
    for (const SCase& c : {SCase{1000.0f, 20.0f, 0.02f}, SCase{1000.0f, 0.0f, 0.0f}, SCase{0.0f, 20.0f, 0.0f},
                           SCase{-5.0f, 20.0f, 0.0f}, SCase{0.0f, 0.0f, 0.0f}, SCase{500.0f, -10.0f, -0.02f}})
        EXPECT_FLOAT_EQ(CTrainPathControl::ParameterSpeedOf(c.m_fLength, c.m_fSpeed), c.m_fExpected)
            << c.m_fLength << " " << c.m_fSpeed;
}
