/*
 * Keeps a particle emitter placed ahead of one player's camera. The one-argument Update gathers
 * the frame's state through GetView and hands it to the other Update, which pauses, restarts or
 * moves the emitter. SetActive does not touch the emitter, which follows at the next Update with a
 * non-zero dt. The emitter's own paused state tells whether a run is just beginning, and the
 * camera position kept from the frame before gives the speed.
 */
#include "Game/Scenes/BaseScene/Player/CloudParticleIndicator.h"

#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>

namespace
{
// Below this a direction has no length to turn the emitter by.
constexpr float CLOUD_INDICATOR_MIN_LENGTH = 1e-6f;

bool CloudParticlesEnabled()
{
    // Without global data the particles count as disabled, so the indicator cannot be switched on.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && pGlobalData->m_physicsData.m_CloudParticles.m_bEnable;
}
} // namespace

CCloudParticleIndicator::CCloudParticleIndicator(IObjectAccess* pObjects, int32_t iViewport, int32_t iPlayer,
                                                 const char* szEmitterType)
    : m_pObjects(pObjects), m_pEmitter(std::make_unique<CParticleEmitterCached>(szEmitterType)),
      m_iViewport(iViewport), m_iPlayer(iPlayer)
{
    OrvexRunLog("cloud indicator of player %d: emitter %s, off until a script switches it on",
                static_cast<int>(iPlayer), m_pEmitter->GetType().GetBuffer());
}

// Defined here because the unique_ptr needs the complete emitter type to delete it; the header
// only declares that type.
CCloudParticleIndicator::~CCloudParticleIndicator() = default;

bool CCloudParticleIndicator::SetActive(bool bOn)
{
    const bool bEnabled = CloudParticlesEnabled();
    // The setting is read only at this call: disabling it later does not switch off an indicator
    // already on.
    m_bActive = bOn && bEnabled;
    OrvexRunLog("cloud indicator of player %d: %s", static_cast<int>(m_iPlayer),
                m_bActive ? "switched on by the script"
                : bOn     ? "kept off: the physics data's cloud particles are disabled"
                          : "switched off by the script");
    return m_bActive;
}

void CCloudParticleIndicator::SetDistanceFactors(float fMultiplier, float fConstant)
{
    m_fDistanceMultiplier = fMultiplier;
    m_fConstDistanceModifier = fConstant;
}

SCloudIndicatorView CCloudParticleIndicator::GetView() const
{
    SCloudIndicatorView view;
    CPlayer* pPlayer = m_pObjects ? m_pObjects->GetPlayer(m_iPlayer) : nullptr;
    const CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
    view.m_bFlying = pPlane && pPlane->GetPlaneState().m_iState == EPS_FLYING;
    // The screen shows the plane's steering-far, nose or ace camera through the player's
    // camera manager; the view is where that manager is and looks.
    const CPlayerVNCameraManager* pCameras = pPlayer ? pPlayer->GetCameraManager() : nullptr;
    const CPlaneVNCameraManager* pPlaneCameras = pCameras ? pCameras->GetPlaneCameras() : nullptr;
    if (!pPlaneCameras || pCameras->GetCurrentCameraKind() != CPlayerVNCameraManager::CAMERA_KIND_PLANE)
        return view;
    const CBaseCamera* pShown = pCameras->GetActiveCamera();
    for (int32_t iView : {EPCV_STEERING_FAR, EPCV_NOSE, EPCV_ACE})
        view.m_bPlaneCamera = view.m_bPlaneCamera || (pShown && pShown == pPlaneCameras->GetViewCamera(iView));
    view.m_vCameraPosition = pCameras->GetGlobalPosition();
    view.m_vCameraDirection = pCameras->GetGlobalDirection();
    return view;
}

void CCloudParticleIndicator::Update(float fDt) { Update(fDt, GetView()); }

void CCloudParticleIndicator::Update(float fDt, const SCloudIndicatorView& view)
{
    // The speed below divides by dt, so a frame of no time has to leave first.
    if (fDt == 0.0f)
        return;
    if (!m_bActive || !view.m_bFlying || !view.m_bPlaneCamera)
    {
        m_pEmitter->SetPaused(true);
        return;
    }
    const OrvexVector3f& vCamera = view.m_vCameraPosition;
    if (m_pEmitter->IsPaused())
    {
        m_pEmitter->Restart();
        // Makes the first speed 0. With the position of the previous run, the whole way travelled
        // since then would count as one frame's movement and throw the emitter far ahead.
        m_vPreviousPosition = vCamera;
        m_pEmitter->SetPaused(false);
    }
    OrvexVector3f vForward = view.m_vCameraDirection;
    const float fForward = vForward.Length();
    if (fForward > CLOUD_INDICATOR_MIN_LENGTH)
    {
        vForward = vForward * (1.0f / fForward);
        OrvexVector3f vRight = vForward.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f));
        const float fRight = vRight.Length();
        // Looking straight up or down leaves the emitter turned as it was.
        if (fRight > CLOUD_INDICATOR_MIN_LENGTH)
        {
            vRight = vRight * (1.0f / fRight);
            // The second cross product gives an up vector square to the view: forward (1,0,0) has
            // right (0,-1,0) and up (0,0,1).
            m_pEmitter->SetOrientation(vForward, vRight.Cross(vForward));
        }
    }
    const float fSpeed = (vCamera - m_vPreviousPosition).Length() / fDt;
    // With both factors at 1, a camera that moved 2 units in 0.02 s has speed 100 and the emitter
    // sits 101 units ahead.
    const float fDistance = fSpeed * m_fDistanceMultiplier + m_fConstDistanceModifier;
    m_pEmitter->SetPosition(vCamera + vForward * fDistance);
    m_vPreviousPosition = vCamera;
}
