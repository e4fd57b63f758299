// One local player's HUD in that player's viewport: the 23 component kinds of the flight and
// combat display (curtain, crosshair, speedometer, weapon icon, markers, targeting indicator,
// timer, health bar, bloodstains, labels, indicators, dialogue box, respawn information, wingman
// orders, kills, plane health, scores, scoreboard, survival label, controller warning), each
// made when its HUD switch of the terrain is set. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"

#include <cstdint>

class CBloodstains;
class CCurtain;
class CDataPlace;
class CDetectionIndicator;
class CDialogs;
class CHealthBar;
class CInteractiveCrosshair;
class CInteractiveObject;
class CKillsCounterComponent;
class CMarkers;
class CPlaneHealthIndicator;
class CPlayer;
class CPlayerScoreComponent;
class CPlayerScoreRateComponent;
class CRespawnInfo;
class CSignalIndicator;
class CSkyduelScoreboard;
class CSpeedometer;
class CSurvivalFightRespawnReachedLabel;
class CTargetingIndicator;
class CTimer;
class CVariableLable;
class CWeaponIcon;
class CWingmanOrders;
class IObjectAccess;

class CPlayerHud : public THud<23>
{
public:
    enum EKind : int32_t
    {
        KIND_CURTAIN = 0,
        KIND_CROSSHAIR = 1,
        KIND_SPEEDOMETER = 2,
        KIND_WEAPON_ICON = 3,
        KIND_MARKERS = 4,
        KIND_TARGETING = 5,
        KIND_TIMER = 6,
        KIND_HEALTH_BAR = 7,
        KIND_BLOODSTAINS = 8,
        KIND_VARIABLE_LABEL = 9,
        KIND_DATA_PLACE = 10,
        KIND_DETECTION = 11,
        KIND_SIGNAL = 12,
        KIND_DIALOGS = 13,
        KIND_RESPAWN_INFO = 14,
        KIND_WINGMAN_ORDERS = 15,
        KIND_KILLS = 16,
        KIND_PLANE_HEALTH = 17,
        KIND_SCORE = 18,
        KIND_SCORE_RATE = 19,
        KIND_SCOREBOARD = 20,
        KIND_SURVIVAL_LABEL = 21,
        KIND_MOVE_WARNING = 22,
    };

    // The viewport's reference size from the render manager; every kind whose HUD switch
    // (4 + kind) is set. pObjects (may be null; not owned) is the mission's object lookup the
    // markers use.
    explicit CPlayerHud(int32_t iViewport, IObjectAccess* pObjects = nullptr);

    // Makes the kind when its slot is empty; a kind outside 0..22 is reported and makes nothing.
    virtual void AddComponent(int32_t iKind);
    // The targeting indicator shows only while the viewport drawn is its own.
    virtual void SetRenderedViewport(int32_t iViewport);
    // Hide (0) on every component; the mask stays.
    virtual void HideAllImmediately();

    // Nothing while attached to the same viewport of the same size; else every component is
    // moved to it.
    void SetViewport(int32_t iViewport);
    // Every component stops drawing on the viewport's screen; the next SetViewport attaches
    // them again, to the same viewport too. The scene calls it when the player leaves its
    // viewport.
    void RemoveFromViewport();
    // The markers component forgets the planes the players fly (nothing without one).
    void ResetPlayerMarkers();
    void SetPlayerIndex(int32_t iIndex) { m_iPlayerIndex = iIndex; }
    int32_t GetPlayerIndex() const { return m_iPlayerIndex; }
    // The owning player to the score and the kills components.
    void SetPlayer(CPlayer* pPlayer);
    void SetPlaneHealthTarget(CInteractiveObject* pObject);

    int32_t GetViewport() const { return m_iViewport; }
    bool IsAttached() const { return m_bAttached; }

    CCurtain* GetCurtain() const;
    CInteractiveCrosshair* GetCrosshair() const;
    CSpeedometer* GetSpeedometer() const;
    CWeaponIcon* GetWeaponIcon() const;
    CMarkers* GetMarkers() const;
    CTargetingIndicator* GetTargetingIndicator() const;
    CTimer* GetTimer() const;
    CHealthBar* GetHealthBar() const;
    CBloodstains* GetBloodstains() const;
    CVariableLable* GetVariableLabel() const;
    CDataPlace* GetDataPlace() const;
    CDetectionIndicator* GetDetectionIndicator() const;
    CSignalIndicator* GetSignalIndicator() const;
    CDialogs* GetDialogs() const;
    CRespawnInfo* GetRespawnInfo() const;
    CWingmanOrders* GetWingmanOrders() const;
    CKillsCounterComponent* GetKillsCounter() const;
    CPlaneHealthIndicator* GetPlaneHealthIndicator() const;
    CPlayerScoreComponent* GetScore() const;
    CPlayerScoreRateComponent* GetScoreRate() const;
    CSkyduelScoreboard* GetScoreboard() const;
    CSurvivalFightRespawnReachedLabel* GetSurvivalLabel() const;

private:
    void ReadViewportSize(int32_t iViewport, float& fWidth, float& fHeight) const;

    int32_t m_iViewport;
    float m_fViewportWidth = 0.0f;
    float m_fViewportHeight = 0.0f;
    bool m_bAttached = true;
    int32_t m_iPlayerIndex = 0;
    IObjectAccess* m_pObjects; // not owned
};
