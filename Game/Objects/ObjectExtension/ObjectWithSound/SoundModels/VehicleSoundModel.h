// A vehicle's sounds (ground vehicles, train carriages, ships, air vehicles): the hit and
// explosion events of its kind's record and the record's engine loop, which sounds while the
// vehicle moves at 0.5 or faster within 600 of the players' cameras and stops when it is slower
// or further than 600 (exactly 600 neither starts nor stops it).
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"

#include <cstdint>

class CBaseVehicle;
class ISoundObject3D;
struct SBaseVehicleConfig_;

class CVehicleSoundModel : public CSoundModel
{
public:
    static constexpr float ENGINE_SPEED = 0.5f;
    static constexpr float ENGINE_DISTANCE = 600.0f;

    explicit CVehicleSoundModel(CBaseVehicle* pVehicle);
    ~CVehicleSoundModel() override;

    void Update(float fDeltaTime) override;
    // The engine's Doppler shift is held for 0.5 s (the vehicle jumped).
    void SuppressVelocity() override;

    ISoundObject3D* GetEngineSound() const { return m_pEngine; }
    bool IsEnginePlaying() const { return m_bEnginePlaying; }

    // The record of the object's kind at its type index: ships, ground vehicles, air vehicles
    // and train carriages (an index outside the table gives its first record, reported); null
    // for any other kind.
    static const SBaseVehicleConfig_* FindRecord(int32_t eObjectType, int32_t iTypeIndex);

private:
    CBaseVehicle* m_pVehicle;            // not owned
    ISoundObject3D* m_pEngine = nullptr; // owned
    bool m_bEnginePlaying = false;
};
