// A terrain drawn without the 3D engine's own terrain system, from the streamed terrain's files
// (VorennaTerrainLoader.h): its nodes (one mesh and one material each) in a quadtree of depth 4
// over its bounds. Drawing finds the nodes the camera sees (up to 6000 units away), loads what
// they need on first sight and draws them; the update counts what was loaded and, at most once
// every 5 s of frame time, throws away meshes nobody looked at lately while they take 9 MiB or
// more. Render thread only; nothing in the game makes one.
#pragma once

#include "Game/World/StreamedTerrain/VorennaTerrainLoader.h"
#include "OrvexEngine/Interface/Objects/RenderableInterface.h"
#include "OrvexEngine/Interface/Useful/NaryTree/SpaceSubdivisionTree2d.h"

#include <cstdint>
#include <memory>
#include <vector>

class VisMatrix3x3_cl;
class VisVector_cl;

// What the terrain is drawn for: the render context's camera and final fields of view, and the
// notifications around the drawing.
class IVorennaTerrainView
{
public:
    virtual ~IVorennaTerrainView() = default;
    virtual void GetCamera(VisVector_cl& vPosition, VisMatrix3x3_cl& mRotation, float& fFovX, float& fFovY) const = 0;
    virtual void OnBeginView() {}
    virtual void OnEndView() {}
};

class CVorennaTerrainRenderableNode : public IRenderableInterface
{
public:
    // The mesh and the material may be null (a node naming none of the terrain's): it draws nothing.
    CVorennaTerrainRenderableNode(CVorennaTerrainMaterial* pMaterial, CVorennaTerrainMesh* pMesh, const OrvexAabb3d& bounds)
        : m_pMaterial(pMaterial), m_pMesh(pMesh), m_Bounds(bounds)
    {
    }
    void Draw() override;
    void Begin() override;
    void End() override;
    const OrvexAabb3d& GetAabb() const override { return m_Bounds; }
    CVorennaTerrainMaterial* GetMaterial() const { return m_pMaterial; }
    CVorennaTerrainMesh* GetMesh() const { return m_pMesh; }

private:
    CVorennaTerrainMaterial* m_pMaterial; // the loader's
    CVorennaTerrainMesh* m_pMesh;         // the loader's
    OrvexAabb3d m_Bounds;
};

class CVorennaTerrainTree
{
public:
    class CTreeElement final : public CSpaceSubdivisionTree2d::IElement
    {
    public:
        explicit CTreeElement(CVorennaTerrainRenderableNode* pNode) : m_pNode(pNode) {}
        const OrvexAabb3d& GetAabb() const override { return m_pNode->GetAabb(); }
        CVorennaTerrainRenderableNode* GetNode() const { return m_pNode; }

    private:
        CVorennaTerrainRenderableNode* m_pNode; // not owned
    };

    explicit CVorennaTerrainTree(const OrvexAabb3d& bounds) : m_Tree(4, bounds) {}
    void Add(CVorennaTerrainRenderableNode* pNode);
    CSpaceSubdivisionTree2d& GetTree() { return m_Tree; }

private:
    CSpaceSubdivisionTree2d m_Tree;
    std::vector<std::unique_ptr<CTreeElement>> m_Elements;
};

class CVorennaTerrain
{
public:
    static constexpr uint32_t EVICTION_THRESHOLD = 9u * 1024u * 1024u; // bytes of meshes
    static constexpr float EVICTION_INTERVAL = 5.0f;                    // s of frame time
    static constexpr float DRAW_DISTANCE = 6000.0f;
    // The meshes' memory among the engine layer's on-screen debug messages.
    static constexpr const char* MESH_MEMORY_MESSAGE = "Meshes size %d KB";
    // s of frame time after which the same size is printed again, before the console lets the
    // last print go (7 s).
    static constexpr float MESH_MEMORY_REPRINT = 6.0f;

    CVorennaTerrain(const char* szMaterialsFile, const char* szMeshesFile);
    virtual ~CVorennaTerrain();
    CVorennaTerrain(const CVorennaTerrain&) = delete;
    CVorennaTerrain& operator=(const CVorennaTerrain&) = delete;

    virtual void Draw(IVorennaTerrainView& view);
    virtual void Update(float fDt);
    // Unloads meshes, oldest first by the age rule, while they take 9 MiB or more.
    void EvictMeshes(float fDt);
    // Prints the meshes' memory in KB on the scene manager's debug console, when it has one:
    // when the size changed since the last print, or that print is about to leave the screen,
    // so that the console shows the current size without filling up with it.
    void ShowMeshMemory(float fDt);

    CVorennaTerrainLoaderWin32& GetLoader() { return *m_pLoader; }
    int32_t GetNodeCount() const { return static_cast<int32_t>(m_Nodes.size()); }
    CVorennaTerrainRenderableNode* GetNode(int32_t iIndex) const { return m_Nodes[static_cast<size_t>(iIndex)].get(); }
    uint32_t GetMeshMemory() const { return m_uMeshMemory; }
    int32_t GetMaterialMemory() const { return m_iMaterialMemory; }
    const std::vector<CVorennaTerrainMesh*>& GetLoadedMeshes() const { return m_LoadedMeshes; }
    const std::vector<CVorennaTerrainMesh*>& GetNewlyLoadedMeshes() const { return m_NewMeshes; }
    const std::vector<CVorennaTerrainMaterial*>& GetLoadedMaterials() const { return m_LoadedMaterials; }
    float GetSecondsSinceCheck() const { return m_fSinceCheck; }
    // Nodes drawn by the last Draw, in order.
    int32_t GetDrawnNodeCount() const { return m_iDrawn; }

private:
    std::unique_ptr<CVorennaTerrainLoaderWin32> m_pLoader;
    std::unique_ptr<CVorennaTerrainTree> m_pTree;
    std::vector<std::unique_ptr<CVorennaTerrainRenderableNode>> m_Nodes;
    std::vector<CVorennaTerrainMaterial*> m_NewMaterials;
    std::vector<CVorennaTerrainMaterial*> m_LoadedMaterials;
    int32_t m_iMaterialMemory = 0;
    std::vector<CVorennaTerrainMesh*> m_NewMeshes;
    std::vector<CVorennaTerrainMesh*> m_LoadedMeshes;
    uint32_t m_uMeshMemory = 0;
    float m_fDrawDistance = DRAW_DISTANCE;
    float m_fSinceCheck = 0.0f;
    int32_t m_iDrawn = 0;
    int32_t m_iShownMeshKB = -1; // -1: not on the console
    float m_fSinceShown = 0.0f;
};
