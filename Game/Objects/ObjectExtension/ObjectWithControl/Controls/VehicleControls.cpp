/*
 * Supplies the motion of vehicles that stand, follow their physics body or coast after
 * destruction. The simulation control copies the body's position and rotation to the owner, while
 * the dying control integrates a fading speed and a short swing itself. SetSpeed has to come
 * before Activate on the dying control, since Activate reads the speed to decide whether there is
 * any coasting.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehicleControls.h"

#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Win32/Rand.h"

void RotateVehicleAboutVertical(CEntity3D* pEntity, float fDegrees)
{
    VisQuaternion_cl qTurn;
    qTurn.SetEuler(fDegrees, 0.0f, 0.0f);
    pEntity->Rotate(OrvexQuaternion(qTurn.x, qTurn.y, qTurn.z, qTurn.w));
}

CVehicleStandControl::CVehicleStandControl(CEntity3D* pOwner, const OrvexVector3f& vPosition) : m_pOwner(pOwner)
{
    m_pOwner->SetPosition(vPosition);
}

// A vehicle without a body (no simulation object) is not moved.
void CVehicleSimulationControl::Activate()
{
    if (m_pOwner->CBaseVehicle::CPhysicsExtension::GetModel())
        m_pOwner->StartSimulation(OrvexVector3f(), OrvexVector3f());
}

float CVehicleSimulationControl::SetPosition(float /*fDeltaTime*/)
{
    if (m_pOwner->CBaseVehicle::CPhysicsExtension::GetModel())
        m_pOwner->SetPosition(m_pOwner->GetSimulatedPosition());
    return m_fSpeed;
}

const OrvexVector3f* CVehicleSimulationControl::SetOrientation(float /*fDeltaTime*/)
{
    if (m_pOwner->CBaseVehicle::CPhysicsExtension::GetModel())
        m_pOwner->SetOrientation(m_pOwner->GetSimulatedRotation());
    return &m_vAngularVelocity;
}

void CVehicleDyingControl::Activate()
{
    m_fDuration = DURATION;
    m_fElapsed = 0.0f;
    m_fTotalTurn = TOTAL_TURN;
    m_fTurned = 0.0f;
    m_fTurnSign = (MsvcRand() & 1) ? 1.0f : -1.0f;
    if (m_fSpeed <= 0.0f)
    {
        // With no duration the first update of positive length passes the end and stops the owner;
        // with no total turn the swing is skipped.
        m_fDuration = 0.0f;
        m_fTotalTurn = 0.0f;
    }
}

void CVehicleDyingControl::Update(float fDeltaTime)
{
    m_fElapsed += fDeltaTime;
    if (m_fElapsed > m_fDuration)
        if (CBaseGroundVehicle* pGround = dynamic_cast<CBaseGroundVehicle*>(m_pOwner))
            pGround->SetVehicleState(SGroundVehicleState::STOPPED_FOR_GOOD);
}

float CVehicleDyingControl::GetSpeedFactor() const
{
    if (m_fDuration <= 0.0f)
        return 0.0f;
    const float a = m_fElapsed / m_fDuration - 1.0f;
    // This equals a^4: after 7.5 of 15 s a is -0.5 and the factor 0.0625.
    return 1.0f - (1.0f - a * a * a * a);
}

float CVehicleDyingControl::SetPosition(float fDeltaTime)
{
    m_pOwner->SetGlobalPosition(m_pOwner->GetGlobalPosition() +
                                m_pOwner->GetGlobalDirection() * (GetSpeedFactor() * m_fSpeed * fDeltaTime));
    return m_fSpeed;
}

const OrvexVector3f* CVehicleDyingControl::SetOrientation(float fDeltaTime)
{
    // The total serves as the rate per second as well, so the sum reaches it after one second; the
    // step that reaches it is no longer turned. 57.29578 converts radians to degrees.
    m_fTurned += m_fTotalTurn * fDeltaTime;
    if (m_fTotalTurn > m_fTurned)
        RotateVehicleAboutVertical(m_pOwner, m_fTurnSign * m_fTotalTurn * fDeltaTime * 57.29578f);
    return &m_vAngularVelocity;
}
