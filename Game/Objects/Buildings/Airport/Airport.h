// Airports: somewhere for planes to take off and land. An airport is an entity with runways
// (child entities whose local X axis runs from the start to the end), each with its parking
// points and approach boundaries (pairs of named points), and its own parking points and
// boundaries. It stands on the ground or on a ship named by its ship name ("root" for the
// ground). The airport owns its runways and what it holds; a runway owns its parking points
// and boundaries; a boundary owns its two points. Main thread only.
//
// The airfield box, the runway queries and attaching to ships come with the airports' own
// work; until then an airport is what its scene object built.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CInteractiveObject;

class IAirport : public CEntity3D
{
public:
    class IRunway;

    class IParkingPoint : public CEntity3D
    {
    public:
        virtual bool IsOccupied() = 0;
        virtual void SetOccupant(CInteractiveObject* pObject) = 0;
        virtual void ClearOccupant() = 0;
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
        virtual float GetWidth() = 0;
        // Makes the point a child of the runway and keeps it.
        virtual void AddParkingPoint(IParkingPoint* pPoint) = 0;
        virtual int GetParkingPointsCount() = 0;
        virtual IParkingPoint* GetParkingPoint(int iIndex) = 0;
        // Makes the boundary's points children of the runway and keeps it.
        virtual void AddBoundary(IRunwayBoundry* pBoundary) = 0;
        virtual const CVectorSimple<IRunwayBoundry*>& GetBoundaries() = 0;
        virtual OrvexString GetName() = 0;
    };

    virtual void SetName(const char* szName) = 0;
    virtual void SetShipName(const char* szName) = 0;
    virtual const OrvexString& GetName() = 0;
    virtual const OrvexString& GetShipName() = 0;
    virtual int GetRunwayBoundariesCount() = 0;
    virtual int GetRunwaysCount() = 0;
    virtual IRunway* GetRunway(int iIndex) = 0;
    virtual int GetParkingPointsCount() = 0;
    // Makes the runway a child of the airport and keeps it.
    virtual void AddRunway(IRunway* pRunway) = 0;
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
        float GetWidth() override { return m_fWidth; }
        void AddParkingPoint(IParkingPoint* pPoint) override;
        int GetParkingPointsCount() override { return m_ParkingPoints.GetCount(); }
        IParkingPoint* GetParkingPoint(int iIndex) override { return m_ParkingPoints[iIndex]; }
        void AddBoundary(IRunwayBoundry* pBoundary) override;
        const CVectorSimple<IRunwayBoundry*>& GetBoundaries() override { return m_Boundaries; }
        OrvexString GetName() override { return m_sName; }

        float GetLength() const { return m_fLength; }

    private:
        float m_fLength;
        float m_fWidth;
        CVectorSimple<IParkingPoint*> m_ParkingPoints{5, 1.5f}; // owned
        CVectorSimple<IRunwayBoundry*> m_Boundaries{5, 1.5f};   // owned
        OrvexString m_sName;
        int m_iComputedEnds;
    };

    // Empty; the scene passes 1, which the airport does not read.
    explicit CAirport(int iUnused);
    ~CAirport() override;

    void SetName(const char* szName) override { m_sName = szName ? szName : ""; }
    void SetShipName(const char* szName) override { m_sShipName = szName ? szName : ""; }
    const OrvexString& GetName() override { return m_sName; }
    const OrvexString& GetShipName() override { return m_sShipName; }
    int GetRunwayBoundariesCount() override;
    int GetRunwaysCount() override { return m_Runways.GetCount(); }
    IRunway* GetRunway(int iIndex) override { return m_Runways[iIndex]; }
    int GetParkingPointsCount() override;
    void AddRunway(IRunway* pRunway) override;

    // The size of the airfield box: x and y of the airport's own axes (z is not used). The
    // first size given stays.
    void SetField(float fSizeX, float fSizeY, float fSizeZ);
    bool HasField() const { return m_bHasField; }
    float GetFieldSizeX() const { return m_fFieldSizeX; }
    float GetFieldSizeY() const { return m_fFieldSizeY; }

private:
    OrvexString m_sName;
    OrvexString m_sShipName;
    CVectorSimple<IRunway*> m_Runways{5, 1.5f};             // owned
    CVectorSimple<IRunwayBoundry*> m_Boundaries{5, 1.5f};   // owned
    CVectorSimple<IParkingPoint*> m_ParkingPoints{5, 1.5f}; // owned
    bool m_bHasField = false;
    float m_fFieldSizeX = 0.0f;
    float m_fFieldSizeY = 0.0f;
};
