/*
 * Holds the settings of post-processors as named text values and carries them to the frame record
 * and through scene archives. A class supplies its variables with their defaults through
 * GetVariables; SetVariable stores overrides in m_Values, and the typed getters and setters
 * convert to and from that text, so there is no second copy to keep in step. Run writes the
 * effective values to the frame record and then calls Execute. Reading an archive restores the
 * owner slot, the active switch and the values, in that order, and then attaches the component to
 * its renderer node; DisposeObject undoes the attachment.
 */
#include "Platform/Vision/VisPostProcessing.h"

#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Climbs from the object's own type towards the base and takes the first variable list found;
// lists of types further up are not merged in. Without a list it returns a static empty one, so
// the reference stays valid.
const std::vector<VisVariable_cl>& VPostProcessingBaseComponent::GetVariables() const
{
    for (const VType* pType = GetTypeId(); pType; pType = pType->GetBaseType())
        if (const VARIABLE_LIST* pList = pType->GetVariableList())
            return pList->GetVariables();
    static const std::vector<VisVariable_cl> s_None;
    return s_None;
}

void VPostProcessingBaseComponent_BuildVarList(VARIABLE_LIST* /*pList*/) {}

const VisVariable_cl* VPostProcessingBaseComponent::GetVariable(const char* szName) const
{
    if (!szName)
        return nullptr;
    // Names are compared exactly, including case. The pointer returned points into the list of
    // GetVariables and is not the caller's to delete.
    for (const VisVariable_cl& variable : GetVariables())
        if (variable.GetName() == std::string(szName))
            return &variable;
    return nullptr;
}

std::string VPostProcessingBaseComponent::GetVariableValue(const char* szName) const
{
    const VisVariable_cl* pVariable = GetVariable(szName);
    if (!pVariable)
        return std::string();
    // A stored value wins over the default, even when it equals it. Without an entry in m_Values
    // the default comes from the variable's declaration.
    auto it = m_Values.find(pVariable->GetName());
    return it != m_Values.end() ? it->second : pVariable->GetDefaultValue();
}

bool VPostProcessingBaseComponent::SetVariable(const char* szName, const char* szValue)
{
    const VisVariable_cl* pVariable = GetVariable(szName);
    if (!pVariable)
        return false;
    // Only declared names get this far, so m_Values never gathers unknown ones. The text is stored
    // unchecked; the typed getters interpret it when they read it.
    m_Values[pVariable->GetName()] = szValue ? szValue : "";
    return true;
}

const VisVariable_cl* VPostProcessingBaseComponent::GetVariableAt(int iIndex) const
{
    const std::vector<VisVariable_cl>& variables = GetVariables();
    if (iIndex < 0 || iIndex >= static_cast<int>(variables.size()))
        return nullptr;
    return &variables[static_cast<size_t>(iIndex)];
}

// Every declared variable is recorded with its effective value, defaults included, so the record
// is complete without knowledge of the class. The recording comes before Execute and so shows the
// values it starts with.
void VPostProcessingBaseComponent::Run(int iNodeRecord)
{
    VisRecordedPostProcess_t record;
    record.m_iNode = iNodeRecord;
    record.m_sType = GetTypeId()->GetName();
    for (const VisVariable_cl& variable : GetVariables())
        record.m_Variables.emplace_back(variable.GetName(), GetVariableValue(variable.GetName()));
    VisFrameRecord::RecordPostProcess(record);
    Execute();
}

void VPostProcessRenderLoop::OnDoRenderLoop(void*)
{
    if (m_pPostProcessor)
        m_pPostProcessor->Run(VisFrameRecord::GetCurrentNodeIndex());
}

const VType* VPostProcessingBaseComponent::GetClassTypeId()
{
    // Built on the first call and kept for the program's life. The base type is fetched while
    // building, so it exists before the derived one. The null in second place means this class
    // offers no creator function, unlike the concrete classes below.
    static const VType s_Type("VPostProcessingBaseComponent", nullptr, sizeof(VPostProcessingBaseComponent),
                              VTypedObject::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

namespace
{
// The creator function handed to the type records, which lets an object be made by class name. The
// new object belongs to the caller.
template <class T>
VTypedObject* Create()
{
    return new T;
}
} // namespace

const VType* VPostProcessToneMapping::GetClassTypeId()
{
    static const VType s_Type("VPostProcessToneMapping", &Create<VPostProcessToneMapping>, sizeof(VPostProcessToneMapping),
                              VPostProcessingBaseComponent::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

const std::vector<VisVariable_cl>& VPostProcessToneMapping::GetVariables() const
{
    // The order matters as well as the names: SerializeVariables writes the values in this order
    // without their names, so moving, adding or removing an entry changes the layout of the scene
    // record.
    static const std::vector<VisVariable_cl> s_Variables = {
        {"ToneMapType", "SCALE"},        {"Grading3DTexture", ""},        {"Saturation", "1"},
        {"TintColor", "255,255,255,255"}, {"Contrast", "1"},             {"Brightness", "0"},
        {"GammaCorrection", "1"},         {"MotionBlurFeedback", "0"},  {"FlareChangeInTime", "0.5"},
        {"FlareChangeOutTime", "0.5"},    {"FlareColor", "255,255,255,255"}, {"m_bAllowLerp", "FALSE"}};
    return s_Variables;
}

const VType* VPostProcessGlow::GetClassTypeId()
{
    static const VType s_Type("VPostProcessGlow", &Create<VPostProcessGlow>, sizeof(VPostProcessGlow),
                              VPostProcessingBaseComponent::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

const std::vector<VisVariable_cl>& VPostProcessGlow::GetVariables() const
{
    // Bound to the record layout by its order, as for tone mapping.
    static const std::vector<VisVariable_cl> s_Variables = {{"DownscaleMode", "QUARTER"}, {"Bias", "0"},
                                                            {"Exponent", "2"},            {"Scale", "1"},
                                                            {"BlurPasses", "2"},          {"Threshold", "0.8"}};
    return s_Variables;
}

namespace
{
// The position in the array is the numeric type, so the order must match the numbers callers use:
// 3 is "GRADING".
const char* const TONE_MAP_TYPE_NAMES[4] = {"NONE", "SCALE", "SCALE_MAP", "GRADING"};
const char* const DOWNSCALE_MODE_NAMES[2] = {"HALF", "QUARTER"};

std::string FloatText(float fValue)
{
    char szValue[32];
    std::snprintf(szValue, sizeof(szValue), "%.9g", static_cast<double>(fValue));
    return szValue;
}

// Reads the leading number and ignores what follows it; text that starts with no number gives 0.
float TextFloat(const std::string& sText) { return std::strtof(sText.c_str(), nullptr); }

// Exact comparison; an unknown name falls back to index 0, which is "NONE" for the tone map type
// and "HALF" for the downscale mode.
int NameIndex(const std::string& sText, const char* const* pNames, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        if (sText == pNames[i])
            return i;
    return 0;
}

// A scene record of the engine's own post-processors: the version (0), the node slot, the
// active switch, then each variable's value as text.
void SerializeVariables(VPostProcessingBaseComponent& component, VArchive& ar, const char* szKind)
{
    if (ar.IsSaving())
    {
        ar << uint8_t(0);
        component.SerializeOwner(ar);
        component.SerializeComponentBase(ar);
        // Effective values are written, so a variable never set is saved with its current default
        // and keeps it on reading, even if the default in the code changes later.
        for (int i = 0; i < component.GetVariableCount(); ++i)
            ar.WriteStringBinary(component.GetVariableValue(component.GetVariableAt(i)->GetName()).c_str());
        return;
    }
    uint8_t uVersion = 0;
    ar >> uVersion;
    if (uVersion != 0)
    {
        // Fails before any other field is read, since the layout of another version is not known
        // here. The component keeps its previous state and is not attached.
        ar.Fail(std::string(szKind) + " record version " + std::to_string(uVersion) + " is not 0");
        return;
    }
    component.SerializeOwner(ar);
    component.SerializeComponentBase(ar);
    // Stops at the first archive error, which also covers a bad owner slot or active switch
    // reported just above.
    for (int i = 0; i < component.GetVariableCount() && !ar.HasError(); ++i)
    {
        std::string sValue;
        ar >> sValue;
        component.SetVariable(component.GetVariableAt(i)->GetName(), sValue.c_str());
    }
    // Comes last, so the node receives a component whose values are already in place.
    component.AttachAfterRead(ar);
}
} // namespace

const char* VPostProcessToneMapping::GetToneMapTypeName(int iType)
{
    // A number outside 0 to 3 gives "NONE", so SetToneMapping always stores a name that
    // GetToneMapType can find again.
    return iType >= 0 && iType < 4 ? TONE_MAP_TYPE_NAMES[iType] : TONE_MAP_TYPE_NAMES[0];
}

void VPostProcessToneMapping::SetToneMapping(int iType, float fSaturation, float fContrast, float fBrightness,
                                             uint32_t uTint, float fMotionBlurFeedback)
{
    SetVariable("ToneMapType", GetToneMapTypeName(iType));
    SetVariable("Saturation", FloatText(fSaturation).c_str());
    SetVariable("Contrast", FloatText(fContrast).c_str());
    SetVariable("Brightness", FloatText(fBrightness).c_str());
    char szTint[32];
    // The packed colour is 0xAARRGGBB but the text runs red, green, blue, alpha, so alpha moves
    // from the front to the end: 0xFF804020 becomes "128,64,32,255".
    std::snprintf(szTint, sizeof(szTint), "%u,%u,%u,%u", static_cast<unsigned>((uTint >> 16) & 0xFF),
                  static_cast<unsigned>((uTint >> 8) & 0xFF), static_cast<unsigned>(uTint & 0xFF),
                  static_cast<unsigned>((uTint >> 24) & 0xFF));
    SetVariable("TintColor", szTint);
    SetVariable("MotionBlurFeedback", FloatText(fMotionBlurFeedback).c_str());
}

int VPostProcessToneMapping::GetToneMapType() const
{
    return NameIndex(GetVariableValue("ToneMapType"), TONE_MAP_TYPE_NAMES, 4);
}
float VPostProcessToneMapping::GetSaturation() const { return TextFloat(GetVariableValue("Saturation")); }
float VPostProcessToneMapping::GetContrast() const { return TextFloat(GetVariableValue("Contrast")); }
float VPostProcessToneMapping::GetBrightness() const { return TextFloat(GetVariableValue("Brightness")); }
float VPostProcessToneMapping::GetMotionBlurFeedback() const { return TextFloat(GetVariableValue("MotionBlurFeedback")); }

uint32_t VPostProcessToneMapping::GetTintColor() const
{
    // "R,G,B,A"; a missing or bad channel is 0, a channel above 255 is 255.
    const std::string sText = GetVariableValue("TintColor");
    unsigned auChannels[4] = {0, 0, 0, 0};
    const char* p = sText.c_str();
    // Reading stops at the first channel without a number, and the rest stay 0: "300,,5" gives red
    // 255 and leaves the others 0, so the result is 0x00FF0000.
    for (int i = 0; i < 4 && *p; ++i)
    {
        char* pEnd = nullptr;
        const unsigned long uValue = std::strtoul(p, &pEnd, 10);
        if (pEnd == p)
            break;
        auChannels[i] = uValue > 255 ? 255u : static_cast<unsigned>(uValue);
        // Steps over one comma. Any other character stays in place, and the next round tries to
        // read a number from there.
        p = *pEnd == ',' ? pEnd + 1 : pEnd;
    }
    return (static_cast<uint32_t>(auChannels[3]) << 24) | (static_cast<uint32_t>(auChannels[0]) << 16) |
           (static_cast<uint32_t>(auChannels[1]) << 8) | static_cast<uint32_t>(auChannels[2]);
}

void VPostProcessToneMapping::Serialize(VArchive& ar) { SerializeVariables(*this, ar, "tone mapping"); }

int VPostProcessGlow::GetBlurPasses() const { return std::atoi(GetVariableValue("BlurPasses").c_str()); }
void VPostProcessGlow::SetBlurPasses(int iPasses) { SetVariable("BlurPasses", std::to_string(iPasses).c_str()); }

void VPostProcessGlow::GetGlowParameters(float& fBias, float& fExponent, float& fScale) const
{
    fBias = TextFloat(GetVariableValue("Bias"));
    fExponent = TextFloat(GetVariableValue("Exponent"));
    fScale = TextFloat(GetVariableValue("Scale"));
}

void VPostProcessGlow::SetGlowParameters(float fBias, float fExponent, float fScale)
{
    SetVariable("Bias", FloatText(fBias).c_str());
    SetVariable("Exponent", FloatText(fExponent).c_str());
    SetVariable("Scale", FloatText(fScale).c_str());
}

int VPostProcessGlow::GetDownScaleMode() const { return NameIndex(GetVariableValue("DownscaleMode"), DOWNSCALE_MODE_NAMES, 2); }

void VPostProcessGlow::SetDownScaleMode(int iMode)
{
    // Anything other than GLOW_DOWNSCALE_4X is stored as "HALF", so an unknown mode cannot index
    // past the names.
    SetVariable("DownscaleMode", DOWNSCALE_MODE_NAMES[iMode == GLOW_DOWNSCALE_4X ? 1 : 0]);
}

void VPostProcessGlow::Serialize(VArchive& ar) { SerializeVariables(*this, ar, "glow"); }

const VType* VPostProcessDepthOfField::GetClassTypeId()
{
    static const VType s_Type("VPostProcessDepthOfField", &Create<VPostProcessDepthOfField>,
                              sizeof(VPostProcessDepthOfField), VPostProcessingBaseComponent::GetClassTypeId(),
                              Vision::GetEngineModule());
    return &s_Type;
}

const std::vector<VisVariable_cl>& VPostProcessDepthOfField::GetVariables() const
{
    static const std::vector<VisVariable_cl> s_Variables = {
        {"QuarterSize", "TRUE"}, {"FocusPoint", "100"}, {"FocusDepth", "50"}, {"BlurRadius", "2"}};
    return s_Variables;
}

namespace
{
// Gives the numbered parameters their variables: 0 is the focus point, 1 the focus depth, 2 the
// blur radius. SetParams and GetParam share it and so agree on the order. "QuarterSize" has no
// number and is reached by name.
const char* const DEPTH_OF_FIELD_PARAMS[3] = {"FocusPoint", "FocusDepth", "BlurRadius"};
}

void VPostProcessDepthOfField::SetParams(float fParam1, float fParam2, float fParam3)
{
    const float afParams[3] = {fParam1, fParam2, fParam3};
    for (int i = 0; i < 3; ++i)
    {
        char szValue[32];
        std::snprintf(szValue, sizeof(szValue), "%g", static_cast<double>(afParams[i]));
        SetVariable(DEPTH_OF_FIELD_PARAMS[i], szValue);
    }
}

float VPostProcessDepthOfField::GetParam(int iIndex) const
{
    // An index outside 0 to 2 reads as 0 instead of running past the names.
    if (iIndex < 0 || iIndex >= 3)
        return 0.0f;
    return std::strtof(GetVariableValue(DEPTH_OF_FIELD_PARAMS[iIndex]).c_str(), nullptr);
}

const VType* VPostProcessFXAA::GetClassTypeId()
{
    static const VType s_Type("VPostProcessFXAA", &Create<VPostProcessFXAA>, sizeof(VPostProcessFXAA),
                              VPostProcessingBaseComponent::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

const std::vector<VisVariable_cl>& VPostProcessFXAA::GetVariables() const
{
    static const std::vector<VisVariable_cl> s_Variables = {{"Quality", "1"}};
    return s_Variables;
}

// The switch takes a full 32-bit integer in the archive. On reading, a value such as 2 fails the
// archive and leaves the component inactive.
void VPostProcessingBaseComponent::SerializeComponentBase(VArchive& ar)
{
    if (ar.IsSaving())
    {
        ar << static_cast<int32_t>(m_bActive ? 1 : 0);
        return;
    }
    int32_t iActive = 0;
    ar >> iActive;
    if (iActive != 0 && iActive != 1)
        ar.Fail("the active switch " + std::to_string(iActive) + " is not 0 or 1");
    m_bActive = iActive == 1;
}

// Slots count from 1 so that 0 can mean no node: slot 3 is renderer node 2. The upper limit is
// therefore MAX_RENDERER_NODES itself. A slot out of range fails the archive and leaves
// m_iOwnerSlot as it was.
void VPostProcessingBaseComponent::SerializeOwner(VArchive& ar)
{
    if (ar.IsSaving())
    {
        ar << static_cast<int32_t>(GetOwnerSlot());
        return;
    }
    int32_t iSlot = 0;
    ar >> iSlot;
    if (iSlot < 0 || iSlot > VisRenderer_cl::MAX_RENDERER_NODES)
    {
        ar.Fail("renderer node " + std::to_string(iSlot) + " is not 0 (none) or 1 to " +
                std::to_string(VisRenderer_cl::MAX_RENDERER_NODES));
        return;
    }
    m_iOwnerSlot = iSlot;
}

void VPostProcessingBaseComponent::AttachAfterRead(VArchive& ar)
{
    // An object the scene loader leaves out (no scene object) is deleted by the loader.
    if (ar.HasError() || !Vision::GetTypeManager().IsSceneObjectType(GetTypeId()))
        return;
    // The scene's own reference while the object is in the engine world, let go when the
    // scene disposes it.
    if (!m_bSceneReference && IsInEngineWorld())
    {
        // The flag keeps the count balanced: it allows one AddRef here, however often this runs,
        // and tells DisposeObject that there is one reference to give back.
        m_bSceneReference = true;
        AddRef();
    }
    if (m_iOwnerSlot == 0)
        return;
    // Turns the slot back into an index from 0. A missing node is a warning, not an archive error,
    // so the rest of the scene still loads.
    IVRendererNode* pNode = Vision::Renderer.GetRendererNode(m_iOwnerSlot - 1);
    if (!pNode)
    {
        Vision::Error.Warning("%s of %s names renderer node %d, which does not exist: it draws nowhere",
                              GetTypeId()->GetName(), ar.GetFileName().c_str(), m_iOwnerSlot);
        return;
    }
    pNode->AddPostProcessor(this);
}

// Looks the owner up among the renderer's nodes, so the slot follows the node's present place.
// Without an owner, or with one the renderer does not list, the slot last read from an archive is
// returned, so a component whose node was missing keeps its slot when saved again.
int VPostProcessingBaseComponent::GetOwnerSlot() const
{
    if (m_pOwner)
        for (int i = 0; i < VisRenderer_cl::MAX_RENDERER_NODES; ++i)
            if (Vision::Renderer.GetRendererNode(i) == m_pOwner)
                return i + 1;
    return m_iOwnerSlot;
}

void VPostProcessingBaseComponent::DisposeObject()
{
    VTypedObject::DisposeObject();
    // Keeps the object alive while the scene's reference is given back and the owner is told. If
    // the scene held the last one, the count goes from 1 to 2 here, to 1 after Release, and to 0
    // when spKept goes out of scope, after the last use of a member.
    VSmartPtr<VPostProcessingBaseComponent> spKept;
    if (m_bSceneReference)
    {
        // Taken over from the scene: the object may be gone at the end of this call.
        m_bSceneReference = false;
        spKept = this;
        Release();
    }
    // Last step, because the node may let go of its reference here. Nothing may touch members
    // after this call.
    if (m_pOwner)
        m_pOwner->RemovePostProcessor(this);
}
