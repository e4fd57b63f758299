/*
 * Reads and writes the fields shared by scene objects that make a game object, and owns that
 * object and its group names. A derived class sets its game object and calls PrepareDescription
 * before SerializeInteractiveFields, which fills the description, passes it to the object and
 * drops it; the placement and the name follow. With no description prepared, the fields are still
 * read into the stored values but passed to nothing. The destructor and DisposeObject both free
 * the object and the names, and what one has freed the other finds empty.
 */
#include "Game/VNEnginePlugin/NativeVN_InteractiveObject.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/VNEnginePlugin/NativeVN_Support.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisEditorManager.h"

#include <cstdio>
#include <map>
#include <string>

namespace
{
VTypedObject* CreateInteractiveObjectNative() { return new CNativeVN_InteractiveObject; }

// Inside the editor each class numbers the descriptions it makes.
int NextEditorNumberOfClass(const VType* pType)
{
    // The map makes a new entry with the value 0, so the calls for one class give 0, 1, 2 and so
    // on. The counters last as long as the program and have no lock, which ties them to the main
    // thread.
    static std::map<const VType*, int> s_Counters;
    return s_Counters[pType]++;
}
} // namespace

CNativeVN_InteractiveObject::CNativeVN_InteractiveObject(int iEntityKind) : CNativeOrvex_Entity3D(iEntityKind) {}

CNativeVN_InteractiveObject::~CNativeVN_InteractiveObject()
{
    DeleteGameObject();
    FreeGroupPath();
}

const VType* CNativeVN_InteractiveObject::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_InteractiveObject", &CreateInteractiveObjectNative,
                              sizeof(CNativeVN_InteractiveObject), CNativeOrvex_Entity3D::GetClassTypeId(),
                              VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeVN_InteractiveObject::DeleteGameObject()
{
    delete m_pObject;
    m_pObject = nullptr;
}

void CNativeVN_InteractiveObject::FreeGroupPath()
{
    // The array holds plain pointers, so the strings are deleted before it is cleared.
    for (OrvexString*& pName : m_vGroupPath)
        delete pName;
    m_vGroupPath.Clear();
}

void CNativeVN_InteractiveObject::DisposeObject()
{
    DeleteGameObject();
    DeleteEntity();
    FreeGroupPath();
    if (VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin())
        if (CVNIntObjectGroupTree* pTree = pPlugin->GetGroupTree())
            pTree->RemoveObject(nullptr);
    CNativeOrvex_Entity3D::DisposeObject();
}

void CNativeVN_InteractiveObject::AddGroupName(const char* szName) { m_vGroupPath.PushBack(new OrvexString(szName ? szName : "")); }

void CNativeVN_InteractiveObject::PrepareDescription(int32_t eObjectType, int32_t iTypeIndex)
{
    m_pDesc = std::make_unique<SInteractiveObjectDesc>();
    m_pDesc->m_eObjectType = eObjectType;
    m_pDesc->m_iTypeIndex = iTypeIndex;
    if (Vision::Editor.IsInEditor())
    {
        char szName[40];
        // The text fits: 18 characters of prefix, at most 11 for the number and the closing zero
        // make 30 of the 40. GetTypeId() is virtual, so each derived class counts by itself.
        // GiveObjectItsName, where it is called, replaces this name.
        std::snprintf(szName, sizeof(szName), "InteractiveObject_%d", NextEditorNumberOfClass(GetTypeId()));
        m_pDesc->MakeName() = szName;
    }
}

void CNativeVN_InteractiveObject::SerializeInteractiveFields(VArchive& ar)
{
    // Loading fills the members themselves, so a later save writes the same values back, the spare
    // byte included.
    SStoredValues& s = m_Stored;
    if (!ar.IsLoading())
    {
        ar << s.m_uMarker << s.m_uSpare << s.m_uObjective << s.m_iConflictSide << s.m_iPlayer << s.m_fHitPoints
           << s.m_iDisabled << s.m_iSceneValue << s.m_fExplosionRange << s.m_fExplosionDamage << s.m_uImmortal;
        ar << static_cast<int32_t>(m_vGroupPath.GetCount());
        for (const OrvexString* pName : m_vGroupPath)
            ar.WriteStringBinary(pName->GetBuffer());
        return;
    }
    ar >> s.m_uMarker >> s.m_uSpare >> s.m_uObjective >> s.m_iConflictSide >> s.m_iPlayer >> s.m_fHitPoints >>
        s.m_iDisabled >> s.m_iSceneValue >> s.m_fExplosionRange >> s.m_fExplosionDamage >> s.m_uImmortal;
    // Drops the names held so far, which the ones read now would otherwise be appended to.
    FreeGroupPath();
    const int32_t iNames = NativeVN::ReadCount(ar, NativeVN::STRING_BYTES, "group names");
    // Ends at the first failed read and leaves that name out, so the path holds only names that
    // were read in full.
    for (int32_t i = 0; i < iNames && !ar.HasError(); ++i)
    {
        std::string sName;
        ar >> sName;
        if (!ar.HasError())
            AddGroupName(sName.c_str());
    }
    // Moving the description out leaves m_pDesc null on every way out of this branch, errors
    // included, and the description is deleted on return.
    std::unique_ptr<SInteractiveObjectDesc> pDesc = std::move(m_pDesc);
    if (ar.HasError() || !pDesc)
        return;
    // Any byte other than 0 counts as set: marker 1 with objective 2 sets both flags, marker 0
    // with objective 0 sets neither.
    pDesc->m_uFlags = (s.m_uMarker ? SInteractiveObjectDesc::FLAG_TARGETABLE : 0u) |
                      (s.m_uObjective ? SInteractiveObjectDesc::FLAG_OBJECTIVE : 0u);
    pDesc->m_eConflictSide = s.m_iConflictSide;
    pDesc->m_iPlayer = s.m_iPlayer;
    // A plane's hit points come from its type.
    if (pDesc->m_eObjectType != EOT_PLANE)
    {
        // One stored number fills both values: 50 gives 50 hit points out of 50, so the object
        // starts undamaged.
        pDesc->m_fHitPoints = s.m_fHitPoints;
        pDesc->m_fMaxHitPoints = s.m_fHitPoints;
    }
    // The stored flag has the opposite sense: 0 gives enabled, 1 or -1 gives disabled.
    pDesc->m_bEnabled = s.m_iDisabled == 0;
    pDesc->m_iSceneValue = s.m_iSceneValue;
    pDesc->m_fExplosionRange = s.m_fExplosionRange;
    pDesc->m_fExplosionDamage = s.m_fExplosionDamage;
    pDesc->m_bImmortal = s.m_uImmortal != 0;
    // The game object must be set by now: one set later would miss this description.
    if (m_pObject)
        m_pObject->SetDescription(*pDesc);
}

void CNativeVN_InteractiveObject::SerializeEntityFields(VArchive& ar)
{
    const size_t uOffset = ar.GetOffset();
    CNativeOrvex_Entity3D::SerializeFields(ar);
    // Reported only when loading without an error, since saving discards nothing and a failed read
    // is dealt with by NameObjectInFault.
    if (ar.IsLoading() && !ar.HasError() && !GetEntity())
        NativeVN::ReportDiscardedFields(ar, *this, uOffset, "it holds no entity to place");
}

// Must follow SerializeInteractiveFields, because the name is written into the description the
// object was given there.
void CNativeVN_InteractiveObject::GiveObjectItsName()
{
    if (m_pObject)
        m_pObject->GetDesc().MakeName() = GetName();
}

void CNativeVN_InteractiveObject::SerializeFields(VArchive& ar)
{
    SerializeInteractiveFields(ar);
    SerializeEntityFields(ar);
    NativeVN::NameObjectInFault(ar, *this);
}

// Meant for OnLoaded, when the whole group path has been read. Without a plug-in, a tree or a game
// object it does nothing.
void CNativeVN_InteractiveObject::JoinGroupTree()
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    CVNIntObjectGroupTree* pTree = pPlugin ? pPlugin->GetGroupTree() : nullptr;
    if (pTree && m_pObject)
        pTree->AddObject(m_pObject, m_vGroupPath);
}

// JoinGroupTree is left out because this class makes no game object. A derived class that makes
// one overrides this, calls JoinGroupTree and joins its own container.
void CNativeVN_InteractiveObject::OnLoaded() { CNativeOrvex_Entity3D::OnLoaded(); }
