// Scalar and direction helpers: spherical coordinates, single-precision trigonometry
// and random floats. Angles are radians. The random helpers draw from the C runtime's
// generator as the game was built with it (MsvcRand, RAND_MAX 32767), on the calling
// thread's state.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

// 1/32767 as a float (3.0518509e-5): scales a draw of the 15-bit generator to [0, 1].
constexpr float ORVEX_RAND_FACTOR = 1.0f / 32767.0f;
// 2 pi to six figures, as the game's cameras and the AI's evasions turn by it (nine float steps
// above 2 pi itself).
constexpr float ORVEX_TWO_PI_SIX_FIGURES = 6.28319f;

// (length, azimuth atan2(y, x), polar angle acos(z), 1). The polar angle is the arc
// cosine of z itself, not of z / length: callers pass unit vectors.
OrvexVector3f CartesianToSpherical(float x, float y, float z);
// The unit vector (cos a sin b, sin a sin b, cos b, 1) for azimuth a and polar angle b.
OrvexVector3f SphericalToCartesian(float fAzimuth, float fPolar);

// One draw over [0, 1], in the two spellings the game's code uses. They differ in the last
// bit for some draws (768 of the 32768), so each caller keeps its own:
// rand() / 32767.0f.
float RandomUnit();
// rand() * ORVEX_RAND_FACTOR.
float RandomUnitByFactor();
// a + RandomUnit() * (b - a): one draw between a and b, in the division's spelling.
float RandomBetween(float a, float b);

// rand() * (1/32767) * x: a value in [0, x].
float RandomFloat(float x);
// a + rand() * (1/32767) * (b - a).
float RandomFloatInRange(float a, float b);

// The C library's single-precision functions.
float OrvexACos(float x);
float OrvexATan2(float y, float x);
float OrvexSin(float x);
