// The streamed terrain's two files: the input's first four bytes (little-endian) say how many
// of the rest are the materials file, the others are the meshes file (inputs may stand for
// files of a few MiB, SkarrowFuzz::ExpandInput). Both are served from a data root in memory
// and read by CVorennaTerrain; then every resource is loaded, the terrain drawn from two places,
// updated past the eviction check and every mesh evicted. A refused pair leaves an empty
// terrain; a taken one holds nodes whose mesh and material are the terrain's or none, meshes
// whose indices name their vertices in whole triangles and whose memory is what they hold, and
// the terrain's count of mesh memory is the sum over the meshes it counts.
#include "Game/World/StreamedTerrain/VorennaTerrain.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Tests/Game/World/StreamedTerrain/StreamedTerrainFiles.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr size_t kStreamedTerrainFuzzMaxInput = 4u * 1024u * 1024u;
SkarrowVisionFuzz::CMemoryFileSystem* g_pStreamedTerrainRoot = nullptr;

class CStreamedTerrainFuzzView : public IVorennaTerrainView
{
public:
    void GetCamera(VisVector_cl& vPosition, VisMatrix3x3_cl& mRotation, float& fFovX, float& fFovY) const override
    {
        vPosition = VisVector_cl(m_fX, 0.0f, 100.0f);
        mRotation = VisMatrix3x3_cl();
        fFovX = 120.0f;
        fFovY = 90.0f;
    }
    float m_fX = -3000.0f;
};

void StreamedTerrainFuzzSave(const char* szFolder, const char* szName, const StreamedTerrainFiles::STerrain& terrain)
{
    std::vector<uint8_t> materials, meshes;
    StreamedTerrainFiles::Encode(terrain, materials, meshes);
    const uint32_t uSplit = static_cast<uint32_t>(materials.size());
    std::ofstream file(std::string(szFolder) + "/" + szName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(&uSplit), 4);
    file.write(reinterpret_cast<const char*>(materials.data()), static_cast<std::streamsize>(materials.size()));
    file.write(reinterpret_cast<const char*>(meshes.data()), static_cast<std::streamsize>(meshes.size()));
}

void StreamedTerrainFuzzWriteSeeds(const char* szFolder)
{
    StreamedTerrainFiles::STerrain terrain;
    terrain.m_Libraries = {"", "Shaders/Terrain.ShaderLib"};
    StreamedTerrainFiles::SMaterial material;
    material.m_asStrings[0] = "Textures/Ground.dds";
    material.m_asStrings[3] = "GroundEffect";
    material.m_asStrings[4] = "Tiling=4";
    terrain.m_Materials = {material, StreamedTerrainFiles::SMaterial()};
    StreamedTerrainFiles::SMesh mesh;
    mesh.m_afMin[0] = 100.0f;
    mesh.m_afMax[0] = 300.0f;
    StreamedTerrainFiles::SMesh second = mesh;
    second.m_iMeshIndex = 1;
    second.m_iMaterial = 1;
    second.m_iVertices = 4;
    second.m_Indices = {0, 1, 2, 2, 3, 0};
    terrain.m_Meshes = {mesh, second};
    StreamedTerrainFuzzSave(szFolder, "two-nodes", terrain);
    terrain.m_Meshes[0].m_iMeshIndex = 9;
    terrain.m_Meshes[1].m_iMaterial = -1;
    StreamedTerrainFuzzSave(szFolder, "nodes-out-of-range", terrain);
    terrain.m_Meshes.assign(3, mesh);
    for (int i = 0; i < 3; ++i)
    {
        terrain.m_Meshes[static_cast<size_t>(i)].m_iMeshIndex = i;
        terrain.m_Meshes[static_cast<size_t>(i)].m_iVertices = 200;
    }
    StreamedTerrainFuzzSave(szFolder, "three-meshes", terrain);
    StreamedTerrainFuzzSave(szFolder, "empty", StreamedTerrainFiles::STerrain());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(StreamedTerrainFuzzWriteSeeds);
    g_pStreamedTerrainRoot = SkarrowVisionFuzz::MountMemoryRoot();
    const char szLibrary[] = "effect GroundEffect\npixel Tiling\n";
    g_pStreamedTerrainRoot->SetFile("Shaders/Terrain.ShaderLib", reinterpret_cast<const uint8_t*>(szLibrary),
                                    sizeof szLibrary - 1);
    return 0;
}

static int StreamedTerrainFuzzOne(const uint8_t* pData, size_t uSize)
{
    if (uSize < 4 || uSize > kStreamedTerrainFuzzMaxInput)
        return -1;
    uint32_t uSplit = 0;
    std::memcpy(&uSplit, pData, 4);
    const uint8_t* pRest = pData + 4;
    size_t uRest = uSize - 4;
    SkarrowFuzz::ExpandInput(pRest, uRest, kStreamedTerrainFuzzMaxInput);
    const size_t uMaterials = uSplit < uRest ? uSplit : uRest;
    g_pStreamedTerrainRoot->SetFile("t.materials", pRest, uMaterials);
    g_pStreamedTerrainRoot->SetFile("t.meshes", pRest + uMaterials, uRest - uMaterials);

    CVorennaTerrain terrain("t.materials", "t.meshes");
    CVorennaTerrainLoaderWin32& loader = terrain.GetLoader();
    SKARROW_FUZZ_CHECK(terrain.GetNodeCount() == loader.GetNodeCount() && loader.GetNodeCount() == loader.GetMeshCount());
    for (int32_t i = 0; i < terrain.GetNodeCount(); ++i)
    {
        const CVorennaTerrainRenderableNode* pNode = terrain.GetNode(i);
        SKARROW_FUZZ_CHECK(pNode->GetMesh() == loader.GetMesh(loader.GetNodeMeshIndex(i)));
        SKARROW_FUZZ_CHECK(pNode->GetMaterial() == loader.GetMaterial(loader.GetNodeMaterialIndex(i)));
    }
    CStreamedTerrainFuzzView view;
    terrain.Draw(view);
    view.m_fX = 3000.0f;
    terrain.Draw(view);
    for (int32_t i = 0; i < loader.GetMaterialCount() + loader.GetMeshCount(); ++i)
        loader.LoadResource(i);
    for (int32_t i = 0; i < loader.GetMeshCount(); ++i)
    {
        const auto* pMesh = static_cast<const CVorennaTerrainMeshWin32*>(loader.GetMesh(i));
        SKARROW_FUZZ_CHECK(pMesh->IsLoaded() && !pMesh->IsLoading());
        SKARROW_FUZZ_CHECK(pMesh->GetIndexCount() % 3 == 0);
        SKARROW_FUZZ_CHECK(pMesh->GetMemorySize() ==
                           4u * static_cast<uint32_t>(pMesh->GetIndexCount()) + 64u * static_cast<uint32_t>(pMesh->GetVertexCount()));
        if (const VisMeshBuffer_cl* pBuffer = pMesh->GetMeshBuffer())
            if (pBuffer->GetIndexBuffer())
                for (uint32_t uIndex : *pBuffer->GetIndexBuffer())
                    SKARROW_FUZZ_CHECK(uIndex < static_cast<uint32_t>(pMesh->GetVertexCount()));
    }
    for (int iFrame = 0; iFrame < 3; ++iFrame)
        terrain.Update(2.0f);
    uint32_t uCounted = 0;
    for (const CVorennaTerrainMesh* pMesh : terrain.GetLoadedMeshes())
        uCounted += pMesh->GetMemorySize();
    SKARROW_FUZZ_CHECK(uCounted == terrain.GetMeshMemory());
    return 0;
}

// What the engine keeps for the process (shader libraries, textures no longer used) is let go
// after each input, once the terrain is gone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    const int iResult = StreamedTerrainFuzzOne(pData, uSize);
    Vision::Shaders.Reset();
    Vision::TextureManager.GetManager().PurgeUnusedResources();
    return iResult;
}
