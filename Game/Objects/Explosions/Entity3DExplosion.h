// The invisible blast of an explosion: an entity that lives for five updates where something
// exploded (a destroyed object, a bomb, a rocket) and tells each object it touches how much
// damage it takes, the full strength at the centre falling off with distance. The mission's
// damage-explosion manager keeps a pool of them, starts them and takes them back once they
// have finished (frames left below 0). Main thread only.
//
// The blast's body is a box of the blast's radius in a collision group the touched objects
// filter on (0x80000 for a blast of kind true, 0x40000 otherwise), live from the first update
// after a start until the update that ends the blast or the first Deactivate. The physics
// engine that reports its contacts comes with the mission's physics; until then the box is
// kept here and objects are handed the blast by their callers.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"

class CCollisionalObject3d;
class CInteractiveObject;
class IBullet;

class CEntity3DExplosion : public CEntity3D
{
public:
    // Updates a started blast lives.
    static constexpr int LIVE_FRAMES = 5;
    // The reach of the damage over the blast's radius (about the square root of 2).
    static constexpr double DAMAGE_RADIUS_FACTOR = 1.41;
    // The body's collision groups.
    static constexpr int KIND_GROUP = 0x80000;
    static constexpr int PLAIN_GROUP = 0x40000;

    // Reset: inactive (frames left -1), nothing set.
    CEntity3DExplosion();
    ~CEntity3DExplosion() override;

    // Inactive again: frames left -1, radius, strength, target, bullet and source cleared.
    void Reset();
    // Starts a blast at the source (no bullet) hitting the target directly.
    void Setup(CEntity3D* pSource, float fRadius, float fStrength, bool bKind, CInteractiveObject* pTarget);
    // Starts the blast of a bullet: the shooter is the source, the object it hit the target.
    void SetupFromBullet(IBullet* pBullet, float fRadius, float fStrength, bool bKind);
    // Counts the live frames down; the update that finds 0 ends the blast.
    void Update(float fDeltaTime);
    // Ends the blast now (the first object it damages does so); nothing when inactive.
    void Deactivate();
    // The bullet when there is one, else the source.
    CEntity3D* GetSource() const;
    // strength x max(0, 1 - 0.5 (d / damage radius)^2), d the distance from the source.
    float DamageAt(const OrvexVector3f& vPoint) const;
    // The damage for an object's collision shape: a ray from the blast's centre toward the
    // shape's position, then away from it, finds where the blast first meets the shape
    // (DamageFromRayHit). A volume that is not a physics shape is measured at its position.
    float DamageToObject(const CCollisionalObject3d* pObject) const;
    // The damage for a shape whose surface a ray from the blast's centre first meets at the
    // distance: strength x (1 - 0.5 (h / damage radius)^2) up to the damage radius, 0 beyond;
    // the full strength when neither ray (toward the shape and away from it) meets it (the
    // centre lies inside).
    float DamageFromRayHit(bool bHit, float fHitDistance) const;

    // The object that exploded, or the shooter of the bullet.
    CEntity3D* GetSourceObject() const { return m_pSource; }
    IBullet* GetBullet() const { return m_pBullet; }
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    void SetTarget(CInteractiveObject* pTarget) { m_pTarget = pTarget; }
    float GetStrength() const { return m_fStrength; }
    float GetRadius() const { return m_fRadius; }
    float GetDamageRadius() const { return m_fDamageRadius; }
    int GetFramesLeft() const { return m_iFramesLeft; }
    bool GetKind() const { return m_bKind; }
    // The body: live while the physics is to report its contacts, its box corners (entity
    // space) and collision group (0: no contacts).
    bool IsBodyLive() const { return m_bBodyLive; }
    const OrvexVector3f& GetBodyMin() const { return m_vBodyMin; }
    const OrvexVector3f& GetBodyMax() const { return m_vBodyMax; }
    int GetBodyGroup() const { return m_iBodyGroup; }

private:
    IBullet* m_pBullet = nullptr;          // not owned
    CEntity3D* m_pSource = nullptr;        // not owned
    float m_fRadius = 0.0f;
    float m_fDamageRadius = 0.0f;
    float m_fStrength = 0.0f;              // damage at the centre
    int m_iFramesLeft = -1;
    CInteractiveObject* m_pTarget = nullptr; // hit directly: takes the full strength
    bool m_bKind = false;                  // selects the body's collision group
    OrvexVector3f m_vBodyMin;
    OrvexVector3f m_vBodyMax;
    int m_iBodyGroup = 0;
    bool m_bBodyLive = false;
};
