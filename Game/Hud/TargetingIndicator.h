// Where the player's bomb or torpedo will strike, drawn in the 3D world itself: for bombs a
// square marker laid flat on the ground or water at the predicted impact point, for torpedoes a
// dotted line on the water from the entry point ahead along the plane's heading. Both grow with
// the plane's height over the impact point. It owns two textured, vertex-coloured, alpha-blended
// meshes of the 3D engine (1 quad and 11 quads; 24-byte vertices: position, colour bytes r, g,
// b, a at byte 12, texture coordinates) and shows the one of the weapon selected. The world is
// drawn once per viewport; the indicator is visible only while its own viewport is drawn, and
// only while active and shown. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <memory>

class VisMeshBuffer_cl;
class VisMeshBufferObject_cl;

// What the targeting indicator draws, filled by the player HUD manager each frame.
struct STargetingData
{
    OrvexVector3f m_vForward{0.0f, 0.0f, 0.0f}; // the plane's forward axis
    OrvexVector3f m_vImpact{0.0f, 0.0f, 0.0f};  // the predicted impact point
    OrvexVector3f m_vNormal{0.0f, 0.0f, 0.0f};  // the surface's up there
    int32_t m_iWeaponType = 0;                  // 1 bomb, 2 torpedo
    bool m_bReady = false;                      // the weapon can fire
    float m_fScale = 0.0f;                      // 0.4 + 0.002 x the plane's height over the impact
};

class CTargetingIndicator : public CBaseHudComponent
{
public:
    static constexpr const char* TEXTURE = "VorennaProject/UI/Hud/bomb_indicator.dds";
    static constexpr int32_t LINE_DOTS = 10;
    static constexpr int32_t RENDER_ORDER = 0x800000;
    static constexpr uint32_t VISIBLE_ALL = 0xFFFFFFFFu;

    CTargetingIndicator(float fMarkerSize, float fDotSize, float fDotSpacing, int32_t iViewport);
    ~CTargetingIndicator() override;

    uint32_t GetGroupMask() const override { return HudGroups::TARGETING; }
    void Update(float fDt) override;
    void SetViewport(int32_t iViewport) override { m_iViewport = iViewport; }
    // The current mesh (or both without one) is drawn nowhere.
    void RemoveFromViewport() override;

    float GetMarkerSize() const { return m_fMarkerHalfSize * 2.0f; }
    float GetDotSize() const { return m_fDotSize; }
    float GetDotSpacing() const { return m_fDotSpacing; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    // A new weapon type swaps the meshes (hiding the other at once); the current one is placed at
    // the impact point, raised by 1, and turned to the heading laid into the surface.
    void SetTargetingInfo(const STargetingData& info);
    const STargetingData& GetTargetingInfo() const { return m_Info; }
    int32_t GetInfoCount() const { return m_iInfos; }
    // The updates that left the indicator showing, by the weapon type shown (1 bomb, 2 torpedo).
    int32_t GetShownFrames(int32_t iWeaponType) const
    {
        return iWeaponType == 1 ? m_iBombFrames : iWeaponType == 2 ? m_iTorpedoFrames : 0;
    }
    // The world is about to be drawn for that viewport.
    void SetViewportVisibility(int32_t iViewport);
    bool IsVisibleNow() const;

    VisMeshBuffer_cl* GetMarkerMesh() const;
    VisMeshBuffer_cl* GetLineMesh() const;
    VisMeshBufferObject_cl* GetMarkerObject() const;
    VisMeshBufferObject_cl* GetLineObject() const;
    VisMeshBufferObject_cl* GetCurrentObject() const;

private:
    // The mesh's quads: quad 0 of half size fFirstHalf at the origin, then iDots of fDotHalf at
    // x = i x spacing; every vertex of the colour (r, g, b bytes) and alpha.
    void BuildMesh(VisMeshBuffer_cl* pMesh, float fFirstHalf, int32_t iDots, float fDotHalf, uint8_t uShade, float fAlpha);
    void Rebuild(float fAlpha);
    void SetMasks(uint32_t uMask);

    VisMeshBufferObject_cl* m_pCurrentObject = nullptr; // one of the two
    STargetingData m_Info;
    float m_fMarkerHalfSize;
    float m_fDotSpacing;
    float m_fDotSize;
    OrvexVector3f m_vObjectPos{0.0f, 0.0f, 0.0f};
    bool m_bActive = false;
    int32_t m_iInfos = 0;
    int32_t m_iBombFrames = 0;
    int32_t m_iTorpedoFrames = 0;
    // The two meshes and the objects that draw them.
    struct SEngineParts;
    std::unique_ptr<SEngineParts> m_pEngineParts;
};
