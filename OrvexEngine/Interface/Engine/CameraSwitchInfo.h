// What the camera manager's switch event tells its handlers (COrvexCameraManager names it as
// its own SSwitchCameraEventInfo). It lives in the core so that the core's handlers (the sound
// manager's OnCameraSwitched) take it without seeing the 3D objects.
#pragma once

class CCamera;

struct SSwitchCameraEventInfo
{
    CCamera* m_pCamera; // the camera switched to (may be null)
    float m_fBlendTime; // s; 0 for a cut (the first switch is always one)
};
