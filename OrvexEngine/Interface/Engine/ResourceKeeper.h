// Keeps a restarted mission's engine resources across the scene switch. Restarting a mission
// tears its scene down and loads the same scene file again; before the old scene goes, the
// keeper takes a reference on every resource the 3D engine holds (textures loaded from files,
// meshes, the terrain with the textures of its sectors, and the physics module's shape proxies), so that the scene switch's purge of unused
// resources leaves them loaded and the new scene finds them. When the player leaves the
// mission any other way, the keeper lets go of exactly the references it took.
//
// A process-wide object created on first use and never destroyed. Main thread only; the
// reference counts themselves are interlocked, as the engine's loader threads may hold
// references too. Implemented over the 3D engine in
// OrvexEngine/Implementation/Engine/ResourceKeeper.cpp.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class VManagedResource;
class VTerrain;
class vPhysXShapeProxy;

class CResourceKeeper
{
public:
    // Room for the resources of a large mission; the list grows beyond it.
    static constexpr int KEPT_LIST_CAPACITY = 1024;

    // The keeper; created on the first call (null only when that allocation failed).
    static CResourceKeeper* GetInstance();

    // Takes a reference on every resource of the engine (once: nothing while kept).
    void KeepResources();
    // Lets go of the references KeepResources took (nothing while not kept).
    void ReleaseResources();
    // Read by the world's loading, which loads a scene differently while resources are kept.
    bool AreResourcesKept() const { return m_bKept; }
    int GetKeptResourceCount() const { return m_vKept.GetCount(); }
    int GetKeptProxyCount() const { return m_vKeptProxies.GetCount(); }
    const VTerrain* GetKeptTerrain() const { return m_pKeptTerrain; }

private:
    CResourceKeeper() = default;
    CResourceKeeper(const CResourceKeeper&) = delete;
    CResourceKeeper& operator=(const CResourceKeeper&) = delete;

    void Keep(VManagedResource* pResource);

    bool m_bKept = false;
    CVectorSimple<VManagedResource*> m_vKept{KEPT_LIST_CAPACITY, 1.5f};  // one reference each
    CVectorSimple<vPhysXShapeProxy*> m_vKeptProxies{KEPT_LIST_CAPACITY, 1.5f}; // one reference each
    VTerrain* m_pKeptTerrain = nullptr;                                       // one reference
};
