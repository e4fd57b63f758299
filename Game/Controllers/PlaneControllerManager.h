// The controllers of one plane: its AI pilot (every plane has one, whoever flies it) and who
// holds the controls. The control owner kinds: 0 the AI flies, 1 the player flies, 2 the AI
// steers while the player handles throttle and buttons, 3 nobody; 0 at start. The manual
// controllers and the steering modes come with the players' flight; until then the manager
// keeps the owner, the player index and the resets it was asked for. Main thread only.
#pragma once

#include "Game/Controllers/ControllerManager.h"

#include <cstdint>

class CAIPlaneController;
class CInteractiveObject;

class CPlaneControllerManager : public CControllerManager
{
public:
    static constexpr int32_t OWNER_AI = 0;
    static constexpr int32_t OWNER_MANUAL = 1;
    static constexpr int32_t OWNER_SHARED = 2;
    static constexpr int32_t OWNER_NONE = 3;
    static constexpr int32_t AI_BITS_STEERING = 1;
    static constexpr int32_t AI_BITS_ALL = 7;

    // Makes the AI pilot of the plane (not owned by the manager: the plane).
    explicit CPlaneControllerManager(CInteractiveObject* pPlane);
    ~CPlaneControllerManager() override;

    CPlaneControllerManager(const CPlaneControllerManager&) = delete;
    CPlaneControllerManager& operator=(const CPlaneControllerManager&) = delete;

    // Stores the kind (no change when equal).
    void SetControlOwner(int32_t iOwner) override;
    int32_t GetControlOwner() const override { return m_iControlOwner; }
    // The control bits the AI pilot holds (bit 0 steering and rudder, bit 1 throttle, bit 2
    // buttons and orders): all three when the AI flies, steering only when it shares the
    // plane with the player, none otherwise.
    int32_t GetAIControlBits() const;
    // The device kind of the manual controls (EManualControllerType; EMCT_NONE at first).
    void SetManualControllerType(int32_t iType) override { m_iManualControllerType = iType; }
    int32_t GetManualControllerType() const override { return m_iManualControllerType; }
    // The steering scheme of the manual controls (EManualControllerMode; EMCM_NONE at first).
    void SetManualControllerMode(int32_t iMode) override { m_iManualControllerMode = iMode; }
    int32_t GetManualControllerMode() const override { return m_iManualControllerMode; }
    // The player index of the manual controller (-1: none).
    void SetPlayer(int32_t iPlayer) override { m_iPlayer = iPlayer; }
    int32_t GetPlayer() const override { return m_iPlayer; }
    // Resets the manual steering (after a scripted move of the plane).
    void ResetManualControl() { ++m_iManualResets; }
    int32_t GetManualResets() const { return m_iManualResets; }

    CAIPlaneController* GetAIPilot() const { return m_pAIPilot; }
    // The plane's update while it lives: whoever holds the controls writes the cockpit. The
    // pilots that write it come with the AI's orders and the manual controllers.
    void Update(float /*fDeltaTime*/) override {}
    // The player's input to the plane held (while the game is suspended) or let through.
    void SetInputLocked(bool bLocked) { m_bInputLocked = bLocked; }
    bool IsInputLocked() const { return m_bInputLocked; }

private:
    CAIPlaneController* m_pAIPilot; // owned
    int32_t m_iControlOwner = OWNER_AI;
    int32_t m_iManualControllerMode = EMCM_NONE;
    int32_t m_iManualControllerType = EMCT_NONE;
    int32_t m_iPlayer = -1;
    int32_t m_iManualResets = 0;
    bool m_bInputLocked = false;
};
