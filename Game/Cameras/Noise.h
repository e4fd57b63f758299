// The smooth three-axis wobble cameras add to their place to shake the picture: each axis is a
// wave function of its own phase, and each phase runs at its own speed.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

class INoise
{
public:
    virtual void Update(float fDt) = 0;
    virtual ~INoise() = default;
};

class CNoise3D : public INoise
{
public:
    // The present value (x, y, z; w 1).
    virtual const OrvexVector3f* GetValue() = 0;
    // The phase speeds of the three axes (w not used).
    virtual void SetSpeed(const OrvexVector3f& vSpeeds) = 0;
};

class CSimpleNoise3D : public CNoise3D
{
public:
    using TWave = float (*)(float);

    // The camera-shake wave: sin(2t) + sin(8t), -2 to 2.
    static float ShakeWave(float fT);

    // A null wave for y or z takes the wave of x.
    CSimpleNoise3D(TWave pWaveX, TWave pWaveY = nullptr, TWave pWaveZ = nullptr);

    // Each phase runs on by its speed times dt.
    void Update(float fDt) override;
    // The waves at the phases.
    const OrvexVector3f* GetValue() override;
    void SetSpeed(const OrvexVector3f& vSpeeds) override;

    const OrvexVector3f& GetPhase() const { return m_vPhase; }

private:
    OrvexVector3f m_vPhase{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vSpeed{1.0f, 1.0f, 1.0f};
    TWave m_apWave[3];
    OrvexVector3f m_vValue{0.0f, 0.0f, 0.0f};
};
