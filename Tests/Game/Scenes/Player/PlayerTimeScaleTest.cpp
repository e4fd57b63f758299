// A player's share of the game's time scale: the death's and ace mode's requests, the slowest
// held wins, and letting one go falls back to the other's, never to 1 while the other holds;
// a split-screen game stays at 1.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Game/Scenes/BaseScene/Player/PlayerTimeScale.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "Tests/Game/Scenes/Player/PaceTestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PlayerTimeScaleTest
{
using ESource = CPlayerTimeScale::ESource;
constexpr ESource DEATH = CPlayerTimeScale::SOURCE_DEATH;
constexpr ESource ACE = CPlayerTimeScale::SOURCE_ACE_MODE;

// The scale in force in the engine, read apart from what a share reports of itself, so a request
// that never reaches the engine shows up.
float EngineScale() { return GetOrvexEngine()->GetTimeScale(); }

// One step of a case: a request of the scale (or, with a scale below 0, a release) and the
// game's time scale after it.
struct STimeScaleStep
{
    ESource m_eSource;
    float m_fScale;
    float m_fGame;
};

struct STimeScaleCase
{
    const char* m_szName;
    // Run in order on one share, so each expected value depends on the steps before it.
    std::vector<STimeScaleStep> m_vSteps;
};

// The time scale and the session's game type are global, so each test starts from a single-screen
// game at scale 1 and leaves it that way.
class CPlayerTimeScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetOrvexEngine(), &m_Engine);
        m_iSavedGameType = Session().m_gameType;
        // Set before the scale, because the setter leaves the scale alone in a split-screen game.
        Session().m_gameType = GAME_TYPE_SINGLE_SCREEN;
        CGlobalData::GetInstance()->m_physicsData.SetGameTimeScale(1.0f);
    }
    void TearDown() override
    {
        // A test may end in split screen, where the reset to 1 would not take. The saved game type
        // therefore goes back last.
        Session().m_gameType = GAME_TYPE_SINGLE_SCREEN;
        CGlobalData::GetInstance()->m_physicsData.SetGameTimeScale(1.0f);
        Session().m_gameType = m_iSavedGameType;
    }
    static SGameSession& Session() { return CGlobalData::GetInstance()->m_session; }

    PlayerTest::CPaceTestEngine m_Engine;
    int32_t m_iSavedGameType = 0;
};

TEST_F(CPlayerTimeScaleTest, TheSlowestRequestHeldWinsAndLettingOneGoFallsBackToTheOther)
{
    // In the fourth case the death holds 0.3 and ace mode's 0.5 changes nothing. The death's next
    // request replaces its 0.3 with 0.8, so the slower 0.5 shows. Letting the death go keeps 0.5,
    // and only ace mode's release gives 1.
    const STimeScaleCase aCases[] = {
        {"ace mode alone", {{ACE, 0.5f, 0.5f}, {ACE, -1.0f, 1.0f}}},
        {"the death's ramp alone", {{DEATH, 1.0f, 1.0f}, {DEATH, 0.3f, 0.3f}, {DEATH, 0.7f, 0.7f}, {DEATH, -1.0f, 1.0f}}},
        {"ace mode ends during the death's slow motion",
         {{ACE, 0.5f, 0.5f}, {DEATH, 0.3f, 0.3f}, {ACE, -1.0f, 0.3f}, {DEATH, -1.0f, 1.0f}}},
        {"the death's ramp ends while ace mode slows the game",
         {{DEATH, 0.3f, 0.3f}, {ACE, 0.5f, 0.3f}, {DEATH, 0.8f, 0.5f}, {DEATH, -1.0f, 0.5f}, {ACE, -1.0f, 1.0f}}},
        {"a release of what was never held", {{ACE, 0.5f, 0.5f}, {DEATH, -1.0f, 0.5f}}},
        {"a scale above 1 alone is taken", {{ACE, 1.5f, 1.5f}, {DEATH, 0.4f, 0.4f}, {DEATH, -1.0f, 1.5f}}},
    };
    for (const STimeScaleCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        {
            // A new share for each case, destroyed before the check after this block. The last two
            // cases end with ace mode still holding, so there the destructor has to bring the game
            // back to 1.
            CPlayerTimeScale scale;
            for (size_t i = 0; i < c.m_vSteps.size(); ++i)
            {
                const STimeScaleStep& step = c.m_vSteps[i];
                if (step.m_fScale < 0.0f)
                    scale.Release(step.m_eSource);
                else
                    scale.Request(step.m_eSource, step.m_fScale);
                EXPECT_FLOAT_EQ(EngineScale(), step.m_fGame) << "step " << i;
                EXPECT_FLOAT_EQ(scale.GetScale(), step.m_fGame) << "step " << i;
                // Holds for a release of something never held too; a scale of 0 would count as a
                // request.
                EXPECT_EQ(scale.IsHeld(step.m_eSource), step.m_fScale >= 0.0f) << "step " << i;
            }
        }
        EXPECT_FLOAT_EQ(EngineScale(), 1.0f) << "nothing held once the player is gone";
    }
}

TEST_F(CPlayerTimeScaleTest, ARequestHeldWhenThePlayerGoesLeavesTheGameAtOneAndASplitScreenStaysAtOne)
{
    {
        CPlayerTimeScale scale;
        scale.Request(DEATH, 0.4f);
        scale.Request(ACE, 0.6f);
        ASSERT_FLOAT_EQ(EngineScale(), 0.4f);
    }
    EXPECT_FLOAT_EQ(EngineScale(), 1.0f);

    Session().m_gameType = GAME_TYPE_SPLIT_SCREEN;
    // Here the share and the engine differ: the request is recorded as 0.5 while the game stays at
    // 1.
    CPlayerTimeScale scale;
    scale.Request(ACE, 0.5f);
    EXPECT_FLOAT_EQ(EngineScale(), 1.0f) << "split screen: the setter leaves it";
    EXPECT_TRUE(scale.IsHeld(ACE));
    EXPECT_FLOAT_EQ(scale.GetScale(), 0.5f);
}
// Ace mode gone (its player's share of the pace lives on) takes its request with it; one made
// without a share keeps its own.
TEST_F(CPlayerTimeScaleTest, AceModeGoneTakesItsRequestWithItAndLeavesTheDeathsStanding)
{
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const CPhysicsData::SAceMode saved = physics.m_aAceMode[1];
    // The same slowdown in every entry, so the 0.5 expected below does not depend on which one the
    // helper reads.
    for (CPhysicsData::SAceMode& ace : physics.m_aAceMode)
        ace.m_fTimeSlowdown = 0.5f;
    CPlayerTimeScale scale;
    // Faster than ace mode's 0.5, so ace mode decides while it holds and its end shows as a return
    // to 0.8.
    scale.Request(DEATH, 0.8f);
    {
        // Declared inside the block so that it goes before the share it points to.
        CAceModeHelper ace(0, nullptr, &scale);
        ace.SetTargetInView(true);
        EXPECT_TRUE(scale.IsHeld(ACE));
        EXPECT_FLOAT_EQ(EngineScale(), 0.5f);
    }
    EXPECT_FALSE(scale.IsHeld(ACE));
    EXPECT_FLOAT_EQ(EngineScale(), 0.8f) << "the death's request stands";
    {
        CAceModeHelper own(0);
        own.SetTargetInView(true);
        EXPECT_TRUE(own.IsSlowMotionApplied());
        EXPECT_FALSE(scale.IsHeld(ACE)) << "not the player's share";
        EXPECT_FLOAT_EQ(EngineScale(), 0.5f);
    }
    // The helper's own share knows nothing of the 0.8 still held in the other one, so its end sets
    // 1 and not 0.8.
    EXPECT_FLOAT_EQ(EngineScale(), 1.0f) << "its own share went with it";
    for (CPhysicsData::SAceMode& ace : physics.m_aAceMode)
        ace = saved;
}
} // namespace PlayerTimeScaleTest
