// The scene objects of airports and of their runways. An airport's scene object makes its
// airport when it is made and fills it while the scene loads. It stores its placement, then
// its ship's name (string; "root" for an airport on the ground), its world position and its
// position on the ship (vectors), the airfield's size x, y, z (floats) and its runways (an
// int32 count): each a centre (relative to the airport), start and end points, two half
// extents (vectors), a width (float), its parking points (an int32 count; each a name, a
// vector and its position on the runway) and its boundaries (an int32 count; each a start and
// an end, each a name, a vector and a position). Counts below 0 or beyond what the bytes left
// can hold refuse the scene object.
//
// A runway's own scene object belongs to the editor: in the game it holds nothing, reads its
// placement and throws it away. The editor keeps one per runway under the airport's scene
// object, whose stored runways are written from them.
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <memory>
#include <string>
#include <vector>

class CAirport;

class CNativeVN_AirportRunaway : public CNativeOrvex_Entity3D
{
public:
    // A parking point or one end of a boundary, as the editor keeps it.
    struct SRunwayPointRecord
    {
        OrvexString m_sName;
        OrvexVector3f m_vFirst;
        OrvexVector3f m_vSecond; // the position relative to the runway
    };
    using SBoundaryRecord = std::pair<SRunwayPointRecord, SRunwayPointRecord>; // start, end

    // bEditor: an entity whose position, direction and scale (length x, width y) make the runway.
    explicit CNativeVN_AirportRunaway(bool bEditor = false);
    ~CNativeVN_AirportRunaway() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void DisposeObject() override;

    // Editor operations.
    void SetScale(float fLength, float fWidth, float fHeight);
    void SetCentre(const OrvexVector3f& vCentre) { m_vCentre = vCentre; }
    const OrvexVector3f& GetCentre() const { return m_vCentre; }
    // The entity's position minus (start) or plus (end) its direction times half the length.
    OrvexVector3f GetStart() const;
    OrvexVector3f GetEnd() const;
    OrvexVector3f GetBackHalfExtent() const;
    OrvexVector3f GetFrontHalfExtent() const;
    float GetWidth() const;
    int GetParkingPointsCount() const { return static_cast<int>(m_ParkingPoints.size()); }
    const SRunwayPointRecord& GetParkingPoint(int iIndex) const { return m_ParkingPoints[static_cast<size_t>(iIndex)]; }
    int GetBoundariesCount() const { return static_cast<int>(m_Boundaries.size()); }
    const SBoundaryRecord& GetBoundary(int iIndex) const { return m_Boundaries[static_cast<size_t>(iIndex)]; }
    void ClearData();
    void AddParkingPoint(const OrvexVector3f& vFirst, const OrvexVector3f& vSecond, const char* szName);
    void AddBoundary(const OrvexVector3f& vStartFirst, const OrvexVector3f& vStartSecond, const char* szStartName,
                     const OrvexVector3f& vEndFirst, const OrvexVector3f& vEndSecond, const char* szEndName);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;

private:
    std::vector<SRunwayPointRecord> m_ParkingPoints;
    std::vector<SBoundaryRecord> m_Boundaries;
    OrvexVector3f m_vCentre;
};

class CNativeVN_Airport : public CNativeOrvex_Entity3D
{
public:
    // The name ships carry that means the ground.
    static constexpr const char* GROUND_SHIP_NAME = "root";
    static constexpr const char* RUNWAY_NAME = "defaultName";

    // Its placeholder object and its airport.
    CNativeVN_Airport();
    ~CNativeVN_Airport() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Deletes the placeholder, then the airport; forgets the runway scene objects.
    void DisposeObject() override;
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const;
    CAirport* GetAirport() const { return m_pAirport; }

    // Editor operations: the airfield size (the entity's scale), the position on the ship,
    // the ship's name, and the runway scene objects (not owned).
    void SetScale(float fX, float fY, float fZ);
    void SetRelativePosition(const OrvexVector3f& vPosition) { m_vRelativePosition = vPosition; }
    void SetShipName(const char* szName) { m_sShipName = szName ? szName : ""; }
    void AddRunwayNative(CNativeVN_AirportRunaway* pRunway);
    void RemoveRunwayNative(CNativeVN_AirportRunaway* pRunway);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;

private:
    void ReadRunways(VArchive& ar, int32_t iRunways);

    std::vector<CNativeVN_AirportRunaway*> m_RunwayNatives; // the editor's, not owned
    std::string m_sShipName = GROUND_SHIP_NAME;
    CAirport* m_pAirport;                                     // owned
    OrvexVector3f m_vRelativePosition;
};
