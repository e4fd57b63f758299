// A gate of a race: a way point with a shape (a landing circle chosen by its type) and four
// firework emitters that take turns; each launch also plays a bang where the gate is.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ObjectWithShape.h"
#include "Game/Objects/WayPoints/WayPoint.h"

class CParticleEmitterCached;

class CRacePoint : public CWayPoint, public TObjectWithShape<CInteractiveObject, CShapeModel>
{
public:
    static constexpr int FIREWORKS = 4;
    // How long one firework burns.
    static constexpr float FIREWORK_SECONDS = 9.0f;
    static constexpr const char* FIREWORK_TYPE = "EPT_FIREWORKS";
    static constexpr const char* FIREWORK_SOUND = "weapons/bomb2";

    // At the origin with its four fireworks and its race-point model.
    explicit CRacePoint(int iRaceType);
    // Deletes the model and the fireworks.
    ~CRacePoint() override;

    int GetRaceType() const { return m_iRaceType; }
    // The next firework (1, 2, 3, 0, ...) bursts where the gate is, with its bang.
    void LaunchFirework();
    // Counts the fireworks down and puts out the ones whose time is over. Race points never
    // explode: the explosion bookkeeping is not run.
    void Update(float fDeltaTime) override;

    CParticleEmitterCached* GetFirework(int iIndex) const { return m_apFireworks[iIndex]; }
    float GetFireworkTimer(int iIndex) const { return m_afFireworkTimers[iIndex]; }
    int GetLastFirework() const { return m_iLastFirework; }

private:
    int m_iRaceType;
    CParticleEmitterCached* m_apFireworks[FIREWORKS]; // owned
    float m_afFireworkTimers[FIREWORKS];              // s
    int m_iLastFirework = 0;
};
