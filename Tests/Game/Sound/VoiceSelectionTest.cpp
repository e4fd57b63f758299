// Which line the mission sound manager voices on which channel: story lines over everything,
// orders and their answers, the remarks on hits and kills with their kinds, urgency and rests,
// battle chatter, and the script's sounds, music and cockpit sounds.
#include "Game/Sound/MissionSoundManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/PlaneSoundModel.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Sound/VoiceSound.h"
#include "Game/Sound/VoiceSoundPathResolver.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Sound/VoiceSoundFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using GameObjectsTest::CFakeBullet;
using GameObjectsTest::CFakeWeapon;
using GameObjectsTest::CPartsObject;

namespace
{
// A plane-like object of a side, flown by a player (0 the AI), with one part of 100 health.
struct SFlyer
{
    // The weapon keeps the address of m_Object and the bullet that of m_Weapon, so a flyer must
    // not be copied or moved: the copy's bullet would still lead to the old shooter.
    SFlyer(const char* szName, int32_t iSide, int32_t iPlayer)
        : m_Object(EOT_PLANE), m_Weapon(&m_Object), m_Bullet(&m_Weapon, EBT_MACHINEGUN, 0.0f, 0.0f)
    {
        m_Object.GetDesc().m_pName.reset(new OrvexString(szName));
        m_Object.GetDesc().m_eConflictSide = iSide;
        m_Object.GetDesc().m_iPlayer = iPlayer;
        // A single part of 100 makes a share of damage easy to set: half the damage is a health of
        // 50.
        m_Object.AddPart(100.0f);
    }
    // Hit by this one's bullet.
    CInteractiveObject::SIOHitInfo HitOn(CInteractiveObject& target) { return {&target, &m_Bullet}; }

    // The three members are declared in the order in which they point to each other, so each
    // exists before the next takes its address.
    CPartsObject m_Object;
    CFakeWeapon m_Weapon;
    CFakeBullet m_Bullet;
};

class CVoiceSelectionTest : public CVoiceSoundFixture
{
protected:
    void SetUp() override
    {
        CVoiceSoundFixture::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here before the set-up goes on.
        if (HasFatalFailure())
            return;
        m_Terrain.m_sCalmMusic = "calm_britain";
        m_Terrain.m_sBattleMusic = "battle_britain";
        m_Terrain.m_sEpicMusic = "epic_britain";
        SGameSession& session = CGlobalData::GetInstance()->m_session;
        // The session is global, so a copy is kept and TearDown writes it back; later tests would
        // otherwise see this fixture's scene and theatre.
        m_SavedSession = session;
        // Points into this fixture, so the session must be restored before the fixture is
        // destroyed.
        session.m_pTerrainInfo = &m_Terrain;
        // Scene 3 has a wingman's answer, from REDTWO or REDTHREE, and theatre 0 gives the
        // BRITAINLEAD orders. The order tests rely on both values.
        session.m_currentScene = 3;
        session.m_theatre = 0;
        m_spManager = std::make_unique<CMissionSoundManager_XPW>();
    }
    void TearDown() override
    {
        // The manager goes first, while the session, the terrain info and the sound side it was
        // built on are all still there.
        m_spManager.reset();
        CGlobalData::GetInstance()->m_session = m_SavedSession;
        CVoiceSoundFixture::TearDown();
    }
    // Advances the sound fixture and the manager together in steps, so lines, clicks and rests
    // pass as they would in play.
    void Frames(float fSeconds)
    {
        Run(fSeconds, [&](float fDt) { m_spManager->Update(fDt); });
    }
    CMissionSoundManager_XPW& Manager() { return *m_spManager; }

    STerrainInfo m_Terrain;
    SGameSession m_SavedSession;
    std::unique_ptr<CMissionSoundManager_XPW> m_spManager;
};
} // namespace

TEST_F(CVoiceSelectionTest, TheKindOfAHitFollowsSidesPlayersDamageAndTheDraw)
{
    struct SCase
    {
        const char* m_szWhat;
        int32_t m_iTargetSide;
        int32_t m_iShooterSide;
        int32_t m_iShooterPlayer;
        float m_fDamage; // share of the target's health taken
        bool m_bDestroyed;
        int32_t m_iOdd;  // kind for an odd draw (dead targets)
        int32_t m_iEven; // kind for an even draw
    };
    // Side 0 is the friendly one. A live target gives the same kind for either draw. For a
    // destroyed one an odd draw tells who shot whom, kinds 5 to 9, while an even draw gives 12 for
    // a lost enemy or 13 for a lost friend. Enemies among themselves stay at 20 either way.
    const SCase cases[] = {
        {"an AI hits a friend", 0, 0, 0, 0.0f, false, 0, 0},
        {"a player hits a friend", 0, 0, 1, 0.0f, false, 1, 1},
        {"an AI hits an enemy", 1, 0, 0, 0.0f, false, 2, 2},
        {"a player hits an enemy", 1, 0, 1, 0.0f, false, 3, 3},
        {"an enemy hits a friend", 0, 1, 0, 0.0f, false, 4, 4},
        {"an AI leaves an enemy badly damaged", 1, 0, 0, 0.5f, false, 10, 10},
        {"exactly 0.6 left is not badly damaged", 1, 0, 0, 0.4f, false, 2, 2},
        {"an enemy leaves a friend badly damaged", 0, 1, 0, 0.5f, false, 11, 11},
        {"enemies among themselves", 1, 1, 0, 0.0f, false, 20, 20},
        {"an AI downs a friend", 0, 0, 0, 1.0f, true, 5, 13},
        {"a player downs a friend", 0, 0, 1, 1.0f, true, 6, 13},
        {"an AI downs an enemy", 1, 0, 0, 1.0f, true, 7, 12},
        {"a player downs an enemy", 1, 0, 1, 1.0f, true, 8, 12},
        {"an enemy downs a friend", 0, 1, 0, 1.0f, true, 9, 13},
        {"an enemy downs an enemy", 1, 1, 0, 1.0f, true, 20, 20},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szWhat);
        SFlyer target("Target", c.m_iTargetSide, 0);
        SFlyer shooter("Shooter", c.m_iShooterSide, c.m_iShooterPlayer);
        // A damage share of 0.5 leaves 50 of 100, below the limit, and gives 10 or 11. A share of
        // 0.4 leaves 60, exactly on the limit, and stays an ordinary hit: the comparison is
        // strict.
        target.m_Object.GetPhysicalState()[0].m_fHealth = 100.0f * (1.0f - c.m_fDamage);
        target.m_Object.GetDesc().m_bDestroyed = c.m_bDestroyed;
        for (unsigned int uSeed : {1u, 2u, 3u, 4u})
        {
            // The first draw is read ahead to learn its parity, then the same seed is set again so
            // that GetHitVoiceKind draws the same number. An extra draw inside the method before
            // the decision would break this pairing.
            MsvcSrand(uSeed);
            const bool bOdd = (MsvcRand() & 1) != 0;
            MsvcSrand(uSeed);
            EXPECT_EQ(CMissionSoundManager_XPW::GetHitVoiceKind(shooter.HitOn(target.m_Object)),
                      bOdd ? c.m_iOdd : c.m_iEven);
        }
    }
    // A hit without a bullet names no shooter; an object that is not a plane makes no remark.
    SFlyer target("Target", 1, 0);
    // 20 stands for no remark: it lies just past the kinds that the path resolver accepts.
    EXPECT_EQ(CMissionSoundManager_XPW::GetHitVoiceKind({&target.m_Object, nullptr}), 20);
    CPartsObject ship(EOT_SHIP);
    SFlyer shooter("Shooter", 0, 1);
    EXPECT_EQ(CMissionSoundManager_XPW::GetHitVoiceKind(shooter.HitOn(ship)), 20);
}

TEST_F(CVoiceSelectionTest, ARemarkNeedsALineABulletAndFreeChannelsAndTheSameKindIsNotRepeated)
{
    SFlyer enemy("Enemy_1", 1, 0);
    SFlyer player("Player", 0, 1);
    SFlyer wingman("Wingman", 0, 0);
    CVoiceSound& hit = *Manager().GetHitVoice();
    // A player's hit on an enemy is kind 3. The lines are added only afterwards, so this call must
    // find the kind and still stay quiet.
    Manager().OnPlaneHit(player.HitOn(enemy.m_Object));
    EXPECT_TRUE(hit.IsIdle()) << "kind 3 has no lines yet";
    // A null key puts the line in the kind's plain list; the next one is filed under the name of
    // the plane that is hit.
    Manager().AddRandomVoice(3, "VO_REMARK_01", nullptr);
    Manager().AddRandomVoice(2, "VO_REMARK_02", "Enemy_1");
    Manager().OnPlaneHit({&enemy.m_Object, nullptr});
    EXPECT_TRUE(hit.IsIdle()) << "no remark without a bullet";
    Manager().OnPlaneHit(player.HitOn(enemy.m_Object));
    EXPECT_TRUE(hit.IsBusy());
    EXPECT_EQ(hit.GetPath(), "Sound\\VO_REMARK_01.wav");
    EXPECT_EQ(Manager().GetLastRandomKind(), 3);
    // Long enough for the line to end; the channel then goes into its rest and is idle only after
    // HIT_REST_TIME more.
    Frames(2.0f);
    EXPECT_EQ(hit.GetState(), CVoiceSound::STATE_RESTING);
    Frames(CMissionSoundManager_XPW::HIT_REST_TIME);
    ASSERT_TRUE(hit.IsIdle());
    // The channel is idle and kind 3 has a line, so the last random kind alone holds this remark
    // back.
    Manager().OnPlaneHit(player.HitOn(enemy.m_Object));
    EXPECT_TRUE(hit.IsIdle()) << "kind 3 twice in a row";
    // The wingman is flown by the AI, which makes the same target kind 2 and so passes the
    // no-repeat rule.
    Manager().OnPlaneHit(wingman.HitOn(enemy.m_Object));
    EXPECT_EQ(hit.GetPath(), "Sound\\VO_REMARK_02.wav") << "kind 2, keyed by the hit plane";
    EXPECT_EQ(Manager().GetLastRandomKind(), 2);
    // A remark on the hit channel also sends the chatter channel to rest, so the two do not follow
    // each other directly.
    EXPECT_EQ(Manager().GetChatterVoice()->GetState(), CVoiceSound::STATE_RESTING) << "the other remark channel rests";
}

TEST_F(CVoiceSelectionTest, AnUrgentRemarkInterruptsAPlayingOne)
{
    SFlyer enemy("Enemy_1", 1, 0);
    SFlyer friendPlane("Friend", 0, 0);
    SFlyer wingman("Wingman", 0, 0);
    SFlyer player("Player", 0, 1);
    Manager().AddRandomVoice(2, "VO_REMARK_02", nullptr);
    Manager().AddRandomVoice(1, "VO_REMARK_03", nullptr);
    Manager().AddRandomVoice(0, "VO_REMARK_04", nullptr);
    CVoiceSound& hit = *Manager().GetHitVoice();
    // An AI plane hitting an enemy is kind 2, an ordinary remark that occupies the channel for the
    // next two hits.
    Manager().OnPlaneHit(wingman.HitOn(enemy.m_Object));
    ASSERT_TRUE(hit.IsBusy());
    Manager().OnPlaneHit(wingman.HitOn(friendPlane.m_Object));
    EXPECT_EQ(hit.GetPath(), "Sound\\VO_REMARK_02.wav") << "kind 0 waits for the channel";
    // The busy channel is cut and reused within the same call: the path has changed, the channel
    // is busy again and the last kind is 1.
    Manager().OnPlaneHit(player.HitOn(friendPlane.m_Object));
    EXPECT_EQ(hit.GetPath(), "Sound\\VO_REMARK_03.wav") << "kind 1 (a player hits a friend) interrupts";
    EXPECT_TRUE(hit.IsBusy());
    EXPECT_EQ(Manager().GetLastRandomKind(), 1);
}

TEST_F(CVoiceSelectionTest, ABadlyDamagedPlaneIsWarnedOnceThenTheWarnedKindFollows)
{
    // A real CBasePlane is needed, because the damage warning is remembered by the plane's sound
    // model.
    auto spTarget = std::make_unique<CBasePlane>(0);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_eConflictSide = ECS_ENEMY;
    desc.m_pName.reset(new OrvexString("Bomber"));
    spTarget->SetDescription(desc);
    ASSERT_NE(spTarget->GetSoundModel(), nullptr);
    CInteractiveObject::SPhysicalState& parts = spTarget->GetPhysicalState();
    ASSERT_GT(parts.GetCount(), 0);
    // Every part is set to 0.4 of its maximum, so the plane is below the 0.6 limit however the
    // parts are weighed.
    for (int i = 0; i < parts.GetCount(); ++i)
        parts[i].m_fHealth = parts[i].m_fMaxHealth * 0.4f;
    ASSERT_TRUE(CMissionSoundManager_XPW::IsBadlyDamaged(*spTarget));
    SFlyer wingman("Wingman", 0, 0);
    Manager().AddRandomVoice(10, "VO_REMARK_01", "Bomber");
    Manager().AddRandomVoice(14, "VO_REMARK_02", "Bomber");
    // The line was added under kind 10 only; it counts for 11 because the two kinds read the same
    // keyed lists.
    EXPECT_EQ(Manager().GetPathResolver()->HasLines(11), 1) << "kinds 10 and 11 share their keyed lists";
    Manager().OnPlaneHit(wingman.HitOn(*spTarget));
    EXPECT_EQ(Manager().GetLastRandomKind(), 10);
    EXPECT_TRUE(spTarget->GetSoundModel()->IsDamageWarned());
    // Waits out the line and the rest of the channel, so the second remark is not held back by a
    // busy radio.
    Frames(2.0f + CMissionSoundManager_XPW::HIT_REST_TIME);
    // The same hit on the same plane now gives 14 instead of 10, because the warned flag was set
    // when the first remark was said. As the kind differs from the last one, the no-repeat rule
    // lets it through.
    Manager().OnPlaneHit(wingman.HitOn(*spTarget));
    EXPECT_EQ(Manager().GetLastRandomKind(), 14);
    EXPECT_EQ(Manager().GetHitVoice()->GetPath(), "Sound\\VO_REMARK_02.wav");
}

// A badly damaged plane counts as warned only once its remark is said: with no line for it, or
// right after a remark of the same kind, it stays unwarned.
TEST_F(CVoiceSelectionTest, ABadlyDamagedPlaneWhoseRemarkIsNotSaidStaysUnwarned)
{
    // Builds an enemy plane with all its parts at 0.4 of full health; the name is the key under
    // which its lines are looked up.
    const auto makeBomber = [](const char* szName) {
        auto spPlane = std::make_unique<CBasePlane>(0);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_eConflictSide = ECS_ENEMY;
        desc.m_pName.reset(new OrvexString(szName));
        spPlane->SetDescription(desc);
        CInteractiveObject::SPhysicalState& parts = spPlane->GetPhysicalState();
        for (int i = 0; i < parts.GetCount(); ++i)
            parts[i].m_fHealth = parts[i].m_fMaxHealth * 0.4f;
        return spPlane;
    };
    SFlyer wingman("Wingman", 0, 0);
    auto spBomber = makeBomber("Bomber");
    auto spOther = makeBomber("Other");
    ASSERT_TRUE(CMissionSoundManager_XPW::IsBadlyDamaged(*spBomber));
    // The hit is of kind 10 but no line exists yet. The flag must stay clear, or the warning would
    // be lost once a line is there.
    Manager().OnPlaneHit(wingman.HitOn(*spBomber));
    EXPECT_FALSE(spBomber->GetSoundModel()->IsDamageWarned()) << "no line";
    Manager().AddRandomVoice(10, "VO_REMARK_01", "Bomber");
    Manager().AddRandomVoice(10, "VO_REMARK_01", "Other");
    Manager().OnPlaneHit(wingman.HitOn(*spBomber));
    EXPECT_TRUE(spBomber->GetSoundModel()->IsDamageWarned());
    Frames(2.0f + CMissionSoundManager_XPW::HIT_REST_TIME);
    // Other has a line and the channel is idle again, but kind 10 was also the last remark said.
    // The refusal leaves the flag clear, so a later hit can still warn.
    Manager().OnPlaneHit(wingman.HitOn(*spOther));
    EXPECT_EQ(Manager().GetLastRandomKind(), 10);
    EXPECT_FALSE(spOther->GetSoundModel()->IsDamageWarned()) << "the same kind is not said twice running";
}

TEST_F(CVoiceSelectionTest, AStoryLineStopsAKillRemarkAtOnceAndHoldsTheRemarksBack)
{
    SFlyer enemy("Enemy_1", 1, 0);
    SFlyer player("Player", 0, 1);
    // A downed enemy gives 8 or 12 depending on the draw. Both kinds get the same line, so the
    // test needs no particular seed.
    Manager().AddRandomVoice(8, "VO_REMARK_01", nullptr);
    Manager().AddRandomVoice(12, "VO_REMARK_01", nullptr);
    Manager().AddRandomVoice(3, "VO_REMARK_02", nullptr);
    enemy.m_Object.GetDesc().m_bDestroyed = true;
    Manager().OnPlaneHit(player.HitOn(enemy.m_Object));
    CVoiceSound& hit = *Manager().GetHitVoice();
    ASSERT_TRUE(hit.IsBusy());
    EXPECT_TRUE(Manager().SetVoice("VO_TEST_01", false));
    // The story line does not wait for the remark to end: the hit channel has already left its
    // busy state when SetVoice returns.
    EXPECT_EQ(hit.GetState(), CVoiceSound::STATE_RESTING) << "stopped at once, then resting";
    EXPECT_TRUE(Manager().GetStoryVoice()->IsBusy());
    EXPECT_FALSE(Manager().SetVoice("VO_TEST_02", false)) << "the story channel is busy";
    EXPECT_FALSE(Manager().SetVoice("..\\VO_TEST_02", false)) << "not a voice-line name";
    // Alive again, the enemy makes this hit kind 3, which has a line and differs from the last
    // kind. The refusal therefore cannot come from a missing line or from the no-repeat rule.
    enemy.m_Object.GetDesc().m_bDestroyed = false;
    Manager().OnPlaneHit(player.HitOn(enemy.m_Object));
    EXPECT_EQ(hit.GetState(), CVoiceSound::STATE_RESTING) << "no remark over a story line";

    // Story lines and orders still play with the remarks muted.
    Frames(4.0f);
    Manager().MuteRandomVoices(true);
    // With true the line starts without its opening noise, so the channel is speaking at once,
    // before a frame has run.
    EXPECT_TRUE(Manager().SetVoice("VO_TEST_02", true));
    EXPECT_EQ(Manager().GetStoryVoice()->GetState(), CVoiceSound::STATE_SPEAKING) << "no noise";
}

TEST_F(CVoiceSelectionTest, AnOrderIsAnsweredAndAnOrderWhileTheOrderChannelSpeaksIsDropped)
{
    Manager().PlayWingmanOrder(2);
    CVoiceSound& order = *Manager().GetOrderVoice();
    CVoiceSound& reply = *Manager().GetReplyVoice();
    // An order has no opening noise, so its channel speaks as soon as the call returns.
    ASSERT_EQ(order.GetState(), CVoiceSound::STATE_SPEAKING);
    EXPECT_EQ(order.GetPath(), "Sound\\VO_BRITAINLEAD_03.wav");
    // The answer is chosen together with the order but waits for it to end. No seed is set here,
    // so either of scene 3's two speakers may come.
    const std::string sReply = reply.GetPath();
    EXPECT_TRUE(sReply == "Sound\\VO_REDTWO_06.wav" || sReply == "Sound\\VO_REDTHREE_06.wav") << sReply;
    // The run log is switched on only around the call under test, so the captured text holds
    // little else and the setting does not leak into later tests.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    Manager().PlayWingmanOrder(0);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("voice order 0 not said: an order speaks\n"), std::string::npos) << sLog;
    EXPECT_EQ(order.GetPath(), "Sound\\VO_BRITAINLEAD_03.wav") << "dropped";
    EXPECT_EQ(order.GetStartedCount(), 1);
    // By now the order has ended and its answer has taken over.
    Frames(1.2f);
    EXPECT_TRUE(reply.IsBusy()) << "the answer follows the order";
    Frames(2.0f);
    EXPECT_EQ(reply.GetStartedCount(), 1);
    // Two orders were given and one was dropped, while the two lines played are the first order
    // and its answer: a dropped order counts as given but adds no line.
    EXPECT_EQ(Manager().DescribeMissionSound(),
              "mission sound: music none, voice lines 2 played (story 0, order 1, reply 1, remarks 0, chatter 0), 0 "
              "timed out, 0 refused, wingman orders 2 given (1 not said), script sounds 0 held");
}

// In a scene without a wingman's answer the order is said alone, and the run log says so.
TEST_F(CVoiceSelectionTest, AnOrderInASceneWithoutAnAnswerIsSaidAlone)
{
    // Scene 0 has no entry for an answer, which must not keep the order itself from being said.
    CGlobalData::GetInstance()->m_session.m_currentScene = 0;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    Manager().PlayWingmanOrder(2);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("voice order 2: no wingman answers it in scene 0\n"), std::string::npos) << sLog;
    EXPECT_EQ(Manager().GetOrderVoice()->GetState(), CVoiceSound::STATE_SPEAKING);
    Frames(3.0f);
    EXPECT_EQ(Manager().GetOrderVoice()->GetStartedCount(), 1);
    EXPECT_EQ(Manager().GetReplyVoice()->GetStartedCount(), 0);
    EXPECT_TRUE(Manager().GetReplyVoice()->IsIdle());
    // In a scene with an answer nothing is said of it.
    CGlobalData::GetInstance()->m_session.m_currentScene = 3;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // The control case: the same kind of call in scene 3 must not log the missing answer, so the
    // message depends on the scene and is not written for every order.
    Manager().PlayWingmanOrder(1);
    const std::string sAnsweredLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(sAnsweredLog.find("no wingman answers it"), std::string::npos) << sAnsweredLog;
}

// An order cuts a remark and an old reply off at once, lets the chatter end its line, and
// rests both remark channels.
TEST_F(CVoiceSelectionTest, AnOrderCutsTheRemarksAndAnOldReplyAndRestsTheRemarkChannels)
{
    CVoiceSound& hit = *Manager().GetHitVoice();
    CVoiceSound& chatter = *Manager().GetChatterVoice();
    CVoiceSound& reply = *Manager().GetReplyVoice();
    // Playing by path on the channel itself goes round the choice of remarks, so the test sets the
    // states it needs without hits or lists.
    ASSERT_TRUE(hit.Play("Sound\\VO_REMARK_01.wav"));
    ASSERT_TRUE(reply.Play("Sound\\VO_REDTWO_06.wav"));
    Frames(0.6f); // both past their opening click
    ASSERT_EQ(hit.GetState(), CVoiceSound::STATE_SPEAKING);
    // Started after the 0.6 seconds have passed, so this line alone is still in its opening click
    // when the order comes.
    ASSERT_TRUE(chatter.Play("Sound\\VO_REMARK_02.wav"));
    Manager().PlayWingmanOrder(2);
    EXPECT_EQ(Manager().GetOrderVoice()->GetState(), CVoiceSound::STATE_SPEAKING);
    EXPECT_EQ(hit.GetState(), CVoiceSound::STATE_RESTING) << "cut at once, then resting";
    EXPECT_FALSE(reply.IsBusy()) << "the old reply is cut at once";
    EXPECT_EQ(chatter.GetState(), CVoiceSound::STATE_RESTING) << "stopped in its click: it rests";
    // A line is counted as started only once its click is over; one stopped earlier leaves the
    // count at 0.
    EXPECT_EQ(chatter.GetStartedCount(), 0);
}

// An order the radio cannot take is not said: the run log says why and the mission's end counts
// it.
TEST_F(CVoiceSelectionTest, AnOrderNotSaidIsLoggedWithItsReasonAndCounted)
{
    enum EWhy
    {
        MUTED,
        STORY,
        NO_LINE,
    };
    const struct
    {
        EWhy m_eWhy;
        int32_t m_iOrder;
        const char* m_szLine;
    } cases[] = {
        {MUTED, 2, "voice order 2 not said: the voices are muted\n"},
        {STORY, 1, "voice order 1 not said: a story line speaks\n"},
        {NO_LINE, 7, "voice order 7 not said: theatre 0 has no line for it\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szLine);
        // A fresh manager for each case keeps the expected count at one order given and one not
        // said.
        m_spManager = std::make_unique<CMissionSoundManager_XPW>();
        if (c.m_eWhy == MUTED)
            Manager().SetVoiceMute(true);
        if (c.m_eWhy == STORY)
        {
            ASSERT_TRUE(Manager().SetVoice("VO_TEST_03", false));
        }
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        // Order 7 lies outside the order table, so the resolver has no line for it in theatre 0;
        // the other two cases use valid orders that the state of the radio refuses.
        Manager().PlayWingmanOrder(c.m_iOrder);
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        EXPECT_EQ(sLog.find(c.m_szLine) != std::string::npos, true) << sLog;
        EXPECT_TRUE(Manager().GetOrderVoice()->IsIdle());
        EXPECT_NE(Manager().DescribeMissionSound().find("wingman orders 1 given (1 not said)"), std::string::npos)
            << Manager().DescribeMissionSound();
    }
    // Released, the manager takes no orders and counts none.
    Manager().ReleaseMissionSounds();
    // This is the manager of the last case, which had already counted one order. The figures stay
    // as they were, so a call after the release is ignored before the counting.
    Manager().PlayWingmanOrder(2);
    EXPECT_NE(Manager().DescribeMissionSound().find("wingman orders 1 given (1 not said)"), std::string::npos);
}

TEST_F(CVoiceSelectionTest, AKillOfAnObjectDrawsFromItsGroupThenThePlainListThenTheParentGroups)
{
    CInteractiveObjectsGroup parent(nullptr);
    parent.SetName("Harbour");
    CInteractiveObjectsGroup group(&parent);
    group.SetName("Docks");
    CPartsObject crane(EOT_BUILDING);
    crane.GetDesc().m_eConflictSide = ECS_ENEMY;
    // The crane has a group two levels deep, Docks inside Harbour, and that gives the search its
    // order: own group, plain list, parent groups.
    crane.GetDesc().m_pGroup = &group;
    crane.GetDesc().m_bDestroyed = true;
    SFlyer player("Player", 0, 1);
    CVoiceSoundPathResolver& lines = *Manager().GetPathResolver();
    // At this point only Harbour has a line, so the search has to climb from Docks to its parent
    // to find one.
    lines.AddRandomVoice(19, "VO_REMARK_03", "Harbour");
    EXPECT_EQ(lines.GetRandomLineForGroup(19, &group), "Sound\\VO_REMARK_03.wav") << "the parent group's";
    lines.AddRandomVoice(19, "VO_REMARK_04", nullptr);
    EXPECT_EQ(lines.GetRandomLineForGroup(19, &group), "Sound\\VO_REMARK_04.wav") << "the plain list first";
    // Now all three places hold a line, and the one keyed by the crane's own group must win over
    // the plain line and over Harbour's.
    lines.AddRandomVoice(19, "VO_REMARK_01", "Docks");
    Manager().OnObjectDestroyed(player.HitOn(crane));
    EXPECT_EQ(Manager().GetHitVoice()->GetPath(), "Sound\\VO_REMARK_01.wav");
    EXPECT_EQ(Manager().GetLastRandomKind(), 19);
    // An emptied keyed list draws nothing, and the plain list is not tried for that key.
    lines.RemoveRandomVoice(19, "VO_REMARK_01");
    EXPECT_EQ(lines.GetRandomLine(19, "Docks"), "Sound\\VO_REMARK_01.wav") << "the bare name removes nothing";
    // Lines are added by bare name but stored as full paths, and a removal compares against the
    // stored form.
    lines.RemoveRandomVoice(19, "Sound\\VO_REMARK_01.wav");
    EXPECT_EQ(lines.GetRandomLine(19, "Docks"), "");
    // The emptied Docks list still counts as a key, together with Harbour and the single plain
    // line: 2 + 1 = 3. A count above 0 therefore does not promise that each key has a line to
    // draw.
    EXPECT_EQ(lines.HasLines(19), 3) << "two keys and one plain line";
}

// Battle chatter: the mission's planes (drawn from by the game's random generator) and its
// object list, as the mission scene's object access gives them.
namespace
{
class CChatterObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CObjectColection<CBasePlane>* GetPlanes() override { return &m_Planes; }
    // The list of every object is kind 0.
    CInteractiveObject* GetFirstObject(int32_t iKind) override
    {
        // Kind 0 alone has a list here; other kinds and an empty list give null, which ends the
        // caller's walk before it begins.
        return iKind != 0 || m_vObjects.empty() ? nullptr : m_vObjects.front();
    }
    CInteractiveObject* GetNextObject(const CInteractiveObject* pObject) const override
    {
        // Finds the object by searching the list, and gives null after the last one and for an
        // object that is not in it, so a walk comes to an end.
        const auto it = std::find(m_vObjects.begin(), m_vObjects.end(), pObject);
        return it == m_vObjects.end() || it + 1 == m_vObjects.end() ? nullptr : *(it + 1);
    }
    // A plane of the side in the plane collection and the object list.
    CBasePlane& AddPlane(const char* szName, int32_t iSide)
    {
        // The vector owns the plane. The collection and the object list below hold bare pointers
        // to it, which stay valid as the vector grows.
        m_vPlanes.push_back(std::make_unique<CBasePlane>(0));
        CBasePlane& plane = *m_vPlanes.back();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_eConflictSide = iSide;
        desc.m_pName.reset(new OrvexString(szName));
        plane.SetDescription(desc);
        m_Planes.Add(&plane, szName);
        // In the list as well as in the collection: the collection is what the speaker is drawn
        // from, the list is where an object of another side is looked for.
        m_vObjects.push_back(&plane);
        return plane;
    }

    CObjectColection<CBasePlane> m_Planes{16};
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
    std::vector<CInteractiveObject*> m_vObjects;
};

// The planes' index the next frame's chatter draw picks, and a seed for it.
unsigned int SeedDrawing(int iPlane, int iPlanes)
{
    // Tries seeds until the first draw leaves the wanted remainder: for plane 1 of 3, a draw such
    // as 7 fits, since 7 % 3 = 1. The plane must lie between 0 and iPlanes - 1, or the loop does
    // not end.
    for (unsigned int uSeed = 1;; ++uSeed)
    {
        MsvcSrand(uSeed);
        if (MsvcRand() % iPlanes == iPlane)
            return uSeed;
    }
}
} // namespace

// A frame's chatter: the plane drawn, alive and enabled, with an object of another side alive
// in the mission, says a line keyed by its name on the idle chatter channel; the hit channel
// then rests and the same kind is not said twice in a row.
TEST_F(CVoiceSelectionTest, BattleChatterIsSaidByAPlaneDrawnAtRandomWhenAnEnemyIsAlive)
{
    CChatterObjects objects;
    objects.AddPlane("Alpha", ECS_ALLIED);
    objects.AddPlane("Bravo", ECS_ALLIED);
    CBasePlane& enemy = objects.AddPlane("Enemy", ECS_ENEMY);
    Manager().SetObjectAccess(&objects);
    Manager().AddRandomVoice(16, "VO_REMARK_01", "Alpha");
    Manager().AddRandomVoice(16, "VO_REMARK_02", "Bravo");
    CVoiceSound& chatter = *Manager().GetChatterVoice();
    CVoiceSound& hit = *Manager().GetHitVoice();
    // The planes stand in the order they were added, Alpha 0, Bravo 1 and Enemy 2, so this seed
    // lets Bravo speak. Enemy counts among the three that may be drawn.
    MsvcSrand(SeedDrawing(1, 3));
    // Exactly one frame, so the one seeded draw is the draw that picks the speaker.
    Frame([&](float fDt) { Manager().Update(fDt); });
    ASSERT_TRUE(chatter.IsBusy());
    EXPECT_EQ(chatter.GetPath(), "Sound\\VO_REMARK_02.wav") << "Bravo's line";
    EXPECT_EQ(Manager().GetLastRandomKind(), 16);
    EXPECT_EQ(hit.GetState(), CVoiceSound::STATE_RESTING) << "the other remark channel rests";
    // While the chatter channel is busy a frame draws no plane: the game's generator is left as
    // it was.
    MsvcSrand(99);
    // The first number after seed 99 is noted and the seed is set again. If the frame drew
    // anything, the next number would differ from this one.
    const int iUntouched = MsvcRand();
    MsvcSrand(99);
    Frame([&](float fDt) { Manager().Update(fDt); });
    ASSERT_TRUE(chatter.IsBusy());
    EXPECT_EQ(MsvcRand(), iUntouched);
    // Said, then rested: idle again, but chatter twice in a row is not said.
    Frames(2.0f + CMissionSoundManager_XPW::CHATTER_REST_TIME);
    ASSERT_TRUE(chatter.IsIdle());
    // The channel was idle again by the end of this stretch and still just one line has started,
    // so the no-repeat rule holds the chatter back and not the rest.
    EXPECT_EQ(chatter.GetStartedCount(), 1);
    // Another remark between, and the chatter's rest after it: the next draw speaks again.
    ASSERT_TRUE(hit.IsIdle());
    SFlyer shooter("Shooter", ECS_ALLIED, 0);
    Manager().AddRandomVoice(2, "VO_REMARK_03", nullptr);
    // An AI hit on an enemy is kind 2. It replaces 16 as the last kind, which makes chatter
    // possible again, but it also sends the chatter channel back to rest.
    Manager().OnPlaneHit(shooter.HitOn(enemy));
    ASSERT_EQ(Manager().GetLastRandomKind(), 2);
    EXPECT_EQ(chatter.GetState(), CVoiceSound::STATE_RESTING);
    // Seeded while the chatter rests, so that the number is left for the first draw after the
    // rest; remainder 0 picks Alpha.
    MsvcSrand(SeedDrawing(0, 3));
    Frames(2.0f + CMissionSoundManager_XPW::CHATTER_REST_TIME);
    EXPECT_EQ(chatter.GetStartedCount(), 2);
    EXPECT_EQ(chatter.GetPath(), "Sound\\VO_REMARK_01.wav") << "Alpha's line";
    EXPECT_EQ(Manager().GetLastRandomKind(), 16);
    EXPECT_NE(Manager().DescribeMissionSound().find("remarks 1, chatter 2)"), std::string::npos)
        << Manager().DescribeMissionSound();
    // The manager belongs to the fixture and outlives this local object, so its pointer has to be
    // cleared before the test returns.
    Manager().SetObjectAccess(nullptr);
}

// Each condition that keeps the chatter back, one at a time, from a mission where it would
// otherwise be said.
TEST_F(CVoiceSelectionTest, BattleChatterWaitsForAnIdleRadioALivePlaneAnEnemyAliveAndLines)
{
    enum ECase
    {
        SAID,
        PLANE_DEAD,
        PLANE_DISABLED,
        ENEMY_DEAD,
        NO_OBJECT_ACCESS,
        NO_PLANES,
        STORY_SPEAKS,
        STORY_CHANNEL_BUSY,
        HIT_CHANNEL_BUSY,
        CHATTER_LAST,
        NO_LINES,
        MUTED,
    };
    const struct
    {
        ECase m_eCase;
        const char* m_szWhat;
    } cases[] = {
        {SAID, "said"},
        {PLANE_DEAD, "the plane drawn is dead"},
        {PLANE_DISABLED, "the plane drawn is disabled"},
        {ENEMY_DEAD, "no object of another side alive"},
        {NO_OBJECT_ACCESS, "no object access"},
        {NO_PLANES, "no planes"},
        {STORY_SPEAKS, "a story line speaks"},
        {STORY_CHANNEL_BUSY, "the story channel busy, the chatter not resting"},
        {HIT_CHANNEL_BUSY, "the hit channel busy, the chatter not resting"},
        {CHATTER_LAST, "the last remark was chatter"},
        {NO_LINES, "no lines of the kind"},
        {MUTED, "the remarks are muted"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szWhat);
        m_spManager = std::make_unique<CMissionSoundManager_XPW>();
        CChatterObjects objects;
        // Null only in the NO_PLANES case; the two cases that change the plane's description run
        // with a plane present. With a single plane each draw modulo 1 is 0, so Alpha is picked
        // without a seed.
        CBasePlane* pAlpha = c.m_eCase == NO_PLANES ? nullptr : &objects.AddPlane("Alpha", ECS_ALLIED);
        // The enemy is an object of the list, not a plane of the collection.
        GameObjectsTest::CPartsObject enemy(EOT_SHIP);
        enemy.GetDesc().m_eConflictSide = ECS_ENEMY;
        // Placed in the object list only, so the search for an enemy has to walk that list and not
        // just the planes.
        objects.m_vObjects.push_back(&enemy);
        Manager().SetObjectAccess(c.m_eCase == NO_OBJECT_ACCESS ? nullptr : &objects);
        if (c.m_eCase != NO_LINES)
            Manager().AddRandomVoice(16, "VO_REMARK_01", "Alpha");
        if (c.m_eCase == PLANE_DEAD)
            pAlpha->GetDesc().m_bDestroyed = true;
        if (c.m_eCase == PLANE_DISABLED)
            pAlpha->GetDesc().m_bEnabled = false;
        if (c.m_eCase == ENEMY_DEAD)
            enemy.GetDesc().m_bDestroyed = true;
        if (c.m_eCase == STORY_SPEAKS)
        {
            // Through SetVoice, as a script would do it; this way the story line also affects the
            // remark channels.
            ASSERT_TRUE(Manager().SetVoice("VO_TEST_03", false));
        }
        if (c.m_eCase == MUTED)
            Manager().MuteRandomVoices(true);
        if (c.m_eCase == STORY_CHANNEL_BUSY)
        {
            // Played on the channel directly, which does not send the chatter to rest as SetVoice
            // does. So the busy story channel alone has to keep the chatter back.
            ASSERT_TRUE(Manager().GetStoryVoice()->Play("Sound\\VO_TEST_03.wav"));
        }
        if (c.m_eCase == HIT_CHANNEL_BUSY)
        {
            // Direct again, for the same reason: a remark made by a hit would rest the chatter
            // channel and hide the condition being checked.
            ASSERT_TRUE(Manager().GetHitVoice()->Play("Sound\\VO_TEST_03.wav"));
        }
        if (c.m_eCase == CHATTER_LAST)
        {
            // Lets the chatter speak once and waits until its channel is idle, so that the last
            // kind, 16, is the one thing left in its way.
            Frame([&](float fDt) { Manager().Update(fDt); });
            ASSERT_EQ(Manager().GetLastRandomKind(), 16);
            Frames(2.0f + CMissionSoundManager_XPW::CHATTER_REST_TIME);
            ASSERT_TRUE(Manager().GetChatterVoice()->IsIdle());
        }
        // Taken as a baseline because the CHATTER_LAST case has already said one line; the check
        // below looks at the difference.
        const int32_t iSaid = Manager().GetChatterVoice()->GetStartedCount();
        Frames(1.0f);
        EXPECT_EQ(Manager().GetChatterVoice()->GetStartedCount() - iSaid, c.m_eCase == SAID ? 1 : 0);
        Manager().SetObjectAccess(nullptr);
        // Destroyed here, while this round's objects still exist. Otherwise the next round would
        // construct its new manager before the assignment destroys the old one, and both would be
        // alive together.
        m_spManager.reset();
    }
}

TEST(CVoiceSoundPathResolverTest, KindsOutsideTheTableAndTheNoRepeatDraw)
{
    CReportCapture reports;
    CVoiceSoundPathResolver lines;
    // The accepted kinds run from 0 to 19, so -1 and 20 are the first values outside on either
    // side.
    for (int32_t iKind : {-1, 20, 21})
    {
        lines.AddRandomVoice(iKind, "VO_REMARK_01", nullptr);
        EXPECT_EQ(lines.HasLines(iKind), 0);
        EXPECT_EQ(lines.GetRandomLine(iKind, nullptr), "");
    }
    // Nine calls were made and three reports came, one for each bad kind: the two queries do not
    // each add a report of their own.
    EXPECT_EQ(reports.Count(), 3u);
    // Two lines in a plain list: the first may come twice in a row, the second never.
    lines.AddRandomVoice(0, "VO_A_01", nullptr);
    lines.AddRandomVoice(0, "VO_B_01", nullptr);
    int iSecondTwice = 0;
    int iFirstTwice = 0;
    std::string sLast;
    // A fixed seed makes the 200 draws the same in each run, so the check for at least one repeat
    // of the first line cannot fail by chance.
    MsvcSrand(7);
    for (int i = 0; i < 200; ++i)
    {
        const std::string sLine = lines.GetRandomLine(0, nullptr);
        // sLast starts out empty and no line is empty, so the first draw is not taken for a
        // repeat.
        iSecondTwice += sLine == sLast && sLine == "Sound\\VO_B_01.wav" ? 1 : 0;
        iFirstTwice += sLine == sLast && sLine == "Sound\\VO_A_01.wav" ? 1 : 0;
        sLast = sLine;
    }
    EXPECT_EQ(iSecondTwice, 0);
    EXPECT_GT(iFirstTwice, 0);
    // Three lines: never the same twice in a row.
    lines.AddRandomVoice(1, "VO_A_01", nullptr);
    lines.AddRandomVoice(1, "VO_B_01", nullptr);
    lines.AddRandomVoice(1, "VO_C_01", nullptr);
    // Cleared so that the first line drawn for kind 1 is not compared with the last one drawn for
    // kind 0.
    sLast.clear();
    for (int i = 0; i < 200; ++i)
    {
        const std::string sLine = lines.GetRandomLine(1, nullptr);
        EXPECT_NE(sLine, sLast);
        sLast = sLine;
    }
}

TEST(CVoiceSoundPathResolverTest, WingmanOrderAndReplyTables)
{
    EXPECT_EQ(CVoiceSoundPathResolver::GetWingmanOrderLine(0, 0), "Sound\\VO_BRITAINLEAD_01.wav");
    // The number in the file name is not the order plus one: order 0 gives 01, order 1 gives 04,
    // and order 2 gives 03.
    EXPECT_EQ(CVoiceSoundPathResolver::GetWingmanOrderLine(0, 1), "Sound\\VO_BRITAINLEAD_04.wav");
    EXPECT_EQ(CVoiceSoundPathResolver::GetWingmanOrderLine(3, 3), "Sound\\VO_PACIFICLEAD_05.wav");
    // Theatres and orders both run from 0 to 3. One step outside on either side gives an empty
    // path, not a neighbouring entry.
    for (auto order : {std::make_pair(-1, 0), std::make_pair(4, 0), std::make_pair(0, -1), std::make_pair(0, 4)})
        EXPECT_EQ(CVoiceSoundPathResolver::GetWingmanOrderLine(order.first, order.second), "");
    struct SCase
    {
        int32_t m_iScene;
        unsigned int m_uSeed;
    };
    // These scenes have no answer. The draw is made all the same, so whether a scene has one does
    // not shift the numbers that the rest of the game gets from the shared generator.
    for (int32_t iScene : {0, 2, 8, 11, 30, 45})
    {
        MsvcSrand(1);
        EXPECT_EQ(CVoiceSoundPathResolver::GetWingmanReplyLine(iScene), "") << iScene;
        // One draw in every case: the next draw is the second of the seed. One draw per
        // statement, so the order does not depend on the compiler.
        const int iNext = MsvcRand();
        MsvcSrand(1);
        MsvcRand();
        EXPECT_EQ(iNext, MsvcRand()) << "one draw in every case, scene " << iScene;
    }
    // Scene 18 has a fixed speaker: no seed is set for it, so the result must not depend on the
    // draw.
    EXPECT_EQ(CVoiceSoundPathResolver::GetWingmanReplyLine(18), "Sound\\VO_GOLDTHREE_06.wav");
    for (unsigned int uSeed = 1; uSeed < 40; ++uSeed)
    {
        MsvcSrand(uSeed);
        const int iDraw = MsvcRand();
        MsvcSrand(uSeed);
        const std::string sReply = CVoiceSoundPathResolver::GetWingmanReplyLine(17);
        // A single draw decides twice. A draw of 10 is not divisible by 3 and gives GOLDTWO; 9 is
        // divisible and odd and gives GOLDTHREE; 12 is divisible and even and gives GOLDFOUR. So
        // GOLDTWO answers about two times in three.
        const char* szExpected = iDraw % 3 != 0 ? "Sound\\VO_GOLDTWO_06.wav"
                                 : (iDraw & 1) ? "Sound\\VO_GOLDTHREE_06.wav"
                                               : "Sound\\VO_GOLDFOUR_06.wav";
        EXPECT_EQ(sReply, szExpected) << uSeed;
    }
}

TEST_F(CVoiceSelectionTest, ScriptSoundsTakeTheLowestFreeIdAndBadIdsAreIgnored)
{
    CReportCapture reports;
    EXPECT_EQ(Manager().CreateSound("other/sineSweepIn", 0.5f), 0);
    EXPECT_EQ(Manager().CreateSound("other/sineSweepOut", 0.5f), 1);
    EXPECT_EQ(Manager().CreateSound("other/no such event", 0.5f), -1) << "no id for an event that cannot be had";
    // Frees id 0 while 1 stays held, so the next sound created must fill the gap instead of taking
    // 2. A script that keeps a released id may therefore find another sound behind it.
    Manager().ReleaseSound(0);
    // 2D and 3D sounds take their ids from the same slots.
    EXPECT_EQ(Manager().CreateSound3D("other/sineSweepIn", OrvexVector3f(), 1.0f), 0);
    // Just below the range, and two values too large for it; neither starting nor releasing them
    // may touch a held sound.
    for (int32_t iBad : {-1, 128, 100000})
    {
        Manager().StartSound(iBad);
        Manager().ReleaseSound(iBad);
    }
    Manager().StartSound(0);
    Tick();
    EXPECT_TRUE(Sounding("other/sineSweepIn"));
    // Fills whatever slots are left. The fatal check ends the loop if a sound cannot be created,
    // since the count would then no longer grow.
    while (Manager().GetHeldLuaSounds() < CMissionSoundManager_XPW::LUA_SOUNDS)
        ASSERT_GE(Manager().CreateSound("other/sineSweepOut", 1.0f), 0);
    const size_t uReports = reports.Count();
    EXPECT_EQ(Manager().CreateSound("other/sineSweepOut", 1.0f), -1);
    // Exactly one report for the refused sound, counted from just before the call, because the
    // unknown event above may have reported as well.
    EXPECT_EQ(reports.Count(), uReports + 1) << "no free id left";
    EXPECT_EQ(Manager().GetHeldLuaSounds(), CMissionSoundManager_XPW::LUA_SOUNDS);
    Manager().ReleaseMissionSounds();
    EXPECT_EQ(Manager().GetHeldLuaSounds(), 0);
}

TEST_F(CVoiceSelectionTest, MusicFromTheTerrainAndTheCockpitSounds)
{
    // Starts the calm music named by the terrain info. The names there carry no folder; "music/"
    // is put in front for the event.
    Manager().InitMissionSounds();
    Tick();
    EXPECT_TRUE(Sounding("music/calm_britain"));
    Manager().PlayBattleMusic(1.0f);
    // Runs past the cross-fade of 1.0, so the old music has ended by the time it is checked.
    Frames(1.5f);
    EXPECT_TRUE(Sounding("music/battle_britain"));
    EXPECT_FALSE(Sounding("music/calm_britain")) << "cross-faded";
    EXPECT_EQ(Manager().GetMusicName(), "battle_britain");
    Manager().PlayEpicMusic(0.5f);
    // The name changes as soon as the new music is asked for, without waiting for the fade.
    EXPECT_EQ(Manager().GetMusicName(), "epic_britain");

    struct SCase
    {
        int32_t m_iStatus;
        const char* m_szEvent;
    };
    // Drops the records of the music, so the total at the end counts the cockpit sounds alone.
    FmodTestAccess::ClearRecords();
    for (int32_t iStatus : {0, 1, 2, -1})
        Manager().PlayObjectiveSound(iStatus);
    IWeapon::SWeaponAmmoChangeDesc change;
    // A change of 2 plays one sound and not two: what counts is the direction of the change, not
    // its size.
    for (int iDelta : {-1, 0, 2})
    {
        change.m_iDelta = iDelta;
        Manager().PlaySecondaryWeaponSound(&change);
    }
    // A null description is accepted and plays nothing.
    Manager().PlaySecondaryWeaponSound(nullptr);
    Tick();
    EXPECT_EQ(Started("cockpit sounds/new objective"), 1);
    EXPECT_EQ(Started("cockpit sounds/objective complete"), 1);
    EXPECT_EQ(Started("other/playerSecondaryWeaponRelease"), 1);
    EXPECT_EQ(Started("other/playerSecondaryWeaponReload"), 1);
    // Counts every started event and not just the four named ones, so an extra sound for any of
    // the other calls would show.
    int iStarted = 0;
    for (const SFmodRecord& record : FmodTestAccess::GetRecords())
        iStarted += record.m_eKind == SFmodRecord::KIND_STARTED ? 1 : 0;
    EXPECT_EQ(iStarted, 4) << "status 2 and a change of 0 play nothing";
}

TEST_F(CVoiceSelectionTest, TheManagerIsOnTheScriptsSoundListUntilItsSoundsAreReleased)
{
    // A reference to the live list, so the checks below see entries come and go. The one entry was
    // made by the manager that the fixture constructed.
    const CVectorSimple<ISoundLuaListener*>& vListeners = CVNLuaInterface::GetInstance()->GetSoundListeners();
    ASSERT_EQ(vListeners.GetCount(), 1);
    // The cast is needed because the manager has several base classes, and the address of one base
    // may differ from that of the whole object.
    EXPECT_EQ(vListeners[0], static_cast<ISoundLuaListener*>(&Manager()));
    Manager().ReleaseMissionSounds();
    EXPECT_EQ(vListeners.GetCount(), 0);
    // After the release the channels no longer exist and the getter gives null, so callers must
    // not keep a channel beyond it.
    EXPECT_EQ(Manager().GetStoryVoice(), nullptr);
    EXPECT_FALSE(Manager().SetVoice("VO_TEST_01", false));
    // Hits, updates and a second release may still arrive after the first one, and each has to
    // pass without a channel to work on.
    Manager().OnPlaneHit({nullptr, nullptr});
    Manager().Update(0.1f);
    Manager().ReleaseMissionSounds();
}

TEST(CVoiceSoundPathResolverTest, KeyedAndPlainListsAddRemoveAndTheNextLineAfterARepeat)
{
    CVoiceSoundPathResolver lines;
    lines.AddRandomVoice(0, "VO_A_01", "Friend");
    EXPECT_EQ(lines.GetRandomLine(0, "Friend"), "Sound\\VO_A_01.wav") << "kind 0 has keyed lists";
    EXPECT_EQ(lines.GetRandomLine(0, nullptr), "") << "and an empty plain list";
    // The key is dropped for this kind and the line lands in the plain list, where a query without
    // a key finds it.
    lines.AddRandomVoice(3, "VO_B_01", "Ignored");
    EXPECT_EQ(lines.GetRandomLine(3, nullptr), "Sound\\VO_B_01.wav") << "kind 3 keeps keyed lines plain";
    // Removing a line leaves the others, from the plain list and the keyed lists alike.
    lines.AddRandomVoice(1, "VO_A_01", nullptr);
    lines.AddRandomVoice(1, "VO_B_01", nullptr);
    lines.AddRandomVoice(1, "VO_A_01", "Key");
    lines.AddRandomVoice(1, "VO_C_01", "Key");
    // One call takes the path out of the plain list and out of every keyed list of the kind; B
    // stays in the one and C in the other.
    lines.RemoveRandomVoice(1, "Sound\\VO_A_01.wav");
    EXPECT_EQ(lines.GetRandomLine(1, nullptr), "Sound\\VO_B_01.wav");
    EXPECT_EQ(lines.GetRandomLine(1, "Key"), "Sound\\VO_C_01.wav");
    // One key plus one plain line: what is counted for the keyed part is keys, not their lines.
    EXPECT_EQ(lines.HasLines(1), 2);
    // Kinds 1 and 2 keep keyed lists of their own: a key only kind 2 knows sends kind 1 to its
    // plain list.
    lines.AddRandomVoice(2, "VO_D_01", "Other");
    // "Other" exists for kind 2 only. An unknown key falls back to the plain list, unlike a known
    // key whose list has been emptied.
    EXPECT_EQ(lines.GetRandomLine(1, "Other"), "Sound\\VO_B_01.wav");
    // Kind 0, the first, takes removals too.
    lines.RemoveRandomVoice(0, "Sound\\VO_A_01.wav");
    EXPECT_EQ(lines.GetRandomLine(0, "Friend"), "");
    // Three lines: a draw of the index drawn last time takes the next one.
    lines.AddRandomVoice(4, "VO_A_01", nullptr);
    lines.AddRandomVoice(4, "VO_B_01", nullptr);
    lines.AddRandomVoice(4, "VO_C_01", nullptr);
    unsigned int uSeed = 1;
    // Looks for a seed whose first two draws both leave 0 when divided by 3, which makes the
    // second draw an immediate repeat.
    for (;; ++uSeed)
    {
        MsvcSrand(uSeed);
        const int iFirst = MsvcRand() % 3;
        if (iFirst == 0 && MsvcRand() % 3 == 0)
            break;
    }
    MsvcSrand(uSeed);
    EXPECT_EQ(lines.GetRandomLine(4, nullptr), "Sound\\VO_A_01.wav");
    // The draw gives index 0 again. Since that index was drawn last time, the line at index 1, B,
    // is taken without drawing another number.
    EXPECT_EQ(lines.GetRandomLine(4, nullptr), "Sound\\VO_B_01.wav");
}

TEST(CVoiceSoundPathResolverTest, TheReplySpeakersOfEachRangeOfScenes)
{
    struct SCase
    {
        int32_t m_iScene;
        const char* m_szOdd;
        const char* m_szEven;
    };
    // Within a range an odd draw gives the TWO speaker and an even draw the THREE speaker. The
    // scenes tested near the edges show where the speakers change: 14 is still BLUE and 15 is
    // GOLD, 21 is still GOLD and 22 is GREY. Scenes 17 and 18 follow rules of their own and are
    // checked in the test of the tables.
    const SCase cases[] = {
        {3, "REDTWO", "REDTHREE"},     {7, "REDTWO", "REDTHREE"},     {9, "BLUETWO", "BLUETHREE"},
        {14, "BLUETWO", "BLUETHREE"},  {15, "GOLDTWO", "GOLDTHREE"},  {16, "GOLDTWO", "GOLDTHREE"},
        {19, "GOLDTWO", "GOLDTHREE"},  {21, "GOLDTWO", "GOLDTHREE"},  {22, "GREYTWO", "GREYTHREE"},
        {29, "GREYTWO", "GREYTHREE"},
    };
    for (const SCase& c : cases)
        for (unsigned int uSeed : {1u, 2u, 3u, 4u})
        {
            // Reads the parity of the seed's first draw and then seeds again, so the method sees
            // the same number.
            MsvcSrand(uSeed);
            const bool bOdd = (MsvcRand() & 1) != 0;
            MsvcSrand(uSeed);
            EXPECT_EQ(CVoiceSoundPathResolver::GetWingmanReplyLine(c.m_iScene),
                      std::string("Sound\\VO_") + (bOdd ? c.m_szOdd : c.m_szEven) + "_06.wav")
                << c.m_iScene;
        }
}

TEST_F(CVoiceSelectionTest, AKillByAnEnemyIsKeyedByTheShooterAndAnUrgentRemarkLetsTheChatterEnd)
{
    SFlyer friendPlane("Friend", 0, 0);
    SFlyer enemy("Ace", 1, 0);
    // Filed under the shooter's name. The downed plane is called Friend, so a lookup by the
    // target's name would not find this line.
    Manager().AddRandomVoice(9, "VO_REMARK_02", "Ace");
    Manager().AddRandomVoice(13, "VO_REMARK_03", nullptr);
    friendPlane.m_Object.GetDesc().m_bDestroyed = true;
    // A friend downed by an enemy gives 9 on an odd draw and 13 on an even one; the loop finds a
    // seed whose first draw is odd.
    unsigned int uSeed = 1;
    for (;; ++uSeed)
    {
        MsvcSrand(uSeed);
        if (MsvcRand() & 1)
            break;
    }
    MsvcSrand(uSeed);
    Manager().OnPlaneHit(enemy.HitOn(friendPlane.m_Object));
    EXPECT_EQ(Manager().GetLastRandomKind(), 9);
    EXPECT_EQ(Manager().GetHitVoice()->GetPath(), "Sound\\VO_REMARK_02.wav");

    // An urgent kind stops the chatter gently; a chatter line still in its opening click is
    // not said and the channel rests.
    Manager().GetHitVoice()->Stop(true);
    CVoiceSound& chatter = *Manager().GetChatterVoice();
    // The remark above sent the chatter channel to rest, so it is stopped at once before a line is
    // played on it by hand.
    chatter.Stop(true);
    ASSERT_TRUE(chatter.Play("Sound\\VO_REMARK_04.wav"));
    SFlyer player("Player", 0, 1);
    SFlyer wingman("Wingman", 0, 0);
    Manager().AddRandomVoice(1, "VO_REMARK_01", nullptr);
    // A player hitting a friend is kind 1, which is urgent. The chatter gives way although it
    // holds a line, and the remark is on the hit channel when the call returns.
    Manager().OnPlaneHit(player.HitOn(wingman.m_Object));
    EXPECT_EQ(chatter.GetState(), CVoiceSound::STATE_RESTING) << "stopped in its click: it rests";
    EXPECT_EQ(Manager().GetHitVoice()->GetPath(), "Sound\\VO_REMARK_01.wav") << "the radio is free for the remark";
    // Longer than the opening click, so a chatter line that had only been delayed would have
    // started by now.
    Frames(0.6f);
    EXPECT_EQ(chatter.GetStartedCount(), 0);
}
