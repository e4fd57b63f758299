// A player's score counter: points for kills and weapon hits on objects marked for the player,
// from the game data's kill-score table at the current difficulty. The n-th kill within 5.5 s
// of the one before is worth n times its points (a kill chain); kills within 0.2 s of the first
// of a group add 1000 each when the group closes (two or more), heavy-weapon hits within 0.2 s
// add 500 each (one hit adds its own points); every fifth machine-gun hit adds 5. The score is
// kept in the player's statistics (row 2) and shown by the HUD's score and rating components.
// While paused the chains and groups stand still; kills and hits still count. Owned by the
// player (CPlayer). Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/Player/ScoredObject.h"

#include <cstdint>

class CPlayerScoreComponent;
class CPlayerScoreRateComponent;
class CStatistics;
struct SPlayerScoreInfo;

class CPlayerScoreCounter
{
public:
    // s after a kill within which the next one continues the chain
    static constexpr float KILL_CHAIN_WINDOW = 5.5f;
    // s a multi-kill or multi-hit group stays open after its first member
    static constexpr float MULTI_WINDOW = 0.2f;
    // the timers never leave [0, MAX_TIMER] s
    static constexpr float MAX_TIMER = 10000.0f;
    static constexpr int32_t MULTI_KILL_POINTS = 1000;  // per kill of a closed group of two or more
    static constexpr int32_t MULTI_HIT_POINTS = 500;    // per hit of a closed group of two or more
    static constexpr int32_t MACHINEGUN_AWARD_PERIOD = 5; // machine-gun hits per award
    static constexpr int32_t MACHINEGUN_AWARD_POINTS = 5;
    // The popup each award shows on the score display.
    enum EPopupType : int32_t
    {
        POPUP_HIT = 0,         // a heavy-weapon hit: its points
        POPUP_KILL = 1,        // a kill: its points and the chain count
        POPUP_MACHINEGUN = 2,  // the machine-gun award
        POPUP_MULTI_KILL = 3,  // a group of kills: points each and the count
        POPUP_MULTI_HIT = 4,   // a group of hits: points each and the count
    };
    // Heavy-weapon hit points: the table's kill points x the factor x 0.02, in whole 50s.
    static constexpr float BOMB_HIT_FACTOR = 0.33f;
    static constexpr float TORPEDO_HIT_FACTOR = 0.5f;
    static constexpr float ROCKET_HIT_FACTOR = 0.25f;

    // pStatistics: the player's (may be null); pScores: the kill-score table, null for the game
    // data's. Neither owned.
    CPlayerScoreCounter(CStatistics* pStatistics, SPlayerScoreInfo* pScores = nullptr);
    virtual ~CPlayerScoreCounter() = default;
    CPlayerScoreCounter(const CPlayerScoreCounter&) = delete;
    CPlayerScoreCounter& operator=(const CPlayerScoreCounter&) = delete;

    // dt in s: a higher score in the statistics (a restored mission) is taken over; unless
    // paused the groups close and the chain ends in their time.
    void Update(float fDt);
    void CountKill(const SScoredObject& victim);
    void CountHit(const SScoredObject& target);

    // The player HUD's score display and score rate (either may be null; not owned): each
    // award shows its popup, each new score goes to the rate.
    void SetDisplays(CPlayerScoreComponent* pScore, CPlayerScoreRateComponent* pRate);
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    bool IsPaused() const { return m_bPaused; }
    int32_t GetScore() const { return m_iScore; }
    int32_t GetKillChainCount() const { return m_iKillChainCount; }
    // The last point popup the score component showed: points, and the count shown with them
    // (0 for a popup of points alone).
    int32_t GetLastPopupPoints() const { return m_iLastPopupPoints; }
    int32_t GetLastPopupCount() const { return m_iLastPopupCount; }

private:
    float TableScore(int32_t iObjectKind, int32_t iWeaponColumn);
    void AddChainKill(int32_t iPoints);
    // Adds the points, keeps the score in the statistics and shows a popup.
    void AddPoints(int32_t iPoints, int32_t iPopupPoints, int32_t iPopupCount, int32_t iPopupType);
    void Popup(int32_t iType, int32_t iPoints, int32_t iCount);

    CStatistics* m_pStatistics;  // not owned
    SPlayerScoreInfo* m_pScores; // not owned; null: the game data's
    CPlayerScoreComponent* m_pScoreDisplay = nullptr;    // not owned
    CPlayerScoreRateComponent* m_pRateDisplay = nullptr; // not owned
    int32_t m_iKillChainCount = 0;
    float m_fTimeSinceKill = 0.0f; // s
    bool m_bPaused = false;
    int32_t m_iScore = 0;
    float m_fMultiKillTimer = 0.0f; // s
    float m_fMultiHitTimer = 0.0f;  // s
    int32_t m_iMultiKillCount = 0;
    int32_t m_iMultiHitCount = 0;
    int32_t m_iLastKillPoints = 0;
    int32_t m_iLastHitPoints = 0;
    int32_t m_iMachineGunHitCount = 0;
    int32_t m_iLastPopupPoints = 0;
    int32_t m_iLastPopupCount = 0;
};
