/*
 * Folds the listed screen-look requests into one target per component and moves the components
 * there over time. AddRequest and RemoveRequest change the priority list and call BlendRequests,
 * which hands new targets to the glow and tone-mapping effects and to the depth-of-field manager.
 * Update then advances the progress and ApplyForViewport writes the interpolated glow and tone
 * mapping, so a new target shows only after both have run. ApplyForViewport also feeds back into
 * the list, because it raises or withdraws the sun-glare request. The base request, made from the
 * components' state at construction, stays listed until destruction and is what the view returns
 * to when the others are gone.
 */
#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"

#include "Game/Cameras/DOFManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/CustomRenderLoop/SunOnScreen.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRenderer.h"

#include <cmath>

namespace
{
// The order must follow ERequestKind. A kind added there without a name here would leave a null
// pointer, which DescribeRequests would pass to std::string.
const char* const KIND_NAMES[CPostprocessManager::KIND_COUNT] = {"KillCam",   "Cinematic", "Death",  "Pause",
                                                                 "PlayerHit", "SunGlare",  "AceMode"};

// The renderer node of the camera manager's player, or node 0 without a camera manager. Callers
// have to expect null.
IVRendererNode* ViewNode(const CPlayerVNCameraManager* pCameras)
{
    return Vision::Renderer.GetRendererNode(pCameras ? pCameras->GetPlayerIndex() : 0);
}

// The first post-processor of the requested type wins. A null node ends the loop before its first
// pass and gives null.
template <class TComponent>
TComponent* FindComponent(const IVRendererNode* pNode)
{
    for (int i = 0; pNode && i < pNode->GetPostProcessorCount(); ++i)
        if (TComponent* pComponent = dynamic_cast<TComponent*>(pNode->GetPostProcessor(i)))
            return pComponent;
    return nullptr;
}

// A time as given, a value that is not a number taken as 0.
float SaneTime(float fTime) { return std::isnan(fTime) ? 0.0f : fTime; }

// A weight as given, held at 0 and above (a weight that is not a number is 0).
float SaneWeight(float fWeight)
{
    // Written as a negated test so that NaN, for which every comparison is false, ends here too.
    if (!(fWeight > 0.0f))
        return 0.0f;
    return fWeight > SPostProcessBlock::MAX_VALUE ? SPostProcessBlock::MAX_VALUE : fWeight;
}

// ---- reading and writing the components

SGlowParams ReadParams(const VPostProcessGlow* pGlow)
{
    SGlowParams params;
    if (!pGlow)
    {
        // Without a component the record is switched off, so the blend skips a base block made
        // from it.
        params.m_iBlurPasses = 0;
        params.m_fBias = params.m_fExponent = params.m_fScale = 1.0f;
        params.m_iMode = 0;
        params.m_bEnabled = false;
        return params;
    }
    params.m_iBlurPasses = pGlow->GetBlurPasses();
    pGlow->GetGlowParameters(params.m_fBias, params.m_fExponent, params.m_fScale);
    params.m_iMode = pGlow->GetDownScaleMode();
    params.m_bEnabled = pGlow->IsActive();
    // What a component shows is a complete look, not an offset, so the blend must treat it as a
    // base.
    params.m_bAdditive = false;
    return params;
}

SToneMappingParams ReadParams(const VPostProcessToneMapping* pTone)
{
    SToneMappingParams params;
    if (!pTone)
    {
        // Unit saturation, contrast and brightness, switched off like the glow record above.
        params.m_fSaturation = params.m_fContrast = params.m_fBrightness = 1.0f;
        params.m_iType = 0;
        params.SetTintColor(0);
        params.m_fMotionBlurFeedback = 0.0f;
        params.m_bEnabled = false;
        return params;
    }
    params.m_fSaturation = pTone->GetSaturation();
    params.m_fContrast = pTone->GetContrast();
    params.m_fBrightness = pTone->GetBrightness();
    params.m_iType = pTone->GetToneMapType();
    params.SetTintColor(pTone->GetTintColor());
    params.m_fMotionBlurFeedback = pTone->GetMotionBlurFeedback();
    params.m_bEnabled = pTone->IsActive();
    params.m_bAdditive = false;
    return params;
}

// The component must not be null; SetParams tests it before calling either overload.
void WriteParams(VPostProcessGlow* pGlow, const SGlowParams& params)
{
    pGlow->SetActive(params.m_bEnabled);
    pGlow->SetBlurPasses(params.m_iBlurPasses);
    pGlow->SetDownScaleMode(params.m_iMode);
    pGlow->SetGlowParameters(params.m_fBias, params.m_fExponent, params.m_fScale);
}

void WriteParams(VPostProcessToneMapping* pTone, const SToneMappingParams& params)
{
    pTone->SetActive(params.m_bEnabled);
    pTone->SetToneMapping(params.m_iType, params.m_fSaturation, params.m_fContrast, params.m_fBrightness,
                          params.GetTintColor(), params.m_fMotionBlurFeedback);
}
} // namespace

// ---- CPostprocessEffect ---------------------------------------------------------------------

template <class TComponent, class TParams>
CPostprocessEffect<TComponent, TParams>::CPostprocessEffect(CPlayerVNCameraManager* pCameras) : m_pCameras(pCameras)
{
    // The component has to be found before the next line reads it. Equal start and target leave
    // the effect idle with nothing to interpolate.
    m_pComponent = FindComponent<TComponent>(ViewNode(m_pCameras));
    m_Start = m_Target = GetCurrentParams();
}

template <class TComponent, class TParams>
void CPostprocessEffect<TComponent, TParams>::AttachToRenderer()
{
    // If the node lacks this component the pointer becomes null, and Update and Apply do nothing
    // from then on. A transition under way keeps its start, target and progress and goes on with
    // the component found.
    if (const IVRendererNode* pNode = ViewNode(m_pCameras))
        m_pComponent = FindComponent<TComponent>(pNode);
}

template <class TComponent, class TParams>
TParams CPostprocessEffect<TComponent, TParams>::GetCurrentParams() const
{
    // The component's type selects the ReadParams overload, which also deals with null.
    return ReadParams(m_pComponent);
}

template <class TComponent, class TParams>
void CPostprocessEffect<TComponent, TParams>::SetParams(const TParams& params)
{
    if (m_pComponent)
        WriteParams(m_pComponent, params);
}

template <class TComponent, class TParams>
void CPostprocessEffect<TComponent, TParams>::SetTarget(const TParams& target, float fTime)
{
    // Starting from what the component holds now keeps an interrupted change smooth: a value
    // halfway from 1 to 2 sets off from 1.5 towards its new target.
    Begin(GetCurrentParams(), target, fTime);
}

template <class TComponent, class TParams>
void CPostprocessEffect<TComponent, TParams>::Begin(const TParams& start, const TParams& target, float fDuration)
{
    m_Start = start;
    m_Start.m_bAdditive = false;
    m_Target = target;
    m_fElapsed = 0.0f;
    m_fDuration = fDuration;
    // Progress starts at 0 even for a duration of 0, so Apply writes the start state until an
    // Update has run.
    m_fProgress = 0.0f;
    m_bActive = true;
}

template <class TComponent, class TParams>
void CPostprocessEffect<TComponent, TParams>::Update(float fRealDt)
{
    if (!m_pComponent)
        return;
    // With a duration of 0.5 s and steps of 0.2 s the progress is 0.4, 0.8, then 1.2 held at 1. A
    // duration of zero or less goes straight to 1.
    if (m_fDuration > 0.0f)
    {
        m_fElapsed += fRealDt;
        m_fProgress = m_fElapsed / m_fDuration;
        if (m_fProgress > 1.0f)
        {
            m_fElapsed = m_fDuration;
            m_fProgress = 1.0f;
        }
    }
    else
        m_fProgress = 1.0f;
}

template <class TComponent, class TParams>
void CPostprocessEffect<TComponent, TParams>::Apply()
{
    // Once a transition has ended, the component is no longer written until the next Begin.
    if (!m_pComponent || !m_bActive)
        return;
    SetParams(TParams::Lerp(m_Start, m_Target, m_fProgress));
    // The exact comparison works because Update sets progress to exactly 1.0f when it passes the
    // end.
    if (m_fProgress == 1.0f)
        m_bActive = false;
}

// The member bodies are defined in this source file, so only the pairs instantiated here can be
// linked from elsewhere; a new pair needs its own line.
template class CPostprocessEffect<VPostProcessGlow, SGlowParams>;
template class CPostprocessEffect<VPostProcessToneMapping, SToneMappingParams>;

// ---- CPostprocessManager --------------------------------------------------------------------

CPostprocessManager::CPrioritablePostProcess::CPrioritablePostProcess(const SPostProcessBlock* pBlock) : m_pBlock(pBlock)
{
    // A block priority of 0 leaves the priority that COrvexPrioritable starts with. It is read
    // only here, so later changes to the block do not move the request.
    if (pBlock && pBlock->m_iPriority != 0)
        SetPriority(pBlock->m_iPriority);
}

const char* CPostprocessManager::GetKindName(int iKind)
{
    return iKind >= 0 && iKind < KIND_COUNT ? KIND_NAMES[iKind] : "Unknown";
}

// The order matters: the effects must exist before their state can fill the base block, and that
// block must be complete before the request made from it is listed.
CPostprocessManager::CPostprocessManager(CPlayerVNCameraManager* pCameras) : m_pCameras(pCameras)
{
    // The base block: nothing but the components' own state, the last of the list.
    m_BaseBlock.m_fChangeTime = m_BaseBlock.m_fMinChangeBackTime = m_BaseBlock.m_fMaxChangeBackTime = 0.0f;
    m_BaseBlock.m_fStart = m_BaseBlock.m_fFovMultiplier = m_BaseBlock.m_fFrustumDistance = 0.0f;
    m_BaseBlock.m_iPriority = BASE_PRIORITY;
    m_BaseBlock.m_bAllowLerp = true;
    m_BaseBlock.m_DOF = SDOFParams::Zero();

    m_pDOFManager = new CDOFManager(pCameras);
    m_pGlow = new CPostprocessGlowEffect(pCameras);
    m_pToneMapping = new CPostprocessToneMappingEffect(pCameras);

    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    m_BaseBlock.m_Glow = m_pGlow->GetCurrentParams();
    // Kept without the offsets, as the start of the first transition; the base block receives the
    // raised values. A saturation of 1.0 with an offset of 0.1 gives a base of 1.1.
    const SToneMappingParams present = m_pToneMapping->GetCurrentParams();
    m_BaseBlock.m_ToneMapping = present;
    if (pGlobalData)
    {
        const CPhysicsData& physics = pGlobalData->m_physicsData;
        m_BaseBlock.m_ToneMapping.m_fSaturation += physics.GetWorldSaturation();
        m_BaseBlock.m_ToneMapping.m_fContrast += physics.GetWorldContrast();
        m_BaseBlock.m_ToneMapping.m_fBrightness += physics.GetWorldBrightness();
    }
    // The offsets reach the screen at the first update and application.
    m_pToneMapping->Begin(present, m_BaseBlock.m_ToneMapping, 0.0f);

    // The constructor reads the block's priority, so BASE_PRIORITY must be set by now.
    m_pBaseRequest = new CPrioritablePostProcess(&m_BaseBlock);
    m_Requests.Insert(m_pBaseRequest);

    // The kinds' blocks of the current scene; outside a mission's scenes none is bound.
    const int32_t iScene = pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
    // The range is tested before the scene number is used as an index into m_postProcessData.
    if (pGlobalData && iScene >= 0 && iScene < SCENE_CONFIG_COUNT)
    {
        m_iScene = iScene;
        CPostProcessData& data = pGlobalData->m_postProcessData[iScene];
        const CConfigData* pConfig = GetConfigData();
        const CPhysicsData& physics = pGlobalData->m_physicsData;
        // The defaults are loaded into the global data first, because the blocks read below come
        // from it.
        data.LoadDefaults(pConfig ? pConfig->GetQualityLevel() : 0, physics.GetWorldSaturation(),
                          physics.GetWorldContrast(), physics.GetWorldBrightness());
        for (int i = 0; i < KIND_COUNT; ++i)
            m_aBlocks[i] = SPostProcessBlock::FromImage(data.GetBlock(i));
    }
    else
    {
        // The requests below still need valid blocks to point to, so each gets one made without an
        // image.
        for (int i = 0; i < KIND_COUNT; ++i)
            m_aBlocks[i] = SPostProcessBlock::FromImage(nullptr);
        if (pGlobalData)
            ORVEX_REPORT("CPostprocessManager::CPostprocessManager",
                         "Scene %d has no post-process settings: no screen-look request takes effect.\n",
                         static_cast<int>(iScene));
    }
    // Every kind gets its request up front but is not listed yet; AddRequest does that. The
    // pointers into m_aBlocks stay valid because the array is a member and the manager cannot be
    // copied.
    for (int i = 0; i < KIND_COUNT; ++i)
        m_apRequests[i] = new CPrioritablePostProcess(&m_aBlocks[i]);
}

CPostprocessManager::~CPostprocessManager()
{
    delete m_pDOFManager;
    delete m_pGlow;
    delete m_pToneMapping;
    // Each request leaves the list before it is deleted, so the list does not keep a dangling
    // pointer.
    m_Requests.Remove(m_pBaseRequest);
    delete m_pBaseRequest;
    for (CPrioritablePostProcess*& pRequest : m_apRequests)
    {
        m_Requests.Remove(pRequest);
        delete pRequest;
        pRequest = nullptr;
    }
}

// Null for a kind out of range, so callers need a single test for both an invalid kind and a
// missing request.
CPostprocessManager::CPrioritablePostProcess* CPostprocessManager::Request(int iKind) const
{
    return iKind >= 0 && iKind < KIND_COUNT ? m_apRequests[iKind] : nullptr;
}

void CPostprocessManager::AttachToRenderer()
{
    m_pToneMapping->AttachToRenderer();
    m_pGlow->AttachToRenderer();
    m_pDOFManager->AttachToRenderer();
    ++m_iAttachCount;
}

void CPostprocessManager::AddRequest(int iKind, CEntity3D* pFocus, float fWeight, float fTime)
{
    CPrioritablePostProcess* pRequest = Request(iKind);
    if (!pRequest || !pRequest->GetBlock()->HasEnabledGroup())
        return;
    const SPostProcessBlock& block = *pRequest->GetBlock();
    // A block that does not allow interpolation is applied in full, whatever weight was asked for.
    float fNewWeight = block.m_bAllowLerp ? SaneWeight(fWeight) : 1.0f;
    float fOldWeight = 0.0f;
    const bool bListed = m_Requests.Contains(pRequest);
    if (bListed)
    {
        // An unchanged weight must not blend again: UpdateSunGlare may call this every frame, and
        // each blend restarts the transition. A new focus or time passed with the same weight is
        // therefore ignored too.
        if (pRequest->GetWeight() == fNewWeight)
            return;
        fOldWeight = pRequest->GetWeight();
    }
    pRequest->SetWeight(fNewWeight);
    if (!bListed)
        m_Requests.Insert(pRequest);
    // Only calls that lead to a blend are counted.
    ++m_aiAdded[iKind];
    fTime = SaneTime(fTime);
    // A change from 0.25 to 0.75 with a change time of 2 s takes 1 s. A request not yet listed
    // counts from 0, even though its object still holds the weight of its last use.
    if (fTime < 0.0f)
        fTime = std::fabs(fOldWeight - fNewWeight) * block.m_fChangeTime;
    BlendRequests(fTime, pFocus);
}

void CPostprocessManager::RemoveRequest(int iKind, float fTime)
{
    CPrioritablePostProcess* pRequest = Request(iKind);
    if (!pRequest || !pRequest->GetBlock()->HasEnabledGroup() || !m_Requests.Contains(pRequest))
        return;
    m_Requests.Remove(pRequest);
    fTime = SaneTime(fTime);
    // No focus object is passed, so depth of field that stays enabled through another request
    // keeps the focus point it had.
    BlendRequests(fTime >= 0.0f ? fTime : pRequest->GetBlock()->m_fMinChangeBackTime, nullptr);
}

void CPostprocessManager::BlendRequests(float fTime, CEntity3D* pFocus)
{
    // Each group has two sums: a base for complete looks and an add for offsets, joined only after
    // the loop.
    SToneMappingParams toneBase = SToneMappingParams::Zero();
    SToneMappingParams toneAdd = SToneMappingParams::Zero();
    SGlowParams glowBase = SGlowParams::Zero();
    SGlowParams glowAdd = SGlowParams::Zero();
    SDOFParams dofBase = SDOFParams::Zero();
    SDOFParams dofAdd = SDOFParams::Zero();

    // From the base request (the highest priority number) to the request with the last word.
    for (int i = m_Requests.GetCount() - 1; i >= 0; --i)
    {
        const CPrioritablePostProcess* pRequest = static_cast<const CPrioritablePostProcess*>(m_Requests.GetAt(i));
        const SPostProcessBlock& block = *pRequest->GetBlock();
        const float w = pRequest->GetWeight();
        // For complete looks, the first enabled block is taken whole whatever its weight, full
        // weight replaces, and part weight interpolates: a saturation of 1.0 blended with 0.0 at
        // 0.25 gives 0.75. For offsets, full weight sums, while part weight moves the sum towards
        // the block: 0.2 and 0.6 give 0.8 at full weight but 0.4 at 0.5.
        if (block.m_ToneMapping.m_bEnabled)
        {
            if (block.m_ToneMapping.m_bAdditive)
                toneAdd = w >= 1.0f ? SToneMappingParams::Add(toneAdd, block.m_ToneMapping)
                                    : SToneMappingParams::Lerp(toneAdd, block.m_ToneMapping, w);
            else if (!toneBase.m_bEnabled || w >= 1.0f)
                toneBase = block.m_ToneMapping;
            else
                toneBase = SToneMappingParams::Lerp(toneBase, block.m_ToneMapping, w);
        }
        // The same scheme for the glow. In a view without a glow component the base block's glow
        // is off, so the first request with a complete glow becomes the base.
        if (block.m_Glow.m_bEnabled)
        {
            if (block.m_Glow.m_bAdditive)
                glowAdd = w >= 1.0f ? SGlowParams::Add(glowAdd, block.m_Glow) : SGlowParams::Lerp(glowAdd, block.m_Glow, w);
            else if (!glowBase.m_bEnabled || w >= 1.0f)
                glowBase = block.m_Glow;
            else
                glowBase = SGlowParams::Lerp(glowBase, block.m_Glow, w);
        }
        if (block.m_DOF.m_bEnabled)
        {
            if (block.m_DOF.m_bAdditive)
                dofAdd = w >= 1.0f ? SDOFParams::Add(dofAdd, block.m_DOF) : SDOFParams::Lerp(dofAdd, block.m_DOF, w);
            else if (!dofBase.m_bEnabled || w >= 1.0f)
                dofBase = block.m_DOF;
            else
                dofBase = SDOFParams::Lerp(dofBase, block.m_DOF, w);
        }
    }
    // Offsets need an enabled base to act on; without one they are dropped.
    if (toneBase.m_bEnabled && toneAdd.m_bEnabled)
        toneBase = SToneMappingParams::Add(toneBase, toneAdd);
    if (glowBase.m_bEnabled && glowAdd.m_bEnabled)
        glowBase = SGlowParams::Add(glowBase, glowAdd);
    if (dofBase.m_bEnabled && dofAdd.m_bEnabled)
        dofBase = SDOFParams::Add(dofBase, dofAdd);

    m_pToneMapping->SetTarget(toneBase, fTime);
    m_pGlow->SetTarget(glowBase, fTime);
    // The focus point changes only when a focus object is given, but depth of field is switched on
    // or off with every blend.
    if (dofBase.m_bEnabled && pFocus)
        m_pDOFManager->SetFocusPoint(pFocus, dofBase.m_fFocusDepth, dofBase.m_fBlurRadius, fTime);
    m_pDOFManager->SetEnabled(dofBase.m_bEnabled, fTime);
    ++m_iTransitions;
}

void CPostprocessManager::Update(float fDt)
{
    // Real time: the screen's transitions are not slowed by slow motion.
    COrvexEngine* pEngine = GetOrvexEngine();
    AdvanceTransitions(pEngine ? pEngine->GetUnscaledTimeStep() : fDt);
}

void CPostprocessManager::AdvanceTransitions(float fRealDt)
{
    // The glow and tone-mapping effects only move their progress here; their components are
    // written in ApplyForViewport.
    m_pDOFManager->Update(fRealDt);
    m_pGlow->Update(fRealDt);
    m_pToneMapping->Update(fRealDt);
}

void CPostprocessManager::ApplyForViewport(int iViewportIndex)
{
    m_pDOFManager->SetPlayerIndex(iViewportIndex);
    m_pGlow->Apply();
    m_pToneMapping->Apply();
    // Runs after both writes, so a glare transition begun here starts from the state just written
    // and first advances at the next update.
    UpdateSunGlare(iViewportIndex);
}

// Keeps the glare request listed while the sun is on screen and its corona visible. Every other
// outcome falls through to the withdrawal at the end.
void CPostprocessManager::UpdateSunGlare(int /*iViewportIndex*/)
{
    const IVRendererNode* pNode = ViewNode(m_pCameras);
    VisRenderContext_cl* pContext = pNode ? pNode->GetReferenceContext() : nullptr;
    if (pContext)
    {
        float fX = 0.0f;
        float fY = 0.0f;
        int iWidth = 0;
        int iHeight = 0;
        pContext->GetSize(iWidth, iHeight);
        // The sun on the screen's edge is out of view.
        if (ProjectSunToScreen(*pContext, fX, fY) && fX > 0.0f && fX < static_cast<float>(iWidth) && fY > 0.0f && fY < static_cast<float>(iHeight))
        {
            // The light's index is kept once found; while it is negative the search is repeated
            // each frame the sun is on screen.
            if (m_iCoronaLight < 0)
            {
                // The sun's corona light found; its glare can start next frame.
                m_iCoronaLight = FindSunCoronaLight();
            }
            else
            {
                const float fIntensity = pContext->GetCoronaVisibility(m_iCoronaLight);
                if (fIntensity > 0.0f)
                {
                    // The visibility serves as the weight, and the negative time makes the
                    // transition proportional to its change, so a small flicker gets a short one.
                    AddRequest(SUN_GLARE, nullptr, fIntensity, -1.0f);
                    m_bSunGlareActive = true;
                    return;
                }
            }
        }
    }
    // The flag limits the withdrawal to the first frame without glare.
    if (m_bSunGlareActive)
    {
        RemoveRequest(SUN_GLARE, -1.0f);
        m_bSunGlareActive = false;
    }
}

bool CPostprocessManager::IsRequested(int iKind) const
{
    const CPrioritablePostProcess* pRequest = Request(iKind);
    return pRequest && m_Requests.Contains(pRequest);
}

float CPostprocessManager::GetWeight(int iKind) const
{
    // IsRequested is false for an invalid kind, so Request cannot be null here. An unlisted kind
    // gives 0 although its object keeps its last weight.
    return IsRequested(iKind) ? Request(iKind)->GetWeight() : 0.0f;
}

int CPostprocessManager::GetListedKind(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_Requests.GetCount())
        return -1;
    // Kinds are recognised by comparing pointers. The base request matches none and gives -1, as
    // does an index out of range.
    const COrvexPrioritable* pItem = m_Requests.GetAt(iIndex);
    for (int i = 0; i < KIND_COUNT; ++i)
        if (m_apRequests[i] == pItem)
            return i;
    return -1;
}

// One glare raised, changed once and withdrawn reads "2 requests (SunGlare 2), 3 transitions":
// removals start a transition but are not counted as requests.
std::string CPostprocessManager::DescribeRequests() const
{
    int iTotal = 0;
    std::string sKinds;
    for (int i = 0; i < KIND_COUNT; ++i)
    {
        iTotal += m_aiAdded[i];
        if (m_aiAdded[i] == 0)
            continue;
        sKinds += (sKinds.empty() ? "" : ", ") + std::string(KIND_NAMES[i]) + " " + std::to_string(m_aiAdded[i]);
    }
    return std::to_string(iTotal) + " requests (" + (sKinds.empty() ? std::string("none") : sKinds) + "), " +
           std::to_string(m_iTransitions) + " transitions";
}
