// The plane control of the taking-off state: it levels the plane with a slight nose-up rate and
// lets it run at a speed easing towards the engine's, and on its second step hands over to
// flying (the control manager then fades to the flying control over the record's TakingOff
// time). Made, it reseeds the game's random generator from the mission timer. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CTakingOffControl : public CBasePlaneControl
{
public:
    static constexpr float NOSE_UP_RATE = 0.2f; // rad/s added to the pitch rate

    explicit CTakingOffControl(CBasePlane* pPlane);

    void Activate() override;
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    float GetSpeed() const { return m_fSpeed; }

private:
    float m_fElapsed = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fSpeedResponse;
    float m_fSlowingResponse;
    OrvexVector3f m_vRates;
};
