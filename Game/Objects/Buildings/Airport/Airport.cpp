/*
 * Builds an airport out of runways, paired boundary points and parking points, and answers
 * occupancy, position and ray queries over them. Airport-wide lookups run through the runways in
 * the order they were added, so a flat index or a first match depends on that order. Runway
 * geometry rests on a box whose size is fixed at construction and whose centre and rotation are
 * refreshed on each transform change. Objects passed to the add methods are deleted by the
 * destructors, so the same one must not be added twice. The field box is made once and also sits
 * in the airport's collision set.
 */
#include "Game/Objects/Buildings/Airport/Airport.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>

CAirport::CRunwayBoundry::CRunwayBoundry(const char* szStartName, const char* szEndName, const OrvexVector3f& vStart,
                                         const OrvexVector3f& vEnd)
    : m_sStartName(szStartName ? szStartName : ""), m_sEndName(szEndName ? szEndName : ""), m_pStart(new CEntity3D),
      m_pEnd(new CEntity3D)
{
    m_pStart->IncPosition(vStart);
    m_pEnd->IncPosition(vEnd);
}

CAirport::CRunwayBoundry::~CRunwayBoundry()
{
    delete m_pStart;
    delete m_pEnd;
}

CAirport::CRunway::CRunway(float fLength, float fWidth, const char* szName, int iComputedEnds)
    : m_fLength(fLength), m_fWidth(fWidth), m_sName(szName ? szName : ""), m_iComputedEnds(iComputedEnds)
{
    // Local x is the length, y the width and z a fixed thickness of 1: a 1000 by 40 runway spans
    // (-500, -20, -0.5) to (500, 20, 0.5).
    m_Box.m_vMin = OrvexVector3f(-fLength * 0.5f, -fWidth * 0.5f, -0.5f);
    m_Box.m_vMax = OrvexVector3f(fLength * 0.5f, fWidth * 0.5f, 0.5f);
    m_Box.m_vSize = OrvexVector3f(fLength, fWidth, 1.0f);
    // Fills the centre and rotation, which the lines above leave unset, so the box is usable
    // before the runway is first moved.
    CRunway::OnTransformChanged();
}

void CAirport::CRunway::OnTransformChanged()
{
    m_Box.m_vCentre = GetGlobalPosition();
    m_Box.m_mRotation = GetGlobalOrientationMatrix();
}

// Not a pure query: finding a destroyed occupant clears the pointer, so IsOccupiedBy no longer
// matches that object afterwards. The occupant is dereferenced here, so it must stay in memory
// until it is cleared or this call has dropped it.
bool CAirport::CRunway::IsOccupied()
{
    if (!m_pOccupant)
        return false;
    if (!m_pOccupant->IsDestroyed())
        return true;
    m_pOccupant = nullptr;
    return false;
}

bool CAirport::CRunway::IsOnRunway(const OrvexVector3f& vPoint)
{
    const OrvexVector3f d = vPoint - m_Box.m_vCentre;
    const OrvexVector3f vAlong = m_Box.m_mRotation.GetColumn(0);
    // The sign does not matter, as only the absolute distance across is compared below.
    const OrvexVector3f vAcross = -m_Box.m_mRotation.GetColumn(1);
    return std::fabs(d.x * vAlong.x + d.y * vAlong.y) <= m_fLength &&
           std::fabs(d.x * vAcross.x + d.y * vAcross.y) <= m_fWidth;
}

bool CAirport::CRunway::IntersectRay(const SRunwayRay& ray, float fLength, SRunwayRayHit& hit)
{
    // The transpose of a rotation is its inverse; it takes the ray into the box's own axes, where
    // the box is axis-aligned.
    const OrvexMatrix3x3 mInverse = m_Box.m_mRotation.GetTransposed();
    const OrvexVector3f vLocalOrigin = mInverse * (ray.m_vOrigin - m_Box.m_vCentre);
    const OrvexVector3f vLocalDirection = mInverse * ray.m_vDirection;
    // This may set the flag before the surface test is done, so the later misses must clear it
    // again: IntersectRunways returns the flag, not this method's result.
    hit.m_bHit = OrvexAabb3d(m_Box.m_vMin, m_Box.m_vMax).IntersectsRay(vLocalOrigin, vLocalDirection);
    if (!hit.m_bHit)
        return false;
    // The top surface: through the centre raised half the thickness along the runway's up axis.
    const OrvexVector3f vNormal = m_Box.m_mRotation.GetColumn(2);
    const OrvexVector3f vTop = m_Box.m_vCentre + m_Box.m_mRotation * OrvexVector3f(0.0f, 0.0f, 0.5f);
    // Plane equation of the top surface: a point p lies on it when vNormal.Dot(p) + fOffset is 0.
    const float fOffset = -vNormal.Dot(vTop);
    const OrvexVector3f vSpan = ray.m_vDirection * fLength;
    // Divisor for t below, hence the check against nearly zero first. A zero fLength or direction
    // also ends there as a miss.
    const float fAcross = vNormal.Dot(vSpan);
    // A ray along the surface never reaches it.
    if (std::fabs(fAcross) < 1e-6f)
    {
        hit.m_bHit = false;
        return false;
    }
    // The crossing as a fraction of the span. On a level runway, an origin 10 above the top with
    // direction (0, 0, -1) and fLength 100 gives fAcross -100, t 0.1 and a distance of 10.
    const float t = -(vNormal.Dot(ray.m_vOrigin) + fOffset) / fAcross;
    const OrvexVector3f vCross = ray.m_vOrigin + vSpan * t;
    // Compares world heights, so a ray from below that crosses the top on its way up is dropped.
    if (vCross.z > ray.m_vOrigin.z)
    {
        hit.m_bHit = false;
        return false;
    }
    hit.m_fDistance = (vCross - ray.m_vOrigin).Length();
    hit.m_pRunway = this;
    return true;
}

IAirport::IParkingPoint* CAirport::CRunway::GetFreeParkingPoint()
{
    for (IParkingPoint* pPoint : m_ParkingPoints)
        if (!pPoint->IsOccupied())
            return pPoint;
    return nullptr;
}

CAirport::CRunway::~CRunway()
{
    // The boundaries' points and the parking points are children: they go first.
    for (IRunwayBoundry* pBoundary : m_Boundaries)
        delete pBoundary;
    for (IParkingPoint* pPoint : m_ParkingPoints)
        delete pPoint;
}

void CAirport::CRunway::GetStartPoint(OrvexVector3f& vPoint)
{
    // Worked out from the current transform: a 1000 long runway at the origin facing +X starts at
    // x = -500 and ends at x = 500.
    vPoint = GetGlobalPosition() - GetGlobalDirection() * (m_fLength * 0.5f);
}

void CAirport::CRunway::GetEndPoint(OrvexVector3f& vPoint)
{
    vPoint = GetGlobalPosition() + GetGlobalDirection() * (m_fLength * 0.5f);
}

void CAirport::CRunway::AddParkingPoint(IParkingPoint* pPoint)
{
    if (!pPoint)
        return;
    AddChild(pPoint);
    m_ParkingPoints.PushBack(pPoint);
}

void CAirport::CRunway::DebugDraw(int /*iUnused*/)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CDebugDrawManager* pDebugDraw = pEngine ? pEngine->GetDebugDrawManager() : nullptr;
    if (!pDebugDraw)
        return;
    // Drawn for this frame only: the caller draws again each frame it wants to see them.
    const float fLifetime = 0.0f;
    pDebugDraw->DrawOBB3D(&m_Box.m_mRotation, &m_Box.m_vCentre, &m_Box.m_vSize, DEBUG_BOX_COLOUR, 1.0f, fLifetime);
    for (IRunwayBoundry* pBoundary : m_Boundaries)
    {
        const OrvexVector3f vStart = pBoundary->GetStart()->GetGlobalPosition();
        const OrvexVector3f vEnd = pBoundary->GetEnd()->GetGlobalPosition();
        pDebugDraw->DrawLine3D(&vStart, &vEnd, DEBUG_BOUNDARY_COLOUR, 1.0f, fLifetime);
        pDebugDraw->DrawCross3D(&vStart, DEBUG_BOUNDARY_MARKER_SIZE, DEBUG_BOUNDARY_START_COLOUR, fLifetime);
        pDebugDraw->DrawCross3D(&vEnd, DEBUG_BOUNDARY_MARKER_SIZE, DEBUG_BOUNDARY_END_COLOUR, fLifetime);
    }
    for (IParkingPoint* pPoint : m_ParkingPoints)
    {
        const OrvexVector3f vPoint = pPoint->GetGlobalPosition();
        pDebugDraw->DrawCross3D(&vPoint, DEBUG_PARKING_MARKER_SIZE, DEBUG_PARKING_COLOUR, fLifetime);
    }
}

void CAirport::CRunway::AddBoundary(IRunwayBoundry* pBoundary)
{
    if (!pBoundary)
        return;
    // The boundary is not an entity itself, so its two ends are attached separately; their
    // positions then count from the runway and move with it.
    AddChild(pBoundary->GetStart());
    AddChild(pBoundary->GetEnd());
    m_Boundaries.PushBack(pBoundary);
}

CAirport::CAirport(int /*iUnused*/) {}

CAirport::~CAirport()
{
    // The collision set is emptied before the field box in it is deleted, so it is not left
    // holding a dangling pointer.
    GetCollisional()->RemoveAllObjects();
    for (IRunway* pRunway : m_Runways)
        delete pRunway;
    for (IRunwayBoundry* pBoundary : m_Boundaries)
        delete pBoundary;
    for (IParkingPoint* pPoint : m_ParkingPoints)
        delete pPoint;
    delete m_pFieldBox;
}

int CAirport::GetRunwayBoundariesCount()
{
    int iCount = 0;
    for (IRunway* pRunway : m_Runways)
        iCount += pRunway->GetBoundaries().GetCount();
    return iCount;
}

int CAirport::GetParkingPointsCount()
{
    int iCount = m_ParkingPoints.GetCount();
    for (IRunway* pRunway : m_Runways)
        iCount += pRunway->GetParkingPointsCount();
    return iCount;
}

void CAirport::AddRunway(IRunway* pRunway)
{
    if (!pRunway)
        return;
    AddChild(pRunway);
    m_Runways.PushBack(pRunway);
}

// Turns a flat index into a runway and a local index by subtracting the counts passed. With
// runways of 2 and 3 boundaries, index 3 becomes 1 on the second runway, and index 5 runs off the
// end and gives null.
IAirport::IRunwayBoundry* CAirport::GetRunwayBoundary(int iIndex)
{
    if (iIndex < 0)
        return nullptr;
    for (IRunway* pRunway : m_Runways)
    {
        const CVectorSimple<IRunwayBoundry*>& boundaries = pRunway->GetBoundaries();
        if (iIndex < boundaries.GetCount())
            return boundaries[iIndex];
        iIndex -= boundaries.GetCount();
    }
    return nullptr;
}

// Nothing is reserved: until the caller sets an occupant, the next call can return the same
// runway. The occupancy test comes first, so destroyed occupants are dropped even on runways
// without boundaries.
IAirport::IRunway* CAirport::GetFreeRunway()
{
    for (IRunway* pRunway : m_Runways)
        if (!pRunway->IsOccupied() && pRunway->GetBoundaries().GetCount() > 0)
            return pRunway;
    return nullptr;
}

// Must cover the same points as GetParkingPointsCount, because GetFreeParkingPoint uses the result
// without a null check. With 4 points of the airport's own, index 5 becomes 1 on the first runway,
// if that has at least 2.
IAirport::IParkingPoint* CAirport::GetParkingPoint(int iIndex)
{
    if (iIndex < 0)
        return nullptr;
    if (iIndex < m_ParkingPoints.GetCount())
        return m_ParkingPoints[iIndex];
    iIndex -= m_ParkingPoints.GetCount();
    for (IRunway* pRunway : m_Runways)
    {
        if (iIndex < pRunway->GetParkingPointsCount())
            return pRunway->GetParkingPoint(iIndex);
        iIndex -= pRunway->GetParkingPointsCount();
    }
    return nullptr;
}

IAirport::IParkingPoint* CAirport::GetFreeParkingPoint()
{
    const int iCount = GetParkingPointsCount();
    for (int i = 0; i < iCount; ++i)
    {
        IParkingPoint* pPoint = GetParkingPoint(i);
        if (!pPoint->IsOccupied())
            return pPoint;
    }
    return nullptr;
}

void CAirport::AddRunwayBoundary(IRunwayBoundry* pBoundary)
{
    if (!pBoundary)
        return;
    AddChild(pBoundary->GetStart());
    AddChild(pBoundary->GetEnd());
    m_Boundaries.PushBack(pBoundary);
}

void CAirport::AddParkingPoint(IParkingPoint* pPoint)
{
    if (pPoint)
        m_ParkingPoints.PushBack(pPoint);
}

// The earliest added runway wins, not the nearest. The flag is cleared up front because without
// runways nothing else would write it.
bool CAirport::IntersectRunways(const SRunwayRay& ray, float fLength, SRunwayRayHit& hit)
{
    hit.m_bHit = false;
    for (IRunway* pRunway : m_Runways)
        if (pRunway->IntersectRay(ray, fLength, hit))
            break;
    return hit.m_bHit;
}

bool CAirport::IsOnRunway(const OrvexVector3f& vPoint)
{
    for (IRunway* pRunway : m_Runways)
        if (pRunway->IsOnRunway(vPoint))
            return true;
    return false;
}

void CAirport::SetField(float fSizeX, float fSizeY, float /*fSizeZ*/)
{
    CCollisional* pSet = GetCollisional();
    // Tests for any object in the set, not just a field box. Going on would overwrite m_pFieldBox
    // and lose the first box, which the destructor has to delete.
    if (pSet->GetObjectsCount() > 0)
    {
        ORVEX_REPORT("CAirport::SetField", "Not implemented yet - file: %s, line %d\n", __FILE__, __LINE__);
        return;
    }
    m_bHasField = true;
    m_fFieldSizeX = fSizeX;
    m_fFieldSizeY = fSizeY;
    // Centred in x and y but standing on the origin in z: sizes 400 and 300 give (-200, -150, 0)
    // to (200, 150, 25).
    m_pFieldBox = new CPhysXInteractiveCollisionalObject(OrvexVector3f(-fSizeX * 0.5f, -fSizeY * 0.5f, 0.0f),
                                                         OrvexVector3f(fSizeX * 0.5f, fSizeY * 0.5f, FIELD_HEIGHT),
                                                         OrvexVector3f(), true);
    // Stored as the CEntity3D base pointer, so a reader must take it back as that type.
    m_pFieldBox->SetUserData(static_cast<CEntity3D*>(this));
    m_pFieldBox->SetGroup(FIELD_GROUP);
    pSet->AddObject(m_pFieldBox);
}

void CAirport::SetFieldCollisionEnabled(bool bEnabled)
{
    // The box stays in the set and only its group changes. A call before SetField has no lasting
    // effect, as SetField gives the new box FIELD_GROUP.
    if (m_pFieldBox)
        m_pFieldBox->SetGroup(bEnabled ? FIELD_GROUP : 0);
}

void CAirport::AttachToShip(IObjectAccess* pObjects)
{
    CObjectColection<CBaseShip>* pShips = pObjects ? pObjects->GetShips() : nullptr;
    if (!pShips)
        return;
    for (int i = 0; i < pShips->GetCount(); ++i)
    {
        CBaseShip* pShip = pShips->GetAt(i);
        const OrvexString* pName = pShip ? pShip->GetName() : nullptr;
        if (!pName || !(*pName == m_sShipName))
            continue;
        // Read before SetAirport, since becoming the ship's child changes what the global
        // orientation is derived from.
        const OrvexMatrix3x3 mWorld = GetGlobalOrientationMatrix();
        const OrvexMatrix3x3 mShip = pShip->GetOrientationMatrix();
        pShip->SetAirport(this);
        // Solves ship * local = world for the local orientation. With both turned about the same
        // axis, a ship at 30 degrees and an airport at 50 leave a local turn of 20.
        SetOrientation(mShip.GetTransposed() * mWorld);
        return;
    }
}
