// Editor objects read from a scene file: the input is a scene file (its objects chunk is read
// as the scene loader reads it, object by object through the typed archive) or, when it is
// not one, the objects' bytes themselves. The sample models and the fixture font
// "Fonts/Small.fnt" are mounted, so that objects that name them load them. Every object read must write itself again and read back to the same
// bytes; once all are deleted, nothing of them is left: no editor object in the plug-in's list
// or containers, no entity, path or path node, and, after the purge, no resource.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> makes the target write its seeds there (scene files made
// by the scene writer from the test fixtures' description), then end
// (Tests/Fuzz/make_corpus.sh does this).
#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "Platform/Vision/Resources/VisBinaryData.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisPath.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Tools/ModelMaker/SampleModels.h"
#include "Tools/SceneWriter/SceneDescription.h"
#include "Tools/Support/ToolFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>


namespace
{
namespace fs = std::filesystem;

// Objects read per input, at most: enough for every kind several times over.
constexpr int MAX_OBJECTS = 64;

fs::path g_Folder;

uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// The bytes of the objects: the OBJS chunk's after its count when the input is a scene file.
void FindObjects(const uint8_t* pData, size_t uSize, const uint8_t*& pObjects, size_t& uObjects)
{
    pObjects = pData;
    uObjects = uSize;
    std::vector<VisChunk::SChunk> chunks;
    std::string sError;
    if (!VisChunk::Split(pData, uSize, VisChunk::MakeId('V', 'S', 'C', 'N'), 1, {VisChunk::MakeId('O', 'B', 'J', 'S')}, chunks,
                         sError))
        return;
    for (const VisChunk::SChunk& chunk : chunks)
        if (chunk.m_uId == VisChunk::MakeId('O', 'B', 'J', 'S') && chunk.m_uSize >= 4)
        {
            pObjects = chunk.m_pData + 4;
            uObjects = chunk.m_uSize - 4;
            (void)ReadU32(chunk.m_pData);
            return;
        }
}

std::vector<uint8_t> Write(VTypedObject* pObject)
{
    VArchive ar;
    ar.WriteObject(pObject);
    return ar.GetBytes();
}

void WriteSeeds(const char* szFolder)
{
    const std::string sFixture = std::string(SKARROW_SOURCE_DIR) + "/Tests/Fixtures/Scenes/EveryEditorObject.xml";
    CSceneDescription description;
    std::vector<uint8_t> vBytes;
    std::vector<std::string> vFaults;
    if (!description.WriteScene(sFixture.c_str(), vBytes, vFaults))
        SkarrowFuzz::Fail(vFaults.empty() ? "the fixture cannot be written" : vFaults.front().c_str());
    if (!ToolFiles::WriteReplacing(std::string(szFolder) + "/every-kind.vscene", vBytes))
        SkarrowFuzz::Fail("a seed cannot be written");
    const char* const SMALL[][2] = {
        {"long-path", "<Scene><Path3D name=\"p\" length=\"0.25\" closed=\"true\"><Node position=\"0 0 0\"/>"
                      "<Node position=\"1 0 0\"/><Node position=\"1 1 0\" first=\"1 0.5 0\" second=\"1 2 0\"/>"
                      "<Node position=\"0 1 0\"/></Path3D></Scene>"},
        {"box-and-object", "<Scene><AABox name=\"b\" position=\"1 2 3\" size=\"4 5 6\"/><Object3D name=\"o\" "
                           "heading=\"30\" model=\"Models/Cloud.model\"/></Scene>"},
    };
    for (const auto& seed : SMALL)
    {
        vBytes.clear();
        if (!description.WriteSceneFromText(seed[1], std::char_traits<char>::length(seed[1]), seed[0], vBytes, vFaults) ||
            !ToolFiles::WriteReplacing(std::string(szFolder) + "/" + seed[0] + ".vscene", vBytes))
            SkarrowFuzz::Fail("a seed cannot be written");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    g_Folder = SkarrowFuzz::MakeTemporaryFolder("skarrow-editor-fuzz");
    std::string sError;
    if (!SampleModels::WriteAll(g_Folder.string(), sError))
        SkarrowFuzz::Fail(sError.c_str());
    std::error_code error;
    fs::create_directories(g_Folder / "Fonts", error);
    for (const char* szFile : {"Small.fnt", "Small_0.dds"})
        if (!fs::copy_file(std::string(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/") + szFile, g_Folder / "Fonts" / szFile,
                           error))
            SkarrowFuzz::Fail("could not copy the fixture font");
    SkarrowVisionFuzz::MountFolderRoot(g_Folder.string());
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    GetOrvexEnginePlugin()->InitEnginePlugin();
    SkarrowFuzz::WriteSeedsIfAsked(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, VSceneLoader::MAX_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT);
    OrvexEnginePlugin_cl* pPlugin = GetOrvexEnginePlugin();
    const int iEntities = VisBaseEntity_cl::GetEntityCount();
    const int iPaths = VisPath_cl::GetLivePathCount();
    const int iNodes = VisPathNode_cl::GetLiveNodeCount();

    const uint8_t* pObjects = nullptr;
    size_t uObjects = 0;
    FindObjects(pData, uSize, pObjects, uObjects);
    std::vector<VTypedObject*> vRead;
    {
        VArchive ar(pObjects, uObjects, "fuzz.vscene");
        for (int i = 0; i < MAX_OBJECTS && !ar.HasError() && !ar.IsAtEnd(); ++i)
            if (VTypedObject* pObject = ar.ReadObject())
                vRead.push_back(pObject);
    }

    for (VTypedObject* pObject : vRead)
    {
        // What was read is written and read again to the same bytes.
        const std::vector<uint8_t> vFirst = Write(pObject);
        VArchive ar(vFirst.data(), vFirst.size(), "again.vscene");
        VTypedObject* pAgain = ar.ReadObject();
        SKARROW_FUZZ_CHECK(!ar.HasError() && pAgain && ar.IsAtEnd());
        SKARROW_FUZZ_CHECK(Write(pAgain) == vFirst);
        pAgain->DisposeObject();
        delete pAgain;
    }
    for (VTypedObject* pObject : vRead)
    {
        pObject->DisposeObject();
        delete pObject;
    }

    SKARROW_FUZZ_CHECK(pPlugin->GetEditorObjectsCount() == 0);
    for (CEditorObjectsContainerBase* pContainer :
         {static_cast<CEditorObjectsContainerBase*>(pPlugin->GetEntity3DContainer()),
          static_cast<CEditorObjectsContainerBase*>(pPlugin->GetObject3DContainer()),
          static_cast<CEditorObjectsContainerBase*>(pPlugin->GetText3DContainer()),
          static_cast<CEditorObjectsContainerBase*>(pPlugin->GetStaticObject3DContainer()),
          static_cast<CEditorObjectsContainerBase*>(pPlugin->GetPath3DContainer()),
          static_cast<CEditorObjectsContainerBase*>(pPlugin->GetBoxContainer())})
        SKARROW_FUZZ_CHECK(pContainer->GetCount() == 0);
    SKARROW_FUZZ_CHECK(VisBaseEntity_cl::GetEntityCount() == iEntities);
    SKARROW_FUZZ_CHECK(VisPath_cl::GetLivePathCount() == iPaths);
    SKARROW_FUZZ_CHECK(VisPathNode_cl::GetLiveNodeCount() == iNodes);
    Vision::ResourceSystem.PurgeAllResources();
    SKARROW_FUZZ_CHECK(VManagedResource::GetLiveResourceCount() == 0);
    return 0;
}
