// Blood and damage splashes around the border of the player's viewport as the player's plane
// is hit. A ring of stain slots runs clockwise along the four edges (from the left end of the
// top edge; corner slots between the edges, each with the corner art); a hit lights the slot
// nearest to where the ray from the viewport's centre to the shooter's place on the screen meets
// the ellipse inscribed in the viewport, and a strong hit spills over into its neighbours on both
// sides (each next cap 0.7 of the previous, at most three slots each way). Stains rise at one unit
// of alpha per second to their target and fall back at the same rate. Tree damage lights a random
// slot; hits from the plane's own side leave no stain. Slot and art are drawn with the game's
// random generator (MsvcRand). The component keeps its own visibility: the HUD's fades do not
// touch it. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CBaseBullet;
class CInteractiveObject;

class CBloodstains : public CBaseHudComponent
{
public:
    static constexpr int32_t EDGE_TEXTURES = 5;
    static constexpr int32_t CORNER_TEXTURES = 2;
    static constexpr float STAIN_CAP = 0.8f;
    static constexpr float SPILL_KEEP = 0.4f;
    static constexpr float CAP_FALLOFF = 0.7f;
    static constexpr float HIT_SCALE = 30.0f;
    static constexpr float TREE_SCALE = 25.0f;
    static constexpr int32_t PRIORITY = 30;
    static const char* const EDGE_TEXTURE_NAMES[EDGE_TEXTURES];
    static const char* const CORNER_TEXTURE_NAMES[CORNER_TEXTURES];
    static const char* const ARROW_TEXTURE_NAME;

    struct SSlot
    {
        const char* const* m_pTextures = nullptr; // the edge or the corner art
        int32_t m_iTextureCount = 0;
        CSprite2D* m_pSprite = nullptr; // owned
        OrvexVector2f m_vPosition{0.0f, 0.0f};
        int32_t m_iLastTexture = -1;
        float m_fAlpha = 0.0f;
        float m_fAngle = 0.0f;
        float m_fTarget = 0.0f;
    };
    struct SPendingHit
    {
        CInteractiveObject* m_pShooter = nullptr; // not owned
        float m_fDamage = 0.0f;
    };

    explicit CBloodstains(int32_t iViewport);
    ~CBloodstains() override;

    void Update(float fDt) override;
    void OnViewportChanged() override;
    uint32_t GetGroupMask() const override { return HudGroups::BLOODSTAINS; }
    int32_t CountVisibleSprites() const override;

    void SetControlledObject(CInteractiveObject* pObject) { m_pControlled = pObject; }
    CInteractiveObject* GetControlledObject() const { return m_pControlled; }
    // A bullet that hit the plane; its shooter is the owner of the weapon that fired it.
    void AddHit(CBaseBullet* pBullet);
    // A hit by that shooter (for a bullet's owner); ignored while paused, without a shooter, or
    // from the controlled object's own side.
    void AddShooterHit(CInteractiveObject* pShooter, float fDamage);
    void AddTreeDamage(float fAmount);
    // Either way every stain is cleared at once.
    void SetPaused(bool bPaused);
    // A hit from the point p (reference units of the viewport, origin at its centre).
    void AddDamage(const OrvexVector2f& vPoint, float fAmount);
    void SpreadDamage(int32_t iStart, float fSpill, int32_t iDirection);

    // Where the ray from the centre through p meets the viewport's inscribed ellipse.
    static OrvexVector2f EdgePoint(const OrvexVector2f& vPoint, float fWidth, float fHeight);
    // acos(y / |v|) for x > 0, its negative for x < 0; 0 (y > 0) or pi on the y axis.
    static float GetDirectionAngle(const OrvexVector2f& v);

    bool IsPaused() const { return m_bPaused; }
    float GetTreeIntensity() const { return m_fTreeIntensity; }
    int32_t GetSlotCount() const { return m_Slots.GetCount(); }
    const SSlot& GetSlot(int32_t i) const { return m_Slots[i]; }
    int32_t GetPendingHitCount() const { return m_PendingHits.GetCount(); }
    const SPendingHit& GetPendingHit(int32_t i) const { return m_PendingHits[i]; }
    // The slot nearest to the point (the first of equals); -1 without slots.
    int32_t NearestSlot(const OrvexVector2f& vPoint) const;
    // Stains lit over the mission (each time a slot starts rising from 0), for the run log.
    int64_t GetStainsShown() const { return m_iStainsShown; }
    // Shooters' hits over the mission by the edge they came from (the edge of the point where
    // their ray meets the ellipse), for the run log.
    enum EEdge : int32_t
    {
        EDGE_TOP = 0,
        EDGE_RIGHT = 1,
        EDGE_BOTTOM = 2,
        EDGE_LEFT = 3,
        EDGES = 4,
    };
    int64_t GetHitsFrom(int32_t iEdge) const { return iEdge >= 0 && iEdge < EDGES ? m_aiHitsFrom[iEdge] : 0; }

    // Stains along an edge: trunc(length / spacing + 1), none for a length that leaves no room
    // (at most 256).
    static int32_t StainsAlong(float fLength, float fSpacing);

protected:
    // The shooter's place in the reference coordinates of the current screen.
    virtual OrvexVector2f ProjectShooter(const CInteractiveObject* pShooter) const;
    // The art's size in texels (the ring is laid out by the first corner's width and the first
    // edge's height).
    virtual float GetTextureWidth(const char* szName) const;
    virtual float GetTextureHeight(const char* szName) const;

private:
    void ClearSlots();
    void ChooseTexture(SSlot& slot);
    // Counts a shooter's hit by the edge its place lies towards.
    void CountHitFrom(const OrvexVector2f& vPoint);

    float m_fTreeIntensity = 0.0f;
    CVectorSimple<SSlot> m_Slots{5, 1.5f};
    CInteractiveObject* m_pControlled = nullptr; // not owned
    bool m_bPaused = false;
    CVectorSimple<SPendingHit> m_PendingHits{5, 1.5f};
    float m_fViewportWidth = 0.0f;
    float m_fViewportHeight = 0.0f;
    float m_fScale = 1.0f;
    int64_t m_iStainsShown = 0;
    int64_t m_aiHitsFrom[EDGES] = {0, 0, 0, 0};
};
