/*
 * Draws a plane at its nearer levels of detail through one of two inner models, whole or divided,
 * and at its low level through a single object. The high model hangs propellers, weapon loads and
 * other components on whichever inner model is current. A physical-state change merely clears a
 * flag; the next Update then chooses the inner model again, moves the components across and
 * rebuilds lost propellers. A component that falls with a torn-off part reports it through its
 * released event, and the high model then forgets it. The very high model adds engine smoke and
 * touchdown effects, with emitters hung on the plane's model entity and not on an inner model.
 * Tick runs down the times that Update and the event handlers set.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_XPW.h"

#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Platform/Win32/Rand.h"

#include "Game/Controllers/PlaneEngines/BasePlaneEngine.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_Inner_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisSurfaceTextureSet.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Null when the object has no entity. SurfaceNamed and ParamsOf accept that null, so the callers
// can chain them without a test.
VDynamicMesh* MeshOf(const CObject3D* pObject)
{
    const VisBaseEntity_cl* pEntity = CPlaneShapeModel_Lod_XPW::EntityOf(pObject);
    return pEntity ? pEntity->GetMesh() : nullptr;
}

// The surface of the mesh by name, or -1.
int SurfaceNamed(const VDynamicMesh* pMesh, const std::string& sName)
{
    for (int i = 0; pMesh && i < pMesh->GetSurfaceCount(); ++i)
        if (pMesh->GetSurface(i)->GetName() == sName)
            return i;
    return -1;
}

// Takes the -1 of SurfaceNamed as it is: a missing mesh or surface gives an empty string instead
// of an index out of range.
const char* ParamsOf(const VDynamicMesh* pMesh, int iSurface)
{
    return pMesh && iSurface >= 0 ? pMesh->GetSurface(iSurface)->GetEffectParams().c_str() : "";
}

// The alpha goes into the first of the register's four components and the rest are zeroed. A null
// pass or a negative register is skipped, so a propeller whose technique could not be made still
// updates.
void WriteAlpha(VCompiledShaderPass* pPass, int iRegister, float fAlpha)
{
    if (!pPass || iRegister < 0)
        return;
    const float afValue[4] = {fAlpha, 0.0f, 0.0f, 0.0f};
    pPass->SetPixelRegister(iRegister, afValue);
}

// -1 means that no value could be read: no pass, no register, or a failed read.
float ReadAlpha(const VCompiledShaderPass* pPass, int iRegister)
{
    float afValue[4] = {-1.0f, 0.0f, 0.0f, 0.0f};
    if (!pPass || iRegister < 0 || !pPass->GetPixelRegister(iRegister, afValue))
        return -1.0f;
    return afValue[0];
}

// The pass comes back as a bare pointer with no reference of its own. Whoever stores it must also
// hold the technique, and must fetch the pass again when the technique is replaced.
VCompiledShaderPass* FirstPass(VCompiledTechnique* pTechnique)
{
    return pTechnique && pTechnique->GetShaderCount() > 0 ? pTechnique->GetShader(0) : nullptr;
}

// Keeps a counted reference to the technique in the slot, letting go of the one it held.
void HoldTechnique(VCompiledTechnique*& pSlot, VCompiledTechnique* pTechnique)
{
    // The new reference is taken before the old one is released. If the slot already holds this
    // same technique, the other order could drop its last reference and destroy it before it is
    // stored.
    if (pTechnique)
        pTechnique->AddRef();
    if (pSlot)
        pSlot->Release();
    pSlot = pTechnique;
}

// The whole-angle fold of a propeller's shown rate.
float FoldedStep(float fSpeed, float fDeltaTime) { return CPlaneShapeModel_XPW::PropellerAngleStep(fSpeed, fDeltaTime); }
} // namespace

// ---- the propeller

CPlaneShapeModel_HighLOD_XPW::CPropeller::CPropeller(CPlaneShapeModel_HighLOD_XPW* pOwner, int32_t iVisualPart,
                                                     int32_t iIndex, const OrvexVector3f& vPosition,
                                                     const char* szBlurredModel, const char* szDiscModel)
    : m_pOwner(pOwner), m_iVisualPart(iVisualPart), m_iIndex(iIndex), m_vPosition(vPosition)
{
    // Each propeller loads its own pair of models, which its destructor deletes.
    m_pBlurredModel = LoadWithoutBones(szBlurredModel);
    m_pDiscModel = LoadWithoutBones(szDiscModel);
    m_pBlurredObject = CreateObject(m_pBlurredModel);
    m_pDiscObject = CreateObject(m_pDiscModel);
    CEntity3D* pRoot = pOwner->GetOwner()->GetModelEntity();
    // Both objects are put at their place in the world first, because AttachTo keeps the world
    // transform. The offset from the parent is thus fixed by where the plane stands at this
    // moment.
    PlaceAt(m_pBlurredObject, pRoot->GetGlobalPosition(), pRoot->GetGlobalOrientationMatrix(), vPosition);
    PlaceAt(m_pDiscObject, pRoot->GetGlobalPosition(), pRoot->GetGlobalOrientationMatrix(), vPosition);
    // Each entity draws with textures of its own, and the blades with techniques of their own.
    for (CObject3D* pObject : {m_pBlurredObject, m_pDiscObject})
        if (VisBaseEntity_cl* pEntity = EntityOf(pObject))
            if (VisSurfaceTextureSet_cl* pSet = pEntity->CreateCustomTextureSet(false))
                pEntity->SetCustomTextureSet(pSet);
    const VDynamicMesh* pBlurred = MeshOf(m_pBlurredObject);
    // One surface is taken to be the hub and the rest blades: a mesh of 5 surfaces gives 4 blades,
    // named "00" to "03". The lower bound of 0 covers a mesh without surfaces.
    const int iBlades = pBlurred ? std::max(pBlurred->GetSurfaceCount() - 1, 0) : 0;
    for (int i = 0; i < iBlades; ++i)
    {
        char szName[16];
        std::snprintf(szName, sizeof(szName), "%02d", i);
        VSmartPtr<VCompiledTechnique> spTechnique =
            Vision::Shaders.CreateTechnique(BLURRED_TECHNIQUE, ParamsOf(pBlurred, SurfaceNamed(pBlurred, szName)));
        // The slot must start as null, since HoldTechnique releases whatever it finds there. The
        // slot's own reference then keeps the technique alive, and with it the pass stored below,
        // after the smart pointer goes out of scope.
        m_BladeTechniques.push_back(nullptr);
        HoldTechnique(m_BladeTechniques.back(), spTechnique);
        m_BladePasses.push_back(FirstPass(spTechnique));
    }
    // The register is looked up in the first blade's pass alone and used for every blade, as all
    // are made from the same technique here.
    if (!m_BladePasses.empty() && m_BladePasses[0])
        m_iBladeAlphaRegister = m_BladePasses[0]->GetConstantRegister(1, ALPHA_CONSTANT);
    const VDynamicMesh* pDisc = MeshOf(m_pDiscObject);
    // A disc mesh without surfaces passes -1, so surface 0 is not touched.
    HoldTechnique(m_pDiscTechnique,
                  Vision::Shaders.CreateTechnique(BLURRED_TECHNIQUE, ParamsOf(pDisc, pDisc && pDisc->GetSurfaceCount() ? 0 : -1)));
    m_pDiscPass = FirstPass(m_pDiscTechnique);
    if (m_pDiscPass)
        m_iDiscAlphaRegister = m_pDiscPass->GetConstantRegister(1, ALPHA_CONSTANT);
    // A missing library is only reported, and the propeller is still built.
    if (!Vision::Shaders.LoadShaderLibrary(MOTION_BLUR_SHADER_LIBRARY))
        ORVEX_REPORT("CPropeller::CPropeller", "%s not found\n", MOTION_BLUR_SHADER_LIBRARY);
    // Blade names have two characters, so a longer name marks the hub. The loop does not stop at a
    // match: with several long names the last one wins.
    for (int i = 0; pBlurred && i < pBlurred->GetSurfaceCount(); ++i)
        if (pBlurred->GetSurface(i)->GetName().size() > 2)
            m_iHubSurface = i;
}

CPlaneShapeModel_HighLOD_XPW::CPropeller::~CPropeller()
{
    // Holding null in place of a technique just releases the reference the slot had.
    for (VCompiledTechnique*& pTechnique : m_BladeTechniques)
        HoldTechnique(pTechnique, nullptr);
    HoldTechnique(m_pDiscTechnique, nullptr);
    for (CObject3D* pObject : {m_pBlurredObject, m_pDiscObject})
    {
        // The parent must let go of the object before it is deleted, or it would keep a dangling
        // child.
        if (CEntity3D* pParent = pObject->GetParent())
            pParent->RemoveChild(pObject);
        // The object drops its model first, as the models are deleted after the objects that draw
        // them.
        pObject->SetModel(nullptr);
        delete pObject;
    }
    delete m_pBlurredModel;
    delete m_pDiscModel;
}

// From here on UpdateVisual no longer copies the plane's propeller state, and Update starts to
// spin the propeller down by itself.
void CPlaneShapeModel_HighLOD_XPW::CPropeller::Release()
{
    CAttachableComponent::Release();
    m_bReleased = true;
}

// Does nothing while the propeller is still mounted, because UpdateVisual then takes angle, speed
// and blur from the plane and a second step here would compete with it.
void CPlaneShapeModel_HighLOD_XPW::CPropeller::Update(float fDeltaTime)
{
    if (!m_bReleased)
        return;
    // The speed falls by 100 a second and stops at 0, and the blur is the speed over 200. From a
    // speed of 200, half a second leaves 150 and a blur of 0.75.
    m_fSpeed = std::max(m_fSpeed - 100.0f * fDeltaTime, 0.0f);
    m_fBlur = m_fSpeed * 0.005f;
    m_fAngle += FoldedStep(m_fSpeed, fDeltaTime);
}

void CPlaneShapeModel_HighLOD_XPW::CPropeller::SetState(float fAngle, float fSpeed, float fBlur)
{
    m_fAngle = fAngle;
    m_fSpeed = fSpeed;
    m_fBlur = fBlur;
}

// Changes blade 0 alone; the other blades keep the technique they were constructed with. If the
// new technique cannot be made, or there are no blades, the old technique and pass stay in use.
void CPlaneShapeModel_HighLOD_XPW::CPropeller::SetBladeTechnique(const char* szTechnique)
{
    const VDynamicMesh* pBlurred = MeshOf(m_pBlurredObject);
    VSmartPtr<VCompiledTechnique> spTechnique =
        Vision::Shaders.CreateTechnique(szTechnique, ParamsOf(pBlurred, SurfaceNamed(pBlurred, "00")));
    if (m_BladeTechniques.empty() || !spTechnique)
        return;
    HoldTechnique(m_BladeTechniques[0], spTechnique);
    // The old pass went with the technique just released, so it has to be replaced in the same
    // step.
    m_BladePasses[0] = FirstPass(spTechnique);
    // Looked up only if no earlier technique supplied the register, for instance because the one
    // made in the constructor failed.
    if (m_iBladeAlphaRegister < 0 && m_BladePasses[0])
        m_iBladeAlphaRegister = m_BladePasses[0]->GetConstantRegister(1, ALPHA_CONSTANT);
}

const char* CPlaneShapeModel_HighLOD_XPW::CPropeller::GetBladeTechniqueName() const
{
    return m_BladeTechniques.empty() || !m_BladeTechniques[0] ? "" : m_BladeTechniques[0]->GetName().c_str();
}

// Gives -1 for a blade out of range as well as for an alpha that cannot be read.
float CPlaneShapeModel_HighLOD_XPW::CPropeller::GetBladeAlpha(int32_t iBlade) const
{
    return iBlade >= 0 && iBlade < GetBladeCount() ? ReadAlpha(m_BladePasses[static_cast<size_t>(iBlade)], m_iBladeAlphaRegister)
                                                   : -1.0f;
}

float CPlaneShapeModel_HighLOD_XPW::CPropeller::GetDiscAlpha() const { return ReadAlpha(m_pDiscPass, m_iDiscAlphaRegister); }

// Settles the angle, speed and blur first, by spin-down or from the plane, then turns that state
// into orientations, blade and disc alphas and a motion-blur entry. The high model calls it after
// its inner model's update, for the propellers it still holds.
void CPlaneShapeModel_HighLOD_XPW::CPropeller::UpdateVisual(int /*iUnused*/)
{
    const CBasePlane* pPlane = m_pOwner->GetOwner()->GetPlane();
    // A broken-up plane no longer drives its propellers, so each slows down by itself at 250 a
    // second. The method receives no time step and takes the session's frame time: from a speed of
    // 200, a frame of 0.02 s leaves 195 and a blur of 0.975. Without global data the step is 0 and
    // the speed holds.
    if (pPlane && pPlane->IsBrokenUp())
    {
        CGlobalData* pGlobal = CGlobalData::GetInstance();
        const float fFrame = pGlobal ? pGlobal->m_session.m_frameTime : 0.0f;
        m_fSpeed = std::max(m_fSpeed - 250.0f * fFrame, 0.0f);
        m_fBlur = m_fSpeed * 0.005f;
        m_fAngle += FoldedStep(m_fSpeed, fFrame);
    }
    else if (!m_bReleased)
    {
        // The plane's shared propeller states are indexed in the order of the record's propellers.
        // If there is no state for this index, the last one stays.
        const std::vector<CPlaneShapeModel_XPW::SPropellerState>& states = m_pOwner->GetOwner()->GetPropellers();
        if (m_iIndex >= 0 && m_iIndex < static_cast<int32_t>(states.size()))
            SetState(states[static_cast<size_t>(m_iIndex)].m_fAngle, states[static_cast<size_t>(m_iIndex)].m_fSpeed,
                     states[static_cast<size_t>(m_iIndex)].m_fBlur);
    }
    // A quaternion about the x axis holds the sine and cosine of half the angle, hence the factor
    // 0.5.
    const float s = std::sin(m_fAngle * 0.5f), c = std::cos(m_fAngle * 0.5f);
    m_pBlurredObject->SetOrientation(OrvexQuaternion(s, 0.0f, 0.0f, c));
    // The factor of a quarter is half of half the angle: the disc turns backwards at half the
    // blades' rate. Blades at 1 radian put the disc at -0.5.
    const float s2 = std::sin(-m_fAngle * 0.25f), c2 = std::cos(-m_fAngle * 0.25f);
    m_pDiscObject->SetOrientation(OrvexQuaternion(s2, 0.0f, 0.0f, c2));
    // The fourth power makes this fall quickly as the blur grows: 1 at rest, 0.0625 at a blur of
    // 0.5, 0 at full blur.
    const float g = std::pow(1.0f - m_fBlur, 4.0f);
    const int iBlades = GetBladeCount();
    // The number of blade images to show grows with the blur: 8 blades at a blur of 0.5 show 4. At
    // least 1 is kept, so that a propeller at rest still shows a blade and the division by n below
    // cannot be by zero.
    const int n = std::max(static_cast<int>(static_cast<float>(iBlades) * m_fBlur), 1);
    // The flag limits the making of a technique to the moment the blur reaches or leaves 0. The
    // exact comparison with 0 works for a propeller spinning down, as its speed is clamped to 0.
    if (m_fBlur == 0.0f && m_bBlurredTechniqueOn)
    {
        SetBladeTechnique(OPAQUE_TECHNIQUE);
        m_bBlurredTechniqueOn = false;
    }
    else if (m_fBlur > 0.0f && !m_bBlurredTechniqueOn)
    {
        SetBladeTechnique(BLURRED_TECHNIQUE);
        m_bBlurredTechniqueOn = true;
    }
    for (int i = 0; i < iBlades; ++i)
    {
        // Falls evenly over the blades shown and is 0 for the rest. With n = 4 the values are 1,
        // 0.75, 0.5, 0.25, then 0.
        const float f = i < n ? static_cast<float>(n - i) / static_cast<float>(n) : 0.0f;
        // The first factor bends that fall into 1, 0.9375, 0.75, 0.4375; the second dims all
        // blades as the blur rises, from 1 at rest to 0.075 at full blur. At a blur of 0.5 it is
        // about 0.133, so blade 0 gets 0.133 and blade 3 about 0.058. At rest blade 0 is fully
        // opaque and the others have an alpha of 0.
        const float fAlpha = (1.0f - (f - 1.0f) * (f - 1.0f)) * ((1.0f - g) * 0.075f + g);
        WriteAlpha(m_BladePasses[static_cast<size_t>(i)], m_iBladeAlphaRegister, fAlpha);
    }
    // The disc fades in as the blades fade out, up to an alpha of 0.1 at full blur.
    WriteAlpha(m_pDiscPass, m_iDiscAlphaRegister, m_fBlur * 0.1f);
    VisBaseEntity_cl* pEntity = EntityOf(m_pBlurredObject);
    // The hub is blurred only while the object is active and was drawn lately and the plane is
    // moving.
    if (pEntity && m_pBlurredObject->IsActive() && pEntity->WasVisibleInAnyLastFrame() && pPlane && pPlane->GetPlaneSpeed() > 0.0f)
    {
        CPostProcessMotionBlur::SBlurredSurface surface;
        surface.m_pEntity = pEntity;
        surface.m_iSurface = m_iHubSurface;
        CPostProcessMotionBlur* apBlurs[VIEW_NODES] = {};
        // The array has room for VIEW_NODES entries, and only the number returned is valid. The
        // same surface is added to each view's blur.
        const int iBlurs = ViewMotionBlurs(apBlurs);
        for (int i = 0; i < iBlurs; ++i)
            apBlurs[i]->AddBlurredSurface(surface);
    }
}

// Both objects keep their world transform, so the parent must already stand where the plane is.
// With a null parent they stay where they are.
void CPlaneShapeModel_HighLOD_XPW::CPropeller::AttachTo(CEntity3D* pParent, CPlaneShapeModel_Lod_XPW* /*pModel*/)
{
    if (!pParent)
        return;
    pParent->AttachChildKeepTransform(m_pBlurredObject);
    pParent->AttachChildKeepTransform(m_pDiscObject);
}

// Keeping the world transform lets the propeller pass from one inner model to the other without
// moving. An object with no parent is left as it is.
void CPlaneShapeModel_HighLOD_XPW::CPropeller::Detach()
{
    for (CObject3D* pObject : {m_pBlurredObject, m_pDiscObject})
        if (CEntity3D* pParent = pObject->GetParent())
            pParent->DetachChildKeepTransform(pObject);
}

void CPlaneShapeModel_HighLOD_XPW::CPropeller::SetVisible(bool bVisible)
{
    m_pBlurredObject->SetActive(bVisible);
    m_pDiscObject->SetActive(bVisible);
}

// ---- a weapon load

CPlaneShapeModel_HighLOD_XPW::CAttachableObject3D::CAttachableObject3D(CPlaneShapeModel_HighLOD_XPW* pOwner,
                                                                       int32_t iVisualPart, const char* szModel,
                                                                       const OrvexVector3f& vPosition)
    : m_iVisualPart(iVisualPart)
{
    // The owner is needed only to place the object at the plane's present transform, and it is not
    // stored. As with a propeller, attaching keeps that place.
    m_pModel = LoadWithoutBones(szModel);
    m_pObject = CreateObject(m_pModel);
    CEntity3D* pRoot = pOwner->GetOwner()->GetModelEntity();
    PlaceAt(m_pObject, pRoot->GetGlobalPosition(), pRoot->GetGlobalOrientationMatrix(), vPosition);
}

CPlaneShapeModel_HighLOD_XPW::CAttachableObject3D::~CAttachableObject3D()
{
    // Leave the parent, drop the model, delete the object, then its model: in this order nothing
    // is left pointing at something deleted.
    if (CEntity3D* pParent = m_pObject->GetParent())
        pParent->RemoveChild(m_pObject);
    m_pObject->SetModel(nullptr);
    delete m_pObject;
    delete m_pModel;
}

void CPlaneShapeModel_HighLOD_XPW::CAttachableObject3D::AttachTo(CEntity3D* pParent, CPlaneShapeModel_Lod_XPW* /*pModel*/)
{
    if (pParent)
        pParent->AttachChildKeepTransform(m_pObject);
}

void CPlaneShapeModel_HighLOD_XPW::CAttachableObject3D::Detach()
{
    if (CEntity3D* pParent = m_pObject->GetParent())
        pParent->DetachChildKeepTransform(m_pObject);
}

// ---- the high model

CPlaneShapeModel_HighLOD_XPW::CPlaneShapeModel_HighLOD_XPW(const SHighLODConfig& config, CPlaneShapeModel_XPW* pOwner,
                                                           int32_t iLevel)
    : CPlaneShapeModel_Lod_XPW(pOwner), m_Config(config), m_iLevel(iLevel)
{
    m_pWhole = new CPlaneShapeModel_HighLOD_Whole_XPW(config, this);
    // A record without visual parts gets no divided model. The pointer stays null, and
    // SelectInnerModel then stays with the whole model whatever the damage.
    if (config.m_VisualParts.GetCount() > 0)
    {
        m_pDivided = new CPlaneShapeModel_HighLOD_Divided_XPW(config, this);
        // The whole model is the first one shown, so the divided one waits hidden until a part is
        // destroyed.
        m_pDivided->SetVisible(false);
    }
    m_pCurrent = m_pWhole;
    const SPropellersInfo& propellers = config.m_PropellersInfo;
    for (int i = 0; i < propellers.m_Propellers.GetCount(); ++i)
    {
        SPropellerEntry entry;
        entry.m_iVisualPart = propellers.m_Propellers[i].m_iVisualPartIdx;
        entry.m_iPhysicalPart = PhysicalPartOf(entry.m_iVisualPart);
        entry.m_vPosition = propellers.m_Propellers[i].m_vPosition;
        entry.m_pPropeller = new CPropeller(this, entry.m_iVisualPart, i, entry.m_vPosition,
                                            propellers.m_sBlurredModelFileName.AsChar(),
                                            propellers.m_sDiscModelFileName.AsChar());
        // The handler is joined before the propeller is attached, so that no release can go
        // unheard and leave a pointer here to something another owner will delete.
        entry.m_pPropeller->GetReleasedEvent().Add(this, &CPlaneShapeModel_HighLOD_XPW::OnPropellerReleased);
        m_pCurrent->AttachComponent(entry.m_pPropeller);
        m_Propellers.push_back(entry);
    }
    // This only lists the mounts. The objects on them are made by UpdateWeaponAttachments, once it
    // finds a mount loaded.
    for (int32_t iType : {EWT_ROCKET, EWT_TORPEDO, EWT_BOMB})
        AddWeaponAttachments(iType);
    // Without a plane no event is joined, and the flag tells the destructor whether there is
    // anything to leave.
    if (CBasePlane* pPlane = pOwner->GetPlane())
    {
        pPlane->GetPhysicalStateEvent().Add(this, &CPlaneShapeModel_HighLOD_XPW::OnPhysicalStateChanged);
        pPlane->GetPlaneEvent().Add(this, &CPlaneShapeModel_HighLOD_XPW::OnPlaneEventFired);
        pPlane->GetWeaponFiredEvent().Add(this, &CPlaneShapeModel_HighLOD_XPW::OnWeaponFired);
        m_bSubscribed = true;
    }
    // The flashes for level 0 are not included; the very high model adds them to the same mounts
    // in its own constructor.
    AddMuzzleFlashes(false);
}

CPlaneShapeModel_HighLOD_XPW::~CPlaneShapeModel_HighLOD_XPW()
{
    // The events are left first, so that none can reach this model while it is being taken apart.
    if (m_bSubscribed)
        if (CBasePlane* pPlane = m_pOwner->GetPlane())
        {
            pPlane->GetPhysicalStateEvent().Remove(this, &CPlaneShapeModel_HighLOD_XPW::OnPhysicalStateChanged);
            pPlane->GetPlaneEvent().Remove(this, &CPlaneShapeModel_HighLOD_XPW::OnPlaneEventFired);
            pPlane->GetWeaponFiredEvent().Remove(this, &CPlaneShapeModel_HighLOD_XPW::OnWeaponFired);
        }
    // The emitters are children of the plane's model entity, which does not belong to this model,
    // so they have to be taken off it before they are deleted.
    for (SMuzzleFlashMount& mount : m_MuzzleFlashMounts)
        for (CParticleEmitterCached* pEmitter : mount.m_Emitters)
        {
            if (CEntity3D* pParent = pEmitter->GetParent())
                pParent->RemoveChild(pEmitter);
            delete pEmitter;
        }
    // The current inner model must still exist here, and it must let go of the components before
    // they are deleted. Entries whose component fell with a part are null and are skipped.
    DetachAll();
    for (SPropellerEntry& entry : m_Propellers)
        delete entry.m_pPropeller;
    for (SWeaponLoadEntry& entry : m_WeaponLoads)
        delete entry.m_pObject;
    delete m_pDivided;
    delete m_pWhole;
}

// The list is made afresh, but its pointers lead into the record, so they are valid only as long
// as the record is. A missing record or a group out of range gives an empty list.
const std::vector<const SParticlePointConfig*> CPlaneShapeModel_HighLOD_XPW::PointsOf(int32_t iGroup) const
{
    std::vector<const SParticlePointConfig*> points;
    const SBasePlaneConfig* pRecord = m_pOwner->GetRecord();
    if (pRecord && iGroup >= 0 && iGroup < EPPG_COUNT)
        for (int i = 0; i < pRecord->m_VisualModel.m_aParticlePoints[iGroup].GetCount(); ++i)
            points.push_back(&pRecord->m_VisualModel.m_aParticlePoints[iGroup][i]);
    return points;
}

// Without visual parts the index is taken to be a physical part already. Otherwise the visual
// part's entry names its physical part, and an index out of range gives -1, which
// IsPhysicalPartDestroyed reports as not destroyed.
int32_t CPlaneShapeModel_HighLOD_XPW::PhysicalPartOf(int32_t iVisualPart) const
{
    if (m_Config.m_VisualParts.GetCount() == 0)
        return iVisualPart;
    return iVisualPart >= 0 && iVisualPart < m_Config.m_VisualParts.GetCount()
               ? m_Config.m_VisualParts[iVisualPart].m_iParentPhysicalPartIdx
               : -1;
}

// A health of exactly 0 counts as destroyed. With no plane, or an index the state does not hold,
// the answer is false, so whatever hangs on such a part is still shown.
bool CPlaneShapeModel_HighLOD_XPW::IsPhysicalPartDestroyed(int32_t iPhysicalPart) const
{
    const CBasePlane* pPlane = m_pOwner->GetPlane();
    if (!pPlane)
        return false;
    const CInteractiveObject::SPhysicalState& state = pPlane->GetConstPhysicalState();
    return iPhysicalPart >= 0 && iPhysicalPart < state.GetCount() && state[iPhysicalPart].m_fHealth <= 0.0f;
}

// Runs once with false for either high level and a second time with true for the very high one.
// The points taken the second time are added to those of the first.
void CPlaneShapeModel_HighLOD_XPW::AddMuzzleFlashes(bool bVeryHighPoints)
{
    const SBasePlaneConfig* pRecord = m_pOwner->GetRecord();
    if (!pRecord)
        return;
    // The mounts are made by the first call only, one for each gun slot; without this test the
    // second call would double them.
    if (m_MuzzleFlashMounts.empty())
        for (int i = 0; i < pRecord->m_Weapons.m_Slots.GetCount(); ++i)
            if (pRecord->m_Weapons.m_Slots[i].m_bGun)
            {
                SMuzzleFlashMount mount;
                mount.m_vPosition = pRecord->m_Weapons.m_Slots[i].m_vPosition;
                m_MuzzleFlashMounts.push_back(mount);
            }
    for (const SParticlePointConfig* pPoint : PointsOf(EPPG_MACHINEGUN))
    {
        // The two conditions exclude each other, so no point is taken by both calls. A point with
        // levels 0 and 0 is for the very high model alone; one with a maximum of 2 and a minimum
        // of 1 is taken by the first call, at both levels.
        const bool bTake = bVeryHighPoints ? (pPoint->m_iMaxLodLevel == 0 && pPoint->m_iMinLodLevel == 0)
                                           : (pPoint->m_iMaxLodLevel > 0 && pPoint->m_iMinLodLevel <= 1);
        if (!bTake)
            continue;
        // Every point taken is repeated at every gun, at the gun's position and not the point's
        // own: 2 points and 4 guns make 8 emitters.
        for (SMuzzleFlashMount& mount : m_MuzzleFlashMounts)
        {
            CParticleEmitterCached* pEmitter = new CParticleEmitterCached(pPoint->m_sFxType.AsChar());
            pEmitter->SetPosition(mount.m_vPosition);
            pEmitter->SetWind(OrvexVector3f(0.0f, 0.0f, -5.5f));
            mount.m_Emitters.push_back(pEmitter);
            // Level 0's flashes follow the plane as the others do.
            m_pOwner->GetModelEntity()->AddChild(pEmitter);
        }
    }
}

// The list is a copy, but the emitters in it still belong to the mounts.
std::vector<CParticleEmitterCached*> CPlaneShapeModel_HighLOD_XPW::GetMuzzleFlashEmitters() const
{
    std::vector<CParticleEmitterCached*> emitters;
    for (const SMuzzleFlashMount& mount : m_MuzzleFlashMounts)
        emitters.insert(emitters.end(), mount.m_Emitters.begin(), mount.m_Emitters.end());
    return emitters;
}

// Pausing keeps the emitters, so the next burst can use them again.
void CPlaneShapeModel_HighLOD_XPW::StopMuzzleFlashes()
{
    for (CParticleEmitterCached* pEmitter : GetMuzzleFlashEmitters())
        pEmitter->SetPaused(true);
}

CPlaneShapeModel_HighLOD_XPW::CPropeller* CPlaneShapeModel_HighLOD_XPW::GetPropeller(int32_t i) const
{
    return i >= 0 && i < GetPropellerCount() ? m_Propellers[static_cast<size_t>(i)].m_pPropeller : nullptr;
}

CPlaneShapeModel_HighLOD_XPW::CAttachableObject3D* CPlaneShapeModel_HighLOD_XPW::GetWeaponLoad(int32_t i) const
{
    return i >= 0 && i < GetWeaponLoadCount() ? m_WeaponLoads[static_cast<size_t>(i)].m_pObject : nullptr;
}

const OrvexVector3f& CPlaneShapeModel_HighLOD_XPW::GetPosition() const { return m_pCurrent->GetPosition(); }
const OrvexMatrix3x3& CPlaneShapeModel_HighLOD_XPW::GetOrientation() const { return m_pCurrent->GetOrientation(); }
bool CPlaneShapeModel_HighLOD_XPW::WasVisible() const { return m_pCurrent->WasVisible(); }
const OrvexAabb3d& CPlaneShapeModel_HighLOD_XPW::GetBoundingBox() const { return m_pCurrent->GetBoundingBox(); }
void CPlaneShapeModel_HighLOD_XPW::SyncTransform() { m_pCurrent->SyncTransform(); }

void CPlaneShapeModel_HighLOD_XPW::SetVisible(bool bVisible)
{
    // Nothing is repeated for an unchanged state; showing an inner model again would remake its
    // shading.
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    // Only the current inner model is told. The other stays hidden, and SelectInnerModel gives it
    // the stored state when it takes over.
    m_pCurrent->SetVisible(bVisible);
    for (SPropellerEntry& entry : m_Propellers)
        if (entry.m_pPropeller)
            entry.m_pPropeller->SetVisible(bVisible);
    for (SWeaponLoadEntry& entry : m_WeaponLoads)
        if (entry.m_pObject)
            entry.m_pObject->GetObject()->SetActive(bVisible);
    // Flashes are stopped on showing as well as on hiding; only the next shot in Update starts
    // them again.
    StopMuzzleFlashes();
}

// Also clears the marks of crash effects already shown, so that OnPlaneEvent can show them again.
void CPlaneShapeModel_HighLOD_XPW::ResetControlSurfaces()
{
    m_pCurrent->ResetControlSurfaces();
    m_bEventsDone = false;
    m_bSecondKindEventDone = false;
}

// The list exists so that the component can follow a change of inner model. This model does not
// own it and does not delete it.
void CPlaneShapeModel_HighLOD_XPW::AttachComponent(CAttachableComponent* pComponent)
{
    m_OtherComponents.push_back(pComponent);
    pComponent->GetReleasedEvent().Add(this, &CPlaneShapeModel_HighLOD_XPW::OnComponentReleased);
    m_pCurrent->AttachComponent(pComponent);
}

void CPlaneShapeModel_HighLOD_XPW::DetachComponent(CAttachableComponent* pComponent)
{
    // Removal puts the last entry in the gap, so the list keeps no order. A component not in the
    // list is still taken off the inner model below.
    const auto it = std::find(m_OtherComponents.begin(), m_OtherComponents.end(), pComponent);
    if (it != m_OtherComponents.end())
    {
        *it = m_OtherComponents.back();
        m_OtherComponents.pop_back();
    }
    pComponent->GetReleasedEvent().Remove(this, &CPlaneShapeModel_HighLOD_XPW::OnComponentReleased);
    m_pCurrent->DetachComponent(pComponent);
}

void CPlaneShapeModel_HighLOD_XPW::SetCastShadows(bool bCast)
{
    if (bCast == m_bCastShadows)
        return;
    m_bCastShadows = bCast;
    // Both inner models are told, so a later switch needs no catching up. SetDecals does the same.
    m_pWhole->SetCastShadows(bCast);
    if (m_pDivided)
        m_pDivided->SetCastShadows(bCast);
}

void CPlaneShapeModel_HighLOD_XPW::SetDecals(int32_t iNose, int32_t iWing, int32_t iCockpit)
{
    if (m_pDivided)
        m_pDivided->SetDecals(iNose, iWing, iCockpit);
    m_pWhole->SetDecals(iNose, iWing, iCockpit);
}

// Works on m_pCurrent, so it has to run before that pointer changes. The entries and the list stay
// filled, which is how AttachAll knows what to put back.
void CPlaneShapeModel_HighLOD_XPW::DetachAll()
{
    for (SPropellerEntry& entry : m_Propellers)
        if (entry.m_pPropeller)
            m_pCurrent->DetachComponent(entry.m_pPropeller);
    for (SWeaponLoadEntry& entry : m_WeaponLoads)
        if (entry.m_pObject)
            m_pCurrent->DetachComponent(entry.m_pObject);
    for (CAttachableComponent* pComponent : m_OtherComponents)
        m_pCurrent->DetachComponent(pComponent);
}

// Expects m_pCurrent to be the new model and already synchronised: components keep their world
// place when attached, so a stale transform would turn into a lasting offset.
void CPlaneShapeModel_HighLOD_XPW::AttachAll()
{
    for (SPropellerEntry& entry : m_Propellers)
        if (entry.m_pPropeller)
            m_pCurrent->AttachComponent(entry.m_pPropeller);
    for (SWeaponLoadEntry& entry : m_WeaponLoads)
        if (entry.m_pObject)
            m_pCurrent->AttachComponent(entry.m_pObject);
    for (CAttachableComponent* pComponent : m_OtherComponents)
        m_pCurrent->AttachComponent(pComponent);
}

void CPlaneShapeModel_HighLOD_XPW::SelectInnerModel(bool bAnimate)
{
    // A single physical part at 0 health or below is enough for the divided model. Once all are
    // above 0 again, the whole model returns.
    bool bDamaged = false;
    if (const CBasePlane* pPlane = m_pOwner->GetPlane())
        for (int i = 0; i < pPlane->GetConstPhysicalState().GetCount(); ++i)
            bDamaged = bDamaged || pPlane->GetConstPhysicalState()[i].m_fHealth <= 0.0f;
    CPlaneShapeModel_Lod_XPW* pTarget = m_pDivided && bDamaged ? static_cast<CPlaneShapeModel_Lod_XPW*>(m_pDivided) : m_pWhole;
    // The outgoing model is brought to the plane's present place before any component leaves it,
    // since they are detached where they stand.
    m_pCurrent->SyncTransform();
    if (pTarget != m_pCurrent)
    {
        m_pCurrent->Update(bAnimate);
        // The order matters from here: detach from the old model, change the pointer, show and
        // place the new model, then attach.
        DetachAll();
        m_pCurrent->SetVisible(false);
        m_pCurrent = pTarget;
        m_pCurrent->SetVisible(m_bVisible);
        m_pCurrent->SyncTransform();
        AttachAll();
        // Showing a model already puts its control surfaces at their targets, so there is nothing
        // to smooth in this update.
        bAnimate = false;
    }
    // The divided model's update ends by tearing off the destroyed parts. The components must be
    // attached by now, so that those on a lost part fall with it and report their release.
    m_pCurrent->Update(bAnimate);
}

// Runs after the inner model is chosen, since a new propeller is attached to it at once.
void CPlaneShapeModel_HighLOD_XPW::RebuildPropellers()
{
    const SPropellersInfo& propellers = m_Config.m_PropellersInfo;
    for (size_t i = 0; i < m_Propellers.size(); ++i)
    {
        SPropellerEntry& entry = m_Propellers[i];
        // Only empty slots are filled, and only if the part is not destroyed: a propeller lost
        // with its part comes back after the repair.
        if (entry.m_pPropeller || IsPhysicalPartDestroyed(entry.m_iPhysicalPart))
            continue;
        entry.m_pPropeller = new CPropeller(this, entry.m_iVisualPart, static_cast<int32_t>(i), entry.m_vPosition,
                                            propellers.m_sBlurredModelFileName.AsChar(),
                                            propellers.m_sDiscModelFileName.AsChar());
        entry.m_pPropeller->GetReleasedEvent().Add(this, &CPlaneShapeModel_HighLOD_XPW::OnPropellerReleased);
        // A new propeller knows nothing of the model's state, so one made while the plane is
        // hidden has to be hidden here.
        entry.m_pPropeller->SetVisible(m_bVisible);
        m_pCurrent->AttachComponent(entry.m_pPropeller);
    }
}

void CPlaneShapeModel_HighLOD_XPW::AddWeaponAttachments(int32_t iWeaponType)
{
    const CBasePlane* pPlane = m_pOwner->GetPlane();
    IWeapon* pWeapon = pPlane ? pPlane->GetWeapon(iWeaponType) : nullptr;
    if (!pWeapon)
        return;
    // A weapon that already has entries is left alone, so a second call for the same type adds no
    // duplicates.
    for (SWeaponLoadEntry& entry : m_WeaponLoads)
        if (entry.m_pWeapon == pWeapon)
            return;
    const IWeapon::CMountPoints& mounts = pWeapon->GetMountPoints();
    // One entry for each mount point. The mount's index is kept because UpdateWeaponAttachments
    // asks by it whether the mount is loaded.
    for (int i = 0; i < mounts.GetCount(); ++i)
    {
        SWeaponLoadEntry entry;
        entry.m_sModel = GetBulletModelFileName(pWeapon->GetBulletType());
        entry.m_iVisualPart = mounts[i].m_iValue;
        entry.m_iPhysicalPart = PhysicalPartOf(entry.m_iVisualPart);
        entry.m_vPosition = mounts[i].m_vPosition;
        entry.m_pWeapon = pWeapon;
        entry.m_iMount = i;
        m_WeaponLoads.push_back(entry);
    }
}

void CPlaneShapeModel_HighLOD_XPW::UpdateWeaponAttachments()
{
    for (SWeaponLoadEntry& entry : m_WeaponLoads)
    {
        // A mount is loaded while its own item is ready: a heavy weapon releases whichever item
        // is ready first, so the count of rounds says nothing of which mount still holds one.
        const auto* pHeavy = dynamic_cast<const CHeavyWeapon*>(entry.m_pWeapon);
        // For other weapons the rounds are taken to fill the mounts in order: with 2 rounds,
        // mounts 0 and 1 are loaded and mount 2 is empty.
        const bool bLoaded = pHeavy ? pHeavy->IsItemReady(entry.m_iMount) : entry.m_pWeapon->GetAmmo() > entry.m_iMount;
        const bool bDestroyed = IsPhysicalPartDestroyed(entry.m_iPhysicalPart);
        // A load is made only on a part that still exists, and this is also how one comes back
        // after rearming or repair. An unloaded mount on a destroyed part is left alone in the
        // last branch, as a part torn off takes over what it carries.
        if (bLoaded && !entry.m_pObject && !bDestroyed)
        {
            entry.m_pObject = new CAttachableObject3D(this, entry.m_iVisualPart, entry.m_sModel.c_str(), entry.m_vPosition);
            entry.m_pObject->GetReleasedEvent().Add(this, &CPlaneShapeModel_HighLOD_XPW::OnAttachableObjectReleased);
            entry.m_pObject->GetObject()->SetActive(m_bVisible);
            m_pCurrent->AttachComponent(entry.m_pObject);
        }
        else if (bLoaded && entry.m_pObject)
            RegisterMotionBlur(entry.m_pObject->GetObject(), m_pOwner->GetPlane());
        else if (!bLoaded && entry.m_pObject && !bDestroyed)
        {
            // The inner model must forget the object before it is deleted.
            m_pCurrent->DetachComponent(entry.m_pObject);
            delete entry.m_pObject;
            entry.m_pObject = nullptr;
        }
    }
}

void CPlaneShapeModel_HighLOD_XPW::Update(bool bAnimateControlSurfaces)
{
    // The usual case: no physical change since the last update, so the inner model and the
    // components stay as they are.
    if (m_bSelected)
    {
        m_pCurrent->SyncTransform();
        m_pCurrent->Update(bAnimateControlSurfaces);
    }
    else
    {
        SelectInnerModel(bAnimateControlSurfaces);
        RebuildPropellers();
        m_bSelected = true;
    }
    // Comes after the choice of inner model, because new loads are attached to m_pCurrent and need
    // it in place. Propellers and loads that fell during that update are already null here.
    UpdateWeaponAttachments();
    for (SPropellerEntry& entry : m_Propellers)
        if (entry.m_pPropeller)
            entry.m_pPropeller->UpdateVisual(0);
    if (m_pOwner->AreEffectsEnabled() && m_bMachineGunFired)
    {
        // A new flash starts only when the last has run out. A shot in between is dropped and not
        // saved up, because the flag is cleared either way.
        if (m_bVisible && m_iMuzzleFlashCountdown <= 0)
        {
            for (CParticleEmitterCached* pEmitter : GetMuzzleFlashEmitters())
                pEmitter->SetPaused(false);
            m_iMuzzleFlashCountdown = MUZZLE_FLASH_UPDATES;
            ++m_pOwner->GetTally().m_iMuzzleFlashes;
        }
        m_bMachineGunFired = false;
    }
}

// The countdown is in calls, not seconds. The emitters stop on the call that reaches 0, and later
// calls return at once.
void CPlaneShapeModel_HighLOD_XPW::Tick(float /*fDeltaTime*/)
{
    if (m_iMuzzleFlashCountdown <= 0)
        return;
    if (--m_iMuzzleFlashCountdown == 0)
        StopMuzzleFlashes();
}

// An attached effect takes the position as relative to the plane and moves with it. Otherwise the
// position is ignored and the effect stays in the world where the plane is now.
void CPlaneShapeModel_HighLOD_XPW::SpawnTemporary(const char* szType, const OrvexVector3f& vPosition, bool bAttached,
                                                  float fLifetime)
{
    CEntity3D* pRoot = m_pOwner->GetModelEntity();
    CParticleCache::GetInstance()->CreateTemporaryEmitter(szType, bAttached ? vPosition : pRoot->GetGlobalPosition(),
                                                          bAttached ? pRoot : nullptr, fLifetime);
}

void CPlaneShapeModel_HighLOD_XPW::OnPlaneEvent(const SPlaneEventInfo& info)
{
    const OrvexVector3f vBelow(0.0f, 0.0f, -1.0f);
    switch (info.m_iKind)
    {
    case SPlaneEventInfo::KIND_CRASH_AT_NOSE:
    case SPlaneEventInfo::KIND_BROKE_UP_ON_WATER:
        // The first crash shows its effects and sets the mark, and later crash events then show
        // none until ResetControlSurfaces clears it. On land they last 15 seconds, on water 5.
        if (!m_bEventsDone)
        {
            for (const SParticlePointConfig* pPoint :
                 PointsOf(info.m_iKind == SPlaneEventInfo::KIND_CRASH_AT_NOSE ? EPPG_HITLAND : EPPG_HITWATER))
                SpawnTemporary(pPoint->m_sFxType.AsChar(), OrvexVector3f(), false,
                               info.m_iKind == SPlaneEventInfo::KIND_CRASH_AT_NOSE ? 15.0f : 5.0f);
            m_bEventsDone = true;
        }
        // The crash ends the plane's damage effects, whether or not this model showed it.
        m_pOwner->SetEffectsEnabled(false);
        return;
    case SPlaneEventInfo::KIND_CRASH:
    case SPlaneEventInfo::KIND_SHOT_DOWN:
        // Being shot down has a mark of its own, so the plane may explode once when shot down and
        // once more when it crashes. After a crash, a late shot-down event shows nothing.
        if (!m_bEventsDone && !(info.m_iKind == SPlaneEventInfo::KIND_SHOT_DOWN && m_bSecondKindEventDone))
        {
            for (const SParticlePointConfig* pPoint : PointsOf(EPPG_AIREXPLOSION))
                SpawnTemporary(pPoint->m_sFxType.AsChar(), vBelow, true, 15.0f);
            if (info.m_iKind == SPlaneEventInfo::KIND_CRASH)
                m_bEventsDone = true;
            else
                m_bSecondKindEventDone = true;
        }
        // A plane that is shot down keeps its damage effects while it falls; only the crash ends
        // them.
        if (info.m_iKind == SPlaneEventInfo::KIND_CRASH)
            m_pOwner->SetEffectsEnabled(false);
        return;
    case SPlaneEventInfo::KIND_GROUND_CRASH:
        if (!m_bEventsDone)
        {
            SpawnTemporary("EPT_LANDED_CRASHING", vBelow, true, 6.0f);
            m_bEventsDone = true;
        }
        m_pOwner->SetEffectsEnabled(false);
        return;
    case SPlaneEventInfo::KIND_MACHINEGUN_HIT:
    case SPlaneEventInfo::KIND_HEALED:
    {
        if (!m_bVisible || !m_pOwner->AreEffectsEnabled())
            return;
        std::vector<const SParticlePointConfig*> matching;
        // The event names a physical part but the points name visual ones, so each is translated
        // before comparing.
        for (const SParticlePointConfig* pPoint : PointsOf(EPPG_MACHINEGUNBULLETHIT))
            if (PhysicalPartOf(pPoint->m_iVisualPartIdx) == info.m_iValue)
                matching.push_back(pPoint);
        // No point of the part: nothing to show.
        if (matching.empty())
            return;
        // One matching point is picked at random: of 3, a random number of 7 picks index 1. The
        // return above also keeps the remainder from dividing by zero.
        const SParticlePointConfig* pChosen = matching[static_cast<size_t>(MsvcRand()) % matching.size()];
        SpawnTemporary(pChosen->m_sFxType.AsChar(), pChosen->m_vPosition, true, 3.0f);
        if (info.m_iKind == SPlaneEventInfo::KIND_HEALED)
            SpawnTemporary("EPT_FIREWORKS", OrvexVector3f(), true, 3.0f);
        return;
    }
    default:
        return;
    }
}

void CPlaneShapeModel_HighLOD_XPW::OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& /*state*/)
{
    // Only a note is made here. The models are changed in the next Update, so several changes
    // before it cost one selection.
    m_bSelected = false;
}

void CPlaneShapeModel_HighLOD_XPW::OnWeaponFired(IWeapon* pWeapon)
{
    // Only machine guns flash. Several shots before the next Update make one flash.
    if (pWeapon && pWeapon->GetWeaponType() == EWT_MACHINEGUN)
        m_bMachineGunFired = true;
}

void CPlaneShapeModel_HighLOD_XPW::OnPropellerReleased(CAttachableComponent* pComponent)
{
    for (SPropellerEntry& entry : m_Propellers)
        if (entry.m_pPropeller == pComponent)
        {
            // The part that carried it owns it from now on.
            entry.m_pPropeller->GetReleasedEvent().Remove(this, &CPlaneShapeModel_HighLOD_XPW::OnPropellerReleased);
            // An empty slot is what RebuildPropellers looks for, and it keeps the destructor from
            // deleting a propeller that now has another owner.
            entry.m_pPropeller = nullptr;
        }
}

// The entry itself stays, so that UpdateWeaponAttachments can make a new load once the part is
// whole and the mount loaded.
void CPlaneShapeModel_HighLOD_XPW::OnAttachableObjectReleased(CAttachableComponent* pComponent)
{
    for (SWeaponLoadEntry& entry : m_WeaponLoads)
        if (entry.m_pObject == pComponent)
        {
            entry.m_pObject->GetReleasedEvent().Remove(this, &CPlaneShapeModel_HighLOD_XPW::OnAttachableObjectReleased);
            entry.m_pObject = nullptr;
        }
}

// Unlike a propeller or a load, this component is simply forgotten; nothing here makes it again.
void CPlaneShapeModel_HighLOD_XPW::OnComponentReleased(CAttachableComponent* pComponent)
{
    const auto it = std::find(m_OtherComponents.begin(), m_OtherComponents.end(), pComponent);
    if (it != m_OtherComponents.end())
    {
        *it = m_OtherComponents.back();
        m_OtherComponents.pop_back();
    }
}

// ---- the very high model

CPlaneShapeModel_VeryHighLOD_XPW::CPlaneShapeModel_VeryHighLOD_XPW(const SHighLODConfig& config, CPlaneShapeModel_XPW* pOwner)
    : CPlaneShapeModel_HighLOD_XPW(config, pOwner, CPlaneShapeModel_XPW::LOD_VERY_HIGH)
{
    // The entries start without an emitter. EnsureEmitter makes it on first use, so an engine that
    // never smokes costs none.
    for (const SParticlePointConfig* pPoint : PointsOf(EPPG_AFTERBURNER_SMOKE))
        m_Afterburner.push_back({pPoint, nullptr});
    for (const SParticlePointConfig* pPoint : PointsOf(EPPG_AFTERBOOST_SMOKE))
        m_AfterBoost.push_back({pPoint, nullptr});
    AddMuzzleFlashes(true);
    if (CBasePlane* pPlane = pOwner->GetPlane())
        if (auto* pEngine = dynamic_cast<CBasePlaneEngine*>(pPlane->GetEngine()))
        {
            // Only an engine derived from CBasePlaneEngine offers this event. The flag records
            // that it was joined, for the destructor.
            pEngine->GetChokeEvent().Add(this, &CPlaneShapeModel_VeryHighLOD_XPW::OnEngineChoke);
            m_bChokeSubscribed = true;
        }
}

CPlaneShapeModel_VeryHighLOD_XPW::~CPlaneShapeModel_VeryHighLOD_XPW()
{
    // This runs before the base destructor and removes only what this class added.
    for (std::vector<SSmokeEntry>* pEntries : {&m_Afterburner, &m_AfterBoost})
        for (SSmokeEntry& entry : *pEntries)
            if (entry.m_pEmitter)
            {
                m_pOwner->GetModelEntity()->RemoveChild(entry.m_pEmitter);
                delete entry.m_pEmitter;
            }
    if (m_bChokeSubscribed)
        if (CBasePlane* pPlane = m_pOwner->GetPlane())
            if (auto* pEngine = dynamic_cast<CBasePlaneEngine*>(pPlane->GetEngine()))
                pEngine->GetChokeEvent().Remove(this, &CPlaneShapeModel_VeryHighLOD_XPW::OnEngineChoke);
}

void CPlaneShapeModel_VeryHighLOD_XPW::StopAll(std::vector<SSmokeEntry>& entries)
{
    for (SSmokeEntry& entry : entries)
        if (entry.m_pEmitter)
            entry.m_pEmitter->SetPaused(true);
}

void CPlaneShapeModel_VeryHighLOD_XPW::EnsureEmitter(SSmokeEntry& entry)
{
    // Safe to call on every update: an existing emitter is kept with its state.
    if (entry.m_pEmitter)
        return;
    entry.m_pEmitter = new CParticleEmitterCached(entry.m_pPoint->m_sFxType.AsChar());
    entry.m_pEmitter->SetPosition(entry.m_pPoint->m_vPosition);
    m_pOwner->GetModelEntity()->AddChild(entry.m_pEmitter);
    entry.m_pEmitter->SetIntensity(1.0f);
}

int32_t CPlaneShapeModel_VeryHighLOD_XPW::GetRunningSmokeCount() const
{
    int32_t iRunning = 0;
    for (const std::vector<SSmokeEntry>* pEntries : {&m_Afterburner, &m_AfterBoost})
        for (const SSmokeEntry& entry : *pEntries)
            iRunning += entry.m_pEmitter && !entry.m_pEmitter->IsPaused() ? 1 : 0;
    return iRunning;
}

void CPlaneShapeModel_VeryHighLOD_XPW::SetVisible(bool bVisible)
{
    CPlaneShapeModel_HighLOD_XPW::SetVisible(bVisible);
    // At this level the plane casts shadows exactly while it is shown.
    GetCurrentInnerModel()->SetCastShadows(bVisible);
    // The smoke hangs on the plane's model entity, so hiding the inner model does not stop it.
    if (!bVisible)
    {
        StopAll(m_Afterburner);
        StopAll(m_AfterBoost);
    }
}

void CPlaneShapeModel_VeryHighLOD_XPW::Update(bool /*bAnimateControlSurfaces*/)
{
    // The argument is ignored: at this level the control surfaces are always smoothed.
    CPlaneShapeModel_HighLOD_XPW::Update(true);
    const CBasePlane* pPlane = m_pOwner->GetPlane();
    const IPlaneEngine* pEngine = pPlane ? pPlane->GetEngine() : nullptr;
    if (!pEngine)
        return;
    // The level is held at 1 during a boost. Afterwards it falls by AFTERBURNER_FALL with each
    // visible update, so the smoke outlasts the boost a little. While the plane is hidden the
    // level stays where it was.
    if (pEngine->IsBoosting())
        m_fAfterburnerLevel = 1.0f;
    if (m_bVisible && m_fAfterburnerLevel > 0.0f)
    {
        if (m_pOwner->AreEffectsEnabled())
            for (SSmokeEntry& entry : m_Afterburner)
            {
                EnsureEmitter(entry);
                entry.m_pEmitter->SetPaused(false);
            }
        m_fAfterburnerLevel -= AFTERBURNER_FALL;
    }
    else if (m_fAfterburnerLevel <= 0.0f)
        StopAll(m_Afterburner);
    // The smoke's intensity. Sputtering comes first: a boost ratio of 0.25 gives 0.75. Otherwise a
    // choke fades out evenly: 1 second left of 2 gives 0.5. With neither, the smoke stops.
    float x = 0.0f;
    if (pEngine->IsSputtering() && !pEngine->IsBoosting())
        x = 1.0f - pEngine->GetBoostRatio();
    else if (m_fChokeSmokeRemaining > 0.0f && m_fChokeSmokeTotal > 0.0f)
        x = m_fChokeSmokeRemaining / m_fChokeSmokeTotal;
    else
    {
        StopAll(m_AfterBoost);
        return;
    }
    if (!m_pOwner->AreEffectsEnabled())
        return;
    for (SSmokeEntry& entry : m_AfterBoost)
    {
        EnsureEmitter(entry);
        // A paused emitter is restarted so that it begins afresh; a running one only gets the new
        // intensity.
        if (entry.m_pEmitter->IsPaused())
        {
            entry.m_pEmitter->Restart();
            entry.m_pEmitter->SetPaused(false);
        }
        entry.m_pEmitter->SetIntensity(x);
    }
}

void CPlaneShapeModel_VeryHighLOD_XPW::Tick(float fDeltaTime)
{
    CPlaneShapeModel_HighLOD_XPW::Tick(fDeltaTime);
    // May run below zero, which does no harm, as Update tests for more than 0.
    m_fChokeSmokeRemaining -= fDeltaTime;
}

void CPlaneShapeModel_VeryHighLOD_XPW::OnPlaneEvent(const SPlaneEventInfo& info)
{
    // Kinds 0 to 4 end here, so the base class's handling does not see them at this level.
    if (info.m_iKind >= 0 && info.m_iKind <= 4)
        return;
    CPlaneShapeModel_HighLOD_XPW::OnPlaneEvent(info);
    const SBasePlaneConfig* pRecord = m_pOwner->GetRecord();
    if (info.m_iKind != SPlaneEventInfo::KIND_TOUCHDOWN || !m_pOwner->AreEffectsEnabled() || !pRecord)
        return;
    // Every point is shown at every suspension model's position: 2 points and 3 suspension models
    // make 6 effects of 5 seconds.
    for (const SParticlePointConfig* pPoint : PointsOf(EPPG_SUSPENSION))
        for (int i = 0; i < pRecord->m_SuspensionModels.GetCount(); ++i)
            SpawnTemporary(pPoint->m_sFxType.AsChar(), pRecord->m_SuspensionModels[i].m_vPosition, true, 5.0f);
}

void CPlaneShapeModel_VeryHighLOD_XPW::OnEngineChoke(float fSeconds)
{
    const CBasePlane* pPlane = m_pOwner->GetPlane();
    static const int32_t NO_CHOKE_SMOKE[] = {12, 14, 72, 77, 78, 79, 80, 110};
    // Planes of the listed types show no choke smoke.
    if (pPlane && std::find(std::begin(NO_CHOKE_SMOKE), std::end(NO_CHOKE_SMOKE), pPlane->GetPlaneType()) != std::end(NO_CHOKE_SMOKE))
        return;
    // Total and remainder start out equal, so the intensity begins at 1. A new choke replaces one
    // still running.
    m_fChokeSmokeTotal = m_fChokeSmokeRemaining = fSeconds;
}

// ---- the low model

CPlaneShapeModel_LowLOD_XPW::CPlaneShapeModel_LowLOD_XPW(const char* szModelFile, CPlaneShapeModel_XPW* pOwner)
    : CPlaneShapeModel_Lod_XPW(pOwner)
{
    // A record without a low model shows nothing at this level (and never needs the far one).
    m_pOwnModel = LoadWithoutBones(szModelFile);
    // The object is made even if there is no model, and the methods below use it without a test.
    m_pObject = CreateObject(m_pOwnModel);
}

CPlaneShapeModel_LowLOD_XPW::~CPlaneShapeModel_LowLOD_XPW()
{
    // The object may be holding either model, so it drops it before both are deleted.
    m_pObject->SetModel(nullptr);
    delete m_pObject;
    delete m_pOwnModel;
    delete m_pFarModel;
}

const OrvexVector3f& CPlaneShapeModel_LowLOD_XPW::GetPosition() const
{
    // SyncTransform leaves the object behind while it is hidden or disabled, so its transform may
    // be stale; the plane's model entity is asked instead.
    return m_bVisible && m_bEnabled ? m_pObject->GetGlobalPosition() : m_pOwner->GetModelEntity()->GetGlobalPosition();
}

const OrvexMatrix3x3& CPlaneShapeModel_LowLOD_XPW::GetOrientation() const
{
    return m_bVisible && m_bEnabled ? m_pObject->GetGlobalOrientationMatrix()
                                    : m_pOwner->GetModelEntity()->GetGlobalOrientationMatrix();
}

void CPlaneShapeModel_LowLOD_XPW::SetVisible(bool bVisible)
{
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    // The object is active only when it is both visible and enabled. SetEnabledAndDistance applies
    // the same rule from the other side.
    m_pObject->SetActive(bVisible && m_bEnabled);
}

bool CPlaneShapeModel_LowLOD_XPW::WasVisible() const { return WasObjectVisible(m_pObject); }

const OrvexAabb3d& CPlaneShapeModel_LowLOD_XPW::GetBoundingBox() const
{
    // The method returns a reference, so the empty box for a missing model has to outlive the
    // call. The own model's box is used even while the far model is drawn.
    static const OrvexAabb3d s_Empty;
    return m_pOwnModel ? m_pOwnModel->GetBoundingBox() : s_Empty;
}

void CPlaneShapeModel_LowLOD_XPW::SyncTransform()
{
    if (!m_bVisible || !m_bEnabled)
        return;
    CEntity3D* pRoot = m_pOwner->GetModelEntity();
    m_pObject->SetGlobalOrientation(pRoot->GetGlobalOrientationMatrix());
    m_pObject->SetGlobalPosition(pRoot->GetGlobalPosition());
}

void CPlaneShapeModel_LowLOD_XPW::Update(bool /*bAnimateControlSurfaces*/)
{
    if (m_bVisible && m_bEnabled)
        RegisterMotionBlur(m_pObject, m_pOwner->GetPlane());
}

void CPlaneShapeModel_LowLOD_XPW::SetEnabledAndDistance(bool bEnabled, float fDistance)
{
    if (bEnabled != m_bEnabled)
    {
        m_bEnabled = bEnabled;
        m_pObject->SetActive(m_bVisible && bEnabled);
    }
    // The distance is not looked at while nothing is shown, so m_bFar keeps its last value until
    // the next call with the object shown.
    if (!m_bVisible || !m_bEnabled)
        return;
    // A distance of exactly FAR_DISTANCE still counts as near.
    const bool bFar = fDistance > FAR_DISTANCE;
    if (bFar == m_bFar)
        return;
    m_bFar = bFar;
    // The far model is loaded the first time a plane with a model of its own is that far away.
    if (bFar && !m_pFarModel && m_pOwnModel)
        m_pFarModel = LoadWithoutBones(FAR_MODEL);
    // The models are swapped only when the limit is crossed. The far model is kept after the plane
    // comes closer, for the next time.
    m_pObject->SetModel(bFar && m_pOwnModel ? m_pFarModel : m_pOwnModel);
}
