/*
 * Reads a terrain's two big-endian files and turns their records into engine buffers, textures and
 * techniques on demand. Load checks the headers and tables and creates an empty object for each
 * material and mesh; the files then stay open. A resource's RequestLoad calls LoadResource, which
 * reads the record into a slot and calls the resource's Load, which takes the data out of the slot
 * and builds the engine objects. All of this happens within the one call. A bad table refuses the
 * whole terrain, while a bad record only leaves its own mesh or material empty.
 */
#include "Game/World/StreamedTerrain/VorennaTerrainLoader.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisMatrix4x4.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisRenderLoopHelper.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr uint32_t kVorennaTerrainMeshStreams =
    VERTEX_STREAM_POSITION | VERTEX_STREAM_NORMAL | VERTEX_STREAM_TEX0 | VERTEX_STREAM_INDEXBUFFER;

// Reads big-endian numbers from a file, every read checked against the file's size: a read or
// a seek past the end fails, and once failed every read gives 0.
class CVorennaTerrainFileReader
{
public:
    explicit CVorennaTerrainFileReader(IVFileInStream* pStream)
        : m_pStream(pStream), m_iSize(pStream ? pStream->GetSize() : 0)
    {
    }
    bool Failed() const { return m_bFailed; }
    int64_t GetSize() const { return m_iSize; }
    bool Seek(int64_t iOffset)
    {
        // The end of the file itself is a valid position; a read from there then fails. A failure
        // is never reset, so a caller may do many reads and ask Failed once at the end.
        if (m_bFailed || iOffset < 0 || iOffset > m_iSize || !m_pStream->SetPos(iOffset, VFS_SETPOS_SET))
            m_bFailed = true;
        return !m_bFailed;
    }
    // Whether iBytes more can be read from the current position.
    bool Holds(int64_t iBytes) const { return !m_bFailed && iBytes >= 0 && m_pStream->GetPos() + iBytes <= m_iSize; }
    uint32_t ReadUInt32()
    {
        uint8_t a[4] = {0, 0, 0, 0};
        Read(a, 4);
        // The first byte is the highest: 00 00 01 2C gives 300.
        return (uint32_t(a[0]) << 24) | (uint32_t(a[1]) << 16) | (uint32_t(a[2]) << 8) | uint32_t(a[3]);
    }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    float ReadFloat()
    {
        const uint32_t uBits = ReadUInt32();
        float f = 0.0f;
        // The bits are copied, not converted as a number: 3F 80 00 00 becomes 1.0.
        std::memcpy(&f, &uBits, sizeof f);
        return f;
    }
    uint16_t ReadUInt16()
    {
        uint8_t a[2] = {0, 0};
        Read(a, 2);
        return static_cast<uint16_t>((a[0] << 8) | a[1]);
    }
    // A length and as many bytes, the length below iLimit and within the file.
    bool ReadString(std::string& sOut, int32_t iLimit)
    {
        const int32_t iLength = ReadInt32();
        // The length is checked before the string is sized, so a corrupt one allocates nothing.
        // The limit itself is already too long: with a limit of 64, 63 bytes pass and 64 fail.
        if (m_bFailed || iLength < 0 || iLength >= iLimit || !Holds(iLength))
        {
            m_bFailed = true;
            return false;
        }
        sOut.assign(static_cast<size_t>(iLength), '\0');
        if (iLength > 0)
            Read(&sOut[0], static_cast<size_t>(iLength));
        return !m_bFailed;
    }
    // Three floats and 4 bytes not read, kept as a point (w 1).
    OrvexVector3f ReadPoint()
    {
        const float fX = ReadFloat(), fY = ReadFloat(), fZ = ReadFloat();
        // The position must still move past these bytes, as a point takes 16 bytes in the file.
        ReadUInt32();
        return OrvexVector3f(fX, fY, fZ);
    }

private:
    void Read(void* pBuffer, size_t uSize)
    {
        if (m_bFailed || m_pStream->Read(pBuffer, uSize) != uSize)
        {
            m_bFailed = true;
            // A short read may have filled part of the buffer; it is cleared so that callers get 0
            // and not half a number.
            std::memset(pBuffer, 0, uSize);
        }
    }

    IVFileInStream* m_pStream;
    int64_t m_iSize;
    bool m_bFailed = false;
};

// Holds a counted engine object in a plain pointer: the new one gains a reference, the old one
// loses its own.
template <class T>
void VorennaTerrainHold(T*& pHeld, T* pNew)
{
    // The new object is referenced before the old one is released, so holding the same object
    // again cannot destroy it in between. Passing null just lets go of the old one.
    if (pNew)
        pNew->AddRef();
    if (pHeld)
        pHeld->Release();
    pHeld = pNew;
}

bool VorennaTerrainFinite(const OrvexVector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

uint32_t& VorennaTerrainFrameCounter()
{
    // One counter serves all terrains: CVorennaTerrain::Update advances it, Touch copies it into a
    // resource, and EvictMeshes compares the two.
    static uint32_t s_uFrameCounter = 0;
    return s_uFrameCounter;
}

void CVorennaTerrainResource::RequestLoad()
{
    if (m_bLoaded)
        return;
    // LoadResource calls back into this resource's Load, which sets the loaded flag and clears
    // this one, so for a valid index the resource is loaded on return.
    m_bLoading = true;
    m_bLoaded = false;
    m_pLoader->LoadResource(m_iIndex);
}

void CVorennaTerrainResource::Touch()
{
    // A resource that was unloaded comes back on its next use. The stamp is renewed on every call,
    // loaded or not.
    if (!m_bLoaded && !m_bLoading)
        RequestLoad();
    m_uLastUseFrame = VorennaTerrainFrameCounter();
}

CVorennaTerrainMaterial* CVorennaTerrainLoader::GetMaterial(int32_t iIndex) const
{
    // Indices come straight from the file, so one out of range is answered with null and callers
    // must check.
    return iIndex >= 0 && iIndex < GetMaterialCount() ? m_Materials[static_cast<size_t>(iIndex)].get() : nullptr;
}

CVorennaTerrainMesh* CVorennaTerrainLoader::GetMesh(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetMeshCount() ? m_Meshes[static_cast<size_t>(iIndex)].get() : nullptr;
}

// Meshes.

CVorennaTerrainMeshWin32::~CVorennaTerrainMeshWin32() { VorennaTerrainHold<VisMeshBuffer_cl>(m_spMeshBuffer, nullptr); }

void CVorennaTerrainMeshWin32::Load()
{
    m_bLoaded = m_bLoading = false;
    // Resource numbers list the materials first and the meshes after them: with 10 materials,
    // resource 12 is mesh 2. The data is null when the record could not be read.
    std::unique_ptr<SVorennaTerrainMeshData> pData =
        static_cast<CVorennaTerrainLoaderWin32*>(m_pLoader)->TakeMeshData(m_iIndex - m_pLoader->GetMaterialCount());
    // The old buffer and its figures go before the new data is looked at, so a failed load leaves
    // nothing of an earlier one.
    VorennaTerrainHold<VisMeshBuffer_cl>(m_spMeshBuffer, nullptr);
    m_uMemorySize = 0;
    m_iIndexCount = m_iVertexCount = m_iMaterialIndex = 0;
    if (pData)
    {
        const int iVertices = static_cast<int>(pData->m_Vertices.size());
        const int iIndices = static_cast<int>(pData->m_Indices.size());
        VSmartPtr<VisMeshBuffer_cl> spBuffer = new VisMeshBuffer_cl();
        VisMBVertexDescriptor_t layout;
        layout.m_uStreamMask = VERTEX_STREAM_POSITION | VERTEX_STREAM_NORMAL | VERTEX_STREAM_TEX0;
        // Eight floats a vertex: three of position, three of normal and two texture coordinates,
        // in the order the copy loop below writes them.
        layout.m_iStride = 32;
        layout.m_iPosOfs = 0;
        if (spBuffer->AllocateVertices(layout, iVertices) && spBuffer->AllocateIndexList(iIndices, 0, 16))
        {
            if (iVertices > 0)
                if (float* pfOut = static_cast<float*>(spBuffer->LockVertices(0)))
                {
                    for (const SVorennaTerrainVertex& v : pData->m_Vertices)
                    {
                        // The fourth components of position and normal have no place in the
                        // 32-byte vertex and are left out.
                        const float afVertex[8] = {v.m_afPosition[0], v.m_afPosition[1], v.m_afPosition[2],
                                                   v.m_afNormal[0],   v.m_afNormal[1],   v.m_afNormal[2],
                                                   v.m_fU,            v.m_fV};
                        std::memcpy(pfOut, afVertex, sizeof afVertex);
                        pfOut += 8;
                    }
                    spBuffer->UnLockVertices();
                }
            if (iIndices > 0)
                if (uint16_t* pOut = static_cast<uint16_t*>(spBuffer->LockIndices(0)))
                {
                    std::memcpy(pOut, pData->m_Indices.data(), pData->m_Indices.size() * sizeof(uint16_t));
                    spBuffer->UnLockIndices();
                }
            spBuffer->SetPrimitiveType(VIS_PRIMITIVE_TRIANGLE_LIST);
            // ReadMeshData accepts only whole triangles, so the division leaves no remainder.
            spBuffer->SetPrimitiveCount(iIndices / 3);
            // The member takes its own reference here, as the smart pointer gives up its one at
            // the end of the block.
            VorennaTerrainHold<VisMeshBuffer_cl>(m_spMeshBuffer, spBuffer);
            m_iIndexCount = iIndices;
            m_iVertexCount = iVertices;
            // A computed figure, twice the bytes written above (2 an index, 32 a vertex): 600
            // indices and 400 vertices count as 2400 + 25600 = 28000. The eviction threshold is
            // measured against this figure.
            m_uMemorySize = 4u * static_cast<uint32_t>(iIndices) + 64u * static_cast<uint32_t>(iVertices);
            m_iMaterialIndex = pData->m_iMaterialIndex;
        }
    }
    // A record that could not be read leaves the mesh loaded with nothing to draw, so that it
    // is not read again every frame.
    m_bLoaded = true;
    m_bLoading = false;
}

void CVorennaTerrainMeshWin32::Render()
{
    // A mesh whose record was refused is loaded but has no buffer, and ends here.
    if (!m_spMeshBuffer)
        return;
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginMeshRendering();
    helper.ResetMeshStreams();
    // The material is the one named in the mesh's own record, looked up again on each draw; an
    // index out of range draws with a null texture.
    const CVorennaTerrainMaterialWin32* pMaterial =
        static_cast<const CVorennaTerrainMaterialWin32*>(m_pLoader->GetMaterial(m_iMaterialIndex));
    VTextureObject* pTexture = pMaterial ? pMaterial->GetTexture(0) : nullptr;
    // The same texture goes to all three stages.
    for (int iStage = 0; iStage < 3; ++iStage)
        helper.BindMeshTexture(pTexture, iStage);
    helper.AddMeshStreams(m_spMeshBuffer, kVorennaTerrainMeshStreams);
    helper.SetMeshTransformationMatrix(VisMatrix4x4_cl());
    helper.RenderMeshes(static_cast<CVorennaTerrainLoaderWin32*>(m_pLoader)->GetFullbrightPass(), 0, m_iIndexCount / 3);
    helper.EndMeshRendering();
}

void CVorennaTerrainMeshWin32::Unload()
{
    VorennaTerrainHold<VisMeshBuffer_cl>(m_spMeshBuffer, nullptr);
    m_uMemorySize = 0;
    m_iIndexCount = m_iVertexCount = m_iMaterialIndex = 0;
    // With both flags cleared, the next Draw that sees the mesh requests it again and the record
    // is read anew from the file.
    m_bLoaded = m_bLoading = false;
}

// Materials.

CVorennaTerrainMaterialWin32::~CVorennaTerrainMaterialWin32()
{
    // These are plain pointers, so each reference taken by VorennaTerrainHold must be given back
    // by hand.
    VorennaTerrainHold<VCompiledTechnique>(m_spTechnique, nullptr);
    for (VTextureObject*& pTexture : m_aspTextures)
        VorennaTerrainHold<VTextureObject>(pTexture, nullptr);
}

void CVorennaTerrainMaterialWin32::Load()
{
    // The material's size is taken as the growth of the texture manager's memory during this load,
    // so the reading must come before the first texture.
    const int64_t iMemoryBefore = Vision::TextureManager.GetManager().GetMemoryUsage();
    std::unique_ptr<SVorennaTerrainMaterialData> pData =
        static_cast<CVorennaTerrainLoaderWin32*>(m_pLoader)->TakeMaterialData(m_iIndex);
    if (pData)
    {
        for (int i = 0; i < 3; ++i)
            if (!pData->m_asStrings[i].empty())
                VorennaTerrainHold(m_aspTextures[i], Vision::TextureManager.Load2DTexture(pData->m_asStrings[i].c_str()));
        // No effect named: no technique.
        const std::string& sEffect = pData->m_asStrings[SVorennaTerrainMaterialData::EFFECT];
        if (!sEffect.empty())
        {
            // The effect is needed only to get its technique; the material keeps a reference to
            // the technique alone.
            VSmartPtr<VCompiledEffect> spEffect = Vision::Shaders.CreateEffect(
                sEffect.c_str(), pData->m_asStrings[SVorennaTerrainMaterialData::PARAMETERS].c_str());
            VorennaTerrainHold<VCompiledTechnique>(m_spTechnique, spEffect ? spEffect->GetDefaultTechnique() : nullptr);
        }
    }
    // Set even without data, as for meshes, so that a bad record is not read again on each draw.
    m_bLoaded = true;
    m_bLoading = false;
    const int64_t iGrown = Vision::TextureManager.GetManager().GetMemoryUsage() - iMemoryBefore;
    // Textures that add nothing to the manager's usage make the size 0, and a drop in usage also
    // counts as 0 instead of wrapping to a huge unsigned number.
    m_uMemorySize = iGrown > 0 ? static_cast<uint32_t>(std::min<int64_t>(iGrown, UINT32_MAX)) : 0;
}

void CVorennaTerrainMaterialWin32::Unload()
{
    VorennaTerrainHold<VCompiledTechnique>(m_spTechnique, nullptr);
    for (VTextureObject*& pTexture : m_aspTextures)
        VorennaTerrainHold<VTextureObject>(pTexture, nullptr);
    m_uMemorySize = 0;
    // The purge comes after the releases, so that textures held by nobody else can go with it.
    Vision::TextureManager.GetManager().PurgeUnusedResources();
    m_bLoaded = m_bLoading = false;
}

// The loader.

CVorennaTerrainLoaderWin32::CVorennaTerrainLoaderWin32()
{
    VorennaTerrainHold(m_spFullbright,
                       new VCompiledShaderPass(VERTEX_STREAM_POSITION | VERTEX_STREAM_NORMAL | VERTEX_STREAM_TEX0));
}

CVorennaTerrainLoaderWin32::~CVorennaTerrainLoaderWin32()
{
    Unload();
    VorennaTerrainHold<VCompiledShaderPass>(m_spFullbright, nullptr);
}

bool CVorennaTerrainLoaderWin32::Load(const char* szMaterialsFile, const char* szMeshesFile)
{
    // Dropping the former terrain first lets Load be called again. Material and mesh pointers
    // handed out before are invalid from here on.
    Unload();
    m_sMaterialsFile = szMaterialsFile ? szMaterialsFile : "";
    m_sMeshesFile = szMeshesFile ? szMeshesFile : "";
    // Both files stay open after a successful load, because LoadResource reads records from them
    // whenever a resource is requested.
    m_pMaterialsFile = Vision::File.Open(m_sMaterialsFile.c_str());
    m_pMeshesFile = Vision::File.Open(m_sMeshesFile.c_str());
    if (!m_pMaterialsFile || !m_pMeshesFile)
    {
        ORVEX_REPORT_BAD_INPUT("CVorennaTerrainLoader::Load", !m_pMaterialsFile ? m_sMaterialsFile.c_str() : m_sMeshesFile.c_str(),
                               "the terrain file is missing; the terrain is empty");
        // One of the two files may have opened; Unload closes it.
        Unload();
        return false;
    }
    if (!ReadTables())
    {
        // ReadTables may have filled some tables and loaded some libraries before it refused, and
        // these are dropped here.
        Unload();
        return false;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(m_MaterialTable.size()); ++i)
        m_Materials.push_back(std::make_unique<CVorennaTerrainMaterialWin32>(this, i));
    // Mesh numbers start where the material numbers end; LoadResource and the mesh's Load undo
    // this offset.
    const int32_t iMaterials = GetMaterialCount();
    for (int32_t i = 0; i < static_cast<int32_t>(m_MeshTable.size()); ++i)
        m_Meshes.push_back(std::make_unique<CVorennaTerrainMeshWin32>(this, iMaterials + i));
    // One slot per resource, empty except between the reading of a record and the Load that takes
    // it.
    m_MeshData.resize(m_Meshes.size());
    m_MaterialData.resize(m_Materials.size());
    return true;
}

bool CVorennaTerrainLoaderWin32::ReadTables()
{
    CVorennaTerrainFileReader materials(m_pMaterialsFile);
    CVorennaTerrainFileReader meshes(m_pMeshesFile);
    const char* szMaterials = m_sMaterialsFile.c_str();
    const char* szMeshes = m_sMeshesFile.c_str();
    // The result is false in each case, so a check can report and leave ReadTables in one
    // statement.
    auto refuse = [](const char* szFile, const char* szWhy) {
        ORVEX_REPORT_BAD_INPUT("CVorennaTerrainLoader::Load", szFile, "%s; the terrain is empty", szWhy);
        return false;
    };
    if (materials.GetSize() > MAX_MATERIALS_FILE_SIZE || meshes.GetSize() > MAX_MESHES_FILE_SIZE)
        return refuse(materials.GetSize() > MAX_MATERIALS_FILE_SIZE ? szMaterials : szMeshes,
                      "the file is larger than a terrain file is read");
    if (materials.GetSize() < LIBRARIES_OFFSET)
        return refuse(szMaterials, "the file is shorter than its header");
    if (meshes.GetSize() < MESH_TABLE_OFFSET)
        return refuse(szMeshes, "the file is shorter than its header");

    // The header is read in file order: two points of 16 bytes, then six integers. The last two
    // are read only to move past them.
    const OrvexVector3f vMin = materials.ReadPoint();
    const OrvexVector3f vMax = materials.ReadPoint();
    const int32_t iNodes = materials.ReadInt32();
    const int32_t iMaterials = materials.ReadInt32();
    const int32_t iLibraries = materials.ReadInt32();
    m_iMaterialTableOffset = materials.ReadInt32();
    materials.ReadInt32();
    materials.ReadInt32();
    if (!VorennaTerrainFinite(vMin) || !VorennaTerrainFinite(vMax) || vMin.x > vMax.x || vMin.y > vMax.y ||
        vMin.z > vMax.z)
        return refuse(szMaterials, "the terrain's bounds are not a box of finite numbers");
    // The counts are checked before they are used, since they size the tables and bound the loops
    // below.
    if (iNodes < 0 || iNodes > MAX_NODES || iMaterials < 0 || iMaterials > MAX_MATERIALS || iLibraries < 0 ||
        iLibraries > MAX_SHADER_LIBRARIES)
        return refuse(szMaterials, "a count of nodes, materials or shader libraries is out of range");
    // The sum is done in 64 bits, so a large offset cannot overflow. An entry takes 8 bytes: 100
    // materials at offset 2000 end at 2800, which the file must reach.
    if (m_iMaterialTableOffset < 0 ||
        static_cast<int64_t>(m_iMaterialTableOffset) + 8ll * iMaterials > materials.GetSize())
        return refuse(szMaterials, "the material table lies outside the file");
    // The node count comes from the materials file but also gives the number of entries in the
    // mesh table: one mesh record for each node.
    if (MESH_TABLE_OFFSET + 8ll * iNodes > meshes.GetSize())
        return refuse(szMeshes, "the mesh table lies outside the file");
    meshes.ReadInt32();

    materials.Seek(LIBRARIES_OFFSET);
    for (int32_t i = 0; i < iLibraries; ++i)
    {
        // Each library entry starts with an integer that is not used, followed by the name.
        materials.ReadInt32();
        std::string sName;
        if (!materials.ReadString(sName, MAX_LIBRARY_NAME))
            return refuse(szMaterials, "a shader library's name is too long or lies outside the file");
        VShaderEffectLib* pLibrary = nullptr;
        if (!sName.empty())
            VorennaTerrainHold(pLibrary, Vision::Shaders.LoadShaderLibrary(sName.c_str()));
        // An empty name or a library that did not load is stored as null. The others stay
        // referenced until Unload.
        m_ShaderLibraries.push_back(pLibrary);
    }

    materials.Seek(m_iMaterialTableOffset);
    for (int32_t i = 0; i < iMaterials; ++i)
    {
        STableEntry entry;
        entry.m_iOffset = materials.ReadInt32();
        entry.m_iSize = materials.ReadInt32();
        // At least the record's first integer must fit in the file; the rest is checked when the
        // record is read.
        if (entry.m_iOffset < 0 || entry.m_iOffset > materials.GetSize() - 4)
            return refuse(szMaterials, "a material record lies outside the file");
        m_MaterialTable.push_back(entry);
    }
    meshes.Seek(MESH_TABLE_OFFSET);
    for (int32_t i = 0; i < iNodes; ++i)
    {
        STableEntry entry;
        entry.m_iOffset = meshes.ReadInt32();
        entry.m_iSize = meshes.ReadInt32();
        if (entry.m_iOffset < 0 || entry.m_iOffset > meshes.GetSize() - MESH_HEAD_SIZE)
            return refuse(szMeshes, "a mesh record lies outside the file");
        m_MeshTable.push_back(entry);
    }
    // A second pass visits the head of each mesh record for the node's indices and bounds. The
    // vertices behind it are left for ReadMeshData, so loading the terrain does not read its
    // geometry.
    for (int32_t i = 0; i < iNodes; ++i)
    {
        meshes.Seek(m_MeshTable[static_cast<size_t>(i)].m_iOffset);
        SVorennaTerrainNode node;
        // The two indices are not checked here; GetMesh and GetMaterial answer null for one out of
        // range.
        node.m_iMeshIndex = meshes.ReadInt32();
        const OrvexVector3f vNodeMin = meshes.ReadPoint();
        const OrvexVector3f vNodeMax = meshes.ReadPoint();
        node.m_iMaterialIndex = meshes.ReadInt32();
        if (!VorennaTerrainFinite(vNodeMin) || !VorennaTerrainFinite(vNodeMax))
            return refuse(szMeshes, "a node's bounds are not finite");
        node.m_Bounds = OrvexAabb3d(vNodeMin, vNodeMax);
        m_Nodes.push_back(node);
    }
    // One question covers the reads above that were not checked one by one, because a reader that
    // failed once stays failed.
    if (materials.Failed() || meshes.Failed())
        return refuse(materials.Failed() ? szMaterials : szMeshes, "the file ends inside its tables");
    // The bounds are stored only when everything was accepted.
    m_Bounds = OrvexAabb3d(vMin, vMax);
    return true;
}

void CVorennaTerrainLoaderWin32::LoadResource(int32_t iIndex)
{
    const int32_t iMaterials = GetMaterialCount();
    // With 3 materials and 5 meshes, 0 to 2 are materials, 3 to 7 are meshes, and 8 is refused.
    if (iIndex < 0 || iIndex >= iMaterials + GetMeshCount())
    {
        ORVEX_REPORT("CVorennaTerrainLoader::LoadResource", "resource %d is not one of the terrain's", static_cast<int>(iIndex));
        return;
    }
    if (iIndex < iMaterials)
    {
        // The result is not needed: after a failed read the slot is empty, and Load then marks the
        // material as loaded with nothing in it. Meshes below work the same way.
        ReadMaterialData(iIndex);
        m_Materials[static_cast<size_t>(iIndex)]->Load();
    }
    else
    {
        ReadMeshData(iIndex - iMaterials);
        m_Meshes[static_cast<size_t>(iIndex - iMaterials)]->Load();
    }
}

bool CVorennaTerrainLoaderWin32::ReadMaterialData(int32_t iMaterial)
{
    // Each record gets a reader of its own, so a failure in one does not carry over to the next.
    CVorennaTerrainFileReader file(m_pMaterialsFile);
    file.Seek(m_MaterialTable[static_cast<size_t>(iMaterial)].m_iOffset);
    std::unique_ptr<SVorennaTerrainMaterialData> pData = std::make_unique<SVorennaTerrainMaterialData>();
    pData->m_iLeading = file.ReadInt32();
    // The strings follow each other without gaps or offsets, so they must be read in the order of
    // the array: the first three name textures, and the effect and its parameters have their own
    // indices.
    for (std::string& sString : pData->m_asStrings)
        file.ReadString(sString, MAX_MATERIAL_STRING);
    if (file.Failed())
    {
        ORVEX_REPORT_BAD_INPUT("CVorennaTerrainLoader::LoadResource", m_sMaterialsFile.c_str(),
                               "material %d: a text is too long or lies outside the file; it has no textures or "
                               "technique",
                               static_cast<int>(iMaterial));
        return false;
    }
    m_MaterialData[static_cast<size_t>(iMaterial)] = std::move(pData);
    return true;
}

bool CVorennaTerrainLoaderWin32::ReadMeshData(int32_t iMesh)
{
    CVorennaTerrainFileReader file(m_pMeshesFile);
    file.Seek(m_MeshTable[static_cast<size_t>(iMesh)].m_iOffset);
    std::unique_ptr<SVorennaTerrainMeshData> pData = std::make_unique<SVorennaTerrainMeshData>();
    pData->m_iMeshIndex = file.ReadInt32();
    // The same head that ReadTables read for the node, read here again to get to the vertex count.
    const OrvexVector3f vMin = file.ReadPoint();
    const OrvexVector3f vMax = file.ReadPoint();
    pData->m_Bounds = OrvexAabb3d(vMin, vMax);
    pData->m_iMaterialIndex = file.ReadInt32();
    const int32_t iVertices = file.ReadInt32();
    const char* szWhy = nullptr;
    // The product is 64-bit, and the 4 extra bytes are the index count behind the vertices.
    // Checking before the resize keeps a corrupt count from allocating memory.
    if (iVertices < 0 || iVertices > MAX_VERTICES || !file.Holds(static_cast<int64_t>(iVertices) * VERTEX_SIZE + 4))
        szWhy = "its vertex count is out of range or runs past the file";
    else
    {
        pData->m_Vertices.resize(static_cast<size_t>(iVertices));
        for (SVorennaTerrainVertex& v : pData->m_Vertices)
        {
            // The loop reads eleven values of 4 bytes for each vertex, 44 in all, and the skipped
            // ones must be read too or the following vertices would shift. The fourth components
            // are filled in, not taken from the file.
            v.m_afPosition[0] = file.ReadFloat();
            v.m_afPosition[1] = file.ReadFloat();
            v.m_afPosition[2] = file.ReadFloat();
            v.m_afPosition[3] = 1.0f;
            file.ReadUInt32();
            file.ReadUInt32();
            v.m_fZero = 0.0f;
            v.m_fU = file.ReadFloat();
            v.m_fV = file.ReadFloat();
            v.m_afNormal[0] = file.ReadFloat();
            v.m_afNormal[1] = file.ReadFloat();
            v.m_afNormal[2] = file.ReadFloat();
            v.m_afNormal[3] = 1.0f;
            file.ReadUInt32();
        }
        const int32_t iIndices = file.ReadInt32();
        // Indices take 2 bytes each and come in threes: 6 pass, 7 are refused. The size is checked
        // before the allocation, as for the vertices.
        if (iIndices < 0 || iIndices > MAX_INDICES || iIndices % 3 != 0 ||
            !file.Holds(static_cast<int64_t>(iIndices) * 2))
            szWhy = "its index count is out of range, not whole triangles or runs past the file";
        else
        {
            pData->m_Indices.resize(static_cast<size_t>(iIndices));
            for (uint16_t& uIndex : pData->m_Indices)
            {
                uIndex = file.ReadUInt16();
                // An index may go up to the vertex count less one. The loop runs on after a bad
                // one, and the mesh is reported once below. A mesh without vertices can have no
                // indices either.
                if (uIndex >= iVertices)
                    szWhy = "an index names no vertex";
            }
        }
    }
    if (!szWhy && file.Failed())
        szWhy = "it runs past the file";
    if (szWhy)
    {
        ORVEX_REPORT_BAD_INPUT("CVorennaTerrainLoader::LoadResource", m_sMeshesFile.c_str(),
                               "mesh %d: %s; it draws nothing", static_cast<int>(iMesh), szWhy);
        return false;
    }
    // Only a record that passed every check reaches the slot, so the mesh's Load does not check
    // the data again.
    m_MeshData[static_cast<size_t>(iMesh)] = std::move(pData);
    return true;
}

std::unique_ptr<SVorennaTerrainMeshData> CVorennaTerrainLoaderWin32::TakeMeshData(int32_t iMesh)
{
    if (iMesh < 0 || iMesh >= static_cast<int32_t>(m_MeshData.size()))
        return nullptr;
    // The move leaves the slot null, so the raw data is freed once the buffer is built, and a
    // second call without a new read gives null.
    return std::move(m_MeshData[static_cast<size_t>(iMesh)]);
}

std::unique_ptr<SVorennaTerrainMaterialData> CVorennaTerrainLoaderWin32::TakeMaterialData(int32_t iMaterial)
{
    if (iMaterial < 0 || iMaterial >= static_cast<int32_t>(m_MaterialData.size()))
        return nullptr;
    return std::move(m_MaterialData[static_cast<size_t>(iMaterial)]);
}

void CVorennaTerrainLoaderWin32::CloseFiles()
{
    if (m_pMaterialsFile)
        m_pMaterialsFile->Close();
    if (m_pMeshesFile)
        m_pMeshesFile->Close();
    // Cleared so that a repeated call, such as the destructor's after a failed Load, does not
    // close a file twice.
    m_pMaterialsFile = m_pMeshesFile = nullptr;
}

void CVorennaTerrainLoaderWin32::Unload()
{
    // The resources go first: their destructors release the buffers, textures and techniques while
    // the shader libraries are still held.
    m_Meshes.clear();
    m_Materials.clear();
    m_Nodes.clear();
    CloseFiles();
    m_MaterialTable.clear();
    m_MeshTable.clear();
    m_MeshData.clear();
    m_MaterialData.clear();
    for (VShaderEffectLib*& pLibrary : m_ShaderLibraries)
        VorennaTerrainHold<VShaderEffectLib>(pLibrary, nullptr);
    m_ShaderLibraries.clear();
    m_Bounds = OrvexAabb3d();
}
