/*
 * Flies a rocket from its rack to a point chosen at launch and explodes it there. OnLaunched
 * traces the path through the world, keeps the end point with the matching effect and sets
 * m_iState to 1; UpdateBullet then speeds the rocket up and compares the distance flown with the
 * distance to that point. OnHit can cut the flight short, either by exploding at once or by moving
 * the aim point nearer. StartExplosion sets state 2, from which two further updates lead to state
 * 4, where UpdateBullet does nothing more.
 */
#include "Game/Objects/Weapons/Rockets/RocketBullet.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/HeavyWeaponOwner.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>

namespace
{
// The orientation looking along the unit forward axis with a horizontal side axis.
bool RocketLookAlong(const OrvexVector3f& vForward, OrvexMatrix3x3& mOut)
{
    // The side is up crossed with forward: (1, 0, 0) gives (0, 1, 0), and the third axis is then
    // (0, 0, 1). A vertical or zero forward has no horizontal side, so the call fails and leaves
    // mOut untouched.
    OrvexVector3f vSide(-vForward.y, vForward.x, 0.0f);
    const float fLength = vSide.Length();
    if (!(fLength > 0.0f))
        return false;
    vSide = vSide * (1.0f / fLength);
    mOut = OrvexMatrix3x3::FromColumns(vForward, vSide, vForward.Cross(vSide));
    return true;
}

OrvexVector3f RocketNormalised(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    // A zero vector comes back unchanged; RocketLookAlong then refuses it, so a rocket exactly at
    // its aim point keeps its orientation.
    return fLength > 0.0f ? v * (1.0f / fLength) : v;
}
} // namespace

CRocketBullet::CRocketBullet()
    : CExplosiveBullet(EBT_ROCKET, OrvexVector3f(0.0f, -0.5f, -0.5f), OrvexVector3f(2.0f, 0.5f, 0.5f), BOX_GROUP),
      m_pExhaustEmitter(MakeEmitter(EXHAUST_EFFECT)), m_pLandEmitter(MakeEmitter(LAND_EFFECT)),
      m_pWaterEmitter(MakeEmitter(WATER_EFFECT)), m_pAirEmitter(MakeEmitter(AIR_EFFECT))
{
    // Points to one of the other emitters and owns nothing, which is why the destructor does not
    // delete it. It is set from the start so that StartExplosion can use it without a null test.
    m_pImpactEmitter = m_pAirEmitter;
}

CRocketBullet::~CRocketBullet()
{
    delete m_pExhaustEmitter;
    delete m_pLandEmitter;
    delete m_pWaterEmitter;
    delete m_pAirEmitter;
}

void CRocketBullet::StopEffects()
{
    m_pExhaustEmitter->SetPaused(true);
    m_pLandEmitter->SetPaused(true);
    m_pWaterEmitter->SetPaused(true);
    m_pAirEmitter->SetPaused(true);
}

// The rocket's own speed comes on top of the carrier's: 300 from the data and 150 at launch give
// 450. Without global data the launch speed alone remains, and the rocket does not accelerate.
float CRocketBullet::GetTopSpeed() const
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const float fRocket = pGlobalData ? pGlobalData->m_physicsData.GetBulletSpeed(EBT_ROCKET, true) : 0.0f;
    return fRocket + m_fLaunchSpeed;
}

// Must follow a change of speed, because OnHit uses m_fBoxScale as the reach of its raycasts. The
// scale grows from 1 at rest to 1 + BOX_SPEED_FACTOR at top speed, and stays 1 when the top speed
// is zero.
void CRocketBullet::ResizeBox()
{
    const float fTop = GetTopSpeed();
    m_fBoxScale = fTop > 0.0f ? m_Params.m_fSpeed * BOX_SPEED_FACTOR / fTop + 1.0f : 1.0f;
    m_pBox->SetBoxCorners(OrvexVector3f(0.0f, -0.5f, -0.5f), OrvexVector3f(BOX_LENGTH_FACTOR * m_fBoxScale, 0.5f, 0.5f));
}

void CRocketBullet::OnLaunched()
{
    // Without a rack or release entity the rocket keeps the orientation it has and drops along the
    // world's vertical.
    CHeavyWeapon* pRack = dynamic_cast<CHeavyWeapon*>(m_pWeapon);
    const CEntity3D* pFrame = pRack ? pRack->GetReleaseEntity() : nullptr;
    if (pFrame)
        SetOrientation(pFrame->GetGlobalOrientationMatrix());
    m_vRailDown = pFrame ? pFrame->GetGlobalUpDirection() : OrvexVector3f(0.0f, 0.0f, 1.0f);
    SetPosition(m_Params.m_vStartPosition);
    m_pExhaustEmitter->SetGlobalPosition(m_Params.m_vStartPosition);
    m_pExhaustEmitter->SetGlobalOrientation(GetGlobalOrientationMatrix());
    m_pExhaustEmitter->SetPaused(false);
    m_vPrevious = m_Params.m_vStartPosition;

    // The order matters from here: the direction is read after the orientation is set, and the
    // life time and launch speed must be known before the reach is worked out below.
    m_Params.m_fLifeTime = GetKindTTL();
    m_Params.m_vDirection = GetDirection();
    const IHeavyWeaponOwner* pCarrier = GetCarrier();
    m_fLaunchSpeed = pCarrier ? pCarrier->GetPresentSpeed() : 0.0f;
    m_Params.m_fSpeed = m_fLaunchSpeed;

    SRay ray;
    ray.m_vOrigin = m_Params.m_vStartPosition;
    ray.m_vDirection = m_Params.m_vDirection;
    m_bAimed = false;
    m_bTurned = false;
    OrvexVector3f vAim;
    // GetAimDirection is asked last, once the other conditions hold. Aiming changes the traced ray
    // alone; the rocket still leaves along its nose and is brought round by TurnTowardAim.
    if (pCarrier && m_pWeapon && pCarrier->IsFullyManual() && m_pWeapon->GetControllerMode() == 2 &&
        !m_pWeapon->IsVisible() && pCarrier->GetAimDirection(vAim))
    {
        ray.m_vDirection = vAim;
        m_bAimed = true;
    }
    if (const CInteractiveObject* pOwner = m_pWeapon ? m_pWeapon->GetOwner() : nullptr)
    {
        const OrvexString* pName = pOwner->GetName();
        OrvexRunLog("rocket of %s: launched at %.0f m/s, %s", pName ? pName->AsChar() : "?", m_fLaunchSpeed,
                    m_bAimed ? "toward the crosshair" : "along the nose");
    }
    // The life time at top speed is an upper bound, since the rocket starts slower: 5 s at 450
    // units per second trace 2250 units.
    const float fReach = m_Params.m_fLifeTime * GetTopSpeed();
    SWorldTraceResult trace;
    if (fReach > 0.0f && TraceRayAgainstWorld(ray, fReach, trace, true, true, true) && trace.m_pNearest)
    {
        m_vAimPoint = trace.m_pNearest->m_vPoint;
        m_pImpactEmitter = trace.m_pNearest == &trace.m_Water ? m_pWaterEmitter : m_pLandEmitter;
    }
    else
    {
        // Nothing was met, so the rocket is to burst in the air. A level direction keeps the full
        // reach, while a climb and a dive change it in opposite ways through the sign of z.
        m_vAimPoint = ray.m_vOrigin + ray.m_vDirection * (fReach * (1.0f - CLIMB_SHORTENING * ray.m_vDirection.z));
        m_pImpactEmitter = m_pAirEmitter;
    }
    ResizeBox();
    PutBoxIntoSet();
    SetHidden(false);
    m_fDistanceToAim = (m_vAimPoint - GetGlobalPosition()).Length();
    m_pImpactEmitter->SetGlobalPosition(m_vAimPoint);
    m_bFlying = true;
    m_fAge = m_fFlightTime = m_fDistanceFlown = 0.0f;
    m_iExplosionCount = 0;
    m_iState = 1;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // State 1 must be set before this call, or the first step of the flight would not be made.
    UpdateBullet(pGlobalData ? pGlobalData->m_session.m_frameTime : 0.0f);
    // Set after the first step, so that LIVE_MASK is put on the box at the next update and not
    // during the launch.
    m_bCollisionEnablePending = true;
}

void CRocketBullet::TurnTowardAim()
{
    OrvexMatrix3x3 mTarget;
    if (!RocketLookAlong(RocketNormalised(m_vAimPoint - GetGlobalPosition()), mTarget))
        return;
    // Each update closes a share of the remaining difference equal to the flight time: a quarter
    // of it at 0.25 s, half of what is then left at 0.5 s. From 1 s on the rocket points straight
    // at the aim point, and m_bTurned stops further turning.
    if (m_fFlightTime < 1.0f)
    {
        // A plain mix of the two frames by the flight time, renormalised.
        const float fShare = std::clamp(m_fFlightTime, 0.0f, 1.0f);
        const OrvexVector3f vForward = GetDirection();
        const OrvexVector3f vMixed = RocketNormalised(vForward + (mTarget.GetDirection() - vForward) * fShare);
        OrvexMatrix3x3 mMixed;
        if (RocketLookAlong(vMixed, mMixed))
            SetOrientation(mMixed);
    }
    else
    {
        SetOrientation(mTarget);
        m_bTurned = true;
    }
    m_pExhaustEmitter->SetGlobalOrientation(GetGlobalOrientationMatrix());
    // UpdateBullet moves the rocket along m_vDirection, so it has to follow the new orientation.
    m_Params.m_vDirection = GetDirection();
}

void CRocketBullet::UpdateBullet(float fDeltaTime)
{
    switch (m_iState)
    {
    case 0:
        m_Params.m_fLifeTime = GetKindTTL();
        break;
    case 1:
    {
        if (m_bCollisionEnablePending)
        {
            m_pBox->SetMask(LIVE_MASK);
            m_bCollisionEnablePending = false;
        }
        // Tested before the next move, so the rocket may have overshot by part of a step: with 100
        // to go and steps of 8 it stops at 104 and is set back to the aim point.
        if (m_fDistanceFlown > m_fDistanceToAim)
        {
            SetPosition(m_vAimPoint);
            StartExplosion(2.0f);
            return;
        }
        // Explodes where it is, LIFE_MARGIN before its full flight time is over.
        if (m_fFlightTime > GetKindTTL() - LIFE_MARGIN)
        {
            StartExplosion(2.0f);
            return;
        }
        m_fFlightTime += fDeltaTime;
        m_fAge += fDeltaTime;
        if (m_fFlightTime < RAIL_TIME)
        {
            // Down off its rail along the plane's up axis as the plane stands now (its axis at
            // launch once there is no plane).
            const CInteractiveObject* pShooter = GetShooter();
            // This sideways shift is not counted in m_fDistanceFlown. It comes before
            // TurnTowardAim, which therefore aims from the lowered position.
            IncPosition((pShooter ? pShooter->GetGlobalUpDirection() : m_vRailDown) * (fDeltaTime * -RAIL_DROP));
        }
        if (m_bAimed && !m_bTurned)
            TurnTowardAim();
        const float fTop = GetTopSpeed();
        if (m_Params.m_fSpeed < fTop)
        {
            const CGlobalData* pGlobalData = CGlobalData::GetInstance();
            const float fAcceleration = pGlobalData ? pGlobalData->m_physicsData.GetBulletAcceleration(EBT_ROCKET) : 0.0f;
            // Capped at the top speed: 150 with an acceleration of 100 over 0.02 s becomes 152.
            m_Params.m_fSpeed = std::min(m_Params.m_fSpeed + fAcceleration * fDeltaTime, fTop);
            ResizeBox();
        }
        // Kept from before the move, because OnHit casts its ray from here to find a surface the
        // step may have passed.
        m_vPrevious = GetGlobalPosition();
        m_fDistanceFlown += m_Params.m_fSpeed * fDeltaTime;
        IncPosition(m_Params.m_vDirection * (m_Params.m_fSpeed * fDeltaTime));
        m_pExhaustEmitter->SetGlobalPosition(GetGlobalPosition());
        break;
    }
    // The exhaust is stopped in the first update after the explosion.
    case 2:
        m_pExhaustEmitter->SetPaused(true);
        m_bExploded = false;
        m_iState = 3;
        break;
    case 3:
        m_iState = 4;
        break;
    default:
        break;
    }
}

// Works from the present position, so callers place the rocket first. It also reads
// m_pImpactEmitter and m_pHitObject, which must be settled by then.
void CRocketBullet::StartExplosion(float fSeconds)
{
    const OrvexVector3f vPosition = GetGlobalPosition();
    m_pImpactEmitter->SetGlobalPosition(vPosition);
    SetHidden(true);
    float fHeight = 0.0f;
    const bool bTerrain = GetHeightAboveGround(vPosition, fHeight);
    // The first sound needs both no terrain below and a height of at most 1; a burst 300 units
    // above the water gets the second one. The choice does not look at the impact emitter.
    PlayWeaponSound(!bTerrain && fHeight <= 1.0f ? "torpedo explosion/torpedo explosion"
                                                 : "torpedo explosion/rocket explosion",
                    &vPosition);
    m_pImpactEmitter->SetPaused(false);
    // The callers here pass 2, which leaves 4 s of life after the burst.
    m_Params.m_fLifeTime = 2.0f * fSeconds;
    m_iState = 2;
    if (m_pHitObject)
        LogEnd("rocket", "exploded on", m_pHitObject);
    else
        LogEnd("rocket", m_pImpactEmitter == m_pWaterEmitter ? "exploded on the water"
                         : m_pImpactEmitter == m_pLandEmitter ? "exploded on the ground"
                                                              : "exploded in the air");
    StartSharedExplosion("CRocketBullet::StartExplosion");
}

// Handles the first contact that counts and returns, so one call reports at most one object.
// Contacts without an object and the shooter itself are passed over.
void CRocketBullet::OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (!pCollision || m_bExploded)
        return;
    const CInteractiveObject* pShooter = GetShooter();
    const OrvexVector3f vDirection = m_Params.m_vDirection;
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
    {
        CCollisionalObject3d* pContact = pCollision->m_CollisionalObjectSet.Get(i);
        CInteractiveObject* pObject = GetContactObject(pContact);
        if (!pObject || pObject == pShooter)
            continue;
        CPhysXCollisionalObject* pShape = dynamic_cast<CPhysXCollisionalObject*>(pContact);
        OrvexVector3f vNormal, vImpact;
        float fHit = 0.0f;
        const int iKind = pObject->GetDesc().m_eObjectType;
        // A plane or an air vehicle decides at once: the explosion knows what it struck.
        if (iKind == EOT_PLANE || iKind == EOT_AIRVEHICLE)
            m_pHitObject = pObject;
        if (iKind == EOT_PLANE)
        {
            m_pImpactEmitter = m_pAirEmitter;
            const OrvexVector3f vPlane = pObject->GetGlobalPosition();
            // Puts the burst PLANE_STANDOFF from the plane's centre, on the side the rocket is on.
            SetPosition(vPlane + RocketNormalised(GetGlobalPosition() - vPlane) * PLANE_STANDOFF);
            StartExplosion(2.0f);
        }
        else if (iKind == EOT_AIRVEHICLE)
        {
            m_pImpactEmitter = m_pAirEmitter;
            // The ray starts one box scale behind the rocket and runs two, so it covers the same
            // length behind and ahead. If it misses the shape, the rocket is just moved back along
            // its flight.
            const OrvexVector3f vFrom = GetGlobalPosition() - vDirection * m_fBoxScale;
            if (pShape && pShape->Raycast(vFrom, vDirection, 2.0f * m_fBoxScale, vNormal, vImpact, fHit))
                SetPosition(vImpact - vDirection * SURFACE_STANDOFF);
            else
                SetPosition(GetGlobalPosition() - vDirection * PLANE_STANDOFF);
            StartExplosion(2.0f);
        }
        else
        {
            m_pImpactEmitter = m_pLandEmitter;
            const bool bHit = pShape && pShape->Raycast(m_vPrevious, vDirection, 2.0f * m_fBoxScale, vNormal, vImpact, fHit);
            // A surface beyond the aim point is not this rocket's: the next contact decides.
            if (!bHit || !(m_fDistanceToAim - m_fDistanceFlown > fHit - m_fBoxScale))
                continue;
            m_vAimPoint = vImpact - vDirection * SURFACE_STANDOFF;
            // The rocket does not explode here but flies on until UpdateBullet finds this shorter
            // distance used up. With 90 flown, a hit at 5 and a box scale of 3, the new distance
            // is 92 less SURFACE_STANDOFF.
            m_fDistanceToAim = m_fDistanceFlown + fHit - m_fBoxScale - SURFACE_STANDOFF;
            // With its mask at zero the box should cause no more contacts on the rest of the way,
            // so the object is told of the hit just once.
            m_pBox->SetMask(0);
            m_pImpactEmitter->SetGlobalPosition(m_vAimPoint);
        }
        m_pHitObject = pObject;
        pObject->OnBulletHit(this, 0);
        return;
    }
}
