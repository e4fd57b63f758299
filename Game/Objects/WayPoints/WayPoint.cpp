/*
 * Answers position queries with the way point's own global position plus the followed entity's
 * movement since its anchor was taken. The result goes into one mutable member, so a returned
 * reference changes with the next query.
 */
#include "Game/Objects/WayPoints/WayPoint.h"

CWayPoint::CWayPoint(const OrvexVector3f& vPosition) { SetPosition(vPosition); }

CWayPoint::~CWayPoint() = default;

const OrvexVector3f& CWayPoint::GetGlobalPosition() const
{
    m_vPosition = CEntity3D::GetGlobalPosition();
    // With the anchor at x 100 and the followed entity now at 130, a point of its own at 10
    // reports 40.
    if (m_pFollowed)
        m_vPosition = m_vPosition + (m_pFollowed->GetGlobalPosition() - m_vAnchor);
    return m_vPosition;
}

const OrvexVector3f& CWayPoint::GetPosition() const { return GetGlobalPosition(); }

void CWayPoint::AttachObjectWithoutRotation(CEntity3D* pEntity)
{
    if (pEntity)
    {
        m_pFollowed = pEntity;
        m_vAnchor = pEntity->GetGlobalPosition();
        return;
    }
    if (!m_pFollowed)
        return;
    // Done before the pointer and anchor are cleared, because the displacement needs both; without
    // it the point would jump back on release.
    IncGlobalPosition(m_pFollowed->GetGlobalPosition() - m_vAnchor);
    m_pFollowed = nullptr;
    m_vAnchor.x = 0.0f;
    m_vAnchor.y = 0.0f;
    m_vAnchor.z = 0.0f;
}

CLandingPlace::CLandingPlace(const SPlacement& placement)
    : CWayPoint(OrvexVector3f(placement.x, placement.y, placement.z)), m_fRadius(placement.m_fRadius)
{
    m_Desc.m_eObjectType = EOT_LANDINGPLACE;
}

void CLandingPlace::SetMarkerVisible(bool bVisible)
{
    if (bVisible)
        m_Desc.m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
    else
        m_Desc.m_uFlags &= ~SInteractiveObjectDesc::FLAG_TARGETABLE;
}
