/*
 * Runs the world side of a frame and makes its entities and their models. Most of the phase
 * methods do no more than record their phase, so the frame record shows the order in which the
 * caller ran them; the two physics phases also forward to the application's physics module.
 * CreateEntity goes from a class name through the type manager to a new object, then gets its
 * model from LoadDynamicMesh, which shares meshes through the resource manager under one lock. The
 * debug drawing methods draw nothing themselves but hand filled records to the frame record.
 */
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderer.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFramePhase.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Platform/Vision/VisionApp.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

VisGame_cl Vision::Game;

namespace
{
// Held from the lookup of a key until its mesh is registered, so two threads asking for the same
// file cannot both load it. It is recursive, so a thread that already holds it can enter
// LoadDynamicMesh again.
std::recursive_mutex g_MeshLoadMutex;
// Numbers the unique meshes so that no two share a key. It goes up before the file is read, so a
// failed load uses up a number.
std::atomic<unsigned int> g_uUniqueMeshes{0};

// Dynamic meshes are found under their own keys, apart from static meshes of the same file.
const char* const DYNAMIC_KEY_PREFIX = "<dynamic>/";

// Asks the application anew on each call, so no pointer is kept here that could outlive the
// module. Null when there is no application or it has no module.
IVisPhysicsModule_cl* CurrentPhysicsModule()
{
    VisionApp_cl* pApplication = Vision::GetApplication();
    return pApplication ? pApplication->GetPhysicsModule() : nullptr;
}
} // namespace

void VisGame_cl::IncFrameCounter()
{
    ++m_uFrameCounter;
    VisRecordFramePhase(VIS_PHASE_FRAME_COUNTER);
}

unsigned int VisGame_cl::GetFrameCounter() const { return m_uFrameCounter.load(); }

VisBaseEntity_cl* VisGame_cl::CreateEntity(const char* szClassName, const VisVector_cl& vPosition,
                                           const char* szModelFile, const char* /*szVariables*/)
{
    const VType* pType = Vision::GetTypeManager().FindType(szClassName);
    // The class is checked before an instance is made, so a registered type that is not an entity
    // is turned away without running its constructor.
    if (!pType || !pType->IsDerivedFrom(VisBaseEntity_cl::GetClassTypeId()))
    {
        Vision::Error.Warning("VisGame_cl::CreateEntity: '%s' is not a registered entity class",
                              szClassName ? szClassName : "");
        return nullptr;
    }
    VTypedObject* pObject = pType->CreateInstance();
    // The type record's word is not enough: the cast confirms that the object made really is an
    // entity. A null object also ends in the branch below, where deleting null does nothing.
    VisBaseEntity_cl* pEntity = dynamic_cast<VisBaseEntity_cl*>(pObject);
    if (!pEntity)
    {
        Vision::Error.Warning("VisGame_cl::CreateEntity: class '%s' made no entity", szClassName);
        delete pObject;
        return nullptr;
    }
    pEntity->SetPosition(vPosition);
    if (szModelFile && *szModelFile)
        pEntity->SetMesh(LoadDynamicMesh(szModelFile, true));
    return pEntity;
}

// Works in the order key, lock, lookup, read, build, register. A shared mesh that is found returns
// before the file is read, so the bone-less switch affects fresh loads and leaves a mesh already
// registered as it was built.
VDynamicMesh* VisGame_cl::LoadDynamicMesh(const char* szFileName, bool bReport, bool bUnique)
{
    const char* szMethod = "VisGame_cl::LoadDynamicMesh";
    // Cleared first, so that an error left by an earlier load is not taken for one of this call.
    VisSetLastResourceError(std::string());
    std::string sKey;
    VisModelData_t data;
    if (!szFileName || !*szFileName || !VisResourceManager_cl::MakeKey(szFileName, true, sKey))
    {
        VisMeshLoader::ReadModelFile(szMethod, szFileName, data, bReport); // the missing or refused name
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(g_MeshLoadMutex);
    VisResourceManager_cl& manager = VisMeshLoader::GetManager();
    // With bUnique the prefix gets a second one in front: the first unique mesh of a file with key
    // K is registered as "<unique 1>/<dynamic>/K", which a shared lookup of "<dynamic>/K" does not
    // match.
    sKey = DYNAMIC_KEY_PREFIX + sKey;
    if (!bUnique)
    {
        if (VManagedResource* pFound = manager.FindResourceByKey(sKey))
        {
            pFound->UpdateTimeStamp();
            return static_cast<VDynamicMesh*>(pFound);
        }
    }
    else
        sKey = "<unique " + std::to_string(++g_uUniqueMeshes) + ">/" + sKey;
    if (!VisMeshLoader::ReadModelFile(szMethod, szFileName, data, bReport))
        return nullptr;
    // Loaded under the renderer's bone-less switch, the model keeps no skeleton (nor the
    // sequences that would pose one).
    if (Vision::Renderer.m_bLoadWithoutBones)
    {
        data.m_bHasSkeleton = false;
        data.m_Bones.clear();
        data.m_bHasSequences = false;
        data.m_Sequences.clear();
    }
    VDynamicMesh* pMesh = new VDynamicMesh(szFileName, data);
    pMesh->SetResourceFlag(VRESOURCEFLAG_FROM_FILE);
    pMesh->UpdateTimeStamp();
    // Registered last, once the flag and time stamp are set, so a lookup that finds the mesh finds
    // it finished.
    manager.AddResource(pMesh, sKey);
    return pMesh;
}

void VisGame_cl::ProcessMessageQueue() { VisRecordFramePhase(VIS_PHASE_MESSAGE_QUEUE); }

void VisGame_cl::FreeRemovedEntities() { VisRecordFramePhase(VIS_PHASE_FREE_REMOVED_ENTITIES); }

void VisGame_cl::RunPreThinkFunction(float /*fTimeDelta*/) { VisRecordFramePhase(VIS_PHASE_PRE_THINK); }

void VisGame_cl::RunThinkFunction(float /*fTimeDelta*/) { VisRecordFramePhase(VIS_PHASE_THINK); }

void VisGame_cl::HandleAllLightSources(float /*fTimeDelta*/) { VisRecordFramePhase(VIS_PHASE_LIGHT_SOURCES); }

void VisGame_cl::RunUpdateLoop() { VisRecordFramePhase(VIS_PHASE_UPDATE_LOOP); }

void VisGame_cl::ResetUpdatedEntitiesList() { VisRecordFramePhase(VIS_PHASE_RESET_UPDATED_ENTITIES); }

void VisGame_cl::HandleAllNodeTransitions() { VisRecordFramePhase(VIS_PHASE_NODE_TRANSITIONS); }

void VisGame_cl::UpdatePreRenderStatus() { VisRecordFramePhase(VIS_PHASE_PRE_RENDER_STATUS); }

void VisGame_cl::UpdateProfiling() { VisRecordFramePhase(VIS_PHASE_PROFILING); }

void VisGame_cl::RunPhysics(float fTimeDelta)
{
    // Recorded before the module is looked up, so the phase appears in the frame record even when
    // there is no physics.
    VisRecordFramePhase(VIS_PHASE_PHYSICS);
    if (IVisPhysicsModule_cl* pPhysics = CurrentPhysicsModule())
        pPhysics->OnRunPhysics(fTimeDelta);
}

void VisGame_cl::FetchPhysicsResults()
{
    VisRecordFramePhase(VIS_PHASE_FETCH_PHYSICS_RESULTS);
    if (IVisPhysicsModule_cl* pPhysics = CurrentPhysicsModule())
        pPhysics->FetchPhysicsResults();
}

void VisGame_cl::DrawBoundingBox(const VisBoundingBox_cl& box, uint32_t uColour, float fLineWidth)
{
    VisRecordedDebugBox_t record;
    record.m_vMin = box.m_vMin;
    record.m_vMax = box.m_vMax;
    record.m_uColour = uColour;
    record.m_fLineWidth = fLineWidth;
    VisFrameRecord::RecordDebugBox(record);
}

void VisGame_cl::DrawMessage3D(const char* szText, const VisVector_cl& vPosition, uint32_t uColour)
{
    VisRecordedDebugText_t record;
    record.m_vPosition = vPosition;
    // A std::string must not be built from a null pointer, so null text is recorded as empty text.
    record.m_sText = szText ? szText : "";
    record.m_uColour = uColour;
    VisFrameRecord::RecordDebugText(record);
}

VisBaseEntity_cl* VisGame_cl::SearchEntity(const char* szKey) const
{
    if (!szKey || !*szKey)
        return nullptr;
    // A linear search in index order, so with duplicate keys the lowest index wins. Its cost grows
    // with the number of entities.
    for (int i = 0; i < VisBaseEntity_cl::GetEntityCount(); ++i)
    {
        VisBaseEntity_cl* pEntity = VisBaseEntity_cl::GetEntity(i);
        if (pEntity && std::strcmp(pEntity->GetEntityKey(), szKey) == 0)
            return pEntity;
    }
    return nullptr;
}
