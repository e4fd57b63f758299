// The computations the plane orders steer by: how far ahead to look for obstacles, how close the
// ground is for an attack height, the throttle that slows a plane by its danger, random side and
// distance draws, the point beside the plane, the lead of a moving target and the rotation of a
// vector around an axis. Random draws come from the game's 15-bit generator.
#pragma once

#include "Game/Controllers/AI/Orders_PP/SteerMath.h"

#include <cstdint>

class CAction;
class CActionSet;
class CInteractiveObject;

constexpr float LOOK_AHEAD_CONSTANT = 10.0f;
constexpr float LOOK_AHEAD_CAP = 5.0f; // s
constexpr float OBSTACLE_DROP = 50.0f;
constexpr float SIDE_POINT_DISTANCE = 1000.0f;

// The turn rates and steering factor of a plane type's record that the look-ahead uses.
struct SLookAheadRates
{
    float m_fYaw = 0.0f;     // rad/s
    float m_fPitch = 0.0f;   // rad/s
    float m_fInertia = 0.0f; // the AI steering factor
};
SLookAheadRates GetLookAheadRates(int32_t iPlaneType);

// T = k / (inertia x rate), rate blending the yaw rate (on a wing tip) and the pitch rate (level
// or inverted) by the up axis' z; with memory T is multiplied by (1 + danger) (1 + previous
// danger); at most the cap. Rates that give no turn look as far as the cap.
float GetLookAheadTime(const SPlaneAttitude& attitude, const SLookAheadRates& rates, float k = LOOK_AHEAD_CONSTANT,
                       float fCap = LOOK_AHEAD_CAP);
float GetLookAheadTimeWithMemory(const SPlaneAttitude& attitude, const SLookAheadRates& rates, float fDanger,
                                 float fPreviousDanger, float k = LOOK_AHEAD_CONSTANT, float fCap = LOOK_AHEAD_CAP);

// 1 - height / ((0.7 - 0.3 forward.z) H): below 0 while higher, growing as the plane sinks; a
// dive raises the reference height up to H. H must be above 0.
float GetGroundRatio(float fForwardZ, float fHeightAboveGround, float fAttackHeight);

// The set's reach-speed action asked for the target speed x max(0, 1 - danger); returns it.
CAction* SetThrottleByDanger(CActionSet& set, float fTargetSpeed, float fDanger);

// The set's button action with both triggers released; returns it.
CAction* ReleaseGuns(CActionSet& set);

// a + s x draw / 32767.
float RandomDistance(float a, float s);
// The parity of one draw: odd 1, even 0.
int32_t RandomSide();
// 1000 units beside the plane: side 0 position + forward x (0, 0, 1000), side 1
// position + (0, 0, 1000) x forward.
OrvexVector3f GetSidePoint(const SPlaneAttitude& attitude, int32_t iSide);

// The lead of a target moving along the unit direction at the speed, for a projectile of
// speed v from the shooter: direction x speed x distance / v; none for v of 0 or less.
OrvexVector3f ComputeLead(const OrvexVector3f& vShooter, const OrvexVector3f& vTarget,
                          const OrvexVector3f& vDirection, float fSpeed, float fProjectileSpeed);
// The lead of an object by its kind: a plane moves along its nose at its speed, a ship, ground
// vehicle or train carriage along its course at its speed, a turret on a ship along its own
// heading at the ship's speed; anything else (buildings, turrets on land or on vehicles) has none.
OrvexVector3f ComputeTargetLead(const OrvexVector3f& vShooter, CInteractiveObject& target, float fProjectileSpeed);

// v rotated by the angle (radians) around the unit axis through the quaternion
// (axis sin(angle / 2), cos(angle / 2)); w of the result is 1.
OrvexVector3f RotateVectorAroundAxis(const OrvexVector3f& v, const OrvexVector3f& vAxis, float fAngle);
