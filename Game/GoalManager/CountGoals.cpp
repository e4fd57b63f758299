/*
 * Goals that fire when few enough of a group's objects are in play, and goals that fire on a shot
 * or hit heard through an event. The counting goals poll: they walk the group afresh at each check
 * and keep no running total. The event goals join their events in the constructor and leave them
 * in the destructor. The hit goal's handler sets the state itself, while the shot goal's handlers
 * raise a flag for Check to read.
 */
#include "Game/GoalManager/CountGoals.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Bullet.h"

int32_t CNumberOfObjectsInGroupGoal::CountInPlay(const IInteractiveObjectsGroup& group, uint32_t uFlags)
{
    int32_t iCount = 0;
    for (int i = 0; i < group.GetObjectCount(); ++i)
    {
        const CInteractiveObject* pObject = group.GetObject(i);
        // With uFlags 0 the mask test is true for every object; with uFlags 3, an object that has
        // just bit 1 gives 1, not 3, and is left out.
        if (pObject && !pObject->IsDestroyed() && pObject->IsEnabled() && (pObject->GetDesc().m_uFlags & uFlags) == uFlags)
            ++iCount;
    }
    return iCount;
}

void CNumberOfObjectsInGroupGoal::Check(float)
{
    if (!m_pGroup)
    {
        SetFinished(true);
        return;
    }
    // With a count of 2 and five objects in play, the goal fires once three are destroyed or
    // disabled; a negative count is never reached.
    if (CountInPlay(*m_pGroup, 0) <= m_iCount)
        SetState(true);
}

void CObjectivesCountGoal::Check(float)
{
    if (!m_pGroup)
    {
        SetFinished(true);
        return;
    }
    if (CNumberOfObjectsInGroupGoal::CountInPlay(*m_pGroup, SInteractiveObjectDesc::FLAG_OBJECTIVE) <= m_iCount)
        SetState(true);
}

CHitByWeapon::CHitByWeapon(CInteractiveObject* pTarget, CPlayer* pPlayer, int32_t iWeaponFlags)
    : m_Target(pTarget), m_iWeaponFlags(iWeaponFlags), m_Player(pPlayer)
{
    if (pTarget && pPlayer)
    {
        pPlayer->GetHitEvent().Add(this, &CHitByWeapon::OnPlayerHit);
        // Remembered so that the destructor removes the handler only if it was added.
        m_bListening = true;
    }
}

CHitByWeapon::~CHitByWeapon()
{
    if (CPlayer* pPlayer = m_bListening ? m_Player.Get() : nullptr)
        pPlayer->GetHitEvent().Remove(this, &CHitByWeapon::OnPlayerHit);
}

void CHitByWeapon::Check(float)
{
    if (!m_Target.Get() || !m_Player.Get())
        SetFinished(true);
}

void CHitByWeapon::OnPlayerHit(const CPlayer::SHitInfo& hit)
{
    CInteractiveObject* pTarget = m_Target.Get();
    if (!pTarget || !hit.m_pHit || hit.m_pHit->pTarget != pTarget || !hit.m_pHit->pBullet)
        return;
    const int iKind = hit.m_pHit->pBullet->GetBulletType();
    // The flags are bits: 3 accepts both kinds, 1 lets a bomb hit pass without effect.
    if ((m_iWeaponFlags & ROCKETS) && iKind == EBT_ROCKET)
        SetState(true);
    else if ((m_iWeaponFlags & BOMBS) && iKind == EBT_BOMB)
        SetState(true);
}

CPlaneStratShootGoal::CPlaneStratShootGoal(CBasePlane* pPlane) : m_Plane(pPlane)
{
    if (!pPlane)
        return;
    pPlane->GetWeaponFiredEvent().Add(this, &CPlaneStratShootGoal::OnWeaponFired);
    pPlane->GetPlaneBulletCreatedEvent().Add(this, &CPlaneStratShootGoal::OnBulletCreated);
}

CPlaneStratShootGoal::~CPlaneStratShootGoal()
{
    if (CBasePlane* pPlane = m_Plane.Get())
    {
        pPlane->GetWeaponFiredEvent().Remove(this, &CPlaneStratShootGoal::OnWeaponFired);
        pPlane->GetPlaneBulletCreatedEvent().Remove(this, &CPlaneStratShootGoal::OnBulletCreated);
    }
}

void CPlaneStratShootGoal::Check(float)
{
    // A freed plane is tested first, so a shot heard just before it went gives no call-back.
    if (!m_Plane.Get())
        SetFinished(true);
    else if (m_bFired)
        SetState(true);
}

void CPlaneStratShootGoal::OnWeaponFired(IWeapon*) { m_bFired = true; }

void CPlaneStratShootGoal::OnBulletCreated(IBullet*) { m_bFired = true; }
