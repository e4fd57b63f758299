// The view of a plane and its target together: behind and a little above the plane on the line
// from the target through the plane, looking along that line (without a target, the line from
// the world's origin), at least 3 above the surface under it. Distance: the record's
// BackCamera maxDistance / sqrt(3); height over the plane a fifth of that. Main thread only.
#pragma once

#include "Game/Cameras/BasePlaneCamera.h"

class CTargetCamera : public CBasePlaneCamera
{
public:
    static constexpr float MIN_SURFACE_HEIGHT = 3.0f;

    CTargetCamera();

    void SetPlane(CBasePlane* pPlane) override;
    void Update(float fDt) override;

    float GetDistance() const { return m_fDistance; }
    float GetHeight() const { return m_fHeight; }

private:
    float m_fDistance = 0.0f;
    float m_fHeight = 0.0f;
};
