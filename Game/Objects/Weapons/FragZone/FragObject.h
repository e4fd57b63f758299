// A flak zone: an invisible box placed in a mission scene, optionally attached by name to
// another object (a ship, a town), in which a number of hidden guns each fire a flak shell at
// a random point of the box at random intervals. Each gun waits a time drawn between the
// minimum and the maximum delay. The box's volume caps the number of guns (the physics
// tuning's density of bursts). Main thread only.
//
// The zone owns its guns' weapon (CFragWeapon), whose fired event the mission binds to its
// bullet factory. Each gun's wait runs in the zone's update whether or not the zone is enabled
// or armed: a wait that has run out marks the gun, and the gun fires on the next update.
// Validate, once the scene's objects exist, attaches the zone to the object it names.
#pragma once

#include "Game/Objects/InteractiveObject.h"

class CFragWeapon;
class IObjectAccess;

class CFragObject : public CInteractiveObject
{
public:
    // One gun's wait.
    struct SFragGunTimer
    {
        float m_fElapsed = 0.0f;   // s
        bool m_bFire = false;
        float m_fThreshold = 0.0f; // s
    };

    // Guns a zone may have: far more than any box's density allows, few enough to set up at once.
    static constexpr int MAX_GUNS = 4096;

    // An empty zone (1000 of volume until sized), a flak zone's kind, with its weapon.
    CFragObject();
    // Deletes the weapon and the guns' waits.
    ~CFragObject() override;

    // Re-applies the enabled state, then attaches the zone to the object it names (keeping its
    // place); a name no object has is reported and the zone stays where it is.
    void Validate(IObjectAccess* pObjects);
    // The interactive object's update, then each gun: a marked gun fires and waits anew, an
    // unmarked one is marked once its wait has passed, else its wait grows by dt.
    void Update(float fDeltaTime) override;
    CFragWeapon* GetWeapon() const { return m_pWeapon; }

    void SetExplosionDamage(float fDamage) { m_fExplosionDamage = fDamage; }
    // Each gun waits min + r x (max - min), r uniform in [0, 1].
    void SetFiringDelays(float fMinimum, float fMaximum);
    void SetExplosionRange(float fRange) { m_fExplosionRange = fRange; }
    // Adds guns (each with a wait drawn from the delays) or removes the last ones; a count
    // below 0 is 0, above MAX_GUNS is MAX_GUNS.
    void SetGunCount(int iCount);
    // The name of the object the zone attaches to; the text is the caller's and must outlive
    // the zone.
    void SetBoundObjectName(const char* szName) { m_szBoundObjectName = szName; }
    // Stores the size; its volume (x y z / 10^6) times the tuning's density, at least 1, caps
    // the guns. The size never adds guns.
    void SetSize(const OrvexVector3f& vSize);
    // 1: the bursts are put on the ground (second and third effects); anything else in the air.
    void SetGroundBursts(int iGroundBursts) { m_iGroundBursts = iGroundBursts; }
    void SetAirBurstEffect(const char* szType) { m_sAirBurstEffect = szType ? szType : ""; }
    void SetGroundBurstEffect(const char* szType) { m_sGroundBurstEffect = szType ? szType : ""; }
    void SetGroundBurstEffect2(const char* szType) { m_sGroundBurstEffect2 = szType ? szType : ""; }

    const OrvexVector3f& GetSize() const { return m_vSize; }
    float GetExplosionDamage() const { return m_fExplosionDamage; }
    float GetMinimumDelay() const { return m_fMinimumDelay; }
    float GetMaximumDelay() const { return m_fMaximumDelay; }
    float GetZoneExplosionRange() const { return m_fExplosionRange; }
    const char* GetBoundObjectName() const { return m_szBoundObjectName; }
    int GetGroundBursts() const { return m_iGroundBursts; }
    int GetGunCount() const { return m_iGunCount; }
    const SFragGunTimer* GetGunTimer(int iIndex) const { return m_GunTimers[iIndex]; }
    SFragGunTimer* GetGunTimer(int iIndex) { return m_GunTimers[iIndex]; }
    float GetVolume() const { return m_fVolume; }
    const OrvexString& GetAirBurstEffect() const { return m_sAirBurstEffect; }
    const OrvexString& GetGroundBurstEffect() const { return m_sGroundBurstEffect; }
    const OrvexString& GetGroundBurstEffect2() const { return m_sGroundBurstEffect2; }

    SPhysicalState& GetPhysicalState() override { return m_PhysicalState; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_PhysicalState; }

private:
    float DrawDelay() const;

    OrvexVector3f m_vSize{0.0f, 0.0f, 0.0f};
    float m_fExplosionDamage = 0.0f;
    float m_fMinimumDelay = 0.0f;        // s; also the life time of the zone's shells
    float m_fMaximumDelay = 0.0f;        // s
    const char* m_szBoundObjectName = nullptr; // not owned
    float m_fExplosionRange = 0.0f;
    int m_iGroundBursts = 0;
    CVectorSimple<SFragGunTimer*> m_GunTimers{5, 1.5f}; // owned
    float m_fVolume = 1000.0f;
    int m_iGunCount = 0;
    OrvexString m_sAirBurstEffect;
    OrvexString m_sGroundBurstEffect;
    OrvexString m_sGroundBurstEffect2;
    SPhysicalState m_PhysicalState;
    CFragWeapon* m_pWeapon = nullptr; // owned
};
