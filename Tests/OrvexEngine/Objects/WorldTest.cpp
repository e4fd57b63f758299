// The world: a scene file loaded through the engine's scene loader while idle frames keep the
// window alive, screen 0 bound to the scene's render context (or the engine's main one),
// unloading and destruction, resources purged after each unload, and damaged scene files
// leaving an empty world.
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"
#include "OrvexEngine/Implementation/Objects/WorldImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisSceneWriter.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A typed object of a scene, as a program's would be: it reads a name and a number, and its
// program keeps (and deletes) it.
class CSceneThing : public VTypedObject
{
public:
    // Each thing enters the list when made and leaves it when destroyed, so Made holds the living
    // things in order of creation. Tests use that order to tell the tower from the hangar.
    CSceneThing() { Made().push_back(this); }
    ~CSceneThing() override
    {
        std::vector<CSceneThing*>& made = Made();
        made.erase(std::remove(made.begin(), made.end(), this), made.end());
    }

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId()
    {
        // The module comes first because the type's constructor takes its address. Both are built
        // on the first call, so no order between static objects matters.
        static VModule s_Module("Tests");
        // The type carries a factory, which lets the scene loader create a thing from the class
        // name in the file. What it makes is allocated with new and stays with the tests to
        // delete.
        static const VType s_Type("CSceneThing", []() -> VTypedObject* { return new CSceneThing; }, sizeof(CSceneThing),
                                  VTypedObject::GetClassTypeId(), &s_Module);
        return &s_Type;
    }

    // Reading and writing must go in the same order, base first, then name, then number, or the
    // loaded fields would take each other's bytes.
    void Serialize(VArchive& ar) override
    {
        VTypedObject::Serialize(ar);
        if (ar.IsLoading())
            ar >> m_sName >> m_iNumber;
        else
        {
            ar.WriteStringBinary(m_sName.c_str());
            ar << m_iNumber;
        }
    }
    void DisposeObject() override
    {
        // Counts how often the world lets the thing go. The object is not deleted here, so a test
        // can still read the count after an unload.
        ++m_iDisposed;
        VTypedObject::DisposeObject();
    }

    static std::vector<CSceneThing*>& Made()
    {
        static std::vector<CSceneThing*> s_Made;
        return s_Made;
    }
    static void DeleteAll()
    {
        // The destructor takes the thing out of the list, which is what makes this loop end. Going
        // from the back also avoids moving the remaining entries.
        while (!Made().empty())
            delete Made().back();
    }

    std::string m_sName;
    int32_t m_iNumber = 0;
    int m_iDisposed = 0;
};

// Counts the engine's scene callbacks.
class CCallbackCounter : public IVisCallbackHandler_cl
{
public:
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        // One handler serves both callbacks, so the sender's address tells them apart.
        if (pData->m_pSender == &Vision::Callbacks.OnBeforeSceneUnloaded)
            ++m_iBeforeUnload;
        else if (pData->m_pSender == &Vision::Callbacks.OnAfterSceneLoaded)
            ++m_iLoaded;
    }
    int m_iBeforeUnload = 0;
    int m_iLoaded = 0;
};

// A scene with a zone, its 3D context in renderer node 1, a plane entity and two things.
std::vector<uint8_t> AirfieldScene(float fContextPriority = CWorldImpl::SCENE_CONTEXT_PRIORITY)
{
    VisSceneWriter writer;
    writer.AddZone("Airfield", VisVector_cl(-500, -500, -50), VisVector_cl(500, 500, 500));
    // This context comes first in the file but has another priority, so binding the first context
    // found, without looking at priority, would pick the wrong one.
    writer.AddContext("Overlay", 10.0f, true, 1);
    writer.AddContext("Airfield", fContextPriority, true, 1);
    writer.AddEntity("VisBaseEntity_cl", VisVector_cl(10, 20, 30), VisMatrix3x3_cl(), "Models/Plane.model");
    // These two live on the stack and are in Made only until the function returns, so DeleteAll
    // does not meet them and the tests count only things made by a load.
    CSceneThing tower, hangar;
    tower.m_sName = "Tower";
    tower.m_iNumber = 7;
    hangar.m_sName = "Hangar";
    writer.AddObject(&tower);
    writer.AddObject(&hangar);
    std::vector<uint8_t> bytes = writer.GetBytes();
    return bytes;
}


class CWorldTest : public CEngineFixture
{
protected:
    // The engine comes up first, then the sample models are written and their folder is made a
    // data directory, so that a scene's "Models/Plane.model" can be found. The thing's type is
    // registered before any scene is read, because the loader looks classes up by name.
    void SetUp() override
    {
        CEngineFixture::SetUp();
        CreateEngine();
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        Vision::GetTypeManager().RegisterType(CSceneThing::GetClassTypeId());
        Vision::GetTypeManager().AddSceneObjectBase(CSceneThing::GetClassTypeId());
        Vision::Callbacks.OnBeforeSceneUnloaded.RegisterCallback(&m_Callbacks);
        Vision::Callbacks.OnAfterSceneLoaded.RegisterCallback(&m_Callbacks);
    }
    void TearDown() override
    {
        // The things are deleted before the base fixture takes the engine down, while what their
        // base class may need is still there.
        CSceneThing::DeleteAll();
        CEngineFixture::TearDown();
    }

    // Goes from the screen through its public render context to the implementation, which knows
    // the engine context currently bound.
    CRenderContextImpl* ScreenContext() const
    {
        return GetOrvexEngine()->GetRenderManager()->GetScreen(0)->GetRenderContext()->GetImpl();
    }

    // Empty means no scene, no visibility zones and no first renderer node. Entities are not part
    // of this, so the damaged-file test counts them separately.
    static bool WorldIsEmpty()
    {
        return !Vision::World.HasScene() && Vision::GetSceneManager()->GetNumVisibilityZones() == 0 &&
               !Vision::Renderer.GetRendererNode(0);
    }

    TestSupport::CTemporaryFolder m_Data{"world"};
    CCallbackCounter m_Callbacks;
};
} // namespace

TEST_F(CWorldTest, SceneWithAContextOfTheSceneSPriorityBindsScreenZeroToIt)
{
    m_Data.Write("Scenes/Airfield.vscene", AirfieldScene());
    CWorld world;
    world.LoadScene("Scenes/Airfield.vscene", 0);
    ASSERT_TRUE(world.IsSceneLoaded());
    EXPECT_EQ(m_Callbacks.m_iLoaded, 1);
    // Both things come from the file: those used to write it were gone before the load, and the
    // list follows the order in the file.
    ASSERT_EQ(CSceneThing::Made().size(), 2u);
    EXPECT_EQ(CSceneThing::Made()[0]->m_sName, "Tower");
    EXPECT_EQ(CSceneThing::Made()[0]->m_iNumber, 7);
    EXPECT_EQ(Vision::World.GetSceneEntityCount(), 1);

    VisRenderContext_cl* pBound = ScreenContext()->GetEngineContext();
    ASSERT_NE(pBound, nullptr);
    EXPECT_EQ(pBound->GetName(), "Airfield");
    // The binding goes both ways: the engine context's user data points back to the screen's
    // render context.
    EXPECT_EQ(pBound->GetUserData(), GetOrvexEngine()->GetRenderManager()->GetScreen(0)->GetRenderContext());
    EXPECT_TRUE(pBound->GetRenderingEnabled());

    // The scene's context draws the plane where the scene put it.
    VisionTestAccess::ClearFrameRecord();
    Vision::Renderer.GetRendererNode(0)->RenderContexts();
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    const VisRecordedContext_t* pContext = frame.FindContext("Airfield");
    ASSERT_NE(pContext, nullptr);
    ASSERT_EQ(pContext->m_iEntityCount, 1);
    // The context keeps only a first index and a count; the entities of all contexts share the
    // frame's one list.
    EXPECT_EQ(frame.m_Entities[static_cast<size_t>(pContext->m_iFirstEntity)].m_sMesh, "Models/Plane.model");
    EXPECT_EQ(frame.m_Entities[static_cast<size_t>(pContext->m_iFirstEntity)].m_vPosition, VisVector_cl(10, 20, 30));
}

// Screen 0 binds the first context of the scene's priority that renders; a switched-off one is
// passed over, and without one the engine's main context is bound.
TEST_F(CWorldTest, ScreenZeroBindsTheFirstEnabledContextOfTheScenesPriority)
{
    const float fScene = CWorldImpl::SCENE_CONTEXT_PRIORITY;
    struct SContext
    {
        const char* m_szName;
        float m_fPriority;
        bool m_bEnabled;
    };
    struct SCase
    {
        std::vector<SContext> m_vContexts;
        const char* m_szBound; // null: the engine's main context
    };
    // In turn: a context of another priority is not taken, even alone; a disabled one is not
    // taken; a disabled one does not block an enabled one after it; of two that qualify, the first
    // in the file wins.
    const SCase aCases[] = {
        {{{"Other", 999999.0f, true}}, nullptr},
        {{{"Off", fScene, false}}, nullptr},
        {{{"Off", fScene, false}, {"Airfield", fScene, true}}, "Airfield"},
        {{{"Airfield", fScene, true}, {"Second", fScene, true}}, "Airfield"},
    };
    int iScene = 0;
    for (const SCase& c : aCases)
    {
        VisSceneWriter writer;
        writer.AddZone("Airfield", VisVector_cl(-500, -500, -50), VisVector_cl(500, 500, 500));
        for (const SContext& context : c.m_vContexts)
            writer.AddContext(context.m_szName, context.m_fPriority, context.m_bEnabled, 1);
        // Each case gets its own file, and the trace names it, so a failure shows which case it
        // was.
        const std::string sFile = "Scenes/Contexts" + std::to_string(iScene++) + ".vscene";
        SCOPED_TRACE(sFile);
        m_Data.Write(sFile, writer.GetBytes());
        // Destroyed at the end of each pass, which unloads the scene, so one case's binding does
        // not carry over into the next.
        CWorld world;
        world.LoadScene(sFile.c_str(), 0);
        ASSERT_TRUE(world.IsSceneLoaded());
        VisRenderContext_cl* pBound = ScreenContext()->GetEngineContext();
        ASSERT_NE(pBound, nullptr);
        if (c.m_szBound)
            EXPECT_EQ(pBound->GetName(), c.m_szBound);
        else
            EXPECT_EQ(pBound, VisRenderContext_cl::GetMainRenderContext());
    }
}

TEST_F(CWorldTest, BindingTheBoundContextAgainChangesNoReference)
{
    m_Data.Write("Scenes/Airfield.vscene", AirfieldScene());
    CWorld world;
    world.LoadScene("Scenes/Airfield.vscene", 0);
    VisRenderContext_cl* pBound = ScreenContext()->GetEngineContext();
    // Binding again could easily add a reference without releasing the old one, which would keep
    // the scene's context alive after an unload. An equal count rules that out.
    const int iReferences = pBound->GetRefCount();
    CWorldImpl::BindMainRenderContext();
    EXPECT_EQ(ScreenContext()->GetEngineContext(), pBound);
    EXPECT_EQ(pBound->GetRefCount(), iReferences);
    // A disabled screen context switches the context it binds off.
    GetOrvexEngine()->GetRenderManager()->GetScreen(0)->GetRenderContext()->SetRenderingEnabled(false);
    EXPECT_FALSE(pBound->GetRenderingEnabled());
}

TEST_F(CWorldTest, WorldThatLoadedNothingLeavesTheEngineWorldAloneWhenDestroyed)
{
    {
        CWorld world;
        EXPECT_FALSE(world.IsSceneLoaded());
    }
    // The engine's world is shared, so a world object that loaded nothing must not unload it on
    // destruction.
    EXPECT_EQ(m_Callbacks.m_iBeforeUnload, 0);
    EXPECT_EQ(ScreenContext()->GetEngineContext(), VisRenderContext_cl::GetMainRenderContext())
        << "the main screen's context keeps the main render context it was built with";
}

TEST_F(CWorldTest, DestroyingALoadedWorldUnloadsItAndRebindsScreenZero)
{
    m_Data.Write("Scenes/Airfield.vscene", AirfieldScene());
    {
        CWorld world;
        world.LoadScene("Scenes/Airfield.vscene", 0);
        ASSERT_FALSE(WorldIsEmpty());
    }
    // The implementation's unload, then the loader's unload step.
    EXPECT_EQ(m_Callbacks.m_iBeforeUnload, 2);
    EXPECT_TRUE(WorldIsEmpty());
    // The unload takes the things out of the world but does not delete them. Each is disposed of
    // once, even though the unload callback ran twice.
    ASSERT_EQ(CSceneThing::Made().size(), 2u);
    EXPECT_EQ(CSceneThing::Made()[0]->m_iDisposed, 1);
    EXPECT_FALSE(CSceneThing::Made()[0]->IsInEngineWorld());
    EXPECT_EQ(ScreenContext()->GetEngineContext(), VisRenderContext_cl::GetMainRenderContext());
}

TEST_F(CWorldTest, LoadedAndUnloadedTwiceLeavesNoResourceBehind)
{
    m_Data.Write("Scenes/Airfield.vscene", AirfieldScene());
    VisRenderContext_cl::GetMainRenderContext(); // made on first use, with its camera
    // The baselines are taken after the main context exists; otherwise its own objects would look
    // like leaks of the scene.
    const int iTextures = VTextureObject::GetLiveTextureCount();
    const int iMeshes = VBaseMesh::GetLiveMeshCount();
    const int iObjects = VisObject3D_cl::GetLiveObjectCount();
    for (int i = 0; i < 2; ++i)
    {
        CWorld world;
        world.LoadScene("Scenes/Airfield.vscene", 0);
        ASSERT_TRUE(world.IsSceneLoaded());
        // The one new mesh is the plane's. Unloading must bring the count back by itself, while
        // the world object is still alive.
        EXPECT_EQ(VBaseMesh::GetLiveMeshCount(), iMeshes + 1);
        world.UnloadScene();
        EXPECT_TRUE(WorldIsEmpty());
        EXPECT_EQ(VBaseMesh::GetLiveMeshCount(), iMeshes);
        EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iTextures);
        EXPECT_EQ(VisObject3D_cl::GetLiveObjectCount(), iObjects);
        // The unload leaves the things to the program, so they are deleted here before the second
        // pass makes its own.
        CSceneThing::DeleteAll();
    }
    EXPECT_EQ(VManagedResource::GetLiveResourceCount(), 0);
    EXPECT_EQ(VisMeshLoader::GetManager().GetResourceCount(), 0);
}

TEST_F(CWorldTest, LoadTakingSeveralTicksRunsIdleFramesSoClosingTheWindowWorks)
{
    m_Data.Write("Scenes/Airfield.vscene", AirfieldScene());
    // With one object per tick, the scene's two things cannot be loaded in a single tick, so idle
    // frames have to run in between.
    VisionTestAccess::SetSceneObjectsPerTick(1);
    VisHeadlessWindow::Open(VVideoConfig(), 0);
    // The window is closed before the load starts, so the request can only be handled by an idle
    // frame inside LoadScene. The load still runs to its end.
    VisionTestAccess::CloseWindow();
    CWorld world;
    world.LoadScene("Scenes/Airfield.vscene", 0);
    EXPECT_TRUE(world.IsSceneLoaded());
    EXPECT_EQ(CSceneThing::Made().size(), 2u);
    const std::vector<UINT> exitCodes = ExitCodes();
    ASSERT_FALSE(exitCodes.empty());
    EXPECT_EQ(exitCodes.front(), 0u); // closing the window ends the program at once
    EXPECT_EQ(GetOrvexEngine()->GetQuitCode(), ORVEX_QUIT_IMMEDIATE);
}

// Damaged scene files: each is reported and leaves an empty world drawn through the engine's
// main context.
namespace
{
struct SBadSceneCase
{
    const char* m_szName;
    std::vector<uint8_t> m_Bytes; // none: the file is missing
    const char* m_szFault;
};

// Without this a failure would print the scene's bytes.
void PrintTo(const SBadSceneCase& bad, std::ostream* pStream) { *pStream << bad.m_szName; }

// The test framework calls this while it registers the tests, before any fixture has created an
// engine, so writing scenes must work without one.
std::vector<SBadSceneCase> BadSceneCases()
{
    const std::vector<uint8_t> good = AirfieldScene();
    std::vector<SBadSceneCase> cases;
    cases.push_back({"Missing", {}, "not in the data directories"});
    // Three bytes short, the last chunk still claims its full size, so reading it runs beyond the
    // file.
    cases.push_back({"Truncated", std::vector<uint8_t>(good.begin(), good.end() - 3), "runs past the end"});
    cases.push_back({"NotAScene", {'<', 's', 'c', 'e', 'n', 'e', '>'}, "does not begin with"});
    {
        // The last object names a class nobody registered.
        std::vector<uint8_t> bytes = good;
        const std::string sKnown = "CSceneThing";
        // The search goes backwards from the last place the name could fit, so it meets the last
        // object's class name first. Changing one letter keeps all lengths valid, and the unknown
        // class is the only fault.
        for (size_t u = bytes.size() - sKnown.size(); u > 0; --u)
            if (std::equal(sKnown.begin(), sKnown.end(), bytes.begin() + static_cast<long>(u)))
            {
                bytes[u] = 'X';
                break;
            }
        cases.push_back({"UnknownClass", bytes, "unknown class 'XSceneThing'"});
    }
    {
        VisSceneWriter writer;
        writer.AddContext("Airfield", 1000000.0f, true, 1);
        writer.AddEntity("CAirplane", VisVector_cl(), VisMatrix3x3_cl(), "");
        cases.push_back({"UnknownEntityClass", writer.GetBytes(), "unknown entity class 'CAirplane'"});
    }
    {
        VisSceneWriter writer;
        writer.AddZone("Airfield", VisVector_cl(-1, -1, -1), VisVector_cl(1, 1, 1));
        // The file is well formed; only the node number is out of range.
        writer.AddContext("Airfield", 1000000.0f, true, 17);
        cases.push_back({"NoSuchRendererNode", writer.GetBytes(), "names renderer node 17"});
    }
    {
        // An object count the chunk cannot hold.
        std::vector<uint8_t> bytes = good;
        const std::string sId = "OBJS";
        const auto it = std::search(bytes.begin(), bytes.end(), sId.begin(), sId.end());
        // The count starts 8 bytes after the start of the chunk's id, low byte first, so its high
        // byte is 3 further on. A count of 2 would become 0x7F000002, which is huge but still
        // positive as a signed number.
        bytes[static_cast<size_t>(it - bytes.begin()) + 8 + 3] = 0x7F; // the count's high byte
        cases.push_back({"ObjectCountBeyondTheChunk", bytes, "that the chunk's"});
    }
    return cases;
}

class CBadSceneTest : public CWorldTest, public ::testing::WithParamInterface<SBadSceneCase>
{
};
} // namespace

TEST_P(CBadSceneTest, IsReportedAndLeavesAnEmptyWorld)
{
    const SBadSceneCase& bad = GetParam();
    // Without bytes no file is written, which is the missing-file case.
    if (!bad.m_Bytes.empty())
        m_Data.Write("Scenes/Bad.vscene", bad.m_Bytes);
    CReportCapture reports;
    CWorld world;
    world.LoadScene("Scenes/Bad.vscene", 0);
    EXPECT_FALSE(world.IsSceneLoaded());
    EXPECT_TRUE(reports.Contains(bad.m_szFault)) << bad.m_szFault;
    EXPECT_TRUE(reports.Contains("Scenes/Bad.vscene"));
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("Error loading vscene file: ChunkID:"));
    // Some faults show only late: the unknown class is the last object, after the zone, the
    // contexts and the first thing were read. Those parts have to be undone as well.
    EXPECT_TRUE(WorldIsEmpty());
    EXPECT_EQ(Vision::World.GetSceneEntityCount(), 0);
    // Things made before the fault may still exist, as they belong to the program, but none may
    // remain in the world. If the load made none, the loop has nothing to check.
    for (const CSceneThing* pThing : CSceneThing::Made())
        EXPECT_FALSE(pThing->IsInEngineWorld());
    EXPECT_EQ(ScreenContext()->GetEngineContext(), VisRenderContext_cl::GetMainRenderContext());
    // The good scene's entity names the plane model, so a load that fails after reading it must
    // also give that mesh up.
    EXPECT_EQ(VisMeshLoader::GetManager().GetResourceCount(), 0);
}

// The case names become parts of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, CBadSceneTest, ::testing::ValuesIn(BadSceneCases()),
                         [](const ::testing::TestParamInfo<SBadSceneCase>& info) { return info.param.m_szName; });
