/*
 * Turns one horizontal angle into the two angles the engine camera takes, using the shape of the
 * player's screen, and lifts the camera out of the ground. ResetFieldOfView picks the split factor
 * from the present layout and ApplyFieldOfView multiplies by it, so after a layout change the
 * reset has to come first. Without an engine or render manager both factor and aspect are 1 and
 * the two angles come out equal.
 */
#include "Game/Cameras/BaseCamera.h"

#include "Game/Objects/Tracers/CollisionTracer.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

namespace
{
CRenderManager* BaseCameraRenderManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetRenderManager() : nullptr;
}
} // namespace

CBaseCamera::CBaseCamera(int32_t iPlayerIndex) : m_iPlayerIndex(iPlayerIndex)
{
    // While the base is being constructed this virtual call reaches only this class's version; a
    // derived camera's own angle is applied later, through SetPlayerIndex.
    ResetFieldOfView();
    m_fFieldOfView = m_fBaseFieldOfView;
    ApplyFieldOfView(m_fFieldOfView);
    SetUseEulerAngles(true);
}

CBaseCamera::~CBaseCamera() = default;

SScreenViewport* CBaseCamera::GetPlayerScreen(int32_t iPlayerIndex)
{
    CRenderManager* pRenderManager = BaseCameraRenderManager();
    // Viewport 0 is the whole window; the players' screens follow it. An index outside them
    // finds none.
    if (!pRenderManager || iPlayerIndex < 0 || iPlayerIndex + 1 >= pRenderManager->GetScreenViewportCount())
        return nullptr;
    return pRenderManager->GetScreenViewport(iPlayerIndex + 1);
}

float CBaseCamera::GetPlayerScreenAspect(int32_t iPlayerIndex)
{
    const SScreenViewport* pScreen = GetPlayerScreen(iPlayerIndex);
    // A zero or negative aspect also counts as 1, which keeps the division in ApplyFieldOfView
    // defined.
    return pScreen && pScreen->m_fAspect > 0.0f ? pScreen->m_fAspect : 1.0f;
}

void CBaseCamera::ResetFieldOfView()
{
    m_fBaseFieldOfView = BASE_FIELD_OF_VIEW;
    m_fFieldOfViewFactor = 1.0f;
    const CRenderManager* pRenderManager = BaseCameraRenderManager();
    if (pRenderManager && pRenderManager->GetScreenLayout() == SCREEN_LAYOUT_SPLIT_VERTICAL)
        m_fFieldOfViewFactor = pRenderManager->IsWideScreen() ? SPLIT_FACTOR_WIDE : SPLIT_FACTOR_NARROW;
}

void CBaseCamera::UpdateFieldOfView()
{
    ResetFieldOfView();
    m_fFieldOfView = m_fBaseFieldOfView;
    ApplyFieldOfView(m_fFieldOfView);
}

void CBaseCamera::SetPlayerIndex(int32_t iIndex)
{
    // Stored first, because ApplyFieldOfView finds the screen by this index.
    m_iPlayerIndex = iIndex;
    m_fFieldOfView = *GetFieldOfViewPointer();
    ApplyFieldOfView(m_fFieldOfView);
}

void CBaseCamera::SetFieldOfView(float fAngle)
{
    m_fFieldOfView = fAngle;
    ApplyFieldOfView(fAngle);
}

void CBaseCamera::ApplyFieldOfView(float fAngle)
{
    // 60 degrees on a screen of aspect 1.5 gives 40 degrees vertically, or 36 with the factor 0.9.
    CCamera::SetFieldOfView(fAngle, m_fFieldOfViewFactor * fAngle / GetPlayerScreenAspect(m_iPlayerIndex));
}

void CBaseCamera::Update(float /*fDt*/)
{
    float fHeight = 0.0f;
    if (GetHeightAboveTerrain(GetGlobalPosition(), fHeight) && fHeight < MIN_GROUND_CLEARANCE)
        IncGlobalPosition(OrvexVector3f(0.0f, 0.0f, MIN_GROUND_CLEARANCE - fHeight));
    // Checked after the terrain lift, because terrain may lie below zero: a camera lifted to 1
    // above ground at -5 stands at -4 and is then raised to 1.
    const OrvexVector3f& vPosition = GetGlobalPosition();
    if (vPosition.z < MIN_GROUND_CLEARANCE)
        SetGlobalPosition(OrvexVector3f(vPosition.x, vPosition.y, MIN_GROUND_CLEARANCE));
}

bool CBaseCamera::KeepAboveSurface(float fMinHeight)
{
    SRay ray;
    ray.m_vOrigin = GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, SURFACE_RAY_LENGTH - fMinHeight);
    ray.m_vDirection = OrvexVector3f(0.0f, 0.0f, -1.0f);
    SWorldTraceResult result;
    if (!TraceRayAgainstWorld(ray, SURFACE_RAY_LENGTH, result, true, true, true) || !result.m_pNearest)
        return false;
    // With fMinHeight 2, a camera at z = 10 and a surface at 9, the ray starts at 108 and hits
    // after 99, so the lift is 1 and the camera ends at 11. A hit within the ray's length never
    // lowers the camera.
    IncGlobalPosition(OrvexVector3f(0.0f, 0.0f, SURFACE_RAY_LENGTH - result.m_pNearest->m_fDistance));
    return true;
}

void CBaseCamera::DebugDrawAt(const OrvexVector3f& vPosition)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CDebugDrawManager* pDebugDraw = pEngine ? pEngine->GetDebugDrawManager() : nullptr)
        pDebugDraw->DrawSphere3D(&vPosition, DEBUG_RADIUS, DEBUG_COLOUR, 0.0f, 1);
}
