// What bombs, torpedoes and rockets share: a physics box that reports what the bullet touches,
// the launch protocol with their rack, and the explosion that damages by area through the
// mission's damage-explosion manager.
//
// Launch hangs the bullet on its rack (state 0: its life is refilled each update, so it never
// runs out) by giving it to the rack's AttachBullet; the rack's OnLaunched lets it go. The box
// (a static box body whose owner is the bullet) joins the bullet's collision set when the
// bullet is released and leaves it at the explosion and when the bullet is retired; a mask of
// 0 switches it off. A contact whose object is not an interactive object is passed over.
// Main thread only.
#pragma once

#include "Game/Objects/Weapons/BaseBullet.h"

class CParticleEmitterCached;
class CPhysXInteractiveCollisionalObject;
class IHeavyWeaponOwner;

class CExplosiveBullet : public CBaseBullet
{
public:
    CExplosiveBullet(int iBulletType, const OrvexVector3f& vBoxMin, const OrvexVector3f& vBoxMax, int iBoxGroup);
    ~CExplosiveBullet() override;

    // The base launch, not flying, state 0, and onto the rack's first free item.
    void Launch(IWeapon* pWeapon) override;
    // The base deactivation, the box off and out of the set, the set cleared, the effects
    // stopped, hidden.
    void Deactivate() override;

    int GetState() const { return m_iState; }
    bool IsHidden() const { return m_bHidden; }
    int GetExplosionCount() const { return m_iExplosionCount; }
    CPhysXInteractiveCollisionalObject* GetBox() const { return m_pBox; }
    bool IsBoxInCollisionSet() const { return m_bBoxInSet; }
    CParticleEmitterCached* GetImpactEmitter() const { return m_pImpactEmitter; }
    // The radius the explosion is asked for: the description's range, times the kind's player
    // range multiplier when a player shot it.
    float GetExplosionRadius();

    // The interactive object a contact belongs to; null for anything else.
    static CInteractiveObject* GetContactObject(const CCollisionalObject3d* pContact);

protected:
    // The shared explosion; a repeated one is reported under szFunction (when given) and still
    // takes place.
    void StartSharedExplosion(const char* szFunction);
    void SetHidden(bool bHidden);
    void PutBoxIntoSet();
    void TakeBoxOutOfSet();
    // The shooter (the rack's owner), its carrier view and the description's kind's tuning.
    CInteractiveObject* GetShooter() const;
    IHeavyWeaponOwner* GetCarrier() const;
    // The run log's line of how the bullet ended, where it is: "<kind> of <shooter>: <how>[ <the
    // object's name>]<after> at (x, y, z)" ("rocket of Player: exploded on Bunker_1 at (...)").
    void LogEnd(const char* szKind, const char* szHow, const CInteractiveObject* pObject = nullptr,
                const char* szAfter = "") const;
    float GetKindTTL() const;
    // The stopped emitter of the effect (owned by the bullet).
    static CParticleEmitterCached* MakeEmitter(const char* szType);
    // Moves the emitter to the bullet and starts it.
    void StartEmitterHere(CParticleEmitterCached* pEmitter);
    // While the bullet was seen in its views' last test and is shown, its engine entity joins
    // this frame's motion-blurred objects of the mission world's views.
    void BlurWhileSeen();
    // Every emitter the bullet owns, for Deactivate to stop.
    virtual void StopEffects() {}

    CPhysXInteractiveCollisionalObject* m_pBox = nullptr; // owned
    CParticleEmitterCached* m_pImpactEmitter = nullptr;   // one of the subclass's
    int m_iState = 0;
    bool m_bHidden = true;
    bool m_bCollisionEnablePending = false;
    bool m_bBoxInSet = false;
    int m_iExplosionCount = 0;

private:
    void OnBoxContact(ICollisionallObject3dInterface::SCollisionInfo* pCollision);
};
