/*
 * Collects a scene piece by piece and turns it into the bytes of a scene file: a magic number, a
 * version, then one chunk per kind of content. Zones, contexts and entities are kept as records
 * and serialised in GetBytes, while world parts and typed objects are serialised as they are
 * added, into byte buffers that GetBytes joins behind their counts. A world call that writes
 * something sets m_bWorld, which brings in the WRLD chunk. Records keep the order of the calls,
 * and a key must be set right after its entity is added.
 */
#include "Platform/Vision/Scene/VisSceneWriter.h"

#include "Platform/Vision/Scene/VisSceneLoader.h"

#include "Platform/Vision/Resources/VisBinaryData.h"
#include "Platform/Vision/VArchive.h"

namespace
{
constexpr uint32_t SCENE_WRITER_MAGIC = VisChunk::MakeId('V', 'S', 'C', 'N');
constexpr uint32_t SCENE_WRITER_VERSION = 1;

// Begin hands back a value that End needs, so the two must bracket the payload with nothing else
// written to the writer in between.
void AppendChunk(VisByteWriter& writer, uint32_t uId, const std::vector<uint8_t>& bytes)
{
    const size_t uBegin = VisChunk::Begin(writer, uId);
    writer.WriteBytes(bytes.data(), bytes.size());
    VisChunk::End(writer, uBegin);
}
} // namespace

void VisSceneWriter::AddZone(const std::string& sName, const VisVector_cl& vMin, const VisVector_cl& vMax)
{
    m_Zones.push_back({sName, vMin, vMax});
}

void VisSceneWriter::AddContext(const std::string& sName, float fPriority, bool bEnabled, int32_t iNode,
                                const VisVector_cl& vCameraPosition, const VisMatrix3x3_cl& mCameraRotation)
{
    m_Contexts.push_back({sName, fPriority, bEnabled, iNode, vCameraPosition, mCameraRotation});
}

void VisSceneWriter::AddEntity(const std::string& sClassName, const VisVector_cl& vPosition,
                               const VisMatrix3x3_cl& mRotation, const std::string& sModelFile,
                               const VisVector_cl& vScaling)
{
    m_Entities.push_back({sClassName, vPosition, mRotation, sModelFile, vScaling});
}

namespace
{
// Adds the bare record without a count. The caller raises the matching slot of m_aiWorldCounts,
// and GetBytes writes that number ahead of the joined records.
void SceneWriterAppend(std::vector<uint8_t>& bytes, const VArchive& ar)
{
    bytes.insert(bytes.end(), ar.GetBytes().begin(), ar.GetBytes().end());
}
} // namespace

void VisSceneWriter::SetTerrain(const VisVector_cl& vOrigin, float fSectorSize, int32_t iSectorsX, int32_t iSectorsY,
                                int32_t iSamples, float fHeight, const std::string& sFileName)
{
    VArchive ar;
    ar << vOrigin << fSectorSize << iSectorsX << iSectorsY << iSamples << fHeight;
    ar.WriteStringBinary(sFileName.c_str());
    // Assigned, not appended: a scene has one terrain, and a later call of SetTerrain or
    // SetTerrainHeights replaces both the bytes and the flag.
    m_TerrainBytes = ar.GetBytes();
    m_iTerrainFlag = 1;
    m_bWorld = true;
}

void VisSceneWriter::SetTerrainHeights(const VisVector_cl& vOrigin, float fSectorSize, int32_t iSectorsX,
                                       int32_t iSectorsY, int32_t iSamples, const std::vector<float>& heights,
                                       const std::string& sFileName)
{
    VArchive ar;
    ar << vOrigin << fSectorSize << iSectorsX << iSectorsY << iSamples;
    // The name stands before the heights here, whereas the flat layout has its single height
    // before the name. The flag tells the two layouts apart.
    ar.WriteStringBinary(sFileName.c_str());
    // No count of heights is written, so the vector must hold iSectorsX * iSectorsY * iSamples *
    // iSamples values: 2 x 1 sectors of 3 samples take 18.
    for (float fHeight : heights)
        ar << fHeight;
    m_TerrainBytes = ar.GetBytes();
    m_iTerrainFlag = 2;
    m_bWorld = true;
}

void VisSceneWriter::AddPlanarWater(const VisVector_cl& vPosition, float fSizeX, float fSizeY)
{
    VArchive ar;
    ar << vPosition << fSizeX << fSizeY;
    SceneWriterAppend(m_WaterBytes, ar);
    // The slot number must match the position of the buffer in apParts in GetBytes, here 0 for
    // m_WaterBytes.
    ++m_aiWorldCounts[0];
    m_bWorld = true;
}

void VisSceneWriter::AddLight(const std::string& sKey, int32_t iType, const VisVector_cl& vDirection, bool bShadow,
                              bool bCorona)
{
    VArchive ar;
    ar.WriteStringBinary(sKey.c_str());
    // Both switches share one byte as flag bits; a light with neither writes 0.
    ar << iType << vDirection << static_cast<uint8_t>((bShadow ? VSCENE_LIGHT_SHADOW : 0) | (bCorona ? VSCENE_LIGHT_CORONA : 0));
    SceneWriterAppend(m_LightBytes, ar);
    ++m_aiWorldCounts[1];
    m_bWorld = true;
}

void VisSceneWriter::SetLastEntityKey(const std::string& sKey)
{
    // Without an entity there is nothing to refer to, so no record is written and m_bWorld stays
    // as it was.
    if (m_Entities.empty())
        return;
    VArchive ar;
    // The entity is named by its zero-based place in the entity chunk: after three AddEntity calls
    // this writes 2.
    ar << static_cast<int32_t>(m_Entities.size() - 1);
    ar.WriteStringBinary(sKey.c_str());
    SceneWriterAppend(m_KeyBytes, ar);
    ++m_aiWorldCounts[2];
    m_bWorld = true;
}

void VisSceneWriter::AddStaticMesh(const std::string& sModelFile, const VisVector_cl& vPosition)
{
    VArchive ar;
    ar.WriteStringBinary(sModelFile.c_str());
    ar << vPosition;
    SceneWriterAppend(m_MeshBytes, ar);
    ++m_aiWorldCounts[3];
    m_bWorld = true;
}

void VisSceneWriter::AddSunGlare(const VisVector_cl& vDirection)
{
    VArchive ar;
    ar << vDirection;
    SceneWriterAppend(m_GlareBytes, ar);
    ++m_aiWorldCounts[4];
    m_bWorld = true;
}

void VisSceneWriter::AddKeyedStaticMesh(const std::string& sKey, const std::string& sModelFile, const VisVector_cl& vPosition)
{
    VArchive ar;
    ar.WriteStringBinary(sKey.c_str());
    ar.WriteStringBinary(sModelFile.c_str());
    ar << vPosition;
    // Kept apart from m_MeshBytes because these records start with a key and form a block of their
    // own at the end of the chunk.
    SceneWriterAppend(m_KeyedMeshBytes, ar);
    ++m_aiWorldCounts[5];
    m_bWorld = true;
}

void VisSceneWriter::AddObject(VTypedObject* pObject)
{
    VArchive ar;
    // Serialised at once, so later changes to the object do not reach the file and the pointer is
    // not kept.
    ar.WriteObject(pObject);
    m_ObjectBytes.insert(m_ObjectBytes.end(), ar.GetBytes().begin(), ar.GetBytes().end());
    // A null object is counted too, since it also leaves a record in the buffer.
    ++m_iObjectCount;
}

// Builds the file afresh from the collected state without changing it, so it can be called again
// after more has been added.
std::vector<uint8_t> VisSceneWriter::GetBytes() const
{
    VisByteWriter writer;
    writer.WriteU32(SCENE_WRITER_MAGIC);
    writer.WriteU32(SCENE_WRITER_VERSION);
    // A kind with no records gets no chunk at all; a writer to which nothing was added yields just
    // the magic number and the version.
    if (!m_Zones.empty())
    {
        VArchive ar;
        // The count leads because the records contain strings and so have no fixed size from which
        // a reader could work it out.
        ar << static_cast<int32_t>(m_Zones.size());
        for (const SZone& zone : m_Zones)
        {
            ar.WriteStringBinary(zone.m_sName.c_str());
            ar << zone.m_vMin << zone.m_vMax;
        }
        AppendChunk(writer, VisChunk::MakeId('Z', 'O', 'N', 'E'), ar.GetBytes());
    }
    if (!m_Contexts.empty())
    {
        VArchive ar;
        ar << static_cast<int32_t>(m_Contexts.size());
        for (const SContext& context : m_Contexts)
        {
            ar.WriteStringBinary(context.m_sName.c_str());
            ar << context.m_fPriority << static_cast<uint8_t>(context.m_bEnabled ? 1 : 0) << context.m_iNode
               << context.m_vCameraPosition << context.m_mCameraRotation;
        }
        AppendChunk(writer, VisChunk::MakeId('R', 'C', 'T', 'X'), ar.GetBytes());
    }
    if (!m_Entities.empty())
    {
        VArchive ar;
        ar << static_cast<int32_t>(m_Entities.size());
        for (const SEntity& entity : m_Entities)
        {
            ar.WriteStringBinary(entity.m_sClassName.c_str());
            ar << entity.m_vPosition << entity.m_mRotation;
            ar.WriteStringBinary(entity.m_sModelFile.c_str());
            ar << entity.m_vScaling;
        }
        AppendChunk(writer, VisChunk::MakeId('E', 'N', 'T', 'S'), ar.GetBytes());
    }
    if (m_bWorld)
    {
        VArchive ar;
        // The flag is written even without a terrain. It is 0 then and m_TerrainBytes is empty, so
        // the count of waters follows directly.
        ar << m_iTerrainFlag;
        std::vector<uint8_t> bytes = ar.GetBytes();
        bytes.insert(bytes.end(), m_TerrainBytes.begin(), m_TerrainBytes.end());
        // The keyed static meshes come last, and only when there are any.
        const std::vector<uint8_t>* apParts[6] = {&m_WaterBytes, &m_LightBytes, &m_KeyBytes,
                                                  &m_MeshBytes,  &m_GlareBytes, &m_KeyedMeshBytes};
        const int iParts = m_aiWorldCounts[5] > 0 ? 6 : 5;
        // The first five counts are written even when 0, because the parts carry no ids and are
        // told apart by order alone. A scene with just one light gives flag 0, waters 0, lights 1
        // and its record, then three zeros.
        for (int i = 0; i < iParts; ++i)
        {
            VArchive count;
            count << m_aiWorldCounts[i];
            bytes.insert(bytes.end(), count.GetBytes().begin(), count.GetBytes().end());
            bytes.insert(bytes.end(), apParts[i]->begin(), apParts[i]->end());
        }
        AppendChunk(writer, VisChunk::MakeId('W', 'R', 'L', 'D'), bytes);
    }
    if (m_iObjectCount > 0)
    {
        VArchive ar;
        ar << m_iObjectCount;
        std::vector<uint8_t> bytes = ar.GetBytes();
        bytes.insert(bytes.end(), m_ObjectBytes.begin(), m_ObjectBytes.end());
        AppendChunk(writer, VisChunk::MakeId('O', 'B', 'J', 'S'), bytes);
    }
    return writer.GetBytes();
}
