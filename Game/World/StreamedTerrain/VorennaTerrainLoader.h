// The streamed terrain's files and resources. A terrain lives in two big-endian files: the
// materials file (a 56-byte header: bounds, node count N, material count M, shader-library
// count S, material-table offset; from byte 64 the S shader-library names; the material table
// of M (offset, size) pairs; material records of a leading int and five length-prefixed
// strings: three textures, the effect name and the technique's parameters) and the meshes file
// (the mesh table of N pairs at byte 32; mesh records: mesh index, bounds, material index, V
// vertices of 44 bytes, I 16-bit indices). Every count, offset and length is checked against
// the file's size before it is used: a file that does not hold what it states is refused
// whole (reported), a record that does not is not loaded (reported).
//
// Resources share one index space: materials 0 to M - 1, meshes M to M + N - 1. A resource is
// loaded on request, at once, on the calling thread (the render thread); only meshes are
// unloaded while the terrain lives. Nothing in the game makes a streamed terrain.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IVFileInStream;
class CVorennaTerrainLoader;
class VCompiledShaderPass;
class VCompiledTechnique;
class VisMeshBuffer_cl;
class VShaderEffectLib;
class VTextureObject;

// A vertex as loaded: position (x, y, z, 1), a zero, u, v, normal (x, y, z, 1).
struct SVorennaTerrainVertex
{
    float m_afPosition[4];
    float m_fZero;
    float m_fU, m_fV;
    float m_afNormal[4];
};

struct SVorennaTerrainNode
{
    int32_t m_iMeshIndex = 0;
    int32_t m_iMaterialIndex = 0;
    OrvexAabb3d m_Bounds;
};

// One mesh record while its mesh loads.
struct SVorennaTerrainMeshData
{
    int32_t m_iMeshIndex = 0;
    OrvexAabb3d m_Bounds;
    int32_t m_iMaterialIndex = 0;
    std::vector<SVorennaTerrainVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

// One material record while its material loads.
struct SVorennaTerrainMaterialData
{
    enum
    {
        TEXTURE_1,
        TEXTURE_2,
        TEXTURE_3,
        EFFECT,
        PARAMETERS,
        STRING_COUNT
    };
    int32_t m_iLeading = 0;
    std::string m_asStrings[STRING_COUNT];
};

// The frame counter all terrains share: raised by every terrain's update, the last-use frame
// of what a node draws.
uint32_t& VorennaTerrainFrameCounter();

class CVorennaTerrainResource
{
public:
    CVorennaTerrainResource(CVorennaTerrainLoader* pLoader, int32_t iIndex) : m_pLoader(pLoader), m_iIndex(iIndex) {}
    virtual int32_t GetResourceIndex() const { return m_iIndex; }
    virtual ~CVorennaTerrainResource() = default;
    CVorennaTerrainResource(const CVorennaTerrainResource&) = delete;
    CVorennaTerrainResource& operator=(const CVorennaTerrainResource&) = delete;
    // Loads the resource at once unless it is loaded.
    virtual void RequestLoad();
    virtual void Unload() = 0;
    virtual uint32_t GetMemorySize() const = 0; // bytes
    // Takes the record the loader put into the resource's data slot.
    virtual void Load() = 0;

    // Loads it when it is neither loaded nor loading; then marks it used this frame.
    void Touch();
    bool IsLoaded() const { return m_bLoaded; }
    bool IsLoading() const { return m_bLoading; }
    uint32_t GetLastUseFrame() const { return m_uLastUseFrame; }
    void SetLastUseFrame(uint32_t uFrame) { m_uLastUseFrame = uFrame; }

protected:
    uint32_t m_uLastUseFrame = 0;
    bool m_bLoaded = false;
    bool m_bLoading = false;
    CVorennaTerrainLoader* m_pLoader; // not owned
    int32_t m_iIndex;
};

class CVorennaTerrainMesh : public CVorennaTerrainResource
{
public:
    using CVorennaTerrainResource::CVorennaTerrainResource;
    virtual void Render() = 0;
};

class CVorennaTerrainMeshWin32 : public CVorennaTerrainMesh
{
public:
    using CVorennaTerrainMesh::CVorennaTerrainMesh;
    ~CVorennaTerrainMeshWin32() override;
    void Unload() override;
    uint32_t GetMemorySize() const override { return m_uMemorySize; }
    void Load() override;
    void Render() override;

    VisMeshBuffer_cl* GetMeshBuffer() const { return m_spMeshBuffer; }
    int32_t GetIndexCount() const { return m_iIndexCount; }
    int32_t GetVertexCount() const { return m_iVertexCount; }
    int32_t GetMaterialIndex() const { return m_iMaterialIndex; }

private:
    VisMeshBuffer_cl* m_spMeshBuffer = nullptr; // one reference
    uint32_t m_uMemorySize = 0;
    int32_t m_iIndexCount = 0;
    int32_t m_iVertexCount = 0;
    int32_t m_iMaterialIndex = 0;
};

class CVorennaTerrainMaterial : public CVorennaTerrainResource
{
public:
    using CVorennaTerrainResource::CVorennaTerrainResource;
    virtual bool IsDrawnLate() const = 0;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

class CVorennaTerrainMaterialWin32 : public CVorennaTerrainMaterial
{
public:
    using CVorennaTerrainMaterial::CVorennaTerrainMaterial;
    ~CVorennaTerrainMaterialWin32() override;
    void Unload() override;
    uint32_t GetMemorySize() const override { return m_uMemorySize; }
    void Load() override;
    bool IsDrawnLate() const override { return false; }
    void Begin() override {}
    void End() override {}

    VCompiledTechnique* GetTechnique() const { return m_spTechnique; }
    VTextureObject* GetTexture(int iIndex) const { return m_aspTextures[iIndex]; }

private:
    VCompiledTechnique* m_spTechnique = nullptr;            // one reference
    VTextureObject* m_aspTextures[3] = {nullptr, nullptr, nullptr}; // one reference each
    uint32_t m_uMemorySize = 0;
};

class CVorennaTerrainLoader
{
public:
    CVorennaTerrainLoader() = default;
    virtual ~CVorennaTerrainLoader() = default;
    CVorennaTerrainLoader(const CVorennaTerrainLoader&) = delete;
    CVorennaTerrainLoader& operator=(const CVorennaTerrainLoader&) = delete;

    // Reads both files' tables and makes the resources (none loaded); false, reported, when a
    // file is missing or does not hold what its header states (then the terrain is empty).
    virtual bool Load(const char* szMaterialsFile, const char* szMeshesFile) = 0;
    virtual void Unload() = 0;
    // Index below the material count: that material; else mesh index - material count.
    virtual void LoadResource(int32_t iIndex) = 0;
    virtual void Update() {}

    const OrvexAabb3d& GetBounds() const { return m_Bounds; }
    int32_t GetMeshCount() const { return static_cast<int32_t>(m_Meshes.size()); }
    int32_t GetMaterialCount() const { return static_cast<int32_t>(m_Materials.size()); }
    int32_t GetNodeCount() const { return static_cast<int32_t>(m_Nodes.size()); }
    int32_t GetNodeMeshIndex(int32_t iNode) const { return m_Nodes[static_cast<size_t>(iNode)].m_iMeshIndex; }
    int32_t GetNodeMaterialIndex(int32_t iNode) const { return m_Nodes[static_cast<size_t>(iNode)].m_iMaterialIndex; }
    const OrvexAabb3d& GetNodeBounds(int32_t iNode) const { return m_Nodes[static_cast<size_t>(iNode)].m_Bounds; }
    // Null for an index outside the list.
    CVorennaTerrainMaterial* GetMaterial(int32_t iIndex) const;
    CVorennaTerrainMesh* GetMesh(int32_t iIndex) const;

protected:
    OrvexAabb3d m_Bounds;
    std::vector<std::unique_ptr<CVorennaTerrainMaterial>> m_Materials;
    std::vector<std::unique_ptr<CVorennaTerrainMesh>> m_Meshes;
    std::vector<SVorennaTerrainNode> m_Nodes;
};

class CVorennaTerrainLoaderWin32 : public CVorennaTerrainLoader
{
public:
    // bytes, the largest files read
    static constexpr int64_t MAX_MATERIALS_FILE_SIZE = 64ll * 1024 * 1024;
    static constexpr int64_t MAX_MESHES_FILE_SIZE = 512ll * 1024 * 1024;
    static constexpr int32_t MAX_NODES = 1 << 20;
    static constexpr int32_t MAX_MATERIALS = 1 << 16;
    static constexpr int32_t MAX_SHADER_LIBRARIES = 1024;
    static constexpr int32_t MAX_VERTICES = 65536; // what 16-bit indices reach
    static constexpr int32_t MAX_INDICES = 1 << 22;
    // Lengths a string may have (below these).
    static constexpr int32_t MAX_MATERIAL_STRING = 1024;
    static constexpr int32_t MAX_LIBRARY_NAME = 512;
    static constexpr int32_t HEADER_SIZE = 56;
    static constexpr int32_t LIBRARIES_OFFSET = 64;
    static constexpr int32_t MESH_TABLE_OFFSET = 32;
    static constexpr int32_t MESH_HEAD_SIZE = 40;
    static constexpr int32_t VERTEX_SIZE = 44;

    CVorennaTerrainLoaderWin32();
    ~CVorennaTerrainLoaderWin32() override;

    bool Load(const char* szMaterialsFile, const char* szMeshesFile) override;
    void Unload() override;
    void LoadResource(int32_t iIndex) override;

    // The record in a resource's data slot (null when empty), taken by its resource's load.
    std::unique_ptr<SVorennaTerrainMeshData> TakeMeshData(int32_t iMesh);
    std::unique_ptr<SVorennaTerrainMaterialData> TakeMaterialData(int32_t iMaterial);
    int32_t GetShaderLibraryCount() const { return static_cast<int32_t>(m_ShaderLibraries.size()); }
    VShaderEffectLib* GetShaderLibrary(int32_t iIndex) const { return m_ShaderLibraries[static_cast<size_t>(iIndex)]; }
    // The pass meshes draw with: full bright, no lighting.
    VCompiledShaderPass* GetFullbrightPass() const { return m_spFullbright; }

private:
    struct STableEntry
    {
        int32_t m_iOffset;
        int32_t m_iSize;
    };
    bool ReadTables();
    bool ReadMeshData(int32_t iMesh);
    bool ReadMaterialData(int32_t iMaterial);
    void CloseFiles();

    IVFileInStream* m_pMaterialsFile = nullptr; // open from Load to Unload
    IVFileInStream* m_pMeshesFile = nullptr;
    std::string m_sMaterialsFile;
    std::string m_sMeshesFile;
    std::vector<STableEntry> m_MaterialTable;
    std::vector<STableEntry> m_MeshTable;
    int32_t m_iMaterialTableOffset = 0;
    std::vector<std::unique_ptr<SVorennaTerrainMeshData>> m_MeshData;
    std::vector<std::unique_ptr<SVorennaTerrainMaterialData>> m_MaterialData;
    std::vector<VShaderEffectLib*> m_ShaderLibraries; // one reference each (null kept)
    VCompiledShaderPass* m_spFullbright = nullptr;    // one reference
};
