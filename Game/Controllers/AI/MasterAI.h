// The mission's master AI: it drives the AI planes' decisions and the wingmen's orders. Its
// decisions come with the AI; until then it keeps its active switch and its two wingman-order
// events (the HUD's and the voice's), which the mission binds and unbinds.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class IObjectAccess;

class CMasterAI
{
public:
    explicit CMasterAI(IObjectAccess* pObjects) : m_pObjects(pObjects) {}
    virtual ~CMasterAI() = default;

    void Update(float /*fDt*/) {}
    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    // Raised with the order given to the wingmen.
    TFunctorSingleOneArg<int32_t>& GetWingmanOrderHudEvent() { return m_WingmanOrderHudEvent; }
    TFunctorSingleOneArg<int32_t>& GetWingmanOrderSoundEvent() { return m_WingmanOrderSoundEvent; }
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }

private:
    IObjectAccess* m_pObjects;
    bool m_bActive = true;
    TFunctorSingleOneArg<int32_t> m_WingmanOrderHudEvent;
    TFunctorSingleOneArg<int32_t> m_WingmanOrderSoundEvent;
};
