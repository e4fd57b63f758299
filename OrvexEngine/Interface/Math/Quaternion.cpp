#include "OrvexEngine/Interface/Math/Quaternion.h"

#include "OrvexEngine/Interface/Math/Matrix3x3.h"

#include <cmath>

namespace
{
// The full turn that GetAngle returns for w <= -1.
constexpr float TWO_PI = 6.2831855f;
// Below this 1 - |cos| the two orientations are treated as equal and blended linearly,
// which keeps Slerp clear of the division by a vanishing sine.
constexpr float SLERP_LINEAR_THRESHOLD = 0.0001f;
} // namespace

OrvexQuaternion OrvexQuaternion::operator*(const OrvexQuaternion& q) const
{
    return OrvexQuaternion(x * q.w + q.x * w + y * q.z - z * q.y,
                           y * q.w + q.y * w + z * q.x - x * q.z,
                           z * q.w + q.z * w + x * q.y - y * q.x,
                           w * q.w - (x * q.x + y * q.y + z * q.z));
}

void OrvexQuaternion::Normalize()
{
    const float fLengthSquared = x * x + y * y + z * z + w * w;
    if (fLengthSquared > 0.0f)
    {
        const float r = 1.0f / std::sqrt(fLengthSquared);
        x *= r;
        y *= r;
        z *= r;
        w *= r;
    }
}

OrvexMatrix3x3 OrvexQuaternion::GetRotationMatrix() const
{
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    return OrvexMatrix3x3(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy),
                          2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx),
                          2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy));
}

void OrvexQuaternion::SetFromMatrix(const OrvexMatrix3x3& m)
{
    const float t = m(0, 0) + m(1, 1) + m(2, 2) + 1.0f;
    if (t >= 1.0f)
    {
        const float s = 2.0f * std::sqrt(t);
        w = s / 4.0f;
        x = (m(1, 2) - m(2, 1)) / s;
        y = (m(2, 0) - m(0, 2)) / s;
        z = (m(0, 1) - m(1, 0)) / s;
    }
    else
    {
        // The axis of the largest diagonal element; a tie between 0 and 1 goes to 1, and
        // 2 is taken only when it is strictly larger.
        const float fMax = (m(0, 0) > m(1, 1)) ? m(0, 0) : m(1, 1);
        int i;
        if (m(2, 2) > fMax)
            i = 2;
        else if (m(0, 0) > m(1, 1))
            i = 0;
        else
            i = 1;
        const int j = (i + 1) % 3;
        const int k = (j + 1) % 3;
        const float h = 2.0f * std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
        float q[3];
        q[i] = h / 4.0f;
        q[j] = (m(j, i) + m(i, j)) / h;
        q[k] = (m(k, i) + m(i, k)) / h;
        x = q[0];
        y = q[1];
        z = q[2];
        w = (m(j, k) - m(k, j)) / h;
    }
    Normalize();
}

void OrvexQuaternion::Slerp(const OrvexQuaternion& q1, const OrvexQuaternion& q2, float t)
{
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;

    const float d = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    const float a = std::fabs(d);

    float w1 = 1.0f - t;
    float w2 = t;
    if (1.0f - a > SLERP_LINEAR_THRESHOLD)
    {
        const float f = std::acos(a);
        const float fSin = std::sin(f);
        w1 = std::sin((1.0f - t) * f) / fSin;
        w2 = std::sin(t * f) / fSin;
    }
    // The shorter arc: towards -q2 when the two lie in opposite half-spaces.
    if (d < 0.0f)
        w2 = -w2;

    // q1 or q2 may be this: read both before writing.
    const OrvexQuaternion r(w1 * q1.x + w2 * q2.x, w1 * q1.y + w2 * q2.y, w1 * q1.z + w2 * q2.z, w1 * q1.w + w2 * q2.w);
    *this = r;
}

float OrvexQuaternion::GetAngle() const
{
    if (w <= -1.0f)
        return TWO_PI;
    if (w >= 1.0f)
        return 0.0f;
    return 2.0f * std::acos(w);
}
