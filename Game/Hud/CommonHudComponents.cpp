/*
 * Each element owns a text label that it builds and places in its constructor. The wave counter
 * separates wish from effect: Show and Hide set a flag, and Update copies that flag to the label.
 * The skip hint hands its label to a fade object, so SetSkipHintVisible merely starts a fade and
 * Update has to run for it to progress.
 */
#include "Game/Hud/CommonHudComponents.h"

#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/Hud/LabelEffects.h"
#include "Game/Hud/SmallHudSupport.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

// --- Survival-wave counter --------------------------------------------------------------------

CSurvivalWavesCounter::CSurvivalWavesCounter() : CBaseHudComponent(0)
{
    float fScale = 1.0f;
    if (HudEnv::IsSmallScreen() && !SmallHud::IsJapanese())
        fScale = 1.4f;
    m_pLabel = HudTextures::MakeLabel(0, 32.0f, 32.0f, 0.0f, 0.0f, 5);
    m_pLabel->SetScreen(0);
    m_pLabel->SetTextScale(fScale);
    m_pLabel->SetAlignment(0);
    if (CText2D* pText = m_pLabel->GetText2D())
        pText->SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // The text must exist before Layout, which measures m_sText to find the position. m_iLastWave
    // starts at -1, so wave 0 passes the repeat test in SetWave and the first text is built.
    SetWave(0);
    Layout();
}

CSurvivalWavesCounter::~CSurvivalWavesCounter() { delete m_pLabel; }

void CSurvivalWavesCounter::Update(float /*fDt*/) { m_pLabel->SetVisible(m_bWanted); }

void CSurvivalWavesCounter::Show(float /*fFadeTime*/)
{
    if (SmallHud::HasGameType(GAME_TYPE_SURVIVAL))
        m_bWanted = true;
}

void CSurvivalWavesCounter::Hide(float /*fFadeTime*/) { m_bWanted = false; }

void CSurvivalWavesCounter::SetWave(int32_t iWave)
{
    if (iWave == m_iLastWave)
        return;
    m_iLastWave = iWave;
    m_iWave = iWave;
    m_sText = HudEnv::Caption("STR_INF_Multi_Survival_End") + u" " + SmallHud::Number(iWave);
    ++m_iTextBuilds;
    m_pLabel->SetText(m_sText.c_str());
}

// Positions count from the viewport's centre, with y upwards. On a 1280 by 720 viewport, neither
// small nor split, x is 640 - t - 20 - 45 = 575 - t and y is 360 - 120 - 30 = 210.
void CSurvivalWavesCounter::Layout()
{
    float W = 0.0f;
    float H = 0.0f;
    HudEnv::GetViewportSize(0, W, H);
    const bool bSmall = HudEnv::IsSmallScreen();
    const bool bSplit = SmallHud::HasGameType(GAME_TYPE_SPLIT_SCREEN);
    float mx = 20.0f;
    float my = 0.0f;
    if (bSplit)
        mx = 40.0f;
    else
        my = 30.0f;
    // The small screen's margin replaces whichever vertical margin was chosen above, split or not.
    if (bSmall)
        my = 55.0f;
    float dx = 0.0f;
    if (bSmall)
    {
        if (SmallHud::HasGameType(GAME_TYPE_SINGLE_SCREEN))
            dx = -15.0f;
        // Tested after the single-screen case so that the Japanese shift replaces that one instead
        // of adding to it.
        if (SmallHud::IsJapanese())
            dx = bSplit ? 20.0f : -15.0f;
    }
    const float t = m_pLabel->GetTextWidth(m_sText.c_str());
    m_pLabel->SetScreen(0);
    m_pLabel->SetPosition(OrvexVector2f(0.5f * W - t - mx - 45.0f + dx, 0.5f * H - 120.0f - my));
    m_pLabel->SetVisible(false);
}

int32_t CSurvivalWavesCounter::CountVisibleLabels() const { return m_pLabel->IsVisible() ? 1 : 0; }

// --- Cut-scene skip hint ----------------------------------------------------------------------

const char* CCutscenesComponent::HintKey()
{
    const SProfile* pProfile = SmallHud::Profile0();
    // Without a profile the type is -1, which stands for no controller, and the pad's text is
    // used.
    const int32_t iType = pProfile ? static_cast<int32_t>(pProfile->GetControllerType()) : -1;
    return iType == CControllerManager::EMCT_KEYBOARD || iType == CControllerManager::EMCT_KEYBOARD_MOUSE
               ? "STR_INF_Enter_To_Skip"
               : "STR_INF_A_To_Skip";
}

CCutscenesComponent::CCutscenesComponent()
{
    float W = 0.0f;
    float H = 0.0f;
    HudEnv::GetViewportSize(0, W, H);
    m_pLabel = HudTextures::MakeLabel(0, W - 160.0f, SmallHud::FontHeight(), 0.0f, 0.0f, 1);
    m_pLabel->SetAlignment(2);
    m_sText = HudEnv::Caption(HintKey());
    // Done on m_sText before the label gets it, so GetText returns the same words the player sees.
    LocalisationPacks::ReplaceKeyNamesInText(m_sText);
    m_pLabel->SetText(m_sText.c_str());
    if (HudEnv::IsSmallScreen())
        m_pLabel->SetTextScale(1.2f);
    Place();
    m_pLabel->SetVisible(true);
    m_pFade = new CFadeInLabel(m_pLabel);
}

CCutscenesComponent::~CCutscenesComponent()
{
    // The fade object was given the label's pointer, so it goes first and never outlives the
    // label.
    delete m_pFade;
    delete m_pLabel;
}

void CCutscenesComponent::Place()
{
    float W = 0.0f;
    float H = 0.0f;
    HudEnv::GetViewportSize(0, W, H);
    // The hint sits near the bottom edge: with a height of 720 and a font height of 20, y is 10 -
    // 360 + 45 = -305.
    m_pLabel->SetPosition(OrvexVector2f(0.0f, 0.5f * SmallHud::FontHeight() - 0.5f * H + 45.0f));
}

void CCutscenesComponent::SetViewport(int32_t iViewport)
{
    m_pLabel->SetScreen(iViewport);
    Place();
}

void CCutscenesComponent::SetSkipHintVisible(bool bVisible)
{
    if (bVisible)
        m_pFade->FadeIn(FADE_TIME);
    else
        m_pFade->FadeOut(FADE_TIME);
    OrvexRunLog("cut-scene: skip hint %s (%s)", bVisible ? "shown" : "hidden", HintKey());
}

void CCutscenesComponent::Update(float fDt) { m_pFade->Update(fDt); }
