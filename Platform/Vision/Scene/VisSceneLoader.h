// The scene loader: reads a scene file (".vscene") into the engine world (Platform/Vision/
// Scene/VisWorld.h). The file is this engine's own chunk file: the magic "VSCN", the version
// (uint32, 1), then chunks (a four-character id, a uint32 size, the bytes), each at most once,
// read in this order whatever their order in the file, in the archive encodings of
// Platform/Vision/VArchive.h:
//   ZONE  count (int32); per visibility zone: name (string), box min and max (vectors)
//   RCTX  count (int32); per render context: name (string), render priority (float),
//         rendering enabled (byte), renderer node (int32: 0 for none, else 1 to 16), camera
//         position (vector) and rotation (3x3)
//   ENTS  count (int32); per entity: class name (string), position (vector), rotation (3x3),
//         model file (string, empty for none), scaling (vector: each axis above 0 and at most
//         MAX_ENTITY_SCALE)
//   WRLD  the static world: a terrain flag (int32 0, 1 or 2) and, with 1, a flat terrain: its
//         origin (vector), sector side (float), sectors along x and y (int32 each, 1 to 64),
//         height samples per sector side (int32, 2 to 257), its height (float) and its file
//         name (string); with 2, a terrain of its own heights: the same without the height,
//         then per sector (row by row along y) its height samples row by row (floats, relative
//         to the origin's z, finite); planar waters: count, per water
//         its centre (vector) and size x, y (floats); lights: count, per light key (string),
//         type (int32), direction (vector) and flags (byte: VSCENE_LIGHT_SHADOW, a shadow-map
//         component; VSCENE_LIGHT_CORONA, a corona; other bits unused); entity keys: count,
//         per key the index of an entity of ENTS (int32) and the key (string); static meshes:
//         count, per mesh its model file (string) and position (vector), whose collision mesh
//         the physics module takes; sun glares: count, per glare its direction (vector; a file
//         that ends after the static meshes has none); keyed static meshes: count, per mesh
//         its key (string), model file (string) and position (vector), each made an instance
//         that the world keeps for look-ups by key and line traces, neither drawn nor given
//         collision (a file that ends after the sun glares has none). The terrain, waters,
//         lights, sun glares and keyed meshes go when the world unloads.
//   OBJS  count (int32); per typed object: the archive's object (class name and fields); an
//         entity class is refused here (entities are listed in ENTS)
// Unknown chunks are skipped. The zones, contexts and entities are made when the load starts;
// the typed objects are made as the loader ticks (all of them at the start unless test
// access asks for a few per tick). A file that is missing, too large, damaged or names an
// unknown class is reported ("Error loading vscene file: ChunkID:%08x, offs:%i : %s") and
// the load stops there; what it made so far stays in the world until the world is unloaded.
// A typed object of a registered class that is no scene object (no program named a base of it
// with VTypeManager::AddSceneObjectBase) is read, so that the load goes on after it, but it is
// left out: reported once ("Scene object left out of vscene file: ..."), disposed and deleted,
// since nothing would ever delete it.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VisResourceSnapshot_cl;
class VisVector_cl;
class VTypedObject;

// The flags of a light in a scene file.
constexpr uint8_t VSCENE_LIGHT_SHADOW = 1;
constexpr uint8_t VSCENE_LIGHT_CORONA = 2;

// An entity's scaling the loader takes: above 0 and at most VSceneLoader::MAX_ENTITY_SCALE on
// every axis (so, never a NaN). The scene writer's tool checks its entities with it.
bool VSceneLoaderIsEntityScale(const VisVector_cl& vScaling);

class VSceneLoader
{
public:
    static constexpr size_t MAX_FILE_SIZE = 64u * 1024 * 1024;
    static constexpr int32_t MAX_ZONES = 4096;
    static constexpr int32_t MAX_CONTEXTS = 64;
    static constexpr int32_t MAX_ENTITIES = 65536;
    static constexpr int32_t MAX_OBJECTS = 65536;
    static constexpr int32_t MAX_TERRAIN_SECTORS_PER_SIDE = 64;
    static constexpr int32_t MAX_TERRAIN_SAMPLES = 257;
    // The largest height of a terrain (flat, or of a sample) either side of its origin.
    static constexpr float MAX_TERRAIN_HEIGHT = 1.0e6f;
    static constexpr int32_t MAX_WORLD_PARTS = 4096;
    // The largest scaling of an entity along an axis (a mission-area entity's scaling is its
    // box's size in m, so this is room for any map).
    static constexpr float MAX_ENTITY_SCALE = 1.0e6f;

    VSceneLoader() = default;
    VSceneLoader(const VSceneLoader&) = delete;
    VSceneLoader& operator=(const VSceneLoader&) = delete;

    // Starts loading the file into the world (a resource snapshot and flags are accepted and
    // not used). False, reported, when the file cannot be opened or read, or the load stopped
    // on a fault before it returned.
    bool LoadScene(const char* szFileName, VisResourceSnapshot_cl* pSnapshot = nullptr, int iFlags = 0);
    // Makes the next typed objects; true once the load has finished (or stopped on a fault).
    bool Tick();
    bool IsFinished() const { return m_bFinished; }
    // The load stopped on a fault (GetLastError says which).
    bool IsAborted() const { return m_bAborted; }
    const std::string& GetLastError() const { return m_sError; }
    // Unloads the world (VisWorld_cl::UnloadWorld: callbacks, objects disposed, the rest let
    // go, resources purged).
    void UnloadScene();

private:
    friend class VisionTestAccess;

    // Typed objects made per tick (0: all at the start).
    static void SetObjectsPerTick(int iCount);

    void Abort(uint32_t uChunkId, size_t uOffset, const std::string& sReason);
    // Reports, disposes and deletes an object read at that offset whose class is no scene object.
    void LeaveOut(VTypedObject* pObject, size_t uOffset);
    bool ReadZones(const uint8_t* pData, size_t uSize, size_t uOffset);
    bool ReadContexts(const uint8_t* pData, size_t uSize, size_t uOffset);
    bool ReadEntities(const uint8_t* pData, size_t uSize, size_t uOffset);
    bool ReadStaticWorld(const uint8_t* pData, size_t uSize, size_t uOffset);
    void Finish();

    std::string m_sFileName;
    std::vector<uint8_t> m_Bytes;
    size_t m_uObjectsBegin = 0;   // of the OBJS chunk's data in m_Bytes
    size_t m_uObjectsSize = 0;
    size_t m_uObjectsRead = 0;    // bytes of it read so far
    int32_t m_iObjectsLeft = 0;
    bool m_bStarted = false;
    bool m_bFinished = true;
    bool m_bAborted = false;
    std::string m_sError;
};
