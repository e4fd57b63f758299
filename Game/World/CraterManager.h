// The craters bombs leave in the ground of the current scene: each bomb that bursts over land
// asks the world's crater manager for one at its predicted impact point. The manager loads its
// crater models, picks one at random for each crater, lays the crater on the terrain mesh with
// three vertical rays round its position and draws the craters in view from the game's render
// loop, testing each crater's visibility every second frame. It keeps at most MAX_CRATERS, a
// bound against a runaway: without it a long bombing would grow the crater lists, and the
// tests every drawn view makes of them, without end; past that room the oldest crater gives way
// to the newest. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix4x4.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/RenderListModel3D.h"

#include <cstdint>
#include <memory>
#include <vector>

class CModelViewMatrixStack;
class CRenderContext;
class VisStaticGeometryInstanceCollection_cl;
class VisStaticMeshInstance_cl;

// One crater model, drawn once per crater with the crater's frame.
class CCraterModel : public CRenderListModel3D
{
public:
    explicit CCraterModel(const char* szFileName) : CRenderListModel3D(szFileName) {}
};

// The view the craters are tested and drawn against: the camera's place and looking direction
// and half the wider field-of-view angle (radians).
struct SCraterView
{
    OrvexVector3f m_vPosition;
    OrvexVector3f m_vDirection;
    float m_fHalfAngle = 0.0f;
};

class CCraterManager
{
public:
    // Craters kept at once: enough for a raid's bombs, few enough to stay cheap however long
    // the bombing goes on.
    static constexpr int MAX_CRATERS = 64;
    // A crater is not made within this distance of the camera.
    static constexpr float MIN_CAMERA_DISTANCE = 50.0f;
    // Farther than this from the camera on any axis, a crater is not seen.
    static constexpr float MAX_VIEW_DISTANCE = 1800.0f;
    // The radius of the triangle of rays that lays a crater, and how far above and below the
    // crater's height they run.
    static constexpr float RAY_RADIUS = 12.0f;
    static constexpr float RAY_REACH = 10.0f;
    // The key of the terrain mesh used when none is given.
    static constexpr const char* TERRAIN_KEY = "Terrain00";

    // Loads the models "VorennaProject\FX\<folder>01.MODEL" to "<folder>NN.MODEL" (iModelCount of
    // them); a model that does not load is reported and left out. The terrain is the mesh given,
    // else the static mesh instance of the key TERRAIN_KEY; without either it is reported and no
    // crater can be laid.
    CCraterManager(const char* szFolder, int iModelCount, VisStaticMeshInstance_cl* pTerrain = nullptr);
    ~CCraterManager();
    CCraterManager(const CCraterManager&) = delete;
    CCraterManager& operator=(const CCraterManager&) = delete;

    // A crater at the position, seen from the camera of the current scene: nothing without a
    // current scene, without models or within MIN_CAMERA_DISTANCE of the camera.
    void AddCrater(const OrvexVector3f& vPosition);
    // The same with the camera's position given (null: no camera to keep away from).
    void AddCraterSeenFrom(const OrvexVector3f& vPosition, const OrvexVector3f* pCamera);

    // Draws the craters in view of the current screen's camera with the context's model-view
    // matrix; called by the render loop once per view.
    void Render(CRenderContext* pContext);
    // The same with the view given (a null stack draws with the identity).
    void RenderView(const SCraterView& view, CModelViewMatrixStack* pStack);

    // Whether the position is in the last view drawn; nothing is before the first.
    bool IsVisible(const OrvexVector3f& vPosition) const;
    // The crater's frame on the terrain at the position: false when one of the three rays meets
    // no terrain.
    bool ProjectOnTerrain(const OrvexVector3f& vPosition, OrvexMatrix4x4& mFrame) const;

    int GetModelCount() const { return static_cast<int>(m_Models.size()); }
    bool HasTerrain() const { return m_bHasTerrain; }
    int GetCraterCount() const;
    // The crater of that index, the oldest first; null out of range.
    const OrvexVector3f* GetCrater(int iIndex) const;
    // Whether the crater of that index (the oldest first) lies on the terrain.
    bool IsCraterPlaced(int iIndex) const;
    // Craters made since the manager began, those given way or dropped included.
    int GetCratersMade() const { return m_iCratersMade; }
    // Craters drawn at least once.
    int GetCratersDrawn() const { return m_iCratersDrawn; }
    // Crater draws in the last view.
    int GetDrawsLastView() const { return m_iDrawsLastView; }
    // Visibility tests made in the last view.
    int GetTestsLastView() const { return m_iTestsLastView; }

private:
    struct SCrater;
    // The crater of that index in the order made, or null.
    const SCrater* NthOldest(int iIndex) const;
    // Removes the oldest crater of all lists.
    void DropOldest();

    std::vector<std::unique_ptr<CCraterModel>> m_Models;
    std::vector<std::vector<std::unique_ptr<SCrater>>> m_CraterLists; // one per model
    int m_iFrameParity = 0;
    SCraterView m_View;
    bool m_bViewTaken = false;
    std::unique_ptr<VisStaticGeometryInstanceCollection_cl> m_pTerrainGeometry;
    bool m_bHasTerrain = false;
    int64_t m_iNextSequence = 0;
    int m_iCratersMade = 0;
    int m_iCratersDrawn = 0;
    int m_iDrawsLastView = 0;
    int m_iTestsLastView = 0;
};
