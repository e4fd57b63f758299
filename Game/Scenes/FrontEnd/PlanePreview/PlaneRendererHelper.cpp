/*
 * Draws one menu aircraft into an off-screen target, with turning, zoom and a fade between planes.
 * SetPlane either cross-fades the paint, when the model stays the same, or starts a fade-out.
 * Update moves the fade on, swaps the model when it reaches zero, and otherwise turns the stored
 * input into camera distance and angles, which ApplyAngles hands to the plane and camera. The loop
 * set on the render context calls Render, which draws the plane and then a mask quad whose alpha
 * is the fade. That loop points back to the helper, so it is detached before the helper goes.
 */
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRendererHelper.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/MissionMenuDataCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRenderable.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderLoop.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t PREVIEW_RENDER_FLAGS = 0x114001;
constexpr float PREVIEW_FOV = 30.0f;     // degrees, horizontal
// The clip range is measured from the camera, which stands off the plane along x; model parts
// nearer than 5 or farther than 1000 units are cut.
constexpr float PREVIEW_NEAR = 5.0f;
constexpr float PREVIEW_FAR = 1000.0f;
} // namespace

// The preview context's loop: the shader provider's frame call, then the preview draws.
class CRTRenderLoop : public VisionRenderLoop_cl
{
public:
    explicit CRTRenderLoop(CPlaneRendererHelper* pHelper) : m_pHelper(pHelper) {}
    void OnDoRenderLoop(void* /*pUserData*/) override
    {
        // Taken and released on both paths, so the pair stays balanced when the helper has been
        // detached.
        TakeShaderProvider();
        if (m_pHelper)
            m_pHelper->Render();
        ReleaseShaderProvider();
    }
    // The helper goes before the loop when the context still holds it.
    void Detach() { m_pHelper = nullptr; }

private:
    CPlaneRendererHelper* m_pHelper; // not owned
};

// Holds references to the engine's objects. The context also refers to the camera, colour target
// and loop, so clearing a member here need not destroy its object.
struct CPlaneRendererHelper::SEngineParts
{
    VSmartPtr<VisRenderContext_cl> m_spContext;
    VSmartPtr<VTextureObject> m_spColor;
    VSmartPtr<VTextureObject> m_spDepth;
    VSmartPtr<VisContextCamera_cl> m_spCamera;
    VSmartPtr<CRTRenderLoop> m_spLoop;
    VSmartPtr<VTextureObject> m_spMask;
    VSmartPtr<VCompiledEffect> m_spMaskEffect;
    // First pass of the mask effect's default technique; null if any step of loading it failed,
    // and Render then leaves the quad out.
    VSmartPtr<VCompiledShaderPass> m_spMaskPass;
    // Kept from one plane to the next and dropped when the preview is emptied.
    VSmartPtr<VShaderEffectLib> m_aspPlaneLibraries[2];
};

// Converts the size from the screen's reference units to video pixels, then builds the target and
// loads the mask.
CPlaneRendererHelper::CPlaneRendererHelper(int32_t iPlayer, float fWidth, float fHeight)
    : m_iPlayer(iPlayer), m_pEngine(new SEngineParts)
{
    COrvexEngine* pOrvex = GetOrvexEngine();
    const CRenderManager* pRenderManager = pOrvex ? pOrvex->GetRenderManager() : nullptr;
    const SScreenViewport* pScreen = pRenderManager ? pRenderManager->GetScreenViewport(0) : nullptr;
    const float fVirtualWidth = pScreen ? pScreen->m_fReferenceWidth : 0.0f;
    const float fVirtualHeight = pScreen ? pScreen->m_fReferenceHeight : 0.0f;
    const float fVideoWidth = static_cast<float>(Vision::Video.GetXRes());
    const float fVideoHeight = static_cast<float>(Vision::Video.GetYRes());
    // Example: a video width of 1920 over a reference width of 1280 turns 400 units into 600
    // pixels. Without a screen viewport the size is 0 and the clamp below makes it 1.
    m_fWidth = fVirtualWidth > 0.0f ? fVideoWidth / fVirtualWidth * fWidth : 0.0f;
    m_fHeight = fVirtualHeight > 0.0f ? fVideoHeight / fVirtualHeight * fHeight : 0.0f;
    const float fLimit = static_cast<float>(VisDDSHeader::MAX_TEXTURE_SIZE);
    // The finite test comes first because min and max do not reliably remove a NaN.
    const float fClampedWidth = std::isfinite(m_fWidth) ? std::min(std::max(m_fWidth, 1.0f), fLimit) : 1.0f;
    const float fClampedHeight = std::isfinite(m_fHeight) ? std::min(std::max(m_fHeight, 1.0f), fLimit) : 1.0f;
    m_iTargetWidth = static_cast<int32_t>(fClampedWidth);
    m_iTargetHeight = static_cast<int32_t>(fClampedHeight);
    // Written as a negated range so that a NaN, which fails every comparison, is reported too.
    if (!(m_fWidth >= 1.0f && m_fHeight >= 1.0f && m_fWidth <= fLimit && m_fHeight <= fLimit))
        ORVEX_REPORT("CPlaneRendererHelper", "The preview of %g x %g units is %g x %g pixels; its target is %d x %d",
                     static_cast<double>(fWidth), static_cast<double>(fHeight), static_cast<double>(m_fWidth),
                     static_cast<double>(m_fHeight), m_iTargetWidth, m_iTargetHeight);
    // Only a size that is too small or not finite is replaced. A usable one keeps its fraction, so
    // 600.5 stays for the mask quad while the target is 600 wide.
    if (!std::isfinite(m_fWidth) || m_fWidth < 1.0f)
        m_fWidth = fClampedWidth;
    if (!std::isfinite(m_fHeight) || m_fHeight < 1.0f)
        m_fHeight = fClampedHeight;
    CreateRenderTarget();
    m_pEngine->m_spMask = Vision::TextureManager.Load2DTexture(ALPHA_MASK);
    if (Vision::Shaders.LoadShaderLibrary(MASK_LIBRARY))
        m_pEngine->m_spMaskEffect = Vision::Shaders.CreateEffect(MASK_EFFECT, "", 0);
    if (VCompiledTechnique* pTechnique = m_pEngine->m_spMaskEffect ? m_pEngine->m_spMaskEffect->GetDefaultTechnique() : nullptr)
        if (pTechnique->GetShaderCount() > 0)
            m_pEngine->m_spMaskPass = pTechnique->GetShader(0);
}

CPlaneRendererHelper::~CPlaneRendererHelper()
{
    // The plane goes first, while the shader libraries and the context are still held.
    m_pRenderable.reset();
    m_pEngine->m_spMask = nullptr;
    m_pEngine->m_spMaskPass = nullptr;
    m_pEngine->m_spMaskEffect = nullptr;
    for (VSmartPtr<VShaderEffectLib>& spLibrary : m_pEngine->m_aspPlaneLibraries)
        spLibrary = nullptr;
    ReleaseRenderTarget();
    StopInput();
}

// Needs the target size worked out by the constructor.
void CPlaneRendererHelper::CreateRenderTarget()
{
    SEngineParts& e = *m_pEngine;
    e.m_spColor = Vision::TextureManager.CreateRenderableTexture(COLOR_TARGET, m_iTargetWidth, m_iTargetHeight,
                                                                 VTEXTURE_FORMAT_A8R8G8B8);
    e.m_spDepth = Vision::TextureManager.CreateRenderableTexture(DEPTH_TARGET, m_iTargetWidth, m_iTargetHeight,
                                                                 VTEXTURE_FORMAT_A8R8G8B8);
    e.m_spCamera = new VisContextCamera_cl();
    // Looking along -x: forward (-1, 0, 0), left (0, -1, 0), up (0, 0, 1).
    VisMatrix3x3_cl mRotation;
    // The diagonal (-1, -1, 1) is a half turn about z. A camera at a positive x distance therefore
    // looks back at the plane at the origin.
    mRotation(0, 0) = -1.0f;
    mRotation(1, 1) = -1.0f;
    mRotation(2, 2) = 1.0f;
    e.m_spCamera->SetRotationMatrix(mRotation);
    e.m_spCamera->SetLabel("menu plane preview");
    e.m_spContext = new VisRenderContext_cl(CONTEXT_NAME);
    e.m_spContext->SetCamera(e.m_spCamera);
    e.m_spContext->SetFOV(PREVIEW_FOV, 0.0f);
    e.m_spContext->SetClipPlanes(PREVIEW_NEAR, PREVIEW_FAR);
    e.m_spContext->SetRenderFlags(PREVIEW_RENDER_FLAGS);
    e.m_spContext->SetRenderTarget(0, e.m_spColor);
    e.m_spLoop = new CRTRenderLoop(this);
    e.m_spContext->SetRenderLoop(e.m_spLoop);
    // Added last, once camera, target and loop are set, so the renderer does not get a half-built
    // context.
    Vision::Renderer.GetContexts().Add(e.m_spContext);
}

void CPlaneRendererHelper::ReleaseRenderTarget()
{
    SEngineParts& e = *m_pEngine;
    // Detached before anything is released: the context may keep the loop alive, and a later call
    // must not reach this helper.
    if (e.m_spLoop)
        e.m_spLoop->Detach();
    if (e.m_spContext)
    {
        Vision::Renderer.GetContexts().Remove(e.m_spContext);
        e.m_spContext->SetRenderLoop(nullptr);
        e.m_spContext->SetRenderTarget(0, nullptr);
    }
    e.m_spLoop = nullptr;
    e.m_spContext = nullptr;
    e.m_spCamera = nullptr;
    e.m_spColor = nullptr;
    e.m_spDepth = nullptr;
}

// Maps a stick value to -1..1 with a flat centre; a value that is not finite counts as centred.
float CPlaneRendererHelper::ApplyDeadZone(float fValue)
{
    if (!std::isfinite(fValue))
        return 0.0f;
    const float fClamped = std::min(std::max(fValue, -1.0f), 1.0f);
    if (std::fabs(fClamped) <= DEAD_ZONE)
        return 0.0f;
    const float fSign = fClamped > 0.0f ? 1.0f : -1.0f;
    // Subtracting the zone makes the output start from 0 at its edge instead of jumping. The
    // factor gives exactly 1 at full deflection when DEAD_ZONE is 0.2, as (1 - 0.2) * 1.25 = 1.
    return (fClamped - DEAD_ZONE * fSign) * 1.25f;
}

// Looks up the requested plane, which during a fade-out is already the next one and not the one on
// show. The static default keeps the returned reference valid when there is no record.
const SPlaneGalleryView& CPlaneRendererHelper::View() const
{
    static const SPlaneGalleryView s_Default;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SPlaneGalleryView* pView = pGlobalData ? pGlobalData->m_gameData.FindKeyedRecord(m_iRequestedPlane) : nullptr;
    return pView ? *pView : s_Default;
}

// NO_PLANE is a valid request and empties the preview. bForce reloads the model even when the
// group is unchanged.
void CPlaneRendererHelper::SetPlane(int32_t iPlane, bool bForce)
{
    if (iPlane < 0 || iPlane > NO_PLANE)
    {
        ORVEX_REPORT("CPlaneRendererHelper::SetPlane", "There is no plane %d; the preview is emptied", iPlane);
        iPlane = NO_PLANE;
    }
    if (m_fFadeSpeed != 0.0f)
    {
        // A fade runs: the next update swaps the model at once.
        m_fFade = 0.0f;
        m_fFadeSpeed = 0.0f;
    }
    else if (!bForce && iPlane != NO_PLANE && m_pRenderable && GetPlaneModelGroup(iPlane) == m_iModelGroup)
    {
        // The same aircraft: only the paint cross-fades.
        const SBasePlaneConfig* pRecord = CGlobalData::GetInstance()
                                              ? CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(iPlane)
                                              : nullptr;
        const STextureInfo* pTextures = pRecord ? &pRecord->m_VisualModel.m_aHighLODs[0].m_TextureInfo : nullptr;
        m_pRenderable->StartCamoBlend(pTextures ? pTextures->m_sColorMapTextureIntactFileName.AsChar() : "", 1.0f);
        // The model is not reloaded, so the renderable's GetPlane still gives the plane it was
        // built for, while View now follows the new one.
        m_iRequestedPlane = iPlane;
        return;
    }
    m_iRequestedPlane = iPlane;
    // A negative speed fades out; Update loads the requested plane, or empties the preview, when
    // the fade reaches zero.
    m_fFadeSpeed = -FADE_SPEED;
}

void CPlaneRendererHelper::SetDecal(int32_t iKind, int32_t iNumber)
{
    if (m_pRenderable)
        m_pRenderable->SetDecal(iKind, iNumber);
}

// Passes on the stored angles (yaw, pitch, roll) and camera position; changes to either array take
// effect only through this call.
void CPlaneRendererHelper::ApplyAngles()
{
    if (m_pRenderable)
        m_pRenderable->SetRotation(m_afAngles[0], m_afAngles[1], m_afAngles[2]);
    if (m_pEngine->m_spCamera)
        m_pEngine->m_spCamera->SetPosition(m_afCamera[0], m_afCamera[1], m_afCamera[2]);
}

void CPlaneRendererHelper::ResetView()
{
    if (m_pRenderable)
    {
        const SPlaneGalleryView& view = View();
        m_afCamera[0] = view.m_fCameraDistance;
        m_afCamera[1] = view.m_fCamY;
        m_afCamera[2] = view.m_fCamZ;
        m_afAngles[0] = view.m_fPlaneYaw;
        m_afAngles[1] = view.m_fPlanePitch;
        m_afAngles[2] = view.m_fPlaneRoll;
        ApplyAngles();
    }
    // Cleared even without a plane, so a stick still held has no effect until its next signal.
    m_fYawInput.store(0.0f);
    m_fPitchInput.store(0.0f);
    m_fZoomInput.store(0.0f);
}

void CPlaneRendererHelper::StartInput()
{
    if (!CInputAdapter::IsCreated())
        return;
    CInputAdapter::CPlayerInputAdapter& player = CInputAdapter::GetInstance()->GetPlayer(m_iPlayer);
    for (int32_t i = 0; i < CInputAdapter::MENU_ROTATE_SIGNALS; ++i)
        player.m_aMenuRotateSignals[i].Bind(this, &CPlaneRendererHelper::OnMenuRotateSignal);
    m_bInputBound = true;
}

void CPlaneRendererHelper::StopInput()
{
    // Listeners are removed only if StartInput bound them and the adapter still exists.
    if (m_bInputBound && CInputAdapter::IsCreated())
        for (int32_t i = 0; i < CInputAdapter::MENU_ROTATE_SIGNALS; ++i)
            CInputAdapter::GetInstance()->RemoveMenuRotateSignalListener(i, m_iPlayer, this);
    m_bInputBound = false;
    // Update keeps applying the last stored value, so without this the plane would go on turning
    // after the input stops.
    m_fYawInput.store(0.0f);
    m_fPitchInput.store(0.0f);
    m_fZoomInput.store(0.0f);
}

// Stores the latest value for each axis: 0 yaw, 1 pitch, 2 zoom. Zoom takes neither the dead zone
// nor the clamp.
void CPlaneRendererHelper::OnMenuRotateSignal(const CInputAdapter::SMenuRotateAnalogSignal& signal)
{
    if (signal.m_iId == 0)
        m_fYawInput.store(ApplyDeadZone(signal.m_fValue));
    else if (signal.m_iId == 1)
        m_fPitchInput.store(ApplyDeadZone(signal.m_fValue));
    else if (signal.m_iId == 2)
        m_fZoomInput.store(std::isfinite(signal.m_fValue) ? signal.m_fValue : 0.0f);
    // Set by a centred signal as well; from then on LoadPlane keeps the current view instead of
    // taking the new plane's own.
    m_bInputReceived.store(true);
}

// Called by Update at fade zero, after the old plane is released, so two models are not held at
// once.
void CPlaneRendererHelper::LoadPlane()
{
    SEngineParts& e = *m_pEngine;
    for (int i = 0; i < 2; ++i)
        if (!e.m_aspPlaneLibraries[i])
            e.m_aspPlaneLibraries[i] = Vision::Shaders.LoadShaderLibrary(PLANE_LIBRARIES[i]);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SPlaneGalleryTable* pLights = pGlobalData ? &pGlobalData->m_gameData.GetPlaneGalleryTable() : nullptr;
    m_pRenderable.reset(new CPlaneRenderable(m_iRequestedPlane, pLights));
    ++m_iLoads;
    // SetPlane compares against this group to decide whether a paint cross-fade is enough.
    m_iModelGroup = GetPlaneModelGroup(m_iRequestedPlane);
    m_fFadeSpeed = FADE_SPEED;
    const SPlaneGalleryView& view = View();
    if (m_bInputReceived.load())
    {
        // The player's distance and angles carry over, the distance within the new limits.
        m_afCamera[0] = std::min(std::max(m_afCamera[0], view.m_fMinDistance), view.m_fMaxDistance);
        m_afCamera[1] = view.m_fCamY;
        m_afCamera[2] = view.m_fCamZ;
    }
    else
    {
        m_afCamera[0] = view.m_fCameraDistance;
        m_afCamera[1] = view.m_fCamY;
        m_afCamera[2] = view.m_fCamZ;
        m_afAngles[0] = view.m_fPlaneYaw;
        m_afAngles[1] = view.m_fPlanePitch;
        m_afAngles[2] = view.m_fPlaneRoll;
    }
    ApplyAngles();
}

void CPlaneRendererHelper::Update(float fDt)
{
    // A NaN step would otherwise stay in the fade, distance and angles for good, since each adds
    // to its previous value.
    if (!std::isfinite(fDt) || fDt < 0.0f)
        fDt = 0.0f;
    if (m_fFadeSpeed != 0.0f)
    {
        m_fFade += m_fFadeSpeed * fDt;
        if (m_fFade >= 1.0f)
        {
            m_fFade = 1.0f;
            m_fFadeSpeed = 0.0f;
        }
        else if (m_fFade <= 0.0f)
        {
            m_fFade = 0.0f;
            m_pRenderable.reset();
            if (m_iRequestedPlane == NO_PLANE)
            {
                // Released before the purge below, because a library still held here would stay
                // loaded.
                for (VSmartPtr<VShaderEffectLib>& spLibrary : m_pEngine->m_aspPlaneLibraries)
                    spLibrary = nullptr;
                m_fFadeSpeed = 0.0f;
                m_iModelGroup = NO_GROUP;
                // What the plane used goes unless something else holds it.
                Vision::ResourceSystem.PurgeAllResources();
                // The next plane then starts from its own view and not from the one the player
                // left.
                m_bInputReceived.store(false);
            }
            else
                LoadPlane();
        }
    }
    if (!m_pRenderable)
        return;
    // Input waits until the fade ends, while the propellers and paint below keep moving. The
    // update that completes a fade-in already applies it.
    if (m_fFadeSpeed == 0.0f)
    {
        const SPlaneGalleryView& view = View();
        // Positive zoom brings the camera closer: an input of 1 over 0.1 seconds takes a tenth of
        // ZOOM_RATE off the distance, which is then held within the plane's limits.
        m_afCamera[0] -= m_fZoomInput.load() * fDt * ZOOM_RATE;
        m_afCamera[0] = std::min(std::max(m_afCamera[0], view.m_fMinDistance), view.m_fMaxDistance);
        m_afAngles[0] -= m_fYawInput.load() * fDt * TURN_RATE;
        m_afAngles[1] += m_fPitchInput.load() * fDt * TURN_RATE;
        ApplyAngles();
    }
    m_pRenderable->Update(fDt);
}

void CPlaneRendererHelper::Render()
{
    ++m_iRenders;
    // Cleared without a plane too, so an emptied preview does not keep the last aircraft.
    Vision::RenderLoopHelper.ClearScreen(0x7, 0x00000000u, 1.0f, 0, 0);
    if (m_pRenderable)
    {
        Vision::RenderLoopHelper.BeginEntityRendering();
        m_pRenderable->Render();
        Vision::RenderLoopHelper.EndEntityRendering();
        // Logs once per load, not once per frame, by comparing load counts.
        if (m_iLoggedLoad != m_iLoads)
        {
            m_iLoggedLoad = m_iLoads;
            const char* szModel = GetPlaneModelId(m_pRenderable->GetPlane());
            OrvexRunLog("plane preview: %s drawn into its %d x %d target", *szModel ? szModel : "(no model id)",
                        static_cast<int>(m_iTargetWidth), static_cast<int>(m_iTargetHeight));
        }
    }
    SEngineParts& e = *m_pEngine;
    if (!e.m_spMaskPass)
        return;
    const float fTexWidth = e.m_spMask ? static_cast<float>(e.m_spMask->GetTextureWidth()) : 2.0f;
    const float fTexHeight = e.m_spMask ? static_cast<float>(e.m_spMask->GetTextureHeight()) : 2.0f;
    // Shifts the mask by about half a texel: a 256-wide texture gives 0.5 / 255, roughly 0.002.
    // The size test avoids dividing by zero for a one-texel mask.
    const float fU = fTexWidth > 1.0f ? 0.5f / (fTexWidth - 1.0f) : 0.0f;
    const float fV = fTexHeight > 1.0f ? 0.5f / (fTexHeight - 1.0f) : 0.0f;
    const float afRect[4] = {0.0f, 0.0f, m_fWidth, m_fHeight};
    const float afUV[4] = {fU, fV, 1.0f + fU, 1.0f + fV};
    // The fade becomes the top byte over white: 0.5 gives 127, so the colour is 0x7FFFFFFF.
    const uint32_t uAlpha = static_cast<uint32_t>(std::min(std::max(m_fFade, 0.0f), 1.0f) * 255.0f);
    Vision::RenderLoopHelper.RenderQuadWithPass(e.m_spMaskPass, afRect, afUV, (uAlpha << 24) | 0xFFFFFFu, e.m_spMask);
}
