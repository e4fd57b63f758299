/*
 * Keeps the list of living entities and the counted references each one holds to its mesh, texture
 * set, shader set and animation configuration. The constructor appends the entity to one shared
 * list and the destructor takes it out, so the list and the index stored in each entity must
 * change together. The setters of the four resources go through Assign, which moves the counts.
 * The visibility query reads the collectors of the render contexts and stores nothing.
 */
#include "Platform/Vision/Scene/VisBaseEntity.h"

#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisSurfaceTextureSet.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderer.h"

#include <cstddef>
#include <vector>

namespace
{
std::vector<VisBaseEntity_cl*>& Entities()
{
    // Never destroyed: entities owned by static objects may go at exit.
    static std::vector<VisBaseEntity_cl*>* s_pEntities = new std::vector<VisBaseEntity_cl*>;
    return *s_pEntities;
}

VTypedObject* CreateBaseEntity() { return new VisBaseEntity_cl; }

// Takes a counted reference to the new object first, then releases the old one.
template <class T>
void Assign(T*& pField, T* pObject)
{
    // The order matters when the field already holds pObject: releasing first could drop the last
    // reference and delete the object about to be stored. A null pObject just empties the field.
    if (pObject)
        pObject->AddRef();
    T* pOld = pField;
    pField = pObject;
    if (pOld)
        pOld->Release();
}
} // namespace

VisBaseEntity_cl::VisBaseEntity_cl()
{
    m_iSceneIndex = static_cast<int>(Entities().size());
    Entities().push_back(this);
}

VisBaseEntity_cl::~VisBaseEntity_cl()
{
    Assign<VisAnimConfig_cl>(m_pAnimConfig, nullptr);
    Assign<VisShaderSet_cl>(m_pShaderSet, nullptr);
    Assign<VisSurfaceTextureSet_cl>(m_pTextureSet, nullptr);
    Assign<VDynamicMesh>(m_pMesh, nullptr);
    // The last entity takes the freed place.
    std::vector<VisBaseEntity_cl*>& entities = Entities();
    // With A, B, C in the list, destroying A puts C at index 0, sets its stored index to 0 and
    // drops the last slot, so no search is needed. If this entity is itself the last one, the two
    // writes change nothing and only the pop has an effect.
    VisBaseEntity_cl* pLast = entities.back();
    entities[static_cast<size_t>(m_iSceneIndex)] = pLast;
    pLast->m_iSceneIndex = m_iSceneIndex;
    entities.pop_back();
}

const VType* VisBaseEntity_cl::GetClassTypeId()
{
    static const VType s_Type("VisBaseEntity_cl", &CreateBaseEntity, sizeof(VisBaseEntity_cl),
                              VTypedObject::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

void VisBaseEntity_cl::SetMesh(VDynamicMesh* pMesh) { Assign(m_pMesh, pMesh); }

void VisBaseEntity_cl::SetMeshFile(const char* szFileName)
{
    SetMesh(szFileName && *szFileName ? Vision::Game.LoadDynamicMesh(szFileName, true) : nullptr);
}

VDynamicMesh* VisBaseEntity_cl::GetMesh() const { return m_pMesh; }

void VisBaseEntity_cl::SetCustomTextureSet(VisSurfaceTextureSet_cl* pSet)
{
    Assign(m_pTextureSet, pSet);
    ++m_iTextureSetCalls;
}

VisSurfaceTextureSet_cl* VisBaseEntity_cl::GetCustomTextureSet() const { return m_pTextureSet; }

VisSurfaceTextureSet_cl* VisBaseEntity_cl::CreateCustomTextureSet(bool bEmpty) const
{
    return m_pMesh ? new VisSurfaceTextureSet_cl(m_pMesh, bEmpty) : nullptr;
}

bool VisBaseEntity_cl::WasVisibleInAnyLastFrame() const
{
    const auto seenBy = [this](const VisRenderContext_cl* pContext) {
        const IVisVisibilityCollector_cl* pCollector = pContext ? pContext->GetVisibilityCollector() : nullptr;
        return pCollector && pCollector->IsEntityVisible(this);
    };
    // Empty node slots, null contexts and contexts without a collector count as not seeing the
    // entity. The contexts outside the nodes are asked only when no node's context saw it.
    for (int iNode = 0; iNode < VisRenderer_cl::MAX_RENDERER_NODES; ++iNode)
        if (const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode))
            for (int i = 0; i < pNode->GetContextCount(); ++i)
                if (seenBy(pNode->GetContext(i)))
                    return true;
    VisRenderContextContainer_cl& contexts = Vision::Renderer.GetContexts();
    for (int i = 0; i < contexts.GetCount(); ++i)
        if (seenBy(contexts.GetAt(i)))
            return true;
    return false;
}

void VisBaseEntity_cl::SetAnimConfig(VisAnimConfig_cl* pConfig) { Assign(m_pAnimConfig, pConfig); }

VisAnimConfig_cl* VisBaseEntity_cl::GetAnimConfig() const { return m_pAnimConfig; }

void VisBaseEntity_cl::SetShaderSet(VisShaderSet_cl* pSet) { Assign(m_pShaderSet, pSet); }

VisShaderSet_cl* VisBaseEntity_cl::GetShaderSet() const { return m_pShaderSet; }

void VisBaseEntity_cl::SetCastShadows(bool bCast)
{
    m_bCastShadows = bCast;
    ++m_iCastShadowsCalls;
}

int VisBaseEntity_cl::GetEntityCount() { return static_cast<int>(Entities().size()); }

VisBaseEntity_cl* VisBaseEntity_cl::GetEntity(int iIndex)
{
    // Destroying an entity moves the last one into its index, so a forward loop that destroys as
    // it goes must look at the same index again.
    if (iIndex < 0 || iIndex >= GetEntityCount())
        return nullptr;
    return Entities()[static_cast<size_t>(iIndex)];
}
