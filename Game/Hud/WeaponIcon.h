// The player HUD's secondary-weapon display, in the lower left corner of the player's viewport:
// one icon per item of the selected weapon (rockets in a row, bombs and torpedoes in a column),
// each a bright picture over a grey copy of itself. A released item's picture shrinks to nothing
// and grows back over its weapon's reload time (rockets upwards from the bottom, bombs and
// torpedoes from left to right, cut by their texture coordinates); full again, a flash laid over
// it fades out in half a second.
//
// Three slots: rockets 0, bombs 1, torpedoes 2 (other weapon kinds are ignored). Items are made
// on demand as the ammunition grows and live as long as the component; refills go on in the
// slots not selected (without a flash at their end) but stand still while the component is
// hidden. With no slot selected nothing is acted on. Shown and hidden at once, without fades;
// hardcore mode, or no registered weapon, keeps it hidden. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <cstdint>
#include <vector>

class CSprite2D;

class CWeaponIcon : public CBaseHudComponent
{
public:
    static constexpr int32_t SLOTS = 3;
    static constexpr int32_t NO_SLOT = 3;
    static constexpr int32_t PRIORITY = 4;
    static constexpr int32_t BACK_PRIORITY = 5;
    static constexpr float FLASH_TIME = 0.5f;
    // Items a slot grows to at most, whatever ammunition is reported.
    static constexpr int32_t MAX_ITEMS = 64;

    explicit CWeaponIcon(int32_t iViewport);
    ~CWeaponIcon() override;

    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void Update(float fDt) override;
    // The fade time is ignored: both act at once.
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;

    // The slot of a weapon kind (rockets 0, bombs 1, torpedoes 2), or -1 for another kind.
    static int32_t GetSlot(int32_t iWeaponType);
    // Registers the weapon kind with its reload time, s.
    void SetWeaponReloadTime(int32_t iWeaponType, float fSeconds);
    float GetWeaponReloadTime(int32_t iWeaponType) const;
    // Whether a weapon of the kind was registered (false for a kind without a slot).
    bool IsRegistered(int32_t iWeaponType) const;
    // Selects the kind's slot (the old slot's items are hidden; SetAmmo shows the new ones).
    void SelectWeapon(int32_t iWeaponType);
    // The selected slot's ammunition: the slot grows to that many items (the layout runs again
    // when it reaches the mount count); one item fewer ready than before starts one refill.
    void SetAmmo(int32_t iAmmo, int32_t iMountPoints);
    void SetSuppressed(bool bSuppressed);

    int32_t GetSelectedSlot() const { return m_iSelected; }
    int32_t GetAmmo() const { return m_iAmmo; }
    bool IsSuppressed() const { return m_bSuppressed; }
    bool IsShownNow() const { return m_bFadingIn; }
    int32_t GetRegistrations() const { return m_iRegistrations; }
    int32_t GetItemCount(int32_t iSlot) const;
    float GetReloadTimer(int32_t iSlot, int32_t iItem) const { return m_aSlots[iSlot].m_Items[iItem].m_fReload; }
    float GetFlashTimer(int32_t iSlot, int32_t iItem) const { return m_aSlots[iSlot].m_Items[iItem].m_fFlash; }
    CSprite2D* GetIcon(int32_t iSlot, int32_t iItem) const { return m_aSlots[iSlot].m_Items[iItem].m_pIcon; }
    CSprite2D* GetBack(int32_t iSlot, int32_t iItem) const { return m_aSlots[iSlot].m_Items[iItem].m_pBack; }
    CSprite2D* GetFlash(int32_t iSlot, int32_t iItem) const { return m_aSlots[iSlot].m_Items[iItem].m_pFlash; }
    OrvexVector2f GetHome(int32_t iSlot, int32_t iItem) const { return m_aSlots[iSlot].m_Items[iItem].m_vHome; }
    // For the run log: refills started (items released) and finished.
    int64_t GetReleaseCount() const { return m_iReleases; }
    int64_t GetReloadCount() const { return m_iReloads; }

private:
    struct SItem
    {
        CSprite2D* m_pIcon = nullptr;  // owned
        CSprite2D* m_pFlash = nullptr; // owned
        CSprite2D* m_pBack = nullptr;  // owned
        float m_fReload = 0.0f;        // s of refilling done; the reload time when ready
        float m_fFlash = 0.0f;         // s of the flash done; FLASH_TIME when none runs
        OrvexVector2f m_vHome{0.0f, 0.0f};
    };
    struct SSlot
    {
        std::vector<SItem> m_Items;
        float m_fReloadTime = 0.0f;
        bool m_bRegistered = false;
    };

    CSprite2D* MakeItemSprite(int32_t iSlot, int32_t iHalf) const;
    void SetSlotVisible(int32_t iSlot, bool bVisible);
    void Refill(int32_t iSlot, SItem& item, float fDt);

    bool m_bSuppressed = false;
    SSlot m_aSlots[SLOTS];
    float m_fFlashTime = FLASH_TIME;
    int32_t m_iSelected = NO_SLOT;
    int32_t m_iRegistrations = 0;
    int32_t m_iAmmo = 0;
    OrvexVector2f m_vOrigin{0.0f, 0.0f};
    int64_t m_iReleases = 0;
    int64_t m_iReloads = 0;
};
