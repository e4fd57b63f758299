/*
 * Collects one axis-aligned box per terrain collision mesh and puts them all in one collisional
 * set, after clearing the result of the previous build.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/TerrainCollisionBuilder.h"

#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

CTerrainCollisionBuilder::~CTerrainCollisionBuilder() { Clear(); }

void CTerrainCollisionBuilder::Clear()
{
    // The set lets go of the boxes and is deleted before them, so it never holds a pointer to a
    // deleted box. Resetting the pointer and the list lets Clear run again.
    if (m_pCollisional)
        m_pCollisional->RemoveAllObjects();
    delete m_pCollisional;
    m_pCollisional = nullptr;
    for (CAabb3dObject* pBox : m_vBoxes)
        delete pBox;
    m_vBoxes.Clear();
}

void CTerrainCollisionBuilder::Build(VTerrain& terrain)
{
    Clear();
    const VTerrainConfig& config = terrain.GetConfig();
    for (int iY = 0; iY < config.m_iSectorsY; ++iY)
        for (int iX = 0; iX < config.m_iSectorsX; ++iX)
        {
            VTerrainSector* pSector = terrain.GetSector(iX, iY);
            // A null sector is skipped by the loop condition.
            for (int i = 0; pSector && i < pSector->GetCollisionMeshCount(); ++i)
            {
                VTerrainCollisionMesh* pMesh = pSector->GetCollisionMesh(i);
                if (!pMesh->HasBoundingBox())
                    pMesh->ComputeBoundingBox();
                const VisBoundingBox_cl& box = pMesh->GetBoundingBox();
                m_vBoxes.PushBack(new CAabb3dObject(OrvexVector3f(box.m_vMin.x, box.m_vMin.y, box.m_vMin.z),
                                                    OrvexVector3f(box.m_vMax.x, box.m_vMax.y, box.m_vMax.z)));
            }
        }
    // Created after the boxes are collected, so its capacity can match their count, with 1 as the
    // least.
    m_pCollisional = new CCollisional(m_vBoxes.GetCount() > 0 ? m_vBoxes.GetCount() : 1, 0);
    for (CAabb3dObject* pBox : m_vBoxes)
        m_pCollisional->AddObject(pBox);
}
