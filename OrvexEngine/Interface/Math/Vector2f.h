// A pair of floats x, y: stick positions, cursor positions, fields of view, 2D sizes.
#pragma once

class OrvexVector2f
{
public:
    OrvexVector2f() : x(0.0f), y(0.0f) {}
    OrvexVector2f(float fX, float fY) : x(fX), y(fY) {}

    void Set(float fX, float fY)
    {
        x = fX;
        y = fY;
    }

    OrvexVector2f operator*(float s) const { return OrvexVector2f(x * s, y * s); }
    // Multiplies both by 1/s.
    OrvexVector2f& operator/=(float s)
    {
        const float r = 1.0f / s;
        x *= r;
        y *= r;
        return *this;
    }

    float x;
    float y;
};
