// Makes a list of image boxes pulse: each box whose blinking flag is set takes the sine of a
// phase that runs from 0 to just under pi and starts again, so its alpha rises from 0 to 1 and
// falls back. The boxes are not owned. The HUD's interactive crosshair is one. Main thread.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CSimpleImageBox;

class CControlBlinker
{
public:
    // The phase speed until SetSpeed changes it, rad/s.
    static constexpr float DEFAULT_SPEED = 2.0f;
    // Where a control that changes its blinking starts its pulse, rad: at full alpha.
    static constexpr float RESTART_PHASE = 1.5707964f;
    // The phase wraps to 0 once it has reached this, rad (pi - 0.1): the alpha never sits at
    // 0 for long.
    static constexpr float WRAP_PHASE = 3.0415928f;

    CControlBlinker();
    virtual ~CControlBlinker() = default;

    // Sets the box's alpha to 0 and adds it, blinking.
    void AddControl(CSimpleImageBox* pBox);
    // A control whose flag changes restarts the pulse at full alpha; the same flag keeps the
    // phase. An index without a control is ignored.
    void SetBlinking(bool bOn, int32_t iIndex);
    // rad/s
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    // Advances the phase (dt in s) and sets the alpha of the blinking controls.
    void Update(float fDt);

    float GetPhase() const { return m_fPhase; }
    float GetSpeed() const { return m_fSpeed; }
    int32_t GetControlCount() const { return m_vControls.GetCount(); }
    bool IsBlinking(int32_t iIndex) const;

private:
    CVectorSimple<CSimpleImageBox*> m_vControls; // not owned
    CVectorSimple<uint8_t> m_vBlinking;          // one flag per control, same index
    float m_fPhase = 0.0f;                       // rad
    float m_fSpeed = DEFAULT_SPEED;              // rad/s
};
