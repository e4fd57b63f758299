// The type records of the game's post-processing components and their variable lists, in the
// order and with the texts the editor shows.
#include "Game/CustomRenderLoop/PostProcessComponents.h"

namespace
{
template <class T>
VTypedObject* NewEffectComponent()
{
    return new T;
}

void AddFloat(VARIABLE_LIST* pList, const char* szName, const char* szText, const char* szDefault, const char* szHint)
{
    pList->Add(VisVariable_cl::NewVariable(szName, szText, VIS_VARTYPE_FLOAT, szDefault, 0, szHint));
}

void AddColour(VARIABLE_LIST* pList, const char* szName, const char* szText, const char* szDefault)
{
    pList->Add(VisVariable_cl::NewVariable(szName, szText, VIS_VARTYPE_COLOR4, szDefault));
}

void AddBool(VARIABLE_LIST* pList, const char* szName, const char* szText, const char* szDefault)
{
    pList->Add(VisVariable_cl::NewVariable(szName, szText, VIS_VARTYPE_BOOL, szDefault));
}
} // namespace

const VType* CAntialiasing::GetClassTypeId()
{
    static const VType s_Type("CAntialiasing", &NewEffectComponent<CAntialiasing>, sizeof(CAntialiasing),
                              VPostProcessingBaseComponent::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

const VType* CPostProcessMotionBlur::GetClassTypeId()
{
    static const VType s_Type("CPostProcessMotionBlur", &NewEffectComponent<CPostProcessMotionBlur>,
                              sizeof(CPostProcessMotionBlur), VPostProcessingBaseComponent::GetClassTypeId(),
                              Vision::GetEngineModule());
    return &s_Type;
}

void CPostProcessMotionBlur::BuildVarList(VARIABLE_LIST* pList)
{
    VPostProcessingBaseComponent_BuildVarList(pList);
    pList->BeginCategory("Motion Blur Parameters");
    AddFloat(pList, "m_fAddDirBlurParam", "Add Blur In Cam Direction", "0.5", "Slider(0,5)");
    AddFloat(pList, "m_fMultTranslationBlurParam", "Translation Multiplier", "0.02", "Slider(0,1)");
    AddFloat(pList, "m_fMultRotationBlurParam", "Rotation Multiplier", "0.015", "Slider(0,1)");
}

const VType* CShadowRenderer::GetClassTypeId()
{
    static const VType s_Type("CShadowRenderer", &NewEffectComponent<CShadowRenderer>, sizeof(CShadowRenderer),
                              VPostProcessingBaseComponent::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

void CShadowRenderer::BuildVarList(VARIABLE_LIST* pList)
{
    VPostProcessingBaseComponent_BuildVarList(pList);
    AddColour(pList, "m_vShadowColor", "ShadowColor", "0,0,0,128");
}

const VType* CPostProcessCameraDust::GetClassTypeId()
{
    static const VType s_Type("CPostProcessCameraDust", &NewEffectComponent<CPostProcessCameraDust>,
                              sizeof(CPostProcessCameraDust), VPostProcessingBaseComponent::GetClassTypeId(),
                              Vision::GetEngineModule());
    return &s_Type;
}

void CPostProcessCameraDust::BuildVarList(VARIABLE_LIST* pList)
{
    VPostProcessingBaseComponent_BuildVarList(pList);
    pList->BeginCategory("Dust params");
    pList->Add(VisVariable_cl::NewVariable("DustTexture", "Texture with dust", VIS_VARTYPE_FILENAME,
                                           "VorennaProject\\FX\\ScreenDirtTextures\\screen_dirt_720p.dds", 0,
                                           "filepicker(.dds)"));
    AddFloat(pList, "m_fRingHardness", "Hardness of the ring", "10", "Slider(1,50)");
    AddFloat(pList, "m_fRingIntensity", "Thickness of the ring", "2", "Slider(1,16)");
    AddFloat(pList, "m_fRingRadius", "Radius multiplier", "1", "Slider(0.5,8)");
    AddFloat(pList, "m_fRingNoiseRadius", "Radius noise texture radius", "1", "Slider(0.5,8)");
    AddBool(pList, "m_bAdditiveBlending", "Enable Additive Blending", "FALSE");
    AddFloat(pList, "m_fDebugShowIntensity", "Value of 1 shows ring alpha", "0", "Slider(0,1)");
    pList->BeginCategory("Common flare params");
    pList->Add(VisVariable_cl::NewVariable("FlareTexture", "Flare texture", VIS_VARTYPE_FILENAME,
                                           "VorennaProject\\FX\\lens_flare\\SunFlare01.dds", 0, "filepicker(.dds)"));
    AddBool(pList, "m_bAllowLerp", "Enable lerp intensity depending on corona intensity", "TRUE");
    pList->BeginCategory("First flare params");
    AddFloat(pList, "m_fFlare1Radius", "Flare radius multiplier", "1.0", "Slider(0.5,8)");
    AddFloat(pList, "m_fFlare1Intensity", "Flare intensity", "1.0", "Slider(0.0,1.0)");
    AddFloat(pList, "m_fFlare1RotationMultiplier", "Flare rotation multiplier", "1.0", "Slider(-10,10)");
    AddColour(pList, "MaxFlareColor1", "Max flare color", "255/255/255/255");
    pList->BeginCategory("Second flare params");
    AddFloat(pList, "m_fFlare2Radius", "Flare radius multiplier", "1.0", "Slider(0.5,8)");
    AddFloat(pList, "m_fFlare2Intensity", "Flare intensity", "1.0", "Slider(0.0,1.0)");
    AddFloat(pList, "m_fFlare2RotationMultiplier", "Flare rotation multiplier", "1.0", "Slider(-10,10)");
    AddColour(pList, "MaxFlareColor2", "Max flare color", "255/255/255/255");
}

const VType* CPostProcessScattering::GetClassTypeId()
{
    static const VType s_Type("CPostProcessScattering", &NewEffectComponent<CPostProcessScattering>,
                              sizeof(CPostProcessScattering), VPostProcessingBaseComponent::GetClassTypeId(),
                              Vision::GetEngineModule());
    return &s_Type;
}

void CPostProcessScattering::BuildVarList(VARIABLE_LIST* pList)
{
    VPostProcessingBaseComponent_BuildVarList(pList);
    pList->BeginCategory("1. Fog params");
    AddFloat(pList, "m_fFogNearHeight", "Fog Near Height", "0.0", "Slider(-500,1000)");
    AddFloat(pList, "m_fFogDistanceHeight", "Fog Far Height", "500.0", "Slider(0,3000)");
    AddFloat(pList, "m_fFogDistanceCurveShape", "Fog Near>Far Height Shape", "3.0", "Slider(0,5)");
    AddFloat(pList, "m_fFogRangeNear", "Fog Range Near", "5000.0", "Slider(1000,10000)");
    AddFloat(pList, "m_fFogRangeFar", "Fog Range Far ", "5000.0", "Slider(1000,10000)");
    AddFloat(pList, "m_fFogRangeCurve", "Fog Range Shape ", "1.0", "Slider(0,5)");
    AddFloat(pList, "m_fFogDistance", "Fog FarClip / Distance ratio", "1.0", "Slider(0,1)");
    AddFloat(pList, "m_fFogDensityDistance", "Fog Density Distance", "0.7", "Slider(0,5)");
    AddFloat(pList, "m_fFogDensityHeight", "Fog Density Height", "2.0", "Slider(0,5)");
    AddFloat(pList, "m_fFogCameraInfluence", "Fog > Camera Influence", "0.0", "Slider(0,0.5)");
    AddColour(pList, "m_vFogHorizonColor", "Fog Center Color", "174,180,186,255");
    AddColour(pList, "m_vFogNearColor", "Fog Outer Color", "94,105,157,255");
    AddFloat(pList, "m_fFogColorCurveShape", "Fog inner>outer color shape 1=normal", "1.0", "Slider(0.1,5)");
    AddFloat(pList, "m_fFogGlowSize", "Fog coloring glow size", "2", "Slider(0,3)");
    pList->BeginCategory("2. Sun Glow params");
    AddColour(pList, "m_vSunInnerColor", "Sun Center Color", "255,234,0,73");
    AddColour(pList, "m_vSunOuterColor", "Sun Outer Color", "255,0,0,0");
    AddFloat(pList, "m_fSunColorCurveShape", "Sun inner>outer color shape 1=normal", "1.0", "Slider(0.1,5)");
    AddFloat(pList, "m_fSunGlowSize", "Sun glow size", "2.0", "Slider(0,3)");
    pList->BeginCategory("3. Atmosphere Bluu Glow");
    AddBool(pList, "m_bBluuActive", "Enable", "TRUE");
    AddColour(pList, "m_vBluuColorSun", "Glow color & alpha - sun direction", "180,180,255,160");
    AddColour(pList, "m_vBluuColorBack", "Glow color & alpha - opposite to sun direction", "153,179,255,80");
    pList->Add(VisVariable_cl::NewVariable("m_iBluuStepMode", "Glow type", VIS_VARTYPE_ENUM, "Smooth", 0, nullptr,
                                           "Smooth/Precise"));
    AddFloat(pList, "m_fBluuBlurPasses", "Blur passes", "4", "Slider(4.0,8.0)");
    AddFloat(pList, "m_fBluuFarFadeOffPow", "FarClip Glow fade-out, more value, more sharp fade (default is 20)", "20",
             "Slider(5.0,50.0)");
    AddFloat(pList, "m_fBluuNearFadeOffPow", "NearClip Glow fade-out, more value, more sharp fade (default is 20)",
             "30", "Slider(5.0,50.0)");
    pList->BeginCategory("4. Additional Tint");
    AddColour(pList, "m_vTintColor", "Tint color", "255,255,255,255");
    AddFloat(pList, "m_fTintPow", "FogDensity > Tint Curve shape. Value 1 means the same as FogDensity", "1",
             "Slider(0.0,16.0)");
    AddFloat(pList, "m_fTintBias", "Additional balancing bias", "0", "Slider(-1.0,1.0)");
    pList->BeginCategory("4. Debug");
    AddFloat(pList, "m_fDebugShowFogDensity", "Fog Density Preview", "1.0", "Slider(0,1)");
}
