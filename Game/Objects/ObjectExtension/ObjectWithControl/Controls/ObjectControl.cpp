/*
 * Supplies blocks of turning limits in two ways: one shared set of defaults, and a fresh copy
 * taken field by field from a plane record.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"

#include "Game/GlobalData/BasePlaneConfig.h"

// Built once, on the first call; the returned reference stays valid until the program's static
// objects are destroyed.
const SAngularVelocityParams& SAngularVelocityParams::GetDefaults()
{
    static const SAngularVelocityParams s_Defaults = [] {
        SAngularVelocityParams params;
        params.m_vRates = OrvexVector3f(0.7f, 1.0f, 3.0f);
        params.m_fDamagedRoll = 0.5f;
        params.m_fMaxRollAngle = 1.0f;
        params.m_fInertia = 4.5f;
        params.m_vRatesIn = OrvexVector3f(0.7f, 1.0f, 3.0f);
        params.m_vRatesOut = OrvexVector3f(0.7f, 1.0f, 3.0f);
        return params;
    }();
    return s_Defaults;
}

// A field missing from this list would keep its default value instead of the record's.
SAngularVelocityParams SAngularVelocityParams::FromRecord(const SAngularVelocityConfig& record)
{
    SAngularVelocityParams params;
    params.m_vRates = record.m_vRates;
    params.m_fDamagedRoll = record.m_fDamagedRoll;
    params.m_fMaxRollAngle = record.m_fMaxRollAngle;
    params.m_fInertia = record.m_fInertia;
    params.m_vRatesIn = record.m_vRatesIn;
    params.m_vRatesOut = record.m_vRatesOut;
    return params;
}
