// The measures and shapes the AI's steering laws share. A plane's attitude is its position and
// the three unit axes of its rotation: forward (first column), lateral (second column, along the
// wings) and up (third column); world z is up. The cockpit takes (roll, pitch) and a rudder,
// each nominally in [-1, 1]: a negative roll or rudder turns the plane towards the side its
// lateral axis points to, a negative pitch turns the nose towards its up axis.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

class CEntity3D;
class ICockpit;

struct SPlaneAttitude
{
    OrvexVector3f m_vPosition;
    OrvexVector3f m_vForward;
    OrvexVector3f m_vLateral;
    OrvexVector3f m_vUp;
};

// The entity's global position and axes.
SPlaneAttitude GetAttitude(const CEntity3D& entity);

// cos(a, b) = (a . b) / (|a| |b|), clamped to [-1, 1]; 0 when either has no length.
float DirectionCosine(const OrvexVector3f& a, const OrvexVector3f& b);
// |a x b| / (|a| |b|), clamped to [0, 1]; 0 when either has no length.
float DirectionSine(const OrvexVector3f& a, const OrvexVector3f& b);

// v clamped to [-1, 1], then sign(v) (1 - (1 - |v|)^4), sign(0) = +1: 0 at 0, 1 at 1, slope 4
// near 0.
float SteerShape(float v);
// v clamped to [-1, 1]; sign(v) 2 v^2 below |v| 0.5, else sign(v) (1 - 2 (1 - |v|)^2).
float EaseShape(float v);
// v clamped to [-1, 1]; sign(v) (1 - (1 - |v|)^2).
float QuadraticShape(float v);
// A parabola through the sine: x wrapped once into [-pi, pi], 4/pi x - 4/pi^2 x |x|; the refined
// form adds 0.225 (y |y| - y).
float FastSine(float x, bool bRefine);
float Clamp(float v, float fMin, float fMax);
// +1 for 0 and above, else -1.
float SignOf(float v);

// How a direction d lies to the plane: cu its cosine to the up axis (positive: above the wing
// plane), cs to the lateral axis, cf to the nose, sf the sine to the nose (0 on and straight away
// from the nose); upz the up axis' z over its length (1 upright, -1 inverted).
struct SDirectionMeasures
{
    float m_fUp = 0.0f;       // cu
    float m_fSide = 0.0f;     // cs
    float m_fForward = 0.0f;  // cf
    float m_fSine = 0.0f;     // sf
    float m_fUpZ = 0.0f;      // upz
};
SDirectionMeasures MeasureDirection(const SPlaneAttitude& attitude, const OrvexVector3f& vDirection);

// The sine of the angle between the plane's up axis and the world's, clamped to [0, 1].
float GetTilt(const SPlaneAttitude& attitude);
// The wings-levelling term: 0 with the wings exactly level and upright; inverted
// 1 - forward.z^2; a lateral z below 0.1 in size 2 |lat.z|; else (1 - forward.z^2) x tilt.
float GetLevellingTerm(const SPlaneAttitude& attitude);
// The term rolls the low wing up: roll + corr when the lateral axis points down, else roll - corr.
float ApplyLevelling(const SPlaneAttitude& attitude, float fRoll, float fCorrection);
