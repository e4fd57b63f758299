/*
 * Makes a three-axis offset from elapsed time: Update moves one phase per axis on at its own
 * speed, and GetValue runs each phase through that axis's wave.
 */
#include "Game/Cameras/Noise.h"

#include <cmath>

float CSimpleNoise3D::ShakeWave(float fT)
{
    return std::sin(2.0f * fT) + std::sin(8.0f * fT);
}

CSimpleNoise3D::CSimpleNoise3D(TWave pWaveX, TWave pWaveY, TWave pWaveZ)
    : m_apWave{pWaveX, pWaveY ? pWaveY : pWaveX, pWaveZ ? pWaveZ : pWaveX}
{
}

void CSimpleNoise3D::Update(float fDt)
{
    m_vPhase.x += m_vSpeed.x * fDt;
    m_vPhase.y += m_vSpeed.y * fDt;
    m_vPhase.z += m_vSpeed.z * fDt;
}

const OrvexVector3f* CSimpleNoise3D::GetValue()
{
    const auto Wave = [](TWave pWave, float fPhase) { return pWave ? pWave(fPhase) : 0.0f; };
    // Kept in a member because the caller gets a pointer; the next call overwrites what it points
    // to.
    m_vValue = OrvexVector3f(Wave(m_apWave[0], m_vPhase.x), Wave(m_apWave[1], m_vPhase.y), Wave(m_apWave[2], m_vPhase.z));
    return &m_vValue;
}

void CSimpleNoise3D::SetSpeed(const OrvexVector3f& vSpeeds)
{
    m_vSpeed.x = vSpeeds.x;
    m_vSpeed.y = vSpeeds.y;
    m_vSpeed.z = vSpeeds.z;
}
