// The direction actions: steer a plane's nose towards a point (or along a direction) by writing
// the stick and rudder every step. They share one law (the plain member's): yaw and pitch
// against the side and up cosines of the direction, a bank towards it when it lies more than
// about 10 degrees off the nose, a wings-levelling term, each input shaped by SteerShape; done
// when the sine to the nose falls below the threshold (0.05 after SetTarget). The members differ
// in a few terms (see each class). A target at the plane's position finishes the action at once
// and writes nothing.
#pragma once

#include "Game/Controllers/AI/Orders_PP/Action.h"
#include "Game/Controllers/AI/Orders_PP/SteerMath.h"

// The fields and the law every direction member shares.
class CDirectionSteerAction : public CSteerAction_SetDirection
{
public:
    // Inputs before the cockpit gets them: roll, pitch, rudder.
    struct SSteerInputs
    {
        float m_fRoll = 0.0f;
        float m_fPitch = 0.0f;
        float m_fYaw = 0.0f;
    };

    // The sine to the nose below which a member other than the soft turn is done.
    static constexpr float TARGET_THRESHOLD = 0.05f;
    // The sine beyond which the plain law banks (sin 10 degrees).
    static constexpr float BANK_SINE = 0.1736f;

    CDirectionSteerAction(ICockpit* pCockpit, const char* szKind);

    // Threshold 0.05, the target and the level flag.
    void SetTarget(float x, float y, float z, float w, bool bLevel) override;
    int32_t Execute(float fDeltaTime) override;

    const OrvexVector3f& GetTarget() const { return m_vTarget; }
    float GetThreshold() const { return m_fThreshold; }
    bool IsLevelling() const { return m_bLevel; }

protected:
    // The direction to steer along: target - position.
    virtual OrvexVector3f GetDirection(const SPlaneAttitude& attitude) const;
    // The raw inputs of the law.
    virtual SSteerInputs ComputeInputs(const SPlaneAttitude& attitude, const SDirectionMeasures& m);
    // The inputs as the cockpit gets them: each through SteerShape.
    virtual SSteerInputs ShapeInputs(const SSteerInputs& raw) const;

    float m_fThreshold = 0.0f;
    bool m_bLevel = true;
    OrvexVector3f m_vTarget; // (0, 0, 0, 1)
};

// The plain law.
class CSteerAction_SetDirection_PP : public CDirectionSteerAction
{
public:
    explicit CSteerAction_SetDirection_PP(ICockpit* pCockpit, const char* szKind = "SetDirection_PP")
        : CDirectionSteerAction(pCockpit, szKind)
    {
    }
};

// Bombers: pitch -1 with the target behind (cf < -0.9); a bank of -(1 - |lat.z|) upz cs only
// beyond about 30 degrees (sf > 0.5); the levelling term doubled.
class CSteerAction_BomberSetDirection_PP : public CDirectionSteerAction
{
public:
    explicit CSteerAction_BomberSetDirection_PP(ICockpit* pCockpit)
        : CDirectionSteerAction(pCockpit, "BomberSetDirection_PP")
    {
    }

protected:
    SSteerInputs ComputeInputs(const SPlaneAttitude& attitude, const SDirectionMeasures& m) override;
};

// A circling turn: banks towards any sideways error, pitch -1 with the target behind, the
// levelling term scaled by 0.09.
class CSteerAction_CircleTurn_PP : public CDirectionSteerAction
{
public:
    explicit CSteerAction_CircleTurn_PP(ICockpit* pCockpit) : CDirectionSteerAction(pCockpit, "CircleTurn_PP") {}

protected:
    SSteerInputs ComputeInputs(const SPlaneAttitude& attitude, const SDirectionMeasures& m) override;
};

// Gentle steering: levels at every step; yaw -0.3 cs within [-0.1, 0.1]; pitch -0.5 cu (or -1
// with the target behind) within [-0.3, 0.3]; a bank of up to 90 degrees through FastSine within
// [-0.5, 0.5]; the levelling term only while the target is ahead (cf > 0.8), scaled by
// (1 - |roll|).
class CSteerAction_SetSoftDirection_PP : public CDirectionSteerAction
{
public:
    explicit CSteerAction_SetSoftDirection_PP(ICockpit* pCockpit)
        : CDirectionSteerAction(pCockpit, "SetSoftDirection_PP")
    {
    }

protected:
    SSteerInputs ComputeInputs(const SPlaneAttitude& attitude, const SDirectionMeasures& m) override;
};

// Aces: pitch -1 with the target behind; beyond 10 degrees a bank of -cs (1 + upz), tightened by
// -cs / (1 - |pitch|) with pitch halved when the target is below the wing plane; the levelling
// term scaled by (1 - |cs|); the roll eased instead of SteerShape.
class CSteerAction_AceSetDirection_PP : public CDirectionSteerAction
{
public:
    explicit CSteerAction_AceSetDirection_PP(ICockpit* pCockpit)
        : CDirectionSteerAction(pCockpit, "AceSetDirection_PP")
    {
    }

protected:
    SSteerInputs ComputeInputs(const SPlaneAttitude& attitude, const SDirectionMeasures& m) override;
    SSteerInputs ShapeInputs(const SSteerInputs& raw) const override;
};

// The plain law along a unit direction that, more than 1 radian off the nose, is first replaced
// by the direction midway (azimuth and polar angle, the short way round) between it and the
// nose: the plane turns through an intermediate direction.
class CSteerAction_SetDirection2_PP : public CSteerAction_SetDirection_PP
{
public:
    static constexpr float MAX_DIRECT_ANGLE = 1.0f; // rad

    explicit CSteerAction_SetDirection2_PP(ICockpit* pCockpit)
        : CSteerAction_SetDirection_PP(pCockpit, "SetDirection2_PP")
    {
    }

protected:
    OrvexVector3f GetDirection(const SPlaneAttitude& attitude) const override;
};

// The direction midway between a and b (unit vectors) in azimuth and polar angle, each taken the
// short way round.
OrvexVector3f MidwayDirection(const OrvexVector3f& a, const OrvexVector3f& b);

// A steady turn that never finishes; the target only decides whether it writes (not at the
// plane's position). Inputs go to the cockpit unshaped.
class CSteerAction_SoftTurn_PP : public CDirectionSteerAction
{
public:
    explicit CSteerAction_SoftTurn_PP(ICockpit* pCockpit) : CDirectionSteerAction(pCockpit, "SoftTurn_PP") {}
    int32_t Execute(float fDeltaTime) override;
};

// The aerobatic member: the target is a direction unless the relative flag is set; the threshold
// is the constructor's (SetTarget keeps it); after shaping the flagged inputs are forced to 0.
class CSteerAction_SetDirection_AL : public CDirectionSteerAction
{
public:
    CSteerAction_SetDirection_AL(ICockpit* pCockpit, bool bNoRoll, bool bNoPitch, bool bNoYaw, bool bRelative,
                                 float fThreshold);
    void SetTarget(float x, float y, float z, float w, bool bLevel) override;

protected:
    OrvexVector3f GetDirection(const SPlaneAttitude& attitude) const override;
    SSteerInputs ShapeInputs(const SSteerInputs& raw) const override;

private:
    bool m_bNoRoll;
    bool m_bNoPitch;
    bool m_bNoYaw;
    bool m_bRelative;
};
