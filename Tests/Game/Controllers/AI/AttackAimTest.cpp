// An AI fighter attacking a plane that flies straight and level, stepped in fixed frames with the
// turn rates and the turn response of the sample fighters' AI block: its nose settles on the
// target and its gun line crosses the target while the guns fire.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PilotSkillDesc.h"
#include "Tests/Game/Controllers/AI/AIPilotTestSupport.h"
#include "Tests/Game/Controllers/AI/OrderWorldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float FRAME = 1.0f / 30.0f;
// The sample planes' hit sphere against bullets, m.
constexpr float HIT_RADIUS = 5.6f;

class CAttackAimTest : public AIPilotTest::CAIPilotFixture
{
protected:
    void SetUp() override
    {
        AIPilotTest::CAIPilotFixture::SetUp();
        SetFrameTime(FRAME);
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        ASSERT_NE(m_pRecord, nullptr);
        m_SavedRecord = *m_pRecord;
        // The sample Me109's AI block: its turn rates and the response of its AI flight model,
        // and its AI engine.
        m_pRecord->m_AngularVelocity.m_vRates = OrvexVector3f(1.0f, 1.2f, 2.2f);
        m_pRecord->m_AngularVelocity.m_fInertia = 4.5f;
        m_pRecord->m_AIMotion.m_fEngineMaxSpeed = 145.0f;
        m_pRecord->m_AIMotion.m_fEngineAvgSpeed = 115.0f;
        m_pRecord->m_AIMotion.m_fEngineMinSpeed = 45.0f;
        m_pRecord->m_AIMotion.m_fEngineInertia = 0.8f;
    }
    void TearDown() override
    {
        AIPilotTest::CAIPilotFixture::TearDown();
        *m_pRecord = m_SavedRecord;
    }

    // A plane in the air (not held by the test airport, whose child could not turn).
    PlaneTest::CTestPlane& Airborne(const OrvexVector3f& vPosition, int32_t iSide)
    {
        PlaneTest::CTestPlane& plane = Flying(0, vPosition, iSide);
        plane.SetLandingPlace(nullptr);
        return plane;
    }

    AIActionTest::COrderTestWorld m_World;
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_SavedRecord;
};

// The nose's error towards the target in the plane's pitch plane, degrees, and how far the
// target lies from the gun line (the nose's line), m.
struct SAim
{
    float m_fPitchError;
    float m_fMiss;
    float m_fDistance;
};
SAim MeasureAim(const CBasePlane& plane, const CBasePlane& target)
{
    const OrvexVector3f d = target.GetGlobalPosition() - plane.GetGlobalPosition();
    const OrvexVector3f f = plane.GetGlobalDirection();
    const float fAlong = d.Dot(f);
    SAim aim;
    aim.m_fPitchError = std::atan2(d.Dot(plane.GetGlobalUpDirection()), fAlong) * 57.29578f;
    aim.m_fMiss = fAlong > 0.0f ? (d - f * fAlong).Length() : d.Length();
    aim.m_fDistance = d.Length();
    return aim;
}
} // namespace

// From 678 m behind, off to one side, above or below: within a few seconds the nose stops
// swinging about the target, and while the guns fire the target lies within its hit sphere of
// the gun line, until the fighter closes in and breaks to the side.
TEST_F(CAttackAimTest, AnAIFighterSettlesItsNoseOnAPlaneFlyingStraightAndItsGunsFireOnIt)
{
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vTarget;
    };
    const SCase aCases[] = {
        {"above and to the left", OrvexVector3f(600.0f, 300.0f, 1100.0f)},
        {"below and to the right", OrvexVector3f(600.0f, -300.0f, 900.0f)},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        PlaneTest::CTestPlane& plane = Airborne(OrvexVector3f(0.0f, 0.0f, 1000.0f), ECS_ALLIED);
        PlaneTest::CTestPlane& target = Airborne(c.m_vTarget, ECS_ENEMY);
        // A pilot that attacks at once and never breaks off to evade.
        SPilotSkillDesc skill;
        skill.m_Attack = {0.0f, 1.0f, 1.0f, 330.0f, 0.0f};
        skill.m_bValid = true;
        Pilot(plane).SetPilotSkill(&skill);
        Pilot(plane).SetEvadeEnabled(false);
        Pilot(target).OrderFlyTo(7000.0f, c.m_vTarget.y, c.m_vTarget.z, 1.0f, 100.0f, false);
        Pilot(plane).OrderAttack(&target, false);

        float fSettledSwing = 0.0f; // the largest pitch error once settled, degrees
        int iFiring = 0;
        int iFiringOnTarget = 0;
        float fFirstOnTarget = -1.0f;
        for (int i = 0; i < static_cast<int>(20.0f / FRAME); ++i)
        {
            target.Update(FRAME);
            plane.Update(FRAME);
            const SAim aim = MeasureAim(plane, target);
            if (aim.m_fDistance < 200.0f)
                break; // close in: the break to the side
            const float t = static_cast<float>(i + 1) * FRAME;
            if (t > 4.0f)
                fSettledSwing = std::max(fSettledSwing, std::fabs(aim.m_fPitchError));
            if (plane.GetButton(CB_PRIMARY_FIRE))
            {
                ++iFiring;
                if (aim.m_fMiss < HIT_RADIUS)
                {
                    ++iFiringOnTarget;
                    if (fFirstOnTarget < 0.0f)
                        fFirstOnTarget = t;
                }
            }
        }
        EXPECT_LT(fSettledSwing, 1.0f) << "the nose holds the target after 4 s";
        EXPECT_GT(fFirstOnTarget, 0.0f) << "the guns fire on the target";
        EXPECT_LT(fFirstOnTarget, 8.0f) << "as soon as it is in range";
        EXPECT_GT(iFiring, static_cast<int>(2.0f / FRAME)) << "at least 2 s of fire";
        EXPECT_GE(iFiringOnTarget, iFiring * 9 / 10) << "nearly every round fired is aimed within the hit sphere";
    }
}
