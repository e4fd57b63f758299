#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/Player/AceModeControllerManager.h"
#include "Game/Scenes/BaseScene/Player/PlayerTimeScale.h"
#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisFrustum.h"
#include "Platform/Vision/VisRenderer.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>
#include <cstring>

namespace
{
// The radius of the target's sphere the view must reach (m).
constexpr float kAceTargetRadius = 1.0f;
constexpr float kAceRadiansPerDegree = 3.14159265358979f / 180.0f;

// The render context a player's view is drawn through: its renderer node's (the player's own
// in split screen, the first one else), or the main render context when that node is missing.
const VisRenderContext_cl* AceViewContext(int32_t iPlayer)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const bool bSplit = pGlobalData && (pGlobalData->m_session.m_gameType & GAME_TYPE_SPLIT_SCREEN) != 0;
    const int iViewport = bSplit ? iPlayer : 0;
    if (const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iViewport))
        if (const VisRenderContext_cl* pContext = pNode->GetReferenceContext())
            return pContext;
    return iViewport == 0 ? VisRenderContext_cl::GetMainRenderContext() : nullptr;
}

// A float of the scene's ace-mode post-process block at the offset.
float AcePostProcessValue(size_t uOffset, float fDefault)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iScene = pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
    if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
        return fDefault;
    float fValue = fDefault;
    const uint8_t* pBlock = pGlobalData->m_postProcessData[iScene].GetBlock(CPostProcessData::ACE_MODE_BLOCK);
    std::memcpy(&fValue, pBlock + uOffset, sizeof(fValue));
    return fValue;
}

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

const char* AceObjectName(const CInteractiveObject* pObject)
{
    const OrvexString* pName = pObject ? pObject->GetName() : nullptr;
    return (pName && !pName->IsEmpty()) ? pName->GetBuffer() : "an unnamed object";
}

float AceDuration()
{
    const CPhysicsData* pPhysics = AcePhysics();
    return pPhysics ? pPhysics->GetAceModeDuration() : 0.0f;
}
} // namespace

CAceModeHelper::CAceModeHelper(int32_t iPlayer, CInteractiveCrosshair* pCrosshair, CPlayerTimeScale* pTimeScale,
                               CPostprocessManager* pPostprocess)
    : m_iPlayer(iPlayer), m_pCrosshair(pCrosshair), m_pPostprocess(pPostprocess), m_pOwnTimeScale(pTimeScale ? nullptr : new CPlayerTimeScale),
      m_pTimeScale(pTimeScale ? pTimeScale : m_pOwnTimeScale.get()), m_pControllers(new CAceModeControllerManager(this)),
      m_fMeter(AceDuration())
{
    m_pControllers->SetControlOwner(CPlaneControllerManager::OWNER_NONE);
    m_pControllers->SetPlayer(iPlayer);
}

CAceModeHelper::~CAceModeHelper()
{
    // The plane may be gone by now: its weapon is touched only while ace mode raised its damage.
    if (m_bActive && m_bTargetInView && m_pPrimaryWeapon)
        m_pPrimaryWeapon->SetDamageMultiplier(1.0f);
    m_pTimeScale->Release(CPlayerTimeScale::SOURCE_ACE_MODE);
}

bool CAceModeHelper::IsSlowMotionApplied() const { return m_pTimeScale->IsHeld(CPlayerTimeScale::SOURCE_ACE_MODE); }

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
            // The AI pilot flies the attack on the target; the player keeps throttle and buttons.
            pControllers->SetControlOwner(CPlaneControllerManager::OWNER_SHARED);
            if (CAIPlaneController* pPilot = pControllers->GetAIPilot())
                pPilot->OrderGroundKill(m_pTarget);
            if (!m_bActive)
                OrvexRunLog("ace mode of player %d: on, attacking %s", static_cast<int>(m_iPlayer), AceObjectName(m_pTarget));
            m_bActive = true;
        }
        SetTargetInView(false);
        return;
    }
    if (pControllers && m_bActive)
    {
        pControllers->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
        // A plane its pilot has taken to turn it back into the mission area stays the AI's
        // alone until the pilot hands it back (its turn-back event then lets the override go).
        const CAIPlaneController* pPilot = pControllers->GetAIPilot();
        if (pPilot && pPilot->IsOutsideSignalled())
            pControllers->SetAIOverride(true);
    }
    if (m_bActive)
        OrvexRunLog("ace mode of player %d: off", static_cast<int>(m_iPlayer));
    m_bActive = false;
    if (const CPhysicsData* pPhysics = AcePhysics())
        AceSetConvergence(m_pPrimaryWeapon, pPhysics->GetFocusDistance(EWT_MACHINEGUN));
    // Whatever the scene's ace-mode depth of field says, what ace mode applied goes.
    SetTargetInView(false);
}

void CAceModeHelper::RestoreEffects()
{
    // Only ace mode's own request goes: a death's slow motion that runs keeps the game slow.
    m_pTimeScale->Release(CPlayerTimeScale::SOURCE_ACE_MODE);
    if (m_pPrimaryWeapon)
        m_pPrimaryWeapon->SetDamageMultiplier(1.0f);
}

void CAceModeHelper::SetTargetInView(bool bInView)
{
    if (bInView && m_bTargetInView)
        return;
    if (bInView != m_bTargetInView && m_pPostprocess)
    {
        if (bInView)
            m_pPostprocess->AddRequest(CPostprocessManager::ACE_MODE, m_pTarget, 1.0f, -1.0f);
        else
            m_pPostprocess->RemoveRequest(CPostprocessManager::ACE_MODE, -1.0f);
    }
    const bool bWasInView = m_bTargetInView;
    m_bTargetInView = bInView;
    if (!bInView)
    {
        RestoreEffects();
        if (bWasInView)
            OrvexRunLog("ace mode of player %d: the target out of view; game speed and gun damage back to normal",
                        static_cast<int>(m_iPlayer));
        return;
    }
    const CPhysicsData* pPhysics = AcePhysics();
    const float fSlowdown = pPhysics ? pPhysics->GetAceModeTimeSlowdown() : 1.0f;
    const float fDamage = pPhysics ? pPhysics->GetAceModeDamageMultiplier() : 1.0f;
    m_pTimeScale->Request(CPlayerTimeScale::SOURCE_ACE_MODE, fSlowdown);
    if (m_pPrimaryWeapon)
        m_pPrimaryWeapon->SetDamageMultiplier(fDamage);
    OrvexRunLog("ace mode of player %d: %s in view; slow motion at %.2f of the game speed, gun damage x%.2f",
                static_cast<int>(m_iPlayer), AceObjectName(m_pTarget), static_cast<double>(fSlowdown),
                static_cast<double>(m_pPrimaryWeapon ? fDamage : 1.0f));
}

bool CAceModeHelper::TestTargetInView() const
{
    if (!m_pPlane || !m_pTarget)
        return false;
    const VisRenderContext_cl* pContext = AceViewContext(m_iPlayer);
    const VisContextCamera_cl* pCamera = pContext ? pContext->GetCamera() : nullptr;
    if (!pCamera)
        return m_bTargetInView;
    const VisMatrix3x3_cl& mRotation = pCamera->GetRotationMatrix();
    const VisVector_cl vCameraForward = mRotation.GetColumn(0);
    // A plane flying towards the camera leaves the state as it is.
    if (m_pTarget->GetDesc().m_eObjectType == EOT_PLANE)
    {
        const OrvexVector3f vTargetForward = m_pTarget->GetGlobalDirection();
        if (vTargetForward.x * vCameraForward.x + vTargetForward.y * vCameraForward.y +
                vTargetForward.z * vCameraForward.z <
            0.0f)
            return m_bTargetInView;
    }
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    pContext->GetFOV(fFovX, fFovY);
    if (fFovY <= 0.0f)
    {
        // Derived from the horizontal angle and the viewport's aspect, as the context projects.
        int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
        pContext->GetViewport(iX, iY, iWidth, iHeight);
        const float fAspect = iWidth > 0 && iHeight > 0 ? static_cast<float>(iWidth) / static_cast<float>(iHeight) : 1.0f;
        fFovY = 2.0f * std::atan(std::tan(fFovX * 0.5f * kAceRadiansPerDegree) / fAspect) / kAceRadiansPerDegree;
    }
    const float fMultiplier = AcePostProcessValue(CPostProcessData::FOV_MULTIPLIER_OFFSET, 1.0f);
    const float fDistance = AcePostProcessValue(CPostProcessData::FRUSTUM_DISTANCE_OFFSET, 100.0f);
    VisFrustum_cl frustum;
    frustum.Set(pCamera->GetPosition(), mRotation, fFovX * fMultiplier, fFovY * fMultiplier, 0.0f, fDistance, false);
    // Settings that make no view (a field or distance of 0, as an unloaded scene has) see nothing.
    if (frustum.m_iPlaneCount == 0)
        return false;
    const OrvexVector3f vTarget = m_pTarget->GetGlobalPosition();
    return frustum.Overlaps(VisVector_cl(vTarget.x, vTarget.y, vTarget.z), kAceTargetRadius);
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
        // The attack aims where the player's stick put the aim point.
        CPlaneControllerManager* pPlaneControllers = m_pPlane ? m_pPlane->GetControllerManager() : nullptr;
        if (CAIPlaneController* pPilot = pPlaneControllers ? pPlaneControllers->GetAIPilot() : nullptr)
            pPilot->SetKillOrderParams(m_vKillOrderOffset.x, m_vKillOrderOffset.y, m_vKillOrderOffset.z,
                                       m_vKillOrderOffset.w);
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
    // The crosshair's ace-mode bar shows the energy left.
    if (m_pCrosshair && fDuration > 0.0f)
        m_pCrosshair->SetAceModeEnergy(m_fMeter / fDuration, m_bExhausted);
}

void CAceModeHelper::SetCrosshairActive(bool bActive)
{
    if (m_pCrosshair)
        m_pCrosshair->SetActive(bActive);
    m_bEnabled = bActive;
}
