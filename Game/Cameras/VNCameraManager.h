// The game's camera manager. Only its distance query is here so far: the cameras, their
// switching and the kill camera come with the game's cameras.
#pragma once

class OrvexVector3f;

class CVNCameraManager
{
public:
    // Over every camera shown in the render manager's viewports (entries without a camera
    // skipped), the largest |dx| + |dy| + |dz| to the position; 0 without a camera. Until the
    // game's cameras show in the viewports there is none.
    static float GetDistanceToCameras(const OrvexVector3f& vPosition);
    // The same measure to the nearest camera; the largest float without a camera.
    static float GetMinDistanceToCameras(const OrvexVector3f& vPosition);
};
