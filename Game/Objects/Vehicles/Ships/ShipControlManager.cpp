/*
 * Moves a ship frame by frame: the state picks one control, which moves and turns the ship, and
 * the waves are laid over the result. The manager's Update runs the control's Update, SetPosition
 * and SetOrientation in that order, copies the resulting transform into the course entity and then
 * sways the ship. The speed that SetPosition returns is kept between frames, so a ship that starts
 * to sink passes its momentum to the sinking dive. Orders load a control first and change the
 * ship's state afterwards; the state event comes back through OnStateChanged, which activates that
 * control.
 */
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehiclePathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShipModel.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <cmath>

namespace
{
// rand() scaled onto [0, 1] as the game draws it.
constexpr float SHIP_TWO_PI = 6.2831855f;
// A quarter turn ahead, the sine table yields a cosine: the heave uses it.
constexpr float SHIP_HALF_PI = 1.5707964f;
// Three quarters of a turn ahead, the sine is the negative cosine: the model's wave factor uses
// it.
constexpr float SHIP_THREE_HALVES_PI = 4.712389f;


// The sway's sine table: entry i is sin(i x 0.01), filled before its first use.
float s_afShipSineTable[CShipControlManager::SINE_TABLE_SIZE];

// 640 steps of 0.01 reach 6.39, just past 2 pi, so a value wrapped into one turn (index 628 at
// most) finds its entry.
void FillShipSineTable()
{
    for (int i = 0; i < CShipControlManager::SINE_TABLE_SIZE; ++i)
        s_afShipSineTable[i] = std::sin(static_cast<float>(i) * 0.01f);
}

const float* ShipSineTable()
{
    // The comma expression fills the table during the one-time initialisation of the static, so a
    // sine asked for before the first manager exists still finds it filled.
    static const bool s_bFilled = (FillShipSineTable(), true);
    (void)s_bFilled;
    return s_afShipSineTable;
}

// Turns the entity by the angle about an axis given in its parent's frame (the entity's own
// rotation applies its turns in the entity's frame: the axis is carried into it first).
void ShipRotateAboutAxis(CEntity3D& entity, const OrvexVector3f& vAxis, float fAngle)
{
    const OrvexVector3f vLocal = entity.GetOrientationMatrix().GetTransposed() * vAxis;
    // A zero axis gives no direction to turn about, so the entity keeps its orientation.
    if (vLocal.LengthSquared() <= 0.0f)
        return;
    entity.Rotate(vLocal, fAngle);
}

// The horizontal part of the vector, x and y each divided by its horizontal length (left as it
// is when that length is 0).
OrvexVector3f ShipHorizontal(const OrvexVector3f& v)
{
    OrvexVector3f h(v.x, v.y, 0.0f);
    const float fLength = std::sqrt(h.x * h.x + h.y * h.y);
    if (fLength > 0.0f)
    {
        h.x /= fLength;
        h.y /= fLength;
    }
    return h;
}
} // namespace

// --- Sinking ---

CDiveControl::CDiveControl(CBaseShip* pOwner) : m_pOwner(pOwner)
{
    // A draw of 0.5 gives no turn, a draw of 1 gives 0.0025 rad/s of pitch, which needs about 105
    // s to reach the 15 degree limit. The roll limit is 12 times the pitch limit, so the roll ends
    // the sinking first when its rate is more than 12 times the pitch rate.
    m_fPitchRate = RandomUnitByFactor() * 0.005f - 0.0025f;
    m_fRollRate = RandomUnitByFactor() * 0.015f - 0.0075f;
    // Without an owner or a record the factor stays at FIRST_SINK_FACTOR.
    if (const SBaseShipConfig* pRecord = pOwner ? pOwner->GetRecord() : nullptr)
        m_fSinkFactor = 2.0f * pRecord->m_fDeckHalfLength;
}

// Both blends start from the present values, so a speed handed over with SetSpeed must be set
// before this call. The pitch and roll turned so far are not reset here.
void CDiveControl::SetMode(int iMode, float fValue)
{
    m_iMode = iMode;
    if (iMode == MODE_CRUISE)
    {
        m_fStartSpeed = m_fSpeed;
        m_fTargetSpeed = fValue;
        m_fSpeedProgress = 0.0f;
        m_bSpeedBlend = true;
    }
    else if (iMode == MODE_SINKING)
    {
        m_fStartSpeed = m_fSpeed;
        m_fTargetSpeed = 0.0f;
        m_fStartSinkValue = m_fSinkValue;
        m_fTargetSinkValue = fValue;
        m_fSpeedProgress = m_fSinkProgress = 0.0f;
        m_bSpeedBlend = m_bSinkBlend = true;
        // The nose height is the reference for the drop in SetPosition: measured from here the
        // drop starts at 0, so the ship does not jump down in its first sinking frame.
        m_fStartNoseHeight = m_pOwner->GetDirection().z;
        m_fWaterHeight = m_pOwner->GetPosition().z;
    }
}

void CDiveControl::Update(float fDeltaTime)
{
    // A finished dive also stops its blends: the speed stays at the value it had reached.
    if (m_iMode == MODE_FINISHED)
        return;
    if (m_bSpeedBlend && m_fSpeedProgress < 1.0f)
    {
        // The progress is a fraction of the whole blend: from speed 10 toward 0, 10 s give a
        // progress of 0.3 and a speed of 7. Past 1 the target is taken exactly, so no overshoot
        // remains.
        m_fSpeedProgress += SPEED_BLEND_RATE * fDeltaTime;
        if (m_fSpeedProgress > 1.0f)
        {
            m_fSpeed = m_fTargetSpeed;
            m_bSpeedBlend = false;
        }
        else
            m_fSpeed = m_fStartSpeed + (m_fTargetSpeed - m_fStartSpeed) * m_fSpeedProgress;
    }
    // Nothing reads the sink value; it blends as the speed does.
    if (m_bSinkBlend && m_fSinkProgress < 1.0f)
    {
        m_fSinkProgress += SINK_BLEND_RATE * fDeltaTime;
        if (m_fSinkProgress > 1.0f)
        {
            m_fSinkValue = m_fTargetSinkValue;
            m_bSinkBlend = false;
        }
        else
            m_fSinkValue = m_fStartSinkValue + (m_fTargetSinkValue - m_fStartSinkValue) * m_fSinkProgress;
    }
}

float CDiveControl::SetPosition(float fDeltaTime)
{
    if (m_iMode == MODE_CRUISE)
    {
        const OrvexVector3f vForward = m_pOwner->GetDirection();
        m_pOwner->IncPosition(vForward * (m_fSpeed * fDeltaTime));
    }
    else if (m_iMode == MODE_SINKING)
    {
        // Outside the band the height moves toward 0: from 2.0 it takes about 3.8 s to come down
        // to 0.1. Inside the band it stays where it is, which keeps it from swinging around 0.
        if (m_fWaterHeight > WATER_BAND)
            m_fWaterHeight -= WATER_SETTLE_RATE * fDeltaTime;
        else if (m_fWaterHeight < -WATER_BAND)
            m_fWaterHeight += WATER_SETTLE_RATE * fDeltaTime;
        // The height is set afresh from the water height before the sinking depth is taken off, so
        // the depth follows from the present nose angle and does not add up over frames.
        OrvexVector3f vPosition = m_pOwner->GetPosition();
        vPosition.z = m_fWaterHeight;
        m_pOwner->SetPosition(vPosition);
        const OrvexVector3f vForward = m_pOwner->GetDirection();
        // Squared, the change lowers the ship whether the nose went up or down. With a factor of
        // 200 a change of 0.2 puts the ship 200 x 0.04 = 8 units lower.
        const float fNoseDrop = vForward.z - m_fStartNoseHeight;
        m_pOwner->IncPosition(OrvexVector3f(0.0f, 0.0f, -m_fSinkFactor * fNoseDrop * fNoseDrop));
        // The height is already settled above, so the advance uses the horizontal part of the
        // heading alone; it is not normalised, so a steeper nose shortens the step.
        m_pOwner->IncPosition(OrvexVector3f(vForward.x, vForward.y, 0.0f) * (m_fSpeed * fDeltaTime));
    }
    return m_fSpeed;
}

const OrvexVector3f* CDiveControl::SetOrientation(float fDeltaTime)
{
    if (m_iMode != MODE_SINKING)
        return &m_vAngularVelocity;
    // The limits are tested before the step, so the last step may pass a limit by one frame's
    // turn. A dive started again after reaching a limit turns no further and finishes at once.
    if (std::fabs(m_fPitchSoFar) < MAX_PITCH && std::fabs(m_fRollSoFar) < MAX_ROLL)
    {
        m_fPitchSoFar += m_fPitchRate * fDeltaTime;
        m_fRollSoFar += m_fRollRate * fDeltaTime;
        const OrvexVector3f vSide = m_pOwner->GetGlobalSideDirection();
        ShipRotateAboutAxis(*m_pOwner, vSide, m_fPitchRate * fDeltaTime);
        // Read after the pitch has been applied, so the roll goes about the hull's new long axis.
        const OrvexVector3f vForward = m_pOwner->GetGlobalDirection();
        ShipRotateAboutAxis(*m_pOwner, vForward, m_fRollRate * fDeltaTime);
    }
    // The mode switches in the same frame that reaches a limit; from then on Update, SetPosition
    // and SetOrientation leave the ship alone.
    if (!(std::fabs(m_fPitchSoFar) < MAX_PITCH && std::fabs(m_fRollSoFar) < MAX_ROLL))
        m_iMode = MODE_FINISHED;
    return &m_vAngularVelocity;
}

// --- Ramming ---

void CKamikazeControl::SetTarget(CInteractiveObject* pTarget, float fSpeed)
{
    m_pTarget = pTarget;
    m_fSpeed = fSpeed;
    m_bLost = false;
    const OrvexString* pName = pTarget ? pTarget->GetName() : nullptr;
    m_sTargetName = pName ? *pName : OrvexString();
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    // The check by name is used when the lookup returns this very object. For a target without a
    // name, or whose name leads to another object, IsTargetPresent answers true without a lookup.
    m_bCheckedByName = pTarget && pObjects && !m_sTargetName.IsEmpty() &&
                       pObjects->GetInteractiveObject(m_sTargetName.AsChar()) == pTarget;
}

bool CKamikazeControl::IsTargetPresent() const
{
    if (!m_bCheckedByName)
        return true;
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    // Compares the pointers without reading through m_pTarget, which may no longer point to a live
    // object.
    return pObjects && pObjects->GetInteractiveObject(m_sTargetName.AsChar()) == m_pTarget;
}

// The whole ramming motion happens here; SetPosition then merely reports the speed. The presence
// check has to come before the target's position is read.
void CKamikazeControl::Update(float fDeltaTime)
{
    if (!m_pTarget)
        return;
    if (!IsTargetPresent())
    {
        ORVEX_REPORT("CKamikazeControl::Update", "The rammed target \"%s\" left the mission; the ram ends\n",
                     m_sTargetName.AsChar());
        m_pTarget = nullptr;
        m_bLost = true;
        return;
    }
    OrvexVector3f vTo = m_pTarget->GetGlobalPosition() - m_pOwner->GetGlobalPosition();
    const float fLength = vTo.Length();
    // On top of the target there is no direction, and the division below would be by 0. Written as
    // a negation, the test stops on NaN too.
    if (!(fLength > 0.0f))
        return;
    const OrvexVector3f vDirection = vTo.Divide(fLength);
    m_pOwner->IncGlobalPosition(vDirection * (m_fSpeed * fDeltaTime));
    // Up crossed with the direction gives a horizontal side axis. It is shorter than 1 when the
    // line to the target is inclined, hence the division below. For direction (1, 0, 0) the side
    // is (0, 1, 0) and the up axis (0, 0, 1).
    OrvexVector3f vSide = OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vDirection);
    const float fSide = vSide.Length();
    // Straight up or down there is no heading to take: the hull keeps its orientation.
    if (!(fSide > 0.0f))
        return;
    vSide = vSide.Divide(fSide);
    const OrvexVector3f vUp = vDirection.Cross(vSide);
    m_pOwner->SetOrientation(OrvexMatrix3x3::FromColumns(vDirection, vSide, vUp));
}

// --- The manager ---

CShipControlManager::CShipControlManager(CBaseShip* pOwner) : m_pOwner(pOwner)
{
    // The state number is the slot index. Rest and sinking get separate dive controls, so the
    // sinking blends and angles are not shared with the idle one.
    m_apControls[SSeaVehicleState::AT_REST] = new CDiveControl(pOwner);
    m_apControls[SSeaVehicleState::FOLLOWING_PATH] = new CPathControl(pOwner);
    m_apControls[SSeaVehicleState::FOLLOWING_SMOOTH_PATH] = new CVehiclePathControl(pOwner);
    m_apControls[SSeaVehicleState::SINKING] = new CDiveControl(pOwner);
    m_apControls[SSeaVehicleState::RAMMING] = new CKamikazeControl(pOwner);
    // A random start keeps ships with equal sway values from rocking in step.
    m_fWavePhase = RandomUnitByFactor() * SHIP_TWO_PI;
    FillShipSineTable();
}

CShipControlManager::~CShipControlManager()
{
    for (IObjectControl*& pControl : m_apControls)
    {
        delete pControl;
        pControl = nullptr;
    }
}

float CShipControlManager::TableSine(float fValue)
{
    // A negative value (a negative sway speed, a negative phase) wraps into the table as well.
    float fWrapped = std::fmod(fValue, SHIP_TWO_PI);
    // Only NaN differs from itself; an infinite value also becomes NaN in fmod. The cast to an
    // index below would be undefined for it.
    if (!(fWrapped == fWrapped))
        return 0.0f;
    // fmod keeps the sign of its argument, so -1 gives -1 and is moved to 5.283, entry 528.
    if (fWrapped < 0.0f)
        fWrapped += SHIP_TWO_PI;
    // The index is cut off, not rounded: 7.0 wraps to 0.717 and reads entry 71, sin(0.71) = 0.652
    // where the exact sine is 0.657.
    const int iIndex = static_cast<int>(fWrapped * 100.0f);
    return ShipSineTable()[std::clamp(iIndex, 0, SINE_TABLE_SIZE - 1)];
}

IObjectControl* CShipControlManager::GetControl(int iState) const
{
    // A state without a slot, such as 5 (not started), yields null, and Update then leaves the
    // ship unmoved and unswayed.
    return iState >= 0 && iState < CONTROL_SLOTS ? m_apControls[iState] : nullptr;
}

CDiveControl* CShipControlManager::GetIdleControl() const
{
    // The cast holds because the constructor puts this type into this slot; the getters below rest
    // on the same pairing, so a changed slot needs its getter changed too.
    return static_cast<CDiveControl*>(m_apControls[SSeaVehicleState::AT_REST]);
}

CPathControl* CShipControlManager::GetPathControl() const
{
    return static_cast<CPathControl*>(m_apControls[SSeaVehicleState::FOLLOWING_PATH]);
}

CVehiclePathControl* CShipControlManager::GetVehiclePathControl() const
{
    return static_cast<CVehiclePathControl*>(m_apControls[SSeaVehicleState::FOLLOWING_SMOOTH_PATH]);
}

CDiveControl* CShipControlManager::GetSinkingControl() const
{
    return static_cast<CDiveControl*>(m_apControls[SSeaVehicleState::SINKING]);
}

CKamikazeControl* CShipControlManager::GetKamikazeControl() const
{
    return static_cast<CKamikazeControl*>(m_apControls[SSeaVehicleState::RAMMING]);
}

void CShipControlManager::OnStateChanged(const SSeaVehicleState& state)
{
    m_iCurrentState = state.m_iCurrentState;
    m_iPreviousState = state.m_iPreviousState;
    if (IObjectControl* pControl = CurrentControl())
        pControl->Activate();
    if (m_iCurrentState == SSeaVehicleState::SINKING)
    {
        // The speed must come before SetMode, which takes it as the start of the slowdown.
        GetSinkingControl()->SetSpeed(m_fLastSpeed);
        GetSinkingControl()->SetMode(CDiveControl::MODE_SINKING, RandomUnitByFactor() * 0.005f + 0.005f);
    }
}

void CShipControlManager::FollowPath(CPath3D* pPath, float fSpeed, float fDelay)
{
    if (m_iCurrentState == SSeaVehicleState::SINKING)
        return;
    // The path is loaded before the state changes, so the control already holds it when the state
    // event activates it.
    GetPathControl()->Start(pPath, fSpeed, fDelay);
    m_pOwner->SetShipState(SSeaVehicleState::FOLLOWING_PATH);
    m_pOwner->SetMaxSpeed(fSpeed);
    m_pOwner->SetMaxAngularVelocity(OrvexVector3f(PATH_MAX_RATE, PATH_MAX_RATE, PATH_MAX_RATE));
}

void CShipControlManager::FollowVehiclePath(CPath3D* pPath, float fSpeed, bool bLoop, float fStart)
{
    if (m_iCurrentState == SSeaVehicleState::SINKING)
        return;
    // A negative start means that no start position was given; 0 counts as a given position.
    if (fStart >= 0.0f)
        GetVehiclePathControl()->StartAt(pPath, fSpeed, bLoop, fStart);
    else
        GetVehiclePathControl()->Start(pPath, fSpeed, bLoop);
    m_pOwner->SetShipState(SSeaVehicleState::FOLLOWING_SMOOTH_PATH);
}

bool CShipControlManager::Ram(CInteractiveObject* pTarget, float fSpeed)
{
    if (m_iCurrentState == SSeaVehicleState::SINKING)
        return false;
    if (!pTarget)
    {
        ORVEX_REPORT("CShipControlManager::Ram", "A ram order without a target is refused\n");
        return false;
    }
    GetKamikazeControl()->SetTarget(pTarget, fSpeed);
    m_pOwner->SetShipState(SSeaVehicleState::RAMMING);
    return true;
}

void CShipControlManager::SetPathPosition(float fT)
{
    if (m_iCurrentState == SSeaVehicleState::FOLLOWING_PATH)
        GetPathControl()->SetPathPosition(fT);
    else if (m_iCurrentState == SSeaVehicleState::FOLLOWING_SMOOTH_PATH)
        GetVehiclePathControl()->SetPathPosition(fT);
}

float CShipControlManager::GetPathPosition() const
{
    if (m_iCurrentState == SSeaVehicleState::FOLLOWING_PATH)
        return GetPathControl()->GetPathPosition();
    if (m_iCurrentState == SSeaVehicleState::FOLLOWING_SMOOTH_PATH)
        return GetVehiclePathControl()->GetPathPosition();
    return 0.0f;
}

CPath3D* CShipControlManager::GetPath() const
{
    if (m_iCurrentState == SSeaVehicleState::FOLLOWING_PATH)
        return GetPathControl()->GetPath();
    if (m_iCurrentState == SSeaVehicleState::FOLLOWING_SMOOTH_PATH)
        return GetVehiclePathControl()->GetPath();
    return nullptr;
}

const OrvexVector3f* CShipControlManager::SetOrientation(float /*fDeltaTime*/)
{
    // The controls have already turned the ship during Update, so no further turn is reported. The
    // vector is static because the caller receives its address.
    static const OrvexVector3f s_vNoTurn(0.0f, 0.0f, 0.0f);
    return &s_vNoTurn;
}

// Runs the former path control for one step to learn how far the path turns, gives that turn to
// the ship, then lets the dive act. Update calls it with a previous state of 1 or 2, so the
// previous control exists.
void CShipControlManager::SinkOnCourse(float fDeltaTime)
{
    if (GetVehiclePathControl()->IsOnPath())
    {
        // The path control moves its owner, so the ship itself is put on the course to take the
        // step; its transform before the step is kept in vP and mQ.
        m_pOwner->SetGlobalPosition(m_Course.GetGlobalPosition());
        m_pOwner->SetGlobalOrientation(m_Course.GetGlobalOrientationMatrix());
        const OrvexVector3f vP = m_pOwner->GetGlobalPosition();
        const OrvexMatrix3x3 mQ = m_pOwner->GetGlobalOrientationMatrix();
        if (m_iPreviousState == SSeaVehicleState::FOLLOWING_PATH)
            GetPathControl()->SetSpeed(m_fLastSpeed);
        IObjectControl* pPrevious = GetControl(m_iPreviousState);
        pPrevious->SetSpeed(m_fLastSpeed);
        pPrevious->Update(fDeltaTime);
        pPrevious->SetPosition(fDeltaTime);
        pPrevious->SetOrientation(fDeltaTime);
        // The size of the turn the path made this frame, from the horizontal headings.
        const OrvexVector3f vCourse = m_Course.GetGlobalDirection();
        const OrvexVector3f vOwner = m_pOwner->GetGlobalDirection();
        const OrvexVector3f a(vCourse.x, vCourse.y, 0.0f), b(vOwner.x, vOwner.y, 0.0f);
        const float fLengths = a.Length() * b.Length();
        // The cross product's length over both lengths is the sine of the angle between the
        // headings: 0.1 rad apart gives 0.0998, and asin returns 0.1. The clamp keeps rounding
        // from pushing it past 1, where asin gives NaN.
        const float fSine = fLengths > 0.0f ? std::clamp(a.Cross(b).Length() / fLengths, -1.0f, 1.0f) : 0.0f;
        // The course takes over the path's step, and the ship goes back to where it was. The old
        // course heading had to be read before this.
        m_Course.SetGlobalPosition(m_pOwner->GetGlobalPosition());
        m_Course.SetGlobalOrientation(m_pOwner->GetGlobalOrientationMatrix());
        m_pOwner->SetGlobalPosition(vP);
        m_pOwner->SetGlobalOrientation(mQ);
        m_pOwner->Rotate(OrvexVector3f(0.0f, 0.0f, -1.0f), std::asin(fSine));
    }
    if (m_iPreviousState == SSeaVehicleState::FOLLOWING_SMOOTH_PATH)
        GetSinkingControl()->SetSpeed(m_fLastSpeed);
    CDiveControl* pDive = GetSinkingControl();
    pDive->Update(fDeltaTime);
    // The slowed speed drives the path step of the next frame, so the course slows with the wreck;
    // at 0 Update turns to the plain branch.
    m_fLastSpeed = pDive->SetPosition(fDeltaTime);
    pDive->SetOrientation(fDeltaTime);
}

void CShipControlManager::Update(float fDeltaTime)
{
    IObjectControl* pControl = CurrentControl();
    if (!pControl)
        return;
    if (m_iCurrentState == SSeaVehicleState::SINKING && m_fLastSpeed > 0.0f &&
        (m_iPreviousState == SSeaVehicleState::FOLLOWING_PATH ||
         m_iPreviousState == SSeaVehicleState::FOLLOWING_SMOOTH_PATH))
    {
        SinkOnCourse(fDeltaTime);
    }
    else
    {
        pControl->Update(fDeltaTime);
        m_fLastSpeed = pControl->SetPosition(fDeltaTime);
        pControl->SetOrientation(fDeltaTime);
        // Copied before the sway, so the course holds the controls' motion without this frame's
        // waves.
        m_Course.SetGlobalPosition(m_pOwner->GetGlobalPosition());
        m_Course.SetGlobalOrientation(m_pOwner->GetGlobalOrientationMatrix());
    }
    Sway(fDeltaTime);
    // Tested after the motion and the sway, so the frame in which a path or a ram ends is still
    // carried out in full.
    if ((m_iCurrentState == SSeaVehicleState::FOLLOWING_PATH && GetPathControl()->IsFinished()) ||
        (m_iCurrentState == SSeaVehicleState::FOLLOWING_SMOOTH_PATH && GetVehiclePathControl()->IsFinished()) ||
        (m_iCurrentState == SSeaVehicleState::RAMMING && GetKamikazeControl()->HasLostTarget()))
        m_pOwner->SetShipState(SSeaVehicleState::AT_REST);
}

void CShipControlManager::Sway(float fDeltaTime)
{
    // The sway replaces the whole orientation and the height, which would wipe out the pitch, roll
    // and depth of the dive.
    if (m_iCurrentState == SSeaVehicleState::SINKING)
        return;
    const OrvexVector3f& vSway = m_pOwner->GetSway();
    const float fAngle = vSway.x, fDepth = vSway.y, fFrequency = vSway.z;
    m_fWavePhase += fDeltaTime;
    const float x = m_fWavePhase * fFrequency;
    // The roll swings twice as fast and twice as far as the pitch, and the heave runs a quarter
    // turn ahead. With an angle of 0.02 and x = pi / 4 the pitch is about 0.014 and the roll 0.04.
    m_fWavePitch = TableSine(x) * fAngle;
    m_fWaveRoll = TableSine(2.0f * x) * fAngle * 2.0f;
    m_fWaveHeave = TableSine(x + SHIP_HALF_PI) * fDepth;
    m_fLargestSway = std::max({m_fLargestSway, std::fabs(m_fWavePitch), std::fabs(m_fWaveRoll)});
    // This is (1 - cos x) / 2, held at MIN_WAVE_FACTOR or more: 0.05 at x = 0, where the heave
    // peaks for a positive depth, and 1 at x = pi, where it is lowest.
    const float fFactor = std::max((TableSine(x + SHIP_THREE_HALVES_PI) + 1.0f) * 0.5f, MIN_WAVE_FACTOR);
    if (CShipModel* pModel = m_pOwner->GetShipModel())
        pModel->SetWaveFactor(fFactor);

    // Only the horizontal heading is carried over from the ship, so the frame starts level and the
    // pitch and roll of earlier frames do not pile up. A vertical nose has no such heading and
    // falls back to the x axis.
    OrvexVector3f vHeading = ShipHorizontal(m_pOwner->GetDirection());
    if (vHeading.x == 0.0f && vHeading.y == 0.0f)
        vHeading = OrvexVector3f(1.0f, 0.0f, 0.0f);
    const OrvexVector3f vSide = m_pOwner->GetSideDirection();
    const OrvexVector3f vForward = m_pOwner->GetDirection();
    m_WaveFrame.SetOrientation(vHeading, OrvexVector3f(0.0f, 0.0f, 1.0f));
    ShipRotateAboutAxis(m_WaveFrame, vSide, m_fWavePitch);
    ShipRotateAboutAxis(m_WaveFrame, vForward, m_fWaveRoll);
    m_pOwner->SetOrientation(m_WaveFrame.GetOrientationMatrix());
    m_pOwner->SetWaterLevel(m_fWaveHeave);
}
