/*
 * Chooses which flight model steers a flying plane and switches between them. Controls are made
 * when their slot is first asked for, then kept; every switch goes through ChangeControl. Three
 * things cause one: the steering scheme, a collision and the end of a stall. m_fBounceTimer both
 * ends the bounce and filters contacts that follow too closely.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FlyingControlManager.h"

#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BounceControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerVirtualPlaneControl.h"
#include "Game/Objects/Planes/BasePlane.h"

// A model runs before the collision event is joined, so a contact finds a current control.
CFlyingControlManager::CFlyingControlManager(CBasePlane* pPlane) : CBasePlaneControlManager<FCS_COUNT>(pPlane)
{
    RunSchemeModel(PlaneBlendLinear);
    m_pPlane->GetPlaneCollisionEvent().Add(this, &CFlyingControlManager::OnPlaneCollision);
}

CFlyingControlManager::~CFlyingControlManager()
{
    m_pPlane->GetPlaneCollisionEvent().Remove(this, &CFlyingControlManager::OnPlaneCollision);
}

void CFlyingControlManager::ChangeControl(int32_t iIndex, float fDuration, TPlaneBlendCurve pCurve)
{
    // Comes before the range check and creation, so an AI plane gets no virtual model whichever
    // caller asks.
    if (iIndex == FCS_VIRTUAL && !IsPlayerPlane())
        iIndex = FCS_MODEL; // only a player's plane has a virtual plane to steer
    if (iIndex < 0 || iIndex >= FCS_COUNT)
        return;
    CreateControl(iIndex);
    SetControl(iIndex, fDuration, pCurve);
}

// The current control takes its step before the timer is checked, so the scheme's model first
// moves the plane in the next update.
void CFlyingControlManager::Update(float fDeltaTime)
{
    CBasePlaneControlManager<FCS_COUNT>::Update(fDeltaTime);
    m_fBounceTimer -= fDeltaTime;
    if (m_iCurrent == FCS_BOUNCE && m_fBounceTimer <= 0.0f)
        RunSchemeModel(PlaneBlendEaseInOut);
}

void CFlyingControlManager::OnPlaneCollision(const SPlaneCollisionInfo& info)
{
    // A contact 0.1 s after the last finds 0.4 s left and is ignored; one after 0.2 s finds 0.3 s
    // and counts. Contacts with planes set the timer too, so they also hide a ground contact right
    // after them.
    if (m_fBounceTimer >= BOUNCE_IGNORE_TIME)
        return;
    m_fBounceTimer = BOUNCE_TIME;
    if (info.m_iKind == SPlaneCollisionInfo::KIND_PLANE)
    {
        // During a stall or a bounce there is no bump. The cast gives null for the AI's model,
        // which is not bumped either.
        if (m_iCurrent == FCS_MODEL || m_iCurrent == FCS_VIRTUAL)
            if (auto* pModel = dynamic_cast<CPlayerSimulationPlaneControl*>(GetControl(m_iCurrent)))
                pModel->Bump(info.m_iSide == SPlaneCollisionInfo::SIDE_HIGHER);
        return;
    }
    // Must come before Start: it fills the bounce slot on the first contact, and Start needs the
    // control to exist.
    ChangeControl(FCS_BOUNCE, 0.0f, PlaneBlendLinear);
    static_cast<CBounceControl*>(GetControl(FCS_BOUNCE))->Start(info);
}

void CFlyingControlManager::OnStallState(EStallState eState)
{
    // Other stall states neither switch the model nor reach the manager's own event.
    if (eState != ESS_OUT)
        return;
    ChangeControl(GetModelSlot(), STALL_EXIT_TIME, PlaneBlendEaseIn);
    m_StallEvent.Call(ESS_OUT);
}

void CFlyingControlManager::ResetPlayerControl()
{
    if (!IsPlayerPlane())
        return;
    if (IsVirtualMode())
    {
        // The slot can be empty: the scheme may have become a virtual one without
        // SelectControlByMode having made its model.
        if (auto* pVirtual = static_cast<CPlayerVirtualPlaneControl*>(GetControl(FCS_VIRTUAL)))
            pVirtual->ResetVirtual();
    }
    // The model may be the AI's: made before the plane became a player's.
    else if (auto* pModel = dynamic_cast<CPlayerSimulationPlaneControl*>(GetControl(FCS_MODEL)))
        pModel->ResetRates();
}

void CFlyingControlManager::SelectControlByMode() { RunSchemeModel(PlaneBlendLinear); }

bool CFlyingControlManager::IsPlayerPlane() const { return m_pPlane->GetDesc().m_iPlayer != 0; }

bool CFlyingControlManager::IsVirtualMode() const
{
    // An AI plane in a virtual scheme has no virtual model: ChangeControl gives it slot 0.
    const CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager();
    // Without a controller manager the mode counts as none, which leads to slot 0.
    const int32_t iMode = pControllers ? pControllers->GetManualControllerMode() : CControllerManager::EMCM_NONE;
    return iMode == CControllerManager::EMCM_ARCADE || iMode == CControllerManager::EMCM_POINTER;
}

void CFlyingControlManager::CreateControl(int32_t iIndex)
{
    // A filled slot is kept even if the plane has since passed from AI to player, so slot 0 can
    // hold the other kind of model.
    if (m_apControls[iIndex])
        return;
    switch (iIndex)
    {
    case FCS_MODEL:
        if (IsPlayerPlane())
            m_apControls[FCS_MODEL] = new CPlayerPseudophysicsPlaneControl(m_pPlane);
        else
            m_apControls[FCS_MODEL] = new CSimulationPlaneControl(m_pPlane);
        break;
    case FCS_VIRTUAL:
        m_apControls[FCS_VIRTUAL] = new CPlayerVirtualPlaneControl(m_pPlane);
        // Makes the stall control along with the virtual model; the recursion ends there, as that
        // case makes no further slot.
        CreateControl(FCS_STALL);
        break;
    case FCS_STALL:
    {
        auto* pStall = new CPlayerStallPlaneControl(m_pPlane);
        pStall->GetStallEvent().Bind(this, &CFlyingControlManager::OnStallState);
        m_apControls[FCS_STALL] = pStall;
        break;
    }
    case FCS_BOUNCE:
        m_apControls[FCS_BOUNCE] = new CBounceControl(m_pPlane);
        break;
    default:
        break;
    }
}

void CFlyingControlManager::RunSchemeModel(TPlaneBlendCurve pCurve) { ChangeControl(GetModelSlot(), 0.0f, pCurve); }
