/*
 * Joins the game's emitters to engine particle effects through one record per registered emitter.
 * Preloading fills a table of effect files, scene setup picks the particle types and prepares
 * shaders and fade distances, and starting an emitter then takes an idle effect from the
 * collection or builds one from a loaded file. Running emitters sit in two parallel arrays, and
 * each record remembers its slot there. Each update ends temporary emitters, ages the idle
 * effects, stops burnt-out emitters and passes position, wind and intensity on. Stopping gives the
 * effect to the collection or lets the engine finish it.
 */
#include "Game/VNManagers/ParticleCache/ParticleCache.h"

#include "Game/Cameras/VNCameraManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The game data's particle type of that name, or null.
const SParticleConfig* ParticleCacheFindType(const OrvexString& sType)
{
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pGlobal)
        return nullptr;
    // The result points into the game data's own list, so it is valid only as long as that list is
    // left unchanged.
    const ParticlesVector& types = pGlobal->m_gameData.GetParticles();
    for (int i = 0; i < types.GetCount(); ++i)
        if (types[i].m_sName == sType)
            return &types[i];
    return nullptr;
}
} // namespace

CParticleCache* CParticleCache::GetInstance()
{
    // Never destroyed: emitters held by statics may leave it during the process's exit.
    static CParticleCache* s_pCache = new CParticleCache;
    return s_pCache;
}

// Passes the engine's resource events on to the cache. The same object listens to the particle
// manager for the cache's whole life and to the texture manager during a preload.
class CParticleCache::CResourceListener : public IVisCallbackHandler_cl
{
public:
    explicit CResourceListener(CParticleCache& cache) : m_Cache(cache) {}
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override { m_Cache.OnHandleCallback(pData); }

private:
    CParticleCache& m_Cache;
};

CParticleCache::CParticleCache() : m_pResourceListener(std::make_unique<CResourceListener>(*this))
{
    VisParticleGroupManager_cl::GlobalManager().OnResourceChanged += m_pResourceListener.get();
}

CParticleCache::~CParticleCache()
{
    // The engine holds a plain pointer to the listener, so it has to be taken off before the
    // member that owns it is destroyed.
    VisParticleGroupManager_cl::GlobalManager().OnResourceChanged -= m_pResourceListener.get();
    ReleaseEffectFiles();
}

void CParticleCache::ResetStatistics()
{
    m_statistics = SStatistics();
    // The peak is counted by the engine's manager and not in the statistics structure, so it needs
    // its own reset.
    VisParticleGroupManager_cl::GlobalManager().ResetPeakParticleCount();
}

int CParticleCache::GetPeakParticleCount() const { return VisParticleGroupManager_cl::GlobalManager().GetPeakParticleCount(); }

namespace
{
VisVector_cl ParticleCacheVector(const OrvexVector3f& v) { return VisVector_cl(v.x, v.y, v.z); }

VisMatrix3x3_cl ParticleCacheMatrix(const OrvexMatrix3x3& m)
{
    return VisMatrix3x3_cl(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2));
}
} // namespace

int CParticleCache::GetQualityLevel() const
{
    // An override of 0 or more wins, then the configuration once it is initialized; without either
    // the level is 1.
    if (m_iQualityOverride >= 0)
        return m_iQualityOverride;
    const CConfigData* pConfig = GetConfigData();
    return pConfig && pConfig->IsInitialized() ? pConfig->GetQualityLevel() : 1;
}

void CParticleCache::PreloadEffects()
{
    // The textures the effect files load meanwhile are marked as the effects' own.
    VisCallback_cl& textures = Vision::TextureManager.GetManager().OnResourceChanged;
    textures += m_pResourceListener.get();
    // Further calls load nothing until ReleaseEffectFiles clears the flag.
    if (!m_bPreloaded)
    {
        if (CGlobalData* pGlobal = CGlobalData::GetInstance())
        {
            const ParticlesVector& types = pGlobal->m_gameData.GetParticles();
            for (int i = 0; i < types.GetCount(); ++i)
                LoadTypeEffectFiles(types[i]);
        }
        m_bPreloaded = true;
    }
    // Taken off again so that textures loaded later by other code do not get the effects' flag.
    textures -= m_pResourceListener.get();
}

void CParticleCache::LoadTypeEffectFiles(const SParticleConfig& type)
{
    for (int i = 0; i < type.m_Variants.GetCount(); ++i)
    {
        const SParticleVariant& variant = type.m_Variants[i];
        // Files are filed under the variant's key, so variants and types that share a file load it
        // once. A variant without a file name is skipped silently.
        if (variant.m_sFileName.GetLength() == 0 || m_effectFiles.Find(variant.m_Key))
            continue;
        if (m_effectFiles.GetCount() >= MAX_EFFECT_FILES)
        {
            ++m_statistics.m_iRefused;
            ORVEX_REPORT("CParticleCache::LoadTypeEffectFiles", "No room for the effect file %s of %s: %d files loaded",
                         variant.m_sFileName.AsChar(), type.m_sName.AsChar(), m_effectFiles.GetCount());
            // Going on instead of leaving the loop lets each further file that finds no room be
            // counted and reported too.
            continue;
        }
        const std::string sPath = std::string(EFFECT_FOLDER) + variant.m_sFileName.AsChar();
        VisParticleEffectFile_cl* pFile = VisParticleGroupManager_cl::GlobalManager().LoadFromFile(sPath.c_str());
        if (!pFile)
        {
            ORVEX_REPORT_BAD_INPUT("CParticleCache::LoadTypeEffectFiles", sPath.c_str(),
                                   "the effect file of %s cannot be loaded; its effects stay off", type.m_sName.AsChar());
            // The failed file is not entered in the table, so InstantiateEffect finds nothing for
            // it, and a later call for the type tries to load it again.
            continue;
        }
        pFile->SetResourceFlag(KEPT_FILE_FLAG);
        // This is the table's own reference. RestoreDefaultTypes and ReleaseEffectFiles give it
        // back when the file leaves the table.
        pFile->AddRef();
        m_effectFiles.Insert(pFile, variant.m_Key);
    }
}

// Handles two kinds of events. A loaded texture is flagged and counted; a loaded effect file has
// its descriptors adjusted before effects are made from it.
void CParticleCache::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (auto* pTexture = dynamic_cast<VisResourceDataObject_cl*>(pData))
    {
        if (pTexture->m_pSender == &Vision::TextureManager.GetManager().OnResourceChanged &&
            pTexture->m_iAction == VisResourceDataObject_cl::ACTION_LOADED && pTexture->m_pResource)
        {
            pTexture->m_pResource->SetResourceFlag(PRELOADED_TEXTURE_FLAG);
            ++m_iPreloadedTextures;
        }
        // A texture event ends here whether or not it was a load, so it does not reach the effect
        // file part.
        return;
    }
    auto* pResource = dynamic_cast<VisParticleResourceDataObject_cl*>(pData);
    if (!pResource || pResource->m_iAction != VisParticleResourceDataObject_cl::ACTION_LOADED || !pResource->m_pResource)
        return;
    // Quality level 0 halves the emission rates: a range of 40 to 60 becomes 20 to 30. The factor
    // is written into the file's descriptors at load time, so a later change of level does not
    // reach them here.
    const float fFactor = GetQualityLevel() == 0 ? 0.5f : 1.0f;
    VisParticleEffectFile_cl* pFile = pResource->m_pResource;
    for (int i = 0; i < pFile->GetDescriptorCount(); ++i)
    {
        VisParticleDescriptor_t& desc = *pFile->GetDescriptor(i);
        desc.m_iFadeMode = 2;
        desc.m_Rate[0] *= fFactor;
        desc.m_Rate[1] *= fFactor;
        // A first value of -1 marks the second rate as not set. Halving it would give -0.5, which
        // this comparison would no longer recognize.
        if (desc.m_Rate2[0] != -1.0f)
        {
            desc.m_Rate2[0] *= fFactor;
            desc.m_Rate2[1] *= fFactor;
        }
    }
}

bool CParticleCache::IsCustomShader(const VisParticleDescriptor_t& descriptor)
{
    int32_t iBits = 0;
    // The mark is a bit pattern kept in a float field, so the bits are copied out and compared as
    // an integer; comparing the float's value could go wrong for patterns that are not ordinary
    // numbers.
    std::memcpy(&iBits, &descriptor.m_fNearClipDisplacement, sizeof(iBits));
    return iBits == CUSTOM_SHADER_MARK;
}

namespace
{
// The atmospheric scattering component of renderer node 0, with its fog worked out afresh for
// the present view; null when the node has none.
CPostProcessScattering* ParticleCacheFog()
{
    const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(0);
    for (int i = 0; pNode && i < pNode->GetPostProcessorCount(); ++i)
    {
        VPostProcessingBaseComponent* pComponent = pNode->GetPostProcessor(i);
        // The cast below is valid only for this one class, so the type name is checked first;
        // other components are passed over.
        if (!pComponent || std::strcmp(pComponent->GetTypeId()->GetName(), "CPostProcessScattering") != 0)
            continue;
        auto* pScattering = static_cast<CPostProcessScattering*>(pComponent);
        // Done at each lookup, so the constants read afterwards belong to the present view.
        // Callers with many files look the component up once and share it.
        pScattering->UpdateFogParams();
        return pScattering;
    }
    return nullptr;
}
} // namespace

void CParticleCache::SetupEffectFileShaders(VisParticleEffectFile_cl* pFile)
{
    SetupEffectFileShaders(pFile, ParticleCacheFog());
}

// Marks descriptors with the custom shader and gives the others a shader effect and its constants.
// The light direction comes from the scene's terrain, so InitSceneTypes has to have chosen it
// before; without a terrain or without fog those constants are left as they are.
void CParticleCache::SetupEffectFileShaders(VisParticleEffectFile_cl* pFile, const CPostProcessScattering* pFog)
{
    static const char* const FOG_CONSTANTS[3] = {"g_vFogParams", "g_vFogParams2", "g_vFogParams3"};
    const STerrainDesc* pTerrain = nullptr;
    if (CGlobalData* pGlobal = CGlobalData::GetInstance(); pGlobal && m_iTerrain != NO_TERRAIN)
        pTerrain = pGlobal->m_gameData.GetTerrainDesc(m_iTerrain);
    for (int i = 0; pFile && i < pFile->GetDescriptorCount(); ++i)
    {
        VisParticleDescriptor_t& desc = *pFile->GetDescriptor(i);
        if (desc.m_sShaderName == "customShader")
        {
            const int32_t iMark = CUSTOM_SHADER_MARK;
            // The shader name decides once, here. From then on IsCustomShader reads the mark, so
            // before this has run for a file its custom descriptors are not recognized.
            std::memcpy(&desc.m_fNearClipDisplacement, &iMark, sizeof(iMark));
            continue;
        }
        if (IsCustomShader(desc))
            continue;
        // Only a descriptor that has no shader effect yet gets the default one, so running the
        // setup again just refreshes the constants.
        if (!desc.m_spShaderEffect)
        {
            Vision::Shaders.LoadShaderLibrary("Shaders/VN_Particles.ShaderLib");
            desc.m_spShaderEffect = Vision::Shaders.CreateEffect("DefaultParticles", "", 0);
        }
        VCompiledEffect* pEffect = desc.m_spShaderEffect;
        for (int t = 0; pEffect && t < pEffect->GetTechniqueCount(); ++t)
        {
            VCompiledShaderPass* pPass = pEffect->GetTechnique(t) ? pEffect->GetTechnique(t)->GetShader(0) : nullptr;
            // A technique may be missing or have no first pass; the constants are set on the first
            // pass only.
            if (!pPass)
                continue;
            pPass->SetPixelConstant("g_fAlphaRange", g_fParticleAlphaRange, 0.0f, 0.0f, 0.0f);
            // Techniques differ in the constants they declare, so the light direction and the fog
            // are set only where the pass knows them.
            if (pTerrain && pPass->DeclaresVertexConstant("lightdir"))
                pPass->SetVertexConstant("lightdir", pTerrain->m_vLightDir.x, pTerrain->m_vLightDir.y,
                                         pTerrain->m_vLightDir.z, 0.0f);
            for (int f = 0; pFog && f < 3; ++f)
            {
                const VisVector4_t& v = pFog->GetFogParams(f);
                if (pPass->DeclaresPixelConstant(FOG_CONSTANTS[f]))
                    pPass->SetPixelConstant(FOG_CONSTANTS[f], v.x, v.y, v.z, v.w);
                if (pPass->DeclaresVertexConstant(FOG_CONSTANTS[f]))
                    pPass->SetVertexConstant(FOG_CONSTANTS[f], v.x, v.y, v.z, v.w);
            }
        }
    }
}

void CParticleCache::SetupSceneEffects()
{
    // The fog is worked out once for all the files.
    const CPostProcessScattering* pFog = ParticleCacheFog();
    m_bSceneFog = pFog != nullptr;
    // This loop has to come before the next one: it sets the custom shader marks that the fade
    // setup below relies on.
    for (int i = 0; i < m_effectFiles.GetCount(); ++i)
        SetupEffectFileShaders(m_effectFiles.GetAt(i), pFog);
    for (const auto& entry : m_SceneTypes)
    {
        const SParticleConfig& type = *entry.second;
        // Each distance falls back by itself: a type with start 0 and end 800 fades from the
        // global start to its own 800.
        const float fStart = type.m_fFadeOutStart > 0.0f ? type.m_fFadeOutStart : g_fParticleFadeOutStart;
        const float fEnd = type.m_fFadeOutEnd > 0.0f ? type.m_fFadeOutEnd : g_fParticleFadeOutEnd;
        for (int v = 0; v < type.m_Variants.GetCount(); ++v)
        {
            VisParticleEffectFile_cl* pFile = m_effectFiles.Find(type.m_Variants[v].m_Key);
            for (int d = 0; pFile && d < pFile->GetDescriptorCount(); ++d)
            {
                // The descriptors belong to the file, not to the type. Types that share a file
                // therefore share its fade distances, and the type visited last sets them.
                VisParticleDescriptor_t& desc = *pFile->GetDescriptor(d);
                if (IsCustomShader(desc))
                    continue;
                desc.m_iFadeMode = 2;
                desc.m_fFadeStart = fStart;
                desc.m_fFadeEnd = fEnd;
            }
        }
    }
}

// Builds the flag string that selects a technique. Soft particles are off at level 0, follow the
// descriptor at level 1 and are on at level 2. A descriptor without a normal map, with soft
// particles and no smooth animation, gives "hwspanning;nonormalmap;softparticles" at level 1.
std::string CParticleCache::ShaderFlagsFor(const VisParticleDescriptor_t& descriptor, int iQuality)
{
    std::string sFlags = "hwspanning";
    if (descriptor.m_sNormalMap.empty())
        sFlags += ";nonormalmap";
    if (descriptor.m_bSmoothAnimation)
        sFlags += ";smoothanim";
    if ((iQuality == 1 && descriptor.m_bSoftParticles) || iQuality == 2)
        sFlags += ";softparticles";
    return sFlags;
}

void CParticleCache::BuildShaderFlags(VisParticleEffect_cl* pEffect, bool bDisableInterpolation) const
{
    VisParticleEffectFile_cl* pFile = pEffect ? pEffect->GetSourceEffect() : nullptr;
    const int iQuality = GetQualityLevel();
    for (int i = 0; pFile && i < pEffect->GetParticleGroupCount(); ++i)
    {
        VisParticleGroup_cl* pGroup = pEffect->GetParticleGroup(i);
        // Groups are matched to descriptors by the group's own index, since the two lists need not
        // run in step.
        const VisParticleDescriptor_t* pDesc = pFile->GetDescriptor(pGroup->GetDescriptorIndex());
        if (!pDesc || IsCustomShader(*pDesc))
            continue;
        if (pDesc->m_spShaderEffect)
        {
            VCompiledTechnique* pTechnique =
                pDesc->m_spShaderEffect->FindCompatibleTechnique(ShaderFlagsFor(*pDesc, iQuality).c_str());
            // Without a compatible technique the group keeps the one it has, and an unchanged one
            // is not set again.
            if (pTechnique && pTechnique != pGroup->GetTechnique())
                pGroup->SetTechnique(pTechnique);
        }
        if (bDisableInterpolation)
            pGroup->SetInterpolation(false);
    }
}

void CParticleCache::ApplyQualityToEffect(VisParticleEffect_cl* pEffect) const
{
    VisParticleEffectFile_cl* pFile = pEffect ? pEffect->GetSourceEffect() : nullptr;
    if (!pFile || GetQualityLevel() != 2)
        return;
    // Custom descriptors must be left out, because their mark lives in this very field and a zero
    // would wipe it. The change is made in the file, so it concerns every effect made from that
    // file.
    for (int i = 0; i < pFile->GetDescriptorCount(); ++i)
        if (!IsCustomShader(*pFile->GetDescriptor(i)))
            pFile->GetDescriptor(i)->m_fNearClipDisplacement = 0.0f;
}

namespace
{
// Whether two types make their effects of the same files: as many variants, each file of the
// one among the other's.
bool ParticleCacheSameVariants(const SParticleConfig& a, const SParticleConfig& b)
{
    if (a.m_Variants.GetCount() != b.m_Variants.GetCount())
        return false;
    for (int i = 0; i < a.m_Variants.GetCount(); ++i)
    {
        // The order of the variants does not matter: files A, B match B, A. The hash is compared
        // first as the cheaper test, and the name then rules out two files that merely share a
        // hash.
        bool bFound = false;
        for (int j = 0; j < b.m_Variants.GetCount() && !bFound; ++j)
            bFound = a.m_Variants[i].m_Key.GetHash() == b.m_Variants[j].m_Key.GetHash() &&
                     a.m_Variants[i].m_sFileName == b.m_Variants[j].m_sFileName;
        if (!bFound)
            return false;
    }
    return true;
}
} // namespace

// Chooses the types for the scene about to run: first the game data's defaults, then the terrain's
// versions of them where their files differ. The map holds pointers into the game data, so that
// data has to stay in place until the map is cleared.
void CParticleCache::InitSceneTypes()
{
    m_SceneTypes.clear();
    m_iTerrainTypes = 0;
    m_iTerrain = NO_TERRAIN;
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pGlobal)
        return;
    const ParticlesVector& types = pGlobal->m_gameData.GetParticles();
    for (int i = 0; i < types.GetCount(); ++i)
    {
        if (static_cast<int>(m_SceneTypes.size()) >= MAX_TYPES)
        {
            ++m_statistics.m_iRefused;
            ORVEX_REPORT("CParticleCache::InitSceneTypes", "No room for the type %s: %d types already",
                         types[i].m_sName.AsChar(), MAX_TYPES);
            continue;
        }
        // A name that occurs twice keeps its first entry, since emplace does not replace an
        // existing one.
        m_SceneTypes.emplace(types[i].m_sName.AsChar(), &types[i]);
        // A type already filed by an earlier scene is refused without any change, so the result
        // needs no check and its idle list stays.
        m_collection.AddCollection(CStringHashtableKey(types[i].m_sName), COLLECTION_CAPACITY,
                                   types[i].m_bImmediatelyDieInCache);
    }
    // A scene the game does not know (or none) has no terrain of its own.
    const int32_t iScene = pGlobal->m_session.m_currentScene;
    const int32_t iTerrain =
        iScene >= 0 && iScene < SCENE_COUNT ? CSceneDataHelpers::GetTerrainEnumFromSceneEnum(iScene) : TERRAIN_NONE;
    const STerrainDesc* pTerrain = iTerrain == TERRAIN_NONE ? nullptr : pGlobal->m_gameData.GetTerrainDesc(iTerrain);
    if (!pTerrain)
        return;
    m_iTerrain = iTerrain;
    const ParticlesVector& terrainTypes = pTerrain->m_ParticlesOverride;
    for (int i = 0; i < terrainTypes.GetCount(); ++i)
    {
        // The terrain can replace a known type but not add one. A version with the same files is
        // ignored as a whole, including its other settings.
        const auto it = m_SceneTypes.find(terrainTypes[i].m_sName.AsChar());
        if (it == m_SceneTypes.end() || ParticleCacheSameVariants(*it->second, terrainTypes[i]))
            continue;
        // The terrain's own files are loaded now and let go when the defaults come back.
        for (int v = 0; v < terrainTypes[i].m_Variants.GetCount(); ++v)
            if (!m_effectFiles.Find(terrainTypes[i].m_Variants[v].m_Key))
                m_terrainFiles.push_back(terrainTypes[i].m_Variants[v].m_Key);
        LoadTypeEffectFiles(terrainTypes[i]);
        it->second = &terrainTypes[i];
        ++m_iTerrainTypes;
    }
}

// Undoes the scene's choice. With the map empty, FindType answers from the game data again.
void CParticleCache::RestoreDefaultTypes()
{
    m_SceneTypes.clear();
    m_iTerrainTypes = 0;
    m_iTerrain = NO_TERRAIN;
    for (const CStringHashtableKey& key : m_terrainFiles)
        if (VisParticleEffectFile_cl* pFile = m_effectFiles.Find(key))
        {
            // Removed from the table before the reference is dropped, so the table does not hold a
            // file that may already be gone.
            m_effectFiles.Remove(key);
            pFile->Release();
        }
    m_terrainFiles.clear();
}

void CParticleCache::ReleaseEffectFiles()
{
    // The terrain files leave the table together with their references here, so the loop below
    // releases only the files that remain, once each.
    RestoreDefaultTypes();
    for (int i = 0; i < m_effectFiles.GetCount(); ++i)
        m_effectFiles.GetAt(i)->Release();
    m_effectFiles.Clear();
    // With the files gone, a later preload loads them again.
    m_bPreloaded = false;
}

const SParticleConfig* CParticleCache::FindType(const OrvexString& sType) const
{
    // An empty map means that no scene has been set up. Once one is, a name missing from the map
    // is unknown even if the game data has it.
    if (m_SceneTypes.empty())
        return ParticleCacheFindType(sType);
    const auto it = m_SceneTypes.find(sType.AsChar());
    return it == m_SceneTypes.end() ? nullptr : it->second;
}

// The lookup for calls that expect a registered emitter: a miss is reported. GetRecord and
// GetMutableRecord do the same search silently, for callers to whom a miss is normal.
CParticleCache::SEmitterRecord* CParticleCache::Find(CParticleEmitterCached* pEmitter)
{
    const auto it = m_RecordOf.find(pEmitter);
    if (it == m_RecordOf.end())
    {
        ORVEX_REPORT("CParticleCache::Find", "The emitter %p is not registered", static_cast<void*>(pEmitter));
        return nullptr;
    }
    return it->second;
}

const CParticleCache::SEmitterRecord* CParticleCache::GetRecord(const CParticleEmitterCached* pEmitter) const
{
    const auto it = m_RecordOf.find(pEmitter);
    return it == m_RecordOf.end() ? nullptr : it->second;
}

CParticleCache::SEmitterRecord* CParticleCache::GetMutableRecord(const CParticleEmitterCached* pEmitter)
{
    const auto it = m_RecordOf.find(pEmitter);
    return it == m_RecordOf.end() ? nullptr : it->second;
}

void CParticleCache::RegisterEmitter(CParticleEmitterCached* pEmitter)
{
    if (!pEmitter || m_RecordOf.count(pEmitter))
        return;
    // The limit counts stopped emitters, which are the registered ones less the started ones: 500
    // registered with 120 started makes 380.
    if (static_cast<int>(m_Emitters.size()) - m_startedEmitters.GetCount() >= MAX_STOPPED)
    {
        ++m_statistics.m_iRefused;
        ORVEX_REPORT("CParticleCache::RegisterEmitter", "No room for the emitter %p of %s: %d stopped emitters",
                     static_cast<void*>(pEmitter), pEmitter->GetType().AsChar(), MAX_STOPPED);
        return;
    }
    SEmitterRecord record;
    record.m_pEmitter = pEmitter;
    record.m_pConfig = FindType(pEmitter->GetType());
    // A type the data does not name gets no record: every later call for the emitter is
    // reported and changes nothing.
    if (!record.m_pConfig)
    {
        ORVEX_REPORT("CParticleCache::RegisterEmitter", "Unknown particle type %s: the emitter %p is not registered",
                     pEmitter->GetType().AsChar(), static_cast<void*>(pEmitter));
        return;
    }
    // The address of the stored record goes into m_RecordOf and later into m_startedRecords, so
    // the container must not move its elements when others are added or erased.
    SEmitterRecord& stored = m_Emitters[pEmitter];
    stored = record;
    m_RecordOf[pEmitter] = &stored;
}

void CParticleCache::UnRegisterEmitter(CParticleEmitterCached* pEmitter)
{
    // The queue is cleaned even for an emitter without a record. Running backwards is needed
    // because RemoveAt fills the gap with the last entry, which has then been checked already.
    for (int i = m_startQueue.GetCount() - 1; i >= 0; --i)
        if (m_startQueue[i] == pEmitter)
            m_startQueue.RemoveAt(i);
    SEmitterRecord* pRecord = Find(pEmitter);
    if (!pRecord)
        return;
    // Everything that uses the record comes before the erasing: giving the effect back reads the
    // emitter's type through it, and the started arrays must not keep its address.
    if (pRecord->m_bRunning)
        ReleaseEmitterEffect(*pRecord);
    RemoveStarted(*pRecord);
    m_RecordOf.erase(pEmitter);
    m_Emitters.erase(pEmitter);
}

// Takes the record out of both started arrays at the slot it remembers, without a search. A record
// that is not in them has slot -1 and is left alone.
void CParticleCache::RemoveStarted(SEmitterRecord& record)
{
    const int iSlot = record.m_iRunningSlot;
    if (iSlot < 0)
        return;
    record.m_iRunningSlot = -1;
    m_startedEmitters.RemoveAt(iSlot);
    m_startedRecords.RemoveAt(iSlot);
    // The last entry has moved into the gap and must learn its new slot. With five entries and
    // slot 1 removed, the record from slot 4 now has slot 1; if slot 4 itself goes, nothing has
    // moved and the test fails.
    if (iSlot < m_startedRecords.GetCount())
        m_startedRecords[iSlot]->m_iRunningSlot = iSlot;
}

// Builds a new effect from a randomly chosen variant of the type. Null means there is no type, no
// variant or no loaded file, and the emitter then stays stopped.
VisParticleEffect_cl* CParticleCache::InstantiateEffect(CParticleEmitterCached* pEmitter, SEmitterRecord& record)
{
    const SParticleConfig* pType = record.m_pConfig;
    if (!pType)
        return nullptr;
    const int iVariants = pType->m_Variants.GetCount();
    if (iVariants == 0)
        return nullptr;
    // The remainder keeps the index in range: with 3 variants a draw of 7 picks index 1. The zero
    // count is caught above because it would be a division by zero.
    const SParticleVariant& variant = pType->m_Variants[MsvcRand() % iVariants];
    record.m_fWindMult = variant.m_fWindMult;
    VisParticleEffectFile_cl* pFile = m_effectFiles.Find(variant.m_Key);
    if (!pFile)
    {
        ORVEX_REPORT("CParticleCache::StartEmitter", "The effect file %s of %s is not loaded",
                     variant.m_sFileName.AsChar(), pType->m_sName.AsChar());
        return nullptr;
    }
    VisParticleEffect_cl* pEffect =
        pFile->CreateParticleEffectInstance(ParticleCacheVector(pEmitter->GetGlobalPosition()), VisVector_cl());
    ApplyQualityToEffect(pEffect);
    pEffect->AddRef();
    // The record keeps the effect beyond its last particle for reuse, so the engine must not
    // remove it by itself. ReleaseEmitterEffect turns this back on when the effect is not kept.
    pEffect->SetRemoveWhenFinished(false);
    if (pType->m_bKeepDirection)
        pEffect->SetRotationMatrix(ParticleCacheMatrix(pEmitter->GetGlobalOrientationMatrix()));
    BuildShaderFlags(pEffect, pType->m_bDisableInterpolation);
    return pEffect;
}

// Gives a stopped emitter an effect and enters it among the running ones. Each refusal comes
// before the record is marked as running, so a failed start leaves the emitter stopped and it can
// be tried again.
void CParticleCache::StartEmitter(CParticleEmitterCached* pEmitter)
{
    SEmitterRecord* pRecord = Find(pEmitter);
    if (!pRecord)
        return;
    if (pRecord->m_bRunning)
    {
        ORVEX_REPORT("CParticleCache::StartEmitter", "The emitter %p of %s runs already", static_cast<void*>(pEmitter),
                     pEmitter->GetType().AsChar());
        return;
    }
    // A type without variants has nothing to show: the emitter stays stopped.
    if (pRecord->m_pConfig && pRecord->m_pConfig->m_Variants.GetCount() == 0)
    {
        ORVEX_REPORT("CParticleCache::StartEmitter", "The type %s has no variant: the emitter %p stays stopped",
                     pRecord->m_pConfig->m_sName.AsChar(), static_cast<void*>(pEmitter));
        return;
    }
    if (m_startedEmitters.GetCount() >= MAX_STARTED)
    {
        ++m_statistics.m_iRefused;
        ORVEX_REPORT("CParticleCache::StartEmitter", "No room for the emitter %p of %s: %d running emitters",
                     static_cast<void*>(pEmitter), pEmitter->GetType().AsChar(), MAX_STARTED);
        return;
    }
    // Update refreshes the position only when the emitter reports a changed transform, so an
    // emitter that does not move keeps this one.
    pRecord->m_vEffectPosition = pEmitter->GetGlobalPosition();
    if (pRecord->m_pConfig && pRecord->m_pConfig->m_bKeepDirection)
        pRecord->m_mEffectRotation = pEmitter->GetGlobalOrientationMatrix();
    // An idle, spent effect of the type comes back as it was (its techniques and its variant's
    // share of the wind stay).
    SCollectionKey key{CStringHashtableKey(pEmitter->GetType()), nullptr};
    if (m_bUseCollections && pRecord->m_pConfig && m_collection.Take(key))
    {
        pRecord->m_pEffect = key.m_pEffect;
        ++m_statistics.m_iTakenFromCollection;
    }
    else
        pRecord->m_pEffect = InstantiateEffect(pEmitter, *pRecord);
    // Without an effect (its file is not loaded: reported) the emitter stays stopped.
    if (!pRecord->m_pEffect)
        return;
    VisParticleEffect_cl* pEffect = pRecord->m_pEffect;
    pEffect->SetPosition(ParticleCacheVector(pRecord->m_vEffectPosition));
    if (pRecord->m_pConfig->m_bKeepDirection)
        pEffect->SetRotationMatrix(ParticleCacheMatrix(pRecord->m_mEffectRotation));
    bool bKeepsParticles = false;
    // One group with a negative emission is enough to spare the whole effect the restart.
    for (int i = 0; i < pEffect->GetParticleGroupCount(); ++i)
        bKeepsParticles = bKeepsParticles || pEffect->GetParticleGroup(i)->GetEmission() < 0.0f;
    if (!bKeepsParticles)
        pEffect->Restart();
    // An effect from the collection was paused when it was given back, so it has to be set going
    // again.
    pEffect->SetPause(false);
    // SetAllEffectsHalted reaches only the effects that exist when it is called; one started
    // during a halt takes over the state here.
    pEffect->SetHalted(m_bHalted);
    ++m_statistics.m_iEffectsStarted;
    pRecord->m_bRunning = true;
    pRecord->m_fAge = 0.0f;
    // The count before the two PushBack calls is the index they fill, in both arrays alike.
    pRecord->m_iRunningSlot = m_startedRecords.GetCount();
    m_startedEmitters.PushBack(pEmitter);
    m_startedRecords.PushBack(pRecord);
}

// Parts the record from its effect. The record's pointer is cleared first, so calling this again
// for the same record does nothing.
void CParticleCache::ReleaseEmitterEffect(SEmitterRecord& record)
{
    VisParticleEffect_cl* pEffect = record.m_pEffect;
    record.m_pEffect = nullptr;
    if (!pEffect)
        return;
    SCollectionKey key{CStringHashtableKey(record.m_pEmitter->GetType()), pEffect};
    // On success the reference passes to the collection, hence no Release on this path. With
    // collections off, or when the collection refuses, the effect is wound down below instead.
    if (m_bUseCollections && m_collection.Return(key))
    {
        pEffect->SetPause(true);
        ++m_statistics.m_iReturned;
        return;
    }
    // No reuse: no new particles, and the engine deletes the effect once they have died.
    pEffect->SetRemoveWhenFinished(true);
    pEffect->SetFinished();
    // The record's reference goes last, because the effect may not be touched after it.
    pEffect->Release();
}

void CParticleCache::StopEmitter(CParticleEmitterCached* pEmitter)
{
    // The silent lookup makes stopping an unregistered or already stopped emitter a plain no-op.
    SEmitterRecord* pRecord = GetMutableRecord(pEmitter);
    if (!pRecord || !pRecord->m_bRunning)
        return;
    ReleaseEmitterEffect(*pRecord);
    RemoveStarted(*pRecord);
    pRecord->m_bRunning = false;
}

void CParticleCache::StopEmitterWithParticles(CParticleEmitterCached* pEmitter)
{
    SEmitterRecord* pRecord = Find(pEmitter);
    if (!pRecord)
        return;
    // The respawn at zero fill needs the effect, so it comes before StopEmitter, which takes the
    // effect away from the record.
    if (pRecord->m_pEffect)
    {
        pRecord->m_pEffect->SetFillPercentage(0.0f, 0.0f);
        pRecord->m_pEffect->RespawnAllParticles();
    }
    StopEmitter(pEmitter);
}

void CParticleCache::StartEmitterWithFill(CParticleEmitterCached* pEmitter, float fFraction)
{
    StartEmitter(pEmitter);
    // The fraction becomes a percentage: 0.25 fills to 25. If the start was refused there is no
    // effect, and the call does nothing.
    SetEmitterFillPercentage(pEmitter, fFraction * 100.0f, 0.0f);
}

void CParticleCache::SetEmitterFillPercentage(CParticleEmitterCached* pEmitter, float fPercentage, float fSecond)
{
    SEmitterRecord* pRecord = Find(pEmitter);
    if (!pRecord || !pRecord->m_pEffect)
        return;
    pRecord->m_pEffect->SetFillPercentage(fPercentage, fSecond);
    pRecord->m_pEffect->RespawnAllParticles();
}

// Acts on the present effect only. Nothing is stored in the record, so a call for a stopped
// emitter has no later result.
void CParticleCache::SetEmitterVisible(CParticleEmitterCached* pEmitter, bool bVisible)
{
    SEmitterRecord* pRecord = GetMutableRecord(pEmitter);
    if (pRecord && pRecord->m_pEffect)
        pRecord->m_pEffect->SetVisible(bVisible);
}

void CParticleCache::SetCollectionsEnabled(bool bEnabled)
{
    if (bEnabled == m_bUseCollections)
        return;
    // The flag is set before the clearing, so no effect can be given to or taken from the
    // collection afterwards.
    m_bUseCollections = bEnabled;
    if (!bEnabled)
        m_collection.Clear();
}

// The types go together with their effects; InitSceneTypes is what files them again.
void CParticleCache::ClearCollections() { m_collection.Clear(); }

void CParticleCache::SetEmitterIntensity(CParticleEmitterCached* pEmitter, float fIntensity)
{
    // A value given while every effect is halted is lost.
    if (m_bHalted)
        return;
    if (SEmitterRecord* pRecord = Find(pEmitter))
        pRecord->m_fIntensity = fIntensity;
}

void CParticleCache::SetEmitterScale(CParticleEmitterCached* pEmitter, float fScale)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
    {
        pRecord->m_fScale = fScale;
        if (pRecord->m_pEffect)
            pRecord->m_pEffect->SetScaling(fScale);
    }
}

void CParticleCache::SetEmitterWind(CParticleEmitterCached* pEmitter, const OrvexVector3f& vWind)
{
    // Only stored here. The effect gets it with the next Update, where the variant's share of the
    // global wind is added.
    if (SEmitterRecord* pRecord = Find(pEmitter))
        pRecord->m_vWind = vWind;
}

// Restarts the present effect of a running emitter without going through the collection. A stopped
// emitter is ignored and its restart is not counted.
void CParticleCache::RestartEmitter(CParticleEmitterCached* pEmitter)
{
    SEmitterRecord* pRecord = GetMutableRecord(pEmitter);
    if (!pRecord || !pRecord->m_bRunning)
        return;
    ++pRecord->m_iRestarts;
    if (pRecord->m_pEffect)
        pRecord->m_pEffect->Restart();
}

void CParticleCache::QueueRestart(CParticleEmitterCached* pEmitter)
{
    // An emitter waits in the queue at most once, so several requests before the queue is worked
    // off lead to one start.
    if (Find(pEmitter) && !IsRestartQueued(pEmitter))
        m_startQueue.PushBack(pEmitter);
}

bool CParticleCache::IsRestartQueued(const CParticleEmitterCached* pEmitter) const
{
    for (int i = 0; i < m_startQueue.GetCount(); ++i)
        if (m_startQueue[i] == pEmitter)
            return true;
    return false;
}

void CParticleCache::StartQueuedEmitters()
{
    // Starting an emitter may register or unregister others: the queue is taken as it stands.
    CVectorSimple<CParticleEmitterCached*> queue(m_startQueue);
    m_startQueue.Clear();
    for (int i = 0; i < queue.GetCount(); ++i)
    {
        // Unregistering cleans only the member queue, not this copy. An emitter that went away
        // during an earlier start is therefore recognized by its missing record, before its
        // pointer is used.
        SEmitterRecord* pRecord = GetMutableRecord(queue[i]);
        if (!pRecord || pRecord->m_bRunning)
            continue;
        queue[i]->SetPaused(false);
        // Written after the unpausing, because StartEmitter sets the age to 0 and would overwrite
        // it. The age decides when Update may first judge the effect burnt out.
        pRecord->m_fAge = QUEUED_START_AGE;
    }
}

// Makes an emitter that the cache owns and deletes in Update or DeleteTemporaryEmitters, so the
// caller must not delete it or rely on the pointer after its end. A lifetime of 2.5 ends it after
// that many seconds, a negative one when it has stopped. The result can be null for an untimed
// emitter.
CParticleEmitterCached* CParticleCache::CreateTemporaryEmitter(const char* szType, const OrvexVector3f& vPosition,
                                                               CEntity3D* pParent, float fLifetime)
{
    CParticleEmitterCached* pEmitter = new CParticleEmitterCached(szType);
    // With a parent the position is local to it; without one it is a position in the world. It is
    // set before the start, so the effect begins in the right place.
    if (pParent)
    {
        pEmitter->SetPosition(vPosition);
        pParent->AddChild(pEmitter);
    }
    else
    {
        pEmitter->SetGlobalPosition(vPosition);
    }
    pEmitter->SetPaused(false);
    const SEmitterRecord* pRecord = GetRecord(pEmitter);
    const bool bTimed = fLifetime >= 0.0f;
    if (pRecord && pRecord->m_pEffect)
        ++m_statistics.m_iTemporaryStarted;
    else if (!bTimed)
    {
        // Without an effect there is nothing whose end it could wait for: it would run until the
        // mission's end and hold a running place all along.
        ORVEX_REPORT("CParticleCache::CreateTemporaryEmitter",
                     "The untimed temporary emitter of %s started no effect: it ends at once", pEmitter->GetType().AsChar());
        DeleteTemporaryEmitterObject(pEmitter);
        return nullptr;
    }
    // A timed emitter is kept even without an effect, since its lifetime ends it in any case.
    m_temporaryEmitters.PushBack(new STemporaryEmitter{pEmitter, bTimed, fLifetime});
    return pEmitter;
}

void CParticleCache::DeleteTemporaryEmitterObject(CParticleEmitterCached* pEmitter)
{
    // Taken from its parent first, so the parent is not left with a pointer to a deleted child.
    if (CEntity3D* pParent = pEmitter->GetParent())
        pParent->RemoveChild(pEmitter);
    delete pEmitter;
}

void CParticleCache::DeleteTemporaryEmitter(STemporaryEmitter* pRecord)
{
    DeleteTemporaryEmitterObject(pRecord->m_pEmitter);
    delete pRecord;
}

void CParticleCache::DeleteTemporaryEmitters()
{
    for (int i = 0; i < m_temporaryEmitters.GetCount(); ++i)
        DeleteTemporaryEmitter(m_temporaryEmitters[i]);
    m_temporaryEmitters.Clear();
}

void CParticleCache::ClearAllEmitters()
{
    DeleteTemporaryEmitters();
    // Emitters still running at the mission's end give their effects back; their records stay
    // while their owners keep them registered.
    for (int i = 0; i < m_startedRecords.GetCount(); ++i)
    {
        ReleaseEmitterEffect(*m_startedRecords[i]);
        // RemoveStarted is not used here, as it would move entries about while the loop runs. The
        // slots are reset by hand and both arrays are emptied afterwards.
        m_startedRecords[i]->m_bRunning = false;
        m_startedRecords[i]->m_iRunningSlot = -1;
    }
    m_startedEmitters.Clear();
    m_startedRecords.Clear();
}

// Halts or resumes all effects of the engine's manager, including those that no emitter of this
// cache owns. While the flag is set, Update returns at once, so lifetimes, ages and idle times
// stand still.
void CParticleCache::SetAllEffectsHalted(bool bHalted)
{
    VisParticleGroupManager_cl& manager = VisParticleGroupManager_cl::GlobalManager();
    for (int i = 0; i < manager.GetEffectCount(); ++i)
        manager.GetEffect(i)->SetHalted(bHalted);
    m_bHalted = bHalted;
}

namespace
{
// Every group of the effect has ended; true without groups.
bool ParticleCacheEffectFinished(const VisParticleEffect_cl& effect)
{
    // A group has to be finished and empty. CCacheCollection::IsSpent is content with a group that
    // is dead or merely empty at the moment.
    for (int i = 0; i < effect.GetParticleGroupCount(); ++i)
        if (!effect.GetParticleGroup(i)->IsFinished() || effect.GetParticleGroup(i)->GetNumOfParticles() > 0)
            return false;
    return true;
}
} // namespace

// Temporary emitters come first, so those that end here are not worked on below, and effects
// already in the collection are aged before the running emitters are walked.
void CParticleCache::Update(float fDeltaTime)
{
    if (m_bHalted || fDeltaTime == 0.0f)
        return;
    for (int i = 0; i < m_temporaryEmitters.GetCount();)
    {
        STemporaryEmitter* pRecord = m_temporaryEmitters[i];
        bool bExpired;
        if (pRecord->m_bTimed)
        {
            // A lifetime of 0 therefore lasts until the first update with time in it.
            pRecord->m_fTimeLeft -= fDeltaTime;
            bExpired = pRecord->m_fTimeLeft <= 0.0f;
        }
        else
        {
            // An untimed emitter ends with its own record, never by a look at an effect the
            // collection may have handed on: once it has stopped (the auto-stop below stops it
            // when its effect has burnt out).
            const SEmitterRecord* pEmitterRecord = GetRecord(pRecord->m_pEmitter);
            bExpired = !pEmitterRecord || !pEmitterRecord->m_bRunning;
        }
        if (!bExpired)
        {
            ++i;
            continue;
        }
        DeleteTemporaryEmitter(pRecord);
        // The last record takes its place and is looked at next.
        m_temporaryEmitters.RemoveAt(i);
    }
    m_collection.Update(fDeltaTime);

    // The counter runs from 0 to the period less one. With a period of 4, counter 0 serves slots
    // 0, 4 and 8, and counter 1 serves slots 3 and 7.
    m_iFrameCounter = (m_iFrameCounter + 1) % INTENSITY_PERIOD;
    for (int i = 0; i < m_startedEmitters.GetCount(); ++i)
    {
        CParticleEmitterCached* pEmitter = m_startedEmitters[i];
        SEmitterRecord* pRecord = m_startedRecords[i];
        pRecord->m_fAge += fDeltaTime;
        // A burnt-out effect stops its emitter; the one moved into its place waits a frame.
        if (pRecord->m_pEffect && pRecord->m_fAge >= 1.0f && ParticleCacheEffectFinished(*pRecord->m_pEffect))
        {
            pEmitter->SetPaused(true);
            continue;
        }
        // Each emitter's turn comes every period, the emitters spread over its frames.
        if ((m_iFrameCounter + i) % INTENSITY_PERIOD == 0)
            UpdateEmitterIntensity(pEmitter, *pRecord);
        if (pEmitter->HasTransformChanged())
        {
            // The changed flag is cleared once it is used, so an emitter at rest skips the
            // position lookup. The orientation below is read every time, but only for types that
            // keep their direction.
            pRecord->m_vEffectPosition = pEmitter->GetGlobalPosition();
            pEmitter->ClearTransformChanged();
        }
        if (pRecord->m_pConfig && pRecord->m_pConfig->m_bKeepDirection)
            pRecord->m_mEffectRotation = pEmitter->GetGlobalOrientationMatrix();
        // With an own wind of 1, a global wind of 4 and a share of 0.5 along one axis, the effect
        // gets 1 + 4 x 0.5 = 3.
        pRecord->m_vEffectWind = pRecord->m_vWind + m_vGlobalWind * pRecord->m_fWindMult;
        ApplyToEffect(*pRecord);
    }
}

// Draws a box around each group that has one and writes the group's index and the effect's file
// name at its centre. Without an effect it draws nothing.
void CParticleCache::DebugDrawEffect(const VisParticleEffect_cl* pEffect) const
{
    const VisParticleEffectFile_cl* pFile = pEffect ? pEffect->GetSourceEffect() : nullptr;
    std::string sFile = pFile ? pFile->GetFilename() : std::string();
    // One leading separator is dropped for the label, so the second group of "/Smoke.xml" is shown
    // as "[1] Smoke.xml".
    if (!sFile.empty() && (sFile[0] == '\\' || sFile[0] == '/'))
        sFile.erase(0, 1);
    for (int i = 0; pEffect && i < pEffect->GetParticleGroupCount(); ++i)
    {
        VisBoundingBox_cl box;
        if (!pEffect->GetGroupBoundingBox(i, box))
            continue;
        Vision::Game.DrawBoundingBox(box, DEBUG_BOX_COLOUR, 1.0f);
        const std::string sText = "[" + std::to_string(i) + "] " + sFile;
        Vision::Game.DrawMessage3D(sText.c_str(), VisVector_cl((box.m_vMin.x + box.m_vMax.x) * 0.5f,
                                                               (box.m_vMin.y + box.m_vMax.y) * 0.5f,
                                                               (box.m_vMin.z + box.m_vMax.z) * 0.5f));
    }
}

// Writes the record's stored position, direction and wind to the effect, so whatever changes them
// has to do so in the record before this is called.
void CParticleCache::ApplyToEffect(const SEmitterRecord& record) const
{
    VisParticleEffect_cl* pEffect = record.m_pEffect;
    if (!pEffect)
        return;
    pEffect->SetPosition(ParticleCacheVector(record.m_vEffectPosition));
    if (record.m_pConfig && record.m_pConfig->m_bKeepDirection)
        pEffect->SetRotationMatrix(ParticleCacheMatrix(record.m_mEffectRotation));
    pEffect->SetWindSpeed(ParticleCacheVector(record.m_vEffectWind), false);
}

// For a caller that has only the emitter and does not want to wait for its turn in Update.
void CParticleCache::UpdateEmitterIntensity(CParticleEmitterCached* pEmitter)
{
    if (SEmitterRecord* pRecord = Find(pEmitter))
        UpdateEmitterIntensity(pEmitter, *pRecord);
}

void CParticleCache::UpdateEmitterIntensity(CParticleEmitterCached* pEmitter, SEmitterRecord& record)
{
    if (!record.m_bRunning)
        return;
    const float fDistance = CVNCameraManager::GetMinDistanceToCameras(pEmitter->GetGlobalPosition());
    // Measured to the nearest camera, so with several cameras one close by is enough to keep the
    // emitter within its simulation distance.
    record.m_bBeyondSimulationDistance = record.m_pConfig && fDistance > record.m_pConfig->m_fSimulationDistance;
    // The three factors multiply: a global intensity of 1, an own one of 0.5 and a distance factor
    // of 0.6 give 0.3.
    record.m_fEffectIntensity = m_fGlobalIntensity * record.m_fIntensity * GetDistanceFactor(fDistance);
    if (VisParticleEffect_cl* pEffect = record.m_pEffect)
    {
        const VisParticleEffectFile_cl* pFile = pEffect->GetSourceEffect();
        for (int i = 0; i < pEffect->GetParticleGroupCount(); ++i)
        {
            VisParticleGroup_cl* pGroup = pEffect->GetParticleGroup(i);
            const VisParticleDescriptor_t* pDesc = pFile ? pFile->GetDescriptor(pGroup->GetDescriptorIndex()) : nullptr;
            // Only groups whose descriptor asks for the distance switch get the flag; the others
            // are set to false at any distance.
            pGroup->SetBeyondSimulationDistance(pDesc && pDesc->m_bDistanceSwitch && record.m_bBeyondSimulationDistance);
        }
        pEffect->SetIntensity(record.m_fEffectIntensity);
    }
}

// The share of the intensity left at a distance: 1 up to the near distance, then falling in a
// straight line to the minimum at the far distance and staying there.
float CParticleCache::GetDistanceFactor(float fDistance) const
{
    if (fDistance <= m_fNearDistance)
        return 1.0f;
    return m_fIntensitySlope * std::min(fDistance, m_fFarDistance) + m_fIntensityOffset;
}

// Fits the straight line through (near, 1) and (far, minimum), so the two distances must differ.
// Near 100, far 300 and minimum 0.2 give a slope of 0.8 / -200 = -0.004 and an offset of 1.4; at
// distance 200 the factor is -0.8 + 1.4 = 0.6, and from 300 on it is 0.2.
void CParticleCache::RecomputeIntensitySlope()
{
    m_fIntensitySlope = (1.0f - m_fMinIntensityFactor) / (m_fNearDistance - m_fFarDistance);
    m_fIntensityOffset = 1.0f - m_fIntensitySlope * m_fNearDistance;
}

void CParticleCache::SetNearDistance(float fDistance)
{
    m_fNearDistance = fDistance;
    // Slope and offset are worked out from all three settings each time, so the setters can be
    // called in any order and the last call leaves the right line.
    RecomputeIntensitySlope();
}

void CParticleCache::SetFarDistance(float fDistance)
{
    m_fFarDistance = fDistance;
    RecomputeIntensitySlope();
}

void CParticleCache::SetMinIntensityFactor(float fFactor)
{
    m_fMinIntensityFactor = fFactor;
    RecomputeIntensitySlope();
}

// Takes effect with the next Update, which scales it by each running emitter's share.
void CParticleCache::SetGlobalWind(const OrvexVector3f& vWind) { m_vGlobalWind = OrvexVector3f(vWind.x, vWind.y, vWind.z); }
