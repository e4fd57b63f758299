// The secondary weapons of planes and armed vehicles: racks of mounted items (bombs,
// torpedoes, rockets), one released per Fire and each reloaded on its own after the reload
// time. The ammunition counts the ready items. Bombs and torpedoes also predict where their
// next drop lands (PredictImpact), for the bomb sight and for the released bullet.
//
// A release describes the bullet from the item's mount (in the owner's release frame, see
// IHeavyWeaponOwner) and raises the fired event; the bullet factory's bullet takes the released
// item through AttachBullet, and the rack then lets it go (OnLaunched) and reports it through
// the bullet-created event. The rack hides its waiting bullets when its owner is destroyed.
// Main thread only.
#pragma once

#include "Game/Objects/Weapons/BaseWeapon.h"

class CEntity3D;
class IHeavyWeaponOwner;

// One item on a mount: the bullet waiting on it (not owned; null when none), whether it is
// ready, and the reload time left.
struct SMountedItem
{
    IBullet* m_pBullet = nullptr;
    bool m_bReady = false;
    float m_fReloadTimer = 0.0f; // s
};

// Where a drop lands.
struct SDropImpact
{
    OrvexVector3f m_vPoint;        // the impact (w 1)
    OrvexVector3f m_vNormal;       // the surface normal there
    OrvexVector3f m_vGroundPoint;  // the impact on terrain or water only
    OrvexVector3f m_vGroundNormal;
    bool m_bValid = false;         // a point was found
    bool m_bWater = false;         // the impact is on water
};

class CHeavyWeapon : public CBaseWeapon
{
public:
    // No reload time, no items; hides its bullets when the owner is destroyed.
    explicit CHeavyWeapon(CInteractiveObject* pOwner);
    ~CHeavyWeapon() override;

    // Releases the first ready item.
    void Fire() override;
    // Counts the reload timers down while the owner lives; a timer that runs out readies its
    // item (+1 ammunition).
    void Update(float fDeltaTime) override;
    // The mount and an empty, unready item.
    const SWeaponMountPoint& AddMountPoint(const OrvexVector3f& vPosition, int iValue) override;
    // The first item without a bullet whose reload has run out takes the bullet; none: nothing.
    void AttachBullet(IBullet* pBullet) override;
    // Shows or hides every waiting bullet.
    void OnOwnerEnabled(bool bEnabled) override;
    virtual void HideMountedBullets();

    void SetReloadTime(float fSeconds) { m_fReloadTime = fSeconds; }
    float GetReloadTime() const { return m_fReloadTime; }
    bool IsItemReady(int iIndex) const;
    int GetItemCount() const { return m_Items.GetCount(); }
    const SMountedItem& GetItem(int iIndex) const { return m_Items[iIndex]; }
    // The owner's view as a carrier of heavy weapons; null when it has none.
    IHeavyWeaponOwner* GetHeavyOwner() const;
    // The entity the mounts are given in: the owner's release entity, else the owner.
    CEntity3D* GetReleaseEntity() const;
    // The index of the item released by the last Fire (-1 before any).
    int GetLastReleasedItem() const { return m_iLastReleased; }

protected:
    // Reads the kind's tuning into the description.
    void DescribeBullet(int iKind);

private:
    void OnOwnerDestroyed(CInteractiveObject* pOwner);

    float m_fReloadTime = 0.0f; // s
    CVectorSimple<SMountedItem> m_Items{5, 1.5f};
    int m_iLastReleased = -1;
};

class CRocketWeapon : public CHeavyWeapon
{
public:
    explicit CRocketWeapon(CInteractiveObject* pOwner);
};

class CDropableWeapon : public CHeavyWeapon
{
public:
    explicit CDropableWeapon(CInteractiveObject* pOwner) : CHeavyWeapon(pOwner) {}

    // Where a drop from the owner's present place, heading and speed lands: the fall is traced
    // against terrain, static meshes and water, and where nothing is met the height above the
    // ground gives the point. Invalid without an owner or when the world's gravity does not
    // pull down. The record stays until the next prediction.
    const SDropImpact& PredictImpact();
    const SDropImpact& GetImpact() const { return m_Impact; }
    // The far point of the last prediction (the fall extended by a tenth) and its fall time.
    const OrvexVector3f& GetFallPoint() const { return m_vFallPoint; }
    float GetFallTime() const { return m_fFallTime; }

private:
    OrvexVector3f m_vFallPoint;
    SDropImpact m_Impact;
    float m_fFallTime = 0.0f; // s
};

class CBombWeapon : public CDropableWeapon
{
public:
    explicit CBombWeapon(CInteractiveObject* pOwner);
};

class CTorpedoWeapon : public CDropableWeapon
{
public:
    explicit CTorpedoWeapon(CInteractiveObject* pOwner);
};
