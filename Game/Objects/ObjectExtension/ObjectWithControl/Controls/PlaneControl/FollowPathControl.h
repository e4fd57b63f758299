// The plane control that takes a plane along a scripted path at a given speed. For now it keeps
// the path and the speed it was given and holds the plane where it is. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CPath3D;

class CFollowPathControl : public CStillPlaneControl
{
public:
    using CStillPlaneControl::CStillPlaneControl;

    // A new path (or a finished one) starts from its beginning; the same unfinished path only
    // takes the new speed.
    void SetPath(CPath3D* pPath, float fSpeed)
    {
        if (pPath != m_pPath || m_fProgress >= 1.0f)
        {
            m_pPath = pPath;
            m_fProgress = 0.0f;
        }
        m_fSpeed = fSpeed;
    }
    CPath3D* GetPath() const { return m_pPath; }
    float GetSpeed() const { return m_fSpeed; }
    // 0 at the path's start .. 1 at its end.
    float GetProgress() const { return m_fProgress; }

protected:
    CPath3D* m_pPath = nullptr; // not owned
    float m_fSpeed = 0.0f;
    float m_fProgress = 0.0f;
};
