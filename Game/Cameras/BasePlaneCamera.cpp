/*
 * Blends the point a plane camera looks at when its target changes. SetTarget keeps the present
 * look-at point as the start, Update advances the blend, and GetLookAtPoint mixes that start with
 * the target's current place, so a moving target is still met at the end. Activate and Deactivate
 * finish a running blend at once.
 */
#include "Game/Cameras/BasePlaneCamera.h"

#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <algorithm>

float CameraEase(float fT)
{
    // The halves meet at 0.5. Beyond 1 the curve falls again (1.5 gives 0.5), so callers keep fT
    // within 0 to 1.
    if (fT < 0.5f)
        return 2.0f * fT * fT;
    const float fD = fT - 1.0f;
    return 1.0f - 2.0f * fD * fD;
}

CBasePlaneCamera::CBasePlaneCamera() : CBaseCamera(1)
{
}

void CBasePlaneCamera::SetTarget(CEntity3D* pTarget)
{
    if (m_pTarget)
    {
        // Reads the old target's position, so that entity must still exist. The blend is zeroed
        // only afterwards, so a change in mid-blend starts from the mixed point.
        GetLookAtPoint(m_vLookFrom);
        m_fTargetBlend = 0.0f;
    }
    m_pTarget = pTarget;
}

void CBasePlaneCamera::GetLookAtPoint(OrvexVector3f& vPoint) const
{
    if (!m_pTarget)
    {
        vPoint = OrvexVector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    vPoint = m_vLookFrom + (vTarget - m_vLookFrom) * CameraEase(m_fTargetBlend);
    vPoint.w = 1.0f;
}

float* CBasePlaneCamera::GetFieldOfViewPointer()
{
    m_fFieldOfViewValue = m_fBaseFieldOfView * FIELD_OF_VIEW_SCALE;
    return &m_fFieldOfViewValue;
}

void CBasePlaneCamera::EndTargetBlend()
{
    m_fTargetBlend = 1.0f;
    if (m_pTarget)
    {
        m_vLookFrom = m_pTarget->GetGlobalPosition();
        m_vLookFrom.w = 1.0f;
    }
}

void CBasePlaneCamera::Activate()
{
    m_bActive = true;
    EndTargetBlend();
}

void CBasePlaneCamera::Deactivate()
{
    m_bActive = false;
    EndTargetBlend();
}

void CBasePlaneCamera::Update(float fDt)
{
    if (m_fTargetBlend < 1.0f)
        m_fTargetBlend = std::min(m_fTargetBlend + TARGET_BLEND_RATE * fDt, 1.0f);
    CBaseCamera::Update(fDt);
}
