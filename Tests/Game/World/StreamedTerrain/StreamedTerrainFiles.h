// Streamed-terrain files built by tests and the fuzz target: a description of a terrain and its
// two big-endian files (materials, meshes), with knobs that damage them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace StreamedTerrainFiles
{
// One material record: Encode writes the five strings in array order, and an unset one goes out as
// a zero length.
struct SMaterial
{
    std::string m_asStrings[5]; // textures 1 to 3, effect, parameters
};

// One node together with its mesh data. The defaults give a valid single triangle, so a test sets
// just the fields it cares about.
struct SMesh
{
    int32_t m_iMeshIndex = 0;
    float m_afMin[3] = {0.0f, 0.0f, 0.0f};
    float m_afMax[3] = {100.0f, 100.0f, 10.0f};
    int32_t m_iMaterial = 0;
    int32_t m_iVertices = 3;    // vertex i at (i, 2i, 3i), uv (i, -i), normal (0, 0, 1)
    std::vector<uint16_t> m_Indices{0, 1, 2};
    // Changes the written count alone; the vertices that follow still number m_iVertices, so the
    // record claims more or less than it holds.
    int32_t m_iStatedVertices = -1; // >= 0: the count written in place of the real one
};

struct STerrain
{
    float m_afMin[3] = {-1000.0f, -1000.0f, -100.0f};
    float m_afMax[3] = {1000.0f, 1000.0f, 500.0f};
    std::vector<std::string> m_Libraries;
    std::vector<SMaterial> m_Materials;
    std::vector<SMesh> m_Meshes;
    // Damage: counts written in place of the real ones (-1: the real one).
    int32_t m_iNodeCount = -1;
    int32_t m_iMaterialCount = -1;
    int32_t m_iLibraryCount = -1;
    // Here -1 is the one value that means the real offset; other negative values are written as
    // they are.
    int32_t m_iTableOffset = -1;
};

class CBigEndianWriter
{
public:
    std::vector<uint8_t> m_Bytes;
    // Most significant byte first: 0x01020304 becomes 01 02 03 04. The shifts are done on the
    // unsigned value, so negative numbers keep their bit pattern.
    void Int(int32_t i)
    {
        const uint32_t u = static_cast<uint32_t>(i);
        for (int s = 24; s >= 0; s -= 8)
            m_Bytes.push_back(static_cast<uint8_t>(u >> s));
    }
    // Writes the float's bit pattern, not its converted value, in the same byte order as Int().
    void Float(float f)
    {
        int32_t i = 0;
        std::memcpy(&i, &f, 4);
        Int(i);
    }
    void UInt16(uint16_t u)
    {
        m_Bytes.push_back(static_cast<uint8_t>(u >> 8));
        m_Bytes.push_back(static_cast<uint8_t>(u));
    }
    // A byte count and then the characters, with no terminator.
    void String(const std::string& s)
    {
        Int(static_cast<int32_t>(s.size()));
        m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
    }
    // Three coordinates and a fourth value of 1, so a point takes 16 bytes.
    void Point(const float* pf)
    {
        Float(pf[0]);
        Float(pf[1]);
        Float(pf[2]);
        Float(1.0f);
    }
    // Overwrites four bytes that have been written already, for offsets known only after later
    // data is in place.
    void PutInt(size_t uAt, int32_t i)
    {
        const uint32_t u = static_cast<uint32_t>(i);
        for (int k = 0; k < 4; ++k)
            m_Bytes[uAt + static_cast<size_t>(k)] = static_cast<uint8_t>(u >> (24 - 8 * k));
    }
};

// Builds both files front to back, reserving each table first and patching in the record offsets
// as the records are written. Both output vectors are replaced.
inline void Encode(const STerrain& terrain, std::vector<uint8_t>& materials, std::vector<uint8_t>& meshes)
{
    CBigEndianWriter mat;
    mat.Point(terrain.m_afMin);
    mat.Point(terrain.m_afMax);
    const int32_t n = static_cast<int32_t>(terrain.m_Meshes.size());
    const int32_t m = static_cast<int32_t>(terrain.m_Materials.size());
    const int32_t s = static_cast<int32_t>(terrain.m_Libraries.size());
    // Only -1 selects the real count. Other negatives pass through, so a test can state -5
    // materials.
    mat.Int(terrain.m_iNodeCount >= 0 || terrain.m_iNodeCount < -1 ? terrain.m_iNodeCount : n);
    mat.Int(terrain.m_iMaterialCount >= 0 || terrain.m_iMaterialCount < -1 ? terrain.m_iMaterialCount : m);
    mat.Int(terrain.m_iLibraryCount >= 0 || terrain.m_iLibraryCount < -1 ? terrain.m_iLibraryCount : s);
    // Two points and three counts put this at byte 44. The zero written next is patched once the
    // libraries, whose length varies, are out.
    const size_t uTableOffsetAt = mat.m_Bytes.size();
    mat.Int(0);
    mat.Int(0);
    mat.Int(0);
    // The header is padded to 64 bytes, where the library records begin.
    while (mat.m_Bytes.size() < 64)
        mat.m_Bytes.push_back(0);
    for (const std::string& sLibrary : terrain.m_Libraries)
    {
        mat.Int(7);
        mat.String(sLibrary);
    }
    const size_t uTable = mat.m_Bytes.size();
    mat.PutInt(uTableOffsetAt, terrain.m_iTableOffset != -1 ? terrain.m_iTableOffset : static_cast<int32_t>(uTable));
    // Eight bytes are reserved per material; the first four later take the record's offset from
    // the start of the file and the rest stay zero.
    for (int32_t i = 0; i < m; ++i)
    {
        mat.Int(0);
        mat.Int(0);
    }
    for (int32_t i = 0; i < m; ++i)
    {
        mat.PutInt(uTable + 8 * static_cast<size_t>(i), static_cast<int32_t>(mat.m_Bytes.size()));
        mat.Int(42);
        for (const std::string& sText : terrain.m_Materials[static_cast<size_t>(i)].m_asStrings)
            mat.String(sText);
    }

    CBigEndianWriter mesh;
    mesh.Int(1);
    while (mesh.m_Bytes.size() < 32)
        mesh.m_Bytes.push_back(0);
    for (int32_t i = 0; i < n; ++i)
    {
        mesh.Int(0);
        mesh.Int(0);
    }
    for (int32_t i = 0; i < n; ++i)
    {
        const SMesh& record = terrain.m_Meshes[static_cast<size_t>(i)];
        // The node table begins right after the 32-byte header, so node 1 has its offset at byte
        // 40.
        mesh.PutInt(32 + 8 * static_cast<size_t>(i), static_cast<int32_t>(mesh.m_Bytes.size()));
        mesh.Int(record.m_iMeshIndex);
        mesh.Point(record.m_afMin);
        mesh.Point(record.m_afMax);
        mesh.Int(record.m_iMaterial);
        mesh.Int(record.m_iStatedVertices >= 0 ? record.m_iStatedVertices : record.m_iVertices);
        // A negative m_iVertices writes the negative count above and no vertices here.
        for (int32_t v = 0; v < record.m_iVertices; ++v)
        {
            const float f = static_cast<float>(v);
            // Eleven floats, 44 bytes a vertex: position in 0 to 2, u and v in 5 and 6, normal in
            // 7 to 9. The others are zero.
            for (float x : {f, 2 * f, 3 * f, 0.0f, 0.0f, f, -f, 0.0f, 0.0f, 1.0f, 0.0f})
                mesh.Float(x);
        }
        mesh.Int(static_cast<int32_t>(record.m_Indices.size()));
        for (uint16_t u : record.m_Indices)
            mesh.UInt16(u);
    }
    materials = mat.m_Bytes;
    meshes = mesh.m_Bytes;
}
} // namespace StreamedTerrainFiles
