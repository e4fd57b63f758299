// The view while the player's plane is in the stall sequence: from wherever the view was when
// it was switched on, it swings over to look straight down on the plane from above, on an ever
// slower curve (halfway after 3.33 s), ending at the record's BackCamera minDistance / sqrt(3).
// Main thread only.
#pragma once

#include "Game/Cameras/BasePlaneCamera.h"

class CPlaneVNCameraManager;

class CStallCamera : public CBasePlaneCamera
{
public:
    // The back camera's distances are scaled by 1 / sqrt(3) for the plane cameras.
    static constexpr float BACK_DISTANCE_SCALE = 0.57735f;

    // The manager whose view (its own camera's place) the swing starts from; not owned.
    explicit CStallCamera(CPlaneVNCameraManager* pManager) : m_pManager(pManager) {}

    // Stores the plane and takes the final distance from its record.
    void SetPlane(CBasePlane* pPlane) override;
    // The swing starts again from the manager's view of this moment.
    void Activate() override;
    void Deactivate() override {}
    void Update(float fDt) override;

    float GetFinalDistance() const { return m_fFinalDistance; }
    float GetStartDistance() const { return m_fStartDistance; }
    const OrvexVector3f& GetStartDirection() const { return m_vStartDirection; }

private:
    CPlaneVNCameraManager* m_pManager;
    float m_fElapsed = 0.0f;
    float m_fFinalDistance = 0.0f;
    float m_fStartDistance = 0.0f;
    OrvexVector3f m_vStartDirection{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vFinalDirection{0.0f, 0.0f, 0.0f};
};
