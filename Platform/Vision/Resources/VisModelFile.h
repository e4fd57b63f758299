// The model file of this engine (".model"): one file holds a mesh with its surfaces and their
// textures, its geometry in submeshes, its bounding box, and optionally a skeleton, animation
// sequences and a collision mesh. Dynamic meshes (models of entities) and static meshes
// (scenery placed in visibility zones) are both read from it.
//
// Layout, little-endian: the magic "VMDL", the version (uint32, 1), then chunks, each a
// four-character id, a uint32 size and that many bytes. Texts are a uint16 length and the
// bytes (no terminator). Each chunk appears at most once; unknown chunks are skipped.
//   BBOX  min x, y, z, max x, y, z (6 floats)
//   SURF  count (uint32); per surface: name, diffuse texture file, second texture file
//         (texts; an empty file name for none)
//   VERT  count (uint32); per vertex: position x, y, z, normal x, y, z, u, v (8 floats)
//   INDX  count (uint32, a multiple of 3), width in bytes (uint32, 2 or 4), the indices
//   SUBM  count (uint32); per submesh: surface (uint32), first index (uint32), index count
//         (uint32, a multiple of 3), box min x, y, z, max x, y, z (6 floats)
//   SKEL  count (uint32); per bone: name (text), parent (int32, -1 for a root, else a bone
//         before it), local position x, y, z and local rotation x, y, z, w (7 floats)
//   ANIM  count (uint32); per sequence: name (text), length (float, seconds, >= 0)
//   COLL  vertex count (uint32), positions (3 floats each), index count (uint32, a multiple
//         of 3), width in bytes (uint32, 2 or 4), the indices
//   SHDR  count (uint32, that of SURF); per surface: the effect it is drawn with and the
//         effect's parameter string (texts; an empty effect for the surface's plain one)
// Every index must name a vertex of its own list, every submesh's indices lie inside INDX
// and name a surface of SURF, no box has its minimum above its maximum; counts are bounded
// (below) and by the chunk's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VisModelVertex_t
{
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afNormal[3] = {0.0f, 0.0f, 1.0f};
    float m_afTexCoord[2] = {0.0f, 0.0f};
    // ARGB; not in model files (their vertices are white): buffers the program makes colour
    // their vertices (text meshes).
    uint32_t m_uColor = 0xFFFFFFFFu;
};

struct VisModelSurface_t
{
    std::string m_sName;
    std::string m_sDiffuseTexture; // empty: none
    std::string m_sSecondTexture;  // empty: none
};

// The effect a surface is drawn with.
struct VisModelSurfaceEffect_t
{
    std::string m_sEffect; // empty: the plain technique
    std::string m_sParams;
};

struct VisModelSubmesh_t
{
    uint32_t m_uSurface = 0;
    uint32_t m_uFirstIndex = 0;
    uint32_t m_uIndexCount = 0;
    float m_afBoxMin[3] = {0.0f, 0.0f, 0.0f};
    float m_afBoxMax[3] = {0.0f, 0.0f, 0.0f};
};

struct VisModelBone_t
{
    std::string m_sName;
    int32_t m_iParent = -1;
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
};

struct VisModelSequence_t
{
    std::string m_sName;
    float m_fLength = 0.0f; // s
};

struct VisModelData_t
{
    bool m_bHasBoundingBox = false;
    float m_afBoxMin[3] = {0.0f, 0.0f, 0.0f};
    float m_afBoxMax[3] = {0.0f, 0.0f, 0.0f};
    std::vector<VisModelSurface_t> m_Surfaces;
    // Empty, or one per surface (SHDR).
    std::vector<VisModelSurfaceEffect_t> m_SurfaceEffects;
    std::vector<VisModelVertex_t> m_Vertices;
    std::vector<uint32_t> m_Indices;
    uint32_t m_uIndexWidth = 2; // bytes each index takes in the file
    std::vector<VisModelSubmesh_t> m_Submeshes;
    bool m_bHasSkeleton = false;
    std::vector<VisModelBone_t> m_Bones;
    bool m_bHasSequences = false;
    std::vector<VisModelSequence_t> m_Sequences;
    bool m_bHasCollisionMesh = false;
    std::vector<float> m_CollisionPositions; // x, y, z per vertex
    std::vector<uint32_t> m_CollisionIndices;
    uint32_t m_uCollisionIndexWidth = 2;
};

namespace VisModelFile
{
constexpr size_t MAX_FILE_SIZE = 32u * 1024 * 1024;
constexpr uint32_t MAX_SURFACES = 256;
constexpr uint32_t MAX_VERTICES = 1u << 20;
constexpr uint32_t MAX_INDICES = 3u << 20;
constexpr uint32_t MAX_SUBMESHES = 1024;
constexpr uint32_t MAX_BONES = 256;
constexpr uint32_t MAX_SEQUENCES = 256;
constexpr size_t MAX_NAME_LENGTH = 260;
constexpr size_t MAX_PARAMS_LENGTH = 2048;

// Reads a whole file. False, with "chunk 'XXXX' offset N: reason" (or the file's fault) in
// sError, when the file breaks the layout; the data is then empty.
bool Parse(const uint8_t* pData, size_t uSize, VisModelData_t& model, std::string& sError);
// The file of the data (chunks for what it has; BBOX always).
std::vector<uint8_t> Write(const VisModelData_t& model);
} // namespace VisModelFile
