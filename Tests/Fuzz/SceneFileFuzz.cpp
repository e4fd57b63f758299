// Scene files of the 3D-engine stand-in, loaded by the engine layer's world as the game loads
// its scenes: zones, render contexts, entities made by class name (their model from a fixed
// plane, their scaling, their keys) and typed objects of a program's class that reads text,
// numbers, vectors, matrices and objects inside it, and the game's five screen-effect records
// (scattering, motion blur, camera dust, plane shadow, antialiasing), which join their renderer
// node and initialise with the game's shader libraries. Whatever the file holds, the load ends
// (finished or stopped on a fault), every entity it made has a scaling the loader takes, and
// unloading the world leaves nothing of it: no zone, context, renderer node, entity, light,
// sun glare, resource or typed object in the engine world, and every object the program was handed can be
// deleted by it.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> makes the target write its seeds there with the engine's
// own scene writer, then end (Tests/Fuzz/make_corpus.sh does this).
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/VNEnginePlugin/EffectRegistration.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/Scene/VisSceneWriter.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A program's scene object: every kind of archive value, and objects of its own kind inside.
class CFuzzThing : public VTypedObject
{
public:
    CFuzzThing() { Alive().push_back(this); }
    ~CFuzzThing() override
    {
        for (CFuzzThing* pChild : m_Children)
            delete pChild;
        Alive().erase(std::remove(Alive().begin(), Alive().end(), this), Alive().end());
    }

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId()
    {
        static VModule s_Module("Fuzz");
        static const VType s_Type("CFuzzThing", []() -> VTypedObject* { return new CFuzzThing; }, sizeof(CFuzzThing),
                                  VTypedObject::GetClassTypeId(), &s_Module);
        return &s_Type;
    }

    void Serialize(VArchive& ar) override
    {
        VTypedObject::Serialize(ar);
        if (!ar.IsLoading())
        {
            ar.WriteStringBinary(m_sText.c_str());
            ar << static_cast<int32_t>(m_Children.size()) << 0.5f << m_vVector << m_mRotation << m_mTransform
               << static_cast<uint8_t>(m_Children.size());
            for (CFuzzThing* pChild : m_Children)
                ar.WriteObject(pChild);
            return;
        }
        uint8_t uChildren = 0;
        int32_t iNumber = 0;
        float fValue = 0.0f;
        ar >> m_sText >> iNumber >> fValue >> m_vVector >> m_mRotation >> m_mTransform >> uChildren;
        for (uint8_t i = 0; i < uChildren && !ar.HasError(); ++i)
            if (VTypedObject* pChild = ar.ReadObject(GetClassTypeId()))
            {
                static_cast<CFuzzThing*>(pChild)->m_bTopLevel = false;
                m_Children.push_back(static_cast<CFuzzThing*>(pChild));
            }
    }

    static std::vector<CFuzzThing*>& Alive()
    {
        static std::vector<CFuzzThing*> s_Alive;
        return s_Alive;
    }

    std::string m_sText;
    VisVector_cl m_vVector;
    VisMatrix3x3_cl m_mRotation;
    VisMatrix4x4_cl m_mTransform;
    std::vector<CFuzzThing*> m_Children;
    bool m_bTopLevel = true;
};

SkarrowVisionFuzz::CMemoryFileSystem* g_pRoot = nullptr;

void WriteSeed(const std::string& sPath, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(sPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An airfield as a game scene holds it, an empty scene, and one of nested objects only.
// A record written byte for byte under a class's name: a screen effect's record of an older
// version, cut short or run on.
class CRecordAs : public VTypedObject
{
public:
    CRecordAs(const VType* pType, std::vector<uint8_t> bytes) : m_pType(pType), m_Bytes(std::move(bytes)) {}
    const VType* GetTypeId() const override { return m_pType; }
    void Serialize(VArchive& ar) override
    {
        for (uint8_t uByte : m_Bytes)
            ar << uByte;
    }

private:
    const VType* m_pType;
    std::vector<uint8_t> m_Bytes;
};

// The scattering record of a version on renderer node 1: the later versions add their fields at
// the end.
std::vector<uint8_t> ScatteringRecord(uint8_t uVersion, float fBlurPasses = 6.0f)
{
    VArchive ar;
    ar << uVersion << int32_t(1);
    for (int i = 0; i < 4; ++i)
        ar << 0.5f;
    ar << VColorRef{1, 2, 3, 4} << VColorRef{5, 6, 7, 8};
    ar << 10.0f << 4500.0f << 12.0f << 0.8f << 14.0f << 15.0f;
    ar << VColorRef{20, 21, 22, 23} << VColorRef{24, 25, 26, 27};
    ar << 30.0f << 31.0f << 9000.0f << 33.0f;
    if (uVersion >= 2)
        ar << int32_t(1) << VColorRef{40, 41, 42, 43} << VColorRef{44, 45, 46, 47} << int32_t(1) << fBlurPasses << 2.0f
           << 3.0f;
    if (uVersion >= 3)
        ar << VColorRef{50, 51, 52, 53} << 1.0f << 0.0f;
    return ar.GetBytes();
}

// The camera dust record of a version on renderer node 1: version 1 adds the flare texture after
// the dust's, version 2 the flares at the end.
std::vector<uint8_t> DustRecord(uint8_t uVersion, const std::string& sDust = "Textures/Dust.dds")
{
    VArchive ar;
    ar << uVersion << int32_t(1);
    ar.WriteStringBinary(sDust.c_str());
    if (uVersion >= 1)
        ar.WriteStringBinary("Textures/SunFlare.dds");
    ar << 0.5f << 10.0f << 2.0f << int32_t(1) << 0.0f;
    if (uVersion >= 2)
        ar << 0.2f << VColorRef{255, 240, 200, 255} << 0.4f << VColorRef{200, 220, 255, 255} << 0.1f << 1.0f << 2.0f
           << 0.5f << 0.6f << int32_t(1);
    return ar.GetBytes();
}

// A component's own record as it writes it, on renderer node 1.
std::vector<uint8_t> WrittenRecord(VPostProcessingBaseComponent& component)
{
    component.SetOwnerSlot(1);
    VArchive ar;
    component.Serialize(ar);
    return ar.GetBytes();
}

// A scene of one view on renderer node 1 with the "PlaneShadow" light, and the records.
std::vector<uint8_t> EffectScene(const std::vector<std::pair<const VType*, std::vector<uint8_t>>>& records)
{
    VisSceneWriter scene;
    scene.AddContext("Scene", 1000000.0f, true, 1, VisVector_cl(0, -400, 120));
    scene.AddLight("PlaneShadow", 3, VisVector_cl(0.3f, 0.2f, -1.0f), true);
    scene.AddSunGlare(VisVector_cl(0.3f, -0.8f, 0.5f));
    for (const auto& record : records)
    {
        CRecordAs object(record.first, record.second);
        scene.AddObject(&object);
    }
    return scene.GetBytes();
}

void WriteEffectSeeds(const std::string& sFolder)
{
    const VType* pScattering = CPostProcessScattering::GetClassTypeId();
    const VType* pDust = CPostProcessCameraDust::GetClassTypeId();
    CPostProcessMotionBlur blur;
    CShadowRenderer shadow;
    shadow.SetVariable("m_vShadowColor", "0,0,0,128");
    CAntialiasing antialiasing;
    const std::vector<std::pair<const VType*, std::vector<uint8_t>>> latest = {
        {pScattering, ScatteringRecord(3)},
        {CPostProcessMotionBlur::GetClassTypeId(), WrittenRecord(blur)},
        {pDust, DustRecord(3)},
        {CShadowRenderer::GetClassTypeId(), WrittenRecord(shadow)},
        {CAntialiasing::GetClassTypeId(), WrittenRecord(antialiasing)},
    };
    WriteSeed(sFolder + "/effects.vscene", EffectScene(latest));
    for (uint8_t uVersion = 1; uVersion <= 2; ++uVersion)
        WriteSeed(sFolder + "/scattering-v" + std::to_string(uVersion) + ".vscene",
                  EffectScene({{pScattering, ScatteringRecord(uVersion)}}));
    for (uint8_t uVersion = 0; uVersion <= 2; ++uVersion)
        WriteSeed(sFolder + "/dust-v" + std::to_string(uVersion) + ".vscene", EffectScene({{pDust, DustRecord(uVersion)}}));
    // Each record cut half way, and each run on by a few bytes the next object would have.
    for (const auto& record : latest)
    {
        const std::string sName = record.first->GetName();
        std::vector<uint8_t> cut(record.second.begin(), record.second.begin() + record.second.size() / 2);
        WriteSeed(sFolder + "/" + sName + "-cut.vscene", EffectScene({{record.first, cut}}));
        std::vector<uint8_t> longer = record.second;
        longer.insert(longer.end(), {1, 0, 0, 0, 0x41, 0x42});
        WriteSeed(sFolder + "/" + sName + "-long.vscene", EffectScene({{record.first, longer}, record}));
    }
    // Over-long values: a dust texture name of 5,000 characters, a glow blurred a billion times.
    WriteSeed(sFolder + "/dust-long-name.vscene", EffectScene({{pDust, DustRecord(3, std::string(5000, 'd') + ".dds")}}));
    WriteSeed(sFolder + "/scattering-huge-blur.vscene", EffectScene({{pScattering, ScatteringRecord(3, 1.0e9f)}}));
}

void WriteSeeds(const char* szFolder)
{
    const std::string sFolder(szFolder);
    WriteEffectSeeds(sFolder);
    VisSceneWriter airfield;
    airfield.AddZone("Airfield", VisVector_cl(-500, -500, -50), VisVector_cl(500, 500, 500));
    airfield.AddContext("Overlay", 10.0f, true, 1);
    airfield.AddContext("Airfield", 1000000.0f, true, 1, VisVector_cl(0, -100, 20));
    airfield.AddEntity("VisBaseEntity_cl", VisVector_cl(10, 20, 30), VisMatrix3x3_cl(), "Models/Plane.model");
    airfield.AddEntity("VisBaseEntity_cl", VisVector_cl(-100, 50, 20), VisMatrix3x3_cl(), "", VisVector_cl(300, 200, 40));
    airfield.SetLastEntityKey("AABB_0");
    airfield.AddLight("PlaneShadow", 3, VisVector_cl(0.3f, 0.2f, -1.0f), true);
    airfield.AddSunGlare(VisVector_cl(0.3f, -0.8f, 0.5f));
    CFuzzThing* pTower = new CFuzzThing;
    pTower->m_sText = "Tower";
    pTower->m_Children.push_back(new CFuzzThing);
    airfield.AddObject(pTower);
    WriteSeed(sFolder + "/airfield.vscene", airfield.GetBytes());
    WriteSeed(sFolder + "/empty.vscene", VisSceneWriter().GetBytes());
    // A coast: two by two sectors of 5 samples, the ground falling from 10 to -20 towards the
    // south, with the water at sea level over it.
    VisSceneWriter coast;
    std::vector<float> heights;
    for (int iSectorY = 0; iSectorY < 2; ++iSectorY)
        for (int iSectorX = 0; iSectorX < 2; ++iSectorX)
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c)
                    heights.push_back(std::min(10.0f, -20.0f + 7.5f * static_cast<float>(iSectorY * 4 + r)));
    coast.SetTerrainHeights(VisVector_cl(-400, -400, 0), 400.0f, 2, 2, 5, heights, "Coast/Terrain.vtc");
    coast.AddPlanarWater(VisVector_cl(0, -300, 0), 800.0f, 200.0f);
    WriteSeed(sFolder + "/coast.vscene", coast.GetBytes());
    VisSceneWriter nested;
    CFuzzThing* pInner = pTower;
    for (int i = 0; i < 3; ++i)
    {
        pInner->m_Children.push_back(new CFuzzThing);
        pInner = pInner->m_Children.back();
    }
    nested.AddObject(pTower);
    nested.AddObject(nullptr);
    WriteSeed(sFolder + "/nested.vscene", nested.GetBytes());
    delete pTower;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterVNEffectClasses();
    SkarrowFuzz::WriteSeedsIfAsked(WriteSeeds);
    g_pRoot = SkarrowVisionFuzz::MountMemoryRoot();
    // The screen effects' shader libraries, as the game's data holds them.
    for (const char* szLibrary : {"VNScattering", "VNMotionBlur", "FrameBufferFX", "ShadowRenderer", "VNAntiailiasing"})
    {
        std::ifstream file(std::string(SKARROW_SOURCE_DIR "/Data/Shaders/") + szLibrary + ".ShaderLib", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        g_pRoot->SetFile(std::string("Shaders/") + szLibrary + ".ShaderLib", bytes.data(), bytes.size());
    }
    Vision::GetTypeManager().RegisterType(CFuzzThing::GetClassTypeId());
    Vision::GetTypeManager().AddSceneObjectBase(CFuzzThing::GetClassTypeId());
    for (const SampleModels::SFile& file : SampleModels::AllFiles())
        if (file.m_sName == "Models/Plane.model" || file.m_sName == "Textures/Plane.dds")
            g_pRoot->SetFile(file.m_sName, file.m_Bytes.data(), file.m_Bytes.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, VSceneLoader::MAX_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT);
    g_pRoot->SetFile("fuzz.vscene", pData, uSize);
    {
        CWorld world;
        world.LoadScene("fuzz.vscene", 0);
        if (!world.IsSceneLoaded())
            SKARROW_FUZZ_CHECK(!Vision::World.HasScene());
        for (int i = 0; i < Vision::World.GetSceneEntityCount(); ++i)
            SKARROW_FUZZ_CHECK(VSceneLoaderIsEntityScale(Vision::World.GetSceneEntity(i)->GetScaling()));
        world.UnloadScene();
        SKARROW_FUZZ_CHECK(!Vision::World.HasScene());
    }
    SKARROW_FUZZ_CHECK(Vision::GetSceneManager()->GetNumVisibilityZones() == 0);
    SKARROW_FUZZ_CHECK(Vision::Renderer.GetContexts().GetCount() == 0);
    for (int i = 0; i < VisRenderer_cl::MAX_RENDERER_NODES; ++i)
        SKARROW_FUZZ_CHECK(Vision::Renderer.GetRendererNode(i) == nullptr);
    SKARROW_FUZZ_CHECK(VisBaseEntity_cl::GetEntityCount() == 0);
    SKARROW_FUZZ_CHECK(VisLightSource_cl::GetLightCount() == 0);
    SKARROW_FUZZ_CHECK(VisSunGlareManager_cl::GetGlareCount() == 0);
    SKARROW_FUZZ_CHECK(VManagedResource::GetLiveResourceCount() == 0);

    // The program deletes what it was handed.
    std::vector<CFuzzThing*> topLevel;
    for (CFuzzThing* pThing : CFuzzThing::Alive())
    {
        SKARROW_FUZZ_CHECK(!pThing->IsInEngineWorld());
        if (pThing->m_bTopLevel)
            topLevel.push_back(pThing);
    }
    for (CFuzzThing* pThing : topLevel)
        delete pThing;
    SKARROW_FUZZ_CHECK(CFuzzThing::Alive().empty());
    return 0;
}
