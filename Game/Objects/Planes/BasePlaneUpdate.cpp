// The plane's per-frame steps, in the order Update runs them.
#include "Game/Objects/Planes/BasePlane.h"

#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/World/TreeMaps/TreeCollisionMap.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>

namespace
{

// A unit vector of three draws in [0, 10] (all components non-negative), drawn x, y, z in
// that order: one draw per statement, whatever order the compiler gives arguments.
OrvexVector3f PlaneRandomShakeDirection()
{
    const float fX = RandomUnit() * 10.0f;
    const float fY = RandomUnit() * 10.0f;
    const float fZ = RandomUnit() * 10.0f;
    OrvexVector3f v(fX, fY, fZ);
    const float fLength = v.Length();
    // Three draws of zero leave a zero vector, returned as it is because its length cannot be
    // divided by.
    if (fLength > 0.0f)
        v = v * (1.0f / fLength);
    return v;
}

float PlaneDot(const OrvexVector3f& a, const OrvexVector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Points into the global data and is null when there is none, so each caller tests the result
// before reading settings from it.
CPhysicsData* PlanePhysicsData()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? &pGlobalData->m_physicsData : nullptr;
}

IObjectAccess* PlaneObjectAccess()
{
    IGlobalAccess* pAccess = GetGlobalAccess();
    return pAccess ? pAccess->GetObjectAccess() : nullptr;
}

// Tree contact: which part the trees hit, from a draw r in [0, 1]; -1 for none (the fuselage
// only while the damage is below its health ratio).
int32_t TreeContactPart(float r, float fDamage, const CInteractiveObject::SPhysicalState& parts)
{
    // The bounds are cumulative: parts 1 to 4 each get a fifth of the range, parts 0 and 5 a
    // tenth. A draw of 0.55 fails the first three tests and gives part 5.
    if (r < 0.2f)
        return 1;
    if (r < 0.4f)
        return 2;
    if (r < 0.5f)
    {
        if (parts.IsEmpty())
            return -1;
        // With 50 of 100 health the ratio is 0.5, so a damage of 0.3 goes to part 0, while 0.6
        // gives -1 and no part is hit.
        return fDamage < parts[0].m_fHealth / parts[0].m_fMaxHealth ? 0 : -1;
    }
    if (r < 0.6f)
        return 5;
    if (r < 0.8f)
        return 3;
    return 4;
}
} // namespace

// The order matters. The player pointer is refreshed before the tree and gear steps read it, and
// the engine is updated before the control extension. Firing precedes weapon choice, so a shot on
// the frame of a switch still uses the earlier weapon. The gear button is read after
// UpdateLandingGear, so a press moves the extension there no sooner than the next Update.
void CBasePlane::Update(float fDeltaTime)
{
    CInteractiveObject::Update(fDeltaTime);
    UpdatePlayer();
    UpdateFallingTimer(fDeltaTime);
    UpdateGroundWatch();
    UpdateDepthCheck(fDeltaTime);
    UpdateLandingGear(fDeltaTime);
    UpdateRepair(fDeltaTime);
    if (!IsDestroyed() && m_pControllerManager)
        m_pControllerManager->Update(fDeltaTime);
    const OrvexVector3f vPosition = GetGlobalPosition();
    // The first update has no earlier position to measure from, so distance is added from the
    // second one on.
    if (m_iUpdates > 0)
        m_fTravel += (vPosition - m_vLastPosition).Length();
    ++m_iUpdates;
    m_vLastPosition = vPosition;
    m_qLastOrientation = GetGlobalOrientation();
    UpdateAltitudeInfluence();
    // Boost here needs a living plane in flight as well as the request; UpdateFlight passes the
    // bare button instead.
    UpdateEngine(fDeltaTime, IsBoostRequested() && !IsDestroyed() && m_State.m_iState == EPS_FLYING);
    CControlExtension::Update(fDeltaTime);
    UpdateControlFactor(fDeltaTime);
    CShapeExtension::Update(fDeltaTime);
    CSoundExtension::Update(fDeltaTime);
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        if (pTurrets->GetTurretCount() > 0)
            pTurrets->Update(fDeltaTime);
    for (IWeapon* pWeapon : m_apWeapons)
        if (pWeapon)
            pWeapon->Update(fDeltaTime);
    UpdateFiring();
    UpdateGearButton();
    UpdateWeaponChoice(fDeltaTime);
    UpdateCockpitState(fDeltaTime);
    UpdateSpeedEffects();
    m_fTimeSinceCollisionDamage += fDeltaTime;
}

// A reduced step: engine, controls and speed shake only, with no weapons, damage, gear or cockpit
// work. It overwrites the same last position and orientation that Update stores, so the next
// travel distance in Update is measured from here.
void CBasePlane::UpdateFlight(float fDeltaTime)
{
    // A long frame is cut to MAX_FLIGHT_STEP, so the engine and the controls never integrate a
    // larger step on this path.
    fDeltaTime = std::min(fDeltaTime, MAX_FLIGHT_STEP);
    m_vLastPosition = GetGlobalPosition();
    m_qLastOrientation = GetGlobalOrientation();
    UpdateEngine(fDeltaTime, GetButton(CB_BOOST));
    CControlExtension::Update(fDeltaTime);
    UpdateSpeedEffects();
}

// Counterpart of UpdateGroundWatch: each physics step of an enabled plane takes back one of the
// counts that Update adds. The test against zero keeps the counter from going negative.
void CBasePlane::OnPhysicsStep(int /*iStep*/)
{
    if (IsEnabled() && m_iGroundFrameCounter > 0)
        --m_iGroundFrameCounter;
}

// The descriptor counts players from 1 and the scene from 0, so m_iPlayer 2 becomes number 1. Zero
// leaves both fields untouched, and any other value clears them to -1 and null. The pointer is
// fetched again on each Update rather than kept.
void CBasePlane::UpdatePlayer()
{
    const int32_t iPlayer = m_Desc.m_iPlayer;
    if (iPlayer == 0)
        return;
    if (iPlayer != 1 && iPlayer != 2)
    {
        m_iPlayerNumber = -1;
        m_pPlayer = nullptr;
        return;
    }
    m_iPlayerNumber = iPlayer - 1;
    IObjectAccess* pObjects = PlaneObjectAccess();
    m_pPlayer = pObjects ? pObjects->GetPlayer(m_iPlayerNumber) : nullptr;
}

// Acts once per countdown, on the frame the timer crosses zero; after that the first test returns.
// If the plane is not falling at that moment, the expiry passes without effect.
void CBasePlane::UpdateFallingTimer(float fDeltaTime)
{
    if (m_fFallingTimer <= 0.0f)
        return;
    m_fFallingTimer -= fDeltaTime;
    if (m_fFallingTimer > 0.0f || m_State.m_iState != EPS_FALLING || !HasPart(0))
        return;
    CPhysicalPartInfo& fuselage = m_PhysicalState[0];
    if (fuselage.m_fHealth <= 1.0f)
        return;
    // Asks for all but one point of the fuselage's health: at 40 health the damage is 39. A
    // fuselage already at 1 or less has left above, so no event goes out for it.
    fuselage.ApplyDamage(fuselage.m_fHealth - 1.0f);
    SPlaneEventInfo info;
    info.m_iKind = SPlaneEventInfo::KIND_SHOT_DOWN;
    m_PlaneEvent.Fire(info);
    m_bCrashEventSent = true;
}

// Counts updates on the ground that no physics step has answered. With no step in between, the
// counter goes 0, 1, 2 and the third update calls CrashOnGround; a step between updates keeps it
// from climbing. Flying boats and planes off the ground start again from zero.
void CBasePlane::UpdateGroundWatch()
{
    const bool bOnGround = m_State.m_iState == EPS_LANDED || m_State.m_iState == EPS_LANDING;
    if (!bOnGround || GetPlaneFamily(m_iPlaneType) == FLYING_BOAT_FAMILY)
    {
        m_iGroundFrameCounter = 0;
        return;
    }
    if (m_iGroundFrameCounter > 1)
        CrashOnGround();
    else
        ++m_iGroundFrameCounter;
}

// Only planes with a player number are checked, and not once they are crashing or crashed. The
// tree contact sits behind the same exit, so its timer stands still in those states. It still runs
// on the frame that sets EPS_CRASHING.
void CBasePlane::UpdateDepthCheck(float fDeltaTime)
{
    if (m_Desc.m_iPlayer == 0 || m_State.m_iState == EPS_CRASHING || m_State.m_iState == EPS_CRASHED)
        return;
    if (GetGlobalPosition().z < MIN_PLAYER_HEIGHT)
        SetPlaneState(EPS_CRASHING);
    UpdateTreeContact(fDeltaTime);
}

const CTreeCollisionMap* CBasePlane::GetTreeCollisionMap() const
{
    IGlobalAccess* pAccess = GetGlobalAccess();
    CVorennaWorld* pWorld = pAccess ? pAccess->GetWorld() : nullptr;
    return pWorld ? pWorld->GetTreeCollisionMap() : nullptr;
}

// m_fTreeContactTime does two jobs: it scales the damage with the length of the contact, and its
// being near zero tells a new contact from a continued one. It grows while the plane is in the
// canopy and drains after it leaves.
void CBasePlane::UpdateTreeContact(float fDeltaTime)
{
    const OrvexVector3f& vPosition = GetGlobalPosition();
    const CTreeCollisionMap* pTrees = GetTreeCollisionMap();
    const float fCanopy = pTrees ? pTrees->GetDensityAt(vPosition) : 0.0f;
    // The height (a ray cast) only where there are trees.
    const float fHeight = fCanopy > 0.01f ? GetHeightAboveGroundValue(vPosition) : 0.0f;
    // The map's value is compared directly with the height above ground, so contact means the
    // plane is at or below it.
    if (fCanopy > 0.01f && fCanopy >= fHeight)
    {
        if (m_fTreeContactTime < 0.001f)
        {
            SPlaneEventInfo info;
            info.m_iKind = SPlaneEventInfo::KIND_TREE_CONTACT_BEGINS;
            m_PlaneEvent.Fire(info);
        }
        // Depth times contact time times frame time. At a canopy of 8, height 5, contact time 0.5
        // and a frame of 0.02, that is 3 * 0.5 * 0.02 = 0.03, times the factor. A contact starting
        // from zero time does no damage on its first frame.
        const float fDamage = (fCanopy - fHeight) * m_fTreeContactTime * fDeltaTime * TREE_DAMAGE_FACTOR;
        if (const IPlanePlayer* pPlayer = m_pPlayer)
        {
            if (CRumbleManager* pRumble = pPlayer->GetRumbleManager())
                pRumble->AddRumble(m_fTreeContactTime + 0.33f, 0.25f, 0);
            // The shake starts at 12.5 and reaches its cap of 25 after half a second of contact.
            if (CPlayerVNCameraManager* pCameras = pPlayer->GetCameraManager())
                pCameras->AddCameraShake(std::min((m_fTreeContactTime + 0.5f) * 25.0f, 25.0f), 0.2f, false);
        }
        // A part the plane does not have (it may have fewer than six) takes nothing.
        const int32_t iPart = TreeContactPart(RandomUnit(), fDamage, m_PhysicalState);
        // The part is drawn anew each frame, so a long contact spreads its damage. The -1 for no
        // part must be turned away here too, before it is used as an index.
        if (HasPart(iPart))
        {
            DamagePart(iPart, fDamage);
            GetPhysicalStateEvent().Fire(m_PhysicalState);
        }
        // Listeners get the computed damage even when no part took it.
        m_TreeDamageEvent.Fire(fDamage);
        m_fTreeContactTime += fDeltaTime;
        return;
    }
    if (m_fTreeContactTime <= 0.0f)
        return;
    // Contact time drains five times as fast as it builds: two seconds among the trees take 0.4
    // seconds to clear. Touching trees again before then continues the old contact, with no second
    // begin event and with damage resuming from the time left.
    m_fTreeContactTime -= 5.0f * fDeltaTime;
    if (m_fTreeContactTime <= 0.0f)
    {
        SPlaneEventInfo info;
        info.m_iKind = SPlaneEventInfo::KIND_TREE_CONTACT_ENDS;
        m_PlaneEvent.Fire(info);
        m_fTreeContactTime = 0.0f;
    }
}

// The extension runs from 0, raised, to 1, lowered. With a travel time of 4 seconds, a frame of
// 0.02 moves it by 0.005. Should both flags be set, lowering wins.
void CBasePlane::UpdateLandingGear(float fDeltaTime)
{
    if (!m_bLandingGearPresent)
        return;
    if (m_pPlayer && m_Desc.m_iPlayer != 0 && m_State.m_iState == EPS_FLYING)
        UpdateLandingAssist(fDeltaTime);
    if (m_bGearLowering)
    {
        m_fGearExtension += fDeltaTime / m_fGearTravelTime;
        if (m_fGearExtension >= 1.0f)
        {
            // Pinning the value at the end stop removes the overshoot of the last frame, and
            // clearing both flags ends the movement.
            m_fGearExtension = 1.0f;
            m_bGearLowering = m_bGearRaising = false;
        }
    }
    else if (m_bGearRaising)
    {
        m_fGearExtension -= fDeltaTime / m_fGearTravelTime;
        if (m_fGearExtension <= 0.0f)
        {
            m_fGearExtension = 0.0f;
            m_bGearLowering = m_bGearRaising = false;
        }
    }
}

// The timers advance every frame, but the runway search and all gear and camera decisions run only
// when the check timer drops below zero. A search that matches starts or renews the approach; one
// that finds nothing ends it.
void CBasePlane::UpdateLandingAssist(float fDeltaTime)
{
    m_fApproachCheckTimer -= fDeltaTime;
    if (!m_bApproaching)
        m_fTimeSinceApproach += fDeltaTime;
    if (m_fApproachCheckTimer >= 0.0f)
        return;
    CPhysicsData* pPhysics = PlanePhysicsData();
    if (!pPhysics)
        return;
    const CPhysicsData::SLandingAssist& assist = *pPhysics->GetLandingAssist();
    // Rearmed only once the settings are at hand; without them the check is tried again on the
    // next frame.
    m_fApproachCheckTimer = assist.m_fCheckInterval;

    const OrvexVector3f vPlane = GetGlobalPosition();
    const OrvexVector3f vForward = GetGlobalDirection();
    bool bMatched = false;
    IObjectAccess* pObjects = PlaneObjectAccess();
    CObjectColection<IAirport>* pAirports = pObjects ? pObjects->GetAirports() : nullptr;
    for (int i = 0; pAirports && i < pAirports->GetCount(); ++i)
    {
        IAirport* pAirport = pAirports->GetObjects()[i];
        for (int j = 0; pAirport && j < pAirport->GetRunwaysCount(); ++j)
        {
            IAirport::IRunway* pRunway = pAirport->GetRunway(j);
            if (!pRunway)
                continue;
            OrvexVector3f vA, vB;
            pRunway->GetStartPoint(vA);
            pRunway->GetEndPoint(vB);
            const OrvexVector3f vRunway = vB - vA;
            const float fLength = vRunway.Length();
            if (fLength <= 0.0f)
                continue;
            const OrvexVector3f vN = vRunway * (1.0f / fLength);
            const float t = PlaneDot(vPlane - vA, vN);
            // Clamping t gives the closest point on the runway itself. For a plane 300 before the
            // start, t is -300 and the distance is taken from the start point.
            const OrvexVector3f vNearest = vA + vN * std::clamp(t, 0.0f, fLength);
            const float fDistance2 = (vPlane - vNearest).LengthSquared();
            const float fHeight = std::fabs(vPlane.z - vNearest.z);
            // Here t stays unclamped, so the sideways offset is measured from the runway's
            // extended centre line, and only horizontally. A plane 300 before the start and 40 to
            // the side has a lateral offset of 40.
            const OrvexVector3f vAlong = vA + vN * t;
            const float fLateral2 = (vPlane.x - vAlong.x) * (vPlane.x - vAlong.x) + (vPlane.y - vAlong.y) * (vPlane.y - vAlong.y);
            const float a = PlaneDot(vForward, vN);
            const float fPastStart = PlaneDot(vPlane - vA, vN);
            const float fPastEnd = PlaneDot(vPlane - vB, vN);
            // Past both ends in the direction of flight means the runway lies behind, so it cannot
            // count as an approach. The second case is the same for the opposite direction.
            const bool bLeavingEnd = a > 0.0f && fPastStart > 0.0f && fPastEnd > 0.0f;
            const bool bLeavingStart = a < 0.0f && fPastStart < 0.0f && fPastEnd < 0.0f;
            if (bLeavingEnd || bLeavingStart)
                continue;
            // Despite their names, the two angle settings are compared with direction components.
            // The pitch test limits only the upward part of the heading, so a descent passes it.
            // The yaw setting is a lower bound on alignment, and the absolute value accepts
            // landing from either end.
            if (vForward.z < assist.m_fMaxPitchAngle && std::fabs(a) > assist.m_fMaxYawAngle &&
                fHeight < assist.m_fOffsetZ && fLateral2 < assist.m_fOffsetY * assist.m_fOffsetY &&
                fDistance2 < assist.m_fOffsetX * assist.m_fOffsetX)
            {
                m_bApproaching = true;
                m_fTimeSinceApproach = 0.0f;
                bMatched = true;
            }
        }
    }

    // The gear moves by itself for a player who is not in hardcore mode, on easy, or on normal
    // outside the simulation steering scheme.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data, profile data or a valid player number there is no profile, and the
    // player then counts as not hardcore.
    const SProfile* pProfile = pGlobalData && pGlobalData->HasProfileData() && m_iPlayerNumber >= 0
                                   ? pGlobalData->GetProfileData()->GetProfile(m_iPlayerNumber)
                                   : nullptr;
    const bool bHardcore = pProfile && pProfile->m_bHardcoreMode != 0;
    const int32_t iDifficulty = CDifficultySource::GetDifficulty();
    const int32_t iScheme = m_pControllerManager ? m_pControllerManager->GetManualControllerMode()
                                                 : static_cast<int32_t>(CControllerManager::EMCM_NONE);
    const bool bAutomaticGear =
        !bHardcore && (iDifficulty == 0 || (iDifficulty == 1 && iScheme != CControllerManager::EMCM_SIMULATION));
    // With the gear the player's camera moves by itself too: the close view on the approach,
    // the player's own view once the approach is over.
    CPlaneVNCameraManager* pViews =
        m_pPlayer && m_pPlayer->GetCameraManager() ? m_pPlayer->GetCameraManager()->GetPlaneCameras() : nullptr;
    const OrvexString* pName = GetName();
    if (m_bApproaching)
    {
        if (bMatched)
        {
            if (bAutomaticGear)
            {
                // Lowering is requested only from a fully raised gear, so later checks on the same
                // approach leave a moving or lowered gear alone.
                if (m_fGearExtension < 0.01f)
                    RequestLandingGear(true);
                if (pViews)
                    pViews->OnViewInput(EPCV_STEERING_CLOSE, true);
            }
            // m_bTryingToLand still holds the result of the previous check, so the log gets one
            // line per change and not one per check.
            if (!m_bTryingToLand)
                OrvexRunLog("plane %s: landing approach", pName ? pName->AsChar() : "?");
            m_bTryingToLand = true;
        }
        else
        {
            if (m_bTryingToLand)
                OrvexRunLog("plane %s: landing approach lost", pName ? pName->AsChar() : "?");
            m_bApproaching = m_bTryingToLand = false;
        }
    }
    // The time since approach is zeroed at each match and counts once the approach is lost. The
    // first check after 3 seconds raises the gear and restores the far view; setting the time to
    // 10 then closes the window until another match.
    if (bAutomaticGear && !m_bApproaching && m_fTimeSinceApproach > 3.0f && m_fTimeSinceApproach < 10.0f)
    {
        if (m_fGearExtension > 0.01f)
            RequestLandingGear(false);
        if (pViews)
            pViews->OnViewInput(EPCV_STEERING_FAR, true);
        m_fTimeSinceApproach = 10.0f;
    }
}

void CBasePlane::UpdateRepair(float fDeltaTime)
{
    if (!m_bAutoRepair || IsDestroyed())
        return;
    bool bChanged = false;
    // The |= calls Regenerate on every part; a short-circuiting || would stop at the first one
    // that changed. Listeners get one event per frame, however many parts healed.
    for (CPhysicalPartInfo& part : m_PhysicalState)
        bChanged |= part.Regenerate(fDeltaTime);
    if (bChanged)
        GetPhysicalStateEvent().Fire(m_PhysicalState);
}

// Yields 0 well below the top of the mission area and rises to 1 at 200 above it. The value is
// cleared first, so any early exit leaves no influence.
void CBasePlane::UpdateAltitudeInfluence()
{
    m_fAltitudeInfluence = 0.0f;
    if (m_Desc.m_iPlayer == 0 || !m_pControllerManager || !m_pControllerManager->GetAIPilot())
        return;
    const CVNAABox* pArea = m_pControllerManager->GetAIPilot()->GetMissionArea();
    const CPhysicsData* pPhysics = PlanePhysicsData();
    if (!pArea || !pPhysics)
        return;
    const float d = pArea->GetMax().z - GetGlobalPosition().z + 200.0f;
    const float fMargin = const_cast<CPhysicsData*>(pPhysics)->GetAltitudeInfluence()->m_fMargin;
    // With a margin of 500 and the plane 100 below the top, d is 300 and the result 1 - 300 / 500
    // = 0.4. The division is reached only when d lies between zero and the margin, so the margin
    // is positive there.
    if (d < fMargin)
        m_fAltitudeInfluence = d <= 0.0f ? 1.0f : 1.0f - d / fMargin;
}

void CBasePlane::UpdateEngine(float fDeltaTime, bool bBoost)
{
    if (!m_pEngine)
        return;
    // Throttle and boost go in before the engine's update so that it works with this frame's
    // values.
    m_pEngine->SetThrottle(GetThrottle());
    m_pEngine->SetBoost(bBoost);
    m_pEngine->Update(fDeltaTime);
}

void CBasePlane::UpdateFiring()
{
    const bool bTrigger = GetButton(CB_PRIMARY_FIRE) && IsArmed();
    // The cast gives null for an empty slot or another kind of weapon, and then both firing and
    // its sound are skipped.
    if (auto* pGun = dynamic_cast<CMachinegunWeapon*>(m_apWeapons[EWT_MACHINEGUN]))
    {
        if (bTrigger)
            pGun->Fire();
        // Set every frame, also to false, so the sound stops on release. It stops on overheating
        // as well, even with the trigger held.
        if (CPlaneSoundModel* pSound = GetSoundModel())
            pSound->SetShooting(!pGun->IsOverheated() && bTrigger);
    }
    if (!GetButton(CB_SECONDARY_FIRE))
        return;
    // The press is consumed before the checks below. One press gives at most one shot, and a bomb
    // refused because the plane is inverted is not dropped later when it rolls upright.
    m_abButtons[CB_SECONDARY_FIRE] = false;
    IWeapon* pSecond = GetWeapon(m_iSecondWeapon);
    if (!pSecond)
        return;
    if (m_iSecondWeapon == EWT_BOMB || m_iSecondWeapon == EWT_TORPEDO)
    {
        // Bombs and torpedoes leave neither an inverted plane nor one on the ground.
        const bool bOnGround = m_State.m_iState == EPS_LANDED || m_State.m_iState == EPS_LANDING;
        if (GetGlobalUpDirection().z < 0.0f || bOnGround)
            return;
    }
    pSecond->Fire();
}

void CBasePlane::UpdateGearButton()
{
    if (!GetButton(CB_LANDING_GEAR) || m_State.m_iState == EPS_LANDED || m_State.m_iState == EPS_LANDING)
        return;
    // Anything but a raised gear is sent up: a press at an extension of 0.5 requests raising, even
    // if the gear was on its way down.
    if (m_bLandingGearPresent)
        RequestLandingGear(m_fGearExtension < 0.01f);
    // Puts off the next landing assist check by 5 seconds of flight, so the assist does not undo
    // the player's choice at once.
    m_fApproachCheckTimer = 5.0f;
}

// The previous weapon is selected at once, while the next one waits for the switch delay. With a
// delay of 0.5, a press 0.2 after the last such switch takes effect 0.3 later, and further presses
// in between merge into that one.
void CBasePlane::UpdateWeaponChoice(float fDeltaTime)
{
    if (GetButton(CB_PREVIOUS_WEAPON))
        CycleSecondWeapon(false);
    if (GetButton(CB_NEXT_WEAPON))
        m_bSecondSwitchPending = true;
    // The clamp stops the timer exactly at the delay, so after a longer pause a press is served in
    // the same frame.
    m_fSecondSwitchTimer = std::clamp(m_fSecondSwitchTimer + fDeltaTime, 0.0f, m_fSecondSwitchDelay);
    if (m_bSecondSwitchPending && m_fSecondSwitchTimer >= m_fSecondSwitchDelay)
    {
        m_fSecondSwitchTimer = 0.0f;
        CycleSecondWeapon(true);
        m_bSecondSwitchPending = false;
    }
}

void CBasePlane::FireCockpitState(bool bSecond)
{
    m_CockpitStateEvent.Fire(GetCockpitState());
    if (bSecond)
        m_SecondCockpitStateEvent.Fire(GetCockpitState());
}

// Compares each button with the stored state and fires only on a change. Switching a view on needs
// a flying plane; switching it off does not, so releasing the button works in any state.
void CBasePlane::UpdateCockpitState(float fDeltaTime)
{
    SCockpitState& cockpit = GetCockpitState();
    const bool bFlying = m_State.m_iState == EPS_FLYING;
    const bool bAce = GetButton(CB_ACE_MODE);
    if (!cockpit.m_bAceMode && bAce && bFlying)
    {
        cockpit.m_bAceMode = true;
        FireCockpitState(false);
    }
    else if (cockpit.m_bAceMode && !bAce)
    {
        cockpit.m_bAceMode = false;
        FireCockpitState(false);
    }

    const bool bTargetCamera = GetButton(CB_TARGET_CAMERA);
    if (!cockpit.m_bTargetCamera && bTargetCamera && bFlying)
    {
        cockpit.m_bTargetCamera = true;
        // Any change of the target camera drops the attacker view. As that view is handled further
        // down, a button still held in flight turns it on again in the same frame, with a new
        // target request.
        cockpit.m_bAttackerView = false;
        FireCockpitState(false);
    }
    else if (cockpit.m_bTargetCamera && !bTargetCamera)
    {
        cockpit.m_bTargetCamera = false;
        cockpit.m_bAttackerView = false;
        FireCockpitState(false);
    }

    const bool bAttacker = GetButton(CB_ATTACKER_TARGET);
    if (!cockpit.m_bAttackerView && bAttacker && bFlying)
    {
        cockpit.m_bAttackerView = true;
        m_AttackerTargetRequest.Fire(this);
        FireCockpitState(false);
    }
    else if (cockpit.m_bAttackerView && !bAttacker)
    {
        cockpit.m_bAttackerView = false;
        FireCockpitState(false);
    }

    if (GetOrderRequest() != ICockpit::ECO_NONE)
    {
        // The order is copied into the state before the events go out, and the request is cleared
        // last so that it is announced once.
        cockpit.m_iOrder = GetOrderRequest();
        FireCockpitState(true);
        ClearOrderRequest();
    }

    UpdateBombSight(fDeltaTime);

    if (GetButton(CB_NEXT_TARGET))
    {
        m_NextTargetRequest.Fire(this);
        FireCockpitState(false);
    }
}

// The sight comes on after the aim button has been held long enough and lingers after release. One
// timer serves both: it counts up while arming and down while lingering. The arming flag stays set
// while the sight is on, which is what allows the countdown.
void CBasePlane::UpdateBombSight(float fDeltaTime)
{
    SCockpitState& cockpit = GetCockpitState();
    const bool bDropWeapon = m_iSecondWeapon == EWT_BOMB || m_iSecondWeapon == EWT_TORPEDO;
    if (bDropWeapon && m_State.m_iState == EPS_FLYING &&
        std::fabs(GetGlobalDirection().z) <= BOMB_SIGHT_MAX_STEEPNESS)
    {
        m_bBombSightResetDone = false;
        if (GetButton(CB_SECONDARY_AIM))
        {
            if (cockpit.m_bSecondaryAim)
            {
                // Refilled on every held frame, so the linger always starts from a full second,
                // and pressing again during it keeps the sight on.
                m_fBombSightHoldTime = 1.0f;
                return;
            }
            if (!m_bBombSightArming)
            {
                m_fBombSightHoldTime = 0.0f;
                m_bBombSightArming = true;
            }
            m_fBombSightHoldTime += fDeltaTime;
            if (m_fBombSightHoldTime > BOMB_SIGHT_HOLD_TIME)
            {
                m_fBombSightHoldTime = 1.0f;
                cockpit.m_bSecondaryAim = true;
                FireCockpitState(false);
            }
            return;
        }
        if (!cockpit.m_bSecondaryAim)
        {
            // Released too early: the next press starts counting from zero.
            m_bBombSightArming = false;
            return;
        }
        if (m_bBombSightArming && m_fBombSightHoldTime > 0.0f)
        {
            // At a frame of 0.02 the sight stays up for about 50 more frames before it is switched
            // off.
            m_fBombSightHoldTime -= fDeltaTime;
            return;
        }
        m_bBombSightArming = false;
        cockpit.m_bSecondaryAim = false;
        FireCockpitState(false);
        return;
    }
    // Reached when the weapon, plane state or steepness rules the sight out. The reset and its
    // event happen once, and the flag is rearmed when the sight becomes usable again.
    if (m_bBombSightResetDone)
        return;
    m_fBombSightHoldTime = 0.0f;
    m_bBombSightArming = false;
    cockpit.m_bSecondaryAim = false;
    FireCockpitState(false);
    m_bBombSightResetDone = true;
}

void CBasePlane::UpdateSpeedEffects()
{
    const CPhysicsData* pPhysics = PlanePhysicsData();
    const float fMaxSpeed = GetMaxSpeed();
    // A maximum speed of zero must leave here, since it is the divisor below.
    if (!pPhysics || fMaxSpeed <= 0.0f || m_State.m_iState != EPS_FLYING || !m_bSpeedEffectsEnabled)
        return;
    const float r = GetSpeed() / fMaxSpeed;
    // With a start of 0.8 and a speed of 90 out of 100, e is 0.1, and the plane is shifted by a
    // tenth of the multiplier.
    const float e = r - pPhysics->GetSpeedShake().m_fStartRelativeSpeedPlane;
    if (e > 0.0f)
        IncPosition(PlaneRandomShakeDirection() * (e * pPhysics->GetSpeedShake().m_fPlaneMultiplier));
    const float s = r - pPhysics->GetSlowdownShake().m_fStartRelativeSpeedPlane;
    if (s < 0.0f)
    {
        const OrvexVector3f u = PlaneRandomShakeDirection();
        // The draws lie between 0 and 1; this maps them to -1 to 1 so that the axis can point to
        // either side. A draw of (1, 0, 0) becomes (1, -1, -1).
        const OrvexVector3f vAxis(2.0f * u.x - 1.0f, 2.0f * u.y - 1.0f, 2.0f * u.z - 1.0f);
        // Here s is negative and grows in size as the plane slows: a start of 0.4 at a ratio of
        // 0.3 gives -0.1. Only the model entity is turned.
        GetModelEntity()->Rotate(vAxis, pPhysics->GetSlowdownShake().m_fPlaneShakeMultiplier * s);
    }
}
