/*
 * Drives a freely moving camera from stored rates. Activate copies the shown camera's position,
 * flattened heading and field of view and zeroes the rates, so the view starts level and still.
 * Update then applies the field of view, moves along the camera's own axes and turns by yaw, pitch
 * and roll in that order.
 */
#include "Game/Cameras/FreeLookCamera.h"

#include "Game/Cameras/CameraGeometry.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"

#include <algorithm>
#include <cmath>

void CFreeLookCamera::Activate()
{
    m_bActive = true;
    m_sName = "FreeLookCamera";
    if (const SScreenViewport* pScreen = GetPlayerScreen(0))
        if (const CCamera* pShown = pScreen->m_pCamera)
        {
            m_fFreeFieldOfView = pShown->GetFieldOfView().x;
            SetGlobalPosition(pShown->GetGlobalPosition());
            const OrvexVector3f& f = pShown->GetGlobalDirection();
            // Dropping z before normalising removes the pitch, and the lateral and up built from
            // this heading leave no roll either.
            const OrvexVector3f vForward = CameraGeometry::Normalise(OrvexVector3f(f.x, f.y, 0.0f));
            const OrvexVector3f vLateral = CameraGeometry::Normalise(OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vForward));
            SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vForward, vLateral, vForward.Cross(vLateral)));
        }
    ApplyFieldOfView(m_fFreeFieldOfView);
    m_fYawRate = m_fPitchRate = m_fRollRate = 0.0f;
    m_vVelocity = OrvexVector3f(0.0f, 0.0f, 0.0f);
}

void CFreeLookCamera::ChangeFieldOfView(float fDelta)
{
    m_fFreeFieldOfView = std::min(std::max(m_fFreeFieldOfView + fDelta, MIN_FIELD_OF_VIEW), MAX_FIELD_OF_VIEW);
}

void CFreeLookCamera::Update(float fDt)
{
    ApplyFieldOfView(m_fFreeFieldOfView);
    // The velocity is in the camera's own axes and scaled by 10: a speed of 2 over 0.1 s moves it
    // 2 units.
    IncGlobalPosition((m_vVelocity * (fDt * 10.0f)).Transform(GetGlobalOrientationMatrix()));
    const float fYaw = m_fYawRate * fDt * 20.0f;
    const float fPitch = m_fPitchRate * fDt * 20.0f;
    const float fRoll = m_fRollRate * fDt * 20.0f;
    // The orientation is left untouched when no turn is asked, so a still camera gathers no
    // rounding error.
    if (fYaw == 0.0f && fPitch == 0.0f && fRoll == 0.0f)
        return;
    // Rotations do not commute, so swapping yaw, pitch and roll would change the resulting view.
    const OrvexQuaternion qYaw = CameraGeometry::AxisAngle(OrvexVector3f(0.0f, 0.0f, 1.0f), fYaw);
    SetGlobalOrientation(qYaw * GetGlobalOrientation());
    Rotate(OrvexVector3f(0.0f, 1.0f, 0.0f), fPitch);
    Rotate(OrvexVector3f(1.0f, 0.0f, 0.0f), fRoll);
}
