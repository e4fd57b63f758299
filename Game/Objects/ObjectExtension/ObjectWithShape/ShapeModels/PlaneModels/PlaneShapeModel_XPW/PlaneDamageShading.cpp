/*
 * Switches a plane's surfaces between an intact and a damaged look and puts numbered art on its
 * cockpit, nose and wing. Setup gives the entity its own clone of the mesh's shader set, derives
 * the damaged effect parameters from the intact ones by swapping texture names, and lists the
 * surfaces to watch. Update asks a callback about each listed surface, creates the matching effect
 * and puts it into the clone one call later. Setup has to precede the first Update, which gives
 * the listed surfaces their first effect.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneDamageShading.h"

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/MeshSurfaceLookup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_Lod_XPW.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisFile.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The index is the art kind: 0 cockpit, 1 nose, 2 wing. DECAL_FILES and the aiNumbers arrays below
// must keep the same order.
const char* const DECAL_SURFACES[CPlaneDamageShading::DECAL_COUNT] = {"cockpitart", "noseart", "wingart"};
const char* const DECAL_FILES[CPlaneDamageShading::DECAL_COUNT] = {"X_Assets\\Planes\\Textures\\DECALS\\CockpitArt%02d.dds",
                                                                   "X_Assets\\Planes\\Textures\\DECALS\\NoseArt%02d.dds",
                                                                   "X_Assets\\Planes\\Textures\\DECALS\\WingArt%02d.dds"};

// File names in the record and in the effect parameters may use either slash; both sides go
// through here so that they compare equal.
std::string Backslashed(std::string sText)
{
    std::replace(sText.begin(), sText.end(), '/', '\\');
    return sText;
}

void ReplaceAll(std::string& sText, const std::string& sFrom, const std::string& sTo)
{
    // An empty search text is found at every position, so the loop below would not end.
    if (sFrom.empty())
        return;
    // The search resumes behind the inserted text, so a replacement that itself contains sFrom is
    // not replaced again.
    for (size_t uAt = sText.find(sFrom); uAt != std::string::npos; uAt = sText.find(sFrom, uAt + sTo.size()))
        sText.replace(uAt, sFrom.size(), sTo);
}

// The parameter string of the technique the mesh's surface of that name is drawn with ("" for
// none).
std::string SurfaceParameters(const VDynamicMesh* pMesh, const char* szMaterial)
{
    const VisSurface_cl* pSurface = FindSurfaceByName(pMesh, szMaterial);
    const VCompiledTechnique* pTechnique = pSurface ? pSurface->GetTechnique() : nullptr;
    return pTechnique ? pTechnique->GetParameterString() : "";
}

// The first pass of the technique, or null.
VCompiledShaderPass* FirstPass(const VCompiledTechnique* pTechnique)
{
    return pTechnique ? pTechnique->GetShader(0) : nullptr;
}
} // namespace

struct CPlaneDamageShading::SState
{
    struct SSurfaceEntry
    {
        // Passed to the callback of Update; several surfaces may carry the same index.
        int32_t m_iInfo = 0; // the damage entry's index
        VisSurface_cl* m_pSurface = nullptr;
        // The state at the last Update; the technique in the shader set follows one call later.
        bool m_bDamaged = false;
        VSmartPtr<VCompiledEffect> m_spIntact;
        VSmartPtr<VCompiledEffect> m_spDamaged;
        // Created by the last Update and waiting to enter the shader set; null when nothing is
        // due.
        VSmartPtr<VCompiledEffect> m_spPending;
    };

    VDynamicMesh* m_pMesh = nullptr; // the entity's
    VSmartPtr<VisShaderSet_cl> m_spShaderSet;
    // Only held: the references keep the intact and damaged textures alive as long as this state.
    std::vector<VSmartPtr<VTextureObject>> m_Textures;
    std::vector<SSurfaceEntry> m_Surfaces;
    VSmartPtr<VCompiledEffect> m_aspDecals[DECAL_COUNT];
};

CPlaneDamageShading::CPlaneDamageShading() : m_pState(new SState) {}

// SState is complete only from here on, so the destructor is defaulted after it and not in the
// class.
CPlaneDamageShading::~CPlaneDamageShading() = default;

std::string CPlaneDamageShading::DecalFileName(int32_t iKind, int32_t iNumber)
{
    char szName[128];
    // The kind is clamped because it picks the format string. Numbers get at least two digits:
    // kind 0 with number 7 ends in CockpitArt07.dds.
    std::snprintf(szName, sizeof(szName), DECAL_FILES[std::clamp(iKind, 0, DECAL_COUNT - 1)], static_cast<int>(iNumber));
    return szName;
}

int32_t CPlaneDamageShading::ExistingDecalNumber(int32_t iKind, int32_t iNumber)
{
    const int32_t iAsked = iNumber;
    // Counts down from the asked number to the nearest file. With only 03 and 05 present, asking
    // for 7 tries 7 and 6 and returns 5; asking for 2 runs past 0 and returns -1. A number clamped
    // into range is reported as a substitute too.
    for (iNumber = std::clamp(iNumber, 0, MAX_DECAL_NUMBER); iNumber >= 0; --iNumber)
        if (Vision::File.Exists(DecalFileName(iKind, iNumber).c_str()))
            break;
    if (iNumber < 0)
        ORVEX_REPORT_BAD_INPUT("CPlaneDamageShading::SetDecals", DecalFileName(iKind, iAsked).c_str(),
                               "no art file of the kind exists; the surface keeps its texture");
    else if (iNumber != iAsked)
        ORVEX_REPORT_BAD_INPUT("CPlaneDamageShading::SetDecals", DecalFileName(iKind, iAsked).c_str(),
                               "art %d has no file; %d is shown", static_cast<int>(iAsked), static_cast<int>(iNumber));
    return iNumber;
}

VTextureObject* CPlaneDamageShading::LoadDecalTexture(int32_t iKind, int32_t iNumber)
{
    const int32_t iExisting = ExistingDecalNumber(iKind, iNumber);
    return iExisting < 0 ? nullptr : Vision::TextureManager.Load2DTexture(DecalFileName(iKind, iExisting).c_str());
}

std::string CPlaneDamageShading::DamagedParameters(const std::string& sIntact, const SHighLODConfig& config)
{
    // The rest of the parameter string stays as it was, so both looks differ only in the colour
    // and normal map names. The match is case-sensitive, and a name that does not occur in the
    // string changes nothing.
    std::string sDamaged = Backslashed(sIntact);
    const STextureInfo& textures = config.m_TextureInfo;
    ReplaceAll(sDamaged, Backslashed(textures.m_sColorMapTextureIntactFileName.AsChar()),
               Backslashed(textures.m_sColorMapTextureDamagedFileName.AsChar()));
    ReplaceAll(sDamaged, Backslashed(textures.m_sNormalMapTextureIntactFileName.AsChar()),
               Backslashed(textures.m_sNormalMapTextureDamagedFileName.AsChar()));
    return sDamaged;
}

void CPlaneDamageShading::LoadTextures(const SHighLODConfig& config)
{
    const STextureInfo& textures = config.m_TextureInfo;
    for (const OrvexString* pName :
         {&textures.m_sColorMapTextureIntactFileName, &textures.m_sNormalMapTextureIntactFileName,
          &textures.m_sColorMapTextureDamagedFileName, &textures.m_sNormalMapTextureDamagedFileName})
        if (!pName->IsEmpty())
            m_pState->m_Textures.emplace_back(Vision::TextureManager.Load2DTexture(pName->AsChar()));
}

void CPlaneDamageShading::MakeShaderSet(CObject3D* pObject)
{
    VisBaseEntity_cl* pEntity = CPlaneShapeModel_Lod_XPW::EntityOf(pObject);
    m_pState->m_pMesh = pEntity ? pEntity->GetMesh() : nullptr;
    if (!m_pState->m_pMesh)
        return;
    // Techniques are replaced in this clone, so the damage of one plane does not show on others
    // drawn from the same mesh. Without a mesh there is no clone and HasShaderSet stays false.
    m_pState->m_spShaderSet = m_pState->m_pMesh->GetShaderSet()->Clone();
    pEntity->SetShaderSet(m_pState->m_spShaderSet);
}

bool CPlaneDamageShading::HasShaderSet() const { return m_pState->m_spShaderSet != nullptr; }

void CPlaneDamageShading::AddSurface(int32_t iInfo, const char* szMaterial)
{
    SState::SSurfaceEntry entry;
    entry.m_iInfo = iInfo;
    entry.m_pSurface = FindSurfaceByName(m_pState->m_pMesh, szMaterial);
    // Reported only when there is a mesh to search. The entry is listed either way, so
    // GetSurfaceCount includes it and GetSurface returns null for it.
    if (!entry.m_pSurface && m_pState->m_pMesh)
        ORVEX_REPORT_BAD_INPUT("CPlaneDamageShading::Setup", m_pState->m_pMesh->GetFilename().c_str(),
                               "damage entry %d names material '%s', which is no surface of the model; it shows no damage",
                               static_cast<int>(iInfo), szMaterial ? szMaterial : "");
    m_pState->m_Surfaces.push_back(entry);
}

void CPlaneDamageShading::SetupWhole(const SHighLODConfig& config, CObject3D* pObject)
{
    LoadTextures(config);
    MakeShaderSet(pObject);
    if (config.m_SurfaceDamage.GetCount() == 0)
        return;
    // The first entry's material supplies the parameter string for all surfaces of the whole
    // model.
    m_sIntact = Backslashed(SurfaceParameters(m_pState->m_pMesh, config.m_SurfaceDamage[0].m_sWholeModelMaterialName.AsChar()));
    m_sDamaged = DamagedParameters(m_sIntact, config);
    for (int i = 0; i < config.m_SurfaceDamage.GetCount(); ++i)
        AddSurface(i, config.m_SurfaceDamage[i].m_sWholeModelMaterialName.AsChar());
}

void CPlaneDamageShading::SetupPart(const SHighLODConfig& config, int32_t iVisualPart, CObject3D* pObject,
                                    SDamageStrings& shared)
{
    // The part's damage material: the first of each entry's surfaces on the part, a later entry's
    // replacing an earlier one's.
    const char* szMaterial = nullptr;
    for (int i = 0; i < config.m_SurfaceDamage.GetCount(); ++i)
    {
        const CVectorSimple<SDividedModelSurfaceDamage>& surfaces = config.m_SurfaceDamage[i].m_DividedModelSurfaces;
        for (int j = 0; j < surfaces.GetCount(); ++j)
            if (surfaces[j].m_iVisualPartIdx == iVisualPart)
            {
                // The break leaves only the inner loop. If entries 0 and 2 both have surfaces on
                // this part, the first match of entry 2 is the one kept.
                szMaterial = surfaces[j].m_sMaterialName.AsChar();
                break;
            }
    }
    // A part without damage surfaces gets no shader set of its own and loads no textures.
    if (!szMaterial)
        return;
    MakeShaderSet(pObject);
    LoadTextures(config);
    // The first part with a damage material fills the strings and later parts reuse them, whatever
    // their own material. While the damaged string is still empty, the next part derives both
    // again.
    if (shared.m_sDamaged.empty())
    {
        shared.m_sIntact = Backslashed(SurfaceParameters(m_pState->m_pMesh, szMaterial));
        shared.m_sDamaged = DamagedParameters(shared.m_sIntact, config);
    }
    m_sIntact = shared.m_sIntact;
    m_sDamaged = shared.m_sDamaged;
    // Unlike the search above, this takes every matching surface, each under its entry's index i.
    for (int i = 0; i < config.m_SurfaceDamage.GetCount(); ++i)
    {
        const CVectorSimple<SDividedModelSurfaceDamage>& surfaces = config.m_SurfaceDamage[i].m_DividedModelSurfaces;
        for (int j = 0; j < surfaces.GetCount(); ++j)
            if (surfaces[j].m_iVisualPartIdx == iVisualPart)
                AddSurface(i, surfaces[j].m_sMaterialName.AsChar());
    }
}

void CPlaneDamageShading::Update(const FSurfaceDamaged& isDamaged)
{
    for (SState::SSurfaceEntry& entry : m_pState->m_Surfaces)
    {
        // Effects from the previous call go in before the new state is looked at. A surface hit
        // before call 5 gets its damaged effect created in call 5 and shows it from call 6, so
        // Update has to keep being called after a change.
        if (entry.m_spPending)
        {
            if (m_pState->m_spShaderSet)
                m_pState->m_spShaderSet->Add(entry.m_pSurface, entry.m_spPending->GetDefaultTechnique(),
                                   VisShaderSet_cl::REPLACE_SURFACE_TECHNIQUE);
            entry.m_spPending = nullptr;
        }
        // An empty callback counts as intact.
        const bool bDamaged = isDamaged && isDamaged(entry.m_iInfo);
        // The first call passes every entry through, because an undamaged surface already equals
        // its default state and would otherwise never get its intact effect.
        if (bDamaged == entry.m_bDamaged && m_bInitialised)
            continue;
        VSmartPtr<VCompiledEffect>& spEffect = bDamaged ? entry.m_spDamaged : entry.m_spIntact;
        VCompiledEffect* pEffect =
            Vision::Shaders.CreateEffect(SURFACE_EFFECT, bDamaged ? m_sDamaged.c_str() : m_sIntact.c_str(), 0);
        if (pEffect != spEffect.GetPtr())
            spEffect = pEffect;
        // A null effect leaves nothing pending, so the surface keeps the technique it has.
        entry.m_spPending = spEffect;
        entry.m_bDamaged = bDamaged;
    }
    // Set after the loop so that the first call covers all entries. It is set even with none
    // listed; an intact surface added afterwards gets no effect until it is damaged.
    m_bInitialised = true;
}

void CPlaneDamageShading::SetDecals(int32_t iNose, int32_t iWing, int32_t iCockpit)
{
    if (!m_pState->m_spShaderSet || !m_pState->m_pMesh)
        return;
    // Reordered from the parameters (nose, wing, cockpit) into the order of the tables.
    const int32_t aiNumbers[DECAL_COUNT] = {iCockpit, iNose, iWing};
    for (int32_t iKind = 0; iKind < DECAL_COUNT; ++iKind)
    {
        VisSurface_cl* pSurface = FindSurfaceByName(m_pState->m_pMesh, DECAL_SURFACES[iKind]);
        if (!pSurface)
            continue;
        // A missing art file keeps what the surface shows.
        VSmartPtr<VTextureObject> spTexture = LoadDecalTexture(iKind, aiNumbers[iKind]);
        if (!spTexture)
            continue;
        const VCompiledTechnique* pCurrent = pSurface->GetTechnique();
        // The new effect takes over the parameter string of the mesh surface's technique; only the
        // art texture is then set on its first pass.
        VCompiledEffect* pEffect =
            Vision::Shaders.CreateEffect(DECAL_EFFECT, pCurrent ? pCurrent->GetParameterString() : "", DECAL_EFFECT_FLAGS);
        if (!pEffect)
            continue;
        // Keeps the effect referenced; a later call for the same kind replaces it.
        m_pState->m_aspDecals[iKind] = pEffect;
        VCompiledTechnique* pTechnique = pEffect->GetDefaultTechnique();
        if (VCompiledShaderPass* pPass = FirstPass(pTechnique))
            pPass->SetSamplerTexture(DECAL_SAMPLER, spTexture);
        m_pState->m_spShaderSet->Add(pSurface, pTechnique, VisShaderSet_cl::REPLACE_SURFACE_TECHNIQUE);
    }
}

// Needs no setup: it changes the passes of the mesh's own techniques instead of a clone, so the
// art shows wherever those techniques are drawn.
void CPlaneDamageShading::ApplyModelDecalTextures(VDynamicMesh* pMesh, int32_t iNose, int32_t iWing, int32_t iCockpit)
{
    const int32_t aiNumbers[DECAL_COUNT] = {iCockpit, iNose, iWing};
    for (int32_t iKind = 0; iKind < DECAL_COUNT; ++iKind)
    {
        const VisSurface_cl* pSurface = FindSurfaceByName(pMesh, DECAL_SURFACES[iKind]);
        VCompiledShaderPass* pPass = pSurface ? FirstPass(pSurface->GetTechnique()) : nullptr;
        // The pass belongs to the model's own shader, which may have too few samplers to hold the
        // art.
        if (!pPass || pPass->GetSamplerCount() <= DECAL_SAMPLER)
            continue;
        if (VTextureObject* pTexture = LoadDecalTexture(iKind, aiNumbers[iKind]))
            pPass->SetSamplerTexture(DECAL_SAMPLER, pTexture);
    }
}

int32_t CPlaneDamageShading::GetSurfaceCount() const { return static_cast<int32_t>(m_pState->m_Surfaces.size()); }

VisShaderSet_cl* CPlaneDamageShading::GetShaderSet() const { return m_pState->m_spShaderSet; }

bool CPlaneDamageShading::IsSurfaceDamaged(int32_t iIndex) const
{
    // An index out of range reads as undamaged.
    return iIndex >= 0 && iIndex < GetSurfaceCount() && m_pState->m_Surfaces[static_cast<size_t>(iIndex)].m_bDamaged;
}

const VisSurface_cl* CPlaneDamageShading::GetSurface(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetSurfaceCount() ? m_pState->m_Surfaces[static_cast<size_t>(iIndex)].m_pSurface : nullptr;
}

VCompiledEffect* CPlaneDamageShading::GetDecalEffect(int32_t iKind) const
{
    // Null for an unknown kind and for one whose art has not been set.
    return iKind >= 0 && iKind < DECAL_COUNT ? m_pState->m_aspDecals[iKind].GetPtr() : nullptr;
}
