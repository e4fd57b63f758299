// What mission scripts order the AI to do: the order listener of the script interface, reached
// by the ORDER_ functions. The mission's master AI answers; every operation does nothing here,
// which is what a listener that does not take an order gives. Names are the scene names of
// planes, groups, objects, airports, paths and runway boundaries (never null: an argument
// that is not a text arrives as ""); a formation is the script's letter text; numbers arrive
// finite. Operations of a single plane take a group name too, where the master AI passes the
// order on to the group's form. Declared in the order the script interface binds them.
#pragma once

class IOrderLuaListener
{
public:
    virtual ~IOrderLuaListener() = default;
    // Orders of one plane (or of a group, through the group's form).
    virtual void FlyTo(const char* /*szName*/, const char* /*szObject*/, const char* /*szFormation*/, float /*fSpeed*/) {}
    virtual void Attack(const char* /*szName*/, const char* /*szTarget*/) {}
    virtual void Kamikaze(const char* /*szName*/, const char* /*szTarget*/) {}
    // An empty boundary names none: the pilot picks the runway itself.
    virtual void TakeOff(const char* /*szName*/, const char* /*szAirport*/, const char* /*szBoundary*/) {}
    virtual void Land(const char* /*szName*/, const char* /*szAirport*/) {}
    virtual void Escort(const char* /*szName*/, const char* /*szTarget*/, const char* /*szFormation*/) {}
    virtual void ForceAttackPlayersTarget(const char* /*szName*/) {}
    virtual void ForceAttackPlayersAttacker(const char* /*szName*/) {}
    virtual void ForcePlayerFollow(const char* /*szName*/, const char* /*szText*/) {}
    // A plane, vehicle, ship or train onto the path: a and b are the script's two numbers
    // (for vehicles, ships and trains the speed in units per second and the delay in s).
    virtual void ForcePathFollowing(const char* /*szName*/, const char* /*szPath*/, float /*fA*/, float /*fB*/) {}
    virtual void AllowSpeedViolation(const char* /*szName*/, bool /*bAllow*/) {}
    virtual void SetCurrentOrderAsSecondary(const char* /*szName*/) {}
    virtual void ForceShooting(const char* /*szName*/, bool /*bOn*/) {}
    virtual void ForceSecondaryShooting(const char* /*szName*/, bool /*bOn*/) {}
    virtual void RoundGroundTurretAttackOrder(const char* /*szPlane*/, const char* /*szTarget*/) {}
    virtual void AceAttack(const char* /*szPlane*/, const char* /*szTarget*/) {}
    virtual void Immelmann(const char* /*szPlane*/) {}
    virtual void ReverseImmelmann(const char* /*szPlane*/) {}
    virtual void InnerLoop(const char* /*szPlane*/) {}
    virtual void OuterLoop(const char* /*szPlane*/) {}
    virtual void BombingRun(const char* /*szPlane*/, const char* /*szTarget*/, float /*fA*/, float /*fB*/) {}
    // A plane's queue first, else a group's.
    virtual void OnOffOrderQueue(const char* /*szName*/, bool /*bOn*/) {}
    // Orders of a group.
    virtual void GroupFlyTo(const char* /*szGroup*/, const char* /*szObject*/, const char* /*szFormation*/, float /*fSpeed*/) {}
    virtual void GroupAttack(const char* /*szGroup*/, const char* /*szTarget*/) {}
    virtual void GroupAttack_QP(const char* /*szGroup*/, const char* /*szTarget*/) {}
    virtual void GroupAttack2(const char* /*szGroup*/, const char* /*szTarget*/) {}
    virtual void GroupTakeOff(const char* /*szGroup*/, const char* /*szAirport*/, const char* /*szBoundary*/) {}
    virtual void GroupKamikaze(const char* /*szGroup*/, const char* /*szTarget*/) {}
    virtual void GroupLand(const char* /*szGroup*/, const char* /*szAirport*/) {}
    virtual void GroupEscort(const char* /*szGroup*/, const char* /*szTarget*/, const char* /*szFormation*/) {}
    virtual void GroupForceAttackPlayersTarget(const char* /*szGroup*/) {}
    virtual void GroupForceAttackPlayersAttacker(const char* /*szGroup*/) {}
    virtual void GroupForcePlayerFollow(const char* /*szGroup*/, const char* /*szText*/) {}
    virtual void GroupForcePathFollowing(const char* /*szGroup*/, const char* /*szFormation*/, const char* /*szPath*/,
                                         float /*fA*/, float /*fB*/)
    {
    }
    virtual void GroupBombingRun(const char* /*szGroup*/, const char* /*szTarget*/, const char* /*szFormation*/,
                                 float /*fA*/, float /*fB*/)
    {
    }
    virtual void GroupSetCurrentOrderAsSecondary(const char* /*szGroup*/) {}
    virtual void ForceGroupControl(const char* /*szName*/) {}
    virtual void GroupAllowSpeedViolation(const char* /*szGroup*/, bool /*bAllow*/) {}
    virtual void GroupForceGroupControl(const char* /*szGroup*/) {}
    virtual void GroupForceShooting(const char* /*szGroup*/, bool /*bOn*/) {}
    virtual void GroupForceSecondaryShooting(const char* /*szGroup*/, bool /*bOn*/) {}
    virtual void GroupMultiFreeForAll(const char* /*szGroup*/) {}
};
