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

// The views the mission switches the common HUD to: a cut-scene's, a suspended player's and
// the pause menu's. How each view looks comes with the HUD; until then the manager keeps which
// are on.
class CCommonHudManager
{
public:
    explicit CCommonHudManager(CCommonHud* pHud) : m_pHud(pHud) {}
    virtual ~CCommonHudManager() = default;
    CCommonHud* GetHud() const { return m_pHud; }

    // The cut-scene view on or off. The second value is kept as given (the mission gives
    // false); what it changes comes with the HUD.
    void SetCinematicMode(bool bOn, bool bSecond)
    {
        m_bCinematicMode = bOn;
        m_bCinematicSecond = bSecond;
    }
    bool IsCinematicMode() const { return m_bCinematicMode; }
    bool GetCinematicSecondValue() const { return m_bCinematicSecond; }
    // The view of a suspended player on, or the previous view back.
    void SetPlayerPaused(bool bPaused) { m_bPlayerPaused = bPaused; }
    bool IsPlayerPaused() const { return m_bPlayerPaused; }
    // The pause menu's view on, or the previous view back.
    void OnPauseMenu(bool bShown) { m_bPauseMenu = bShown; }
    bool IsPauseMenuView() const { return m_bPauseMenu; }

private:
    CCommonHud* m_pHud; // not owned
    bool m_bCinematicMode = false;
    bool m_bCinematicSecond = false;
    bool m_bPlayerPaused = false;
    bool m_bPauseMenu = false;
};
