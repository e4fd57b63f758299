/*
 * Shows a player's kills as rows of icons at the top right of the viewport, with a number for the
 * icons that have already scrolled away. A kill arrives through the bound event, or through Update
 * when the statistics hold more kills than are shown; both paths end in AddKill, which places an
 * icon and starts its animation. Update then advances that animation and the digit roll and sets
 * visibility from the fade flag. Icons, crosses and saved positions are parallel arrays, oldest
 * first, and have to grow and shrink together. The number of icons per row drives the layout, the
 * scrolling and the slot used in the statistics' kill ring.
 */
#include "Game/Hud/KillsCounter.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include <algorithm>

namespace
{
constexpr const char* ICONS_TEXTURE = "VorennaProject/UI/NewHUD/killed_icons.dds";
constexpr const char* SPLASH_TEXTURE = "VorennaProject/UI/NewHUD/kill_splash.dds";
constexpr const char* CROSS_TEXTURE = "VorennaProject/UI/NewHUD/kill_icons_single_cross.dds";
constexpr const char* ICONS_LIGHT_TEXTURE = "VorennaProject/UI/NewHUD/killed_icons_light.dds";
constexpr const char* NUMBER_BACK_TEXTURE = "VorennaProject/UI/NewHUD/HealthBar/HealthBar_Base.dds";
constexpr const char* KILL_DIGITS_TEXTURE = "VorennaProject/UI/NewHUD/score_numbers.dds";
constexpr const char* KILL_BRIGHT_DIGITS_TEXTURE = "VorennaProject/UI/NewHUD/score_numbers_bright.dds";
constexpr int32_t ICON_ROWS = 4;
constexpr float ICON_SCALE = 0.7f;


CSprite2D* MakeKillSprite(const char* szTexture, float fWidth, float fHeight, int32_t iPriority, float fAlpha, int32_t iScreen)
{
    CSprite2D* pSprite = HudTextures::MakeSprite(szTexture, fWidth, fHeight, 0.0f, 0.0f, iPriority);
    pSprite->SetAlpha(fAlpha);
    pSprite->SetScreen(iScreen);
    return pSprite;
}

// Selects one cell of a texture whose cells are stacked vertically, by texture coordinates alone:
// row 2 of 4 covers V from 0.5 to 0.75. iRows must not be zero.
void SetRow(CSprite2D* pSprite, int32_t iRow, int32_t iRows)
{
    const float fRow = 1.0f / static_cast<float>(iRows);
    HudEnv::SetSpriteUV(pSprite, 0.0f, static_cast<float>(iRow) * fRow, 1.0f, static_cast<float>(iRow + 1) * fRow);
}

} // namespace

// Maps an object kind to its row in the icon texture; the highlight texture uses the same rows.
// Trains share the row of buildings, and a kind without a case falls back to row 0.
int32_t CKillsCounterComponent::IconRow(int32_t iKind)
{
    switch (iKind)
    {
    case EOT_SHIP: return 2;
    case EOT_VEHICLE: return 1;
    case EOT_BUILDING:
    case EOT_TRAIN: return 3;
    default: return 0;
    }
}

CKillsCounterComponent::CKillsCounterComponent(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    const int32_t iGameType = HudEnv::GetGameType();
    // Both flags must be set for the row length to depend on the screen; otherwise the member
    // keeps its initial value. A 1920 by 1080 viewport has a ratio of 1.78 and gets 5 icons a row,
    // a 4:3 one with 1.33 gets 3, and a small screen gets 2 whatever its ratio.
    if ((iGameType & GAME_TYPE_SINGLE_SCREEN) && (iGameType & GAME_TYPE_FREE_FOR_ALL))
    {
        float fWidth;
        float fHeight;
        HudEnv::GetViewportSize(0, fWidth, fHeight);
        m_iIconsPerRow = HudEnv::IsSmallScreen() ? 2 : (fWidth / fHeight >= 1.55f ? 5 : 3);
    }
    m_pHighlight = MakeKillSprite(ICONS_LIGHT_TEXTURE, HudTextures::GetWidth(ICONS_LIGHT_TEXTURE) * ICON_SCALE,
                                  HudTextures::GetHeight(ICONS_LIGHT_TEXTURE) * 0.25f * ICON_SCALE, 3, 0.0f, m_iViewport);
    SetRow(m_pHighlight, 0, ICON_ROWS);
    for (int32_t i = 0; i < SPLASHES; ++i)
    {
        // The texture's width serves as the height too, because one cell is square while the whole
        // texture is a column of SPLASHES cells.
        m_apSplashes[i] = MakeKillSprite(SPLASH_TEXTURE, HudTextures::GetWidth(SPLASH_TEXTURE) * ICON_SCALE, HudTextures::GetWidth(SPLASH_TEXTURE) * ICON_SCALE,
                                         5, 1.0f, m_iViewport);
        SetRow(m_apSplashes[i], i, SPLASHES);
    }
    m_pNumberBack = MakeKillSprite(NUMBER_BACK_TEXTURE, HudTextures::GetWidth(NUMBER_BACK_TEXTURE) * 0.85f, HudTextures::GetHeight(NUMBER_BACK_TEXTURE) * 0.85f,
                                   4, 0.0f, m_iViewport);
    for (int32_t i = 0; i < NUMBER_PLACES; ++i)
    {
        m_apDigits[i] = MakeKillSprite(KILL_DIGITS_TEXTURE, HudTextures::GetWidth(KILL_DIGITS_TEXTURE) * 0.75f,
                                       HudTextures::GetHeight(KILL_DIGITS_TEXTURE) * 0.1f * 0.75f, 2, 0.0f, m_iViewport);
        m_apBrightDigits[i] = MakeKillSprite(KILL_BRIGHT_DIGITS_TEXTURE, HudTextures::GetWidth(KILL_BRIGHT_DIGITS_TEXTURE) * 0.75f,
                                             HudTextures::GetHeight(KILL_BRIGHT_DIGITS_TEXTURE) * 0.1f * 0.75f, 1, 0.0f, m_iViewport);
        SetRow(m_apDigits[i], 0, 10);
        SetRow(m_apBrightDigits[i], 0, 10);
    }
    // Has to come last: it positions the digits, splashes and number background, so these must
    // exist by now.
    OnViewportChanged();
}

CKillsCounterComponent::~CKillsCounterComponent()
{
    // Unbinds the kill event first, so that no kill can call into this object once its sprites are
    // deleted.
    BindTo(nullptr);
    ClearIcons();
    delete m_pHighlight;
    delete m_pNumberBack;
    for (CSprite2D* pSprite : m_apSplashes)
        delete pSprite;
    for (int32_t i = 0; i < NUMBER_PLACES; ++i)
    {
        delete m_apDigits[i];
        delete m_apBrightDigits[i];
    }
}

// Moves the kill event from the old player to the new one; null just detaches. The old player is
// dereferenced here, so it must still be alive when the binding changes.
void CKillsCounterComponent::BindTo(CPlayer* pPlayer)
{
    if (m_pPlayer)
        m_pPlayer->GetKillCounter().GetKillEvent().Unbind();
    m_pPlayer = pPlayer;
    m_iPlayerIndex = pPlayer ? pPlayer->GetIndex() : 0;
    if (pPlayer)
        pPlayer->GetKillCounter().GetKillEvent().Bind(this, &CKillsCounterComponent::OnKill);
}

void CKillsCounterComponent::SetPlayer(CPlayer* pPlayer) { BindTo(pPlayer); }

// Sets only the flag and the digits. Icons, highlight and number background follow at the next
// Update, which passes the flag to SetIconsVisible; that method leaves the digits alone, so they
// have to be switched here and in Hide.
void CKillsCounterComponent::Show(float)
{
    m_bFadingIn = true;
    for (int32_t i = 0; i < NUMBER_PLACES; ++i)
    {
        m_apDigits[i]->SetVisible(true);
        m_apBrightDigits[i]->SetVisible(true);
    }
}

void CKillsCounterComponent::Hide(float)
{
    m_bFadingIn = false;
    for (int32_t i = 0; i < NUMBER_PLACES; ++i)
    {
        m_apDigits[i]->SetVisible(false);
        m_apBrightDigits[i]->SetVisible(false);
    }
}

void CKillsCounterComponent::ClearIcons()
{
    for (int32_t i = 0; i < m_Icons.GetCount(); ++i)
        delete m_Icons[i];
    for (int32_t i = 0; i < m_Crosses.GetCount(); ++i)
        delete m_Crosses[i];
    m_Icons.Clear();
    m_Crosses.Clear();
    m_IconPositions.Clear();
}

// Starts the display again for the current viewport. With the shown count back at 0, Update finds
// the statistics ahead and replays the kills from the ring, which rebuilds the icons at the new
// anchor.
void CKillsCounterComponent::OnViewportChanged()
{
    m_bKillAnim = false;
    m_fKillAnimTime = 0.0f;
    m_iShownKills = 0;
    m_iIconsAdded = 0;
    ClearIcons();
    for (CSprite2D* pSprite : m_apSplashes)
        pSprite->SetScreen(m_iViewport);
    float fWidth;
    float fHeight;
    HudEnv::GetViewportSize(m_iViewport, fWidth, fHeight);
    const float fMargin = m_bSplitScreen ? 40.0f : 20.0f;
    // Positions count from the viewport's centre with y up, so half the size less an offset is
    // near the top right corner: a width of 1280 without split screen gives x = 640 - 82 - 20 =
    // 538.
    m_vAnchor.x = fWidth / 2.0f - 82.0f - fMargin;
    m_vAnchor.y = fHeight / 2.0f - 75.0f;
    m_vNextPos = m_vAnchor;
    m_fRowStep = HudTextures::GetHeight(ICONS_TEXTURE) * 0.1f;
    // The first icon of the upper row is moved 20 further left by AddIcon because it starts
    // exactly at the anchor. The second row starts elsewhere and misses that shift, so it is built
    // in here and the columns line up.
    m_vSecondRow.x = m_vAnchor.x - 20.0f;
    m_vSecondRow.y = m_vAnchor.y - m_fRowStep;
    LayoutDigits(NUMBER_PLACES);
    m_pNumberBack->SetPosition(m_vAnchor.x - 15.0f, m_vAnchor.y - 20.0f);
    m_pNumberBack->SetScreen(m_iViewport);
}

void CKillsCounterComponent::OnKill(int iKind)
{
    // Stores the kind before AddKill raises the count, since the slot comes from the count: with 5
    // icons a row the seventh kill goes to slot 6 % 5 = 1. Update reads with the same formula, so
    // both must change together.
    if (CStatistics* pStatistics = m_pPlayer ? m_pPlayer->GetStatistics() : nullptr)
        pStatistics->GetCurrent().m_aiKillRing[m_iShownKills % m_iIconsPerRow] = iKind;
    AddKill(iKind);
}

void CKillsCounterComponent::AddKill(int32_t iKind)
{
    m_iLastKillKind = iKind;
    // Brings a running animation to its end in one step, so that its icon is settled and any
    // scrolled row removed before the next icon is placed. This must precede the increment below,
    // because StepKillAnim picks the splash to hide by the shown count.
    if (m_bKillAnim)
    {
        m_fKillAnimTime = KILL_ANIM_DURATION;
        StepKillAnim(0.0f);
    }
    if (m_bDigitRoll)
    {
        m_fDigitRollTime = DIGIT_ROLL_DURATION;
        StepDigitRoll(0.0f);
    }
    ++m_iShownKills;
    AddIcon(iKind);
    m_fKillAnimTime = 0.0f;
}

void CKillsCounterComponent::AddIcon(int32_t iKind)
{
    m_bKillAnim = true;
    const float W = HudTextures::GetWidth(ICONS_TEXTURE);
    CSprite2D* pIcon = MakeKillSprite(ICONS_TEXTURE, W * ICON_SCALE, W * ICON_SCALE, 4, 1.0f, m_iViewport);
    CSprite2D* pCross = MakeKillSprite(CROSS_TEXTURE, HudTextures::GetWidth(CROSS_TEXTURE) * ICON_SCALE, HudTextures::GetWidth(CROSS_TEXTURE) * ICON_SCALE, 2,
                                       0.0f, m_iViewport);
    m_Icons.PushBack(pIcon);
    m_Crosses.PushBack(pCross);
    SetRow(pIcon, IconRow(iKind), ICON_ROWS);
    SetRow(m_pHighlight, IconRow(iKind), ICON_ROWS);
    // Rows fill from right to left. Each icon moves on by the icon width less 23, ships by 6 more,
    // and the first icon at the anchor by another 20.
    const float fGap = iKind == EOT_SHIP ? 6.0f : 0.0f;
    const float fStep = m_Icons[0]->GetWidth() - 23.0f;
    const float fExtra = m_vNextPos.x == m_vAnchor.x && m_vNextPos.y == m_vAnchor.y ? 20.0f : 0.0f;
    m_vNextPos.x -= fStep + fGap + fExtra;
    pIcon->SetPosition(m_vNextPos.x, m_vNextPos.y);
    pCross->SetPosition(m_vNextPos.x, m_vNextPos.y);
    m_pHighlight->SetPosition(m_vNextPos.x, m_vNextPos.y);
    m_pHighlight->SetScreen(m_iViewport);
    m_IconPositions.PushBack(m_vNextPos);
    // The number counts the icons that have left the display. With 5 a row, the 11th icon pushes
    // out the oldest row and sets 5, and the 16th sets 10.
    if (m_iIconsAdded + 1 > 2 * m_iIconsPerRow && m_iIconsAdded % m_iIconsPerRow == 0)
        SetNumber(m_iIconsAdded - m_iIconsPerRow);
    ++m_iIconsAdded;
}

// Draws the state for the current time and then advances the time. As the time is capped at the
// duration, a last pass with t = 1 sets the end values and does the clean-up; AddKill relies on
// this to finish early with a zero step.
void CKillsCounterComponent::StepKillAnim(float fDt)
{
    const float t = m_fKillAnimTime / KILL_ANIM_DURATION;
    const float W = HudTextures::GetWidth(ICONS_TEXTURE);
    // The newest icon shrinks to its normal size and becomes opaque in the first sixteenth of the
    // animation; after that e stays 1, which lets the splash and cross appear.
    const float e = HudEnv::Clamp01(16.0f * t);
    const float fGrowth = (1.0f - e) * GROWTH;
    const int32_t iCount = m_Icons.GetCount();
    CSprite2D* pNewest = iCount > 0 ? m_Icons[iCount - 1] : nullptr;
    if (pNewest)
    {
        pNewest->SetSize(W * ICON_SCALE + fGrowth, W * ICON_SCALE + fGrowth);
        pNewest->SetAlpha(e);
    }
    m_pHighlight->SetSize(W * ICON_SCALE + fGrowth, W * ICON_SCALE + fGrowth);
    m_pHighlight->SetAlpha(1.0f - t);
    CSprite2D* pSplash = m_apSplashes[m_iShownKills % SPLASHES];
    if (e >= 1.0f)
    {
        pSplash->SetPosition(m_vNextPos.x, m_vNextPos.y);
        // The splash holds 0.7 alpha until t is about 0.15, then fades to nothing at about 0.37.
        pSplash->SetAlpha(std::min(0.7f, HudEnv::Clamp01(1.0f - 3.0f * (1.0625f * t - 0.0625f))));
        pSplash->SetVisible(true);
        if (iCount > 0)
            m_Crosses[iCount - 1]->SetAlpha(1.0f);
    }
    if (pNewest)
        pNewest->SetPosition(m_vNextPos.x, m_vNextPos.y);
    const int32_t iTwoRows = 2 * m_iIconsPerRow;
    // True when an icon exceeds two full rows, for example the 11th with 5 a row. In the first
    // eighth of the animation both older rows slide up by one row step while the oldest fades out.
    // The offset is taken from the saved positions, so it does not add up from frame to frame.
    if (iCount > 0 && iCount % (iTwoRows + 1) == 0)
    {
        const float c = HudEnv::Clamp01(8.0f * t);
        for (int32_t i = 0; i < iTwoRows && i < iCount; ++i)
        {
            m_Icons[i]->SetPosition(m_IconPositions[i].x, m_IconPositions[i].y + m_fRowStep * c);
            m_Crosses[i]->SetPosition(m_IconPositions[i].x, m_IconPositions[i].y + m_fRowStep * c);
            if (i < m_iIconsPerRow)
            {
                m_Icons[i]->SetAlpha(1.0f - c);
                m_Crosses[i]->SetAlpha(1.0f - c);
            }
        }
    }
    if (m_fKillAnimTime < KILL_ANIM_DURATION)
    {
        m_fKillAnimTime = std::min(KILL_ANIM_DURATION, m_fKillAnimTime + fDt);
        return;
    }
    m_bKillAnim = false;
    pSplash->SetVisible(false);
    // A full row sends the next icon to the start of the second row. After 10 icons that place is
    // still occupied, but the 11th icon's own animation moves the old row up out of its way.
    if (iCount % m_iIconsPerRow == 0)
        m_vNextPos = m_vSecondRow;
    if (iCount > 0 && iCount % (iTwoRows + 1) == 0)
    {
        for (int32_t i = 0; i < iTwoRows && i < iCount; ++i)
        {
            // Makes the moved positions the new base before the oldest row is dropped; otherwise
            // the next slide would start from the old places. Removal keeps the order, so 11 icons
            // become 6 and index 0 is again the oldest.
            m_IconPositions[i].x = m_Icons[i]->GetPosition().x;
            m_IconPositions[i].y = m_Icons[i]->GetPosition().y;
        }
        for (int32_t k = 0; k < m_iIconsPerRow && m_Icons.GetCount() > 0; ++k)
        {
            delete m_Icons[0];
            delete m_Crosses[0];
            m_Icons.RemoveAtOrdered(0);
            m_Crosses.RemoveAtOrdered(0);
            m_IconPositions.RemoveAtOrdered(0);
        }
    }
}

void CKillsCounterComponent::SetNumber(int32_t iNumber)
{
    if (m_bDigitRoll)
    {
        m_fDigitRollTime = DIGIT_ROLL_DURATION;
        StepDigitRoll(0.0f);
    }
    // Three places: a larger count shows 999.
    int32_t n = std::min(NUMBER_MAX, std::max(0, iNumber));
    m_pNumberBack->SetAlpha(1.0f);
    int32_t iShown = 0;
    const int32_t aiDivisors[NUMBER_PLACES] = {100, 10, 1};
    for (int32_t i = 0; i < NUMBER_PLACES; ++i)
    {
        const int32_t q = n / aiDivisors[i];
        n %= aiDivisors[i];
        m_aiNewDigits[i] = q;
        m_aiShownDigits[i] = q;
        // Leading zeros are hidden, but a zero after a shown digit stays: 57 shows two places, 105
        // all three.
        if (q != 0 || iShown > 0)
        {
            m_apDigits[i]->SetAlpha(1.0f);
            ++iShown;
        }
        else
            m_apDigits[i]->SetAlpha(0.0f);
    }
    m_bDigitRoll = true;
    m_fDigitRollTime = 0.0f;
    LayoutDigits(iShown);
}

int32_t CKillsCounterComponent::GetNumber() const
{
    // Reads the separate shown digits because StepDigitRoll clears the new digits when a roll
    // ends.
    return m_aiShownDigits[0] * 100 + m_aiShownDigits[1] * 10 + m_aiShownDigits[2];
}

// Switches the changed digits to their new cells at the first step and lets the bright copies fade
// out over them. Places hidden as leading zeros get no bright copy. The last pass at t = 1 records
// the new digits as the old ones, against which the next roll is compared.
void CKillsCounterComponent::StepDigitRoll(float fDt)
{
    const float t = m_fDigitRollTime / DIGIT_ROLL_DURATION;
    for (int32_t i = 0; i < NUMBER_PLACES; ++i)
    {
        if (m_apDigits[i]->GetMaterial() && m_apDigits[i]->GetMaterial()->GetColor().a > 0.0f)
            m_apBrightDigits[i]->SetAlpha(1.0f - t);
        if (m_aiOldDigits[i] != m_aiNewDigits[i])
        {
            SetRow(m_apDigits[i], m_aiNewDigits[i], 10);
            SetRow(m_apBrightDigits[i], m_aiNewDigits[i], 10);
        }
    }
    if (m_fDigitRollTime >= DIGIT_ROLL_DURATION)
    {
        m_bDigitRoll = false;
        for (int32_t i = 0; i < NUMBER_PLACES; ++i)
        {
            m_aiOldDigits[i] = m_aiNewDigits[i];
            m_aiNewDigits[i] = 0;
        }
        return;
    }
    m_fDigitRollTime = std::min(DIGIT_ROLL_DURATION, m_fDigitRollTime + fDt);
}

void CKillsCounterComponent::LayoutDigits(int32_t iShown)
{
    // The number is right-aligned in its three places, so with fewer digits the whole group moves
    // left, by 12 for one digit and 6 for two.
    const float s = iShown == 1 ? -12.0f : (iShown == 2 ? -6.0f : 0.0f);
    const float Wd = HudTextures::GetWidth(KILL_DIGITS_TEXTURE);
    for (int32_t i = 0; i < NUMBER_PLACES; ++i)
    {
        const float h = m_apDigits[i]->GetHeight();
        const float x = (Wd - 7.5f) * static_cast<float>(i) + m_vAnchor.x - 28.0f + s;
        const float y = m_vAnchor.y - 20.0f - h * 0.25f + 5.0f;
        m_apDigits[i]->SetPosition(x, y);
        m_apBrightDigits[i]->SetPosition(x, y);
        m_apDigits[i]->SetScreen(m_iViewport);
        m_apBrightDigits[i]->SetScreen(m_iViewport);
    }
}

void CKillsCounterComponent::SetIconsVisible(bool bVisible)
{
    for (int32_t i = 0; i < m_Icons.GetCount(); ++i)
    {
        m_Icons[i]->SetVisible(bVisible);
        m_Crosses[i]->SetVisible(bVisible);
    }
    m_pHighlight->SetVisible(bVisible);
    m_pNumberBack->SetVisible(bVisible);
}

// Adds missed kills first, then animates, then sets visibility, so that visibility has the last
// word over what the animation switched on.
void CKillsCounterComponent::Update(float fDt)
{
    const bool bHardcore = HudEnv::IsHardcore();
    if (bHardcore && m_bFadingIn)
        Hide(0.0f);
    if (CStatistics* pStatistics = m_pPlayer ? m_pPlayer->GetStatistics() : nullptr)
    {
        const SMissionStatistics& current = pStatistics->GetCurrent();
        // A few at a time: a count from damaged data cannot stall the frame.
        for (int32_t i = 0; i < CATCH_UP_PER_FRAME && current.m_iCountedKills > m_iShownKills; ++i)
            AddKill(current.m_aiKillRing[m_iShownKills % m_iIconsPerRow]);
    }
    // While hidden outside hardcore mode the animations stand still and resume after Show. In
    // hardcore mode they run on although nothing is shown.
    if (bHardcore || m_bFadingIn)
    {
        if (m_bKillAnim)
            StepKillAnim(fDt);
        if (m_bDigitRoll)
            StepDigitRoll(fDt);
    }
    // StepKillAnim may just have made the splash visible, and SetIconsVisible does not cover
    // splashes, so a hidden counter has to hide it here.
    if (!m_bFadingIn && m_bKillAnim)
        m_apSplashes[m_iShownKills % SPLASHES]->SetVisible(false);
    SetIconsVisible(m_bFadingIn);
}

int32_t CKillsCounterComponent::CountVisibleSprites() const
{
    int32_t iCount = CountShown(m_apDigits, NUMBER_PLACES) + CountShown(m_apBrightDigits, NUMBER_PLACES) +
                     CountShown(m_apSplashes, SPLASHES) + CountShown(&m_pHighlight, 1) + CountShown(&m_pNumberBack, 1);
    for (int32_t i = 0; i < m_Icons.GetCount(); ++i)
        iCount += CountShown(&m_Icons[i], 1) + CountShown(&m_Crosses[i], 1);
    return iCount;
}
