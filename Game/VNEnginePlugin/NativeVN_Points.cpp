/*
 * Loads and saves the editor scene objects of race, spawn and way points, and ties each to the
 * game object it stands for. Spawn and way points make that object in their constructors; a race
 * point makes it during loading, once its kind is known. SerializeFields then handles the shared
 * interactive and entity fields and, on loading, copies the placement from the entity to the game
 * object. OnLoaded enters the scene object in the group tree and in the plug-in's container for
 * its sort.
 */
#include "Game/VNEnginePlugin/NativeVN_Points.h"

#include "Game/Objects/WayPoints/RacePoint.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/VNEnginePlugin/NativeVN_Support.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Platform/Vision/VArchive.h"

namespace
{
// Each VType below is given one of these: a plain function that makes the scene object with its
// default constructor.
VTypedObject* CreateRacePointNative() { return new CNativeVN_RacePoint; }
VTypedObject* CreateSpawnpointNative() { return new CNativeVN_Spawnpoint; }
VTypedObject* CreateWaypointNative() { return new CNativeVN_Waypoint; }

// One template serves all three containers, since T follows from the getter passed in. Without a
// plug-in or a container the scene object joins none.
template <class T>
void JoinPointContainer(TEditorObjectsContainer<T>* (VNEnginePlugin_cl::*pfnGet)() const, CNativeOrvex_EditorObject* pNative)
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    if (TEditorObjectsContainer<T>* pContainer = pPlugin ? (pPlugin->*pfnGet)() : nullptr)
        pContainer->Add(pNative);
}
} // namespace

// Race point.

CNativeVN_RacePoint::CNativeVN_RacePoint() : CNativeVN_InteractiveObject(KIND_ENTITY) {}

const VType* CNativeVN_RacePoint::GetClassTypeId()
{
    // Registered as a kind of entity scene object, as the editor knows it.
    static const VType s_Type("CNativeVN_RacePoint", &CreateRacePointNative, sizeof(CNativeVN_RacePoint),
                              CNativeOrvex_Entity3D::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

// The static_cast checks nothing: it relies on the game object being the CRacePoint that
// SerializeFields stored.
CRacePoint* CNativeVN_RacePoint::GetRacePoint() const { return static_cast<CRacePoint*>(GetGameObject()); }

// The pointer loses its type here, so a caller has to cast it back to CRacePoint* exactly, not to
// a base class.
void* CNativeVN_RacePoint::GetObject() const { return GetRacePoint(); }

CEntity3D* CNativeVN_RacePoint::GetEntity3D() const { return GetRacePoint(); }

void CNativeVN_RacePoint::SerializeFields(VArchive& ar)
{
    if (!ar.IsLoading())
    {
        // The kind goes first because loading needs it before anything else; the order here must
        // stay that of the reads below.
        ar << m_iKind;
        SerializeInteractiveFields(ar);
        SerializeEntityFields(ar);
        return;
    }
    ar >> m_iKind;
    if (!ar.HasError())
    {
        // The constructor takes the kind, so the race point cannot be made earlier. If the kind
        // could not be read, none is made and the placement step below is skipped.
        SetGameObject(new CRacePoint(m_iKind));
        PrepareDescription(EOT_RACEPOINT, 0);
    }
    SerializeInteractiveFields(ar);
    SerializeEntityFields(ar);
    // The entity has the stored placement only after SerializeEntityFields, so the copy comes
    // last. After a fault the race point is not moved.
    if (CRacePoint* pPoint = GetRacePoint(); pPoint && !ar.HasError() && GetEntity())
    {
        pPoint->SetOrientation(GetEntity()->GetOrientation());
        pPoint->SetPosition(GetEntity()->GetPosition());
        GiveObjectItsName();
    }
    NativeVN::NameObjectInFault(ar, *this);
}

void CNativeVN_RacePoint::OnLoaded()
{
    JoinGroupTree();
    JoinPointContainer(&VNEnginePlugin_cl::GetRacePointContainer, this);
}

// Spawn point.

CNativeVN_Spawnpoint::CNativeVN_Spawnpoint() : CNativeVN_InteractiveObject(KIND_ENTITY) { SetGameObject(new CSpawnPoint); }

const VType* CNativeVN_Spawnpoint::GetClassTypeId()
{
    // Registered as a kind of entity scene object, as the editor knows it.
    static const VType s_Type("CNativeVN_Spawnpoint", &CreateSpawnpointNative, sizeof(CNativeVN_Spawnpoint),
                              CNativeOrvex_Entity3D::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

CSpawnPoint* CNativeVN_Spawnpoint::GetSpawnPoint() const { return static_cast<CSpawnPoint*>(GetGameObject()); }

void* CNativeVN_Spawnpoint::GetObject() const { return GetSpawnPoint(); }

CEntity3D* CNativeVN_Spawnpoint::GetEntity3D() const { return GetSpawnPoint(); }

void CNativeVN_Spawnpoint::SerializeFields(VArchive& ar)
{
    if (ar.IsLoading() && GetSpawnPoint())
        PrepareDescription(EOT_WAYPOINT, 0);
    SerializeInteractiveFields(ar);
    SerializeEntityFields(ar);
    // Saving runs through the same calls as loading, so loading is tested again here; a save
    // neither moves the spawn point nor renames it.
    if (CSpawnPoint* pPoint = GetSpawnPoint(); ar.IsLoading() && pPoint && !ar.HasError() && GetEntity())
    {
        pPoint->SetOrientation(GetEntity()->GetOrientation());
        pPoint->SetPosition(GetEntity()->GetPosition());
        GiveObjectItsName();
    }
    NativeVN::NameObjectInFault(ar, *this);
}

void CNativeVN_Spawnpoint::OnLoaded()
{
    JoinGroupTree();
    JoinPointContainer(&VNEnginePlugin_cl::GetSpawnPointContainer, this);
}

// Way point.

CNativeVN_Waypoint::CNativeVN_Waypoint() : CNativeVN_InteractiveObject(KIND_ENTITY) { SetGameObject(new CWayPoint); }

// Registered under its C++ base class, unlike the race and spawn points, which are registered
// under CNativeOrvex_Entity3D.
const VType* CNativeVN_Waypoint::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_Waypoint", &CreateWaypointNative, sizeof(CNativeVN_Waypoint),
                              CNativeVN_InteractiveObject::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

CWayPoint* CNativeVN_Waypoint::GetWayPoint() const { return static_cast<CWayPoint*>(GetGameObject()); }

void* CNativeVN_Waypoint::GetObject() const { return GetWayPoint(); }

CEntity3D* CNativeVN_Waypoint::GetEntity3D() const { return GetWayPoint(); }

void CNativeVN_Waypoint::SerializeFields(VArchive& ar)
{
    if (ar.IsLoading() && GetWayPoint())
        PrepareDescription(EOT_WAYPOINT, 0);
    SerializeInteractiveFields(ar);
    SerializeEntityFields(ar);
    // Its position only: a way point keeps the orientation it was made with.
    if (CWayPoint* pPoint = GetWayPoint(); ar.IsLoading() && pPoint && !ar.HasError() && GetEntity())
    {
        pPoint->SetPosition(GetEntity()->GetPosition());
        GiveObjectItsName();
    }
    NativeVN::NameObjectInFault(ar, *this);
}

void CNativeVN_Waypoint::OnLoaded()
{
    JoinGroupTree();
    JoinPointContainer(&VNEnginePlugin_cl::GetWayPointContainer, this);
}
