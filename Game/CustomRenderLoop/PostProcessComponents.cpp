// The type records of the game's post-processing components and their variable lists, in the
// order and with the texts the editor shows.
#include "Game/CustomRenderLoop/PostProcessComponents.h"

#include "Game/CustomRenderLoop/SunOnScreen.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/World/RenderTargetProbe/RenderTargetProbe.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisEditorManager.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderLoopHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

namespace
{
// A float of a variable's text in the "C" notation; false for anything else.
bool ParseVariableFloat(const char* szText, float& fValue)
{
    // Reads a double first, so that a number beyond the float range can be told apart and refused
    // instead of being narrowed. fValue is written only on success, so a bound field keeps its old
    // value after a bad text.
    std::istringstream stream(szText);
    // A new stream takes the global locale, which may expect a decimal comma. The classic locale
    // makes "0.5" read the same on every machine.
    stream.imbue(std::locale::classic());
    double d = 0.0;
    stream >> d;
    // Blanks after the number are accepted, other text is not: "0.5 " gives 0.5, while "0.5 m"
    // fails because the m is left before the end. An empty text already fails at the read.
    if (stream.fail() || !(stream >> std::ws).eof() || !std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    fValue = static_cast<float>(d);
    return true;
}

// The shortest text that reads back as the same float.
std::string FormatVariableFloat(float fValue)
{
    std::string sText;
    // Tries six digits first and adds one at a time until the text reads back equal. 0.015 stops
    // at six digits; the float nearest to one third needs eight and becomes "0.33333334". Nine
    // significant digits tell any two floats apart, so a finite value has its exact text by the
    // last round.
    for (int iPrecision = 6; iPrecision <= 9; ++iPrecision)
    {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream.precision(iPrecision);
        stream << fValue;
        sText = stream.str();
        float fBack = 0.0f;
        if (ParseVariableFloat(sText.c_str(), fBack) && fBack == fValue)
            break;
    }
    return sText;
}

// "r,g,b,a" (or with '/' between), each 0 to 255.
bool ParseVariableColour(const char* szText, VColorRef& colour)
{
    std::string sText(szText);
    // Both notations occur in the defaults of the variable lists, "94,105,157,255" and
    // "255/255/255/255". Turning the slashes into commas lets one loop read either.
    std::replace(sText.begin(), sText.end(), '/', ',');
    std::istringstream stream(sText);
    stream.imbue(std::locale::classic());
    int aiChannels[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
    {
        // Starts as a comma because the first channel has no separator before it and must still
        // pass the test. From the second channel on a real one is read. With only three channels
        // the fourth read fails, and so does the whole text.
        char cSeparator = ',';
        if ((i > 0 && !(stream >> cSeparator)) || cSeparator != ',' || !(stream >> aiChannels[i]) || aiChannels[i] < 0 ||
            aiChannels[i] > 255)
            return false;
    }
    if (!(stream >> std::ws).eof())
        return false;
    // The colour is written only after four good channels and a clean end of the text, so a
    // refused text never leaves it half changed.
    colour.r = static_cast<uint8_t>(aiChannels[0]);
    colour.g = static_cast<uint8_t>(aiChannels[1]);
    colour.b = static_cast<uint8_t>(aiChannels[2]);
    colour.a = static_cast<uint8_t>(aiChannels[3]);
    return true;
}

// Cuts the list at each slash and at its end. A name's position in the result is the number stored
// for it, so "Smooth/Precise" gives Smooth = 0 and Precise = 1, and reordering the names would
// change what stored numbers mean. A null list gives one empty name, not an empty vector.
std::vector<std::string> SplitEnumValues(const char* szValues)
{
    std::vector<std::string> values;
    std::string sValue;
    for (const char* p = szValues ? szValues : ""; ; ++p)
    {
        if (*p == '/' || *p == '\0')
        {
            values.push_back(sValue);
            sValue.clear();
            if (*p == '\0')
                break;
        }
        else
            sValue += *p;
    }
    return values;
}

// The result points into the vector that was passed in, so it is good only while that vector lives
// and is not changed. Names are compared exactly, upper and lower case included.
const SBoundVariable* FindBinding(const std::vector<SBoundVariable>& bindings, const char* szName)
{
    if (!szName)
        return nullptr;
    for (const SBoundVariable& binding : bindings)
        if (std::string(binding.m_szName) == szName)
            return &binding;
    return nullptr;
}

// A component's variable: its bound field's value, else the base component's.
std::string ComponentVariableValue(const VPostProcessingBaseComponent& component,
                                   const std::vector<SBoundVariable>& bindings, const char* szName)
{
    std::string sValue;
    if (::GetBoundVariable(bindings, szName, sValue))
        return sValue;
    // The class-qualified call goes straight to the base component. Through ordinary virtual
    // dispatch an unknown name could come back to the derived GetVariableValue, which calls this
    // function, and so on without end.
    return component.VPostProcessingBaseComponent::GetVariableValue(szName);
}

// Each type record takes one instantiation of this as a plain function pointer, so a component
// needs a constructor without arguments to be made from its type.
template <class T>
VTypedObject* NewEffectComponent()
{
    return new T;
}

// szName is the key that SetVariable and GetVariableValue look up in the component's bindings, so
// it has to match its entry there letter for letter. With a mismatch the name would be passed on
// to the base component.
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

CAntialiasing::CAntialiasing() : VPostProcessingBaseComponent(nullptr, PRIORITY) {}

CAntialiasing::~CAntialiasing()
{
    // Has to happen in this destructor, while the object is still whole: the node holds a render
    // context that was given this component's address, and DeInitializePostProcessor takes it out.
    // From a base class destructor the call would no longer reach this class's version.
    if (m_bIsInitialized)
        DeInitializePostProcessor();
}

const VType* CAntialiasing::GetClassTypeId()
{
    // Made on the first call and kept until the process ends, so each later call gives the same
    // address. The base class's record is fetched as an argument and so exists before this one.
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
    // The base component's variables are added first, ahead of this class's category. The list
    // only describes the variables; their values go through GetBindings, so a variable added here
    // needs an entry there too.
    VPostProcessingBaseComponent_BuildVarList(pList);
    pList->BeginCategory("Motion Blur Parameters");
    AddFloat(pList, "m_fAddDirBlurParam", "Add Blur In Cam Direction", "0.5", "Slider(0,5)");
    AddFloat(pList, "m_fMultTranslationBlurParam", "Translation Multiplier", "0.02", "Slider(0,1)");
    AddFloat(pList, "m_fMultRotationBlurParam", "Rotation Multiplier", "0.015", "Slider(0,1)");
}

CShadowRenderer::CShadowRenderer() : VPostProcessingBaseComponent(nullptr, 0.0f) {}

CShadowRenderer::~CShadowRenderer()
{
    // Also takes the hook handler, which is a member of this object, off the engine's render hook.
    // Left registered, it would be called after the object is gone.
    if (m_bIsInitialized)
        DeInitializePostProcessor();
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
    // The two texture names and the two flare colours go without the m_ of their fields. These
    // spellings are the keys in GetBindings, so they have to be changed in both places together.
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
    // The Slider ranges are hints for the editor. SetVariable takes any finite float, whatever the
    // range says; the one value held to a limit afterwards is m_fBluuBlurPasses, in
    // ClampBlurPasses.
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
    // The choices here and SCATTERING_ENUM_STEP_MODES are two separate texts. The editor offers
    // this one, while the other turns the chosen name into a number, so a new mode has to go into
    // both, and at the end to keep the stored numbers of the old ones.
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

// ---- bound variables

bool SetBoundVariable(const std::vector<SBoundVariable>& bindings, const char* szName, const char* szValue)
{
    // m_pField is cast to whatever type m_eKind names, without a check, so a binding with the
    // wrong kind would write over memory of another type. An unknown name, a null value and a text
    // that does not parse give false and leave the field as it was.
    const SBoundVariable* pBinding = FindBinding(bindings, szName);
    if (!pBinding || !szValue)
        return false;
    switch (pBinding->m_eKind)
    {
    case SBoundVariable::FLOAT:
        return ParseVariableFloat(szValue, *static_cast<float*>(pBinding->m_pField));
    case SBoundVariable::BOOL:
        // Only these two spellings count, the same ones GetBoundVariable writes. "true" or "1" is
        // refused.
        if (std::string(szValue) != "TRUE" && std::string(szValue) != "FALSE")
            return false;
        *static_cast<bool*>(pBinding->m_pField) = std::string(szValue) == "TRUE";
        return true;
    case SBoundVariable::ENUM:
    {
        // Stores the position of the name, not the name: with "Smooth/Precise" the text "Precise"
        // stores 1, and "precise" is refused.
        const std::vector<std::string> values = SplitEnumValues(pBinding->m_szEnumValues);
        const auto it = std::find(values.begin(), values.end(), std::string(szValue));
        if (it == values.end())
            return false;
        *static_cast<int32_t*>(pBinding->m_pField) = static_cast<int32_t>(it - values.begin());
        return true;
    }
    case SBoundVariable::COLOUR:
        return ParseVariableColour(szValue, *static_cast<VColorRef*>(pBinding->m_pField));
    // Any text is taken, an empty one included. Whether it names a file that loads is found out
    // later, by the component.
    case SBoundVariable::TEXT:
        *static_cast<std::string*>(pBinding->m_pField) = szValue;
        return true;
    }
    // Reached only by a kind outside those listed above, since each case returns by itself.
    return false;
}

bool GetBoundVariable(const std::vector<SBoundVariable>& bindings, const char* szName, std::string& sValue)
{
    // Writes the same notations that SetBoundVariable reads, so a value can be fetched as text and
    // set again without change. sValue is left alone when the name is unknown, and the caller then
    // asks the base component.
    const SBoundVariable* pBinding = FindBinding(bindings, szName);
    if (!pBinding)
        return false;
    switch (pBinding->m_eKind)
    {
    case SBoundVariable::FLOAT:
        sValue = FormatVariableFloat(*static_cast<const float*>(pBinding->m_pField));
        break;
    case SBoundVariable::BOOL:
        sValue = *static_cast<const bool*>(pBinding->m_pField) ? "TRUE" : "FALSE";
        break;
    case SBoundVariable::ENUM:
    {
        const std::vector<std::string> values = SplitEnumValues(pBinding->m_szEnumValues);
        const int32_t iValue = *static_cast<const int32_t*>(pBinding->m_pField);
        // A number outside the list gives an empty text instead of reading past the end: with two
        // modes, -1 and 2 both do.
        sValue = iValue >= 0 && iValue < static_cast<int32_t>(values.size()) ? values[static_cast<size_t>(iValue)] : "";
        break;
    }
    case SBoundVariable::COLOUR:
    {
        const VColorRef& c = *static_cast<const VColorRef*>(pBinding->m_pField);
        // std::to_string takes each uint8_t channel as an int, so it comes out as a number,
        // "255,234,0,73" for instance. Written to a stream, it would come out as a character.
        sValue = std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
        break;
    }
    case SBoundVariable::TEXT:
        sValue = *static_cast<const std::string*>(pBinding->m_pField);
        break;
    }
    return true;
}

// ---- the scattering

namespace
{
constexpr const char* SCATTERING_ENUM_STEP_MODES = "Smooth/Precise";

VColorRef ScatteringColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    VColorRef colour;
    colour.r = r;
    colour.g = g;
    colour.b = b;
    colour.a = a;
    return colour;
}

// The shader constant of a colour: each channel / 255.
void SetColourConstant(VCompiledShaderPass* pPass, const char* szName, const VColorRef& colour)
{
    pPass->SetPixelConstant(szName, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
}

// Pixels less one, never below 1 (a texel step of a view one pixel wide is a whole view).
float TexelSpan(int iPixels) { return static_cast<float>(std::max(iPixels - 1, 1)); }

// What the node's picture finally goes into: its final target context's render target (null:
// the back buffer).
VTextureObject* NodeFinalTarget(IVRendererNode& node)
{
    // A forward renderer can have a final target context apart from its reference context, and
    // this asks for that one. For any other node the reference context's own target 0 is taken as
    // the end of the chain.
    if (const auto* pForward = dynamic_cast<const VForwardRenderingSystem*>(&node))
    {
        const VisRenderContext_cl* pFinal = pForward->GetFinalTargetContext();
        return pFinal ? pFinal->GetRenderTarget(0) : nullptr;
    }
    return node.GetReferenceContext()->GetRenderTarget(0);
}

// A component's own render context: the reference context's camera (and, with bCopyView, its
// field of view and clip planes), no visibility collector, drawing into the node's final
// target without a depth-stencil target, the component as user data, at the component's
// priority, run by the engine's post-process loop for the component; added to the node's
// contexts, where the node draws it in the component's turn.
VSmartPtr<VisRenderContext_cl> MakeComponentContext(VPostProcessingBaseComponent& component, const char* szName,
                                                    uint32_t uRenderFlags, bool bCopyView)
{
    // The owner is used without a test, because each caller has checked GetOwner() before it comes
    // here.
    IVRendererNode* pNode = component.GetOwner();
    VisRenderContext_cl* pReference = pNode->GetReferenceContext();
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl(szName, component.GetPriority());
    spContext->SetCamera(pReference->GetCamera());
    spContext->SetRenderFlags(uRenderFlags);
    spContext->SetRenderTarget(0, NodeFinalTarget(*pNode));
    spContext->SetUserData(&component);
    // Only the motion blur asks for this. The camera dust and the antialiasing leave the context's
    // own field of view and clip planes as they are.
    if (bCopyView)
    {
        float fFovX = 0.0f, fFovY = 0.0f, fNear = 0.0f, fFar = 0.0f;
        pReference->GetFOV(fFovX, fFovY);
        pReference->GetClipPlanes(fNear, fFar);
        spContext->SetFOV(fFovX, fFovY);
        spContext->SetClipPlanes(fNear, fFar);
    }
    // The loop, like the user data above, is given the component's bare address. The context
    // therefore has to leave the node through ReleaseComponentContext before the component is
    // destroyed. It joins the node on the next line, when everything else about it is set.
    spContext->SetRenderLoop(new VPostProcessRenderLoop(&component));
    pNode->AddContext(spContext);
    return spContext;
}

// Takes a component's own context out of its node and lets go of it.
void ReleaseComponentContext(VPostProcessingBaseComponent& component, VSmartPtr<VisRenderContext_cl>& spContext)
{
    // The context is removed while spContext still names it, and the reference is dropped after
    // that. Without a context or an owner only the reset remains, so a second call does nothing
    // more.
    if (spContext && component.GetOwner())
        component.GetOwner()->RemoveContext(spContext);
    spContext = nullptr;
}

// Null stands for a component with no node, or with a node that has no reference context.
// InitializePostProcessor uses this as its test of whether there is anything to draw into.
VisRenderContext_cl* ScatteringReferenceContext(const VPostProcessingBaseComponent& component)
{
    IVRendererNode* pNode = component.GetOwner();
    return pNode ? pNode->GetReferenceContext() : nullptr;
}

// A direction flattened onto the horizontal plane and normalised (zero stays zero).
VisVector_cl Flattened(float fX, float fY)
{
    const float fLength = std::sqrt(fX * fX + fY * fY);
    // A vertical direction has no horizontal part, and dividing by its zero length would give NaN.
    // An ordinary one such as (3, 4) has length 5 and becomes (0.6, 0.8, 0).
    if (fLength <= 0.0f)
        return VisVector_cl(0.0f, 0.0f, 0.0f);
    return VisVector_cl(fX / fLength, fY / fLength, 0.0f);
}
} // namespace

CPostProcessScattering::CPostProcessScattering() : VPostProcessingBaseComponent(nullptr, PRIORITY) {}

CPostProcessScattering::~CPostProcessScattering()
{
    if (m_bIsInitialized)
        DeInitializePostProcessor();
}

std::vector<SBoundVariable> CPostProcessScattering::GetBindings() const
{
    // The method is const so that GetVariableValue can use it, but SetVariable writes through the
    // same pointers, hence the cast. The pointers lead into this object, so the list is built for
    // each call and must not outlive it. m_fSunParam3 has no entry: it is saved and sent to the
    // shader, but cannot be reached by name here.
    CPostProcessScattering* p = const_cast<CPostProcessScattering*>(this);
    return {
        {"m_fFogNearHeight", SBoundVariable::FLOAT, &p->m_fFogNearHeight},
        {"m_fFogDistanceHeight", SBoundVariable::FLOAT, &p->m_fFogDistanceHeight},
        {"m_fFogDistanceCurveShape", SBoundVariable::FLOAT, &p->m_fFogDistanceCurveShape},
        {"m_fFogRangeNear", SBoundVariable::FLOAT, &p->m_fFogRangeNear},
        {"m_fFogRangeFar", SBoundVariable::FLOAT, &p->m_fFogRangeFar},
        {"m_fFogRangeCurve", SBoundVariable::FLOAT, &p->m_fFogRangeCurve},
        {"m_fFogDistance", SBoundVariable::FLOAT, &p->m_fFogDistance},
        {"m_fFogDensityDistance", SBoundVariable::FLOAT, &p->m_fFogDensityDistance},
        {"m_fFogDensityHeight", SBoundVariable::FLOAT, &p->m_fFogDensityHeight},
        {"m_fFogCameraInfluence", SBoundVariable::FLOAT, &p->m_fFogCameraInfluence},
        {"m_vFogHorizonColor", SBoundVariable::COLOUR, &p->m_vFogHorizonColor},
        {"m_vFogNearColor", SBoundVariable::COLOUR, &p->m_vFogNearColor},
        {"m_fFogColorCurveShape", SBoundVariable::FLOAT, &p->m_fFogColorCurveShape},
        {"m_fFogGlowSize", SBoundVariable::FLOAT, &p->m_fFogGlowSize},
        {"m_vSunInnerColor", SBoundVariable::COLOUR, &p->m_vSunInnerColor},
        {"m_vSunOuterColor", SBoundVariable::COLOUR, &p->m_vSunOuterColor},
        {"m_fSunColorCurveShape", SBoundVariable::FLOAT, &p->m_fSunColorCurveShape},
        {"m_fSunGlowSize", SBoundVariable::FLOAT, &p->m_fSunGlowSize},
        {"m_bBluuActive", SBoundVariable::BOOL, &p->m_bBluuActive},
        {"m_vBluuColorSun", SBoundVariable::COLOUR, &p->m_vBluuColorSun},
        {"m_vBluuColorBack", SBoundVariable::COLOUR, &p->m_vBluuColorBack},
        {"m_iBluuStepMode", SBoundVariable::ENUM, &p->m_iBluuStepMode, SCATTERING_ENUM_STEP_MODES},
        {"m_fBluuBlurPasses", SBoundVariable::FLOAT, &p->m_fBluuBlurPasses},
        {"m_fBluuFarFadeOffPow", SBoundVariable::FLOAT, &p->m_fBluuFarFadeOffPow},
        {"m_fBluuNearFadeOffPow", SBoundVariable::FLOAT, &p->m_fBluuNearFadeOffPow},
        {"m_vTintColor", SBoundVariable::COLOUR, &p->m_vTintColor},
        {"m_fTintPow", SBoundVariable::FLOAT, &p->m_fTintPow},
        {"m_fTintBias", SBoundVariable::FLOAT, &p->m_fTintBias},
        {"m_fDebugShowFogDensity", SBoundVariable::FLOAT, &p->m_fDebugShowFogDensity},
    };
}

std::string CPostProcessScattering::GetVariableValue(const char* szName) const
{
    return ComponentVariableValue(*this, GetBindings(), szName);
}

bool CPostProcessScattering::SetVariable(const char* szName, const char* szValue)
{
    const std::vector<SBoundVariable> bindings = GetBindings();
    // Only a name missing from the bindings goes to the base component. A known name with a bad
    // text fails further down and is not offered to the base.
    if (!FindBinding(bindings, szName))
        return VPostProcessingBaseComponent::SetVariable(szName, szValue);
    if (!SetBoundVariable(bindings, szName, szValue))
        return false;
    // Runs after a change of any variable, not only of the blur passes. It is cheap, and it keeps
    // m_iBlurPasses, the number the glow loop counts to, in step with the float.
    ClampBlurPasses("CPostProcessScattering::SetVariable", "post-processing variable m_fBluuBlurPasses");
    // The glow's constants are sent to its passes at set-up and here, so a change would not show
    // without this. The fog and sun values need no such push, because DrawScatteringPass sends
    // them at each draw.
    if (m_bIsInitialized)
        SetupGlowConstants();
    return true;
}

void CPostProcessScattering::ClampBlurPasses(const char* szMethod, const char* szSource)
{
    // Written as a negated "not more than", so that a NaN, which compares false with everything,
    // is replaced as well. A negative value keeps its place in the field but counts as 0 passes
    // below, and a fraction is cut off: 4.9 means 4 passes.
    if (!(m_fBluuBlurPasses <= static_cast<float>(MAX_BLUR_PASSES)))
    {
        ORVEX_REPORT_BAD_INPUT(szMethod, szSource, "scattering blur passes %g are more than %d; using %d",
                               static_cast<double>(m_fBluuBlurPasses), MAX_BLUR_PASSES, MAX_BLUR_PASSES);
        m_fBluuBlurPasses = static_cast<float>(MAX_BLUR_PASSES);
    }
    m_iBlurPasses = static_cast<int>(std::max(m_fBluuBlurPasses, 0.0f));
}

void CPostProcessScattering::Serialize(VArchive& ar)
{
    // Nothing in the record names its fields, so reading has to take them in exactly the order and
    // width of writing. What later versions added stands at the end, the glow from version 2 and
    // the tint from version 3, and an older record is simply a shorter one. Any new field needs a
    // new version and a branch below for records without it.
    if (ar.IsSaving())
    {
        ar << RECORD_VERSION;
        SerializeOwner(ar);
        ar << m_fDebugShowFogDensity << m_fSunColorCurveShape << m_fSunGlowSize << m_fSunParam3;
        ar << m_vSunInnerColor << m_vSunOuterColor;
        ar << m_fFogNearHeight << m_fFogRangeNear << m_fFogDistance << m_fFogDensityDistance << m_fFogDensityHeight
           << m_fFogCameraInfluence;
        ar << m_vFogHorizonColor << m_vFogNearColor;
        ar << m_fFogDistanceCurveShape << m_fFogDistanceHeight << m_fFogRangeFar << m_fFogRangeCurve;
        ar << static_cast<int32_t>(m_bBluuActive ? 1 : 0) << m_vBluuColorSun << m_vBluuColorBack << m_iBluuStepMode
           << m_fBluuBlurPasses << m_fBluuFarFadeOffPow << m_fBluuNearFadeOffPow;
        ar << m_vTintColor << m_fTintPow << m_fTintBias;
        return;
    }
    uint8_t uVersion = 0;
    ar >> uVersion;
    // Checked before anything else is read: with an unknown version the layout of the rest is
    // unknown too.
    if (uVersion < 1 || uVersion > RECORD_VERSION)
    {
        ar.Fail("scattering record version " + std::to_string(uVersion) + " is not 1 to 3");
        return;
    }
    SerializeOwner(ar);
    ar >> m_fDebugShowFogDensity >> m_fSunColorCurveShape >> m_fSunGlowSize >> m_fSunParam3;
    ar >> m_vSunInnerColor >> m_vSunOuterColor;
    ar >> m_fFogNearHeight >> m_fFogRangeNear >> m_fFogDistance >> m_fFogDensityDistance >> m_fFogDensityHeight >>
        m_fFogCameraInfluence;
    ar >> m_vFogHorizonColor >> m_vFogNearColor;
    ar >> m_fFogDistanceCurveShape >> m_fFogDistanceHeight >> m_fFogRangeFar >> m_fFogRangeCurve;
    if (uVersion >= 2)
    {
        int32_t iActive = 0;
        ar >> iActive >> m_vBluuColorSun >> m_vBluuColorBack >> m_iBluuStepMode >> m_fBluuBlurPasses >>
            m_fBluuFarFadeOffPow >> m_fBluuNearFadeOffPow;
        m_bBluuActive = iActive != 0;
        // Only marks the archive as failed, and the reading goes on. The HasError test at the end
        // then stops the component from being attached.
        if (m_iBluuStepMode != STEP_SMOOTH && m_iBluuStepMode != STEP_PRECISE)
            ar.Fail("scattering glow type " + std::to_string(m_iBluuStepMode) + " is not 0 or 1");
    }
    else
    {
        // A record from before the glow keeps its look, so the glow is off. The other values equal
        // the defaults in BuildVarList, so switching the glow on later starts from the usual
        // settings. They are set outright because the object may hold other values by now.
        m_bBluuActive = false;
        m_vBluuColorSun = ScatteringColour(180, 180, 255, 160);
        m_vBluuColorBack = ScatteringColour(153, 179, 255, 80);
        m_iBluuStepMode = STEP_SMOOTH;
        m_fBluuBlurPasses = 4.0f;
        m_fBluuFarFadeOffPow = 20.0f;
        m_fBluuNearFadeOffPow = 30.0f;
    }
    if (uVersion >= 3)
        ar >> m_vTintColor >> m_fTintPow >> m_fTintBias;
    else
    {
        // The same defaults as in BuildVarList: white, a curve power of 1 and no bias.
        m_vTintColor = ScatteringColour(255, 255, 255, 255);
        m_fTintPow = 1.0f;
        m_fTintBias = 0.0f;
    }
    // A failed or cut-off record ends here, so a half-read component is not attached. Otherwise
    // the pass count from the file is held to its limit first and is in order by the time the
    // component gets its node.
    if (ar.HasError())
        return;
    ClampBlurPasses("CPostProcessScattering::Serialize", ar.GetFileName().c_str());
    AttachAfterRead(ar);
}

bool CPostProcessScattering::GetSunDirection(VisVector_cl& vSun)
{
    // In the editor the direction comes from the first sun glare, or is the fixed one when there
    // is none, so the result is true there in any case. In the game it is the current scene's
    // light direction. With no global data or a scene index outside the table the result is false
    // and vSun is untouched, and both callers then go on with the direction or colour they had.
    if (Vision::Editor.IsInEditor())
    {
        vSun = VisVector_cl(0.0f, 0.7f, -0.7f);
        if (const VisSunGlare_cl* pSun = VisSunGlareManager_cl::GetGlare(0))
            vSun = VisVector_cl(pSun->GetDirection()[0], pSun->GetDirection()[1], pSun->GetDirection()[2]);
        return true;
    }
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pGlobal || pGlobal->m_session.m_currentScene < 0 || pGlobal->m_session.m_currentScene >= SCENE_CONFIG_COUNT)
        return false;
    const SSceneConfig* pScene = pGlobal->m_gameData.GetSceneConfig(pGlobal->m_session.m_currentScene);
    vSun = VisVector_cl(pScene->m_vLightDir.x, pScene->m_vLightDir.y, pScene->m_vLightDir.z);
    return true;
}

void CPostProcessScattering::InitializePostProcessor()
{
    if (m_bIsInitialized || !ScatteringReferenceContext(*this))
        return;
    if (!Vision::Shaders.LoadShaderLibrary(SHADER_LIBRARY))
        return;
    // Comes before PrepareGlow, which binds the depth texture fetched here to the glow's final
    // pass.
    PrepareScatteringPass();
    PrepareGlow();
    // All or nothing: with one pass missing, both halves are let go and the initialised flag stays
    // false, so the draw methods return at their first test and never meet a null pass.
    if (!m_spScatteringPass || !m_spClampZPass || !m_spBlurPass || !m_spBlurVerticalPass || !m_spFinalStagePass)
    {
        ORVEX_REPORT_BAD_INPUT("CPostProcessScattering::InitializePostProcessor", SHADER_LIBRARY,
                               "the library lacks a pass of \"Scattering\" or \"BluuFX\"; no scattering is drawn");
        ReleaseGlow();
        ReleaseScatteringPass();
        return;
    }
    m_bIsInitialized = true;
}

void CPostProcessScattering::DeInitializePostProcessor()
{
    // The reverse of the set-up order. Both releases cope with null pointers, so this can also run
    // on a component that was never fully initialised.
    ReleaseGlow();
    ReleaseScatteringPass();
    m_bIsInitialized = false;
}

void CPostProcessScattering::PrepareScatteringPass()
{
    VisRenderContext_cl* pReference = ScatteringReferenceContext(*this);
    IVRendererNode* pNode = GetOwner();
    int iWidth = 0;
    int iHeight = 0;
    // The scratch picture is made as large as the reference view, because DrawScatteringPass
    // copies the whole view into it.
    pReference->GetSize(iWidth, iHeight);
    // In the game the picture is copied before the pass; the editor's pass reads the node's.
    if (Vision::Editor.IsInEditor() && pNode)
        m_spSceneColour = pNode->GetColorBuffer();
    else
        m_spSceneColour = ScratchTexturePool_cl::GlobalManager().GetScratchTexture(iWidth, iHeight, 1, 0, 0, 0, 0, 0);
    m_spDepth = pNode ? pNode->GetDepthTexture(pReference) : nullptr;
    m_spScatteringEffect = Vision::Shaders.CreateEffect("Scattering", "", 2);
    VCompiledTechnique* pTechnique = m_spScatteringEffect ? m_spScatteringEffect->GetDefaultTechnique() : nullptr;
    m_spScatteringPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    if (!m_spScatteringPass)
        return;
    // Sampler 0 is the picture and sampler 1 the depth. ReleaseScatteringPass clears the same two
    // numbers, so they have to change together.
    m_spScatteringPass->SetSamplerTexture(1, m_spDepth);
    m_spScatteringPass->SetSamplerTexture(0, m_spSceneColour);
}

void CPostProcessScattering::ReleaseScatteringPass()
{
    // The samplers are emptied before the pointers go: if something else still holds the pass, it
    // then no longer refers to the picture and the depth.
    if (m_spScatteringPass)
    {
        m_spScatteringPass->SetSamplerTexture(0, nullptr);
        m_spScatteringPass->SetSamplerTexture(1, nullptr);
    }
    m_spScatteringPass = nullptr;
    m_spScatteringEffect = nullptr;
    m_spSceneColour = nullptr;
    m_spDepth = nullptr;
}

void CPostProcessScattering::PrepareGlow()
{
    // Two square textures of one size work as a pair. The glow is drawn into m_spGlowTarget and
    // copied to m_spGlowTemp, because a pass cannot read the texture it is drawing into.
    m_spGlowTarget = ScratchTexturePool_cl::GlobalManager().GetScratchTexture(GLOW_TARGET_SIZE, GLOW_TARGET_SIZE, 2, 0,
                                                                             0, 0, 0, 0);
    m_spGlowTemp =
        Vision::TextureManager.CreateEmpty2DTextureObject("Scattering::m_spBluuTempTexture", GLOW_TARGET_SIZE, GLOW_TARGET_SIZE);
    m_spGlowContext = new VisRenderContext_cl("Scattering glow");
    m_spGlowContext->SetCamera(ScatteringReferenceContext(*this)->GetCamera());
    m_spGlowContext->SetRenderTarget(0, m_spGlowTarget);
    m_spGlowContext->SetRenderFlags(0);
    m_spGlowEffect = Vision::Shaders.CreateEffect("BluuFX", "", 2);
    if (!m_spGlowEffect)
        return;
    // Gives null when the technique is missing and leaves the report to InitializePostProcessor,
    // which looks at all the passes together. Despite its name it fetches any pass: "Blur" holds
    // the horizontal one at 0 and the vertical one at 1.
    const auto firstPass = [this](const char* szTechnique, int iPass) -> VCompiledShaderPass* {
        VCompiledTechnique* pTechnique = m_spGlowEffect->FindCompatibleTechnique(szTechnique);
        return pTechnique ? pTechnique->GetShader(iPass) : nullptr;
    };
    m_spClampZPass = firstPass("ClampZ", 0);
    m_spFinalStagePass = firstPass("FinalStage", 0);
    m_spBlurPass = firstPass("Blur", 0);
    m_spBlurVerticalPass = firstPass("Blur", 1);
    if (m_spFinalStagePass)
        m_spFinalStagePass->SetSamplerTexture(1, m_spDepth);
    if (m_spClampZPass && m_spFinalStagePass && m_spBlurPass && m_spBlurVerticalPass)
        SetupGlowConstants();
}

void CPostProcessScattering::ReleaseGlow()
{
    // The final pass got the scene's depth at sampler 1 in PrepareGlow. It is taken back before
    // the pass is let go.
    if (m_spFinalStagePass)
        m_spFinalStagePass->SetSamplerTexture(1, nullptr);
    m_spClampZPass = nullptr;
    m_spFinalStagePass = nullptr;
    m_spBlurPass = nullptr;
    m_spBlurVerticalPass = nullptr;
    m_spGlowEffect = nullptr;
    m_spGlowContext = nullptr;
    m_spGlowTarget = nullptr;
    m_spGlowTemp = nullptr;
}

void CPostProcessScattering::SetupGlowConstants()
{
    VisRenderContext_cl* pReference = ScatteringReferenceContext(*this);
    // Makes the call harmless before the glow exists or without a node: nothing is sent then.
    if (!pReference || !m_spGlowTemp || !m_spClampZPass || !m_spFinalStagePass || !m_spBlurPass || !m_spBlurVerticalPass)
        return;
    int iWidth = 0;
    int iHeight = 0;
    pReference->GetSize(iWidth, iHeight);
    // At least 1, because the sample counts below divide by these as integers.
    const int iTempWidth = std::max(m_spGlowTemp->GetTextureWidth(), 1);
    const int iTempHeight = std::max(m_spGlowTemp->GetTextureHeight(), 1);
    // Half the step between two pixels of the view: 1,280 pixels have 1,279 steps, which gives
    // about 0.00039.
    const float fHalfX = 0.5f / TexelSpan(iWidth);
    const float fHalfY = 0.5f / TexelSpan(iHeight);

    m_spClampZPass->SetVertexConstant("g_vHalfTexel", fHalfX, fHalfY, 0.0f, 0.0f);
    m_spClampZPass->SetPixelConstant("g_vTexelStep", 1.0f / TexelSpan(iWidth), 1.0f / TexelSpan(iHeight), 0.0f, 0.0f);
    // Whole view pixels to one glow texel, with the fraction cut off. If the glow texture were 256
    // on a side, a view of 1280 by 720 would give 5 and 2.
    m_spClampZPass->SetPixelConstant("g_vSamples", static_cast<float>(iWidth / iTempWidth),
                                     static_cast<float>(iHeight / iTempHeight), 0.0f, 0.0f);
    m_spClampZPass->SetPixelConstant("g_fStep", 1.0f, 0.0f, 0.0f, 0.0f);

    m_spFinalStagePass->SetVertexConstant("g_vHalfTexel", fHalfX, fHalfY, 0.0f, 0.0f);
    // Alpha is divided by 128, not by 255 like the colour, so it can go above 1: 128 gives 1.0 and
    // 160 gives 1.25. UpdateGlowColour sends the same constant in the same way, and the two have
    // to agree or the glow would jump in strength when a variable is set.
    m_spFinalStagePass->SetPixelConstant("g_vColor", m_CurrentGlowColour.r / 255.0f, m_CurrentGlowColour.g / 255.0f,
                                         m_CurrentGlowColour.b / 255.0f, m_CurrentGlowColour.a / 128.0f);
    m_spFinalStagePass->SetPixelConstant("g_vFallOff", m_fBluuNearFadeOffPow, m_fBluuFarFadeOffPow, 0.0f, 0.0f);

    const float fTempSpanX = TexelSpan(iTempWidth);
    const float fTempSpanY = TexelSpan(iTempHeight);
    // Precise puts the blur samples one texel apart. Smooth spreads them 2.5 texels, so the same
    // pass reaches further. The double steps below follow from it: 2 texels or 5.
    const float fStep = m_iBluuStepMode == STEP_PRECISE ? 1.0f : 2.5f;
    m_spBlurPass->SetVertexConstant("g_vHalfTexel", 0.5f / fTempSpanX, 0.5f / fTempSpanY, 0.0f, 0.0f);
    m_spBlurPass->SetPixelConstant("g_vTexelStep", fStep / fTempSpanX, 0.0f, 0.0f, 0.0f);
    m_spBlurPass->SetPixelConstant("g_vTexelStepDouble", 2.0f * fStep / fTempSpanX, 0.0f, 0.0f, 0.0f);
    m_spBlurVerticalPass->SetVertexConstant("g_vHalfTexel", 0.5f / fTempSpanX, 0.5f / fTempSpanY, 0.0f, 0.0f);
    // The same step as in the first pass but along y. The blur is split into a horizontal and a
    // vertical pass, which takes far fewer samples than blurring a whole square at once.
    m_spBlurVerticalPass->SetPixelConstant("g_vTexelStep", 0.0f, fStep / fTempSpanY, 0.0f, 0.0f);
    m_spBlurVerticalPass->SetPixelConstant("g_vTexelStepDouble", 0.0f, 2.0f * fStep / fTempSpanY, 0.0f, 0.0f);

    // Every write of the passes clamps them: within 0 to MAX_BLUR_PASSES here.
    m_iBlurPasses = static_cast<int>(std::max(m_fBluuBlurPasses, 0.0f));
}

void CPostProcessScattering::UpdateFogParams()
{
    // While a view is being drawn its own clip planes count. The reference context stands in when
    // no context is current, and without either the far distance is 0.
    const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    if (!pContext)
        pContext = ScatteringReferenceContext(*this);
    float fNear = 0.0f;
    float fFar = 0.0f;
    if (pContext)
        pContext->GetClipPlanes(fNear, fFar);
    // m_fFogDistance and m_fFogGlowSize are shares of the far clip distance, so they follow the
    // view: 0.5 with a far plane at 10,000 gives 5,000. The order within the three vectors is what
    // the shader reads as g_vFogParams, g_vFogParams2 and g_vFogParams3, so a value cannot be
    // moved on this side alone.
    m_avFogParams[0] = {m_fFogNearHeight, m_fFogRangeNear, m_fFogDistance * fFar, m_fFogDensityDistance};
    m_avFogParams[1] = {m_fFogDensityHeight, m_fFogCameraInfluence, m_fFogColorCurveShape, m_fFogGlowSize * fFar};
    m_avFogParams[2] = {m_fFogDistanceHeight, m_fFogDistanceCurveShape, m_fFogRangeFar, m_fFogRangeCurve};
}

bool CPostProcessScattering::DrawScatteringPass()
{
    VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    // False tells the caller that nothing was drawn. The test stands before BeginOverlayRendering,
    // so there is no way out between that call and its matching end.
    if (!m_bIsInitialized || !pContext)
        return false;
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginOverlayRendering();
    VisVector_cl avCorners[4];
    if (const IVRendererNode* pNode = GetOwner())
        pNode->GetFarPlaneCorners(avCorners);
    VisVector_cl vPosition;
    VisMatrix3x3_cl mRotation;
    if (const VisContextCamera_cl* pCamera = pContext->GetCamera())
    {
        vPosition = pCamera->GetPosition();
        mRotation = pCamera->GetRotationMatrix();
    }
    // The columns of the camera's matrix are its axes: the first points forward, the second to the
    // left, which is why it is negated for the right, and the third up.
    const VisVector_cl vDirection(mRotation(0, 0), mRotation(1, 0), mRotation(2, 0));
    const VisVector_cl vRight(-mRotation(0, 1), -mRotation(1, 1), -mRotation(2, 1));
    const VisVector_cl vUp(mRotation(0, 2), mRotation(1, 2), mRotation(2, 2));
    // The corners come as right, up and forward distances from the camera and are carried into the
    // world along its axes. With an unturned camera forward is +x, right is -y and up is +z, so
    // the corner (-4, 3, 10) lands at the camera's position plus (10, 4, 3).
    VisVector_cl avWorld[4];
    for (int i = 0; i < 4; ++i)
        avWorld[i] = VisVector_cl(vPosition.x + avCorners[i].x * vRight.x + avCorners[i].y * vUp.x + avCorners[i].z * vDirection.x,
                                  vPosition.y + avCorners[i].x * vRight.y + avCorners[i].y * vUp.y + avCorners[i].z * vDirection.y,
                                  vPosition.z + avCorners[i].x * vRight.z + avCorners[i].y * vUp.z + avCorners[i].z * vDirection.z);

    float fNear = 0.0f;
    float fFar = 0.0f;
    pContext->GetClipPlanes(fNear, fFar);
    VCompiledShaderPass* pPass = m_spScatteringPass;
    pPass->SetPixelConstant("g_vClipDistance", fNear, fFar, 0.0f, 0.0f);
    VisVector_cl vSun;
    // Without a sun direction the constant is not sent, so the pass keeps the one it had.
    if (GetSunDirection(vSun))
    {
        m_vSunDir = {vSun.x, vSun.y, vSun.z, 0.0f};
        pPass->SetPixelConstant("g_vSunDir", vSun.x, vSun.y, vSun.z, 0.0f);
    }
    pPass->SetPixelConstant("g_vSunParams", m_fSunColorCurveShape, m_fSunGlowSize * fFar, m_fSunParam3, 0.0f);
    SetColourConstant(pPass, "g_vSunCenterColor", m_vSunInnerColor);
    SetColourConstant(pPass, "g_vSunOuterColor", m_vSunOuterColor);
    UpdateFogParams();
    const char* const aszFog[3] = {"g_vFogParams", "g_vFogParams2", "g_vFogParams3"};
    for (int i = 0; i < 3; ++i)
        pPass->SetPixelConstant(aszFog[i], m_avFogParams[i].x, m_avFogParams[i].y, m_avFogParams[i].z, m_avFogParams[i].w);
    SetColourConstant(pPass, "g_vFogHorizonColor", m_vFogHorizonColor);
    SetColourConstant(pPass, "g_vFogNearColor", m_vFogNearColor);
    // One corner and two edges are enough to reach any point of the far plane: corner + u * right
    // edge + v * down edge, with u and v from 0 to 1. Corner 0 is the top left, 3 lies to its
    // right and 1 below it.
    pPass->SetPixelConstant("g_vTopLeftFarCorner", avWorld[0].x, avWorld[0].y, avWorld[0].z, 0.0f);
    pPass->SetPixelConstant("g_vRightFarClip", avWorld[3].x - avWorld[0].x, avWorld[3].y - avWorld[0].y,
                            avWorld[3].z - avWorld[0].z, 0.0f);
    pPass->SetPixelConstant("g_vDownFarClip", avWorld[1].x - avWorld[0].x, avWorld[1].y - avWorld[0].y,
                            avWorld[1].z - avWorld[0].z, 0.0f);
    // The pass reads the picture it draws over, so the game copies it first, as late as possible,
    // to have in it all that was drawn so far. In the editor sampler 0 already holds the node's
    // colour buffer, and no copy is made.
    if (!Vision::Editor.IsInEditor())
        pContext->ResolveToTexture(m_spSceneColour);
    helper.RenderFullScreenQuad(pPass);
    helper.EndOverlayRendering();
    return true;
}

void CPostProcessScattering::UpdateGlowColour()
{
    VisVector_cl vSun;
    const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    const VisContextCamera_cl* pCamera = pContext ? pContext->GetCamera() : nullptr;
    // Any of these missing leaves the colour as it was, in the field and in the pass.
    if (!GetSunDirection(vSun) || !pCamera || !m_spFinalStagePass)
        return;
    const VisVector_cl vSunFlat = Flattened(vSun.x, vSun.y);
    const VisMatrix3x3_cl& m = pCamera->GetRotationMatrix();
    const VisVector_cl vCameraFlat = Flattened(m(0, 0), m(1, 0));
    // The dot product of two unit vectors is the cosine of the angle between them. Rounding can
    // push it just past 1, so it is clamped.
    const float fCosine = std::min(std::max(vSunFlat.x * vCameraFlat.x + vSunFlat.y * vCameraFlat.y, -1.0f), 1.0f);
    // Turns the cosine from -1..1 into a share of 0..1. Looking along the sun's direction gives 1
    // and the sun colour, looking the other way gives 0 and the back colour. At a right angle it
    // is 0.5, so alphas of 80 and 160 blend to 120. A direction without a horizontal part also
    // ends at 0.5.
    const float f = std::min(std::max((fCosine + 1.0f) * 0.5f, 0.0f), 1.0f);
    const auto blend = [f](uint8_t uBack, uint8_t uSun) {
        // Computed in floats because the difference between the channels may be negative. The
        // result lies between the two channels, so it fits a byte again.
        return static_cast<uint8_t>(static_cast<float>(uBack) + (static_cast<float>(uSun) - static_cast<float>(uBack)) * f);
    };
    m_CurrentGlowColour.r = blend(m_vBluuColorBack.r, m_vBluuColorSun.r);
    m_CurrentGlowColour.g = blend(m_vBluuColorBack.g, m_vBluuColorSun.g);
    m_CurrentGlowColour.b = blend(m_vBluuColorBack.b, m_vBluuColorSun.b);
    m_CurrentGlowColour.a = blend(m_vBluuColorBack.a, m_vBluuColorSun.a);
    // Sent from here at each draw, since the colour changes as the camera turns while
    // SetupGlowConstants runs only at set-up and when a variable is set.
    m_spFinalStagePass->SetPixelConstant("g_vColor", m_CurrentGlowColour.r / 255.0f, m_CurrentGlowColour.g / 255.0f,
                                         m_CurrentGlowColour.b / 255.0f, m_CurrentGlowColour.a / 128.0f);
}

bool CPostProcessScattering::DrawGlowPass()
{
    // The glow has its own switch besides the component's active state, so the scattering can be
    // drawn without it.
    if (!m_bBluuActive || !IsActive() || !m_bIsInitialized)
        return false;
    UpdateGlowColour();
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    VisRenderContext_cl* pPrevious = VisRenderContext_cl::GetCurrentContext();
    // Holds a reference, so that the context cannot be deleted while another one is current and is
    // still there to be activated again.
    VSmartPtr<VisRenderContext_cl> spKeptPrevious = pPrevious;
    m_spGlowContext->Activate();
    helper.BeginOverlayRendering();
    const float fTempWidth = static_cast<float>(m_spGlowTemp->GetTextureWidth());
    const float fTempHeight = static_cast<float>(m_spGlowTemp->GetTextureHeight());
    const float afTarget[4] = {0.0f, 0.0f, fTempWidth, fTempHeight};
    const float afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    constexpr uint32_t GLOW_QUAD_COLOUR = 0xA0FFFFFFu; // white, alpha 160
    // The first quad feeds the scene's depth through the ClampZ pass and so fills the small target
    // that the rounds below blur.
    helper.RenderQuadWithPass(m_spClampZPass, afTarget, afUV, GLOW_QUAD_COLOUR, m_spDepth);
    // Each round blurs once across and once down. Before each quad the target is copied to the
    // temporary texture, which the quad then reads. 4 passes therefore mean 8 copies and 8 quads,
    // and 0 passes leave the first quad's result as it is.
    for (int i = 0; i < m_iBlurPasses; ++i)
    {
        m_spGlowContext->ResolveToTexture(m_spGlowTemp);
        helper.RenderQuadWithPass(m_spBlurPass, afTarget, afUV, GLOW_QUAD_COLOUR, m_spGlowTemp);
        m_spGlowContext->ResolveToTexture(m_spGlowTemp);
        helper.RenderQuadWithPass(m_spBlurVerticalPass, afTarget, afUV, GLOW_QUAD_COLOUR, m_spGlowTemp);
    }
    m_spGlowContext->ResolveToTexture(m_spGlowTemp);
    helper.EndOverlayRendering();
    // The view's own context has to be current again before the size is read and the final quad is
    // drawn. Otherwise both would concern the small glow target.
    if (pPrevious)
        pPrevious->Activate();
    spKeptPrevious = nullptr;

    int iWidth = 0;
    int iHeight = 0;
    if (VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        pContext->GetSize(iWidth, iHeight);
    helper.BeginOverlayRendering();
    const float afView[4] = {0.0f, 0.0f, static_cast<float>(iWidth), static_cast<float>(iHeight)};
    // Stretches the small blurred target over the whole view. The pass also has the scene's depth
    // at sampler 1, bound in PrepareGlow.
    helper.RenderQuadWithPass(m_spFinalStagePass, afView, afUV, 0xFFFFFFFFu, m_spGlowTarget);
    helper.EndOverlayRendering();
    return true;
}

void CPostProcessScattering::Execute()
{
    // Only the editor draws the scattering in the component's turn. In the game the render loop
    // puts the two passes between its own stages, and drawing here as well would lay the fog over
    // the picture twice.
    if (Vision::Editor.IsInEditor())
        DrawScatteringPass();
}

// ---- the motion blur

namespace
{
constexpr float MOTION_BLUR_DEGREES_TO_RADIANS = 0.017453292f;

VisVector4_t MotionBlurVector(const VisVector_cl& v, float fW) { return {v.x, v.y, v.z, fW}; }
} // namespace

CPostProcessMotionBlur::CPostProcessMotionBlur() : VPostProcessingBaseComponent(nullptr, PRIORITY) {}

CPostProcessMotionBlur::~CPostProcessMotionBlur()
{
    if (m_bIsInitialized)
        DeInitializePostProcessor();
}

std::vector<SBoundVariable> CPostProcessMotionBlur::GetBindings() const
{
    CPostProcessMotionBlur* p = const_cast<CPostProcessMotionBlur*>(this);
    return {
        {"m_fAddDirBlurParam", SBoundVariable::FLOAT, &p->m_fAddDirBlurParam},
        {"m_fMultTranslationBlurParam", SBoundVariable::FLOAT, &p->m_fMultTranslationBlurParam},
        {"m_fMultRotationBlurParam", SBoundVariable::FLOAT, &p->m_fMultRotationBlurParam},
    };
}

std::string CPostProcessMotionBlur::GetVariableValue(const char* szName) const
{
    return ComponentVariableValue(*this, GetBindings(), szName);
}

bool CPostProcessMotionBlur::SetVariable(const char* szName, const char* szValue)
{
    const std::vector<SBoundVariable> bindings = GetBindings();
    if (!FindBinding(bindings, szName))
        return VPostProcessingBaseComponent::SetVariable(szName, szValue);
    // The new values need no push to the shader, because Execute sends or uses all three at each
    // draw.
    if (!SetBoundVariable(bindings, szName, szValue))
        return false;
    // The debug value has no variable of its own: it stays 0.
    if (m_bIsInitialized)
        m_spBlurPass->SetPixelConstant("g_fDebugValue", 0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

void CPostProcessMotionBlur::Serialize(VArchive& ar)
{
    if (ar.IsSaving())
    {
        ar << RECORD_VERSION;
        SerializeOwner(ar);
        ar << m_fAddDirBlurParam << m_fMultTranslationBlurParam << m_fMultRotationBlurParam;
        return;
    }
    uint8_t uVersion = 0;
    ar >> uVersion;
    // Exactly one version is accepted. Another field would need a higher number and a branch here
    // for the records already saved.
    if (uVersion != RECORD_VERSION)
    {
        ar.Fail("motion blur record version " + std::to_string(uVersion) + " is not 1");
        return;
    }
    SerializeOwner(ar);
    ar >> m_fAddDirBlurParam >> m_fMultTranslationBlurParam >> m_fMultRotationBlurParam;
    AttachAfterRead(ar);
}

void CPostProcessMotionBlur::SetActive(bool bActive, bool bObjectMask, float fFadeTime)
{
    // Sets only the goal. Execute moves m_fBlend towards it frame by frame, unless the fade time
    // is at most INSTANT_FADE, in which case the blend jumps there now. ClearBlurredObjects runs
    // at each call, so objects for the mask are to be added after this call, not before.
    m_bTargetActive = bActive;
    m_bObjectMask = bObjectMask;
    m_fFadeTime = fFadeTime;
    ClearBlurredObjects();
    if (fFadeTime <= INSTANT_FADE)
        m_fBlend = bActive ? 1.0f : 0.0f;
}

bool CPostProcessMotionBlur::AddBlurredObject(VisBaseEntity_cl* pEntity)
{
    // False for a null entity, a full list or an entity already in it. DrawObjectMask uses the
    // held pointers without a check, so an entity has to be taken out with RemoveBlurredObject
    // before it is destroyed.
    if (!pEntity || m_BlurredObjects.size() >= MAX_BLURRED_OBJECTS)
        return false;
    if (std::find(m_BlurredObjects.begin(), m_BlurredObjects.end(), pEntity) != m_BlurredObjects.end())
        return false;
    m_BlurredObjects.push_back(pEntity);
    return true;
}

bool CPostProcessMotionBlur::AddBlurredSurface(const SBlurredSurface& surface)
{
    if (!surface.m_pEntity || m_BlurredSurfaces.size() >= MAX_BLURRED_OBJECTS)
        return false;
    // The same surface means the same entity, group and surface number together, so one entity may
    // be held several times with different surfaces. This list has its own count against the
    // limit, apart from that of the whole objects.
    for (const SBlurredSurface& held : m_BlurredSurfaces)
        if (held.m_pEntity == surface.m_pEntity && held.m_iGroup == surface.m_iGroup && held.m_iSurface == surface.m_iSurface)
            return false;
    m_BlurredSurfaces.push_back(surface);
    return true;
}

int CPostProcessMotionBlur::RemoveBlurredObject(VisBaseEntity_cl* pEntity)
{
    // An entity about to go leaves the surfaces too.
    m_BlurredSurfaces.erase(std::remove_if(m_BlurredSurfaces.begin(), m_BlurredSurfaces.end(),
                                           [pEntity](const SBlurredSurface& held) { return held.m_pEntity == pEntity; }),
                            m_BlurredSurfaces.end());
    // The result is the place where the entity was found, or the list's length when it was not
    // there. The last entry moves into the gap, so the order is not kept: taking A out of A, B, C
    // returns 0 and leaves C, B, while an unknown entity returns 3. Taking out C returns 2, which
    // is also the new length, so the result has to be compared with the length before the call.
    // The surfaces have no part in it.
    int i = 0;
    for (; i < static_cast<int>(m_BlurredObjects.size()); ++i)
        if (m_BlurredObjects[static_cast<size_t>(i)] == pEntity)
        {
            m_BlurredObjects[static_cast<size_t>(i)] = m_BlurredObjects.back();
            m_BlurredObjects.pop_back();
            break;
        }
    return i;
}

void CPostProcessMotionBlur::CreateShaders(bool bLowQuality)
{
    m_bSplitScreenShaders = bLowQuality;
    ++m_iShaderCreations;
    if (!m_bIsInitialized)
        return;
    // Kept in a local until its pass is found. Storing it at once would let go of the effect in
    // use even when the new one turns out to be of no use.
    VSmartPtr<VCompiledEffect> spEffect = Vision::Shaders.CreateEffect(bLowQuality ? "MotionBlurLQ" : "MotionBlur", "", 2);
    VCompiledTechnique* pTechnique = spEffect ? spEffect->GetDefaultTechnique() : nullptr;
    VCompiledShaderPass* pPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    if (!pPass)
        return; // reported by the shader manager; the pass made before stays
    m_spBlurEffect = spEffect;
    m_spBlurPass = pPass;
    // A newly made pass has no textures yet, so the same three as in InitializePostProcessor are
    // bound: picture, depth and mask.
    m_spBlurPass->SetSamplerTexture(0, m_spSceneColour);
    m_spBlurPass->SetSamplerTexture(1, m_spDepth);
    m_spBlurPass->SetSamplerTexture(2, m_spMask);
}

void CPostProcessMotionBlur::InitializePostProcessor()
{
    IVRendererNode* pNode = GetOwner();
    if (m_bIsInitialized || !pNode || !Vision::Shaders.LoadShaderLibrary(SHADER_LIBRARY))
        return;
    m_spMaskEffect = Vision::Shaders.CreateEffect("SimpleColor", "", 2);
    m_spMaskTechnique = m_spMaskEffect ? m_spMaskEffect->GetDefaultTechnique() : nullptr;
    // The picture, the depth and the mask have to exist before they are bound to the blur pass
    // further down.
    m_spSceneColour = pNode->GetColorBuffer();
    m_spDepth = pNode->GetDepthTexture(pNode->GetReferenceContext());
    CreateMaskTarget();
    m_spBlurEffect = Vision::Shaders.CreateEffect("MotionBlur", "", 2);
    VCompiledTechnique* pTechnique = m_spBlurEffect ? m_spBlurEffect->GetDefaultTechnique() : nullptr;
    m_spBlurPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    if (!m_spBlurPass || !m_spMaskTechnique)
    {
        ORVEX_REPORT_BAD_INPUT("CPostProcessMotionBlur::InitializePostProcessor", SHADER_LIBRARY,
                               "the library lacks \"MotionBlur\" or \"SimpleColor\"; no motion blur is drawn");
        // Raised for a moment only: DeInitializePostProcessor returns at once without the flag.
        // With it, it lets go of whatever was made so far and lowers the flag again.
        m_bIsInitialized = true;
        DeInitializePostProcessor();
        return;
    }
    m_spBlurPass->SetSamplerTexture(0, m_spSceneColour);
    m_spBlurPass->SetSamplerTexture(1, m_spDepth);
    m_spBlurPass->SetSamplerTexture(2, m_spMask);
    // The context comes last, because this call also adds it to the node. A component that failed
    // above is therefore never given a turn.
    m_spContext = MakeComponentContext(*this, "MotionBlur", 4u, true);
    m_bIsInitialized = true;
}

void CPostProcessMotionBlur::DeInitializePostProcessor()
{
    if (!m_bIsInitialized)
        return;
    // The context leaves the node first, so that the node no longer has a turn for this component
    // while its passes and textures are let go.
    ReleaseComponentContext(*this, m_spContext);
    if (m_spBlurPass)
        for (int i = 0; i < 3; ++i)
            m_spBlurPass->SetSamplerTexture(i, nullptr);
    m_spBlurPass = nullptr;
    m_spBlurEffect = nullptr;
    m_spMaskTechnique = nullptr;
    m_spMaskEffect = nullptr;
    m_spSceneColour = nullptr;
    m_spDepth = nullptr;
    m_spMask = nullptr;
    m_spMaskContext = nullptr;
    m_bIsInitialized = false;
}

void CPostProcessMotionBlur::CreateMaskTarget()
{
    VisRenderContext_cl* pReference = GetOwner()->GetReferenceContext();
    int iWidth = 0;
    int iHeight = 0;
    pReference->GetSize(iWidth, iHeight);
    m_afHalfTexel[0] = 0.5f / TexelSpan(iWidth);
    m_afHalfTexel[1] = 0.5f / TexelSpan(iHeight);
    // A single-channel target where the device makes one, else a colour one.
    constexpr int32_t MASK_FORMAT_SINGLE_CHANNEL = 15;
    constexpr int32_t MASK_FORMAT_COLOUR = 2;
    // The target made here only answers whether the device supports the format. The mask itself
    // comes from the scratch pool below, in the format that this answer picks.
    const int32_t iFormat =
        CreateRenderTargetTexture(iWidth, iHeight, VTEXTURE_FORMAT_L8) ? MASK_FORMAT_SINGLE_CHANNEL : MASK_FORMAT_COLOUR;
    m_spMask = ScratchTexturePool_cl::GlobalManager().GetScratchTexture(iWidth, iHeight, iFormat, 0, 0, 0, 0, 0);
    m_spMaskContext = new VisRenderContext_cl("MotionBlur mask");
    m_spMaskContext->SetCamera(pReference->GetCamera());
    m_spMaskContext->SetRenderFlags(0x114001u);
    m_spMaskContext->SetRenderTarget(0, m_spMask);
}

void CPostProcessMotionBlur::DrawObjectMask()
{
    VisRenderContext_cl* pPrevious = VisRenderContext_cl::GetCurrentContext();
    VSmartPtr<VisRenderContext_cl> spKeptPrevious = pPrevious;
    if (pPrevious)
    {
        // Copied at each drawing, because the view's field of view and clip planes can change from
        // frame to frame. With other values the shapes in the mask would not lie over the objects
        // in the picture.
        float fFovX = 0.0f, fFovY = 0.0f, fNear = 0.0f, fFar = 0.0f;
        pPrevious->GetFOV(fFovX, fFovY);
        pPrevious->GetClipPlanes(fNear, fFar);
        m_spMaskContext->SetFOV(fFovX, fFovY);
        m_spMaskContext->SetClipPlanes(fNear, fFar);
    }
    m_spMaskContext->Activate();
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    // The mask keeps its content between frames, so the shapes of the last drawing have to go
    // first.
    helper.ClearScreen(0, 0u, 1.0f, 0, 0);
    helper.BeginEntityRendering();
    if (!Vision::Editor.IsInEditor() && m_spMaskTechnique)
    {
        for (VisBaseEntity_cl* pEntity : m_BlurredObjects)
        {
            const VDynamicMesh* pMesh = pEntity->GetMesh();
            for (int i = 0; i < m_spMaskTechnique->GetShaderCount(); ++i)
                helper.RenderModelWithPass(pMesh ? pMesh->GetFilename().c_str() : "", 1.0f, pEntity->GetPosition(),
                                           m_spMaskTechnique->GetShader(i));
        }
        for (const SBlurredSurface& surface : m_BlurredSurfaces)
        {
            const VDynamicMesh* pMesh = surface.m_pEntity->GetMesh();
            for (int i = 0; i < m_spMaskTechnique->GetShaderCount(); ++i)
                helper.RenderModelWithPass(pMesh ? pMesh->GetFilename().c_str() : "", 1.0f,
                                           surface.m_pEntity->GetPosition(), m_spMaskTechnique->GetShader(i));
        }
        ClearBlurredObjects();
    }
    helper.EndEntityRendering();
    // Execute goes on to draw its full-screen quad, which belongs in the component's own context
    // and not in the mask.
    if (pPrevious)
        pPrevious->Activate();
}

void CPostProcessMotionBlur::Execute()
{
    if (!m_bIsInitialized)
        return;
    // The fade runs on the game's frame time.
    const CGlobalData* pGlobal = CGlobalData::GetInstance();
    // Without global data no time passes, so a timed fade stands still.
    const float fDt = pGlobal ? pGlobal->m_session.m_frameTime : 0.0f;
    // The share of the whole fade that belongs to this frame: 0.02 s of a 0.5 s fade is 0.04, so
    // it takes 25 frames. A fade time of 0 would divide by zero and counts as a full step instead.
    const float fStep = m_fFadeTime > 0.0f ? fDt / m_fFadeTime : 1.0f;
    if (m_bTargetActive && m_fBlend < 1.0f)
        m_fBlend += fStep;
    else if (!m_bTargetActive && m_fBlend > 0.0f)
        m_fBlend -= fStep;
    // The last step usually overshoots, from 0.98 by 0.04 to 1.02 for instance. At 0 the effect is
    // fully faded out, and neither mask nor blur is drawn.
    m_fBlend = std::min(std::max(m_fBlend, 0.0f), 1.0f);
    if (m_fBlend <= 0.0f)
        return;
    // Done before BeginOverlayRendering below, because the mask makes another context current and
    // has an entity rendering block of its own.
    if (m_bObjectMask)
        DrawObjectMask();

    VisRenderContext_cl* pReference = GetOwner() ? GetOwner()->GetReferenceContext() : nullptr;
    if (!pReference)
        return;
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginOverlayRendering();
    VCompiledShaderPass* pPass = m_spBlurPass;
    // The blur's length depends on the time between two pictures. In the game that is the engine's
    // unscaled step, held between the two limits so that a stalled or a very short frame does not
    // give an extreme value. The editor uses a fixed one.
    float fDeltaT = EDITOR_DELTA_T;
    if (!Vision::Editor.IsInEditor())
    {
        const COrvexEngine* pEngine = GetOrvexEngine();
        fDeltaT = std::min(std::max(pEngine ? pEngine->GetUnscaledTimeStep() : MIN_DELTA_T, MIN_DELTA_T), MAX_DELTA_T);
    }
    pPass->SetPixelConstant("g_fDeltaT", fDeltaT, 0.0f, 0.0f, 0.0f);
    // The fade works by weakening the blur: a multiplier of 0.02 at half blend is sent as 0.01.
    pPass->SetPixelConstant("m_fMultTranslationBlurParam", m_fMultTranslationBlurParam * m_fBlend, 0.0f, 0.0f, 0.0f);
    pPass->SetPixelConstant("m_fMultRotationBlurParam", m_fMultRotationBlurParam * m_fBlend, 0.0f, 0.0f, 0.0f);
    pPass->SetVertexConstant("g_vHalfTexel", m_afHalfTexel[0], m_afHalfTexel[1], 0.0f, 0.0f);

    float fFovX = 0.0f, fFovY = 0.0f;
    pReference->GetFOV(fFovX, fFovY);
    int iWidth = 0, iHeight = 0;
    pReference->GetSize(iWidth, iHeight);
    // The distance at which a screen reaching from -1 to 1 fills the field of view, given in
    // degrees: 90 degrees gives 1 / tan(45) = 1, and 60 degrees gives about 1.73.
    pPass->SetPixelConstant("g_fScreenDist", 1.0f / std::tan(fFovX * MOTION_BLUR_DEGREES_TO_RADIANS * 0.5f), 0.0f, 0.0f,
                            0.0f);
    pPass->SetPixelConstant("g_fAspectRatio", iHeight > 0 ? static_cast<float>(iWidth) / static_cast<float>(iHeight) : 1.0f,
                            0.0f, 0.0f, 0.0f);
    VisVector_cl avCorners[4];
    GetOwner()->GetFarPlaneCorners(avCorners);
    // Two opposite corners are enough to describe the far plane. They are sent relative to the
    // camera, not carried into the world as DrawScatteringPass does.
    pPass->SetPixelConstant("g_vFarTopLeftCornerVPos", avCorners[0].x, avCorners[0].y, avCorners[0].z, 1.0f);
    pPass->SetPixelConstant("g_vFarBottomRightCornerVPos", avCorners[2].x, avCorners[2].y, avCorners[2].z, 1.0f);

    VisVector_cl vPosition;
    VisMatrix3x3_cl m;
    if (const VisContextCamera_cl* pCamera = pReference->GetCamera())
    {
        vPosition = pCamera->GetPosition();
        m = pCamera->GetRotationMatrix();
    }
    // The matrix's columns are read as in DrawScatteringPass: forward, left (negated for the
    // right) and up.
    const VisVector_cl vDirection(m(0, 0), m(1, 0), m(2, 0));
    const VisVector_cl vRight(-m(0, 1), -m(1, 1), -m(2, 1));
    const VisVector_cl vUp(m(0, 2), m(1, 2), m(2, 2));
    pPass->SetPixelConstant("g_vCamPos", vPosition.x, vPosition.y, vPosition.z, 0.0f);
    pPass->SetPixelConstant("g_vCamDir", vDirection.x, vDirection.y, vDirection.z, 0.0f);
    pPass->SetPixelConstant("g_vCamRight", vRight.x, vRight.y, vRight.z, 0.0f);
    pPass->SetPixelConstant("g_vCamUp", vUp.x, vUp.y, vUp.z, 0.0f);

    // The previous position, pushed back along the present direction by the distance moved.
    const float fDx = vPosition.x - m_vPrevPosition.x;
    const float fDy = vPosition.y - m_vPrevPosition.y;
    const float fDz = vPosition.z - m_vPrevPosition.z;
    // Makes forward movement blur more. If the camera went from (0, 0, 0) to (3, 4, 0) it moved 5,
    // and with a parameter of 0.5 that is 2.5; looking along x, the previous position sent is
    // (-2.5, 0, 0). A camera that only turns has moved 0 and gets nothing added.
    const float fBack = std::sqrt(fDx * fDx + fDy * fDy + fDz * fDz) * m_fAddDirBlurParam;
    const VisVector4_t vPrev = {m_vPrevPosition.x - fBack * vDirection.x, m_vPrevPosition.y - fBack * vDirection.y,
                                m_vPrevPosition.z - fBack * vDirection.z, m_vPrevPosition.w};
    pPass->SetPixelConstant("g_vPrevCamPos", vPrev.x, vPrev.y, vPrev.z, vPrev.w);
    pPass->SetPixelConstant("g_vPrevCamDir", m_vPrevDirection.x, m_vPrevDirection.y, m_vPrevDirection.z, m_vPrevDirection.w);
    pPass->SetPixelConstant("g_vPrevCamRight", m_vPrevRight.x, m_vPrevRight.y, m_vPrevRight.z, m_vPrevRight.w);
    pPass->SetPixelConstant("g_vPrevCamUp", m_vPrevUp.x, m_vPrevUp.y, m_vPrevUp.z, m_vPrevUp.w);
    // Stored only after the old values have been sent. The other way round, the previous camera
    // would equal the present one and there would be no blur. The position kept is the real one,
    // without the push back, so that the push does not add up over the frames.
    m_vPrevPosition = MotionBlurVector(vPosition, 1.0f);
    m_vPrevDirection = MotionBlurVector(vDirection, 1.0f);
    m_vPrevRight = MotionBlurVector(vRight, 1.0f);
    m_vPrevUp = MotionBlurVector(vUp, 1.0f);

    helper.RenderFullScreenQuad(pPass, m_spSceneColour);
    helper.EndOverlayRendering();
    ++m_iPassesDrawn;
}

// ---- the camera dust

CPostProcessCameraDust::CPostProcessCameraDust() : VPostProcessingBaseComponent(nullptr, PRIORITY) {}

CPostProcessCameraDust::~CPostProcessCameraDust()
{
    if (m_bIsInitialized)
        DeInitializePostProcessor();
}

std::vector<SBoundVariable> CPostProcessCameraDust::GetBindings() const
{
    CPostProcessCameraDust* p = const_cast<CPostProcessCameraDust*>(this);
    return {
        {"DustTexture", SBoundVariable::TEXT, &p->m_sDustTexture},
        {"m_fRingHardness", SBoundVariable::FLOAT, &p->m_fRingHardness},
        {"m_fRingIntensity", SBoundVariable::FLOAT, &p->m_fRingIntensity},
        {"m_fRingRadius", SBoundVariable::FLOAT, &p->m_fRingRadius},
        {"m_fRingNoiseRadius", SBoundVariable::FLOAT, &p->m_fRingNoiseRadius},
        {"m_bAdditiveBlending", SBoundVariable::BOOL, &p->m_bAdditiveBlending},
        {"m_fDebugShowIntensity", SBoundVariable::FLOAT, &p->m_fDebugShowIntensity},
        {"FlareTexture", SBoundVariable::TEXT, &p->m_sFlareTexture},
        {"m_bAllowLerp", SBoundVariable::BOOL, &p->m_bAllowLerp},
        {"m_fFlare1Radius", SBoundVariable::FLOAT, &p->m_fFlare1Radius},
        {"m_fFlare1Intensity", SBoundVariable::FLOAT, &p->m_fFlare1Intensity},
        {"m_fFlare1RotationMultiplier", SBoundVariable::FLOAT, &p->m_fFlare1RotationMultiplier},
        {"MaxFlareColor1", SBoundVariable::COLOUR, &p->m_MaxFlareColor1},
        {"m_fFlare2Radius", SBoundVariable::FLOAT, &p->m_fFlare2Radius},
        {"m_fFlare2Intensity", SBoundVariable::FLOAT, &p->m_fFlare2Intensity},
        {"m_fFlare2RotationMultiplier", SBoundVariable::FLOAT, &p->m_fFlare2RotationMultiplier},
        {"MaxFlareColor2", SBoundVariable::COLOUR, &p->m_MaxFlareColor2},
    };
}

std::string CPostProcessCameraDust::GetVariableValue(const char* szName) const
{
    return ComponentVariableValue(*this, GetBindings(), szName);
}

bool CPostProcessCameraDust::SetVariable(const char* szName, const char* szValue)
{
    const std::vector<SBoundVariable> bindings = GetBindings();
    if (!FindBinding(bindings, szName))
        return VPostProcessingBaseComponent::SetVariable(szName, szValue);
    // The old names are kept for comparison, so that a texture is loaded again only when its own
    // name changed and not at every move of a slider.
    const std::string sDust = m_sDustTexture;
    const std::string sFlare = m_sFlareTexture;
    if (!SetBoundVariable(bindings, szName, szValue))
        return false;
    // Before set-up there is no pass to update. The stored values are picked up by
    // InitializePostProcessor.
    if (!m_bIsInitialized)
        return true;
    if (m_sDustTexture != sDust)
        LoadTexture(0, m_sDustTexture);
    if (m_sFlareTexture != sFlare)
        LoadTexture(1, m_sFlareTexture);
    SetConstants();
    return true;
}

bool CPostProcessCameraDust::MakeNarrowScreenName(std::string& sName)
{
    // The last four characters are taken as the extension, and a 4 goes in front of them:
    // "screen_dirt_720p.dds" becomes "screen_dirt_720p4.dds". A shorter name is left alone and
    // gives false. Calling this twice on one name would add a second 4.
    constexpr size_t EXTENSION_LENGTH = 4;
    if (sName.size() < EXTENSION_LENGTH)
        return false;
    sName.insert(sName.size() - EXTENSION_LENGTH, "4");
    return true;
}

void CPostProcessCameraDust::Serialize(VArchive& ar)
{
    if (ar.IsSaving())
    {
        ar << RECORD_VERSION;
        SerializeOwner(ar);
        ar.WriteStringBinary(m_sDustTexture.c_str());
        ar.WriteStringBinary(m_sFlareTexture.c_str());
        ar << m_fRingRadius << m_fRingHardness << m_fRingIntensity << static_cast<int32_t>(m_bAdditiveBlending ? 1 : 0)
           << m_fDebugShowIntensity;
        ar << m_fFlare1Radius << m_MaxFlareColor1 << m_fFlare2Radius << m_MaxFlareColor2 << m_fRingNoiseRadius
           << m_fFlare1RotationMultiplier << m_fFlare2RotationMultiplier << m_fFlare1Intensity << m_fFlare2Intensity
           << static_cast<int32_t>(m_bAllowLerp ? 1 : 0);
        return;
    }
    uint8_t uVersion = 0;
    ar >> uVersion;
    // Version 0 is valid here, so only the upper end is tested. The additions of later versions
    // are not all at the end: the flare texture's name, from version 1, stands right after the
    // dust texture's, and the flare values, from version 2, follow the ring's. Each test below
    // therefore has to stay at its place in the order.
    if (uVersion > RECORD_VERSION)
    {
        ar.Fail("camera dust record version " + std::to_string(uVersion) + " is not 0 to 3");
        return;
    }
    SerializeOwner(ar);
    ar >> m_sDustTexture;
    if (uVersion >= 1)
        ar >> m_sFlareTexture;
    int32_t iAdditive = 0;
    ar >> m_fRingRadius >> m_fRingHardness >> m_fRingIntensity >> iAdditive >> m_fDebugShowIntensity;
    m_bAdditiveBlending = iAdditive != 0;
    // For a record older than this the flare fields keep the values the object already has.
    if (uVersion >= 2)
    {
        int32_t iAllowLerp = 0;
        ar >> m_fFlare1Radius >> m_MaxFlareColor1 >> m_fFlare2Radius >> m_MaxFlareColor2 >> m_fRingNoiseRadius >>
            m_fFlare1RotationMultiplier >> m_fFlare2RotationMultiplier >> m_fFlare1Intensity >> m_fFlare2Intensity >>
            iAllowLerp;
        m_bAllowLerp = iAllowLerp != 0;
    }
    if (ar.HasError())
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    // On a screen that is not wide the dust name is changed in the field itself, before the
    // component is attached. The renaming is the last condition, so it runs only when the others
    // hold, and the report is made only when it fails. In the editor the name stays as read, so
    // saving there writes the same name back.
    if (!Vision::Editor.IsInEditor() && pRenderManager && !pRenderManager->IsWideScreen() &&
        !MakeNarrowScreenName(m_sDustTexture))
        ORVEX_REPORT_BAD_INPUT("CPostProcessCameraDust::Serialize", ar.GetFileName().c_str(),
                               "dust texture \"%s\" is too short a name for its 4:3 variant; used as it is",
                               m_sDustTexture.c_str());
    AttachAfterRead(ar);
}

void CPostProcessCameraDust::LoadTexture(int iSampler, const std::string& sFile)
{
    // A null texture is bound too, so a name that is empty or does not load takes the old picture
    // off the sampler. Only the dust at sampler 0 is reported. The pass has to exist, so callers
    // come here after it was made.
    VTextureObject* pTexture = sFile.empty() ? nullptr : Vision::TextureManager.Load2DTexture(sFile.c_str());
    if (!pTexture && iSampler == 0)
        ORVEX_REPORT_BAD_INPUT("CPostProcessCameraDust::LoadTexture", sFile.c_str(),
                               "the dust texture does not load; the flares are drawn without dust");
    m_spPass->SetSamplerTexture(iSampler, pTexture);
}

void CPostProcessCameraDust::InitializePostProcessor()
{
    IVRendererNode* pNode = GetOwner();
    if (m_bIsInitialized || !pNode || !Vision::Shaders.LoadShaderLibrary(SHADER_LIBRARY))
        return;
    m_spEffect = Vision::Shaders.CreateEffect("DustyLensFlares", "", 2);
    VCompiledTechnique* pTechnique = m_spEffect ? m_spEffect->GetDefaultTechnique() : nullptr;
    m_spPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    if (!m_spPass)
    {
        ORVEX_REPORT_BAD_INPUT("CPostProcessCameraDust::InitializePostProcessor", SHADER_LIBRARY,
                               "the library lacks \"DustyLensFlares\"; no camera dust is drawn");
        m_spEffect = nullptr;
        return;
    }
    m_aiRegisters[0] = m_spPass->GetConstantRegister(0, "g_vSunPosAndRadius");
    m_aiRegisters[1] = m_spPass->GetConstantRegister(0, "g_vFlareRotation");
    m_aiRegisters[2] = m_spPass->GetConstantRegister(1, "g_vRadiusAndMultAndFlareIntensity");
    pNode->GetReferenceContext()->GetSize(m_iWidth, m_iHeight);
    // A view without height keeps the earlier ratio instead of dividing by zero.
    m_fAspect = m_iHeight > 0 ? static_cast<float>(m_iWidth) / static_cast<float>(m_iHeight) : m_fAspect;
    LoadTexture(0, m_sDustTexture);
    LoadTexture(1, m_sFlareTexture);
    SetConstants();
    m_iCoronaLight = -1;
    // Added to the node only now, with the textures bound and the constants sent, so that its
    // first turn finds everything in place.
    m_spContext = MakeComponentContext(*this, "CameraDust", 0x114001u, false);
    m_bIsInitialized = true;
}

void CPostProcessCameraDust::DeInitializePostProcessor()
{
    // There is no test of the initialised flag here, and none is needed: each step below copes
    // with what is already gone.
    ReleaseComponentContext(*this, m_spContext);
    if (m_spPass)
    {
        m_spPass->SetSamplerTexture(0, nullptr);
        m_spPass->SetSamplerTexture(1, nullptr);
    }
    m_spPass = nullptr;
    m_spEffect = nullptr;
    m_iCoronaLight = -1;
    for (int& iRegister : m_aiRegisters)
        iRegister = -1;
    m_bIsInitialized = false;
}

void CPostProcessCameraDust::SetConstants()
{
    // Sends what depends only on the variables and the view's shape. What follows the sun across
    // the screen is sent by Execute at each draw, the ring radius and both flare strengths
    // included.
    m_spPass->SetVertexConstant("g_vRatio", m_fAspect, 0.0f, 0.0f, 0.0f);
    m_spPass->SetPixelConstant("g_fDebug", m_fDebugShowIntensity, 0.0f, 0.0f, 0.0f);
    SetColourConstant(m_spPass, "g_vColorMaxFlare1", m_MaxFlareColor1);
    SetColourConstant(m_spPass, "g_vColorMaxFlare2", m_MaxFlareColor2);
    m_spPass->SetPixelConstant("g_vNoiseRadiusAndHardness", m_fRingNoiseRadius, m_fRingHardness, 0.0f, 0.0f);
    m_spPass->SetBlendMode(m_bAdditiveBlending ? BLEND_ADDITIVE : BLEND_ALPHA);
}

void CPostProcessCameraDust::Execute()
{
    VisRenderContext_cl* pReference = GetOwner() ? GetOwner()->GetReferenceContext() : nullptr;
    if (!m_bIsInitialized || !pReference)
        return;
    float fX = 0.0f;
    float fY = 0.0f;
    // Without a place for the sun on the screen there is nothing to draw. The size is tested too,
    // since it divides the position below.
    if (!ProjectSunToScreen(*pReference, fX, fY) || m_iWidth <= 0 || m_iHeight <= 0)
        return;
    const float fSx = fX / static_cast<float>(m_iWidth);
    const float fSy = fY / static_cast<float>(m_iHeight);

    // The corona's visibility: the first light with a corona is the sun's.
    float g = 1.0f;
    // -1 means that the light has not been looked up yet. The frame that does so uses full
    // visibility, and the light's own value counts from the next one on. While no light is found,
    // the search is repeated at each draw and the visibility stays 1.
    if (m_iCoronaLight < 0)
        m_iCoronaLight = FindSunCoronaLight();
    else
        g = pReference->GetCoronaVisibility(m_iCoronaLight);
    // With the gradual dimming off, a corona that can be seen at all counts in full: 0.3 becomes
    // 1, while 0 stays 0.
    if (!m_bAllowLerp && g > 0.0f)
        g = 1.0f;
    // The sun's distance from the middle of the screen, in shares of the screen: 0 in the middle
    // and about 0.71 in a corner. The flares weaken with it and the ring grows: a fully visible
    // sun at (0.8, 0.5) has l = 0.3, so the flares get 0.7 of their strength and the ring 0.3 of
    // its radius.
    const float l = std::sqrt((fSx - 0.5f) * (fSx - 0.5f) + (fSy - 0.5f) * (fSy - 0.5f));
    const float m = std::min(std::max((1.0f - l) * g, 0.0f), 1.0f);
    m_spPass->SetPixelConstant("g_vRadiusAndMultAndFlareIntensity", m_fRingRadius * l, m_fRingIntensity * g,
                               m_fFlare1Intensity * m, m_fFlare2Intensity * m);
    // Keeps the flares' radius from becoming exactly 0. Their strengths, sent just above, are 0 in
    // that case as well.
    const float s = m > 0.0f ? m : 0.0001f;
    // The flares turn as the sun crosses the screen. The sum runs from 0 in the top left corner to
    // 2 in the bottom right, and is used as radians: with a multiplier of 1 the middle of the
    // screen gives 1 radian. The shader gets the sine and cosine ready made.
    const float a1 = m_fFlare1RotationMultiplier * (fSx + fSy);
    const float a2 = m_fFlare2RotationMultiplier * (fSx + fSy);
    m_spPass->SetVertexConstant("g_vFlareRotation", std::sin(a1), std::cos(a1), std::sin(a2), std::cos(a2));
    m_spPass->SetVertexConstant("g_vSunPosAndRadius", fSx, fSy, m_fFlare1Radius * s, m_fFlare2Radius * s);

    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginOverlayRendering();
    helper.RenderFullScreenQuad(m_spPass);
    helper.EndOverlayRendering();
    ++m_iPassesDrawn;
}

// ---- the plane shadow

std::string CShadowRenderer::GetVariableValue(const char* szName) const
{
    // The cast is there only because a binding holds a pointer that can be written through. This
    // path just reads the colour.
    return ComponentVariableValue(*this, {{"m_vShadowColor", SBoundVariable::COLOUR, const_cast<VColorRef*>(&m_vShadowColor)}},
                                  szName);
}

bool CShadowRenderer::SetVariable(const char* szName, const char* szValue)
{
    const std::vector<SBoundVariable> bindings = {{"m_vShadowColor", SBoundVariable::COLOUR, &m_vShadowColor}};
    if (!FindBinding(bindings, szName))
        return VPostProcessingBaseComponent::SetVariable(szName, szValue);
    // Nothing has to be sent on: DrawShadow packs the colour afresh each time.
    return SetBoundVariable(bindings, szName, szValue);
}

void CShadowRenderer::Serialize(VArchive& ar)
{
    // This record starts with the component's base data and has a version of four bytes, unlike
    // the others in this file, which start with a single version byte. The order is the same for
    // saving and loading, as this call stands before the branch.
    SerializeComponentBase(ar);
    if (ar.IsSaving())
    {
        ar << int32_t(0);
        SerializeOwner(ar);
        ar << m_vShadowColor;
        return;
    }
    int32_t iVersion = 0;
    ar >> iVersion;
    if (iVersion != 0)
    {
        ar.Fail("shadow renderer record version " + std::to_string(iVersion) + " is not 0");
        return;
    }
    SerializeOwner(ar);
    ar >> m_vShadowColor;
    AttachAfterRead(ar);
}

void CShadowRenderer::InitializePostProcessor()
{
    IVRendererNode* pNode = GetOwner();
    if (m_bIsInitialized || !pNode || !Vision::Shaders.LoadShaderLibrary(SHADER_LIBRARY))
        return;
    m_spEffect = Vision::Shaders.CreateEffect("ApplyShadow", "", 2);
    VCompiledTechnique* pTechnique = m_spEffect ? m_spEffect->GetDefaultTechnique() : nullptr;
    m_spPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    if (!m_spPass)
    {
        ORVEX_REPORT_BAD_INPUT("CShadowRenderer::InitializePostProcessor", SHADER_LIBRARY,
                               "the library lacks \"ApplyShadow\"; no plane shadow is drawn");
        m_spEffect = nullptr;
        return;
    }
    int iWidth = 0;
    int iHeight = 0;
    pNode->GetReferenceContext()->GetSize(iWidth, iHeight);
    // At least 1, because the half-texel offsets below divide by them.
    const float fWidth = static_cast<float>(std::max(iWidth, 1));
    const float fHeight = static_cast<float>(std::max(iHeight, 1));
    m_afQuad[2] = fWidth;
    m_afQuad[3] = fHeight;
    // The whole range is shifted by half a texel, so 1,280 pixels run from about 0.00039 to
    // 1.00039. The quad and its texture range are worked out here once, from the size the view has
    // now.
    m_afUV[0] = 0.5f / fWidth;
    m_afUV[1] = 0.5f / fHeight;
    m_afUV[2] = 1.0f + 0.5f / fWidth;
    m_afUV[3] = 1.0f + 0.5f / fHeight;
    // Registered only when the pass exists. This component has no render context of its own; it
    // draws whenever the hook comes round.
    Vision::Callbacks.OnRenderHook.RegisterCallback(&m_HookHandler);
    m_bIsInitialized = true;
}

void CShadowRenderer::DeInitializePostProcessor()
{
    // Taken off the hook first, so that no call arrives while the pass is being let go.
    Vision::Callbacks.OnRenderHook.DeregisterCallback(&m_HookHandler);
    m_spPass = nullptr;
    m_spEffect = nullptr;
    m_bIsInitialized = false;
}

void CShadowRenderer::CHookHandler::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // The sender is compared before the cast, as only data sent by OnRenderHook is of the type
    // cast to. The callback comes for every hook the loop offers, and just the one before the
    // full-screen passes leads to drawing.
    if (pData && pData->m_pSender == &Vision::Callbacks.OnRenderHook &&
        static_cast<VisRenderHookDataObject_cl*>(pData)->m_uEntry == VIS_RENDERHOOK_BEFORE_FULLSCREEN_PASSES)
        m_pRenderer->DrawShadow();
}

void CShadowRenderer::DrawShadow()
{
    const IVRendererNode* pNode = GetOwner();
    // The hook is global and is offered for other render contexts too. Only the one this
    // component's node draws its scene with gets the shadow; otherwise another player's view would
    // get it as well.
    if (!m_bIsInitialized || !pNode || pNode->GetReferenceContext() != VisRenderContext_cl::GetCurrentContext())
        return;
    const VisLightSource_cl* pLight = VisLightSource_cl::SearchLight(SHADOW_LIGHT);
    // A missing light and a light without a shadow map are treated alike: nothing is drawn and
    // nothing reported.
    const VShadowMapComponentSpotDirectional* pShadowMap = pLight ? pLight->GetShadowMapComponent() : nullptr;
    if (!pShadowMap)
        return;
    // Packed with alpha in the top byte, then red, green and blue. The default "0,0,0,128" becomes
    // 0x80000000.
    const uint32_t uColour = (static_cast<uint32_t>(m_vShadowColor.a) << 24) | (static_cast<uint32_t>(m_vShadowColor.r) << 16) |
                             (static_cast<uint32_t>(m_vShadowColor.g) << 8) | m_vShadowColor.b;
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginOverlayRendering();
    helper.RenderQuadWithPass(m_spPass, m_afQuad, m_afUV, uColour, pShadowMap->GetShadowTexture());
    helper.EndOverlayRendering();
    ++m_iPassesDrawn;
}

// ---- the antialiasing

void CAntialiasing::Serialize(VArchive& ar)
{
    // The record holds just the version and the owner, since this component saves no settings of
    // its own.
    if (ar.IsSaving())
    {
        ar << uint8_t(0);
        SerializeOwner(ar);
        return;
    }
    uint8_t uVersion = 0;
    ar >> uVersion;
    if (uVersion != 0)
    {
        ar.Fail("antialiasing record version " + std::to_string(uVersion) + " is not 0");
        return;
    }
    SerializeOwner(ar);
    AttachAfterRead(ar);
}

void CAntialiasing::InitializePostProcessor()
{
    IVRendererNode* pNode = GetOwner();
    // Once: a second initialise would make a second pass and context.
    if (m_bIsInitialized || !pNode || !Vision::Shaders.LoadShaderLibrary(SHADER_LIBRARY))
        return;
    m_spEffect = Vision::Shaders.CreateEffect("Antialiasing", "", 2);
    VCompiledTechnique* pTechnique = m_spEffect ? m_spEffect->GetDefaultTechnique() : nullptr;
    m_spPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    if (!m_spPass)
    {
        ORVEX_REPORT_BAD_INPUT("CAntialiasing::InitializePostProcessor", SHADER_LIBRARY,
                               "the library lacks \"Antialiasing\"; no antialiasing is drawn");
        m_spEffect = nullptr;
        return;
    }
    // Reads the node's colour buffer, while the context made below draws into the node's final
    // target.
    m_spSceneColour = pNode->GetColorBuffer();
    m_spPass->SetSamplerTexture(0, m_spSceneColour);
    int iWidth = 0;
    int iHeight = 0;
    pNode->GetReferenceContext()->GetSize(iWidth, iHeight);
    const float fSpanX = TexelSpan(iWidth);
    const float fSpanY = TexelSpan(iHeight);
    // The first two values are whole texel steps and the last two half steps: a view 1,281 pixels
    // wide gives 1 / 1,280 and 0.5 / 1,280 across.
    m_spPass->SetPixelConstant("g_TexelSteps", 1.0f / fSpanX, 1.0f / fSpanY, 0.5f / fSpanX, 0.5f / fSpanY);
    m_spPass->SetPixelConstant("g_fTh", EDGE_THRESHOLD, EDGE_THRESHOLD, 0.0f, 0.0f);
    m_spContext = MakeComponentContext(*this, "Antialiasing", 0x2004u, false);
    m_bIsInitialized = true;
}

void CAntialiasing::DeInitializePostProcessor()
{
    // Taken out of the node before the pass goes, as in the other components that have their own
    // context.
    ReleaseComponentContext(*this, m_spContext);
    if (m_spPass)
        m_spPass->SetSamplerTexture(0, nullptr);
    m_spPass = nullptr;
    m_spEffect = nullptr;
    m_spSceneColour = nullptr;
    m_bIsInitialized = false;
}

void CAntialiasing::Execute()
{
    // The texture and the constants were all set by InitializePostProcessor, so each turn is just
    // one quad. A view of another size therefore needs the component to be initialised again.
    if (!m_bIsInitialized)
        return;
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginOverlayRendering();
    helper.RenderFullScreenQuad(m_spPass);
    helper.EndOverlayRendering();
    ++m_iPassesDrawn;
}
