#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"

#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/Player/AceModeControllerManager.h"

namespace
{
// The view the target must be in for the slow motion: within this cosine of the plane's line
// of flight (60 degrees off it) and this far (m).
constexpr float kAceViewCosine = 0.5f;
constexpr float kAceViewDistance = 2000.0f;

const CPhysicsData* AcePhysics()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? &pGlobalData->m_physicsData : nullptr;
}

// Where the plane's machine guns converge: on the target in ace mode, the tuning's distance else.
void AceSetConvergence(IWeapon* pWeapon, float fDistance)
{
    if (auto* pGun = dynamic_cast<CMachinegunWeapon*>(pWeapon))
        pGun->SetConvergenceDistance(fDistance);
}

void AceSetTimeScale(float fScale)
{
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_physicsData.SetGameTimeScale(fScale);
}

float AceDuration()
{
    const CPhysicsData* pPhysics = AcePhysics();
    return pPhysics ? pPhysics->GetAceModeDuration() : 0.0f;
}
} // namespace

CAceModeHelper::CAceModeHelper(int32_t iPlayer, CInteractiveCrosshair* pCrosshair)
    : m_pCrosshair(pCrosshair), m_pControllers(new CAceModeControllerManager(this)), m_fMeter(AceDuration())
{
    m_pControllers->SetControlOwner(CPlaneControllerManager::OWNER_NONE);
    m_pControllers->SetPlayer(iPlayer);
}

CAceModeHelper::~CAceModeHelper() { RestoreEffects(); }

void CAceModeHelper::SetPlane(CBasePlane* pPlane)
{
    m_pPlane = pPlane;
    m_pPrimaryWeapon = pPlane ? pPlane->GetWeapon(EWT_MACHINEGUN) : nullptr;
}

void CAceModeHelper::ClearPlane()
{
    SetAceMode(false);
    m_pPlane = nullptr;
    m_pPrimaryWeapon = nullptr;
}

void CAceModeHelper::SetTarget(CInteractiveObject* pTarget)
{
    m_pTarget = pTarget;
    if (!pTarget && m_bActive)
        SetAceMode(false);
}

void CAceModeHelper::SetAceMode(bool bOn)
{
    CPlaneControllerManager* pControllers = m_pPlane ? m_pPlane->GetControllerManager() : nullptr;
    if (bOn)
    {
        const bool bTargetValid = m_pTarget && m_pTarget->IsEnabled() && !m_pTarget->IsDestroyed() &&
                                  (m_pTarget->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) != 0;
        const int32_t iOwner = pControllers ? pControllers->GetControlOwner() : CPlaneControllerManager::OWNER_NONE;
        if (!m_bExhausted && bTargetValid && pControllers &&
            (iOwner == CPlaneControllerManager::OWNER_MANUAL || iOwner == CPlaneControllerManager::OWNER_SHARED))
        {
            pControllers->SetControlOwner(CPlaneControllerManager::OWNER_SHARED);
            m_bActive = true;
        }
        SetTargetInView(false);
        return;
    }
    if (pControllers && m_bActive)
        pControllers->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    m_bActive = false;
    if (const CPhysicsData* pPhysics = AcePhysics())
        AceSetConvergence(m_pPrimaryWeapon, pPhysics->GetFocusDistance(EWT_MACHINEGUN));
    // Whatever the scene's ace-mode depth of field says, what ace mode applied goes.
    SetTargetInView(false);
}

void CAceModeHelper::RestoreEffects()
{
    if (m_bSlowMotionApplied)
        AceSetTimeScale(1.0f);
    if (m_bDamageApplied && m_pPrimaryWeapon)
        m_pPrimaryWeapon->SetDamageMultiplier(1.0f);
    m_bSlowMotionApplied = false;
    m_bDamageApplied = false;
}

void CAceModeHelper::SetTargetInView(bool bInView)
{
    if (bInView == m_bTargetInView && (bInView || (!m_bSlowMotionApplied && !m_bDamageApplied)))
        return;
    m_bTargetInView = bInView;
    if (!bInView)
    {
        RestoreEffects();
        return;
    }
    const CPhysicsData* pPhysics = AcePhysics();
    AceSetTimeScale(pPhysics ? pPhysics->GetAceModeTimeSlowdown() : 1.0f);
    m_bSlowMotionApplied = true;
    if (m_pPrimaryWeapon)
    {
        m_pPrimaryWeapon->SetDamageMultiplier(pPhysics ? pPhysics->GetAceModeDamageMultiplier() : 1.0f);
        m_bDamageApplied = true;
    }
}

bool CAceModeHelper::TestTargetInView() const
{
    if (!m_pPlane || !m_pTarget)
        return false;
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    // A plane flying towards the viewer leaves the state as it is.
    if (m_pTarget->GetDesc().m_eObjectType == EOT_PLANE && m_pTarget->GetGlobalDirection().Dot(vForward) < 0.0f)
        return m_bTargetInView;
    const OrvexVector3f vTo = m_pTarget->GetGlobalPosition() - m_pPlane->GetGlobalPosition();
    const float fDistance = vTo.Length();
    if (fDistance > kAceViewDistance)
        return false;
    const float fForward = vForward.Length();
    return fDistance <= 0.0f || (fForward > 0.0f && vTo.Dot(vForward) > kAceViewCosine * fDistance * fForward);
}

void CAceModeHelper::Update(float fDt)
{
    if (!m_bEnabled)
        return;
    const float fDuration = AceDuration();
    if (m_bActive)
    {
        if (!m_pTarget)
        {
            SetAceMode(false);
            return;
        }
        m_pControllers->Update(fDt);
        if (m_pPlane)
            AceSetConvergence(m_pPrimaryWeapon,
                              (m_pTarget->GetGlobalPosition() - m_pPlane->GetGlobalPosition()).Length());
        if (m_fMeter > 0.0f)
            m_fMeter -= fDt;
        else
        {
            m_fMeter = 0.0f;
            m_bExhausted = true;
            SetAceMode(false);
        }
        SetTargetInView(m_bActive && TestTargetInView());
    }
    else if (m_fMeter < fDuration)
    {
        const CPhysicsData* pPhysics = AcePhysics();
        const float fRestore = pPhysics ? pPhysics->GetAceModeRestoreTime() : 0.0f;
        if (fRestore > 0.0f)
            m_fMeter += fDuration / fRestore * fDt;
        if (m_fMeter > REFILL_SHARE * fDuration)
            m_bExhausted = false;
    }
}

void CAceModeHelper::SetCrosshairActive(bool bActive)
{
    if (m_pCrosshair)
        m_pCrosshair->SetActive(bActive);
    m_bEnabled = bActive;
}
