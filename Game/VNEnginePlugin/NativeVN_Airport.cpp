/*
 * Lets scene files hold an airport with its runways. The airport native owns a CAirport, and
 * loading fills that object: placement and size first, then each runway with its parking points
 * and boundaries. The airport enters the world in OnLoaded and leaves it in DisposeObject or the
 * destructor. Saving takes its data from the runway natives given to AddRunwayNative, while
 * loading builds CRunway objects directly and leaves that list alone, so the two sides share only
 * the order of fields in the archive.
 */
#include "Game/VNEnginePlugin/NativeVN_Airport.h"

#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/VNEnginePlugin/NativeVN_Support.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VArchive.h"

#include <algorithm>

namespace
{
VTypedObject* CreateAirportNative() { return new CNativeVN_Airport; }
VTypedObject* CreateRunwayNative() { return new CNativeVN_AirportRunaway; }

// Bytes of the smallest stored runway, parking point and boundary.
constexpr size_t AIRPORT_RUNWAY_BYTES = 5 * NativeVN::VECTOR_BYTES + 4 + 4 + 4;
// Mirrors WriteRunwayPointRecord, a name and two vectors; a boundary is two such records. A change
// to the stored layout has to change these sizes as well.
constexpr size_t AIRPORT_PARKING_BYTES = NativeVN::STRING_BYTES + 2 * NativeVN::VECTOR_BYTES;
constexpr size_t AIRPORT_BOUNDARY_BYTES = 2 * AIRPORT_PARKING_BYTES;
// Shorter than this, a runway has no direction.
constexpr float AIRPORT_MIN_AXIS_LENGTH = 1e-6f;

// The vector scaled to length 1; false (unchanged) when it has no length.
bool NormalizeAirportAxis(OrvexVector3f& v)
{
    const float fLength = v.Length();
    // Written as a negated greater-than so that a NaN length is refused as well, before the
    // division.
    if (!(fLength > AIRPORT_MIN_AXIS_LENGTH))
        return false;
    v = v * (1.0f / fLength);
    return true;
}

// The order is fixed by ReadRunwayPointRecord: name, first vector, second vector, of which the
// second comes back as the position.
void WriteRunwayPointRecord(VArchive& ar, const CNativeVN_AirportRunaway::SRunwayPointRecord& record)
{
    ar.WriteStringBinary(record.m_sName.GetBuffer());
    ar << NativeVN::ToVision(record.m_vFirst) << NativeVN::ToVision(record.m_vSecond);
}

// A stored point: its name, a vector the game does not use and its position.
void ReadRunwayPointRecord(VArchive& ar, std::string& sName, OrvexVector3f& vPosition)
{
    // The unused vector still has to be read: the archive is sequential, and without this step the
    // first vector would be taken for the position.
    VisVector_cl vUnused, vRead;
    ar >> sName >> vUnused >> vRead;
    vPosition = NativeVN::ToOrvex(vRead);
}
} // namespace

// Runway.

CNativeVN_AirportRunaway::CNativeVN_AirportRunaway(bool bEditor) : CNativeOrvex_Entity3D(bEditor ? KIND_ENTITY : KIND_NONE) {}

CNativeVN_AirportRunaway::~CNativeVN_AirportRunaway() = default;

const VType* CNativeVN_AirportRunaway::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_AirportRunaway", &CreateRunwayNative, sizeof(CNativeVN_AirportRunaway),
                              CNativeOrvex_Entity3D::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeVN_AirportRunaway::DisposeObject()
{
    ClearData();
    CNativeOrvex_Entity3D::DisposeObject();
}

void CNativeVN_AirportRunaway::SetScale(float fLength, float fWidth, float fHeight)
{
    if (CEntity3D* pEntity = GetEntity())
        pEntity->SetScale(OrvexVector3f(fLength, fWidth, fHeight));
}

OrvexVector3f CNativeVN_AirportRunaway::GetFrontHalfExtent() const
{
    const CEntity3D* pEntity = GetEntity();
    if (!pEntity)
        return OrvexVector3f();
    // The x scale is the length, as SetScale stores it. With a direction of length 1 and a scale
    // of 2000 the result is 1000 long, from the centre to the front end.
    return pEntity->GetDirection() * (pEntity->GetScale().x * 0.5f);
}

OrvexVector3f CNativeVN_AirportRunaway::GetBackHalfExtent() const { return -GetFrontHalfExtent(); }

// Start and end lie evenly about the entity's position: centred at x = 500 with a length of 200
// along X, the start is 400 and the end 600. Without an entity both are the zero vector.
OrvexVector3f CNativeVN_AirportRunaway::GetStart() const
{
    const CEntity3D* pEntity = GetEntity();
    return pEntity ? pEntity->GetPosition() - GetFrontHalfExtent() : OrvexVector3f();
}

OrvexVector3f CNativeVN_AirportRunaway::GetEnd() const
{
    const CEntity3D* pEntity = GetEntity();
    return pEntity ? pEntity->GetPosition() + GetFrontHalfExtent() : OrvexVector3f();
}

float CNativeVN_AirportRunaway::GetWidth() const
{
    const CEntity3D* pEntity = GetEntity();
    return pEntity ? pEntity->GetScale().y : 0.0f;
}

void CNativeVN_AirportRunaway::ClearData()
{
    m_ParkingPoints.clear();
    m_Boundaries.clear();
}

// The order of the vectors matters: the loader skips the first and uses the second as the point's
// position.
void CNativeVN_AirportRunaway::AddParkingPoint(const OrvexVector3f& vFirst, const OrvexVector3f& vSecond, const char* szName)
{
    m_ParkingPoints.push_back({OrvexString(szName), vFirst, vSecond});
}

void CNativeVN_AirportRunaway::AddBoundary(const OrvexVector3f& vStartFirst, const OrvexVector3f& vStartSecond,
                                           const char* szStartName, const OrvexVector3f& vEndFirst,
                                           const OrvexVector3f& vEndSecond, const char* szEndName)
{
    m_Boundaries.emplace_back(SRunwayPointRecord{OrvexString(szStartName), vStartFirst, vStartSecond},
                              SRunwayPointRecord{OrvexString(szEndName), vEndFirst, vEndSecond});
}

// Stores nothing beyond the base's fields. Parking points and boundaries are written by the
// airport that lists this runway, so they are not saved from here.
void CNativeVN_AirportRunaway::SerializeFields(VArchive& ar)
{
    CNativeOrvex_Entity3D::SerializeFields(ar);
    // The game takes runways from their airport: a runway's own placement has nowhere to go.
    if (ar.IsLoading() && !ar.HasError() && !GetEntity())
        ORVEX_REPORT("CNativeVN_AirportRunaway::Serialize", "Runway '%s' holds no entity; its placement is not used",
                     GetName().GetBuffer());
    NativeVN::NameObjectInFault(ar, *this);
}

// Airport.

CNativeVN_Airport::CNativeVN_Airport() : CNativeOrvex_Entity3D(KIND_OBJECT), m_pAirport(new CAirport(1)) {}

CNativeVN_Airport::~CNativeVN_Airport()
{
    // Leaves the world before the delete, so the world is not left holding a pointer to a
    // destroyed airport.
    CVorennaWorld::RemoveSceneAirport(m_pAirport);
    delete m_pAirport;
    m_pAirport = nullptr;
}

const VType* CNativeVN_Airport::GetClassTypeId()
{
    static const VType s_Type("CNativeVN_Airport", &CreateAirportNative, sizeof(CNativeVN_Airport),
                              CNativeOrvex_Entity3D::GetClassTypeId(), VNEnginePlugin_cl::GetModule());
    return &s_Type;
}

// Cast to IAirport before the type is lost: with several bases the addresses can differ, so the
// receiver must turn the void pointer back into IAirport*, not CAirport*.
void* CNativeVN_Airport::GetObject() const { return static_cast<IAirport*>(m_pAirport); }

// This is the airport, not the scene object's own entity that GetEntity returns; after loading,
// the placement is on the airport.
CEntity3D* CNativeVN_Airport::GetEntity3D() const { return m_pAirport; }

void CNativeVN_Airport::DisposeObject()
{
    DeleteEntity();
    CVorennaWorld::RemoveSceneAirport(m_pAirport);
    delete m_pAirport;
    // Nulled because the destructor still runs later and deletes the same pointer; deleting null
    // does nothing.
    m_pAirport = nullptr;
    m_RunwayNatives.clear();
    CNativeOrvex_Entity3D::DisposeObject();
}

void CNativeVN_Airport::SetScale(float fX, float fY, float fZ)
{
    if (CEntity3D* pEntity = GetEntity())
        pEntity->SetScale(OrvexVector3f(fX, fY, fZ));
}

// Null is ignored. Duplicates are not looked for: a runway added twice is listed and saved twice,
// and one removal takes out one entry.
void CNativeVN_Airport::AddRunwayNative(CNativeVN_AirportRunaway* pRunway)
{
    if (pRunway)
        m_RunwayNatives.push_back(pRunway);
}

void CNativeVN_Airport::RemoveRunwayNative(CNativeVN_AirportRunaway* pRunway)
{
    // pRunway is used only once it is found in the list, so a null or a runway of another airport
    // ends here untouched.
    const auto it = std::find(m_RunwayNatives.begin(), m_RunwayNatives.end(), pRunway);
    if (it == m_RunwayNatives.end())
        return;
    // Detached only when this airport's entity is its parent; a runway attached elsewhere keeps
    // its place.
    if (CEntity3D* pEntity = pRunway->GetEntity(); pEntity && GetEntity() && pEntity->GetParent() == GetEntity())
        GetEntity()->RemoveChild(pEntity);
    *it = m_RunwayNatives.back();
    // The last entry has just taken the removed one's place, so the order is not kept: removing A
    // from A, B, C leaves C, B, and runways are saved in that order.
    m_RunwayNatives.pop_back();
}

void CNativeVN_Airport::SerializeFields(VArchive& ar)
{
    CNativeOrvex_Entity3D::SerializeFields(ar);
    CEntity3D* pEntity = GetEntity();
    if (!ar.IsLoading())
    {
        // The order of these writes is the file format, and the loading half and ReadRunways must
        // follow it: ship name, world position, relative position, three scales, the runway count,
        // then the runways.
        ar.WriteStringBinary(m_sShipName.c_str());
        // Without an entity a scale of 1 and a zero position are written, so the record keeps all
        // its fields and the loader stays in step.
        const OrvexVector3f vScale = pEntity ? pEntity->GetScale() : OrvexVector3f(1.0f, 1.0f, 1.0f);
        ar << NativeVN::ToVision(pEntity ? pEntity->GetGlobalPosition() : OrvexVector3f())
           << NativeVN::ToVision(m_vRelativePosition) << vScale.x << vScale.y << vScale.z;
        ar << static_cast<int32_t>(m_RunwayNatives.size());
        for (const CNativeVN_AirportRunaway* pRunway : m_RunwayNatives)
        {
            // Five vectors and a width. The loader uses the centre, start, end and width, and
            // reads the two half extents only to move past them.
            ar << NativeVN::ToVision(pRunway->GetCentre()) << NativeVN::ToVision(pRunway->GetStart())
               << NativeVN::ToVision(pRunway->GetEnd()) << NativeVN::ToVision(pRunway->GetBackHalfExtent())
               << NativeVN::ToVision(pRunway->GetFrontHalfExtent()) << pRunway->GetWidth();
            ar << static_cast<int32_t>(pRunway->GetParkingPointsCount());
            for (int i = 0; i < pRunway->GetParkingPointsCount(); ++i)
                WriteRunwayPointRecord(ar, pRunway->GetParkingPoint(i));
            ar << static_cast<int32_t>(pRunway->GetBoundariesCount());
            for (int i = 0; i < pRunway->GetBoundariesCount(); ++i)
            {
                WriteRunwayPointRecord(ar, pRunway->GetBoundary(i).first);
                WriteRunwayPointRecord(ar, pRunway->GetBoundary(i).second);
            }
        }
        return;
    }

    VisVector_cl vWorldPosition, vRelativePosition;
    float afSize[3] = {0.0f, 0.0f, 0.0f};
    ar >> m_sShipName >> vWorldPosition >> vRelativePosition >> afSize[0] >> afSize[1] >> afSize[2];
    // Read ahead of the error test, so the airport object is not touched until the fixed fields
    // and this count have been taken from the archive.
    const int32_t iRunways = NativeVN::ReadCount(ar, AIRPORT_RUNWAY_BYTES, "runways");
    m_vRelativePosition = NativeVN::ToOrvex(vRelativePosition);
    if (ar.HasError() || !m_pAirport || !pEntity)
    {
        NativeVN::NameObjectInFault(ar, *this);
        return;
    }
    m_pAirport->SetShipName(m_sShipName.c_str());
    m_pAirport->SetName(GetName().GetBuffer());
    m_pAirport->SetField(afSize[0], afSize[1], afSize[2]);
    // The scene object's own entity stays at the origin; the airport carries the placement.
    pEntity->SetGlobalPosition(OrvexVector3f());
    // The ship name decides which stored position counts: under the ground name the world position
    // is set, under any other the relative one.
    if (m_sShipName == GROUND_SHIP_NAME)
        m_pAirport->SetGlobalPosition(NativeVN::ToOrvex(vWorldPosition));
    else
        m_pAirport->SetPosition(m_vRelativePosition);
    // Has to come before ReadRunways, which uses this orientation to bring each runway's axes into
    // the airport's frame.
    m_pAirport->SetGlobalOrientation(pEntity->GetGlobalOrientationMatrix());
    ReadRunways(ar, iRunways);
    NativeVN::NameObjectInFault(ar, *this);
}

void CNativeVN_Airport::ReadRunways(VArchive& ar, int32_t iRunways)
{
    // The transpose of a rotation is its inverse, so multiplying by it turns world axes into axes
    // relative to the airport.
    const OrvexMatrix3x3 mAirportTransposed = m_pAirport->GetGlobalOrientationMatrix().GetTransposed();
    // The error test on each pass stops a broken archive from making the rest of the announced
    // runways out of nothing.
    for (int32_t iRunway = 0; iRunway < iRunways && !ar.HasError(); ++iRunway)
    {
        VisVector_cl vCentre, vStart, vEnd, vBack, vFront;
        float fWidth = 0.0f;
        ar >> vCentre >> vStart >> vEnd >> vBack >> vFront >> fWidth;
        if (ar.HasError())
            return;
        const OrvexVector3f vFrom = NativeVN::ToOrvex(vStart);
        const OrvexVector3f vTo = NativeVN::ToOrvex(vEnd);
        // The length is measured between the stored ends: from (0, 0, 0) to (1500, 2000, 0) it is
        // 2500.
        CAirport::CRunway* pRunway = new CAirport::CRunway((vTo - vFrom).Length(), fWidth, RUNWAY_NAME, 1);
        pRunway->SetPosition(NativeVN::ToOrvex(vCentre));
        // Its X axis from the start to the end, Y across, Z up; a runway without a length or
        // standing upright keeps the airport's axes.
        OrvexVector3f vDirection = vTo - vFrom;
        // For a direction of (3, 0, 0) this gives (0, 3, 0); scaled to length 1, their cross
        // product is (0, 0, 1), which is up. A vertical direction gives a zero vector, which the
        // length test below refuses.
        OrvexVector3f vSide = OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vDirection);
        OrvexMatrix3x3 mWorld;
        if (NormalizeAirportAxis(vDirection) && NormalizeAirportAxis(vSide))
            mWorld = OrvexMatrix3x3::FromColumns(vDirection, vSide, vDirection.Cross(vSide));
        else
            mWorld = m_pAirport->GetGlobalOrientationMatrix();
        // With airport and runway both turned 30 degrees about Z the product is the identity: the
        // runway has no turn of its own relative to the airport. The fallback above comes out the
        // same way.
        pRunway->SetOrientation(mAirportTransposed * mWorld);
        // Added before its points are read, so when the archive fails further on, the airport
        // already holds the runway and what was read for it.
        m_pAirport->AddRunway(pRunway);

        const int32_t iParking = NativeVN::ReadCount(ar, AIRPORT_PARKING_BYTES, "parking points");
        for (int32_t i = 0; i < iParking && !ar.HasError(); ++i)
        {
            std::string sName;
            OrvexVector3f vPosition;
            ReadRunwayPointRecord(ar, sName, vPosition);
            CAirport::CParkingPoint* pPoint = new CAirport::CParkingPoint;
            pPoint->SetPointName(sName.c_str());
            pPoint->SetPosition(vPosition);
            pRunway->AddParkingPoint(pPoint);
        }
        const int32_t iBoundaries = NativeVN::ReadCount(ar, AIRPORT_BOUNDARY_BYTES, "boundaries");
        // Each boundary is two point records, start then end, as the saving half writes them.
        for (int32_t i = 0; i < iBoundaries && !ar.HasError(); ++i)
        {
            std::string sStartName, sEndName;
            OrvexVector3f vStartPosition, vEndPosition;
            ReadRunwayPointRecord(ar, sStartName, vStartPosition);
            ReadRunwayPointRecord(ar, sEndName, vEndPosition);
            pRunway->AddBoundary(
                new CAirport::CRunwayBoundry(sStartName.c_str(), sEndName.c_str(), vStartPosition, vEndPosition));
        }
    }
}

void CNativeVN_Airport::OnLoaded()
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    if (pPlugin && pPlugin->GetAirportContainer())
        pPlugin->GetAirportContainer()->Add(this);
    // Done whether or not there is a plug-in or a container; the destructor and DisposeObject make
    // the matching removal.
    CVorennaWorld::AddSceneAirport(m_pAirport);
}
