// The look of a ship: its intact, low-detail and wreck meshes and every water and damage effect
// it shows. The bow wave and spray, the trail and screw trail behind it (by the ship's size
// class) lie on the water surface along its heading and grow with its speed; a ship at rest
// shows the ring of waves about it instead. Chimney smoke rises from the record's chimneys
// until the ship is nearly dead; hits leave fires on the hull (up to the record's number);
// once destroyed the deck explodes at random places and intervals while the wreck burns; the
// water effects fade out as the sinking ship goes under.
//
// Every emitter and mesh is made at construction, stopped, and owned by the model. The water
// height under the ship is measured once, on the first update, which also restarts the effects
// and brings them in line with the model's visibility. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CBaseShip;
struct SRay;
struct STraceResult;
class CDebrisEmitterCached;
class CParticleEmitterCached;

class CShipModel : public CShapeModel
{
public:
    // A deck explosion burns this long before its emitter stops.
    static constexpr float DECK_EXPLOSION_TIME = 4.8f; // s
    // The ship moves (trails instead of the ring of waves) from this speed on.
    static constexpr float MOVING_SPEED = 0.1f;
    // Fires are never placed below this height on the hull.
    static constexpr float MIN_FIRE_HEIGHT = 1.0f;
    // The water surface is taken this far above where the ray met it.
    static constexpr float WATER_LIFT = 0.1f;
    // The water ray starts this high above the ship and is twice as long.
    static constexpr float WATER_RAY_RISE = 1000.0f;
    static constexpr float WATER_RAY_LENGTH = 2000.0f;
    // The debris thrown from a badly damaged ship (below half health).
    static constexpr float DEBRIS_HEALTH = 0.5f;
    // Chimneys put out below this health.
    static constexpr float SMOKE_HEALTH = 0.1f;
    static constexpr const char* DECK_EXPLOSION_EFFECT = "EPT_SHIP_EXPL_SMALL";
    static constexpr const char* CHIMNEY_EFFECT = "EPT_SHIP_CHIMNEYSMOKE";
    static constexpr const char* DAMAGE_FIRE_EFFECT = "EPT_DAMAGED_SHIP_FIRE";
    static constexpr const char* DEBRIS_EFFECT = "EPT_SMALLPARTICLES";

    // The four water effects of a size class (null where the class has none); classes other
    // than 0 to 3 take class 2.
    struct SWakeTypes
    {
        const char* m_szWave;
        const char* m_szNoseSpray;
        const char* m_szTrail;
        const char* m_szScrewTrail;
    };
    static SWakeTypes WakeTypesOf(int iShipSize);

    // The ship's record gives the meshes, the chimneys, the wake's size class and offsets and
    // the number of fires; the deck's explosions and size come from the ship.
    CShipModel(CBaseShip* pOwner, int iDeckExplosions, float fDeckHalfLength, float fDeckHalfWidth, float fDeckHeight);
    ~CShipModel() override;

    void Update(float fDeltaTime) override;
    // Hidden: every smoke, fire and water effect restarted and stopped. Shown: smokes and
    // fires run, the trails while moving, the ring of waves while not.
    void OnActiveChanged(bool bActive) override;
    // Below half health debris flies, below a tenth the chimneys go out, at 0 the wreck burns.
    virtual void OnHealthChanged(float fRatio);
    // Off (a group's limit of burning wrecks passed): the hull's fires go out and the deck
    // explodes no more; no fire is lit again while it stays off.
    void SetEffectEnabled(bool bEnabled) override;
    virtual void SetWaveFactor(float fFactor) { m_fWaveFactor = fFactor; }

    // A fire at the point of the model's frame, its height at most the deck's; refused at the
    // record's number of fires, while hidden and below height 1.
    void AddDamageFire(const OrvexVector3f& vPosition);
    // Restarts the smokes, fires and water effects so that trails do not streak across a jump.
    void ResetParticleEffects();

    int GetMaxDamageFires() const { return m_iMaxDamageFires; }
    int GetDamageFireCount() const { return m_DamageFires.GetCount(); }
    CParticleEmitterCached* GetDamageFire(int iIndex) const { return m_DamageFires[iIndex]; }
    int GetChimneyCount() const { return m_ChimneySmokes.GetCount(); }
    CParticleEmitterCached* GetChimney(int iIndex) const { return m_ChimneySmokes[iIndex]; }
    int GetDeckExplosionCount() const { return m_DeckExplosions.GetCount(); }
    CParticleEmitterCached* GetDeckExplosion(int iIndex) const { return m_DeckExplosions[iIndex]->m_pEmitter; }
    CParticleEmitterCached* GetWave() const { return m_pWave; }
    CParticleEmitterCached* GetNoseSpray() const { return m_pNoseSpray; }
    CParticleEmitterCached* GetScrewTrail() const { return m_pScrewTrail; }
    CParticleEmitterCached* GetTrail() const { return m_pTrail; }
    CDebrisEmitterCached* GetDebris() const { return m_pDebris; }
    bool IsMoving() const { return m_bMoving; }
    bool IsFirstUpdatePending() const { return m_bFirstUpdate; }
    // The chimneys stay out while the health is below SMOKE_HEALTH.
    bool AreChimneysOut() const { return m_bChimneysOut; }
    float GetWaterHeight() const { return m_fWaterHeight; }
    float GetBurningTime() const { return m_fBurningTime; }
    float GetWaveFactor() const { return m_fWaveFactor; }
    float GetDeckHeight() const { return m_vDeckPoint.z; }

private:
    struct SDeckExplosion
    {
        CParticleEmitterCached* m_pEmitter; // owned
        float m_fElapsed;                   // s
    };

    // The water effects on the surface along the heading, at the intensity.
    void UpdateWakeEffects(float fIntensity);
    void UpdateDeckExplosions(float fDeltaTime);
    void MeasureWaterHeight();
    // Says in the run log whether the ship floats on the water the line down through it met,
    // lies aground or has no water under it.
    void LogWhereItFloats(const SRay& ray, const STraceResult& water) const;
    // Restarted and stopped.
    static void Quench(CParticleEmitterCached* pEmitter);

    CBaseShip* m_pShip;                              // not owned
    CDebrisEmitterCached* m_pDebris = nullptr;       // owned
    CVectorSimple<SDeckExplosion*> m_DeckExplosions{5, 1.5f}; // owned
    CParticleEmitterCached* m_pWave = nullptr;       // owned
    float m_fWaveOffset = 0.0f;
    CParticleEmitterCached* m_pNoseSpray = nullptr;  // owned
    float m_fNoseSprayOffset = 0.0f;
    CParticleEmitterCached* m_pScrewTrail = nullptr; // owned
    float m_fScrewTrailOffset = 0.0f;
    CParticleEmitterCached* m_pTrail = nullptr;      // owned
    float m_fTrailOffset = 0.0f;
    float m_fWaveFactor = 0.0f;
    bool m_bMoving = false;
    float m_fNextExplosion = 0.0f; // s
    float m_fBurningTime = 0.0f;   // s left
    int m_iDeckExplosions;
    float m_fDeckHalfLength;       // m
    float m_fDeckHalfWidth;        // m
    OrvexVector3f m_vDeckPoint;    // (x, y, deck height), local to the ship
    float m_fWaterHeight = WATER_LIFT; // m
    CVectorSimple<CParticleEmitterCached*> m_ChimneySmokes{5, 1.5f}; // owned
    bool m_bChimneysOut = false; // put out by the health falling below SMOKE_HEALTH
    bool m_bFirstUpdate = true;
    int m_iMaxDamageFires = 0;
    CVectorSimple<CParticleEmitterCached*> m_DamageFires{5, 1.5f}; // owned
};
