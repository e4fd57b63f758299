/*
 * Films a kill with one of five cameras, chosen and tuned by a step of the kill effect.
 * StartKillEffect stores the pair and the step, and AttachAndStart hands them to the camera before
 * switching to it, because each Activate works out its random choices and first placing from them.
 * Update then follows the victim's current position while the choices made in Activate stay fixed.
 * The meaning of the step's numbered values differs from camera to camera. The manager owns the
 * cameras; they only borrow the victim, the killer and the step's parameters.
 */
#include "Game/Cameras/VNKillEffectCameraManager.h"

#include "Game/Cameras/BasePlaneCamera.h"
#include "Game/Cameras/CameraGeometry.h"
#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace CameraGeometry;

// The part of a step's time done in dt; a time of 0 or less is done at once.
float KillCameraProgress(float fDt, float fTime)
{
    // With a time of 2 a step of 0.1 adds 0.05. The result can exceed 1, so callers clamp their
    // running sum.
    return fTime > 0.0f ? fDt / fTime : 1.0f;
}

// Turns the entity's orientation about a global axis.
void KillCameraTurn(CEntity3D& entity, const OrvexVector3f& vAxis, float fAngle)
{
    // Turning all three columns about the same world axis turns the whole frame without changing
    // the angles between its axes.
    const OrvexMatrix3x3& m = entity.GetGlobalOrientationMatrix();
    entity.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(Turn(m.GetColumn(0), vAxis, fAngle),
                                                            Turn(m.GetColumn(1), vAxis, fAngle),
                                                            Turn(m.GetColumn(2), vAxis, fAngle)));
}

// The first cross product is level and square to the direction; the second is square to both and
// leans upward. A direction of (1, 0, 0) gives (0, 0, 1).
OrvexVector3f KillCameraLevelUp(const OrvexVector3f& vDirection)
{
    return Normalise(vDirection.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f)).Cross(vDirection));
}
} // namespace

// ---- CBaseKillEffectCamera

OrvexVector3f CBaseKillEffectCamera::VictimPosition() const
{
    return m_pVictim ? m_pVictim->GetGlobalPosition() : OrvexVector3f(0.0f, 0.0f, 0.0f);
}

OrvexVector3f CBaseKillEffectCamera::KillerPosition() const
{
    return m_pKiller ? m_pKiller->GetGlobalPosition() : OrvexVector3f(0.0f, 0.0f, 0.0f);
}

void CBaseKillEffectCamera::LookAlong(const OrvexVector3f& vDirection)
{
    SetGlobalOrientation(vDirection, KillCameraLevelUp(vDirection));
}

// ---- CSphereKillEffectCamera

CSphereKillEffectCamera::CSphereKillEffectCamera()
{
    m_Pivot.AddChild(&m_Arm);
    // The quaternion takes half angles, so 0.05 tilts by 0.1 radians about y. The offset and the
    // arm's orientation share this tilt, which keeps the arm facing the pivot from 30 away, about
    // 3 of it vertical.
    const OrvexMatrix3x3 r = OrvexQuaternion(0.0f, -std::sin(0.05f), 0.0f, std::cos(0.05f)).GetRotationMatrix();
    m_vArmOffset = OrvexVector3f(-30.0f, 0.0f, 0.0f).Transform(r);
    m_Arm.SetPosition(m_vArmOffset);
    m_Arm.SetOrientation(r);
}

CSphereKillEffectCamera::~CSphereKillEffectCamera()
{
    // m_Arm is declared after m_Pivot and is therefore destroyed first; unlinking it here leaves
    // the pivot without a pointer to it.
    m_Pivot.RemoveChild(&m_Arm);
}

void CSphereKillEffectCamera::Place()
{
    // The camera is not a child of the pivot, so the arm's world placing has to be copied over
    // after every change to the pivot or arm.
    SetGlobalPosition(m_Arm.GetGlobalPosition());
    SetGlobalOrientation(m_Arm.GetGlobalOrientationMatrix());
}

void CSphereKillEffectCamera::Activate()
{
    m_bActive = true;
    m_Pivot.SetGlobalPosition(VictimPosition());
    m_Pivot.SetGlobalOrientation(OrvexMatrix3x3());
    m_Arm.SetPosition(m_vArmOffset);
    Place();
    m_fYaw = m_fPitch = 0.0f;
    m_fZoom = 1.0f;
}

void CSphereKillEffectCamera::Update(float /*fDt*/)
{
    // Only the victim's position is taken, not its orientation, so the view does not roll or turn
    // with it.
    m_Pivot.SetGlobalPosition(VictimPosition());
    const OrvexQuaternion qYaw(0.0f, 0.0f, std::sin(m_fYaw / 2.0f), std::cos(m_fYaw / 2.0f));
    const OrvexQuaternion qPitch(0.0f, std::sin(m_fPitch / 2.0f), 0.0f, std::cos(m_fPitch / 2.0f));
    m_Pivot.SetGlobalOrientation(qYaw.GetRotationMatrix() * qPitch.GetRotationMatrix());
    m_Arm.SetPosition(m_vArmOffset * m_fZoom);
    Place();
}

// ---- CZoomKillEffectCamera

void CZoomKillEffectCamera::Activate()
{
    m_bActive = true;
    m_vDrift = OrvexVector3f(0.0f, 0.0f, 0.0f);
    m_fProgress = 0.0f;
    m_fDriftSpeed = RandomBetween(Value(0), Value(1));
    const OrvexVector3f d = VictimPosition() - KillerPosition();
    const float a = RandomUnit() * 20.0f - 10.0f;
    const float b = RandomUnit() * 20.0f - 10.0f;
    // Picks a random direction square to the line between the two by solving the dot product for
    // z. With d = (10, 0, 5), a = 4 and b = 3, z is -(0 + 40) / 5 = -8, and 40 + 0 - 40 = 0.
    if (d.z != 0.0f)
        m_vDriftDirection = Normalise(OrvexVector3f(a, b, -(b * d.y + a * d.x) / d.z));
    else
    {
        // Victim and killer at one height: any level direction across the line will do.
        const OrvexVector3f vAcross = Normalise(OrvexVector3f(-d.y, d.x, 0.0f));
        // With both at the same place there is no line to be across, so the world x axis is used.
        m_vDriftDirection = vAcross.LengthSquared() > 0.0f ? vAcross : OrvexVector3f(1.0f, 0.0f, 0.0f);
    }
    m_afSigns[0] = RandomSign();
    m_afSigns[1] = RandomSign();
    // Places and aims the camera at once, without waiting for the first Update. A time of 0 adds
    // no drift, and the drift, progress and signs must already be set.
    Step(0.0f);
}

void CZoomKillEffectCamera::Update(float fDt)
{
    m_fProgress = std::min(m_fProgress + KillCameraProgress(fDt, Value(2)), 1.0f);
    Step(fDt);
}

void CZoomKillEffectCamera::Step(float fDt)
{
    const OrvexVector3f vVictim = VictimPosition();
    // The position is built afresh from the victim and killer on each call, which is why the drift
    // is summed separately in m_vDrift.
    OrvexVector3f vPosition = vVictim + Normalise(KillerPosition() - vVictim) * Distance();
    if (m_pVictim && m_pVictim->IsDestroyed())
    {
        m_vDrift += m_vDriftDirection * (fDt * m_fDriftSpeed);
        vPosition += m_vDrift;
    }
    SetGlobalPosition(vPosition);
    const OrvexVector3f v = vVictim - vPosition;
    const float fX = Value(3) * GetFieldOfView().x;
    const float fY = Value(3) * GetFieldOfView().y;
    // These axes come from the orientation left by the previous call, as LookAlong runs last.
    const OrvexVector3f vUp = GetGlobalUpDirection();
    const OrvexVector3f vLeft = GetGlobalSideDirection();
    // The aim starts turned off the victim by a share of the field of view and ends turned by the
    // opposite angles. With Value(3) = 0.25, a field of 1.2 and a sign of 1, it goes from 0.3 to
    // -0.3.
    const OrvexVector3f a = Turn(Turn(v, vUp, m_afSigns[0] * fX), vLeft, m_afSigns[1] * fY);
    const OrvexVector3f b = Turn(Turn(v, vUp, -m_afSigns[0] * fX), vLeft, -m_afSigns[1] * fY);
    LookAlong(Normalise(a + (b - a) * m_fProgress));
}

// ---- CInvertedTargetKillEffectCamera

void CInvertedTargetKillEffectCamera::Activate()
{
    m_bActive = true;
    m_Pivot.SetGlobalPosition(VictimPosition());
    const OrvexVector3f d = Normalise(VictimPosition() - KillerPosition());
    m_Pivot.SetGlobalOrientation(d, KillCameraLevelUp(d));
    // The range is given in degrees and converted for the turn.
    const float fDegrees = RandomBetween(Value(0), Value(1));
    KillCameraTurn(m_Pivot, GetGlobalUpDirection(), fDegrees / RADIANS_TO_DEGREES);
    // A turn about the killer-victim line keeps the angle to that line, so this only picks a
    // random side around it.
    KillCameraTurn(m_Pivot, d, RandomUnit() * TWO_PI - PI);
    Update(0.0f);
}

void CInvertedTargetKillEffectCamera::Update(float /*fDt*/)
{
    const float p = Value(2);
    // Value(2) slides the aim from the victim at 0 to the killer at 1: with them at x = 0 and x =
    // 100, 0.25 aims at x = 25.
    const OrvexVector3f vLookAt = VictimPosition() * (1.0f - p) + KillerPosition() * p;
    // The pivot's direction was fixed in Activate, so the camera moves along with the victim but
    // does not swing round when the killer moves.
    const OrvexVector3f vPosition = VictimPosition() + m_Pivot.GetGlobalDirection() * Distance();
    SetGlobalPosition(vPosition);
    LookAlong(Normalise(vLookAt - vPosition));
}

// ---- CFlyByKillEffectCamera

void CFlyByKillEffectCamera::Activate()
{
    m_bActive = true;
    m_fLookBlend = 0.0f;
    m_aiSigns[0] = (MsvcRand() % 2) == 0 ? 1 : -1;
    m_aiSigns[1] = (MsvcRand() % 2) == 0 ? 1 : -1;
    m_aiSigns[2] = m_aiSigns[0];
    m_aiSigns[3] = m_aiSigns[1];
    // Signs 0 and 1 are the starting aim offsets along up and left, 2 and 3 the final ones. A draw
    // of 0 flips up, 1 flips left and 2 flips both, so the aim always changes in at least one of
    // them: (1, -1) with a draw of 2 ends at (-1, 1).
    const int iMirror = MsvcRand() % 3;
    if (iMirror != 1)
        m_aiSigns[2] = -m_aiSigns[2];
    if (iMirror != 0)
        m_aiSigns[3] = -m_aiSigns[3];
    m_vStart = KillerPosition();
    const OrvexVector3f vToVictim = VictimPosition() - m_vStart;
    const OrvexVector3f h = Normalise(OrvexVector3f(vToVictim.x, vToVictim.y, 0.0f));
    // The level heading vanishes when the victim is straight above or below the killer; the
    // killer's side direction, or world y without a killer, then takes its place.
    if (h.LengthSquared() > 0.0f)
    {
        // The axis is level and square to the heading, so turning about it tilts the heading up or
        // down. The end point thus lies beyond the victim as seen from the killer: a distance of
        // 20 and a deviation of 0.5 radians put it about 17.6 further on and 9.6 higher or lower.
        const OrvexVector3f s = Turn(h, OrvexVector3f(0.0f, 0.0f, 1.0f), (MsvcRand() % 2) == 0 ? -PI / 2.0f : PI / 2.0f);
        const float fDeviation = Value(3);
        m_vOffset = Normalise(Turn(h, s, (MsvcRand() % 2) == 0 ? -fDeviation : fDeviation)) * Distance();
    }
    else
        m_vOffset = Normalise(m_pKiller ? m_pKiller->GetGlobalSideDirection() : OrvexVector3f(0.0f, 1.0f, 0.0f)) * Distance();
    m_fProgress = 0.0f;
    SetGlobalPosition(m_vStart);
}

void CFlyByKillEffectCamera::Update(float fDt)
{
    // A flight time of 0 or less puts the camera at its end at once.
    m_fProgress = Value(2) > 0.0f ? m_fProgress + fDt / Value(2) : std::max(m_fProgress, 1.0f);
    // The start stays where the killer was in Activate, but the end moves with the victim.
    // Progress is not held at 1, so after the flight time the camera goes on along the line.
    SetGlobalPosition(m_vStart + (VictimPosition() + m_vOffset - m_vStart) * m_fProgress);
    // The aim has its own time, Value(0), apart from the flight time in Value(2), and stops
    // changing at 1.
    m_fLookBlend = std::min(m_fLookBlend + KillCameraProgress(fDt, Value(0)), 1.0f);
    const OrvexVector3f v = VictimPosition() - GetGlobalPosition();
    const float fX = Value(1) * GetFieldOfView().x;
    const float fY = Value(1) * GetFieldOfView().y;
    const OrvexVector3f vUp = GetGlobalUpDirection();
    const OrvexVector3f vLeft = GetGlobalSideDirection();
    const OrvexVector3f a = v + vUp * (m_aiSigns[0] * fX) + vLeft * (m_aiSigns[1] * fY);
    const OrvexVector3f b = v + vUp * (m_aiSigns[2] * fX) + vLeft * (m_aiSigns[3] * fY);
    LookAlong(Normalise(a + (b - a) * m_fLookBlend));
}

// ---- CObserverPlaneKillEffectCamera

void CObserverPlaneKillEffectCamera::Activate()
{
    m_bActive = true;
    const float fH = RandomBetween(Value(0), Value(1));
    const float fV = RandomBetween(Value(2), Value(3));
    m_fSign = (MsvcRand() % 2) == 0 ? -1.0f : 1.0f;
    const OrvexVector3f vForward = m_pVictim ? m_pVictim->GetGlobalDirection() : OrvexVector3f(1.0f, 0.0f, 0.0f);
    // The offset is taken from the victim's heading at this moment, turned by the two random
    // angles in degrees; m_fSign picks the side, and Update uses it again for the aim.
    m_vOffset = vForward.Transform(EulerDegrees(-m_fSign * fV, fH, 0.0f).GetRotationMatrix()) * Distance();
    // The position is set only here. Update just turns the camera, so the victim can move away
    // from it.
    SetGlobalPosition(VictimPosition() + m_vOffset);
    // LookWithReference may have moved the reference during an earlier run, so it goes back to
    // world up before the first aim.
    m_vReference = OrvexVector3f(0.0f, 0.0f, 1.0f);
    LookWithReference(Normalise(VictimPosition() - GetGlobalPosition()));
    m_fElapsed = 0.0f;
    m_fProgress = 0.0f;
}

void CObserverPlaneKillEffectCamera::LookWithReference(const OrvexVector3f& vDirection)
{
    const OrvexVector3f c = vDirection.Cross(m_vReference);
    SetGlobalOrientation(vDirection, Normalise(c.Cross(vDirection)));
    const float fLengths = vDirection.Length() * m_vReference.Length();
    // The cosine of 22.5 degrees is the limit: a view closer than that to the reference, or to its
    // opposite, moves the reference another 22.5 degrees away. From 20 degrees apart it goes to
    // 42.5, which takes effect on the next call.
    const float fCos = fLengths > 0.0f ? vDirection.Dot(m_vReference) / fLengths : 0.0f;
    // The reference drifts away from the view so that the up vector never degenerates.
    const float kCosEighthPi = 0.9238795f;
    if (fCos > kCosEighthPi)
        m_vReference = Normalise(Turn(m_vReference, c, PI / 8.0f));
    else if (fCos < -kCosEighthPi)
        m_vReference = Normalise(Turn(m_vReference, c, -PI / 8.0f));
}

void CObserverPlaneKillEffectCamera::Update(float fDt)
{
    m_fElapsed += fDt;
    // The view holds its first framing until Value(4) has passed, then moves over Value(5). With 1
    // and 2 and steps of 0.5, the first step adds nothing and the second adds 0.25.
    if (m_fElapsed >= Value(4))
        m_fProgress = std::min(m_fProgress + KillCameraProgress(fDt, Value(5)), 1.0f);
    const float e = CameraEase(m_fProgress);
    const OrvexVector3f v = VictimPosition() - GetGlobalPosition();
    const float fx = GetFieldOfView().x;
    const float fy = GetFieldOfView().y;
    const OrvexVector3f vUp = GetGlobalUpDirection();
    const OrvexVector3f vLeft = GetGlobalSideDirection();
    const OrvexVector3f p0 = Turn(v, vLeft, -0.25f * fy);
    const OrvexVector3f p1 = Turn(v, vUp, -m_fSign * fx / 6.0f);
    const OrvexVector3f p2 = Turn(p0, vUp, m_fSign * fx * 0.5f);
    const OrvexVector3f p3 = Turn(Turn(v, vLeft, fy), vUp, m_fSign * fx / 6.0f);
    const float u = 1.0f - e;
    // The aim runs from p0 at e = 0 to p1 at e = 1, while p2 and p3 bend the path between them.
    // The weights need not add up to 1 (at e = 0.5 each is 0.125), because only the direction is
    // left after Normalise.
    LookWithReference(Normalise(p0 * (u * u * u) + p2 * (u * u * e) + p3 * (u * e * e) + p1 * (e * e * e)));
}

// ---- CVNKillEffectCameraManager

CVNKillEffectCameraManager::CVNKillEffectCameraManager(IObjectAccess* pObjects, int32_t iPlayerIndex)
    : CVNCameraManager(pObjects, iPlayerIndex)
{
    // The slot is the camera type stored in a step, so the order is tied to the enum. Every slot
    // must be filled, as SetPlayerIndex calls each camera without a null check.
    m_apCameras[EKEC_SPHERE] = new CSphereKillEffectCamera();
    m_apCameras[EKEC_ZOOM] = new CZoomKillEffectCamera();
    m_apCameras[EKEC_INVERTED_TARGET] = new CInvertedTargetKillEffectCamera();
    m_apCameras[EKEC_FLY_BY] = new CFlyByKillEffectCamera();
    m_apCameras[EKEC_OBSERVER_PLANE] = new CObserverPlaneKillEffectCamera();
}

CVNKillEffectCameraManager::~CVNKillEffectCameraManager()
{
    for (CBaseKillEffectCamera*& pCamera : m_apCameras)
    {
        delete pCamera;
        pCamera = nullptr;
    }
}

void CVNKillEffectCameraManager::SetPlayerIndex(int32_t iIndex)
{
    CVNCameraManager::SetPlayerIndex(iIndex);
    for (CBaseKillEffectCamera* pCamera : m_apCameras)
        pCamera->SetPlayerIndex(iIndex);
}

CBaseKillEffectCamera* CVNKillEffectCameraManager::GetKillCamera(int32_t iType) const
{
    return iType >= 0 && iType < EKEC_COUNT ? m_apCameras[iType] : nullptr;
}

void CVNKillEffectCameraManager::StartKillEffect(CInteractiveObject* pVictim, CInteractiveObject* pKiller,
                                                 const SKillCamStep* pStep)
{
    // The killer is not compared, so a new killer alone does not restart the camera.
    if (pStep == m_pStep && pVictim == m_pVictim)
        return;
    m_pVictim = pVictim;
    m_pKiller = pKiller;
    // Must be read before m_pStep is replaced: the change time applies only when one step follows
    // another, and the first step after none cuts straight in.
    const float fBlend = m_pStep && pStep ? pStep->m_fChangeTime : 0.0f;
    m_pStep = pStep;
    // The shown camera is not stopped here; only the manager's record of the step is cleared.
    if (!pStep)
        return;
    // A camera type the game does not have (the file holds any number) starts nothing.
    if (CBaseKillEffectCamera* pCamera = GetKillCamera(pStep->m_Camera.m_iCameraType))
        AttachAndStart(pCamera, fBlend);
}

void CVNKillEffectCameraManager::AttachAndStart(CBaseKillEffectCamera* pCamera, float fBlendTime)
{
    if (!pCamera)
        return;
    // Activate reads the victim, killer and parameters at once, so all three are set before either
    // way of starting below.
    pCamera->SetVictim(m_pVictim);
    pCamera->SetKiller(m_pKiller);
    pCamera->SetParams(m_pStep ? &m_pStep->m_Camera : nullptr);
    // SetCurrentCamera ignores a camera that is already shown, so a repeat of the same type is
    // restarted by hand, without a blend.
    if (m_pCurrentCamera == pCamera)
    {
        pCamera->Deactivate();
        pCamera->Activate();
        return;
    }
    SetCurrentCamera(pCamera, fBlendTime, true);
}
