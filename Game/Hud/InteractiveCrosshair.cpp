/*
 * Draws the aiming crosshair with its heat overlay and ace bar, and projects world points onto a
 * viewport. Update projects the aim point, holds it inside the screen edges, moves the image box,
 * and steps a view state (steady, leaving, returning) that fades the parts when the aiming view is
 * lost or regained. UpdateFade comes last: while a Show or Hide runs it overrides those alphas,
 * otherwise it leads to UpdateHeat. The alphas in the sprites' materials double as the state of
 * these fades.
 */
#include "Game/Hud/InteractiveCrosshair.h"

#include "Game/Cameras/BasePlaneCamera.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageBox.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"

#include <cmath>

namespace
{
constexpr float kCross_IMAGE_SCALE = 0.6f;
constexpr float kCross_ACE_BAR_OFFSET_Y = -14.0f;
constexpr float kCross_VIEW_FADE_RATE = 10.0f;
constexpr float kCross_BAR_FOLLOW_RATE = 0.9f;
constexpr float kCross_ACE_BLINK_TIME = 0.2f;
constexpr float kCross_BLINKER_SPEED = 4.0f;
// The heat overlay: it shows from 80 % heat and reaches 0.8 at full heat; overheated it swings
// between 0.4 and 0.9. 5.0000005 is 1 / (1 - 0.8) in single precision.
constexpr float kCross_HEAT_START = 0.8f;
constexpr float kCross_HEAT_SCALE = 5.0000005f;
constexpr float kCross_HEAT_PULSE_LOW = 0.4f;
constexpr float kCross_HEAT_PULSE_HIGH = 0.9f;
constexpr float kCross_HEAT_PULSE_RATE = 4.0f;
const OrvexColorRGBAf kCross_ACE_BAR_BLUE(0.22f, 0.51f, 0.97f, 1.0f);

float CrossAlphaOf(CSprite2D* pSprite) { return pSprite->GetMaterial()->GetColor().a; }

// Moves a towards the target by fStep, landing on it exactly.
float CrossStepTowards(float fA, float fTarget, float fStep)
{
    // With a step of 0.1, 0.85 on the way to 0.9 gives 0.9, not 0.95. The step must not be
    // negative.
    if (fA < fTarget)
        return fA + fStep < fTarget ? fA + fStep : fTarget;
    if (fA > fTarget)
        return fA - fStep > fTarget ? fA - fStep : fTarget;
    return fA;
}

// Both helpers end on exactly 1 or 0, which the tests for equality with 1 in Update depend on.
float CrossRiseCapped(float fA, float fStep) { return fA + fStep < 1.0f ? fA + fStep : 1.0f; }
float CrossFallFloored(float fA, float fStep) { return fA - fStep > 0.0f ? fA - fStep : 0.0f; }

void CrossSetSpriteColour(CSprite2D* pSprite, const OrvexColorRGBAf& colour) { pSprite->GetMaterial()->SetColor(colour); }
} // namespace

CInteractiveCrosshair::CInteractiveCrosshair(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    // The image's own size comes from its atlas (one cell wide); a missing atlas stands in as
    // one texel (HudTextures), so the sizes never reach 0.
    const float fTextureWidth = HudTextures::GetWidth(TEXTURE);
    const float fTextureHeight = HudTextures::GetHeight(TEXTURE);
    // The atlas is four cells wide: one of 256 x 64 texels gives an image of 38.4 x 38.4 units.
    m_fImageWidth = fTextureWidth * 0.25f * kCross_IMAGE_SCALE;
    m_fImageHeight = fTextureHeight * kCross_IMAGE_SCALE;

    m_pCrosshairBox = new CSimpleImageBox(TEXTURE);
    m_pCrosshairBox->SetSize(m_fImageWidth, m_fImageHeight);
    m_pCrosshairBox->SetPriority(PRIORITY);
    m_pCrosshairBox->SetPosition(OrvexVector2f(0.0f, 0.0f));
    HudEnv::SetSpriteUV(m_pCrosshairBox->GetSprite(), 0.0f, 0.0f, 0.25f, 1.0f);
    m_pCrosshairBox->SetVisible(false);

    m_pHeatSprite = HudTextures::MakeSprite(TEXTURE, m_fImageWidth, m_fImageHeight, 0.0f, 0.0f, PRIORITY - 1, CELLS, 1, HEAT_CELL);
    CrossSetSpriteColour(m_pHeatSprite, OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
    // Update positions only the box, so the overlay and the bar are attached to it instead of
    // being placed each frame.
    m_pCrosshairBox->AddChild(m_pHeatSprite);

    const float fBarWidth = HudTextures::GetWidth(ACE_BAR_TEXTURE) * 0.5f;
    const float fBarHeight = HudTextures::GetHeight(ACE_BAR_TEXTURE);
    m_pAceBarBack = HudTextures::MakeSprite(ACE_BAR_TEXTURE, fBarWidth, fBarHeight, 0.0f, kCross_ACE_BAR_OFFSET_Y, PRIORITY - 1, 2, 1, 0);
    CrossSetSpriteColour(m_pAceBarBack, OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    m_pCrosshairBox->AddChild(m_pAceBarBack);
    m_pAceBarFill = HudTextures::MakeSprite(ACE_BAR_TEXTURE, fBarWidth, fBarHeight, 0.0f, 0.0f, PRIORITY + 1, 2, 1, 1);
    CrossSetSpriteColour(m_pAceBarFill, kCross_ACE_BAR_BLUE);
    m_pAceBarBack->AddChild(m_pAceBarFill);
    // Kept as the full width, because SetAceModeEnergy moves the filling's right vertices.
    m_fAceBarWidth = m_pAceBarFill->GetWidth();

    AddControl(m_pCrosshairBox); // the blinker's only control, alpha 0
    SetBlinking(false, 0);
    SetSpeed(kCross_BLINKER_SPEED);
    SetViewport(iViewport);
}

CInteractiveCrosshair::~CInteractiveCrosshair()
{
    // Children are deleted before their parents: the filling before the bar it hangs on, the box
    // last.
    delete m_pAceBarFill;
    delete m_pAceBarBack;
    delete m_pHeatSprite;
    delete m_pCrosshairBox;
}

CSprite2D* CInteractiveCrosshair::GetImageSprite() const { return m_pCrosshairBox->GetSprite(); }

void CInteractiveCrosshair::SetViewport(int32_t iViewport)
{
    // The base version walks m_Sprites and m_Labels, which this class's constructor leaves empty,
    // so the four parts are put on the screen by name.
    m_iViewport = iViewport;
    m_pCrosshairBox->SetScreen(iViewport);
    m_pHeatSprite->SetScreen(iViewport);
    m_pAceBarBack->SetScreen(iViewport);
    m_pAceBarFill->SetScreen(iViewport);
}

void CInteractiveCrosshair::RemoveFromViewport()
{
    m_pCrosshairBox->RemoveScreen(m_iViewport);
    m_pHeatSprite->RemoveScreen(m_iViewport);
    m_pAceBarBack->RemoveScreen(m_iViewport);
    m_pAceBarFill->RemoveScreen(m_iViewport);
}

int32_t CInteractiveCrosshair::CountVisibleSprites() const
{
    CSprite2D* const apSprites[] = {m_pCrosshairBox->GetSprite(), m_pHeatSprite, m_pAceBarBack, m_pAceBarFill};
    return CountShown(apSprites, 4);
}

void CInteractiveCrosshair::SetElementsVisible(bool bVisible, bool bBar)
{
    m_pCrosshairBox->SetVisible(bVisible);
    m_pHeatSprite->SetVisible(bVisible);
    if (bBar)
    {
        m_pAceBarBack->SetVisible(bVisible);
        m_pAceBarFill->SetVisible(bVisible);
    }
}

void CInteractiveCrosshair::SetHidden(bool bHidden)
{
    // Hiding acts at once. Unhiding only clears the flag and makes nothing visible itself.
    m_bHidden = bHidden;
    if (bHidden)
        SetElementsVisible(false, true);
}

void CInteractiveCrosshair::SetTargetProximity(int32_t iCell)
{
    // While the cell is fixed a new one is dropped, not remembered for later.
    if (iCell == m_iCell || m_bFixedCell)
        return;
    m_iCell = iCell;
    // A cell is a quarter of the atlas: cell 2 gives u 0.5 to 0.75. The overlay stays on the last
    // quarter whatever the cell.
    const float fU0 = static_cast<float>(iCell) * 0.25f;
    HudEnv::SetSpriteUV(m_pCrosshairBox->GetSprite(), fU0, 0.0f, fU0 + 0.25f, 1.0f);
    HudEnv::SetSpriteUV(m_pHeatSprite, 0.75f, 0.0f, 1.0f, 1.0f);
}

void CInteractiveCrosshair::SetFixedCell(bool bFixed)
{
    m_bFixedCell = bFixed;
    if (bFixed)
        HudEnv::SetSpriteUV(m_pCrosshairBox->GetSprite(), 0.75f, 0.0f, 1.0f, 1.0f);
}

void CInteractiveCrosshair::SetAceModeEnergy(float fFraction, bool bExhausted)
{
    // Stored unclamped; Update compares it with 1 to decide whether the bar rises or fades.
    m_fAceEnergy = fFraction;
    // The left edge stays; the right edge and the texture's right u follow the energy, so the
    // filling shows the left part of its half of the image, uncompressed.
    const float fShown = bExhausted ? 1.0f : HudEnv::Clamp01(fFraction);
    CVertexBuffer* pVertices = m_pAceBarFill->GetVertexBuffer();
    if (pVertices->GetVertexCount() >= 4)
    {
        const float fLeft = pVertices->GetVertex(0).m_vPosition.x;
        const float fRight = fLeft + m_fAceBarWidth * fShown;
        pVertices->GetVertexForWrite(1).m_vPosition.x = fRight;
        pVertices->GetVertexForWrite(2).m_vPosition.x = fRight;
        // At a quarter of the energy u ends at 0.625, a quarter into the right half of the
        // texture, and a bar 40 units wide is drawn 10 wide. An exhausted bar is drawn at full
        // width.
        const float fU1 = (fShown + 1.0f) * 0.5f;
        pVertices->GetVertexForWrite(0).m_fU = 0.5f;
        pVertices->GetVertexForWrite(3).m_fU = 0.5f;
        pVertices->GetVertexForWrite(1).m_fU = fU1;
        pVertices->GetVertexForWrite(2).m_fU = fU1;
        m_pAceBarFill->Invalidate();
    }
    // The colour is set only on a change, since setting it puts the alpha back to m_fAlpha and
    // would undo the bar's own fading in Update.
    if (bExhausted != m_bAceExhausted)
    {
        const OrvexColorRGBAf colour = bExhausted ? OrvexColorRGBAf(1.0f, 1.0f, 1.0f, m_fAlpha)
                                                  : OrvexColorRGBAf(kCross_ACE_BAR_BLUE.r, kCross_ACE_BAR_BLUE.g, kCross_ACE_BAR_BLUE.b, m_fAlpha);
        CrossSetSpriteColour(m_pAceBarFill, colour);
    }
    m_bAceExhausted = bExhausted;
}

CInteractiveCrosshair::SViewInfo CInteractiveCrosshair::QueryViews() const
{
    SViewInfo info;
    IGlobalAccess* pGlobal = GetGlobalAccess();
    IObjectAccess* pObjects = pGlobal ? pGlobal->GetObjectAccess() : nullptr;
    CPlayer* pPlayer = pObjects ? pObjects->GetPlayer(m_iPlayerIndex) : nullptr;
    CPlayerVNCameraManager* pCameras = pPlayer ? pPlayer->GetCameraManager() : nullptr;
    CPlaneVNCameraManager* pPlaneCameras = pCameras ? pCameras->GetPlaneCameras() : nullptr;
    const CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
    if (!pPlaneCameras)
        return info; // no player, camera manager or plane cameras: no aiming view
    const bool bPlayerView = pPlaneCameras->IsPlayerViewActive(true);
    // Without a plane the state is EPS_COUNT, which matches none of the three states tested next.
    const int32_t iState = pPlane ? pPlane->GetPlaneState().m_iState : EPS_COUNT;
    info.m_bAiming = bPlayerView && pPlane && (iState == EPS_LANDING || iState == EPS_TAKINGOFF || iState == EPS_FLYING);
    // The null test matters: a missing active camera would otherwise compare equal to a missing
    // target camera.
    info.m_bTargetView = !bPlayerView && pCameras->GetActiveCamera() != nullptr &&
                         pCameras->GetActiveCamera() == static_cast<CBaseCamera*>(pPlaneCameras->GetViewCamera(EPCV_TARGET));
    info.m_bSwitching = pPlaneCameras->IsSwitching();
    return info;
}

bool CInteractiveCrosshair::ProjectPoint(const OrvexVector3f& vPoint, OrvexVector2f& vScreen) const
{
    return HudProjection::Project(m_iViewport, vPoint, vScreen);
}

void CInteractiveCrosshair::Update(float fDt)
{
    CControlBlinker::Update(fDt);
    float fW = 0.0f;
    float fH = 0.0f;
    HudEnv::GetViewportSize(m_iViewport, fW, fH);
    OrvexVector2f vScreen(0.0f, 0.0f);
    // When the projection fails the crosshair goes to the centre.
    if (!ProjectPoint(m_vAimPoint, vScreen))
        vScreen = OrvexVector2f(0.0f, 0.0f);
    // The stored position is the one before the edge clamp.
    m_vScreenPos = vScreen;
    float fX = vScreen.x;
    float fY = vScreen.y;
    const SViewInfo views = QueryViews();
    if (views.m_bAiming)
        ++m_iAimingFrames;

    if (m_bEdgeClamp && views.m_bAiming && !views.m_bSwitching)
    {
        const float fMx = m_bSplitScreen ? 62.0f : 14.0f;
        const float fMy = m_bSplitScreen ? 62.0f : 31.0f;
        const float fS = std::trunc(HudTextures::GetHeight(TEXTURE) * kCross_IMAGE_SCALE);
        // On a 1280 x 720 viewport with an atlas 64 texels high, fS is 38 and, without split
        // screen, the limits are 640 - 19 - 14 = 607 and 360 - 19 - 31 = 310.
        const float fMaxX = fW * 0.5f - fS * 0.5f - fMx;
        const float fMaxY = fH * 0.5f - fS * 0.5f - fMy;
        if (fX < -fMaxX || fX > fMaxX || fY < -fMaxY || fY > fMaxY)
        {
            // Straight above or below (x = 0) leaves through the top or bottom edge.
            const bool bVertical =
                fX == 0.0f || std::fabs(fY / fX) > (fH * 0.5f - 1.5f * fS) / (fMaxX > 0.0f ? fMaxX : 1.0f);
            // The point moves along its line from the centre. With limits of 607 and 310, (100,
            // 400) leaves through the top and becomes (77.5, 310); (700, 100) leaves through the
            // side and becomes about (607, 86.7).
            if (bVertical)
            {
                const float fNewY = fY > 0.0f ? fMaxY : -fMaxY;
                fX = fY != 0.0f ? fX / fY * fNewY : 0.0f;
                fY = fNewY;
            }
            else
            {
                const float fNewX = fX > 0.0f ? fMaxX : -fMaxX;
                fY = fY / fX * fNewX;
                fX = fNewX;
            }
        }
    }

    if (m_bAceExhausted && m_bActive)
    {
        // Frames of 0.08 s toggle the filling on the third one, at 0.24 s; the time over the limit
        // is dropped.
        m_fAceBlinkTimer += fDt;
        if (m_fAceBlinkTimer > kCross_ACE_BLINK_TIME)
        {
            m_fAceBlinkTimer = 0.0f;
            m_pAceBarFill->SetVisible(!m_pAceBarFill->IsVisible());
        }
    }
    else if (m_bShown && m_bActive)
        m_pAceBarFill->SetVisible(true);

    m_pCrosshairBox->SetPosition(OrvexVector2f(fX, fY));

    // Aiming needs the player view, so in the target view this test sets VIEW_LEAVING, and the
    // next one must come after it to turn the state to VIEW_RETURNING.
    if ((m_iViewState == VIEW_STEADY || m_iViewState == VIEW_RETURNING) && !views.m_bAiming)
        m_iViewState = VIEW_LEAVING;
    if ((m_iViewState == VIEW_LEAVING && !views.m_bSwitching && views.m_bAiming) || views.m_bTargetView)
        m_iViewState = VIEW_RETURNING;

    // Runs only at rest, because during a Show or Hide UpdateFade sets the same alphas.
    if (!m_bFadingIn && !m_bFadingOut && m_bShown)
    {
        float fBarFill = CrossAlphaOf(m_pAceBarFill);
        float fBarBack = CrossAlphaOf(m_pAceBarBack);
        CSprite2D* pImage = m_pCrosshairBox->GetSprite();
        if (m_iViewState == VIEW_RETURNING)
        {
            // A full bar is left as it is; only a bar with energy spent returns with the image. At
            // 10 per second the whole return takes 0.1 s.
            if (m_fAceEnergy < 1.0f)
            {
                fBarFill = CrossRiseCapped(fBarFill, kCross_VIEW_FADE_RATE * fDt);
                fBarBack = CrossRiseCapped(fBarBack, kCross_VIEW_FADE_RATE * fDt);
                m_pAceBarFill->SetAlpha(fBarFill);
                m_pAceBarBack->SetAlpha(fBarBack);
            }
            m_pCrosshairBox->SetVisible(true);
            m_pHeatSprite->SetVisible(true);
            if (CrossAlphaOf(pImage) < 1.0f)
            {
                m_pCrosshairBox->SetAlpha(CrossRiseCapped(CrossAlphaOf(pImage), kCross_VIEW_FADE_RATE * fDt));
                // Reads the alpha just written through the box, so the overlay follows this
                // frame's value.
                m_pHeatSprite->SetAlpha(m_fHeatAlpha * CrossAlphaOf(pImage));
            }
            // With full energy the bar takes no part, so only the image has to arrive.
            if ((fBarFill == 1.0f || m_fAceEnergy == 1.0f) && CrossAlphaOf(pImage) == 1.0f)
                m_iViewState = VIEW_STEADY;
        }
        else if (m_iViewState == VIEW_LEAVING)
        {
            m_pAceBarFill->SetAlpha(CrossFallFloored(fBarFill, kCross_VIEW_FADE_RATE * fDt));
            m_pAceBarBack->SetAlpha(CrossFallFloored(fBarBack, kCross_VIEW_FADE_RATE * fDt));
            m_pCrosshairBox->SetAlpha(CrossFallFloored(CrossAlphaOf(pImage), kCross_VIEW_FADE_RATE * fDt));
            m_pHeatSprite->SetAlpha(m_fHeatAlpha * CrossAlphaOf(pImage));
        }
        // Not an else branch, so the frame that reaches VIEW_STEADY already starts this slower
        // follow: 0.9 per second, about 1.1 s for the whole range.
        if (m_iViewState == VIEW_STEADY)
        {
            // A full bar fades out slowly and comes back as soon as energy is spent.
            const float fStep = kCross_BAR_FOLLOW_RATE * fDt;
            const bool bRise = m_fAceEnergy < 1.0f;
            m_pAceBarFill->SetAlpha(bRise ? CrossRiseCapped(CrossAlphaOf(m_pAceBarFill), fStep) : CrossFallFloored(CrossAlphaOf(m_pAceBarFill), fStep));
            m_pAceBarBack->SetAlpha(bRise ? CrossRiseCapped(CrossAlphaOf(m_pAceBarBack), fStep) : CrossFallFloored(CrossAlphaOf(m_pAceBarBack), fStep));
        }
    }
    // Placed after the blinking and the view states, both of which can switch parts on again.
    if (m_bHidden)
        SetElementsVisible(false, true);
    UpdateFade(fDt);
    // Counted after UpdateFade, so the visibility and alpha tested are this frame's final ones.
    if (!m_bHidden && m_pCrosshairBox->GetSprite()->IsVisible() && CrossAlphaOf(m_pCrosshairBox->GetSprite()) > 0.0f)
        ++m_iDrawnFrames;
}

void CInteractiveCrosshair::UpdateFade(float fDt)
{
    if (m_bFadingIn)
    {
        m_bShown = true;
        if (!m_bHidden)
            SetElementsVisible(true, m_bActive);
        m_fAlpha = m_fFadeRate > 0.0f ? m_fAlpha + m_fFadeRate * fDt : 1.0f;
        if (m_fAlpha >= 1.0f)
        {
            m_fAlpha = 1.0f;
            m_bFadingIn = false;
            // The image and the bar are at full alpha now, so the view state starts from steady.
            m_iViewState = VIEW_STEADY;
        }
        m_pCrosshairBox->SetAlpha(m_fAlpha);
        // An overlay at 0.5 with the fade at 0.4 is drawn at 0.2.
        m_pHeatSprite->SetAlpha(m_fHeatAlpha * m_fAlpha);
        m_pAceBarFill->SetAlpha(m_fAlpha);
        m_pAceBarBack->SetAlpha(m_fAlpha);
    }
    else if (m_bFadingOut)
    {
        m_fAlpha = m_fFadeRate > 0.0f ? m_fAlpha - m_fFadeRate * fDt : 0.0f;
        if (m_fAlpha <= 0.0f)
        {
            m_fAlpha = 0.0f;
            m_bFadingOut = false;
            m_bShown = false;
            if (!m_bHidden)
                SetElementsVisible(false, m_bActive);
        }
        m_pHeatSprite->SetAlpha(m_fHeatAlpha * m_fAlpha);
        m_pCrosshairBox->SetAlpha(m_fAlpha);
        // A full-energy bar may already have faded to 0; taking the smaller value keeps a fade-out
        // at 0.9 from lighting it up again.
        m_pAceBarFill->SetAlpha(std::fmin(CrossAlphaOf(m_pAceBarFill), m_fAlpha));
        m_pAceBarBack->SetAlpha(std::fmin(CrossAlphaOf(m_pAceBarBack), m_fAlpha));
    }
    else
        UpdateHeat(fDt);
}

void CInteractiveCrosshair::UpdateHeat(float fDt)
{
    float fA = CrossAlphaOf(m_pHeatSprite);
    float fTarget = 0.0f;
    float fSpeed = 1.0f;
    // Heat 0.9 aims at 0.1 x 5 x 0.8 = 0.4 and full heat at 0.8, approached at 1 per second.
    if (!m_bOverheated)
        fTarget = m_fHeat >= kCross_HEAT_START ? (m_fHeat - kCross_HEAT_START) * kCross_HEAT_SCALE * 0.8f : 0.0f;
    else
    {
        // The step lands exactly on its target, so the exact compares see each turn.
        if (fA == kCross_HEAT_PULSE_LOW || fA == kCross_HEAT_PULSE_HIGH)
            m_bHeatPulseDown = !m_bHeatPulseDown;
        // The swing between 0.4 and 0.9 at 4 per second takes about 0.125 s each way.
        fTarget = m_bHeatPulseDown ? kCross_HEAT_PULSE_LOW : kCross_HEAT_PULSE_HIGH;
        fSpeed = kCross_HEAT_PULSE_RATE;
    }
    fA = CrossStepTowards(fA, fTarget, fSpeed * fDt);
    m_fHeatAlpha = fA;
    m_pHeatSprite->SetAlpha(fA);
}

// --- Projection -------------------------------------------------------------------------------

namespace
{
const SScreenViewport* CrossFindViewport(int32_t iViewport)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    return pRender ? pRender->GetScreenViewport(iViewport) : nullptr;
}
} // namespace

bool HudProjection::GetCameraPosition(int32_t iViewport, OrvexVector3f& vPosition)
{
    const SScreenViewport* pViewport = CrossFindViewport(iViewport);
    if (!pViewport || !pViewport->m_pCamera)
        return false;
    vPosition = pViewport->m_pCamera->GetGlobalPosition();
    return true;
}

// The result is in reference units from the viewport's centre, x right and y up. True means only
// that there was a camera; the point may lie far outside the screen. On false vScreen is left
// untouched.
bool HudProjection::Project(int32_t iViewport, const OrvexVector3f& vPoint, OrvexVector2f& vScreen)
{
    const SScreenViewport* pViewport = CrossFindViewport(iViewport);
    const CCamera* pCamera = pViewport ? pViewport->m_pCamera.Get() : nullptr;
    if (!pCamera)
        return false;
    // Camera space: x forward, y left, z up.
    const OrvexVector3f vForward = pCamera->GetGlobalDirection();
    const OrvexVector3f vUp = pCamera->GetUpDirection();
    const OrvexVector3f vLeft = vUp.Cross(vForward);
    const OrvexVector3f vTo = vPoint - pCamera->GetGlobalPosition();
    const float fDepth = vTo.Dot(vForward);
    const float fHalfWidth = (pViewport->m_fReferenceWidth > 0.0f ? pViewport->m_fReferenceWidth : 1280.0f) * 0.5f;
    const float fHalfHeight = (pViewport->m_fReferenceHeight > 0.0f ? pViewport->m_fReferenceHeight : 720.0f) * 0.5f;
    const float fFovX = pCamera->GetFieldOfView().x > 0.0f ? pCamera->GetFieldOfView().x : 1.0471976f;
    const float fTanX = std::tan(fFovX * 0.5f);
    // Without a vertical angle the tangent is scaled by the aspect, so one unit sideways and one
    // unit up cover the same distance on screen.
    const float fTanY = pCamera->GetFieldOfView().y > 0.0f ? std::tan(pCamera->GetFieldOfView().y * 0.5f)
                                                           : fTanX * fHalfHeight / fHalfWidth;
    // A point behind is mirrored to the front (its side kept) and pushed beyond the screen.
    constexpr float MIN_DEPTH = 0.001f;
    // Keeps the divisions finite for a point level with the camera.
    const float fAbsDepth = std::fabs(fDepth) > MIN_DEPTH ? std::fabs(fDepth) : MIN_DEPTH;
    // Left is positive in camera space, hence the minus. At depth 100 with a tangent of 0.5, a
    // point 25 to the right lands at 25 / 100 / 0.5 x 640 = 320, half way to the edge.
    float fX = -vTo.Dot(vLeft) / fAbsDepth / fTanX * fHalfWidth;
    float fY = vTo.Dot(vUp) / fAbsDepth / fTanY * fHalfHeight;
    if (fDepth <= 0.0f)
    {
        const float fLength = std::sqrt(fX * fX + fY * fY);
        // For 1280 x 720 this is 4 x (640 + 360) = 4000 units, far enough that a point behind
        // cannot land on the screen while its direction from the centre is kept.
        const float fFar = 4.0f * (fHalfWidth + fHalfHeight);
        if (fLength <= 0.0f)
        {
            fX = 0.0f;
            fY = -fFar; // straight behind: below
        }
        else if (fLength < fFar)
        {
            fX = fX / fLength * fFar;
            fY = fY / fLength * fFar;
        }
    }
    vScreen = OrvexVector2f(fX, fY);
    return true;
}
