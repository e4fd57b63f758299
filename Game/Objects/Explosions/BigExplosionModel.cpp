/*
 * Adds a burst of debris to the base model's fire: each override runs the base step first, then
 * the matching step of the debris emitter. The base constructor subscribes Start to the owner's
 * destroyed event through a pointer to a virtual method, so the event arrives at the override
 * here.
 */
#include "Game/Objects/Explosions/BigExplosionModel.h"

#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/VNManagers/ParticleCache/DebrisEmitterCached.h"

CBigExplosionModel::CBigExplosionModel(CBaseVehicle* pOwner, const char* szEffectType, const char* szDebrisType,
                                       int iDebrisPieces, const OrvexVector3f& vOffset, const OrvexVector3f& vWind,
                                       float fDuration)
    : CExplosionModel(pOwner, szEffectType, vOffset, vWind, fDuration), m_pVehicle(pOwner), m_vOffset(vOffset)
{
    m_pDebris = new CDebrisEmitterCached(szDebrisType, iDebrisPieces, OrvexVector3f(0.0f, 0.0f, 0.0f),
                                         DEBRIS_HORIZONTAL_SPEED, DEBRIS_MIN_UP_SPEED, DEBRIS_MAX_UP_SPEED, DEBRIS_GRAVITY,
                                         DEBRIS_SPREAD, DEBRIS_MAX_DELAY, DEBRIS_TIME_SCALE);
}

CBigExplosionModel::~CBigExplosionModel()
{
    delete m_pDebris;
    m_pDebris = nullptr;
}

void CBigExplosionModel::Start(CInteractiveObject* pOwner)
{
    CExplosionModel::Start(pOwner);
    // The launch point is worked out once, from where the vehicle is at this moment.
    m_pDebris->Start(m_pVehicle->GetGlobalPosition() + m_vOffset);
    m_bDebrisLaunched = true;
}

void CBigExplosionModel::Update(float fDeltaTime)
{
    CExplosionModel::Update(fDeltaTime);
    // Depends on the launch alone, so the pieces go on flying when the fire ends before them.
    if (m_bDebrisLaunched)
        m_pDebris->Update(fDeltaTime);
}

void CBigExplosionModel::Finish()
{
    CExplosionModel::Finish();
    m_pDebris->Stop();
}
