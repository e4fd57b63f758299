/*
 * Turns parsed model data into meshes that can be drawn, and runs the buffers their geometry lives
 * in. A model file is read and parsed into plain data, from which the mesh constructors make
 * surfaces, submeshes, a bounding box, one mesh buffer and, for dynamic meshes, a skeleton and
 * sequences. Vertex and index lists are shared by counted pointer, and a mesh buffer copies a list
 * before writing when someone else holds it. Geometry the program writes as raw bytes passes
 * through a lock, an unlock and a conversion, which is put off until the next read for vertices
 * and done at the unlock for indices.
 */
#include "Platform/Vision/Resources/VisMesh.h"

#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
// Counts of live objects: raised in the constructors, lowered in the destructors and read by the
// static getters.
std::atomic<int> g_iLiveMeshes{0};
std::atomic<int> g_iLiveMeshBuffers{0};

// What a model's vertex carries, and what its surfaces' one pass draws with.
constexpr uint32_t MODEL_STREAMS = VERTEX_STREAM_POSITION | VERTEX_STREAM_NORMAL | VERTEX_STREAM_TEX0;
// Eight floats, 32 bytes: three for the position, three for the normal and two for the texture
// coordinates.
constexpr int MODEL_VERTEX_STRIDE = static_cast<int>(sizeof(float) * 8);

VisVector_cl ToVector(const float* pf) { return VisVector_cl(pf[0], pf[1], pf[2]); }

// A surface without a texture name gets null here, and the texture manager is not asked.
VTextureObject* LoadSurfaceTexture(const std::string& sFile)
{
    return sFile.empty() ? nullptr : Vision::TextureManager.Load2DTexture(sFile.c_str());
}
} // namespace

VCompiledShaderPass* VCompiledTechnique::GetShader(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetShaderCount())
        return nullptr;
    return m_Passes[static_cast<size_t>(iIndex)];
}

// The copy shares the techniques and names the same surfaces, so later Adds to either set leave
// the other alone. Its add count starts at 0 again, since only the entries are copied.
VisShaderSet_cl* VisShaderSet_cl::Clone() const
{
    VisShaderSet_cl* pCopy = new VisShaderSet_cl;
    pCopy->m_Entries = m_Entries;
    return pCopy;
}

// Keeps at most one entry per surface, found by its address. The add count rises for replacements
// too: two Adds of one surface leave one entry and a count of 2.
void VisShaderSet_cl::Add(const VisSurface_cl* pSurface, VCompiledTechnique* pTechnique, int iFlags)
{
    if (!pSurface || !pTechnique)
        return;
    ++m_iAdds;
    for (SEntry& entry : m_Entries)
        if (entry.m_pSurface == pSurface)
        {
            entry.m_spTechnique = pTechnique;
            entry.m_iFlags = iFlags;
            return;
        }
    SEntry entry;
    entry.m_pSurface = pSurface;
    entry.m_spTechnique = pTechnique;
    entry.m_iFlags = iFlags;
    m_Entries.push_back(entry);
}

VCompiledTechnique* VisShaderSet_cl::GetTechnique(const VisSurface_cl* pSurface) const
{
    for (const SEntry& entry : m_Entries)
        if (entry.m_pSurface == pSurface)
            return entry.m_spTechnique;
    return nullptr;
}

// The pointer leads into the entry list, so an Add of a new surface can invalidate it.
const VisShaderSet_cl::SEntry* VisShaderSet_cl::GetEntry(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetEntryCount())
        return nullptr;
    return &m_Entries[static_cast<size_t>(iIndex)];
}

VisMeshBuffer_cl::VisMeshBuffer_cl() { ++g_iLiveMeshBuffers; }

VisMeshBuffer_cl::~VisMeshBuffer_cl() { --g_iLiveMeshBuffers; }

// Takes over a shared list without copying it. With no own list left, the next LockVertices()
// makes a private copy before handing out anything writable.
void VisMeshBuffer_cl::SetVertexBuffer(std::shared_ptr<const std::vector<VisModelVertex_t>> spVertices,
                                       const VisMBVertexDescriptor_t& layout, int iVertexCount)
{
    m_spVertices = std::move(spVertices);
    m_spOwnVertices = nullptr;
    // Bytes unlocked earlier belong to the old vertices; left pending, they would be written over
    // the new ones at the next read.
    m_bWrittenPending = false;
    m_bLocked = false;
    m_Layout = layout;
    m_iVertexCount = iVertexCount;
}

// Gives direct access to the vertex structures, unlike the overload with flags, which gives the
// layout's bytes. Both use the same lock flag, so only one of them can be active at a time.
VisModelVertex_t* VisMeshBuffer_cl::LockVertices()
{
    if (m_bLocked)
    {
        Vision::Error.Warning("VisMeshBuffer_cl::LockVertices: the vertices of '%s' are locked already", m_sName.c_str());
        return nullptr;
    }
    // Pending bytes go in before the caller edits; taken in later, they would overwrite the
    // positions just changed.
    if (m_bWrittenPending)
        TakeWrittenVertices();
    if (!m_spVertices || m_spVertices->empty())
        return nullptr;
    // Held here and as m_spVertices: two owners mean nobody else sees these vertices.
    if (!m_spOwnVertices || m_spOwnVertices.get() != m_spVertices.get() || m_spVertices.use_count() > 2)
    {
        // A full copy, so what the caller does not touch keeps its value. For example, someone
        // holding the result of GetVertexBuffer makes the use count 3 and brings the code here.
        m_spOwnVertices = std::make_shared<std::vector<VisModelVertex_t>>(*m_spVertices);
        m_spVertices = m_spOwnVertices;
    }
    m_bLocked = true;
    return m_spOwnVertices->data();
}

// Ends LockVertices() only by clearing the flag, as the edits went straight into the vertices. The
// byte lock has its own UnLockVertices, with a capital L, which also marks the bytes for taking
// in.
void VisMeshBuffer_cl::UnlockVertices() { m_bLocked = false; }

void VisMeshBuffer_cl::SetIndexBuffer(std::shared_ptr<const std::vector<uint32_t>> spIndices, int iIndexCount)
{
    m_spIndices = std::move(spIndices);
    m_spOwnIndices = nullptr;
    m_iIndexCount = iIndexCount;
}

// Sets up two parallel stores: the raw bytes the program writes and the vertices readers get. A
// refused call leaves the buffer as it was. A count of 0 is accepted, but there are then no bytes
// to lock.
bool VisMeshBuffer_cl::AllocateVertices(const VisMBVertexDescriptor_t& layout, int iCount, int /*iUsage*/,
                                        bool /*bDoubleBuffered*/)
{
    const bool bColour = layout.m_iColorOfs >= 0;
    // The stride must reach past the three position floats and the four colour bytes: with the
    // position at 0 and the colour at 12, at least 16.
    if (iCount < 0 || iCount > MAX_WRITTEN_VERTICES || layout.m_iPosOfs < 0 ||
        layout.m_iStride < layout.m_iPosOfs + 12 || (bColour && layout.m_iStride < layout.m_iColorOfs + 4))
    {
        Vision::Error.Warning("VisMeshBuffer_cl::AllocateVertices: %d vertices of %d bytes do not fit the layout of '%s'",
                              iCount, layout.m_iStride, m_sName.c_str());
        return false;
    }
    m_Layout = layout;
    m_iVertexCount = iCount;
    m_WrittenVertices.assign(static_cast<size_t>(iCount) * static_cast<size_t>(layout.m_iStride), 0);
    // A new list instead of clearing the old one, so anyone still holding the old vertices keeps
    // them unchanged.
    m_spOwnVertices = std::make_shared<std::vector<VisModelVertex_t>>(static_cast<size_t>(iCount));
    m_spVertices = m_spOwnVertices;
    m_bWrittenPending = false;
    m_bLocked = false;
    return true;
}

void* VisMeshBuffer_cl::LockVertices(int /*iLockFlags*/, int iFirst, int iCount)
{
    // With 100 vertices, a first of 40 and a count of -1 gives 60. A first of 120 gives -20, which
    // the check below refuses.
    if (iCount < 0)
        iCount = m_iVertexCount - iFirst;
    if (m_bLocked || m_WrittenVertices.empty() || iFirst < 0 || iCount < 0 || iFirst + iCount > m_iVertexCount)
    {
        Vision::Error.Warning("VisMeshBuffer_cl::LockVertices: vertices %d (+%d) of '%s' cannot be locked", iFirst, iCount,
                              m_sName.c_str());
        return nullptr;
    }
    m_bLocked = true;
    // The offset is in whole strides: vertex 10 of a 16-byte layout starts at byte 160. The bytes
    // keep what was written before, so a caller may update only part of them.
    return m_WrittenVertices.data() + static_cast<size_t>(iFirst) * static_cast<size_t>(m_Layout.m_iStride);
}

// Only marks the bytes as pending; several lock and unlock rounds between two reads therefore cost
// a single conversion. Without a lock nothing happens.
void VisMeshBuffer_cl::UnLockVertices()
{
    if (!m_bLocked || m_WrittenVertices.empty())
        return;
    m_bLocked = false;
    m_bWrittenPending = true;
}

// Converts all vertices, not just those last locked, because the locked range is not recorded. It
// is const, working on mutable members, so that GetVertexBuffer can call it.
void VisMeshBuffer_cl::TakeWrittenVertices() const
{
    m_bWrittenPending = false;
    // Another holder of the old vertices keeps them as they were.
    if (!m_spOwnVertices || m_spOwnVertices.get() != m_spVertices.get() || m_spVertices.use_count() > 2)
    {
        // Starts from fresh vertices, not a copy: the loop below fills in every position, and the
        // colour if the layout has one. Other members do not carry over from the old list.
        m_spOwnVertices = std::make_shared<std::vector<VisModelVertex_t>>(static_cast<size_t>(m_iVertexCount));
        m_spVertices = m_spOwnVertices;
    }
    const size_t uStride = static_cast<size_t>(m_Layout.m_iStride);
    for (int i = 0; i < m_iVertexCount; ++i)
    {
        const uint8_t* pVertex = m_WrittenVertices.data() + static_cast<size_t>(i) * uStride;
        VisModelVertex_t& vertex = (*m_spOwnVertices)[static_cast<size_t>(i)];
        // Copied bytewise, since the layout's offsets and stride need not suit the alignment of a
        // float.
        std::memcpy(vertex.m_afPosition, pVertex + m_Layout.m_iPosOfs, sizeof(vertex.m_afPosition));
        if (m_Layout.m_iColorOfs >= 0 && m_Layout.m_bColorBytesRGBA)
        {
            // Reorders memory order R, G, B, A into 0xAARRGGBB: the bytes 10 20 30 FF
            // (hexadecimal) become 0xFF102030.
            const uint8_t* pColour = pVertex + m_Layout.m_iColorOfs;
            vertex.m_uColor = static_cast<uint32_t>(pColour[3]) << 24 | static_cast<uint32_t>(pColour[0]) << 16 |
                              static_cast<uint32_t>(pColour[1]) << 8 | static_cast<uint32_t>(pColour[2]);
        }
        else if (m_Layout.m_iColorOfs >= 0)
            std::memcpy(&vertex.m_uColor, pVertex + m_Layout.m_iColorOfs, sizeof(vertex.m_uColor));
    }
}

// Keeps the written bytes in the width asked for and, beside them, the 32-bit list readers get:
// six 16-bit indices take 12 bytes and six list entries. The primitive count is not touched; the
// caller sets it with SetPrimitiveCount.
bool VisMeshBuffer_cl::AllocateIndexList(int iCount, int /*iUsage*/, int iBits, bool /*bDoubleBuffered*/)
{
    if (iCount < 0 || iCount > MAX_WRITTEN_INDICES || (iBits != 16 && iBits != 32))
    {
        Vision::Error.Warning("VisMeshBuffer_cl::AllocateIndexList: %d indices of %d bits refused for '%s'", iCount,
                              iBits, m_sName.c_str());
        return false;
    }
    m_iIndexBits = iBits;
    m_WrittenIndices.assign(static_cast<size_t>(iCount) * static_cast<size_t>(iBits / 8), 0);
    // Bytes and list both start as zeros, so they agree from the beginning, and UnLockIndices then
    // needs to convert only the locked range.
    m_spOwnIndices = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(iCount), 0u);
    m_spIndices = m_spOwnIndices;
    m_iIndexCount = iCount;
    m_bIndicesLocked = false;
    return true;
}

void* VisMeshBuffer_cl::LockIndices(int /*iLockFlags*/, int iFirst, int iCount)
{
    if (iCount < 0)
        iCount = m_iIndexCount - iFirst;
    if (m_bIndicesLocked || m_WrittenIndices.empty() || iFirst < 0 || iCount < 0 || iFirst + iCount > m_iIndexCount)
    {
        Vision::Error.Warning("VisMeshBuffer_cl::LockIndices: indices %d (+%d) of '%s' cannot be locked", iFirst, iCount,
                              m_sName.c_str());
        return nullptr;
    }
    m_bIndicesLocked = true;
    // Remembered for UnLockIndices, which is told nothing about the range.
    m_iIndicesLockedFirst = iFirst;
    m_iIndicesLockedCount = iCount;
    return m_WrittenIndices.data() + static_cast<size_t>(iFirst) * static_cast<size_t>(m_iIndexBits / 8);
}

// Converts at once, unlike the vertices, because GetIndexBuffer hands out the list without looking
// for pending bytes.
void VisMeshBuffer_cl::UnLockIndices()
{
    if (!m_bIndicesLocked)
        return;
    m_bIndicesLocked = false;
    size_t uFirst = static_cast<size_t>(m_iIndicesLockedFirst);
    size_t uEnd = uFirst + static_cast<size_t>(m_iIndicesLockedCount);
    // Held here and as m_spIndices: two owners mean nobody else sees these indices, which match
    // the written bytes outside the locked ones. Otherwise every index goes into a list of the
    // buffer's own, and a holder of the old list keeps it as it was.
    if (!m_spOwnIndices || m_spOwnIndices.get() != m_spIndices.get() || m_spIndices.use_count() > 2 ||
        m_spOwnIndices->size() != static_cast<size_t>(m_iIndexCount))
    {
        m_spOwnIndices = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(m_iIndexCount), 0u);
        m_spIndices = m_spOwnIndices;
        // The new list holds only zeros, so the whole of it is filled from the bytes, not just the
        // locked range. The end is bounded by both sizes, as SetIndexBuffer can change the index
        // count without changing the bytes.
        uFirst = 0;
        uEnd = std::min(m_spOwnIndices->size(), m_WrittenIndices.size() / static_cast<size_t>(m_iIndexBits / 8));
    }
    uint32_t* pIndices = m_spOwnIndices->data();
    // 32-bit indices have the list's own width and are copied as one block; 16-bit ones are
    // widened one by one below.
    if (m_iIndexBits == 32)
        std::memcpy(pIndices + uFirst, &m_WrittenIndices[uFirst * 4], (uEnd - uFirst) * 4);
    else
    {
        const uint8_t* pBytes = m_WrittenIndices.data();
        size_t i = uFirst;
        // Eight at a time, which the compiler widens together.
        for (; i + 8 <= uEnd; i += 8)
        {
            uint16_t auIndices[8];
            std::memcpy(auIndices, pBytes + i * 2, sizeof(auIndices));
            for (size_t k = 0; k < 8; ++k)
                pIndices[i + k] = auIndices[k];
        }
        // The rest that does not fill a group of eight: for indices 3 to 21 the loop above handles
        // 3 to 10 and 11 to 18, and this one 19, 20 and 21.
        for (; i < uEnd; ++i)
        {
            uint16_t uIndex = 0;
            std::memcpy(&uIndex, pBytes + i * 2, 2);
            pIndices[i] = uIndex;
        }
    }
}

int VisMeshBuffer_cl::GetLiveMeshBufferCount() { return g_iLiveMeshBuffers.load(); }

// Stores the indices packed in 2 or 4 bytes each; a width other than 4 counts as 2.
VisCollisionMesh_cl::VisCollisionMesh_cl(std::vector<float> positions, const std::vector<uint32_t>& indices,
                                         uint32_t uIndexWidth)
    : m_Positions(std::move(positions)), m_iIndexCount(static_cast<int>(indices.size())),
      m_iIndexWidth(uIndexWidth == 4 ? 4 : 2)
{
    m_IndexBytes.resize(indices.size() * static_cast<size_t>(m_iIndexWidth));
    for (size_t i = 0; i < indices.size(); ++i)
    {
        if (m_iIndexWidth == 4)
        {
            const uint32_t uIndex = indices[i];
            std::memcpy(&m_IndexBytes[i * 4], &uIndex, 4);
        }
        else
        {
            // Keeps the low 16 bits only, so width 2 requires indices of at most 65535.
            const uint16_t uIndex = static_cast<uint16_t>(indices[i]);
            std::memcpy(&m_IndexBytes[i * 2], &uIndex, 2);
        }
    }
}

// Copies what it needs from the data, which the caller may discard afterwards. Surfaces are made
// in file order, so a submesh's surface number is an index into them.
VBaseMesh::VBaseMesh(const char* szName, const VisModelData_t& data) : VManagedResource(szName)
{
    ++g_iLiveMeshes;
    for (const VisModelSurface_t& source : data.m_Surfaces)
    {
        std::unique_ptr<VisSurface_cl> pSurface(new VisSurface_cl);
        pSurface->m_sName = source.m_sName;
        pSurface->m_spDiffuseTexture = LoadSurfaceTexture(source.m_sDiffuseTexture);
        pSurface->m_spSecondTexture = LoadSurfaceTexture(source.m_sSecondTexture);
        // The plain technique comes first, so the surface still has one when its effect cannot be
        // created.
        pSurface->m_spTechnique = new VCompiledTechnique;
        pSurface->m_spTechnique->AddShader(new VCompiledShaderPass(MODEL_STREAMS));
        // A surface the file gives an effect is drawn with it, compiled from the loaded shader
        // libraries (a surface whose effect none declares keeps its plain technique, warned).
        const size_t uIndex = m_Surfaces.size();
        // Effects are matched to surfaces by position, and their list may be shorter than the
        // surface list; surfaces beyond its end have none.
        const VisModelSurfaceEffect_t* pEffect = uIndex < data.m_SurfaceEffects.size() ? &data.m_SurfaceEffects[uIndex] : nullptr;
        if (pEffect && !pEffect->m_sEffect.empty())
        {
            VSmartPtr<VCompiledEffect> spEffect =
                Vision::Shaders.CreateEffect(pEffect->m_sEffect.c_str(), pEffect->m_sParams.c_str());
            // The check matters: SetEffect with null would take the plain technique away.
            if (spEffect)
                pSurface->SetEffect(spEffect);
        }
        m_Surfaces.push_back(std::move(pSurface));
    }
    for (const VisModelSubmesh_t& source : data.m_Submeshes)
    {
        VBaseSubmesh submesh;
        submesh.m_iSurface = static_cast<int>(source.m_uSurface);
        submesh.m_iFirstIndex = static_cast<int>(source.m_uFirstIndex);
        submesh.m_iIndexCount = static_cast<int>(source.m_uIndexCount);
        submesh.m_BoundingBox = VisBoundingBox_cl(ToVector(source.m_afBoxMin), ToVector(source.m_afBoxMax));
        m_Submeshes.push_back(submesh);
    }
    if (data.m_bHasBoundingBox)
        m_BoundingBox = VisBoundingBox_cl(ToVector(data.m_afBoxMin), ToVector(data.m_afBoxMax));
    else if (!data.m_Vertices.empty())
    {
        // Starting from the first vertex keeps the origin out of the box unless the mesh reaches
        // it: (1,2,3) and (4,0,5) give (1,0,3) to (4,2,5). With neither a box in the file nor
        // vertices, the box stays as constructed.
        VisVector_cl vMin = ToVector(data.m_Vertices[0].m_afPosition);
        VisVector_cl vMax = vMin;
        for (const VisModelVertex_t& vertex : data.m_Vertices)
        {
            vMin = VisVector_cl(std::min(vMin.x, vertex.m_afPosition[0]), std::min(vMin.y, vertex.m_afPosition[1]),
                                std::min(vMin.z, vertex.m_afPosition[2]));
            vMax = VisVector_cl(std::max(vMax.x, vertex.m_afPosition[0]), std::max(vMax.y, vertex.m_afPosition[1]),
                                std::max(vMax.z, vertex.m_afPosition[2]));
        }
        m_BoundingBox = VisBoundingBox_cl(vMin, vMax);
    }

    m_spMeshBuffer = new VisMeshBuffer_cl;
    m_spMeshBuffer->SetFilename(GetFilename());
    VisMBVertexDescriptor_t layout;
    layout.m_uStreamMask = MODEL_STREAMS;
    layout.m_iStride = MODEL_VERTEX_STRIDE;
    m_spMeshBuffer->SetVertexBuffer(std::make_shared<const std::vector<VisModelVertex_t>>(data.m_Vertices), layout,
                                    static_cast<int>(data.m_Vertices.size()));
    // Without indices the buffer gets no index list, HasIndexBuffer stays false and the primitive
    // count below is 0.
    if (!data.m_Indices.empty())
        m_spMeshBuffer->SetIndexBuffer(std::make_shared<const std::vector<uint32_t>>(data.m_Indices),
                                       static_cast<int>(data.m_Indices.size()));
    // Three indices make a triangle, so 36 give 12; a remainder of one or two is not counted.
    m_spMeshBuffer->SetPrimitiveCount(static_cast<int>(data.m_Indices.size() / 3));

    if (data.m_bHasCollisionMesh)
        m_pCollisionMesh.reset(
            new VisCollisionMesh_cl(data.m_CollisionPositions, data.m_CollisionIndices, data.m_uCollisionIndexWidth));
}

VBaseMesh::~VBaseMesh() { --g_iLiveMeshes; }

VisSurface_cl* VBaseMesh::GetSurface(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSurfaceCount())
        return nullptr;
    return m_Surfaces[static_cast<size_t>(iIndex)].get();
}

// The submesh list is filled only in the constructor, so the pointer holds as long as the mesh
// does.
const VBaseSubmesh* VBaseMesh::GetSubmesh(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSubmeshCount())
        return nullptr;
    return &m_Submeshes[static_cast<size_t>(iIndex)];
}

// A mesh built from the render geometry is kept and returned by later calls, whatever their flags.
// It is a snapshot: vertices changed afterwards do not reach it.
VisCollisionMesh_cl* VBaseMesh::GetCollisionMesh(bool bForceCreate, bool bUseRenderMesh)
{
    if (m_pCollisionMesh || !bForceCreate || !bUseRenderMesh)
        return m_pCollisionMesh.get();
    // Reading through GetVertexBuffer also takes in any written bytes still pending.
    const std::shared_ptr<const std::vector<VisModelVertex_t>>& spVertices = m_spMeshBuffer->GetVertexBuffer();
    const std::shared_ptr<const std::vector<uint32_t>>& spIndices = m_spMeshBuffer->GetIndexBuffer();
    if (!spVertices || !spIndices || spIndices->empty())
        return nullptr;
    std::vector<float> positions;
    positions.reserve(spVertices->size() * 3);
    for (const VisModelVertex_t& vertex : *spVertices)
        positions.insert(positions.end(), vertex.m_afPosition, vertex.m_afPosition + 3);
    // Up to 65535 vertices the highest index is 65534 and two bytes are enough; from 65536
    // vertices on, each index takes four.
    m_pCollisionMesh.reset(new VisCollisionMesh_cl(std::move(positions), *spIndices, spVertices->size() > 0xFFFF ? 4 : 2));
    return m_pCollisionMesh.get();
}

int VBaseMesh::GetLiveMeshCount() { return g_iLiveMeshes.load(); }

// Counts vertices at their size in memory, not the layout's stride, and indices at 4 bytes, as the
// buffer holds them. Textures and the collision mesh are not included.
int64_t VBaseMesh::GetMemoryUsage() const
{
    if (!m_spMeshBuffer)
        return 0;
    return static_cast<int64_t>(m_spMeshBuffer->GetVertexCount()) * static_cast<int64_t>(sizeof(VisModelVertex_t)) +
           static_cast<int64_t>(m_spMeshBuffer->GetIndexCount()) * 4;
}

// The base constructor has already made surfaces and geometry when this body adds the skeleton and
// the sequences.
VDynamicMesh::VDynamicMesh(const char* szName, const VisModelData_t& data) : VBaseMesh(szName, data)
{
    if (data.m_bHasSkeleton)
    {
        std::vector<VisSkeletalBone_cl> bones;
        for (const VisModelBone_t& source : data.m_Bones)
        {
            VisSkeletalBone_cl bone;
            bone.m_sBoneName = source.m_sName;
            bone.m_iParentIndex = source.m_iParent;
            bone.m_LocalSpacePosition = ToVector(source.m_afPosition);
            bone.m_LocalSpaceOrientation = {source.m_afRotation[0], source.m_afRotation[1], source.m_afRotation[2],
                                            source.m_afRotation[3]};
            bones.push_back(bone);
        }
        m_spSkeleton = new VisSkeleton_cl(std::move(bones));
    }
    if (!data.m_Sequences.empty())
    {
        // All sequences of the file go into one set, so a mesh has either no sequence set or
        // exactly one.
        VisAnimSequenceSet_cl* pSet = new VisAnimSequenceSet_cl;
        for (const VisModelSequence_t& sequence : data.m_Sequences)
            pSet->Add(new VisAnimSequence_cl(sequence.m_sName.c_str(), sequence.m_fLength));
        m_SequenceSets.emplace_back(pSet);
    }
}

VDynamicMesh::~VDynamicMesh() = default;

// Built on the first call and then kept, so an effect given to a surface later does not show in
// it. To change techniques for one entity, work on a Clone, as this set is the mesh's own.
VisShaderSet_cl* VDynamicMesh::GetShaderSet()
{
    if (!m_spShaderSet)
    {
        m_spShaderSet = new VisShaderSet_cl;
        // Add skips a surface whose technique is null, so the set can have fewer entries than the
        // mesh has surfaces.
        for (int i = 0; i < GetSurfaceCount(); ++i)
            m_spShaderSet->Add(GetSurface(i), GetSurface(i)->GetTechnique(), VisShaderSet_cl::REPLACE_SURFACE_TECHNIQUE);
    }
    return m_spShaderSet;
}

VisAnimSequenceSet_cl* VDynamicMesh::GetSequenceSet(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSequenceSetCount())
        return nullptr;
    return m_SequenceSets[static_cast<size_t>(iIndex)];
}

// The manager has to be registered under this name before the first call, as the result is
// dereferenced.
VisResourceManager_cl& VisMeshLoader::GetManager()
{
    return *Vision::ResourceSystem.GetResourceManagerByName("Static/Dynamic Meshes");
}

// The error text decides the outcome: each step that fails fills it, and an empty text at the end
// means success. The data is meant for use only after a true result.
bool VisMeshLoader::ReadModelFile(const char* szMethod, const char* szFileName, VisModelData_t& data, bool bReport)
{
    std::string sError;
    std::string sKey;
    IVFileInStream* pStream = nullptr;
    // The order matters: the name is tested before it is used, and the file is opened only once
    // its path is known to stay within the data directories. The key itself is not needed further.
    if (!szFileName || !*szFileName)
        sError = "no file name given";
    else if (!VisResourceManager_cl::MakeKey(szFileName, true, sKey))
        sError = "the path leaves the data directories";
    else if (!(pStream = Vision::File.Open(szFileName)))
        sError = "the file is not in the data directories";
    if (pStream)
    {
        const int64_t iSize = pStream->GetSize();
        // Checked before the buffer is allocated, so a huge file costs no memory. A negative size
        // is refused with the same message.
        if (iSize < 0 || static_cast<uint64_t>(iSize) > VisModelFile::MAX_FILE_SIZE)
            sError = "the file is larger than " + std::to_string(VisModelFile::MAX_FILE_SIZE) + " bytes";
        else
        {
            std::vector<uint8_t> bytes(static_cast<size_t>(iSize));
            const size_t uRead = pStream->Read(bytes.data(), bytes.size());
            if (uRead != bytes.size())
                sError = "only " + std::to_string(uRead) + " of its " + std::to_string(iSize) + " bytes could be read";
            else
                VisModelFile::Parse(bytes.data(), bytes.size(), data, sError);
        }
        // Reached on every path with an open stream, whether the size, the read or the parsing
        // failed or not.
        pStream->Close();
    }
    if (sError.empty())
        return true;
    // The reason is stored even when bReport is false, so a caller that asked for no warning can
    // still fetch it.
    VisSetLastResourceError(sError);
    if (bReport)
        Vision::Error.Warning("%s: model '%s' cannot be loaded: %s", szMethod, szFileName ? szFileName : "", sError.c_str());
    return false;
}
