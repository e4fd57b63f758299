/*
 * Connects the engine layer to the 3D engine: it registers the editor object types, owns the
 * containers they join and the list of living editor objects, and can start the engine layer
 * itself for a stand-alone host. OnInitEnginePlugin registers the module and its types, starts the
 * stand-alone engine if the frame flag is set, creates the containers and then hooks into the
 * frame and the world. OnDeInitEnginePlugin removes the hooks first and the containers last.
 * Outside that span the container pointers are null, which is why editor objects test them before
 * registering.
 */
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"

#include "OrvexEngine/EnginePlugin/NativeOrvex_AABox.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Object3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Path3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_StaticObject3D.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_Text3D.h"
#include "OrvexEngine/Implementation/Engine/OrvexApplicationImpl.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/DebugText3D.h"
#include "OrvexEngine/Implementation/Objects/ObjectsFrameImpl.h"
#include "OrvexEngine/Implementation/Objects/WorldImpl.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisTypedObject.h"

#include <initializer_list>
#include <new>

namespace
{
// The world is given a plain function pointer, so this wrapper looks the plug-in up at the time of
// the call.
void ClearEditorContainersOfThePlugin() { GetOrvexEnginePlugin()->ClearEditorContainers(); }

// The viewport of the first player, which a stand-alone host shows.
constexpr int32_t STAND_ALONE_VIEWPORT = 1;

CRenderManager* GetRenderManager()
{
    // Folds a missing engine and a missing render manager into one null, so callers have a single
    // pointer to test.
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetRenderManager() : nullptr;
}
} // namespace

OrvexEnginePlugin_cl::~OrvexEnginePlugin_cl() { DeleteContainers(); }

VModule* OrvexEnginePlugin_cl::GetModule()
{
    // Created by whichever call comes first, often a GetClassTypeId building its VType. Types and
    // plug-in thus share one module address, the one later passed to UnregisterModuleTypes.
    static VModule s_Module(PLUGIN_NAME);
    return &s_Module;
}

void OrvexEnginePlugin_cl::RegisterEditorObjectTypes()
{
    VTypeManager& types = Vision::GetTypeManager();
    // GetClassTypeId builds its VType on the first call and asks its base class for the parent
    // type: the object type asks the entity type, which asks the editor object type. A parent's
    // VType therefore exists before its child's.
    types.RegisterType(CNativeOrvex_EditorObject::GetClassTypeId());
    types.RegisterType(CNativeOrvex_Entity3D::GetClassTypeId());
    types.RegisterType(CNativeOrvex_AABox::GetClassTypeId());
    types.RegisterType(CNativeOrvex_Object3D::GetClassTypeId());
    types.RegisterType(CNativeOrvex_Text3D::GetClassTypeId());
    types.RegisterType(CNativeOrvex_Path3D::GetClassTypeId());
    types.RegisterType(CNativeOrvex_StaticObject3D::GetClassTypeId());
    // What a scene file's objects may be: editor objects that join a container (the game's
    // entity scene objects derive from the entity one). The bare editor object joins none.
    for (const VType* pBase : {CNativeOrvex_Entity3D::GetClassTypeId(), CNativeOrvex_Path3D::GetClassTypeId(),
                               CNativeOrvex_StaticObject3D::GetClassTypeId()})
        types.AddSceneObjectBase(pBase);
    // The Flash movies' advance task, a type of the engine's own module (it stays registered
    // when the plug-in goes).
    VScaleformAdvanceTask::RegisterType();
}

void OrvexEnginePlugin_cl::OnInitEnginePlugin()
{
    Vision::RegisterModule(GetModule());
    RegisterEditorObjectTypes();
    // The flag is read once; m_bStartedStandAlone remembers the outcome, so a later change of the
    // flag does not alter what OnDeInitEnginePlugin undoes.
    if (GetOrvexFrameFlags().m_bStandAlone.load())
        StartStandAlone();
    // The containers are in place before the hooks below are set, since the clearer given to the
    // world works on them.
    CreateContainers();
    CObjectsFrameImpl::Register();
    CDebugText3D::Register();
    CWorldImpl::SetEditorContainersClearer(&ClearEditorContainersOfThePlugin);
    OrvexRunLog("engine-layer plug-in: editor object types registered; the frame syncs the entities and reads the "
                "viewports' cameras");
}

void OrvexEnginePlugin_cl::OnDeInitEnginePlugin()
{
    // The hooks come off in the reverse of the order they were set, while the containers and the
    // engine layer still exist.
    CWorldImpl::SetEditorContainersClearer(nullptr);
    CDebugText3D::Unregister();
    CObjectsFrameImpl::Unregister();
    if (m_bStartedStandAlone)
    {
        // The manager is null when StartStandAlone got no further than creating the engine; the
        // camera pointer is then null too and its delete does nothing.
        if (CRenderManager* pRenderManager = GetRenderManager())
        {
            if (SScreenViewport* pViewport = pRenderManager->GetCurrentScreenViewport())
                pViewport->m_pCamera = nullptr;
            pRenderManager->SetCurrentScreenIndex(-1);
        }
        delete m_pStandAloneCamera;
        m_pStandAloneCamera = nullptr;
    }
    Vision::GetTypeManager().UnregisterModuleTypes(GetModule());
    Vision::UnregisterModule(GetModule());
    // Only an engine layer that this plug-in started is destroyed; one created by the host is left
    // to the host. It goes after the camera clean-up above, which needs its render manager.
    // Resetting the flag keeps a second de-initialisation from destroying an engine that the
    // plug-in did not start.
    if (m_bStartedStandAlone)
    {
        m_bStartedStandAlone = false;
        DestroyOrvexEngine();
    }
    DeleteContainers();
}

void OrvexEnginePlugin_cl::StartStandAlone()
{
    // Set before anything is created, so that OnDeInitEnginePlugin also undoes a start that
    // stopped halfway, for example for want of a render manager.
    m_bStartedStandAlone = true;
    CreateOrvexEngine(CStandardScreensDescriptor());
    CRenderManager* pRenderManager = GetRenderManager();
    if (!pRenderManager)
        return;
    pRenderManager->SetCurrentScreenIndex(STAND_ALONE_VIEWPORT);
    m_pStandAloneCamera = new (std::nothrow) CCamera;
    // The viewport only borrows the camera; the plug-in keeps the pointer and deletes it. If the
    // allocation failed, the viewport is given null.
    if (SScreenViewport* pViewport = pRenderManager->GetScreenViewport(STAND_ALONE_VIEWPORT))
        pViewport->m_pCamera = m_pStandAloneCamera;
}

void OrvexEnginePlugin_cl::CreateContainers()
{
    // A repeated initialisation starts with empty containers instead of leaking the earlier ones.
    DeleteContainers();
    m_pEntity3DContainer = new TEditorObjectsContainer<CEntity3D>;
    m_pObject3DContainer = new TEditorObjectsContainer<CObject3D>;
    m_pText3DContainer = new TEditorObjectsContainer<CText3D>;
    m_pStaticObject3DContainer = new TEditorObjectsContainer<CStaticObject3D>;
    m_pPath3DContainer = new TEditorObjectsContainer<CPath3D>;
    m_pBoxContainer = new TEditorObjectsContainer<OrvexNamedAabb3d>;
}

void OrvexEnginePlugin_cl::DeleteContainers()
{
    // Deleting null is harmless and every pointer is cleared below, so the call from
    // CreateContainers, the one from OnDeInitEnginePlugin and the one from the destructor can
    // follow each other in any order.
    delete m_pEntity3DContainer;
    delete m_pObject3DContainer;
    delete m_pText3DContainer;
    delete m_pStaticObject3DContainer;
    delete m_pPath3DContainer;
    delete m_pBoxContainer;
    m_pEntity3DContainer = nullptr;
    m_pObject3DContainer = nullptr;
    m_pText3DContainer = nullptr;
    m_pStaticObject3DContainer = nullptr;
    m_pPath3DContainer = nullptr;
    m_pBoxContainer = nullptr;
}

void OrvexEnginePlugin_cl::ClearEditorContainers()
{
    // The containers are different template types, and the braced list needs one element type,
    // hence the casts to the common base. A null pointer stays null through its cast, so the test
    // below also covers a call made while no containers exist. Only registered objects are reached
    // this way; an object whose load failed is in no container.
    for (CEditorObjectsContainerBase* pContainer :
         {static_cast<CEditorObjectsContainerBase*>(m_pEntity3DContainer), static_cast<CEditorObjectsContainerBase*>(m_pObject3DContainer),
          static_cast<CEditorObjectsContainerBase*>(m_pText3DContainer),
          static_cast<CEditorObjectsContainerBase*>(m_pStaticObject3DContainer),
          static_cast<CEditorObjectsContainerBase*>(m_pPath3DContainer), static_cast<CEditorObjectsContainerBase*>(m_pBoxContainer)})
    {
        if (pContainer)
            pContainer->DeleteEditorObjects();
    }
}

CNativeOrvex_EditorObject* OrvexEnginePlugin_cl::GetEditorObject(int iIndex) const
{
    // An index holds only until the next removal, because the last entry moves into the gap. With
    // 3 entries, deleting entry 0 puts entry 2 in its place, so a loop that deletes while counting
    // up would pass over it; counting down from the end does not.
    if (iIndex < 0 || iIndex >= m_vEditorObjects.GetCount())
        return nullptr;
    return m_vEditorObjects[iIndex];
}

void OrvexEnginePlugin_cl::AddEditorObject(CNativeOrvex_EditorObject* pEditorObject)
{
    // Editor objects join from their base constructor, when the derived part does not exist yet,
    // so the pointer may be stored here but no derived behaviour can be relied on.
    if (pEditorObject)
        m_vEditorObjects.PushBack(pEditorObject);
}

void OrvexEnginePlugin_cl::RemoveEditorObject(CNativeOrvex_EditorObject* pEditorObject)
{
    // Called as an editor object is being destroyed, when its derived part is already gone; the
    // pointer serves only to find the entry.
    m_vEditorObjects.Remove(pEditorObject);
}

OrvexEnginePlugin_cl* GetOrvexEnginePlugin()
{
    // Never destroyed: the engine may de-initialise its plug-ins while the process ends, and
    // editor objects may outlive the statics.
    static OrvexEnginePlugin_cl* s_pPlugin = new OrvexEnginePlugin_cl;
    return s_pPlugin;
}

// Creates the plug-in if this is its first use and hands it to the application. Types and
// containers follow only when OnInitEnginePlugin runs.
void RegisterOrvexEnginePlugin() { COrvexApplicationImpl::SetEngineLayerPlugin(GetOrvexEnginePlugin()); }
