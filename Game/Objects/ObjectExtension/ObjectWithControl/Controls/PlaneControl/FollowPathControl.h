// The plane control that takes a plane along a scripted path at a given speed: the plane sits
// on the path's point at its progress, looks 10 units ahead along it and banks into the turns
// (the more the faster it goes). At the path's end the AI pilot's enforced path stops, the
// plane looks for a landing place and its state's control takes over. A path without length
// ends at once at its end point. The rates it reports are smoothed direction cosines, not
// radians per second. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CPath3D;

class CFollowPathControl : public CBasePlaneControl
{
public:
    static constexpr float LOOK_AHEAD = 10.0f;     // units along the path
    static constexpr float BANK_RESPONSE = 1.5f;   // 1/s
    static constexpr float BANK_FACTOR = 0.01f;    // per (unit/s)^2
    // A path shorter than this has no length to follow.
    static constexpr float MIN_LENGTH = 1e-4f;

    using CBasePlaneControl::CBasePlaneControl;

    // With a parent entity (a landing place) the plane leaves it.
    void Activate() override;
    // Reports and stays without a path; else advances along it (see the class comment).
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    // A new path (or a finished one) starts from its beginning; the same unfinished path only
    // takes the new speed. Null: no path.
    void SetPath(CPath3D* pPath, float fSpeed);
    CPath3D* GetPath() const { return m_pPath; }
    float GetSpeed() const { return m_fSpeed; }
    // 0 at the path's start .. 1 at its end.
    float GetProgress() const { return m_fProgress; }
    float GetBank() const { return m_fBank; }

private:
    OrvexVector3f m_vRates; // (0, 0, 0, 1)
    float m_fSpeed = 0.0f;
    float m_fRate = 0.0f;     // progress per second
    float m_fProgress = 0.0f;
    CPath3D* m_pPath = nullptr; // not owned
    float m_fLength = 0.0f;
    float m_fBank = 0.0f;         // radians
    float m_fPreviousBank = 0.0f; // radians
    float m_fSmoothedYaw = 0.0f;
    float m_fSmoothedPitch = 0.0f;
    float m_fSmoothedRoll = 0.0f;
};
