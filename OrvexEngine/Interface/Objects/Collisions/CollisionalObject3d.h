// The engine layer's unit of collision: something with a position and an orientation that an
// entity's collisional set (CCollisional) keeps at the entity's world transform.
//
// This header holds what the collisional set calls: the position and orientation setters,
// which end with OnMatrixChange so that a shape can bring its world volumes up to date, and
// the two hooks the set calls when it takes the object in and lets it go. The collision shapes
// (bounding-volume levels, groups and masks, the collision event) build on it.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CCollisional;

class CCollisionalObject3d
{
public:
    CCollisionalObject3d() = default;
    CCollisionalObject3d(const CCollisionalObject3d&) = delete;
    CCollisionalObject3d& operator=(const CCollisionalObject3d&) = delete;

    // Called after every change of position or orientation; a shape marks its world volumes
    // stale here.
    virtual void OnMatrixChange() {}
    // Called by a collisional set after it took this object in; does nothing here.
    virtual void OnAttachToCollisional(CCollisional* /*pCollisional*/) {}
    // Called by a collisional set before it lets this object go; does nothing here.
    virtual void OnDetachFromCollisional(CCollisional* /*pCollisional*/) {}

    virtual ~CCollisionalObject3d() = default;

    // Stores the position (all four components), then OnMatrixChange.
    virtual void SetPosition(const OrvexVector3f& vPosition)
    {
        m_vPosition = vPosition;
        OnMatrixChange();
    }
    virtual const OrvexVector3f& GetPosition() const { return m_vPosition; }
    // Stores the orientation, then OnMatrixChange.
    virtual void SetOrientation(const OrvexMatrix3x3& mOrientation)
    {
        m_mOrientation = mOrientation;
        OnMatrixChange();
    }
    virtual const OrvexMatrix3x3& GetOrientation() const { return m_mOrientation; }

private:
    OrvexMatrix3x3 m_mOrientation;  // identity at construction
    OrvexVector3f m_vPosition;      // (0, 0, 0, 1) at construction
};
