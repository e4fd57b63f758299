// The plane's controls: the generic manager's switching and cross-fades (the split of each
// frame's dt, the blended speed and turn rates, zero-length fades, repeated and replaced
// requests), the plane control manager's state-to-control rule, speed effects, stall relay,
// scripted path and scripted rotation, and what every plane control copies from the record.
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/CrashedPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/CrashingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FallingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FollowPathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandedPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/TakingOffControl.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace PlaneTest;

namespace
{
// A control that answers a fixed speed and fixed turn rates and writes down every call, into
// its own lists and into a log the controls of one test share ("1:pos" is control 1's step).
class CLoggingPlaneControl : public CBasePlaneControl
{
public:
    // The log is taken by reference and written to until the destructor has run, so it must
    // outlive the control and the manager that deletes it.
    CLoggingPlaneControl(int iId, float fSpeed, const OrvexVector3f& vRates, std::vector<std::string>& log)
        : CBasePlaneControl(nullptr), m_iId(iId), m_fSpeed(fSpeed), m_vRates(vRates), m_Log(log)
    {
        // A w of 0.5 differs from the 1 the manager reports during a fade, so a test can tell
        // rates that were passed through from rates that were blended. It overwrites whatever w
        // the caller's vector carried.
        m_vRates.w = 0.5f;
    }
    ~CLoggingPlaneControl() override { m_Log.push_back(std::to_string(m_iId) + ":deleted"); }

    void Update(float fDeltaTime) override { m_vUpdates.push_back(fDeltaTime); }
    void Activate() override { ++m_iActivations; }
    void Deactivate() override { ++m_iDeactivations; }
    // Records the share of the frame the manager handed over, which is the whole dt for a lone
    // control and a weighted part of it during a fade.
    float SetPosition(float fDeltaTime) override
    {
        m_vPositionSteps.push_back(fDeltaTime);
        m_Log.push_back(std::to_string(m_iId) + ":pos");
        return m_fSpeed;
    }
    const OrvexVector3f* SetOrientation(float fDeltaTime) override
    {
        m_vOrientationSteps.push_back(fDeltaTime);
        m_Log.push_back(std::to_string(m_iId) + ":turn");
        // The address of a member is returned, so the rates stay valid after the call for as long
        // as the control lives.
        return &m_vRates;
    }
    void SetSpeed(float fSpeed) override { m_fGivenSpeed = fSpeed; }

    int m_iId;
    float m_fSpeed;
    OrvexVector3f m_vRates;
    // Shared by the controls of one test, because the order of calls between two controls can't be
    // read from their separate lists.
    std::vector<std::string>& m_Log;
    std::vector<float> m_vUpdates;
    std::vector<float> m_vPositionSteps;
    std::vector<float> m_vOrientationSteps;
    int m_iActivations = 0;
    int m_iDeactivations = 0;
    // Starts at a speed no test hands out, so -1 still being here proves SetSpeed never reached
    // this control.
    float m_fGivenSpeed = -1.0f;
};

class CTestControlManager : public CBasePlaneControlManager<3>
{
public:
    // Slots 0 and 1 get clearly different speeds and rates, so a blend can't be mistaken for
    // either control alone. The third slot is not filled here, so tests must ask only for 0 and 1.
    // The controls are allocated with new and left for the manager to delete.
    explicit CTestControlManager(std::vector<std::string>& log) : CBasePlaneControlManager<3>(nullptr)
    {
        m_apControls[0] = new CLoggingPlaneControl(0, 10.0f, OrvexVector3f(1.0f, 2.0f, 3.0f), log);
        m_apControls[1] = new CLoggingPlaneControl(1, 30.0f, OrvexVector3f(-1.0f, 0.0f, 7.0f), log);
    }
    // The cast is unchecked and holds only for slots 0 and 1, which the constructor filled with
    // logging controls.
    CLoggingPlaneControl& At(int i) { return *static_cast<CLoggingPlaneControl*>(m_apControls[i]); }
};

class CControlManagerTest : public ::testing::Test
{
protected:
    // Belongs to the fixture rather than to a test body, so it is still there when a local manager
    // is destroyed and its controls log their deletion.
    std::vector<std::string> m_Log;
};
} // namespace

TEST_F(CControlManagerTest, TheFirstControlRunsAtOnceWithTheWholeFrame)
{
    CTestControlManager manager(m_Log);
    EXPECT_EQ(manager.GetCurrentIndex(), CTestControlManager::NO_CONTROL);
    EXPECT_FLOAT_EQ(manager.SetPosition(0.1f), 0.0f) << "nothing runs yet";
    // With no control running there is nothing to fade from, so the length of 2 seconds is
    // ignored: slot 0 becomes the current one immediately and no next one is set.
    manager.SetControl(0, 2.0f, PlaneBlendLinear);
    EXPECT_EQ(manager.GetCurrentIndex(), 0);
    EXPECT_EQ(manager.GetNextIndex(), CTestControlManager::NO_CONTROL);
    EXPECT_EQ(manager.At(0).m_iActivations, 1);
    manager.Update(0.1f);
    EXPECT_FLOAT_EQ(manager.SetPosition(0.1f), 10.0f);
    const OrvexVector3f v = *manager.SetOrientation(0.1f);
    EXPECT_FLOAT_EQ(v.z, 3.0f);
    EXPECT_FLOAT_EQ(v.w, 0.5f) << "a single control's w is kept";
    EXPECT_EQ(manager.At(0).m_vUpdates, std::vector<float>{0.1f});
    EXPECT_EQ(manager.At(0).m_vPositionSteps, std::vector<float>{0.1f});
    EXPECT_EQ(manager.At(0).m_vOrientationSteps, std::vector<float>{0.1f});
    // A repeated request must not start a fade from the control to itself; a second activation
    // would show that it had.
    manager.SetControl(0, 1.0f, PlaneBlendLinear);
    EXPECT_EQ(manager.At(0).m_iActivations, 1) << "asking for the running control does nothing";
}

TEST_F(CControlManagerTest, ACrossFadeSplitsEachFrameAndBlendsSpeedAndRatesUntilItEnds)
{
    CTestControlManager manager(m_Log);
    manager.SetControl(0, 0.0f, PlaneBlendLinear);
    // The first control is already running, so this request opens a real fade: slot 1 is activated
    // now, while slot 0 stays current until the fade ends.
    manager.SetControl(1, 1.0f, PlaneBlendEaseIn);
    EXPECT_EQ(manager.At(1).m_iActivations, 1);
    manager.Update(0.5f); // progress 0.5, weight 0.25
    EXPECT_FLOAT_EQ(manager.GetBlendWeight(), 0.25f);
    // The frame is divided by weight: the outgoing control gets 0.5 * 0.75 = 0.375 and the
    // incoming one 0.5 * 0.25 = 0.125. The two parts add up to the whole frame, so no time is lost
    // or counted twice.
    EXPECT_FLOAT_EQ(manager.At(0).m_vUpdates.back(), 0.375f);
    EXPECT_FLOAT_EQ(manager.At(1).m_vUpdates.back(), 0.125f);
    // Drops earlier entries so that the order check below sees only this frame's position and turn
    // calls.
    m_Log.clear();
    // The speeds are mixed with the same weight as the time: 30 * 0.25 + 10 * 0.75 = 7.5 + 7.5 =
    // 15, which GetLastSpeed must also report afterwards.
    EXPECT_FLOAT_EQ(manager.SetPosition(0.5f), 30.0f * 0.25f + 10.0f * 0.75f);
    const OrvexVector3f v = *manager.SetOrientation(0.5f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"1:pos", "0:pos", "1:turn", "0:turn"})) << "the incoming control first";
    EXPECT_FLOAT_EQ(manager.At(1).m_vPositionSteps.back(), 0.125f);
    EXPECT_FLOAT_EQ(manager.At(0).m_vPositionSteps.back(), 0.375f);
    EXPECT_FLOAT_EQ(manager.At(1).m_vOrientationSteps.back(), 0.125f);
    EXPECT_FLOAT_EQ(manager.At(0).m_vOrientationSteps.back(), 0.375f);
    // x mixes -1 and 1 into 0.5, y mixes 0 and 2 into 1.5, and z mixes 7 and 3 into 4. Using rates
    // of opposite sign and a zero shows that each axis is weighted separately.
    EXPECT_FLOAT_EQ(v.x, -0.25f + 0.75f);
    EXPECT_FLOAT_EQ(v.y, 1.5f);
    EXPECT_FLOAT_EQ(v.z, 7.0f * 0.25f + 3.0f * 0.75f);
    EXPECT_FLOAT_EQ(v.w, 1.0f) << "w is 1 during a fade";
    EXPECT_FLOAT_EQ(manager.GetLastSpeed(), 15.0f);

    // The fade is closed before the controls are stepped in this Update: the outgoing control is
    // deactivated without a last step, and the incoming one already receives the full 0.5.
    manager.Update(0.5f); // progress 1: the fade ends
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    EXPECT_EQ(manager.GetNextIndex(), CTestControlManager::NO_CONTROL);
    EXPECT_EQ(manager.At(0).m_iDeactivations, 1);
    EXPECT_EQ(manager.At(0).m_vUpdates.size(), 1u) << "the outgoing control no longer runs";
    EXPECT_FLOAT_EQ(manager.At(1).m_vUpdates.back(), 0.5f);
    EXPECT_FLOAT_EQ(manager.SetPosition(0.5f), 30.0f);
}

TEST_F(CControlManagerTest, AZeroLengthFadeHandsEveryStepToTheIncomingControlAndEndsOnTheNextFrame)
{
    CTestControlManager manager(m_Log);
    manager.SetControl(0, 0.0f, PlaneBlendLinear);
    // A length of zero does not switch on the spot when another control is running. It still sets
    // up a fade with slot 1 as the next one, and a later Update has to complete it.
    manager.SetControl(1, 0.0f, PlaneBlendLinear);
    m_Log.clear();
    // No Update has run since the request, yet the incoming control counts in full: the answer is
    // its 30 alone, and the outgoing control is not called at all.
    EXPECT_FLOAT_EQ(manager.SetPosition(0.2f), 30.0f);
    const OrvexVector3f v = *manager.SetOrientation(0.2f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"1:pos", "1:turn"}));
    EXPECT_FLOAT_EQ(manager.At(1).m_vPositionSteps.back(), 0.2f) << "with the whole frame";
    EXPECT_FLOAT_EQ(v.z, 7.0f);
    // The fade is still open although only one control contributes, so w is the fade's 1 and not
    // the 0.5 of the control's own rates.
    EXPECT_FLOAT_EQ(v.w, 1.0f);

    manager.Update(0.0f);
    EXPECT_EQ(manager.GetNextIndex(), 1) << "a frame of dt 0 does not end it";
    // The first frame with a positive dt ends the fade, and the incoming control gets all of that
    // frame.
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    EXPECT_EQ(manager.GetNextIndex(), CTestControlManager::NO_CONTROL);
    EXPECT_FLOAT_EQ(manager.At(1).m_vUpdates.back(), 0.1f);
}

TEST_F(CControlManagerTest, ARequestDuringAFadeRetargetsItAndARepeatedOneDoesNothing)
{
    CTestControlManager manager(m_Log);
    manager.SetControl(0, 0.0f, PlaneBlendLinear);
    manager.SetControl(1, 1.0f, PlaneBlendLinear);
    manager.Update(0.4f);
    // Slot 1 is already the target, so the new length and curve are dropped as well: the fade
    // keeps its length of 1 second and its progress of 0.4.
    manager.SetControl(1, 5.0f, PlaneBlendEaseIn);
    EXPECT_EQ(manager.At(1).m_iActivations, 1);
    EXPECT_FLOAT_EQ(manager.GetBlendDuration(), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetBlendProgress(), 0.4f);

    // While a fade is open, only a request for its target is ignored. Slot 0 is the running one,
    // not the target, so it becomes the next one too, is activated again, and progress restarts
    // from zero with the new length.
    manager.SetControl(0, 2.0f, PlaneBlendLinear); // back to the running one: a new fade to it
    EXPECT_EQ(manager.GetCurrentIndex(), 0);
    EXPECT_EQ(manager.GetNextIndex(), 0);
    EXPECT_EQ(manager.At(0).m_iActivations, 2);
    EXPECT_EQ(manager.At(1).m_iDeactivations, 0) << "the replaced target is not told";
    EXPECT_FLOAT_EQ(manager.GetBlendProgress(), 0.0f);
    EXPECT_FLOAT_EQ(manager.GetBlendWeight(), 0.0f);
    EXPECT_FLOAT_EQ(manager.GetBlendDuration(), 2.0f);
}

TEST_F(CControlManagerTest, CallsAreForwardedToTheRunningAndIncomingControlsAndTheManagerOwnsThem)
{
    {
        // The inner scope destroys the manager before the last check, which needs the deletions to
        // be in the log already.
        CTestControlManager manager(m_Log);
        SAngularVelocityParams params;
        manager.GetAngularVelocityParams(params);
        EXPECT_FLOAT_EQ(params.m_vRates.z, 3.0f) << "the manager's own without a control";
        manager.SetControl(0, 0.0f, PlaneBlendLinear);
        params.m_vRates = OrvexVector3f(4.0f, 5.0f, 6.0f);
        // Limits set on the manager go to its slots whether they run or not, so a control started
        // later already has them.
        manager.SetAngularVelocityParams(params);
        SAngularVelocityParams read;
        manager.At(1).GetAngularVelocityParams(read);
        EXPECT_FLOAT_EQ(read.m_vRates.x, 4.0f) << "idle controls get them too";
        params.m_vRates.x = 9.0f;
        // Changes only the control, past the manager. Whatever the manager stored in the call
        // above still says 4, so reading 9 back proves that it asks the running control.
        manager.At(0).SetAngularVelocityParams(params);
        manager.GetAngularVelocityParams(read);
        EXPECT_FLOAT_EQ(read.m_vRates.x, 9.0f) << "the running control's";

        // Unlike the turning limits, a speed goes only to the controls taking part, so slot 1
        // keeps its -1 until a fade brings it in.
        manager.SetSpeed(42.0f);
        EXPECT_FLOAT_EQ(manager.At(0).m_fGivenSpeed, 42.0f);
        EXPECT_FLOAT_EQ(manager.At(1).m_fGivenSpeed, -1.0f);
        manager.SetControl(1, 1.0f, PlaneBlendLinear);
        manager.SetSpeed(43.0f);
        EXPECT_FLOAT_EQ(manager.At(1).m_fGivenSpeed, 43.0f);
        // During a fade both the running and the incoming control are told. Each was activated
        // once by SetControl, so the Activate below brings both counts to 2.
        manager.Deactivate();
        EXPECT_EQ(manager.At(0).m_iDeactivations, 1);
        EXPECT_EQ(manager.At(1).m_iDeactivations, 1);
        manager.Activate();
        EXPECT_EQ(manager.At(0).m_iActivations, 2);
        EXPECT_EQ(manager.At(1).m_iActivations, 2);
        m_Log.clear();
    }
    // Each control is deleted exactly once and in slot order, whether or not it was the running
    // one.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"0:deleted", "1:deleted"}));
}

// The expected values follow t for the linear curve and t * t for the ease-in. The ease-in-out is
// 2 * t * t up to the middle and its mirror image after it: 0.75 gives 1 - 2 * 0.25 * 0.25 =
// 0.875. All three start at 0 and end at 1, so a fade neither jumps at its start nor stops short.
TEST(CPlaneBlendCurveTest, TheCurvesOfTheFades)
{
    struct SCase
    {
        float t, fLinear, fEaseIn, fEaseInOut;
    };
    for (const SCase& c : {SCase{0.0f, 0.0f, 0.0f, 0.0f}, SCase{0.25f, 0.25f, 0.0625f, 0.125f},
                           SCase{0.5f, 0.5f, 0.25f, 0.5f}, SCase{0.75f, 0.75f, 0.5625f, 0.875f},
                           SCase{1.0f, 1.0f, 1.0f, 1.0f}})
    {
        EXPECT_FLOAT_EQ(PlaneBlendLinear(c.t), c.fLinear);
        EXPECT_FLOAT_EQ(PlaneBlendEaseIn(c.t), c.fEaseIn);
        EXPECT_FLOAT_EQ(PlaneBlendEaseInOut(c.t), c.fEaseInOut) << c.t;
    }
}

namespace
{
class CPlaneControlManagerTest : public CPlaneRecordFixture
{
public:
    // Has to be public: test bodies are derived classes, and C++ does not let them form a pointer
    // to a protected member by naming the base class.
    void OnStall(EStallState eState) { m_vStalls.push_back(eState); }

protected:
    std::vector<int32_t> m_vStalls;
};
} // namespace

TEST_F(CPlaneControlManagerTest, EachStateHasItsSlotAndEveryOtherValueTheFlyingOne)
{
    struct SCase
    {
        int32_t m_iState;
        int32_t m_iSlot;
    };
    // The last three rows are no plane states: the count, a negative number and a slot number
    // passed as a state. The path slot can't be reached through a state, so its number falls back
    // to flying like any unknown value.
    for (const SCase& c : {SCase{EPS_LANDING, PCS_LANDING}, SCase{EPS_LANDED, PCS_LANDED}, SCase{EPS_TAKINGOFF, PCS_TAKINGOFF},
                           SCase{EPS_FLYING, PCS_FLYING}, SCase{EPS_FALLING, PCS_FALLING}, SCase{EPS_CRASHING, PCS_CRASHING},
                           SCase{EPS_CRASHED, PCS_CRASHED}, SCase{EPS_COUNT, PCS_FLYING}, SCase{-1, PCS_FLYING},
                           SCase{PCS_FOLLOW_PATH, PCS_FLYING}})
        EXPECT_EQ(CPlaneControlManager::GetStateControlIndex(c.m_iState), c.m_iSlot) << c.m_iState;
}

TEST_F(CPlaneControlManagerTest, TheFirstStateMakesAndRunsItsOwnControl)
{
    struct SCase
    {
        int32_t m_iState;
        // The table's lambdas capture nothing, so they convert to plain function pointers.
        bool (*m_pIsItsControl)(IObjectControl*);
    };
    const SCase aCases[] = {
        {EPS_LANDING, [](IObjectControl* p) { return dynamic_cast<CLandingPlaneControl*>(p) != nullptr; }},
        {EPS_LANDED, [](IObjectControl* p) { return dynamic_cast<CLandedPlaneControl*>(p) != nullptr; }},
        {EPS_TAKINGOFF, [](IObjectControl* p) { return dynamic_cast<CTakingOffControl*>(p) != nullptr; }},
        {EPS_FLYING, [](IObjectControl* p) { return dynamic_cast<CFlyingControlManager*>(p) != nullptr; }},
        {EPS_FALLING, [](IObjectControl* p) { return dynamic_cast<CFallingPlaneControl*>(p) != nullptr; }},
        {EPS_CRASHING, [](IObjectControl* p) { return dynamic_cast<CCrashingPlaneControl*>(p) != nullptr; }},
        {EPS_CRASHED, [](IObjectControl* p) { return dynamic_cast<CCrashedPlaneControl*>(p) != nullptr; }},
    };
    for (const SCase& c : aCases)
    {
        // A new plane for each state, because a control made by an earlier state would stay in its
        // slot and fail the null checks below.
        CTestPlane& plane = MakePlane(0);
        CPlaneControlManager& controls = *plane.GetControlManager();
        // This is the plane's first state, so its control becomes the current one without a fade
        // and no Update is needed before the check.
        plane.SetPlaneState(c.m_iState);
        // The state is used directly as a slot index here, which relies on the seven states having
        // the same numbers as their slots.
        EXPECT_EQ(controls.GetCurrentIndex(), c.m_iState);
        EXPECT_TRUE(c.m_pIsItsControl(controls.GetControl(c.m_iState))) << c.m_iState;
        for (int32_t i = 0; i < PCS_COUNT; ++i)
        {
            if (i != c.m_iState)
            {
                EXPECT_EQ(controls.GetControl(i), nullptr) << "only the one asked for is made";
            }
        }
    }
}

TEST_F(CPlaneControlManagerTest, ABlockBeforeARecordSetsItHasTheInitialValues)
{
    const SPlaneMotionData data;
    // Order matters: the values are matched by position against the fields as Serialize visits
    // them. A field added, removed or moved there has to be followed here.
    const float afExpected[] = {0.7f, 0.15f, 0.009f, 0.009f, 1.0f, 4.5f, 1.0f, 1.0f, 1.0f, 4.5f, 3.0f,
                                0.004f, 0.004f, 1.0f, 150.0f, 100.0f, 50.0f, 50.0f, 0.0f, 0.0f, 50.0f, 0.0f,
                                0.0f, 0.0f, 1.0f, 10.0f, 30.0f, 0.0f, 0.0f, 5.0f, 0.35f, 4.0f, 10.0f};
    // The fields in the record's order, as its serialisation walks them.
    struct SCollect
    {
        // Stands in for an archive: Serialize hands over each field by reference, and this only
        // writes the value down.
        void Real(float& f) { m_vValues.push_back(f); }
        std::vector<float> m_vValues;
    } collect;
    // Serialize takes its fields by non-const reference, so it needs a copy that can be modified.
    SPlaneMotionData copy = data;
    copy.Serialize(collect);
    // An ASSERT rather than an EXPECT, because with a different count the loop below could read
    // past the end of the table.
    ASSERT_EQ(collect.m_vValues.size(), sizeof(afExpected) / sizeof(float));
    for (size_t i = 0; i < collect.m_vValues.size(); ++i)
        EXPECT_FLOAT_EQ(collect.m_vValues[i], afExpected[i]) << "field " << i;

    const SAngularVelocityParams rates;
    // These fields are listed by hand, so a new one is not covered until it is added to both
    // arrays. The in and out rates start equal to the main rates, 0.7, 1, 3 and 1.
    const float afRates[] = {rates.m_vRates.x,   rates.m_vRates.y,    rates.m_vRates.z,    rates.m_vRates.w,
                             rates.m_fDamagedRoll, rates.m_fMaxRollAngle, rates.m_fInertia,
                             rates.m_vRatesIn.x, rates.m_vRatesIn.y,  rates.m_vRatesIn.z,  rates.m_vRatesIn.w,
                             rates.m_vRatesOut.x, rates.m_vRatesOut.y, rates.m_vRatesOut.z, rates.m_vRatesOut.w};
    const float afExpectedRates[] = {0.7f, 1.0f, 3.0f, 1.0f, 0.5f, 1.0f, 4.5f, 0.7f,
                                     1.0f, 3.0f, 1.0f, 0.7f, 1.0f, 3.0f, 1.0f};
    for (size_t i = 0; i < sizeof(afRates) / sizeof(float); ++i)
        EXPECT_FLOAT_EQ(afRates[i], afExpectedRates[i]) << "turning limit " << i;
}

TEST_F(CPlaneControlManagerTest, OnlyTakingOffToFlyingFadesOverTheRecordsTakingOffTime)
{
    // Set before the plane is made, since the controls work from their own copies of the record's
    // blocks.
    m_pRecord->m_AIMotion.m_fTakingOffTime = 2.5f;
    CTestPlane& plane = MakePlane(0);
    CPlaneControlManager& controls = *plane.GetControlManager();
    EXPECT_EQ(controls.GetCurrentIndex(), CPlaneControlManager::NO_CONTROL) << "no control before the first state";
    plane.SetPlaneState(EPS_LANDED);
    EXPECT_EQ(controls.GetCurrentIndex(), PCS_LANDED);
    EXPECT_NE(dynamic_cast<CLandedPlaneControl*>(controls.GetControl(PCS_LANDED)), nullptr);
    // A control is running by now, so even this change of length zero waits as the next one until
    // the following Update.
    plane.SetPlaneState(EPS_TAKINGOFF);
    EXPECT_EQ(controls.GetNextIndex(), PCS_TAKINGOFF);
    EXPECT_FLOAT_EQ(controls.GetBlendDuration(), 0.0f);
    plane.Update(0.1f);
    EXPECT_EQ(controls.GetCurrentIndex(), PCS_TAKINGOFF);

    plane.SetPlaneState(EPS_FLYING);
    EXPECT_EQ(controls.GetNextIndex(), PCS_FLYING);
    EXPECT_FLOAT_EQ(controls.GetBlendDuration(), 2.5f);
    plane.Update(0.5f);
    // 0.5 of 2.5 seconds gives a progress of 0.2, and a weight equal to it shows the linear curve;
    // an ease-in would give 0.04.
    EXPECT_FLOAT_EQ(controls.GetBlendWeight(), 0.2f) << "linear";
    // Brings the total to exactly 2.5 seconds, and reaching the length is enough to end the fade.
    plane.Update(2.0f);
    EXPECT_EQ(controls.GetCurrentIndex(), PCS_FLYING);

    plane.SetPlaneState(EPS_FALLING);
    EXPECT_FLOAT_EQ(controls.GetBlendDuration(), 0.0f);
    // The flying control is still the current one because no Update ran in between. The length
    // depends on the state being left, here falling, so the record's 2.5 seconds are not used
    // although flying is entered again.
    plane.SetPlaneState(EPS_FLYING); // back before the switch: the fade's target changes
    EXPECT_EQ(controls.GetNextIndex(), PCS_FLYING) << "a fade back to the running control";
    EXPECT_FLOAT_EQ(controls.GetBlendDuration(), 0.0f) << "not from taking off";
}

TEST_F(CPlaneControlManagerTest, AskingForThePlanesStateControlFindsItsSlotAndNoneIsTheFlyingOne)
{
    CTestPlane& plane = MakePlane(0);
    CPlaneControlManager& controls = *plane.GetControlManager();
    // PCS_PLANE_STATE is a request and not a slot: it is translated through the plane's state, and
    // no control is ever stored under its own number.
    controls.ChangeControl(PCS_PLANE_STATE, 0.0f, PlaneBlendLinear);
    EXPECT_EQ(controls.GetCurrentIndex(), PCS_FLYING);
    EXPECT_NE(controls.GetFlyingControlManager(), nullptr);
    EXPECT_EQ(controls.GetControl(PCS_PLANE_STATE), nullptr);
    plane.SetPlaneState(EPS_CRASHED);
    plane.Update(0.1f);
    // Opens a fade away from the crashed control, so that the next request has something to
    // change. If that request ignored the plane's state and chose flying, the target would stay as
    // it is here.
    controls.ChangeControl(PCS_FLYING, 0.0f, PlaneBlendLinear);
    controls.ChangeControl(PCS_PLANE_STATE, 0.0f, PlaneBlendLinear);
    EXPECT_EQ(controls.GetNextIndex(), PCS_CRASHED) << "retargeted to the crashed plane's slot";
}

TEST_F(CPlaneControlManagerTest, SpeedEffectsAreOnOnlyAfterAChangeToTheFlyingControl)
{
    CTestPlane& plane = MakePlane(0);
    CPlaneControlManager& controls = *plane.GetControlManager();
    controls.ChangeControl(PCS_LANDED, 0.0f, PlaneBlendLinear);
    EXPECT_FALSE(plane.AreSpeedEffectsEnabled());
    // Flying is entered twice in this test because the first time creates the control and the
    // second time reuses it, and the effects must come on either way.
    plane.SetPlaneState(EPS_FLYING);
    EXPECT_TRUE(plane.AreSpeedEffectsEnabled()) << "a new flying control";
    plane.SetPlaneState(EPS_LANDED);
    EXPECT_FALSE(plane.AreSpeedEffectsEnabled());
    plane.SetPlaneState(EPS_FLYING);
    EXPECT_TRUE(plane.AreSpeedEffectsEnabled()) << "the existing flying control";
    CPath3D path;
    // The plane's state is still flying here, so the effects going off shows that they follow the
    // chosen control and not the state.
    controls.FollowPath(&path, 50.0f);
    EXPECT_FALSE(plane.AreSpeedEffectsEnabled());
}

// Nothing in the game makes the stall control the running one, so no stall ever reaches this
// relay in play; the stall's own sequence is flown through its slot, and its end relayed, in
// CFlightModelTest.AStallFallsAwayRecoversAndHandsThePlaneBackToItsModel. Here the flying
// manager's event is fired by hand to show that any state it passes is relayed in order.
TEST_F(CPlaneControlManagerTest, TheFlyingManagersStallIsRelayed)
{
    CTestPlane& plane = MakePlane(0);
    CPlaneControlManager& controls = *plane.GetControlManager();
    controls.GetStallEvent().Add(this, &CPlaneControlManagerTest::OnStall);
    // The flying manager exists only once its slot has been asked for, so the state has to be set
    // before its event can be reached. The listener was added to the outer event earlier, which
    // shows that it need not wait for this.
    plane.SetPlaneState(EPS_FLYING);
    controls.GetFlyingControlManager()->GetStallEvent().Call(ESS_RECOVERY);
    controls.GetFlyingControlManager()->GetStallEvent().Call(ESS_OUT);
    EXPECT_EQ(m_vStalls, (std::vector<int32_t>{ESS_RECOVERY, ESS_OUT}));
    // The listener is identified by the same object and method it was added with, and is taken off
    // before the test object goes away.
    controls.GetStallEvent().Remove(this, &CPlaneControlManagerTest::OnStall);
}

TEST_F(CPlaneControlManagerTest, AScriptedPathRunsItsControlAndItsEndReturnsToTheStatesControl)
{
    CTestPlane& plane = MakePlane(0);
    CPlaneControlManager& controls = *plane.GetControlManager();
    plane.SetPlaneState(EPS_FLYING);
    EXPECT_EQ(controls.GetFollowPathControl(), nullptr);
    CPath3D path;
    // The control keeps the path's address and not a copy, so the path must stay alive while it is
    // being followed.
    controls.FollowPath(&path, 40.0f);
    ASSERT_NE(controls.GetFollowPathControl(), nullptr);
    EXPECT_EQ(controls.GetFollowPathControl()->GetPath(), &path);
    EXPECT_FLOAT_EQ(controls.GetFollowPathControl()->GetSpeed(), 40.0f);
    EXPECT_EQ(controls.GetNextIndex(), PCS_FOLLOW_PATH);
    EXPECT_FLOAT_EQ(controls.GetBlendDuration(), 0.0f);
    plane.Update(0.1f);
    EXPECT_EQ(controls.GetCurrentIndex(), PCS_FOLLOW_PATH);

    // Taken as a baseline so that only the search made by ending the path is counted.
    const int iSearches = plane.m_iLandingSearches; // its first enabling searched already
    // A null path ends the script. The plane searches for a landing place once, and the control is
    // then chosen from the state it has after that search.
    controls.FollowPath(nullptr, 0.0f);
    EXPECT_EQ(plane.m_iLandingSearches, iSearches + 1);
    EXPECT_EQ(controls.GetNextIndex(), PCS_FLYING);
    EXPECT_FLOAT_EQ(controls.GetBlendDuration(), 0.0f) << "back at once";

    // A landing place found at the path's end: its state's control, nothing after it.
    controls.FollowPath(&path, 40.0f);
    plane.Update(0.1f);
    // The test plane changes its state during the search. If the slot were picked before
    // searching, the next control would be the flying one instead of the landed one.
    plane.m_iStateOnLandingSearch = EPS_LANDED;
    m_Airport.Hold(plane); // what the search finds
    controls.FollowPath(nullptr, 0.0f);
    EXPECT_EQ(controls.GetNextIndex(), PCS_LANDED);

    // Asked for by its slot, the path control is made as the others are.
    CPlaneControlManager& fresh = *MakePlane(0).GetControlManager();
    fresh.ChangeControl(PCS_FOLLOW_PATH, 0.0f, PlaneBlendLinear);
    EXPECT_NE(fresh.GetFollowPathControl(), nullptr);
}

TEST_F(CPlaneControlManagerTest, AScriptedRotationTurnsThePlaneEveryFrameByItsFullAngles)
{
    CTestPlane& plane = MakePlane(0);
    CPlaneControlManager& controls = *plane.GetControlManager();
    plane.SetPlaneState(EPS_FLYING);
    // Angles are given in degrees and kept in radians, so 90 becomes 1.5707964. An ease time of 0
    // puts the full angle in force without a ramp.
    controls.RotateObject(0.0f, 0.0f, 90.0f, 0.0f);
    EXPECT_FLOAT_EQ(controls.GetRotationTarget().z, 1.5707964f);
    plane.Update(0.0f);
    EXPECT_NEAR(plane.GetDirection().x, 1.0f, 1e-6f) << "a frame of dt 0 does not turn";
    // The angle is applied once per frame and is not scaled by dt, so 0.01 seconds turn the plane
    // as far as 0.5 seconds do. The number of frames decides the heading: x, then y, then minus x.
    plane.Update(0.01f);
    EXPECT_NEAR(plane.GetDirection().y, 1.0f, 1e-5f) << "a quarter turn in one short frame";
    EXPECT_NEAR(plane.GetAngularVelocity().z, 1.5707964f, 1e-6f) << "the rotation adds to the turn rates";
    plane.Update(0.5f);
    EXPECT_NEAR(plane.GetDirection().x, -1.0f, 1e-5f) << "and another in a long one";

    // Back to zero over a second: eased in and out, then the rotation ends.
    controls.RotateObject(0.0f, 0.0f, 0.0f, 1.0f);
    plane.Update(0.25f);
    // A quarter of the way through, the ease-in-out curve stands at 2 * 0.25 * 0.25 = 0.125, so
    // 87.5 percent of the old angle is left.
    EXPECT_NEAR(controls.GetRotation().z, 1.5707964f * (1.0f - 0.125f), 1e-6f);
    EXPECT_TRUE(controls.IsRotationActive());
    // Progress is now exactly 1: the angle is already zero, but the rotation is switched off only
    // by a frame that starts from there, as the next one does.
    plane.Update(0.75f);
    EXPECT_NEAR(controls.GetRotation().z, 0.0f, 1e-6f);
    EXPECT_TRUE(controls.IsRotationActive()) << "reached, not yet past";
    plane.Update(0.01f);
    EXPECT_FALSE(controls.IsRotationActive());
    EXPECT_FLOAT_EQ(plane.GetAngularVelocity().z, 0.0f);

    // A target that is not zero keeps the rotation on after its ease.
    controls.RotateObject(10.0f, 0.0f, 0.0f, 0.5f);
    // The first of these frames overshoots the half second and the second starts after the end.
    // With a zero target that second frame would switch the rotation off.
    plane.Update(0.6f);
    plane.Update(0.6f);
    EXPECT_TRUE(controls.IsRotationActive());
    EXPECT_NEAR(controls.GetRotation().x, 10.0f * 3.14159265f / 180.0f, 1e-6f);

    // A frame that runs past the ease's end lands on the target, which then holds.
    const float fTarget = 20.0f * 3.14159265f / 180.0f;
    // The ease starts from the angles in force, so z climbs from 0 to 20 degrees while x already
    // stands at its target of 10.
    controls.RotateObject(10.0f, 0.0f, 20.0f, 0.5f);
    plane.Update(0.25f);
    EXPECT_NEAR(controls.GetRotation().z, fTarget * 0.5f, 1e-6f) << "halfway";
    // The total of 0.75 seconds exceeds the ease time of 0.5, so progress has to be limited to 1
    // or the angle would leave its target.
    plane.Update(0.5f);
    EXPECT_NEAR(controls.GetRotation().z, fTarget, 1e-6f) << "past the end";
    plane.Update(0.1f);
    EXPECT_NEAR(controls.GetRotation().z, fTarget, 1e-6f) << "held";
}

TEST_F(CPlaneControlManagerTest, EveryControlCopiesItsPilotsBlocksFromTheRecord)
{
    // Each block gets its own numbers, so a value read back tells which block it came from. Plane
    // 0 is flown by the AI and plane 1 by the first player.
    m_pRecord->m_AIMotion.m_fEngineMaxSpeed = 111.0f;
    m_pRecord->m_PlayerMotion.m_fEngineMaxSpeed = 222.0f;
    m_pRecord->m_AngularVelocity.m_vRates = OrvexVector3f(0.1f, 0.2f, 0.3f);
    m_pRecord->m_AngularVelocityPointer.m_vRates = OrvexVector3f(0.4f, 0.5f, 0.6f);
    m_pRecord->m_AngularVelocityPointer.m_fInertia = 7.0f;
    CTestPlane& ai = MakePlane(0);
    CTestPlane& player = MakePlane(1);
    SAngularVelocityParams params;
    ai.GetControlManager()->GetAngularVelocityParams(params);
    EXPECT_FLOAT_EQ(ai.GetControlManager()->GetMotionData().m_fEngineMaxSpeed, 111.0f);
    EXPECT_FLOAT_EQ(params.m_vRates.y, 0.2f);
    player.GetControlManager()->GetAngularVelocityParams(params);
    EXPECT_FLOAT_EQ(player.GetControlManager()->GetMotionData().m_fEngineMaxSpeed, 222.0f);
    EXPECT_FLOAT_EQ(params.m_vRates.y, 0.5f) << "the default profile's pointer scheme";
    EXPECT_FLOAT_EQ(params.m_fInertia, 7.0f);

    // The flying control is made only now, through the state, and must pick the player's block
    // just as the manager around it did.
    player.SetPlaneState(EPS_FLYING);
    CFlyingControlManager* pFlying = player.GetControlManager()->GetFlyingControlManager();
    EXPECT_FLOAT_EQ(pFlying->GetMotionData().m_fEngineMaxSpeed, 222.0f);

    // Without a plane there is no record to copy from, so the control keeps the initial values of
    // both blocks.
    CStillPlaneControl without(nullptr);
    EXPECT_FLOAT_EQ(without.GetMotionData().m_fTakingOffTime, 3.0f) << "the initial block";
    without.GetAngularVelocityParams(params);
    EXPECT_FLOAT_EQ(params.m_vRates.z, 3.0f);
}

TEST_F(CPlaneControlManagerTest, APlayersPlaneTurnsAtTheRatesOfItsOwnPlayersSteeringScheme)
{
    CGlobalData& data = *CGlobalData::GetInstance();
    m_pRecord->m_AngularVelocityArcade.m_vRates.y = 0.11f;
    m_pRecord->m_AngularVelocitySimulation.m_vRates.y = 0.22f;
    m_pRecord->m_AngularVelocityPointer.m_vRates.y = 0.33f;
    m_pRecord->m_AngularVelocity.m_vRates.y = 0.44f;
    // Makes a new plane on each call, so the answer reflects the steering scheme in force at that
    // moment.
    auto pitchRate = [this](int32_t iPlayer) {
        SAngularVelocityParams params;
        MakePlane(iPlayer).GetControlManager()->GetAngularVelocityParams(params);
        return params.m_vRates.y;
    };
    // Remembered because the profile data is global and asking for it below creates it. Whether it
    // exists already depends on what ran before this test, so the check without profiles is made
    // only when it can be.
    const bool bHadProfiles = data.HasProfileData();
    if (!bHadProfiles)
    {
        EXPECT_FLOAT_EQ(pitchRate(1), 0.33f) << "no profiles yet: the default profile's pointer scheme";
        EXPECT_FALSE(data.HasProfileData()) << "a plane makes no profile manager";
    }
    SProfile& first = *data.GetProfileData()->GetProfile(0);
    SProfile& second = *data.GetProfileData()->GetProfile(1);
    // Both schemes are saved because the profiles outlive this test. The EXPECT checks do not
    // leave the test when they fail, so the restoring lines below are still reached.
    const CControllerManager::EManualControllerMode eFirst = first.GetPadSteeringScheme();
    const CControllerManager::EManualControllerMode eSecond = second.GetPadSteeringScheme();
    first.SetPadSteeringScheme(CControllerManager::EMCM_ARCADE);
    second.SetPadSteeringScheme(CControllerManager::EMCM_SIMULATION);
    // Player numbers start at 1 and profiles at 0: plane 1 reads profile 0 and plane 2 reads
    // profile 1, while 0 stands for the AI and reads neither.
    EXPECT_FLOAT_EQ(pitchRate(1), 0.11f) << "the first player's scheme";
    EXPECT_FLOAT_EQ(pitchRate(2), 0.22f) << "the second player's scheme";
    EXPECT_FLOAT_EQ(pitchRate(0), 0.44f) << "an AI plane: the record's own block";
    first.SetPadSteeringScheme(eFirst);
    second.SetPadSteeringScheme(eSecond);
    if (!bHadProfiles)
        data.DestroyProfileData();
}

TEST_F(CPlaneControlManagerTest, ASteeringSchemeChoosesItsRecordBlockAndAnUnknownOneThePointers)
{
    std::vector<std::string> vReports;
    // The sink collects messages through a reference to a local vector, so the previous sink has
    // to be put back before this test returns.
    const OrvexReportSink previous = OrvexSetReportSink(
        [&vReports](const char*, const char*, int, const char* szMessage) { vReports.push_back(szMessage); });
    struct SCase
    {
        int32_t m_iScheme;
        // Blocks are compared by address, since two of them could hold equal values and hide a
        // wrong choice.
        const SAngularVelocityConfig* m_pBlock;
    };
    for (const SCase& c : {SCase{CControllerManager::EMCM_ARCADE, &m_pRecord->m_AngularVelocityArcade},
                           SCase{CControllerManager::EMCM_SIMULATION, &m_pRecord->m_AngularVelocitySimulation},
                           SCase{CControllerManager::EMCM_POINTER, &m_pRecord->m_AngularVelocityPointer},
                           SCase{CControllerManager::EMCM_NONE, &m_pRecord->m_AngularVelocityPointer},
                           SCase{-4, &m_pRecord->m_AngularVelocityPointer}})
        EXPECT_EQ(&CBasePlaneControl::GetSchemeAngularVelocity(*m_pRecord, c.m_iScheme), c.m_pBlock) << c.m_iScheme;
    OrvexSetReportSink(previous);
    // The two reports come from EMCM_NONE and -4. The pointer scheme returns the same block as
    // they do, but as a known scheme it reports nothing.
    EXPECT_EQ(vReports.size(), 2u);
}

TEST_F(CPlaneControlManagerTest, NewTurningLimitsSetThePlanesLargestRatesAndScaleTheSteering)
{
    CTestPlane& plane = MakePlane(0);
    CPath3D path;
    // Starting a path is a short way to get a control that can be reached directly; the path
    // itself is never flown here.
    plane.GetControlManager()->FollowPath(&path, 10.0f);
    CFollowPathControl& control = *plane.GetControlManager()->GetFollowPathControl();
    SAngularVelocityParams params;
    params.m_vRates = OrvexVector3f(0.5f, 2.0f, 4.0f);
    plane.GetControlManager()->SetAngularVelocityParams(params);
    EXPECT_FLOAT_EQ(plane.GetMaxAngularVelocity().y, 2.0f) << "through the manager to its controls";
    EXPECT_FLOAT_EQ(plane.GetMaxAngularVelocity().z, 4.0f);

    SetFrameTime(1.0f);
    plane.SetSteering(OrvexVector2f(0.5f, -0.25f), 0.5f);
    const OrvexVector3f v = control.GetSteeringRates();
    // Each result is a limit times a steering input: 0.5 * 0.5 = 0.25, 2 * 0.25 = 0.5 and 4 * -0.5
    // = -2. The last two have the opposite sign of the input they come from.
    EXPECT_FLOAT_EQ(v.x, 0.25f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    EXPECT_FLOAT_EQ(v.z, -2.0f);
    EXPECT_FLOAT_EQ(v.w, 1.0f);
}
