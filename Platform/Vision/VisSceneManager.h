// The engine's scene manager: the visibility zones of the scene, its terrains and its
// per-frame tick. A
// zone holds the static geometry placed in it (parts of static meshes), which the render
// contexts draw; a piece of static geometry is in at most one zone and leaves it when it is
// destroyed or re-assigned, and a zone that goes lets go of what it holds. Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisMath.h"

#include <string>
#include <vector>

class VisVisibilityZone_cl;
class VTerrain;

// A piece of static geometry: its box in the world and the zone that holds it.
class VisStaticGeometryInstance_cl
{
public:
    VisStaticGeometryInstance_cl() = default;
    VisStaticGeometryInstance_cl(const VisStaticGeometryInstance_cl&) = delete;
    VisStaticGeometryInstance_cl& operator=(const VisStaticGeometryInstance_cl&) = delete;
    // Leaves its zone.
    virtual ~VisStaticGeometryInstance_cl();

    const VisBoundingBox_cl& GetBoundingBox() const { return m_BoundingBox; }
    VisVisibilityZone_cl* GetVisibilityZone() const { return m_pZone; }
    // What it shows, for the frame record: the mesh's file and the part of it.
    virtual const std::string& GetMeshName() const = 0;
    virtual int GetSubmeshIndex() const = 0;
    // Whether the line from vStart to vEnd meets the geometry's triangles; on a hit, where
    // along it (0 at vStart, 1 at vEnd) the nearest meeting is. Geometry without triangles of
    // its own is never hit.
    virtual bool TraceLine(const VisVector_cl& vStart, const VisVector_cl& vEnd, float& fFraction) const
    {
        (void)vStart;
        (void)vEnd;
        (void)fFraction;
        return false;
    }

protected:
    VisBoundingBox_cl m_BoundingBox;

private:
    friend class VisVisibilityZone_cl;
    VisVisibilityZone_cl* m_pZone = nullptr; // not owned
};

// A list of pieces of static geometry (not owned) that a program keeps, to trace lines against
// them.
class VisStaticGeometryInstanceCollection_cl
{
public:
    // Room for at least that many entries; the room grows by at least iGrowBy when it grows.
    void EnsureSize(int iCount, int iGrowBy = 1024);
    void AppendEntry(VisStaticGeometryInstance_cl* pInstance) { m_Entries.push_back(pInstance); }
    int GetNumEntries() const { return static_cast<int>(m_Entries.size()); }
    int GetCapacity() const { return static_cast<int>(m_Entries.capacity()); }
    VisStaticGeometryInstance_cl* GetEntry(int iIndex) const;
    void Clear() { m_Entries.clear(); }
    // The nearest meeting of the line from vStart to vEnd with the entries' triangles: true,
    // with the point written when one is given, on a hit.
    bool TraceLine(const VisVector_cl& vStart, const VisVector_cl& vEnd, VisVector_cl* pTouchPoint) const;

private:
    std::vector<VisStaticGeometryInstance_cl*> m_Entries;
};

class VisVisibilityZone_cl : public VRefCounter
{
public:
    explicit VisVisibilityZone_cl(const VisBoundingBox_cl& box, const char* szName = "")
        : m_BoundingBox(box), m_sName(szName ? szName : "")
    {
    }
    ~VisVisibilityZone_cl() override;

    const VisBoundingBox_cl& GetBoundingBox() const { return m_BoundingBox; }
    const std::string& GetName() const { return m_sName; }

    // Puts the geometry in this zone (taking it out of the one it was in); not owned.
    void AddStaticGeometryInstance(VisStaticGeometryInstance_cl* pInstance);
    void RemoveStaticGeometryInstance(VisStaticGeometryInstance_cl* pInstance);
    int GetStaticGeometryInstanceCount() const { return static_cast<int>(m_StaticGeometry.size()); }
    VisStaticGeometryInstance_cl* GetStaticGeometryInstance(int iIndex) const;

private:
    VisBoundingBox_cl m_BoundingBox;
    std::string m_sName;
    std::vector<VisStaticGeometryInstance_cl*> m_StaticGeometry;
};

class IVisSceneManager_cl
{
public:
    virtual ~IVisSceneManager_cl() = default;
    // Takes a counted reference to the zone.
    virtual void AddVisibilityZone(VisVisibilityZone_cl* pZone) = 0;
    // Lets go of the zone (nothing when it is not there).
    virtual void RemoveVisibilityZone(VisVisibilityZone_cl* pZone) = 0;
    virtual void RemoveAllVisibilityZones() = 0;
    virtual int GetNumVisibilityZones() const = 0;
    virtual VisVisibilityZone_cl* GetVisibilityZone(int iIndex) const = 0;
    // The first zone, in adding order, whose box holds the point; null when none does.
    virtual VisVisibilityZone_cl* FindVisibilityZone(const VisVector_cl& vPoint) const = 0;
    // Advances the scene by the step (s).
    virtual void Tick(float fTimeDelta) = 0;
    // The terrains drawn with the scene (not owned; the terrain manager takes a terrain out
    // before deleting it). A terrain is added once.
    virtual void AddTerrain(VTerrain* pTerrain) = 0;
    // Nothing when the terrain is not there.
    virtual void RemoveTerrain(VTerrain* pTerrain) = 0;
    virtual int GetNumTerrains() const = 0;
    virtual VTerrain* GetTerrain(int iIndex) const = 0;
};

namespace Vision
{
IVisSceneManager_cl* GetSceneManager();
}
