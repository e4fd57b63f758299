// The walking figure: its start at the first way-point, the walk at constant speed with the
// target switching when a step reaches it, the wrap to way-point 0, the facing of each step,
// the animator holding the model's first sequence, and loops too short to walk.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "OrvexEngine/Interface/Objects/BaseCharacter.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Tests/OrvexEngine/Objects/ObjectsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <initializer_list>
#include <memory>

namespace
{
using ObjectsTest::VectorNear;

// Runs a walking figure over small hand-made loops, with the step times given by the tests, so
// every position can be worked out on paper. The fixture writes the model first, and each test
// then builds a character from a list of points and calls Update with a time in seconds. The
// checks read back the object's position and axes, the previous and target indices and the
// animator's sequence. Each Update carries on from the state the last one left, so the calls
// within a test depend on their order.
class CBaseCharacterTest : public CModelFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the model is written, and both come before a test body
        // builds a character, because a character already holds its loaded model when its
        // constructor returns.
        CModelFixture::SetUp();
        VisModelData_t soldier = SampleModels::Plane();
        // Two sequences are needed so that holding sequence 0 is a real choice; with one, a wrong
        // index could go unnoticed.
        soldier.m_Sequences = {{"Walk", 1.2f}, {"Stand", 3.0f}};
        WriteModel("VorennaProject/Models/Characters/ENG_Soldier01.MODEL", soldier);
    }

    static CVectorSimple<OrvexVector3f> Loop(std::initializer_list<OrvexVector3f> points)
    {
        CVectorSimple<OrvexVector3f> v(5, 1.5f);
        for (const OrvexVector3f& p : points)
            v.PushBack(p);
        return v;
    }

    static OrvexVector3f V(float x, float y, float z) { return OrvexVector3f(x, y, z); }
};
} // namespace

TEST_F(CBaseCharacterTest, StartsAtTheFirstWayPointWithTheModelsFirstSequence)
{
    // The capture is declared outside the inner block so that it outlives the character and also
    // collects whatever the destructors report.
    CReportCapture reports;
    {
        CBaseCharacter character(Loop({V(2, 3, 0), V(2, 13, 0), V(-8, 13, 0)}));
        ASSERT_NE(character.GetModel(), nullptr);
        EXPECT_TRUE(character.GetModel()->IsLoaded());
        EXPECT_EQ(character.GetObject()->GetModel(), character.GetModel());
        EXPECT_TRUE(VectorNear(character.GetObject()->GetPosition(), 2, 3, 0));
        EXPECT_EQ(character.GetPreviousWayPoint(), 0);
        EXPECT_EQ(character.GetTargetWayPoint(), 1);
        EXPECT_EQ(character.GetWayPoints().GetCount(), 3);
        ASSERT_NE(character.GetAnimator(), nullptr);
        EXPECT_EQ(character.GetAnimator()->GetAttachedObject(), character.GetObject());
        EXPECT_EQ(character.GetAnimator()->GetSequence(), character.GetModel()->GetAnimation()->GetSequence(0));
        // Faced along the first leg, then turned a quarter about its up direction: the
        // forward axis lies across the leg, the up direction stays.
        EXPECT_TRUE(VectorNear(character.GetObject()->GetUpDirection(), 0, 0, 1));
        // The first leg runs from (2, 3, 0) to (2, 13, 0), so d = (0, 1, 0). The forward axis must
        // have no y part and an x part of length one; the absolute value lets either sign pass
        // here.
        EXPECT_NEAR(character.GetObject()->GetDirection().y, 0.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(character.GetObject()->GetDirection().x), 1.0f, 1e-5f);
    }
    // The animator, the model and the object go without complaint.
    for (const auto& report : reports.Reports())
        ADD_FAILURE() << report.m_sMethod << ": " << report.m_sMessage;
}

TEST_F(CBaseCharacterTest, WalksFiveUnitsASecondAndSwitchesTargetWhenAStepReachesIt)
{
    CBaseCharacter character(Loop({V(0, 0, 0), V(10, 0, 0)}));
    // One second covers 5 units of the 10 to the target, so the step falls short and the target
    // stays.
    character.Update(1.0f);
    EXPECT_EQ(character.GetTargetWayPoint(), 1);  // 5 < 10
    EXPECT_TRUE(VectorNear(character.GetObject()->GetPosition(), 5, 0, 0));
    // The remaining distance equals the step, and equality counts as reaching. The target index
    // wraps from 1 to 0 because the loop has two points.
    character.Update(1.0f);
    EXPECT_EQ(character.GetPreviousWayPoint(), 1);  // 5 >= 5
    EXPECT_EQ(character.GetTargetWayPoint(), 0);
    EXPECT_TRUE(VectorNear(character.GetObject()->GetPosition(), 10, 0, 0));
    // Half a second is 2.5 units, now heading back towards x = 0, hence 10 - 2.5 = 7.5.
    character.Update(0.5f);
    EXPECT_TRUE(VectorNear(character.GetObject()->GetPosition(), 7.5f, 0, 0));
}

TEST_F(CBaseCharacterTest, ALongStepGoesPastTheWayPointAndTurnsOnlyOnTheNextStep)
{
    CBaseCharacter character(Loop({V(0, 0, 0), V(10, 0, 0), V(10, 10, 0)}));
    // Three seconds make 15 units against a leg of 10. The target moves on, but the whole step is
    // spent along the old direction, so the figure ends 5 units past the corner rather than on it
    // or round it.
    character.Update(3.0f);
    EXPECT_EQ(character.GetTargetWayPoint(), 2);
    EXPECT_TRUE(VectorNear(character.GetObject()->GetPosition(), 15, 0, 0));
    // Faced (-d) x up with d along +x.
    EXPECT_TRUE(VectorNear(character.GetObject()->GetDirection(), 0, 1, 0));

    // The overshoot is not undone: the new direction is taken from where the figure stands, not
    // from the way-point it passed. 0.2 seconds give one unit.
    character.Update(0.2f);
    // Towards (10, 10, 0) from (15, 0, 0): d = (-1, 2, 0) / sqrt(5), one unit along it.
    const float fRoot5 = std::sqrt(5.0f);
    EXPECT_TRUE(VectorNear(character.GetObject()->GetPosition(), 15 - 1 / fRoot5, 2 / fRoot5, 0));
    EXPECT_TRUE(VectorNear(character.GetObject()->GetDirection(), -2 / fRoot5, -1 / fRoot5, 0));
    EXPECT_TRUE(VectorNear(character.GetObject()->GetUpDirection(), 0, 0, 1));
}

TEST_F(CBaseCharacterTest, TheTargetWrapsToTheFirstWayPointAfterTheLast)
{
    // A square of side 5: every step of one second reaches a way-point.
    CBaseCharacter character(Loop({V(0, 0, 0), V(5, 0, 0), V(5, 5, 0), V(0, 5, 0)}));
    // Both tables hold the state after each step. The figure starts with previous 0 and target 1,
    // so step 0 gives 1 and 2, and step 2 is the wrap, with previous 3 and target 0.
    const int aiTargets[] = {2, 3, 0, 1, 2};
    const int aiPrevious[] = {1, 2, 3, 0, 1};
    for (int i = 0; i < 5; ++i)
    {
        character.Update(1.0f);
        EXPECT_EQ(character.GetTargetWayPoint(), aiTargets[i]) << "step " << i;
        EXPECT_EQ(character.GetPreviousWayPoint(), aiPrevious[i]) << "step " << i;
    }
    // Five steps cover 25 units of a 20 unit loop, which leaves the figure 5 units along the first
    // side.
    EXPECT_TRUE(VectorNear(character.GetObject()->GetPosition(), 5, 0, 0));
}

TEST_F(CBaseCharacterTest, StandingOnItsTargetKeepsItsFacingAndTakesTheNextTarget)
{
    // The first two points coincide, so the distance to the target is zero and there is no
    // direction to normalise. The step counts as reaching the target, yet the figure does not
    // move.
    CBaseCharacter character(Loop({V(4, 4, 0), V(4, 4, 0), V(4, 9, 0)}));
    const OrvexVector3f vFacing = character.GetObject()->GetDirection();
    character.Update(1.0f);
    EXPECT_EQ(character.GetTargetWayPoint(), 2);
    EXPECT_TRUE(VectorNear(character.GetObject()->GetPosition(), 4, 4, 0));
    EXPECT_TRUE(VectorNear(character.GetObject()->GetDirection(), vFacing.x, vFacing.y, vFacing.z));
    // Comparing with the earlier facing would also pass if both were zero vectors; the length
    // check rules that out.
    EXPECT_NEAR(character.GetObject()->GetDirection().Length(), 1.0f, 1e-5f);
}

TEST_F(CBaseCharacterTest, ALoopOfFewerThanTwoWayPointsStandsStill)
{
    CBaseCharacter one(Loop({V(3, 1, 2)}));
    CBaseCharacter none(Loop({}));
    for (int i = 0; i < 3; ++i)
    {
        one.Update(1.0f);
        none.Update(1.0f);
    }
    EXPECT_TRUE(VectorNear(one.GetObject()->GetPosition(), 3, 1, 2));
    EXPECT_TRUE(VectorNear(none.GetObject()->GetPosition(), 0, 0, 0));
    // The target index stays 1 although the loop holds only point 0, so check the count before
    // using it as an index.
    EXPECT_EQ(one.GetTargetWayPoint(), 1);
    // Even an empty loop gets a model and an animator; only the walk is missing, and the figure
    // stands at the origin.
    EXPECT_EQ(none.GetAnimator()->GetSequence(), none.GetModel()->GetAnimation()->GetSequence(0));
}
