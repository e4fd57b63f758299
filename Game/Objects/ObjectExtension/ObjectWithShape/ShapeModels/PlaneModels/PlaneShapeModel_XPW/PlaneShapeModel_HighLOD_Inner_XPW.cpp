/*
 * Builds and runs the detailed plane model in two forms: one mesh, or a tree of parts that can
 * come off. For both, SyncTransform takes over the pose of the plane's model entity, and Update
 * then poses bones, passes damage to the shading and registers the mesh for motion blur. The
 * divided model ends its Update by tearing off parts whose physical part has no health left and
 * handing them to the owner as falling scrap. A change of the plane's physical state only clears a
 * flag, and the next SyncTransform makes missing parts again where the health is back. A torn-off
 * part leaves a null slot under its index.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_Inner_XPW.h"

#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_FallingPart_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/World/ScriptRenderSettings.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/DirectSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisRenderer.h"

#include <algorithm>

// ---- shared pieces of the level-of-detail models

void CPlaneShapeModel_Lod_XPW::AttachComponent(CAttachableComponent* pComponent)
{
    // The component hangs on the plane's model entity; the divided model hangs it on one of its
    // parts where it can.
    if (pComponent)
        pComponent->AttachTo(m_pOwner->GetModelEntity(), this);
}

void CPlaneShapeModel_Lod_XPW::DetachComponent(CAttachableComponent* pComponent)
{
    if (pComponent)
        pComponent->Detach();
}

// The object only refers to the model. The caller owns both and takes the model off the object
// before deleting either, as the destructors below do.
CObject3D* CPlaneShapeModel_Lod_XPW::CreateObject(CModel3D* pModel)
{
    CObject3D* pObject = new CObject3D();
    pObject->SetCastShadows(false);
    pObject->SetScaleOverrideEnabled(false);
    pObject->SetScaleOverride(OrvexVector3f(1.0f, 1.0f, 1.0f));
    // An object may have no engine entity, in which case these two settings are left out.
    if (VisBaseEntity_cl* pEntity = EntityOf(pObject))
    {
        pEntity->SetNoExport(true);
        pEntity->SetExcludeFromOcclusionQueryTest(true);
    }
    pObject->SetActive(true);
    pObject->SetModel(pModel);
    return pObject;
}

// Returns null without loading anything for a null or empty name; otherwise the caller owns the
// model.
CModel3D* CPlaneShapeModel_Lod_XPW::LoadWithoutBones(const char* szFileName)
{
    if (!szFileName || !*szFileName)
        return nullptr;
    Vision::Renderer.m_bLoadWithoutBones = true;
    CModel3D* pModel = new CModel3D(szFileName);
    // The switch belongs to the renderer and not to this load, so it must go off at once, or the
    // next model loaded would lose its bones too.
    Vision::Renderer.m_bLoadWithoutBones = false;
    return pModel;
}

VisBaseEntity_cl* CPlaneShapeModel_Lod_XPW::EntityOf(const CObject3D* pObject)
{
    const CObject3DImpl* pImpl = pObject ? pObject->GetObject3DImpl() : nullptr;
    return pImpl ? pImpl->GetEngineEntity() : nullptr;
}

bool CPlaneShapeModel_Lod_XPW::WasObjectVisible(const CObject3D* pObject)
{
    const VisBaseEntity_cl* pEntity = EntityOf(pObject);
    return pEntity && pEntity->WasVisibleInAnyLastFrame();
}

// True when at least one view's motion blur took the entity. A part needs this answer, as it must
// take its entity back from the blur if it is deleted in the same frame.
bool CPlaneShapeModel_Lod_XPW::RegisterMotionBlur(const CObject3D* pObject, const CBasePlane* pPlane)
{
    VisBaseEntity_cl* pEntity = EntityOf(pObject);
    if (!pEntity || !pObject->IsActive() || !pEntity->WasVisibleInAnyLastFrame() || !pPlane || pPlane->GetPlaneSpeed() <= 0.0f)
        return false;
    // An entity without an animation configuration passes; one whose configuration has no skeletal
    // mesh is refused.
    if (const VisAnimConfig_cl* pConfig = pEntity->GetAnimConfig())
        if (!pConfig->GetSkeletalMesh())
            return false;
    CPostProcessMotionBlur* apBlurs[VIEW_NODES] = {};
    const int iBlurs = ViewMotionBlurs(apBlurs);
    bool bHanded = false;
    // The call stands left of the "or", so it is made for each view even after one has accepted
    // the entity.
    for (int i = 0; i < iBlurs; ++i)
        bHanded = apBlurs[i]->AddBlurredObject(pEntity) || bHanded;
    return bHanded;
}

// Fills the array from the front and returns how many entries are valid. Neither branch can
// overrun it: the first stops at one blur and the second adds at most one for each node.
int CPlaneShapeModel_Lod_XPW::ViewMotionBlurs(CPostProcessMotionBlur* (&apBlurs)[VIEW_NODES])
{
    int iCount = 0;
    // Inside a view's step, the view being drawn.
    if (const IVRendererNode* pCurrent = Vision::Renderer.GetCurrentRendererNode())
    {
        for (int i = 0; i < pCurrent->GetPostProcessorCount() && iCount == 0; ++i)
            if (auto* pBlur = dynamic_cast<CPostProcessMotionBlur*>(pCurrent->GetPostProcessor(i)))
                apBlurs[iCount++] = pBlur;
        return iCount;
    }
    // Outside the views, every view to come.
    for (int iNode = 0; iNode < VIEW_NODES; ++iNode)
        if (CPostProcessMotionBlur* pBlur = CScriptRenderSettings::GetMotionBlurOfNode(iNode))
            apBlurs[iCount++] = pBlur;
    return iCount;
}

void CPlaneShapeModel_Lod_XPW::PlaceAt(CObject3D* pObject, const OrvexVector3f& vPosition, const OrvexMatrix3x3& mRotation,
                                       const OrvexVector3f& vOffset)
{
    // The rotation has to be set first, because the offset is applied along the object's own axes,
    // read back in the next statement. An offset of (2, 1, 0) moves the object 2 along its
    // direction and 1 along its side axis.
    pObject->SetGlobalOrientation(mRotation);
    pObject->SetGlobalPosition(vPosition + pObject->GetGlobalDirection() * vOffset.x +
                               pObject->GetGlobalSideDirection() * vOffset.y + pObject->GetGlobalUpDirection() * vOffset.z);
}

namespace
{
// The mesh of a model, or null.
VDynamicMesh* MeshOf(const CModel3D* pModel) { return pModel ? pModel->GetImpl()->GetMesh() : nullptr; }

// Whether the model brings a skeleton its bones can be posed in.
bool HasSkeleton(const CModel3D* pModel)
{
    const VDynamicMesh* pMesh = MeshOf(pModel);
    return pMesh && pMesh->GetSkeleton();
}

// The plane's gear extension (0 without a plane).
float GearOf(const CPlaneShapeModel_XPW* pOwner)
{
    const CBasePlane* pPlane = pOwner ? pOwner->GetPlane() : nullptr;
    return pPlane ? pPlane->GetLandingGear() : 0.0f;
}
} // namespace

// ---- the whole model

CPlaneShapeModel_HighLOD_Whole_XPW::CPlaneShapeModel_HighLOD_Whole_XPW(const SHighLODConfig& config,
                                                                       CPlaneShapeModel_HighLOD_XPW* pHighModel)
    : CPlaneShapeModel_Lod_XPW(pHighModel->GetOwner()), m_pHighModel(pHighModel)
{
    // The planes' shaders have to be there before the shading asks for its effects.
    Vision::Shaders.LoadShaderLibrary(CPlaneShapeModel_HighLOD_XPW::PLANES_SHADER_LIBRARY);
    m_pModel = new CModel3D(config.m_sModelFileName.AsChar());
    m_pObject = CreateObject(m_pModel);
    // A model without a skeleton has no bones to pose (and no configuration to make).
    if (HasSkeleton(m_pModel))
        m_pAnimator = new CDirectSkeletonAnimator(m_pObject);
    // Given before the bones are set up, and null for a model without a skeleton.
    m_Bones.SetAnimator(m_pAnimator);
    // Where a part passes its index, the whole model passes -1.
    m_Bones.SetupControlSurfaceBones(config, -1, m_pModel, config.m_sModelFileName.AsChar());
    m_Bones.SetupSuspensionBones(config, -1, m_pModel, config.m_sModelFileName.AsChar());
    m_Shading.SetupWhole(config, m_pObject);
    // Puts art number 0 of each kind into the mesh itself as the starting look.
    CPlaneDamageShading::ApplyModelDecalTextures(MeshOf(m_pModel), 0, 0, 0);
    // The bones start frozen; ApplyVisibilityFreeze decides about them in Update and SetVisible.
    CPlaneBoneAnimation::Freeze(m_pObject);
}

CPlaneShapeModel_HighLOD_Whole_XPW::~CPlaneShapeModel_HighLOD_Whole_XPW()
{
    // The animator was made for the object and goes before it; the object then lets go of the
    // model before both are deleted.
    delete m_pAnimator;
    m_pObject->SetModel(nullptr);
    delete m_pObject;
    delete m_pModel;
}

const OrvexVector3f& CPlaneShapeModel_HighLOD_Whole_XPW::GetPosition() const { return m_pObject->GetGlobalPosition(); }

const OrvexMatrix3x3& CPlaneShapeModel_HighLOD_Whole_XPW::GetOrientation() const
{
    return m_pObject->GetGlobalOrientationMatrix();
}

void CPlaneShapeModel_HighLOD_Whole_XPW::SetVisible(bool bVisible)
{
    m_pObject->SetActive(bVisible);
    // Damage may have changed while the model was hidden, so the surfaces are all made again.
    if (bVisible)
        m_Shading.ClearInitialised();
    if (CPlaneBoneAnimation::ApplyVisibilityFreeze(m_pObject, m_pOwner->WasVisible()))
        m_Bones.UpdateControlSurfaces(SControlSurfaceInputs::Of(m_pOwner->GetPlane()), true);
}

bool CPlaneShapeModel_HighLOD_Whole_XPW::WasVisible() const { return WasObjectVisible(m_pObject); }

const OrvexAabb3d& CPlaneShapeModel_HighLOD_Whole_XPW::GetBoundingBox() const { return m_pModel->GetBoundingBox(); }

void CPlaneShapeModel_HighLOD_Whole_XPW::SyncTransform()
{
    CEntity3D* pRoot = m_pOwner->GetModelEntity();
    m_pObject->SetGlobalOrientation(pRoot->GetGlobalOrientationMatrix());
    m_pObject->SetGlobalPosition(pRoot->GetGlobalPosition());
}

void CPlaneShapeModel_HighLOD_Whole_XPW::Update(bool bAnimateControlSurfaces)
{
    const bool bSeen = CPlaneBoneAnimation::ApplyVisibilityFreeze(m_pObject, m_pOwner->WasVisible());
    // When the control surfaces are to be animated but the plane is not seen, only they are
    // skipped, and gear, shading and blur still run. When they are not to be animated, an unseen
    // plane ends the update here.
    if (bAnimateControlSurfaces)
    {
        if (bSeen)
            m_Bones.UpdateControlSurfaces(SControlSurfaceInputs::Of(m_pOwner->GetPlane()), false);
    }
    else if (!bSeen)
        return;
    m_Bones.UpdateGear(GearOf(m_pOwner));
    m_Shading.Update([this](int32_t i) { return m_pOwner->IsSurfaceDamaged(i); });
    RegisterMotionBlur(m_pObject, m_pOwner->GetPlane());
}

void CPlaneShapeModel_HighLOD_Whole_XPW::SetCastShadows(bool bCast) { m_pObject->SetCastShadows(bCast); }

// ---- a part of the divided model

CPlaneShapeModel_HighLOD_Divided_XPW::CPart::CPart(CPlaneShapeModel_HighLOD_Divided_XPW* pOwner, int32_t iIndex)
    : m_pOwner(pOwner), m_iIndex(iIndex)
{
    // The owner must already have its configuration and pose, as both are read here.
    const SHighLODConfig& config = pOwner->GetConfig();
    const SVisualPartsInfo& info = config.m_VisualParts[iIndex];
    m_iPhysicalPart = info.m_iParentPhysicalPartIdx;
    m_vOffset = info.m_vPosition;
    // A part for which the configuration names no bones is loaded without any and gets no
    // animator.
    const int32_t iBones = CPlaneBoneAnimation::CountRecordBones(config, iIndex);
    m_pModel = iBones == 0 ? LoadWithoutBones(info.m_sModelFileName.AsChar()) : new CModel3D(info.m_sModelFileName.AsChar());
    m_pObject = CreateObject(m_pModel);
    // Placed before SetParent is called, which keeps the global pose; the part thus hangs on its
    // parent at the right distance.
    PlaceAt(m_pObject, pOwner->GetPosition(), pOwner->GetOrientation(), m_vOffset);
    // The animator comes with the first bone found.
    if (iBones > 0 && HasSkeleton(m_pModel))
        m_pAnimator = new CDirectSkeletonAnimator(m_pObject);
    m_Bones.SetAnimator(m_pAnimator);
    m_Bones.SetupSuspensionBones(config, iIndex, m_pModel, info.m_sModelFileName.AsChar());
    m_Shading.SetupPart(config, iIndex, m_pObject, pOwner->GetDamageStrings());
    m_Bones.SetupControlSurfaceBones(config, iIndex, m_pModel, info.m_sModelFileName.AsChar());
    // The configuration may name bones the model does not have. If none was found the animator
    // goes again, and both pointers to it are cleared so that nothing uses it later.
    if (!m_Bones.HasBones())
    {
        delete m_pAnimator;
        m_pAnimator = nullptr;
        m_Bones.SetAnimator(nullptr);
    }
    CPlaneDamageShading::ApplyModelDecalTextures(MeshOf(m_pModel), 0, 0, 0);
    CPlaneBoneAnimation::Freeze(m_pObject);
}

CPlaneShapeModel_HighLOD_Divided_XPW::CPart::~CPart()
{
    // Asks the object for its parent and not m_pParent, since a torn-off part may still hang on
    // another part's object.
    if (CEntity3D* pParent = m_pObject->GetParent())
        pParent->RemoveChild(m_pObject);
    // Children are let go and not deleted: their objects belong to other parts.
    while (m_pObject->GetChildrenCount() > 0)
        m_pObject->RemoveChildAt(0);
    // Only a torn-off part owns its components, having released them in TearOff. Before that they
    // belong to others and are left alone.
    if (m_bTornOff)
        for (CAttachableComponent* pComponent : m_Components)
            delete pComponent;
    delete m_pAnimator;
    // The blur of a view may still hold this part's entity from this frame, so it is taken back
    // before the object is deleted.
    if (m_bBlurredThisFrame)
    {
        CPostProcessMotionBlur* apBlurs[VIEW_NODES] = {};
        const int iBlurs = ViewMotionBlurs(apBlurs);
        for (int i = 0; i < iBlurs; ++i)
            apBlurs[i]->RemoveBlurredObject(EntityOf(m_pObject));
    }
    m_pObject->SetModel(nullptr);
    delete m_pObject;
    delete m_pModel;
}

// Null only clears the pointer and leaves the object where it hangs; Unparent is what takes the
// object off.
void CPlaneShapeModel_HighLOD_Divided_XPW::CPart::SetParent(CPart* pParent)
{
    m_pParent = pParent;
    if (pParent)
        pParent->m_pObject->AttachChildKeepTransform(m_pObject);
}

void CPlaneShapeModel_HighLOD_Divided_XPW::CPart::UpdateTransform()
{
    // A part with a parent moves along with the parent's object, and a torn-off one is moved by
    // its falling part. Only attached parts without a parent are placed here.
    if (m_pParent || m_bTornOff)
        return;
    PlaceAt(m_pObject, m_pOwner->GetPosition(), m_pOwner->GetOrientation(), m_vOffset);
}

void CPlaneShapeModel_HighLOD_Divided_XPW::CPart::Update(bool bAnimateControlSurfaces)
{
    CPlaneShapeModel_XPW* pVisual = m_pOwner->GetOwner();
    // The legs move when the gear does (while the plane is seen, unless the control surfaces
    // are animated this update).
    const float fGear = GearOf(pVisual);
    if (fGear != m_fLastGear &&
        (bAnimateControlSurfaces || CPlaneBoneAnimation::ApplyVisibilityFreeze(m_pObject, pVisual->WasVisible())))
    {
        m_Bones.UpdateGear(fGear);
        // Stored only when the bones were really posed. If the gear goes from 0 to 1 while the
        // plane is unseen, the values stay different and the legs catch up once it is seen.
        m_fLastGear = fGear;
    }
    m_Shading.Update([pVisual](int32_t i) { return pVisual->IsSurfaceDamaged(i); });
    if (bAnimateControlSurfaces && CPlaneBoneAnimation::ApplyVisibilityFreeze(m_pObject, pVisual->WasVisible()))
        m_Bones.UpdateControlSurfaces(SControlSurfaceInputs::Of(pVisual->GetPlane()), false);
    // Raised here and lowered in UpdateComponents; until then WasVisible reports the part as seen
    // and the destructor knows to clear the blur.
    if (RegisterMotionBlur(m_pObject, pVisual->GetPlane()))
        m_bBlurredThisFrame = true;
}

void CPlaneShapeModel_HighLOD_Divided_XPW::CPart::SetVisible(bool bVisible)
{
    m_pObject->SetActive(bVisible);
    if (bVisible)
        m_Shading.ClearInitialised();
    CPlaneShapeModel_XPW* pVisual = m_pOwner->GetOwner();
    if (CPlaneBoneAnimation::ApplyVisibilityFreeze(m_pObject, pVisual->WasVisible()))
        m_Bones.UpdateControlSurfaces(SControlSurfaceInputs::Of(pVisual->GetPlane()), true);
}

// Without bUnparent the part stays on its torn-off parent, which the falling part later recognises
// as riding. It must therefore run before the falling part is made.
void CPlaneShapeModel_HighLOD_Divided_XPW::CPart::TearOff(bool bUnparent)
{
    m_bTornOff = true;
    if (bUnparent)
        Unparent();
    // The loop runs over a copy, so it stays valid even if a release changes m_Components. The
    // part's own list is what its destructor deletes from.
    const std::vector<CAttachableComponent*> components = m_Components;
    for (CAttachableComponent* pComponent : components)
        pComponent->Release();
}

void CPlaneShapeModel_HighLOD_Divided_XPW::CPart::Unparent()
{
    // The parent's object, not the parent part: a torn-off parent may be gone already, its
    // object having let this one go.
    if (CEntity3D* pParent = m_pObject->GetParent())
        pParent->DetachChildKeepTransform(m_pObject);
    m_pParent = nullptr;
}

void CPlaneShapeModel_HighLOD_Divided_XPW::CPart::UpdateComponents(float fDeltaTime)
{
    m_bBlurredThisFrame = false;
    for (CAttachableComponent* pComponent : m_Components)
    {
        pComponent->Update(fDeltaTime);
        pComponent->UpdateVisual(0);
    }
}

bool CPlaneShapeModel_HighLOD_Divided_XPW::CPart::WasVisible() const
{
    return WasObjectVisible(m_pObject) || m_bBlurredThisFrame;
}

// Adding a component twice has no effect, so it is neither attached nor later deleted a second
// time.
void CPlaneShapeModel_HighLOD_Divided_XPW::CPart::AddComponent(CAttachableComponent* pComponent)
{
    if (std::find(m_Components.begin(), m_Components.end(), pComponent) != m_Components.end())
        return;
    m_Components.push_back(pComponent);
    pComponent->AttachTo(m_pObject, m_pOwner);
}

bool CPlaneShapeModel_HighLOD_Divided_XPW::CPart::RemoveComponent(CAttachableComponent* pComponent)
{
    // The last entry fills the gap, so the order is not kept: taking A out of A, B, C leaves C, B.
    // False tells the caller that the component was not here and has not been detached.
    const auto it = std::find(m_Components.begin(), m_Components.end(), pComponent);
    if (it == m_Components.end())
        return false;
    *it = m_Components.back();
    m_Components.pop_back();
    pComponent->Detach();
    return true;
}

// ---- the divided model

CPlaneShapeModel_HighLOD_Divided_XPW::CPlaneShapeModel_HighLOD_Divided_XPW(const SHighLODConfig& config,
                                                                           CPlaneShapeModel_HighLOD_XPW* pHighModel)
    : CPlaneShapeModel_Lod_XPW(pHighModel->GetOwner()), m_Config(config), m_pHighModel(pHighModel)
{
    Vision::Shaders.LoadShaderLibrary(CPlaneShapeModel_HighLOD_XPW::PLANES_SHADER_LIBRARY);
    CEntity3D* pRoot = m_pOwner->GetModelEntity();
    // Read before the parts are made, since the constructor of a part asks for this pose.
    m_vPosition = pRoot->GetGlobalPosition();
    m_mRotation = pRoot->GetGlobalOrientationMatrix();
    const int iParts = config.m_VisualParts.GetCount();
    // A slot's index is the index of the visual part in the configuration.
    m_Parts.assign(static_cast<size_t>(iParts), nullptr);
    for (int i = 0; i < iParts; ++i)
        m_Parts[static_cast<size_t>(i)] = new CPart(this, i);
    // Parents are set in a second pass because a parent may have a higher index than its child.
    for (int i = 0; i < iParts; ++i)
    {
        const int32_t iParent = ParentIndexOf(i);
        if (iParent >= 0)
            m_Parts[static_cast<size_t>(i)]->SetParent(m_Parts[static_cast<size_t>(iParent)]);
    }
    m_bPartsSynchronised = false;
    if (CBasePlane* pPlane = m_pOwner->GetPlane())
    {
        pPlane->GetPhysicalStateEvent().Add(this, &CPlaneShapeModel_HighLOD_Divided_XPW::OnPhysicalStateChanged);
        // Remembered so that the destructor leaves the event of this same plane, whatever the
        // owner returns by then.
        m_pSubscribed = pPlane;
    }
}

CPlaneShapeModel_HighLOD_Divided_XPW::~CPlaneShapeModel_HighLOD_Divided_XPW()
{
    if (m_pSubscribed)
        m_pSubscribed->GetPhysicalStateEvent().Remove(this, &CPlaneShapeModel_HighLOD_Divided_XPW::OnPhysicalStateChanged);
    // Children first, so that no part outlives the parent it hangs on.
    for (size_t i = m_Parts.size(); i-- > 0;)
        delete m_Parts[i];
}

// An index outside the table, or a part that names itself, counts as having no parent (-1).
int32_t CPlaneShapeModel_HighLOD_Divided_XPW::ParentIndexOf(int32_t iIndex) const
{
    const int32_t iParent = m_Config.m_VisualParts[iIndex].m_iParentVisualPartIdx;
    return iParent >= 0 && iParent < GetPartSlotCount() && iParent != iIndex ? iParent : -1;
}

CPlaneShapeModel_HighLOD_Divided_XPW::CPart* CPlaneShapeModel_HighLOD_Divided_XPW::GetPart(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetPartSlotCount() ? m_Parts[static_cast<size_t>(iIndex)] : nullptr;
}

bool CPlaneShapeModel_HighLOD_Divided_XPW::IsPhysicalPartWhole(int32_t iPhysicalPart) const
{
    const CBasePlane* pPlane = m_pOwner->GetPlane();
    // A model without a plane has no health to lose, so its parts count as whole.
    if (!pPlane)
        return true;
    const CInteractiveObject::SPhysicalState& state = pPlane->GetConstPhysicalState();
    // An index past the end of the state table is not whole, so RebuildParts makes no part for it;
    // TearOffDestroyedParts tests the upper end itself and leaves such parts on.
    return iPhysicalPart >= 0 && iPhysicalPart < state.GetCount() && state[iPhysicalPart].m_fHealth > 0.0f;
}

void CPlaneShapeModel_HighLOD_Divided_XPW::SetVisible(bool bVisible)
{
    // Slots of torn-off parts are null, hence the test here and in the loops below.
    for (CPart* pPart : m_Parts)
        if (pPart)
            pPart->SetVisible(bVisible);
}

void CPlaneShapeModel_HighLOD_Divided_XPW::ResetControlSurfaces()
{
    for (CPart* pPart : m_Parts)
        if (pPart)
            pPart->ResetControlSurfaces();
}

void CPlaneShapeModel_HighLOD_Divided_XPW::SetDecals(int32_t iNose, int32_t iWing, int32_t iCockpit)
{
    for (CPart* pPart : m_Parts)
        if (pPart)
            pPart->SetDecals(iNose, iWing, iCockpit);
}

bool CPlaneShapeModel_HighLOD_Divided_XPW::WasVisible() const
{
    for (const CPart* pPart : m_Parts)
        if (pPart && pPart->WasVisible())
            return true;
    return false;
}

void CPlaneShapeModel_HighLOD_Divided_XPW::SyncTransform()
{
    CEntity3D* pRoot = m_pOwner->GetModelEntity();
    m_vPosition = pRoot->GetGlobalPosition();
    m_mRotation = pRoot->GetGlobalOrientationMatrix();
    for (CPart* pPart : m_Parts)
        if (pPart)
            pPart->UpdateTransform();
    // Comes after the new pose is stored, as a part made again is placed by it. The flag stays
    // false until the next Update sets it.
    if (!m_bPartsSynchronised)
        RebuildParts();
}

int32_t CPlaneShapeModel_HighLOD_Divided_XPW::RebuildParts()
{
    int32_t iMade = 0;
    bool bMadeOne = true;
    // Passes repeat until one makes nothing. If part 1 hangs on part 3 and both are missing, the
    // first pass skips 1 and makes 3, the second makes 1 and the third ends the loop.
    while (bMadeOne)
    {
        bMadeOne = false;
        for (int32_t i = 0; i < GetPartSlotCount(); ++i)
        {
            if (m_Parts[static_cast<size_t>(i)] || !IsPhysicalPartWhole(m_Config.m_VisualParts[i].m_iParentPhysicalPartIdx))
                continue;
            // A part has to wait until its parent is there to hang on.
            const int32_t iParent = ParentIndexOf(i);
            if (iParent >= 0 && !m_Parts[static_cast<size_t>(iParent)])
                continue;
            CPart* pPart = new CPart(this, i);
            m_Parts[static_cast<size_t>(i)] = pPart;
            // CreateObject leaves the object active, so it is hidden here unless this model is the
            // one on show.
            pPart->GetObject()->SetActive(m_pHighModel->IsVisible() && m_pHighModel->GetCurrentInnerModel() == this);
            pPart->SetParent(iParent >= 0 ? m_Parts[static_cast<size_t>(iParent)] : nullptr);
            bMadeOne = true;
            ++iMade;
        }
    }
    m_pOwner->GetTally().m_iPartsRebuilt += iMade;
    return iMade;
}

void CPlaneShapeModel_HighLOD_Divided_XPW::Update(bool bAnimateControlSurfaces)
{
    for (CPart* pPart : m_Parts)
        if (pPart)
            pPart->Update(bAnimateControlSurfaces);
    // Runs after the parts' updates and may empty slots, so it stays out of the loop above.
    TearOffDestroyedParts();
    m_bPartsSynchronised = true;
}

void CPlaneShapeModel_HighLOD_Divided_XPW::DropPart(CPart* pPart, bool bEffects, float fLifetime)
{
    const int32_t iIndex = pPart->GetIndex();
    // The slot is emptied first: from here on the model no longer owns the part, and its children
    // are found to have lost their parent.
    m_Parts[static_cast<size_t>(iIndex)] = nullptr;
    ++m_pOwner->GetTally().m_iPartsTornOff;
    // If the owner does not accept the part as fallen, it is deleted at once, without effects or
    // scrap.
    if (!m_pOwner->MarkPartFallen(iIndex))
    {
        delete pPart;
        return;
    }
    if (bEffects)
        SpawnDestroyedPartEffects(iIndex, fLifetime);
    // The falling part takes over the part, and the owner takes over the falling part.
    m_pOwner->AddFallingPart(new CPlaneShapeModel_FallingPart_XPW(iIndex, pPart, m_pOwner->GetPlane()));
}

// Works in two steps: first the parts whose own physical part is gone, with effects and taken off
// their parents, then the parts that hung on them, without effects and still attached.
void CPlaneShapeModel_HighLOD_Divided_XPW::TearOffDestroyedParts()
{
    const CBasePlane* pPlane = m_pOwner->GetPlane();
    const float fLifetime = pPlane && pPlane->IsDestroyed() ? DEAD_EFFECT_TIME : EFFECT_TIME;
    for (CPart* pPart : m_Parts)
        if (pPart && !IsPhysicalPartWhole(pPart->GetPhysicalPart()) &&
            pPart->GetPhysicalPart() < (pPlane ? pPlane->GetConstPhysicalState().GetCount() : 0))
        {
            // DropPart only sets the slot to null and never resizes the vector, so the loop over
            // it stays valid.
            pPart->TearOff(true);
            DropPart(pPart, true, fLifetime);
        }
    bool bTore = true;
    // Repeated because losses travel down the tree. If 1 hangs on 3, 3 hangs on 5 and 5 is gone,
    // the first pass tears off 3 and the second tears off 1.
    while (bTore)
    {
        bTore = false;
        for (int32_t i = 0; i < GetPartSlotCount(); ++i)
        {
            CPart* pPart = m_Parts[static_cast<size_t>(i)];
            const int32_t iParent = ParentIndexOf(i);
            if (!pPart || iParent < 0 || m_Parts[static_cast<size_t>(iParent)])
                continue;
            pPart->TearOff(false);
            DropPart(pPart, false, fLifetime);
            bTore = true;
        }
    }
}

void CPlaneShapeModel_HighLOD_Divided_XPW::SpawnDestroyedPartEffects(int32_t iIndex, float fLifetime)
{
    const CBasePlane* pPlane = m_pOwner->GetPlane();
    if (!m_pOwner->AreEffectsEnabled() || !pPlane)
        return;
    // Both ends of a point's level range count: with a range of 0 to 1 it shows on levels 0 and 1.
    const int32_t iLevel = m_pOwner->GetCurrentLOD();
    for (const SParticlePointConfig* pPoint : m_pHighModel->PointsOf(EPPG_DESTROYEDPART))
    {
        // A plane that has broken up gets none of these effects.
        if (pPlane->IsBrokenUp())
            return;
        // The emitter hangs on the plane's model entity and not on the falling part, so the effect
        // stays where the part came off.
        if (pPoint->m_iVisualPartIdx == iIndex && pPoint->m_iMinLodLevel <= iLevel && iLevel <= pPoint->m_iMaxLodLevel)
            CParticleCache::GetInstance()->CreateTemporaryEmitter(pPoint->m_sFxType.AsChar(), pPoint->m_vPosition,
                                                                  m_pOwner->GetModelEntity(), fLifetime);
    }
}

void CPlaneShapeModel_HighLOD_Divided_XPW::OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& /*state*/)
{
    // Only notes the change. The parts are made again in the next SyncTransform, outside the
    // handling of the event and with a fresh pose.
    m_bPartsSynchronised = false;
}

void CPlaneShapeModel_HighLOD_Divided_XPW::AttachComponent(CAttachableComponent* pComponent)
{
    if (!pComponent)
        return;
    // A component without a valid part index, or whose part has come off, hangs on the plane's
    // model entity instead.
    if (CPart* pPart = GetPart(pComponent->GetVisualPartIndex()))
        pPart->AddComponent(pComponent);
    else
        pComponent->AttachTo(m_pOwner->GetModelEntity(), this);
}

void CPlaneShapeModel_HighLOD_Divided_XPW::DetachComponent(CAttachableComponent* pComponent)
{
    if (!pComponent)
        return;
    CPart* pPart = GetPart(pComponent->GetVisualPartIndex());
    // The part may be gone, or may have been made again without this component in its list; then
    // the component is detached directly.
    if (!pPart || !pPart->RemoveComponent(pComponent))
        pComponent->Detach();
}

void CPlaneShapeModel_HighLOD_Divided_XPW::SetCastShadows(bool bCast)
{
    for (CPart* pPart : m_Parts)
        if (pPart)
            pPart->GetObject()->SetCastShadows(bCast);
}
