/*
 * Answers corner and containment queries for a box that may follow an entity. The stored corners
 * are relative to the entity while attached and in world space otherwise, so every query takes the
 * entity's current position into account.
 */
#include "Game/Objects/Collisional/VNAABox.h"

#include "OrvexEngine/Interface/Objects/Entity3D.h"

CVNAABox::CVNAABox(const OrvexVector3f& vMin, const OrvexVector3f& vMax) : m_vMin(vMin), m_vMax(vMax)
{
}

OrvexVector3f CVNAABox::GetMin() const
{
    return m_pEntity ? m_pEntity->GetGlobalPosition() + m_vMin : m_vMin;
}

OrvexVector3f CVNAABox::GetMax() const
{
    return m_pEntity ? m_pEntity->GetGlobalPosition() + m_vMax : m_vMax;
}

bool CVNAABox::IsPointInside(const OrvexVector3f& vPoint) const
{
    // The point is moved into the box's frame, which saves shifting both corners.
    const OrvexVector3f v = m_pEntity ? vPoint - m_pEntity->GetGlobalPosition() : vPoint;
    return m_vMin.x <= v.x && v.x <= m_vMax.x && m_vMin.y <= v.y && v.y <= m_vMax.y && m_vMin.z <= v.z &&
           v.z <= m_vMax.z;
}

void CVNAABox::AttachToEntity(CEntity3D* pEntity)
{
    // Back to world space first, whether detaching or moving to another entity.
    if (m_pEntity)
    {
        const OrvexVector3f vPosition = m_pEntity->GetGlobalPosition();
        m_vMin = vPosition + m_vMin;
        m_vMax = vPosition + m_vMax;
        m_pEntity = nullptr;
    }
    if (pEntity)
    {
        // A corner at x = 10 with the entity at 4 is stored as 6; once the entity reaches 9,
        // GetMin gives 15.
        const OrvexVector3f vPosition = pEntity->GetGlobalPosition();
        m_vMin = m_vMin - vPosition;
        m_vMax = m_vMax - vPosition;
        m_pEntity = pEntity;
    }
}
