// The player's flight model of the simulation steering scheme (and of any scheme without a
// steered target): the plane turns itself at the rates the stick and rudder ask for, with the
// damaged wings' roll disturbance added, and moves along the point-mass velocity of its base.
// In the simulation scheme a bank also makes the nose fall towards the lowered wing, so a
// banked plane turns. Near the top of the mission area the nose is pulled down. Main thread
// only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerSimulationPlaneControl.h"

class CPlayerPseudophysicsPlaneControl : public CPlayerSimulationPlaneControl
{
public:
    // Turn of the simulation scheme's pitch corrections, rad/s at level wings.
    static constexpr float PITCH_CORRECTION_RATE = 0.15f;

    explicit CPlayerPseudophysicsPlaneControl(CBasePlane* pPlane);

    // The velocity step; then, in the simulation scheme only, the plane turns about its left
    // axis by (f^2 + 1) 0.15 dt (f half the left axis' vertical share) and back about the
    // horizontal axis across its nose by 0.15 dt: with level wings the two cancel.
    void Update(float fDeltaTime) override;
    // The plane moves by velocity dt (its virtual plane follows). Returns the speed.
    float SetPosition(float fDeltaTime) override;
    // The rate step and the three turns, then the ceiling turn (nose down by (F.z + 1) times
    // the altitude influence times dt). The virtual plane takes the plane's orientation.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    // The player's rates with the turbulence added to the roll.
    OrvexVector3f GetSteeringRates() override;
};
