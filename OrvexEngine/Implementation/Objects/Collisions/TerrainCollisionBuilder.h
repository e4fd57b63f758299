// The collision of a terrain's ground as boxes: for each collision mesh of each sector (row by
// row), one axis-aligned box object holding the mesh's bounding box (computed when the mesh
// has none yet), kept in the builder's list and added to a new collisional set at the world's
// origin. The builder owns the set and the boxes and lets them go together. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CAabb3dObject;
class CCollisional;
class VTerrain;

class CTerrainCollisionBuilder
{
public:
    CTerrainCollisionBuilder() = default;
    ~CTerrainCollisionBuilder();
    CTerrainCollisionBuilder(const CTerrainCollisionBuilder&) = delete;
    CTerrainCollisionBuilder& operator=(const CTerrainCollisionBuilder&) = delete;

    // Builds the boxes of the terrain's sectors in a new set; what an earlier build made goes
    // first. A terrain without sectors or collision meshes gives an empty set.
    void Build(VTerrain& terrain);

    // The set of the last build, null before any.
    CCollisional* GetCollisional() const { return m_pCollisional; }
    const CVectorSimple<CAabb3dObject*>& GetBoxes() const { return m_vBoxes; }

private:
    void Clear();

    CCollisional* m_pCollisional = nullptr;             // owned
    CVectorSimple<CAabb3dObject*> m_vBoxes{5, 1.5f};     // owned
};
