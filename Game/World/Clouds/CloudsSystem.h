// The clouds of a mission's sky: one CCloudsManager per cloud layer of the terrain, generated
// when the world loads, and the drawing of all layers together with the render loop's particle
// groups, far to near, with hardware instancing from four rotating instance buffers.
//
// Each rendered view the render loop calls PrepareFrame (every layer culls, sorts and builds
// its particle instances), then Render with its particle groups sorted far to near: clouds and
// groups are merged by distance, and the clouds' particles drawn in batches broken only by a
// change of particle model or by a particle group. A terrain without cloud layers creates no
// drawing resources; Render then draws the particle groups alone. Main thread only.
#pragma once

#include "Game/World/Clouds/CloudsManager.h"
#include "OrvexEngine/Interface/Math/Frustum.h"

#include <cstdint>
#include <memory>
#include <vector>

struct STerrainCloudConfig;
template <class T>
class CVectorSimple;
class VisParticleGroup_cl;

// What a view is drawn from, as the render loop's current render context gives it.
struct SCloudView
{
    OrvexVector3f m_vCamera;        // camera position
    OrvexFrustum m_Frustum;         // the context's view frustum
    float m_fFarClip = 32000.0f;    // m, the context's far clip distance
    uint32_t m_uFilterMask = 0xFFFFFFFFu; // the context's render filter mask
};

// A particle group of the render loop's sorted list, with its squared camera distance.
struct SCloudParticleGroupEntry
{
    VisParticleGroup_cl* m_pGroup = nullptr;
    int32_t m_iDistance = 0; // m², as an integer
};

class CCloudsSystem
{
public:
    static constexpr int INSTANCE_BUFFER_COUNT = 4;
    static constexpr int INSTANCES_PER_BUFFER = 7156;
    static constexpr int INSTANCE_BYTES = 64; // a 4x4 matrix, rows in order
    static constexpr uint32_t PARTICLE_RENDER_FLAGS = 0x18000u;
    static constexpr uint32_t MESH_STREAMS = 0x10000013u;     // the particle mesh's streams
    static constexpr uint32_t INSTANCE_STREAMS = 480u;        // four texture coordinates: the matrix
    static constexpr int GROUP_VALUE_PIXEL_REGISTER = 40;
    static constexpr int GROUP_VALUE_VERTEX_REGISTER = 69;

    // Builds every layer of the list in order (iGameType: the session's game-type bits; without
    // the single-screen bit, layers are 0.45 times as dense); a layer whose description fails
    // its check (STerrainCloudConfig::Check) is bad input of the game data, said in the run log,
    // and stays empty. Then, when there is a layer and
    // bDrawing is set, the drawing resources from the first layer. Writes the run log's
    // "clouds:" line.
    CCloudsSystem(const CVectorSimple<STerrainCloudConfig>& layers, int32_t iGameType,
                  const CloudGroundHeightFn& groundHeight = CloudGroundHeightFn(), bool bDrawing = true);
    ~CCloudsSystem();
    CCloudsSystem(const CCloudsSystem&) = delete;
    CCloudsSystem& operator=(const CCloudsSystem&) = delete;

    // Whether the box is in a cloud of that layer; false (reported) for a layer that does not
    // exist, false for an empty layer.
    bool IsInCloud(const OrvexAabb3d& box, int32_t iLayer);

    // Per view: every layer culls and sorts its clouds and writes its constants; the instances
    // of the nearest visible clouds of all layers are built while they fit the view's budget
    // (CCloudsManager::MAX_VIEW_INSTANCES), the farther ones are left out of the view (said once
    // in the run log); the layers' cursors go back to their first cloud and the farthest cloud
    // of all becomes the current one.
    void PrepareFrame(const SCloudView& view);
    // Draws the clouds and the particle groups (sorted far to near) far to near.
    void Render(const std::vector<SCloudParticleGroupEntry>& groups);

    // The next cloud of the merge: the farthest among the layers' next clouds (an earlier
    // layer's on a tie).
    void PickNextCloud();
    float GetNextCloudDistance() const;
    CCloudsManager::SCloud* TakeNextCloud();
    // Draws count instances of the particle model from position first of this frame's buffer.
    void DrawBatch(int iModel, int iFirst, int iCount);

    int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }
    CCloudsManager* GetLayer(int i) const { return m_Layers[static_cast<size_t>(i)].m_pManager.get(); }
    bool HasDrawingResources() const { return m_pDrawing != nullptr; }
    int GetBufferIndex() const { return m_iBufferIndex; }
    // What Render drew so far: the views, the instanced batches and their particles. The run
    // log says them when the clouds go (a system with drawing resources only).
    int GetViewsDrawn() const { return m_iViewsDrawn; }
    int GetBatchesDrawn() const { return m_iBatchesDrawn; }
    int64_t GetInstancesDrawn() const { return m_iInstancesDrawn; }
    // The views prepared so far whose visible clouds held more particles than the budget.
    int GetViewsOverBudget() const { return m_iViewsOverBudget; }

private:
    struct SLayerEntry
    {
        std::unique_ptr<CCloudsManager> m_pManager;
        int m_iCursor = 0; // into the layer's visible clouds
    };
    struct SDrawing; // the engine resources (CloudsSystemRender.cpp)
    struct SRenderState;

    void CreateDrawingResources();
    void AppendInstances(SRenderState& state, const OrvexMatrix4x4* pInstances, int iCount);
    void FlushBatch(SRenderState& state);
    void ApplyGroupValue(VisParticleGroup_cl* pGroup);

    std::vector<SLayerEntry> m_Layers;
    CCloudsManager::SCloud* m_pCurrentCloud = nullptr;
    SDrawing* m_pDrawing = nullptr; // owned; defined where it is drawn with
    int m_iBufferIndex = 0;
    uint32_t m_uFilterMask = 0xFFFFFFFFu;
    int m_iViewsDrawn = 0;
    int m_iBatchesDrawn = 0;
    int64_t m_iInstancesDrawn = 0;
    int m_iViewsOverBudget = 0;
};
