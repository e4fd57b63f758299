/*
 * Reads a scene file whole into m_Bytes, splits it into chunks and turns the known ones into world
 * content. LoadScene makes the zones, contexts, entities and static world at once, but of the
 * typed objects it reads only the count and notes where they begin. Tick resumes from that
 * position, makes objects up to its budget and calls Finish once the chunk is used up. A chunk
 * reader collects a fault in its archive and passes it to Abort, which drops the bytes and marks
 * the load finished as well as aborted. The budget per tick is one setting shared by all loaders;
 * at 0, LoadScene itself ticks to the end.
 */
#include "Platform/Vision/Scene/VisSceneLoader.h"

#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <cmath>

#include "Platform/Vision/Resources/VisBinaryData.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisTypedObject.h"

#include <atomic>
#include <cstdlib>

namespace
{
constexpr uint32_t SCENE_LOADER_MAGIC = VisChunk::MakeId('V', 'S', 'C', 'N');
constexpr uint32_t SCENE_LOADER_VERSION = 1;
constexpr uint32_t CHUNK_ZONE = VisChunk::MakeId('Z', 'O', 'N', 'E');
constexpr uint32_t CHUNK_RCTX = VisChunk::MakeId('R', 'C', 'T', 'X');
constexpr uint32_t CHUNK_ENTS = VisChunk::MakeId('E', 'N', 'T', 'S');
constexpr uint32_t CHUNK_OBJS = VisChunk::MakeId('O', 'B', 'J', 'S');
constexpr uint32_t CHUNK_WRLD = VisChunk::MakeId('W', 'R', 'L', 'D');

// The smallest record of each kind: a zone is an empty name and two vectors, a context an
// empty name, a float, a byte, an int32 and a vector and a 3x3, an entity an empty class
// name, a vector, a 3x3, an empty model name and a vector, an object an empty class name.
constexpr size_t MIN_ZONE_BYTES = 2 + 2 * 12;
// These minimums are the divisors in ReadCount. One set above the true smallest record would
// refuse valid files, so they must follow any change to a record's layout. A context comes to 59
// bytes, an entity to 64.
constexpr size_t MIN_CONTEXT_BYTES = 2 + 4 + 1 + 4 + 12 + 36;
constexpr size_t MIN_ENTITY_BYTES = 2 + 12 + 36 + 2 + 12;
constexpr size_t MIN_OBJECT_BYTES = 2;

// 0 stands for no limit: LoadScene then makes all objects before it returns.
std::atomic<int> g_iObjectsPerTick{0};

// Reads the count of a chunk: at most iMax, and no more records than its bytes can hold.
int32_t ReadCount(VArchive& ar, size_t uMinRecord, int32_t iMax, const char* szWhat, size_t uChunkEnd)
{
    int32_t iCount = 0;
    ar >> iCount;
    if (ar.HasError())
        return 0;
    // Archive offsets count from the start of the file, not of the chunk, so uChunkEnd has to be
    // the chunk's offset plus its size.
    const size_t uLeft = uChunkEnd - ar.GetOffset();
    // With 100 bytes left and zones of at least 26, 100 / 26 = 3, so a count of 4 is refused
    // before any record is read. Records with longer strings can still run out later; the
    // archive's own error catches that.
    if (iCount < 0 || iCount > iMax || static_cast<size_t>(iCount) > uLeft / uMinRecord)
    {
        ar.Fail(std::to_string(iCount) + " " + szWhat + " is not a count from 0 to " + std::to_string(iMax) +
                " that the chunk's " + std::to_string(uLeft) + " bytes can hold");
        // 0 is also a valid count, so callers tell a fault from an empty list by ar.HasError().
        return 0;
    }
    return iCount;
}

// Tick sets this as the archive's creation handler, so the world knows an object before Tick has
// looked at its class. The user pointer is not used.
void HandToWorld(VTypedObject* pObject, void*) { Vision::World.AddSceneObject(pObject); }
} // namespace

bool VSceneLoaderIsEntityScale(const VisVector_cl& vScaling)
{
    // The good range is tested and then negated because a NaN fails every comparison: written as f
    // <= 0 || f > MAX, the test would let it through. Infinity fails the upper bound.
    for (float f : {vScaling.x, vScaling.y, vScaling.z})
        if (!(f > 0.0f && f <= VSceneLoader::MAX_ENTITY_SCALE))
            return false;
    return true;
}

// A negative count becomes 0, that is, no limit. Tick reads the value afresh, so a change also
// applies to a load already under way.
void VSceneLoader::SetObjectsPerTick(int iCount) { g_iObjectsPerTick = iCount < 0 ? 0 : iCount; }

// Ends the load for good: with m_bFinished set, later ticks return true at once. Clearing m_Bytes
// takes away the data the chunk readers and their archives work on, so callers must return without
// reading further.
void VSceneLoader::Abort(uint32_t uChunkId, size_t uOffset, const std::string& sFault)
{
    // The report names the offset once: an archive's "offset N: " goes.
    std::string sReason = sFault;
    if (sReason.rfind("offset ", 0) == 0)
    {
        const size_t uColon = sReason.find(": ");
        if (uColon != std::string::npos)
        {
            // An offset given by the caller wins; the one in the text is used only when the caller
            // passed 0. "offset 120: bad name" with uOffset 0 is reported at 120 with the reason
            // "bad name". The 7 skips the word "offset" and its space.
            if (uOffset == 0)
                uOffset = static_cast<size_t>(std::strtoull(sReason.c_str() + 7, nullptr, 10));
            sReason.erase(0, uColon + 2);
        }
    }
    m_bAborted = true;
    m_bFinished = true;
    m_sError = sReason;
    m_Bytes.clear();
    // The offset is a position in a file of at most MAX_FILE_SIZE (64 MiB), so it fits an int.
    Vision::Error.Warning("Error loading vscene file: ChunkID:%08x, offs:%i : %s (%s)", uChunkId, static_cast<int>(uOffset),
                          sReason.c_str(), m_sFileName.c_str());
}

bool VSceneLoader::LoadScene(const char* szFileName, VisResourceSnapshot_cl* /*pSnapshot*/, int /*iFlags*/)
{
    // The state of an earlier load is reset from here on, so one loader can load again. A null
    // name becomes an empty one and is reported below like a missing file.
    m_sFileName = szFileName ? szFileName : "";
    m_bStarted = true;
    // Must be false before the first Tick, which does nothing on a finished loader. A new loader
    // starts out finished.
    m_bFinished = false;
    m_bAborted = false;
    m_sError.clear();
    m_Bytes.clear();
    m_iObjectsLeft = 0;
    m_uObjectsBegin = m_uObjectsSize = m_uObjectsRead = 0;

    IVFileInStream* pStream = m_sFileName.empty() ? nullptr : Vision::File.Open(m_sFileName.c_str());
    if (!pStream)
    {
        Abort(0, 0, m_sFileName.empty() ? "no file name given" : "the file is not in the data directories");
        return false;
    }
    const int64_t iSize = pStream->GetSize();
    // The size is checked before the resize, so an oversized file costs no memory. The negative
    // test comes first because the cast would turn a negative size into a huge one.
    if (iSize < 0 || static_cast<uint64_t>(iSize) > MAX_FILE_SIZE)
    {
        pStream->Close();
        Abort(0, 0, "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes");
        return false;
    }
    m_Bytes.resize(static_cast<size_t>(iSize));
    const size_t uRead = pStream->Read(m_Bytes.data(), m_Bytes.size());
    pStream->Close();
    // A short read stops the load here, since the rest of m_Bytes would be zeros that could pass
    // for data.
    if (uRead != m_Bytes.size())
    {
        Abort(0, uRead, "only " + std::to_string(uRead) + " of its " + std::to_string(iSize) + " bytes could be read");
        return false;
    }

    // Chunks of other ids are passed over.
    std::vector<VisChunk::SChunk> chunks;
    std::string sError;
    VisChunk::SChunk repeated;
    // One call checks the magic and the version and lists the chunks. The ids given are those that
    // may appear only once.
    if (!VisChunk::Split(m_Bytes.data(), m_Bytes.size(), SCENE_LOADER_MAGIC, SCENE_LOADER_VERSION, {CHUNK_ZONE, CHUNK_RCTX, CHUNK_ENTS, CHUNK_WRLD, CHUNK_OBJS},
                         chunks, sError, &repeated))
    {
        // A data pointer in repeated marks the fault as a duplicate chunk, which can be reported
        // with its id and offset. Other faults have only the text in sError.
        if (repeated.m_pData)
            Abort(repeated.m_uId, repeated.m_uOffset, "the chunk appears twice");
        else
            Abort(0, 0, sError);
        return false;
    }
    const VisChunk::SChunk* pObjects = nullptr;
    // The outer loop runs over ids, so the reading order is fixed whatever the order in the file.
    // ENTS has to come before WRLD, whose entity keys refer to entities by index.
    for (uint32_t uId : {CHUNK_ZONE, CHUNK_RCTX, CHUNK_ENTS, CHUNK_WRLD})
        for (const VisChunk::SChunk& chunk : chunks)
        {
            if (chunk.m_uId != uId)
                continue;
            bool bRead = false;
            if (uId == CHUNK_ZONE)
                bRead = ReadZones(chunk.m_pData, chunk.m_uSize, chunk.m_uOffset);
            else if (uId == CHUNK_RCTX)
                bRead = ReadContexts(chunk.m_pData, chunk.m_uSize, chunk.m_uOffset);
            else if (uId == CHUNK_ENTS)
                bRead = ReadEntities(chunk.m_pData, chunk.m_uSize, chunk.m_uOffset);
            else
                bRead = ReadStaticWorld(chunk.m_pData, chunk.m_uSize, chunk.m_uOffset);
            // The reader has already called Abort, so the fault is not reported again here.
            if (!bRead)
                return false;
        }
    for (const VisChunk::SChunk& chunk : chunks)
        if (chunk.m_uId == CHUNK_OBJS)
            pObjects = &chunk;
    if (pObjects)
    {
        // This archive reads only the count; Tick opens its own archives for the objects.
        VArchive ar(pObjects->m_pData, pObjects->m_uSize, m_sFileName.c_str(), pObjects->m_uOffset);
        m_iObjectsLeft = ReadCount(ar, MIN_OBJECT_BYTES, MAX_OBJECTS, "objects", pObjects->m_uOffset + pObjects->m_uSize);
        if (ar.HasError())
        {
            Abort(CHUNK_OBJS, ar.GetOffset(), ar.GetError());
            return false;
        }
        // The position is kept as numbers for Tick. For a chunk at offset 500 with 300 bytes, the
        // count takes 4, so the first Tick starts at 504 with 296 bytes left.
        m_uObjectsBegin = pObjects->m_uOffset;
        m_uObjectsSize = pObjects->m_uSize;
        m_uObjectsRead = ar.GetOffset() - pObjects->m_uOffset;
    }
    // This also covers a file without an OBJS chunk: the counters are all 0, so the first Tick
    // goes straight to Finish.
    if (g_iObjectsPerTick.load() == 0)
    {
        while (!Tick())
        {
        }
        return !m_bAborted;
    }
    // With a limit per tick, true means only that the load has started. The caller has to go on
    // calling Tick until it returns true, then ask IsAborted.
    return true;
}

// Makes one visibility zone per record. A refused count comes back as 0, so the loop is skipped
// and the fault reaches the Abort at the end; the other chunk readers work the same way.
bool VSceneLoader::ReadZones(const uint8_t* pData, size_t uSize, size_t uOffset)
{
    VArchive ar(pData, uSize, m_sFileName.c_str(), uOffset);
    const int32_t iCount = ReadCount(ar, MIN_ZONE_BYTES, MAX_ZONES, "zones", uOffset + uSize);
    for (int32_t i = 0; i < iCount && !ar.HasError(); ++i)
    {
        std::string sName;
        VisVector_cl vMin, vMax;
        ar >> sName >> vMin >> vMax;
        // Equal corners pass, so a flat zone or a single point is accepted.
        if (!ar.HasError() && (vMin.x > vMax.x || vMin.y > vMax.y || vMin.z > vMax.z))
            ar.Fail("zone '" + sName + "' has its minimum above its maximum");
        if (!ar.HasError())
            Vision::World.AddSceneZone(new VisVisibilityZone_cl(VisBoundingBox_cl(vMin, vMax), sName.c_str()));
    }
    // The records must use up the chunk exactly. A count of 2 in front of three zones reads two
    // and fails here, though both are already in the world.
    if (!ar.HasError() && !ar.IsAtEnd())
        ar.Fail("bytes are left over");
    if (ar.HasError())
        Abort(CHUNK_ZONE, ar.GetOffset(), ar.GetError());
    return !ar.HasError();
}

// Makes one render context per record, with its own visibility collector and with its camera
// placed from the file.
bool VSceneLoader::ReadContexts(const uint8_t* pData, size_t uSize, size_t uOffset)
{
    VArchive ar(pData, uSize, m_sFileName.c_str(), uOffset);
    const int32_t iCount = ReadCount(ar, MIN_CONTEXT_BYTES, MAX_CONTEXTS, "render contexts", uOffset + uSize);
    for (int32_t i = 0; i < iCount && !ar.HasError(); ++i)
    {
        std::string sName;
        float fPriority = 0.0f;
        uint8_t uEnabled = 0;
        int32_t iNode = 0;
        VisVector_cl vCameraPosition;
        VisMatrix3x3_cl mCameraRotation;
        ar >> sName >> fPriority >> uEnabled >> iNode >> vCameraPosition >> mCameraRotation;
        // The upper bound is inclusive because nodes count from 1 and 0 means none.
        if (!ar.HasError() && (iNode < 0 || iNode > VisRenderer_cl::MAX_RENDERER_NODES))
            ar.Fail("render context '" + sName + "' names renderer node " + std::to_string(iNode));
        // Leaving before the new below means a damaged record allocates nothing.
        if (ar.HasError())
            break;
        VisRenderContext_cl* pContext = new VisRenderContext_cl(sName.c_str(), fPriority);
        pContext->SetRenderingEnabled(uEnabled != 0);
        pContext->SetVisibilityCollector(new IVisVisibilityCollector_cl);
        pContext->GetCamera()->SetPosition(vCameraPosition);
        pContext->GetCamera()->SetRotationMatrix(mCameraRotation);
        // The context is complete when the world gets it, and the loader keeps no pointer to it.
        Vision::World.AddSceneContext(pContext, iNode);
    }
    if (!ar.HasError() && !ar.IsAtEnd())
        ar.Fail("bytes are left over");
    if (ar.HasError())
        Abort(CHUNK_RCTX, ar.GetOffset(), ar.GetError());
    return !ar.HasError();
}

// Makes one entity per record through the game's class factory. Scaling and class are checked
// before anything is created, so a bad record adds no entity, while those before it stay.
bool VSceneLoader::ReadEntities(const uint8_t* pData, size_t uSize, size_t uOffset)
{
    VArchive ar(pData, uSize, m_sFileName.c_str(), uOffset);
    const int32_t iCount = ReadCount(ar, MIN_ENTITY_BYTES, MAX_ENTITIES, "entities", uOffset + uSize);
    for (int32_t i = 0; i < iCount && !ar.HasError(); ++i)
    {
        std::string sClass, sModel;
        VisVector_cl vPosition;
        VisMatrix3x3_cl mRotation;
        VisVector_cl vScaling;
        ar >> sClass >> vPosition >> mRotation >> sModel >> vScaling;
        if (ar.HasError())
            break;
        if (!VSceneLoaderIsEntityScale(vScaling))
        {
            ar.Fail("entity of class '" + sClass + "' has a scaling that is not above 0 and at most " +
                    std::to_string(static_cast<int64_t>(MAX_ENTITY_SCALE)) + " on every axis");
            break;
        }
        // A class that is not registered and one that is no entity get the same report. The check
        // comes before CreateEntity so that no object of another kind is asked for.
        const VType* pType = Vision::GetTypeManager().FindType(sClass.c_str());
        if (!pType || !pType->IsDerivedFrom(VisBaseEntity_cl::GetClassTypeId()))
        {
            ar.Fail("unknown entity class '" + sClass + "'");
            break;
        }
        VisBaseEntity_cl* pEntity = Vision::Game.CreateEntity(sClass.c_str(), vPosition, sModel.c_str());
        if (!pEntity)
        {
            ar.Fail("entity class '" + sClass + "' made no entity");
            break;
        }
        // CreateEntity takes only class, position and model, so rotation and scaling are set
        // afterwards, before the world gets the entity.
        pEntity->SetRotationMatrix(mRotation);
        pEntity->SetScaling(vScaling);
        // The order of these calls matters: the entity keys of the WRLD chunk name entities by
        // their index in the world.
        Vision::World.AddSceneEntity(pEntity);
    }
    if (!ar.HasError() && !ar.IsAtEnd())
        ar.Fail("bytes are left over");
    if (ar.HasError())
        Abort(CHUNK_ENTS, ar.GetOffset(), ar.GetError());
    return !ar.HasError();
}

// Reads the parts of the static world in one fixed sequence, with no tags between them. After a
// fault the remaining counts come out as 0, so control falls through to the single Abort at the
// end. Only the last two lists may be absent, which shows as the archive being at its end where
// their count would be.
bool VSceneLoader::ReadStaticWorld(const uint8_t* pData, size_t uSize, size_t uOffset)
{
    VArchive ar(pData, uSize, m_sFileName.c_str(), uOffset);
    int32_t iTerrain = 0;
    ar >> iTerrain;
    if (!ar.HasError() && (iTerrain < 0 || iTerrain > 2))
        ar.Fail("the terrain flag " + std::to_string(iTerrain) + " is not 0, 1 or 2");
    if (!ar.HasError() && iTerrain != 0)
    {
        VisVector_cl vOrigin;
        float fSide = 0.0f, fHeight = 0.0f;
        int32_t iSectorsX = 0, iSectorsY = 0, iSamples = 0;
        std::string sFileName;
        ar >> vOrigin >> fSide >> iSectorsX >> iSectorsY >> iSamples;
        // Only a flat terrain has this field, between the sample count and the file name. For flag
        // 2, fHeight keeps its 0 and passes the check below.
        if (iTerrain == 1)
            ar >> fHeight;
        ar >> sFileName;
        if (!ar.HasError() && (iSectorsX < 1 || iSectorsY < 1 || iSectorsX > MAX_TERRAIN_SECTORS_PER_SIDE ||
                               iSectorsY > MAX_TERRAIN_SECTORS_PER_SIDE || iSamples < 2 ||
                               iSamples > MAX_TERRAIN_SAMPLES || !(fSide > 0.0f) || !(fSide < 1.0e6f) ||
                               !std::isfinite(fHeight) || std::fabs(fHeight) > MAX_TERRAIN_HEIGHT || !std::isfinite(vOrigin.x) ||
                               !std::isfinite(vOrigin.y) || !std::isfinite(vOrigin.z)))
            ar.Fail("the terrain's grid is not 1 to " + std::to_string(MAX_TERRAIN_SECTORS_PER_SIDE) +
                    " sectors a side of 2 to " + std::to_string(MAX_TERRAIN_SAMPLES) +
                    " samples with a finite side and height");
        // A terrain of height samples: one set per sector, each sample a float.
        std::vector<float> heights;
        if (!ar.HasError() && iTerrain == 2)
        {
            // The limits checked above keep this product at 64 * 64 * 257 * 257 = 270,536,704 or
            // less, so it cannot overflow. Two sectors by one with 3 samples a side need 2 * 1 * 3
            // * 3 = 18 floats, or 72 bytes.
            const size_t uCount = static_cast<size_t>(iSectorsX) * static_cast<size_t>(iSectorsY) *
                                  static_cast<size_t>(iSamples) * static_cast<size_t>(iSamples);
            const size_t uLeft = uOffset + uSize - ar.GetOffset();
            // Comparing against the bytes left comes before the resize, so a small file cannot
            // claim a large allocation. On a fault heights stays empty and the loop below does not
            // run.
            if (uCount > uLeft / 4)
                ar.Fail("the terrain's " + std::to_string(uCount) + " height samples do not fit the chunk's " +
                        std::to_string(uLeft) + " bytes");
            else
                heights.resize(uCount);
            for (size_t i = 0; i < heights.size() && !ar.HasError(); ++i)
            {
                ar >> heights[i];
                // Negated so that a NaN, which fails the comparison, is refused too.
                if (!ar.HasError() && !(std::fabs(heights[i]) <= MAX_TERRAIN_HEIGHT))
                    ar.Fail("the terrain's height sample " + std::to_string(i) + " is not a height within " +
                            std::to_string(static_cast<int>(MAX_TERRAIN_HEIGHT)) + " of its origin");
            }
        }
        if (!ar.HasError())
        {
            VTerrainConfig config;
            config.m_afOrigin[0] = vOrigin.x;
            config.m_afOrigin[1] = vOrigin.y;
            config.m_afOrigin[2] = vOrigin.z;
            config.m_fSectorSize = fSide;
            config.m_iSectorsX = iSectorsX;
            config.m_iSectorsY = iSectorsY;
            config.m_iSamplesPerSector = iSamples;
            config.m_sFileName = sFileName;
            // Heights from the file are passed as an array. A flat terrain passes a function that
            // ignores the position and returns fHeight through the user pointer.
            if (iTerrain == 2)
                VTerrainManager::CreateTerrain(config, heights);
            else
                VTerrainManager::CreateTerrain(config, [](float, float, void* pUser) { return *static_cast<float*>(pUser); },
                                               &fHeight);
            // Set only where something is made, so a chunk with no terrain and only zero counts
            // does not set it.
            Vision::World.SetHasStaticWorld(true);
        }
    }
    // 20 bytes are a vector of 12 and two floats of 4.
    const int32_t iWaters = ReadCount(ar, 20, MAX_WORLD_PARTS, "planar waters", uOffset + uSize);
    for (int32_t i = 0; i < iWaters && !ar.HasError(); ++i)
    {
        VisVector_cl vPosition;
        float fSizeX = 0.0f, fSizeY = 0.0f;
        ar >> vPosition >> fSizeX >> fSizeY;
        // A size of 0 is accepted. A negative size, a NaN, an infinity and 1.0e6 itself are
        // refused.
        if (!ar.HasError() && (!(fSizeX >= 0.0f && fSizeX < 1.0e6f) || !(fSizeY >= 0.0f && fSizeY < 1.0e6f)))
            ar.Fail("a planar water's size is not a finite size");
        if (!ar.HasError())
        {
            const float afPosition[3] = {vPosition.x, vPosition.y, vPosition.z};
            VisMirrorManager_cl::CreatePlanarWater(afPosition, fSizeX, fSizeY);
            Vision::World.SetHasStaticWorld(true);
        }
    }
    const int32_t iLights = ar.HasError() ? 0 : ReadCount(ar, 2 + 4 + 12 + 1, MAX_WORLD_PARTS, "lights", uOffset + uSize);
    for (int32_t i = 0; i < iLights && !ar.HasError(); ++i)
    {
        std::string sKey;
        int32_t iType = 0;
        VisVector_cl vDirection;
        uint8_t uFlags = 0;
        ar >> sKey >> iType >> vDirection >> uFlags;
        if (!ar.HasError())
        {
            const float afDirection[3] = {vDirection.x, vDirection.y, vDirection.z};
            VisLightSource_cl* pLight = VisLightSource_cl::CreateLight(iType, afDirection);
            pLight->SetKey(sKey.c_str());
            // The flags are independent bits: 3 turns on both shadow and corona, 2 only the
            // corona. Other bits are ignored.
            pLight->SetShadowComponent((uFlags & VSCENE_LIGHT_SHADOW) != 0);
            pLight->SetCorona((uFlags & VSCENE_LIGHT_CORONA) != 0);
            Vision::World.SetHasStaticWorld(true);
        }
    }
    const int32_t iKeys = ar.HasError() ? 0 : ReadCount(ar, 4 + 2, MAX_WORLD_PARTS, "entity keys", uOffset + uSize);
    for (int32_t i = 0; i < iKeys && !ar.HasError(); ++i)
    {
        int32_t iEntity = -1;
        std::string sKey;
        ar >> iEntity >> sKey;
        // With 3 entities in the world, indices 0 to 2 pass and 3 is refused. The check guards the
        // GetSceneEntity call below, whose result is used directly.
        if (!ar.HasError() && (iEntity < 0 || iEntity >= Vision::World.GetSceneEntityCount()))
            ar.Fail("entity key '" + sKey + "' names entity " + std::to_string(iEntity) + " of " +
                    std::to_string(Vision::World.GetSceneEntityCount()));
        if (!ar.HasError())
            Vision::World.GetSceneEntity(iEntity)->SetEntityKey(sKey.c_str());
    }
    const int32_t iMeshes = ar.HasError() ? 0 : ReadCount(ar, 2 + 12, MAX_WORLD_PARTS, "static meshes", uOffset + uSize);
    for (int32_t i = 0; i < iMeshes && !ar.HasError(); ++i)
    {
        std::string sModel;
        VisVector_cl vPosition;
        ar >> sModel >> vPosition;
        if (ar.HasError())
            break;
        VisModelData_t model;
        // The record has been read in full by now, so without a physics module, or with a model
        // that cannot be read, the mesh is skipped and the next record still starts in the right
        // place. Neither case is a fault of the scene file.
        vPhysXModule* pModule = vPhysXModule::GetInstance();
        // Its collision mesh, or its render geometry when it has none (as the module cooks shapes).
        if (pModule && VisMeshLoader::ReadModelFile("VSceneLoader::LoadScene", sModel.c_str(), model))
        {
            // No rotation or scaling, with the position in the fourth column of a row-by-row
            // matrix: (5, 6, 7) lands in elements 3, 7 and 11.
            const float afTransform[16] = {1, 0, 0, vPosition.x, 0, 1, 0, vPosition.y, 0, 0, 1, vPosition.z, 0, 0, 0, 1};
            if (model.m_bHasCollisionMesh)
                pModule->AddStaticMeshPhysics(model.m_CollisionPositions, model.m_CollisionIndices, afTransform);
            else
            {
                // Flattens the vertices to three floats each in their original order, so the
                // model's indices still point to the right ones: vertex 2 is at floats 6 to 8.
                std::vector<float> positions;
                for (const VisModelVertex_t& vertex : model.m_Vertices)
                    positions.insert(positions.end(), vertex.m_afPosition, vertex.m_afPosition + 3);
                pModule->AddStaticMeshPhysics(positions, model.m_Indices, afTransform);
            }
        }
    }
    // Files written before the sun glares end after the static meshes: they have none.
    const int32_t iGlares =
        ar.HasError() || ar.IsAtEnd() ? 0 : ReadCount(ar, 12, MAX_WORLD_PARTS, "sun glares", uOffset + uSize);
    for (int32_t i = 0; i < iGlares && !ar.HasError(); ++i)
    {
        VisVector_cl vDirection;
        ar >> vDirection;
        if (!ar.HasError() && (!std::isfinite(vDirection.x) || !std::isfinite(vDirection.y) || !std::isfinite(vDirection.z)))
            ar.Fail("a sun glare's direction is not finite");
        if (!ar.HasError())
        {
            const float afDirection[3] = {vDirection.x, vDirection.y, vDirection.z};
            VisSunGlareManager_cl::CreateGlare(afDirection);
            Vision::World.SetHasStaticWorld(true);
        }
    }
    // Files written before the keyed static meshes end after the sun glares: they have none.
    const int32_t iKeyedMeshes =
        ar.HasError() || ar.IsAtEnd() ? 0 : ReadCount(ar, 2 + 2 + 12, MAX_WORLD_PARTS, "keyed static meshes", uOffset + uSize);
    for (int32_t i = 0; i < iKeyedMeshes && !ar.HasError(); ++i)
    {
        std::string sKey;
        std::string sModel;
        VisVector_cl vPosition;
        ar >> sKey >> sModel >> vPosition;
        // Checked before the model is loaded, so a record with a bad position makes no instance.
        if (!ar.HasError() && (!std::isfinite(vPosition.x) || !std::isfinite(vPosition.y) || !std::isfinite(vPosition.z)))
            ar.Fail("the position of keyed static mesh '" + sKey + "' is not finite");
        if (ar.HasError())
            break;
        // A model that cannot be loaded is reported by the mesh loader; the scene goes on without it.
        if (VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMesh(sModel.c_str()))
        {
            VisMatrix4x4_cl mTransform;
            mTransform.SetTranslation(vPosition);
            VisStaticMeshInstance_cl* pInstance = pMesh->CreateInstance(mTransform);
            // The key is set first, so the world receives an instance that already carries it.
            pInstance->SetObjectKey(sKey.c_str());
            Vision::World.AddSceneStaticMeshInstance(pInstance);
        }
    }
    // A new list added to this chunk has to be read above this check, or files that contain it are
    // refused as having bytes left over.
    if (!ar.HasError() && !ar.IsAtEnd())
        ar.Fail("bytes are left over");
    if (ar.HasError())
        Abort(CHUNK_WRLD, ar.GetOffset(), ar.GetError());
    return !ar.HasError();
}

// Makes up to one budget of typed objects and keeps the position for the next call. With 10
// objects and a budget of 4, three calls make 4, 4 and 2, and the third one finishes the load.
bool VSceneLoader::Tick()
{
    if (m_bFinished)
        return true;
    int iBudget = g_iObjectsPerTick.load();
    // Without a limit the budget is all that is left, so a single call makes the rest.
    if (iBudget <= 0)
        iBudget = m_iObjectsLeft;
    if (m_iObjectsLeft > 0)
    {
        // Each tick opens a new archive on the unread rest, so no archive state carries over
        // between ticks. Its start offset is moved along too, which keeps the offsets in reports
        // counted from the start of the file.
        VArchive ar(m_Bytes.data() + m_uObjectsBegin + m_uObjectsRead, m_uObjectsSize - m_uObjectsRead,
                    m_sFileName.c_str(), m_uObjectsBegin + m_uObjectsRead);
        ar.SetObjectCreatedHandler(&HandToWorld, nullptr);
        // Entities are listed in their own chunk and held by counted references.
        ar.SetRefusedType(VisBaseEntity_cl::GetClassTypeId());
        for (; iBudget > 0 && m_iObjectsLeft > 0; --iBudget, --m_iObjectsLeft)
        {
            // Taken before the read, so that a left-out object is reported at the start of its
            // record and not at its end.
            const size_t uObjectOffset = ar.GetOffset();
            VTypedObject* pObject = ar.ReadObject();
            if (ar.HasError())
            {
                Abort(CHUNK_OBJS, ar.GetOffset(), ar.GetError());
                // Abort has just emptied m_Bytes, which this archive reads from, so nothing below
                // may run.
                return true;
            }
            // The class is checked only after the object has been read in full, because that moves
            // the archive on to the next one. A null object without an error is passed over but
            // still counts towards the total.
            if (pObject && !Vision::GetTypeManager().IsSceneObjectType(pObject->GetTypeId()))
                LeaveOut(pObject, uObjectOffset);
        }
        // Stored relative to the chunk's start, as LoadScene does for the count.
        m_uObjectsRead = ar.GetOffset() - m_uObjectsBegin;
    }
    if (m_iObjectsLeft == 0)
    {
        // The objects must use up the chunk exactly, as in the other chunks. Without an OBJS chunk
        // both sides are 0.
        if (m_uObjectsRead != m_uObjectsSize)
        {
            Abort(CHUNK_OBJS, m_uObjectsBegin + m_uObjectsRead, "bytes are left over");
            return true;
        }
        Finish();
    }
    return m_bFinished;
}

// The warning comes first because it needs the object's class. Disposing has to come before the
// delete, or the world would be left holding a pointer to freed memory.
void VSceneLoader::LeaveOut(VTypedObject* pObject, size_t uOffset)
{
    const VType* pType = pObject->GetTypeId();
    Vision::Error.Warning("Scene object left out of vscene file: ChunkID:%08x, offs:%i : class '%s' is no scene "
                          "object (%s)",
                          CHUNK_OBJS, static_cast<int>(uOffset), pType ? pType->GetName() : "", m_sFileName.c_str());
    // It was handed to the world as it was made; disposing of it takes it out again.
    pObject->DisposeObject();
    delete pObject;
}

// Reached only by a load without a fault, so the callbacks do not fire after an Abort. The
// finished flag is set before them: a callback that calls Tick gets true at once and does not
// trigger them again.
void VSceneLoader::Finish()
{
    m_bFinished = true;
    m_Bytes.clear();
    Vision::Callbacks.OnAfterSceneLoaded.TriggerCallbacks();
}

// Empties the whole world, not just what this loader made. The loader's own flags and last error
// stay as they are.
void VSceneLoader::UnloadScene() { Vision::World.UnloadWorld(); }
