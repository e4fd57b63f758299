// Plug-in modules and their clean-up, the editor query, the terrain manager's sector
// callbacks, and faults that say where they were found.
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisEditorManager.h"
#include "Platform/Vision/VisPlugin.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Records the sender of each sector callback and raises the sector's maximum height by 100, so a
// test can read from the height how often the handler ran and from the list which callback called
// it.
class CRaisingHandler : public IVisCallbackHandler_cl
{
public:
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        VTerrainSectorDataObject* pSector = dynamic_cast<VTerrainSectorDataObject*>(pData);
        // A failed assertion here leaves only this handler, not the test; the sector then stays
        // unraised and the height checks in the test fail as well.
        ASSERT_NE(pSector, nullptr);
        m_vSenders.push_back(pData->m_pSender);
        pSector->m_pSector->SetMaxHeight(pSector->m_pSector->GetMaxHeight() + 100.0f);
    }
    std::vector<VisCallback_cl*> m_vSenders;
};

class CNamedPlugin : public IVisPlugin_cl
{
public:
    void OnInitEnginePlugin() override {}
    void OnDeInitEnginePlugin() override {}
    const char* GetPluginName() override { return "Named"; }
};
} // namespace

TEST(VisionModules, AModulesCleanUpForgetsItsTypesAndTheModule)
{
    CNamedPlugin plugin;
    VModule module("Named", 0x01000100, "Product", "Maker", "What it is", &plugin);
    EXPECT_EQ(module.GetVersion(), 0x01000100u);
    EXPECT_EQ(module.GetPlugin(), &plugin);
    static const VType s_Type("CNamedThing", nullptr, 8, VTypedObject::GetClassTypeId(), &module);
    Vision::RegisterModule(&module);
    Vision::GetTypeManager().RegisterType(&s_Type);
    Vision::GetTypeManager().AddSceneObjectBase(&s_Type);
    {
        // The clean-up does its work when this scope ends: the checks inside still find the type
        // and its scene object base, the same checks after the brace no longer do.
        VModuleCleanup cleanup(&module);
        EXPECT_EQ(Vision::GetTypeManager().FindType("CNamedThing"), &s_Type);
        EXPECT_TRUE(Vision::GetTypeManager().IsSceneObjectType(&s_Type));
        EXPECT_FALSE(Vision::GetTypeManager().IsSceneObjectType(VTypedObject::GetClassTypeId()));
    }
    EXPECT_EQ(Vision::GetTypeManager().FindType("CNamedThing"), nullptr);
    EXPECT_FALSE(Vision::GetTypeManager().IsSceneObjectType(&s_Type)) << "a base goes with its module's types";
    EXPECT_FALSE(Vision::IsModuleRegistered(&module));

    // The plug-in's own init and de-init overrides are empty, so the flag followed here is kept by
    // the base class around those calls.
    EXPECT_FALSE(plugin.IsInitialized());
    plugin.InitEnginePlugin();
    EXPECT_TRUE(plugin.IsInitialized());
    plugin.DeInitEnginePlugin();
    EXPECT_FALSE(plugin.IsInitialized());
}

TEST(VisionModules, TheEngineRunsOutsideItsEditorUnlessATestSaysOtherwise)
{
    EXPECT_FALSE(Vision::Editor.IsInEditor());
    VisionTestAccess::SetRunningInEditor(true);
    EXPECT_TRUE(Vision::Editor.IsInEditor());
    // Resetting the engine also takes back the editor setting, so it does not leak into later
    // tests.
    VisionTestAccess::ResetEngine();
    EXPECT_FALSE(Vision::Editor.IsInEditor());
}

TEST(VisionTerrain, EverySectorCreatedOrLoadedIsHandedToTheHandlers)
{
    CRaisingHandler handler;
    VTerrainManager::OnSectorCreated.RegisterCallback(&handler);
    VTerrainManager::OnSectorLoaded.RegisterCallback(&handler);
    VTerrainSector* pSector = VTerrainManager::CreateSector(1, 2, -10.0f, 50.0f);
    // The handler has run before CreateSector returns: 50 + 100 = 150. Loading the same sector
    // runs it once more and gives 250.
    EXPECT_EQ(pSector->GetMaxHeight(), 150.0f);
    VTerrainManager::LoadSector(pSector);
    EXPECT_EQ(pSector->GetMaxHeight(), 250.0f);
    // Compares the whole list, so an extra, missing or swapped callback fails too.
    EXPECT_EQ(handler.m_vSenders,
              (std::vector<VisCallback_cl*>{&VTerrainManager::OnSectorCreated, &VTerrainManager::OnSectorLoaded}));
    EXPECT_EQ(VTerrainManager::GetSectorCount(), 1);
    EXPECT_EQ(VTerrainManager::GetSector(0), pSector);
    EXPECT_EQ(VTerrainManager::GetSector(1), nullptr);
    // The handler is a local while the callbacks are static, so its registration has to be gone
    // before the test returns; the last check confirms this for OnSectorCreated.
    VisionTestAccess::ResetEngine();
    EXPECT_EQ(VTerrainManager::GetSectorCount(), 0);
    EXPECT_EQ(VTerrainManager::OnSectorCreated.GetCallbackCount(), 0);
}

TEST(VisionArchive, AFaultCarriesTheContextPutBeforeItsReason)
{
    const uint8_t bytes[2] = {1, 2};
    // The last argument is the offset at which these bytes start in the whole file. Reading four
    // bytes from two fails at position 0, which is reported as 100 + 0 = 100.
    VArchive ar(bytes, sizeof(bytes), "scene.vscene", 100);
    // No fault exists yet, so this context must leave no trace in the later message.
    ar.AddErrorContext("ignored: ");
    int32_t iValue = 0;
    ar >> iValue;
    ASSERT_TRUE(ar.HasError());
    ar.AddErrorContext("CThing 'x': ");
    // rfind with position 0 can match only at the start of the text, so 0 means the message begins
    // with this prefix.
    EXPECT_EQ(ar.GetError().rfind("offset 100: CThing 'x': ", 0), 0u) << ar.GetError();
}
