// A named axis-aligned box: a mission area or trigger volume. Scripts and goals ask whether
// objects are inside it, the AI reads its corners, and a script can attach it to an entity so
// that it moves with that entity (the corners are then kept relative to the entity's
// position). A point on a face is inside. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CEntity3D;

class CVNAABox
{
public:
    // Corners in world space; no name, not attached.
    CVNAABox(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
    virtual ~CVNAABox() = default;

    void SetName(const char* szName) { m_sName = szName ? szName : ""; }
    const OrvexString& GetName() const { return m_sName; }

    // The corners in world space (the entity's position added while attached).
    OrvexVector3f GetMin() const;
    OrvexVector3f GetMax() const;
    // minimum <= point <= maximum on all three axes.
    bool IsPointInside(const OrvexVector3f& vPoint) const;
    // With an entity: the box follows it (a box attached to another entity is detached from
    // that one first). With null: the box stays where it is, in world space, and follows
    // nothing; nothing happens when it follows nothing.
    void AttachToEntity(CEntity3D* pEntity);
    CEntity3D* GetAttachedEntity() const { return m_pEntity; }
    // The corners as kept: relative to the entity while attached.
    const OrvexVector3f& GetStoredMin() const { return m_vMin; }
    const OrvexVector3f& GetStoredMax() const { return m_vMax; }

private:
    OrvexString m_sName;
    OrvexVector3f m_vMin;
    OrvexVector3f m_vMax;
    CEntity3D* m_pEntity = nullptr; // not owned
    OrvexVector3f m_vUnused0{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vUnused1{0.0f, 0.0f, 0.0f};
};
