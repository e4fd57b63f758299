// One damageable part of an interactive object: a box in the object's own space with its
// health and its armour, which takes damage before health does. An object's parts make up its
// hit points (InteractiveObject.h); a part may depend on another of the same list (a wing tip
// on its wing) and counts as destroyed when that one is. Parts are records held by value in
// their object's physical state; copying one copies every field.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CInteractiveObject;
class CPhysicalPartInfo;

// The parts of an object, by value (first capacity 5, growth 1.5).
using CPhysicalPartList = CVectorSimple<CPhysicalPartInfo>;

class CPhysicalPartInfo
{
public:
    // Health at or below this after a hit destroys the part, whatever armour is left.
    static constexpr float DESTROYED_HEALTH = 0.01f;

    // An empty box, no health, no owner.
    CPhysicalPartInfo();
    CPhysicalPartInfo(const CPhysicalPartInfo&) = default;
    CPhysicalPartInfo& operator=(const CPhysicalPartInfo&) = default;
    virtual ~CPhysicalPartInfo() = default;
    // For parts of particular kinds; does nothing here.
    virtual void OnPartEvent(int /*iArgument*/) {}

    // Appends to the list the one part of an object damaged as a whole (vehicles, buildings):
    // the box, the hit points as health and maximum, no armour, not critical, no parent part.
    static void AddWholeObjectPart(CInteractiveObject* pOwner, float fHitPoints, const OrvexVector3f& vBoxMin,
                                   const OrvexVector3f& vBoxMax, CPhysicalPartList& list);

    // Takes d of damage: the part is destroyed (health, lowest health, armour and the damage
    // timer 0) when that leaves 0.01 or less, else armour absorbs what it can. Nothing for an
    // immortal owner.
    void ApplyDamage(float fDamage);
    // Sets the health; at or above the maximum the armour is restored. Nothing for an immortal
    // owner.
    void SetHealth(float fHealth);
    void SetHitPointsRatio(float fRatio) { SetHealth(m_fMaxHealth * fRatio); }
    // Regains armour, then health below the heal threshold, once the part has gone the heal
    // delay without damage (tuning of the current difficulty). True when health was regained.
    bool Regenerate(float fDeltaTime);
    // Health 0 or below, here or in a part this one depends on.
    bool IsDestroyed() const;
    float GetHealthRatio() const { return m_fHealth / m_fMaxHealth; }
    float GetShare() const { return m_fShare; }
    float GetMaxHealth() const { return m_fMaxHealth; }

    CInteractiveObject* m_pOwner = nullptr;  // whose part it is; its immortality is tested by every change
    bool m_bCritical = false;                // the object is destroyed when this part is
    float m_fTimeSinceDamage = 0.0f;         // s, runs the regeneration delay
    float m_fArmour = 0.0f;
    float m_fMaxArmour = 0.0f;
    float m_fHealth = 0.0f;
    float m_fMaxHealth = 0.0f;
    float m_fLowestHealth = 0.0f;            // since the part was last full
    OrvexVector3f m_vBoxMin;                 // in the object's space
    OrvexVector3f m_vBoxMax;
    int m_iParentIndex = -1;                 // the part this one depends on; -1 none
    float m_fShare = 0.0f;                   // of the object's maximum hit points
    const CPhysicalPartList* m_pState = nullptr; // the list holding the part

private:
    bool IsOwnerImmortal() const;
};
