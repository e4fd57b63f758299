/*
 * Runs a short-lived blast volume and works out the damage it deals to a point or a shape. Setup
 * only stores values and sets the frame counter; the next Update sizes and places the body and
 * adds it to the collision set. The counter is the blast's whole state: -1 is inactive,
 * LIVE_FRAMES is started but not yet placed, and values between are running. The damage methods
 * read the radius and strength stored by Setup.
 */
#include "Game/Objects/Explosions/Entity3DExplosion.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"

#include <algorithm>

CEntity3DExplosion::CEntity3DExplosion()
    : m_pBody(std::make_unique<CPhysXBox>(OrvexVector3f(), OrvexVector3f(), OrvexVector3f(), false))
{
    // The objects the body touches find the blast through the body's owner.
    m_pBody->SetUserData(static_cast<CEntity3D*>(this));
    Reset();
}

CEntity3DExplosion::~CEntity3DExplosion()
{
    Deactivate();
    // The body leaves the physics before the entity (and its collision set) goes.
    m_pBody.reset();
}

// Clears the values but leaves the body in the collision set, which is Deactivate's work. The kind
// also stays until the next Setup.
void CEntity3DExplosion::Reset()
{
    m_iFramesLeft = -1;
    m_fRadius = 0.0f;
    m_fDamageRadius = 0.0f;
    m_fStrength = 0.0f;
    m_pTarget = nullptr;
    m_pBullet = nullptr;
    m_pSource = nullptr;
    m_pBody->SetGroup(0);
    m_pBody->SetMask(0);
}

void CEntity3DExplosion::Setup(CEntity3D* pSource, float fRadius, float fStrength, bool bKind, CInteractiveObject* pTarget)
{
    m_pBullet = nullptr;
    m_pSource = pSource;
    m_fRadius = fRadius;
    m_fStrength = fStrength;
    m_bKind = bKind;
    m_pTarget = pTarget;
    // A radius of 10 gives a damage radius of about 14.1.
    m_fDamageRadius = static_cast<float>(static_cast<double>(fRadius) * DAMAGE_RADIUS_FACTOR);
    m_iFramesLeft = LIVE_FRAMES;
}

void CEntity3DExplosion::SetupFromBullet(IBullet* pBullet, float fRadius, float fStrength, bool bKind)
{
    IWeapon* pWeapon = pBullet ? pBullet->GetWeapon() : nullptr;
    Setup(pWeapon ? pWeapon->GetOwner() : nullptr, fRadius, fStrength, bKind, pBullet ? pBullet->GetHitObject() : nullptr);
    // Has to follow Setup, which clears the bullet.
    m_pBullet = pBullet;
}

void CEntity3DExplosion::Update(float /*fDeltaTime*/)
{
    // Counted from 5, the first update places the body and leaves 4, the fifth leaves 0, and the
    // sixth finds 0 and ends the blast.
    if (m_iFramesLeft == LIVE_FRAMES)
    {
        // The radius, not the damage radius: the cube's corners take effect at the next step.
        m_pBody->SetBox(OrvexVector3f(-m_fRadius, -m_fRadius, -m_fRadius), OrvexVector3f(m_fRadius, m_fRadius, m_fRadius));
        // Read only on this update: the body does not follow a source that moves later. Without a
        // source the entity stays where it is.
        if (const CEntity3D* pSource = GetSource())
            SetGlobalPosition(pSource->GetGlobalPosition());
        m_pBody->SetGroup(m_bKind ? KIND_GROUP : PLAIN_GROUP);
        GetCollisional()->AddObject(m_pBody.get());
    }
    if (m_iFramesLeft == 0)
    {
        // Deactivate must come before Reset: Reset sets the counter to -1, at which Deactivate
        // returns early and would leave the body in the collision set.
        Deactivate();
        Reset();
    }
    if (m_iFramesLeft >= 0)
        --m_iFramesLeft;
}

void CEntity3DExplosion::Deactivate()
{
    // Makes a second call harmless. Radius, strength, source and target are kept, so they can
    // still be read after the blast was ended early.
    if (m_iFramesLeft < 0)
        return;
    GetCollisional()->RemoveAllObjects();
    m_pBody->SetBox(OrvexVector3f(), OrvexVector3f());
    m_iFramesLeft = -1;
}

bool CEntity3DExplosion::IsBodyLive() const { return m_pBody->IsCollisionActive(); }

int CEntity3DExplosion::GetBodyGroup() const { return m_pBody->GetGroup(); }

CEntity3D* CEntity3DExplosion::GetSource() const
{
    if (m_pBullet)
        return m_pBullet;
    return m_pSource;
}

float CEntity3DExplosion::DamageAt(const OrvexVector3f& vPoint) const
{
    const CEntity3D* pSource = GetSource();
    // Measured from where the source is now, while DamageToObject measures from the entity's own
    // position.
    const OrvexVector3f vCentre = pSource ? pSource->GetGlobalPosition() : GetGlobalPosition();
    const float fDistance = (vPoint - vCentre).Length();
    // Avoids dividing by a zero radius; only the exact centre then takes damage.
    if (m_fDamageRadius <= 0.0f)
        return fDistance <= 0.0f ? m_fStrength : 0.0f;
    const float fRatio = fDistance / m_fDamageRadius;
    // With strength 100 and damage radius 14.1 this gives 100 at the centre, 50 at 14.1 and 0 from
    // about 19.9 on.
    return m_fStrength * std::max(0.0f, 1.0f - 0.5f * fRatio * fRatio);
}

float CEntity3DExplosion::DamageToObject(const CCollisionalObject3d* pObject) const
{
    if (!pObject)
        return 0.0f;
    // Only physics shapes answer a ray; any other volume is measured at its position.
    CPhysXCollisionalObject* pShape = dynamic_cast<CPhysXCollisionalObject*>(const_cast<CCollisionalObject3d*>(pObject));
    if (!pShape)
        return DamageAt(pObject->GetPosition());
    const OrvexVector3f vCentre = GetGlobalPosition();
    const OrvexVector3f vToShape = pObject->GetPosition() - vCentre;
    const float fDistance = vToShape.Length();
    // A shape whose position is the blast's centre: the centre lies in it.
    if (!(fDistance > 0.0f))
        return m_fStrength;
    const OrvexVector3f vDirection = vToShape * (1.0f / fDistance);
    // Twice the longer of the two, so the ray runs well past the shape's position even when that
    // lies beyond the damage radius: 30 away with a damage radius of 14.1 casts 60.
    const float fLength = 2.0f * std::max(fDistance, m_fDamageRadius);
    OrvexVector3f vNormal, vImpact;
    float fHit = 0.0f;
    bool bHit = pShape->Raycast(vCentre, vDirection, fLength, vNormal, vImpact, fHit);
    if (!bHit)
        bHit = pShape->Raycast(vCentre, vDirection * -1.0f, fLength, vNormal, vImpact, fHit);
    return DamageFromRayHit(bHit, fHit);
}

float CEntity3DExplosion::DamageFromRayHit(bool bHit, float fHitDistance) const
{
    if (!bHit)
        return m_fStrength;
    // The cut is a step: a hit exactly at the damage radius still takes half the strength, one
    // just beyond takes nothing. The ratio below is therefore at most 1 and needs no clamp; half
    // the damage radius gives 87.5 % of the strength.
    if (fHitDistance > m_fDamageRadius)
        return 0.0f;
    const float fRatio = fHitDistance / m_fDamageRadius;
    return m_fStrength * (1.0f - 0.5f * fRatio * fRatio);
}
