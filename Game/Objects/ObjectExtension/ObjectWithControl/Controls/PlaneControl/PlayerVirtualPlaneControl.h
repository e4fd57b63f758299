// The player's flight model of the arcade and pointer steering schemes: the stick steers the
// plane's invisible virtual plane (roll turns its heading, pitch lifts or lowers its nose, the
// rudder turns it about the real plane's up axis), the virtual plane rolls itself back to
// level wings, and the plane takes the virtual plane's orientation banked by its own recent
// roll rate. The plane moves along the point-mass velocity of its base. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerSimulationPlaneControl.h"

class CEntity3D;

class CPlayerVirtualPlaneControl : public CPlayerSimulationPlaneControl
{
public:
    // Past this bank (rad, 108 degrees) a pilot pulling or pushing the stick beyond half way is
    // not levelled.
    static constexpr float NO_LEVEL_BANK = 1.8849558f;
    static constexpr float NO_LEVEL_STICK = 0.5f;
    // The nose's vertical share times this is how much a steep nose suspends the levelling.
    static constexpr float STEEP_NOSE_FACTOR = 1.1f;

    explicit CPlayerVirtualPlaneControl(CBasePlane* pPlane);

    // The player take-over, then the virtual plane is put on the plane.
    void Activate() override;
    // The plane moves by velocity dt; the virtual plane follows. Returns the speed.
    float SetPosition(float fDeltaTime) override;
    // Steers the virtual plane, levels it, applies the ceiling turn, and gives the plane the
    // virtual plane's orientation banked by maxRollAngle times its relative roll rate times
    // pi / 2. Returns the rates.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    // After a teleport: no turn rates, the virtual plane back on the plane.
    void ResetVirtual();

    float GetLevellingTimer() const { return m_fLevellingTimer; }

protected:
    // q turned back towards the virtual plane's level wings by (1 - o) timer f dt, f its bank
    // and o how steeply the plane's nose points up or down; the levelling fades in over a
    // second after a suspension.
    void AutoLevel(OrvexQuaternion& q, float fDeltaTime);
    // The entity the stick steers: the virtual plane, or the plane itself without one.
    CEntity3D* GetSteeredEntity() const;

    float m_fLevellingTimer = 0.0f; // 0 .. 1
};
