// The plane control of the crashing state: the two seconds after a crash. A plane that broke
// up on the water slides to a stop and sinks (stopping where it would lie 2 units under the
// terrain), a plane that crashed on the ground slides on and settles onto the terrain, each
// with tumbling rates that fade; then the plane is crashed. A plane with neither flag (shot
// down on the ground) is crashed on its second step and does not move. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"

class CBasePlane;

class CCrashingPlaneControl : public IObjectControl
{
public:
    // Seconds the slide and the sink last.
    static constexpr float DURATION = 2.0f;

    explicit CCrashingPlaneControl(CBasePlane* pPlane) : m_pPlane(pPlane) {}

    // The velocity along the nose, the rates by the kind of crash; the settling height 0 (the
    // records give the models no height of their own).
    void Activate() override;
    void Deactivate() override {}
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    CBasePlane* GetPlane() const { return m_pPlane; }
    const OrvexVector3f& GetVelocity() const { return m_vVelocity; }
    float GetSettlingHeight() const { return m_fSettlingHeight; }

private:
    CBasePlane* m_pPlane; // not owned
    float m_fElapsed = 0.0f;      // s
    float m_fImpactSpeed = 0.0f;
    OrvexVector3f m_vVelocity;
    OrvexVector3f m_vCrashRates;    // x yaw, y pitch, z roll
    OrvexVector3f m_vReportedRates;
    float m_fSettlingHeight = 0.0f;
};
