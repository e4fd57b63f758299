#include "Game/Cameras/PlayerVNCameraManager.h"

#include "Game/Scenes/BaseScene/ObjectAccess.h"

namespace
{
constexpr float kCameraDegreesToRadians = 3.14159265358979f * 2.0f / 360.0f;
} // namespace

void CPlayerVNCameraManager::SwitchToCamera(const char* szName, float fBlendTime)
{
    if (!m_pObjects || !szName)
        return;
    if (CBaseCamera* pCamera = m_pObjects->GetCamera(szName))
    {
        m_pSceneCamera = pCamera;
        m_iView = -1;
        m_fBlendTime = fBlendTime;
        return;
    }
    if (CBasePlane* pPlane = m_pObjects->GetPlane(szName))
    {
        m_pViewedPlane = pPlane;
        m_pSceneCamera = nullptr;
        m_iView = VIEW_PLANE;
        m_fBlendTime = fBlendTime;
    }
}

void CPlayerVNCameraManager::SwitchToView(int32_t iView, float fBlendTime)
{
    if (iView < 0 || iView >= VIEW_COUNT)
        return;
    if (iView == VIEW_PLANE)
        m_pViewedPlane = m_pPlane;
    m_iView = iView;
    m_pSceneCamera = nullptr;
    m_fBlendTime = fBlendTime;
}

int32_t CPlayerVNCameraManager::GetCurrentCameraKind() const
{
    if (m_pSceneCamera)
        return CAMERA_KIND_SCENE;
    if (m_iView == VIEW_TARGET_CAMERA)
        return CAMERA_KIND_TARGET;
    return m_iView < 0 ? CAMERA_KIND_NONE : CAMERA_KIND_PLANE;
}

void CPlayerVNCameraManager::SetHandShakeIntensity(float fIntensity, float fTime, float fSpeed)
{
    m_HandShake = {fIntensity * 0.1f, fTime};
    m_fHandShakeSpeed = fSpeed;
}

void CPlayerVNCameraManager::AddCameraShake(float fIntensity, float fDuration, bool /*bFlag*/)
{
    m_AdditionalShake = {fIntensity, fDuration};
}

void CPlayerVNCameraManager::OverwriteCurrentCameraFov(float fAngle, float fTime)
{
    m_bFovRestore = fAngle < 0.0f;
    m_bFovActive = !(m_bFovRestore && fTime == 0.0f);
    m_Fov = {fAngle * kCameraDegreesToRadians, fTime};
}

void CPlayerVNCameraManager::RotateCamera(float fX, float fY, float fZ, float fTime)
{
    m_afRotation[0] = fX * kCameraDegreesToRadians;
    m_afRotation[1] = fY * kCameraDegreesToRadians;
    m_afRotation[2] = fZ * kCameraDegreesToRadians;
    m_fRotationTime = fTime;
}
