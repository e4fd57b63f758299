// The tree collision map of a scene: forests have no collision geometry, so a coarse grid over
// the world square from (-8000, -8000) to (8000, 8000) keeps, per cell, a 2-bit class of the
// canopy height, and aircraft ask it for the canopy height under them. The world makes it
// after its scene file and terrain have loaded. The file is
// "TreeCollisionMaps/<terrain file name without one leading separator and its last 11
// characters>TreeMap": byte 0 the lowest and byte 1 the highest canopy height (whole units),
// then N rows (y cells from -8000 upwards) of N / 4 bytes; byte k of a row holds cells 4k to
// 4k + 3, cell x in bit pair c = x mod 4 with bit 2c + 1 the low and bit 2c the high bit of
// its class. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OrvexVector3f;

// A tree the map builder places: where it stands, its scale and its model.
struct STreeMapTree
{
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_fScale = 1.0f;
    std::string m_sModelFile;
    float m_afModelBoxMin[3] = {0.0f, 0.0f, 0.0f};
    float m_afModelBoxMax[3] = {0.0f, 0.0f, 0.0f};
};

class CTreeCollisionMap
{
public:
    static constexpr float WORLD_MIN = -8000.0f;  // engine units, both axes
    static constexpr float WORLD_SIZE = 16000.0f; // engine units, both axes
    // The largest grid side taken (a file of 4 MiB); a larger one disables the map.
    static constexpr int32_t MAX_GRID_SIZE = 4096;
    static constexpr const char* FOLDER = "TreeCollisionMaps/";

    // The map of the current scene: its enabled flag and grid size from the scene's
    // configuration, its file named after the engine's terrain.
    explicit CTreeCollisionMap(const char* szSceneFileName);
    // The same with the flag, size and terrain file name given.
    CTreeCollisionMap(const char* szSceneFileName, bool bEnabled, int32_t iGridSize, const std::string& sTerrainFile);
    ~CTreeCollisionMap();
    CTreeCollisionMap(const CTreeCollisionMap&) = delete;
    CTreeCollisionMap& operator=(const CTreeCollisionMap&) = delete;

    // The map file of a terrain file; false when the name is too short to name one.
    static bool MakeFileName(const std::string& sTerrainFile, std::string& sOut);
    // The file the engine's first terrain names, "" without one.
    static std::string EngineTerrainFileName();

    // Takes a map file's bytes (a missing file is a null buffer): a short file leaves the rest
    // 0 and is reported, bytes past the rows are ignored and reported.
    void LoadFromMemory(const uint8_t* pData, size_t uSize, const char* szFileName);

    // The canopy height at (x, y) of the position, z ignored: the 3 x 3 cells around its cell
    // summed, times the highest canopy height, over 27; 0 when the map is not enabled.
    float GetDensityAt(const OrvexVector3f& vPosition) const;
    // The class of a cell, 0 outside the grid (or without a map).
    int GetCell(int iX, int iY) const;
    // The cell of a world coordinate on either axis.
    int WorldToCell(float fCoordinate) const;

    // Development: writes the map file of the engine terrain's trees (every sector's).
    bool BuildTreeMap(const char* szOutputFile) const;
    // The file's bytes for a grid side and trees over ground heights (fGround(x, y)).
    static std::vector<uint8_t> EncodeTreeMap(int32_t iGridSize, const std::vector<STreeMapTree>& trees,
                                              float (*pfnGround)(float fX, float fY));

    // Development drawing: boxes over the 65 x 65 cells around the camera when the debug flag
    // is set (it never is).
    void DrawIfEnabled(const OrvexVector3f& vCamera) const;
    void DebugDraw(const OrvexVector3f& vCamera) const;

    bool IsEnabled() const { return m_bEnabled; }
    int32_t GetGridSize() const { return m_iGridSize; }
    float GetMaxCanopyHeight() const { return m_fMaxHeight; }
    float GetMinCanopyHeight() const { return m_fMinHeight; }
    const std::string& GetSceneFileName() const { return m_sSceneFileName; }
    const std::string& GetFileName() const { return m_sFileName; }
    // Whether a map file was found.
    bool IsFileLoaded() const { return m_bFileLoaded; }

private:
    void Init(bool bEnabled, int32_t iGridSize, const std::string& sTerrainFile);
    void LoadFile();

    bool m_bEnabled = false;
    bool m_bDebugDraw = false;
    bool m_bFileLoaded = false;
    std::vector<uint8_t> m_Rows; // N rows of N / 4 bytes, row after row
    int32_t m_iGridSize = 0;
    float m_fMaxHeight = 0.0f;
    float m_fMinHeight = 0.0f;
    std::string m_sSceneFileName;
    std::string m_sFileName;
};
