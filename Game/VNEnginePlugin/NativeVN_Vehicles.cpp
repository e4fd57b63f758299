/*
 * Loads and saves the scene objects of vehicles, ships, buildings and planes, and makes the game
 * object each stands for from its type's record in the game data. The loaders share one path: read
 * the type, make the object and prepare its description, read the interactive and entity fields,
 * then place and name the object. A type that cannot be made is not a fault of the archive: its
 * fields are still read, so that what follows stays in step, and a bad-input line gives the
 * reason. For planes, the session's player choices can replace the stored type and weapons.
 */
#include "Game/VNEnginePlugin/NativeVN_Vehicles.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/VNEnginePlugin/NativeVN_Support.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VArchive.h"

#include <string>

namespace
{
VTypedObject* CreateAirVehicleNative() { return new CNativeVN_BaseAirVehicle; }
VTypedObject* CreateShipNative() { return new CNativeVN_BaseShip; }
VTypedObject* CreateGroundVehicleNative() { return new CNativeVN_BaseVehicle; }
VTypedObject* CreateBuildingNative() { return new CNativeVN_BaseBuilding; }
VTypedObject* CreatePlaneNative() { return new CNativeVN_BasePlane; }

// Why a scene object is refused when there is no game data to make its object from (a tool or
// a test that loads a scene without it, or a scene loaded after the program's end).
const char* const NO_GAME_DATA = "there is no game data to make its object from";

// The record of the type when there is game data, the type is in the table and its record was
// loaded.
template <class TRecord>
const TRecord* TypedVehicleRecord(int32_t iType, int32_t iCapacity, TRecord* (CGameData::*pfnGet)(int32_t))
{
    // The type is checked against the table's capacity before the getter is called, so the getter
    // sees only indices from 0 to iCapacity - 1. A record that was not loaded counts as missing.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || iType < 0 || iType >= iCapacity)
        return nullptr;
    const TRecord* pRecord = (pGlobalData->m_gameData.*pfnGet)(iType);
    return pRecord && pRecord->m_bLoaded ? pRecord : nullptr;
}

// Why a typed object of the type is refused: no game data, else no record of the type.
std::string TypedVehicleRefusal(int32_t iType)
{
    // Meant to be asked after the record lookup has failed: it tells the two causes apart only by
    // whether the game data exists, and does not look the type up again.
    return CGlobalData::GetInstance() ? "type " + std::to_string(iType) + " has no record" : NO_GAME_DATA;
}

// The stored scale, or the record's when all three are exactly 0.
OrvexVector3f TypedVehicleScale(const float (&afScale)[3], const OrvexVector3f& vDefault)
{
    // Only three zeros mean "use the record's scale": 0, 0, 0 gives the default, while 0, 1, 1 is
    // taken as it stands, zero included.
    if (afScale[0] == 0.0f && afScale[1] == 0.0f && afScale[2] == 0.0f)
        return vDefault;
    return OrvexVector3f(afScale[0], afScale[1], afScale[2]);
}

// The container is given the scene object, not the game object, so one that made nothing can join
// as well.
template <class T>
void JoinTypedContainer(TEditorObjectsContainer<T>* (VNEnginePlugin_cl::*pfnGet)() const, CNativeOrvex_EditorObject* pNative)
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    if (TEditorObjectsContainer<T>* pContainer = pPlugin ? (pPlugin->*pfnGet)() : nullptr)
        pContainer->Add(pNative);
}

// The stored placement given to the object, which takes the scene object's name.
void PlaceTypedObject(CInteractiveObject* pObject, const CEntity3D* pEntity)
{
    // The object is null when its type was refused; there is then nothing to place.
    if (!pObject || !pEntity)
        return;
    pObject->SetOrientation(pEntity->GetOrientation());
    pObject->SetPosition(pEntity->GetPosition());
}
} // namespace

// Air vehicles, ships and ground vehicles.

CNativeVN_TypedVehicle::CNativeVN_TypedVehicle() : CNativeVN_InteractiveObject(KIND_ENTITY) {}

void CNativeVN_TypedVehicle::SetScale(float fX, float fY, float fZ)
{
    m_afScale[0] = fX;
    m_afScale[1] = fY;
    m_afScale[2] = fZ;
}

// Gives the game object made in loading, not the scene object's own entity, which GetEntity
// returns and which only carries the stored placement.
CEntity3D* CNativeVN_TypedVehicle::GetEntity3D() const { return GetGameObject(); }

// The common loader of air vehicles, ships and ground vehicles. What differs between them comes
// from the derived class: GetTypeScale looks up the record, CreateForType makes the object,
// GetObjectKind gives the kind for the description and JoinContainer picks the container.
void CNativeVN_TypedVehicle::SerializeFields(VArchive& ar)
{
    if (!ar.IsLoading())
    {
        ar << m_iType << m_afScale[0] << m_afScale[1] << m_afScale[2];
        SerializeInteractiveFields(ar);
        SerializeEntityFields(ar);
        return;
    }
    // Taken before the first read, so a report of discarded fields points at the start of this
    // object's own fields.
    const size_t uOffset = ar.GetOffset();
    ar >> m_iType >> m_afScale[0] >> m_afScale[1] >> m_afScale[2];
    std::string sRefusal;
    if (!ar.HasError())
    {
        // A null scale doubles as the sign that the type has no usable record, so no object is
        // made for it.
        const OrvexVector3f* pDefault = GetTypeScale(m_iType);
        CInteractiveObject* pObject = pDefault ? CreateForType(m_iType, TypedVehicleScale(m_afScale, *pDefault)) : nullptr;
        if (pObject)
        {
            // The object and its description are set up before the interactive fields are read;
            // the stored placement can follow only after the entity fields.
            SetGameObject(pObject);
            PrepareDescription(GetObjectKind(), m_iType);
        }
        else
            sRefusal = pDefault ? "this kind is not built yet" : TypedVehicleRefusal(m_iType);
    }
    // Read even when the type was refused; skipping them would leave the archive in the middle of
    // this object's fields.
    SerializeInteractiveFields(ar);
    SerializeEntityFields(ar);
    if (!ar.HasError())
    {
        PlaceTypedObject(GetGameObject(), GetEntity());
        GiveObjectItsName();
        // A refusal is reported only if the archive itself has no fault; otherwise the fault,
        // named below, is the one that counts.
        if (!sRefusal.empty())
            NativeVN::ReportDiscardedFields(ar, *this, uOffset, sRefusal.c_str());
    }
    NativeVN::NameObjectInFault(ar, *this);
}

void CNativeVN_TypedVehicle::OnLoaded()
{
    // A scene object that made nothing still joins its kind's container (holding no object),
    // which disposes of it with the scene.
    if (GetGameObject())
        JoinGroupTree();
    JoinContainer();
}

const VType* CNativeVN_BaseAirVehicle::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BaseAirVehicle", &CreateAirVehicleNative, sizeof(CNativeVN_BaseAirVehicle),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

void* CNativeVN_BaseAirVehicle::GetObject() const { return dynamic_cast<CBaseAirVehicle*>(GetGameObject()); }

// The pointer leads into the game data's record, which owns the scale; SerializeFields copies the
// value at once and keeps no pointer.
const OrvexVector3f* CNativeVN_BaseAirVehicle::GetTypeScale(int32_t iType) const
{
    const SBaseVehicleConfig_* pRecord =
        TypedVehicleRecord(iType, CGameData::AIR_VEHICLES_CAPACITY, &CGameData::GetAirVehicleConfig);
    return pRecord ? &pRecord->m_vScale : nullptr;
}

// Called only for a type whose record GetTypeScale has found. The scale passed in is already
// settled between the stored one and the record's.
CInteractiveObject* CNativeVN_BaseAirVehicle::CreateForType(int32_t iType, const OrvexVector3f& vScale)
{
    auto* pVehicle = new CBaseAirVehicle(iType);
    pVehicle->SetVehicleScale(vScale);
    return pVehicle;
}

int32_t CNativeVN_BaseAirVehicle::GetObjectKind() const { return EOT_AIRVEHICLE; }

void CNativeVN_BaseAirVehicle::JoinContainer() { JoinTypedContainer(&VNEnginePlugin_cl::GetAirVehicleContainer, this); }

const VType* CNativeVN_BaseShip::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BaseShip", &CreateShipNative, sizeof(CNativeVN_BaseShip),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

const OrvexVector3f* CNativeVN_BaseShip::GetTypeScale(int32_t iType) const
{
    const SBaseShipConfig* pRecord = TypedVehicleRecord(iType, CGameData::SHIPS_CAPACITY, &CGameData::GetShipConfig);
    return pRecord ? &pRecord->m_vScale : nullptr;
}

// The dynamic_cast gives null when there is no game object or it is not a CBaseShip, so a caller
// has to test the result.
void* CNativeVN_BaseShip::GetObject() const { return dynamic_cast<CBaseShip*>(GetGameObject()); }

CInteractiveObject* CNativeVN_BaseShip::CreateForType(int32_t iType, const OrvexVector3f& vScale)
{
    auto* pShip = new CBaseShip(iType);
    pShip->SetVehicleScale(vScale);
    return pShip;
}

int32_t CNativeVN_BaseShip::GetObjectKind() const { return EOT_SHIP; }

void CNativeVN_BaseShip::JoinContainer() { JoinTypedContainer(&VNEnginePlugin_cl::GetShipContainer, this); }

const VType* CNativeVN_BaseVehicle::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BaseVehicle", &CreateGroundVehicleNative, sizeof(CNativeVN_BaseVehicle),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

void* CNativeVN_BaseVehicle::GetObject() const { return dynamic_cast<CBaseGroundVehicle*>(GetGameObject()); }

const OrvexVector3f* CNativeVN_BaseVehicle::GetTypeScale(int32_t iType) const
{
    const SBaseVehicleConfig_* pRecord =
        TypedVehicleRecord(iType, CGameData::VEHICLES_CAPACITY, &CGameData::GetVehicleConfig);
    return pRecord ? &pRecord->m_vScale : nullptr;
}

CInteractiveObject* CNativeVN_BaseVehicle::CreateForType(int32_t iType, const OrvexVector3f& vScale)
{
    auto* pVehicle = new CBaseGroundVehicle(iType);
    pVehicle->SetVehicleScale(vScale);
    return pVehicle;
}

int32_t CNativeVN_BaseVehicle::GetObjectKind() const { return EOT_VEHICLE; }

void CNativeVN_BaseVehicle::JoinContainer() { JoinTypedContainer(&VNEnginePlugin_cl::GetGroundVehicleContainer, this); }

// Buildings.

CNativeVN_BaseBuilding::CNativeVN_BaseBuilding() : CNativeVN_InteractiveObject(KIND_ENTITY) {}

const VType* CNativeVN_BaseBuilding::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BaseBuilding", &CreateBuildingNative, sizeof(CNativeVN_BaseBuilding),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

// Stores the corners for saving and loading only; a building already made keeps its box, since
// SetBox reaches it only in SerializeFields.
void CNativeVN_BaseBuilding::SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    m_vBoxMin = vMin;
    m_vBoxMax = vMax;
}

void CNativeVN_BaseBuilding::SetScale(float fX, float fY, float fZ)
{
    m_afScale[0] = fX;
    m_afScale[1] = fY;
    m_afScale[2] = fZ;
}

CBaseBuilding* CNativeVN_BaseBuilding::GetBuilding() const { return dynamic_cast<CBaseBuilding*>(GetGameObject()); }

void CNativeVN_BaseBuilding::DebugDrawParts()
{
    if (CBaseBuilding* pBuilding = GetBuilding())
        pBuilding->DebugDrawPhysicalParts();
}

void* CNativeVN_BaseBuilding::GetObject() const { return GetBuilding(); }

// Returns the game object without the check for CBaseBuilding that GetObject makes through
// GetBuilding.
CEntity3D* CNativeVN_BaseBuilding::GetEntity3D() const { return GetGameObject(); }

void CNativeVN_BaseBuilding::SerializeFields(VArchive& ar)
{
    if (!ar.IsLoading())
    {
        // The box is written for every type, though only the placeholder uses it, so the layout is
        // the same for all buildings.
        ar << m_iType << NativeVN::ToVision(m_vBoxMin) << NativeVN::ToVision(m_vBoxMax) << m_afScale[0] << m_afScale[1]
           << m_afScale[2] << m_uMeshCollision;
        SerializeInteractiveFields(ar);
        SerializeEntityFields(ar);
        return;
    }
    const size_t uOffset = ar.GetOffset();
    // The archive reads its own vector type, so the corners pass through these two and are then
    // converted to the engine's.
    VisVector_cl vMin, vMax;
    ar >> m_iType >> vMin >> vMax >> m_afScale[0] >> m_afScale[1] >> m_afScale[2] >> m_uMeshCollision;
    m_vBoxMin = NativeVN::ToOrvex(vMin);
    m_vBoxMax = NativeVN::ToOrvex(vMax);
    std::string sRefusal;
    if (!ar.HasError())
    {
        // The placeholder type is made even without a record. Its default scale is then 1, 1, 1,
        // so a stored 0, 0, 0 gives full size and a stored 2, 2, 2 is used as it is.
        const bool bPlaceholder = m_iType == CBaseBuilding::PLACEHOLDER_TYPE;
        const SBaseBuildingConfig* pRecord =
            TypedVehicleRecord(m_iType, CGameData::BUILDINGS_CAPACITY, &CGameData::GetBuildingConfig);
        if (pRecord || bPlaceholder)
        {
            const OrvexVector3f vDefault = pRecord ? pRecord->m_vScale : OrvexVector3f(1.0f, 1.0f, 1.0f);
            auto* pBuilding = new CBaseBuilding(m_iType);
            pBuilding->SetScale(TypedVehicleScale(m_afScale, vDefault));
            pBuilding->SetMeshCollision(m_uMeshCollision);
            SetGameObject(pBuilding);
            PrepareDescription(EOT_BUILDING, m_iType);
        }
        else
            sRefusal = TypedVehicleRefusal(m_iType);
    }
    SerializeInteractiveFields(ar);
    SerializeEntityFields(ar);
    if (!ar.HasError())
    {
        PlaceTypedObject(GetGameObject(), GetEntity());
        GiveObjectItsName();
        // Only the placeholder takes its box from the scene. For other types the stored corners
        // stay in this scene object, where a later save finds them.
        if (CBaseBuilding* pBuilding = GetBuilding(); pBuilding && m_iType == CBaseBuilding::PLACEHOLDER_TYPE)
            pBuilding->SetBox(m_vBoxMin, m_vBoxMax);
        if (!sRefusal.empty())
            NativeVN::ReportDiscardedFields(ar, *this, uOffset, sRefusal.c_str());
    }
    NativeVN::NameObjectInFault(ar, *this);
}

void CNativeVN_BaseBuilding::OnLoaded()
{
    // As with the vehicles, a refused building stays out of the group tree but still joins its
    // container.
    if (GetGameObject())
        JoinGroupTree();
    JoinTypedContainer(&VNEnginePlugin_cl::GetBuildingContainer, this);
}

// Planes.

CNativeVN_BasePlane::CNativeVN_BasePlane() : CNativeVN_InteractiveObject(KIND_ENTITY) {}

const VType* CNativeVN_BasePlane::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_BasePlane", &CreatePlaneNative, sizeof(CNativeVN_BasePlane),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

CBasePlane* CNativeVN_BasePlane::GetPlane() const { return dynamic_cast<CBasePlane*>(GetGameObject()); }

void* CNativeVN_BasePlane::GetObject() const { return GetPlane(); }

CEntity3D* CNativeVN_BasePlane::GetEntity3D() const { return GetGameObject(); }

// The session's pointer to the second player's plane is cleared first, while GetPlane can still be
// compared with it; left in place it would outlive the plane.
void CNativeVN_BasePlane::DisposeObject()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && GetPlane() && pGlobalData->m_session.m_pSecondPlayerPlane == GetPlane())
        pGlobalData->m_session.m_pSecondPlayerPlane = nullptr;
    CNativeVN_InteractiveObject::DisposeObject();
}

// Picks a weapon for each slot of a plane the player chose, from the kinds the scene stored for
// its own plane. Only which kinds occur matters, not their number or position, and the result has
// as many entries as the chosen plane has slots. Without a record it is empty.
std::vector<int32_t> CNativeVN_BasePlane::ChooseMounts(int32_t iPlaneType, const std::vector<int32_t>& vStoredKinds)
{
    bool abStored[4] = {false, false, false, false};
    for (int32_t iKind : vStoredKinds)
        if (iKind >= EWT_MACHINEGUN && iKind <= EWT_ROCKET)
            abStored[iKind] = true;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(iPlaneType) : nullptr;
    if (!pRecord)
        return {};
    const CVectorSimple<SWeaponSlotConfig>& slots = pRecord->m_Weapons.m_Slots;
    // A slot starts as -1, empty, and stays so if it accepts none of the stored kinds.
    std::vector<int32_t> vMounts(static_cast<size_t>(slots.GetCount()), -1);
    for (int i = 0; i < slots.GetCount(); ++i)
    {
        const SWeaponSlotConfig& slot = slots[i];
        const struct
        {
            bool m_bAccepts;
            int32_t m_iKind;
        } order[] = {{slot.m_bGun, EWT_MACHINEGUN}, {slot.m_bTorpedo, EWT_TORPEDO}, {slot.m_bBomb, EWT_BOMB},
                     {slot.m_bRocket, EWT_ROCKET}};
        // The first match wins, in the order gun, torpedo, bomb, rocket. With guns and bombs
        // stored, a slot that takes torpedoes, bombs and rockets gets bombs; one that takes only
        // rockets stays empty.
        for (const auto& choice : order)
            if (choice.m_bAccepts && abStored[choice.m_iKind])
            {
                vMounts[static_cast<size_t>(i)] = choice.m_iKind;
                break;
            }
    }
    return vMounts;
}

void CNativeVN_BasePlane::SerializeFields(VArchive& ar)
{
    if (!ar.IsLoading())
    {
        ar << m_iPlayerSlot << m_iPlaneType << m_iPilotSkill << static_cast<int32_t>(m_vMountSlots.size());
        for (int32_t iKind : m_vMountSlots)
            ar << iKind;
        SerializeInteractiveFields(ar);
        SerializeEntityFields(ar);
        return;
    }
    const size_t uOffset = ar.GetOffset();
    ar >> m_iPlayerSlot >> m_iPlaneType >> m_iPilotSkill;
    // Each kind is one whole number of 4 bytes, so the count is held to a quarter of the bytes
    // left before the vector is sized by it. A refused count comes back as 0.
    const int32_t iMounts = NativeVN::ReadCount(ar, NativeVN::INT_BYTES, "mount slots");
    std::vector<int32_t> vStored(static_cast<size_t>(iMounts), -1);
    for (int32_t& iKind : vStored)
        ar >> iKind;
    // Stops before the remaining fields: after a fault neither the type nor the mounts can be
    // relied on to make a plane.
    if (ar.HasError())
    {
        NativeVN::NameObjectInFault(ar, *this);
        return;
    }
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // The game type is a set of flags, so split screen is tested as a bit and can be combined with
    // others.
    const bool bSplitScreen = pGlobalData && (pGlobalData->m_session.m_gameType & GAME_TYPE_SPLIT_SCREEN) != 0;
    std::string sRefusal;
    if (!pGlobalData)
        sRefusal = NO_GAME_DATA;
    else if (m_iPlayerSlot < 0 || m_iPlayerSlot > MAX_PLAYER_SLOT)
        sRefusal = "player slot " + std::to_string(m_iPlayerSlot) + " is not 0, 1 or 2";
    else
    {
        // Slot 0 keeps the scene's plane. Slot 1 takes the first player's choice, and slot 2 the
        // second player's, but only in split screen; otherwise slot 2 keeps the stored plane too.
        const SGameSession& session = pGlobalData->m_session;
        int32_t iChoice = PLANE_NONE;
        if (m_iPlayerSlot == 1)
            iChoice = session.m_selectedPlane[0];
        else if (m_iPlayerSlot == 2 && bSplitScreen)
            iChoice = session.m_selectedPlane[1];
        if (iChoice >= 0 && iChoice < PLANE_COUNT)
        {
            // The choice replaces the stored type and mounts in this object, so a save after
            // loading writes the chosen plane.
            m_iPlaneType = iChoice;
            m_vMountSlots = ChooseMounts(iChoice, vStored);
        }
        else
            m_vMountSlots = vStored;
        // The range is tested before the record is fetched, so the lookup in the next branch gets
        // a valid plane number only.
        if (m_iPlaneType < 0 || m_iPlaneType >= PLANE_COUNT)
            sRefusal = "plane type " + std::to_string(m_iPlaneType) + " is not a plane";
        else if (!pGlobalData->m_gameData.GetBasePlaneConfig(m_iPlaneType)->m_bLoaded)
            sRefusal = "plane type " + std::to_string(m_iPlaneType) + " (" + GetPlaneName(m_iPlaneType) +
                       ") has no record in the game data";
    }
    if (sRefusal.empty())
    {
        auto* pPlane = new CBasePlane(m_iPlaneType);
        pPlane->SetPilotSkill(m_iPilotSkill);
        // The index is the slot's number and is kept across empty entries: with the second of
        // three mounts at -1, weapons are queued for slots 0 and 2.
        for (size_t i = 0; i < m_vMountSlots.size(); ++i)
            if (m_vMountSlots[i] != -1)
                pPlane->QueueWeaponMount(static_cast<int32_t>(i), m_vMountSlots[i]);
        SetGameObject(pPlane);
        PrepareDescription(EOT_PLANE, m_iPlaneType);
        const SBasePlaneConfig* pRecord = pGlobalData->m_gameData.GetBasePlaneConfig(m_iPlaneType);
        SInteractiveObjectDesc* pDesc = GetPreparedDescription();
        // The plane starts at full strength by its record. This is set before the interactive
        // fields are read, which come next in the archive.
        pDesc->m_fHitPoints = pDesc->m_fMaxHitPoints = pRecord->m_ObjectDesc.m_fMaxHitPoints;
    }
    SerializeInteractiveFields(ar);
    CBasePlane* pPlane = GetPlane();
    // Makes this the second player's plane. It comes after the interactive fields, so the player
    // number set here is not followed by that read. The split-screen flag can be true only with
    // game data, so pGlobalData needs no test of its own.
    if (pPlane && !ar.HasError() && m_iPlayerSlot == 2 && bSplitScreen)
    {
        pPlane->GetDesc().m_iPlayer = 2;
        pGlobalData->m_session.m_pSecondPlayerPlane = pPlane;
        pPlane->SetupControlLimits();
        pPlane->CreateEngine();
        pPlane->SetImmortal(false);
    }
    SerializeEntityFields(ar);
    if (!ar.HasError())
    {
        PlaceTypedObject(pPlane, GetEntity());
        GiveObjectItsName();
        if (pPlane && sRefusal.empty())
            OrvexRunLog("%s", pPlane->DescribeLoadout().c_str());
        // Slots 1 and 2 both take a profile's camouflage, slot 2 even without split screen. Planes
        // of slot 0 belong to no player and keep their own.
        if (!sRefusal.empty())
            NativeVN::ReportDiscardedFields(ar, *this, uOffset, sRefusal.c_str());
        else if (pPlane && m_iPlayerSlot > 0)
            ApplyPlayerCamouflage(*pPlane);
    }
    NativeVN::NameObjectInFault(ar, *this);
}

void CNativeVN_BasePlane::ApplyPlayerCamouflage(CBasePlane& plane) const
{
    // Slots count from 1 and profiles from 0: slot 2 reads profile 1, which the log line shows as
    // player 2 again. Without a profile the plane stays as it was made.
    const int32_t iPlayer = m_iPlayerSlot - 1;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(iPlayer) : nullptr;
    if (!pProfile)
        return;
    const int32_t* aiDecals = pProfile->m_aiPlaneDecals;
    plane.ApplyProfileCamouflage(aiDecals[SProfile::DECAL_NOSE_ART], aiDecals[SProfile::DECAL_WING_ART],
                                 aiDecals[SProfile::DECAL_COCKPIT_ART]);
    // What the plane took: the Ace camouflage takes none of the profile's art.
    const int32_t* aiApplied = plane.GetCamouflage();
    OrvexRunLog("plane %s of player slot %d: decals %d (nose), %d (wing), %d (cockpit) from player %d's profile%s",
                GetName().GetBuffer(), static_cast<int>(m_iPlayerSlot), static_cast<int>(aiApplied[0]),
                static_cast<int>(aiApplied[1]), static_cast<int>(aiApplied[2]), static_cast<int>(iPlayer + 1),
                plane.HasAceCamouflage() ? " (the Ace camouflage carries none)" : "");
}

void CNativeVN_BasePlane::OnLoaded()
{
    // A refused plane has no game object for the group tree, but the container still takes its
    // scene object.
    if (GetGameObject())
        JoinGroupTree();
    JoinTypedContainer(&VNEnginePlugin_cl::GetPlaneContainer, this);
}
