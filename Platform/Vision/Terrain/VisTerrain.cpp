#include "Platform/Vision/Terrain/VisTerrain.h"

VisCallback_cl VTerrainManager::OnSectorCreated;
VisCallback_cl VTerrainManager::OnSectorLoaded;

std::vector<std::unique_ptr<VTerrainSector>>& VTerrainManager::Sectors()
{
    static std::vector<std::unique_ptr<VTerrainSector>> s_Sectors;
    return s_Sectors;
}

VTerrainSector* VTerrainManager::CreateSector(int iX, int iY, float fMinHeight, float fMaxHeight)
{
    Sectors().push_back(std::make_unique<VTerrainSector>(iX, iY, fMinHeight, fMaxHeight));
    VTerrainSector* pSector = Sectors().back().get();
    VTerrainSectorDataObject data(&OnSectorCreated, pSector);
    OnSectorCreated.TriggerCallbacks(&data);
    return pSector;
}

void VTerrainManager::LoadSector(VTerrainSector* pSector)
{
    VTerrainSectorDataObject data(&OnSectorLoaded, pSector);
    OnSectorLoaded.TriggerCallbacks(&data);
}

int VTerrainManager::GetSectorCount() { return static_cast<int>(Sectors().size()); }

VTerrainSector* VTerrainManager::GetSector(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetSectorCount())
        return nullptr;
    return Sectors()[static_cast<size_t>(iIndex)].get();
}

void VTerrainManager::RemoveAllSectors() { Sectors().clear(); }
