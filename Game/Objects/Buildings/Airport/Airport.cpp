#include "Game/Objects/Buildings/Airport/Airport.h"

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

void CAirport::CRunway::AddBoundary(IRunwayBoundry* pBoundary)
{
    if (!pBoundary)
        return;
    AddChild(pBoundary->GetStart());
    AddChild(pBoundary->GetEnd());
    m_Boundaries.PushBack(pBoundary);
}

CAirport::CAirport(int /*iUnused*/) {}

CAirport::~CAirport()
{
    for (IRunway* pRunway : m_Runways)
        delete pRunway;
    for (IRunwayBoundry* pBoundary : m_Boundaries)
        delete pBoundary;
    for (IParkingPoint* pPoint : m_ParkingPoints)
        delete pPoint;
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

void CAirport::SetField(float fSizeX, float fSizeY, float /*fSizeZ*/)
{
    if (m_bHasField)
        return;
    m_bHasField = true;
    m_fFieldSizeX = fSizeX;
    m_fFieldSizeY = fSizeY;
}
