/*
 * Shows a ship's hull and runs the effects around it: wake, chimney smoke, damage fires, deck
 * explosions and debris. The constructor builds meshes and emitters from the ship's record; the
 * first Update measures the water height, places the wake and only then lets the emitters run.
 * Later updates advance debris and explosions, move the wake and end in OnActiveChanged, which
 * decides what is paused. Health events come in between: they launch debris, put out chimneys and
 * set the burning time that UpdateDeckExplosions uses up. Debris, explosions and fires share the
 * deck height in m_vDeckPoint.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShipModel.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/VNManagers/ParticleCache/DebrisEmitterCached.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>

namespace
{

// The object kind whose burning and explosion times the physics data keeps for ships.
constexpr int SHIP_MODEL_OBJECT_KIND = 1;

// The debris of a badly damaged ship: 10 pieces, horizontal speeds within 10, upward ones of
// 15 to 25, gravity -9, start offsets within 4, launched within 3 s, real time.
constexpr int SHIP_DEBRIS_PIECES = 10;
constexpr float SHIP_DEBRIS_HORIZONTAL_SPEED = 10.0f;
constexpr float SHIP_DEBRIS_MIN_UP_SPEED = 15.0f;
constexpr float SHIP_DEBRIS_MAX_UP_SPEED = 25.0f;
constexpr float SHIP_DEBRIS_GRAVITY = -9.0f;
constexpr float SHIP_DEBRIS_SPREAD = 4.0f;
constexpr float SHIP_DEBRIS_MAX_DELAY = 3.0f;
constexpr float SHIP_DEBRIS_TIME_SCALE = 1.0f;

// A null type gives a null emitter, so users of the wake emitters have to test for null.
CParticleEmitterCached* NewShipEmitter(const char* szType)
{
    return szType ? new CParticleEmitterCached(szType) : nullptr;
}

void ShipEmitterRun(CParticleEmitterCached* pEmitter, bool bRun)
{
    if (pEmitter)
        pEmitter->SetPaused(!bRun);
}
} // namespace

// Sizes 0 and 1 have no screw trail. Any size other than 0, 1 and 3 gets the medium set, so an
// unexpected value in a record still yields a wake.
CShipModel::SWakeTypes CShipModel::WakeTypesOf(int iShipSize)
{
    switch (iShipSize)
    {
    case 0:
        return {"EPT_SHIP_WAVE_SMALLEST", "EPT_SHIP_NOSE_SPRAY_SMALLEST", "EPT_SHIP_TRAIL_SMALLEST", nullptr};
    case 1:
        return {"EPT_SHIP_WAVE_SMALL", "EPT_SHIP_NOSE_SPRAY_SMALL", "EPT_SHIP_TRAIL_SMALL", nullptr};
    case 3:
        return {"EPT_SHIP_WAVE_BIG", "EPT_SHIP_NOSE_SPRAY_BIG", "EPT_SHIP_TRAIL_BIG", "EPT_SHIP_SKREW_TRAIL_BIG"};
    default:
        return {"EPT_SHIP_WAVE_MEDIUM", "EPT_SHIP_NOSE_SPRAY_MEDIUM", "EPT_SHIP_TRAIL_MEDIUM",
                "EPT_SHIP_SKREW_TRAIL_MEDIUM"};
    }
}

CShipModel::CShipModel(CBaseShip* pOwner, int iDeckExplosions, float fDeckHalfLength, float fDeckHalfWidth,
                       float fDeckHeight)
    : CShapeModel(pOwner), m_pShip(pOwner), m_iDeckExplosions(std::max(iDeckExplosions, 0)),
      m_fDeckHalfLength(fDeckHalfLength), m_fDeckHalfWidth(fDeckHalfWidth), m_vDeckPoint(0.0f, 0.0f, fDeckHeight)
{
    const SBaseShipConfig& record = *pOwner->GetRecord();
    m_pModel = LoadMesh(record.m_sModelFile.c_str());
    m_pDestroyedModel = LoadMesh(record.m_sDestroyedModelFile.c_str());
    m_pLowDetailModel = LoadMesh(record.m_sLODModelFile.c_str());
    Show(m_pModel);
    pOwner->GetHealthRatioEvent().Add(this, &CShipModel::OnHealthChanged);

    // The debris is no child of the ship or the model: Update advances it by hand and
    // OnHealthChanged starts it at a world position.
    m_pDebris = new CDebrisEmitterCached(DEBRIS_EFFECT, SHIP_DEBRIS_PIECES, OrvexVector3f(), SHIP_DEBRIS_HORIZONTAL_SPEED,
                                         SHIP_DEBRIS_MIN_UP_SPEED, SHIP_DEBRIS_MAX_UP_SPEED, SHIP_DEBRIS_GRAVITY,
                                         SHIP_DEBRIS_SPREAD, SHIP_DEBRIS_MAX_DELAY, SHIP_DEBRIS_TIME_SCALE);

    for (int i = 0; i < m_iDeckExplosions; ++i)
    {
        auto* pEmitter = new CParticleEmitterCached(DECK_EXPLOSION_EFFECT);
        pEmitter->SetWind(OrvexVector3f(0.0f, 0.0f, 0.0f));
        // A child of the ship, not of this model, so the destructor has to remove it from the
        // ship.
        pOwner->AddChild(pEmitter);
        m_DeckExplosions.PushBack(new SDeckExplosion{pEmitter, 0.0f});
    }

    // A record holds at most eight chimneys, whatever count it states.
    const int iChimneys = std::clamp(record.m_iChimneysCount, 0, SBaseShipConfig::CHIMNEYS_CAPACITY);
    const float fScale = pOwner->GetVehicleScale().x;
    for (int i = 0; i < iChimneys; ++i)
    {
        const OrvexVector3f& vChimney = record.m_avChimneys[i];
        auto* pSmoke = new CParticleEmitterCached(CHIMNEY_EFFECT);
        pSmoke->SetWind(OrvexVector3f(0.0f, 0.0f, 0.0f));
        AddChild(pSmoke);
        // The x scale serves all three axes: at scale 2 a chimney at (0, 10, 5) smokes at (0, 20,
        // 10).
        pSmoke->SetPosition(OrvexVector3f(vChimney.x * fScale, vChimney.y * fScale, vChimney.z * fScale));
        m_ChimneySmokes.PushBack(pSmoke);
    }

    const SWakeTypes types = WakeTypesOf(record.m_iShipSize);
    // The wake emitters get no parent. UpdateWakeEffects places them in world coordinates, which
    // keeps them on the water whatever the hull does.
    m_pWave = NewShipEmitter(types.m_szWave);
    m_pNoseSpray = NewShipEmitter(types.m_szNoseSpray);
    m_pTrail = NewShipEmitter(types.m_szTrail);
    m_pScrewTrail = NewShipEmitter(types.m_szScrewTrail);
    m_fWaveOffset = record.m_fShipWaveOffset;
    m_fNoseSprayOffset = record.m_fNoseOffset;
    m_fScrewTrailOffset = record.m_fTailOffset;
    m_fTrailOffset = record.m_fTrailOffset;
    m_iMaxDamageFires = record.m_iMaxDamageFires;
}

CShipModel::~CShipModel()
{
    // Unsubscribed before anything is deleted, since OnHealthChanged uses the debris and the
    // chimney list.
    m_pShip->GetHealthRatioEvent().Remove(this, &CShipModel::OnHealthChanged);
    for (CParticleEmitterCached* pSmoke : m_ChimneySmokes)
    {
        // Each emitter leaves its parent before it is deleted, so that no child list keeps a dead
        // pointer.
        RemoveChild(pSmoke);
        delete pSmoke;
    }
    m_ChimneySmokes.Clear();
    for (CParticleEmitterCached* pFire : m_DamageFires)
    {
        RemoveChild(pFire);
        delete pFire;
    }
    m_DamageFires.Clear();
    delete m_pWave;
    delete m_pTrail;
    delete m_pNoseSpray;
    delete m_pScrewTrail;
    m_pWave = m_pTrail = m_pNoseSpray = m_pScrewTrail = nullptr;
    for (SDeckExplosion* pEntry : m_DeckExplosions)
    {
        m_pShip->RemoveChild(pEntry->m_pEmitter);
        delete pEntry->m_pEmitter;
        delete pEntry;
    }
    m_DeckExplosions.Clear();
    delete m_pDebris;
    m_pDebris = nullptr;
    // Still calls the owner through Show, so the ship must be alive until here.
    DeleteMeshes();
}

// Casts a ray straight down from WATER_RAY_RISE above the ship and keeps the height of the water
// it meets, raised by WATER_LIFT. Without a hit the water is taken to lie at 0. The first Update
// calls this, and UpdateWakeEffects uses the stored height from then on.
void CShipModel::MeasureWaterHeight()
{
    SRay ray;
    ray.m_vOrigin = GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, WATER_RAY_RISE);
    ray.m_vDirection = OrvexVector3f(0.0f, 0.0f, -1.0f);
    SWorldTraceResult result;
    TraceRayAgainstWorld(ray, WATER_RAY_LENGTH, result, false, false, true);
    m_fWaterHeight = (result.m_Water.m_bHit ? result.m_Water.m_vPoint.z : 0.0f) + WATER_LIFT;
    LogWhereItFloats(ray, result.m_Water);
}

void CShipModel::LogWhereItFloats(const SRay& ray, const STraceResult& water) const
{
    // The ground along the same line down, to tell a ship afloat from one the ground holds.
    SWorldTraceResult ground;
    TraceRayAgainstWorld(ray, WATER_RAY_LENGTH, ground, true, false, false);
    const OrvexString* pName = m_pShip->GetName();
    const char* szName = pName ? pName->GetBuffer() : "(unnamed)";
    const double dGround = ground.m_Terrain.m_bHit ? static_cast<double>(ground.m_Terrain.m_vPoint.z) : 0.0;
    // The missing water is dealt with first because the later branches read its hit point. Ground
    // at 3.0 over water at 1.5 counts as aground; ground at -20 is logged as the sea floor.
    if (!water.m_bHit)
        OrvexRunLog("ship %s: no water under it at (%.0f, %.0f)%s", szName, static_cast<double>(ray.m_vOrigin.x),
                    static_cast<double>(ray.m_vOrigin.y), ground.m_Terrain.m_bHit ? ", on the ground" : "");
    else if (ground.m_Terrain.m_bHit && ground.m_Terrain.m_vPoint.z > water.m_vPoint.z)
        OrvexRunLog("ship %s: aground, the ground at %.1f above the water at %.1f", szName, dGround,
                    static_cast<double>(water.m_vPoint.z));
    else if (ground.m_Terrain.m_bHit)
        OrvexRunLog("ship %s: afloat on the water at %.1f (its draft %.1f), the sea floor at %.1f", szName,
                    static_cast<double>(water.m_vPoint.z), static_cast<double>(m_pShip->GetDraft()), dGround);
    else
        OrvexRunLog("ship %s: afloat on the water at %.1f (its draft %.1f), no sea floor under it", szName,
                    static_cast<double>(water.m_vPoint.z), static_cast<double>(m_pShip->GetDraft()));
}

// Works in two passes: the first pauses explosions that have run their time, the second starts at
// most one new one while the ship burns. An emitter freed by the first pass can be used again in
// the same frame.
void CShipModel::UpdateDeckExplosions(float fDeltaTime)
{
    for (SDeckExplosion* pEntry : m_DeckExplosions)
    {
        if (pEntry->m_pEmitter->IsPaused())
            continue;
        pEntry->m_fElapsed += fDeltaTime;
        if (pEntry->m_fElapsed > DECK_EXPLOSION_TIME)
            pEntry->m_pEmitter->SetPaused(true);
    }
    // Comes after the first pass, so explosions already running still end on time once the fire is
    // over.
    if (!(m_fBurningTime > 0.0f))
        return;
    m_fBurningTime -= fDeltaTime;
    // The burning time above runs on during this wait. The frame that uses up the wait still
    // returns: with 0.01 s left and a step of 0.02 s, the next explosion can start one frame
    // later.
    if (m_fNextExplosion > 0.0f)
    {
        m_fNextExplosion -= fDeltaTime;
        return;
    }
    // The first explosion that has burnt out goes off again; with none free the search repeats
    // next frame.
    for (SDeckExplosion* pEntry : m_DeckExplosions)
    {
        if (!pEntry->m_pEmitter->IsPaused())
            continue;
        // Spreads the draw over both sides of the middle: with a half length of 30, a draw of 0.75
        // gives 45 - 30 = 15, and 0.5 gives the middle.
        m_vDeckPoint.x = RandomUnitByFactor() * 2.0f * m_fDeckHalfLength - m_fDeckHalfLength;
        m_vDeckPoint.y = RandomUnitByFactor() * 2.0f * m_fDeckHalfWidth - m_fDeckHalfWidth;
        // Restarted and moved while still paused, so it begins at the new point and not where it
        // last went off.
        pEntry->m_pEmitter->Restart();
        pEntry->m_pEmitter->SetPosition(m_vDeckPoint);
        pEntry->m_pEmitter->SetPaused(false);
        pEntry->m_fElapsed = 0.0f;
        // The next wait is drawn only when an explosion has started; if none was free, the wait
        // stays used up and the search goes on.
        m_fNextExplosion = CGlobalData::GetInstance()->m_physicsData.GetRandomTimeBetweenExplosions(SHIP_MODEL_OBJECT_KIND);
        break;
    }
}

void CShipModel::Update(float fDeltaTime)
{
    if (m_bFirstUpdate)
    {
        SetActive(IsActive());
        MeasureWaterHeight();
    }
    m_pDebris->Update(fDeltaTime);
    UpdateDeckExplosions(fDeltaTime);

    const float fMaxSpeed = m_pShip->GetMaxSpeed();
    // A negative speed counts as 0. The inner max keeps the upper limit from falling below the
    // lower one, which std::clamp requires. With a top speed of 20, a speed of 10 gives a strength
    // of 0.5 + 0.25 = 0.75 below.
    const float fSpeed = std::clamp(m_pShip->GetSpeed(), 0.0f, std::max(fMaxSpeed, 0.0f));
    // A ship without a top speed shows its wake at half strength.
    float fIntensity = fMaxSpeed > 0.0f ? 0.5f + 0.5f * fSpeed / fMaxSpeed : 0.5f;
    const float fZ = GetGlobalPosition().z;
    if (fZ < 0.0f)
    {
        // Under the water level the effects fade, to nothing once the top of the hull is under.
        const float fTop = m_pModel ? m_pModel->GetBoundingBox().m_vMax.z : 0.0f;
        // With the hull's top at 8 and the ship at -2, (8 - 2) / 8 leaves 0.75 of the strength; at
        // -8 nothing is left. Without an intact mesh the top is 0 and the effects vanish as soon
        // as the ship is below 0.
        const float fLeft = fTop > 0.0f ? std::max((fTop + fZ) / fTop, 0.0f) : 0.0f;
        fIntensity *= fLeft;
    }
    m_bMoving = !(fSpeed < MOVING_SPEED);
    UpdateWakeEffects(fIntensity);
    // The emitters are restarted only after UpdateWakeEffects has placed them. The flag has to be
    // cleared before the OnActiveChanged below, which does nothing while it is set.
    if (m_bFirstUpdate)
    {
        m_bFirstUpdate = false;
        ResetParticleEffects();
    }
    // Called every frame, not just on a change: this is how a new m_bMoving, relit chimneys or
    // newly allowed fires reach the emitters.
    OnActiveChanged(IsActive());
}

void CShipModel::UpdateWakeEffects(float fIntensity)
{
    const OrvexVector3f vGlobal = GetGlobalPosition();
    // The ship's place on the map but the measured water height, so the wake stays on the surface
    // while the hull sinks.
    const OrvexVector3f vPosition(vGlobal.x, vGlobal.y, m_fWaterHeight);
    const OrvexVector3f vForward = GetGlobalDirection();
    OrvexVector3f vHeading(vForward.x, vForward.y, 0.0f);
    const float fLength = std::sqrt(vHeading.x * vHeading.x + vHeading.y * vHeading.y);
    // A ship pointing straight up or down has no heading on the water; the test avoids a division
    // by zero and leaves the heading zero, which puts all wake effects at the ship's own position.
    if (fLength > 0.0f)
    {
        vHeading.x /= fLength;
        vHeading.y /= fLength;
    }
    const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
    const float fScale = m_pShip->GetScale().x;
    const struct
    {
        CParticleEmitterCached* m_pEmitter;
        float m_fOffset;
    } wake[] = {{m_pNoseSpray, m_fNoseSprayOffset}, {m_pScrewTrail, m_fScrewTrailOffset}, {m_pTrail, m_fTrailOffset},
                {m_pWave, m_fWaveOffset}};
    for (const auto& effect : wake)
        if (effect.m_pEmitter)
            effect.m_pEmitter->SetGlobalOrientation(vHeading, vUp);
    for (const auto& effect : wake)
    {
        if (!effect.m_pEmitter)
            continue;
        effect.m_pEmitter->SetScale(fScale);
        effect.m_pEmitter->SetIntensity(fIntensity);
        // Offsets run along the heading and grow with the ship: an offset of -30 at scale 2 lies
        // 60 units astern.
        effect.m_pEmitter->SetGlobalPosition(vPosition + vHeading * (effect.m_fOffset * fScale));
    }
}

void CShipModel::OnActiveChanged(bool bActive)
{
    // Until the first Update has placed the wake there is nothing to run or quench.
    if (m_bFirstUpdate)
        return;
    if (bActive)
    {
        if (!m_bChimneysOut)
            for (CParticleEmitterCached* pSmoke : m_ChimneySmokes)
                pSmoke->SetPaused(false);
        if (IsEffectEnabled())
            for (CParticleEmitterCached* pFire : m_DamageFires)
                pFire->SetPaused(false);
        // Bow spray and trails run against the wave ring below: whichever side m_bMoving picks,
        // the other is paused in the same call.
        ShipEmitterRun(m_pNoseSpray, m_bMoving);
        ShipEmitterRun(m_pScrewTrail, m_bMoving);
        ShipEmitterRun(m_pTrail, m_bMoving);
        // The ring of waves about a ship at rest.
        ShipEmitterRun(m_pWave, !m_bMoving);
        return;
    }
    // Deck explosions are not quenched here; UpdateDeckExplosions goes on timing them while the
    // ship is inactive.
    for (CParticleEmitterCached* pSmoke : m_ChimneySmokes)
        Quench(pSmoke);
    for (CParticleEmitterCached* pFire : m_DamageFires)
        Quench(pFire);
    Quench(m_pNoseSpray);
    Quench(m_pScrewTrail);
    Quench(m_pTrail);
    Quench(m_pWave);
}

void CShipModel::Quench(CParticleEmitterCached* pEmitter)
{
    if (!pEmitter)
        return;
    // The pause comes last, so the emitter ends up paused whatever Restart does to that setting.
    pEmitter->Restart();
    pEmitter->SetPaused(true);
}

// Handles three thresholds independently: debris below DEBRIS_HEALTH, chimneys below SMOKE_HEALTH
// and burning at exactly 0. A single heavy hit can set off all three.
void CShipModel::OnHealthChanged(float fRatio)
{
    // Debris flies whenever the ship is hit below half health and no burst is in the air.
    if (fRatio < DEBRIS_HEALTH && !m_pDebris->IsRunning())
    {
        // Picks a point along the ship's length, at deck height on its centre line, and hands it
        // over in world coordinates.
        const float fAlong = RandomUnitByFactor() * 2.0f * m_fDeckHalfLength - m_fDeckHalfLength;
        m_pDebris->Start(m_pShip->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, m_vDeckPoint.z) +
                         m_pShip->GetDirection() * fAlong);
    }
    // Put out, the chimneys stay out while the health stays below the limit (a repair above it
    // lights them with the next update).
    const bool bWereOut = m_bChimneysOut;
    m_bChimneysOut = fRatio < SMOKE_HEALTH;
    if (m_bChimneysOut)
        for (CParticleEmitterCached* pSmoke : m_ChimneySmokes)
            Quench(pSmoke);
    // Quenching is repeated with every health change below the limit, but the log line is written
    // only on crossing it.
    if (m_bChimneysOut && !bWereOut && m_ChimneySmokes.GetCount() > 0)
    {
        const OrvexString* pName = m_pShip->GetName();
        OrvexRunLog("ship %s: its %d chimneys put out at health %.2f", pName ? pName->GetBuffer() : "(unnamed)",
                    static_cast<int>(m_ChimneySmokes.GetCount()), static_cast<double>(fRatio));
    }
    // Gives UpdateDeckExplosions its time to spend. With the effects switched off the time is not
    // set, so the wreck has no deck explosions.
    if (fRatio == 0.0f && IsEffectEnabled())
        m_fBurningTime = CGlobalData::GetInstance()->m_physicsData.GetRandomBurningDuration(SHIP_MODEL_OBJECT_KIND);
}

// Switching off takes effect at once; switching on only sets the flag. The next OnActiveChanged of
// an active ship then runs the fires again, but the burning time stays 0, so the deck explosions
// do not resume.
void CShipModel::SetEffectEnabled(bool bEnabled)
{
    CShapeModel::SetEffectEnabled(bEnabled);
    if (bEnabled)
        return;
    for (CParticleEmitterCached* pFire : m_DamageFires)
        Quench(pFire);
    // Quenched explosions are paused and so count as free; their elapsed time is reset when they
    // are next started.
    for (SDeckExplosion* pEntry : m_DeckExplosions)
        Quench(pEntry->m_pEmitter);
    m_fBurningTime = 0.0f;
}

// Lights a fire where the ship was hit, in the model's own frame since the emitter becomes its
// child. Nothing is lit when the record's limit is reached, the model is inactive, effects are off
// or the hit is too low. A limit of 0 means no fires.
void CShipModel::AddDamageFire(const OrvexVector3f& vPosition)
{
    if (m_DamageFires.GetCount() >= m_iMaxDamageFires || !IsActive() || !IsEffectEnabled() ||
        vPosition.z < MIN_FIRE_HEIGHT)
        return;
    auto* pFire = new CParticleEmitterCached(DAMAGE_FIRE_EFFECT);
    AddChild(pFire);
    // A hit above the deck burns on the deck: at z 12 with the deck at 8, the fire sits at 8. The
    // w component is copied separately because the three values do not include it.
    OrvexVector3f vPlace(vPosition.x, vPosition.y, std::min(vPosition.z, m_vDeckPoint.z));
    vPlace.w = vPosition.w;
    pFire->SetPosition(vPlace);
    pFire->SetPaused(false);
    // A quenched fire stays in the list, so it still counts towards the limit.
    m_DamageFires.PushBack(pFire);
}

// Restarts smoke, fires and wake but leaves deck explosions and debris alone. The null test is
// needed for the smaller ships, which have no screw trail.
void CShipModel::ResetParticleEffects()
{
    for (CParticleEmitterCached* pSmoke : m_ChimneySmokes)
        pSmoke->Restart();
    for (CParticleEmitterCached* pFire : m_DamageFires)
        pFire->Restart();
    for (CParticleEmitterCached* pEmitter : {m_pNoseSpray, m_pScrewTrail, m_pTrail, m_pWave})
        if (pEmitter)
            pEmitter->Restart();
}
