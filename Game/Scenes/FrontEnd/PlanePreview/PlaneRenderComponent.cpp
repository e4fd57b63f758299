/*
 * Builds the plane preview and the overlay sprite that shows it, then connects both to the movie
 * through five installed functions. SetCurrentDecals and HidePlane choose what the preview holds,
 * while PlanePress opens a drag by setting m_bPlanePressed. Each Update measures the mouse
 * movement and, while a drag is open, passes it to ApplyMouse, which turns it into rotate signals
 * for the preview; the preview is stepped after that. The zoom value m_fZoomVelocity lasts across
 * frames and is cleared whenever a press or a new selection arrives.
 */
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRenderComponent.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRendererHelper.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/Mouse.h"

#include <string>

namespace
{
// Null without global data. The movie handlers check the player against 0..1 before they call
// this, and Update asks for player 0.
SProfile* RenderProfileOf(int32_t iPlayer)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->GetProfileData()->GetProfile(iPlayer) : nullptr;
}
} // namespace

CPlaneRenderComponent::CPlaneRenderComponent(CVectorAnimation* pMovie, CMainMenuDataHandler* pDataHandler)
    : CBaseFlashCommunicationUpdatedComponent(pMovie), m_pDataHandler(pDataHandler)
{
    // Without global data the counts stay 0, so OnSetCurrentDecals then accepts no decal number
    // but 0.
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        const SPlaneGalleryTable& gallery = pGlobalData->m_gameData.GetPlaneGalleryTable();
        m_aiDecalCounts[0] = gallery.m_iWingDecals;
        m_aiDecalCounts[1] = gallery.m_iNoseDecals;
        m_aiDecalCounts[2] = gallery.m_iCockpitDecals;
    }
    CreateView();
    typedef CPlaneRenderComponent C;
    Install(this, &C::OnGetSelectedDecals, "GetSelectedDecals", "f");
    Install(this, &C::OnGetDecalsCount, "GetDecalsCount", "");
    // The signature mirrors what the handler reads: two strings (model, camouflage), three decal
    // numbers and the player.
    Install(this, &C::OnSetCurrentDecals, "SetCurrentDecals", "ssffff");
    Install(this, &C::OnHidePlane, "HidePlane", "");
    Install(this, &C::OnPlanePress, "PlanePress", "b");
}

CPlaneRenderComponent::~CPlaneRenderComponent()
{
    // Tear-down runs from user to used: the preview lets go of its plane, the sprite goes before
    // the texture in its material, and the texture before the preview whose colour target it
    // names.
    if (m_pPreview)
        m_pPreview->SetPlane(CPlaneRendererHelper::NO_PLANE, false);
    delete m_pSprite;
    delete m_pTexture;
    delete m_pPreview;
}

void CPlaneRenderComponent::CreateView()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const bool bWide = pRenderManager && pRenderManager->IsWideScreen();
    const float fX = bWide ? WIDE_X : NARROW_X;
    const float fY = bWide ? WIDE_Y : NARROW_Y;
    // The 4:3 size is the wide one scaled: 673 x 0.82 = 551.86 by 288 x 0.82 = 236.16. Without a
    // render manager the narrow layout is used.
    const float fWidth = bWide ? WIDE_WIDTH : WIDE_WIDTH * NARROW_SCALE;
    const float fHeight = bWide ? WIDE_HEIGHT : WIDE_HEIGHT * NARROW_SCALE;
    // Must exist before the texture, which takes its size from the preview's target.
    m_pPreview = new CPlaneRendererHelper(0, fWidth, fHeight);
    // The sprite shows the preview's colour target.
    m_pTexture = new CTexture(CPlaneRendererHelper::COLOR_TARGET,
                              OrvexVector2f(static_cast<float>(m_pPreview->GetTargetWidth()),
                                            static_cast<float>(m_pPreview->GetTargetHeight())));
    m_pSprite = new COverlaySprite2D;
    m_pSprite->SetPriority(SPRITE_PRIORITY);
    m_pSprite->SetPosition(OrvexVector2f(fX, fY));
    m_pSprite->SetSize(fWidth, fHeight);
    CMaterial material;
    material.SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    material.SetTexture(m_pTexture);
    m_pSprite->SetMaterial(material);
    m_pSprite->SetVisible(true);
}

void CPlaneRenderComponent::OnGetSelectedDecals(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "GetSelectedDecals"))
        return;
    const SProfile* pProfile = RenderProfileOf(iPlayer);
    CVectorAnimationRegisterParameter array;
    // The order wing, nose, cockpit is the one SetCurrentDecals takes its numbers in. A missing
    // profile answers three zeros, while a bad player number answers nothing.
    for (int32_t iSlot : {SProfile::DECAL_WING_ART, SProfile::DECAL_NOSE_ART, SProfile::DECAL_COCKPIT_ART})
        MovieValues::AddNumber(array, static_cast<float>(pProfile ? pProfile->m_aiPlaneDecals[iSlot] : 0));
    MovieValues::ReturnArray(pArgs, array);
}

void CPlaneRenderComponent::OnGetDecalsCount(CVectorAnimationArgs* pArgs)
{
    CVectorAnimationRegisterParameter array;
    for (int32_t iCount : m_aiDecalCounts)
        MovieValues::AddNumber(array, static_cast<float>(iCount));
    MovieValues::ReturnArray(pArgs, array);
}

void CPlaneRenderComponent::OnSetCurrentDecals(CVectorAnimationArgs* pArgs)
{
    const char* szModel = VectorAnimationArgs::GetString(pArgs, 0, "SetCurrentDecals");
    const char* szCamo = VectorAnimationArgs::GetString(pArgs, 1, "SetCurrentDecals");
    // Decal numbers are the kinds' numbers 0 .. count; one outside is refused (the call changes
    // nothing), as is a player other than 0 or 1.
    int32_t aiDecals[3] = {0, 0, 0};
    // The count itself is a valid number: with a count of 4, the values 0 to 4 pass. The arguments
    // are checked before the profile or the preview is touched, so a refused call leaves no
    // half-made change.
    for (int i = 0; i < 3; ++i)
        if (!MovieValues::GetIndex(pArgs, 2 + i, 0, m_aiDecalCounts[i], aiDecals[i], "SetCurrentDecals"))
            return;
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 5, 0, 1, iPlayer, "SetCurrentDecals"))
        return;
    // The ace camouflage is shown with decal 0 of each kind, and the profile is left alone, so the
    // player's own choice returns with the next ordinary camouflage.
    if (std::string(szCamo) == ACE_CAMO)
        aiDecals[0] = aiDecals[1] = aiDecals[2] = 0;
    else if (SProfile* pProfile = RenderProfileOf(iPlayer))
    {
        pProfile->m_aiPlaneDecals[SProfile::DECAL_WING_ART] = aiDecals[0];
        pProfile->m_aiPlaneDecals[SProfile::DECAL_NOSE_ART] = aiDecals[1];
        pProfile->m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART] = aiDecals[2];
    }
    if (!m_pPreview)
        return;
    // Has to be read before SetPlane replaces the request.
    const bool bWasEmpty = m_pPreview->GetRequestedPlane() == CPlaneRendererHelper::NO_PLANE;
    const int32_t iPlane = GetPlaneEnumByIds(szModel, szCamo);
    m_pPreview->SetPlane(iPlane, false);
    for (int i = 0; i < 3; ++i)
        m_pPreview->SetDecal(i, aiDecals[i]);
    // Going from one plane to another skips this; the event and StartInput belong to the step from
    // empty to shown, and OnHidePlane undoes them.
    if (bWasEmpty && iPlane != CPlaneRendererHelper::NO_PLANE)
    {
        m_PlaneShownEvent.Call(true);
        m_pPreview->StartInput();
    }
    m_bPlanePressed = false;
    m_fZoomVelocity = 0.0f;
}

void CPlaneRenderComponent::OnHidePlane(CVectorAnimationArgs* /*pArgs*/)
{
    if (m_pPreview)
    {
        m_pPreview->SetPlane(CPlaneRendererHelper::NO_PLANE, false);
        m_pPreview->StopInput();
    }
    m_PlaneShownEvent.Call(false);
    m_bPlanePressed = false;
}

void CPlaneRenderComponent::OnPlanePress(CVectorAnimationArgs* /*pArgs*/)
{
    // Opens the drag that ApplyMouse requires. Zoom left over from an earlier drag is dropped
    // here, because releasing the button does not clear it.
    m_bPlanePressed = true;
    m_fZoomVelocity = 0.0f;
}

void CPlaneRenderComponent::ApplyMouse(bool bLeftDown, float fDx, float fDy, float fWheel, float fDt)
{
    if (!m_pPreview || !m_bPlanePressed)
        return;
    // Signal ids are 0 for sideways movement, 1 for up and down, and 2 for zoom. On release each
    // gets a zero value, which ends the turn and the zoom together with the drag.
    CInputAdapter::SMenuRotateAnalogSignal signal{0, 0.0f, 0};
    if (!bLeftDown)
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            signal.m_iId = i;
            m_pPreview->OnMenuRotateSignal(signal);
        }
        m_bPlanePressed = false;
        return;
    }
    // Squaring makes the threshold ignore the sign; moves under about 0.03 pixels are dropped. Ten
    // pixels to the right send -1.0 on id 0, and ten pixels of positive fDy send +1.0 on id 1.
    if (fDx * fDx > 0.001f)
        m_pPreview->OnMenuRotateSignal({0, fDx * -0.1f, 0});
    if (fDy * fDy > 0.001f)
        m_pPreview->OnMenuRotateSignal({1, fDy * 0.1f, 0});
    if (fWheel * fWheel > 0.001f)
        m_fZoomVelocity += fWheel * 0.1f;
    // Despite its name the value works as the zoom time left: it runs down by fDt, and the
    // signal's strength depends on fDt alone. One notch gives 0.1; at fDt 0.02 that sends 2.0 for
    // four frames and then a closing 0. More notches zoom longer, not faster.
    if (m_fZoomVelocity > 0.001f)
    {
        m_fZoomVelocity -= fDt;
        if (m_fZoomVelocity < 0.01f)
        {
            m_fZoomVelocity = 0.0f;
            m_pPreview->OnMenuRotateSignal({2, 0.0f, 0});
        }
        else
            m_pPreview->OnMenuRotateSignal({2, 100.0f * fDt, 0});
    }
    else if (m_fZoomVelocity < -0.001f)
    {
        m_fZoomVelocity += fDt;
        // Mirror of the branch above. The test also catches a step past zero, so a long frame
        // cannot start a zoom the other way.
        if (m_fZoomVelocity > -0.01f)
        {
            m_fZoomVelocity = 0.0f;
            m_pPreview->OnMenuRotateSignal({2, 0.0f, 0});
        }
        else
            m_pPreview->OnMenuRotateSignal({2, -100.0f * fDt, 0});
    }
}

void CPlaneRenderComponent::Update(float fDt)
{
    if (!m_pPreview)
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    const COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (pScenes && pScenes->m_bCurtainRequested)
        return;
    const float fX = Vision::Mouse.GetX();
    const float fY = Vision::Mouse.GetY();
    // A negative last position means none has been taken yet, so the first frame yields no
    // movement.
    const float fDx = m_fLastMouseX < 0.0f ? 0.0f : fX - m_fLastMouseX;
    const float fDy = m_fLastMouseY < 0.0f ? 0.0f : fY - m_fLastMouseY;
    // Stored whether or not a drag is open, so a drag starts from the current pointer position and
    // not with a jump.
    m_fLastMouseX = fX;
    m_fLastMouseY = fY;
    const SProfile* pProfile = RenderProfileOf(0);
    const int32_t iController = pProfile ? pProfile->GetControllerType() : 0;
    // Without a profile the type counts as 0 and the mouse is ignored.
    if ((iController == 3 || iController == 4) && m_bPlanePressed)
    {
        // With the input devices not initialized the button reads as up, and ApplyMouse ends the
        // drag.
        const bool bLeft = VInputDeviceManagerPC::IsInitialized() &&
                           VInputDeviceManagerPC::GetMouse().GetControlValue(CT_MOUSE_LEFT_BUTTON) > 0.5f;
        ApplyMouse(bLeft, fDx, fDy, static_cast<float>(Vision::Mouse.TakeWheelMovement()), fDt);
    }
    m_pPreview->Update(fDt);
}
