/*
 * Decides who flies a plane and runs its pilots each frame. The AI pilot lives as long as the
 * manager, while the player's manual controller is made and replaced by type. Control bits split
 * the plane between the two, and the AI's turn-back event can hand everything to the AI for a
 * while. The manual controller writes to a steering mode placed before the plane's cockpit; the
 * AI, the terrain avoidance and the assists are given the cockpit itself. A frame runs the AI
 * first, then the manual controller, then avoidance and assists, which read the input just
 * handled.
 */
#include "Game/Controllers/PlaneControllerManager.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/ManualControllers/PCPlaneController.h"
#include "Game/Controllers/ManualControllers/PlaneManualController.h"
#include "Game/Controllers/SteeringModes/PlaneControllerMode.h"
#include "Game/Controllers/TerrainAvoidance/TerrainAvoidance.h"
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>
#include <cstdio>

namespace
{
// Gives null for a null object or one that is no CBasePlane; the manager then starts without a
// cockpit.
ICockpit* ManagerCockpitOf(CInteractiveObject* pPlane) { return dynamic_cast<CBasePlane*>(pPlane); }
} // namespace

CPlaneControllerManager::CPlaneControllerManager(CInteractiveObject* pPlane)
    : m_pAIPilot(new CAIPlaneController(ManagerCockpitOf(pPlane))), m_pCockpit(ManagerCockpitOf(pPlane))
{
    // The AI pilot calls SetAIOverride through this event, so the destructor takes the listener
    // off before it deletes anything.
    m_pAIPilot->GetTurnBackEvent().Add(this, &CPlaneControllerManager::SetAIOverride);
    m_pAIPilot->SetControlBits(AI_BITS_ALL);
}

CPlaneControllerManager::~CPlaneControllerManager()
{
    m_pAIPilot->GetTurnBackEvent().Remove(this, &CPlaneControllerManager::SetAIOverride);
    // The manual controller goes before the steering mode, because it holds a pointer to it.
    delete m_pManualController;
    delete m_pSteeringMode;
    delete m_pTerrainAvoidance;
    delete m_pAIPilot;
}

void CPlaneControllerManager::SetControlOwner(int32_t iOwner)
{
    if (iOwner == m_iControlOwner)
        return;
    m_iControlOwner = iOwner;
    // An owner kind outside the table keeps the split the controllers hold.
    switch (iOwner)
    {
    // The two masks are only stored here and reach the controllers through ApplyControlBits, so an
    // owner change during an AI override takes effect when the override ends.
    case OWNER_AI:
        m_iAIBits = AI_BITS_ALL;
        m_iManualBits = 0;
        break;
    case OWNER_MANUAL:
        m_iAIBits = 0;
        m_iManualBits = CPlaneController::CONTROL_ALL;
        break;
    case OWNER_SHARED:
        m_iAIBits = AI_BITS_STEERING;
        m_iManualBits = MANUAL_BITS_SHARED;
        break;
    case OWNER_NONE:
        m_iAIBits = 0;
        m_iManualBits = 0;
        break;
    default:
        return;
    }
    ApplyControlBits();
}

void CPlaneControllerManager::ApplyControlBits()
{
    // The override replaces the split without changing the stored masks. With a manual owner the
    // AI goes from 0 to AI_BITS_ALL and the player from CONTROL_ALL to 0; when the override ends,
    // the same call restores both.
    m_pAIPilot->SetControlBits(m_bAIOverride ? AI_BITS_ALL : m_iAIBits);
    if (m_pManualController)
        m_pManualController->SetControlBits(m_bAIOverride ? 0 : m_iManualBits);
}

void CPlaneControllerManager::SetAIOverride(bool bOverride)
{
    m_bAIOverride = bOverride;
    ApplyControlBits();
}

void CPlaneControllerManager::SetManualControllerMode(int32_t iMode)
{
    if (iMode == m_iManualControllerMode)
        return;
    m_iManualControllerMode = iMode;
    // From here until SetCockpit below, the manual controller still points to the deleted mode, so
    // nothing in between may use it.
    delete m_pSteeringMode;
    m_pSteeringMode = nullptr;
    if (iMode == EMCM_SIMULATION)
        m_pSteeringMode = new CSimulationPlaneControllerMode(m_pCockpit);
    else if (iMode == EMCM_ARCADE || iMode == EMCM_POINTER)
        m_pSteeringMode = new CVirtualPlaneControllerMode(m_pCockpit);
    // A mode that matches none of the above leaves the pointer null. The controller is given that
    // null too, and its base update then returns without sending anything.
    if (m_pManualController)
        m_pManualController->SetCockpit(m_pSteeringMode);
    // Made at the first mode change and kept through later ones, since it works on the plane's
    // cockpit and not on the steering mode.
    if (!m_pTerrainAvoidance)
        m_pTerrainAvoidance = new CTerrainAvoidance(m_pCockpit);
}

void CPlaneControllerManager::SetManualControllerType(int32_t iType)
{
    if (iType == m_iManualControllerType)
        return;
    m_iManualControllerType = iType;
    // The steering times live in the controller, so a change of type starts them again from 0.
    delete m_pManualController;
    m_pManualController = nullptr;
    switch (iType)
    {
    case EMCT_PAD:
        m_pManualController = new CStandardPadPlaneController(m_pSteeringMode, m_iPlayer);
        break;
    case EMCT_JOYSTICK:
        m_pManualController = new CStandardJoystickPlaneController(m_pSteeringMode, m_iPlayer);
        break;
    // Both keyboard types share one class, which asks the manager passed to it whether the mouse
    // steers. That is why the new type is stored before the controller is made.
    case EMCT_KEYBOARD:
    case EMCT_KEYBOARD_MOUSE:
        m_pManualController = new CPCPlaneController(m_pSteeringMode, m_iPlayer, this);
        break;
    default:
        ORVEX_REPORT("CPlaneControllerManager::SetManualControllerType", "Unknown controller type !");
        break;
    }
    // A new controller has to be given the current split, or none during an override, because
    // ApplyControlBits runs only when the owner or the override is set.
    if (m_pManualController)
        m_pManualController->SetControlBits(m_bAIOverride ? 0 : GetManualControlBits());
}

void CPlaneControllerManager::SetPlayer(int32_t iPlayer)
{
    // Kept as well as passed on, so that a controller made later binds to the same player.
    m_iPlayer = iPlayer;
    if (m_pManualController)
        m_pManualController->SetPlayerIndex(iPlayer);
}

void CPlaneControllerManager::SetPlane(ICockpit* pCockpit)
{
    // Counts each call, even one that brings the same cockpit.
    ++m_iPlaneHandOvers;
    if (pCockpit == m_pCockpit)
        return;
    m_pCockpit = pCockpit;
    m_pAIPilot->SetCockpit(pCockpit);
    // The manual controller needs no change: it writes to the steering mode, which stays the same
    // object and is pointed at the new cockpit.
    if (m_pSteeringMode)
        m_pSteeringMode->SetCockpit(pCockpit);
    if (m_pTerrainAvoidance)
        m_pTerrainAvoidance->SetCockpit(pCockpit);
}

void CPlaneControllerManager::ResetManualControl()
{
    ++m_iManualResets;
    if (m_pSteeringMode)
        m_pSteeringMode->Reset();
    // For pad and joystick this zeroes the stick values only; button flags, analog values and the
    // pending order are cleared by ResetActions.
    if (m_pManualController)
        m_pManualController->Reset();
}

void CPlaneControllerManager::SetInputLocked(bool bLocked)
{
    // Only the step from locked to unlocked asks for a reset. Update carries it out before the
    // manual controller's next run, so presses stored during the lock do not reach the plane.
    if (m_bInputLocked && !bLocked)
        m_bPendingReset = true;
    m_bInputLocked = bLocked;
}

void CPlaneControllerManager::Update(float fDeltaTime)
{
    if (m_iControlOwner == OWNER_NONE)
        return;
    // Runs for a manual owner too; its bits are then 0 unless the override is on.
    m_pAIPilot->Update(fDeltaTime);
    if (m_iControlOwner == OWNER_AI || !m_pManualController)
        return;
    if (m_bPendingReset)
    {
        m_bPendingReset = false;
        m_pManualController->ResetActions();
    }
    m_pManualController->Update(fDeltaTime);
    m_bAceModeTriggered = false;
    bool bForcedAvoidance = false;
    // Tested after the manual update, so a press made this frame already counts. It also comes
    // before the assist test, so the player's own button works at difficulties without assists.
    if (m_pTerrainAvoidance && m_pCockpit && m_pCockpit->GetButton(CB_ACE_MODE))
    {
        m_pTerrainAvoidance->Update(fDeltaTime, true);
        bForcedAvoidance = true;
    }
    if (!AreAssistsAllowed())
        return;
    ApplyAssists();
    // The flag keeps the avoidance from being updated twice in one frame.
    if (!bForcedAvoidance && m_pTerrainAvoidance && IsTerrainAssistOn())
        m_pTerrainAvoidance->Update(fDeltaTime, false);
}

bool CPlaneControllerManager::AreAssistsAllowed() const
{
    // No assists for a player whose profile turned them off (hardcore mode).
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SProfile* pProfile = m_iPlayer >= 0 && pGlobalData && pGlobalData->HasProfileData()
                                   ? pGlobalData->GetProfileData()->GetProfile(m_iPlayer)
                                   : nullptr;
    const int32_t iDifficulty = CDifficultySource::GetDifficulty();
    // Difficulty 0 allows assists in any mode, difficulty 1 in any but simulation, and other
    // difficulties not at all. A missing profile does not forbid them.
    return m_iPlayer >= 0 && !(pProfile && pProfile->m_bHardcoreMode != 0) && (iDifficulty == 0 || iDifficulty == 1) &&
           !(iDifficulty == 1 && m_iManualControllerMode == EMCM_SIMULATION);
}

bool CPlaneControllerManager::IsTerrainAssistOn() const
{
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    if (!pObjects || (m_iPlayer != 0 && m_iPlayer != 1) || !pObjects->IsPlayerTerrainAssistOn(m_iPlayer))
        return false;
    // Flying boats get the assist only over land: not while the water below is nearer.
    CBasePlane* pPlane = m_pCockpit->GetPlane();
    if (pPlane && CBasePlane::GetPlaneFamily(pPlane->GetPlaneType()) == CBasePlane::FLYING_BOAT_FAMILY)
    {
        float fHeight = 0.0f;
        // Only the yes or no is used; the height itself is dropped.
        return GetHeightAboveGround(pPlane->GetGlobalPosition(), fHeight);
    }
    return true;
}

float CPlaneControllerManager::ComputeAutoThrottle(float fDistance, float fMin, float fAvg, float fMax)
{
    // Two straight pieces meet at the average distance. With 100, 300 and 700, a distance of 200
    // gives l = 0.25 and throttle -0.5, 300 gives 0, 500 gives 0.5, and beyond 700 it stays 1.
    // Equal limits cannot divide by zero, because a distance strictly between them is needed to
    // reach either division.
    float l = 1.0f;
    if (fDistance <= fMin)
        l = 0.0f;
    else if (fDistance < fAvg)
        l = 0.5f * (fDistance - fMin) / (fAvg - fMin);
    else if (fDistance == fAvg)
        l = 0.5f;
    else if (fDistance <= fMax)
        l = 0.5f + 0.5f * (fDistance - fAvg) / (fMax - fAvg);
    return 2.0f * l - 1.0f;
}

void CPlaneControllerManager::ApplyAssists()
{
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    // A target that is not a plane turns to null in the cast, and no assist acts on it.
    auto* pTarget = dynamic_cast<CBasePlane*>(pObjects ? pObjects->GetPlayerTarget(m_iPlayer) : nullptr);
    CBasePlane* pPlane = m_pCockpit ? m_pCockpit->GetPlane() : nullptr;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pTarget || !pPlane || !pGlobalData || pPlane->GetPlaneState().m_iState != EPS_FLYING)
        return;
    // Only for a target whose model shows.
    const CPlaneShapeModel_XPW* pTargetModel = pTarget->GetShapeModelImpl();
    if (!pTargetModel || !pTargetModel->IsVisible())
        return;
    CPhysicsData& physics = pGlobalData->m_physicsData;
    const int32_t iAIBits = m_pAIPilot->GetControlBits();
    const OrvexVector3f vToTarget = pTarget->GetGlobalPosition() - pPlane->GetGlobalPosition();
    const float fDistance = vToTarget.Length();
    // Automatic throttle, unless the AI holds the throttle or the player pushes it.
    const CPhysicsData::SAutoThrottle* pThrottle = physics.GetAutoThrottle();
    // Update has already made sure there is a manual controller. An input of exactly 0.5 still
    // leaves the throttle to the assist, which writes to the plane's cockpit after the player's
    // own value was sent.
    if ((iAIBits & CPlaneController::CONTROL_THROTTLE) == 0 && std::fabs(m_pManualController->GetThrottleInput()) <= 0.5f)
        m_pCockpit->SetThrottleDirect(ComputeAutoThrottle(fDistance, pThrottle->m_fMinDistance,
                                                          pThrottle->m_fAvgDistance, pThrottle->m_fMaxDistance));
    // Automatic ace mode while the guns fire at a target in range and near the nose.
    const CPhysicsData::SAutoAceMode* pAce = physics.GetAutoAceMode();
    // Never while the terrain avoidance acts or has just acted.
    if (m_iManualControllerMode == EMCM_POINTER || !m_pCockpit->GetButton(CB_PRIMARY_FIRE) ||
        (m_pTerrainAvoidance && m_pTerrainAvoidance->HasActedRecently()) ||
        fDistance < pAce->m_fMinDistance || fDistance > pAce->m_fMaxDistance)
        return;
    const OrvexVector3f vAim = ComputeAimPointForWeapon(*m_pCockpit, *pTarget) - pPlane->GetGlobalPosition();
    const OrvexVector3f vDirection = pPlane->GetGlobalDirection();
    const float fAimLength = vAim.Length() * vDirection.Length();
    // An aim point at the plane's own position has length 0, and the division below needs more
    // than that.
    if (fAimLength <= 0.0f)
        return;
    const float fSine = vDirection.Cross(vAim).Length() / fAimLength;
    // The limit is set in degrees: 3 gives a sine of about 0.052.
    if (fSine < std::sin(pAce->m_fTargetDeviationAngle * 3.14159265f / 180.0f))
    {
        // Update has tested this button already, so setting it here does not start the forced
        // avoidance in the same frame.
        m_pCockpit->SetButton(CB_ACE_MODE, true);
        m_bAceModeTriggered = true;
    }
}

std::string CPlaneControllerManager::DescribeSteering() const
{
    if (!m_pManualController)
        return "no manual controller";
    // Indexed by the type number itself, so the entries must keep the order of the types.
    static const char* const KINDS[] = {"pad", "joystick", "other", "keyboard", "keyboard and mouse"};
    const bool bKnown = m_iManualControllerType >= EMCT_PAD && m_iManualControllerType <= EMCT_KEYBOARD_MOUSE;
    const CPlaneManualController::SSteeringTimes& times = m_pManualController->GetSteeringTimes();
    char szText[160];
    std::snprintf(szText, sizeof(szText), "%s, roll %.1f s, pitch %.1f s, rudder %.1f s",
                  bKnown ? KINDS[m_iManualControllerType] : "?", times.m_fRoll, times.m_fPitch, times.m_fRudder);
    return szText;
}
