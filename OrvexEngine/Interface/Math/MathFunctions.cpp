#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include "Platform/Win32/Rand.h"

#include <cmath>

OrvexVector3f CartesianToSpherical(float x, float y, float z)
{
    // A unit vector's z can come out a rounding step beyond +-1; the arc cosine of that
    // would be NaN, so it is held to the cosine's range.
    const float fCosPolar = (z > 1.0f) ? 1.0f : ((z < -1.0f) ? -1.0f : z);
    return OrvexVector3f(std::sqrt(x * x + y * y + z * z), OrvexATan2(y, x), OrvexACos(fCosPolar));
}

OrvexVector3f SphericalToCartesian(float fAzimuth, float fPolar)
{
    const float fSinPolar = std::sin(fPolar);
    return OrvexVector3f(std::cos(fAzimuth) * fSinPolar, std::sin(fAzimuth) * fSinPolar, std::cos(fPolar));
}

float RandomUnit() { return static_cast<float>(MsvcRand()) / static_cast<float>(MSVC_RAND_MAX); }

float RandomUnitByFactor() { return static_cast<float>(MsvcRand()) * ORVEX_RAND_FACTOR; }

float RandomBetween(float a, float b) { return a + RandomUnit() * (b - a); }

float RandomFloat(float x)
{
    return RandomUnitByFactor() * x;
}

float RandomFloatInRange(float a, float b)
{
    return a + static_cast<float>(MsvcRand()) * ORVEX_RAND_FACTOR * (b - a);
}

float OrvexACos(float x) { return std::acos(x); }
float OrvexATan2(float y, float x) { return std::atan2(y, x); }
float OrvexSin(float x) { return std::sin(x); }
