/*
 * Each step puts the camera behind the plane, on the line from the look-at point through an anchor
 * over the plane, using the distance and height that SetPlane took from the plane's record.
 */
#include "Game/Cameras/TargetCamera.h"

#include "Game/Cameras/StallCamera.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"

namespace
{
OrvexVector3f TargetCameraNormalise(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength > 0.0f ? v * (1.0f / fLength) : v;
}
} // namespace

CTargetCamera::CTargetCamera()
{
    m_sName = "PlaneTargetCamera";
}

void CTargetCamera::SetPlane(CBasePlane* pPlane)
{
    m_pPlane = pPlane;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord =
        pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
    // Without a record the earlier distance and height stay, though the new plane is already
    // stored.
    if (!pRecord)
        return;
    m_fDistance = pRecord->m_BackCamera.m_fMaxDistance * CStallCamera::BACK_DISTANCE_SCALE;
    m_fHeight = m_fDistance * 0.2f;
}

void CTargetCamera::Update(float fDt)
{
    if (m_pPlane)
    {
        // The height runs along the plane's own up, so in inverted flight the anchor lies below
        // the plane.
        const OrvexVector3f vAnchor = m_pPlane->GetGlobalPosition() + m_pPlane->GetGlobalUpDirection() * m_fHeight;
        OrvexVector3f vLookAt;
        GetLookAtPoint(vLookAt);
        const OrvexVector3f v = TargetCameraNormalise(vAnchor - vLookAt);
        const OrvexVector3f vUp = TargetCameraNormalise(v.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f)).Cross(v));
        SetGlobalOrientation(-v, vUp);
        SetGlobalPosition(vAnchor + v * m_fDistance);
        // Corrects the position just set, so it must follow it.
        KeepAboveSurface(MIN_SURFACE_HEIGHT);
    }
    CBasePlaneCamera::Update(fDt);
}
