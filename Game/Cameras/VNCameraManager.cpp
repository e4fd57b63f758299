/*
 * Switches between leaf cameras and nested managers, and passes starting, stopping and stepping on
 * to whichever is shown. The engine base holds the target and previous camera and does the blend,
 * while this class tracks the same views as typed pairs, and AsShown matches the two. Both setters
 * go through Switch, which moves the current pair into the previous one. Update steps the views
 * before the base blends them, and OnSwitchFinished stops an outgoing view that was left running.
 * Two static queries measure how far a point is from the viewport cameras.
 */
#include "Game/Cameras/VNCameraManager.h"

#include "Game/Cameras/BaseCamera.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

CVNCameraManager::CVNCameraManager(IObjectAccess* pObjects, int32_t iPlayerIndex)
    : m_pObjectAccess(pObjects), m_iPlayerIndex(iPlayerIndex)
{
}

CVNCameraManager::~CVNCameraManager() = default;

CCamera* CVNCameraManager::GetCamera(const OrvexString& sName) const
{
    if (CCamera* pCamera = COrvexCameraManager::GetCamera(sName))
        return pCamera;
    if (!m_pObjectAccess || sName.IsEmpty())
        return nullptr;
    return m_pObjectAccess->GetCamera(sName.AsChar());
}

// The base only knows CCamera pointers, so the interface is reached by comparing the base's camera
// with the tracked pair. Null means the base holds nothing, or a camera that is neither of the
// two.
ICameraForVNCameraManager* CVNCameraManager::AsShown(const CCamera* pBaseCamera, CBaseCamera* pCamera,
                                                     CVNCameraManager* pManager) const
{
    if (!pBaseCamera)
        return nullptr;
    if (pCamera && pBaseCamera == pCamera)
        return pCamera;
    if (pManager && pBaseCamera == pManager)
        return pManager;
    return nullptr;
}

void CVNCameraManager::OnSwitchFinished()
{
    // A switch made with bStopOld true has already called Deactivate in Switch; going on would
    // stop the outgoing view twice.
    if (GetLastKeepMomentum())
        return;
    if (ICameraForVNCameraManager* pOld = AsShown(GetPreviousCamera(), m_pPreviousCamera, m_pPreviousManager))
        pOld->Deactivate();
}

bool CVNCameraManager::IsSwitching() const
{
    const CCamera* pShown = GetTargetCamera();
    if (!pShown)
        return false;
    // A blend inside the shown sub-manager counts too, so a Switch made during it also stops the
    // outgoing view at once.
    if (m_pCurrentManager && pShown == m_pCurrentManager && m_pCurrentManager->IsSwitching())
        return true;
    return COrvexCameraManager::IsSwitching();
}

void CVNCameraManager::Switch(CBaseCamera* pCamera, CVNCameraManager* pManager, float fBlendTime, bool bStopOld)
{
    CCamera* pTarget = pCamera ? static_cast<CCamera*>(pCamera) : static_cast<CCamera*>(pManager);
    // Null never matches here, so a switch to nothing goes through and empties the current pair.
    if (pTarget && pTarget == GetTargetCamera())
        return;
    if (IsSwitching())
        bStopOld = true;
    // Deactivate finds the outgoing view through the base's target and the current pair, so it has
    // to run before either is replaced.
    if (bStopOld)
        Deactivate();
    SwitchToCamera(pTarget, fBlendTime, bStopOld);
    m_pPreviousCamera = m_pCurrentCamera;
    m_pPreviousManager = m_pCurrentManager;
    m_pCurrentCamera = pCamera;
    m_pCurrentManager = pManager;
    if (pCamera)
        pCamera->Activate();
    else if (pManager)
        pManager->Activate();
}

void CVNCameraManager::SetCurrentCamera(CBaseCamera* pCamera, float fBlendTime, bool bStopOld)
{
    Switch(pCamera, nullptr, fBlendTime, bStopOld);
}

void CVNCameraManager::SetCurrentCameraManager(CVNCameraManager* pManager, float fBlendTime, bool bStopOld)
{
    Switch(nullptr, pManager, fBlendTime, bStopOld);
}

CBaseCamera* CVNCameraManager::GetActiveCamera() const
{
    if (m_pCurrentCamera)
        return m_pCurrentCamera;
    return m_pCurrentManager ? m_pCurrentManager->GetActiveCamera() : nullptr;
}

void CVNCameraManager::ReturnToPrevious(float fBlendTime, bool bStopOld)
{
    // Switch makes the view being left the previous one, so a second call goes back to it.
    if (m_pPreviousCamera)
        SetCurrentCamera(m_pPreviousCamera, fBlendTime, bStopOld);
    else if (m_pPreviousManager)
        SetCurrentCameraManager(m_pPreviousManager, fBlendTime, bStopOld);
}

void CVNCameraManager::Activate()
{
    ICameraForVNCameraManager* pShown = AsShown(GetTargetCamera(), m_pCurrentCamera, m_pCurrentManager);
    if (!GetTargetCamera())
        return;
    m_bActive = true;
    if (pShown)
        pShown->Activate();
}

void CVNCameraManager::Deactivate()
{
    ICameraForVNCameraManager* pShown = AsShown(GetTargetCamera(), m_pCurrentCamera, m_pCurrentManager);
    if (!GetTargetCamera())
        return;
    m_bActive = false;
    if (pShown)
        pShown->Deactivate();
}

void CVNCameraManager::Update(float fDt)
{
    if (!GetTargetCamera())
        return;
    if (!GetLastKeepMomentum() && IsSwitching())
        if (ICameraForVNCameraManager* pOld = AsShown(GetPreviousCamera(), m_pPreviousCamera, m_pPreviousManager))
            pOld->Update(fDt);
    if (ICameraForVNCameraManager* pShown = AsShown(GetTargetCamera(), m_pCurrentCamera, m_pCurrentManager))
        pShown->Update(fDt);
    // The base goes last so that its blend works from views already stepped for this frame.
    COrvexCameraManager::Update(fDt);
}

// Gives the distance to the farthest viewport camera, or 0 without one. The sum of the axis
// distances needs no square root and is never below the straight distance: a delta of (3, -4, 0)
// counts as 7, not 5.
float CVNCameraManager::GetDistanceToCameras(const OrvexVector3f& vPosition)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return 0.0f;
    float fLargest = 0.0f;
    for (int32_t i = 0; i < pRenderManager->GetScreenViewportCount(); ++i)
    {
        const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(i);
        if (!pViewport || !pViewport->m_pCamera)
            continue;
        const OrvexVector3f vDelta = pViewport->m_pCamera->GetGlobalPosition() - vPosition;
        fLargest = std::max(fLargest, std::fabs(vDelta.x) + std::fabs(vDelta.y) + std::fabs(vDelta.z));
    }
    return fLargest;
}

// Starts from the largest float, so a missing engine or render manager reads as very far away,
// where GetDistanceToCameras gives 0.
float CVNCameraManager::GetMinDistanceToCameras(const OrvexVector3f& vPosition)
{
    float fNearest = std::numeric_limits<float>::max();
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return fNearest;
    for (int32_t i = 0; i < pRenderManager->GetScreenViewportCount(); ++i)
    {
        const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(i);
        if (!pViewport || !pViewport->m_pCamera)
            continue;
        const OrvexVector3f vDelta = pViewport->m_pCamera->GetGlobalPosition() - vPosition;
        fNearest = std::min(fNearest, std::fabs(vDelta.x) + std::fabs(vDelta.y) + std::fabs(vDelta.z));
    }
    return fNearest;
}
