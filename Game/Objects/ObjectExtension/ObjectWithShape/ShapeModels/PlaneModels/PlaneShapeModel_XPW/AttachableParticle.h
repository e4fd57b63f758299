// A particle effect hung on a plane's model as an attachable component: smoke of a damaged
// part, of a destroyed skin surface or of an engine. It keeps two emitters of the particle
// cache, one for while the effect moves (the point's fxType) and one for while it stands
// (fxTypeStatic), and passes from one to the other within half a second. An emitter whose
// intensity stays at 0 lives on for 2 s (its keep-alive) and is then deleted, and made again
// when its intensity rises. Once a second it asks whether it is under the water surface; an
// effect found there runs down at 1 a second and never burns again.
//
// CExtinguishingAttachableParticle burns out: once released with a torn-off part it keeps
// burning for its burn time, then fades from its last intensity scale at 1 a second and ends
// with no emitters. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CParticleEmitterCached;
class CPlaneShapeModel_Lod_XPW;
struct SParticlePointConfig;

class CAttachableParticle : public CPlaneShapeModel_XPW::CAttachableComponent
{
public:
    // Seconds an emitter survives at intensity 0.
    static constexpr float KEEP_ALIVE = 2.0f;
    // Seconds between two under-water tests.
    static constexpr float WATER_CHECK_PERIOD = 1.0f;

    // The height of a point above the terrain or the water below, whichever is nearer; true
    // when the terrain was (the world's query unless a test replaces it).
    using THeightQuery = bool (*)(const OrvexVector3f& vPoint, float& fHeight);
    static void SetHeightQuery(THeightQuery pfnQuery);

    // The moving emitter made and placed at the point on the model; paused, intensity scale 1,
    // moving intensity 0.1, standing 0.
    CAttachableParticle(CPlaneShapeModel_Lod_XPW* pModel, const SParticlePointConfig* pPoint);
    // Deletes both emitters.
    ~CAttachableParticle() override;
    CAttachableParticle(const CAttachableParticle&) = delete;
    CAttachableParticle& operator=(const CAttachableParticle&) = delete;

    // Fires the released event; the model that placed it is forgotten (it may go first).
    void Release() override;
    void Update(float fDeltaTime) override;
    // A given model replaces the stored one; with no parent yet the emitters are placed on the
    // point anew and hung on the parent.
    void AttachTo(CEntity3D* pParent, CPlaneShapeModel_Lod_XPW* pModel) override;
    void Detach() override;
    int32_t GetVisualPartIndex() const override;

    void SetEffectsFlag(bool bEffects) { m_bEffects = bEffects; }
    bool GetEffectsFlag() const { return m_bEffects; }
    virtual void SetIntensityScale(float fScale);
    virtual void SetEnabled(bool bEnabled);
    void SetPaused(bool bPaused);
    void Restart();
    // Deletes the emitters no longer wanted, makes the missing ones that are.
    void UpdateEmitters();

    const SParticlePointConfig* GetPoint() const { return m_pPoint; }
    CParticleEmitterCached* GetMovingEmitter() const { return m_pMoving; }
    CParticleEmitterCached* GetStandingEmitter() const { return m_pStanding; }
    CEntity3D* GetParent() const { return m_pParent; }
    float GetIntensityScale() const { return m_fIntensityScale; }
    float GetMovingIntensity() const { return m_fMovingIntensity; }
    float GetStandingIntensity() const { return m_fStandingIntensity; }
    bool IsExtinguished() const { return m_bExtinguished; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsPaused() const { return m_bPaused; }

protected:
    void BaseSetIntensityScale(float fScale);

private:
    // Where a new emitter goes when the other one is missing: the point on the model, or,
    // without a model, where the effect was last.
    void PlaceOnPoint(CParticleEmitterCached* pEmitter) const;
    void ApplyIntensity(CParticleEmitterCached* pEmitter, float fIntensity) const;

    OrvexVector3f m_vLastPosition;
    CPlaneShapeModel_Lod_XPW* m_pModel;
    const SParticlePointConfig* m_pPoint;
    CEntity3D* m_pParent = nullptr;
    bool m_bEnabled = true;
    bool m_bPaused = true;
    bool m_bEffects = true;
    float m_fIntensityScale = 1.0f;
    float m_fMovingIntensity = 0.1f;
    float m_fStandingIntensity = 0.0f;
    float m_fWaterCheckTimer = 0.0f;
    bool m_bExtinguished = false;
    CParticleEmitterCached* m_pMoving = nullptr;   // owned
    CParticleEmitterCached* m_pStanding = nullptr; // owned
    float m_fMovingKeepAlive = KEEP_ALIVE;
    float m_fStandingKeepAlive = KEEP_ALIVE;
};

class CExtinguishingAttachableParticle : public CAttachableParticle
{
public:
    CExtinguishingAttachableParticle(CPlaneShapeModel_Lod_XPW* pModel, const SParticlePointConfig* pPoint, float fBurnTime);

    // Released and armed: the burn time starts counting down.
    void Release() override;
    // The base update; then, once armed, the burn time runs down, then the fade intensity at
    // 1 a second, and at 0 the effect ends (disabled).
    void Update(float fDeltaTime) override;
    // The base's, then the fade starts from this value.
    void SetIntensityScale(float fScale) override;

    float GetBurnTime() const { return m_fBurnTime; }
    bool IsArmed() const { return m_bArmed; }
    float GetFadeIntensity() const { return m_fFadeIntensity; }

private:
    float m_fBurnTime;
    bool m_bArmed = false;
    float m_fFadeIntensity = 1.0f;
};
