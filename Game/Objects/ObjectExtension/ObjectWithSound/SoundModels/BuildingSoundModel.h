// A building's sounds: bullet hits on a wall, the explosion when it is destroyed, then the
// fire of the burning building while a player's camera is near (distance below 250) and at
// least 5 s of burning remain. Once fewer than 5 s remain the fire is silent for good; a
// building of type 169 never sounds a fire.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"

class CBaseBuilding;
class ISoundObject3D;

class CBuildingSoundModel : public CSoundModel
{
public:
    static constexpr const char* HIT_EVENT = "bullet hits/small, wall";
    static constexpr const char* DESTROYED_EVENT = "torpedo explosion/tank & missle explosion";
    static constexpr const char* FIRE_EVENT = "environment/fire ambience";
    static constexpr float FIRE_DISTANCE = 250.0f;
    static constexpr float FIRE_END = 5.0f;
    static constexpr int SILENT_TYPE = 169;

    CBuildingSoundModel(CBaseBuilding* pBuilding, float fBurningDuration);
    ~CBuildingSoundModel() override;

    // The explosion, then burning starts (the fire when near).
    void OnOwnerDestroyed(CInteractiveObject* pOwner) override;
    // The fire rule while burning.
    void Update(float fDeltaTime) override;

    bool IsBurning() const { return m_bBurning; }
    float GetRemainingBurningTime() const { return m_fRemaining; }
    float GetBurningDuration() const { return m_fBurningDuration; }
    ISoundObject3D* GetFireSound() const { return m_pFire; }

private:
    void StartFire();
    void StopFire();

    CBaseBuilding* m_pBuilding;      // not owned
    ISoundObject3D* m_pFire = nullptr; // owned; null while silent
    float m_fBurningDuration;
    float m_fRemaining = 0.0f;
    bool m_bBurning = false;
};
