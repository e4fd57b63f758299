// Airports: somewhere for planes to take off and land. An airport is an entity with runways
// (child entities whose local X axis runs from the start to the end), each with its parking
// points and approach boundaries (pairs of named points), and its own parking points and
// boundaries. It stands on the ground or on a ship named by its ship name ("root" for the
// ground). The airport owns its runways and what it holds; a runway owns its parking points
// and boundaries; a boundary owns its two points. Main thread only.
//
// Planes and the AI ask an airport for a free runway (one with at least one boundary whose
// occupant is missing or destroyed), free parking points, the runway under a point and the
// runway surface under a ray. The airfield box (group 0x400000, 25 high from the airport's
// origin) tells planes they are over the field. An airport on a ship becomes the ship's child
// when the mission attaches it, keeping its orientation in the world.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CInteractiveObject;
class CPhysXInteractiveCollisionalObject;
class IObjectAccess;

// A runway's box: local corners (-length/2, -width/2, -0.5)..(length/2, width/2, 0.5) around
// the runway entity's global position, turned by its global orientation.
struct SRunwayBox
{
    OrvexVector3f m_vMin;
    OrvexVector3f m_vMax;
    OrvexVector3f m_vCentre;
    OrvexMatrix3x3 m_mRotation;
    OrvexVector3f m_vSize;
};

// A ray for the runway tests; the direction need not be of unit length.
struct SRunwayRay
{
    OrvexVector3f m_vOrigin;
    OrvexVector3f m_vDirection;
};

struct SRunwayRayHit;

class IAirport : public CEntity3D
{
public:
    static constexpr int FIELD_GROUP = 0x400000;
    static constexpr float FIELD_HEIGHT = 25.0f;

    class IRunway;

    class IParkingPoint : public CEntity3D
    {
    public:
        // A destroyed occupant still holds the point.
        virtual bool IsOccupied() = 0;
        virtual void SetOccupant(CInteractiveObject* pObject) = 0;
        virtual void ClearOccupant() = 0;
        // The name the scene gives the point ("Stand_1"); empty when it has none.
        void SetPointName(const char* szName) { m_sPointName = szName ? szName : ""; }
        const OrvexString& GetPointName() const { return m_sPointName; }

    private:
        OrvexString m_sPointName;
    };

    class IRunwayBoundry
    {
    public:
        virtual ~IRunwayBoundry() = default;
        virtual CEntity3D* GetStart() = 0;
        virtual CEntity3D* GetEnd() = 0;
        virtual OrvexString GetStartName() = 0;
        virtual OrvexString GetEndName() = 0;
    };

    class IRunway : public CEntity3D
    {
    public:
        // The global position minus (start) or plus (end) the global X axis times half the length.
        virtual void GetStartPoint(OrvexVector3f& vPoint) = 0;
        virtual void GetEndPoint(OrvexVector3f& vPoint) = 0;
        // A destroyed occupant is forgotten here and the runway is free.
        virtual bool IsOccupied() = 0;
        virtual void SetOccupant(CInteractiveObject* pObject) = 0;
        virtual void ClearOccupant() = 0;
        virtual bool IsOccupiedBy(const CInteractiveObject* pObject) = 0;
        virtual float GetWidth() = 0;
        // The point's distance from the centre along the runway is at most its length and
        // across it at most its width (the full sizes, not the halves); heights are ignored.
        virtual bool IsOnRunway(const OrvexVector3f& vPoint) = 0;
        // The ray against the runway's box, then the distance along it to the top surface. A
        // surface above the ray's origin, or a ray parallel to it, is a miss.
        virtual bool IntersectRay(const SRunwayRay& ray, float fLength, SRunwayRayHit& hit) = 0;
        // Makes the point a child of the runway and keeps it.
        virtual void AddParkingPoint(IParkingPoint* pPoint) = 0;
        virtual int GetParkingPointsCount() = 0;
        virtual IParkingPoint* GetParkingPoint(int iIndex) = 0;
        virtual IParkingPoint* GetFreeParkingPoint() = 0;
        // A debugging aid for this frame: the runway's box, each boundary as a line with marked
        // ends and each parking point's marker, through the engine's debug drawing (nothing
        // without it). The argument is not used.
        virtual void DebugDraw(int iUnused) = 0;
        // Makes the boundary's points children of the runway and keeps it.
        virtual void AddBoundary(IRunwayBoundry* pBoundary) = 0;
        virtual const CVectorSimple<IRunwayBoundry*>& GetBoundaries() = 0;
        virtual OrvexString GetName() = 0;
    };

    virtual void SetName(const char* szName) = 0;
    virtual void SetShipName(const char* szName) = 0;
    virtual const OrvexString& GetName() = 0;
    virtual const OrvexString& GetShipName() = 0;
    // The airfield box's collisions on (its group) or off.
    virtual void SetFieldCollisionEnabled(bool bEnabled) = 0;
    // The runways' boundaries, runway after runway (the airport's own are not counted).
    virtual int GetRunwayBoundariesCount() = 0;
    virtual IRunwayBoundry* GetRunwayBoundary(int iIndex) = 0;
    virtual int GetRunwaysCount() = 0;
    virtual IRunway* GetRunway(int iIndex) = 0;
    // The first runway in order that is free and has a boundary; null when none.
    virtual IRunway* GetFreeRunway() = 0;
    // The airport's own parking points, then each runway's.
    virtual int GetParkingPointsCount() = 0;
    virtual IParkingPoint* GetParkingPoint(int iIndex) = 0;
    virtual IParkingPoint* GetFreeParkingPoint() = 0;
    // Makes the runway a child of the airport and keeps it.
    virtual void AddRunway(IRunway* pRunway) = 0;
    // Makes the boundary's points children of the airport and keeps it.
    virtual void AddRunwayBoundary(IRunwayBoundry* pBoundary) = 0;
    // Keeps the point (it is not made a child).
    virtual void AddParkingPoint(IParkingPoint* pPoint) = 0;
    // The first runway that reports a hit; clears the hit first.
    virtual bool IntersectRunways(const SRunwayRay& ray, float fLength, SRunwayRayHit& hit) = 0;
    virtual bool IsOnRunway(const OrvexVector3f& vPoint) = 0;
    // Sits the airport on the first of the mission's ships named by its ship name, keeping its
    // orientation in the world; without such a ship (an airport on the ground) nothing happens.
    virtual void AttachToShip(IObjectAccess* pObjects) = 0;
};

// Distance and runway are written only on a hit.
struct SRunwayRayHit
{
    bool m_bHit = false;
    float m_fDistance = 0.0f;
    IAirport::IRunway* m_pRunway = nullptr;
};

class CAirport : public IAirport
{
public:
    class CParkingPoint : public IParkingPoint
    {
    public:
        CParkingPoint() = default;
        bool IsOccupied() override { return m_pOccupant != nullptr; }
        void SetOccupant(CInteractiveObject* pObject) override { m_pOccupant = pObject; }
        void ClearOccupant() override { m_pOccupant = nullptr; }

    private:
        CInteractiveObject* m_pOccupant = nullptr; // not owned
    };

    class CRunwayBoundry : public IRunwayBoundry
    {
    public:
        // Two point entities at the positions (local to whatever they are attached to).
        CRunwayBoundry(const char* szStartName, const char* szEndName, const OrvexVector3f& vStart, const OrvexVector3f& vEnd);
        ~CRunwayBoundry() override;
        CEntity3D* GetStart() override { return m_pStart; }
        CEntity3D* GetEnd() override { return m_pEnd; }
        OrvexString GetStartName() override { return m_sStartName; }
        OrvexString GetEndName() override { return m_sEndName; }

    private:
        OrvexString m_sStartName;
        OrvexString m_sEndName;
        CEntity3D* m_pStart; // owned
        CEntity3D* m_pEnd;   // owned
    };

    class CRunway : public IRunway
    {
    public:
        // bComputedEnds: the ends follow from the centre and the X axis (the scene passes 1).
        CRunway(float fLength, float fWidth, const char* szName, int iComputedEnds);
        ~CRunway() override;

        void GetStartPoint(OrvexVector3f& vPoint) override;
        void GetEndPoint(OrvexVector3f& vPoint) override;
        bool IsOccupied() override;
        void SetOccupant(CInteractiveObject* pObject) override { m_pOccupant = pObject; }
        void ClearOccupant() override { m_pOccupant = nullptr; }
        bool IsOccupiedBy(const CInteractiveObject* pObject) override { return pObject == m_pOccupant; }
        float GetWidth() override { return m_fWidth; }
        bool IsOnRunway(const OrvexVector3f& vPoint) override;
        bool IntersectRay(const SRunwayRay& ray, float fLength, SRunwayRayHit& hit) override;
        void AddParkingPoint(IParkingPoint* pPoint) override;
        int GetParkingPointsCount() override { return m_ParkingPoints.GetCount(); }
        IParkingPoint* GetParkingPoint(int iIndex) override { return m_ParkingPoints[iIndex]; }
        IParkingPoint* GetFreeParkingPoint() override;
        void DebugDraw(int iUnused) override;
        void AddBoundary(IRunwayBoundry* pBoundary) override;
        const CVectorSimple<IRunwayBoundry*>& GetBoundaries() override { return m_Boundaries; }
        OrvexString GetName() override { return m_sName; }

        // The debug drawing's colours (0xAARRGGBB) and marker sizes.
        static constexpr uint32_t DEBUG_BOX_COLOUR = 0xFFFFFF00u;
        static constexpr uint32_t DEBUG_BOUNDARY_COLOUR = 0xFFFF0000u;
        static constexpr uint32_t DEBUG_BOUNDARY_START_COLOUR = 0xFF0000FFu;
        static constexpr uint32_t DEBUG_BOUNDARY_END_COLOUR = 0xFFFF8000u;
        static constexpr uint32_t DEBUG_PARKING_COLOUR = 0xFFFFFF00u;
        static constexpr float DEBUG_BOUNDARY_MARKER_SIZE = 2.0f;
        static constexpr float DEBUG_PARKING_MARKER_SIZE = 10.0f;

        float GetLength() const { return m_fLength; }
        const SRunwayBox& GetBox() const { return m_Box; }
        // The box follows the runway's global position and orientation.
        void OnTransformChanged() override;

    private:
        CInteractiveObject* m_pOccupant = nullptr; // not owned
        float m_fLength;
        float m_fWidth;
        SRunwayBox m_Box;
        CVectorSimple<IParkingPoint*> m_ParkingPoints{5, 1.5f}; // owned
        CVectorSimple<IRunwayBoundry*> m_Boundaries{5, 1.5f};   // owned
        OrvexString m_sName;
        [[maybe_unused]] int m_iComputedEnds;
    };

    // Empty; the scene passes 1, which the airport does not read.
    explicit CAirport(int iUnused);
    ~CAirport() override;

    void SetName(const char* szName) override { m_sName = szName ? szName : ""; }
    void SetShipName(const char* szName) override { m_sShipName = szName ? szName : ""; }
    const OrvexString& GetName() override { return m_sName; }
    const OrvexString& GetShipName() override { return m_sShipName; }
    void SetFieldCollisionEnabled(bool bEnabled) override;
    int GetRunwayBoundariesCount() override;
    IRunwayBoundry* GetRunwayBoundary(int iIndex) override;
    int GetRunwaysCount() override { return m_Runways.GetCount(); }
    IRunway* GetRunway(int iIndex) override { return m_Runways[iIndex]; }
    IRunway* GetFreeRunway() override;
    int GetParkingPointsCount() override;
    IParkingPoint* GetParkingPoint(int iIndex) override;
    IParkingPoint* GetFreeParkingPoint() override;
    void AddRunway(IRunway* pRunway) override;
    void AddRunwayBoundary(IRunwayBoundry* pBoundary) override;
    void AddParkingPoint(IParkingPoint* pPoint) override;
    bool IntersectRunways(const SRunwayRay& ray, float fLength, SRunwayRayHit& hit) override;
    bool IsOnRunway(const OrvexVector3f& vPoint) override;
    void AttachToShip(IObjectAccess* pObjects) override;

    // The airfield box: x and y of the airport's own axes (z is not used), from the airport's
    // origin up 25. The first size given stays (a later one is reported).
    void SetField(float fSizeX, float fSizeY, float fSizeZ);
    bool HasField() const { return m_bHasField; }
    CPhysXInteractiveCollisionalObject* GetFieldBox() const { return m_pFieldBox; }
    float GetFieldSizeX() const { return m_fFieldSizeX; }
    float GetFieldSizeY() const { return m_fFieldSizeY; }

private:
    OrvexString m_sName;
    OrvexString m_sShipName;
    CVectorSimple<IRunway*> m_Runways{5, 1.5f};             // owned
    CVectorSimple<IRunwayBoundry*> m_Boundaries{5, 1.5f};   // owned
    CVectorSimple<IParkingPoint*> m_ParkingPoints{5, 1.5f}; // owned
    CPhysXInteractiveCollisionalObject* m_pFieldBox = nullptr; // owned
    bool m_bHasField = false;
    float m_fFieldSizeX = 0.0f;
    float m_fFieldSizeY = 0.0f;
};
