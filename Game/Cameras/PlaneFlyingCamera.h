// A second chase camera for a flying plane, driven by the plane record's BackCamera values: it
// keeps the plane at a steady size on screen while the field of view changes, moves back as the
// plane speeds up along an arctangent curve between the near and far distance, rises by the
// configured elevation angle, softens take-off and landing with a transition factor (a take-off
// from standstill starts 20.20725 units away at 0.15 rad), switches the listener's Doppler
// effect off while the AI steers for the player and the look-at point lies in front, and shakes
// and wobbles like the steering cameras (with a wobble slow-down of its own). It follows the
// plane's state events itself. No camera manager makes one.
//
// A record whose speeds give no range (minimum not above 0, maximum not above the minimum) or
// whose near and far distance are equal would divide by zero: it is reported as bad input and
// the camera uses a minimum of at least 1, a maximum at least 1 above it and a fit without slope.
// Main thread only.
#pragma once

#include "Game/Cameras/BasePlaneCamera.h"
#include "Game/Cameras/PlaneSteeringCamera.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

struct SPlaneState;

class CPlaneFlyingCamera : public CBasePlaneCamera
{
public:
    static constexpr float SMOOTHING_RATE = 0.005f;
    static constexpr float ARCTANGENT_FACTOR = 5.0f;
    static constexpr float DISTANCE_FACTOR = 0.57735f; // tan(30 degrees)
    static constexpr float TRANSITION_DISTANCE = 20.20725f;
    static constexpr float TRANSITION_ELEVATION = 0.15f; // rad
    static constexpr float TRANSITION_RATE = 0.33f;      // per second

    CPlaneFlyingCamera();
    ~CPlaneFlyingCamera() override;

    // Moves the state-event registration to the new plane, reads its record, fits the distances.
    void SetPlane(CBasePlane* pPlane) override;
    // The base operation, then the split factor of the layout (0.55 for the top-and-bottom
    // split, else 1).
    void ResetFieldOfView() override;
    // The base operation, then the record read again.
    void UpdateFieldOfView() override;
    void SetPlayerIndex(int32_t iIndex) override;
    void Activate() override;
    void Deactivate() override;
    void Update(float fDt) override;

    // Landing starts the landing transition, taking off ends it, crashing ends both.
    virtual void OnPlaneState(const SPlaneState& state);
    virtual void ApplyShake(float fDt);

    // The linear fit of the sideways offset against the distance for the present field of view.
    void FitDistances();
    // The distance the curve asks for at the smoothed speed V, corrected for the field of view F.
    float GetTargetDistance(float fSpeed, float fFieldOfView) const;
    // The field of view the camera is configured for.
    float GetConfiguredFieldOfView() { return *GetFieldOfViewPointer(); }

    float GetNearDistance() const { return m_fNear; }
    float GetFarDistance() const { return m_fFar; }
    float GetMiddleSpeed() const { return m_fMiddleSpeed; }
    float GetSmoothedDistance() const { return m_fDistance; }
    float GetElevation() const { return m_fElevation; }
    float GetElevationInUse() const { return m_fElevationInUse; }
    float GetTransitionFactor() const { return m_fTransition; }
    bool IsTransitionActive() const { return m_bTransitionActive; }
    bool IsLandingTransition() const { return m_bLandingTransition; }
    float GetBankMemory() const { return m_fBankMemory; }
    float GetSplitFactor() const { return m_fSplitFactor; }
    float GetFitSlope() const { return m_fFitSlope; }
    float GetFitOffset() const { return m_fFitOffset; }
    // The distance of this frame's placement (the transition's blend applied).
    float GetPlacementDistance() const { return m_fPlacementDistance; }
    void SetSmoothingRate(float fRate) { m_fSmoothingRate = fRate; }

    static float GetWobbleSlowDown() { return s_fWobbleSlowDown; }

private:
    float m_fFieldOfViewScale = 1.0f;
    float m_fSideScale = 1.0f;
    float m_fAttachTangent = 0.0f;
    float m_fAttachFieldOfView = 0.0f;
    float m_fSmoothedFieldOfView = 0.0f;
    float m_fFitSlope = 0.0f;
    float m_fFitOffset = 0.0f;
    float m_fMinSpeed = 1.0f;
    float m_fMaxSpeed = 2.0f;
    float m_fMiddleSpeed = 1.5f;
    float m_fSmoothedSpeed = 0.0f;
    float m_fElevation = 0.0f;
    float m_fElevationInUse = 0.0f;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fDistance = 0.0f;
    float m_fVertCentre = 0.0f;
    float m_fVertLow = 0.0f;
    float m_fVertHigh = 0.0f;
    float m_fQuadA = 0.0f;
    float m_fQuadB = 0.0f;
    float m_fQuadC = 0.0f;
    float m_fRightFraction = 0.0f;
    float m_fRightSlope = 0.0f;
    float m_fSideOffset = 0.0f;
    float m_fSideOffsetPerAspect = 0.0f;
    float m_fSmoothingRate = SMOOTHING_RATE;
    float m_fArctangentFactor = ARCTANGENT_FACTOR;
    OrvexVector3f m_vAngularVelocity{0.0f, 0.0f, 0.0f};
    bool m_bTransitionActive = false;
    float m_fTransition = 1.0f;
    float m_fSpeedFactor = 1.0f;
    float m_fTransitionClock = 0.0f;
    bool m_bLandingTransition = false;
    float m_fSplitFactor = 1.0f;
    CPlaneSteeringCamera::SWobble m_aWobble[3];
    float m_fBankMemory = 0.0f;
    float m_fPlacementDistance = 0.0f;
    static float s_fWobbleSlowDown;
};
