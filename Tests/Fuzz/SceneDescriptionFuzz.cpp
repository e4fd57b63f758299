// Scene descriptions as the scene writer reads them: CSceneDescription::WriteSceneFromText on the
// input (the one XML loader, its size limit first), with the engine layer's plug-in initialised
// and the sample models and the fixture font mounted, so that descriptions naming them load
// them. An input may stand for a long description (FuzzSupport.h, ExpandRepeats: "<Scene>" + an
// element x N + "</Scene>"), so descriptions up to the size limit and just above it are reached.
//
// Promises: a refused description has faults, each naming the document; an accepted one has
// none, and its bytes are a scene file the scene loader takes (its size and its counts of zones,
// contexts, entities and objects within the loader's limits; a terrain flat, or of one finite
// height sample per point of its grid, at most CSceneDescription::MAX_SEA_TERRAIN_SAMPLES, and
// nothing of it left over) whose objects chunk holds one
// editor object per editor element of the description, each read back through the typed
// archive; afterwards nothing is
// left: no editor object in the plug-in's list, no entity, path or path node, and after the
// purge no resource.
#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Platform/Vision/Resources/VisBinaryData.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisPath.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Tools/ModelMaker/SampleModels.h"
#include "Tools/SceneWriter/SceneDescription.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr size_t SCENE_DESCRIPTION_FUZZ_MAX_INPUT = CSceneDescription::MAX_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT;
constexpr const char* DESCRIPTION_NAME = "fuzz.xml";
// The elements that become editor objects (the others are zones, contexts and engine entities).
constexpr const char* EDITOR_ELEMENTS[] = {"Entity3D", "Object3D", "Text3D", "AABox", "Path3D", "StaticObject3D"};

std::unique_ptr<CSceneDescription> g_pDescription;

uint32_t SceneU32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Editor elements under the root of the input as the XML loader reads it.
int CountEditorElements(const uint8_t* pData, size_t uSize)
{
    std::unique_ptr<TiXmlDocument> pDocument(new TiXmlDocument);
    if (!CXmlLoader::Parse(reinterpret_cast<const char*>(pData), uSize, SCENE_DESCRIPTION_FUZZ_MAX_INPUT, *pDocument,
                           DESCRIPTION_NAME))
        return -1;
    int iCount = 0;
    for (const TiXmlElement* p = pDocument->RootElement()->FirstChildElement(); p; p = p->NextSiblingElement())
        for (const char* szElement : EDITOR_ELEMENTS)
            if (std::strcmp(p->Value(), szElement) == 0)
                ++iCount;
    return iCount;
}
// The static world's terrain as the scene loader reads it: none, flat, or its height samples,
// one per point of its grid, each finite; the waters' count follows it.
void CheckTerrain(const VisChunk::SChunk& chunk)
{
    VArchive ar(chunk.m_pData, chunk.m_uSize, "written.vscene");
    int32_t iTerrain = -1;
    ar >> iTerrain;
    SKARROW_FUZZ_CHECK(!ar.HasError() && iTerrain >= 0 && iTerrain <= 2);
    if (iTerrain == 0)
        return;
    VisVector_cl vOrigin;
    float fSide = 0.0f, fHeight = 0.0f;
    int32_t iSectorsX = 0, iSectorsY = 0, iSamples = 0;
    std::string sFileName;
    ar >> vOrigin >> fSide >> iSectorsX >> iSectorsY >> iSamples;
    if (iTerrain == 1)
        ar >> fHeight;
    ar >> sFileName;
    SKARROW_FUZZ_CHECK(!ar.HasError());
    if (iTerrain == 2)
    {
        SKARROW_FUZZ_CHECK(iSectorsX >= 1 && iSectorsX == iSectorsY && iSamples >= 2 &&
                           iSectorsX <= VSceneLoader::MAX_TERRAIN_SECTORS_PER_SIDE &&
                           iSamples <= VSceneLoader::MAX_TERRAIN_SAMPLES);
        const size_t uCount = static_cast<size_t>(iSectorsX) * static_cast<size_t>(iSectorsY) *
                              static_cast<size_t>(iSamples) * static_cast<size_t>(iSamples);
        SKARROW_FUZZ_CHECK(uCount <= CSceneDescription::MAX_SEA_TERRAIN_SAMPLES);
        for (size_t i = 0; i < uCount; ++i)
        {
            float fSample = 0.0f;
            ar >> fSample;
            SKARROW_FUZZ_CHECK(!ar.HasError() && std::isfinite(fSample));
        }
    }
    int32_t iWaters = -1;
    ar >> iWaters;
    SKARROW_FUZZ_CHECK(!ar.HasError() && iWaters >= 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    const fs::path folder = SkarrowFuzz::MakeTemporaryFolder("skarrow-description-fuzz");
    std::string sError;
    if (!SampleModels::WriteAll(folder.string(), sError))
        SkarrowFuzz::Fail(sError.c_str());
    std::error_code error;
    fs::create_directories(folder / "Fonts", error);
    for (const char* szFile : {"Small.fnt", "Small_0.dds"})
        if (!fs::copy_file(std::string(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/") + szFile, folder / "Fonts" / szFile,
                           error))
            SkarrowFuzz::Fail("could not copy the fixture font");
    SkarrowVisionFuzz::QuietReports();
    SkarrowVisionFuzz::MountFolderRoot(folder.string());
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    GetOrvexEnginePlugin()->InitEnginePlugin();
    g_pDescription.reset(new CSceneDescription);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SCENE_DESCRIPTION_FUZZ_MAX_INPUT)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, SCENE_DESCRIPTION_FUZZ_MAX_INPUT);
    OrvexEnginePlugin_cl* pPlugin = GetOrvexEnginePlugin();
    const int iEntities = VisBaseEntity_cl::GetEntityCount();
    const int iPaths = VisPath_cl::GetLivePathCount();
    const int iNodes = VisPathNode_cl::GetLiveNodeCount();

    std::vector<uint8_t> vBytes;
    std::vector<std::string> vFaults;
    const bool bWritten = g_pDescription->WriteSceneFromText(reinterpret_cast<const char*>(pData), uSize,
                                                             DESCRIPTION_NAME, vBytes, vFaults);
    if (!bWritten)
    {
        SKARROW_FUZZ_CHECK(!vFaults.empty());
        for (const std::string& sFault : vFaults)
            SKARROW_FUZZ_CHECK(sFault.compare(0, std::strlen(DESCRIPTION_NAME), DESCRIPTION_NAME) == 0);
    }
    else
    {
        SKARROW_FUZZ_CHECK(vFaults.empty());
        SKARROW_FUZZ_CHECK(uSize <= CSceneDescription::MAX_FILE_SIZE);
        std::vector<VisChunk::SChunk> chunks;
        std::string sError;
        SKARROW_FUZZ_CHECK(VisChunk::Split(vBytes.data(), vBytes.size(), VisChunk::MakeId('V', 'S', 'C', 'N'), 1,
                                           {VisChunk::MakeId('Z', 'O', 'N', 'E'), VisChunk::MakeId('R', 'C', 'T', 'X'),
                                            VisChunk::MakeId('E', 'N', 'T', 'S'), VisChunk::MakeId('O', 'B', 'J', 'S'),
                                            VisChunk::MakeId('W', 'R', 'L', 'D')},
                                           chunks, sError));
        // The scene loader takes what the writer wrote: its size and counts are within the
        // loader's limits.
        SKARROW_FUZZ_CHECK(vBytes.size() <= VSceneLoader::MAX_FILE_SIZE);
        const struct
        {
            uint32_t m_uId;
            int32_t m_iLimit;
        } limits[] = {{VisChunk::MakeId('Z', 'O', 'N', 'E'), VSceneLoader::MAX_ZONES},
                      {VisChunk::MakeId('R', 'C', 'T', 'X'), VSceneLoader::MAX_CONTEXTS},
                      {VisChunk::MakeId('E', 'N', 'T', 'S'), VSceneLoader::MAX_ENTITIES},
                      {VisChunk::MakeId('O', 'B', 'J', 'S'), VSceneLoader::MAX_OBJECTS}};
        const VisChunk::SChunk* pObjects = nullptr;
        for (const VisChunk::SChunk& chunk : chunks)
            if (chunk.m_uId == VisChunk::MakeId('W', 'R', 'L', 'D'))
                CheckTerrain(chunk);
        for (const VisChunk::SChunk& chunk : chunks)
            for (const auto& limit : limits)
                if (chunk.m_uId == limit.m_uId)
                {
                    SKARROW_FUZZ_CHECK(chunk.m_uSize >= 4);
                    const int32_t iCount = static_cast<int32_t>(SceneU32(chunk.m_pData));
                    SKARROW_FUZZ_CHECK(iCount > 0 && iCount <= limit.m_iLimit);
                    if (chunk.m_uId == VisChunk::MakeId('O', 'B', 'J', 'S'))
                        pObjects = &chunk;
                }
        // One editor object per editor element, each read back.
        const uint32_t uCount = pObjects ? SceneU32(pObjects->m_pData) : 0;
        SKARROW_FUZZ_CHECK(static_cast<int>(uCount) == CountEditorElements(pData, uSize));
        if (pObjects)
        {
            VArchive ar(pObjects->m_pData + 4, pObjects->m_uSize - 4, "written.vscene");
            for (uint32_t i = 0; i < uCount; ++i)
            {
                VTypedObject* pObject = ar.ReadObject();
                SKARROW_FUZZ_CHECK(pObject != nullptr && !ar.HasError());
                pObject->DisposeObject();
                delete pObject;
            }
            SKARROW_FUZZ_CHECK(ar.IsAtEnd());
        }
    }

    SKARROW_FUZZ_CHECK(pPlugin->GetEditorObjectsCount() == 0);
    SKARROW_FUZZ_CHECK(VisBaseEntity_cl::GetEntityCount() == iEntities);
    SKARROW_FUZZ_CHECK(VisPath_cl::GetLivePathCount() == iPaths);
    SKARROW_FUZZ_CHECK(VisPathNode_cl::GetLiveNodeCount() == iNodes);
    Vision::ResourceSystem.PurgeAllResources();
    SKARROW_FUZZ_CHECK(VManagedResource::GetLiveResourceCount() == 0);
    return 0;
}
