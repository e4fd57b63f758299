// What every plane control shares: the motion data and the turning limits copied from the plane
// record when the control is made, and the plane it moves. A player's plane (description player
// index not 0) takes the record's player motion block and the turning limits of the steering
// scheme of its player's profile (arcade, simulation, pointer); an AI plane the AI motion block
// and the record's own turning limits. Without a record both keep their initial values.
//
// New turning limits are kept and their first four floats (yaw, pitch, roll, w) become the
// largest turn rates of the plane's control extension. Main thread only.
#pragma once

#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CBasePlane;

// One motion block of a plane record; a default block has the values of a record before a
// plane type sets them.
using SPlaneMotionData = SPlaneMotionConfig;

class CBasePlaneControl : public IObjectControl
{
public:
    // Copies the plane record's blocks (see above); pPlane is not owned.
    explicit CBasePlaneControl(CBasePlane* pPlane);

    void Activate() override {}
    void Deactivate() override {}
    // Keeps them and sets the largest turn rates of the plane's control extension.
    void SetAngularVelocityParams(const SAngularVelocityParams& params) override;
    void GetAngularVelocityParams(SAngularVelocityParams& params) override { params = m_AngularVelocityParams; }
    // The speed the throttle asks for (the plane engine's); the cruise speed of the motion data
    // while the plane has no engine.
    virtual float GetEngineSpeed();
    // (rudder x yaw, -(steering y x pitch), -(steering x x roll), 1): the cockpit's inputs
    // scaled by the largest rates of GetAngularVelocityParams.
    virtual OrvexVector3f GetSteeringRates();

    CBasePlane* GetPlane() const { return m_pPlane; }
    const SPlaneMotionData& GetMotionData() const { return m_MotionData; }

    // The record's block of angular velocities for a steering scheme (EManualControllerMode):
    // arcade, simulation, pointer; any other scheme is reported and gets the pointer block.
    static const SAngularVelocityConfig& GetSchemeAngularVelocity(const SBasePlaneConfig& record, int32_t iScheme);

protected:
    SPlaneMotionData m_MotionData;
    SAngularVelocityParams m_AngularVelocityParams;
    CBasePlane* m_pPlane; // not owned
};

// A control that holds the plane where it is: speed 0, no turn. It stands in for the controls
// of the plane's ground, path and crash motion until they are built.
class CStillPlaneControl : public CBasePlaneControl
{
public:
    using CBasePlaneControl::CBasePlaneControl;

    float SetPosition(float /*fDeltaTime*/) override { return 0.0f; }
    const OrvexVector3f* SetOrientation(float /*fDeltaTime*/) override { return &m_vAngularVelocity; }

protected:
    OrvexVector3f m_vAngularVelocity; // (0, 0, 0, 1)
};
