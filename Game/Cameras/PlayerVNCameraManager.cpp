/*
 * Runs what one player's screen shows: it switches between scene cameras, its own five view
 * cameras, the plane cameras and the kill-effect cameras, and lays shake, wobble, rotation and
 * field-of-view effects over the result. The frame step lets the base manager work first, then
 * adds the effects to the pose it left, and last measures the camera's velocity. Contact reports
 * of the pass-by box arrive outside the frame step; they just restart the shared shake blend,
 * which a later frame step plays. Scripted effect requests work the same way, filling blend state
 * for UpdateEffects to advance. Switch events of this manager and its two sub-managers meet in one
 * handler that keeps the log, the view label and the time totals.
 */
#include "Game/Cameras/PlayerVNCameraManager.h"

#include "Game/Cameras/AceModeCamera.h"
#include "Game/Cameras/BaseCamera.h"
#include "Game/Cameras/CameraGeometry.h"
#include "Game/Cameras/FreeLookCamera.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/RandomPointInFrontOfPlaneCamera.h"
#include "Game/Cameras/TargetCamera.h"
#include "Game/Cameras/VNKillEffectCameraManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace
{
using namespace CameraGeometry;

constexpr float kCameraDegreesToRadians = 3.14159265358979f * 2.0f / 360.0f;
// The distance factor of the pass-by values: min(d^2, 19999.615) x 0.000050000963.
constexpr float kPassByDistanceCap = 19999.615f;
constexpr float kPassByDistanceScale = 0.000050000963f;
constexpr int32_t kPlayerWeaponKinds = 7;

// Grows with the square of the distance from 0 at the camera to 1: at 100 it is 10000 x 0.00005 =
// 0.5, and from about 141.4 on the cap holds it at 1.
float PassByDistanceFactor(float fDistance)
{
    return std::min(fDistance * fDistance, kPassByDistanceCap) * kPassByDistanceScale;
}

// Centres the random number on zero: a RandomUnit of 0 gives -0.01, 0.5 gives 0 and 1 gives 0.01,
// so the shake favours no direction.
float ShakeRandom()
{
    return RandomUnit() * 0.02f - 0.01f;
}
} // namespace

bool CPlayerVNCameraManager::SEase::Advance(float fDt)
{
    // A time of zero means no blend is running. It also keeps the division below away from zero,
    // so a blend asked with time 0 lands on its target at once.
    if (m_fTime <= 0.0f)
    {
        m_fValue = m_fTarget;
        return false;
    }
    m_fElapsed += fDt;
    // The step that overruns still returns true with the value exactly on the target. Clearing the
    // time makes the next call return false, which callers take as the end of the blend.
    if (m_fElapsed > m_fTime)
    {
        m_fElapsed = m_fTime;
        m_fTime = 0.0f;
        m_fFactor = 1.0f;
    }
    else
        m_fFactor = CameraEase(m_fElapsed / m_fTime);
    // From 10 to 2 over 2 s, the value after 1 s is 10 + (2 - 10) x 0.5 = 6, as the ease curve
    // passes 0.5 half-way.
    m_fValue = m_fStart + (m_fTarget - m_fStart) * m_fFactor;
    return true;
}

CPlayerVNCameraManager::CPlayerVNCameraManager(IObjectAccess* pObjects, int32_t iPlayer)
    : CVNCameraManager(pObjects, iPlayer), m_pObjects(pObjects), m_iPlayer(iPlayer)
{
    m_pPlaneCameras = new CPlaneVNCameraManager(pObjects, iPlayer);
    m_pKillEffectManager = new CVNKillEffectCameraManager(pObjects, iPlayer);
    m_apCameras[VIEW_RANDOM_POINT] = new CRandomPointInFrontOfPlaneCamera();
    m_apCameras[VIEW_ROTATE_AROUND] = new CRotateAroundPlaneCamera();
    m_apCameras[VIEW_FREE_LOOK_FROM_PLANE] = new CFreeLookFromPlaneCamera();
    m_apCameras[VIEW_FREE_LOOK] = new CFreeLookCamera();
    m_apCameras[VIEW_TARGET_CAMERA] = new CTargetCamera();
    // Must come after both sub-managers and the view cameras exist, because SetPlayerIndex hands
    // the index on to them and does not test the sub-managers for null.
    SetPlayerIndex(iPlayer);
    m_pPlaneCameras->m_SwitchEvent.Add(this, &CPlayerVNCameraManager::OnSwitched);
    m_pKillEffectManager->m_SwitchEvent.Add(this, &CPlayerVNCameraManager::OnSwitched);
    m_SwitchEvent.Add(this, &CPlayerVNCameraManager::OnSwitched);
    COrvexEngine* pEngine = GetOrvexEngine();
    m_pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (m_pSound)
        m_SwitchEvent.Add(m_pSound, &CSoundManager::OnCameraSwitched);
    // The pass-by box, 200 x 100 x 100 reaching 200 ahead of the camera and 25 down.
    m_pPassByBox = new CPhysXInteractiveCollisionalObject(OrvexVector3f(-100.0f, -50.0f, -50.0f),
                                                          OrvexVector3f(100.0f, 50.0f, 50.0f),
                                                          OrvexVector3f(100.0f, 0.0f, -25.0f), false);
    // OnPlanePassBy casts the user data of a contact back to CEntity3D, so the pointer is
    // converted to that base before it is stored; a differently typed pointer could have another
    // address.
    m_pPassByBox->SetUserData(static_cast<CEntity3D*>(this));
    m_pPassByBox->SetGroup(PASS_BY_GROUP);
    m_pPassByBox->SetMask(PASS_BY_BOX_MASK);
    GetCollisional()->AddObject(m_pPassByBox);
    m_pPassByBox->GetCollisionEvent().Add(this, &CPlayerVNCameraManager::OnPlanePassBy);
}

CPlayerVNCameraManager::~CPlayerVNCameraManager()
{
    // The screen does not own its camera, so it would keep a dangling pointer if this manager were
    // still set there. A screen that shows another camera is left alone.
    if (SScreenViewport* pScreen = CBaseCamera::GetPlayerScreen(m_iPlayer))
        if (pScreen->m_pCamera == this)
            pScreen->m_pCamera = nullptr;
    m_SwitchEvent.Remove(this, &CPlayerVNCameraManager::OnSwitched);
    if (m_pSound)
        m_SwitchEvent.Remove(m_pSound, &CSoundManager::OnCameraSwitched);
    // The box leaves the collision set before it is deleted, so the set never holds a pointer to a
    // freed object.
    m_pPassByBox->GetCollisionEvent().Remove(this, &CPlayerVNCameraManager::OnPlanePassBy);
    GetCollisional()->RemoveObject(m_pPassByBox);
    delete m_pPassByBox;
    m_pPassByBox = nullptr;
    // Slots 0, 1, 2 and 8 were never filled, and deleting null does nothing, so the whole table
    // can be walked.
    for (CBaseCamera*& pCamera : m_apCameras)
    {
        delete pCamera;
        pCamera = nullptr;
    }
    delete m_pPlaneCameras;
    m_pPlaneCameras = nullptr;
    delete m_pKillEffectManager;
    m_pKillEffectManager = nullptr;
}

// Returns null for an index outside the table and also for the views that the two sub-managers
// serve, as their slots stay empty.
CBaseCamera* CPlayerVNCameraManager::GetViewCamera(int32_t iView) const
{
    return iView >= 0 && iView < VIEW_COUNT ? m_apCameras[iView] : nullptr;
}

void CPlayerVNCameraManager::SetPlane(CBasePlane* pPlane)
{
    m_pPlane = pPlane;
    // The plane cameras stay on a plane a script showed by name.
    if (!m_pViewedPlane || m_pViewedPlane == m_pPlaneCameras->GetPlane())
        m_pPlaneCameras->AttachToPlane(pPlane);
    // A null plane is not passed on here, so these three cameras keep the plane they had. The
    // casts hold because the constructor fills these slots with plane-based cameras; keep both
    // lists in step.
    if (pPlane)
        for (int32_t iView : {VIEW_RANDOM_POINT, VIEW_ROTATE_AROUND, VIEW_FREE_LOOK_FROM_PLANE})
            static_cast<CBasePlaneCamera*>(m_apCameras[iView])->SetPlane(pPlane);
}

void CPlayerVNCameraManager::SetPlayerIndex(int32_t iIndex)
{
    CVNCameraManager::SetPlayerIndex(iIndex);
    for (CBaseCamera* pCamera : m_apCameras)
        if (pCamera)
            pCamera->SetPlayerIndex(iIndex);
    m_pPlaneCameras->SetPlayerIndex(iIndex);
    m_pKillEffectManager->SetPlayerIndex(iIndex);
}

// The plane is remembered as well as handed to the camera, because ShowWeapons prefers it to the
// player's own plane.
void CPlayerVNCameraManager::SetTargetCameraTarget(CBasePlane* pPlane, CInteractiveObject* pTarget)
{
    m_pTargetPlane = pPlane;
    m_pTarget = pTarget;
    CTargetCamera* pCamera = static_cast<CTargetCamera*>(m_apCameras[VIEW_TARGET_CAMERA]);
    pCamera->SetPlane(pPlane);
    pCamera->SetTarget(pTarget);
}

// The plane cameras are attached before they become current, so the switch starts with them
// already on the right plane. With a null plane the shown camera stays.
void CPlayerVNCameraManager::ShowPlaneCameras(CBasePlane* pPlane, float fBlendTime)
{
    m_pPlaneCameras->AttachToPlane(pPlane);
    if (pPlane)
        SetCurrentCameraManager(m_pPlaneCameras, fBlendTime, true);
}

// Called with true when the target camera is chosen and with false when a switch leaves it. Weapon
// slots that are empty are skipped, and without a plane nothing happens.
void CPlayerVNCameraManager::ShowWeapons(bool bShow)
{
    CBasePlane* pPlane = m_pTargetPlane ? m_pTargetPlane : m_pPlane;
    if (!pPlane)
        return;
    for (int32_t i = 0; i < kPlayerWeaponKinds; ++i)
        if (IWeapon* pWeapon = pPlane->GetWeapon(i))
            pWeapon->SetVisible(bShow);
}

void CPlayerVNCameraManager::GetFieldOfViewPair(float& fX, float& fY) const
{
    fX = GetFieldOfView().x;
    fY = GetFieldOfView().y;
}

void CPlayerVNCameraManager::SetFieldOfViewPair(float fX, float fY)
{
    // The qualified name calls CCamera's own version directly, past any override in a class
    // between.
    CCamera::SetFieldOfView(fX, fY);
}

void CPlayerVNCameraManager::Update(float fDt)
{
    // Chosen before the zero test below, so a stopped scaled clock does not halt the camera while
    // unscaled time still runs. The replaced step then drives the effects and the shown times too.
    if (m_bUnscaledTime)
    {
        COrvexEngine* pEngine = GetOrvexEngine();
        fDt = pEngine ? pEngine->GetUnscaledTimeStep() : fDt;
    }
    // Besides freezing the effects, this guards the division by the step in the velocity
    // calculation further down.
    if (fDt == 0.0f)
        return;
    // A screen that already has a camera is not taken over, and an empty one is taken only once
    // this manager has something to show.
    SScreenViewport* pScreen = CBaseCamera::GetPlayerScreen(m_iPlayer);
    if (pScreen && !pScreen->m_pCamera && GetTargetCamera())
        pScreen->m_pCamera = this;
    // The base step goes first because the effects below read the position, orientation and field
    // of view it leaves and change them in place.
    CVNCameraManager::Update(fDt);
    if (!m_sShown.empty() && m_sShown != "none")
        m_ShownTimes[m_sShown] += fDt;
    UpdateEffects(fDt);
    // No contact report since the last frame step means the box is empty or pass-bys are switched
    // off. Forgetting the planes lets one that comes back count as a new pass.
    if (!m_bPassByReported)
        m_PlanesInBox.clear();
    m_bPassByReported = false;
    // The velocity the pass-by shake measures planes against.
    const OrvexVector3f& vPosition = GetGlobalPosition();
    // Needs two positions. On the first step the last position is still the origin, and the
    // difference would give a huge false speed.
    if (m_bHasLastPosition)
        m_vVelocity = (vPosition - m_vLastPosition) * (1.0f / fDt);
    m_vLastPosition = vPosition;
    m_bHasLastPosition = true;
}

// Applies the effects in a fixed order: rotation offset, field of view, shake, then wobble. The
// rotations build on the orientation left by the one before, so changing the order changes the
// picture.
void CPlayerVNCameraManager::UpdateEffects(float fDt)
{
    // The rotation offset.
    if (m_RotationBlend.Advance(fDt))
        m_vRotationCurrent = m_vRotationStart + (m_vRotationTarget - m_vRotationStart) * m_RotationBlend.m_fFactor;
    else
        m_vRotationCurrent = m_vRotationTarget;
    if (m_vRotationCurrent.x != 0.0f || m_vRotationCurrent.y != 0.0f || m_vRotationCurrent.z != 0.0f)
    {
        // Yaw x about z, pitch y about y, roll z about x, in degrees as the engine takes them.
        const OrvexMatrix3x3 mOffset = OrvexMatrix3x3::FromEulerDegrees(m_vRotationCurrent.z * RADIANS_TO_DEGREES,
                                                                        m_vRotationCurrent.y * RADIANS_TO_DEGREES,
                                                                        m_vRotationCurrent.x * RADIANS_TO_DEGREES);
        SetGlobalOrientation(GetGlobalOrientationMatrix() * mOffset);
    }

    // The field-of-view override: only in cinematic mode and during the kill effect.
    if (m_bFovActive)
    {
        const CGlobalData* pGlobalData = CGlobalData::GetInstance();
        const bool bCinematic = pGlobalData && pGlobalData->m_session.m_bCinematicMode;
        // Outside both situations the override is dropped, not paused: it does not come back with
        // the next cinematic scene unless it is asked for again.
        if (!bCinematic && m_pCurrentManager != m_pKillEffectManager)
            m_bFovActive = false;
        else
        {
            // While restoring, the target is read anew each frame, so the blend ends on the shown
            // camera's present view even if that view changes on the way.
            if (m_bFovRestore)
                m_FovBlend.m_fTarget = GetFieldOfView().x;
            const bool bBlending = m_FovBlend.Advance(fDt);
            const float fValue = m_FovBlend.m_fValue;
            // The override ends here, yet the value is still written once more below. An override
            // that is not restoring stays active after its blend and keeps writing its target each
            // frame.
            if (!bBlending && m_bFovRestore)
                m_bFovActive = false;
            const float fAspect = CBaseCamera::GetPlayerScreenAspect(m_iPlayer);
            // The vertical angle follows from the horizontal one: 1.2 radians on a screen of
            // aspect 1.6 gives 0.75.
            CCamera::SetFieldOfView(fValue, fValue / fAspect);
        }
    }

    // Shake scale: a plane standing on the ground barely shakes.
    float fScale = 1.0f;
    // Applies when the plane cameras' active camera is the one in use and the player's plane is
    // below speed 40. The factor 0.025 is 1/40, so speed 10 gives a scale of 0.25 and the scale
    // meets 1 at the limit without a jump.
    if (m_pPlaneCameras && GetActiveCamera() && GetActiveCamera() == m_pPlaneCameras->GetActiveCamera() && m_pPlane &&
        m_pPlane->GetParent() && m_pPlane->GetPlaneSpeed() < SHAKE_FULL_SPEED)
        fScale = m_pPlane->GetPlaneSpeed() * 0.025f;

    // Constant and additional shake.
    if (!m_Shake.Advance(fDt))
        m_bAdditionalShake = false;
    const float r1 = ShakeRandom();
    const float r2 = ShakeRandom();
    const float r3 = ShakeRandom();
    // With an intensity of 10, a random value of 0.01 turns the camera by 0.1 radians, about 5.7
    // degrees, before the smoothing below. The third axis joins in only while an additional shake
    // runs.
    const float fIntensity = m_Shake.m_fValue * fScale;
    const OrvexVector3f vAngles =
        OrvexVector3f(fIntensity * r1, fIntensity * r2, m_bAdditionalShake ? fIntensity * r3 : 0.0f)
            .Transform(GetGlobalOrientationMatrix());
    const OrvexQuaternion qNew =
        EulerDegrees(vAngles.x * RADIANS_TO_DEGREES, vAngles.y * RADIANS_TO_DEGREES, vAngles.z * RADIANS_TO_DEGREES);
    // The shake rotation is kept between frames, which turns the random jumps into a drift. Toward
    // a steady goal, ten frames cover about 65 percent of the way (1 - 0.9^10), so a shake also
    // fades out softly instead of stopping dead.
    m_qShake = Slerp(m_qShake, qNew, 0.1f);
    SetGlobalOrientation(GetGlobalOrientation() * m_qShake);

    // Hand-held wobble.
    m_HandShakeBlend.Advance(fDt * fScale);
    // The clock is scaled along with the blend, so the wobble of a slow plane runs slower, and at
    // speed zero it stands still.
    m_fHandShakeClock += fDt * fScale;
    const float d = m_fHandShakeSpeed * m_fHandShakeClock * 5.8f;
    // The product of three sines stays within -1 and 1 and looks irregular, since it repeats only
    // after 42 pi of phase, about 22.7 s at speed 1. The vertical wave uses other divisors and a
    // shifted phase so that the two do not move together.
    const float g = std::sin(d / 3.0f) * std::sin(d / 7.0f) * std::sin(d);
    const float e = d + 1.2f;
    const float m = std::sin(e / 4.0f) * std::sin(e / 5.0f) * std::sin(e);
    const float fHand = m_HandShakeBlend.m_fValue;
    if (fHand != 0.0f)
    {
        IncGlobalPosition(GetGlobalSideDirection() * (g * fHand) + GetGlobalUpDirection() * (m * fHand));
        // The angles are a tenth of the offsets. A requested intensity of 1 becomes a level of
        // 0.1, so the camera moves at most 0.1 along an axis and these two angles stay within 0.01
        // radians.
        const float fL = fHand * g * 0.1f;
        const float fJ = fHand * m * 0.1f;
        SetGlobalOrientation(GetGlobalOrientation() * EulerDegrees(fL * RADIANS_TO_DEGREES, (fL + fJ) / 2.0f * RADIANS_TO_DEGREES,
                                                                    fJ * RADIANS_TO_DEGREES));
    }
}

// At relative speed 200 and distance 100 this gives 40000 x 0.001 x 0.5 = 20, or 4 for a plane
// that was not seen.
float CPlayerVNCameraManager::PlanePassByValue(float fRelativeSpeed, float fDistance, bool bSeen)
{
    const float v = fRelativeSpeed * fRelativeSpeed * 0.001f * PassByDistanceFactor(fDistance);
    return bSeen ? v : v * 0.2f;
}

// Here the distance factor is inverted, so nearer blasts count more. Strength 6 at distance 100
// gives 12.5 + 5 + 2 = 19.5; a blast at the camera reaches 30 and is capped at 20. Beyond about
// 141 only 5 plus a third of the strength remains.
float CPlayerVNCameraManager::ExplosionPassByValue(float fStrength, float fDistance)
{
    return std::min((1.0f - PassByDistanceFactor(fDistance)) * 25.0f + 5.0f + fStrength / 3.0f, PASS_BY_EXPLOSION_CAP);
}

void CPlayerVNCameraManager::OnPlanePassBy(ICollisionallObject3dInterface::SCollisionInfo* pInfo)
{
    // Leaving before the report flag is set makes the next frame step clear the set of planes, so
    // a plane still inside counts as new when pass-bys are switched on again.
    if (m_bPassByDisabled || !pInfo)
        return;
    float fTotal = 0.0f;
    bool bCounted = false;
    const OrvexVector3f& vHere = GetGlobalPosition();
    std::set<const CBasePlane*> planesBefore;
    // The swap keeps the last report's planes for comparison and leaves the member empty, to be
    // refilled with the planes of this report.
    planesBefore.swap(m_PlanesInBox);
    m_bPassByReported = true;
    for (int i = 0; i < pInfo->m_CollisionalObjectSet.GetCount(); ++i)
    {
        CCollisionalObject3d* pContact = pInfo->m_CollisionalObjectSet.Get(i);
        if (!pContact)
            continue;
        CEntity3D* pOwner = static_cast<CEntity3D*>(pContact->GetUserData());
        const int iGroup = pContact->GetGroup();
        if ((iGroup & PLANE_GROUP_BIT) != 0)
        {
            CBasePlane* pPlane = dynamic_cast<CBasePlane*>(pOwner);
            // The insert comes before the look-up in the old set on purpose: a plane that stays in
            // the box must be recorded again, or it would count as new at the next report. A
            // failed insert means a second contact of the same plane in this report.
            if (!pPlane || pPlane == m_pPlane || !m_PlanesInBox.insert(pPlane).second || planesBefore.count(pPlane) != 0)
                continue;
            m_pPassingPlane = pPlane;
            // Treats the camera as flying where it looks. Meeting head-on at 200 each gives a
            // relative speed of 400; flying side by side at equal speed gives 0.
            const OrvexVector3f vRelative =
                GetGlobalDirection() * m_vVelocity.Length() - pPlane->GetGlobalDirection() * pPlane->GetPlaneSpeed();
            // A plane the last frame did not show shakes less.
            const CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl();
            const float fDistance = (pPlane->GetGlobalPosition() - vHere).Length();
            const float v = PlanePassByValue(vRelative.Length(), fDistance, pModel && pModel->WasVisible());
            fTotal += v;
            bCounted = true;
            m_Rumble.m_iKind = 3;
            m_Rumble.m_fThird = 0.0f;
            // A pass-by value of 15 gives half rumble, and 30 or more gives full rumble.
            m_Rumble.m_fIntensity = std::min(std::max(v / 30.0f, 0.0f), 1.0f);
            // Each plane's first pass is told; its later ones shake as quietly as the rest.
            const OrvexString* pName = pPlane->GetDesc().m_pName.get();
            const std::string sName = pName && !pName->IsEmpty() ? pName->GetBuffer() : "a plane";
            if (m_PassedByTold.insert(sName).second)
                OrvexRunLog("camera of player %d: %s passes by at %.0f m, shake %.2f, rumble %.2f", static_cast<int>(m_iPlayer),
                            sName.c_str(), static_cast<double>(fDistance), static_cast<double>(v),
                            static_cast<double>(m_Rumble.m_fIntensity));
            // Listeners get a pointer to the member that the next contact overwrites, so a
            // listener that needs the values later must copy them.
            m_RumbleEvent.Fire(&m_Rumble);
        }
        else if ((iGroup & PASS_BY_MASK) != 0)
        {
            CEntity3DExplosion* pExplosion = dynamic_cast<CEntity3DExplosion*>(pOwner);
            // The blast is only read: ending it here would rob what it was meant to damage, and
            // each blast shakes the camera once however many steps it lasts.
            if (!pExplosion || !m_HandledExplosions.insert(pExplosion).second)
                continue;
            const float v = ExplosionPassByValue(pExplosion->DamageAt(vHere), (pExplosion->GetGlobalPosition() - vHere).Length());
            fTotal += v;
            bCounted = true;
            m_Rumble.m_iKind = 2;
            m_Rumble.m_fThird = 0.5f;
            // Full rumble from a value of 12 on, so explosions reach it sooner than planes do.
            m_Rumble.m_fIntensity = std::min(std::max(v / 12.0f, 0.0f), 1.0f);
            m_RumbleEvent.Fire(&m_Rumble);
        }
    }
    // Only the player's own plane, or what shook the camera already: the shake running goes on.
    if (!bCounted)
        return;
    // Several passes in one report add up, but the sum stops at 50, which also keeps the sound
    // argument below at 1 or less.
    fTotal = std::min(fTotal, PASS_BY_TOTAL_CAP);
    if (m_pSound)
        m_pSound->PlayEvent("player/plane passing shake", fTotal * 0.02f, 0.0f);
    // The target is left untouched, so the shake falls from this total to the constant level
    // within two seconds. A shake already running is replaced, not added to.
    m_Shake.m_fStart = fTotal;
    m_Shake.m_fTime = PASS_BY_SHAKE_TIME;
    m_Shake.m_fElapsed = 0.0f;
    m_bAdditionalShake = true;
}

// Tests the most specific cases first and falls back to the camera's own name. OnSwitched compares
// these texts to detect a change, so two texts that are equal count as the same camera.
std::string CPlayerVNCameraManager::Describe(const CCamera* pCamera) const
{
    if (!pCamera)
        return "none";
    if (pCamera == m_pKillEffectManager)
        return "kill effect";
    for (int32_t i = VIEW_TARGET_CAMERA; i < VIEW_KILL_EFFECT; ++i)
        if (pCamera == m_apCameras[i])
        {
            // Indexed by view number; the first three entries are padding for views that this loop
            // never reaches. Renumbering the views means reordering this table.
            static const char* const s_aszViews[] = {"", "", "", "target camera", "random point", "orbit",
                                                     "free look from plane", "free look"};
            return s_aszViews[i];
        }
    // The plane cameras by the view of the camera they show (their chosen view before any).
    int32_t iView = -1;
    if (pCamera == m_pPlaneCameras)
    {
        // Starts from the chosen view, with the count value read as the far steering view. The
        // search below replaces it when the camera really shown is one of the views, and is
        // skipped when there is none.
        iView = m_pPlaneCameras->GetView() == EPCV_COUNT ? EPCV_STEERING_FAR : m_pPlaneCameras->GetView();
        pCamera = m_pPlaneCameras->GetTargetCamera();
    }
    for (int32_t i = 0; pCamera && i < EPCV_COUNT; ++i)
        if (pCamera == m_pPlaneCameras->GetViewCamera(i))
            iView = i;
    // The manager and the view camera it shows both end up here with the same text, so OnSwitched
    // does not log one change twice.
    if (iView >= 0)
    {
        const CBasePlane* pPlane = m_pPlaneCameras->GetPlane();
        const OrvexString* pName = pPlane ? pPlane->GetDesc().m_pName.get() : nullptr;
        return std::string(pName && !pName->IsEmpty() ? pName->GetBuffer() : "a plane") + " (" +
               GetPlaneCameraViewName(iView) + ")";
    }
    for (int32_t i = 0; i < EKEC_COUNT; ++i)
        if (pCamera == m_pKillEffectManager->GetKillCamera(i))
            return "kill effect";
    // A plain CCamera that is no CBaseCamera fails the cast and has no name to offer, so it gets
    // the general text.
    const CBaseCamera* pBase = dynamic_cast<const CBaseCamera*>(pCamera);
    return pBase && !pBase->GetName().IsEmpty() ? std::string(pBase->GetName().AsChar()) : std::string("an unnamed camera");
}

namespace
{
// A plane view is named by its view alone ("steering far"), as the player saw it.
std::string ShownViewName(const std::string& sName)
{
    std::string sShort = sName;
    // Takes the last bracket pair, so brackets within a plane's name do no harm. For "Ace (orbit)"
    // the opening is at 3 and the size 11, which leaves 5 characters from position 5: "orbit".
    // Other names come back unchanged.
    const size_t uOpen = sShort.rfind(" (");
    if (uOpen != std::string::npos && sShort.back() == ')')
        sShort = sShort.substr(uOpen + 2, sShort.size() - uOpen - 3);
    return sShort;
}
} // namespace

std::string CPlayerVNCameraManager::DescribeShown() const
{
    return Describe(GetTargetCamera());
}

std::string CPlayerVNCameraManager::DescribeShownTimes() const
{
    std::string sText;
    // The order comes from the vector because the map sorts by name. The keys hold the full text,
    // so one view seen on two planes gives two entries with the same short name.
    for (const std::string& sName : m_ShownOrder)
    {
        const std::string sShort = ShownViewName(sName);
        char acTime[32];
        const auto it = m_ShownTimes.find(sName);
        std::snprintf(acTime, sizeof(acTime), " %.1f s", it != m_ShownTimes.end() ? it->second : 0.0f);
        sText += (sText.empty() ? "" : ", ") + sShort + acTime;
    }
    return sText.empty() ? "none" : sText;
}

void CPlayerVNCameraManager::OnSwitched(const SSwitchCameraEventInfo& info)
{
    // A switch among the plane cameras' views shows only while the plane cameras are shown.
    bool bPlaneView = false;
    for (int32_t i = 0; i < EPCV_COUNT; ++i)
        bPlaneView = bPlaneView || (info.m_pCamera && info.m_pCamera == m_pPlaneCameras->GetViewCamera(i));
    // The plane cameras may change view while another camera is on screen; logging that would
    // credit the shown time to a camera the player does not see.
    if (bPlaneView && GetTargetCamera() != m_pPlaneCameras)
        return;
    const std::string sNow = Describe(info.m_pCamera);
    if (sNow == m_sShown)
        return;
    OrvexRunLog("camera of player %d: %s -> %s", static_cast<int>(m_iPlayer), m_sShown.c_str(), sNow.c_str());
    m_sShown = sNow;
    SetViewLabel(ShownViewName(sNow));
    ++m_iSwitches;
    // The entry is made at the first showing and kept when the camera returns, so its time goes on
    // adding up and its name enters the order once.
    if (m_ShownTimes.find(sNow) == m_ShownTimes.end())
    {
        m_ShownTimes[sNow] = 0.0f;
        m_ShownOrder.push_back(sNow);
    }
}

void CPlayerVNCameraManager::SwitchToCamera(const char* szName, float fBlendTime)
{
    if (!m_pObjects || !szName)
        return;
    if (GetCurrentCameraRef() == m_apCameras[VIEW_TARGET_CAMERA])
        ShowWeapons(false);
    // Scene cameras are looked up first, so a camera hides a plane of the same name.
    if (CBaseCamera* pCamera = m_pObjects->GetCamera(szName))
    {
        m_pSceneCamera = pCamera;
        m_iView = -1;
        m_fBlendTime = fBlendTime;
        // Scene cameras are not in this manager's table, so SetPlayerIndex does not reach them and
        // the player is set at the switch.
        pCamera->SetPlayerIndex(m_iPlayer);
        SetCurrentCamera(pCamera, fBlendTime, true);
        return;
    }
    if (CBasePlane* pPlane = m_pObjects->GetPlane(szName))
    {
        m_pViewedPlane = pPlane;
        m_pSceneCamera = nullptr;
        m_iView = VIEW_PLANE;
        m_fBlendTime = fBlendTime;
        ShowPlaneCameras(pPlane, fBlendTime);
    }
}

void CPlayerVNCameraManager::SwitchToView(int32_t iView, float fBlendTime)
{
    if (iView < 0 || iView >= VIEW_COUNT)
        return;
    if (GetCurrentCameraRef() == m_apCameras[VIEW_TARGET_CAMERA])
        ShowWeapons(false);
    // Asking for the plane view ends the viewing of a plane chosen by name and returns to the
    // player's own.
    if (iView == VIEW_PLANE)
        m_pViewedPlane = m_pPlane;
    m_iView = iView;
    m_pSceneCamera = nullptr;
    m_fBlendTime = fBlendTime;
    switch (iView)
    {
    case VIEW_PLANE:
        ShowPlaneCameras(m_pPlane, fBlendTime);
        break;
    // This case and the next talk to the plane cameras alone and do not make them current here,
    // and the blend time is just recorded.
    case VIEW_PLANE_TARGET:
        m_pPlaneCameras->ShowTargetView();
        break;
    case VIEW_PLANE_PLAYER:
        m_pPlaneCameras->LeaveTargetView();
        break;
    case VIEW_KILL_EFFECT:
        SetCurrentCameraManager(m_pKillEffectManager, fBlendTime, true);
        break;
    // Reached by views 3 to 7, exactly the slots the constructor fills, so no null camera is
    // passed on. A new view without its own camera needs its own case above.
    default:
        if (iView == VIEW_TARGET_CAMERA)
            ShowWeapons(true);
        SetCurrentCamera(m_apCameras[iView], fBlendTime, true);
        break;
    }
}

void CPlayerVNCameraManager::ReturnToPrevious(float fBlendTime, bool bStopOld)
{
    // Read before the base call, which performs the return and may change what counts as previous.
    CBaseCamera* pPreviousCamera = GetPreviousCamera();
    CVNCameraManager* pPreviousManager = GetPreviousManager();
    CVNCameraManager::ReturnToPrevious(fBlendTime, bStopOld);
    m_fBlendTime = fBlendTime;
    if (pPreviousCamera)
    {
        m_iView = -1;
        m_pSceneCamera = nullptr;
        // A previous camera found in the table is one of the own views; any other is recorded as a
        // scene camera, with the view left at -1. If there was neither a previous camera nor a
        // manager, the recorded view stays as it was.
        for (int32_t i = VIEW_TARGET_CAMERA; i < VIEW_KILL_EFFECT; ++i)
            if (pPreviousCamera == m_apCameras[i])
                m_iView = i;
        if (m_iView < 0)
            m_pSceneCamera = pPreviousCamera;
    }
    else if (pPreviousManager)
    {
        m_pSceneCamera = nullptr;
        m_iView = pPreviousManager == m_pKillEffectManager ? VIEW_KILL_EFFECT : VIEW_PLANE;
    }
}

// A scene camera wins over the view number. All views other than the target camera count as the
// plane kind, the free look and kill-effect views included.
int32_t CPlayerVNCameraManager::GetCurrentCameraKind() const
{
    if (m_pSceneCamera)
        return CAMERA_KIND_SCENE;
    if (m_iView == VIEW_TARGET_CAMERA)
        return CAMERA_KIND_TARGET;
    return m_iView < 0 ? CAMERA_KIND_NONE : CAMERA_KIND_PLANE;
}

void CPlayerVNCameraManager::EnableShakingCamera(bool bOn)
{
    m_bShakingCamera = bOn;
    if (bOn)
    {
        m_pPassByBox->SetMask(PASS_BY_BOX_MASK);
        // Adding the box only to an empty set keeps a repeated call from entering it twice.
        // Switching off empties the whole set, so anything else placed in it goes too.
        if (GetCollisional()->GetObjectsCount() == 0)
            GetCollisional()->AddObject(m_pPassByBox);
    }
    else
    {
        m_pPassByBox->SetMask(0);
        GetCollisional()->RemoveAllObjects();
    }
}

void CPlayerVNCameraManager::SetConstantShakeIntensity(float fIntensity, float fTime)
{
    m_ConstantShake = {fIntensity, fTime};
    // Starts from the present value, so a new level is reached without a jump even in the middle
    // of another shake. An additional shake in progress is absorbed, and the third axis stops with
    // it.
    m_Shake.m_fStart = m_Shake.m_fValue;
    m_Shake.m_fTarget = fIntensity;
    m_Shake.m_fTime = fTime;
    m_Shake.m_fElapsed = 0.0f;
    m_bAdditionalShake = false;
}

void CPlayerVNCameraManager::AddCameraShake(float fIntensity, float fDuration, bool /*bFlag*/)
{
    m_AdditionalShake = {fIntensity, fDuration};
    // The constant level stays the target: a shake of 20 over 2 s above a constant 4 stands at 12
    // after 1 s. With a duration of 0 the value goes straight to the constant level and the shake
    // is not felt.
    m_Shake.m_fStart = fIntensity;
    m_Shake.m_fTime = fDuration;
    m_Shake.m_fElapsed = 0.0f;
    m_bAdditionalShake = true;
}

void CPlayerVNCameraManager::SetHandShakeIntensity(float fIntensity, float fTime, float fSpeed)
{
    m_HandShake = {fIntensity * 0.1f, fTime};
    // Starting from the present level lets a change of intensity fade in instead of jumping.
    m_HandShakeBlend.m_fStart = m_HandShakeBlend.m_fValue;
    m_HandShakeBlend.m_fTarget = fIntensity * 0.1f;
    m_HandShakeBlend.m_fTime = fTime;
    m_HandShakeBlend.m_fElapsed = 0.0f;
    m_fHandShakeSpeed = fSpeed;
}

void CPlayerVNCameraManager::OverwriteCurrentCameraFov(float fAngle, float fTime)
{
    m_bFovRestore = fAngle < 0.0f;
    m_bFovActive = !(m_bFovRestore && fTime == 0.0f);
    m_Fov = {fAngle * kCameraDegreesToRadians, fTime};
    m_FovBlend.m_fStart = GetFieldOfView().x;
    m_FovBlend.m_fValue = m_FovBlend.m_fStart;
    // For a negative angle this target is never shown, because UpdateEffects replaces it with the
    // camera's own view before it advances the blend.
    m_FovBlend.m_fTarget = fAngle * kCameraDegreesToRadians;
    m_FovBlend.m_fTime = fTime;
    m_FovBlend.m_fElapsed = 0.0f;
}

void CPlayerVNCameraManager::RotateCamera(float fX, float fY, float fZ, float fTime)
{
    m_afRotation[0] = fX * kCameraDegreesToRadians;
    m_afRotation[1] = fY * kCameraDegreesToRadians;
    m_afRotation[2] = fZ * kCameraDegreesToRadians;
    m_fRotationTime = fTime;
    // Starts from the offset in force now, so a request made during another turn carries on
    // smoothly. The offset then holds until a new request; asking for three zeros removes it.
    m_vRotationStart = m_vRotationCurrent;
    m_vRotationTarget = OrvexVector3f(m_afRotation[0], m_afRotation[1], m_afRotation[2]);
    // The blend runs from 0 to 1 and lends only its factor, so one ease moves all three angles
    // together and they arrive at the same time.
    m_RotationBlend.m_fStart = 0.0f;
    m_RotationBlend.m_fTarget = 1.0f;
    m_RotationBlend.m_fTime = fTime;
    m_RotationBlend.m_fElapsed = 0.0f;
    m_RotationBlend.m_fFactor = 0.0f;
}
