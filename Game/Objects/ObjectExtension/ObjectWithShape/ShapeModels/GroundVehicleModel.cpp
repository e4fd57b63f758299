/*
 * Gives ground vehicles and train carriages their meshes, and vehicles also their dust and texture
 * swaps. The constructor picks the record by object type; for a carriage the dust and texture
 * pointers stay null, and the other methods test them before use. Two conditions steer the dust:
 * the vehicle's speed, read in each Update, and the effect flag kept by the base class. The
 * constructor subscribes to the owner's health event and the destructor unsubscribes, so the owner
 * must outlive the model.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/GroundVehicleModel.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/MaterialSet.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"

CGroundVehicleModel::CGroundVehicleModel(CBaseVehicle* pOwner, const char* szDustType, const OrvexVector3f& vDustOffset)
    : CShapeModel(pOwner), m_pVehicle(pOwner), m_vDustOffset(vDustOffset)
{
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    if (pOwner->GetDesc().m_eObjectType == EOT_TRAIN)
    {
        // A carriage's meshes are those of its carriage type.
        const auto* pCarriage = dynamic_cast<const CTrainCarriege*>(pOwner);
        // An owner of train type that is not a carriage object falls back to the type index of its
        // description.
        const STrainCarriegeConfig* pRecord =
            data.GetTrainCarriegeConfig(pCarriage ? pCarriage->GetCarriageType() : pOwner->GetDesc().m_iTypeIndex);
        m_pModel = LoadMesh(pRecord->m_sModelFile.c_str());
        m_pDestroyedModel = LoadMesh(pRecord->m_sDestroyedModelFile.c_str());
    }
    else
    {
        const SBaseVehicleConfig_* pRecord = data.GetVehicleConfig(pOwner->GetDesc().m_iTypeIndex);
        m_pModel = LoadMesh(pRecord->m_sModelFile.c_str());
        m_pLowDetailModel = LoadMesh(pRecord->m_sLODModelFile.c_str());
        m_pDestroyedModel = LoadMesh(pRecord->m_sDestroyedModelFile.c_str());
        m_pDust = new CParticleEmitterCached(szDustType);
        m_iFlashMaterial = pRecord->m_iFlashMaterialIdx;
        m_iBaseMaterial = pRecord->m_iBaseMaterialIdx;
        m_bHasFlashRecord = true;
        m_vFlashOffset = pRecord->m_vFlashOffset;
        // An index of -1 means the record names no flash material, so neither mesh gets the
        // texture.
        if (m_iFlashMaterial != -1)
        {
            m_pFlashTexture = new CTexture(FLASH_TEXTURE, false);
            SetMaterialTexture(m_pModel, m_iFlashMaterial, m_pFlashTexture, "flash material of the intact mesh");
            CMaterialSet* pWreckMaterials = m_pDestroyedModel ? m_pDestroyedModel->GetMaterialSet() : nullptr;
            // The wreck may have fewer materials than the intact mesh, and the index comes from
            // the record: index 3 needs at least 4 materials.
            if (pWreckMaterials && pWreckMaterials->GetCount() > m_iFlashMaterial)
                SetMaterialTexture(m_pDestroyedModel, m_iFlashMaterial, m_pFlashTexture, "flash material of the wreck");
        }
        const OrvexString sWreck = SwappedTextureName(m_pDestroyedModel, m_iBaseMaterial, "_BURN_D.", "_D.");
        if (!sWreck.IsEmpty())
            m_pWreckTexture = new CTexture(sWreck.AsChar(), false);
    }
    Show(m_pModel);
    pOwner->GetHealthRatioEvent().Add(this, &CGroundVehicleModel::OnHealthChanged);
}

CGroundVehicleModel::~CGroundVehicleModel()
{
    m_pVehicle->GetHealthRatioEvent().Remove(this, &CGroundVehicleModel::OnHealthChanged);
    delete m_pDust;
    m_pDust = nullptr;
    DeleteMeshes();
    // The textures go after the meshes, whose materials were given them.
    delete m_pWreckTexture;
    delete m_pFlashTexture;
    m_pWreckTexture = m_pFlashTexture = nullptr;
}

void CGroundVehicleModel::Update(float /*fDeltaTime*/)
{
    if (!m_pDust)
        return;
    // The comparison is strict, so a vehicle at exactly 0.5 raises no dust. Testing the effect
    // flag here is what keeps disabled dust from starting again on the next frame.
    if (m_pVehicle->GetSpeed() > DUST_SPEED && IsEffectEnabled())
    {
        // The emitter is placed anew each frame while the vehicle moves; the offset is added
        // unrotated, so it does not turn with the vehicle.
        m_pDust->SetGlobalPosition(m_pVehicle->GetGlobalPosition() + m_vDustOffset);
        if (m_pDust->IsPaused())
            m_pDust->SetPaused(false);
    }
    else if (!m_pDust->IsPaused())
    {
        m_pDust->SetPaused(true);
    }
}

void CGroundVehicleModel::SetModelState(int iState)
{
    if (iState == GetModelState())
        return;
    CShapeModel::SetModelState(iState);
    if (iState != MODEL_DESTROYED || !m_pWreckTexture)
        return;
    SetMaterialTexture(m_pDestroyedModel, m_iBaseMaterial, m_pWreckTexture, "base material of the wreck");
    if (m_pDust)
        m_pDust->SetPaused(true);
}

void CGroundVehicleModel::OnActiveChanged(bool bActive)
{
    if (!m_pDust)
        return;
    if (!bActive)
    {
        // Restarting before the pause keeps old dust from reappearing where the vehicle was
        // hidden.
        m_pDust->Restart();
        m_pDust->SetPaused(true);
    }
    else if (IsEffectEnabled())
    {
        m_pDust->SetPaused(false);
    }
}

void CGroundVehicleModel::SetEffectEnabled(bool bEnabled)
{
    CShapeModel::SetEffectEnabled(bEnabled);
    if (!bEnabled && m_pDust)
    {
        m_pDust->Restart();
        m_pDust->SetPaused(true);
    }
}

void CGroundVehicleModel::ShowShotFlash()
{
    if (!m_bHasFlashRecord)
        return;
    // The model keeps no pointer to this emitter; its lifetime is handed to the cache with the
    // request.
    CParticleCache::GetInstance()->CreateTemporaryEmitter(FLASH_EFFECT, m_vFlashOffset, m_pVehicle, FLASH_LIFETIME);
}
