// A free camera of the player camera manager: activated, it takes the place, level heading and
// field of view of the camera the first screen shows, and from then on moves and turns by the
// rates set on it (nothing in the game sets them, so it holds that view). Main thread only.
#pragma once

#include "Game/Cameras/BaseCamera.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CFreeLookCamera : public CBaseCamera
{
public:
    static constexpr float MIN_FIELD_OF_VIEW = 0.0001f;
    static constexpr float MAX_FIELD_OF_VIEW = 3.14159265f;

    CFreeLookCamera() = default;

    void Activate() override;
    void Deactivate() override { m_bActive = false; }
    void Update(float fDt) override;

    void SetRotationRates(float fYaw, float fPitch, float fRoll)
    {
        m_fYawRate = fYaw;
        m_fPitchRate = fPitch;
        m_fRollRate = fRoll;
    }
    // Kept within MIN_FIELD_OF_VIEW .. MAX_FIELD_OF_VIEW.
    void ChangeFieldOfView(float fDelta);
    void SetMoveVelocity(const OrvexVector3f& v) { m_vVelocity = v; }
    float GetFreeFieldOfView() const { return m_fFreeFieldOfView; }

private:
    float m_fFreeFieldOfView = BASE_FIELD_OF_VIEW;
    float m_fYawRate = 0.0f;
    float m_fPitchRate = 0.0f;
    float m_fRollRate = 0.0f;
    OrvexVector3f m_vVelocity{0.0f, 0.0f, 0.0f};
};
