/*
 * Turns a plane's attitude and its type's rates into the numbers that orders steer by. The
 * geometry functions keep no state of their own, while the throttle and gun helpers change an
 * action of the given set and return it, ready to be a select's answer. Leads are offsets to add
 * to the target's position, not points.
 */
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>

SLookAheadRates GetLookAheadRates(int32_t iPlaneType)
{
    const SAngularVelocityConfig& block =
        CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(iPlaneType)->m_AngularVelocity;
    SLookAheadRates rates;
    rates.m_fYaw = block.m_vRates.x;
    rates.m_fPitch = block.m_vRates.y;
    rates.m_fInertia = block.m_fInertia;
    return rates;
}

float GetLookAheadTime(const SPlaneAttitude& attitude, const SLookAheadRates& rates, float k, float fCap)
{
    return GetLookAheadTimeWithMemory(attitude, rates, 0.0f, 0.0f, k, fCap);
}

float GetLookAheadTimeWithMemory(const SPlaneAttitude& attitude, const SLookAheadRates& rates, float fDanger,
                                 float fPreviousDanger, float k, float fCap)
{
    const float fUpLength = attitude.m_vUp.Length();
    // The clamp keeps rounding from pushing u outside -1 to 1; a zero up vector counts as flying
    // on a wing tip.
    const float u = fUpLength > 0.0f ? Clamp(attitude.m_vUp.z / fUpLength, -1.0f, 1.0f) : 0.0f;
    // With yaw 0.7, pitch 1 and inertia 4.5, level flight (u = 1) gives a turn of 4.5, and k = 10
    // looks 2.2 s ahead; on a wing tip (u = 0) it is 3.15 and 3.2 s.
    const float fRate = rates.m_fYaw * (1.0f - u * u) + rates.m_fPitch * u * u;
    const float fTurn = rates.m_fInertia * fRate;
    // The negated test keeps zero out of the division and sends a NaN to the cap as well.
    if (!(fTurn > 0.0f))
        return fCap;
    const float fTime = k / fTurn * (1.0f + fDanger) * (1.0f + fPreviousDanger);
    return fTime > fCap ? fCap : fTime;
}

float GetGroundRatio(float fForwardZ, float fHeightAboveGround, float fAttackHeight)
{
    // For H = 100 at height 35, level flight gives 1 - 35 / 70 = 0.5, a vertical dive 1 - 35 / 100
    // = 0.65 and a vertical climb 1 - 35 / 40 = 0.125.
    return 1.0f - fHeightAboveGround / ((0.7f - 0.3f * fForwardZ) * fAttackHeight);
}

CAction* SetThrottleByDanger(CActionSet& set, float fTargetSpeed, float fDanger)
{
    // Danger 0.25 turns 400 into 300, and 1 or more asks for 0; a negative danger asks for more
    // than the target speed.
    set.ReachSpeed().SetSpeed(fTargetSpeed * std::max(0.0f, 1.0f - fDanger));
    return &set.ReachSpeed();
}

CAction* ReleaseGuns(CActionSet& set)
{
    set.Button().Set(0, 0);
    return &set.Button();
}

float RandomDistance(float a, float s)
{
    return a + s * static_cast<float>(MsvcRand()) / 32767.0f;
}

int32_t RandomSide()
{
    return MsvcRand() & 1;
}

OrvexVector3f GetSidePoint(const SPlaneAttitude& attitude, int32_t iSide)
{
    const OrvexVector3f vUp(0.0f, 0.0f, SIDE_POINT_DISTANCE);
    // Swapping the operands flips the side: forward (1, 0, 0) gives (0, -1000, 0) for side 0 and
    // (0, 1000, 0) for side 1. The offset is horizontal and shrinks as the nose leaves the
    // horizon.
    const OrvexVector3f vOffset = iSide == 0 ? attitude.m_vForward.Cross(vUp) : vUp.Cross(attitude.m_vForward);
    return attitude.m_vPosition + vOffset;
}

OrvexVector3f ComputeLead(const OrvexVector3f& vShooter, const OrvexVector3f& vTarget,
                          const OrvexVector3f& vDirection, float fSpeed, float fProjectileSpeed)
{
    if (!(fProjectileSpeed > 0.0f))
        return OrvexVector3f(0.0f, 0.0f, 0.0f);
    const float fDistance = (vTarget - vShooter).Length();
    // The flight time is taken to where the target is now: 1000 units at 500 last 2 s, so a target
    // moving at 100 gets a lead of 200.
    return vDirection * (fSpeed * fDistance / fProjectileSpeed);
}

OrvexVector3f ComputeTargetLead(const OrvexVector3f& vShooter, CInteractiveObject& target, float fProjectileSpeed)
{
    CBasePlane* pPlane = target.GetDesc().m_eObjectType == EOT_PLANE ? dynamic_cast<CBasePlane*>(&target) : nullptr;
    if (pPlane)
    {
        const SPlaneAttitude attitude = GetAttitude(*pPlane);
        return ComputeLead(vShooter, attitude.m_vPosition, attitude.m_vForward, pPlane->GetPlaneSpeed(),
                           fProjectileSpeed);
    }
    const OrvexVector3f vTarget = target.GetGlobalPosition();
    switch (target.GetDesc().m_eObjectType)
    {
    case EOT_SHIP:
    case EOT_VEHICLE:
    case EOT_TRAIN:
        // Ships, ground vehicles and train carriages go along their course at their control's speed.
        if (const auto* pVehicle = dynamic_cast<const CBaseVehicle*>(&target))
            return ComputeLead(vShooter, vTarget, target.GetGlobalDirection(),
                               pVehicle->CBaseVehicle::CControlExtension::GetSpeed(), fProjectileSpeed);
        break;
    case EOT_TURRET:
        // A turret on a ship moves with the ship, along the turret's own heading.
        if (auto* pTurret = dynamic_cast<CBaseTurret*>(&target))
        {
            CInteractiveObject* pCarrier = pTurret->GetOwnerObject();
            const auto* pShip = pCarrier && pCarrier->GetDesc().m_eObjectType == EOT_SHIP
                                    ? dynamic_cast<const CBaseVehicle*>(pCarrier)
                                    : nullptr;
            if (pShip)
                return ComputeLead(vShooter, vTarget, target.GetGlobalDirection(),
                                   pShip->CBaseVehicle::CControlExtension::GetSpeed(), fProjectileSpeed);
        }
        break;
    default:
        break;
    }
    return OrvexVector3f(0.0f, 0.0f, 0.0f);
}

OrvexVector3f RotateVectorAroundAxis(const OrvexVector3f& v, const OrvexVector3f& vAxis, float fAngle)
{
    const float s = std::sin(fAngle * 0.5f);
    const OrvexQuaternion q(vAxis.x * s, vAxis.y * s, vAxis.z * s, std::cos(fAngle * 0.5f));
    OrvexQuaternion qInverse = q;
    // The conjugate is the inverse only of a unit quaternion, hence the need for a unit axis; a
    // longer one would also stretch the vector.
    qInverse.Conjugate();
    const OrvexQuaternion r = q * OrvexQuaternion(v.x, v.y, v.z, 0.0f) * qInverse;
    return OrvexVector3f(r.x, r.y, r.z);
}
