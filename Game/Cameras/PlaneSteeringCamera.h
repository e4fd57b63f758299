// The chase camera of the two steering views, far (kind 0) and close (kind 1): behind and
// above the plane, its distance and field of view growing with the plane's speed (both
// smoothed), pushed sideways and up or down by the plane's turn rates, shaken a little by speed
// and damage, and wobbling slowly while the plane flies (almost stopping while the player
// fires). Per-plane numbers come from the plane's record (its SteeringCameraFar or
// SteeringCameraClose block and the speed range of its player or AI motion block), global ones
// from the physics data ("Fov", "SpeedEffects"/"SpeedShake").
//
// A record whose speeds are not strictly increasing (min < avg < max) or whose average
// distance is not above 0 would divide by zero in the ramps: it is reported as bad input once
// per plane and the camera uses spans of at least 1 and the default average distance. Main
// thread only.
#pragma once

#include "Game/Cameras/BasePlaneCamera.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"

#include <cstdint>

class CPlaneSteeringCamera : public CBasePlaneCamera
{
public:
    static constexpr int32_t KIND_FAR = 0;
    static constexpr int32_t KIND_CLOSE = 1;
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float DISTANCE_RATE = 2.0f;
    // The biggest shake, radians per axis.
    static constexpr float MAX_SHAKE = 0.003f;

    // One wobble channel: a swing from its start to its target over its duration.
    struct SWobble
    {
        float m_fTarget = 0.0f;
        float m_fStart = 0.0f;
        float m_fCurrent = 0.0f;
        float m_fClock = 0.0f;
        float m_fDuration = 1.0f;
    };

    explicit CPlaneSteeringCamera(int32_t iKind);

    // Reads the plane's record (the kind's block and the speed range); the plane already
    // attached changes nothing.
    void SetPlane(CBasePlane* pPlane) override;
    void UpdateFieldOfView() override;
    // The base's, then the split factors again for the new player's screen (the camera is made
    // for player 1, whose screen a one-player game does not have).
    void SetPlayerIndex(int32_t iIndex) override;
    // Starts at the average distance with the physics data's field of view, placed in front
    // of the plane looking along it (the first update moves it behind).
    void Activate() override;
    void Deactivate() override {}
    void Update(float fDt) override;

    // The target distance and field of view of a speed (no smoothing).
    void GetTargets(float fSpeed, float& fDistance, float& fFieldOfView) const;
    // The field-of-view scale, the position scale and the two limits of the present layout.
    void UpdateSplitFactors();

    int32_t GetKind() const { return m_iKind; }
    float GetSmoothedDistance() const { return m_fDistance; }
    float GetSmoothedFieldOfView() const { return m_fSmoothedFieldOfView; }
    float GetGlobalFieldOfView() const { return m_fGlobalFieldOfView; }
    float GetFieldOfViewScale() const { return m_fFieldOfViewScale; }
    float GetPositionScale() const { return m_fPositionScaleBack; }
    float GetLowerLimit() const { return m_fLowerFieldOfView; }
    float GetUpperLimit() const { return m_fUpperFieldOfView; }
    float GetMinDistance() const { return m_fMinDistance; }
    float GetAvgDistance() const { return m_fAvgDistance; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    const SWobble& GetWobble(int iChannel) const { return m_aWobble[iChannel]; }
    // The slow-down all steering cameras' wobble shares: 1 normally, up to 10 while firing.
    static float GetWobbleSlowDown() { return s_fWobbleSlowDown; }
    static void SetWobbleSlowDown(float fValue) { s_fWobbleSlowDown = fValue; }

    // The shake of a plane's camera: the speed term, the extra term, the damage term, at most
    // MAX_SHAKE. ShakeCamera turns the camera by random amounts up to it about its three axes.
    static float ComputeShake(const CBasePlane& plane, float fExtra);
    static void ShakeCamera(CEntity3D& camera, float fShake);
    // One step of the three wobble channels of a plane's camera with the slow-down it shares.
    static void Wobble(CEntity3D& camera, CBasePlane& plane, SWobble (&aWobble)[3], float& fSlowDown, float fDt);

protected:
    // The speed and damage shake.
    virtual void ApplyShake(float fDt);
    void UpdateWobble(float fDt);

private:
    float m_fGlobalFieldOfView = HALF_PI; // the physics data's, from Activate on
    float m_fLowerFieldOfView = HALF_PI;
    float m_fUpperFieldOfView = HALF_PI;
    float m_fSmoothedFieldOfView = HALF_PI;
    float m_fMinSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fAvgSpeed = 0.0f;
    float m_fMinDistance = 0.0f;
    float m_fAvgDistance = 0.0f;
    float m_fMaxDistance = 0.0f;
    float m_fDistance = 0.0f;             // smoothed
    float m_fDistanceRate = DISTANCE_RATE;
    float m_fDistanceInfluence = 1.0f;
    float m_fHorizCorrection = 1.0f;
    float m_fVertCorrection = 1.0f;
    float m_fHeightOverPlane = 0.0f;
    SWobble m_aWobble[3];                 // A, B, C
    float m_fFieldOfViewScale = 1.0f;
    float m_fPositionScaleBack = 1.0f;
    float m_fPositionScaleHeight = 1.0f;
    OrvexQuaternion m_qOrientation;
    OrvexVector3f m_vPosition{0.0f, 0.0f, 0.0f};
    int32_t m_iKind;

    static float s_fWobbleSlowDown;
};
