// The attack of the enemy aces: a harder air-combat order than the attack order. It alternates
// between hunting (aim, chase, shoot) and a hard level turn, with phase lengths from the first
// player's difficulty; it keeps a list of the planes that shot at it and steers away from those
// that threaten it (never firing while threatened); it breaks off head-on collisions with its
// target; on the hardest difficulty it also fires rockets. When its target was the first player's
// plane it keeps hunting that player after the target is destroyed, attacking the player's next
// plane. Phase ticks are the steer re-evaluations (every 0.2 s while a steer action runs). Random
// draws are the game's 15-bit generator. Main thread only.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <vector>

class CInteractiveObject;
class CSteerAction_Aim_PP;

class CAceAttackOrder_PP : public CAttackOrder
{
public:
    // The phase lengths by difficulty (0 Easy .. 2 Hard), in phase ticks.
    struct SDifficultyRow
    {
        int16_t m_iHunting;
        int16_t m_iTurningMin;
        int16_t m_iTurningMax;
        int16_t m_iHitCut;
        bool m_bRockets;
    };
    static const SDifficultyRow DIFFICULTY_TABLE[3];

    CAceAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The lengths of the player's difficulty; the target (the first player becomes the hunted
    // player when the target is that player's plane); the attacker list holds the target alone.
    void Init(ICockpit* pTarget) override;
    // 0 while the target is alive and enabled; otherwise 1 without a hunted player, else 0 (the
    // order turning on the player's plane when the player has one that is not destroyed).
    int32_t GetState() override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    // A plane of another side hit this plane: planes only join the list; a hit by the target in
    // the turning phase cuts the phase to the hit cut.
    void AddAttacker(CInteractiveObject* pShooter);

    bool IsTurning() const { return m_bTurning; }
    int32_t GetPhaseCounter() const { return m_iPhaseCounter; }
    bool IsThreatened() const { return m_bThreatened; }
    bool IsHuntingPlayer() const { return m_bHuntingPlayer; }
    bool AreRocketsAllowed() const { return m_bRocketsAllowed; }
    int32_t GetHitCut() const { return m_iHitCut; }
    const std::vector<CBasePlane*>& GetAttackers() const { return m_vAttackers; }
    ICockpit* GetTarget() const { return m_pTarget; }
    float GetDistance() const { return m_fDistance; }
    float GetAimCosine() const { return m_fAimCosine; }

private:
    CBasePlane* GetTargetPlane() const;

    bool m_bHuntingPlayer = false;
    int16_t m_iHunting = 0;
    int16_t m_iTurningMin = 0;
    int16_t m_iTurningMax = 0;
    int16_t m_iHitCut = 0;
    bool m_bRocketsAllowed = false;
    int32_t m_iPhaseCounter = 0;
    bool m_bTurning = false;
    ICockpit* m_pTarget = nullptr; // not owned
    std::vector<CBasePlane*> m_vAttackers; // not owned
    bool m_bThreatened = false;
    float m_fAimCosine = 0.0f;
    float m_fTargetCourseCosine = 0.0f;
    float m_fDistance = 0.0f;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    OrvexVector3f m_vAimPoint;
    SOrderPlaneRecord m_Record;
    float m_fCombatFloor = 100.0f;
    CSteerAction_Aim_PP* m_pAim; // the set's
    bool m_bFresh = false;
};
