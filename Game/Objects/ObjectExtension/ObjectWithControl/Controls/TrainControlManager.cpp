/*
 * Moves a train carriage along a path by handing each frame to the control that belongs to its
 * current state. FollowPath starts the controls, OnStateChanged picks the slot and hands the path
 * position over, and Update runs that control and publishes its t. The attached control of the
 * next carriage reads this t, so a carriage in front has to be updated before the one behind it to
 * give it this frame's place.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/TrainControlManager.h"

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/TrainPathControl.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CTrainControlManager::CTrainControlManager(CTrainCarriege* pOwner) : m_pOwner(pOwner)
{
    m_apControls[STrainCarriegeState::HEAD_RUNNING] = new CTrainPathControl(pOwner);
    m_apControls[STrainCarriegeState::FOLLOWING_CARRIAGE] = new CTrainAttachedPathControl(pOwner);
    m_apControls[STrainCarriegeState::DESTROYED_STOPPING] = new CTrainAttachedPathControl(pOwner);
    m_apControls[STrainCarriegeState::HEAD_DESTROYED_RUNNING] = new CTrainPathControl(pOwner);
    // Init leaves the deceleration alone, so setting it once here holds for later path orders too.
    m_apControls[STrainCarriegeState::HEAD_DESTROYED_RUNNING]->SetDeceleration(DESTROYED_HEAD_DECELERATION);
}

CTrainControlManager::~CTrainControlManager()
{
    for (CTrainPathControl*& pControl : m_apControls)
    {
        delete pControl;
        pControl = nullptr;
    }
}

CTrainPathControl* CTrainControlManager::GetControl(int iState) const
{
    return iState >= 0 && iState < CONTROL_SLOTS ? m_apControls[iState] : nullptr;
}

void CTrainControlManager::FollowPath(CPath3D* pPath, float fSpeed, float fDelay)
{
    if (!pPath || !(pPath->GetLength() > 0.0f))
    {
        ORVEX_REPORT("CTrainControlManager::FollowPath", "The path %s has no length: a train cannot follow it !",
                     pPath ? pPath->GetName().GetBuffer() : "(none)");
        return;
    }
    m_fT = 0.0f;
    m_pPath = pPath;
    m_fSpeed = fSpeed;
    // The destroyed controls are started too, so that they already have the path and speed when a
    // hit switches to them; slot 0 is null.
    for (CTrainPathControl* pControl : m_apControls)
        if (pControl)
            pControl->Init(pPath, fSpeed);
    for (int i = 0; i < m_pOwner->GetCarriageCount(); ++i)
        if (CTrainControlManager* pManager = m_pOwner->GetCarriage(i)->GetTrainControlManager())
            pManager->FollowPath(pPath, fSpeed, fDelay);
}

void CTrainControlManager::OnStateChanged(const STrainCarriegeState& state)
{
    m_iCurrentState = state.m_iCurrentState;
    m_iPreviousState = state.m_iPreviousState;
    // The second attached control still has the t from Init. Without the handover its first update
    // would take 0 as the previous t, and a carriage wrapping on a closed path would count as not
    // yet on it.
    if (m_iCurrentState == STrainCarriegeState::DESTROYED_STOPPING &&
        m_iPreviousState == STrainCarriegeState::FOLLOWING_CARRIAGE)
        m_apControls[STrainCarriegeState::DESTROYED_STOPPING]->SetPathPosition(
            m_apControls[STrainCarriegeState::FOLLOWING_CARRIAGE]->GetPathPosition());
    // Only t is handed over, so braking starts from the full speed of the path order.
    if (m_iCurrentState == STrainCarriegeState::HEAD_DESTROYED_RUNNING &&
        m_iPreviousState == STrainCarriegeState::HEAD_RUNNING)
        m_apControls[STrainCarriegeState::HEAD_DESTROYED_RUNNING]->SetPathPosition(
            m_apControls[STrainCarriegeState::HEAD_RUNNING]->GetPathPosition());
}

void CTrainControlManager::Update(float fDeltaTime)
{
    CTrainPathControl* pControl = GetControl(m_iCurrentState);
    if (!pControl)
        return;
    pControl->Update(fDeltaTime);
    pControl->SetPosition(fDeltaTime);
    pControl->SetOrientation(fDeltaTime);
    // Read last, after SetPosition has advanced and wrapped t.
    m_fT = pControl->GetPathPosition();
}

const OrvexVector3f* CTrainControlManager::SetOrientation(float /*fDeltaTime*/)
{
    // One resting angular velocity shared by every train.
    static const OrvexVector3f s_vNoTurn;
    return &s_vNoTurn;
}
