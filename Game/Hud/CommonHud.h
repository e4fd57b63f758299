// The mission's common HUD (what every player's screen shows: objectives, messages) and its
// manager. The components come with the HUD; until then the HUD keeps its visibility mask and
// has no objectives component.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

// The objectives component: raises the status of an objective as it changes.
class CObjectives
{
public:
    TFunctorSingleOneArg<int32_t>& GetStatusEvent() { return m_StatusEvent; }

private:
    TFunctorSingleOneArg<int32_t> m_StatusEvent;
};

class CCommonHud
{
public:
    CCommonHud() = default;
    virtual ~CCommonHud() = default;

    // Which components show (a bit each); fFadeTime s, 0 at once.
    void SetVisibilityMask(int32_t iMask, float /*fFadeTime*/) { m_iVisibilityMask = iMask; }
    int32_t GetVisibilityMask() const { return m_iVisibilityMask; }
    void Update(float /*fDt*/) {}
    // Null while the HUD has no objectives component.
    CObjectives* GetObjectives() const { return nullptr; }

private:
    int32_t m_iVisibilityMask = -1;
};

class CCommonHudManager
{
public:
    explicit CCommonHudManager(CCommonHud* pHud) : m_pHud(pHud) {}
    virtual ~CCommonHudManager() = default;
    CCommonHud* GetHud() const { return m_pHud; }

private:
    CCommonHud* m_pHud; // not owned
};
