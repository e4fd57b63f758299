// The fire of a destroyed vehicle, train carriage or ship with a burst of burning debris: the
// explosion model's effect (full, then fading, then stopped), and when the owner is destroyed
// the debris flies from the owner's position plus the offset (in world axes). The debris is
// made at construction and owned by the model.
#pragma once

#include "Game/Objects/Explosions/ExplosionModel.h"

class CBaseVehicle;
class CDebrisEmitterCached;

class CBigExplosionModel : public CExplosionModel
{
public:
    // The debris burst: horizontal speeds in [-20, 20] m/s, upward ones in [10, 20] m/s,
    // gravity -9 m/s^2, start offsets within 5 m, launch delays up to 1.5 s, real time.
    static constexpr float DEBRIS_HORIZONTAL_SPEED = 20.0f;
    static constexpr float DEBRIS_MIN_UP_SPEED = 10.0f;
    static constexpr float DEBRIS_MAX_UP_SPEED = 20.0f;
    static constexpr float DEBRIS_GRAVITY = -9.0f;
    static constexpr float DEBRIS_SPREAD = 5.0f;
    static constexpr float DEBRIS_MAX_DELAY = 1.5f;
    static constexpr float DEBRIS_TIME_SCALE = 1.0f;

    // The explosion model's effect, and iDebrisPieces pieces of the debris type (none for 0).
    CBigExplosionModel(CBaseVehicle* pOwner, const char* szEffectType, const char* szDebrisType, int iDebrisPieces,
                       const OrvexVector3f& vOffset, const OrvexVector3f& vWind, float fDuration);
    ~CBigExplosionModel() override;

    // The effect's start, then the debris is launched from the owner's world position plus the
    // offset (even when the effect did not start: a running or finished fire).
    void Start(CInteractiveObject* pOwner) override;
    // The effect, and the debris once launched.
    void Update(float fDeltaTime) override;
    // The effect stops for good, and so does the debris.
    void Finish() override;

    CDebrisEmitterCached* GetDebris() const { return m_pDebris; }
    bool IsDebrisLaunched() const { return m_bDebrisLaunched; }

private:
    CBaseVehicle* m_pVehicle;                    // not owned
    CDebrisEmitterCached* m_pDebris = nullptr;   // owned
    bool m_bDebrisLaunched = false;
    OrvexVector3f m_vOffset;
};
