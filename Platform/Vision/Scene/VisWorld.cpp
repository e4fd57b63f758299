/*
 * Holds what a loaded scene brought and takes it apart again. LoadWorld first unloads the old
 * scene, then ticks a loader to its end; the AddScene methods record what is handed over and
 * register contexts and zones with the renderer and the scene manager. UnloadWorld uses those
 * records to undo the registrations. Typed objects are raw pointers marked by m_bInWorld, while
 * the other lists hold counted references.
 */
#include "Platform/Vision/Scene/VisWorld.h"

#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisTypedObject.h"

#include <algorithm>

VisWorld_cl Vision::World;

bool VisWorld_cl::LoadWorld(const char* szSceneFile)
{
    // Done before the new file is even looked at, so a failed load leaves the old scene gone.
    UnloadWorld();
    if (!szSceneFile || !*szSceneFile)
        return true;
    VSceneLoader loader;
    if (!loader.LoadScene(szSceneFile))
        return false;
    // Blocks until the loader reports its end; whether the load succeeded is asked separately
    // afterwards.
    while (!loader.Tick())
    {
    }
    return !loader.IsAborted();
}

void VisWorld_cl::UnloadWorld()
{
    Vision::Callbacks.OnBeforeSceneUnloaded.TriggerCallbacks();
    // A disposed object leaves the list itself; one that does not is taken out here.
    while (!m_Objects.empty())
    {
        // The back is read anew on each pass, with no iterator kept, because DisposeObject can
        // change the list through ForgetObject.
        VTypedObject* pObject = m_Objects.back();
        pObject->DisposeObject();
        // Compares the address without following it, since the object may be deleted by now. If
        // the back is a different object, that one is simply next.
        if (!m_Objects.empty() && m_Objects.back() == pObject)
        {
            pObject->m_bInWorld = false;
            m_Objects.pop_back();
        }
    }
    m_Entities.clear();
    m_StaticMeshInstances.clear();
    // Terrains, mirrors, lights and glares are cleared just when the flag was set, so those made
    // without it outlive the unload.
    if (m_bStaticWorld)
    {
        VTerrainManager::RemoveAllSectors();
        VisMirrorManager_cl::RemoveAllMirrors();
        VisLightSource_cl::RemoveAllLights();
        VisSunGlareManager_cl::RemoveAllGlares();
        if (vPhysXModule* pModule = vPhysXModule::GetInstance())
            pModule->RemoveAllStaticMeshPhysics();
        m_bStaticWorld = false;
    }
    for (const SSceneContext& context : m_Contexts)
    {
        // Reverses the numbering of AddSceneContext: 0 is the renderer's own collection, and node
        // 5 sits in slot 4.
        if (context.m_iNode == 0)
            Vision::Renderer.GetContexts().Remove(context.m_spContext);
        else if (IVRendererNode* pNode = Vision::Renderer.GetRendererNode(context.m_iNode - 1))
            pNode->RemoveContext(context.m_spContext);
    }
    m_Contexts.clear();
    // A slot is emptied only if it still holds the node made for the scene; a node put there by
    // other code stays.
    for (const VSmartPtr<IVRendererNode>& spNode : m_CreatedNodes)
        for (int i = 0; i < VisRenderer_cl::MAX_RENDERER_NODES; ++i)
            if (Vision::Renderer.GetRendererNode(i) == spNode.GetPtr())
                Vision::Renderer.SetRendererNode(i, nullptr);
    m_CreatedNodes.clear();
    for (const VSmartPtr<VisVisibilityZone_cl>& spZone : m_Zones)
        Vision::GetSceneManager()->RemoveVisibilityZone(spZone);
    m_Zones.clear();
    // Comes after the lists are cleared, because references held there could keep resources in
    // use.
    Vision::ResourceSystem.PurgeAllResources();
    if (vPhysXModule* pPhysics = vPhysXModule::GetInstance())
        pPhysics->PurgeUnusedShapeProxies();
    Vision::Callbacks.OnAfterSceneUnloaded.TriggerCallbacks();
}

void VisWorld_cl::Reset()
{
    SetLinearDepthFog(0.0f, 0.0f, 0);
    m_bFogEnabled = false;
    m_spActiveSky = nullptr;
    // The flag has to go along with the list, or AddSceneObject would refuse these objects later.
    for (VTypedObject* pObject : m_Objects)
        pObject->m_bInWorld = false;
    m_Objects.clear();
    m_Entities.clear();
    m_StaticMeshInstances.clear();
    m_Contexts.clear();
    m_CreatedNodes.clear();
    m_Zones.clear();
}

void VisWorld_cl::AddSceneStaticMeshInstance(VisStaticMeshInstance_cl* pInstance)
{
    if (pInstance)
        m_StaticMeshInstances.emplace_back(pInstance);
}

void VisWorld_cl::AddSceneObject(VTypedObject* pObject)
{
    if (!pObject || pObject->m_bInWorld)
        return;
    pObject->m_bInWorld = true;
    m_Objects.push_back(pObject);
}

void VisWorld_cl::AddSceneEntity(VisBaseEntity_cl* pEntity)
{
    if (pEntity)
        m_Entities.emplace_back(pEntity);
}

void VisWorld_cl::AddSceneZone(VisVisibilityZone_cl* pZone)
{
    if (!pZone)
        return;
    m_Zones.emplace_back(pZone);
    Vision::GetSceneManager()->AddVisibilityZone(pZone);
}

void VisWorld_cl::AddSceneContext(VisRenderContext_cl* pContext, int iNode)
{
    // The upper bound is inclusive because nodes count from 1: with 16 slots, iNode 16 means slot
    // 15.
    if (!pContext || iNode < 0 || iNode > VisRenderer_cl::MAX_RENDERER_NODES)
        return;
    if (iNode == 0)
        Vision::Renderer.GetContexts().Add(pContext);
    else
    {
        IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode - 1);
        if (!pNode)
        {
            // A scene's renderer node is the engine's forward renderer, drawing into the main
            // render context: its reference context is the view the game's loop draws.
            pNode = new VForwardRenderingSystem(VisRenderContext_cl::GetMainRenderContext());
            // Remembered so that UnloadWorld can tell the nodes made here from those that were
            // already in their slots.
            m_CreatedNodes.emplace_back(pNode);
            Vision::Renderer.SetRendererNode(iNode - 1, pNode);
        }
        pNode->AddContext(pContext);
    }
    m_Contexts.push_back({pContext, iNode});
}

VTypedObject* VisWorld_cl::GetSceneObject(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSceneObjectCount())
        return nullptr;
    return m_Objects[static_cast<size_t>(iIndex)];
}

bool VisWorld_cl::HasScene() const
{
    return !m_Objects.empty() || !m_Entities.empty() || !m_Contexts.empty() || !m_Zones.empty();
}

void VisWorld_cl::ForgetObject(VTypedObject* pObject)
{
    std::vector<VTypedObject*>& objects = Vision::World.m_Objects;
    auto it = std::find(objects.begin(), objects.end(), pObject);
    // An object that is not in the list is accepted, but pObject must not be null. Erasing keeps
    // the order of the rest, on which disposal from last to first depends.
    if (it != objects.end())
        objects.erase(it);
    pObject->m_bInWorld = false;
}
