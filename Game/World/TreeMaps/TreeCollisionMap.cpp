/*
 * Holds a scene's square grid of tree classes, 0 to 3, and answers how tall the tree cover is
 * around a world point. The constructors pass through Init, which checks the grid size, derives
 * the file name and loads the file into packed rows, four cells to a byte. GetDensityAt then sums
 * a block of cells and scales it by the greatest height from the file's header. The other
 * direction runs from BuildTreeMap, which gathers the terrain's trees, through EncodeTreeMap,
 * which returns the same byte layout that LoadFromMemory takes. Encoder and reader must agree on
 * bit order and cell mapping.
 */
#include "Game/World/TreeMaps/TreeCollisionMap.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/SceneConfig.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// The characters a terrain file name loses at its end ("Terrain.vtc").
constexpr size_t kTreeMapTerrainSuffixLength = 11;

// Height multipliers and crown multipliers by tree model (exact names).
struct STreeMapModelAdjustment
{
    // Compared as a whole, case-sensitive path, so the same file name under two folders needs two
    // entries.
    const char* m_szModel;
    // Multiplies the height above ground before the encoder's 5-unit test, so it can drop a tree:
    // 6 * 0.75 = 4.5 is left out.
    float m_fHeight;
    float m_fRadius;
};

// EncodeTreeMap stops at the first match, and a model that is not listed keeps its computed height
// and radius.
const STreeMapModelAdjustment g_aTreeMapModelAdjustments[] = {
    {"X_Assets\\SpeedT\\ST_Britain\\SampleBroadleaf_Kursk3_RT.srt", 0.85f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Britain\\BlackGum_Kursk_5_RT.srt", 0.85f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Britain\\CommonHazel_Kursk1_RT.srt", 0.75f, 1.0f},
    {"X_Assets\\SpeedT\\ST_London\\BlackGum_Londyn.srt", 0.8f, 1.0f},
    {"X_Assets\\SpeedT\\ST_London\\CommonHazel_Londyn.srt", 0.75f, 1.0f},
    {"X_Assets\\SpeedT\\ST_London\\RiverBirch_Londyn.srt", 0.9f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Ukraina\\CommonHazel_Ukraina.srt", 0.75f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Ukraina\\RiverBirch_Ukraina.srt", 0.8f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Francja\\BlackGum_Francja.srt", 0.85f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Francja\\CommonHazel_Francja.srt", 0.8f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Francja\\SampleBroadleaf_Francja.srt", 0.9f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Kursk\\CommonHazel_Kursk.srt", 0.65f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Kursk\\RiverBirch_Kursk.srt", 0.75f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Odra\\CommonHazel_Odra.srt", 0.75f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Odra\\RiverBirch_Odra.srt", 0.8f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Tobruk\\UmbrellaThornTree_Tobruk.srt", 0.65f, 1.0f},
    {"X_Assets\\SpeedT\\ST_Tobruk\\Palma01_Tobruk.srt", 1.0f, 2.0f},
    {"X_Assets\\SpeedT\\ST_Elalamain\\Palma01_IvoJima.srt", 1.0f, 2.0f},
    {"X_Assets\\SpeedT\\ST_IvoJima\\Palma01_IvoJima.srt", 1.0f, 2.0f},
    {"X_Assets\\SpeedT\\Pacyfik_01\\Palma01_Pacyfik_01.srt", 1.0f, 2.0f},
    {"X_Assets\\SpeedT\\ST_PacificIsland\\Palma01_PacyficIsland.srt", 1.0f, 2.0f},
    {"X_Assets\\SpeedT\\ST_Midway\\Palma01_Midway.srt", 1.0f, 2.0f},
};

// The ground under a point of the engine's first terrain; 0 (the sea) outside it.
float TreeMapEngineGround(float fX, float fY)
{
    if (VTerrainManager::GetTerrainCount() == 0)
        return 0.0f;
    // Only terrain 0 is asked, the same one whose file name gives the tree map its name.
    const VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
    int iX = 0, iY = 0;
    float fRelX = 0.0f, fRelY = 0.0f;
    if (!pTerrain->GetSectorAt(fX, fY, iX, iY, fRelX, fRelY))
        return 0.0f;
    const VTerrainSector* pSector = pTerrain->GetSector(iX, iY);
    // The sector's height is relative to the terrain's origin, so the origin's z is added to get a
    // world height that can be subtracted from a tree's top.
    return pSector ? pSector->GetHeightAtRelPos(fRelX, fRelY) + pTerrain->GetConfig().m_afOrigin[2] : 0.0f;
}

// The cell of a world coordinate in a grid of that side: -1 below (or not a number), the side
// itself at or above the end.
int TreeMapWorldToCell(float fCoordinate, int32_t iGridSize)
{
    // Floor rather than a plain cast, because a cast rounds towards zero and would put a point
    // just below the grid's start into cell 0.
    const double dCell = std::floor((static_cast<double>(fCoordinate) - CTreeCollisionMap::WORLD_MIN) /
                                    CTreeCollisionMap::WORLD_SIZE * iGridSize);
    // The negated comparison also catches NaN, which fails every ordered comparison.
    if (!(dCell >= 0.0))
        return -1;
    // The end is tested before the cast, since converting a double too large for an int is
    // undefined.
    return dCell >= iGridSize ? iGridSize : static_cast<int>(dCell);
}

// A header byte of a height: truncated, kept within a byte.
uint8_t TreeMapHeaderByte(float fHeight)
{
    // Written as a negation so that NaN gives 0 as well. The limits matter because casting a float
    // outside the byte's range is undefined; within it the fraction is lost, so 12.9 is stored as
    // 12.
    if (!(fHeight > 0.0f))
        return 0;
    return fHeight >= 255.0f ? 255 : static_cast<uint8_t>(fHeight);
}
} // namespace

CTreeCollisionMap::CTreeCollisionMap(const char* szSceneFileName)
    : m_sSceneFileName(szSceneFileName ? szSceneFileName : "")
{
    bool bEnabled = false;
    int32_t iGridSize = 0;
    // Without global data or a configuration for the current scene, the map stays disabled with
    // grid size 0.
    if (CGlobalData* pGlobal = CGlobalData::GetInstance())
        if (const SSceneConfig* pScene = pGlobal->m_gameData.GetSceneConfig(pGlobal->m_session.m_currentScene))
        {
            bEnabled = pScene->m_iTreeDensityMapEnable != 0;
            iGridSize = pScene->m_iTreeDensityMapArraySize;
        }
    Init(bEnabled, iGridSize, EngineTerrainFileName());
}

CTreeCollisionMap::CTreeCollisionMap(const char* szSceneFileName, bool bEnabled, int32_t iGridSize,
                                     const std::string& sTerrainFile)
    : m_sSceneFileName(szSceneFileName ? szSceneFileName : "")
{
    Init(bEnabled, iGridSize, sTerrainFile);
}

CTreeCollisionMap::~CTreeCollisionMap() = default;

// Drops one leading slash, but not from a name that starts with two backslashes, then cuts the
// last 11 characters and appends "TreeMap": "/A/Terrain.vtc" gives FOLDER + "A/TreeMap". The cut
// goes by length alone and does not check what the characters are. On false, sOut is left as it
// was.
bool CTreeCollisionMap::MakeFileName(const std::string& sTerrainFile, std::string& sOut)
{
    size_t uStart = 0;
    if (!sTerrainFile.empty() && (sTerrainFile[0] == '/' || sTerrainFile[0] == '\\') &&
        sTerrainFile.compare(0, 2, "\\\\") != 0)
        uStart = 1;
    if (sTerrainFile.size() - uStart < kTreeMapTerrainSuffixLength)
        return false;
    sOut = std::string(FOLDER) +
           sTerrainFile.substr(uStart, sTerrainFile.size() - uStart - kTreeMapTerrainSuffixLength) + "TreeMap";
    return true;
}

std::string CTreeCollisionMap::EngineTerrainFileName()
{
    // With no terrain the name is empty, which MakeFileName refuses, so an enabled scene ends up
    // reported and without a map.
    return VTerrainManager::GetTerrainCount() > 0 ? VTerrainManager::GetTerrain(0)->GetConfig().m_sFileName
                                                  : std::string();
}

void CTreeCollisionMap::Init(bool bEnabled, int32_t iGridSize, const std::string& sTerrainFile)
{
    // Stored before the enabled test because BuildTreeMap uses the size even when the map is
    // disabled.
    m_iGridSize = iGridSize;
    if (!bEnabled)
        return;
    const char* szScene = m_sSceneFileName.c_str();
    // A multiple of 4 makes each row a whole number of bytes, which the row stride of size / 4 in
    // GetCell and the encoder's byte flush both rely on.
    if (iGridSize <= 0 || iGridSize % 4 != 0 || iGridSize > MAX_GRID_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CTreeCollisionMap::CTreeCollisionMap", szScene,
                               "the tree map's grid size %d is not a positive multiple of 4 up to %d; the scene has "
                               "no tree map",
                               static_cast<int>(iGridSize), static_cast<int>(MAX_GRID_SIZE));
        return;
    }
    if (!MakeFileName(sTerrainFile, m_sFileName))
    {
        ORVEX_REPORT_BAD_INPUT("CTreeCollisionMap::CTreeCollisionMap", szScene,
                               "the terrain file name \"%s\" is shorter than %d characters and names no tree map; "
                               "the scene has no tree map",
                               sTerrainFile.c_str(), static_cast<int>(kTreeMapTerrainSuffixLength));
        return;
    }
    // Set only after both checks pass, and before LoadFile, because LoadFromMemory returns at once
    // while the map is disabled.
    m_bEnabled = true;
    LoadFile();
}

void CTreeCollisionMap::LoadFile()
{
    IVFileInStream* pStream = Vision::File.Open(m_sFileName.c_str());
    if (!pStream)
    {
        ORVEX_REPORT_BAD_INPUT("CTreeCollisionMap::LoadFile", m_sFileName.c_str(),
                               "the scene's tree map is missing; every cell is 0");
        // A null buffer still allocates the rows as zeros, so queries work and give 0, but
        // m_bFileLoaded is not set.
        LoadFromMemory(nullptr, 0, m_sFileName.c_str());
        return;
    }
    // Nothing past the rows is read, so the size the grid gives is the limit.
    const size_t uExpected = 2 + static_cast<size_t>(m_iGridSize) * static_cast<size_t>(m_iGridSize / 4);
    const int64_t iSize = pStream->GetSize();
    // Asks for one byte more than the grid needs, so that LoadFromMemory can tell a file that is
    // too long from one that fits, without reading all of it.
    const size_t uWanted = iSize > 0 ? std::min(uExpected + 1, static_cast<size_t>(iSize)) : 0;
    std::vector<uint8_t> bytes(uWanted);
    const size_t uRead = uWanted ? pStream->Read(bytes.data(), uWanted) : 0;
    pStream->Close();
    // Cuts the buffer to what was really read, so a short read is reported as missing cells
    // instead of passing as zeros from the file.
    bytes.resize(uRead);
    // An empty file is a file all the same: a buffer that is not null.
    const uint8_t uNone = 0;
    LoadFromMemory(bytes.empty() ? &uNone : bytes.data(), bytes.size(), m_sFileName.c_str());
}

// Takes byte 0 as the least height, byte 1 as the greatest, then the rows. A grid of 8 needs 2 + 8
// * 2 = 18 bytes. Wrong sizes are reported but still used: the rows are zeroed first, so whatever
// the data does not reach reads as 0.
void CTreeCollisionMap::LoadFromMemory(const uint8_t* pData, size_t uSize, const char* szFileName)
{
    if (!m_bEnabled)
        return;
    const size_t uRowBytes = static_cast<size_t>(m_iGridSize) * static_cast<size_t>(m_iGridSize / 4);
    m_Rows.assign(uRowBytes, 0);
    m_fMinHeight = 0.0f;
    m_fMaxHeight = 0.0f;
    if (!pData)
        return; // no file: every cell 0
    m_bFileLoaded = true;
    if (uSize >= 1)
        m_fMinHeight = static_cast<float>(pData[0]);
    if (uSize >= 2)
        m_fMaxHeight = static_cast<float>(pData[1]);
    // The test for more than 2 bytes comes first because uSize is unsigned and the subtraction
    // would wrap round for a shorter file.
    const size_t uRowsGiven = uSize > 2 ? std::min(uSize - 2, uRowBytes) : 0;
    if (uRowsGiven)
        std::memcpy(m_Rows.data(), pData + 2, uRowsGiven);
    if (uSize < 2 + uRowBytes)
        ORVEX_REPORT_BAD_INPUT("CTreeCollisionMap::LoadFromMemory", szFileName,
                               "the tree map has %zu of its %zu bytes (a %d x %d grid); the missing cells are 0",
                               uSize, 2 + uRowBytes, static_cast<int>(m_iGridSize), static_cast<int>(m_iGridSize));
    else if (uSize > 2 + uRowBytes)
        ORVEX_REPORT_BAD_INPUT("CTreeCollisionMap::LoadFromMemory", szFileName,
                               "the tree map is longer than the %zu bytes of a %d x %d grid; the rest is ignored",
                               2 + uRowBytes, static_cast<int>(m_iGridSize), static_cast<int>(m_iGridSize));
}

int CTreeCollisionMap::WorldToCell(float fCoordinate) const
{
    // Shares its mapping with the static encoder, so a point is looked up in the same cell that a
    // tree standing there was written to.
    return TreeMapWorldToCell(fCoordinate, m_iGridSize);
}

int CTreeCollisionMap::GetCell(int iX, int iY) const
{
    // Callers rely on this range check: neighbour cells and points off the grid arrive here as -1
    // or as the grid size and count as 0.
    if (m_Rows.empty() || iX < 0 || iY < 0 || iX >= m_iGridSize || iY >= m_iGridSize)
        return 0;
    const uint8_t uByte = m_Rows[static_cast<size_t>(iY) * static_cast<size_t>(m_iGridSize / 4) + iX / 4];
    const int c = iX % 4;
    // The two bits of a class are stored swapped, the low one at 2c + 1 and the high one at 2c. In
    // column 0, a byte of 0x02 therefore means class 1 and 0x01 means class 2.
    return ((uByte >> (2 * c + 1)) & 1) + 2 * ((uByte >> (2 * c)) & 1);
}

float CTreeCollisionMap::GetDensityAt(const OrvexVector3f& vPosition) const
{
    if (!m_bEnabled)
        return 0.0f;
    const int iCx = WorldToCell(vPosition.x);
    const int iCy = WorldToCell(vPosition.y);
    int iSum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            iSum += GetCell(iCx + dx, iCy + dy);
    // Nine cells of at most 3 make 27, so the result runs from 0 to the greatest height. With a
    // greatest height of 20, a lone class 3 cell gives 3 * 20 / 27, about 2.2, and nine class 1
    // cells give about 6.7.
    return static_cast<float>(iSum) * m_fMaxHeight / 27.0f;
}

// Works in two passes: each tree first raises the heights of the cells around it, then the cells
// are sorted into classes relative to the least and greatest heights, which are known only after
// the last tree. The ground comes through a function pointer, so no terrain is needed here. An
// invalid grid size gives an empty result; a valid one gives at least the two header bytes.
std::vector<uint8_t> CTreeCollisionMap::EncodeTreeMap(int32_t iGridSize, const std::vector<STreeMapTree>& trees,
                                                      float (*pfnGround)(float fX, float fY))
{
    if (iGridSize <= 0 || iGridSize % 4 != 0 || iGridSize > MAX_GRID_SIZE)
        return {};
    const int n = iGridSize;
    const float fCell = WORLD_SIZE / static_cast<float>(n);
    std::vector<float> grid(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
    float fMax = FLT_MIN;
    float fMin = FLT_MAX;
    for (const STreeMapTree& tree : trees)
    {
        const float fX = tree.m_afPosition[0], fY = tree.m_afPosition[1];
        // Only the box's top is scaled and added to the position; the ground is then subtracted,
        // so a sunken tree counts as lower.
        const float fTop = tree.m_afPosition[2] + tree.m_afModelBoxMax[2] * tree.m_fScale;
        float fHeight = fTop - pfnGround(fX, fY);
        const float fExtX = tree.m_afModelBoxMax[0] - tree.m_afModelBoxMin[0];
        const float fExtY = tree.m_afModelBoxMax[1] - tree.m_afModelBoxMin[1];
        const float fExtZ = tree.m_afModelBoxMax[2] - tree.m_afModelBoxMin[2];
        // A flat model gives no shape ratio; its crown is a quarter of its extents.
        const float fRatio = fExtZ > 0.0f ? fExtX / fExtZ : 1.0f;
        // A quarter of the summed extents is half their average, and the ratio narrows it for tall
        // models: a 6 x 6 x 12 box at scale 1 gives 0.25 * 12 * 0.5 = 1.5.
        float fRadius = 0.25f * (fExtX + fExtY) * fRatio * tree.m_fScale;
        for (const STreeMapModelAdjustment& adjustment : g_aTreeMapModelAdjustments)
            if (tree.m_sModelFile == adjustment.m_szModel)
            {
                fHeight *= adjustment.m_fHeight;
                fRadius *= adjustment.m_fRadius;
                break;
            }
        // The limit of 5 also supports the classes below: as no used height is under 5, neither
        // upper threshold can fall below the 5 that an empty cell gets.
        if (!(fHeight >= 5.0f) || !std::isfinite(fHeight) || !std::isfinite(fRadius))
            continue;
        const int iTx = TreeMapWorldToCell(fX, n);
        const int iTy = TreeMapWorldToCell(fY, n);
        // The radius in cells, held between 0 and the grid's side so that the cast to int stays in
        // range and the loops stay bounded. A radius of 2.5 cells gives a reach of 3.
        const float fSpread = std::min(static_cast<float>(n), std::max(0.0f, static_cast<float>(n) * fRadius / WORLD_SIZE));
        const int iR = std::max(1, 1 + static_cast<int>(fSpread));
        for (int dy = -iR; dy <= iR; ++dy)
            for (int dx = -iR; dx <= iR; ++dx)
            {
                const int iX = iTx + dx, iY = iTy + dy;
                if (iX < 0 || iY < 0 || iX >= n || iY >= n)
                    continue;
                float fValue = fHeight;
                if (dx != 0 || dy != 0)
                {
                    const float fCx = static_cast<float>(iX) * fCell + WORLD_MIN + 0.5f * fCell;
                    const float fCy = static_cast<float>(iY) * fCell + WORLD_MIN + 0.5f * fCell;
                    const float fD = std::hypot(fCx - fX, fCy - fY);
                    // A tree without a crown covers its own cell only.
                    fValue = fRadius > 0.0f ? std::min(fHeight, std::cos(fD / fRadius * 0.8f) * fHeight) : 0.0f;
                }
                float& fCellValue = grid[static_cast<size_t>(iY) * static_cast<size_t>(n) + static_cast<size_t>(iX)];
                // Overlapping crowns keep the higher value, so the order of the trees does not
                // change the grid.
                fCellValue = std::max(fCellValue, fValue);
            }
        fMax = std::max(fMax, fHeight);
        fMin = std::min(fMin, fHeight);
    }
    // Still true only if no tree passed the height test. Both header bytes then become 0, and
    // GetDensityAt, which multiplies by the greatest height, gives 0 everywhere.
    if (fMin > fMax) // no tree used
        fMin = fMax = 0.0f;
    // Keeps a few low trees from stretching the range: heights from 5 to 50 are classed as if they
    // began at 10.
    fMin = std::max(fMin, 0.2f * fMax);

    std::vector<uint8_t> bytes;
    bytes.reserve(2 + grid.size() / 4);
    bytes.push_back(TreeMapHeaderByte(fMin));
    bytes.push_back(TreeMapHeaderByte(fMax));
    const float fRange = fMax - fMin;
    for (int y = 0; y < n; ++y)
    {
        uint8_t uByte = 0;
        for (int x = 0; x < n; ++x)
        {
            // The added 5 shifts all cells before the comparison. With heights from 10 to 20 the
            // thresholds are 17.9 and 13.7, so a cell needs more than 12.9 for class 3, more than
            // 8.7 for class 2 and anything above 0 for class 1.
            const float fV = grid[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] + 5.0f;
            int iClass = 0;
            if (fV > fMax - 0.21f * fRange)
                iClass = 3;
            else if (fV > fMax - 0.63f * fRange)
                iClass = 2;
            else if (fV > 5.0f)
                iClass = 1;
            const int c = x % 4;
            // Must mirror GetCell: the class's low bit goes to 2c + 1 and its high bit to 2c.
            uByte = static_cast<uint8_t>(uByte | ((iClass & 1) << (2 * c + 1)) | ((iClass >> 1) << (2 * c)));
            if (c == 3)
            {
                bytes.push_back(uByte);
                uByte = 0;
            }
        }
    }
    return bytes;
}

bool CTreeCollisionMap::BuildTreeMap(const char* szOutputFile) const
{
    // The old file goes first, so a build that fails before writing does not leave an outdated map
    // behind.
    std::remove(szOutputFile);
    std::vector<STreeMapTree> trees;
    for (int i = 0; i < VTerrainManager::GetSectorCount(); ++i)
        for (const VTreeInstance& instance : VTerrainManager::GetSector(i)->GetTrees())
        {
            STreeMapTree tree;
            std::copy(instance.m_afPosition, instance.m_afPosition + 3, tree.m_afPosition);
            tree.m_fScale = instance.m_fScale;
            tree.m_sModelFile = instance.m_sModelFile;
            std::copy(instance.m_afModelBoxMin, instance.m_afModelBoxMin + 3, tree.m_afModelBoxMin);
            std::copy(instance.m_afModelBoxMax, instance.m_afModelBoxMax + 3, tree.m_afModelBoxMax);
            trees.push_back(tree);
        }
    const std::vector<uint8_t> bytes = EncodeTreeMap(m_iGridSize, trees, TreeMapEngineGround);
    if (bytes.empty())
    {
        ORVEX_REPORT("CTreeCollisionMap::BuildTreeMap", "no tree map of grid size %d can be built",
                     static_cast<int>(m_iGridSize));
        return false;
    }
    FILE* pFile = std::fopen(szOutputFile, "wb");
    if (!pFile)
    {
        ORVEX_REPORT("CTreeCollisionMap::BuildTreeMap", "%s cannot be written", szOutputFile);
        return false;
    }
    const bool bWritten = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // The close comes first in the expression so that it happens even after a short write; its
    // result counts because buffered data may fail to reach the disk only then.
    return std::fclose(pFile) == 0 && bWritten;
}

void CTreeCollisionMap::DrawIfEnabled(const OrvexVector3f& vCamera) const
{
    if (m_bDebugDraw)
        DebugDraw(vCamera);
}

void CTreeCollisionMap::DebugDraw(const OrvexVector3f& vCamera) const
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CDebugDrawManager* pDraw = pEngine ? pEngine->GetDebugDrawManager() : nullptr;
    if (!pDraw || !m_bEnabled)
        return;
    const float fCell = WORLD_SIZE / static_cast<float>(m_iGridSize);
    const int iCx = WorldToCell(vCamera.x), iCy = WorldToCell(vCamera.y);
    // Covers 65 by 65 cells centred on the camera's cell, each drawn as a box standing on the
    // ground and as tall as its density.
    for (int dy = -32; dy <= 32; ++dy)
        for (int dx = -32; dx <= 32; ++dx)
        {
            const float fX = static_cast<float>(iCx + dx) * fCell + WORLD_MIN;
            const float fY = static_cast<float>(iCy + dy) * fCell + WORLD_MIN;
            const float fGround = TreeMapEngineGround(fX + 0.5f * fCell, fY + 0.5f * fCell);
            // Sampled at the cell's middle, since a point on its corner could be rounded into the
            // neighbouring cell.
            const OrvexVector3f vCentre(fX + 0.5f * fCell, fY + 0.5f * fCell, 0.0f);
            const float fDensity = GetDensityAt(vCentre);
            // Falls from 255 at no density to 0 at the greatest height; half of it gives 255 - 127
            // = 128. The test avoids dividing by zero when the map has no heights.
            const int iGreen = m_fMaxHeight > 0.0f ? 255 - static_cast<int>(fDensity / m_fMaxHeight * 255.0f) : 255;
            const uint32_t uColor = 0xFF0000FFu | (static_cast<uint32_t>(std::clamp(iGreen, 0, 255)) << 8);
            const OrvexVector3f vMin(fX, fY, fGround);
            const OrvexVector3f vMax(fX + fCell, fY + fCell, fGround + fDensity);
            pDraw->DrawAABB3D(&vMin, &vMax, uColor, 0.0f, 0.0f);
        }
}
