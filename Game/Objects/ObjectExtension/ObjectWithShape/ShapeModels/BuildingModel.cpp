/*
 * Swaps a building's intact mesh for its wreck through a timed collapse. SetModelState only sets
 * flags and the timer; Update then counts down, moves the tipping types and finally shows the
 * wreck. The destroyed state is reported from the moment the collapse starts, while the intact
 * mesh is still visible.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/BuildingModel.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/BaseBuilding.h"

#include <cmath>

CBuildingModel::CBuildingModel(CBaseBuilding* pOwner) : CShapeModel(pOwner), m_pBuilding(pOwner)
{
    const SBaseBuildingConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBuildingConfig(pOwner->GetBuildingType());
    m_pModel = LoadMesh(pRecord->m_sModelFile.c_str());
    m_pDestroyedModel = LoadMesh(pRecord->m_sDestroyedModelFile.c_str());
    Show(m_pModel);
    // This delay stays unspent until destruction, because Update counts only while collapsing.
    if (pOwner->GetBuildingType() == 17)
        m_fCollapseTimer = 0.1f;
}

CBuildingModel::~CBuildingModel() { DeleteMeshes(); }

void CBuildingModel::SetModelState(int iState)
{
    if (iState == m_iState || m_iState == MODEL_DESTROYED)
        return;
    if (iState == MODEL_INTACT)
    {
        Show(m_pModel);
        m_iState = MODEL_INTACT;
    }
    else if (iState == MODEL_DESTROYED)
    {
        m_bCollapsing = true;
        m_iState = MODEL_DESTROYED;
        const int iType = m_pBuilding->GetBuildingType();
        m_bTilting = iType >= 43 && iType <= 45;
        if (m_bTilting)
            m_fCollapseTimer = TIP_SECONDS;
    }
}

void CBuildingModel::Update(float fDeltaTime)
{
    if (!m_bCollapsing)
        return;
    if (m_fCollapseTimer < 0.0f)
    {
        if (m_bTilting)
        {
            // Tipping moved and turned this object itself, so both are reset before the wreck is
            // shown, or it would appear displaced and leaning.
            SetPosition(OrvexVector3f(0.0f, 0.0f, 0.0f));
            SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        }
        Show(m_pDestroyedModel);
        m_bCollapsing = false;
        return;
    }
    m_fCollapseTimer -= fDeltaTime;
    if (!m_bTilting)
        return;
    // The share of the tip elapsed; the slide is added per update (per frame, not per second).
    const float t = (TIP_SECONDS - m_fCollapseTimer) * 0.2857143f;
    // The angle grows with the square of t: halfway, t = 0.5 gives 0.3375 rad, and the full tip
    // reaches 1.35 rad.
    const float a = t * t * 1.35f;
    IncPosition(OrvexVector3f(0.9f * t, 0.0f, -0.95f * t));
    SetOrientation(OrvexVector3f(std::cos(a), 0.0f, std::sin(a)), OrvexVector3f(-std::sin(a), 0.0f, std::cos(a)));
}

CFakeBuildingModel::CFakeBuildingModel(CBaseBuilding* pOwner) : CShapeModel(pOwner) { SetModelState(MODEL_INTACT); }
