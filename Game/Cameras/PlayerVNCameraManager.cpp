#include "Game/Cameras/PlayerVNCameraManager.h"

#include "Game/Cameras/BaseCamera.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <new>

namespace
{
constexpr float kCameraDegreesToRadians = 3.14159265358979f * 2.0f / 360.0f;
} // namespace

CPlayerVNCameraManager::CPlayerVNCameraManager(IObjectAccess* pObjects, int32_t iPlayer)
    : CVNCameraManager(pObjects, iPlayer), m_pObjects(pObjects), m_iPlayer(iPlayer)
{
    m_pPlaneCameras = new CPlaneVNCameraManager(pObjects, iPlayer);
    m_pPlaneCameras->SetPlayerIndex(iPlayer);
    m_pPlaneCameras->m_SwitchEvent.Add(this, &CPlayerVNCameraManager::OnSwitched);
    m_SwitchEvent.Add(this, &CPlayerVNCameraManager::OnSwitched);
    COrvexEngine* pEngine = GetOrvexEngine();
    m_pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (m_pSound)
        m_SwitchEvent.Add(m_pSound, &CSoundManager::OnCameraSwitched);
}

CPlayerVNCameraManager::~CPlayerVNCameraManager()
{
    if (SScreenViewport* pScreen = CBaseCamera::GetPlayerScreen(m_iPlayer))
        if (pScreen->m_pCamera == this)
            pScreen->m_pCamera = nullptr;
    m_SwitchEvent.Remove(this, &CPlayerVNCameraManager::OnSwitched);
    if (m_pSound)
        m_SwitchEvent.Remove(m_pSound, &CSoundManager::OnCameraSwitched);
    delete m_pPlaneCameras;
    m_pPlaneCameras = nullptr;
}

void CPlayerVNCameraManager::SetPlane(CBasePlane* pPlane)
{
    m_pPlane = pPlane;
    // The plane cameras stay on a plane a script showed by name.
    if (!m_pViewedPlane || m_pViewedPlane == m_pPlaneCameras->GetPlane())
        m_pPlaneCameras->AttachToPlane(pPlane);
}

void CPlayerVNCameraManager::SetPlayerIndex(int32_t iIndex)
{
    CVNCameraManager::SetPlayerIndex(iIndex);
    m_pPlaneCameras->SetPlayerIndex(iIndex);
}

void CPlayerVNCameraManager::ShowPlaneCameras(CBasePlane* pPlane, float fBlendTime)
{
    m_pPlaneCameras->AttachToPlane(pPlane);
    if (pPlane)
        SetCurrentCameraManager(m_pPlaneCameras, fBlendTime, true);
}

void CPlayerVNCameraManager::Update(float fDt)
{
    SScreenViewport* pScreen = CBaseCamera::GetPlayerScreen(m_iPlayer);
    if (pScreen && !pScreen->m_pCamera && GetTargetCamera())
        pScreen->m_pCamera = this;
    CVNCameraManager::Update(fDt);
}

std::string CPlayerVNCameraManager::Describe(const CCamera* pCamera) const
{
    if (!pCamera)
        return "none";
    // The plane cameras by the view of the camera they show (their chosen view before any).
    int32_t iView = -1;
    if (pCamera == m_pPlaneCameras)
    {
        iView = m_pPlaneCameras->GetView() == EPCV_COUNT ? EPCV_STEERING_FAR : m_pPlaneCameras->GetView();
        pCamera = m_pPlaneCameras->GetTargetCamera();
    }
    for (int32_t i = 0; pCamera && i < EPCV_COUNT; ++i)
        if (pCamera == m_pPlaneCameras->GetViewCamera(i))
            iView = i;
    if (iView >= 0)
    {
        const CBasePlane* pPlane = m_pPlaneCameras->GetPlane();
        const OrvexString* pName = pPlane ? pPlane->GetDesc().m_pName.get() : nullptr;
        return std::string(pName && !pName->IsEmpty() ? pName->GetBuffer() : "a plane") + " (" +
               GetPlaneCameraViewName(iView) + ")";
    }
    const CBaseCamera* pBase = dynamic_cast<const CBaseCamera*>(pCamera);
    return pBase && !pBase->GetName().IsEmpty() ? std::string(pBase->GetName().AsChar()) : std::string("an unnamed camera");
}

std::string CPlayerVNCameraManager::DescribeShown() const
{
    return Describe(GetTargetCamera());
}

void CPlayerVNCameraManager::OnSwitched(const SSwitchCameraEventInfo& info)
{
    // A switch among the plane cameras' views shows only while the plane cameras are shown.
    bool bPlaneView = false;
    for (int32_t i = 0; i < EPCV_COUNT; ++i)
        bPlaneView = bPlaneView || (info.m_pCamera && info.m_pCamera == m_pPlaneCameras->GetViewCamera(i));
    if (bPlaneView && GetTargetCamera() != m_pPlaneCameras)
        return;
    const std::string sNow = Describe(info.m_pCamera);
    if (sNow == m_sShown)
        return;
    OrvexRunLog("camera of player %d: %s -> %s", static_cast<int>(m_iPlayer), m_sShown.c_str(), sNow.c_str());
    m_sShown = sNow;
}

void CPlayerVNCameraManager::SwitchToCamera(const char* szName, float fBlendTime)
{
    if (!m_pObjects || !szName)
        return;
    if (CBaseCamera* pCamera = m_pObjects->GetCamera(szName))
    {
        m_pSceneCamera = pCamera;
        m_iView = -1;
        m_fBlendTime = fBlendTime;
        pCamera->SetPlayerIndex(m_iPlayer);
        SetCurrentCamera(pCamera, fBlendTime, true);
        return;
    }
    if (CBasePlane* pPlane = m_pObjects->GetPlane(szName))
    {
        m_pViewedPlane = pPlane;
        m_pSceneCamera = nullptr;
        m_iView = VIEW_PLANE;
        m_fBlendTime = fBlendTime;
        ShowPlaneCameras(pPlane, fBlendTime);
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
    if (iView == VIEW_PLANE)
        ShowPlaneCameras(m_pPlane, fBlendTime);
    else if (iView == 1)
        m_pPlaneCameras->ShowTargetView();
    else if (iView == 2)
        m_pPlaneCameras->LeaveTargetView();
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
