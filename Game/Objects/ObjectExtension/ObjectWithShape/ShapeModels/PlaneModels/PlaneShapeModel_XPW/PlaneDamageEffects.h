// The damage effects of a plane's visual model (CPlaneShapeModel_XPW): its damage surfaces,
// which count as destroyed when the product of their parts' lowest-health ratios falls below
// 0.5 (of a partner pair only the first to go, unless the other's parts are all at 0), with a
// burst of debris; smoke on damaged parts (intensity 0 at the point's minHP rising to 1 at its
// maxHP, gone at once when healed); smoke on destroyed surfaces; and engine smoke following the
// engine's speed, paused while the engine chokes. Each smoke is an attachable particle carried
// by the current level-of-detail model; a part that tears off takes its smoke with it, where it
// burns out (30 to 60 s for part and surface smoke, 2 to 4 s for engine smoke, from MsvcRand).
//
// Record indices that name nothing (a smoke point's part, surface or visual part, a surface's
// part) are reported once as the plane is made and left out. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"

#include <cstdint>
#include <vector>

class CAttachableParticle;
class CExtinguishingAttachableParticle;
struct SParticlePointConfig;

class CPlaneDamageEffects
{
public:
    // Below this product of lowest-health ratios a surface counts as destroyed.
    static constexpr float SURFACE_DESTROYED_BELOW = 0.5f;
    static constexpr float SURFACE_BURST_TIME = 8.0f;
    // Seconds part and surface smoke burn once released: the least and the random spread.
    static constexpr float SMOKE_BURN_TIME = 30.0f;
    static constexpr float ENGINE_SMOKE_BURN_TIME = 2.0f;

    // The part smoke's intensity scale at the health ratio: 0 at minHP, 1 at maxHP and below.
    static float PartSmokeIntensity(float fMinHP, float fMaxHP, float fHealthRatio);
    // The partner of surface i among n: 3 - i for i 0 to 3 when that is a surface, else -1.
    static int32_t PartnerOf(int32_t iSurface, int32_t iSurfaceCount);

    // The lists of the model's record (nothing without one).
    explicit CPlaneDamageEffects(CPlaneShapeModel_XPW* pModel);
    // Every smoke left: detached from the current model and deleted.
    ~CPlaneDamageEffects();
    CPlaneDamageEffects(const CPlaneDamageEffects&) = delete;
    CPlaneDamageEffects& operator=(const CPlaneDamageEffects&) = delete;

    // Per view, before the trails: the damage surfaces.
    void UpdateSurfaces();
    // Per view, after the trails: part, surface and engine smoke.
    void UpdateSmoke();
    // The effects switch changed: every smoke paused and told.
    void OnEffectsSwitched(bool bEnabled);
    // The model shown or hidden: every smoke enabled or disabled.
    void SetEnabled(bool bEnabled);

    int32_t GetSurfaceCount() const { return static_cast<int32_t>(m_Surfaces.size()); }
    bool IsSurfaceDestroyed(int32_t i) const { return m_Surfaces[static_cast<size_t>(i)].m_bDestroyed; }
    // The smoke of the first entry of that list, or null.
    CAttachableParticle* GetPartSmoke(int32_t iPhysicalPart) const;
    CAttachableParticle* GetSurfaceSmoke(int32_t iSurface) const;
    CAttachableParticle* GetEngineSmoke(int32_t iVisualPart) const;
    int32_t GetSmokeCount() const;
    // Smoke sources made over the model's life.
    int32_t GetSmokeMade() const { return m_iSmokeMade; }

    void OnPartSmokeReleased(CPlaneShapeModel_XPW::CAttachableComponent* pComponent);
    void OnSurfaceSmokeReleased(CPlaneShapeModel_XPW::CAttachableComponent* pComponent);
    void OnEngineSmokeReleased(CPlaneShapeModel_XPW::CAttachableComponent* pComponent);

private:
    struct SEntry
    {
        int32_t m_iPoint = 0;
        CAttachableParticle* m_pParticle = nullptr; // owned while in the entry
    };
    using TList = std::vector<SEntry>;
    struct SSurface
    {
        std::vector<int32_t> m_DependingParts;
        bool m_bDestroyed = false;
    };
    using THandler = void (CPlaneDamageEffects::*)(CPlaneShapeModel_XPW::CAttachableComponent*);

    const SParticlePointConfig& Point(int32_t iGroup, int32_t k) const;
    bool InRange(const SParticlePointConfig& point) const;
    // A new burning-out smoke on the current model, scaled and running, heard when released.
    CExtinguishingAttachableParticle* MakeSmoke(const SParticlePointConfig& point, float fBurnTime, float fScale,
                                                THandler pfnReleased, bool bAttachFirst);
    void DeleteSmoke(SEntry& entry);
    // Empties the first entry of the lists that holds the particle; false when none does.
    bool ForgetReleased(std::vector<TList>& lists, CPlaneShapeModel_XPW::CAttachableComponent* pComponent,
                        THandler pfnReleased);
    void SpawnBurst(int32_t iSurface) const;
    float HealthRatio(int32_t iPart, bool bLowest) const;

    CPlaneShapeModel_XPW* m_pModel;
    std::vector<SSurface> m_Surfaces;
    std::vector<TList> m_PartSmoke;    // per physical part
    std::vector<TList> m_SurfaceSmoke; // per damage surface
    std::vector<TList> m_EngineSmoke;  // per visual part of the very high record
    int32_t m_iSmokeMade = 0;
};
