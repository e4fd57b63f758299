// Two plane cameras the player camera manager owns besides its plane cameras.
//
// CRandomPointInFrontOfPlaneCamera (fly-by view): stands still at a point about 150 ahead of
// the plane (within 0.05 rad of its heading), looking back at it with a level horizon, and
// jumps to a new point each time the plane has flown 150 more. Until then its first view is
// from the plane's own place along its heading.
// CRotateAroundPlaneCamera (orbit view): 50 x zoom from the plane, from a direction given by a
// yaw about the world z axis and a pitch, looking at the plane; it follows the plane it was
// activated with. Main thread only.
#pragma once

#include "Game/Cameras/BasePlaneCamera.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

class CRandomPointInFrontOfPlaneCamera : public CBasePlaneCamera
{
public:
    static constexpr float POINT_DISTANCE = 150.0f;
    static constexpr float SPREAD = 0.05f;

    CRandomPointInFrontOfPlaneCamera();
    ~CRandomPointInFrontOfPlaneCamera() override;

    void Activate() override;
    void Update(float fDt) override;
    float GetDistanceLeft() const { return m_fDistanceLeft; }
    // A new point ahead of the plane (four draws of the game's generator).
    void ChoosePoint();

private:
    CEntity3D m_Pivot;
    CEntity3D m_Child;
    float m_fDistanceLeft = 0.0f;
};

class CRotateAroundPlaneCamera : public CBasePlaneCamera
{
public:
    static constexpr float ORBIT_DISTANCE = 50.0f;
    static constexpr float MIN_ZOOM = 0.25f;
    static constexpr float MAX_ZOOM = 10.0f;

    CRotateAroundPlaneCamera();
    ~CRotateAroundPlaneCamera() override;

    void Activate() override;
    void Update(float fDt) override;
    void AddZoom(float fAmount);
    void AddRotation(float fYaw, float fPitch);
    void SetInputLocked(bool bLocked) { m_uInputLocked = bLocked ? 1 : 0; }
    float GetZoom() const { return m_fZoom; }
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }
    CBasePlane* GetFollowedPlane() const { return m_pFollowed; }

private:
    void PlaceChild();

    CEntity3D m_Pivot;
    CEntity3D m_Child;
    OrvexVector3f m_vOffset{0.0f, 0.0f, 0.0f};
    float m_fZoom = 0.0f;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    uint8_t m_uInputLocked = 0;
    CBasePlane* m_pFollowed = nullptr; // not owned
};
