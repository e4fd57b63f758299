// A simulated plane for the AI's actions: a plane of a type with no description, placed and
// turned by the test, and a cockpit that records what the actions write and, when asked, flies
// the plane by it: the nose turns at the plane's rates by the inputs (a negative roll or rudder
// towards the lateral axis' side, a negative pitch towards the up axis) and the plane moves along
// its nose at its speed.
#pragma once

#include "Game/Controllers/AI/Orders_PP/Action.h"
#include "Game/Controllers/AI/Orders_PP/SteerMath.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace AIActionTest
{
constexpr float PI = 3.14159265f;

inline OrvexVector3f Unit(const OrvexVector3f& v)
{
    return v * (1.0f / v.Length());
}

// v rotated by the angle (radians) around the unit axis (Rodrigues).
inline OrvexVector3f Turn(const OrvexVector3f& v, const OrvexVector3f& axis, float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    return v * c + axis.Cross(v) * s + axis * (axis.Dot(v) * (1.0f - c));
}

class CSimPlane : public CBasePlane
{
public:
    explicit CSimPlane(int32_t iType = 0) : CBasePlane(iType) { Place(OrvexVector3f(0.0f, 0.0f, 1000.0f)); }

    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    // The present rates (yaw, pitch, roll) and the largest ones.
    void SetRates(const OrvexVector3f& vRates) { m_vAngularVelocity = vRates; }
    void SetMaxRates(const OrvexVector3f& vRates) { m_vMaxAngularVelocity = vRates; }

    // At the position with the nose along forward and the up axis as near to up as it can be.
    void Place(const OrvexVector3f& vPosition, const OrvexVector3f& vForward = OrvexVector3f(1.0f, 0.0f, 0.0f),
               const OrvexVector3f& vUp = OrvexVector3f(0.0f, 0.0f, 1.0f))
    {
        SetPosition(vPosition);
        const OrvexVector3f f = Unit(vForward);
        const OrvexVector3f l = Unit(vUp.Cross(f));
        SetOrientation(OrvexMatrix3x3::FromColumns(f, l, f.Cross(l)));
    }

    SPlaneAttitude Attitude() const { return GetAttitude(*this); }
};

// Records the inputs; Fly moves the plane by the last ones.
class CSimCockpit : public ICockpit
{
public:
    explicit CSimCockpit(CSimPlane& plane) : m_Plane(plane) {}

    void SetSteering(const OrvexVector2f& vSteering, float fRudder) override
    {
        m_vSteering = vSteering;
        m_fRudder = fRudder;
        ++m_iSteeringWrites;
    }
    OrvexVector2f GetSteering() const override { return m_vSteering; }
    float GetRudder() const override { return m_fRudder; }
    // With a lag the reported throttle moves towards the request by at most the lag per call.
    void SetThrottle(float fThrottle) override
    {
        m_fRequestedThrottle = fThrottle;
        ++m_iThrottleWrites;
        if (m_fThrottleLag <= 0.0f)
            m_fThrottle = fThrottle;
        else
            m_fThrottle += std::fmax(-m_fThrottleLag, std::fmin(m_fThrottleLag, fThrottle - m_fThrottle));
    }
    float GetThrottle() const override { return m_fThrottle; }
    void SetButton(int32_t iButton, bool bPressed) override
    {
        m_iLastButton = iButton;
        m_bLastButtonState = bPressed;
        ++m_iButtonWrites;
    }
    void SetOrder(ECockpitOrders /*eOrder*/) override {}
    CBasePlane* GetPlane() override { return &m_Plane; }
    TFunctorArrayOneArg<IBullet*>& GetBulletCreatedEvent() override { return m_BulletEvent; }
    bool IsBoostRequested() const override { return false; }
    void SetBoostAllowed(bool /*bAllowed*/) override {}

    // One step of flight by the last inputs at the rates (rad/s: yaw, pitch, roll).
    void Fly(float fDeltaTime, const OrvexVector3f& vRates = OrvexVector3f(1.0f, 1.0f, 3.0f))
    {
        SPlaneAttitude a = m_Plane.Attitude();
        const float fRoll = m_vSteering.x * vRates.z * fDeltaTime;
        const float fPitch = m_vSteering.y * vRates.y * fDeltaTime;
        const float fYaw = -m_fRudder * vRates.x * fDeltaTime;
        a.m_vUp = Turn(a.m_vUp, a.m_vForward, fRoll);
        a.m_vLateral = Turn(a.m_vLateral, a.m_vForward, fRoll);
        a.m_vForward = Turn(a.m_vForward, a.m_vLateral, fPitch);
        a.m_vUp = Turn(a.m_vUp, a.m_vLateral, fPitch);
        a.m_vForward = Turn(a.m_vForward, a.m_vUp, fYaw);
        const float fSpeed = m_Plane.GetPlaneSpeed();
        m_Plane.Place(a.m_vPosition + a.m_vForward * (fSpeed * fDeltaTime), a.m_vForward, a.m_vUp);
    }

    CSimPlane& m_Plane;
    OrvexVector2f m_vSteering{0.0f, 0.0f};
    float m_fRudder = 0.0f;
    int m_iSteeringWrites = 0;
    float m_fThrottle = 0.0f;
    float m_fRequestedThrottle = 0.0f;
    float m_fThrottleLag = 0.0f;
    int m_iThrottleWrites = 0;
    int32_t m_iLastButton = -1;
    bool m_bLastButtonState = false;
    int m_iButtonWrites = 0;
    TFunctorArrayOneArg<IBullet*> m_BulletEvent{1};
};

// An action that counts its steps and answers what the test says.
class CScriptedAction : public CAction
{
public:
    explicit CScriptedAction(ICockpit* pCockpit) : CAction(pCockpit, "Scripted") {}
    int32_t Execute(float /*fDeltaTime*/) override
    {
        ++m_iRuns;
        return m_iResult;
    }
    int m_iRuns = 0;
    int32_t m_iResult = RESULT_RUNNING;
};

// Where the simulated plane starts: 1000 above the origin, nose along x.
inline const OrvexVector3f START(0.0f, 0.0f, 1000.0f);

// Runs the action as an order does (re-asked after every window), flying the plane between
// steps, for up to the time; the time at which it finished, or -1.
inline float RunUntilFinished(CAction& action, CSimCockpit& cockpit, float fSeconds)
{
    const float fStep = 0.02f;
    for (float t = 0.0f; t < fSeconds; t += fStep)
    {
        if (action.ExecuteTimed(fStep) == CAction::RESULT_FINISHED)
            return t;
        cockpit.Fly(fStep);
    }
    return -1.0f;
}

// A mission in progress with one simulated plane of the type and its cockpit.
class CSimPlaneFixture : public ::testing::Test
{
protected:
    explicit CSimPlaneFixture(int32_t iType = 0) : m_spPlane(std::make_unique<CSimPlane>(iType)), m_Cockpit(*m_spPlane) {}

    GameObjectsTest::CTestMission m_Mission;
    std::unique_ptr<CSimPlane> m_spPlane;
    CSimCockpit m_Cockpit;
};
} // namespace AIActionTest
