// The kind bases of the plane orders that take a task through Init (the pilot gives each order
// its target or point through them), and the plane-record values the orders copy at construction.
#pragma once

#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"

class CInteractiveObject;

// An order against a plane, flown through its cockpit.
class CAttackOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(ICockpit* pTarget) = 0;
};

// An order to a point at a speed.
class CFlyToOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(float x, float y, float z, float w, float fSpeed, bool bLevel) = 0;
};

// An order that keeps station at an offset from another object (radii in units, not squared).
class CFollowOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(CInteractiveObject* pFollowed, float fInnerRadius, float fOuterRadius, float x, float y,
                      float z, float w) = 0;
};

// An order against one object on the ground, on the water or in the air that is not a plane
// (or a plane on the ground).
class CGroundAttackOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(CInteractiveObject* pTarget) = 0;
};

// The values of a plane type's record that the orders steer by.
struct SOrderPlaneRecord
{
    float m_fPitchRate = 1.0f; // rad/s, the AI rates
    float m_fYawRate = 0.7f;   // rad/s
    float m_fInertia = 4.5f;   // the AI steering factor
    float m_fMinSpeed = 0.0f;  // the AI engine speeds
    float m_fMaxSpeed = 0.0f;

    // The rates the look-ahead time reads.
    SLookAheadRates GetLookAheadRates() const
    {
        SLookAheadRates rates;
        rates.m_fYaw = m_fYawRate;
        rates.m_fPitch = m_fPitchRate;
        rates.m_fInertia = m_fInertia;
        return rates;
    }
};
// The record of the plane's type (the defaults without game data).
SOrderPlaneRecord GetOrderPlaneRecord(const CBasePlane& plane);
