// The terrain manager's sectors: a terrain is a grid of sectors, each with its height range.
// Whoever builds or streams the terrain creates sectors (CreateSector) and loads them
// (LoadSector); each triggers a callback that names the sector, so that plug-ins may adjust
// it (the game raises a sector's maximum height to the mission's). The manager owns its
// sectors until RemoveAllSectors. A terrain (CreateTerrain) is a grid of such sectors with its
// configuration: its origin (the lowest corner; z the base height), the side of a sector, and
// per sector a square grid of height samples relative to the base. A sector counts its
// references and its locks (a locked sector stays loaded), stamps its last use, and carries the
// physics actor of its heights (made on first request in the physics module's scene) with the
// collision-object field the game sets, and a surface record (texture slots and the terrain
// shader's technique) made on request. Main thread, save that the game's loading task may
// walk the sectors while the main thread only draws.
#pragma once

#include "Platform/Vision/Physics/VisPhysXObject.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisCallback.h"

#include <memory>
#include <string>
#include <vector>

// A tree of the tree plug-in on a sector: its place, its scale and its model (the model's file
// name and bounding box, in model units).
struct VTreeInstance
{
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_fScale = 1.0f;
    std::string m_sModelFile;
    float m_afModelBoxMin[3] = {0.0f, 0.0f, 0.0f};
    float m_afModelBoxMax[3] = {0.0f, 0.0f, 0.0f};
};

// A sector's surface record: the textures its terrain shader samples, by slot (counted; null
// for none), and the technique it draws with (counted; null until one is given) with the name
// of the effect the technique was compiled from.
struct VTerrainSectorSurface
{
    static constexpr int TEXTURE_SLOT_COUNT = 16;
    // The slots of the terrain's four texture layers.
    static constexpr int FIRST_LAYER_TEXTURE_SLOT = 11;
    static constexpr int LAYER_TEXTURE_COUNT = 4;
    VSmartPtr<VTextureObject> m_spTextures[TEXTURE_SLOT_COUNT];
    VSmartPtr<VCompiledTechnique> m_spTechnique;
    std::string m_sEffectName;
};

// A collision mesh of a sector: its triangles at their world place, with their bounding box,
// which is none until computed (ComputeBoundingBox) and then kept.
class VTerrainCollisionMesh
{
public:
    explicit VTerrainCollisionMesh(VisCollisionMesh_cl mesh) : m_Mesh(std::move(mesh)) {}
    const VisCollisionMesh_cl& GetMesh() const { return m_Mesh; }
    bool HasBoundingBox() const { return m_bHasBoundingBox; }
    // The box around the vertices (the empty box at the origin without vertices).
    void ComputeBoundingBox();
    const VisBoundingBox_cl& GetBoundingBox() const { return m_BoundingBox; }

private:
    VisCollisionMesh_cl m_Mesh;
    VisBoundingBox_cl m_BoundingBox;
    bool m_bHasBoundingBox = false;
};

class VTerrainSector : public vPhysXCollisionOwner
{
public:
    VTerrainSector(int iX, int iY, float fMinHeight, float fMaxHeight)
        : m_iX(iX), m_iY(iY), m_fMinHeight(fMinHeight), m_fMaxHeight(fMaxHeight)
    {
    }

    int GetX() const { return m_iX; }
    int GetY() const { return m_iY; }
    float GetMinHeight() const { return m_fMinHeight; }
    float GetMaxHeight() const { return m_fMaxHeight; }
    void SetMaxHeight(float fHeight) { m_fMaxHeight = fHeight; }

    // The height samples (iSamples per side, row by row along y, spacing fSize / (iSamples - 1)),
    // relative to the terrain's base height.
    void SetHeights(float fSize, int iSamples, std::vector<float> heights);
    int GetSampleCount() const { return m_iSamples; }
    // The height at a point relative to the sector's lowest corner, between the four samples
    // around it; 0 without samples.
    float GetHeightAtRelPos(float fX, float fY) const;

    int AddRef() { return ++m_iRefCount; }
    int Release() { return --m_iRefCount; }
    int GetRefCount() const { return m_iRefCount; }
    void IncLockCount() { ++m_iLockCount; }
    void DecLockCount() { --m_iLockCount; }
    int GetLockCount() const { return m_iLockCount; }
    void SetLastUseTime(float fTime) { m_fLastUse = fTime; }
    float GetLastUseTime() const { return m_fLastUse; }
    bool IsLoaded() const { return m_bLoaded; }
    // Loads it (announced through OnSectorLoaded) unless it is loaded.
    void EnsureLoaded();

    // The surface record, null until one is created; CreateSurface makes it when there is none
    // and answers it.
    VTerrainSectorSurface* GetSurface() const { return m_pSurface.get(); }
    VTerrainSectorSurface* CreateSurface();

    // The resources the sector's data references: the textures of its surface's four layers
    // (FIRST_LAYER_TEXTURE_SLOT on), each null when the sector has no surface or the slot no
    // texture.
    static constexpr int SECTOR_RESOURCE_COUNT = VTerrainSectorSurface::LAYER_TEXTURE_COUNT;
    VManagedResource* GetSectorResource(int iIndex) const;

    // The sector's collision meshes: one, the two triangles of each cell of its height samples
    // at the sector's world place, made on the first request; none without samples.
    int GetCollisionMeshCount() const { return m_iSamples >= 2 ? 1 : 0; }
    VTerrainCollisionMesh* GetCollisionMesh(int iIndex);

    // The tree plug-in's trees standing on the sector.
    void AddTree(const VTreeInstance& tree) { m_Trees.push_back(tree); }
    const std::vector<VTreeInstance>& GetTrees() const { return m_Trees; }

    // The physics actor of the heights at the sector's place, made on the first request in the
    // physics module's scene; null without a module or samples.
    NxActor* GetPhysXActor();
    void SetWorldOrigin(float fX, float fY, float fZ)
    {
        m_afOrigin[0] = fX;
        m_afOrigin[1] = fY;
        m_afOrigin[2] = fZ;
    }

private:
    int m_iX;
    int m_iY;
    float m_fMinHeight; // engine units
    float m_fMaxHeight;
    float m_fSize = 0.0f;
    int m_iSamples = 0;
    std::vector<float> m_Heights;
    std::vector<VTreeInstance> m_Trees;
    int m_iRefCount = 0;
    int m_iLockCount = 0;
    float m_fLastUse = 0.0f;
    bool m_bLoaded = false;
    float m_afOrigin[3] = {0.0f, 0.0f, 0.0f}; // of the lowest corner, base height in z
    std::unique_ptr<vPhysXObject> m_pPhysics;
    std::unique_ptr<VTerrainSectorSurface> m_pSurface;
    std::unique_ptr<VTerrainCollisionMesh> m_pCollisionMesh;
};

// A terrain's layout.
struct VTerrainConfig
{
    float m_afOrigin[3] = {0.0f, 0.0f, 0.0f}; // lowest corner; z the base height
    float m_fSectorSize = 1024.0f;             // engine units per sector side
    int m_iSectorsX = 1;
    int m_iSectorsY = 1;
    int m_iSamplesPerSector = 2; // height samples per sector side, at least 2
    std::string m_sFileName;     // the terrain's file as the scene names it ("" for none)
};

class VTerrain
{
public:
    explicit VTerrain(const VTerrainConfig& config) : m_Config(config) {}
    const VTerrainConfig& GetConfig() const { return m_Config; }
    // The sector at that column and row, or null.
    VTerrainSector* GetSector(int iX, int iY) const;
    int GetSectorCount() const { return static_cast<int>(m_Sectors.size()); }
    // The sector holding the world point, with the point relative to it; false outside the grid.
    bool GetSectorAt(float fX, float fY, int& iX, int& iY, float& fRelX, float& fRelY) const;
    // References its holders keep. The manager owns the terrain; when the manager removes its
    // terrains while this one is still referenced, it lives on, out of the scene and without
    // sectors, until its last reference goes.
    int AddRef() { return ++m_iRefCount; }
    int Release();
    int GetRefCount() const { return m_iRefCount; }

private:
    friend class VTerrainManager;
    VTerrainConfig m_Config;
    int m_iRefCount = 0;
    bool m_bRemoved = false;                // removed by the manager while referenced
    std::vector<VTerrainSector*> m_Sectors; // row by row; owned by the manager
};

// What the sector callbacks hand to their handlers.
class VTerrainSectorDataObject : public IVisCallbackDataObject_cl
{
public:
    VTerrainSectorDataObject(VisCallback_cl* pSender, VTerrainSector* pSector)
        : IVisCallbackDataObject_cl(pSender), m_pSector(pSector)
    {
    }

    VTerrainSector* m_pSector; // the sector created or loaded
};

class VTerrainManager
{
public:
    // Triggered with a VTerrainSectorDataObject for each sector created, and for each loaded.
    static VisCallback_cl OnSectorCreated;
    static VisCallback_cl OnSectorLoaded;

    // A new sector (owned by the manager), announced through OnSectorCreated.
    static VTerrainSector* CreateSector(int iX, int iY, float fMinHeight, float fMaxHeight);
    // Announces the sector through OnSectorLoaded.
    static void LoadSector(VTerrainSector* pSector);
    static int GetSectorCount();
    static VTerrainSector* GetSector(int iIndex);
    // Deletes every sector and terrain, each terrain taken out of the scene manager first
    // (callbacks keep their handlers). A terrain still referenced is left to its last Release.
    static void RemoveAllSectors();

    // A terrain of the configuration's grid, its sectors created (announced) with the heights
    // fHeight(x, y) gives at world points, relative to the base height.
    static VTerrain* CreateTerrain(const VTerrainConfig& config, float (*pfnHeight)(float fX, float fY, void* pUser),
                                   void* pUser);
    // The same with the sectors' height samples given: per sector (sectors row by row along
    // y) its samples row by row, relative to the base height. A list that is not one full set
    // per sector of the (clamped) grid makes the sectors flat at the base height.
    static VTerrain* CreateTerrain(const VTerrainConfig& config, const std::vector<float>& heights);
    static int GetTerrainCount();
    static VTerrain* GetTerrain(int iIndex);

private:
    static std::vector<std::unique_ptr<VTerrainSector>>& Sectors();
    static std::vector<std::unique_ptr<VTerrain>>& Terrains();
};
