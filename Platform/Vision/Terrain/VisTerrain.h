// The terrain manager's sectors: a terrain is a grid of sectors, each with its height range.
// Whoever builds or streams the terrain creates sectors (CreateSector) and loads them
// (LoadSector); each triggers a callback that names the sector, so that plug-ins may adjust
// it (the game raises a sector's maximum height to the mission's). The manager owns its
// sectors until RemoveAllSectors. Main thread only.
#pragma once

#include "Platform/Vision/VisCallback.h"

#include <memory>
#include <vector>

class VTerrainSector
{
public:
    VTerrainSector(int iX, int iY, float fMinHeight, float fMaxHeight)
        : m_iX(iX), m_iY(iY), m_fMinHeight(fMinHeight), m_fMaxHeight(fMaxHeight)
    {
    }

    int GetX() const { return m_iX; }
    int GetY() const { return m_iY; }
    float GetMinHeight() const { return m_fMinHeight; }
    float GetMaxHeight() const { return m_fMaxHeight; }
    void SetMaxHeight(float fHeight) { m_fMaxHeight = fHeight; }

private:
    int m_iX;
    int m_iY;
    float m_fMinHeight; // engine units
    float m_fMaxHeight;
};

// What the sector callbacks hand to their handlers.
class VTerrainSectorDataObject : public IVisCallbackDataObject_cl
{
public:
    VTerrainSectorDataObject(VisCallback_cl* pSender, VTerrainSector* pSector)
        : IVisCallbackDataObject_cl(pSender), m_pSector(pSector)
    {
    }

    VTerrainSector* m_pSector; // the sector created or loaded
};

class VTerrainManager
{
public:
    // Triggered with a VTerrainSectorDataObject for each sector created, and for each loaded.
    static VisCallback_cl OnSectorCreated;
    static VisCallback_cl OnSectorLoaded;

    // A new sector (owned by the manager), announced through OnSectorCreated.
    static VTerrainSector* CreateSector(int iX, int iY, float fMinHeight, float fMaxHeight);
    // Announces the sector through OnSectorLoaded.
    static void LoadSector(VTerrainSector* pSector);
    static int GetSectorCount();
    static VTerrainSector* GetSector(int iIndex);
    // Deletes every sector (callbacks keep their handlers).
    static void RemoveAllSectors();

private:
    static std::vector<std::unique_ptr<VTerrainSector>>& Sectors();
};
