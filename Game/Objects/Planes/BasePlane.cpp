// The plane's construction, set-up, states, enabling and immortality (the per-frame steps are
// in BasePlaneUpdate.cpp, the weapons in BasePlaneWeapons.cpp).
#include "Game/Objects/Planes/BasePlane.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/AIPlaneTypes.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/PlaneEngines/PlayerPlaneEngine.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Indexed directly by EPlaneState, so the order here must follow the enum. EPS_COUNT has an entry
// of its own because it is a real value: a plane holds it until its first state is set, and the
// run log then prints "Count -> Flying".
const char* const PLANE_STATE_NAMES[EPS_COUNT + 1] = {"Landing", "Landed",  "Taking Off", "Flying",
                                                      "Falling", "Crashing", "Crashed",   "Count"};

// The plane record of the type; null without game data.
const SBasePlaneConfig* PlaneRecordOf(int32_t iPlaneType)
{
    // Each caller has to handle null, because a plane can be built and described while no game
    // data is loaded.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(iPlaneType) : nullptr;
}

// The steering scheme of the profile that flies a player's plane: player 0's, unless player 0
// exists and flies another plane, then player 1's. The default profile's while no profiles are
// loaded.
int32_t FlyingPlayerSteeringScheme(const CBasePlane* pPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || !pGlobalData->HasProfileData())
        return SProfile().GetPadSteeringScheme();
    int32_t iProfile = 0;
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    // Player 0 counts as flying another plane when its object is not this one. With no player 0,
    // or no object access, the index stays 0.
    if (pObjects && pObjects->GetPlayer(0) && pObjects->GetPlayerObject(0) != pPlane)
        iProfile = 1;
    const SProfile* pProfile = pGlobalData->GetProfileData()->GetProfile(iProfile);
    return pProfile ? pProfile->GetPadSteeringScheme() : SProfile().GetPadSteeringScheme();
}

// The gear's full stroke: the longest suspension-bone animation of the first present detailed
// level (very high, else high), when it is above 0.
float GearTravelTime(const SBasePlaneConfig& record)
{
    // This value stands when no level is present or when the chosen level has no animation longer
    // than 0.
    float fTravel = CBasePlane::DEFAULT_GEAR_TRAVEL_TIME;
    for (const SHighLODConfig& lod : record.m_VisualModel.m_aHighLODs)
    {
        if (!lod.m_bPresent)
            continue;
        float fLongest = 0.0f;
        // A bone is finished at its start time plus its duration, so the stroke lasts until the
        // latest finish. Bones of 0 + 1.5 s and 0.5 + 2 s give 2.5 s, not 2 s.
        for (const SSuspensionBonesAnim& bone : lod.m_SuspensionBonesAnim)
            fLongest = std::max(fLongest, bone.m_fStartAnimTime + bone.m_fAnimDuration);
        if (fLongest > 0.0f)
            fTravel = fLongest;
        // The search ends at the first present level even if that level gave no time. A lower
        // level is read only when the higher one is absent.
        break;
    }
    return fTravel;
}
} // namespace

// GetPlaneFamily returns the AI's model code unchanged, while the header declares its own constant
// for "no such plane". The build stops here if the two drift apart, since comparisons with
// UNKNOWN_PLANE_FAMILY would then quietly fail.
static_assert(CBasePlane::UNKNOWN_PLANE_FAMILY == AI_PLANE_MODEL_NONE, "one code for a value that names no plane");

// The airframe families are the models the AI sorts planes by.
int32_t CBasePlane::GetPlaneFamily(int32_t iPlaneType)
{
    return GetAIPlaneModel(iPlaneType);
}

const char* GetPlaneStateName(int32_t iState)
{
    // The upper bound is inclusive because the table has EPS_COUNT + 1 entries: 7 gives "Count",
    // while 8 and -1 give "?".
    return iState >= 0 && iState <= EPS_COUNT ? PLANE_STATE_NAMES[iState] : "?";
}

// The type given here holds only until SetDescription, which replaces it with the description's
// type index. Models, engine, body and controller manager stay null until then.
CBasePlane::CBasePlane(int32_t iPlaneType)
    : CObjectWithCockpit(this), CShapeExtension(this), CSoundExtension(this), CControlExtension(this),
      CTurretsExtension(this), m_iPlaneType(iPlaneType)
{
}

// The order matters: event links are cut while both ends are alive, and the collisional set is
// emptied before the body it points to is deleted. The engine goes before the sound model because
// its boost events are bound to that model.
CBasePlane::~CBasePlane()
{
    // Mirrors the last step of SetDescription, which adds the choke handler for a player's plane
    // only.
    if (m_Desc.m_iPlayer != 0)
    {
        if (auto* pEngine = dynamic_cast<CBasePlaneEngine*>(m_pEngine))
            if (CPlaneSoundModel* pSound = GetSoundModel())
                pEngine->GetChokeEvent().Remove(pSound, &CPlaneSoundModel::OnEngineBreakdown);
    }
    delete m_pVirtualPlane;
    m_pVirtualPlane = nullptr;
    Detach();
    if (m_bSubscribed)
    {
        GetDestroyedEvent().Remove(this, &CBasePlane::OnDestroyed);
        m_StateEvent.Remove(this, &CBasePlane::OnPlaneStateChanged);
    }
    if (m_pBody)
        m_pBody->GetCollisionEvent().Remove(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    // The manager is asked for again rather than remembered, since it may already be gone when the
    // plane is destroyed.
    if (m_bStepSubscribed)
        if (CVNPhysXManager* pPhysics = CVNPhysXManager::GetInstance())
            pPhysics->GetPostStepEvent().Remove(this, &CBasePlane::OnPhysicsStep);
    GetCollisional()->RemoveAllObjects();
    delete m_pBody;
    m_pBody = nullptr;
    delete CControlExtension::GetModel();
    CControlExtension::SetModel(nullptr);
    delete CShapeExtension::GetModel();
    CShapeExtension::SetModel(nullptr);
    delete m_pEngine;
    m_pEngine = nullptr;
    delete m_pControllerManager;
    m_pControllerManager = nullptr;
    // The model leaves the plane's events while they still exist.
    delete CSoundExtension::GetModel();
    CSoundExtension::SetModel(nullptr);
    delete CTurretsExtension::GetModel();
    CTurretsExtension::SetModel(nullptr);
    DeleteWeapons();
}

// May run again on the same plane: weapons and engine are rebuilt, while the models, controller
// manager, body and subscriptions are made once and kept. The order of the steps is a dependency
// chain, so a step should not be moved without checking what it reads.
void CBasePlane::SetDescription(const SInteractiveObjectDesc& desc)
{
    CInteractiveObject::SetDescription(desc);
    // Runs before m_iPlaneType is updated, which is why SetupControlLimits reads the type from the
    // description instead.
    SetupControlLimits();
    m_iPlaneType = m_Desc.m_iTypeIndex;
    const SBasePlaneConfig* pRecord = PlaneRecordOf(m_iPlaneType);
    if (pRecord)
    {
        m_bLandingGearPresent = pRecord->m_bLandingGearEnabled;
        m_fGearExtension = pRecord->m_fLandingGearOpenProgress;
        m_fGearTravelTime = GearTravelTime(*pRecord);
    }
    m_bGearLowering = m_bGearRaising = false;
    // Written directly rather than through SetPlaneState, so no event fires. OnEnable takes
    // EPS_COUNT as the sign of a first enabling, and OnPlaneStateChanged takes it as the sign of a
    // first state.
    m_State.m_iState = m_State.m_iPreviousState = EPS_COUNT;
    DeleteWeapons();
    // One cleared flag per record mount. It has to be sized before CreateWeapons, which marks the
    // mounts it fills.
    m_vMountUsed.assign(pRecord ? static_cast<size_t>(pRecord->m_Weapons.m_Slots.GetCount()) : 0u, 0);
    CreateWeapons();
    // The sound model must exist before CreateEngine, which binds a player's boost events to it.
    if (!GetSoundModel())
        CSoundExtension::SetModel(new CPlaneSoundModel(this));
    CreateEngine();
    if (!GetControlManager())
        CControlExtension::SetModel(new CPlaneControlManager(this));
    if (!m_pControllerManager)
        m_pControllerManager = new CPlaneControllerManager(this);
    // The scene's skill value shifts the pilot's level; its group sets the level (with the difficulty).
    if (CAIPlaneController* pPilot = m_pControllerManager->GetAIPilot())
        pPilot->SetSkillOffset(m_iPilotSkill);
    if (!GetShapeModel())
        CShapeExtension::SetModel(new CPlaneShapeModel(this));
    // Needs the visual model, whose box can become the single part, and must come before
    // CreatePhysicsBody, which may use the box of part 0.
    BuildParts();
    if (m_Desc.m_iSceneValue == QUIET_SOUND_SCENE_VALUE)
    {
        m_fVolume = QUIET_SOUND_VOLUME;
        GetSoundModel()->SetVolume(QUIET_SOUND_VOLUME);
    }
    CreatePhysicsBody();
    // Guards against a second subscription when the description is set again; otherwise each state
    // change would run the plane's handler twice. The destructor tests the same flag.
    if (!m_bSubscribed)
    {
        m_StateEvent.Add(this, &CBasePlane::OnPlaneStateChanged);
        GetDestroyedEvent().Add(this, &CBasePlane::OnDestroyed);
        m_bSubscribed = true;
    }
    if (!GetTurrets())
    {
        CTurretsExtension::SetModel(new CPlaneTurretsSetup(this));
        // The state is EPS_COUNT at this point, so the turrets start with shooting off.
        // OnPlaneStateChanged switches it on when the plane enters EPS_FLYING.
        GetTurrets()->SetTurretsShootingEnabled(m_State.m_iState == EPS_FLYING);
        GetTurrets()->SetTurretsArmed(IsArmed());
    }
    SetLandingGearBlocked(!m_bLandingGearPresent);
    // CreateEngine has just made a new engine with an empty choke event, so the handler is added
    // once per engine even if the description is set repeatedly.
    if (m_Desc.m_iPlayer != 0)
        if (auto* pEngine = dynamic_cast<CBasePlaneEngine*>(m_pEngine))
            pEngine->GetChokeEvent().Add(GetSoundModel(), &CPlaneSoundModel::OnEngineBreakdown);
}

void CBasePlane::SetupControlLimits()
{
    Detach();
    if (const SBasePlaneConfig* pRecord = PlaneRecordOf(m_Desc.m_iTypeIndex))
    {
        const bool bPlayer = m_Desc.m_iPlayer != 0;
        const SPlaneMotionConfig& motion = bPlayer ? pRecord->m_PlayerMotion : pRecord->m_AIMotion;
        SetMaxSpeed(motion.m_fEngineMaxSpeed);
        // A player's turn rates depend on the steering scheme of the profile, so the same aircraft
        // can turn at different rates for two players. An AI plane takes the record's common
        // rates.
        const SAngularVelocityConfig& rates =
            bPlayer ? CBasePlaneControl::GetSchemeAngularVelocity(*pRecord, FlyingPlayerSteeringScheme(this))
                    : pRecord->m_AngularVelocity;
        SetMaxAngularVelocity(rates.m_vRates);
    }
    Attach();
    // Made once and kept, so a second call for the same player's plane leaves the existing target
    // in place.
    if (m_Desc.m_iPlayer != 0 && !m_pVirtualPlane)
        m_pVirtualPlane = new CVirtualPlane(this);
}

void CBasePlane::CreateEngine()
{
    // The old engine's events (the sound's choke handler among them) go with it.
    delete m_pEngine;
    m_pEngine = nullptr;
    const SBasePlaneConfig* pRecord = PlaneRecordOf(m_iPlaneType);
    // Stands in for the motion block when the type has no record, so an engine is made in either
    // case.
    const SPlaneMotionConfig defaults;
    if (m_Desc.m_iPlayer != 0)
    {
        const SPlaneMotionConfig& motion = pRecord ? pRecord->m_PlayerMotion : defaults;
        SPlaneBoostValues boost;
        boost.m_fCooldown = motion.m_fBoostCooldown;
        boost.m_fDuration = motion.m_fBoostDuration;
        boost.m_fSpeed = motion.m_fBoostMaxSpeed;
        boost.m_fThrottle = motion.m_fBoostThrottle;
        boost.m_fAfterBoostSpeed = motion.m_fAfterBoostSpeed;
        boost.m_fSlowDownSpeed = motion.m_fBoostSlowDownParam;
        SPlaneEngineTuning tuning;
        tuning.m_fBreakdownTime = motion.m_fEngineBreakdownTime;
        tuning.m_fMinDamageToStart = motion.m_fMinDamageToStartBreakdown;
        tuning.m_fMinTimeToBreakdown = motion.m_fMinTimeToBreakdown;
        tuning.m_fMaxTimeToBreakdown = motion.m_fMaxTimeToBreakdown;
        // Altitude and choke values are shared by all aircraft and come from the physics data, not
        // from the plane's record. Without global data the defaults of SPlaneEngineTuning remain.
        if (const CGlobalData* pGlobalData = CGlobalData::GetInstance())
        {
            const CPhysicsData::SAltitudeInfluence& altitude = pGlobalData->m_physicsData.m_AltitudeInfluence;
            tuning.m_fMinRPMsModifier = altitude.m_fMinRPMsModifier;
            tuning.m_fChokeLength = altitude.m_fChokeLength;
            tuning.m_fChokeMinDelay = altitude.m_fChokeMinDelay;
            tuning.m_fChokeMaxDelay = altitude.m_fChokeMaxDelay;
        }
        auto* pEngine = new CPlayerPlaneEngine(motion.m_fEngineMinSpeed, motion.m_fEngineAvgSpeed,
                                               motion.m_fEngineMaxSpeed, boost, tuning, this);
        // The events belong to the new engine, so these bindings must be made again each time the
        // engine is replaced.
        if (CPlaneSoundModel* pSound = GetSoundModel())
        {
            pEngine->GetBoostStartedEvent().Bind(pSound, &CPlaneSoundModel::OnBoostStarted);
            pEngine->GetBoostEndedEvent().Bind(pSound, &CPlaneSoundModel::OnBoostEnded);
        }
        m_pEngine = pEngine;
        return;
    }
    const SPlaneMotionConfig& motion = pRecord ? pRecord->m_AIMotion : defaults;
    m_pEngine = new CBasePlaneEngine(motion.m_fEngineMinSpeed, motion.m_fEngineAvgSpeed, motion.m_fEngineMaxSpeed);
}

IPlaneEngine* CBasePlane::GetPlayerEngine() const
{
    // The cast doubles as the test for a player's engine: an AI plane holds a plain
    // CBasePlaneEngine and gets null.
    return dynamic_cast<CPlayerPlaneEngine*>(m_pEngine);
}

CPlaneShapeModel_XPW* CBasePlane::GetShapeModelImpl() const
{
    // The extension's GetModel is reached through a non-const plane, hence the cast; the plane
    // itself is not changed. The result is null until SetDescription has made the visual model.
    const CPlaneShapeModel* pModel = const_cast<CBasePlane*>(this)->CShapeExtension::GetModel();
    return pModel ? pModel->GetImplementation() : nullptr;
}

void CBasePlane::DebugDraw()
{
    DebugDrawPhysicalParts();
    COrvexEngine* pEngine = GetOrvexEngine();
    CDebugDrawManager* pDebugDraw = pEngine ? pEngine->GetDebugDrawManager() : nullptr;
    if (!pDebugDraw)
        return;
    const OrvexVector3f vPosition = GetGlobalPosition();
    OrvexVector3f vMin;
    OrvexVector3f vMax;
    // The radius is half the larger of the x and y extents: a box 12 long and 16 wide gives 8. The
    // height is ignored, and without a visual model no sphere is drawn.
    if (GetShapeBounds(vMin, vMax))
        pDebugDraw->DrawSphere3D(&vPosition, 0.5f * std::max(vMax.x - vMin.x, vMax.y - vMin.y), DEBUG_SPHERE_COLOUR, 0.0f,
                                 1);
    // Direction times speed is the distance covered in one second, so the line grows with the
    // speed.
    const OrvexVector3f vAhead = vPosition + GetGlobalDirection() * GetPlaneSpeed();
    pDebugDraw->DrawLine3D(&vPosition, &vAhead, DEBUG_FLIGHT_COLOUR, 1.0f, 0.0f);
}

bool CBasePlane::GetShapeBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const
{
    const CPlaneShapeModel_XPW* pModel = GetShapeModelImpl();
    if (!pModel)
        return false;
    pModel->GetBoundingBox(vMin, vMax);
    return true;
}

bool CBasePlane::IsShapeActive() const
{
    const CPlaneShapeModel_XPW* pModel = GetShapeModelImpl();
    return pModel && pModel->IsVisible();
}

CEntity3D* CBasePlane::GetModelEntity()
{
    CPlaneShapeModel_XPW* pModel = GetShapeModelImpl();
    // Callers get an entity to attach to in either case: the plane itself stands in until the
    // visual model exists.
    return pModel ? pModel->GetModelEntity() : this;
}

void CBasePlane::UpdateModelForView(CCamera* pCamera)
{
    if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
        pModel->UpdateForView(pCamera);
}

void CBasePlane::CreatePhysicsBody()
{
    // An existing body is kept, so its contact handler is not added twice. The group and mask
    // below are set again on each call, which returns the body to its full contact mask.
    if (!m_pBody)
    {
        const SBasePlaneConfig* pRecord = PlaneRecordOf(m_iPlaneType);
        const char* szModel = pRecord ? pRecord->m_VisualModel.m_LowLOD.m_sModelFileName.AsChar() : "";
        if (szModel && szModel[0])
            m_pBody = new CPhysXInteractiveCollisionalObject(szModel, OrvexVector3f(1.0f, 1.0f, 1.0f), OrvexVector3f(),
                                                             false, false);
        else
        {
            // A record without a model file: the box of the part (BuildParts made it) stands for
            // the airframe.
            m_pBody = new CPhysXInteractiveCollisionalObject(m_PhysicalState[0].m_vBoxMin, m_PhysicalState[0].m_vBoxMax,
                                                             OrvexVector3f(), false);
        }
        // The plane has several base classes, whose addresses can differ, so the cast fixes which
        // one is stored. Code that reads the user data back must treat it as a CEntity3D.
        m_pBody->SetUserData(static_cast<CEntity3D*>(this));
        m_pBody->GetCollisionEvent().Add(static_cast<CInteractiveObject*>(this), &CInteractiveObject::OnObjectCollision);
    }
    m_uCollisionMask = COLLISION_MASK;
    m_pBody->SetGroup(BODY_CATEGORY);
    m_pBody->SetMask(static_cast<int>(m_uCollisionMask));
}

CCollisionalObject3d* CBasePlane::GetFirstCollisionalObject()
{
    CCollisional* pSet = GetCollisional();
    // Null while the set is empty, as after OnEnabledChanged(false), even though m_pBody still
    // exists.
    return pSet && pSet->GetObjectsCount() > 0 ? pSet->GetObject(0) : nullptr;
}

void CBasePlane::SetMask(uint32_t uMask)
{
    // Works through the collisional set rather than m_pBody, so the change is dropped while the
    // body is out of the set. SetImmortal writes to m_pBody itself and reaches it in both cases.
    if (CCollisionalObject3d* pObject = GetFirstCollisionalObject())
        pObject->SetMask(static_cast<int>(uMask));
}

void CBasePlane::SetPlaneState(int32_t iState)
{
    // Setting the current state again must do nothing: it would overwrite the previous state,
    // count a fall or crash twice and repeat the crash steps.
    if (iState == m_State.m_iState)
        return;
    m_State.m_iPreviousState = m_State.m_iState;
    m_State.m_iState = iState;
    m_State.m_pPlane = this;
    const OrvexString* pName = GetName();
    OrvexRunLog("plane %s: %s -> %s", pName ? pName->AsChar() : "?", GetPlaneStateName(m_State.m_iPreviousState),
                GetPlaneStateName(iState));
    if (iState == EPS_FALLING)
        ++m_Tally.m_iFell;
    else if (iState == EPS_CRASHED)
        ++m_Tally.m_iCrashed;
    // Fires last, when the new state is already stored. Handlers that ask the plane, such as
    // OnEnabledChanged with its check for a crashed plane, therefore see the new state.
    m_StateEvent.Fire(m_State);
}

void CBasePlane::OnPlaneStateChanged(const SPlaneState& state)
{
    // Only the first state after set-up snaps the gear: fully down for a plane that starts landed,
    // fully up for any other start. Later changes leave the gear where it is.
    if (state.m_iPreviousState == EPS_COUNT && m_bLandingGearPresent)
    {
        m_bGearLowering = m_bGearRaising = false;
        m_fGearExtension = state.m_iState == EPS_LANDED ? 1.0f : 0.0f;
    }
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetTurretsShootingEnabled(state.m_iState == EPS_FLYING);
    CCollisionalObject3d* pBody = GetFirstCollisionalObject();
    // Each case below changes bits of the body's current mask instead of writing a fixed one. With
    // no body in the set the value is 0, and SetMask then has nothing to change.
    const uint32_t uMask = pBody ? static_cast<uint32_t>(pBody->GetMask()) : 0u;
    const bool bEnabled = IsEnabled();
    switch (state.m_iState)
    {
    case EPS_LANDING:
    case EPS_LANDED:
        // Turns off water and one obstacle kind: 0x4401DE becomes 0x4401CC. Flying boats are left
        // out because they touch down on water and need that contact.
        if (bEnabled && GetPlaneFamily(m_iPlaneType) != FLYING_BOAT_FAMILY)
            SetMask(uMask & ~GROUND_OFF_MASK);
        break;
    case EPS_TAKINGOFF:
        // Undoes the ground mask: 0x4401CC | 0x1E gives 0x4401DE again. An immortal plane is
        // skipped, since the extra bits would make it hear more than landing places.
        if (bEnabled && !IsImmortal())
            SetMask(uMask | AIRBORNE_ON_MASK);
        break;
    case EPS_FLYING:
        // Leaving a crash for flight, as a respawned plane does, needs the body back in the
        // collisional set, because the crash states emptied it.
        if (state.m_iPreviousState == EPS_CRASHING || state.m_iPreviousState == EPS_CRASHED)
            OnEnabledChanged(true);
        else if ((state.m_iPreviousState == EPS_LANDED || state.m_iPreviousState == EPS_LANDING) && bEnabled &&
                 !IsImmortal())
            SetMask(uMask | AIRBORNE_ON_MASK);
        break;
    case EPS_FALLING:
        if (bEnabled)
            SetMask(uMask | AIRBORNE_ON_MASK);
        break;
    case EPS_CRASHING:
        if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
            pModel->SetEffectsEnabled(false);
        // Part 0 loses its full health here unless the plane has broken up; a broken-up plane
        // takes the same damage later, on EPS_CRASHED. The event fires only when DamagePart
        // accepted the hit.
        if (!m_bBrokenUp && DamagePart(0, 1.0f))
            GetPhysicalStateEvent().Fire(m_PhysicalState);
        // Skipped for a crash through CrashOnGround, which sets its flag before changing the
        // state, and for a plane that broke up.
        if (!m_bGroundCrashed && !m_bBrokenUp)
            CreateExplosion();
        // Takes the body out of the collisional set, so the wreck reports no more contacts. It is
        // last because the steps above may still rely on the body being there.
        OnEnabledChanged(false);
        break;
    case EPS_CRASHED:
        if (m_bBrokenUp && DamagePart(0, 1.0f))
            GetPhysicalStateEvent().Fire(m_PhysicalState);
        OnEnabledChanged(false);
        break;
    default:
        break;
    }
}

void CBasePlane::OnDestroyed(CInteractiveObject* /*pObject*/)
{
    // Done before any state change, while the plane is still where it was destroyed.
    if (m_Desc.m_iPlayer != 0)
        ComputeRespawnPoint();
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
    {
        pTurrets->SetTurretsImmortal(true);
        pTurrets->SetTurretsDestroyed(true);
    }
    // A plane that is already falling, crashing or crashed keeps its state, so being destroyed
    // during the crash does not restart the sequence.
    switch (m_State.m_iState)
    {
    case EPS_LANDING:
    case EPS_LANDED:
        SetPlaneState(EPS_CRASHING);
        break;
    case EPS_TAKINGOFF:
    case EPS_FLYING:
        SetPlaneState(EPS_FALLING);
        break;
    default:
        break;
    }
}

void CBasePlane::CrashOnGround()
{
    if (IsImmortal() || m_bGroundCrashed)
        return;
    // Set before SetPlaneState because the state event runs its handlers at once, and
    // OnPlaneStateChanged reads the flag to leave out the explosion. It also turns away repeated
    // contacts with the ground.
    m_bGroundCrashed = true;
    if (m_bLandingGearPresent)
    {
        m_fGearExtension = 0.0f;
        m_bGearLowering = m_bGearRaising = false;
    }
    SetPlaneState(EPS_CRASHING);
    SPlaneEventInfo info;
    info.m_iKind = SPlaneEventInfo::KIND_GROUND_CRASH;
    m_PlaneEvent.Fire(info);
    m_bCrashEventSent = true;
}

void CBasePlane::OnEnable()
{
    CInteractiveObject::OnEnable();
    if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
        pModel->SetVisible(true);
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetEnabled(true);
    if (CPlaneSoundModel* pSound = GetSoundModel())
        pSound->SetMuted(false);
    for (IWeapon* pWeapon : m_apWeapons)
        if (pWeapon)
            pWeapon->OnOwnerEnabled(true);
    // First enabling only. DetectLandingPlace settles whether the plane is landed or flying, and
    // SetImmortal must follow it because the mortal mask depends on that state.
    if (m_State.m_iState == EPS_COUNT)
    {
        DetectLandingPlace();
        SetImmortal(m_Desc.m_bImmortal);
    }
    // Brings the steering target back to the plane, which may have been moved while it was
    // disabled.
    if (m_pVirtualPlane)
        m_pVirtualPlane->ResetToPlane();
    // The flag keeps a repeated OnEnable, for example through ReapplyEnabled, from subscribing
    // twice. If there is no physics manager yet it stays false, and the next enabling tries again.
    if (!m_bStepSubscribed)
        if (CVNPhysXManager* pPhysics = CVNPhysXManager::GetInstance())
        {
            pPhysics->GetPostStepEvent().Add(this, &CBasePlane::OnPhysicsStep);
            m_bStepSubscribed = true;
        }
}

void CBasePlane::OnDisable()
{
    if (m_bStepSubscribed)
    {
        if (CVNPhysXManager* pPhysics = CVNPhysXManager::GetInstance())
            pPhysics->GetPostStepEvent().Remove(this, &CBasePlane::OnPhysicsStep);
        // Cleared even when the manager is gone, so a later OnEnable subscribes afresh.
        m_bStepSubscribed = false;
    }
    CInteractiveObject::OnDisable();
    if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
        pModel->SetVisible(false);
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetEnabled(false);
    if (CPlaneSoundModel* pSound = GetSoundModel())
        pSound->SetMuted(true);
    for (IWeapon* pWeapon : m_apWeapons)
        if (pWeapon)
            pWeapon->OnOwnerEnabled(false);
    // The landing place lets go of the plane where it stands; the plane still names it.
    if (m_pLandingPlace && GetParent() == m_pLandingPlace)
        m_pLandingPlace->DetachChildKeepTransform(this);
}

void CBasePlane::ReapplyEnabled()
{
    // Runs the full hook for the stored flag even if the flag has not changed, so both hooks have
    // to tolerate being repeated.
    if (m_Desc.m_bEnabled)
        OnEnable();
    else
        OnDisable();
}

void CBasePlane::SetEnabled(bool bEnabled)
{
    CInteractiveObject::SetEnabled(bEnabled);
    if (CPlaneSoundModel* pSound = GetSoundModel())
        pSound->SetEnabled(bEnabled);
    // A boost must not stay on through a disabled spell. The engine is tested because it is null
    // until the description is set.
    if (!bEnabled && m_pEngine)
        m_pEngine->SetBoost(false);
}

void CBasePlane::OnEnabledChanged(bool bEnabled)
{
    CCollisional* pSet = GetCollisional();
    if (!bEnabled)
    {
        pSet->RemoveAllObjects();
        return;
    }
    // A crashing or crashed plane stays out of the set even when enabled. The last test keeps a
    // body that is already first in the set from being added again.
    if (m_pBody && m_State.m_iState != EPS_CRASHING && m_State.m_iState != EPS_CRASHED &&
        GetFirstCollisionalObject() != m_pBody)
        pSet->AddObject(m_pBody);
}

void CBasePlane::SetImmortal(bool bImmortal)
{
    // A destroyed plane keeps the immortality and mask it died with; a request at that point is
    // ignored entirely.
    if (IsDestroyed())
        return;
    CInteractiveObject::SetImmortal(bImmortal);
    if (!m_pBody)
        return;
    if (bImmortal)
    {
        m_pBody->SetMask(static_cast<int>(IMMORTAL_MASK));
        return;
    }
    // Starts from the stored full mask, not the body's current one, which may be the immortal
    // mask. In the air this gives 0x4401DE, on the ground 0x4401C8.
    uint32_t uMask = m_uCollisionMask;
    if (m_State.m_iState == EPS_LANDING || m_State.m_iState == EPS_LANDED)
        uMask &= ~MORTAL_GROUND_OFF_MASK;
    m_pBody->SetMask(static_cast<int>(uMask));
}

void CBasePlane::SetArmed(bool bArmed)
{
    CInteractiveObject::SetArmed(bArmed);
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetTurretsArmed(bArmed);
}

std::string CBasePlane::DescribeFlight() const
{
    const OrvexString* pName = GetName();
    const char* szType = GetPlaneName(m_iPlaneType);
    // snprintf cuts the text at 255 characters, so a very long plane name shortens the line
    // instead of overrunning the buffer.
    char szText[256];
    std::snprintf(szText, sizeof(szText), "plane %s (%s): %s, flew %.0f m, speed %.0f, height %.0f",
                  pName ? pName->AsChar() : "?", szType ? szType : "?", GetPlaneStateName(m_State.m_iState),
                  static_cast<double>(m_fTravel), static_cast<double>(GetSpeed()),
                  static_cast<double>(GetGlobalPosition().z));
    return szText;
}

void CBasePlane::SetLandingPlace(CAirport* pLandingPlace)
{
    // The old place is left before the new one is taken, so the plane is a child of one place at
    // most. Passing null just releases it, and its position in the world is kept both times.
    if (m_pLandingPlace)
        m_pLandingPlace->DetachChildKeepTransform(this);
    m_pLandingPlace = pLandingPlace;
    if (m_pLandingPlace)
        m_pLandingPlace->AttachChildKeepTransform(this);
}

float CBasePlane::TiltOnSuspension(float fAngle)
{
    const SBasePlaneConfig* pRecord = PlaneRecordOf(m_iPlaneType);
    OrvexVector3f vPoint = pRecord ? pRecord->m_vSuspensionOffset : OrvexVector3f(0.0f, 0.0f, 0.0f);
    vPoint.w = 0.0f;
    const OrvexVector3f vLeft = GetSideDirection(); // before levelling
    // Moves the origin onto the suspension point, so that the levelling and turning below pivot
    // there. The last step moves it back by the same offset in the new attitude, which leaves the
    // point where it was.
    IncPosition(GetOrientationMatrix() * vPoint);
    OrvexVector3f vForward = GetDirection();
    vForward.z = 0.0f;
    // Scales the flattened nose direction back to length 1: (0.6, 0, 0.8) flattens to (0.6, 0, 0)
    // and becomes (1, 0, 0).
    const float fHorizontal = std::sqrt(vForward.x * vForward.x + vForward.y * vForward.y);
    if (fHorizontal != 0.0f)
    {
        vForward.x /= fHorizontal;
        vForward.y /= fHorizontal;
    }
    SetOrientation(vForward, OrvexVector3f(0.0f, 0.0f, 1.0f));
    // About the left axis the plane had.
    Rotate(vLeft, -fAngle * 2.0f * 3.14159265f / 360.0f);
    const OrvexVector3f vBack = GetOrientationMatrix() * vPoint;
    IncPosition(OrvexVector3f(-vBack.x, -vBack.y, -vBack.z));
    // The turned offset leads from the origin down to the point, so its negated z is the origin's
    // height above it. An offset of (0, 0, -2) on a level plane returns 2.
    return -vBack.z;
}

std::string CBasePlane::DescribeEngine() const
{
    const auto* pEngine = dynamic_cast<const CPlayerPlaneEngine*>(m_pEngine);
    if (!pEngine)
        return std::string();
    const OrvexString* pName = GetName();
    return std::string("plane ") + (pName ? pName->AsChar() : "?") + " engine: " + pEngine->Describe();
}

bool CBasePlane::IsTryingToLand() const
{
    if (m_bTryingToLand || m_State.m_iState == EPS_LANDED)
        return true;
    // For a unit direction, z 0.5 is a climb of 30 degrees. A plane in the landing state with its
    // nose higher than that does not count as trying to land.
    if (m_State.m_iState == EPS_LANDING)
        return GetGlobalDirection().z < 0.5f;
    return false;
}

void CBasePlane::ReleaseAction6()
{
    SetButton(CB_ACE_MODE, false);
    SCockpitState& cockpit = GetCockpitState();
    // The button is released in any case, but listeners are told only when the flag really
    // changes.
    if (!cockpit.m_bAceMode)
        return;
    cockpit.m_bAceMode = false;
    m_CockpitStateEvent.Fire(cockpit);
}

void CBasePlane::ClearViewRequests()
{
    SCockpitState& cockpit = GetCockpitState();
    // Read before the flags are cleared, so that one event covers both and a call with nothing set
    // stays silent.
    const bool bWasSet = cockpit.m_bAceMode || cockpit.m_bTargetCamera;
    cockpit.m_bAceMode = false;
    cockpit.m_bTargetCamera = false;
    if (bWasSet)
        m_CockpitStateEvent.Fire(cockpit);
}

void CBasePlane::ApplyProfileCamouflage(int32_t iFirst, int32_t iSecond, int32_t iThird)
{
    // The Ace camouflage carries no player art.
    if (HasAceCamouflage())
        iFirst = iSecond = iThird = 0;
    // Stored whether or not the visual model exists, so GetCamouflage also answers before the
    // model is made.
    m_aiCamouflage[0] = iFirst;
    m_aiCamouflage[1] = iSecond;
    m_aiCamouflage[2] = iThird;
    m_bHasCamouflage = true;
    if (CPlaneShapeModel* pModel = GetShapeModel())
        pModel->SetDecals(iFirst, iSecond, iThird);
}

bool CBasePlane::HasAceCamouflage() const
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(m_iPlaneType) : nullptr;
    // Without game data or a record the answer is false, so ApplyProfileCamouflage then keeps the
    // profile's values.
    return pRecord && std::strcmp(pRecord->m_sListName.AsChar(), ACE_CAMOUFLAGE_KEY) == 0;
}

void CBasePlane::StartFloatingEffect()
{
    m_bFloating = true;
    if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
        pModel->EnableFloatingEffect();
}

void CBasePlane::ShowSecondaryWeapon(int32_t iKind)
{
    // Appended on each call, so a kind shown twice is listed twice. The list is kept even when
    // there is no visual model to show it.
    m_vShownWeapons.push_back(iKind);
    if (CPlaneShapeModel_XPW* pModel = GetShapeModelImpl())
        pModel->ShowSecondaryWeapon(iKind);
}

void CBasePlane::SetControllerSettings(int32_t iControllerType, int32_t iSteeringMode)
{
    if (m_pControllerManager)
    {
        m_pControllerManager->SetManualControllerType(iControllerType);
        m_pControllerManager->SetManualControllerMode(iSteeringMode);
    }
    // Must follow the manager's update above, because the choice of flight model depends on the
    // steering mode just stored there.
    if (CPlaneControlManager* pControls = GetControlManager())
        pControls->SelectControlByMode();
    for (IWeapon* pWeapon : m_apWeapons)
        if (pWeapon)
            pWeapon->SetControllerSetup(iControllerType, iSteeringMode);
}
