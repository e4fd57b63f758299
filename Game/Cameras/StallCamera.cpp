/*
 * Swings the view smoothly from where it was towards a place above the plane, looking down.
 * SetPlane must come before Activate, which measures the starting direction and distance from the
 * manager's position, or from the camera's own without a manager. Update then blends both towards
 * their final values around the plane's present position.
 */
#include "Game/Cameras/StallCamera.h"

#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

#include <cmath>

namespace
{
const SBasePlaneConfig* PlaneCameraRecord(const CBasePlane* pPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
}

// The vector over its length; a vector without length stays as it is.
OrvexVector3f StallNormalise(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength > 0.0f ? v * (1.0f / fLength) : v;
}
} // namespace

void CStallCamera::SetPlane(CBasePlane* pPlane)
{
    m_pPlane = pPlane;
    // Without a record the previous final distance is kept.
    if (const SBasePlaneConfig* pRecord = PlaneCameraRecord(pPlane))
        m_fFinalDistance = pRecord->m_BackCamera.m_fMinDistance * BACK_DISTANCE_SCALE;
}

void CStallCamera::Activate()
{
    m_fElapsed = 0.0f;
    const OrvexVector3f vFrom = m_pManager ? m_pManager->GetGlobalPosition() : GetGlobalPosition();
    const OrvexVector3f vStart = m_pPlane ? m_pPlane->GetGlobalPosition() - vFrom : OrvexVector3f(0.0f, 0.0f, 0.0f);
    m_fStartDistance = vStart.Length();
    m_vStartDirection = StallNormalise(vStart);
    m_vFinalDirection = OrvexVector3f(0.0f, 0.0f, -1.0f);
}

void CStallCamera::Update(float fDt)
{
    m_fElapsed += fDt;
    if (m_pPlane)
    {
        // The share runs from 0 towards 1, ever slower: 0.5 after about 3.3 s, 0.75 after 10 s. At
        // 0 the result is the starting place relative to the plane, so the view does not jump.
        const float fA = 1.0f - 1.0f / (0.3f * m_fElapsed + 1.0f);
        const OrvexVector3f vDirection = StallNormalise(m_vStartDirection + (m_vFinalDirection - m_vStartDirection) * fA);
        // Distance is blended apart from the direction, which is normalised: from 20 to 60, a
        // share of 0.5 gives 40.
        const float fDistance = m_fStartDistance + (m_fFinalDistance - m_fStartDistance) * fA;
        SetGlobalPosition(m_pPlane->GetGlobalPosition() - vDirection * fDistance);
        // Crossing with world z keeps the side axis horizontal, so the horizon stays level.
        const OrvexVector3f vSide = StallNormalise(OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vDirection));
        const OrvexVector3f vUp = vDirection.Cross(vSide);
        OrvexMatrix3x3 mRotation;
        mRotation.SetColumn(0, vDirection);
        mRotation.SetColumn(1, vSide);
        mRotation.SetColumn(2, vUp);
        SetGlobalOrientation(mRotation);
    }
    CBaseCamera::Update(fDt);
}
