/*
 * Connects an object to its engine entity and passes on mesh, textures, scale, visibility and
 * flags. Init creates the entity; SetModel then gives it a mesh and lists the object with the
 * model. Either side of that link may go first: the object leaves through RemoveUser, the model
 * calls ForgetModel. When there is no entity the setters skip the engine part. Visibility is
 * answered from two collectors shared by all objects, which have to be fetched before WasVisible
 * can return true.
 */
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"

#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimatorImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderer.h"

static_assert(sizeof(CObject3DImpl) <= TFaceStorage<CObject3DImpl>::kSize, "CObject3DImpl does not fit its face");

namespace
{
// The collectors of renderer nodes 1 and 2 (counted, so a node that goes cannot leave a
// dangling pointer behind).
VSmartPtr<IVisVisibilityCollector_cl>& CachedCollector(int iNode)
{
    // Created on first use and returned by reference, so callers can assign the slot. The index is
    // not checked: it must be 0 or 1.
    static VSmartPtr<IVisVisibilityCollector_cl> s_spCollectors[2];
    return s_spCollectors[iNode];
}

VisVector_cl ToVision(const OrvexVector3f& v) { return VisVector_cl(v.x, v.y, v.z); }
} // namespace

CObject3DImpl::CObject3DImpl(CObject3D* pFace, CEntity3DImpl* pEntityImpl)
    : TImplementation<CObject3D, CEntity3DImpl>(pFace, pEntityImpl)
{
}

// An object that goes while it shows a model or has animators lets go of them, so that neither
// keeps a pointer to it (it is reported: they should have been let go first).
CObject3DImpl::~CObject3DImpl()
{
    if (m_pModel)
    {
        ORVEX_REPORT("CObject3D::~CObject3D", "The object still shows model \"%s\"; it leaves the model's users",
                     m_pModel->GetFileName());
        // RemoveUser comes back to this object for its engine entity, so the base entity
        // implementation must still be alive at this point.
        m_pModel->GetImpl()->RemoveUser(this);
        m_pModel = nullptr;
    }
    if (m_vAnimators.GetCount() > 0)
        ORVEX_REPORT("CObject3D::~CObject3D", "%d animator(s) are still attached; they are detached",
                     m_vAnimators.GetCount());
    for (CSkeletonAnimator* pAnimator : m_vAnimators)
        pAnimator->GetAnimatorImpl()->ForgetObject();
    m_vAnimators.Clear();
}

void CObject3DImpl::ForgetModel(CModel3D* pModel)
{
    // A call from a model other than the current one changes nothing, so it cannot take away a
    // newer model. RemoveUser is not called here, because the model has already taken the object
    // off its list.
    if (m_pModel != pModel)
        return;
    m_pModel = nullptr;
    if (VisBaseEntity_cl* pEntity = GetEngineEntity())
    {
        pEntity->SetCustomTextureSet(nullptr);
        pEntity->SetMesh(nullptr);
    }
}

void CObject3DImpl::Init()
{
    m_bScaleOverrideEnabled = false;
    m_vScaleOverride = OrvexVector3f(1.0f, 1.0f, 1.0f);
    CEntity3DImpl* pEntity = GetBase();
    pEntity->SetHasEngineEntity(true);
    VisBaseEntity_cl* pEngineEntity = Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(0.0f, 0.0f, 0.0f));
    pEntity->InitWithEngineObject(pEngineEntity);
    m_pModel = nullptr;
    m_bActive = true;
    // The engine may fail to create the entity. The object then goes on without one, and
    // GetEngineEntity gives null to the methods below.
    if (pEngineEntity)
    {
        pEngineEntity->SetNoExport(true);
        pEngineEntity->SetExcludeFromOcclusionQueryTest(true);
    }
}

VisBaseEntity_cl* CObject3DImpl::GetEngineEntity() const
{
    return static_cast<VisBaseEntity_cl*>(GetBase()->GetEngineObject());
}

void CObject3DImpl::SetModel(CModel3D* pModel)
{
    // The old model is left before the new one is joined, because RemoveUser clears the entity's
    // texture set. After AddUser it would wipe the set just given, also when the same model is set
    // again.
    if (m_pModel)
        m_pModel->GetImpl()->RemoveUser(this);
    m_pModel = pModel;
    VisBaseEntity_cl* pEntity = GetEngineEntity();
    if (!pEntity)
        return;
    pEntity->SetUserValue(m_bActive ? 1 : 0);
    if (!pModel)
    {
        pEntity->SetMesh(nullptr);
        return;
    }
    // The mesh goes in first: the texture set that AddUser hands over was built from it, and the
    // animator check below compares against the entity's current mesh.
    pEntity->SetMesh(pModel->GetImpl()->GetMesh());
    pModel->GetImpl()->AddUser(this);
    // An animator whose configuration was made for the new mesh poses it again.
    for (CSkeletonAnimator* pAnimator : m_vAnimators)
    {
        // Configurations made for another mesh are skipped. The entity is given one configuration,
        // so the first match in the list wins.
        VisAnimConfig_cl* pConfig = pAnimator->GetAnimatorImpl()->GetConfig();
        if (pConfig && pConfig->GetSkeletalMesh() == pEntity->GetMesh())
        {
            pEntity->SetAnimConfig(pConfig);
            break;
        }
    }
}

bool CObject3DImpl::WasVisible() const
{
    const VisBaseEntity_cl* pEntity = GetEngineEntity();
    // Being seen by one collector is enough. Empty slots are skipped, so after
    // ClearVisibilityCollectors the answer is false until the collectors are fetched again.
    for (int iNode = 0; iNode < 2; ++iNode)
        if (const IVisVisibilityCollector_cl* pCollector = CachedCollector(iNode))
            if (pCollector->IsEntityVisible(pEntity))
                return true;
    return false;
}

// The value is the entity's far clip distance. It is held by the entity alone, so without one it
// is dropped and GetEngineEntityValue returns 0.
void CObject3DImpl::SetEngineEntityValue(float fValue)
{
    if (VisBaseEntity_cl* pEntity = GetEngineEntity())
        pEntity->SetFarClipDistance(fValue);
}

float CObject3DImpl::GetEngineEntityValue() const
{
    const VisBaseEntity_cl* pEntity = GetEngineEntity();
    return pEntity ? pEntity->GetFarClipDistance() : 0.0f;
}

void CObject3DImpl::OnTransformChanged()
{
    CEntity3DImpl* pEntityImpl = GetBase();
    if (!pEntityImpl->IsScaled() && !m_bScaleOverrideEnabled)
        return;
    VisBaseEntity_cl* pEntity = GetEngineEntity();
    if (!pEntity)
        return;
    // The override replaces the global scale and is not multiplied with it: a global scale of (2,
    // 2, 2) with an override of (1, 1, 1) gives (1, 1, 1). The override setters only store their
    // values, which reach the entity the next time this method runs.
    const OrvexVector3f vScale = m_bScaleOverrideEnabled ? m_vScaleOverride : pEntityImpl->GetGlobalScale();
    pEntity->SetUseEulerAngles(true);
    pEntity->SetScaling(ToVision(vScale));
}

void CObject3DImpl::SetActive(bool bActive)
{
    if (VisBaseEntity_cl* pEntity = GetEngineEntity())
        pEntity->SetHidden(!bActive);
    GetBase()->SetActive(bActive);
    // Kept here as well as in the base, so IsActive answers without an engine entity and SetModel
    // can write the flag into the entity's user value.
    m_bActive = bActive;
}

void CObject3DImpl::SetCastShadows(bool bCastShadows)
{
    if (VisBaseEntity_cl* pEntity = GetEngineEntity())
        pEntity->SetCastShadows(bCastShadows);
}

void CObject3DImpl::SetEngineEntityFlag(bool bFlag)
{
    if (VisBaseEntity_cl* pEntity = GetEngineEntity())
        pEntity->SetAlwaysInForeGround(bFlag);
}

bool CObject3DImpl::GetEngineEntityFlag() const
{
    const VisBaseEntity_cl* pEntity = GetEngineEntity();
    return pEntity && pEntity->IsAlwaysInForeGround();
}

void CObject3DImpl::SetPrimarySortingKey(int8_t iKey)
{
    if (VisBaseEntity_cl* pEntity = GetEngineEntity())
        pEntity->SetPrimarySortingKey(static_cast<signed char>(iKey));
}

void CObject3DImpl::RefreshVisibilityCollectors()
{
    // Emptied first, so that a node or context that no longer exists leaves a null slot instead of
    // keeping its old collector alive.
    ClearVisibilityCollectors();
    for (int iNode = 0; iNode < 2; ++iNode)
        if (IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode))
            if (VisRenderContext_cl* pContext = pNode->GetReferenceContext())
                CachedCollector(iNode) = pContext->GetVisibilityCollector();
}

void CObject3DImpl::ClearVisibilityCollectors()
{
    CachedCollector(0) = nullptr;
    CachedCollector(1) = nullptr;
}
