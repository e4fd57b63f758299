// A hand-held-looking camera: it stays where it has been put and drifts about that place, its
// orientation, or both, driven by a three-axis value noise. The noise moves linearly on each
// axis between random values in [-1, 1], one new value per unit of phase; the first unit runs
// from 0 to 0. Nothing in the game makes one; a cut-scene or a script may. Main thread only.
#pragma once

#include "Game/Cameras/BaseCamera.h"
#include "Game/Cameras/Noise.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <memory>

class CRandomNoise : public CNoise3D
{
public:
    // Each axis' phase runs on by its speed x dt.
    void Update(float fDt) override;
    // Per axis: while the phase is above 1 the next random target is drawn (one per whole unit
    // passed), then the value between the two.
    const OrvexVector3f* GetValue() override;
    void SetSpeed(const OrvexVector3f& vSpeeds) override;

    const OrvexVector3f& GetPhase() const { return m_vPhase; }
    const OrvexVector3f& GetSpeed() const { return m_vSpeed; }

private:
    OrvexVector3f m_vPhase{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vSpeed{1.0f, 1.0f, 1.0f};
    OrvexVector3f m_vValue{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vFrom{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vTo{0.0f, 0.0f, 0.0f};
};

class CCinematicCamera : public CBaseCamera
{
public:
    CCinematicCamera();
    ~CCinematicCamera() override;

    // Makes the noise on the first call; its speeds, the amplitude per axis (units when moving,
    // degrees when turning) and which of the two the noise drives.
    void SetNoise(const OrvexVector3f& vAmplitude, const OrvexVector3f& vSpeeds, bool bRotate, bool bMove);
    // Nothing at all before SetNoise; else the drift, then the base step.
    void Update(float fDt) override;

    CRandomNoise* GetNoise() const { return m_spNoise.get(); }
    const OrvexVector3f& GetAmplitude() const { return m_vAmplitude; }
    bool IsRotating() const { return m_bRotate; }
    bool IsMoving() const { return m_bMove; }

private:
    std::unique_ptr<CRandomNoise> m_spNoise;
    OrvexVector3f m_vAmplitude{0.0f, 0.0f, 0.0f};
    bool m_bRotate = false;
    bool m_bMove = false;
};
