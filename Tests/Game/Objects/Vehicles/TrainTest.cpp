// Train carriages: a head and the chain of carriages added to it (states, links, smoke, table
// by name), switching the chain on and off, the head updating its carriages once a frame and
// carrying their shots, the destruction of a head and of a carriage, and the trains of a
// terrain record.
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/Objects/Explosions/BigExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/TrainPathControl.h"
#include "Game/Objects/Vehicles/Trains/TerrainTrain.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"
#include "Tests/Game/Objects/Vehicles/TrainTestSupport.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/VehicleTurret.h"
#include "Tests/Game/Objects/Weapons/TurretTestSupport.h"

#include <string>
#include <vector>

using namespace TrainTest;

namespace
{
// The states a carriage's state event carries, in order.
struct STrainStateLog
{
    // Keeps just the current state of each event; the previous state is dropped, so a test that
    // needs it reads GetCarriageState() instead.
    void OnState(const STrainCarriegeState& state) { m_vStates.push_back(state.m_iCurrentState); }
    std::vector<int> m_vStates;
};

// Counts the shots an event carries.
struct STrainShotLog
{
    // Stores the pointer as given and never follows or frees it, so the same weapon fired twice
    // gives two entries.
    void OnShot(IWeapon* pWeapon) { m_vWeapons.push_back(pWeapon); }
    std::vector<IWeapon*> m_vWeapons;
};

// Collects the bad-input lines while it lives.
class CTrainBadInputs
{
public:
    // Installing the sink in the constructor and putting the old one back in the destructor ties
    // it to a scope. Two of these alive at once must end in the reverse order of their making,
    // which nested scopes ensure.
    CTrainBadInputs()
    {
        // The lambda holds this object's address, so the collector has to stay where it was made
        // for as long as the sink is installed.
        m_Previous = OrvexSetBadInputSink([this](const char* szFile, const char* szMessage) {
            // File and message are joined into one line, so a test can search either of them with
            // a single find().
            m_vLines.push_back(std::string(szFile) + ": " + szMessage);
        });
    }
    ~CTrainBadInputs() { OrvexSetBadInputSink(m_Previous); }
    std::vector<std::string> m_vLines;

private:
    OrvexBadInputSink m_Previous;
};

// The chimney smokes hung under a head.
int TrainTestSmokes(const CTrainCarriege& head)
{
    int iCount = 0;
    for (int i = 0; i < head.GetChildrenCount(); ++i)
    {
        // Children of another kind give null here, and the test below counts them as 0: && binds
        // tighter than ?:, so GetType() is not reached for them.
        const auto* pEmitter = dynamic_cast<const CParticleEmitterCached*>(head.GetChild(i));
        iCount += pEmitter && pEmitter->GetType() == OrvexString(CTrainCarriege::SMOKE_TYPE) ? 1 : 0;
    }
    return iCount;
}

using CTrainCarriegeTest = CTrainTest;
} // namespace

// Builds the head by hand instead of with MakeHead(), which sets the description before a listener
// could be attached and so would hide the BUILT event.
TEST_F(CTrainCarriegeTest, AHeadIsBuiltFromItsCarriageRecordAndStandsWithoutSmoke)
{
    STrainStateLog log;
    auto pHead = std::make_unique<CTrainCarriege>(TRAIN_TEST_ENGINE);
    EXPECT_EQ(pHead->GetCarriageState().m_iCurrentState, STrainCarriegeState::NOT_STARTED);
    // Must come before SetDescription(), the call that moves the head from NOT_STARTED to BUILT.
    pHead->GetStateEvent().Add(&log, &STrainStateLog::OnState);
    // The scale is given before the description, the same order MakeHead() keeps. The fixture sets
    // it to 1, which is why the box sizes below can be compared with the mesh's own.
    pHead->SetVehicleScale(CTrainCarriege::GetTrainScale());
    pHead->SetDescription(Desc(300.0f));
    // Comparing the whole vector checks the count as well: one event, not a second one for the
    // same build.
    EXPECT_EQ(log.m_vStates, std::vector<int>{STrainCarriegeState::BUILT});
    EXPECT_EQ(pHead->GetTrainControlManager()->GetCurrentState(), STrainCarriegeState::BUILT);
    EXPECT_EQ(pHead->GetControlManager(), pHead->GetTrainControlManager());
    EXPECT_EQ(pHead->GetSmokeEmitter(), nullptr) << "no carriage, no smoke";
    EXPECT_EQ(pHead->GetDesc().m_eObjectType, EOT_TRAIN);
    EXPECT_EQ(pHead->GetLodDistance(), 800.0f) << "the record's distance, no global limit, quality 1";
    ASSERT_EQ(pHead->GetPhysicalState().GetCount(), 1);
    EXPECT_EQ(pHead->GetPhysicalState()[0].m_vBoxMin.x, -6.0f) << "the locomotive's 12-unit mesh box, unscaled";
    EXPECT_EQ(pHead->GetPhysicalState()[0].m_vBoxMax.z, 4.0f);
    ASSERT_NE(pHead->GetBody(), nullptr);
    EXPECT_EQ(pHead->GetBody()->GetGroup(), CTrainCarriege::BODY_GROUP);
    EXPECT_EQ(pHead->GetBody()->GetMask(), CTrainCarriege::BODY_MASK);
    EXPECT_EQ(pHead->GetCollisional()->GetObjectsCount(), 1) << "enabled: the body is in the set";
    EXPECT_NE(dynamic_cast<CBigExplosionModel*>(pHead->GetExplosionModel()), nullptr);
    EXPECT_EQ(pHead->GetCarriageLength(), 10.0f);
    EXPECT_EQ(pHead->GetTrainLength(), 10.0f) << "a train of one carriage is as long as it";
    pHead->GetStateEvent().Remove(&log, &STrainStateLog::OnState);
}

// Adds three carriages of two types, then walks the chain in both directions: the link in front,
// the link behind, and the state each carriage was left in.
TEST_F(CTrainCarriegeTest, ThreeCarriagesChainBehindTheHeadWhichStartsRunningOnce)
{
    auto pHead = MakeHead();
    // A position away from the origin lets the comparison in the loop tell a carriage that took
    // over the head's position from one left at its default.
    pHead->SetPosition(OrvexVector3f(100.0f, 50.0f, 2.0f));
    STrainStateLog headLog;
    // Attached after MakeHead(), so BUILT is already past and the log holds only what adding
    // carriages causes.
    pHead->GetStateEvent().Add(&headLog, &STrainStateLog::OnState);
    CTrainCarriege* apCarriages[3] = {};
    const int aiTypes[3] = {TRAIN_TEST_CARRIAGE, TRAIN_TEST_FLAK, TRAIN_TEST_CARRIAGE};
    for (int i = 0; i < 3; ++i)
        apCarriages[i] = pHead->AddCarriage(aiTypes[i], ("Wagon_" + std::to_string(i)).c_str(), 120.0f);
    EXPECT_EQ(headLog.m_vStates, std::vector<int>{STrainCarriegeState::HEAD_RUNNING}) << "once, on the first carriage";
    EXPECT_EQ(pHead->GetCarriageInFront(), nullptr);
    EXPECT_EQ(pHead->GetNextCarriage(), apCarriages[0]);
    // Expected links to the front: carriage 0 hangs on the head, 1 on carriage 0, 2 on carriage 1.
    // The link behind is the mirror image, with null after the last.
    const CTrainCarriege* apExpectedFront[3] = {pHead.get(), apCarriages[0], apCarriages[1]};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        CTrainCarriege* pCarriage = apCarriages[i];
        ASSERT_NE(pCarriage, nullptr);
        EXPECT_EQ(pCarriage->GetCarriageInFront(), apExpectedFront[i]);
        EXPECT_EQ(pCarriage->GetNextCarriage(), i < 2 ? apCarriages[i + 1] : nullptr);
        // 5 -> 0 when built, 0 -> 2 when coupled.
        EXPECT_EQ(pCarriage->GetCarriageState().m_iCurrentState, STrainCarriegeState::FOLLOWING_CARRIAGE);
        EXPECT_EQ(pCarriage->GetCarriageState().m_iPreviousState, STrainCarriegeState::BUILT);
        EXPECT_EQ(pCarriage->GetTrainControlManager()->GetCurrentState(), STrainCarriegeState::FOLLOWING_CARRIAGE);
        EXPECT_FALSE(pCarriage->IsEnabled()) << "new carriages start disabled";
        EXPECT_EQ(pCarriage->GetDesc().m_eObjectType, EOT_TRAIN);
        // The 120 passed to AddCarriage() wins over the maxima in the carriage records, which are
        // 200 and 250 in the fixture.
        EXPECT_EQ(pCarriage->GetDesc().m_fMaxHitPoints, 120.0f);
        EXPECT_EQ(pCarriage->GetDesc().m_eConflictSide, ECS_ENEMY);
        EXPECT_EQ(pCarriage->GetCarriageType(), aiTypes[i]);
        // The mesh of its carriage type (the description names the first record for all).
        ASSERT_EQ(pCarriage->GetPhysicalState().GetCount(), 1);
        EXPECT_EQ(pCarriage->GetPhysicalState()[0].m_vBoxMax.z, aiTypes[i] == TRAIN_TEST_FLAK ? 2.0f : 3.5f);
        // Adding a carriage does not space it out along the train; all three stand exactly at the
        // head until something moves them.
        EXPECT_TRUE(TrainTestSamePoint(pCarriage->GetPosition(), pHead->GetPosition()));
        EXPECT_EQ(pCarriage->GetSmokeEmitter(), nullptr);
        ASSERT_NE(pCarriage->GetName(), nullptr);
        EXPECT_EQ(*pCarriage->GetName(), OrvexString(("Wagon_" + std::to_string(i)).c_str()));
    }
    // The head's own 10 plus 14 for each of three carriages gives 52; the flak carriage is also 14
    // long, so the mixed types do not change the sum.
    EXPECT_EQ(pHead->GetTrainLength(), 10.0f + 14.0f * 3.0f);
    CParticleEmitterCached* pSmoke = pHead->GetSmokeEmitter();
    ASSERT_NE(pSmoke, nullptr);
    EXPECT_EQ(pSmoke->GetType(), OrvexString(CTrainCarriege::SMOKE_TYPE));
    EXPECT_EQ(pSmoke->GetParent(), pHead.get());
    // The head stands at (100, 50, 2), so this small value is an offset from the head, not a place
    // in the world.
    EXPECT_TRUE(TrainTestSamePoint(pSmoke->GetPosition(), OrvexVector3f(4.642f, 0.0f, 2.787f)));
    EXPECT_FALSE(pSmoke->IsPaused());
    // The log was declared after the head and is destroyed before it, so the listener has to come
    // off while both still exist.
    pHead->GetStateEvent().Remove(&headLog, &STrainStateLog::OnState);
}

// Forces collisions in the head's name table: it finds names that share a bucket, adds them around
// an unrelated one, then repeats a name to see which carriage the lookup returns.
TEST_F(CTrainCarriegeTest, CarriagesAreFoundByNameAmongOthersOfTheSameBucket)
{
    // Names whose home bucket in a table of 503 is the same as "Wagon_0"'s.
    OrvexHashTable<int, CStringHashtableKey> buckets(CTrainCarriege::CARRIAGE_BUCKETS);
    // The probe table is made with the head's own bucket count, because a home bucket means
    // nothing in a table of another size.
    const int iHome = buckets.HomeOf(CStringHashtableKeyView("Wagon_0"));
    std::vector<std::string> vSame{"Wagon_0"};
    // With an even spread about one name in 503 lands in the wanted bucket, so some 200 are
    // expected among 100000. The limit only stops the search from running forever, and the
    // assertion after it catches a shortfall.
    for (int i = 1; vSame.size() < 3 && i < 100000; ++i)
    {
        const std::string sName = "Wagon_" + std::to_string(i);
        if (buckets.HomeOf(CStringHashtableKeyView(sName.c_str())) == iHome)
            vSame.push_back(sName);
    }
    ASSERT_EQ(vSame.size(), 3u);
    auto pHead = MakeHead();
    std::vector<CTrainCarriege*> vAdded;
    for (const std::string& sName : {vSame[0], std::string("Tender"), vSame[1], vSame[2]})
        vAdded.push_back(pHead->AddCarriage(TRAIN_TEST_CARRIAGE, sName.c_str(), 100.0f));
    // The repeated name is accepted and the carriage is kept, but the lookup goes on returning the
    // earlier one; this twin can be reached by its index alone.
    CTrainCarriege* pTwin = pHead->AddCarriage(TRAIN_TEST_FLAK, vSame[1].c_str(), 100.0f);
    EXPECT_EQ(pHead->FindCarriage(vSame[0].c_str()), vAdded[0]);
    EXPECT_EQ(pHead->FindCarriage("Tender"), vAdded[1]);
    EXPECT_EQ(pHead->FindCarriage(vSame[1].c_str()), vAdded[2]) << "the first added under a name";
    EXPECT_EQ(pHead->FindCarriage(vSame[2].c_str()), vAdded[3]);
    // A mere prefix of stored names, so the whole key has to match.
    EXPECT_EQ(pHead->FindCarriage("Wagon_"), nullptr);
    EXPECT_EQ(pHead->FindCarriage(nullptr), nullptr);
    ASSERT_EQ(pHead->GetCarriageCount(), 5);
    EXPECT_EQ(pHead->GetCarriage(4), pTwin) << "the array keeps every carriage in the order added";
    EXPECT_EQ(pHead->GetCarriage(2), vAdded[2]);
    // With five carriages the valid indices are 0 to 4; one past the end and a negative index both
    // give null.
    EXPECT_EQ(pHead->GetCarriage(5), nullptr);
    EXPECT_EQ(pHead->GetCarriage(-1), nullptr);
    EXPECT_EQ(vAdded[0]->FindCarriage(vSame[0].c_str()), nullptr) << "a carriage holds no carriages";
}

TEST_F(CTrainCarriegeTest, ACarriageTypeWithoutARecordAddsNothing)
{
    auto pHead = MakeHead();
    // Type 2 lies inside the range but the fixture left its record unloaded; -1 and the capacity
    // lie just outside the two ends.
    for (int iType : {2, -1, CGameData::TRAIN_CARRIAGES_CAPACITY})
    {
        // Emptied on each pass, so a report left by the type before cannot satisfy the check.
        m_Reports.Clear();
        EXPECT_EQ(pHead->AddCarriage(iType, "Ghost", 100.0f), nullptr) << iType;
        EXPECT_TRUE(m_Reports.Contains("has no record")) << iType;
    }
    EXPECT_EQ(pHead->GetCarriageCount(), 0);
    EXPECT_EQ(pHead->GetCarriageState().m_iCurrentState, STrainCarriegeState::BUILT) << "nothing added, not running";
    EXPECT_EQ(pHead->GetSmokeEmitter(), nullptr);
}

TEST_F(CTrainCarriegeTest, AHeadHoldsAtMostTheCarriagesItsTableHas)
{
    auto pHead = MakeHead();
    // Fills the table to its limit with W0 to W502; the assertion stops at the first refusal and
    // names its index.
    for (int i = 0; i < CTrainCarriege::CARRIAGE_BUCKETS; ++i)
        ASSERT_NE(pHead->AddCarriage(TRAIN_TEST_CARRIAGE, ("W" + std::to_string(i)).c_str(), 10.0f), nullptr) << i;
    CTrainCarriege* pLast = pHead->GetCarriage(CTrainCarriege::CARRIAGE_BUCKETS - 1);
    m_Reports.Clear();
    EXPECT_EQ(pHead->AddCarriage(TRAIN_TEST_CARRIAGE, "OneTooMany", 10.0f), nullptr);
    EXPECT_TRUE(m_Reports.Contains("at most 503"));
    // The refusal has to come before any linking, otherwise the last carriage would point to one
    // that the head does not hold.
    EXPECT_EQ(pLast->GetNextCarriage(), nullptr) << "nothing coupled behind the last";
    // A completely full table must still find its last entry.
    EXPECT_EQ(pHead->FindCarriage("W502"), pLast);
}

// Switches the chain from the head, then from its middle, then from the head again, checking each
// time both the enabled flag and whether the body is in the collision set.
TEST_F(CTrainCarriegeTest, SwitchingACarriageSwitchesItAndEveryOneBehindIt)
{
    auto pHead = MakeHead();
    CTrainCarriege* apCarriages[3];
    for (int i = 0; i < 3; ++i)
        apCarriages[i] = pHead->AddCarriage(TRAIN_TEST_CARRIAGE, ("W" + std::to_string(i)).c_str(), 100.0f);
    // Carriages start disabled while the head is already enabled, so switching it off first makes
    // the next call a real change for the head too.
    pHead->SetEnabled(false);
    pHead->SetEnabled(true);
    for (CTrainCarriege* pCarriage : apCarriages)
    {
        EXPECT_TRUE(pCarriage->IsEnabled());
        EXPECT_EQ(pCarriage->GetCollisional()->GetObjectsCount(), 1) << "its body in the set";
    }
    // From the middle carriage the switch runs backwards only: the head and carriage 0 stay on,
    // carriages 1 and 2 go off.
    apCarriages[1]->SetEnabled(false);
    EXPECT_TRUE(pHead->IsEnabled());
    EXPECT_TRUE(apCarriages[0]->IsEnabled());
    EXPECT_FALSE(apCarriages[1]->IsEnabled());
    EXPECT_FALSE(apCarriages[2]->IsEnabled());
    EXPECT_EQ(apCarriages[2]->GetCollisional()->GetObjectsCount(), 0);
    // A chain switched on again goes on to the carriages that already were.
    pHead->SetEnabled(true);
    EXPECT_TRUE(apCarriages[2]->IsEnabled());
    EXPECT_EQ(apCarriages[2]->GetCollisional()->GetObjectsCount(), 1);
    pHead->SetEnabled(false);
    for (CTrainCarriege* pCarriage : apCarriages)
        EXPECT_FALSE(pCarriage->IsEnabled());
    EXPECT_FALSE(pHead->IsEnabled());
}

// Uses the turret's placement count as a meter for updates: one more placement means the carriage
// was updated once.
TEST_F(CTrainCarriegeTest, TheHeadUpdatesEachCarriageOnceAFrameAndCarriesTheirShots)
{
    // Each carriage carries a flak gun, whose models are placed at each of its updates.
    TurretTest::CTurretRecords records;
    records.Set(GER_Flak38_Turret);
    // This edits the shared global record, so it must happen before AddCarriage() builds from it.
    // The fixture's destructor puts the saved record back.
    STrainCarriegeConfig& carriage = *CGlobalData::GetInstance()->m_gameData.GetTrainCarriegeConfig(TRAIN_TEST_CARRIAGE);
    carriage.m_aTurretSlots[0] = TurretTest::TurretEntry(GER_Flak38_Turret);
    carriage.m_iTurretSlotsCount = 1;
    auto pHead = MakeHead();
    CTrainCarriege* pFirst = pHead->AddCarriage(TRAIN_TEST_CARRIAGE, "W0", 100.0f);
    CTrainCarriege* pSecond = pHead->AddCarriage(TRAIN_TEST_CARRIAGE, "W1", 100.0f);
    pHead->SetEnabled(true);
    // Reads the first turret without checking that there is one, so it relies on the slot filled
    // above; the cast holds because that slot is a vehicle turret.
    auto placements = [](CTrainCarriege* pCarriage) {
        return static_cast<CVehicleTurret*>(pCarriage->GetTurrets()->GetTurrets()[0])->GetPlacementCount();
    };
    ASSERT_EQ(pFirst->GetTurrets()->GetTurretCount(), 1);
    // Building and enabling may already have placed the models, so the checks compare against
    // these counts and not against zero.
    const int iFirstBefore = placements(pFirst), iSecondBefore = placements(pSecond);
    pHead->Update(VehicleTest::VEHICLE_TEST_FRAME);
    EXPECT_EQ(placements(pFirst), iFirstBefore + 1);
    EXPECT_EQ(placements(pSecond), iSecondBefore + 1);
    // The mission's list of enabled train objects holds the carriages too: walking it updates
    // them no further.
    pFirst->Update(VehicleTest::VEHICLE_TEST_FRAME);
    pSecond->Update(VehicleTest::VEHICLE_TEST_FRAME);
    EXPECT_EQ(placements(pFirst), iFirstBefore + 1);
    EXPECT_EQ(placements(pSecond), iSecondBefore + 1);

    STrainShotLog shots;
    pHead->GetWeaponFiredEvent().Add(&shots, &STrainShotLog::OnShot);
    GameObjectsTest::CFakeWeapon weapon(pSecond);
    // The second carriage hangs behind the first, yet its shot must reach the head once. Two calls
    // and two entries show that none is lost or passed on twice.
    pSecond->OnWeaponFired(&weapon);
    pFirst->OnWeaponFired(&weapon);
    EXPECT_EQ(shots.m_vWeapons.size(), 2u) << "every carriage's shot is the head's";
    pHead->GetWeaponFiredEvent().Remove(&shots, &STrainShotLog::OnShot);
}

// Runs a train up to speed, destroys a following carriage, then the head, and compares path
// positions before and after each to show that nothing jumps and what goes on moving.
TEST_F(CTrainCarriegeTest, ADestroyedRunningHeadBrakesAndADestroyedCarriageStopsFollowingAlive)
{
    auto pHead = MakeHead();
    CTrainCarriege* pFirst = pHead->AddCarriage(TRAIN_TEST_CARRIAGE, "W0", 100.0f);
    CTrainCarriege* pSecond = pHead->AddCarriage(TRAIN_TEST_FLAK, "W1", 100.0f);
    pHead->SetEnabled(true);
    CPath3D& path = MakePath({OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0)});
    pHead->GetTrainControlManager()->FollowPath(&path, 20.0f, 0.0f);
    // 120 updates of 0.1 s are 12 s; at a speed of 20 that is 240 of the path's 1000 units, so the
    // train is well under way and far from the end.
    for (int i = 0; i < 120; ++i)
        pHead->Update(0.1f);
    // Taken just before the hit, as the reference for both the handover to the next control and
    // the later movement.
    const float fFirstT = pFirst->GetTrainControlManager()->GetPathPosition();
    ASSERT_GT(fFirstT, 0.0f);

    // A carriage shot to pieces while following: state 3, on from where it was, no contacts.
    pFirst->SetHitPoints(0.0f);
    ASSERT_TRUE(pFirst->IsDestroyed());
    EXPECT_EQ(pFirst->GetCarriageState().m_iCurrentState, STrainCarriegeState::DESTROYED_STOPPING);
    // An empty mask leaves the wreck's body with no group to collide with.
    EXPECT_EQ(pFirst->GetBody()->GetMask(), 0);
    // Each state has its own control, so the one taking over must start from the position of the
    // one before it; starting at 0 would throw the carriage back along the path.
    EXPECT_EQ(pFirst->GetTrainControlManager()->GetControl(STrainCarriegeState::DESTROYED_STOPPING)->GetPathPosition(),
              fFirstT);
    EXPECT_EQ(pSecond->GetCarriageState().m_iCurrentState, STrainCarriegeState::FOLLOWING_CARRIAGE)
        << "the carriages behind are not told";
    pHead->Update(0.1f);
    EXPECT_GT(pFirst->GetTrainControlManager()->GetPathPosition(), fFirstT) << "a wrecked carriage is still pulled";

    // The head shot while running: state 4 (not 3), braking from where it was.
    const float fHeadT = pHead->GetTrainControlManager()->GetPathPosition();
    pHead->SetHitPoints(0.0f);
    EXPECT_EQ(pHead->GetCarriageState().m_iCurrentState, STrainCarriegeState::HEAD_DESTROYED_RUNNING);
    EXPECT_EQ(pHead->GetBody()->GetMask(), 0);
    CTrainPathControl* pBraking = pHead->GetTrainControlManager()->GetControl(STrainCarriegeState::HEAD_DESTROYED_RUNNING);
    EXPECT_EQ(pBraking->GetPathPosition(), fHeadT);
    // 200 updates are 20 s, more than the braking needs. Even 8.5 s at the full speed of 20 adds
    // only 170 units, so the train finishes by braking and not by running out of path.
    for (int i = 0; i < 20 * 10; ++i)
        pHead->Update(0.1f);
    EXPECT_TRUE(pBraking->IsFinished()) << "stopped within 8.5 s of braking";
    const float fStopT = pHead->GetTrainControlManager()->GetPathPosition();
    const float fSecondT = pSecond->GetTrainControlManager()->GetPathPosition();
    // One long step of a full second would show any speed left over in the head or in the carriage
    // behind it.
    pHead->Update(1.0f);
    EXPECT_EQ(pHead->GetTrainControlManager()->GetPathPosition(), fStopT);
    EXPECT_EQ(pSecond->GetTrainControlManager()->GetPathPosition(), fSecondT) << "the train stops with its head";
}

// Adds carriages to heads destroyed in the two possible states and compares the outcome: state 3
// is kept, state 4 goes back to running, and both end with a single smoke emitter.
TEST_F(CTrainCarriegeTest, CarriagesAddedToADeadHeadShareOneSmokeEmitter)
{
    // A head destroyed before it ran stays in 3; each new carriage restarts the one smoke.
    auto pHead = MakeHead();
    pHead->SetHitPoints(0.0f);
    ASSERT_EQ(pHead->GetCarriageState().m_iCurrentState, STrainCarriegeState::DESTROYED_STOPPING);
    ASSERT_NE(pHead->AddCarriage(TRAIN_TEST_CARRIAGE, "W0", 100.0f), nullptr);
    CParticleEmitterCached* pSmoke = pHead->GetSmokeEmitter();
    ASSERT_NE(pSmoke, nullptr);
    // Paused by hand so that the restart can be seen; otherwise the check for a running emitter
    // would pass even if the second carriage did nothing to it.
    pSmoke->SetPaused(true);
    ASSERT_NE(pHead->AddCarriage(TRAIN_TEST_CARRIAGE, "W1", 100.0f), nullptr);
    EXPECT_EQ(pHead->GetSmokeEmitter(), pSmoke);
    EXPECT_FALSE(pSmoke->IsPaused());
    // Counts the emitters among the head's children, since GetSmokeEmitter() alone would not
    // reveal a second one left hanging there.
    EXPECT_EQ(TrainTestSmokes(*pHead), 1);
    EXPECT_EQ(pHead->GetCarriageState().m_iCurrentState, STrainCarriegeState::DESTROYED_STOPPING);

    // A head destroyed while running (4) runs again when a carriage is added.
    auto pRunning = MakeHead();
    pRunning->AddCarriage(TRAIN_TEST_CARRIAGE, "W0", 100.0f);
    pRunning->SetHitPoints(0.0f);
    ASSERT_EQ(pRunning->GetCarriageState().m_iCurrentState, STrainCarriegeState::HEAD_DESTROYED_RUNNING);
    pRunning->AddCarriage(TRAIN_TEST_CARRIAGE, "W1", 100.0f);
    EXPECT_EQ(pRunning->GetCarriageState().m_iCurrentState, STrainCarriegeState::HEAD_RUNNING);
    EXPECT_EQ(TrainTestSmokes(*pRunning), 1);
}

// Calls the setter with a repeated state, a new state and a state after destruction, and reads
// from the log which of the calls got through.
TEST_F(CTrainCarriegeTest, TheExplicitStateSetterKeepsADestroyedCarriageAndRefiresOnlyFollowing)
{
    auto pHead = MakeHead();
    CTrainCarriege* pCarriage = pHead->AddCarriage(TRAIN_TEST_CARRIAGE, "W0", 100.0f);
    STrainStateLog log;
    // Attached after the carriage was coupled, so the first entry in the log comes from the
    // explicit call and not from AddCarriage().
    pCarriage->GetStateEvent().Add(&log, &STrainStateLog::OnState);
    pCarriage->SetCarriageState(STrainCarriegeState::FOLLOWING_CARRIAGE);
    pHead->SetCarriageState(STrainCarriegeState::HEAD_RUNNING);
    pCarriage->SetCarriageState(STrainCarriegeState::DESTROYED_STOPPING);
    pCarriage->SetCarriageState(STrainCarriegeState::FOLLOWING_CARRIAGE);
    // Three calls on the carriage give two entries: following again fires although nothing
    // changed, destruction fires, and the last call is ignored because the carriage is already
    // destroyed.
    EXPECT_EQ(log.m_vStates, (std::vector<int>{STrainCarriegeState::FOLLOWING_CARRIAGE, STrainCarriegeState::DESTROYED_STOPPING}));
    // Had the repeated call counted as a change, the previous state would now be HEAD_RUNNING.
    EXPECT_EQ(pHead->GetCarriageState().m_iPreviousState, STrainCarriegeState::BUILT) << "1 to 1 is no change";
    pCarriage->GetStateEvent().Remove(&log, &STrainStateLog::OnState);
}

// Creates a train from a record of three entries, one of them of a type that is not loaded, then a
// second train from the same record with its own health and no carriages.
TEST_F(CTrainCarriegeTest, ATerrainTrainIsItsHeadDisabledWithItsCarriagesInOrder)
{
    STerrainTrainConfig record;
    record.m_sZugName = "Train_Dover";
    record.m_sErstWagenTyp = "EZ_ENGINE";
    record.m_fErstWagenGesundheit = STerrainTrainConfig::RECORD_HEALTH;
    for (const char* szType : {"EZ_CARRIEGE1", "EZ_CARRIEGE2", "EZ_CARRIEGE_FLAK"})
    {
        STerrainCarriageConfig carriage;
        carriage.m_sWagenName = (std::string("Wagon_") + szType).c_str();
        carriage.m_sWagenTyp = szType;
        // Set to a value unlike any record's maximum, so the check at the end can tell which of
        // the two the carriage took.
        carriage.m_fGesundheit = 5.0f;
        record.m_Wagen.PushBack(carriage);
    }
    // Has to be in place before the train is created, since that is when the skipped entry is
    // reported.
    CTrainBadInputs badInputs;
    // The train comes back as a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CTrainCarriege> pHead(CreateTerrainTrain(record, "XML/TerrainConfig/Britain_MS_01.xml"));
    ASSERT_NE(pHead, nullptr);
    EXPECT_FALSE(pHead->IsEnabled());
    ASSERT_NE(pHead->GetName(), nullptr);
    EXPECT_EQ(*pHead->GetName(), OrvexString("Train_Dover"));
    EXPECT_EQ(pHead->GetDesc().m_fMaxHitPoints, 300.0f) << "-1 takes the record's maximum";
    EXPECT_EQ(pHead->GetCarriageType(), TRAIN_TEST_ENGINE);
    // The second type has no record here: left out with one line, the others coupled in order.
    ASSERT_EQ(badInputs.m_vLines.size(), 1u);
    EXPECT_NE(badInputs.m_vLines[0].find("Britain_MS_01.xml"), std::string::npos);
    EXPECT_NE(badInputs.m_vLines[0].find("Wagon_EZ_CARRIEGE2"), std::string::npos);
    ASSERT_EQ(pHead->GetCarriageCount(), 2);
    EXPECT_EQ(pHead->GetCarriage(0), pHead->FindCarriage("Wagon_EZ_CARRIEGE1"));
    // The flak carriage was third in the record but takes index 1: the skipped entry leaves no
    // gap, and the link in front goes to the carriage before it.
    EXPECT_EQ(pHead->GetCarriage(1)->GetCarriageType(), TRAIN_TEST_FLAK);
    EXPECT_EQ(pHead->GetCarriage(1)->GetCarriageInFront(), pHead->GetCarriage(0));
    EXPECT_EQ(pHead->GetCarriage(1)->GetDesc().m_fMaxHitPoints, 250.0f) << "its record's maximum, not the entry's";

    record.m_fErstWagenGesundheit = 42.0f;
    // With the list emptied nothing is coupled, so the second head stays in BUILT instead of
    // starting to run.
    record.m_Wagen.Clear();
    std::unique_ptr<CTrainCarriege> pOwnHealth(CreateTerrainTrain(record, "terrain"));
    EXPECT_EQ(pOwnHealth->GetDesc().m_fMaxHitPoints, 42.0f);
    EXPECT_EQ(pOwnHealth->GetCarriageState().m_iCurrentState, STrainCarriegeState::BUILT);
}

// Gives each unusable lead type a carriage that could be built, so a null result comes from the
// lead alone.
TEST_F(CTrainCarriegeTest, ATerrainTrainWhoseLeadTypeHasNoRecordMakesNothing)
{
    struct SCase
    {
        const char* m_szType;
    };
    for (const SCase& c : {SCase{"EZ_CARRIEGE3"}, SCase{"EZ_WAGON"}, SCase{""}})
    {
        SCOPED_TRACE(c.m_szType);
        STerrainTrainConfig record;
        record.m_sZugName = "Ghost_Train";
        record.m_sErstWagenTyp = c.m_szType;
        STerrainCarriageConfig carriage;
        carriage.m_sWagenName = "Ghost_Wagon";
        carriage.m_sWagenTyp = "EZ_CARRIEGE1";
        record.m_Wagen.PushBack(carriage);
        // A new collector for each case keeps the count at one line per train.
        CTrainBadInputs badInputs;
        EXPECT_EQ(CreateTerrainTrain(record, "terrain.xml"), nullptr);
        ASSERT_EQ(badInputs.m_vLines.size(), 1u);
        // The line names the train and is the only one: once the lead fails, its carriage is not
        // reported as well.
        EXPECT_NE(badInputs.m_vLines[0].find("Ghost_Train"), std::string::npos);
    }
}
