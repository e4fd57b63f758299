// Writes scene files in the layout the scene loader reads (Platform/Vision/Scene/
// VisSceneLoader.h): zones, render contexts, entities and typed objects, in that order of
// chunks. Typed objects are written through the archive (class name, then the object's own
// Serialize). A tool or a test adds what the scene holds, then takes the bytes.
#pragma once

#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/VisMath.h"

#include <cstdint>
#include <string>
#include <vector>

class VTypedObject;

class VisSceneWriter
{
public:
    void AddZone(const std::string& sName, const VisVector_cl& vMin, const VisVector_cl& vMax);
    // iNode: 0 for a context outside the renderer nodes, 1 to 16 for renderer node iNode.
    void AddContext(const std::string& sName, float fPriority, bool bEnabled, int32_t iNode,
                    const VisVector_cl& vCameraPosition = VisVector_cl(),
                    const VisMatrix3x3_cl& mCameraRotation = VisMatrix3x3_cl());
    void AddEntity(const std::string& sClassName, const VisVector_cl& vPosition, const VisMatrix3x3_cl& mRotation,
                   const std::string& sModelFile, const VisVector_cl& vScaling = VisVector_cl(1.0f, 1.0f, 1.0f));
    // The scene's static world (chunk WRLD): a terrain of flat sectors, planar waters, lights,
    // keys of the entities added so far, static meshes (a model whose collision mesh the
    // physics module takes), sun glares. The terrain's file name is the one the engine gives it.
    void SetTerrain(const VisVector_cl& vOrigin, float fSectorSize, int32_t iSectorsX, int32_t iSectorsY,
                    int32_t iSamples, float fHeight, const std::string& sFileName = std::string());
    // A terrain of its own heights: per sector (row by row along y) iSamples x iSamples
    // samples row by row, relative to the origin's z.
    void SetTerrainHeights(const VisVector_cl& vOrigin, float fSectorSize, int32_t iSectorsX, int32_t iSectorsY,
                           int32_t iSamples, const std::vector<float>& heights,
                           const std::string& sFileName = std::string());
    void AddPlanarWater(const VisVector_cl& vPosition, float fSizeX, float fSizeY);
    void AddLight(const std::string& sKey, int32_t iType, const VisVector_cl& vDirection, bool bShadow,
                  bool bCorona = false);
    // The key of the last entity added.
    void SetLastEntityKey(const std::string& sKey);
    void AddStaticMesh(const std::string& sModelFile, const VisVector_cl& vPosition);
    // A sun glare of the engine's sun-glare manager, seen along the direction.
    void AddSunGlare(const VisVector_cl& vDirection);
    // A static mesh placed under a key, for look-ups and line traces (not drawn, no collision).
    void AddKeyedStaticMesh(const std::string& sKey, const std::string& sModelFile, const VisVector_cl& vPosition);
    int GetEntityCount() const { return static_cast<int>(m_Entities.size()); }

    // The object is written now (its class name and its fields); null writes an empty name.
    void AddObject(VTypedObject* pObject);

    // The whole file.
    std::vector<uint8_t> GetBytes() const;

private:
    struct SZone
    {
        std::string m_sName;
        VisVector_cl m_vMin, m_vMax;
    };
    struct SContext
    {
        std::string m_sName;
        float m_fPriority;
        bool m_bEnabled;
        int32_t m_iNode;
        VisVector_cl m_vCameraPosition;
        VisMatrix3x3_cl m_mCameraRotation;
    };
    struct SEntity
    {
        std::string m_sClassName;
        VisVector_cl m_vPosition;
        VisMatrix3x3_cl m_mRotation;
        std::string m_sModelFile;
        VisVector_cl m_vScaling;
    };

    std::vector<SZone> m_Zones;
    std::vector<SContext> m_Contexts;
    std::vector<SEntity> m_Entities;
    int32_t m_iObjectCount = 0;
    bool m_bWorld = false;
    int32_t m_iTerrainFlag = 0; // 0 none, 1 flat, 2 with its height samples
    std::vector<uint8_t> m_TerrainBytes, m_WaterBytes, m_LightBytes, m_KeyBytes, m_MeshBytes, m_GlareBytes, m_KeyedMeshBytes;
    int32_t m_aiWorldCounts[6] = {0, 0, 0, 0, 0, 0}; // waters, lights, keys, static meshes, sun glares, keyed meshes
    std::vector<uint8_t> m_ObjectBytes; // the archive of the objects, as written
};
