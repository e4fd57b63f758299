// Meshes of the engine, read from model files (Platform/Vision/Resources/VisModelFile.h):
// VBaseMesh holds what every mesh has (surfaces with their textures and first shader pass,
// the geometry in a mesh buffer, submeshes, the bounding box, the collision mesh);
// VDynamicMesh (the model of an entity) adds the skeleton and the animation sequences.
// Meshes are resources of the manager "Static/Dynamic Meshes", one per file and kind: every
// load of a file gives the same mesh unless a mesh of its own is asked for. A mesh holds
// counted references to its surfaces' textures. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Resources/VisModelFile.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Resources/VisSkeleton.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VisTypedObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Vertex streams of a mesh buffer's layout and of a shader pass.
enum VisMeshStream_e : uint32_t
{
    VERTEX_STREAM_POSITION = 0x1,
    VERTEX_STREAM_NORMAL = 0x2,
    VERTEX_STREAM_COLOR = 0x4,
    VERTEX_STREAM_TEX0 = 0x100,
    VERTEX_STREAM_INDEXBUFFER = 0x10000000, // the index stream
};

enum VisMeshPrimitiveType_e
{
    VIS_PRIMITIVE_TRIANGLE_LIST = 0,
    VIS_PRIMITIVE_INDEXED_LINE_LIST, // every pair of indices is one segment
};

// The streams a vertex of a buffer has and its size; for vertices the program writes itself
// (AllocateVertices), where the position and the colour lie in a vertex.
struct VisMBVertexDescriptor_t
{
    uint32_t m_uStreamMask = 0;
    int m_iStride = 0;    // bytes
    int m_iPosOfs = 0;    // bytes: three floats
    int m_iColorOfs = -1; // bytes: 32 bits 0xAARRGGBB; -1 without colours
    // The colour's four bytes are R, G, B, A in memory (not the 32-bit 0xAARRGGBB).
    bool m_bColorBytesRGBA = false;
};

struct VisRecordedConstant_t;

// A compiled shader pass: what it draws with (its vertex streams) and, for a pass of an effect
// (VisShaderLibrary.h), the values its constants hold: by the names the effect declares for
// the pixel and the vertex stage, or by register. The vertex stage's constants are the pass's
// first constant table, the pixel stage's its second. A pass of an effect also has the
// samplers the library names (each bound to a texture or to none) and a blend mode. A pass is
// a typed object: a library can name a class derived from it (registered with the type
// manager) that the engine then creates for the pass.
class VCompiledShaderPass : public VTypedObject, public VRefCounter
{
public:
    static constexpr int MAX_REGISTERS = 256;

    explicit VCompiledShaderPass(uint32_t uStreamMask = 0) : m_uStreamMask(uStreamMask) {}
    ~VCompiledShaderPass() override;
    uint32_t GetStreamMask() const { return m_uStreamMask; }

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

    // Where the pass sits: its technique's name and its index there ("" and 0 for a pass of
    // no technique).
    void SetPlace(const std::string& sTechnique, int iIndex)
    {
        m_sTechnique = sTechnique;
        m_iIndex = iIndex;
    }
    const std::string& GetTechniqueName() const { return m_sTechnique; }
    int GetIndexInTechnique() const { return m_iIndex; }

    // The samplers the library names for the pass, in order; each holds a counted reference to
    // the texture bound to it (none at first). Binding to a sampler the pass does not have
    // warns and binds nothing.
    void SetSamplerNames(const std::vector<std::string>& names);
    int GetSamplerCount() const { return static_cast<int>(m_Samplers.size()); }
    // The sampler's index, or -1 when the pass has none of that name.
    int GetSamplerIndexByName(const char* szName) const;
    bool SetSamplerTexture(int iSampler, VTextureObject* pTexture);
    VTextureObject* GetSamplerTexture(int iSampler) const;
    // The pass's blend mode (the engine's value; 0 opaque at first).
    void SetBlendMode(int iMode) { m_iBlendMode = iMode; }
    int GetBlendMode() const { return m_iBlendMode; }
    // The index of a declared constant in its table (table 0 the vertex stage's, 1 the pixel
    // stage's; constants are numbered in name order), or -1 when it is not declared.
    int GetConstantRegister(int iTable, const char* szName) const;
    // Every constant written so far, first table first, each table in name order.
    std::vector<VisRecordedConstant_t> GetWrittenConstants() const;

    // The effect the pass belongs to, with the constants it declares ("" and none for a pass
    // of a model's surface).
    void SetEffect(const std::string& sEffect, const std::set<std::string>& pixelConstants,
                   const std::set<std::string>& vertexConstants);
    const std::string& GetEffectName() const { return m_sEffect; }

    // Writes a named constant's four values; false (warned, nothing written) for a name the
    // effect does not declare for that stage.
    bool SetPixelConstant(const char* szName, float fX, float fY, float fZ, float fW);
    bool SetVertexConstant(const char* szName, float fX, float fY, float fZ, float fW);
    // Whether the effect declares the named constant for that stage.
    bool DeclaresPixelConstant(const char* szName) const { return szName && m_PixelDeclared.count(szName) != 0; }
    bool DeclaresVertexConstant(const char* szName) const { return szName && m_VertexDeclared.count(szName) != 0; }
    // The constant's last values; false when it was never written.
    bool GetPixelConstant(const char* szName, float afValue[4]) const;
    bool GetVertexConstant(const char* szName, float afValue[4]) const;
    // Registers 0 to MAX_REGISTERS - 1 of a stage; another register warns and is not written.
    void SetPixelRegister(int iRegister, const float afValue[4]);
    void SetVertexRegister(int iRegister, const float afValue[4]);
    bool GetPixelRegister(int iRegister, float afValue[4]) const;
    bool GetVertexRegister(int iRegister, float afValue[4]) const;
    // Writes of either kind so far.
    int GetConstantWriteCount() const { return m_iConstantWrites; }
    // The one-byte reference of the pass's render state (its alpha test; 0 none): what the pass
    // draws shows the share (255 - r) / 255 (VSimpleRenderState_t).
    void SetRenderStateReference(uint8_t uReference) { m_uRenderStateReference = uReference; }
    uint8_t GetRenderStateReference() const { return m_uRenderStateReference; }

private:
    struct SValue
    {
        float m_af[4];
    };
    bool SetNamed(const char* szStage, const std::set<std::string>& declared, std::map<std::string, SValue>& values,
                  const char* szName, float fX, float fY, float fZ, float fW);
    bool SetRegister(const char* szStage, std::map<int, SValue>& values, int iRegister, const float afValue[4]);

    uint32_t m_uStreamMask;
    std::string m_sTechnique;
    int m_iIndex = 0;
    struct SSampler
    {
        std::string m_sName;
        VSmartPtr<VTextureObject> m_spTexture;
    };
    std::vector<SSampler> m_Samplers;
    int m_iBlendMode = 0;
    std::string m_sEffect;
    std::set<std::string> m_PixelDeclared;
    std::set<std::string> m_VertexDeclared;
    std::map<std::string, SValue> m_PixelConstants;
    std::map<std::string, SValue> m_VertexConstants;
    std::map<int, SValue> m_PixelRegisters;
    std::map<int, SValue> m_VertexRegisters;
    int m_iConstantWrites = 0;
    uint8_t m_uRenderStateReference = 0;
};

// The passes of a surface's shader technique.
class VCompiledEffect;

class VCompiledTechnique : public VRefCounter
{
public:
    // Its name and the tags a configuration must hold for it to be chosen (none: any).
    void SetName(const std::string& sName) { m_sName = sName; }
    const std::string& GetName() const { return m_sName; }
    void SetTags(const std::vector<std::string>& tags) { m_Tags = tags; }
    const std::vector<std::string>& GetTags() const { return m_Tags; }
    // Whether every tag of the technique is among the configuration's (tags separated by ';').
    bool IsCompatibleWith(const char* szConfiguration) const;

    void AddShader(VCompiledShaderPass* pPass) { m_Passes.emplace_back(pPass); }
    int GetShaderCount() const { return static_cast<int>(m_Passes.size()); }
    VCompiledShaderPass* GetShader(int iIndex) const;
    // The parameter string the technique was compiled with (its effect's; "" for a surface's
    // plain technique): the texture files and values the material names.
    void SetParameterString(const std::string& sParams) { m_sParams = sParams; }
    const char* GetParameterString() const { return m_sParams.c_str(); }

private:
    std::string m_sName;
    std::string m_sParams;
    std::vector<std::string> m_Tags;
    std::vector<VSmartPtr<VCompiledShaderPass>> m_Passes;
};

// A material of a mesh: its name, its two textures (counted; null for none) and its technique.
class VisSurface_cl
{
public:
    const std::string& GetName() const { return m_sName; }
    VTextureObject* GetBaseTexture() const { return m_spDiffuseTexture; }
    VTextureObject* GetSecondTexture() const { return m_spSecondTexture; }
    VCompiledTechnique* GetTechnique() const { return m_spTechnique; }
    // Gives the surface an effect: its technique, with the effect's name and parameter string
    // kept (a null effect takes the technique away).
    void SetEffect(VCompiledEffect* pEffect);
    const std::string& GetEffectName() const { return m_sEffectName; }
    const std::string& GetEffectParams() const { return m_sEffectParams; }

    std::string m_sName;
    std::string m_sEffectName;
    std::string m_sEffectParams;
    VSmartPtr<VTextureObject> m_spDiffuseTexture;
    VSmartPtr<VTextureObject> m_spSecondTexture;
    VSmartPtr<VCompiledTechnique> m_spTechnique;
};

// A shader set: which technique draws which surface of a mesh. A mesh has its own (its surfaces'
// techniques as loaded); an entity given a set of its own (a clone it then changes) draws its
// surfaces with that set's techniques, so a change reaches that entity only. The set keeps the
// surfaces by address (the mesh's, which outlives the sets made from it) and counted references
// to the techniques.
class VisShaderSet_cl : public VRefCounter
{
public:
    // Flag of an assignment: the technique replaces the surface's own.
    static constexpr int REPLACE_SURFACE_TECHNIQUE = 1;

    struct SEntry
    {
        const VisSurface_cl* m_pSurface = nullptr;
        VSmartPtr<VCompiledTechnique> m_spTechnique;
        int m_iFlags = 0;
    };

    // A copy holding the same assignments (and counted references of its own).
    VisShaderSet_cl* Clone() const;
    // Draws the surface with the technique from now on (an earlier assignment of the surface is
    // replaced); a null surface or technique is ignored.
    void Add(const VisSurface_cl* pSurface, VCompiledTechnique* pTechnique, int iFlags);
    // The technique the set draws the surface with, or null when the set does not name it.
    VCompiledTechnique* GetTechnique(const VisSurface_cl* pSurface) const;
    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
    const SEntry* GetEntry(int iIndex) const;
    // Adds made since the set was made or cloned, for the tests.
    int GetAddCount() const { return m_iAdds; }

private:
    std::vector<SEntry> m_Entries;
    int m_iAdds = 0;
};

// Geometry to draw: vertices of a layout, indices, primitives. Buffers can be shared between
// mesh buffers (a buffer made over a mesh's own).
class VisMeshBuffer_cl : public VRefCounter
{
public:
    VisMeshBuffer_cl();
    ~VisMeshBuffer_cl() override;

    void SetVertexBuffer(std::shared_ptr<const std::vector<VisModelVertex_t>> spVertices,
                         const VisMBVertexDescriptor_t& layout, int iVertexCount);
    void SetIndexBuffer(std::shared_ptr<const std::vector<uint32_t>> spIndices, int iIndexCount);
    void SetPrimitiveType(VisMeshPrimitiveType_e eType) { m_ePrimitiveType = eType; }
    void SetPrimitiveCount(int iCount) { m_iPrimitiveCount = iCount; }

    // The vertices; those written through LockVertices(flags, ...) since the last call are taken
    // in first (their positions and colours).
    const std::shared_ptr<const std::vector<VisModelVertex_t>>& GetVertexBuffer() const
    {
        if (m_bWrittenPending)
            TakeWrittenVertices();
        return m_spVertices;
    }
    // The vertices for writing in place, until UnlockVertices; a buffer whose vertices are
    // shared (with a mesh, another buffer or a holder of GetVertexBuffer) first gets a copy of
    // its own, so nothing else sees the change. Null without vertices or while locked already
    // (reported).
    VisModelVertex_t* LockVertices();
    void UnlockVertices();
    bool IsLocked() const { return m_bLocked; }

    // Vertices the program writes in the layout's own bytes: iCount vertices of the layout's
    // stride, zeroed. Usage and double buffering only matter to a GPU. False (reported) for a
    // stride too small for the layout's position and colour or a count below 0 or above
    // MAX_WRITTEN_VERTICES.
    bool AllocateVertices(const VisMBVertexDescriptor_t& layout, int iCount, int iUsage = 0, bool bDoubleBuffered = true);
    // The bytes of vertices iFirst to iFirst + iCount - 1 (-1: to the end) for writing, until
    // UnLockVertices, after which the positions and colours go into the buffer's vertices when
    // they are next read (GetVertexBuffer, LockVertices()): a buffer written many times a frame
    // and drawn from its bytes takes them in only when someone reads them. Null (reported)
    // without allocated vertices, out of range or while locked.
    void* LockVertices(int iLockFlags, int iFirst = 0, int iCount = -1);
    void UnLockVertices();
    // The bytes AllocateVertices made, as last unlocked or written (empty without them).
    const std::vector<uint8_t>& GetWrittenVertexBytes() const { return m_WrittenVertices; }
    // An index list the program writes: iCount indices of iBits (16 or 32) bits, zeroed. False
    // (reported) for another width or a count below 0 or above MAX_WRITTEN_INDICES.
    bool AllocateIndexList(int iCount, int iUsage = 0, int iBits = 16, bool bDoubleBuffered = true);
    // The index bytes for writing, as LockVertices; UnLockIndices takes the locked ones into the
    // buffer's indices (into a copy of its own of all of them when anything else holds them).
    void* LockIndices(int iLockFlags, int iFirst = 0, int iCount = -1);
    void UnLockIndices();

    static constexpr int MAX_WRITTEN_VERTICES = 1 << 20;
    static constexpr int MAX_WRITTEN_INDICES = 1 << 22;
    const std::shared_ptr<const std::vector<uint32_t>>& GetIndexBuffer() const { return m_spIndices; }
    const VisMBVertexDescriptor_t& GetVertexDescriptor() const { return m_Layout; }
    int GetVertexCount() const { return m_iVertexCount; }
    int GetIndexCount() const { return m_iIndexCount; }
    bool HasIndexBuffer() const { return m_spIndices != nullptr && m_iIndexCount > 0; }
    VisMeshPrimitiveType_e GetPrimitiveType() const { return m_ePrimitiveType; }
    int GetPrimitiveCount() const { return m_iPrimitiveCount; }

    // What the buffer shows, for the frame record (the mesh's file name).
    void SetFilename(const std::string& sName) { m_sName = sName; }
    const std::string& GetFilename() const { return m_sName; }
    // The texture the buffer is drawn with when it is drawn as a scene object (a counted
    // reference; null: none).
    void SetBaseTexture(VTextureObject* pTexture) { m_spBaseTexture = pTexture; }
    VTextureObject* GetBaseTexture() const { return m_spBaseTexture; }

    static int GetLiveMeshBufferCount();

private:
    // The written bytes' positions and colours into the vertices: into a copy of their own when
    // anything else holds them, so that the holder keeps them as they were.
    void TakeWrittenVertices() const;

    mutable std::shared_ptr<const std::vector<VisModelVertex_t>> m_spVertices;
    mutable std::shared_ptr<std::vector<VisModelVertex_t>> m_spOwnVertices; // m_spVertices, once made writable
    mutable bool m_bWrittenPending = false; // written bytes unlocked and not yet taken into the vertices
    bool m_bLocked = false;
    std::shared_ptr<const std::vector<uint32_t>> m_spIndices;
    std::shared_ptr<std::vector<uint32_t>> m_spOwnIndices; // m_spIndices, while the buffer writes them itself
    VisMBVertexDescriptor_t m_Layout;
    int m_iVertexCount = 0;
    int m_iIndexCount = 0;
    VisMeshPrimitiveType_e m_ePrimitiveType = VIS_PRIMITIVE_TRIANGLE_LIST;
    int m_iPrimitiveCount = 0;
    std::string m_sName;
    VSmartPtr<VTextureObject> m_spBaseTexture;
    std::vector<uint8_t> m_WrittenVertices; // AllocateVertices: the layout's bytes
    std::vector<uint8_t> m_WrittenIndices;  // AllocateIndexList: 2 or 4 bytes each
    int m_iIndexBits = 16;
    bool m_bIndicesLocked = false;
    int m_iIndicesLockedFirst = 0; // the indices LockIndices gave for writing
    int m_iIndicesLockedCount = 0;
};

// The geometry collisions are tested against: positions and triangles, with 16 or 32-bit
// indices as the file (or the render mesh) has them.
class VisCollisionMesh_cl
{
public:
    VisCollisionMesh_cl(std::vector<float> positions, const std::vector<uint32_t>& indices, uint32_t uIndexWidth);

    int GetVertexCount() const { return static_cast<int>(m_Positions.size() / 3); }
    // x, y, z per vertex.
    const float* GetVertexPositions() const { return m_Positions.data(); }
    int GetIndexCount() const { return m_iIndexCount; }
    // 2 or 4: the bytes one index takes.
    int GetIndexType() const { return m_iIndexWidth; }
    const void* GetIndices() const { return m_IndexBytes.data(); }
    // bytes of the index data
    int GetIndexBufferSize() const { return static_cast<int>(m_IndexBytes.size()); }
    int GetPrimitiveCount() const { return m_iIndexCount / 3; }
    // bytes of the whole geometry: 12 per vertex (three floats) and the index data. Tells a
    // reader which index width the geometry has.
    int64_t GetGeometrySize() const { return 12 * static_cast<int64_t>(GetVertexCount()) + static_cast<int64_t>(m_IndexBytes.size()); }

private:
    std::vector<float> m_Positions;
    std::vector<uint8_t> m_IndexBytes;
    int m_iIndexCount = 0;
    int m_iIndexWidth = 2;
};

// A part of a mesh drawn with one surface; its box is in the mesh's space.
struct VBaseSubmesh
{
    int m_iSurface = 0;
    int m_iFirstIndex = 0;
    int m_iIndexCount = 0;
    VisBoundingBox_cl m_BoundingBox;
};

class VBaseMesh : public VManagedResource
{
public:
    ~VBaseMesh() override;

    int GetSurfaceCount() const { return static_cast<int>(m_Surfaces.size()); }
    // The surface at that index, or null.
    VisSurface_cl* GetSurface(int iIndex) const;
    int GetSubmeshCount() const { return static_cast<int>(m_Submeshes.size()); }
    const VBaseSubmesh* GetSubmesh(int iIndex) const;
    const VisBoundingBox_cl& GetBoundingBox() const { return m_BoundingBox; }
    // The mesh's own geometry (vertices, indices, triangles).
    VisMeshBuffer_cl* GetMeshBuffer() const { return m_spMeshBuffer; }
    // The collision mesh: the file's; without one, built from the render geometry when
    // bUseRenderMesh (and bForceCreate) is set; else null.
    VisCollisionMesh_cl* GetCollisionMesh(bool bForceCreate, bool bUseRenderMesh);
    // Its vertices and indices.
    int64_t GetMemoryUsage() const override;

    static int GetLiveMeshCount();

protected:
    // The mesh of the data; the surfaces' textures are loaded by name.
    VBaseMesh(const char* szName, const VisModelData_t& data);

private:
    std::vector<std::unique_ptr<VisSurface_cl>> m_Surfaces;
    std::vector<VBaseSubmesh> m_Submeshes;
    VisBoundingBox_cl m_BoundingBox;
    VSmartPtr<VisMeshBuffer_cl> m_spMeshBuffer;
    std::unique_ptr<VisCollisionMesh_cl> m_pCollisionMesh;
};

class VDynamicMesh : public VBaseMesh
{
public:
    VDynamicMesh(const char* szName, const VisModelData_t& data);
    ~VDynamicMesh() override;

    // The skeleton, or null for a mesh without one.
    VisSkeleton_cl* GetSkeleton() const { return m_spSkeleton; }
    int GetSequenceSetCount() const { return static_cast<int>(m_SequenceSets.size()); }
    VisAnimSequenceSet_cl* GetSequenceSet(int iIndex) const;
    // Whether the mesh brings animation sequences.
    bool HasSequenceSets() const { return !m_SequenceSets.empty(); }
    // The mesh's own shader set: every surface with the technique it has when the set is first
    // asked for (made then and kept). Entities drawing the mesh without a set of their own use
    // the surfaces' techniques.
    VisShaderSet_cl* GetShaderSet();

private:
    VSmartPtr<VisSkeleton_cl> m_spSkeleton;
    VSmartPtr<VisShaderSet_cl> m_spShaderSet;
    std::vector<VSmartPtr<VisAnimSequenceSet_cl>> m_SequenceSets;
};

// Reading meshes (the engine's own code: VisGame_cl::LoadDynamicMesh, VisStaticMesh_cl).
namespace VisMeshLoader
{
// The parsed file, or false with the reason (VisGetLastResourceError) and, with bReport, a
// warning. The file is read through the file manager, at most VisModelFile::MAX_FILE_SIZE
// bytes; a name that leaves the data roots is refused.
bool ReadModelFile(const char* szMethod, const char* szFileName, VisModelData_t& data, bool bReport = true);
// The manager "Static/Dynamic Meshes".
VisResourceManager_cl& GetManager();
} // namespace VisMeshLoader
