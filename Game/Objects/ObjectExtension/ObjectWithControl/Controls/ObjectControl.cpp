#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"

const SAngularVelocityParams& SAngularVelocityParams::GetDefaults()
{
    static const SAngularVelocityParams s_Defaults = [] {
        SAngularVelocityParams params;
        params.m_vFirst = OrvexVector3f(0.7f, 1.0f, 3.0f);
        params.m_fFirst = 0.5f;
        params.m_fSecond = 1.0f;
        params.m_fThird = 4.5f;
        params.m_vSecond = OrvexVector3f(0.7f, 1.0f, 3.0f);
        params.m_vThird = OrvexVector3f(0.7f, 1.0f, 3.0f);
        return params;
    }();
    return s_Defaults;
}
