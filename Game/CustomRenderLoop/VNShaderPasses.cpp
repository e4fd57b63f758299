/*
 * Uploads the current scene's light values as shader constants, driven by two engine callbacks. A
 * new pass registers for both; the scene update callback does the upload through the derived
 * class's UploadConstants and, outside the editor, then deregisters itself, while the scene loaded
 * callback arms it again. The counters are shared by all passes of the process.
 */
#include "Game/CustomRenderLoop/VNShaderPasses.h"

#include "Game/GlobalData/GlobalData.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisEditorManager.h"

#include <atomic>
#include <cmath>

namespace
{
// These totals are never reset, so a caller that wants the figures for a period takes a snapshot
// with GetCounts and hands it to DescribeSince.
std::atomic<int32_t> g_iBuildingPassesMade{0};
std::atomic<int32_t> g_iCustomPassesMade{0};
std::atomic<int32_t> g_iLightingUploads{0};

template <class T>
VTypedObject* NewVNShaderPass()
{
    return new T;
}

// The current scene's configuration record, or null outside a scene that has one.
const SSceneConfig* CurrentSceneConfig()
{
    // The scene index is checked against both ends of the table before the lookup, so a negative
    // index, which stands for no usable scene, gives null.
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pGlobal || pGlobal->m_session.m_currentScene < 0 || pGlobal->m_session.m_currentScene >= SCENE_CONFIG_COUNT)
        return nullptr;
    return pGlobal->m_gameData.GetSceneConfig(pGlobal->m_session.m_currentScene);
}
} // namespace

CVNLightingShaderPass::CVNLightingShaderPass()
{
    // The upload has to wait for a callback: UploadConstants is pure virtual here and the derived
    // object does not exist yet while this constructor runs.
    Vision::Callbacks.OnUpdateSceneBegin.RegisterCallback(&m_UpdateHandler);
    Vision::Callbacks.OnAfterSceneLoaded.RegisterCallback(&m_SceneLoadedHandler);
}

CVNLightingShaderPass::~CVNLightingShaderPass()
{
    // Both handlers are members of this object, so the engine must forget their addresses before
    // they are destroyed. The update handler may already have left by itself.
    Vision::Callbacks.OnUpdateSceneBegin.DeregisterCallback(&m_UpdateHandler);
    Vision::Callbacks.OnAfterSceneLoaded.DeregisterCallback(&m_SceneLoadedHandler);
}

void CVNLightingShaderPass::CountMade(bool bBuilding) { ++(bBuilding ? g_iBuildingPassesMade : g_iCustomPassesMade); }

CVNLightingShaderPass::SCounts CVNLightingShaderPass::GetCounts()
{
    // Each counter is read on its own, so the three values are not one atomic snapshot.
    SCounts counts;
    counts.m_iBuildingPasses = g_iBuildingPassesMade.load();
    counts.m_iCustomPasses = g_iCustomPassesMade.load();
    counts.m_iUploads = g_iLightingUploads.load();
    return counts;
}

std::string CVNLightingShaderPass::DescribeSince(const SCounts& before)
{
    const SCounts now = GetCounts();
    // With counts of 2, 3 and 5 before and 4, 3 and 9 now, the text reports 2 building and 0
    // custom passes and 4 uploads.
    return std::to_string(now.m_iBuildingPasses - before.m_iBuildingPasses) + " building and " +
           std::to_string(now.m_iCustomPasses - before.m_iCustomPasses) + " custom lighting passes made, " +
           std::to_string(now.m_iUploads - before.m_iUploads) + " uploads of the scene's light";
}

bool CVNLightingShaderPass::IsArmed() const
{
    return Vision::Callbacks.OnUpdateSceneBegin.IsRegistered(const_cast<CUpdateHandler*>(&m_UpdateHandler));
}

void CVNLightingShaderPass::CUpdateHandler::OnHandleCallback(IVisCallbackDataObject_cl*) { m_pPass->OnSceneUpdate(); }

void CVNLightingShaderPass::COnSceneUnloadCallbackHandler::OnHandleCallback(IVisCallbackDataObject_cl*)
{
    m_pPass->OnSceneLoaded();
}

void CVNLightingShaderPass::OnSceneUpdate()
{
    // Without a record, or with the scene's lighting off, nothing is uploaded or counted, yet the
    // code below still disarms the pass. Such a scene is not tried again until another scene load.
    if (const SSceneConfig* pScene = CurrentSceneConfig())
        if (pScene->m_bSceneLightingApplied)
        {
            UploadConstants(*pScene);
            ++g_iLightingUploads;
        }
    // In the editor the handler stays registered, so changed light values reach the shader at the
    // next update.
    if (Vision::Editor.IsInEditor())
        return;
    m_bPending = false;
    Vision::Callbacks.OnUpdateSceneBegin.DeregisterCallback(&m_UpdateHandler);
}

void CVNLightingShaderPass::OnSceneLoaded()
{
    // A pending pass still has the registration made by its constructor, and in the editor that
    // registration is never removed, so neither needs another one.
    if (Vision::Editor.IsInEditor() || m_bPending)
        return;
    Vision::Callbacks.OnUpdateSceneBegin.RegisterCallback(&m_UpdateHandler);
}

// ---- buildings

const VType* CBuildingVNShaderPass::GetClassTypeId()
{
    // Built on the first call and kept for the life of the process, so each call returns the same
    // address.
    static const VType s_Type("CBuildingVNShaderPass", &NewVNShaderPass<CBuildingVNShaderPass>,
                              sizeof(CBuildingVNShaderPass), VCompiledShaderPass::GetClassTypeId(),
                              Vision::GetEngineModule());
    return &s_Type;
}

VisVector_cl CBuildingVNShaderPass::GetLightDirection(const SSceneConfig& scene)
{
    if (!Vision::Editor.IsInEditor())
        return VisVector_cl(scene.m_vLightDir.x, scene.m_vLightDir.y, scene.m_vLightDir.z);
    // Used when the editor scene has no sun glare. Its length is about 0.99, so the division below
    // turns it into roughly (0, 0.707, -0.707).
    VisVector_cl v(0.0f, 0.7f, -0.7f);
    if (const VisSunGlare_cl* pSun = VisSunGlareManager_cl::GetGlare(0))
        v = VisVector_cl(pSun->GetDirection()[0], pSun->GetDirection()[1], pSun->GetDirection()[2]);
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (fLength <= 0.0f)
        return VisVector_cl(0.0f, 0.0f, 0.0f);
    return VisVector_cl(v.x / fLength, v.y / fLength, v.z / fLength);
}

void CBuildingVNShaderPass::UploadConstants(const SSceneConfig& scene)
{
    const VisVector_cl v = GetLightDirection(scene);
    const SColorRGBf& ambient = scene.m_ObjectAmbientColor;
    const SColorRGBf& light = scene.m_ObjectLightColor;
    // Pixel and vertex constants are separate tables, so the same three values are written to
    // both. The colours come from the record's object fields, not from the ones
    // CCustomVNShaderPass reads.
    SetPixelConstant("g_vLightDir", v.x, v.y, v.z, 1.0f);
    SetPixelConstant("g_vAmbientColor", ambient.r, ambient.g, ambient.b, 1.0f);
    SetPixelConstant("g_vLightColor", light.r, light.g, light.b, 1.0f);
    SetVertexConstant("g_vLightDir", v.x, v.y, v.z, 1.0f);
    SetVertexConstant("g_vAmbientColor", ambient.r, ambient.g, ambient.b, 1.0f);
    SetVertexConstant("g_vLightColor", light.r, light.g, light.b, 1.0f);
}

// ---- other custom-lit objects

const VType* CCustomVNShaderPass::GetClassTypeId()
{
    static const VType s_Type("CCustomVNShaderPass", &NewVNShaderPass<CCustomVNShaderPass>, sizeof(CCustomVNShaderPass),
                              VCompiledShaderPass::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

void CCustomVNShaderPass::UploadConstants(const SSceneConfig& scene)
{
    SetPixelConstant("g_vLightDir", scene.m_vLightDir.x, scene.m_vLightDir.y, scene.m_vLightDir.z, 1.0f);
    SetPixelConstant("g_vAmbientColor", scene.m_AmbientColor.r, scene.m_AmbientColor.g, scene.m_AmbientColor.b, 1.0f);
    SetPixelConstant("g_vLightColor", scene.m_LightColor.r, scene.m_LightColor.g, scene.m_LightColor.b, 1.0f);
    SetPixelConstant("g_vBackLightColor", scene.m_PlaneBackLightColor.r, scene.m_PlaneBackLightColor.g,
                     scene.m_PlaneBackLightColor.b, 1.0f);
    // A negative index means that the shader has no such sampler; the cube map is then not even
    // loaded.
    const int iEnvMap = GetSamplerIndexByName("EnvMap");
    if (iEnvMap >= 0)
        SetSamplerTexture(iEnvMap, Vision::TextureManager.LoadCubemapTexture(scene.m_sEnvMap.AsChar(), 0));
}
