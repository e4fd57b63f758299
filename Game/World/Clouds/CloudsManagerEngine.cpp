// The cloud layer's engine resources: its particle models, the cloud effect and the constants
// it writes into the effect's pass.
#include "Game/World/Clouds/CloudsManager.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/VisGame.h"

namespace
{
const char* const g_aszCloudParticleModels[CCloudsManager::MODEL_COUNT] = {
    "VorennaProject\\Models\\Clouds\\CubeCloud01_LOD_00.MODEL",
    "VorennaProject\\Models\\Clouds\\CubeCloud01_LOD_01.MODEL",
    "VorennaProject\\Models\\Clouds\\CubeCloud01_LOD_02.MODEL",
};
const char* const kCloudShaderLibrary = "Shaders/VorennaShaders_Clouds.ShaderLib";
const char* const kCloudEffect = "CloudEffectInstancing";
} // namespace

// One effect serves all three models: the first shader of its default technique becomes the pass
// of each. A failed effect leaves the passes null while the meshes still load, and a failed mesh
// leaves only its own model without one.
void CCloudsManager::LoadResources()
{
    Vision::Shaders.LoadShaderLibrary(kCloudShaderLibrary);
    m_pEffect = Vision::Shaders.CreateEffect(kCloudEffect, "");
    VCompiledShaderPass* pPass = nullptr;
    if (m_pEffect)
    {
        m_pEffect->AddRef();
        if (VCompiledTechnique* pTechnique = m_pEffect->GetDefaultTechnique())
            pPass = pTechnique->GetShader(0);
    }
    for (int i = 0; i < MODEL_COUNT; ++i)
    {
        CCloudParticleModel& model = m_aModels[i];
        model.m_pMesh = Vision::Game.LoadDynamicMesh(g_aszCloudParticleModels[i], true);
        if (model.m_pMesh)
            model.m_pMesh->AddRef();
        // The pass is shared but counted once per model, which is what lets ReleaseResources
        // release it per model without tracking who holds it.
        model.m_pPass = pPass;
        if (pPass)
            pPass->AddRef();
    }
}

// Gives back exactly the references LoadResources took. The pointers are nulled afterwards, so a
// second call releases nothing.
void CCloudsManager::ReleaseResources()
{
    for (CCloudParticleModel& model : m_aModels)
    {
        if (model.m_pMesh)
            model.m_pMesh->Release();
        if (model.m_pPass)
            model.m_pPass->Release();
        model.m_pMesh = nullptr;
        model.m_pPass = nullptr;
    }
    if (m_pEffect)
        m_pEffect->Release();
    m_pEffect = nullptr;
}

void CCloudsManager::SetShaderConstants(float fFarClip)
{
    // Null for a layer made without resources; there is then nothing to write to.
    VCompiledShaderPass* pPass = GetCloudPass();
    if (!pPass)
        return;
    // Maps one packed byte to 0..1: 0xFF808080 with shift 16 gives 0x80 = 128, so 128 / 255, about
    // 0.502.
    const auto Channel = [](uint32_t uColour, int iShift) {
        return static_cast<float>((uColour >> iShift) & 0xFFu) * (1.0f / 255.0f);
    };
    pPass->SetPixelConstant("CloudParams", m_fCloudsAlphaAdd * 0.5f, m_fCloudsPOW * 0.5f, 0.0f, 0.0f);
    pPass->SetPixelConstant("CloudColor", Channel(m_uDiffuseColor, 16), Channel(m_uDiffuseColor, 8),
                            Channel(m_uDiffuseColor, 0), 1.0f);
    pPass->SetPixelConstant("LightTopColor", Channel(m_uTopLightColor, 16), Channel(m_uTopLightColor, 8),
                            Channel(m_uTopLightColor, 0), 1.0f);
    const OrvexVector3f vLight = m_LightBasis.GetColumn(2);
    // Negated, so the shader gets the vector opposite to the direction given to SetLightDirection.
    pPass->SetPixelConstant("LightDirection", -vLight.x, -vLight.y, -vLight.z, 1.0f);
    pPass->SetVertexConstant("g_vFogParams", fFarClip, 0.0f, 0.0f, 0.0f);
}
