// The game's post-processing components of a player's view: antialiasing, motion blur, the
// shadow renderer, camera dust and the scattering fog. Each is a class of the 3D engine's type
// system (a scene file can place it on a renderer node by its class name) and, but the
// antialiasing, has its editable variables in a variable list on its type record, made when the
// game's engine plug-in registers the classes (Game/VNEnginePlugin/EffectRegistration.h). The
// world adds and removes them by type as the graphics quality asks, and copies the
// scattering's and the motion blur's settings onto a split-screen player's view by name; their
// passes come with the game's visual effects: the scattering draws its own, the others draw
// nothing yet.
#pragma once

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisCallback.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRenderer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VArchive;
class VisBaseEntity_cl;

// The antialiasing of the main view at the highest quality: one full-screen pass over the
// node's picture. No variables.
class CAntialiasing : public VPostProcessingBaseComponent
{
public:
    static constexpr float PRIORITY = 10000100.0f;
    static constexpr const char* SHADER_LIBRARY = "Shaders\\VNAntiailiasing.ShaderLib";
    // The edge threshold of the pass.
    static constexpr float EDGE_THRESHOLD = 0.1356f;

    CAntialiasing();
    ~CAntialiasing() override;
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

    // Reads a version-0 record and joins the renderer node it names; writes version 0.
    void Serialize(VArchive& ar) override;
    // Loads its library and pass once (again only after a de-initialise); without them it
    // stays uninitialised and draws nothing.
    void InitializePostProcessor() override;
    void DeInitializePostProcessor() override;
    void Execute() override;
    int GetPassesDrawn() const { return m_iPassesDrawn; }
    // The pass (null while uninitialised).
    const VCompiledShaderPass* GetPass() const { return m_spPass; }
    // The context the pass draws in, among the node's contexts (null while uninitialised).
    VisRenderContext_cl* GetRenderContext() const { return m_spContext; }

private:
    VSmartPtr<VCompiledEffect> m_spEffect;
    VSmartPtr<VCompiledShaderPass> m_spPass;
    VSmartPtr<VTextureObject> m_spSceneColour;
    VSmartPtr<VisRenderContext_cl> m_spContext;
    int m_iPassesDrawn = 0;
};

// A component's fields bound to its variables: the text the engine reads and writes by name is
// the field's value (numbers in the "C" notation, colours "r,g,b,a", booleans "TRUE"/"FALSE",
// an enumeration by its value's name). A component lists its bindings; the helpers below set
// and read them.
struct SBoundVariable
{
    enum EKind
    {
        FLOAT,
        BOOL,
        ENUM,
        COLOUR,
        TEXT,
    };
    const char* m_szName;
    EKind m_eKind;
    void* m_pField;                      // float, bool, int32_t (the value's index), VColorRef or std::string
    const char* m_szEnumValues = nullptr; // an enumeration's values separated by '/'
};
// Sets the bound field from the text; false (the field unchanged) when no binding has the name
// or the text is not a value of the field's kind.
bool SetBoundVariable(const std::vector<SBoundVariable>& bindings, const char* szName, const char* szValue);
// The bound field's value as text; false when no binding has the name.
bool GetBoundVariable(const std::vector<SBoundVariable>& bindings, const char* szName, std::string& sValue);

// The motion blur: the finished picture blurred along the camera's motion since the previous
// frame (reconstructed from the depth and the previous camera), faded in and out when
// switched, with the falling bombs, torpedoes and propellers of the frame drawn into an object
// mask that the blur treats apart. The engine runs it as a post-processor of its node.
class CPostProcessMotionBlur : public VPostProcessingBaseComponent
{
public:
    static constexpr float PRIORITY = 10001000.0f;
    static constexpr uint8_t RECORD_VERSION = 1;
    static constexpr const char* SHADER_LIBRARY = "Shaders/VNMotionBlur.ShaderLib";
    // The frame time the blur's shader takes, s: the engine's unscaled time step kept to this
    // range (the editor's is the lower end's four times).
    static constexpr float MIN_DELTA_T = 0.01f;
    static constexpr float MAX_DELTA_T = 1.0f;
    static constexpr float EDITOR_DELTA_T = 0.04f;
    // A fade this short or shorter switches at once.
    static constexpr float INSTANT_FADE = 0.01f;

    CPostProcessMotionBlur();
    ~CPostProcessMotionBlur() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    // Adds the base component's variables and the blur's to the list.
    static void BuildVarList(VARIABLE_LIST* pList);

    // Reads a version-1 record and joins the renderer node it names; writes version 1.
    void Serialize(VArchive& ar) override;
    std::string GetVariableValue(const char* szName) const override;
    // Takes the value; when initialised the pass's debug value is set again (to zero).
    bool SetVariable(const char* szName, const char* szValue) override;

    // Loads the shader library and makes the blur pass, the mask technique and the mask
    // target; without the library (reported by the loader) or its effects it stays
    // uninitialised and draws nothing.
    void InitializePostProcessor() override;
    void DeInitializePostProcessor() override;
    // Fades, draws the object mask and blurs the picture (nothing while the blend is 0).
    void Execute() override;

    // The engine's switch (a switched-off post-processor does not run).
    using VPostProcessingBaseComponent::SetActive;
    // Fades the blur in (or out) over the fade time, drawing the object mask or not; a fade of
    // INSTANT_FADE or less switches at once. The object lists are emptied.
    void SetActive(bool bActive, bool bObjectMask, float fFadeTime);
    bool IsTargetActive() const { return m_bTargetActive; }
    // The blur passes drawn since the blur was made.
    int GetPassesDrawn() const { return m_iPassesDrawn; }
    bool IsObjectMaskOn() const { return m_bObjectMask; }
    float GetBlend() const { return m_fBlend; }

    // Makes the blur's pass again: the low-quality one for a split-screen view. Counted.
    void CreateShaders(bool bLowQuality);
    bool HasSplitScreenShaders() const { return m_bSplitScreenShaders; }
    int GetShaderCreationCount() const { return m_iShaderCreations; }

    // The falling bombs and torpedoes, plane parts and propellers of this frame that the mask
    // holds: each joins while it is seen, and the lists are emptied when the mask is drawn (and
    // by the world every frame, so that they never outgrow a frame). An entity already in the
    // list, or one past the room, is not added again (false).
    static constexpr size_t MAX_BLURRED_OBJECTS = 256;
    bool AddBlurredObject(VisBaseEntity_cl* pEntity);
    // Takes the entity out (the last one takes its place); the index searched up to, which is
    // the count when the entity was not there.
    int RemoveBlurredObject(VisBaseEntity_cl* pEntity);
    const std::vector<VisBaseEntity_cl*>& GetBlurredObjects() const { return m_BlurredObjects; }
    // A surface of an entity blurred on its own (a spinning propeller's hub): the entity, the
    // submesh group (0) and the surface's index. Held for the frame like the objects; one
    // already held, or past the room, is not added again (false).
    struct SBlurredSurface
    {
        VisBaseEntity_cl* m_pEntity = nullptr;
        int m_iGroup = 0;
        int m_iSurface = 0;
    };
    bool AddBlurredSurface(const SBlurredSurface& surface);
    const std::vector<SBlurredSurface>& GetBlurredSurfaces() const { return m_BlurredSurfaces; }
    // The context the blur draws in, among the node's contexts (null while uninitialised).
    VisRenderContext_cl* GetRenderContext() const { return m_spContext; }
    void ClearBlurredObjects()
    {
        m_BlurredObjects.clear();
        m_BlurredSurfaces.clear();
    }

protected:
    void CreateMaskTarget();
    void DrawObjectMask();

private:
    std::vector<SBoundVariable> GetBindings() const;

    float m_fAddDirBlurParam = 0.0f;
    float m_fMultTranslationBlurParam = 0.0f;
    float m_fMultRotationBlurParam = 0.0f;

    float m_fBlend = 1.0f;
    bool m_bTargetActive = true;
    bool m_bObjectMask = true;
    float m_fFadeTime = 1.0f;
    // The previous frame's camera: position (with w), direction, right and up (w 1 once set).
    VisVector4_t m_vPrevPosition;
    VisVector4_t m_vPrevDirection;
    VisVector4_t m_vPrevRight;
    VisVector4_t m_vPrevUp;
    float m_afHalfTexel[2] = {0.0f, 0.0f};

    bool m_bSplitScreenShaders = false;
    int m_iShaderCreations = 0;
    int m_iPassesDrawn = 0;
    std::vector<VisBaseEntity_cl*> m_BlurredObjects; // not owned; this frame's only
    std::vector<SBlurredSurface> m_BlurredSurfaces;  // entities not owned; this frame's only

    VSmartPtr<VCompiledEffect> m_spBlurEffect;
    VSmartPtr<VCompiledShaderPass> m_spBlurPass;
    VSmartPtr<VCompiledEffect> m_spMaskEffect;
    VSmartPtr<VCompiledTechnique> m_spMaskTechnique;
    VSmartPtr<VTextureObject> m_spSceneColour;
    VSmartPtr<VTextureObject> m_spDepth;
    VSmartPtr<VTextureObject> m_spMask;
    VSmartPtr<VisRenderContext_cl> m_spMaskContext;
    VSmartPtr<VisRenderContext_cl> m_spContext;
};

// The shadow map of the scene's "PlaneShadow" light laid over the view, tinted.
// It draws from the render-hook callback before the full-screen passes, for the view of its
// node's reference context only, not as a post-processor.
class CShadowRenderer : public VPostProcessingBaseComponent
{
public:
    static constexpr const char* SHADER_LIBRARY = "Shaders/ShadowRenderer.ShaderLib";
    static constexpr const char* SHADOW_LIGHT = "PlaneShadow";

    CShadowRenderer();
    ~CShadowRenderer() override;
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    static void BuildVarList(VARIABLE_LIST* pList);

    // Reads the base component's record, a version-0 record and the node it joins; writes
    // version 0.
    void Serialize(VArchive& ar) override;
    std::string GetVariableValue(const char* szName) const override;
    bool SetVariable(const char* szName, const char* szValue) override;
    // Registers for the render hooks and makes the "ApplyShadow" pass and the quad.
    void InitializePostProcessor() override;
    void DeInitializePostProcessor() override;
    int GetPassesDrawn() const { return m_iPassesDrawn; }

private:
    class CHookHandler : public IVisCallbackHandler_cl
    {
    public:
        explicit CHookHandler(CShadowRenderer* pRenderer) : m_pRenderer(pRenderer) {}
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    private:
        CShadowRenderer* m_pRenderer;
    };
    void DrawShadow();

    VColorRef m_vShadowColor;
    CHookHandler m_HookHandler{this};
    VSmartPtr<VCompiledEffect> m_spEffect;
    VSmartPtr<VCompiledShaderPass> m_spPass;
    float m_afQuad[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int m_iPassesDrawn = 0;
};

// Dust on the lens lit around the sun, and two rotating sun flares, dimmed as the sun leaves
// the screen's centre and, optionally, with the sun corona's visibility. The engine runs it as
// the last of the game's post-processors of its node.
class CPostProcessCameraDust : public VPostProcessingBaseComponent
{
public:
    static constexpr float PRIORITY = 10100000.0f;
    static constexpr uint8_t RECORD_VERSION = 3;
    static constexpr const char* SHADER_LIBRARY = "Shaders/FrameBufferFX.ShaderLib";
    // The pass's blend modes: added to the picture, or blended over it.
    static constexpr int BLEND_ADDITIVE = 2;
    static constexpr int BLEND_ALPHA = 6;

    CPostProcessCameraDust();
    ~CPostProcessCameraDust() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    static void BuildVarList(VARIABLE_LIST* pList);

    // Reads a record of version 0 to 3 (outside the editor, on a display that is not wide,
    // the dust texture's 4:3 variant: "4" before the name's last four characters) and joins
    // the renderer node it names; writes version 3.
    void Serialize(VArchive& ar) override;
    std::string GetVariableValue(const char* szName) const override;
    // Takes the value; when initialised, a changed texture is loaded into its sampler and the
    // constants are set again.
    bool SetVariable(const char* szName, const char* szValue) override;

    // Loads the shader library, the pass and both textures; without the library or its effect
    // it stays uninitialised and draws nothing. A dust texture that does not load is reported
    // and the flares are drawn without dust.
    void InitializePostProcessor() override;
    void DeInitializePostProcessor() override;
    // Draws the dust and flares while a sun is on the view's side of the camera.
    void Execute() override;

    // The 4:3 variant of a dust texture's name; a name shorter than four characters is kept
    // (false).
    static bool MakeNarrowScreenName(std::string& sName);
    const std::string& GetDustTexture() const { return m_sDustTexture; }
    // The dust pass (null while uninitialised).
    const VCompiledShaderPass* GetPass() const { return m_spPass; }
    // The index of the light whose corona is the sun's, once found (-1 before).
    int GetCoronaLight() const { return m_iCoronaLight; }
    // The dust passes drawn since the component was made.
    int GetPassesDrawn() const { return m_iPassesDrawn; }
    // The context the pass draws in, among the node's contexts (null while uninitialised).
    VisRenderContext_cl* GetRenderContext() const { return m_spContext; }

private:
    std::vector<SBoundVariable> GetBindings() const;
    void SetConstants();
    void LoadTexture(int iSampler, const std::string& sFile);

    std::string m_sDustTexture;
    std::string m_sFlareTexture;
    float m_fRingHardness = 10.0f;
    float m_fRingIntensity = 2.0f;
    float m_fRingRadius = 0.5f;
    float m_fRingNoiseRadius = 0.0f;
    bool m_bAdditiveBlending = false;
    float m_fDebugShowIntensity = 0.0f;
    bool m_bAllowLerp = false;
    float m_fFlare1Radius = 0.0f;
    float m_fFlare1Intensity = 0.0f;
    float m_fFlare1RotationMultiplier = 0.0f;
    VColorRef m_MaxFlareColor1;
    float m_fFlare2Radius = 0.0f;
    float m_fFlare2Intensity = 0.0f;
    float m_fFlare2RotationMultiplier = 0.0f;
    VColorRef m_MaxFlareColor2;

    float m_fAspect = 1.7777778f;
    int m_aiRegisters[3] = {-1, -1, -1}; // sun position and radius, flare rotation; ring and flare intensity
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iCoronaLight = -1;
    int m_iPassesDrawn = 0;
    VSmartPtr<VCompiledEffect> m_spEffect;
    VSmartPtr<VCompiledShaderPass> m_spPass;
    VSmartPtr<VisRenderContext_cl> m_spContext;
};

// The scattering: height and distance fog with the sun's glow drawn over the opaque picture,
// and the Bluu glow: the far depth clamped into a small target, blurred and laid over the view
// in a colour that turns from the back colour to the sun's as the camera turns towards the sun.
// The game's render loop draws both passes of the scattering of the renderer node it draws
// (DrawScatteringPass, DrawGlowPass); inside the scene editor the engine runs the component as
// a post-processor instead (Execute). The particle shaders take its fog vectors
// (UpdateFogParams). A scene file record of versions 1 to 3 places it on a renderer node.
class CPostProcessScattering : public VPostProcessingBaseComponent
{
public:
    static constexpr float PRIORITY = 10000000.0f;
    static constexpr uint8_t RECORD_VERSION = 3;
    static constexpr const char* SHADER_LIBRARY = "Shaders/VNScattering.ShaderLib";
    // The glow's target and temporary texture (pixels a side).
    static constexpr int GLOW_TARGET_SIZE = 32;
    // Blur passes a record may ask for; more are cut to this (reported).
    static constexpr int MAX_BLUR_PASSES = 32;
    // Glow types: blur steps of 2.5 and 1 texels.
    enum EStepMode : int32_t
    {
        STEP_SMOOTH = 0,
        STEP_PRECISE = 1,
    };

    CPostProcessScattering();
    ~CPostProcessScattering() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    static void BuildVarList(VARIABLE_LIST* pList);

    // Reads a record of version 1 to 3 (older ones take the later fields' defaults) and joins
    // the renderer node it names; writes version 3.
    void Serialize(VArchive& ar) override;

    std::string GetVariableValue(const char* szName) const override;
    // Takes the value; when initialised, the glow's constants are set again at once.
    bool SetVariable(const char* szName, const char* szValue) override;

    // Loads the shader library and makes both passes; without the library (reported by the
    // loader), or without its effects, the component stays uninitialised and draws nothing.
    void InitializePostProcessor() override;
    void DeInitializePostProcessor() override;
    // Inside the scene editor only: the scattering pass (in the game the render loop draws it).
    void Execute() override;

    // The full-screen scattering pass over the current render context; whether it was drawn.
    bool DrawScatteringPass();
    // The glow, while it is enabled and the component active; whether it was drawn.
    bool DrawGlowPass();
    // The three fog vectors for the current render context's far clip distance, cached.
    void UpdateFogParams();
    // A cached fog vector (0 to 2).
    const VisVector4_t& GetFogParams(int iIndex) const { return m_avFogParams[iIndex < 0 ? 0 : iIndex > 2 ? 2 : iIndex]; }
    // The glow's colour as last turned towards the camera's heading.
    const VColorRef& GetGlowColour() const { return m_CurrentGlowColour; }
    bool IsGlowEnabled() const { return m_bBluuActive; }
    int GetBlurPasses() const { return m_iBlurPasses; }

    // The sun's direction of the view: the current scene's light direction in the game, the
    // first sun glare's (else (0, 0.7, -0.7)) in the scene editor. False outside a scene with
    // a configuration record: the constants that need it are then left as they were.
    static bool GetSunDirection(VisVector_cl& vSun);

protected:
    void PrepareScatteringPass();
    void ReleaseScatteringPass();
    void PrepareGlow();
    void SetupGlowConstants();
    void UpdateGlowColour();
    void ReleaseGlow();

private:
    std::vector<SBoundVariable> GetBindings() const;
    // Blur passes above MAX_BLUR_PASSES (or not a number) are said as bad input of szSource and
    // become MAX_BLUR_PASSES; the whole passes drawn follow (none below 0).
    void ClampBlurPasses(const char* szMethod, const char* szSource);

    // Editable variables.
    float m_fFogNearHeight = 0.0f;
    float m_fFogDistanceHeight = 0.0f;
    float m_fFogDistanceCurveShape = 0.0f;
    float m_fFogRangeNear = 0.0f;
    float m_fFogRangeFar = 0.0f;
    float m_fFogRangeCurve = 0.0f;
    float m_fFogDistance = 0.0f;
    float m_fFogDensityDistance = 0.0f;
    float m_fFogDensityHeight = 0.0f;
    float m_fFogCameraInfluence = 0.0f;
    VColorRef m_vFogHorizonColor;
    VColorRef m_vFogNearColor;
    float m_fFogColorCurveShape = 0.0f;
    float m_fFogGlowSize = 0.0f;
    VColorRef m_vSunInnerColor;
    VColorRef m_vSunOuterColor;
    float m_fSunColorCurveShape = 0.0f;
    float m_fSunGlowSize = 0.0f;
    bool m_bBluuActive = false;
    VColorRef m_vBluuColorSun;
    VColorRef m_vBluuColorBack;
    int32_t m_iBluuStepMode = STEP_SMOOTH;
    float m_fBluuBlurPasses = 0.0f;
    float m_fBluuFarFadeOffPow = 0.0f;
    float m_fBluuNearFadeOffPow = 0.0f;
    VColorRef m_vTintColor;
    float m_fTintPow = 0.0f;
    float m_fTintBias = 0.0f;
    float m_fDebugShowFogDensity = 0.0f;
    // The sun parameters' third value: kept in the record, not editable.
    float m_fSunParam3 = 0.0f;

    int m_iBlurPasses = 0;
    VColorRef m_CurrentGlowColour;
    VisVector4_t m_vSunDir{0.0f, 0.0f, 0.0f, 1.0f};
    VisVector4_t m_avFogParams[3] = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

    VSmartPtr<VCompiledEffect> m_spScatteringEffect;
    VSmartPtr<VCompiledShaderPass> m_spScatteringPass;
    VSmartPtr<VCompiledEffect> m_spGlowEffect;
    VSmartPtr<VCompiledShaderPass> m_spClampZPass;
    VSmartPtr<VCompiledShaderPass> m_spBlurPass;         // horizontal
    VSmartPtr<VCompiledShaderPass> m_spBlurVerticalPass;
    VSmartPtr<VCompiledShaderPass> m_spFinalStagePass;
    VSmartPtr<VTextureObject> m_spSceneColour;
    VSmartPtr<VTextureObject> m_spDepth;
    VSmartPtr<VTextureObject> m_spGlowTarget;
    VSmartPtr<VTextureObject> m_spGlowTemp;
    VSmartPtr<VisRenderContext_cl> m_spGlowContext;
};
