// The game's scene objects read from a mission scene file: the input is a scene file (when it
// starts with the scene file's header) or any bytes after a valid header, as the objects chunk
// of one; inputs above the scene loader's size limit are refused first. The engine layer's
// world loads it with the engine layer's plug-in and the game's initialised as the program
// initialises them. Whatever the bytes, a scene that is refused leaves no game object, group,
// terrain or session terrain behind; a scene that loads holds in its groups only objects its
// containers hold; and unloading it leaves nothing: no scene object, game object, group,
// particle emitter, engine entity or resource.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> makes the target write its seeds there (scene files the
// scene writer makes from small descriptions of every game scene object), then end; the
// build's sample mission scene seeds it too (Tests/Fuzz/CMakeLists.txt).
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/VNEnginePlugin/NativeVN_InteractiveObject.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "Platform/Vision/Resources/VisBinaryData.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Tests/Support/PrimedConfig.h"
#include "Tools/SceneWriter/GameSceneObjects.h"
#include "Tools/SceneWriter/SceneDescription.h"
#include "Tools/ModelMaker/SampleModels.h"
#include "Tools/Support/ToolFiles.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{
SkarrowVisionFuzz::CMemoryFileSystem* g_pSceneNativesRoot = nullptr;

constexpr size_t SCENE_HEADER_BYTES = 16; // magic, version, the objects chunk's id and size

// Small missions of every game scene object.
const char* const SCENE_NATIVE_SEEDS[][2] = {
    {"points", "<Scene><WayPoint name=\"W\" groups=\"A/B\" objective=\"true\" position=\"1 2 3\"/>"
               "<SpawnPoint name=\"S\" side=\"0\" heading=\"90\"/><RacePoint name=\"R\" kind=\"2\" groups=\"B\"/>"
               "<InteractiveObject name=\"Bare\"/></Scene>"},
    {"airport", "<Scene><Airport name=\"F\" ship=\"Carrier\" size=\"100 50 5\"><Runway start=\"0 0 0\" end=\"90 0 0\" "
                "width=\"20\"><ParkingPoint name=\"P\" position=\"1 2 0\"/><Boundary startName=\"a\" start=\"-50 0 9\" "
                "endName=\"b\" end=\"-5 0 1\"/></Runway></Airport></Scene>"},
    {"cameras", "<Scene><Camera name=\"C0\" type=\"0\" first=\"p\" second=\"o\"/><Camera name=\"C1\" type=\"1\" "
                "attach=\"1\"/><Camera name=\"C2\" type=\"2\" reverse=\"1\"/><Camera name=\"C9\" type=\"9\"/>"
                "<Particles name=\"E\" effect=\"EPT_X\" wind=\"1 0 0\"/></Scene>"},
    {"terrain-flak", "<Scene><Terrain name=\"Britain_MS_03B\" script=\"m.lua\" cameras=\"a,b\" maxHeight=\"900\"/>"
                     "<FlakZone name=\"Z\" size=\"500 500 200\" guns=\"6\" delayMin=\"1\" delayMax=\"3\" "
                     "groups=\"Flak\"/></Scene>"},
    {"vehicles", "<Scene><GroundVehicle name=\"T\" type=\"0\" scale=\"0 0 0\" groups=\"Convoy\"/><AirVehicle name=\"B\" "
                 "type=\"0\" scale=\"0 0 1\"/><Ship name=\"S\" type=\"0\"/><Building name=\"H\" type=\"18\" "
                 "box=\"5 5 5\"/><Building name=\"X\" type=\"300\"/><Plane name=\"P1\" slot=\"1\" type=\"3\" "
                 "mounts=\"0 -1 1\" groups=\"Wingmen\"/><Plane name=\"P9\" slot=\"7\" type=\"3\"/></Scene>"},
    {"ships", "<Scene><Ship name=\"LST\" type=\"0\" scale=\"0 0 0\" groups=\"Navy/Convoy\" hitPoints=\"900\" "
              "heading=\"120\"/><Ship name=\"Small\" type=\"0\" scale=\"0.5 0.5 0.5\" disabled=\"true\"/>"
              "<Ship name=\"Bad\" type=\"-7\"/><Ship name=\"Far\" type=\"49\"/><Airport name=\"Deck\" "
              "ship=\"LST\" size=\"80 20 5\"/></Scene>"},
};

// The first ship record is the sample landing ship, its models in the memory root, so that
// the ships of a scene are made.
void PrepareSceneNativesShip()
{
    for (const SampleModels::SFile& file : SampleModels::AllFiles())
        if (file.m_sName.rfind("Models/Ships/", 0) == 0)
            g_pSceneNativesRoot->SetFile(file.m_sName, file.m_Bytes.data(), file.m_Bytes.size());
    SBaseShipConfig& ship = *CGlobalData::GetInstance()->m_gameData.GetShipConfig(0);
    ship.m_sModelFile.copyFromChars("Models/Ships/USA_LST.model");
    ship.m_sDestroyedModelFile.copyFromChars("Models/Ships/USA_LST_Destroyed.model");
    ship.m_fLODDistance = 3000.0f;
    ship.m_fDraft = 2.5f;
    ship.m_iSmallExplosions = 3;
    ship.m_fDeckHalfLength = 48.0f;
    ship.m_fDeckHalfWidth = 7.5f;
    ship.m_fDeckZOffset = 5.0f;
    ship.m_iShipSize = 2;
    ship.m_iMaxDamageFires = 6;
    ship.m_iChimneysCount = 1;
    ship.m_ObjectDesc.m_fMaxHitPoints = 900.0f;
    ship.m_bLoaded = true;
}

void WriteSceneNativesSeeds(const char* szFolder)
{
    CSceneDescription description;
    RegisterGameSceneObjectKinds(description);
    for (const auto& seed : SCENE_NATIVE_SEEDS)
    {
        std::vector<uint8_t> vBytes;
        std::vector<std::string> vFaults;
        if (!description.WriteSceneFromText(seed[1], std::char_traits<char>::length(seed[1]), seed[0], vBytes, vFaults) ||
            !ToolFiles::WriteReplacing(std::string(szFolder) + "/" + seed[0] + ".vscene", vBytes))
            SkarrowFuzz::Fail(vFaults.empty() ? "a seed cannot be written" : vFaults.front().c_str());
    }
}

// The bytes as a scene file: as they are when they start with the header, else after a header
// whose objects chunk they are.
std::vector<uint8_t> SceneFileOf(const uint8_t* pData, size_t uSize)
{
    const uint32_t uMagic = VisChunk::MakeId('V', 'S', 'C', 'N');
    if (uSize >= 4 && (pData[0] | (pData[1] << 8) | (pData[2] << 16) | (static_cast<uint32_t>(pData[3]) << 24)) == uMagic)
        return std::vector<uint8_t>(pData, pData + uSize);
    VisByteWriter writer;
    writer.WriteU32(uMagic);
    writer.WriteU32(1);
    writer.WriteU32(VisChunk::MakeId('O', 'B', 'J', 'S'));
    writer.WriteU32(static_cast<uint32_t>(uSize));
    std::vector<uint8_t> vBytes = writer.GetBytes();
    vBytes.insert(vBytes.end(), pData, pData + uSize);
    return vBytes;
}

std::vector<CEditorObjectsContainerBase*> GameContainers(const VNEnginePlugin_cl* pPlugin)
{
    return {pPlugin->GetPlaneContainer(),      pPlugin->GetShipContainer(),      pPlugin->GetGroundVehicleContainer(),
            pPlugin->GetAirVehicleContainer(), pPlugin->GetBuildingContainer(),  pPlugin->GetWayPointContainer(),
            pPlugin->GetSpawnPointContainer(), pPlugin->GetRacePointContainer(), pPlugin->GetFragObjectContainer(),
            pPlugin->GetCameraContainer(),     pPlugin->GetParticleContainer(),  pPlugin->GetAirportContainer()};
}

bool NothingOfTheSceneLeft(const VNEnginePlugin_cl* pPlugin)
{
    for (const CEditorObjectsContainerBase* pContainer : GameContainers(pPlugin))
        if (pContainer->GetCount() != 0)
            return false;
    return pPlugin->GetGroupTree()->GetGroupCount() == 0 && !pPlugin->GetTerrainNative() &&
           !CGlobalData::GetInstance()->m_session.m_pTerrainInfo;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    // The vehicles' detail distance reads the display quality: the configuration is read once,
    // from a Config.xml of its own, before any scene is.
    TestSupport::PrimeConfigData();
    g_pSceneNativesRoot = SkarrowVisionFuzz::MountMemoryRoot();
    const char szScript[] = "function OnMissionStart() end\n";
    g_pSceneNativesRoot->SetFile("Scripts/m.lua", reinterpret_cast<const uint8_t*>(szScript), sizeof(szScript) - 1);
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    GetOrvexEnginePlugin()->InitEnginePlugin();
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();
    PrepareSceneNativesShip();
    SkarrowFuzz::WriteSeedsIfAsked(WriteSceneNativesSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    // The loader's limit is checked before anything is made of the input.
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE || uSize + SCENE_HEADER_BYTES > VSceneLoader::MAX_FILE_SIZE)
        return -1;
    const std::vector<uint8_t> vScene = SceneFileOf(pData, uSize);
    g_pSceneNativesRoot->SetFile("Scenes/fuzz.vscene", vScene.data(), vScene.size());
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    const int iEmitters = CParticleCache::GetInstance()->GetEmitterCount();
    {
        CWorld world;
        world.LoadScene("Scenes/fuzz.vscene", 0);
        if (!world.IsSceneLoaded())
            SKARROW_FUZZ_CHECK(NothingOfTheSceneLeft(pPlugin));
        else
        {
            // The groups hold only the objects the scene objects made.
            std::set<const CInteractiveObject*> objects;
            for (CEditorObjectsContainerBase* pContainer : GameContainers(pPlugin))
                for (int i = 0; i < pContainer->GetCount(); ++i)
                    if (auto* pNative = dynamic_cast<CNativeVN_InteractiveObject*>(pContainer->GetEditorObject(i)))
                        objects.insert(pNative->GetGameObject());
            const CVNIntObjectGroupTree* pTree = pPlugin->GetGroupTree();
            for (int iGroup = 0; iGroup < pTree->GetGroupCount(); ++iGroup)
                for (int i = 0; i < pTree->GetGroup(iGroup)->GetObjectCount(); ++i)
                    SKARROW_FUZZ_CHECK(objects.count(pTree->GetGroup(iGroup)->GetObject(i)) == 1);
        }
        world.UnloadScene();
        SKARROW_FUZZ_CHECK(NothingOfTheSceneLeft(pPlugin));
    }
    SKARROW_FUZZ_CHECK(!Vision::World.HasScene());
    SKARROW_FUZZ_CHECK(GetOrvexEnginePlugin()->GetEditorObjectsCount() == 0);
    SKARROW_FUZZ_CHECK(CParticleCache::GetInstance()->GetEmitterCount() == iEmitters);
    SKARROW_FUZZ_CHECK(VisBaseEntity_cl::GetEntityCount() == 0);
    Vision::ResourceSystem.PurgeAllResources();
    SKARROW_FUZZ_CHECK(VManagedResource::GetLiveResourceCount() == 0);
    return 0;
}
