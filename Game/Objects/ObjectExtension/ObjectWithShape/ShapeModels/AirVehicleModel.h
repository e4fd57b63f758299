// The look of an air vehicle: its record's intact, low-detail and wreck meshes, the wreck's
// plain texture swapped for its burnt "_BURN_D." texture on destruction, and a one-second burst
// of debris whenever the vehicle's health ratio changes.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"

class CBaseAirVehicle;
class CParticleEmitterCached;
class CTexture;

class CAirVehicleModel : public CShapeModel
{
public:
    static constexpr float BURST_TIME = 1.0f; // s
    static constexpr const char* DEBRIS_EFFECT = "EPT_PLANEDEBRIS";

    explicit CAirVehicleModel(CBaseAirVehicle* pOwner);
    ~CAirVehicleModel() override;

    // The burst runs out, then the debris stops.
    void Update(float fDeltaTime) override;
    // The base's switch; the wreck shows the burnt texture.
    void SetModelState(int iState) override;
    // Starts a burst unless one runs.
    virtual void OnHealthChanged(float fRatio);

    CParticleEmitterCached* GetDebris() const { return m_pDebris; }
    CTexture* GetBurntTexture() const { return m_pBurntTexture; }
    float GetBurstTimer() const { return m_fBurstTimer; }

private:
    CBaseAirVehicle* m_pAirOwner;              // not owned
    CParticleEmitterCached* m_pDebris = nullptr; // owned
    float m_fBurstTimer = 0.0f;
    CTexture* m_pBurntTexture = nullptr;       // owned
    int m_iBaseMaterial = 0;
};
