// One cloud layer of a mission's sky: generated once from the layer's description (its shapes,
// each a cluster of particles; its groups of cloud positions; its clouds placed over the layer's
// area with the cloud generator, CloudRand.h), kept in a 2D quadtree that answers both the
// per-frame visibility query and the in-cloud test of scripts and goals, and prepared each
// frame for drawing: visible clouds culled and sorted far to near, their particles turned into
// instance matrices in three lists by distance (near, middle and far particle model).
// CCloudsSystem (CloudsSystem.h) owns one manager per layer. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Matrix4x4.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/NaryTree/SpaceSubdivisionTree2d.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class OrvexFrustum;
class VCompiledEffect;
class VCompiledShaderPass;
class VDynamicMesh;

// The height of the ground or the water below (x, y), m.
using CloudGroundHeightFn = std::function<float(float fX, float fY)>;

// Truncates toward zero, held within int32 (NaN gives 0), so that a wild layer description
// never makes an undefined conversion.
int32_t CloudsTrunc(float f);

// What the system hands a manager to generate its layer with.
struct SCloudLayerParams
{
    std::string m_sMaskFileName;
    float m_afPoints[8] = {};      // P0 x, y ... P3 x, y: the corners of the placement area
    int32_t m_iCount = 0;          // clouds to place (a group's clouds count one each)
    int32_t m_iMinAltitude = 0;    // m, truncated
    int32_t m_iMaxAltitude = 0;    // m, truncated
    int32_t m_iCloudsInGroupMin = 0;
    int32_t m_iCloudsInGroupMax = 0;
    float m_fGroupScale = 0.0f;    // m, spacing of the clouds in a group
    int32_t m_iShapeSeed = 0;      // seeds the placement
    int32_t m_iPositionSeed = 0;   // seeds the orientations, the shapes and the groups
    std::vector<OrvexVector3f> m_AdditionalClouds; // where a whole group is added (cumulus)
};

// One particle of a shape: its offset in the shape, its squared camera distance of this frame
// and its orientation matrix.
struct SCloudParticle
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    float m_fDistance = 0.0f;   // m², this frame
    int32_t m_iOrientation = 0; // index into the orientation table
};

struct SCloudShape
{
    OrvexAabb3d m_Outer;  // what the quadtree holds: the particles' box grown by a particle's reach
    OrvexAabb3d m_Inner;  // what the in-cloud test reads: grown by less
    std::vector<SCloudParticle> m_Particles;
    std::vector<SCloudParticle*> m_DrawOrder; // into m_Particles; sorted per cloud while drawing
};

// Offsets of the clouds of a group; the first is always (0, 0, 0).
struct SCloudGroup
{
    std::vector<OrvexVector3f> m_Offsets;
};

class CCloudsManager
{
public:
    // The particle models by distance, and the instance lists that go with them.
    enum EParticleModel
    {
        MODEL_NEAR = 0,
        MODEL_MIDDLE = 1,
        MODEL_FAR = 2,
        MODEL_COUNT = 3,
    };

    // A cloud: a shape placed at a position, with its value (1 for cumulus, the mask's density
    // for fog) and, each frame, its squared camera distance and where its instances lie in the
    // three lists.
    struct SCloud final : public CSpaceSubdivisionTree2d::IElement
    {
        const OrvexAabb3d& GetAabb() const override { return m_Outer; }

        float m_fValue = 1.0f;
        OrvexAabb3d m_Outer;
        OrvexAabb3d m_Inner;
        OrvexVector3f m_vPosition;
        float m_fDistance = 0.0f; // m², this frame
        int32_t m_iShape = 0;
        CCloudsManager* m_pOwner = nullptr;
        int32_t m_aiInstanceStart[MODEL_COUNT] = {};
        int32_t m_aiInstanceCount[MODEL_COUNT] = {};
    };

    // A particle model: the mesh drawn for each particle, with the cloud pass (engine
    // resources, counted; null when not loaded).
    struct CCloudParticleModel
    {
        VDynamicMesh* m_pMesh = nullptr;
        VCompiledShaderPass* m_pPass = nullptr;
        CCloudsManager* m_pOwner = nullptr;
    };

    // The most particle instances a view builds, of all layers together: the nearest visible
    // clouds are built while their particles fit, the farther ones are left out of the view.
    // The sample terrains' fullest views hold under a third of it.
    static constexpr int32_t MAX_VIEW_INSTANCES = 16384;
    // Candidate offsets tried for one group before it is kept as it is.
    static constexpr int MAX_GROUP_TRIES = 500;
    // Tries of the fog layout per cloud asked for, before it stops short.
    static constexpr int MAX_FOG_TRIES_PER_CLOUD = 100;
    // Generation constants of the layouts.
    static constexpr int ORIENTATION_COUNT = 30;
    static constexpr int SHAPE_COUNT = 50;
    static constexpr int GROUP_TRIES = 40;

    // Defaults of a layer; bLoadResources loads the particle models, the shader library and the
    // cloud effect (a layer that is only generated and queried needs none).
    CCloudsManager(int32_t iLayer, bool bLoadResources);
    ~CCloudsManager();
    CCloudsManager(const CCloudsManager&) = delete;
    CCloudsManager& operator=(const CCloudsManager&) = delete;

    // Stores the type and generates the layer: "cumulus", or "fog" and "fog_over_terrain"
    // (the same layout). Another type is reported and leaves the layer empty. The parameters
    // come from a layer description within its limits (STerrainCloudConfig::Check, which
    // CCloudsSystem asks first). Fog layers read the ground height (none: sea level 0).
    void GenerateCloudsLayerByType(const char* szType, const SCloudLayerParams& params,
                                   const CloudGroundHeightFn& groundHeight = CloudGroundHeightFn());
    // Stores the type and generates nothing: a layer whose description cannot be made.
    void KeepEmpty(const char* szType) { m_sType = szType ? szType : ""; }
    // Deletes the shapes and makes as many new ones of the stored type; clouds are not moved.
    void RegenerateCloudTypes();

    // True when the box overlaps the inner box of a cloud whose outer box the quadtree finds
    // overlapping it (touching counts). False for an empty layer.
    bool IsInCloud(const OrvexAabb3d& box);
    // The same by scanning every cloud (for comparison).
    bool IsInCloudByScan(const OrvexAabb3d& box) const;

    // Places a cloud of a shape drawn at random.
    void AddCloud(const OrvexVector3f& vPosition, float fValue);

    // The light basis from the layer's light direction: its third column is the direction.
    void SetLightDirection(const OrvexVector3f& vLightDir);

    // Per frame, for this layer alone: culls the clouds against the frustum and sorts them far
    // to near, writes the shader constants, empties the instance lists and builds the instances
    // of the visible clouds that fit the view's budget, nearest first (BuildNearestInstances).
    // fFarClip is the view's far clip distance (for the fog constant).
    void PrepareFrame(const OrvexVector3f& vCamera, const OrvexFrustum& frustum, float fFarClip);
    void CullAndSort(const OrvexVector3f& vCamera, const OrvexFrustum& frustum);
    void SetShaderConstants(float fFarClip);
    // The particles the cloud draws: its shape's count times its value, truncated.
    int32_t GetDrawnParticleCount(const SCloud& cloud) const;
    // How many of each layer's visible clouds fit iBudget particles, taken nearest first across
    // the layers (an earlier layer's first at equal distances) until the next one does not
    // fit; bCut tells whether a visible cloud was left out.
    static std::vector<size_t> CountNearestWithin(const std::vector<CCloudsManager*>& layers, int64_t iBudget,
                                                  bool& bCut);
    // Keeps the uCount nearest visible clouds (the rest leave the visible list), empties the
    // instance lists and builds the instances of those kept, far to near.
    void BuildNearestInstances(size_t uCount, const OrvexVector3f& vCamera);
    void BuildInstances(SCloud& cloud, const OrvexVector3f& vCamera);

    // Tuning setters (no caller in the game).
    void SetLod1Distance(float f) { m_fLod1Distance = f; }
    void SetLod2Distance(float f) { m_fLod2Distance = f; }

    int32_t GetLayerIndex() const { return m_iLayer; }
    const std::string& GetTypeName() const { return m_sType; }
    const std::vector<OrvexMatrix4x4>& GetOrientations() const { return m_Orientations; }
    const std::vector<SCloudShape>& GetShapes() const { return m_Shapes; }
    const std::vector<std::unique_ptr<SCloud>>& GetClouds() const { return m_Clouds; }
    const std::vector<SCloudGroup>& GetGroups() const { return m_Groups; }
    CSpaceSubdivisionTree2d* GetTree() const { return m_pTree.get(); }
    const std::vector<SCloud*>& GetVisibleClouds() const { return m_Visible; }
    const std::vector<OrvexMatrix4x4>& GetInstances(int iModel) const { return m_aInstances[iModel]; }
    const OrvexMatrix3x3& GetLightBasis() const { return m_LightBasis; }
    const CCloudParticleModel& GetParticleModel(int iModel) const { return m_aModels[iModel]; }
    VCompiledShaderPass* GetCloudPass() const { return m_aModels[0].m_pPass; }

    // Layer settings, copied from the description by the system.
    uint32_t m_uDiffuseColor = 0xFF808080u;  // packed: byte 0 blue, 1 green, 2 red, 3 alpha
    uint32_t m_uTopLightColor = 0xFF808080u;
    float m_fLod1Distance = 1000.0f;         // m², near to middle model
    float m_fLod2Distance = 2000.0f;         // m², middle to far model
    float m_fCloudHeight = 1.0f;
    float m_fDensity = 12.0f;
    float m_fParticleCloudScale = 1.5f;
    float m_fCloudScale = 255.0f;
    float m_fCloudsAlphaAdd = 0.0f;
    float m_fCloudsPOW = 1.0f;

private:
    void LoadResources();
    void ReleaseResources();
    void AddOrientationMatrix();
    void GenerateCumulusShape();
    void GenerateFogShape();
    void FinishShape(SCloudShape& shape, const OrvexAabb3d& particleBox) const;
    void GenerateGroups();
    void CreateTree();
    void GenerateCumulusLayer(const SCloudLayerParams& params);
    void GenerateFogLayer(const SCloudLayerParams& params, const CloudGroundHeightFn& groundHeight);
    void AppendInstance(const SCloudParticle& particle, const SCloud& cloud, int iModel);

    int32_t m_iLayer;
    CCloudParticleModel m_aModels[MODEL_COUNT];
    VCompiledEffect* m_pEffect = nullptr; // counted
    std::vector<OrvexMatrix4x4> m_Orientations;
    std::vector<SCloudShape> m_Shapes;
    std::vector<std::unique_ptr<SCloud>> m_Clouds;
    std::vector<SCloudGroup> m_Groups;
    std::unique_ptr<CSpaceSubdivisionTree2d> m_pTree;
    std::vector<SCloud*> m_Visible;
    CSpaceSubdivisionTree2d::TElementList m_BoxResult{5, 1.5f};
    OrvexMatrix3x3 m_LightBasis;
    SCloudLayerParams m_Params;
    std::string m_sType;
    std::vector<OrvexMatrix4x4> m_aInstances[MODEL_COUNT];
};
