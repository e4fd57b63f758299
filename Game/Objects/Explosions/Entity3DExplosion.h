// The invisible blast of an explosion: an entity that lives for five updates where something
// exploded (a destroyed object, a bomb, a rocket) and tells each object it touches how much
// damage it takes, the full strength at the centre falling off with distance. The mission's
// damage-explosion manager keeps a pool of them, starts them and takes them back once they
// have finished (frames left below 0). Main thread only.
//
// The blast's body is a physics box of the blast's radius, owned by the entity, in a collision
// group the touched objects listen for (0x80000 for a blast of kind true, 0x40000 otherwise).
// It is in the entity's collision set, so the physics reports what it touches, from the first
// update after a start until the update that ends the blast or the first Deactivate; its
// corners change at the physics manager's next step. Without a physics manager (tools, tests)
// the box has no actor and touches nothing.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <memory>

class CCollisionalObject3d;
class CInteractiveObject;
class CPhysXBox;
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

    // The body (an empty box owned by this entity, in no group), then Reset.
    CEntity3DExplosion();
    ~CEntity3DExplosion() override;

    // Inactive again: frames left -1, radius, strength, target, bullet and source cleared; the
    // body in no group and listening for nothing.
    void Reset();
    // Starts a blast at the source (no bullet) hitting the target directly.
    void Setup(CEntity3D* pSource, float fRadius, float fStrength, bool bKind, CInteractiveObject* pTarget);
    // Starts the blast of a bullet: the shooter is the source, the object it hit the target.
    void SetupFromBullet(IBullet* pBullet, float fRadius, float fStrength, bool bKind);
    // The first update after a start places the body (a cube of the radius at the source, in
    // the kind's group) and adds it to the entity's collision set; then counts the live frames
    // down, and the update that finds 0 ends the blast.
    void Update(float fDeltaTime);
    // Ends the blast now (the first object it damages does so): the body leaves the collision
    // set and shrinks to nothing; nothing when inactive.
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
    // The body; live while it is in the collision set with a group, so that the physics reports
    // its contacts.
    CPhysXBox* GetBody() const { return m_pBody.get(); }
    bool IsBodyLive() const;
    int GetBodyGroup() const;

private:
    IBullet* m_pBullet = nullptr;          // not owned
    CEntity3D* m_pSource = nullptr;        // not owned
    std::unique_ptr<CPhysXBox> m_pBody;    // the blast volume
    float m_fRadius = 0.0f;
    float m_fDamageRadius = 0.0f;
    float m_fStrength = 0.0f;              // damage at the centre
    int m_iFramesLeft = -1;
    CInteractiveObject* m_pTarget = nullptr; // hit directly: takes the full strength
    bool m_bKind = false;                  // selects the body's collision group
};
