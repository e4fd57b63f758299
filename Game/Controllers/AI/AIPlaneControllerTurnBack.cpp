/*
 * Works out where the plane stands relative to the mission area box, afresh from its current
 * position on each call. The plane is reached through the cockpit, and a missing plane or box
 * gives the unrestricted answer: inside, and ZONE_NONE.
 */
#include "Game/Controllers/AI/AIPlaneControllerTurnBack.h"

#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"

CBasePlane* CAIPlaneControllerTurnBack::GetOwnPlane() const
{
    ICockpit* pCockpit = GetCockpit();
    return pCockpit ? pCockpit->GetPlane() : nullptr;
}

bool CAIPlaneControllerTurnBack::IsInsideMissionArea() const
{
    const CBasePlane* pPlane = GetOwnPlane();
    if (!m_pMissionArea || !pPlane)
        return true;
    OrvexVector3f vPosition = pPlane->GetGlobalPosition();
    const OrvexVector3f vMin = m_pMissionArea->GetMin();
    const OrvexVector3f vMax = m_pMissionArea->GetMax();
    // Only the local copy's height changes: with a box from 0 to 1000, a player at 1200 is tested
    // at 500, while x and y can still put him outside.
    if (pPlane->GetDesc().m_iPlayer != 0 && vPosition.z > vMax.z)
        vPosition.z = (vMin.z + vMax.z) * 0.5f;
    return m_pMissionArea->IsPointInside(vPosition);
}

int32_t CAIPlaneControllerTurnBack::GetAltitudeZone() const
{
    const CBasePlane* pPlane = GetOwnPlane();
    if (!m_pMissionArea || !pPlane || IsFreeToFight())
        return ZONE_NONE;
    const float z = pPlane->GetGlobalPosition().z;
    if (z > m_pMissionArea->GetMax().z)
        return ZONE_ABOVE;
    if (z < m_pMissionArea->GetMin().z)
        return ZONE_BELOW;
    return ZONE_BETWEEN;
}
