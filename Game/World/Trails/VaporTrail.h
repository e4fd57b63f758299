// A vapour-trail ribbon: the smoke line behind a tracer or a turret's bullet and the condensation
// trail off a wing tip. This is the ribbon's state that the world's trail pools set up and fade
// (owner, opacity, active, look); its stations and drawing join it with the plane model. The
// registry (StaticInit .. StaticShutdown) is created with the world before the pools and shut
// down after them; StaticUpdate runs once per frame. Main thread only.
#pragma once

#include <cstdint>

class CEntity3D;

class CVaporTrail
{
public:
    explicit CVaporTrail(CEntity3D* pOwner = nullptr);
    ~CVaporTrail();

    // Adds a station at the owner's place (counted here).
    void Emit(float fDt);
    int GetEmitCount() const { return m_iEmits; }

    CEntity3D* m_pOwner = nullptr;
    float m_fOpacity = 1.0f;        // 0 to 1, multiplies the ribbon's alpha
    bool m_bActive = false;
    uint32_t m_uColor = 0;          // bytes blue, green, red, alpha
    int32_t m_iHeadFadeIn = 0;      // stations
    int32_t m_iTailFadeOut = 0;     // stations
    float m_fWidth = 0.0f;          // m
    float m_fTextureAdvance = 0.0f;
    float m_fTextureAdvanceMultiplier = 1.0f;
    float m_fJitter = 0.0f;         // m

    // The shared registry: its table of random values and per-frame update.
    static void StaticInit();
    static void StaticShutdown();
    static void StaticUpdate();
    static bool IsInitialised();
    static int GetStaticUpdateCount();
    static int GetLiveCount();
    // The registry's table of random values in [-1, 1] (129 of them).
    static float GetRandomValue(int iIndex);

private:
    int m_iEmits = 0;
};
