/*
 * Draws the selected weapon's rounds as a group of icons that empty when fired and fill up again
 * over the reload time. Each item has three sprites: the icon that grows, a flash for the moment
 * it is full, and a grey back. A weapon type is registered with its reload time first, then
 * selected, and then SetAmmo makes the items and spots releases, while Update refills them.
 * m_bFadingIn holds whether the icons are wanted on screen, and suppression hides them without
 * clearing it.
 */
#include "Game/Hud/WeaponIcon.h"

#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

namespace
{
// Per slot: rockets, bombs, torpedoes.
const char* const kWeaponIcon_Textures[CWeaponIcon::SLOTS] = {
    "VorennaProject/UI/NewHUD/Weapons/rockets.dds",
    "VorennaProject/UI/NewHUD/Weapons/bombs.dds",
    "VorennaProject/UI/NewHUD/Weapons/torpedos.dds",
};
// MakeItemSprite and Refill must use the same scale, or an icon would jump in size when its refill
// starts.
constexpr float kWeaponIcon_Scale = 0.7f;

float WeaponIconClamp(float f, float fMax) { return f < 0.0f ? 0.0f : (f > fMax ? fMax : f); }
} // namespace

CWeaponIcon::CWeaponIcon(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    // The textures are loaded in the order bombs, rockets, torpedoes.
    HudTextures::Get(kWeaponIcon_Textures[1]);
    HudTextures::Get(kWeaponIcon_Textures[0]);
    HudTextures::Get(kWeaponIcon_Textures[2]);
    OnViewportChanged();
}

CWeaponIcon::~CWeaponIcon()
{
    // The slots own their sprites; items are not removed before this, even when the ammo runs out.
    for (SSlot& slot : m_aSlots)
        for (SItem& item : slot.m_Items)
        {
            delete item.m_pIcon;
            delete item.m_pFlash;
            delete item.m_pBack;
        }
}

// The result indexes both m_aSlots and kWeaponIcon_Textures, so the two must keep the same order.
// Callers must check for -1.
int32_t CWeaponIcon::GetSlot(int32_t iWeaponType)
{
    switch (iWeaponType)
    {
    case EWT_ROCKET: return 0;
    case EWT_BOMB: return 1;
    case EWT_TORPEDO: return 2;
    default: return -1;
    }
}

int32_t CWeaponIcon::GetItemCount(int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < SLOTS ? static_cast<int32_t>(m_aSlots[iSlot].m_Items.size()) : 0;
}

void CWeaponIcon::SetWeaponReloadTime(int32_t iWeaponType, float fSeconds)
{
    const int32_t iSlot = GetSlot(iWeaponType);
    if (iSlot < 0)
        return;
    // Call this before SetAmmo makes the slot's items, since they copy this time as their full
    // state.
    m_aSlots[iSlot].m_fReloadTime = fSeconds;
    m_aSlots[iSlot].m_bRegistered = true;
    // Counts calls, not slots: registering the same type twice adds 2. The other methods only test
    // it against 0.
    ++m_iRegistrations;
}

bool CWeaponIcon::IsRegistered(int32_t iWeaponType) const
{
    const int32_t iSlot = GetSlot(iWeaponType);
    return iSlot >= 0 && m_aSlots[iSlot].m_bRegistered;
}

float CWeaponIcon::GetWeaponReloadTime(int32_t iWeaponType) const
{
    const int32_t iSlot = GetSlot(iWeaponType);
    return iSlot < 0 ? 0.0f : m_aSlots[iSlot].m_fReloadTime;
}

int32_t CWeaponIcon::CountVisibleSprites() const
{
    int32_t iCount = 0;
    for (const SSlot& slot : m_aSlots)
        for (const SItem& item : slot.m_Items)
        {
            CSprite2D* const apSprites[] = {item.m_pIcon, item.m_pFlash, item.m_pBack};
            iCount += CountShown(apSprites, 3);
        }
    return iCount;
}

void CWeaponIcon::SetSlotVisible(int32_t iSlot, bool bVisible)
{
    if (iSlot < 0 || iSlot >= SLOTS)
        return; // no slot selected: nothing to act on
    for (SItem& item : m_aSlots[iSlot].m_Items)
    {
        item.m_pIcon->SetVisible(bVisible);
        item.m_pBack->SetVisible(bVisible);
        item.m_pFlash->SetVisible(bVisible);
    }
}

void CWeaponIcon::SelectWeapon(int32_t iWeaponType)
{
    const int32_t iSlot = GetSlot(iWeaponType);
    if (iSlot < 0 || iSlot == m_iSelected || m_iRegistrations == 0)
        return;
    // The old slot is hidden while m_iSelected still names it. The new slot's items are not shown
    // here; the next SetAmmo does that if the icons are wanted.
    SetSlotVisible(m_iSelected, false);
    m_iSelected = iSlot;
}

CSprite2D* CWeaponIcon::MakeItemSprite(int32_t iSlot, int32_t iHalf) const
{
    const char* szTexture = kWeaponIcon_Textures[iSlot];
    const float fW = HudTextures::GetWidth(szTexture);
    const float fH = HudTextures::GetHeight(szTexture);
    // The texture holds two pictures side by side, so a sprite is half its width: a 128 x 64
    // texture gives 44.8 x 44.8 at scale 0.7. Half 0 serves the icon and the back, half 1 the
    // flash.
    CSprite2D* pSprite = HudTextures::MakeSprite(szTexture, fW * 0.5f * kWeaponIcon_Scale, fH * kWeaponIcon_Scale, 0.0f, 0.0f,
                                                 PRIORITY, 2, 1, iHalf);
    pSprite->SetScreen(m_iViewport);
    pSprite->GetMaterial()->SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    return pSprite;
}

void CWeaponIcon::SetAmmo(int32_t iAmmo, int32_t iMountPoints)
{
    m_iAmmo = iAmmo;
    const int32_t s = m_iSelected;
    if (s < 0 || s >= SLOTS)
        return; // no slot selected: nothing to act on
    SSlot& slot = m_aSlots[s];
    bool bCreated = false;
    // Ammo above MAX_ITEMS adds no more items.
    const int32_t iWanted = iAmmo < MAX_ITEMS ? iAmmo : MAX_ITEMS;
    for (int32_t i = 0; i < iWanted; ++i)
    {
        // Only the shortfall is made: with 2 items and 4 wanted, two are added and the loop stops.
        if (static_cast<int32_t>(slot.m_Items.size()) >= iWanted)
            break;
        SItem item;
        item.m_pIcon = MakeItemSprite(s, 0);
        item.m_pFlash = MakeItemSprite(s, 1);
        item.m_pFlash->SetAlpha(0.0f);
        item.m_pBack = MakeItemSprite(s, 0);
        // Refill never resizes this grey copy, so the item's full shape stays while the icon
        // grows.
        item.m_pBack->GetMaterial()->SetColor(OrvexColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
        item.m_pBack->SetPriority(BACK_PRIORITY);
        // A new item starts loaded, and with m_fFlash at its end value, which means no flash is
        // running.
        item.m_fReload = slot.m_fReloadTime;
        item.m_fFlash = m_fFlashTime;
        slot.m_Items.push_back(item);
        bCreated = true;
        // OnViewportChanged sets the places of the whole group, so it runs once, when the count
        // reaches the mount points, and not for each item.
        if (static_cast<int32_t>(slot.m_Items.size()) == iMountPoints)
            OnViewportChanged();
    }
    if (m_bFadingIn)
        SetSlotVisible(s, true);
    // A call that made items only fills the group and is not compared for a release.
    if (bCreated)
        return;
    int32_t iReady = 0;
    int32_t iLastReady = -1;
    // The exact comparison works because Refill clamps to this very value, so a full item equals
    // it to the last bit.
    for (int32_t i = 0; i < static_cast<int32_t>(slot.m_Items.size()); ++i)
        if (slot.m_Items[i].m_fReload == slot.m_fReloadTime)
        {
            ++iReady;
            iLastReady = i;
        }
    // With four ready items and ammo down to 3, item 3 is emptied and the ready count becomes 3,
    // so a repeated call with 3 changes nothing until an item has refilled. One call empties one
    // item at most, even if the ammo fell by more.
    if (iAmmo < iReady && iLastReady >= 0)
    {
        slot.m_Items[iLastReady].m_fReload = 0.0f;
        ++m_iReleases;
    }
}

void CWeaponIcon::Show(float /*fFadeTime*/)
{
    if (m_iRegistrations == 0 || m_bFadingIn)
        return;
    // Set even while suppressed, so that SetSuppressed(false) knows to bring the icons up.
    m_bFadingIn = true;
    if (!m_bSuppressed)
        SetSlotVisible(m_iSelected, true);
}

void CWeaponIcon::Hide(float /*fFadeTime*/)
{
    if (m_iRegistrations == 0 || !m_bFadingIn)
        return;
    m_bFadingIn = false;
    SetSlotVisible(m_iSelected, false);
}

void CWeaponIcon::SetSuppressed(bool bSuppressed)
{
    if (m_iRegistrations == 0)
        return;
    m_bSuppressed = bSuppressed;
    if (bSuppressed)
        SetSlotVisible(m_iSelected, false);
    else if (m_bFadingIn)
        SetSlotVisible(m_iSelected, true);
}

// Advances one item's reload and cuts its icon to the loaded share. Update calls it only for items
// below their full time, so the completion below is counted once per reload.
void CWeaponIcon::Refill(int32_t iSlot, SItem& item, float fDt)
{
    const float fR = m_aSlots[iSlot].m_fReloadTime;
    item.m_fReload = WeaponIconClamp(item.m_fReload + fDt, fR);
    if (item.m_fReload == fR)
    {
        ++m_iReloads;
        // An item of another slot refills as well but starts no flash.
        if (iSlot == m_iSelected)
            item.m_fFlash = 0.0f;
    }
    // One second into a 4 second reload gives 0.25. The test keeps a zero reload time out of the
    // division.
    const float f = fR > 0.0f ? WeaponIconClamp(item.m_fReload / fR, 1.0f) : 1.0f;
    const char* szTexture = kWeaponIcon_Textures[iSlot];
    const float fW = HudTextures::GetWidth(szTexture);
    const float fH = HudTextures::GetHeight(szTexture);
    CVertexBuffer* pVertices = item.m_pIcon->GetVertexBuffer();
    if (iSlot == 0)
    {
        // Rockets grow upwards: the bottom edge stays, the lower part f of the image shows.
        item.m_pIcon->SetSize(fW * 0.5f * kWeaponIcon_Scale, fH * kWeaponIcon_Scale * f);
        // Positions are sprite centres with y upwards. At full height 44.8 and f = 0.25 the icon
        // is 11.2 high and its centre drops by 16.8, which leaves the bottom edge 22.4 below home.
        item.m_pIcon->SetPosition(item.m_vHome.x, item.m_vHome.y - fH * kWeaponIcon_Scale * 0.5f * (1.0f - f));
        if (pVertices->GetVertexCount() >= 4)
        {
            // Vertices 0 and 1 are the top edge. At f = 0.25 they start at v = 0.75, so the
            // picture is cut and not squeezed.
            pVertices->GetVertexForWrite(0).m_fV = 1.0f - f;
            pVertices->GetVertexForWrite(1).m_fV = 1.0f - f;
        }
    }
    else
    {
        // Bombs and torpedoes grow from left to right: the left edge stays.
        item.m_pIcon->SetSize(fW * 0.5f * f * kWeaponIcon_Scale, fH * kWeaponIcon_Scale);
        item.m_pIcon->SetPosition(item.m_vHome.x - fW * 0.5f * kWeaponIcon_Scale * 0.5f * (1.0f - f), item.m_vHome.y);
        if (pVertices->GetVertexCount() >= 4)
        {
            // Vertices 1 and 2 are the right edge. The icon is the texture's left half, so a full
            // one ends at u = 0.5 and one at f = 0.25 ends at 0.125.
            pVertices->GetVertexForWrite(1).m_fU = f * 0.5f;
            pVertices->GetVertexForWrite(2).m_fU = f * 0.5f;
        }
    }
    item.m_pIcon->Invalidate();
}

void CWeaponIcon::Update(float fDt)
{
    if (HudEnv::IsHardcore() || m_iRegistrations == 0)
    {
        // Hide clears m_bFadingIn, so the icons stay away after hardcore ends until Show is called
        // again.
        if (m_bFadingIn)
            Hide(0.0f);
        return;
    }
    // Hidden icons stop reloading, while suppressed ones go on, since suppression leaves this flag
    // set.
    if (!m_bFadingIn)
        return;
    // Goes over all slots, so a weapon keeps reloading after another one is selected.
    for (int32_t s = 0; s < SLOTS; ++s)
        for (SItem& item : m_aSlots[s].m_Items)
            if (item.m_fReload < m_aSlots[s].m_fReloadTime)
                Refill(s, item, fDt);
    if (m_iSelected < 0 || m_iSelected >= SLOTS)
        return;
    for (SItem& item : m_aSlots[m_iSelected].m_Items)
        if (item.m_fFlash != m_fFlashTime)
        {
            item.m_pFlash->SetAlpha(1.0f - item.m_fFlash / m_fFlashTime);
            item.m_fFlash = WeaponIconClamp(item.m_fFlash + fDt, m_fFlashTime);
        }
}

void CWeaponIcon::OnViewportChanged()
{
    float fW = 0.0f;
    float fH = 0.0f;
    HudEnv::GetViewportSize(m_iViewport, fW, fH);
    float fOffsetX = 30.0f;
    float fOffsetY = 0.0f;
    float fMargin = HudEnv::IsSmallScreen() ? 10.0f : 5.0f;
    if (m_bSplitScreen)
    {
        fOffsetX = 60.0f;
        fOffsetY = 15.0f;
    }
    // Measured from the middle of the viewport. For 1280 x 720 on a large screen without split: x
    // = 5 - 640 + 30 + 80 = -525 and y = 0 - 360 + 71 = -289.
    m_vOrigin = OrvexVector2f(fMargin - fW * 0.5f + fOffsetX + 80.0f, fOffsetY - fH * 0.5f + 71.0f);
    const float x = m_vOrigin.x;
    const float y = m_vOrigin.y;
    for (int32_t s = 0; s < SLOTS; ++s)
        for (size_t j = 0; j < m_aSlots[s].m_Items.size(); ++j)
        {
            SItem& item = m_aSlots[s].m_Items[j];
            // Refill changes only the height of rockets and only the width of the others. The
            // steps below use the side that stays whole, so a half-filled icon does not shift its
            // neighbours.
            const float w = item.m_pIcon->GetWidth();
            const float h = item.m_pIcon->GetHeight();
            const float fj = static_cast<float>(j);
            // Rockets stand in a row and the other two are stacked upwards. The step is 15 less
            // than the sprite, so 44.8 wide rockets stand 29.8 apart and overlap.
            if (s == 0)
                item.m_vHome = OrvexVector2f((w - 15.0f) * fj + x - 40.0f, y - 5.0f);
            else if (s == 1)
                item.m_vHome = OrvexVector2f(x - 23.0f, (h - 15.0f) * fj + y - 15.0f);
            else
                item.m_vHome = OrvexVector2f(x - 5.0f, (h - 15.0f) * fj + y - 18.0f);
            for (CSprite2D* pSprite : {item.m_pIcon, item.m_pBack, item.m_pFlash})
            {
                // This also puts a partly filled icon on its full place; the next Refill works out
                // its offset again from m_vHome.
                pSprite->SetPosition(item.m_vHome);
                pSprite->SetScreen(m_iViewport);
            }
        }
}
