// A building's look: its record's intact mesh, and on destruction its wreck, shown once the
// collapse is over (at the second update for most types, about 0.1 s later for type 17; types
// 43 to 45 tip over for 3.5 s, sliding a little every frame, then stand upright again at the
// building's origin as a wreck). A destroyed building is never restored. Type 18 is an
// invisible placeholder: CFakeBuildingModel has no meshes.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"

class CBaseBuilding;

class CBuildingModel : public CShapeModel
{
public:
    static constexpr float TIP_SECONDS = 3.5f;

    explicit CBuildingModel(CBaseBuilding* pOwner);
    ~CBuildingModel() override;

    // The collapse while it runs.
    void Update(float fDeltaTime) override;
    // The building's own state (the base's stays 0).
    int GetModelState() const override { return m_iState; }
    // 0 the intact mesh; 2 starts the collapse; nothing once destroyed.
    void SetModelState(int iState) override;

    bool IsCollapsing() const { return m_bCollapsing; }
    bool IsTilting() const { return m_bTilting; }
    float GetCollapseTimer() const { return m_fCollapseTimer; }

private:
    CBaseBuilding* m_pBuilding; // not owned
    int m_iState = MODEL_INTACT;
    float m_fCollapseTimer = 0.0f;
    bool m_bCollapsing = false;
    bool m_bTilting = false;
};

class CFakeBuildingModel : public CShapeModel
{
public:
    explicit CFakeBuildingModel(CBaseBuilding* pOwner);
};
