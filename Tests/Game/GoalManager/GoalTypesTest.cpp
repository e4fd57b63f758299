// The goal types on small worlds: each row makes its goal through the goal manager's creation
// operation (or hands the manager a goal whose view or clouds the row gives), changes the world
// and counts the call-backs of each update. Then the creation operations with names the world
// does not have, the run-log line of a call-back, and goals whose objects or player are freed
// while they wait (run under AddressSanitizer, which catches a goal touching them).
#include "Game/GoalManager/CountGoals.h"
#include "Game/GoalManager/DistanceGoals.h"
#include "Game/GoalManager/GoalManager.h"
#include "Game/GoalManager/StateGoals.h"
#include "Game/GoalManager/TimerGoals.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FollowPathControl.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using GameObjectsTest::CPartsObject;
using PlaneTest::CTestPlane;

// A group whose objects the row lists.
class CListGroup : public IInteractiveObjectsGroup
{
public:
    const char* GetName() const override { return "List"; }
    IInteractiveObjectsGroup* GetParent() const override { return nullptr; }
    int GetChildCount() const override { return 0; }
    IInteractiveObjectsGroup* GetChild(int) const override { return nullptr; }
    // The group has no child groups, so members and objects are one list and a goal sees the same
    // objects through either pair of calls.
    int GetMemberCount() const override { return GetObjectCount(); }
    CInteractiveObject* GetMember(int i) const override { return GetObject(i); }
    int GetObjectCount() const override { return static_cast<int>(m_vObjects.size()); }
    // Throws for an index beyond the objects: no goal may read past them.
    CInteractiveObject* GetObject(int i) const override { return m_vObjects.at(static_cast<size_t>(i)); }
    CAIGroupController* GetController() const override { return nullptr; }
    bool Update(float) override { return false; }
    // Not owned: the bench owns the objects, and its Free does not take an object out of this
    // list.
    std::vector<CInteractiveObject*> m_vObjects;
};

// The goal manager with the script's calls written down.
class CGoalCallRecorder : public CGoalManager
{
public:
    using CGoalManager::CGoalManager;
    // Keeps the function's name and drops the arguments, so the rows check which call-backs came
    // and in what order, not what was passed to them.
    void CallScript(const char* szFunction, const char*, const CLuaArguments&) override { m_vCalls.push_back(szFunction); }
    std::vector<std::string> m_vCalls;
};

// A mission with the objects, groups, paths, boxes and players a row makes, by name, and its
// goal manager.
class CGoalBench : public IObjectAccess, public IGlobalAccess
{
public:
    // The body runs after the members are built, so the bench becomes the global access only once
    // its goal manager and explosion manager exist.
    CGoalBench() { SetGlobalAccess(this); }
    ~CGoalBench() override
    {
        // The manager goes first because deleting it deletes the waiting goals, and those may
        // still have to take their handlers off living planes and players. The players follow
        // while the bench is still the global access. The planes and objects are members and go
        // after this body.
        m_pManager.reset();
        for (auto& pPlayer : m_apPlayers)
            pPlayer.reset();
        SetGlobalAccess(nullptr);
        CVNLuaInterface::DestroyInstance();
    }

    // IObjectAccess
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        // Uses find and not the index operator, which would add an empty entry for every unknown
        // name asked for.
        auto it = m_Objects.find(szName);
        return it == m_Objects.end() ? nullptr : it->second;
    }
    IInteractiveObjectsGroup* GetGroup(const char* szName) override
    {
        auto it = m_Groups.find(szName);
        return it == m_Groups.end() ? nullptr : it->second.get();
    }
    // The cast gives null for an unknown name and for an object of another class, so a building's
    // name counts as no plane. The C++ class decides here, not the kind passed to Object.
    CBasePlane* GetPlane(const char* szName) override { return dynamic_cast<CBasePlane*>(GetInteractiveObject(szName)); }
    // The path is handed out even when Road() was never called; it then has no nodes and none of
    // the length set there.
    CPath3D* GetPath(const char* szName) override { return std::string(szName) == "Road" ? &m_Path : nullptr; }
    CVNAABox* GetAABox(const char* szName) override { return std::string(szName) == "Box" ? &m_Box : nullptr; }
    CPlayer* GetPlayer(int32_t iPlayer) override
    {
        // The index is checked before the array is read, so a player number outside 0 and 1 gives
        // null, as does a slot for which no player was made.
        return iPlayer == 0 || iPlayer == 1 ? m_apPlayers[iPlayer].get() : nullptr;
    }
    // IGlobalAccess
    IObjectAccess* GetObjectAccess() override { return this; }
    CDamageExplosionManager* GetDamageExplosionManager() override { return &m_Explosions; }

    // An object with one part of health 100 (or none), of the kind, at the position.
    CPartsObject& Object(const std::string& sName, const OrvexVector3f& vPosition = OrvexVector3f(0, 0, 0),
                         int32_t eType = EOT_BUILDING)
    {
        // Each object has its own allocation, so the returned reference and the raw pointers in
        // the map, the groups and the goals stay valid when the vector grows.
        m_vObjects.push_back(std::make_unique<CPartsObject>(eType));
        CPartsObject& object = *m_vObjects.back();
        object.SetPosition(vPosition);
        // A second object of the same name takes over the name; the first one stays alive in the
        // vector until the bench goes or the object is freed.
        m_Objects[sName] = &object;
        return object;
    }
    CTestPlane& Plane(const std::string& sName, const OrvexVector3f& vPosition = OrvexVector3f(0, 0, 100))
    {
        m_vPlanes.push_back(std::make_unique<CTestPlane>(0));
        CTestPlane& plane = *m_vPlanes.back();
        plane.SetDescription(PlaneTest::PlaneDesc(0, 0));
        m_Airport.Hold(plane);
        // Set after the airport has taken the plane, so the row's position is the last one
        // written.
        plane.SetPosition(vPosition);
        m_Objects[sName] = &plane;
        return plane;
    }
    CListGroup& Group(const std::string& sName, std::vector<CInteractiveObject*> vObjects)
    {
        auto& pGroup = m_Groups[sName];
        // Using a name again destroys the group that had it, so a row must not do this while a
        // goal still holds the old group.
        pGroup = std::make_unique<CListGroup>();
        pGroup->m_vObjects = std::move(vObjects);
        return *pGroup;
    }
    CPlayer& Player(int32_t iIndex)
    {
        // The index is used on the array unchecked and must be 0 or 1. Making a player again
        // replaces and frees the one in that slot.
        m_apPlayers[iIndex] = std::make_unique<CPlayer>(this, iIndex, iIndex + 1, true);
        return *m_apPlayers[iIndex];
    }
    // The road "Road" from (0, 0, 100) to (200, 0, 100).
    CPath3D& Road()
    {
        // A length above 0 marks the road as built, so further calls return the same path without
        // adding its nodes a second time.
        if (m_Path.GetLength() <= 0.0f)
        {
            for (const OrvexVector3f& v : {OrvexVector3f(0, 0, 100), OrvexVector3f(200, 0, 100)})
            {
                // The path gets plain pointers; m_vNodes owns the nodes and is declared before
                // m_Path, so the path is destroyed first.
                m_vNodes.push_back(std::make_unique<PathNode3D>(v, v, v));
                m_Path.AddNode(m_vNodes.back().get());
            }
            // Set by hand to the distance between the two nodes; the progress rows rely on it, as
            // 50 units along the road are then 50 / 200 = 0.25.
            m_Path.SetLength(200.0f);
        }
        return m_Path;
    }

    CGoalManager& Manager() { return *m_pManager; }
    // One update; the number of call-backs it made.
    int Update(float fDt = 0.1f)
    {
        // The result is the growth of the call list, so a goal that goes without a call-back does
        // not show in it. Rows that care about those look at GoalCount as well.
        const size_t uBefore = m_pManager->m_vCalls.size();
        m_pManager->Update(fDt);
        return static_cast<int>(m_pManager->m_vCalls.size() - uBefore);
    }
    // One update; the functions it called back, in order, joined by spaces.
    std::string UpdateNames(float fDt = 0.1f)
    {
        const size_t uBefore = m_pManager->m_vCalls.size();
        m_pManager->Update(fDt);
        std::string sNames;
        for (size_t i = uBefore; i < m_pManager->m_vCalls.size(); ++i)
            sNames += (sNames.empty() ? "" : " ") + m_pManager->m_vCalls[i];
        return sNames;
    }
    int GoalCount() const { return m_pManager->GetGoals().GetCount(); }
    void Free(const std::string& sName)
    {
        // The name keeps its old pointer in the map after the object is freed, so a freed name
        // must not be looked up again. The goals are not told by the bench, which is what the
        // tests on freed objects need.
        CInteractiveObject* pObject = m_Objects[sName];
        for (auto& p : m_vObjects)
            if (p.get() == pObject)
                p.reset();
        for (auto& p : m_vPlanes)
            if (p.get() == pObject)
                p.reset();
    }
    // Leaves the goal manager and its goals in place, so a hit goal can outlive the player it
    // listens to.
    void FreePlayer(int32_t iIndex) { m_apPlayers[iIndex].reset(); }

private:
    CReportCapture m_Reports; // the planes' records are not in the tests' data
    CDamageExplosionManager m_Explosions;
    // Declared before the planes it holds, so it is destroyed after them.
    PlaneTest::CTestAirport m_Airport;
    std::map<std::string, CInteractiveObject*> m_Objects;
    std::map<std::string, std::unique_ptr<CListGroup>> m_Groups;
    std::vector<std::unique_ptr<CPartsObject>> m_vObjects;
    std::vector<std::unique_ptr<CTestPlane>> m_vPlanes;
    std::unique_ptr<CPlayer> m_apPlayers[2];
    std::vector<std::unique_ptr<PathNode3D>> m_vNodes;
    CPath3D m_Path;
    CVNAABox m_Box{OrvexVector3f(0, 0, 0), OrvexVector3f(10, 10, 10)};
    // Declared last, so the other members are ready when the manager receives the bench, and it
    // would be the first member to be destroyed even without the destructor's reset.
    std::unique_ptr<CGoalCallRecorder> m_pManager = std::make_unique<CGoalCallRecorder>(this);
};

// Views the row sets, looking along +x from the origin with the horizontal and vertical field
// of view 1 rad; null for a player without a screen.
class CSetViewGoal : public CEnterLeaveFrustumGoal
{
public:
    using CEnterLeaveFrustumGoal::CEnterLeaveFrustumGoal;
    bool GetPlayerView(int32_t iPlayer, SGoalView& view) const override
    {
        // The slots are shifted by one: selector -1 reads slot 0, player 0 slot 1 and player 1
        // slot 2. The range test comes first, so -2 is refused before it could read in front of
        // the array.
        if (iPlayer < -1 || iPlayer > 1 || !m_abScreens[iPlayer + 1])
            return false;
        view.m_vPosition = OrvexVector3f(0, 0, 0);
        view.m_vForward = OrvexVector3f(1, 0, 0);
        view.m_vSide = OrvexVector3f(0, 1, 0);
        view.m_vUp = OrvexVector3f(0, 0, 1);
        view.m_vFieldOfView = OrvexVector2f(1.0f, 1.0f);
        return true;
    }
    bool m_abScreens[3] = {false, true, false}; // the whole window, player 0, player 1
};

// One cloud, the box from (100, 100, 100) to (200, 200, 200).
class COneCloudGoal : public CGoalIObjectEnterLeaveCloud
{
public:
    using CGoalIObjectEnterLeaveCloud::CGoalIObjectEnterLeaveCloud;
    bool IsInCloud(const OrvexAabb3d& box) override
    {
        // Two boxes overlap when they do so on each axis, and the comparisons include equality, so
        // a box that merely touches a face of the cloud is in it.
        return box.m_vMin.x <= 200 && box.m_vMax.x >= 100 && box.m_vMin.y <= 200 && box.m_vMax.y >= 100 &&
               box.m_vMin.z <= 200 && box.m_vMax.z >= 100;
    }
};

// The bullet kinds of the hit goal's rows.
class CKindBullet : public GameObjectsTest::CFakeBullet
{
public:
    // The rows' bullets differ in their kind alone, so a difference in the outcome comes from the
    // kind.
    explicit CKindBullet(int iKind) : CFakeBullet(nullptr, iKind, 1.0f, 0.0f) {}
};

// The player's hit event told of a hit of the bullet on the target.
void FireHit(CPlayer& player, CInteractiveObject& target, IBullet& bullet)
{
    // This record lives on the stack and the event carries only its address, so a handler has to
    // use it during Fire and must not keep the pointer.
    const CInteractiveObject::SIOHitInfo planeHit{&target, &bullet};
    CPlayer::SHitInfo hit;
    hit.m_iPlayer = player.GetIndex();
    hit.m_pHit = &planeHit;
    player.GetHitEvent().Fire(hit);
}

// One test of the table: a description, which also gives the test its name, and the steps run on a
// bench made for this row alone.
struct SGoalRow
{
    const char* m_szName;
    std::function<void(CGoalBench&)> m_Run;
};

const OrvexVector3f kOrigin(0, 0, 0);

// An update checks the waiting goals, and a goal that was called back is gone afterwards. A later
// count of 1 in a row therefore comes from another goal, which is why several goals can share the
// function name "F". The steps use EXPECT, so a row runs on after a failed check.
const SGoalRow kGoalRows[] = {
    // Object and plane states.
    {"a plane already landed fires at the first update; a crash goal waits for the crash",
     [](CGoalBench& b) {
         CTestPlane& plane = b.Plane("Spit");
         // The state is set before the goal is made: the landing goal looks at the state the plane
         // is in and does not need to see the change.
         plane.SetPlaneState(EPS_LANDED);
         b.Manager().CreatePlaneLandedGoal("Spit", "Landed");
         b.Manager().CreatePlaneCrashedGoal("Spit", "Crashed");
         EXPECT_EQ(b.UpdateNames(), "Landed");
         plane.SetPlaneState(EPS_CRASHED);
         EXPECT_EQ(b.UpdateNames(), "Crashed");
         EXPECT_EQ(b.GoalCount(), 0);
     }},
    {"landed and stopped: not while it rolls at 1.0, once at 0.99",
     [](CGoalBench& b) {
         CTestPlane& plane = b.Plane("Spit");
         plane.SetPlaneState(EPS_FLYING);
         // Speed 0 while flying meets one half of the condition, so the first update shows that
         // speed alone is not enough.
         plane.SetFlightSpeed(0.0f);
         b.Manager().CreatePlaneLandedAndStoppedGoal("Spit", "F");
         EXPECT_EQ(b.Update(), 0) << "stopped in the air is not landed";
         plane.SetPlaneState(EPS_LANDED);
         // The limit itself is still rolling: the speed has to be below 1.0, so 1.0 waits and 0.99
         // fires.
         plane.SetFlightSpeed(1.0f);
         EXPECT_EQ(b.Update(), 0);
         plane.SetFlightSpeed(0.99f);
         EXPECT_EQ(b.Update(), 1);
     }},
    {"take-off: not landed nor taking off, then it fires",
     [](CGoalBench& b) {
         CTestPlane& plane = b.Plane("Spit");
         plane.SetPlaneState(EPS_LANDED);
         b.Manager().CreateTakingOffFinishGoal("Spit", "F");
         EXPECT_EQ(b.Update(), 0);
         plane.SetPlaneState(EPS_TAKINGOFF);
         EXPECT_EQ(b.Update(), 0);
         // Falling is neither landed nor taking off, and that is what the goal asks; it does not
         // insist on the flying state.
         plane.SetPlaneState(EPS_FALLING);
         EXPECT_EQ(b.Update(), 1);
     }},
    {"HP threshold 0 on a dead object fires at once, on a living one only at ratio 0",
     [](CGoalBench& b) {
         CPartsObject& dead = b.Object("Dead");
         dead.AddPart(100.0f);
         // Destroyed with its part still at full health, so the goal fires because the object is
         // dead and not because of its ratio.
         dead.SetDestroyed(true);
         CPartsObject& living = b.Object("Living");
         living.AddPart(100.0f);
         b.Manager().CreateHPGoal("Dead", 0.0f, "F");
         b.Manager().CreateHPGoal("Living", 0.0f, "F");
         EXPECT_EQ(b.Update(), 1);
         // 0.01 of 100 is a ratio of 0.0001, still above the threshold 0. At health 0 the ratio
         // equals the threshold and the goal fires, although the object was never marked
         // destroyed.
         living.GetPhysicalState()[0].m_fHealth = 0.01f;
         EXPECT_EQ(b.Update(), 0);
         living.GetPhysicalState()[0].m_fHealth = 0.0f;
         EXPECT_EQ(b.Update(), 1);
     }},
    {"HP of a ship: its parts over its own maximum; a destroyed critical part is ratio 0",
     [](CGoalBench& b) {
         CPartsObject& ship = b.Object("Ship", kOrigin, EOT_SHIP);
         for (int i = 0; i < 4; ++i)
             ship.AddPart(15.0f); // five parts fill the list's first room: none is read beyond them
         // Four parts of 15 and this critical one of 40 add up to 100. Over a maximum of 200 that
         // is 0.5, above the threshold 0.49, so the goal waits; over 250 it is 0.4 and the goal
         // fires.
         ship.AddPart(40.0f, 0.0f, true);
         ship.GetDesc().m_fMaxHitPoints = 200.0f; // the sum 100 is half of it
         b.Manager().CreateHPGoal("Ship", 0.49f, "F");
         EXPECT_EQ(b.Update(), 0);
         ship.GetDesc().m_fMaxHitPoints = 250.0f;
         EXPECT_EQ(b.Update(), 1);
         b.Manager().CreateHPGoal("Ship", 0.01f, "F");
         EXPECT_EQ(b.Update(), 0);
         // The rest would still give 60 / 250 = 0.24, well above the threshold 0.01. The goal
         // fires only because a critical part at 0 makes the whole ratio 0.
         ship.GetPhysicalState()[4].m_fHealth = 0.0f; // 60 left, but critical
         EXPECT_EQ(b.Update(), 1);
     }},
    {"HP of a plane: its weakest critical part by health, or part 0; never a weak non-critical part",
     [](CGoalBench& b) {
         CPartsObject& plane = b.Object("Plane", kOrigin, EOT_PLANE);
         plane.AddPart(100.0f);                 // part 0: 100 of 100
         plane.AddPart(400.0f, 0.0f, true);     // critical: 100 of 400 (ratio 0.25, health as part 0's)
         plane.AddPart(10.0f);                  // non-critical: 1 of 10
         plane.GetPhysicalState()[1].m_fHealth = 100.0f;
         plane.GetPhysicalState()[2].m_fHealth = 1.0f;
         // The critical part's own ratio of 0.25 is under 0.8, but its health of 100 is not below
         // part 0's 100, so part 0 is the one measured. Parts are compared by health, and the
         // ratio is taken afterwards.
         b.Manager().CreateHPGoal("Plane", 0.8f, "F");
         EXPECT_EQ(b.Update(), 0) << "the critical part is not weaker than part 0's 100: ratio 1";
         // 90 is now below part 0's 100, so the critical part is measured: 90 / 400 = 0.225, under
         // 0.8.
         plane.GetPhysicalState()[1].m_fHealth = 90.0f; // ratio 0.225 and below part 0's health
         EXPECT_EQ(b.Update(), 1);
         // With the critical part back at 400, part 0 is measured again: 50 / 100 = 0.5, which
         // equals the threshold and is enough. The third part stands at 1 / 10 the whole time and
         // is never what decides.
         plane.GetPhysicalState()[1].m_fHealth = 400.0f;
         plane.GetPhysicalState()[0].m_fHealth = 50.0f;
         b.Manager().CreateHPGoal("Plane", 0.5f, "F");
         EXPECT_EQ(b.Update(), 1) << "part 0 at half";
     }},
    {"HP without parts or without a maximum fires only once the object is dead",
     [](CGoalBench& b) {
         CPartsObject& bare = b.Object("Bare");
         CPartsObject& zero = b.Object("Zero");
         zero.AddPart(10.0f);
         // A maximum of 0 gives no ratio to compare, so the goal must neither divide by it nor
         // take the object for one at ratio 0.
         zero.GetDesc().m_fMaxHitPoints = 0.0f;
         CPartsObject& plane = b.Object("Plane", kOrigin, EOT_PLANE);
         plane.AddPart(10.0f).m_fMaxHealth = 0.0f;
         b.Manager().CreateHPGoal("Bare", 0.5f, "F");
         b.Manager().CreateHPGoal("Zero", 0.5f, "F");
         b.Manager().CreateHPGoal("Plane", 0.5f, "F");
         EXPECT_EQ(b.Update(), 0);
         // The three goals lack a ratio for three reasons: no parts, no maximum of the object, no
         // maximum of part 0. Destroying the first two releases their goals; the plane is left
         // alive, so its goal is the one that remains.
         bare.SetDestroyed(true);
         EXPECT_EQ(b.Update(), 1);
         zero.SetDestroyed(true);
         EXPECT_EQ(b.Update(), 1);
         EXPECT_EQ(b.GoalCount(), 1) << "the plane's part 0 has no maximum";
     }},
    {"turrets: an empty set fires at once; no set never; the object destroyed first goes silently",
     [](CGoalBench& b) {
         CTestPlane& plane = b.Plane("Spit"); // a type without gunners: an empty set
         b.Object("Bunker");                  // a building has no turret set
         b.Manager().CreateTurretsDestroyed("Spit", "F");
         b.Manager().CreateTurretsDestroyed("Bunker", "F");
         EXPECT_EQ(b.Update(), 1);
         EXPECT_EQ(b.Update(), 0);
         // The goal left is the bunker's, which has no turret set to be destroyed.
         EXPECT_EQ(b.GoalCount(), 1);
         b.Manager().CreateTurretsDestroyed("Spit", "F");
         // The new goal would fire at its next check for the empty set, as the first one did. The
         // plane is destroyed before that check, so the goal is dropped silently and the bunker's
         // goal is again the only one.
         plane.SetDestroyed(true);
         EXPECT_EQ(b.Update(), 0);
         EXPECT_EQ(b.GoalCount(), 1) << "the plane's goal went without a call-back";
     }},
    // Distances.
    {"exactly at the distance: the distance goal waits, the leave-area goal fires",
     [](CGoalBench& b) {
         b.Object("A");
         // 30 and 40 across make exactly 50. The distance goal needs less than its distance, the
         // leave-area goal that much or more, so together they leave no gap at the limit.
         CPartsObject& other = b.Object("B", OrvexVector3f(30, 40, 0));
         b.Manager().CreateDistanceGoal("A", "B", 50.0f, "Near", true);
         b.Manager().CreateLeaveAreaGoal("A", "B", 50.0f, "Far", true);
         EXPECT_EQ(b.Update(), 1);
         // About 49.92 away, just under 50. The call-back can only be the distance goal's, since
         // the leave-area goal went in the update before.
         other.SetPosition(OrvexVector3f(30, 39.9f, 0));
         EXPECT_EQ(b.Update(), 1);
     }},
    {"2D leaves the height out, 3D counts it",
     [](CGoalBench& b) {
         b.Object("A", OrvexVector3f(0, 0, 100));
         // The square root of 36 + 72.25 is about 10.4, so even the flat distance is too long.
         // With 7.9 it is about 9.92, and then the 500 units of height hold back the 3D goal
         // alone.
         CPartsObject& other = b.Object("B", OrvexVector3f(6, 8.5f, 600));
         b.Manager().CreateDistanceGoal("A", "B", 10.0f, "Flat", false);
         b.Manager().CreateDistanceGoal("A", "B", 10.0f, "Space", true);
         EXPECT_EQ(b.UpdateNames(), "") << "6 and 8.5 across: beyond 10";
         other.SetPosition(OrvexVector3f(6, 7.9f, 600));
         EXPECT_EQ(b.UpdateNames(), "Flat");
         // The height difference shrinks to 0.1, which leaves the 3D distance at about 9.92 as
         // well.
         other.SetPosition(OrvexVector3f(6, 7.9f, 100.1f));
         EXPECT_EQ(b.UpdateNames(), "Space");
     }},
    {"a negative distance is the positive one; a destroyed object never comes close",
     [](CGoalBench& b) {
         b.Object("A");
         CPartsObject& wreck = b.Object("B", OrvexVector3f(5, 0, 0));
         wreck.SetDestroyed(true);
         // At 5 units the object is within 10 all along, so the first update is held back by the
         // destroyed state alone and the second shows that -10 works as 10.
         b.Manager().CreateDistanceGoal("A", "B", -10.0f, "F", true);
         EXPECT_EQ(b.Update(), 0);
         wreck.SetDestroyed(false);
         EXPECT_EQ(b.Update(), 1);
     }},
    {"object and group in either order: dead members are skipped",
     [](CGoalBench& b) {
         b.Object("A");
         // One unit away, so either goal would fire at once if a dead member counted. The living
         // member at 100 is out of reach until it is moved to 9.
         CPartsObject& dead = b.Object("Dead", OrvexVector3f(1, 0, 0));
         CPartsObject& far = b.Object("FarOff", OrvexVector3f(100, 0, 0));
         dead.SetDestroyed(true);
         b.Group("Flight", {&far, &dead});
         // The two goals name the same pair in opposite order and have to behave alike: both wait,
         // then both fire in the same update.
         b.Manager().CreateDistanceGoal("A", "Flight", 10.0f, "F", true);
         b.Manager().CreateDistanceGoal("Flight", "A", 10.0f, "F", true);
         EXPECT_EQ(b.Update(), 0);
         far.SetPosition(OrvexVector3f(9, 0, 0));
         EXPECT_EQ(b.Update(), 2);
     }},
    {"two groups: living members of each, strictly closer",
     [](CGoalBench& b) {
         CPartsObject& a = b.Object("A");
         CPartsObject& c = b.Object("C", OrvexVector3f(3, 0, 0));
         b.Group("Ours", {&a});
         b.Group("Theirs", {&c});
         // The only member of the first group is dead, so there is no living pair, although the
         // two stand 3 apart with a distance of 5.
         a.SetDestroyed(true);
         b.Manager().CreateDistanceGoal("Ours", "Theirs", 5.0f, "F", true);
         EXPECT_EQ(b.Update(), 0);
         a.SetDestroyed(false);
         // Exactly 5 apart is not closer than 5; 4.9 is.
         c.SetPosition(OrvexVector3f(5, 0, 0));
         EXPECT_EQ(b.Update(), 0);
         c.SetPosition(OrvexVector3f(4.9f, 0, 0));
         EXPECT_EQ(b.Update(), 1);
     }},
    {"players' distance: player 1's plane counts in a split screen",
     [](CGoalBench& b) {
         b.Object("Rendezvous", OrvexVector3f(1000, 0, 100));
         CTestPlane& first = b.Plane("P1", OrvexVector3f(0, 0, 100));
         CTestPlane& second = b.Plane("P2", OrvexVector3f(500, 0, 100));
         b.Player(0).SetPlane(&first);
         b.Manager().CreatePlayersDistanceGoal("Rendezvous", 600.0f, "F", true);
         EXPECT_EQ(b.Update(), 0);
         // The second player joins after the goal was made and still counts, so the goal looks for
         // the players at each check. His plane is 500 from the object, the first one 1000, with a
         // limit of 600.
         b.Player(1).SetPlane(&second);
         EXPECT_EQ(b.Update(), 1);
     }},
    {"position: strictly inside, dead objects and dead members too",
     [](CGoalBench& b) {
         CPartsObject& wreck = b.Object("Wreck", OrvexVector3f(0, 0, 10)); // the height counts
         // Being destroyed does not keep an object from this goal, unlike the distance goals
         // above: the wreck waits because it is exactly 10 away, and it fires at 9.99.
         wreck.SetDestroyed(true);
         CPartsObject& member = b.Object("Member", OrvexVector3f(0, 0, 9));
         member.SetDestroyed(true);
         b.Group("Flight", {&member});
         b.Manager().CreatePositionGoal("Wreck", kOrigin, 10.0f, "F");
         b.Manager().CreatePositionGoal("Flight", kOrigin, 10.0f, "F");
         EXPECT_EQ(b.Update(), 1) << "the member is inside, the wreck on the sphere";
         wreck.SetPosition(OrvexVector3f(0, 0, 9.99f));
         EXPECT_EQ(b.Update(), 1);
     }},
    // Counts and events.
    {"count: five in play with count 5 at once; count 4 once one is destroyed or disabled",
     [](CGoalBench& b) {
         std::vector<CInteractiveObject*> vFive;
         for (int i = 0; i < 5; ++i)
             vFive.push_back(&b.Object("O" + std::to_string(i)));
         b.Group("Five", vFive);
         // The goal fires when at most the given number is left in play. With five left only the
         // count of 5 is met, so the goals for 4 and 3 wait their turn.
         b.Manager().CreateNumOfObjectsInGroupGoal("Five", 5, "F");
         b.Manager().CreateNumOfObjectsInGroupGoal("Five", 4, "F");
         b.Manager().CreateNumOfObjectsInGroupGoal("Five", 3, "F");
         EXPECT_EQ(b.Update(), 1);
         // A destroyed object leaves four in play; disabling another one leaves three. Each step
         // releases exactly one goal.
         vFive[0]->SetDestroyed(true);
         EXPECT_EQ(b.Update(), 1);
         vFive[1]->GetDesc().m_bEnabled = false;
         EXPECT_EQ(b.Update(), 1);
     }},
    {"an empty group fires for any count of 0 or more, not for -1",
     [](CGoalBench& b) {
         b.Group("Empty", {});
         b.Manager().CreateNumOfObjectsInGroupGoal("Empty", 0, "F");
         b.Manager().CreateObjectivesCountGoal("Empty", 0, "F");
         // No count can be as low as -1, so this is the goal that stays.
         b.Manager().CreateNumOfObjectsInGroupGoal("Empty", -1, "F");
         EXPECT_EQ(b.Update(), 2);
         EXPECT_EQ(b.GoalCount(), 1);
     }},
    {"objectives: only marked, enabled and living objects count",
     [](CGoalBench& b) {
         CPartsObject& marked = b.Object("Marked");
         CPartsObject& disabled = b.Object("Disabled");
         // Alive and enabled but without the objective flag, so it must not keep the goal waiting.
         b.Object("Plain");
         marked.GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_OBJECTIVE;
         disabled.GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_OBJECTIVE;
         // The flag is set, yet a disabled object does not count. One objective is therefore left,
         // and the goal for 0 waits until its flag is cleared.
         disabled.GetDesc().m_bEnabled = false;
         b.Group("Targets", {&marked, &disabled, b.GetInteractiveObject("Plain")});
         b.Manager().CreateObjectivesCountGoal("Targets", 0, "F");
         EXPECT_EQ(b.Update(), 0);
         marked.GetDesc().m_uFlags &= ~SInteractiveObjectDesc::FLAG_OBJECTIVE;
         EXPECT_EQ(b.Update(), 1);
     }},
    {"hit by weapon: flags 1 ignore bombs, flags 3 take either; player 1's hits are ignored",
     [](CGoalBench& b) {
         CPartsObject& target = b.Object("Bridge");
         CPartsObject& other = b.Object("Other");
         CPlayer& first = b.Player(0);
         CPlayer& second = b.Player(1);
         CKindBullet bomb(EBT_BOMB), rocket(EBT_ROCKET), gun(EBT_MACHINEGUN), torpedo(EBT_TORPEDO);
         b.Manager().CreateHitByWeapon("Bridge", CHitByWeapon::ROCKETS, "Rockets");
         b.Manager().CreateHitByWeapon("Bridge", CHitByWeapon::ROCKETS | CHitByWeapon::BOMBS, "Either");
         // Four hits that must leave both goals unmet: two of kinds that neither asks for, one on
         // another object, and one by player 1 that would otherwise suit the second goal.
         FireHit(first, target, gun);
         FireHit(first, target, torpedo);
         FireHit(first, other, bomb);
         FireHit(second, target, bomb);
         EXPECT_EQ(b.Update(), 0);
         // A bomb suits the second goal only. The rocket goal is still waiting and takes the next
         // hit.
         FireHit(first, target, bomb);
         EXPECT_EQ(b.Update(), 1);
         FireHit(first, target, rocket);
         EXPECT_EQ(b.Update(), 1);
         // A goal is deleted after its call-back and has to take its handler off the event; one
         // left behind would be called for a goal that no longer exists.
         EXPECT_EQ(first.GetHitEvent().GetCount(), 0) << "the goals took their handlers with them";
     }},
    {"a hit scored while the manager is paused is called back after the pause",
     [](CGoalBench& b) {
         CPartsObject& target = b.Object("Bridge");
         CPlayer& first = b.Player(0);
         CKindBullet rocket(EBT_ROCKET);
         b.Manager().CreateHitByWeapon("Bridge", CHitByWeapon::ROCKETS, "F");
         b.Manager().SetPaused(true);
         // The hit reaches the goal through the player's event, which the pause does not stop. The
         // goal keeps its state, and the manager acts on it in the first update after the pause.
         FireHit(first, target, rocket);
         EXPECT_EQ(b.Update(), 0);
         b.Manager().SetPaused(false);
         EXPECT_EQ(b.Update(), 1);
     }},
    {"start shooting: a shot before the goal does not count, the next one does",
     [](CGoalBench& b) {
         CTestPlane& plane = b.Plane("Spit");
         // Fired before the goal has joined the event, so the goal cannot know of it and the first
         // update stays silent.
         plane.RelayWeaponFired(nullptr);
         // The number of handlers before the goals join. The closing checks compare with it and
         // not with 0, so handlers that the plane has without the goals do not matter.
         const int iFiredHandlers = plane.GetWeaponFiredEvent().GetCount();
         const int iBulletHandlers = plane.GetPlaneBulletCreatedEvent().GetCount();
         b.Manager().CreatePlaneStratShootGoal("Spit", "F");
         EXPECT_EQ(b.Update(), 0);
         plane.RelayWeaponFired(nullptr);
         EXPECT_EQ(b.Update(), 1) << "a weapon fired";
         // The first goal went with the weapon event; a new one is needed to show that the bullet
         // event is enough by itself.
         b.Manager().CreatePlaneStratShootGoal("Spit", "G");
         plane.FireBulletCreated(nullptr);
         EXPECT_EQ(b.Update(), 1) << "a bullet made";
         EXPECT_EQ(plane.GetWeaponFiredEvent().GetCount(), iFiredHandlers) << "the goals took their handlers";
         EXPECT_EQ(plane.GetPlaneBulletCreatedEvent().GetCount(), iBulletHandlers);
     }},
    // Timers.
    {"a 10 s timer repeated 3 times calls back 3 times 12 updates of 1 s apart and goes",
     [](CGoalBench& b) {
         // Ten updates bring the timer to 0, the eleventh takes it below, and the twelfth calls
         // back and starts the next period. Three rounds of 12 give 12, 24 and 36; the loop ends
         // at 40, and the goal count of 0 shows that no fourth round is to come.
         b.Manager().CreateTimerGoal(10.0f, 3, "F");
         std::vector<int> vFired;
         for (int i = 1; i <= 40; ++i)
             if (b.Update(1.0f))
                 vFired.push_back(i);
         EXPECT_EQ(vFired, (std::vector<int>{12, 24, 36}));
         EXPECT_EQ(b.GoalCount(), 0);
     }},
    {"an endless timer calls back every period until the goals are cleared",
     [](CGoalBench& b) {
         b.Manager().CreateTimerGoal(2.0f, 0, "F");
         int iCalls = 0;
         // A round takes 4 updates, so 31 updates hold 7 full rounds and 3 updates of an eighth.
         for (int i = 0; i < 31; ++i)
             iCalls += b.Update(1.0f);
         EXPECT_EQ(iCalls, 7) << "every 4th update: 2 s down, 1 more to go below 0, 1 to fire";
         // Only asks for the clear; the update after it is what drops the goals, so the count is
         // read after that.
         b.Manager().RemoveAllGoals();
         b.Update(1.0f);
         EXPECT_EQ(b.GoalCount(), 0);
     }},
    {"a 0 s timer fires at the second update, a negative one at the first, a frame of 0 never runs it down",
     [](CGoalBench& b) {
         // Already below 0, so it needs no time to run down and fires at its first check. The
         // timer of 0 is taken below 0 by the first update and fires in the second.
         b.Manager().CreateTimerGoal(-0.5f, 1, "Negative");
         b.Manager().CreateTimerGoal(0.0f, -2, "Zero"); // a negative count fires once
         EXPECT_EQ(b.Update(0.1f), 1);
         EXPECT_EQ(b.Update(0.1f), 1);
         EXPECT_EQ(b.GoalCount(), 0);
         b.Manager().CreateTimerGoal(0.0f, 1, "Stopped");
         EXPECT_EQ(b.Update(0.0f), 0);
         EXPECT_EQ(b.Update(0.0f), 0) << "time does not run at dt 0";
         // The first frame with time in it takes the timer below 0; the call-back follows one
         // update later, as with any other timer of 0.
         EXPECT_EQ(b.Update(0.1f), 0);
         EXPECT_EQ(b.Update(0.1f), 1);
     }},
    // Clouds, views, paths and boxes.
    {"clouds: the 10-unit cube touching the cloud is in it; leaving fires at once outside",
     [](CGoalBench& b) {
         // The cube reaches from 89 to 99 in x and misses the cloud, which begins at 100. At 95 it
         // reaches 100 and touches it. The other two axes lie well within the cloud.
         CPartsObject& plane = b.Object("Spit", OrvexVector3f(94, 150, 150));
         // The manager owns a goal handed to it and deletes it, so the rows never delete theirs.
         b.Manager().AddGoal(new COneCloudGoal(true, nullptr, &plane, 0), "Enter");
         b.Manager().AddGoal(new COneCloudGoal(false, nullptr, &plane, 0), "Leave");
         EXPECT_EQ(b.Update(), 1) << "the leave goal, from outside";
         plane.SetPosition(OrvexVector3f(95, 150, 150));
         EXPECT_EQ(b.Update(), 1);
     }},
    {"clouds: a layer the world does not have holds no cloud",
     [](CGoalBench& b) {
         b.Object("Spit");
         // Layer 7 and layer -1 do not exist, which means no cloud: the enter goal waits on, and
         // the leave goal is met at once because the object is outside.
         b.Manager().CreateEnterCloudGoal("Spit", 7, "Enter");
         b.Manager().CreateLeaveCloudGoal("Spit", -1, "Leave");
         EXPECT_EQ(b.Update(), 1);
         EXPECT_EQ(b.Update(), 0);
     }},
    {"view: 77 % of the horizontal angle, 83 % of the vertical one, out beyond the distance",
     [](CGoalBench& b) {
         // Half-angles 0.385 and 0.415 rad: at x = 100 the sides are 40.5 and 44.1 away.
         CPartsObject& object = b.Object("Target", OrvexVector3f(100, 42.5f, 0));
         b.Manager().AddGoal(new CSetViewGoal(0, true, &object, 1.0f, 150.0f), "F");
         EXPECT_EQ(b.Update(), 0) << "beyond 77 % of the horizontal angle, even with the sphere";
         // 45 is just past the side at 44.1, so it is the sphere's radius that brings the object
         // in. The same sphere was too small to bridge the gap from 42.5 to 40.5 before.
         object.SetPosition(OrvexVector3f(100, 0, 45.0f));
         EXPECT_EQ(b.Update(), 1) << "within 83 % of the vertical angle with the sphere's radius";
         // Straight ahead, where no angle can rule it out, so only the distance of 150 puts it out
         // of view. The enter goal added next stays in the list.
         object.SetPosition(OrvexVector3f(151.5f, 0, 0));
         b.Manager().AddGoal(new CSetViewGoal(0, true, &object, 1.0f, 150.0f), "F");
         b.Manager().AddGoal(new CSetViewGoal(0, false, &object, 1.0f, 150.0f), "Out");
         EXPECT_EQ(b.Update(), 1) << "beyond the distance: out";
         b.Manager().AddGoal(new CSetViewGoal(0, true, &object, 2.0f, 152.0f), "F");
         // About 128 away, so the distance allows it, but 80 to the side is far beyond 40.5. The
         // older goal with multiplier 1 still waits, and the one call-back is that of the goal
         // with multiplier 2.
         object.SetPosition(OrvexVector3f(100, 80, 0));
         EXPECT_EQ(b.Update(), 1) << "the multiplier widens the view";
     }},
    {"view with selector 2 and no second screen: enter never, leave once player 0 looks away",
     [](CGoalBench& b) {
         CPartsObject& object = b.Object("Target", OrvexVector3f(100, 0, 0));
         b.Manager().AddGoal(new CSetViewGoal(2, true, &object, 1.0f, 500.0f), "Enter");
         b.Manager().AddGoal(new CSetViewGoal(2, false, &object, 1.0f, 500.0f), "Leave");
         // The enter goal lacks the second player's screen. The leave goal treats that missing
         // screen as out of view and waits only because player 0 still sees the object.
         EXPECT_EQ(b.Update(), 0);
         object.SetPosition(OrvexVector3f(-100, 0, 0));
         EXPECT_EQ(b.Update(), 1);
         EXPECT_EQ(b.GoalCount(), 1);
     }},
    {"view selectors below 0: -1 is the whole window's screen, -2 names none",
     [](CGoalBench& b) {
         CPartsObject& object = b.Object("Target", OrvexVector3f(100, 0, 0));
         auto* pWindow = new CSetViewGoal(-1, true, &object, 1.0f, 500.0f);
         // Slot 0 is the whole window's screen, which is off by default; it has to be on before
         // the update that checks the goal.
         pWindow->m_abScreens[0] = true;
         b.Manager().AddGoal(pWindow, "Window");
         auto* pNone = new CSetViewGoal(-2, false, &object, 1.0f, 500.0f);
         // The same screen is on here too, so the call-back shows that -2 does not fall back on
         // it: no screen means out of view, which meets this leave goal.
         pNone->m_abScreens[0] = true;
         b.Manager().AddGoal(pNone, "None");
         EXPECT_EQ(b.Update(), 2);
     }},
    {"view through the manager without a render manager: no screen, so out of view",
     [](CGoalBench& b) {
         b.Object("Target");
         // Both goals find no screen to look through. That keeps the enter goal waiting and meets
         // the leave goal, so one of the two is left.
         b.Manager().CreateEnterFrustumGoal("Target", 1.0f, 1000.0f, 0, "Enter");
         b.Manager().CreateLeaveFrustumGoal("Target", 1.0f, 1000.0f, 1, "Leave");
         EXPECT_EQ(b.Update(), 1);
         EXPECT_EQ(b.GoalCount(), 1);
     }},
    {"path: already past the progress fires; another path or a stop does not",
     [](CGoalBench& b) {
         CTestPlane& plane = b.Plane("Spit");
         plane.SetPlaneState(EPS_FLYING);
         CPath3D& road = b.Road();
         CPath3D other;
         // The plane follows a path, but not the one the goal names. It changes to the road before
         // this local path goes out of scope, so it is never left on a path that is gone.
         plane.GetControlManager()->FollowPath(&other, 50.0f);
         b.Manager().CreatePathProgressGoal("Spit", "Road", 0.5f, "F");
         b.Object("Bunker");
         // A progress of -5 would be passed by any object on the road, so nothing but the lack of
         // a path can hold this goal back.
         b.Manager().CreatePathProgressGoal("Bunker", "Road", -5.0f, "F"); // a building has no path
         EXPECT_EQ(b.Update(), 0);
         plane.GetControlManager()->FollowPath(&road, 50.0f);
         CFollowPathControl& control = *plane.GetControlManager()->GetFollowPathControl();
         // Each call moves the plane on by 1 s at speed 50. The second one brings it to 100 of
         // 200, which is exactly the progress of 0.5 asked for and is enough.
         control.SetPosition(1.0f); // 50 of 200
         EXPECT_EQ(b.Update(), 0);
         control.SetPosition(1.0f);
         EXPECT_EQ(b.Update(), 1) << "at 0.5";
         // The plane stands at 0.5 already. The goal asks for the place reached and needs no
         // crossing, unlike the box goals of the next row.
         b.Manager().CreatePathProgressGoal("Spit", "Road", 0.25f, "F");
         EXPECT_EQ(b.Update(), 1) << "made past its progress";
     }},
    {"box: the enter goal fires only on a crossing, the faces inside; entered from inside it waits",
     [](CGoalBench& b) {
         CPartsObject& object = b.Object("Truck", OrvexVector3f(5, 5, 5));
         // Made while the object is inside, so it must first see the object outside before an
         // entry can count.
         b.Manager().CreateAABoxGoal("Truck", "Box", true, "Enter");
         EXPECT_EQ(b.Update(), 0);
         object.SetPosition(OrvexVector3f(10.5f, 5, 5));
         b.Manager().CreateAABoxGoal("Truck", "Box", false, "Leave");
         // This update matters for both goals: the enter goal sees the object outside, which
         // prepares it for the crossing, and the leave goal is shown not to fire for an object
         // that was never in.
         EXPECT_EQ(b.Update(), 0) << "the leave goal was made outside";
         // A face belongs to the box, so x = 10 is inside. The enter goal fires, and the leave
         // goal now knows the object to be in and fires at x = 20.
         object.SetPosition(OrvexVector3f(10, 5, 5));
         EXPECT_EQ(b.Update(), 1) << "onto the face: entered";
         object.SetPosition(OrvexVector3f(20, 5, 5));
         EXPECT_EQ(b.Update(), 1) << "left";
     }},
};

// Takes a row as its parameter and keeps nothing itself; what a row needs is on its bench.
class CGoalTypesTest : public ::testing::TestWithParam<SGoalRow>
{
};

std::string GoalRowName(const ::testing::TestParamInfo<SGoalRow>& info)
{
    std::string sName;
    // Test names may hold only letters, digits and underscores, so spaces and punctuation are
    // dropped. The cast is needed because isalnum is undefined for negative char values.
    for (const char* p = info.param.m_szName; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            sName += *p;
    // The text is cut at 60 characters, which could make two rows alike; the row's index at the
    // end keeps the names unique.
    return sName.substr(0, 60) + "_" + std::to_string(info.index);
}
} // namespace

TEST_P(CGoalTypesTest, Row)
{
    // Made inside the test, so each row starts with no goals and no objects, and the bench's
    // destructor runs as part of the row.
    CGoalBench bench;
    GetParam().m_Run(bench);
}

INSTANTIATE_TEST_SUITE_P(Table, CGoalTypesTest, ::testing::ValuesIn(kGoalRows), GoalRowName);

// Goals built on names the mission does not have: said once per operation and name as bad
// input of the script, made all the same, never called back, and gone at their first check.
TEST(CGoalCreationTest, GoalsOnMissingNamesAreSaidOnceAndGoWithoutACallBack)
{
    CGoalBench bench;
    std::vector<std::string> vBadInput;
    // The sink writes into a local vector, so the previous one is put back before the test's end
    // and nothing is reported into a vector that is gone.
    const OrvexBadInputSink previous =
        OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
    CGoalManager& m = bench.Manager();
    const OrvexVector3f vPoint(1, 2, 3);
    // Kept as functions and not as finished goals, so the whole list can be run twice with the
    // same names.
    const std::vector<std::function<IGoal*()>> vCreate = {
        [&] { return m.CreateDistanceGoal("Nowhere", "Nowhere", 1.0f, "F", true); },
        [&] { return m.CreateLeaveAreaGoal("Nowhere", "Nowhere", 1.0f, "F", true); },
        [&] { return m.CreateHPGoal("Nowhere", 0.0f, "F"); },
        [&] { return m.CreatePositionGoal("Nowhere", vPoint, 5.0f, "F"); },
        [&] { return m.CreateHitByWeapon("Nowhere", 3, "F"); },
        [&] { return m.CreateNumOfObjectsInGroupGoal("Nowhere", 5, "F"); },
        [&] { return m.CreateParatrooperLandedSuccessfullyGoal("Nowhere", "F"); },
        [&] { return m.CreateParatrooperLandedFailedGoal("Nowhere", "F"); },
        [&] { return m.CreatePlaneLandedGoal("Nowhere", "F"); },
        [&] { return m.CreatePlaneLandedAndStoppedGoal("Nowhere", "F"); },
        [&] { return m.CreatePlaneCrashedGoal("Nowhere", "F"); },
        [&] { return m.CreateTurretsDestroyed("Nowhere", "F"); },
        [&] { return m.CreatePlaneStratShootGoal("Nowhere", "F"); },
        [&] { return m.CreateObjectivesCountGoal("Nowhere", 5, "F"); },
        [&] { return m.CreateTakingOffFinishGoal("Nowhere", "F"); },
        [&] { return m.CreateEnterCloudGoal("Nowhere", 0, "F"); },
        [&] { return m.CreateLeaveCloudGoal("Nowhere", 0, "F"); },
        [&] { return m.CreateEnterFrustumGoal("Nowhere", 1.0f, 100.0f, 0, "F"); },
        [&] { return m.CreateLeaveFrustumGoal("Nowhere", 1.0f, 100.0f, 0, "F"); },
        [&] { return m.CreatePathProgressGoal("Nowhere", "Nowhere", -1.0f, "F"); },
        [&] { return m.CreateAABoxGoal("Nowhere", "Nowhere", false, "F"); },
        [&] { return m.CreatePlayersDistanceGoal("Nowhere", 100.0f, "F", true); },
    };
    // The second round makes the goals again but must add no message, since each operation has
    // already named its missing name once.
    for (int iRound = 0; iRound < 2; ++iRound)
        for (const auto& create : vCreate)
            EXPECT_NE(create(), nullptr);
    OrvexSetBadInputSink(previous);
    // 22 operations in two rounds give 44 goals: a missing name does not stop a goal from being
    // made.
    EXPECT_EQ(bench.GoalCount(), 2 * static_cast<int>(vCreate.size()));
    // Said once each: the distance goal's two groups are one name; the clouds (the layer and
    // not the object), the views, the path and the box say nothing of the object.
    const std::vector<std::string> vSaid = {
        "CreateDistanceGoal: there is no group \"Nowhere\"",
        "CreateLeaveAreaGoal: there is no object \"Nowhere\"",
        "CreateHPGoal: there is no object \"Nowhere\"",
        "CreatePositionGoal: there is no group \"Nowhere\"",
        "CreateHitByWeapon: there is no object \"Nowhere\"",
        "CreateNumOfObjectsInGroupGoal: there is no group \"Nowhere\"",
        "CreateParatrooperLandedSuccessfullyGoal: there is no paratrooper \"Nowhere\"",
        "CreateParatrooperLandedFailedGoal: there is no paratrooper \"Nowhere\"",
        "CreatePlaneLandedGoal: there is no plane \"Nowhere\"",
        "CreatePlaneLandedAndStoppedGoal: there is no plane \"Nowhere\"",
        "CreatePlaneCrashedGoal: there is no plane \"Nowhere\"",
        "CreateTurretsDestroyed: there is no object \"Nowhere\"",
        "CreatePlaneStratShootGoal: there is no plane \"Nowhere\"",
        "CreateObjectivesCountGoal: there is no group \"Nowhere\"",
        "CreateTakingOffFinishGoal: there is no plane \"Nowhere\"",
        "CreateEnterCloudGoal: there is no cloud layer \"0\"",
        "CreateLeaveCloudGoal: there is no cloud layer \"0\"",
        "CreatePlayersDistanceGoal: there is no object \"Nowhere\"",
    };
    // The loop below reads vBadInput at each index of vSaid, so it must not run with fewer
    // messages. Of the 22 operations, 18 report something.
    ASSERT_EQ(vBadInput.size(), vSaid.size());
    // The messages come in the order of vCreate, which vSaid follows; a new operation has to be
    // added at the same place in both.
    for (size_t i = 0; i < vSaid.size(); ++i)
        EXPECT_NE(vBadInput[i].find(vSaid[i]), std::string::npos) << vBadInput[i];
    // Even the goals whose condition would hold without their objects never fire.
    EXPECT_EQ(bench.Update(), 0);
    EXPECT_EQ(bench.GoalCount(), 0);
    // An object with a missing group, a group with a missing object.
    bench.Object("Known");
    bench.Group("Flight", {bench.GetInteractiveObject("Known")});
    // A name that is not an object is treated as a group, so a missing name gives the class that a
    // group would give.
    EXPECT_STREQ(m.CreateDistanceGoal("Known", "Nowhere", 1.0f, "F", true)->GetClassName(), "CDistanceGOGoal");
    EXPECT_STREQ(m.CreateDistanceGoal("Nowhere", "Flight", 1.0f, "F", true)->GetClassName(), "CDistanceGGGoal");
    EXPECT_STREQ(m.CreateDistanceGoal("Flight", "Nowhere", 1.0f, "F", true)->GetClassName(), "CDistanceGGGoal");
    std::vector<std::string> vSecond;
    const OrvexBadInputSink saved =
        OrvexSetBadInputSink([&](const char*, const char* szMessage) { vSecond.push_back(szMessage); });
    // With a distance of 0 the condition would hold for any two objects, so only the missing one
    // keeps the goal from firing. The name is a new one because "Nowhere" has already been said
    // for this operation.
    m.CreateLeaveAreaGoal("Known", "Elsewhere", 0.0f, "F", true);
    OrvexSetBadInputSink(saved);
    ASSERT_EQ(vSecond.size(), 1u) << "the second name is looked up and said too";
    EXPECT_NE(vSecond[0].find("there is no object \"Elsewhere\""), std::string::npos) << vSecond[0];
    // The rest are pairs in which one name exists and the other does not, in both orders where
    // that matters. They must end like the goals with nothing at all: no call-back, and gone after
    // one update.
    m.CreateLeaveAreaGoal("Known", "Nowhere", 0.0f, "F", true);
    m.CreateLeaveAreaGoal("Nowhere", "Known", 0.0f, "F", true);
    m.CreateAABoxGoal("Known", "Nowhere", false, "F");
    m.CreateAABoxGoal("Nowhere", "Box", false, "F");
    m.CreatePathProgressGoal("Known", "Nowhere", -1.0f, "F");
    EXPECT_EQ(bench.Update(), 0);
    EXPECT_EQ(bench.GoalCount(), 0);
}

TEST(CGoalCreationTest, ADistanceGoalsClassFollowsWhetherEachNameIsAnObjectOrAGroup)
{
    CGoalBench bench;
    bench.Object("Radar");
    // Even an empty group counts as a group when the class is chosen; its members are not looked
    // at for that.
    bench.Group("Luftwaffe", {});
    const struct
    {
        const char* m_szA;
        const char* m_szB;
        const char* m_szClass;
    } cases[] = {
        {"Radar", "Radar", "CDistanceGoal"},
        {"Radar", "Luftwaffe", "CDistanceGOGoal"},
        {"Luftwaffe", "Radar", "CDistanceGOGoal"},
        {"Luftwaffe", "Luftwaffe", "CDistanceGGGoal"},
    };
    for (const auto& c : cases)
    {
        IGoal* pGoal = bench.Manager().CreateDistanceGoal(c.m_szA, c.m_szB, 10.0f, "F", false);
        // Stops the test here, as the next lines would use the null pointer.
        ASSERT_NE(pGoal, nullptr);
        EXPECT_STREQ(pGoal->GetClassName(), c.m_szClass) << c.m_szA << " " << c.m_szB;
        // Comparing with a std::string compares the text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(pGoal->GetCallbackName(), std::string("F"));
    }
}

// Each call-back is a run-log line with the goal's class and the repeating timer's count.
TEST(CGoalCreationTest, EachCallBackIsALineOfTheRunLog)
{
    CGoalBench bench;
    // A negative time fires at the first update, so a few frames are enough to see repeated
    // call-backs. The four timers cover a count of 3, an endless one, a single one and the last
    // call-back of a pair.
    bench.Manager().CreateTimerGoal(-1.0f, 3, "OnRadioCheck");
    bench.Manager().CreateTimerGoal(-1.0f, 0, "OnEndless");
    bench.Manager().CreateTimerGoal(-1.0f, 1, "OnOnce");
    bench.Manager().CreateTimerGoal(-1.0f, 2, "OnTwice");
    // The capture starts before the log is switched on and is read after it is switched off, so
    // the text holds the lines of these three updates.
    testing::internal::CaptureStdout();
    OrvexSetRunLogEnabled(true);
    bench.Update(1.0f);
    bench.Update(1.0f); // re-armed: the period runs again
    bench.Update(1.0f);
    OrvexSetRunLogEnabled(false);
    const std::string sLog = testing::internal::GetCapturedStdout();
    for (const char* szLine : {"goal CTimerGoal of ", " fired: OnRadioCheck (1 of 3)", " fired: OnRadioCheck (2 of 3)",
                               " fired: OnEndless (1)", " fired: OnEndless (2)", " fired: OnOnce\n",
                               " fired: OnTwice (2 of 2)"})
        EXPECT_NE(sLog.find(szLine), std::string::npos) << szLine << " in\n" << sLog;
    // A timer that fires once gets no count in brackets. The endless one shows its number without
    // a total, as it has none.
    EXPECT_EQ(sLog.find("OnOnce ("), std::string::npos);
}

// A goal whose object is destroyed and then freed while it waits, a plane freed under its
// event goal, and the player freed before the hit goal (as the mission's end frees its players
// before its goals): nothing touches them again, and the goals go without call-backs.
TEST(CGoalCreationTest, GoalsWhoseObjectsOrPlayerAreFreedWhileTheyWaitGoWithoutTouchingThem)
{
    CGoalBench bench;
    CPartsObject& radar = bench.Object("Radar");
    radar.AddPart(100.0f);
    bench.Plane("Spit");
    bench.Object("Bridge");
    bench.Player(0);
    CGoalManager& m = bench.Manager();
    // None of these goals is met at the start: the radar is at full health and 100 units from the
    // plane, nobody has fired, the plane follows no road, and the radar stands on the corner of
    // the box, which is inside it.
    m.CreateHPGoal("Radar", 0.5f, "OnRadarLost");
    m.CreateDistanceGoal("Radar", "Spit", 1.0f, "OnNear", true);
    m.CreatePlaneStratShootGoal("Spit", "OnShot");
    m.CreatePathProgressGoal("Spit", "Road", 0.0f, "OnRoad");
    m.CreateAABoxGoal("Radar", "Box", false, "OnLeft");
    m.CreateHitByWeapon("Bridge", 1, "OnHit");
    // One update with everything alive, so the goals have been checked on their objects before
    // these are taken away.
    EXPECT_EQ(bench.Update(), 0);
    radar.SetDestroyed(true);
    // The radar is freed after being destroyed, the plane without ever being destroyed; the goals
    // have to cope with both.
    bench.Free("Radar");
    bench.Free("Spit");
    EXPECT_EQ(bench.Update(), 0);
    // Five of the six goals depended on the radar or the plane and go in this update.
    EXPECT_EQ(bench.GoalCount(), 1) << "only the hit goal, whose target and player live";
    bench.FreePlayer(0);
    EXPECT_EQ(bench.Update(), 0);
    EXPECT_EQ(bench.GoalCount(), 0);
    // A hit goal whose player is freed and which is deleted with the manager before its next
    // check.
    bench.Player(0);
    // No update follows, so it is the bench's destructor that deletes this goal, after its player
    // is gone. The goal must not try to leave the event of that freed player.
    m.CreateHitByWeapon("Bridge", 1, "OnHit");
    bench.FreePlayer(0);
}

// Without a player 0 the hit goal joins no event and never fires.
TEST(CGoalCreationTest, AHitGoalWithoutPlayerZeroListensToNothing)
{
    CGoalBench bench;
    bench.Object("Bridge");
    // Player 1 is there to show that the goal does not turn to his event when player 0 is missing.
    CPlayer& second = bench.Player(1);
    IGoal* pGoal = bench.Manager().CreateHitByWeapon("Bridge", 3, "OnHit");
    // The creation operation returns the base type; the cast is valid because CreateHitByWeapon
    // makes this class.
    EXPECT_FALSE(static_cast<CHitByWeapon*>(pGoal)->IsListening());
    EXPECT_EQ(second.GetHitEvent().GetCount(), 0);
    // With no event to wait for, the goal is dropped at its first check and does not stay in the
    // list for the whole mission.
    EXPECT_EQ(bench.Update(), 0);
    EXPECT_EQ(bench.GoalCount(), 0);
}
