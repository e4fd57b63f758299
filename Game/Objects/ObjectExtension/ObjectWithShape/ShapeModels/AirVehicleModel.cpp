/*
 * Loads an air vehicle's meshes from its config record and then reacts to two signals. A health
 * event unpauses the debris emitter and arms a timer that Update runs down; a switch to the
 * destroyed state puts the burnt texture on the wreck. The constructor subscribes to the owner's
 * event and attaches the emitter to it, and the destructor undoes both, so the owner must outlive
 * the model.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/AirVehicleModel.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"

CAirVehicleModel::CAirVehicleModel(CBaseAirVehicle* pOwner) : CShapeModel(pOwner), m_pAirOwner(pOwner)
{
    const SBaseVehicleConfig_* pRecord =
        CGlobalData::GetInstance()->m_gameData.GetAirVehicleConfig(pOwner->GetVehicleType());
    m_pModel = LoadMesh(pRecord->m_sModelFile.c_str());
    m_pDestroyedModel = LoadMesh(pRecord->m_sDestroyedModelFile.c_str());
    m_pLowDetailModel = LoadMesh(pRecord->m_sLODModelFile.c_str());
    m_pDebris = new CParticleEmitterCached(DEBRIS_EFFECT);
    pOwner->AddChild(m_pDebris);
    pOwner->GetHealthRatioEvent().Add(this, &CAirVehicleModel::OnHealthChanged);
    m_iBaseMaterial = pRecord->m_iBaseMaterialIdx;
    if (m_pDestroyedModel)
    {
        // The burnt name comes from the wreck's own texture name; when it is empty no texture is
        // made, and SetModelState leaves the wreck's material alone.
        const OrvexString sBurnt = SwappedTextureName(m_pDestroyedModel, m_iBaseMaterial, "_D.", "_BURN_D.");
        if (!sBurnt.IsEmpty())
            m_pBurntTexture = new CTexture(sBurnt.AsChar(), false);
    }
    Show(m_pModel);
}

CAirVehicleModel::~CAirVehicleModel()
{
    m_pAirOwner->GetHealthRatioEvent().Remove(this, &CAirVehicleModel::OnHealthChanged);
    m_pAirOwner->RemoveChild(m_pDebris);
    delete m_pDebris;
    m_pDebris = nullptr;
    delete m_pBurntTexture;
    m_pBurntTexture = nullptr;
    DeleteMeshes();
}

void CAirVehicleModel::OnHealthChanged(float /*fRatio*/)
{
    // An unpaused emitter marks a running burst, so further health changes neither restart nor
    // lengthen it.
    if (!m_pDebris->IsPaused())
        return;
    m_pDebris->SetPaused(false);
    m_fBurstTimer = BURST_TIME;
}

void CAirVehicleModel::Update(float fDeltaTime)
{
    if (m_fBurstTimer > 0.0f)
        m_fBurstTimer -= fDeltaTime;
    else if (!m_pDebris->IsPaused())
        m_pDebris->SetPaused(true);
}

void CAirVehicleModel::SetModelState(int iState)
{
    if (iState == GetModelState())
        return;
    CShapeModel::SetModelState(iState);
    if (iState == MODEL_DESTROYED && m_pBurntTexture)
        SetMaterialTexture(m_pDestroyedModel, m_iBaseMaterial, m_pBurntTexture, "base material of the wreck");
}
