// The static world in the physics scene: the terrain's sectors, the scene's static meshes and
// its planar waters, each one collision object over their actors, registered with the physics
// manager. The world's loading task creates them in that order and gives them their category
// words (terrain 0x2, static meshes 0x8, water 0x4); their mask words stay 0, so they record no
// contacts themselves. The terrain also answers height queries, and the terrain and the water
// answer ray casts through the free functions below.
#pragma once

#include "Game/World/Physics/PhysXCollisionalObject.h"

#include <memory>
#include <vector>

class VTerrainSector;
class vPhysXObject;

// The shared workings of the three.
class CPhysXStaticCollisionalObject : public CPhysXCollisionalObject
{
public:
    bool TestShapesA(const OrvexVector3f& vCenter, const OrvexVector3f& vHalfExtents,
                     const OrvexMatrix3x3& mOrientation) override;
    bool TestShapesB(const OrvexVector3f& vMin, const OrvexVector3f& vMax) override;
    void SetDebugVisible(bool bOn) override;
    int GetActorCount() override { return static_cast<int>(m_Actors.size()); }
    NxActor* GetActor(int iIndex) override;
    void StartSimulation() override {}
    void SyncToPhysics() override;
    bool IsCollisionActive() override { return true; }

protected:
    CPhysXStaticCollisionalObject(const char* szSource, size_t uFirstCapacity, bool bFirstShapeOnly);

    std::vector<NxActor*> m_Actors;
    bool m_bFirstShapeOnly;
};

class CPhysXTerrainCollisionalObject : public CPhysXStaticCollisionalObject
{
public:
    CPhysXTerrainCollisionalObject();
    ~CPhysXTerrainCollisionalObject() override;
    static CPhysXTerrainCollisionalObject* GetInstance();
    int GetSectorCount() const { return static_cast<int>(m_Sectors.size()); }

private:
    std::vector<VTerrainSector*> m_Sectors; // each kept with a reference and a lock
};

class CPhysXStaticMeshCollisionalObject : public CPhysXStaticCollisionalObject
{
public:
    CPhysXStaticMeshCollisionalObject();
    ~CPhysXStaticMeshCollisionalObject() override;
    void SyncToPhysics() override;

private:
    std::vector<vPhysXObject*> m_Owners; // the module's static mesh physics, not owned
};

class CPhysXWaterCollisionalObject : public CPhysXStaticCollisionalObject
{
public:
    // Depth of the water box below the surface.
    static constexpr float WATER_BOX_HALF_DEPTH = 15.0f; // m

    CPhysXWaterCollisionalObject();
    ~CPhysXWaterCollisionalObject() override;
    static CPhysXWaterCollisionalObject* GetInstance();

private:
    std::vector<std::unique_ptr<vPhysXObject>> m_Objects;
};

// The terrain's height at (x, y): the first terrain's sector there, between its samples, plus the
// terrain's base height. False, with the smallest positive float, without a terrain object or
// terrain, or outside the sector grid.
bool GetTerrainHeight(float fX, float fY, float& fOutHeight);
bool RaycastTerrain(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fMaxLength,
                    OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact, float& fOutDistance);
bool RaycastWater(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fMaxLength,
                  OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact, float& fOutDistance);
