#include "Game/Objects/Weapons/Bombs/DropRelease.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/BulletParams.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/HeavyWeaponOwner.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cfloat>

namespace
{
// Whether the world's gravity pulls down (below 0): only then does a drop come down.
bool DropGravityPullsDown()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && pGlobalData->m_physicsData.GetGravity() < 0.0f;
}
} // namespace

SDropRelease TakeDropRelease(IWeapon* pWeapon, CEntity3D& bullet, const SBulletParams& params)
{
    SDropRelease release;
    CHeavyWeapon* pRack = dynamic_cast<CHeavyWeapon*>(pWeapon);
    if (const CEntity3D* pFrame = pRack ? pRack->GetReleaseEntity() : nullptr)
        bullet.SetOrientation(pFrame->GetGlobalOrientationMatrix());
    bullet.SetPosition(params.m_vStartPosition);
    const IHeavyWeaponOwner* pCarrier = pRack ? pRack->GetHeavyOwner() : nullptr;
    float fSpeed = pCarrier ? pCarrier->GetPresentSpeed() : 0.0f;
    if (pCarrier && fSpeed > pCarrier->GetSpeedLimit())
        fSpeed = pCarrier->GetSpeedLimit();
    release.m_vVelocity = bullet.GetDirection() * fSpeed + OrvexVector3f(0.0f, 0.0f, 1.0f);
    if (release.m_vVelocity.z > 0.0f)
        release.m_vVelocity.z = 0.0f;

    CDropableWeapon* pDropper = dynamic_cast<CDropableWeapon*>(pWeapon);
    const CInteractiveObject* pOwner = pWeapon ? pWeapon->GetOwner() : nullptr;
    const int iPlayer = pOwner ? pOwner->GetDesc().m_iPlayer : 0;
    const SDropImpact* pImpact = nullptr;
    if (pDropper)
    {
        // A player's rack keeps the bomb sight's last prediction; without a sight shown there
        // is none, and the drop predicts its own as an AI's does.
        const bool bPlayer = iPlayer >= 1 && iPlayer <= 4;
        pImpact = bPlayer && pDropper->GetImpact().m_bValid ? &pDropper->GetImpact() : &pDropper->PredictImpact();
    }
    // Only a world that pulls down brings the drop to the predicted height.
    release.m_bValid = pImpact && pImpact->m_bValid && DropGravityPullsDown();
    release.m_bWater = release.m_bValid && pImpact->m_bWater;
    release.m_vImpact = release.m_bValid ? pImpact->m_vPoint : OrvexVector3f(0.0f, 0.0f, -FLT_MAX);
    const OrvexString* pName = pOwner ? pOwner->GetName() : nullptr;
    const OrvexVector3f& vStart = params.m_vStartPosition;
    if (release.m_bValid)
        OrvexRunLog("%s of %s: dropped at %.0f m/s from (%.0f, %.0f, %.0f), to land at (%.0f, %.0f)",
                    pWeapon->GetWeaponType() == EWT_TORPEDO ? "torpedo" : "bomb", pName ? pName->AsChar() : "?", fSpeed,
                    vStart.x, vStart.y, vStart.z, release.m_vImpact.x, release.m_vImpact.y);
    return release;
}

OrvexVector3f FallPosition(const OrvexVector3f& vStart, const OrvexVector3f& vVelocity, float fTime)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const float fGravity = pGlobalData ? pGlobalData->m_physicsData.GetGravity() : 0.0f;
    OrvexVector3f vPosition = vStart + vVelocity * fTime;
    vPosition.z += fGravity * fTime * fTime * 0.5f;
    return vPosition;
}

void FaceAlong(CEntity3D& entity, const OrvexVector3f& vDirection)
{
    // The least turn that puts the forward axis on the direction: the new up axis is square to
    // the direction and the present side axis, and the side follows from the two (the roll the
    // entity has is kept). A direction along the present side keeps the present up.
    OrvexVector3f vUp = vDirection.Cross(entity.GetSideDirection());
    float fLength = vUp.Length();
    if (!(fLength > 1e-6f))
    {
        vUp = entity.GetUpDirection();
        fLength = vUp.Length();
    }
    if (!(fLength > 0.0f))
        return;
    vUp = vUp * (1.0f / fLength);
    const OrvexVector3f vSide = vUp.Cross(vDirection);
    entity.SetOrientation(OrvexMatrix3x3::FromColumns(vDirection, vSide, vUp));
}
