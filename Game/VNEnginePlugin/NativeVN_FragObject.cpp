/*
 * Builds a flak zone from stored scene data and writes that data back from the same members. The
 * zone is a game object apart from the scene object's own entity, so loading makes and fills the
 * zone, has the base class read the interactive fields and the placement, and then copies the
 * entity's placement to the zone. The description must be prepared before the interactive fields
 * are read, since they fill it and hand it to the zone. Joining the group tree and the container
 * waits for OnLoaded.
 */
#include "Game/VNEnginePlugin/NativeVN_FragObject.h"

#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "Game/VNEnginePlugin/NativeVN_Support.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Platform/Vision/VArchive.h"

namespace
{
VTypedObject* CreateFragObjectNative() { return new CNativeVN_FragObject; }
} // namespace

CNativeVN_FragObject::CNativeVN_FragObject() : CNativeVN_InteractiveObject(KIND_ENTITY) {}

const VType* CNativeVN_FragObject::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_FragObject", &CreateFragObjectNative, sizeof(CNativeVN_FragObject),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

// The unchecked cast holds because SerializeFields sets no other kind of game object; before a
// zone is made this returns null.
CFragObject* CNativeVN_FragObject::GetFragObject() const { return static_cast<CFragObject*>(GetGameObject()); }

void* CNativeVN_FragObject::GetObject() const { return GetFragObject(); }

CEntity3D* CNativeVN_FragObject::GetEntity3D() const { return GetFragObject(); }

// Scales the scene object's own entity as well, if there is one. A zone already made is not
// resized.
void CNativeVN_FragObject::SetZoneSize(float fX, float fY, float fZ)
{
    m_afZoneSize[0] = fX;
    m_afZoneSize[1] = fY;
    m_afZoneSize[2] = fZ;
    if (CEntity3D* pEntity = GetEntity())
        pEntity->SetScale(OrvexVector3f(fX, fY, fZ));
}

// The longest wait comes first, as in the stored order, while SetFiringDelays takes the shortest
// first: bounds of 5 and 2 reach the zone as 2 and 5.
void CNativeVN_FragObject::SetDelayBounds(float fBoundB, float fBoundA)
{
    m_fDelayBoundB = fBoundB;
    m_fDelayBoundA = fBoundA;
}

void CNativeVN_FragObject::SetEffectNames(const char* szFirst, const char* szSecond, const char* szThird)
{
    m_asEffects[0] = szFirst ? szFirst : "";
    m_asEffects[1] = szSecond ? szSecond : "";
    m_asEffects[2] = szThird ? szThird : "";
}

void CNativeVN_FragObject::SerializeFields(VArchive& ar)
{
    if (!ar.IsLoading())
    {
        ar << m_afZoneSize[0] << m_afZoneSize[1] << m_afZoneSize[2];
        ar.WriteStringBinary(m_sParentName.c_str());
        ar << m_iGunCount << m_fDelayBoundB << m_fDelayBoundA << m_fShellParameter << m_iShellKind;
        for (const std::string& sEffect : m_asEffects)
            ar.WriteStringBinary(sEffect.c_str());
        SerializeInteractiveFields(ar);
        SerializeEntityFields(ar);
        return;
    }
    ar >> m_afZoneSize[0] >> m_afZoneSize[1] >> m_afZoneSize[2] >> m_sParentName;
    // Taken just before the count is read, since by the time of the check the archive has moved
    // past it and the fields behind it.
    const size_t uGunCountOffset = ar.GetOffset();
    ar >> m_iGunCount >> m_fDelayBoundB >> m_fDelayBoundA >> m_fShellParameter >> m_iShellKind;
    for (std::string& sEffect : m_asEffects)
        ar >> sEffect;
    // 0 and MAX_GUNS themselves pass; -1 and MAX_GUNS + 1 fail, and then no zone is made below.
    // After a read error the check is skipped, as the count may never have been read.
    if (!ar.HasError() && (m_iGunCount < 0 || m_iGunCount > CFragObject::MAX_GUNS))
        ar.Fail("a gun count of " + std::to_string(m_iGunCount) + " (stored at offset " + std::to_string(uGunCountOffset) +
                ") is not one from 0 to " + std::to_string(CFragObject::MAX_GUNS));
    if (!ar.HasError())
    {
        CFragObject* pZone = new CFragObject;
        pZone->SetExplosionDamage(m_fShellParameter);
        // A is the shortest wait, B the longest.
        pZone->SetFiringDelays(m_fDelayBoundA, m_fDelayBoundB);
        pZone->SetExplosionRange(ZONE_EXPLOSION_RANGE);
        // The guns before the size: the size caps them by the zone's volume.
        pZone->SetGunCount(m_iGunCount);
        // The zone holds on to this pointer, so the text must not change while the zone lives.
        pZone->SetBoundObjectName(m_sParentName.c_str());
        pZone->SetSize(OrvexVector3f(m_afZoneSize[0], m_afZoneSize[1], m_afZoneSize[2]));
        pZone->SetGroundBursts(m_iShellKind);
        pZone->SetAirBurstEffect(m_asEffects[0].c_str());
        pZone->SetGroundBurstEffect(m_asEffects[1].c_str());
        pZone->SetGroundBurstEffect2(m_asEffects[2].c_str());
        SetGameObject(pZone);
        PrepareDescription(EOT_FRAGOBJECT, 0);
    }
    SerializeInteractiveFields(ar);
    SerializeEntityFields(ar);
    // The placement was read into the scene object's own entity, so the zone has to be given it
    // here. The name goes into the zone's description and so must follow
    // SerializeInteractiveFields, which hands that over.
    if (CFragObject* pZone = GetFragObject(); pZone && !ar.HasError() && GetEntity())
    {
        pZone->SetOrientation(GetEntity()->GetOrientation());
        pZone->SetPosition(GetEntity()->GetPosition());
        GiveObjectItsName();
    }
    NativeVN::NameObjectInFault(ar, *this);
}

// The group tree gets the zone itself, the container the scene object.
void CNativeVN_FragObject::OnLoaded()
{
    JoinGroupTree();
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    if (pPlugin && pPlugin->GetFragObjectContainer())
        pPlugin->GetFragObjectContainer()->Add(this);
}
