/*
 * Keeps a ring of firework emitters at a race point. LaunchFirework takes the next emitter, moves
 * it to the point and refills its timer; Update counts the timers down and stops each emitter when
 * its time is up. A timer at 0 marks an emitter that Update can skip.
 */
#include "Game/Objects/WayPoints/RacePoint.h"

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/RacePointModel.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"

CRacePoint::CRacePoint(int iRaceType)
    : TObjectWithShape<CInteractiveObject, CShapeModel>(this), m_iRaceType(iRaceType)
{
    m_Desc.m_eObjectType = EOT_RACEPOINT;
    for (int i = 0; i < FIREWORKS; ++i)
    {
        m_apFireworks[i] = new CParticleEmitterCached(FIREWORK_TYPE);
        // The timer starts full, so Update pauses and restarts the emitter once even without a
        // launch.
        m_afFireworkTimers[i] = FIREWORK_SECONDS;
    }
    SetModel(new CRacePointModel(this));
}

CRacePoint::~CRacePoint()
{
    delete GetModel();
    SetModel(nullptr);
    for (CParticleEmitterCached*& pFirework : m_apFireworks)
    {
        delete pFirework;
        pFirework = nullptr;
    }
}

void CRacePoint::LaunchFirework()
{
    // The index wraps around: with 3 emitters, 2 is followed by 0, so the emitter launched longest
    // ago is reused.
    m_iLastFirework = (m_iLastFirework + 1) % FIREWORKS;
    CParticleEmitterCached* pFirework = m_apFireworks[m_iLastFirework];
    const OrvexVector3f vPosition = GetGlobalPosition();
    pFirework->SetGlobalPosition(vPosition);
    pFirework->SetPaused(false);
    m_afFireworkTimers[m_iLastFirework] = FIREWORK_SECONDS;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->PlayEvent3D(FIREWORK_SOUND, vPosition, 1.0f, 0.0f);
}

void CRacePoint::Update(float fDeltaTime)
{
    for (int i = 0; i < FIREWORKS; ++i)
    {
        if (m_afFireworkTimers[i] <= 0.0f)
            continue;
        m_afFireworkTimers[i] -= fDeltaTime;
        // With 0.5 s left and steps of 0.3 s, the timer reaches 0.2 and then -0.1; the second step
        // stops the emitter and stores 0.
        if (m_afFireworkTimers[i] > 0.0f)
            continue;
        m_apFireworks[i]->SetPaused(true);
        m_apFireworks[i]->Restart();
        m_afFireworkTimers[i] = 0.0f;
    }
}
