// Post-processors of a renderer node: effects run over the node's picture after its contexts
// have drawn, in the node's order (Platform/Vision/VisForwardRenderingSystem.h). Each kind is a
// typed object whose settings are variables read and written by name as text (VisVariable_cl);
// an inactive post-processor is skipped. Running one records it with the node and the values
// of all its variables in the frame record, then runs its own per-frame work (Execute; the
// engine's kinds draw nothing). Post-processors are counted: the node holds a reference to each
// of its own, tells it that it belongs to the node and initialises it when it takes it, and
// de-initialises it when it lets it go. Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisRenderLoop.h"
#include "Platform/Vision/VisTypedObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IVRendererNode;
class VArchive;

class VPostProcessingBaseComponent : public VTypedObject, public VRefCounter
{
public:
    VPostProcessingBaseComponent() = default;
    // Post-processors run in ascending priority.
    VPostProcessingBaseComponent(IVRendererNode* pOwner, float fPriority) : m_pOwner(pOwner), m_fPriority(fPriority) {}

    // The renderer node the post-processor belongs to (not owned; null for none).
    IVRendererNode* GetOwner() const { return m_pOwner; }
    void SetOwner(IVRendererNode* pOwner) { m_pOwner = pOwner; }
    float GetPriority() const { return m_fPriority; }

    // Makes (and lets go of) what the post-processor draws with; the engine's kinds have
    // nothing to make.
    virtual void InitializePostProcessor() { m_bIsInitialized = true; }
    virtual void DeInitializePostProcessor() { m_bIsInitialized = false; }
    bool IsInitialized() const { return m_bIsInitialized; }
    // The post-processor's own work each frame it runs (nothing for the engine's kinds).
    virtual void Execute() {}

    // ---- scene files: a post-processor names its renderer node in its record, as the slot
    // number (int32: 0 for none, else 1 to MAX_RENDERER_NODES)

    // Reads (or writes) the base component's own record: its active switch (int32 0 or 1; 0
    // when the archive holds another value, a fault).
    void SerializeComponentBase(VArchive& ar);
    // Reads (or writes) the node reference. Read, a number out of range is a fault of the
    // archive; the slot is kept for AttachAfterRead.
    void SerializeOwner(VArchive& ar);
    // After a record of a scene object's class was read without a fault: while the
    // post-processor is in the engine world the scene holds a reference to it, until it
    // disposes it; and the node of the slot takes it (and initialises it). A slot without a node is reported and nothing takes it.
    void AttachAfterRead(VArchive& ar);
    // The slot a saving record names: the owner's, else the one set (0 at first).
    void SetOwnerSlot(int iSlot) { m_iOwnerSlot = iSlot; }
    int GetOwnerSlot() const;
    // Leaves the engine world and the node it belongs to, and lets go of the scene's
    // reference (either may have been the last).
    void DisposeObject() override;

    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }

    const VisVariable_cl* GetVariable(const char* szName) const override;
    std::string GetVariableValue(const char* szName) const override;
    bool SetVariable(const char* szName, const char* szValue) override;
    // The class's variables in declaration order.
    int GetVariableCount() const { return static_cast<int>(GetVariables().size()); }
    const VisVariable_cl* GetVariableAt(int iIndex) const;

    // Runs over the picture of the node recorded at that index of the open frame's nodes:
    // recorded, then Execute.
    void Run(int iNodeRecord);

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    bool m_bIsInitialized = false;

    // The class's variables: by default those of the first variable list found on its type
    // record or a base type's (none without one).
    virtual const std::vector<VisVariable_cl>& GetVariables() const;

private:
    IVRendererNode* m_pOwner = nullptr;
    int m_iOwnerSlot = 0;
    bool m_bSceneReference = false;
    float m_fPriority = 0.0f;
    bool m_bActive = true;
    std::map<std::string, std::string> m_Values; // set variables; the others have their default
};

// The engine's post-process render loop for one post-processor: a post-processor that draws
// through a render context of its own gives the context this loop and adds the context to its
// node's contexts. The node then renders that context where the post-processor's turn comes
// (in priority order, with the context current) instead of running the post-processor itself;
// the loop runs it. The loop does not hold the post-processor: the post-processor holds the
// context, which holds the loop.
class VPostProcessRenderLoop : public IVisRenderLoop_cl
{
public:
    explicit VPostProcessRenderLoop(VPostProcessingBaseComponent* pPostProcessor) : m_pPostProcessor(pPostProcessor) {}
    VPostProcessingBaseComponent* GetPostProcessor() const { return m_pPostProcessor; }
    void OnDoRenderLoop(void* pUserData) override;

private:
    VPostProcessingBaseComponent* m_pPostProcessor;
};

// Adds the variables every post-processor has to a class's list, before the class's own (the
// base has none of its own here).
void VPostProcessingBaseComponent_BuildVarList(VARIABLE_LIST* pList);

// Tone mapping and colour grading of the node's picture (and the motion-blur feedback and the
// lens flares' colour changes it carries). Its parameters are its variables, so that the frame
// record shows them as set: the type (ToneMapType, by name), Saturation, Contrast, Brightness,
// TintColor ("R,G,B,A") and MotionBlurFeedback. Scene files carry its active switch and
// its variables (record version 0).
class VPostProcessToneMapping : public VPostProcessingBaseComponent
{
public:
    // The kinds of tone mapping, and their names in ToneMapType.
    enum ToneMapType_e
    {
        TONEMAP_NONE = 0,
        TONEMAP_SCALE = 1,
        TONEMAP_SCALE_MAP = 2,
        TONEMAP_GRADING = 3,
    };
    static const char* GetToneMapTypeName(int iType);

    // fSaturation, fContrast, fBrightness and fMotionBlurFeedback as given; uTint is a colour
    // value whose bytes from the lowest are blue, green, red and alpha (0xAARRGGBB). A type
    // outside the kinds is TONEMAP_NONE.
    void SetToneMapping(int iType, float fSaturation, float fContrast, float fBrightness, uint32_t uTint,
                        float fMotionBlurFeedback);
    int GetToneMapType() const;
    float GetSaturation() const;
    float GetContrast() const;
    float GetBrightness() const;
    uint32_t GetTintColor() const;
    float GetMotionBlurFeedback() const;

    void Serialize(VArchive& ar) override;
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override;
};

// Glow: the bright parts of the picture blurred and added. Its parameters are its variables:
// BlurPasses, Bias, Exponent, Scale and the downscale mode (DownscaleMode, by name). Scene files
// carry its active switch and its variables (record version 0).
class VPostProcessGlow : public VPostProcessingBaseComponent
{
public:
    // The picture the glow is blurred in: half or a quarter of the node's size.
    enum DownscaleMode_e
    {
        GLOW_DOWNSCALE_2X = 0,
        GLOW_DOWNSCALE_4X = 1,
    };

    int GetBlurPasses() const;
    void SetBlurPasses(int iPasses);
    void GetGlowParameters(float& fBias, float& fExponent, float& fScale) const;
    void SetGlowParameters(float fBias, float fExponent, float fScale);
    // A mode outside the two is GLOW_DOWNSCALE_2X.
    int GetDownScaleMode() const;
    void SetDownScaleMode(int iMode);

    void Serialize(VArchive& ar) override;
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override;
};

// Depth of field: the picture blurred away from the focus distance. Its three parameters (the
// focus distance, the focus depth and the blur radius) start at the class's defaults.
class VPostProcessDepthOfField : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

    // The parameters are its variables FocusPoint, FocusDepth and BlurRadius (0 for an index
    // outside them), so that the frame record shows them as set.
    void SetParams(float fParam1, float fParam2, float fParam3);
    float GetParam(int iIndex) const;

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override;
};

// Edge smoothing of the finished picture.
class VPostProcessFXAA : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override;
};
