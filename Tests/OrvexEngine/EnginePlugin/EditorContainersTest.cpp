// The plug-in's part in scenes: the classes of the editor objects registered while it is
// initialised, the six containers, the list of every editor object, emptying the containers,
// a scene loaded into the world and unloaded again, and the stand-alone start.
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "Tests/OrvexEngine/EnginePlugin/EditorObjectsFixture.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include "OrvexEngine/EnginePlugin/NativeOrvex_AABox.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Object3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Path3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_StaticObject3D.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/NamedAabb3d.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisPath.h"
#include "Platform/Vision/Scene/VisSceneWriter.h"
#include "Platform/Vision/Scene/VisWorld.h"

#include <memory>
#include <string>

namespace
{
// Checks the plug-in's bookkeeping of editor objects, which has two levels. Constructing an editor
// object is enough to put it in the plug-in's overall list, while it enters the container for its
// kind only by being read from a scene, through RoundTrip or CWorld::LoadScene. The tests
// therefore compare the container counts and the overall list separately. The plug-in is already
// initialised when a test body starts, so a test that shuts it down starts it again before it
// ends.
class CEditorContainersTest : public CEditorObjectsFixture
{
protected:
    // Every container's count, in the plug-in's order.
    std::vector<int> Counts() const
    {
        // The order is entity, object, text, static object, path, box, and the expected vectors
        // rely on it. No test here makes a text object, so the third number stays 0.
        return {m_pPlugin->GetEntity3DContainer()->GetCount(), m_pPlugin->GetObject3DContainer()->GetCount(),
                m_pPlugin->GetText3DContainer()->GetCount(), m_pPlugin->GetStaticObject3DContainer()->GetCount(),
                m_pPlugin->GetPath3DContainer()->GetCount(), m_pPlugin->GetBoxContainer()->GetCount()};
    }

    // One editor object of every kind, placed apart.
    void AddEveryKind(VisSceneWriter& writer)
    {
        // The editor objects are locals and die when this function returns, before the caller asks
        // the writer for its bytes. That is why the world test can expect an empty plug-in list
        // just before it loads the scene.
        CNativeOrvex_Entity3D entity;
        entity.SetName("Spawn");
        entity.GetEntity()->SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
        writer.AddObject(&entity);
        CNativeOrvex_Object3D object;
        object.SetName("Plane");
        object.SetModel("Models/Plane.model");
        writer.AddObject(&object);
        CNativeOrvex_StaticObject3D scenery;
        scenery.SetName("Hangar");
        scenery.SetStaticObject(OrvexMatrix4x4(), "Models/Hangar.model");
        writer.AddObject(&scenery);
        CNativeOrvex_Path3D path;
        path.SetName("Route");
        // The length equals the straight distance between the two nodes below, from 0 to 30 along
        // x.
        path.SetLength(30.0f);
        path.AddNode(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        path.AddNode(OrvexVector3f(30.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        writer.AddObject(&path);
        CNativeOrvex_AABox box;
        box.SetName("Zone");
        box.SetSize(OrvexVector3f(2.0f, 2.0f, 2.0f));
        writer.AddObject(&box);
    }
};
} // namespace

TEST_F(CEditorContainersTest, TheClassesOfTheEditorObjectsAreRegisteredWhileThePluginIsInitialised)
{
    struct SClass
    {
        const char* m_szName;
        const char* m_szBase;
    };
    // Boxes and 3D objects derive from the entity editor object, while paths and static objects
    // derive directly from the common base. A change to that hierarchy has to be repeated in this
    // table.
    const SClass classes[] = {{"CNativeOrvex_EditorObject", "VTypedObject"},
                              {"CNativeOrvex_Entity3D", "CNativeOrvex_EditorObject"},
                              {"CNativeOrvex_AABox", "CNativeOrvex_Entity3D"},
                              {"CNativeOrvex_Object3D", "CNativeOrvex_Entity3D"},
                              {"CNativeOrvex_Path3D", "CNativeOrvex_EditorObject"},
                              {"CNativeOrvex_StaticObject3D", "CNativeOrvex_EditorObject"}};
    EXPECT_TRUE(Vision::IsModuleRegistered(OrvexEnginePlugin_cl::GetModule()));
    for (const SClass& expected : classes)
    {
        const VType* pType = Vision::GetTypeManager().FindType(expected.m_szName);
        ASSERT_NE(pType, nullptr) << expected.m_szName;
        ASSERT_NE(pType->GetBaseType(), nullptr);
        EXPECT_STREQ(pType->GetBaseType()->GetName(), expected.m_szBase);
        EXPECT_EQ(pType->GetModule(), OrvexEnginePlugin_cl::GetModule());
        // Creating an instance through the type and comparing its type id shows that the factory
        // makes exactly this class, not one of its bases. The instance is deleted at the end of
        // each pass.
        std::unique_ptr<VTypedObject> pObject(pType->CreateInstance());
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(pObject->GetTypeId(), pType);
    }
    // The factory's entity editor object holds a plain entity; its static-object one nothing.
    std::unique_ptr<VTypedObject> pEntity(Vision::GetTypeManager().FindType("CNativeOrvex_Entity3D")->CreateInstance());
    CEntity3D* pHeld = static_cast<CNativeOrvex_Entity3D*>(pEntity.get())->GetEntity();
    ASSERT_NE(pHeld, nullptr);
    EXPECT_EQ(dynamic_cast<CObject3D*>(pHeld), nullptr);
    std::unique_ptr<VTypedObject> pStatic(Vision::GetTypeManager().FindType("CNativeOrvex_StaticObject3D")->CreateInstance());
    EXPECT_EQ(static_cast<CNativeOrvex_EditorObject*>(pStatic.get())->GetObject(), nullptr);

    // Shutting down takes back the types, the module and the containers, so lookups answer null
    // from here on. pEntity and pStatic live through the shutdown and are deleted only when the
    // test ends, after the restart.
    m_pPlugin->DeInitEnginePlugin();
    EXPECT_EQ(Vision::GetTypeManager().FindType("CNativeOrvex_Path3D"), nullptr);
    EXPECT_FALSE(Vision::IsModuleRegistered(OrvexEnginePlugin_cl::GetModule()));
    EXPECT_EQ(m_pPlugin->GetEntity3DContainer(), nullptr);
    EXPECT_EQ(m_pPlugin->GetBoxContainer(), nullptr);
    m_pPlugin->InitEnginePlugin();
}

// The Flash movies' advance task is known to the engine's type system by its name once the
// plug-in starts: a threaded task of the engine's own module, whose factory makes an empty task
// (advancing it touches no movie). It stays when the plug-in goes.
TEST_F(CEditorContainersTest, TheFlashAdvanceTaskIsAnEngineTypeMadeEmptyByItsFactory)
{
    const VType* pType = Vision::GetTypeManager().FindType("VScaleformAdvanceTask");
    ASSERT_NE(pType, nullptr);
    ASSERT_NE(pType->GetBaseType(), nullptr);
    EXPECT_STREQ(pType->GetBaseType()->GetName(), "VThreadedTask");
    // Comparing the pointer as well as the name shows that the base is the registered type itself,
    // not another one with the same name.
    EXPECT_EQ(pType->GetBaseType(), Vision::GetTypeManager().FindType("VThreadedTask"));
    EXPECT_EQ(pType->GetModule(), Vision::GetEngineModule());
    EXPECT_TRUE(pType->IsDerivedFrom(VTypedObject::GetClassTypeId()));
    std::unique_ptr<VTypedObject> pObject(pType->CreateInstance());
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetTypeId(), pType);
    auto* pTask = dynamic_cast<VScaleformAdvanceTask*>(pObject.get());
    ASSERT_NE(pTask, nullptr);
    EXPECT_EQ(pTask->m_pInstance, nullptr);
    // With no movie instance set, the task has to return without using either the instance or the
    // null argument.
    pTask->Run(nullptr);
    m_pPlugin->DeInitEnginePlugin();
    // The same pointer must come back, so the type has stayed registered throughout and was not
    // removed and made anew.
    EXPECT_EQ(Vision::GetTypeManager().FindType("VScaleformAdvanceTask"), pType);
    m_pPlugin->InitEnginePlugin();
}

TEST_F(CEditorContainersTest, EveryEditorObjectIsInThePluginsListWhileItLives)
{
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 0);
    std::unique_ptr<CNativeOrvex_EditorObject> pFirst = std::make_unique<CNativeOrvex_EditorObject>();
    std::unique_ptr<CNativeOrvex_Path3D> pSecond = std::make_unique<CNativeOrvex_Path3D>();
    std::unique_ptr<CNativeOrvex_AABox> pThird = std::make_unique<CNativeOrvex_AABox>();
    ASSERT_EQ(m_pPlugin->GetEditorObjectsCount(), 3);
    EXPECT_EQ(m_pPlugin->GetEditorObject(0), pFirst.get());
    // With three objects the valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(m_pPlugin->GetEditorObject(3), nullptr);
    EXPECT_EQ(m_pPlugin->GetEditorObject(-1), nullptr);
    // The last one takes the place of a deleted one.
    pFirst.reset();
    ASSERT_EQ(m_pPlugin->GetEditorObjectsCount(), 2);
    // The list was first, second, third. Deleting index 0 moves the third there and leaves the
    // second at 1, so an index does not stay valid across a deletion, and a forward loop that
    // deletes would skip objects.
    EXPECT_EQ(m_pPlugin->GetEditorObject(0), pThird.get());
    EXPECT_EQ(m_pPlugin->GetEditorObject(1), pSecond.get());
}

TEST_F(CEditorContainersTest, EmptyingTheContainersDeletesTheirEditorObjectsAndWhatTheyHold)
{
    // The live counts are global, so the test compares them with their values at the start instead
    // of with zero.
    const int iEntities = VisBaseEntity_cl::GetEntityCount();
    const int iPaths = VisPath_cl::GetLivePathCount();
    std::vector<VTypedObject*> read;
    for (int i = 0; i < 2; ++i)
    {
        CNativeOrvex_Entity3D entity;
        // The copy RoundTrip returns is the one that registers. The local original dies at the end
        // of the pass, which leaves 2 passes times 5 kinds, or 10 objects, in the list. The
        // containers delete these copies, so the pointers in read must not be used after the
        // clearing.
        read.push_back(RoundTrip(&entity));
        CNativeOrvex_Object3D object;
        object.SetModel("Models/Plane.model");
        read.push_back(RoundTrip(&object));
        CNativeOrvex_StaticObject3D scenery;
        read.push_back(RoundTrip(&scenery));
        CNativeOrvex_Path3D path;
        read.push_back(RoundTrip(&path));
        CNativeOrvex_AABox box;
        read.push_back(RoundTrip(&box));
    }
    // Boxes and 3D objects derive from the entity editor object, yet each is counted only in its
    // own container: the entity count is 2, not 6.
    EXPECT_EQ(Counts(), std::vector<int>({2, 2, 0, 2, 2, 2}));
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 10);
    // One that never registered (it was not read from a scene) stays.
    CNativeOrvex_Entity3D unregistered;

    m_pPlugin->ClearEditorContainers();
    EXPECT_EQ(Counts(), std::vector<int>({0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(m_pPlugin->GetEditorObjectsCount(), 1);
    EXPECT_EQ(m_pPlugin->GetEditorObject(0), &unregistered);
    EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), iEntities);
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths);
    EXPECT_EQ(m_pPlugin->GetEntity3DContainer()->Get(0), nullptr);
    // Clearing containers that are already empty must do no harm.
    m_pPlugin->ClearEditorContainers();
}

TEST_F(CEditorContainersTest, ContainersAnswerNullOutsideTheirList)
{
    CNativeOrvex_Entity3D entity;
    // Here the test owns the copy and deletes it itself. That works because the destructor takes
    // the object out of its container, so a later clearing cannot delete it a second time.
    std::unique_ptr<CNativeOrvex_Entity3D> pRead(RoundTrip(&entity));
    TEditorObjectsContainer<CEntity3D>* pContainer = m_pPlugin->GetEntity3DContainer();
    ASSERT_EQ(pContainer->GetCount(), 1);
    EXPECT_EQ(pContainer->Get(1), nullptr);
    EXPECT_EQ(pContainer->Get(-1), nullptr);
    EXPECT_EQ(pContainer->GetEditorObject(1), nullptr);
    // A registered editor object deleted by its owner leaves its container.
    pRead.reset();
    EXPECT_EQ(pContainer->GetCount(), 0);
}

TEST_F(CEditorContainersTest, AContainerThatGoesFirstLetsItsEditorObjectsKnow)
{
    CNativeOrvex_Entity3D entity;
    std::unique_ptr<CNativeOrvex_Entity3D> pRead(RoundTrip(&entity));
    ASSERT_NE(pRead->GetContainer(), nullptr);
    // Unlike ClearEditorContainers, shutting down leaves registered editor objects alive and only
    // clears their link to the container. Without that, the deletion below would reach into a
    // container that no longer exists.
    m_pPlugin->DeInitEnginePlugin();
    EXPECT_EQ(pRead->GetContainer(), nullptr);
    pRead.reset();
    m_pPlugin->InitEnginePlugin();
}

TEST_F(CEditorContainersTest, AWorldFindsTheEditorObjectsOfItsSceneAndUnloadingDeletesThem)
{
    const int iEntities = VisBaseEntity_cl::GetEntityCount();
    const int iPaths = VisPath_cl::GetLivePathCount();
    VisSceneWriter writer;
    writer.AddContext("Scene", 1000000.0f, true, 1);
    AddEveryKind(writer);
    m_Data.Write("Scenes/EveryKind.vscene", writer.GetBytes());
    ASSERT_EQ(m_pPlugin->GetEditorObjectsCount(), 0);

    std::unique_ptr<CWorld> pWorld = std::make_unique<CWorld>();
    pWorld->LoadScene("Scenes/EveryKind.vscene", 0);
    EXPECT_EQ(Counts(), std::vector<int>({1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 5);
    EXPECT_EQ(Vision::World.GetSceneObjectCount(), 5);
    // GetEditorObject returns the editor object itself, while Get returns what it holds. The path
    // and box checks below thus show that the name is passed on to the held object.
    EXPECT_EQ(m_pPlugin->GetEntity3DContainer()->GetEditorObject(0)->GetName(), "Spawn");
    EXPECT_TRUE(m_pPlugin->GetEntity3DContainer()->Get(0)->GetGlobalPosition().x == 1.0f);
    EXPECT_EQ(m_pPlugin->GetPath3DContainer()->Get(0)->GetName(), "Route");
    EXPECT_EQ(m_pPlugin->GetBoxContainer()->Get(0)->GetName(), "Zone");
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths + 1);

    // Unloading deletes the editor objects together with their entities and paths, so pointers
    // taken from the containers end here. The world is destroyed only after the checks, which
    // shows that UnloadScene does the work and not the destructor.
    pWorld->UnloadScene();
    EXPECT_EQ(Counts(), std::vector<int>({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m_pPlugin->GetEditorObjectsCount(), 0);
    EXPECT_EQ(Vision::World.GetSceneObjectCount(), 0);
    EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), iEntities);
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths);
    pWorld.reset();
}

// The engine layer inside a host without its application: the plug-in makes the engine object
// and a camera for the first player's viewport.
class CStandAlonePluginTest : public CEngineFixture
{
};

TEST_F(CStandAlonePluginTest, StartingStandAloneMakesTheEngineObjectAndAViewportCamera)
{
    // Both conditions must hold before the plug-in starts: the flag selects the stand-alone path,
    // and with no engine object yet, the one found afterwards must come from the plug-in.
    ASSERT_TRUE(GetOrvexFrameFlags().m_bStandAlone.load());
    ASSERT_EQ(GetOrvexEngine(), nullptr);
    OrvexEnginePlugin_cl* pPlugin = GetOrvexEnginePlugin();
    pPlugin->InitEnginePlugin();
    ASSERT_NE(GetOrvexEngine(), nullptr);
    CRenderManager* pRenderManager = GetOrvexEngine()->GetRenderManager();
    // Screen 1 is current straight after the start, without a frame having been run.
    EXPECT_EQ(pRenderManager->GetCurrentScreenIndex(), 1);
    ASSERT_NE(pPlugin->GetStandAloneCamera(), nullptr);
    if (SScreenViewport* pViewport = pRenderManager->GetScreenViewport(1))
    {
        EXPECT_EQ(pViewport->m_pCamera, pPlugin->GetStandAloneCamera());
    }
    EXPECT_NE(pPlugin->GetEntity3DContainer(), nullptr);

    // Shutting down also removes the engine object and the camera that the start made, so
    // pRenderManager and pViewport must not be used after this.
    pPlugin->DeInitEnginePlugin();
    EXPECT_EQ(pPlugin->GetStandAloneCamera(), nullptr);
    EXPECT_EQ(GetOrvexEngine(), nullptr);
    EXPECT_EQ(pPlugin->GetEntity3DContainer(), nullptr);
}

TEST_F(CStandAlonePluginTest, TheProgramsPluginMakesNoEngineObject)
{
    // The flag has to be cleared before InitEnginePlugin, since that call decides whether to make
    // an engine object and a camera.
    GetOrvexFrameFlags().m_bStandAlone = false;
    OrvexEnginePlugin_cl* pPlugin = GetOrvexEnginePlugin();
    pPlugin->InitEnginePlugin();
    EXPECT_EQ(GetOrvexEngine(), nullptr);
    EXPECT_EQ(pPlugin->GetStandAloneCamera(), nullptr);
    pPlugin->DeInitEnginePlugin();
}
