// The look of a ground vehicle or a train carriage: the record's intact, low-detail and wreck
// meshes (a carriage has no low-detail mesh), the wreck's burnt texture swapped back to its
// plain "_D." texture on destruction, the shot flash texture on the flash material, and the
// dust raised behind a vehicle that moves faster than 0.5 (at its position plus the dust
// offset in world axes). A train carriage raises no dust and swaps no texture. ShowShotFlash
// shows a faked shot's flash: a temporary emitter of the particle cache on the vehicle at the
// record's flash offset for 2 s (a carriage, which has no such record, shows none).
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"

class CBaseVehicle;
class CParticleEmitterCached;
class CTexture;

class CGroundVehicleModel : public CShapeModel
{
public:
    static constexpr float DUST_SPEED = 0.5f;
    static constexpr const char* FLASH_TEXTURE = "VorennaProject/Models/Shared_Textures/ABRAKADABRA.dds";
    static constexpr const char* FLASH_EFFECT = "EPT_TANK_FLASH";
    static constexpr float FLASH_LIFETIME = 2.0f; // s

    CGroundVehicleModel(CBaseVehicle* pOwner, const char* szDustType, const OrvexVector3f& vDustOffset);
    ~CGroundVehicleModel() override;

    // The dust by the vehicle's speed.
    void Update(float fDeltaTime) override;
    // The base's switch; on destruction the wreck texture and no dust.
    void SetModelState(int iState) override;
    // Hidden: the dust is cleared and stopped; shown: started (the next update stops it when
    // the vehicle stands).
    void OnActiveChanged(bool bActive) override;
    virtual void OnHealthChanged(float /*fRatio*/) {}
    // Off (a group's limit of burning wrecks passed): the dust stops and stays stopped.
    void SetEffectEnabled(bool bEnabled) override;
    // The flash of a shot at the record's flash offset on the vehicle, for 2 s.
    virtual void ShowShotFlash();

    CParticleEmitterCached* GetDustEmitter() const { return m_pDust; }
    CTexture* GetWreckTexture() const { return m_pWreckTexture; }
    CTexture* GetFlashTexture() const { return m_pFlashTexture; }

private:
    CBaseVehicle* m_pVehicle;                    // not owned
    CParticleEmitterCached* m_pDust = nullptr;   // owned
    CTexture* m_pWreckTexture = nullptr;         // owned
    int m_iFlashMaterial = -1;
    int m_iBaseMaterial = 0;
    CTexture* m_pFlashTexture = nullptr;         // owned
    OrvexVector3f m_vDustOffset;
    bool m_bHasFlashRecord = false;              // a vehicle, not a carriage
    OrvexVector3f m_vFlashOffset;                // on the vehicle
};
