// The engine's physics plug-in module ("vPhysX"): the module a program installs as the
// engine application's physics module, and its table of shape proxies (the cooked shapes of
// the models physics objects are made from), found by name. The table holds one counted
// reference to each proxy; others may hold more, and a proxy is deleted by its last release.
// LoadFromFile cooks a model file's shape (a convex point set or a triangle mesh, scaled) into
// a proxy of the table; a purge lets go of the proxies nobody else holds, as the engine does
// with its resources when a scene is unloaded. This is the part of the module the engine
// layer's resource keeper walks, and the settings the game gives it (physics steps per second
// of game time, the most steps one frame may run to catch up, whether it draws its debug
// shapes). The module owns the physics scene (Platform/PhysX) and steps it in the engine's
// frame while its simulation is switched on; the engine's idle frames never reach it. The table
// is locked: shapes may be cooked on a worker thread while the main thread walks it.
#pragma once

#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXObject.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisionApp.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The cooked shape of a proxy: its points, scaled, and for a triangle mesh its triangles.
struct vPhysXShapeData
{
    std::vector<float> m_Positions;  // x, y, z per vertex
    std::vector<uint32_t> m_Indices; // three per triangle, each naming a vertex; none for a convex shape
    bool m_bConvex = false;

    int GetVertexCount() const { return static_cast<int>(m_Positions.size() / 3); }
    // The physics scene's description of this shape (a convex point set or a triangle mesh).
    NxShapeDesc MakeShapeDesc() const;
    int GetTriangleCount() const { return static_cast<int>(m_Indices.size() / 3); }
    // No shape: the model could not be read or gave nothing to cook.
    bool IsEmpty() const { return m_Positions.empty(); }
};

class vPhysXShapeProxy : public VRefCounter
{
public:
    explicit vPhysXShapeProxy(const char* szName);
    ~vPhysXShapeProxy() override;

    const std::string& GetName() const { return m_sName; }
    // Set once, before the proxy is shared.
    void SetShapeData(vPhysXShapeData data) { m_ShapeData = std::move(data); }
    const vPhysXShapeData& GetShapeData() const { return m_ShapeData; }

    static int GetLiveProxyCount();

private:
    std::string m_sName;
    vPhysXShapeData m_ShapeData;
};

class vPhysXModule : public IVisPhysicsModule_cl
{
public:
    // The newest module becomes the instance until it is deleted.
    vPhysXModule();
    ~vPhysXModule() override;

    // The module of the process, or null when none exists.
    static vPhysXModule* GetInstance();

    // The proxy of the model's shape at that scale (x, y, z; null: 1, 1, 1): a convex point
    // set (bCookedConvex) or a triangle mesh of the model's collision mesh, or of its render
    // geometry when it has none. The same model, scale and kind give the same proxy of the
    // table. A model that cannot be read (reported), that has no geometry of the kind, or a
    // scale that is not finite gives a proxy with empty shape data, which the table does not
    // keep. The caller takes its own reference. Any thread.
    vPhysXShapeProxy* LoadFromFile(const char* szModelFile, const float* pScale, bool bCookedConvex);
    // The table's name of a cooked shape: the model, the scale and the kind.
    static std::string GetShapeName(const char* szModelFile, const float* pScale, bool bCookedConvex);

    // Puts the proxy into the table under its name (taking a counted reference), in place of
    // a proxy of that name, which is released.
    void AddShapeProxy(vPhysXShapeProxy* pProxy);
    // Takes the proxy of that name out of the table (releasing the table's reference).
    void RemoveShapeProxy(const char* szName);
    vPhysXShapeProxy* FindShapeProxy(const char* szName) const;
    int GetShapeProxyCount() const;
    // The proxy at that index of the table, or null.
    vPhysXShapeProxy* GetShapeProxy(int iIndex) const;
    // Takes out of the table every proxy that only the table holds; returns how many went.
    int PurgeUnusedShapeProxies();

    void SetPhysicsTickCount(int iTicks, int iMaxSteps);
    int GetPhysicsTickCount() const { return m_iTicks.load(); }
    int GetMaxStepsPerFrame() const { return m_iMaxSteps.load(); }

    void SetDebugRendering(bool bEnable) { m_bDebugRendering.store(bEnable); }
    bool GetDebugRendering() const { return m_bDebugRendering.load(); }

    // The physics scene (created with the module, gravity (0, 0, -10), 60 steps a second).
    NxScene* GetPhysXScene() const { return m_pScene.get(); }
    // The simulation switch: while off, a frame does not step the scene.
    void SetSimulationEnabled(bool bEnabled) { m_bSimulationEnabled.store(bEnabled); }
    bool IsSimulationEnabled() const { return m_bSimulationEnabled.load(); }
    // The pause flag: set while the game's time is frozen (its menus are shown); a frame does
    // not step the scene while it is set. The simulation switch is kept apart from it.
    void SetPaused(bool bPaused) { m_bPaused.store(bPaused); }
    bool IsPaused() const { return m_bPaused.load(); }
    // Whether physics objects may be changed now (not while the scene steps).
    bool IsSceneWritable() const { return m_pScene->isWritable(); }

    // The physics of a static mesh: a static triangle-mesh actor of the collision mesh (x, y, z
    // per point, three indices per triangle) carried by the transform (rows of a 4 x 4, the
    // translation in the last column). The module owns it; null, reported, for bad geometry.
    vPhysXObject* AddStaticMeshPhysics(const std::vector<float>& positions, const std::vector<uint32_t>& indices,
                                       const float afTransform[16]);
    int GetStaticMeshPhysicsCount() const { return static_cast<int>(m_StaticMeshes.size()); }
    vPhysXObject* GetStaticMeshPhysics(int iIndex) const;
    void RemoveAllStaticMeshPhysics() { m_StaticMeshes.clear(); }

    // IVisPhysicsModule_cl: a frame steps the scene by its time (fixed steps of 1 / ticks, at
    // most the steps per frame) and delivers its contact reports.
    bool GetUseAsynchronousPhysics() override { return false; }
    void OnRunPhysics(float fTimeDelta) override;
    void FetchPhysicsResults() override {}

private:
    mutable std::mutex m_TableMutex;
    std::vector<VSmartPtr<vPhysXShapeProxy>> m_Proxies;
    std::atomic<int> m_iTicks{60};
    std::atomic<int> m_iMaxSteps{4};
    std::atomic<bool> m_bDebugRendering{false};
    std::atomic<bool> m_bSimulationEnabled{true};
    std::atomic<bool> m_bPaused{false};
    std::unique_ptr<NxScene> m_pScene;
    std::vector<std::unique_ptr<vPhysXObject>> m_StaticMeshes;
};
