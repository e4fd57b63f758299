/*
 * Holds the state changes that scene objects share: construction, copying a description, enabling,
 * destruction and starting an explosion. Nearly all of this state sits in the description record,
 * and SetEnabled and SetDestroyed compare with it first, so hooks and events run only on a real
 * change. The object registry and the explosion manager are looked up through the global access at
 * each use, and either may be absent when no mission is loaded.
 */
#include "Game/Objects/InteractiveObject.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <atomic>
#include <memory>
#include <cstdio>

namespace
{
// Every interactive object constructed in the process counts here; the editor names them by it.
std::atomic<int> s_iInteractiveObjectsConstructed{0};
// Read only during construction, so switching it leaves existing objects' names alone.
std::atomic<bool> s_bInteractiveObjectsNamedForEditor{false};

// Indexed by the object type's value, so the order here must match that enumeration.
const char* const OBJECT_TYPE_NAMES[] = {
    "EOT_PLANE",  "EOT_SHIP",  "EOT_VEHICLE",     "EOT_BUILDING",    "EOT_WAYPOINT",  "EOT_AIRVEHICLE",
    "EOT_TURRET", "EOT_TRAIN", "EOT_PARATROOPER", "EOT_LANDINGPLACE", "EOT_RACEPOINT", "EOT_FRAGOBJECT",
};

IObjectAccess* GetMissionObjectAccess()
{
    IGlobalAccess* pGlobalAccess = GetGlobalAccess();
    return pGlobalAccess ? pGlobalAccess->GetObjectAccess() : nullptr;
}
} // namespace

const char* GetObjectTypeName(int32_t eObjectType)
{
    constexpr int32_t iCount = static_cast<int32_t>(sizeof(OBJECT_TYPE_NAMES) / sizeof(OBJECT_TYPE_NAMES[0]));
    if (eObjectType < 0 || eObjectType >= iCount)
        return "UNKNOWN";
    return OBJECT_TYPE_NAMES[eObjectType];
}

void CInteractiveObject::SetNamingForEditor(bool bInEditor) { s_bInteractiveObjectsNamedForEditor = bInEditor; }

int CInteractiveObject::GetConstructedCount() { return s_iInteractiveObjectsConstructed.load(); }

CInteractiveObject::CInteractiveObject() { Construct(); }

CInteractiveObject::CInteractiveObject(const SInteractiveObjectDesc& desc)
{
    // Comes first so that a name made for the editor is already there; SetDescription then keeps
    // it unless the record brings its own.
    Construct();
    // The record is copied as SetDescription copies it (not through the virtual slot, which
    // would reach no subclass yet).
    CInteractiveObject::SetDescription(desc);
}

void CInteractiveObject::Construct()
{
    // Yields the count before the increment, so the first object is number 0. Unnamed objects use
    // up numbers too.
    const int iNumber = s_iInteractiveObjectsConstructed.fetch_add(1);
    if (s_bInteractiveObjectsNamedForEditor.load())
    {
        char szName[32];
        // The prefix has 18 characters and an int at most 11, so with the terminator 30 of the 32
        // bytes are enough.
        std::snprintf(szName, sizeof(szName), "InteractiveObject_%d", iNumber);
        m_Desc.MakeName() = szName;
    }
    // Through the virtual slot, so that a subclass's own check runs; always the first handler.
    m_PhysicalStateEvent.Add(this, &CInteractiveObject::CheckDestruction);
}

CInteractiveObject::~CInteractiveObject() { m_PhysicalStateEvent.Remove(this, &CInteractiveObject::CheckDestruction); }

void CInteractiveObject::OnTransformChanged() { CHitTestManager::OnObjectChanged(this); }

void CInteractiveObject::OnHitTestShapeChanged() { CHitTestManager::OnObjectChanged(this); }

void CInteractiveObject::OnEnable()
{
    if (IObjectAccess* pObjects = GetMissionObjectAccess())
        pObjects->LinkObject(this);
    // Restored before the hook, so a subclass sees the final flags. Changes made to the flags
    // while the object was disabled are overwritten.
    m_Desc.m_uFlags = m_Desc.m_uSavedFlags;
    OnEnabledChanged(true);
}

void CInteractiveObject::OnDisable()
{
    if (IObjectAccess* pObjects = GetMissionObjectAccess())
        pObjects->UnlinkObject(this);
    OnEnabledChanged(false);
    // Saved before the targetable bit is cleared, otherwise enabling could not bring the marker
    // back. The hook has run by now, so flag changes it makes are saved as well.
    m_Desc.m_uSavedFlags = m_Desc.m_uFlags;
    m_Desc.m_uFlags &= ~SInteractiveObjectDesc::FLAG_TARGETABLE;
}

void CInteractiveObject::SetDescription(const SInteractiveObjectDesc& desc)
{
    // Copying the record onto itself would lose the name, because it is moved out of the same
    // record below.
    if (&desc == &m_Desc)
        return;
    // The name is the object's own: made when missing, renamed only by a record with a name.
    std::unique_ptr<OrvexString> pName = std::move(m_Desc.m_pName);
    m_Desc = desc;
    if (!pName)
        pName = std::make_unique<OrvexString>();
    // The text is copied into the object's own string, so the caller's record keeps its name.
    if (desc.m_pName)
        *pName = *desc.m_pName;
    m_Desc.m_pName = std::move(pName);
}

void CInteractiveObject::SetImmortal(bool bImmortal)
{
    // A wreck keeps the setting it was destroyed with.
    if (!m_Desc.m_bDestroyed)
        m_Desc.m_bImmortal = bImmortal;
}

void CInteractiveObject::EnforceKillCam(bool bEnforce)
{
    // Written as opposites, so exactly one of the two is set after a call.
    m_Desc.m_bKillCamEnforced = bEnforce;
    m_Desc.m_bKillCamNotEnforced = !bEnforce;
}

void CInteractiveObject::SetEnabled(bool bEnabled)
{
    if (m_Desc.m_bEnabled == bEnabled)
        return;
    // Stored before the hooks run, so they already see the new state and a nested call with the
    // same value returns at once.
    m_Desc.m_bEnabled = bEnabled;
    if (bEnabled)
        OnEnable();
    else
        OnDisable();
}

void CInteractiveObject::BecomeDestroyed()
{
    if (m_Desc.m_bDestroyed)
        return;
    m_Desc.m_uFlags &= ~SInteractiveObjectDesc::FLAG_TARGETABLE;
    // Set before the event fires: handlers find the object destroyed, and one that destroys it
    // again returns at the check above instead of firing a second time.
    m_Desc.m_bDestroyed = true;
    m_DestroyedEvent.Fire(this);
}

void CInteractiveObject::SetDestroyed(bool bDestroyed)
{
    if (m_Desc.m_bDestroyed == bDestroyed)
        return;
    if (bDestroyed)
    {
        BecomeDestroyed();
        return;
    }
    // Reviving fires no event and leaves hit points and the targetable flag as they are. Clearing
    // the credit lets the next destruction count as a new kill.
    m_Desc.m_bDestroyed = false;
    m_bKillCredited = false;
}

void CInteractiveObject::CreateExplosion()
{
    CreateExplosionWith(m_Desc.m_fExplosionRange, m_Desc.m_fExplosionDamage, m_Desc.m_uExplosionKind);
}

void CInteractiveObject::CreateExplosionWith(float fRange, float fDamage, uint8_t uKind)
{
    IGlobalAccess* pGlobalAccess = GetGlobalAccess();
    CDamageExplosionManager* pManager = pGlobalAccess ? pGlobalAccess->GetDamageExplosionManager() : nullptr;
    if (!pManager)
    {
        ORVEX_REPORT("CInteractiveObject::CreateExplosion", "There is no mission to explode in");
        // Drops a blast from an earlier call, so GetExplosion does not return an old one.
        m_pExplosion = nullptr;
        return;
    }
    m_pExplosion = pManager->CreateExplosion(this, fRange, fDamage, uKind, nullptr);
}

void CInteractiveObject::Update(float /*fDeltaTime*/)
{
    // The manager owns the blasts and reuses them, so the pointer must be dropped once the blast
    // has ended or it could come to show another object's. A blast ended early by Deactivate also
    // reads below 0.
    if (m_pExplosion && m_pExplosion->GetFramesLeft() < 0)
        m_pExplosion = nullptr;
}

void CInteractiveObject::FindHitTestShape() const
{
    // A cast across to a sibling base, which needs the complete object: during this class's
    // constructor it would find nothing, and that null would be kept. The flag below is separate
    // from the pointer so that a null result is remembered too.
    m_pHitTestShape = dynamic_cast<const IHitTestShape*>(this);
    m_bHitTestShapeFound = true;
}

char RecordInitialOf(const CInteractiveObject* pObject)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || !pObject)
        return 0;
    const SInteractiveObjectDesc& desc = pObject->GetDesc();
    const char* szName = nullptr;
    // The type index counts within the kind's own table, so the kind has to be known before the
    // name can be looked up. Other kinds leave the name null and yield 0.
    switch (desc.m_eObjectType)
    {
    case EOT_VEHICLE:
        szName = pGlobalData->m_gameData.GetVehicleConfigName(desc.m_iTypeIndex);
        break;
    case EOT_SHIP:
        szName = pGlobalData->m_gameData.GetShipConfigName(desc.m_iTypeIndex);
        break;
    case EOT_BUILDING:
        szName = pGlobalData->m_gameData.GetBuildingConfigName(desc.m_iTypeIndex);
        break;
    default:
        break;
    }
    return szName ? szName[0] : 0;
}

bool CInteractiveObject::IsTargetForPlayer(int iPlayer) const
{
    // Must precede the lookup below, since the effect flags have just two entries, one for each
    // local player.
    if (iPlayer < 0 || iPlayer > 1)
        return false;
    return m_Desc.m_bEnabled && (m_Desc.m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) != 0 &&
           m_abEffectFlags[iPlayer] != 0;
}
