/*
 * Turns damage into sprites that rise and fade round the viewport's border. Hits gather per
 * shooter until Update projects each shooter to the screen; AddDamage then raises the target of
 * the nearest slot and SpreadDamage hands the excess to its neighbours. Update moves the alpha of
 * each slot towards its target. Tree damage skips the targets and writes an alpha directly. The
 * ring comes from OnViewportChanged, and without slots a hit lights nothing.
 */
#include "Game/Hud/Bloodstains.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/BaseBullet.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Platform/Win32/Rand.h"

#include <cmath>

namespace
{
constexpr float StainPI = 3.14159265f;
constexpr float StainSTAIN_SPACING = 150.0f;
// A ring of more slots than this would be no border any more (absurd viewport sizes).
constexpr int32_t StainMAX_SLOTS_PER_EDGE = 256;

} // namespace

int32_t CBloodstains::StainsAlong(float fLength, float fSpacing)
{
    const float f = fLength / fSpacing + 1.0f;
    // Written as a negated comparison so that NaN is caught too, along with negative lengths.
    if (!(f >= 1.0f))
        return 0;
    // The limit is tested on the float, because converting a value too large for int32_t is
    // undefined. A length of 1200 with spacing 150 gives 9.
    return f > static_cast<float>(StainMAX_SLOTS_PER_EDGE) ? StainMAX_SLOTS_PER_EDGE : static_cast<int32_t>(f);
}

float CBloodstains::GetTextureWidth(const char* szName) const { return HudTextures::GetWidth(szName); }

float CBloodstains::GetTextureHeight(const char* szName) const { return HudTextures::GetHeight(szName); }

const char* const CBloodstains::EDGE_TEXTURE_NAMES[EDGE_TEXTURES] = {
    "VorennaProject/UI/Damage/df_03.dds", "VorennaProject/UI/Damage/df_04.dds", "VorennaProject/UI/Damage/df_05.dds",
    "VorennaProject/UI/Damage/df_06.dds", "VorennaProject/UI/Damage/df_07.dds"};
const char* const CBloodstains::CORNER_TEXTURE_NAMES[CORNER_TEXTURES] = {"VorennaProject/UI/Damage/df_01.dds",
                                                                         "VorennaProject/UI/Damage/df_02.dds"};
// Loaded with the stains; no arrow is drawn.
const char* const CBloodstains::ARROW_TEXTURE_NAME = "VorennaProject/UI/Damage/damage_arrow.dds";

CBloodstains::CBloodstains(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    HudEnv::GetViewportSize(iViewport, m_fViewportWidth, m_fViewportHeight);
    for (const char* szName : EDGE_TEXTURE_NAMES)
        HudTextures::Get(szName);
    for (const char* szName : CORNER_TEXTURE_NAMES)
        HudTextures::Get(szName);
    // Called from the constructor, so this class's own versions of the virtual methods run,
    // texture sizes included, even for a derived object.
    OnViewportChanged();
    HudTextures::Get(ARROW_TEXTURE_NAME);
}

CBloodstains::~CBloodstains() { ClearSlots(); }

void CBloodstains::ClearSlots()
{
    // Slots are copied by value and hold plain pointers, so the sprites are freed here and not by
    // the vector.
    for (int32_t i = 0; i < m_Slots.GetCount(); ++i)
        delete m_Slots[i].m_pSprite;
    m_Slots.Clear();
}

void CBloodstains::OnViewportChanged()
{
    HudEnv::GetViewportSize(m_iViewport, m_fViewportWidth, m_fViewportHeight);
    // A rebuild drops all running stains. Pending hits survive it, because they name shooters and
    // not slots.
    ClearSlots();
    const float s = m_fScale;
    const float vw = m_fViewportWidth;
    const float vh = m_fViewportHeight;
    // Distance of an edge sprite's centre from the border: with art 100 high and scale 1 it is 49,
    // so the sprite reaches 1 unit past the border and leaves no gap.
    const float c = (GetTextureHeight(EDGE_TEXTURE_NAMES[0]) * 0.5f - 1.0f) * s;
    const float fCornerWidth = GetTextureWidth(CORNER_TEXTURE_NAMES[0]);
    // Length kept free at both ends of an edge for the corners. A corner 256 wide at scale 1 gives
    // d = 56 and u = 127.
    const float d = (fCornerWidth - 200.0f) * s;
    const float u = fCornerWidth * s * 0.5f - 1.0f;
    const int32_t nx = StainsAlong(vw - 2.0f * d, StainSTAIN_SPACING * s);
    const int32_t ny = StainsAlong(vh - 2.0f * d, StainSTAIN_SPACING * s);
    // Stretches the stains evenly over the edge. For a width of 1280 and d = 56, 1168 / 150 + 1
    // truncates to 8 stains, 146 apart.
    const float ex = nx > 0 ? (vw - 2.0f * d) / static_cast<float>(nx) : 0.0f;
    const float ey = ny > 0 ? (vh - 2.0f * d) / static_cast<float>(ny) : 0.0f;
    // Centre of cell j, measured from the viewport's centre: in the same example the first lies at
    // -511 and the last at 511.
    auto edgeX = [&](int32_t j) { return d - vw * 0.5f + (static_cast<float>(j) + 0.5f) * ex; };
    auto edgeY = [&](int32_t j) { return d - vh * 0.5f + (static_cast<float>(j) + 0.5f) * ey; };
    auto add = [&](bool bCorner, float fX, float fY, float fAngle) {
        SSlot slot;
        slot.m_pTextures = bCorner ? CORNER_TEXTURE_NAMES : EDGE_TEXTURE_NAMES;
        slot.m_iTextureCount = bCorner ? CORNER_TEXTURES : EDGE_TEXTURES;
        slot.m_vPosition = OrvexVector2f(fX, fY);
        slot.m_fAngle = fAngle;
        const char* szFirst = slot.m_pTextures[0];
        slot.m_pSprite = HudTextures::MakeSprite(szFirst, GetTextureWidth(szFirst) * s, GetTextureHeight(szFirst) * s, fX, fY,
                                                 PRIORITY);
        slot.m_pSprite->SetRotation(fAngle);
        slot.m_pSprite->SetScreen(m_iViewport);
        m_Slots.PushBack(slot);
    };
    // Clockwise from the left end of the top edge.
    for (int32_t j = 0; j < nx; ++j)
        add(false, edgeX(j), vh * 0.5f - c, StainPI);
    add(true, vw * 0.5f - u, vh * 0.5f - u, 1.5f * StainPI);
    // Y grows upwards, so counting down walks the right edge from top to bottom. The order
    // matters: SpreadDamage takes slots with neighbouring indices, and the last and the first, as
    // neighbours on the border.
    for (int32_t j = ny - 1; j >= 0; --j)
        add(false, vw * 0.5f - c, edgeY(j), 1.5f * StainPI);
    add(true, vw * 0.5f - u, u - vh * 0.5f, 0.0f);
    for (int32_t j = nx - 1; j >= 0; --j)
        add(false, edgeX(j), c - vh * 0.5f, 0.0f);
    add(true, u - vw * 0.5f - 1.0f, u - vh * 0.5f, 0.5f * StainPI);
    for (int32_t j = 0; j < ny; ++j)
        add(false, c - vw * 0.5f - 1.0f, edgeY(j), 0.5f * StainPI);
    add(true, u - vw * 0.5f - 1.0f, vh * 0.5f - u, StainPI);
}

void CBloodstains::AddHit(CBaseBullet* pBullet)
{
    if (m_bPaused || !pBullet)
        return;
    IWeapon* pWeapon = pBullet->GetWeapon();
    // Without a weapon the shooter is null and AddShooterHit drops the hit. The bullet itself is
    // not kept.
    AddShooterHit(pWeapon ? pWeapon->GetOwner() : nullptr, pBullet->GetDamage());
}

void CBloodstains::AddShooterHit(CInteractiveObject* pShooter, float fDamage)
{
    if (m_bPaused || !pShooter)
        return;
    // No stains from friendly fire.
    if (m_pControlled && pShooter->GetDesc().m_eConflictSide == m_pControlled->GetDesc().m_eConflictSide)
        return;
    for (int32_t i = 0; i < m_PendingHits.GetCount(); ++i)
        if (m_PendingHits[i].m_pShooter == pShooter)
        {
            // One entry per shooter means one projection and one count in m_aiHitsFrom per Update,
            // however many bullets hit. Damages of 0.01 and 0.02 become 0.03, which HIT_SCALE
            // turns into 0.9.
            m_PendingHits[i].m_fDamage += fDamage;
            return;
        }
    SPendingHit hit;
    // Update reads the shooter's position through this pointer later, so the object must live
    // until the list is cleared. Update does not clear it while paused.
    hit.m_pShooter = pShooter;
    hit.m_fDamage = fDamage;
    m_PendingHits.PushBack(hit);
}

void CBloodstains::AddTreeDamage(float fAmount)
{
    if (!m_bPaused)
        m_fTreeIntensity += fAmount * TREE_SCALE;
}

void CBloodstains::SetPaused(bool bPaused)
{
    m_bPaused = bPaused;
    for (int32_t i = 0; i < m_Slots.GetCount(); ++i)
    {
        SSlot& slot = m_Slots[i];
        slot.m_pSprite->SetVisible(false);
        slot.m_fAlpha = 0.0f;
        // A target left above zero would make the stain rise again after the pause.
        slot.m_fTarget = 0.0f;
    }
}

OrvexVector2f CBloodstains::ProjectShooter(const CInteractiveObject* pShooter) const
{
    OrvexVector2f vPoint(0.0f, 0.0f);
    CRenderManager::Project2D_ReferenceContext(pShooter->GetGlobalPosition(), vPoint);
    return vPoint;
}

void CBloodstains::ChooseTexture(SSlot& slot)
{
    int32_t iIndex = MsvcRand() % slot.m_iTextureCount;
    // A single second draw makes a repeat rarer but still possible. The initial -1 matches no
    // index, so the first choice is never redrawn.
    if (iIndex == slot.m_iLastTexture)
        iIndex = MsvcRand() % slot.m_iTextureCount;
    const char* szName = slot.m_pTextures[iIndex];
    slot.m_pSprite->GetMaterial()->SetTexture(HudTextures::Get(szName));
    // The size follows the chosen image, as the slot was laid out with its first one.
    slot.m_pSprite->SetSize(GetTextureWidth(szName) * m_fScale, GetTextureHeight(szName) * m_fScale);
    slot.m_iLastTexture = iIndex;
    ++m_iStainsShown;
}

void CBloodstains::Update(float fDt)
{
    if (m_bPaused)
        return;
    // Hits are applied before the slots are stepped, so a stain starts to rise in the same Update.
    for (int32_t i = 0; i < m_PendingHits.GetCount(); ++i)
    {
        const OrvexVector2f vPlace = ProjectShooter(m_PendingHits[i].m_pShooter);
        CountHitFrom(vPlace);
        AddDamage(vPlace, m_PendingHits[i].m_fDamage * HIT_SCALE);
    }
    m_PendingHits.Clear();
    for (int32_t i = 0; i < m_Slots.GetCount(); ++i)
    {
        SSlot& slot = m_Slots[i];
        if (slot.m_fAlpha == 0.0f && slot.m_fTarget == 0.0f)
            continue;
        // Exact equality is reached because the rise below is clamped to the target. Dropping the
        // target to zero makes the next Update start the fall.
        if (slot.m_fAlpha == slot.m_fTarget)
            slot.m_fTarget = 0.0f;
        else if (slot.m_fAlpha < slot.m_fTarget)
        {
            // Art is chosen only when starting from zero, so a stain never changes its image while
            // it is visible.
            if (slot.m_fAlpha == 0.0f)
            {
                ChooseTexture(slot);
                slot.m_pSprite->SetVisible(true);
            }
            slot.m_fAlpha = slot.m_fAlpha + fDt > slot.m_fTarget ? slot.m_fTarget : slot.m_fAlpha + fDt;
        }
        else
        {
            // A new hit on a falling stain may set a target below the present alpha: at 0.6 with
            // target 0.2 it goes on falling until it is at or below 0.2.
            slot.m_fAlpha -= fDt;
            if (slot.m_fAlpha <= 0.0f)
            {
                // Exactly zero is needed, since the idle test and the choice of art compare with
                // 0.
                slot.m_fAlpha = 0.0f;
                slot.m_pSprite->SetVisible(false);
            }
        }
        slot.m_pSprite->SetAlpha(slot.m_fAlpha);
    }
    if (m_fTreeIntensity > 0.0f && m_Slots.GetCount() >= 2)
    {
        SSlot& slot = m_Slots[MsvcRand() % m_Slots.GetCount()];
        if (slot.m_fAlpha == 0.0f)
            ChooseTexture(slot);
        slot.m_pSprite->SetVisible(true);
        // Comes after the stepping, so the splash shows at full strength at once and fades from
        // the next Update on. An amount of 0.01 adds 0.25.
        slot.m_fAlpha = slot.m_fAlpha + m_fTreeIntensity > 1.0f ? 1.0f : slot.m_fAlpha + m_fTreeIntensity;
        slot.m_pSprite->SetAlpha(slot.m_fAlpha);
    }
    m_fTreeIntensity = 0.0f;
}

OrvexVector2f CBloodstains::EdgePoint(const OrvexVector2f& vPoint, float fWidth, float fHeight)
{
    const float a = fWidth * 0.5f;
    const float b = fHeight * 0.5f;
    // Avoids dividing by zero; the centre itself maps to the middle of the top edge.
    if (vPoint.x == 0.0f)
        return OrvexVector2f(0.0f, vPoint.y >= 0.0f ? b : -b);
    const float k = vPoint.y / vPoint.x;
    const float fDenominator = k * k * a * a + b * b;
    // Puts y = kx into the ellipse equation. For 800 by 600 and the point (200, 75), k = 0.375 and
    // x = sqrt(128000), about 358, with y about 134.
    float x = fDenominator > 0.0f ? std::sqrt(a * a * b * b / fDenominator) : 0.0f;
    if (!std::isfinite(x))
        x = 0.0f;
    // The root is positive; the sign nearer to the point puts the result on the point's side of
    // the centre.
    if (std::fabs(-x - vPoint.x) < std::fabs(x - vPoint.x))
        x = -x;
    const float y = k * x;
    // A point so near the y axis that k overflows lies on it.
    if (!std::isfinite(y))
        return OrvexVector2f(0.0f, vPoint.y >= 0.0f ? b : -b);
    return OrvexVector2f(x, y);
}

float CBloodstains::GetDirectionAngle(const OrvexVector2f& v)
{
    if (v.x == 0.0f)
        return v.y > 0.0f ? 0.0f : StainPI;
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y);
    float fCos = v.y / fLength;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    fCos = fCos < -1.0f ? -1.0f : (fCos > 1.0f ? 1.0f : fCos);
    const float fAngle = std::acos(fCos);
    return v.x > 0.0f ? fAngle : -fAngle;
}

int32_t CBloodstains::NearestSlot(const OrvexVector2f& vPoint) const
{
    int32_t iNearest = -1;
    float fBest = 0.0f;
    for (int32_t i = 0; i < m_Slots.GetCount(); ++i)
    {
        const float dx = m_Slots[i].m_vPosition.x - vPoint.x;
        const float dy = m_Slots[i].m_vPosition.y - vPoint.y;
        // Squared distances order the slots the same way without a root.
        const float fDistance = dx * dx + dy * dy;
        if (iNearest < 0 || fDistance < fBest)
        {
            iNearest = i;
            fBest = fDistance;
        }
    }
    return iNearest;
}

void CBloodstains::CountHitFrom(const OrvexVector2f& vPoint)
{
    if (m_fViewportWidth <= 0.0f || m_fViewportHeight <= 0.0f)
        return;
    const OrvexVector2f vEdge = EdgePoint(vPoint, m_fViewportWidth, m_fViewportHeight);
    // Dividing by the viewport's size makes the two axes comparable. The point (358, 134) in 800
    // by 600 gives 0.45 against 0.22, so the hit counts for the right; a tie goes to top or
    // bottom.
    const float fAcross = std::fabs(vEdge.x) / m_fViewportWidth;
    const float fUp = std::fabs(vEdge.y) / m_fViewportHeight;
    if (!std::isfinite(fAcross) || !std::isfinite(fUp))
        return;
    if (fAcross > fUp)
        ++m_aiHitsFrom[vEdge.x < 0.0f ? EDGE_LEFT : EDGE_RIGHT];
    else
        ++m_aiHitsFrom[vEdge.y < 0.0f ? EDGE_BOTTOM : EDGE_TOP];
}

void CBloodstains::AddDamage(const OrvexVector2f& vPoint, float fAmount)
{
    const OrvexVector2f vEdge = EdgePoint(vPoint, m_fViewportWidth, m_fViewportHeight);
    const int32_t iSlot = NearestSlot(vEdge);
    // An infinite or NaN amount would stay in the slot's target and spoil later sums.
    if (iSlot < 0 || !std::isfinite(fAmount))
        return;
    SSlot& slot = m_Slots[iSlot];
    slot.m_fTarget += fAmount;
    if (slot.m_fTarget > STAIN_CAP)
    {
        // A target of 1.2 is cut to 0.8 and sends 0.8 in each direction, not half each.
        const float fSpill = slot.m_fTarget - SPILL_KEEP;
        slot.m_fTarget = STAIN_CAP;
        SpreadDamage(iSlot, fSpill, -1);
        SpreadDamage(iSlot, fSpill, 1);
    }
}

void CBloodstains::SpreadDamage(int32_t iStart, float fSpill, int32_t iDirection)
{
    const int32_t iCount = m_Slots.GetCount();
    if (iStart < 0 || iStart >= iCount)
        return;
    // At scale 1 this is 3 steps, the start slot included.
    const int32_t iMaxSteps = static_cast<int32_t>(2.0f / m_fScale + 1.0f);
    float fCap = STAIN_CAP;
    int32_t i = iStart;
    for (int32_t iStep = 0; iStep < iMaxSteps; ++iStep)
    {
        SSlot& slot = m_Slots[i];
        slot.m_fTarget += fSpill;
        // Lowered before its first use, so the start slot is already held to 0.56, the next to
        // 0.392 and the third to 0.2744.
        fCap *= CAP_FALLOFF;
        if (slot.m_fTarget > fCap)
        {
            fSpill = slot.m_fTarget - fCap;
            slot.m_fTarget = fCap;
        }
        else
            fSpill = 0.0f;
        // The remainder of a negative number is negative in C++, so the count is added: from slot
        // 0 of 20 a step of -1 gives 19.
        i = ((i + iDirection) % iCount + iCount) % iCount;
        if (fSpill == 0.0f || i == iStart)
            break;
    }
}

int32_t CBloodstains::CountVisibleSprites() const
{
    int32_t iShown = 0;
    for (int32_t i = 0; i < m_Slots.GetCount(); ++i)
        iShown += CountShown(&m_Slots[i].m_pSprite, 1);
    return iShown;
}
