// Named positions that scripts, the AI, paths, goals and the HUD refer to: places to fly to
// (CWayPoint), to spawn planes at (CSpawnPoint) and to land paratroopers on (CLandingPlace).
// They are interactive objects without parts: they share names, groups, markers, enabling and
// the mission's registry with every other object but take no damage. A way point can follow
// another entity by translation only: it keeps its own position plus how far the followed
// entity has moved since the following began. The followed entity is not owned and must
// outlive the following. Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"

class CWayPoint : public CInteractiveObject
{
public:
    // At the position, following nothing.
    explicit CWayPoint(const OrvexVector3f& vPosition = OrvexVector3f());
    ~CWayPoint() override;

    // Its own global position, moved by how far the followed entity has gone since the
    // following began.
    const OrvexVector3f& GetGlobalPosition() const override;
    // The same as GetGlobalPosition.
    const OrvexVector3f& GetPosition() const override;

    // An entity: follow it from now on (a previous one is let go without its displacement).
    // Null while following: keep the displacement and follow nothing. Null otherwise: nothing.
    void AttachObjectWithoutRotation(CEntity3D* pEntity);
    CEntity3D* GetFollowed() const { return m_pFollowed; }

    SPhysicalState& GetPhysicalState() override { return m_PhysicalState; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_PhysicalState; }

private:
    CEntity3D* m_pFollowed = nullptr;      // not owned
    OrvexVector3f m_vAnchor;               // the followed entity's global position when following began
    mutable OrvexVector3f m_vPosition;     // the last position the queries computed
    SPhysicalState m_PhysicalState;        // always empty
};

// A way point at which planes may be spawned; the scene places it.
class CSpawnPoint : public CWayPoint
{
public:
    CSpawnPoint() = default;
};

// The circle a paratrooper aims for.
class CLandingPlace : public CWayPoint
{
public:
    // x, y, z, w of the centre and the radius.
    struct SPlacement
    {
        float x, y, z, w;
        float m_fRadius;
    };

    explicit CLandingPlace(const SPlacement& placement);

    // Shows or hides the place's HUD marker.
    void SetMarkerVisible(bool bVisible);
    void SetObjectType(int32_t eObjectType) { m_Desc.m_eObjectType = eObjectType; }
    float GetRadius() const { return m_fRadius; }

private:
    [[maybe_unused]] uint32_t m_auReserved[2] = {0, 0};
    float m_fRadius;
};
