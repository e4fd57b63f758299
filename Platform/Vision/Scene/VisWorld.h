// The engine world: what the loaded scene brought (Platform/Vision/Scene/VisSceneLoader.h) —
// its typed objects, its entities, its render contexts and renderer nodes, its visibility
// zones — and the unloading of all of it. Loading an empty world (LoadWorld with no file)
// unloads the scene: the before-unload callbacks fire, the typed objects still in the world
// are disposed (the last created first), the entities, contexts, nodes and zones are let go,
// the resources and physics shape proxies nobody holds any longer are purged, and the
// after-unload callbacks fire.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/Vision/Scene/VisSky.h"
#include "Platform/Vision/VRefCounter.h"

#include <vector>

class IVRendererNode;
class VisBaseEntity_cl;
class VisRenderContext_cl;
class VisStaticMeshInstance_cl;
class VisVisibilityZone_cl;
class VTypedObject;

class VisWorld_cl
{
public:
    // The linear depth fog: start and end distances (engine units) and colour (0xAARRGGBB).
    void SetLinearDepthFog(float fStart, float fEnd, uint32_t uColour)
    {
        m_fFogStart = fStart;
        m_fFogEnd = fEnd;
        m_uFogColour = uColour;
    }
    float GetFogStart() const { return m_fFogStart; }
    // Whether the linear depth fog is drawn (off at start; setting it does not switch it on).
    void SetLinearDepthFogEnabled(bool bOn) { m_bFogEnabled = bOn; }
    bool IsLinearDepthFogEnabled() const { return m_bFogEnabled; }
    // The sky drawn behind every view (a counted reference; null: none). It outlives scene
    // loads: whoever sets it clears it.
    void SetActiveSky(VisSky_cl* pSky) { m_spActiveSky = pSky; }
    VisSky_cl* GetActiveSky() const { return m_spActiveSky; }
    // The loaded scene brought a static world (terrain, waters, lights): unloading removes them.
    void SetHasStaticWorld(bool bHas) { m_bStaticWorld = bHas; }
    // The scene's entity at that index of the load, or null.
    VisBaseEntity_cl* GetSceneEntity(int iIndex) const
    {
        return iIndex >= 0 && iIndex < static_cast<int>(m_Entities.size()) ? m_Entities[static_cast<size_t>(iIndex)].GetPtr()
                                                                          : nullptr;
    }
    float GetFogEnd() const { return m_fFogEnd; }
    uint32_t GetFogColour() const { return m_uFogColour; }

    // With a file: unloads the scene and loads that scene file at once (reported when it
    // cannot); false when it could not. Without one (null or ""): unloads the scene; true.
    bool LoadWorld(const char* szSceneFile);
    // Unloads the scene (see above). Nothing happens but the callbacks when none is loaded.
    void UnloadWorld();

    // What the scene loader hands over while it loads.
    void AddSceneObject(VTypedObject* pObject);
    void AddSceneEntity(VisBaseEntity_cl* pEntity);
    void AddSceneZone(VisVisibilityZone_cl* pZone);
    // A static mesh instance the scene names by a key: kept (a counted reference) until the
    // scene unloads, found by VisStaticMeshInstance_cl::SearchByKey.
    void AddSceneStaticMeshInstance(VisStaticMeshInstance_cl* pInstance);
    int GetSceneStaticMeshInstanceCount() const { return static_cast<int>(m_StaticMeshInstances.size()); }
    // A context drawn outside the renderer nodes (iNode 0) or in renderer node iNode (1 to 16),
    // which is created when that slot is empty: a forward renderer drawing into the main
    // render context.
    void AddSceneContext(VisRenderContext_cl* pContext, int iNode);

    int GetSceneObjectCount() const { return static_cast<int>(m_Objects.size()); }
    VTypedObject* GetSceneObject(int iIndex) const;
    int GetSceneEntityCount() const { return static_cast<int>(m_Entities.size()); }
    int GetSceneContextCount() const { return static_cast<int>(m_Contexts.size()); }
    int GetSceneZoneCount() const { return static_cast<int>(m_Zones.size()); }
    // Whether anything of a scene is in the world.
    bool HasScene() const;

    // A typed object leaves the world (disposed or deleted by its program).
    static void ForgetObject(VTypedObject* pObject);

private:
    friend class VisionTestAccess;

    // Lets go of the scene without disposing its typed objects (test access).
    void Reset();

    struct SSceneContext
    {
        VSmartPtr<VisRenderContext_cl> m_spContext;
        int m_iNode;
    };

    std::vector<VTypedObject*> m_Objects; // not owned
    std::vector<VSmartPtr<VisBaseEntity_cl>> m_Entities;
    std::vector<SSceneContext> m_Contexts;
    std::vector<VSmartPtr<IVRendererNode>> m_CreatedNodes;
    std::vector<VSmartPtr<VisVisibilityZone_cl>> m_Zones;
    std::vector<VSmartPtr<VisStaticMeshInstance_cl>> m_StaticMeshInstances;
    bool m_bStaticWorld = false;
    float m_fFogStart = 0.0f;
    float m_fFogEnd = 0.0f;
    uint32_t m_uFogColour = 0;
    bool m_bFogEnabled = false;
    VSmartPtr<VisSky_cl> m_spActiveSky;
};

namespace Vision
{
extern VisWorld_cl World;
}
