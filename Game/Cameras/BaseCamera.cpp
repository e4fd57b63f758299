#include "Game/Cameras/BaseCamera.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"

namespace
{
// The aspect used while the player has no screen.
constexpr float DEFAULT_SCREEN_ASPECT = 4.0f / 3.0f;

float GetPlayerScreenAspect(int32_t iPlayerIndex)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    CScreen* pScreen = pRenderManager ? pRenderManager->GetScreen(iPlayerIndex) : nullptr;
    if (!pScreen || !(pScreen->GetWidth() > 0.0f) || !(pScreen->GetHeight() > 0.0f))
        return DEFAULT_SCREEN_ASPECT;
    return pScreen->GetWidth() / pScreen->GetHeight();
}
} // namespace

CBaseCamera::CBaseCamera(int32_t iPlayerIndex) : m_iPlayerIndex(iPlayerIndex)
{
    ResetFieldOfView();
    m_fFieldOfView = m_fBaseFieldOfView;
    ApplyFieldOfView(m_fFieldOfView);
}

CBaseCamera::~CBaseCamera() = default;

void CBaseCamera::ResetFieldOfView()
{
    m_fBaseFieldOfView = BASE_FIELD_OF_VIEW;
    m_fFieldOfViewFactor = 1.0f;
}

void CBaseCamera::UpdateFieldOfView()
{
    ResetFieldOfView();
    m_fFieldOfView = m_fBaseFieldOfView;
    ApplyFieldOfView(m_fFieldOfView);
}

void CBaseCamera::SetFieldOfView(float fAngle)
{
    m_fFieldOfView = fAngle;
    ApplyFieldOfView(fAngle);
}

void CBaseCamera::ApplyFieldOfView(float fAngle)
{
    CCamera::SetFieldOfView(fAngle, m_fFieldOfViewFactor * fAngle / GetPlayerScreenAspect(m_iPlayerIndex));
}
