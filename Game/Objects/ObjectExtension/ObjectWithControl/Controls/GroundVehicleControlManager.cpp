/*
 * Runs a ground vehicle through one control per state: standing, two kinds of path, physics
 * simulation and dying. Path orders set up their control and then ask the owner to change state;
 * OnStateChanged records the new state and activates its control. The per-frame calls go to the
 * current control, and Update sends the vehicle back to standing when its path is finished. The
 * speed returned by the last SetPosition is kept, so that a control taking over can carry the
 * motion on.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehicleControls.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehiclePathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"

CGroundVehicleControlManager::CGroundVehicleControlManager(CBaseGroundVehicle* pOwner) : m_pOwner(pOwner)
{
    // The stand control is given the position at construction, so the owner has to be placed
    // before this manager is created.
    m_apControls[SGroundVehicleState::STANDING] = new CVehicleStandControl(pOwner, pOwner->GetGlobalPosition());
    m_apControls[SGroundVehicleState::FOLLOWING_PATH] = new CPathControl(pOwner);
    m_apControls[SGroundVehicleState::FOLLOWING_VEHICLE_PATH] = new CVehiclePathControl(pOwner);
    m_apControls[SGroundVehicleState::PHYSICS_SIMULATION] = new CVehicleSimulationControl(pOwner);
    m_apControls[SGroundVehicleState::DYING] = new CVehicleDyingControl(pOwner);
}

CGroundVehicleControlManager::~CGroundVehicleControlManager()
{
    for (IObjectControl*& pControl : m_apControls)
    {
        delete pControl;
        pControl = nullptr;
    }
}

IObjectControl* CGroundVehicleControlManager::GetControl(int iState) const
{
    // The range test makes a state number without a slot yield null instead of reading past the
    // array.
    return iState >= 0 && iState < CONTROL_SLOTS ? m_apControls[iState] : nullptr;
}

CPathControl* CGroundVehicleControlManager::GetPathControl() const
{
    // This cast and those in the next three getters are unchecked. They hold because the
    // constructor puts exactly these types into these slots and nothing replaces them before the
    // destructor, so a change of type there has to be made here too.
    return static_cast<CPathControl*>(m_apControls[SGroundVehicleState::FOLLOWING_PATH]);
}

CVehiclePathControl* CGroundVehicleControlManager::GetVehiclePathControl() const
{
    return static_cast<CVehiclePathControl*>(m_apControls[SGroundVehicleState::FOLLOWING_VEHICLE_PATH]);
}

CVehicleDyingControl* CGroundVehicleControlManager::GetDyingControl() const
{
    return static_cast<CVehicleDyingControl*>(m_apControls[SGroundVehicleState::DYING]);
}

CVehicleSimulationControl* CGroundVehicleControlManager::GetSimulationControl() const
{
    return static_cast<CVehicleSimulationControl*>(m_apControls[SGroundVehicleState::PHYSICS_SIMULATION]);
}

void CGroundVehicleControlManager::OnStateChanged(const SGroundVehicleState& state)
{
    m_iCurrentState = state.m_iCurrentState;
    m_iPreviousState = state.m_iPreviousState;
    // The speed is handed over before Activate below, so the simulation has it when it starts: a
    // vehicle last moved at 12 enters the simulation with 12.
    if (m_iCurrentState == SGroundVehicleState::PHYSICS_SIMULATION)
        GetSimulationControl()->SetSpeed(m_fLastSpeed);
    // Only a vehicle that dies on a path of the first kind passes its speed on; coming from
    // another state, the dying control is activated without a new speed.
    if (m_iCurrentState == SGroundVehicleState::DYING && m_iPreviousState == SGroundVehicleState::FOLLOWING_PATH)
        GetDyingControl()->SetSpeed(m_fLastSpeed);
    if (IObjectControl* pControl = CurrentControl())
        pControl->Activate();
}

bool CGroundVehicleControlManager::RefusesPathOrders() const
{
    // In these states path orders are dropped silently, before the path controls are touched, so a
    // wrecked vehicle cannot be put back on a path.
    return m_iCurrentState == SGroundVehicleState::PHYSICS_SIMULATION || m_iCurrentState == SGroundVehicleState::DYING ||
           m_iCurrentState == SGroundVehicleState::STOPPED_FOR_GOOD;
}

void CGroundVehicleControlManager::FollowPath(CPath3D* pPath, float fSpeed, float fDelay)
{
    if (RefusesPathOrders())
        return;
    // The path is set before the state changes, because the state change is what activates the
    // control, which must not start on the path of an earlier order.
    GetPathControl()->Start(pPath, fSpeed, fDelay);
    m_pOwner->SetVehicleState(SGroundVehicleState::FOLLOWING_PATH);
}

void CGroundVehicleControlManager::FollowVehiclePath(CPath3D* pPath, float fSpeed, bool bLoop, float fStart)
{
    if (RefusesPathOrders())
        return;
    // A negative start means no start position was given. With -1 the path starts the ordinary
    // way; 0 already counts as a position, so it goes through StartAt and the engine sound is
    // suppressed for the jump.
    if (fStart >= 0.0f)
    {
        GetVehiclePathControl()->StartAt(pPath, fSpeed, bLoop, fStart);
        SuppressEngineVelocity();
    }
    else
    {
        GetVehiclePathControl()->Start(pPath, fSpeed, bLoop);
    }
    m_pOwner->SetVehicleState(SGroundVehicleState::FOLLOWING_VEHICLE_PATH);
}

void CGroundVehicleControlManager::SetPathPosition(float fT)
{
    // Outside the two path states the call has no effect; the position is not remembered for a
    // later path.
    if (m_iCurrentState == SGroundVehicleState::FOLLOWING_PATH)
    {
        GetPathControl()->SetPathPosition(fT);
        SuppressEngineVelocity();
    }
    else if (m_iCurrentState == SGroundVehicleState::FOLLOWING_VEHICLE_PATH)
    {
        GetVehiclePathControl()->SetPathPosition(fT);
        SuppressEngineVelocity();
    }
}

void CGroundVehicleControlManager::SuppressEngineVelocity()
{
    // The vehicle jumps onto its path: its engine is not to be heard rushing there.
    if (CSoundModel* pSound = m_pOwner->GetSoundModel())
        pSound->SuppressVelocity();
}

float CGroundVehicleControlManager::GetPathPosition() const
{
    if (m_iCurrentState == SGroundVehicleState::FOLLOWING_PATH)
        return GetPathControl()->GetPathPosition();
    if (m_iCurrentState == SGroundVehicleState::FOLLOWING_VEHICLE_PATH)
        return GetVehiclePathControl()->GetPathPosition();
    // 0 is also a possible position on a path, so it does not by itself tell that the vehicle
    // follows none.
    return 0.0f;
}

CPath3D* CGroundVehicleControlManager::GetPath() const
{
    if (m_iCurrentState == SGroundVehicleState::FOLLOWING_PATH)
        return GetPathControl()->GetPath();
    if (m_iCurrentState == SGroundVehicleState::FOLLOWING_VEHICLE_PATH)
        return GetVehiclePathControl()->GetPath();
    return nullptr;
}

void CGroundVehicleControlManager::Update(float fDeltaTime)
{
    if (IObjectControl* pControl = CurrentControl())
        pControl->Update(fDeltaTime);
    // Checked after the control's update, so a path that ends in this frame leads to standing in
    // the same frame. Each finished flag is read only in its own state, since the idle path
    // control may still hold one from an earlier run.
    if ((m_iCurrentState == SGroundVehicleState::FOLLOWING_PATH && GetPathControl()->IsFinished()) ||
        (m_iCurrentState == SGroundVehicleState::FOLLOWING_VEHICLE_PATH && GetVehiclePathControl()->IsFinished()))
        m_pOwner->SetVehicleState(SGroundVehicleState::STANDING);
}

float CGroundVehicleControlManager::SetPosition(float fDeltaTime)
{
    // The control moves the vehicle and returns its speed. Without a control the last speed stays
    // stored and is returned again, and OnStateChanged can still hand it on.
    if (IObjectControl* pControl = CurrentControl())
        m_fLastSpeed = pControl->SetPosition(fDeltaTime);
    return m_fLastSpeed;
}

const OrvexVector3f* CGroundVehicleControlManager::SetOrientation(float fDeltaTime)
{
    if (IObjectControl* pControl = CurrentControl())
        return pControl->SetOrientation(fDeltaTime);
    // Without a control the manager's own vector is returned, so the caller gets a valid pointer
    // in every state.
    return &m_vAngularVelocity;
}
