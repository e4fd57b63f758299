// The mission's master AI: it takes the orders of the mission script (the ORDER_ functions,
// through the script interface's order listeners, which the mission's managers join it to while
// the mission runs), drives the AI planes' decisions and the wingmen's orders, and keeps its
// active switch and its two wingman-order events (the HUD's and the voice's), which the mission
// binds and unbinds.
//
// Orders resolve the script's names through the mission's object access. A name that matches
// nothing, a path or airport that the order needs and cannot find, is reported and said once per
// operation and name in the run log ("bad input: <script>: ..."), for at most MAX_REPORTED_NAMES
// pairs; the order then does nothing. Path orders reach the vehicles, ships and trains; a plane's
// order takes its AI pilot out of its group's orders and gives the pilot the order (queued while
// the pilot's queue is on); an order the plane cannot take (a human player flies it, or a
// take-off while it is not landed) is said once as bad input and ignored by the pilot. Group
// orders resolve their names and hand the group's controller the order's parameter record. Main
// thread only.
#pragma once

#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/VNLuaInterface/Listeners/OrderLuaListener.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>

class CBasePlane;
template <class T>
class CObjectColection;
class CInteractiveObject;
class CPath3D;
class CAIGroupController;
class CAIPlaneController;
class IInteractiveObjectsGroup;
class IObjectAccess;
class CMasterTurretAI;

class CMasterAI : public IOrderLuaListener
{
public:
    // Operation and name pairs said in the run log at most once each, and at most this many.
    static constexpr size_t MAX_REPORTED_NAMES = 256;

    // Nearer than this (squared) two planes avoid each other.
    static constexpr float AVOID_SQUARED_DISTANCE = 10000.0f;
    // Nearer than this (squared) when a human flies either of the two.
    static constexpr float AVOID_SQUARED_DISTANCE_HUMAN = 22500.0f;

    // Takes the scene's plane collection, read anew each frame.
    // Makes the mission's master turret AI.
    explicit CMasterAI(IObjectAccess* pObjects);
    ~CMasterAI() override;
    CMasterAI(const CMasterAI&) = delete;
    CMasterAI& operator=(const CMasterAI&) = delete;

    // Wingman-order values on the two events (the HUD shows 8 as "no target").
    enum EWingmanOrder : int32_t
    {
        WO_ATTACK_MY_TARGET = 0,
        WO_FOLLOW_ME = 1,
        WO_PROTECT_ME = 2,
        WO_FIRE_AT_WILL = 3,
        WO_NO_TARGET = 8,
    };

    // Once a frame: the master turret AI's hand-out of targets, the wingmen's fall-back to
    // following the player when their group has no running order, then one stride of the pairwise collision check over the scene's planes (each pair
    // comes up once in n - 1 frames); both pilots of a pair too near each other avoid it.
    void Update(float fDt);
    // The pair of planes i and j of the collection: nothing for i = j, a parked (speed 0) or
    // disabled plane; nearer than 100 (150 when a human flies either), each pilot avoids the other.
    void CheckPairCollision(int32_t i, int32_t j);
    int32_t GetPairStride() const { return m_nPairStride; }
    int64_t GetPairChecks() const { return m_iPairChecks; }
    int64_t GetAvoidOrders() const { return m_iAvoidOrders; }
    int64_t GetWingmanOrders() const { return m_iWingmanOrders; }
    // "master AI: 5310 pair checks, 2 avoid orders, 1 wingman orders"
    std::string Describe() const;

    // The first player's wingman command (ICockpit::ECockpitOrders 0 follow me, 1 protect me,
    // 2 attack my target, 3 fire at will), from the player's order event on the main thread.
    // Ignored while paused or in a cinematic, while the player's object is destroyed, while the
    // master AI is not active and while no wingman flies. An order given goes out on both
    // events and into the player's statistics and the run log; one that finds nothing to do
    // sends only WO_NO_TARGET to the HUD.
    void OnCockpitOrder(int32_t iOrder);
    // The four wingman orders on the wingmen group's controller; true when an order was given.
    bool AttackPlayersTarget();
    bool AttackPlayersAttackers();
    bool FollowPlayer();
    bool FireAtWill();
    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    // Raised with the order given to the wingmen.
    TFunctorSingleOneArg<int32_t>& GetWingmanOrderHudEvent() { return m_WingmanOrderHudEvent; }
    TFunctorSingleOneArg<int32_t>& GetWingmanOrderSoundEvent() { return m_WingmanOrderSoundEvent; }
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }
    CMasterTurretAI* GetMasterTurretAI() const { return m_pMasterTurretAI; }

    // IOrderLuaListener: every operation but the six the master AI leaves to the wingman
    // commands (ForceAttackPlayersTarget, ForceAttackPlayersAttacker, ForcePlayerFollow and
    // their group forms).
    void FlyTo(const char* szName, const char* szObject, const char* szFormation, float fSpeed) override;
    void Attack(const char* szName, const char* szTarget) override;
    void Kamikaze(const char* szName, const char* szTarget) override;
    void TakeOff(const char* szName, const char* szAirport, const char* szBoundary) override;
    void Land(const char* szName, const char* szAirport) override;
    void Escort(const char* szName, const char* szTarget, const char* szFormation) override;
    // The path must exist. A plane of the name is ordered onto it (with the AI pilots); a
    // vehicle, ship or train of the name that is not destroyed follows it at speed a (units per
    // second) after delay b (s); other kinds of object do nothing.
    void ForcePathFollowing(const char* szName, const char* szPath, float fA, float fB) override;
    void AllowSpeedViolation(const char* szName, bool bAllow) override;
    void SetCurrentOrderAsSecondary(const char* szName) override;
    void ForceShooting(const char* szName, bool bOn) override;
    void ForceSecondaryShooting(const char* szName, bool bOn) override;
    void RoundGroundTurretAttackOrder(const char* szPlane, const char* szTarget) override;
    void AceAttack(const char* szPlane, const char* szTarget) override;
    void Immelmann(const char* szPlane) override;
    void ReverseImmelmann(const char* szPlane) override;
    void InnerLoop(const char* szPlane) override;
    void OuterLoop(const char* szPlane) override;
    void BombingRun(const char* szPlane, const char* szTarget, float fA, float fB) override;
    // A plane's pilot queue first; otherwise the group's order queue.
    void OnOffOrderQueue(const char* szName, bool bOn) override;
    void GroupFlyTo(const char* szGroup, const char* szObject, const char* szFormation, float fSpeed) override;
    void GroupAttack(const char* szGroup, const char* szTarget) override;
    void GroupAttack_QP(const char* szGroup, const char* szTarget) override;
    void GroupAttack2(const char* szGroup, const char* szTarget) override;
    void GroupTakeOff(const char* szGroup, const char* szAirport, const char* szBoundary) override;
    void GroupKamikaze(const char* szGroup, const char* szTarget) override;
    // Any airport: at one without a runway the members fly their holding pattern over it.
    void GroupLand(const char* szGroup, const char* szAirport) override;
    void GroupEscort(const char* szGroup, const char* szTarget, const char* szFormation) override;
    void GroupForcePathFollowing(const char* szGroup, const char* szFormation, const char* szPath, float fA,
                                 float fB) override;
    void GroupBombingRun(const char* szGroup, const char* szTarget, const char* szFormation, float fA,
                         float fB) override;
    void GroupSetCurrentOrderAsSecondary(const char* szGroup) override;
    void ForceGroupControl(const char* szName) override;
    void GroupAllowSpeedViolation(const char* szGroup, bool bAllow) override;
    void GroupForceGroupControl(const char* szGroup) override;
    void GroupForceShooting(const char* szGroup, bool bOn) override;
    void GroupForceSecondaryShooting(const char* szGroup, bool bOn) override;
    void GroupMultiFreeForAll(const char* szGroup) override;

    // The wingmen group's controller, none without the group.
    CAIGroupController* WingmenController() const;
    // How many operation and name pairs the run log has said (tests).
    size_t GetReportedNameCount() const { return m_ReportedNames.size(); }

private:
    // One line of bad input for the operation and the name, once, while fewer than
    // MAX_REPORTED_NAMES have been said.
    void ReportBadName(const char* szOperation, const char* szName, const char* szWhat);
    IInteractiveObjectsGroup* FindGroup(const char* szName) const;
    // The plane of the name; reported as "plane or group" when there is none.
    CBasePlane* FindPlane(const char* szOperation, const char* szName);
    // The group of the name; reported when there is none.
    IInteractiveObjectsGroup* FindGroupOrReport(const char* szOperation, const char* szName);
    // The interactive object of the name; reported when there is none.
    CInteractiveObject* FindObject(const char* szOperation, const char* szName, const char* szWhat);
    // A target: a group or an interactive object; reported when it is neither.
    bool FindTarget(const char* szOperation, const char* szName);
    // An airport with at least one runway; reported when it is missing or has none.
    IAirport* FindAirportWithRunway(const char* szOperation, const char* szName);
    CPath3D* FindPath(const char* szOperation, const char* szName);
    // The controller of the group of the name; reported when there is no group.
    CAIGroupController* GroupController(const char* szOperation, const char* szGroup);
    // A group order on a target: the group record when the target names a group (started on the
    // whole subtree with bAllObjects), else the object record; each filled further by its
    // function (none: the target alone).
    template <class TGroupRecord, class TObjectRecord>
    void GroupOrderOnTarget(const char* szOperation, const char* szGroup, const char* szTarget,
                            const std::function<void(TGroupRecord&)>& fillGroup,
                            const std::function<void(TObjectRecord&)>& fillObject, bool bAllObjects);
    // The setting each AI plane of the group takes (members from the last to the first).
    void GroupMemberOrder(const char* szOperation, const char* szGroup,
                          const std::function<void(CAIPlaneController&)>& order);
    // A plane's pilot (none without one).
    static CAIPlaneController* PilotOf(CBasePlane* pPlane);
    // The object a plane's pilot escorts in its formation (none when it escorts nothing).
    static const CInteractiveObject* EscortedBy(CBasePlane* pPlane);
    // The pilot of a plane given an order: it leaves its group's orders; a plane a human flies is
    // said once as bad input (the pilot then refuses the order itself).
    CAIPlaneController* OrderedPilot(const char* szOperation, const char* szName, CBasePlane* pPlane);
    // One line of bad input for an order the plane cannot take, once per operation and plane.
    void ReportRefused(const char* szOperation, const char* szName, const char* szWhy);
    // Attack or kamikaze: a plane target by its cockpit, any other as a ground target.
    void AttackLike(const char* szOperation, const char* szName, const char* szTarget, bool bKamikaze);
    // The first boundary of that name over the runways in order, with its runway; none: both null.
    static void FindRunwayBoundary(IAirport* pAirport, const char* szBoundary, IAirport::IRunway*& pRunway,
                                   IAirport::IRunwayBoundry*& pBoundary);
    // A single plane's order: the group's form when the name is a group; otherwise the plane and
    // the target are resolved. False when the group took it or a name is missing.
    bool PlaneOrderWithTarget(const char* szOperation, const char* szName, const char* szTarget);

    IObjectAccess* m_pObjects; // not owned: the mission
    int32_t m_nPairStride = 0;
    CObjectColection<CBasePlane>* m_pPlanes = nullptr; // the scene's
    int64_t m_iPairChecks = 0;
    int64_t m_iAvoidOrders = 0;
    int64_t m_iWingmanOrders = 0; // commands the wingmen were given
    bool m_bActive = true;
    CMasterTurretAI* m_pMasterTurretAI = nullptr; // owned
    TFunctorSingleOneArg<int32_t> m_WingmanOrderHudEvent;
    TFunctorSingleOneArg<int32_t> m_WingmanOrderSoundEvent;
    std::set<std::pair<std::string, std::string>> m_ReportedNames;
};
