/*
 * Picks a plane's motion data and turning limits once, at construction, by who flies it, then
 * serves them to the derived controls. Later changes to the limits come through
 * SetAngularVelocityParams, which also passes the rates to the plane. The engine speed and the
 * steering rates are read afresh from the plane on each call, so they follow the throttle and
 * stick without any state kept here.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// The steering scheme of the profile of the plane's player: the second player's for player
// index 2, else the first's; the default profile's scheme while no profiles are loaded.
int32_t PlaneControlSteeringScheme(int32_t iPlayer)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || !pGlobalData->HasProfileData())
        return SProfile().GetPadSteeringScheme();
    const SProfile* pProfile = pGlobalData->GetProfileData()->GetProfile(iPlayer == 2 ? 1 : 0);
    // A profile that is not there falls back to the default scheme too.
    return pProfile ? pProfile->GetPadSteeringScheme() : SProfile().GetPadSteeringScheme();
}
} // namespace

CBasePlaneControl::CBasePlaneControl(CBasePlane* pPlane) : m_pPlane(pPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord =
        pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
    // A null plane also ends here, since it leaves the record null; the code below can read the
    // plane unchecked.
    if (!pRecord)
        return;
    const int32_t iPlayer = pPlane->GetDesc().m_iPlayer;
    if (iPlayer != 0)
    {
        m_MotionData = pRecord->m_PlayerMotion;
        // The limits are only stored here; the plane's own largest rates change when
        // SetAngularVelocityParams is called.
        m_AngularVelocityParams = GetSchemeAngularVelocity(*pRecord, PlaneControlSteeringScheme(iPlayer));
    }
    else
    {
        m_MotionData = pRecord->m_AIMotion;
        m_AngularVelocityParams = pRecord->m_AngularVelocity;
    }
}

const SAngularVelocityConfig& CBasePlaneControl::GetSchemeAngularVelocity(const SBasePlaneConfig& record, int32_t iScheme)
{
    switch (iScheme)
    {
    case CControllerManager::EMCM_ARCADE:
        return record.m_AngularVelocityArcade;
    case CControllerManager::EMCM_SIMULATION:
        return record.m_AngularVelocitySimulation;
    case CControllerManager::EMCM_POINTER:
        return record.m_AngularVelocityPointer;
    default:
        ORVEX_REPORT("CBasePlaneControl::GetSchemeAngularVelocity",
                     "steering scheme %d has no turn rates; the pointer scheme's are used", static_cast<int>(iScheme));
        return record.m_AngularVelocityPointer;
    }
}

void CBasePlaneControl::SetAngularVelocityParams(const SAngularVelocityParams& params)
{
    m_AngularVelocityParams = params;
    if (m_pPlane)
        m_pPlane->SetMaxAngularVelocity(params.m_vRates);
}

float CBasePlaneControl::GetEngineSpeed()
{
    if (const IPlaneEngine* pEngine = m_pPlane ? m_pPlane->GetEngine() : nullptr)
        return pEngine->GetCurrentSpeed();
    return m_MotionData.m_fEngineAvgSpeed;
}

// Needs a plane. The limits come through the virtual getter, so a control manager scales by those
// of its running control. Steering y of 0.5 with a largest pitch rate of 1 gives -0.5 rad/s.
OrvexVector3f CBasePlaneControl::GetSteeringRates()
{
    const OrvexVector2f vSteering = m_pPlane->GetSteering();
    SAngularVelocityParams params;
    GetAngularVelocityParams(params);
    return OrvexVector3f(m_pPlane->GetRudder() * params.m_vRates.x, -(vSteering.y * params.m_vRates.y),
                         -(vSteering.x * params.m_vRates.z));
}
