// Goals that count a group's objects still in play, and goals that listen to game events. The
// counting goals count, at every check, the group's objects that are alive and enabled (and,
// for the objectives goal, marked as mission objectives) and fire once the count is at or
// below theirs: an empty group fires at once for any count of 0 or more. The hit goal listens
// to player 0's hits and fires on a rocket or bomb hit (by its weapon flags) on its target;
// the start-shoot goal listens to the plane's shots and fires at the check after the first
// shot it hears. An event heard while the goal manager is paused is called back after the
// pause. Each goal takes its handlers off the events it joined when it is deleted, unless the
// event's owner has been freed. Each fires once; a goal without its group, target, player or
// plane never fires and goes without a call-back. Main thread.
#pragma once

#include "Game/GoalManager/Goal.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player.h"

#include <cstdint>

class IBullet;
class IInteractiveObjectsGroup;
class IWeapon;

class CNumberOfObjectsInGroupGoal : public IGoal
{
public:
    CNumberOfObjectsInGroupGoal(IInteractiveObjectsGroup* pGroup, int32_t iCount) : m_pGroup(pGroup), m_iCount(iCount) {}
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CNumberOfObjectsInGroupGoal"; }

    // The group's objects alive and enabled, and with all the flag bits of uFlags (0: any).
    static int32_t CountInPlay(const IInteractiveObjectsGroup& group, uint32_t uFlags);

private:
    IInteractiveObjectsGroup* m_pGroup; // the mission's group tree's
    int32_t m_iCount;
};

class CObjectivesCountGoal : public IGoal
{
public:
    CObjectivesCountGoal(IInteractiveObjectsGroup* pGroup, int32_t iCount) : m_pGroup(pGroup), m_iCount(iCount) {}
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CObjectivesCountGoal"; }

private:
    IInteractiveObjectsGroup* m_pGroup; // the mission's group tree's
    int32_t m_iCount;
};

class CHitByWeapon : public IGoal
{
public:
    static constexpr int32_t ROCKETS = 1;
    static constexpr int32_t BOMBS = 2;

    // Joins the player's hit event when there are a target and a player.
    CHitByWeapon(CInteractiveObject* pTarget, CPlayer* pPlayer, int32_t iWeaponFlags);
    ~CHitByWeapon() override;
    // Nothing to test: the hit handler sets the state. Goes without a call-back once the target
    // or the player has gone.
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CHitByWeapon"; }

    void OnPlayerHit(const CPlayer::SHitInfo& hit);
    bool IsListening() const { return m_bListening; }

private:
    TGoalTarget<CInteractiveObject> m_Target;
    int32_t m_iWeaponFlags;
    TGoalTarget<CPlayer> m_Player;
    bool m_bListening = false;
};

class CPlaneStratShootGoal : public IGoal
{
public:
    // Joins the plane's weapon-fired and bullet-created events.
    explicit CPlaneStratShootGoal(CBasePlane* pPlane);
    ~CPlaneStratShootGoal() override;
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CPlaneStratShootGoal"; }

    void OnWeaponFired(IWeapon* pWeapon);
    void OnBulletCreated(IBullet* pBullet);

private:
    TGoalTarget<CBasePlane> m_Plane;
    bool m_bFired = false;
};
