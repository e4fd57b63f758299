// The controllers of one plane: its AI pilot (every plane has one, whoever flies it), and for
// a player's plane the manual controller of the player's device kind with the steering mode
// of the player's scheme between it and the plane's cockpit; and who holds the controls. The
// control owner kinds: 0 the AI flies, 1 the player flies, 2 the AI steers while the player
// handles throttle and buttons, 3 nobody; 0 at start. The control bits of each (bit 0 steering
// and rudder, bit 1 throttle, bit 2 buttons and orders) follow the owner, except while the AI
// pilot turns the plane back into its mission area: then the AI holds all three. On the easy
// difficulties a player's plane gets flight assists (automatic throttle and ace mode near the
// player's target). Main thread only.
#pragma once

#include "Game/Controllers/ControllerManager.h"

#include <cstdint>
#include <string>

class CAIPlaneController;
class CInteractiveObject;
class CPlaneControllerMode;
class CPlaneManualController;
class CTerrainAvoidance;
class ICockpit;

class CPlaneControllerManager : public CControllerManager
{
public:
    static constexpr int32_t OWNER_AI = 0;
    static constexpr int32_t OWNER_MANUAL = 1;
    static constexpr int32_t OWNER_SHARED = 2;
    static constexpr int32_t OWNER_NONE = 3;
    static constexpr int32_t AI_BITS_STEERING = 1;
    static constexpr int32_t AI_BITS_ALL = 7;
    static constexpr int32_t MANUAL_BITS_SHARED = 6; // throttle and buttons

    // Makes the plane's AI pilot (owned) and joins its turn-back event; the pilot holds all
    // three channels.
    explicit CPlaneControllerManager(CInteractiveObject* pPlane);
    ~CPlaneControllerManager() override;

    CPlaneControllerManager(const CPlaneControllerManager&) = delete;
    CPlaneControllerManager& operator=(const CPlaneControllerManager&) = delete;

    // A new kind is stored and hands the AI pilot and the manual controller their control
    // bits; a kind outside 0 .. 3 keeps the bits as they were.
    void SetControlOwner(int32_t iOwner) override;
    // True: the AI pilot holds all channels and the manual controller none (the plane is being
    // turned back); false: the owner's split again. The pilot's turn-back event calls it.
    void SetAIOverride(bool bOverride);
    bool IsAIOverride() const { return m_bAIOverride; }
    int32_t GetControlOwner() const override { return m_iControlOwner; }
    // The control bits the AI pilot holds (bit 0 steering and rudder, bit 1 throttle, bit 2
    // buttons and orders): all three when the AI flies, steering only when it shares the
    // plane with the player, none otherwise.
    int32_t GetAIControlBits() const { return m_iAIBits; }
    // The bits of the manual controller: all three when the player flies, throttle and
    // buttons when the AI steers for the player, none otherwise.
    int32_t GetManualControlBits() const { return m_iManualBits; }
    // The device kind of the manual controls (EManualControllerType; EMCT_NONE at first). A
    // change replaces the manual controller: the pad's for EMCT_PAD, the joystick's for
    // EMCT_JOYSTICK, the keyboard-and-mouse one for EMCT_KEYBOARD and EMCT_KEYBOARD_MOUSE;
    // another kind is reported and leaves the plane without one.
    void SetManualControllerType(int32_t iType) override;
    int32_t GetManualControllerType() const override { return m_iManualControllerType; }
    // The steering scheme of the manual controls (EManualControllerMode; EMCM_NONE at first).
    // A change replaces the steering mode: the simulation mode for EMCM_SIMULATION, the
    // virtual mode for EMCM_ARCADE and EMCM_POINTER, none for another value.
    void SetManualControllerMode(int32_t iMode) override;
    int32_t GetManualControllerMode() const override { return m_iManualControllerMode; }
    // The player index of the manual controller (-1: none); the controller follows it.
    void SetPlayer(int32_t iPlayer) override;
    int32_t GetPlayer() const override { return m_iPlayer; }
    // The controllers move to another plane's cockpit: the AI pilot and the steering mode (the
    // manual controller drives the steering mode and stays). The same cockpit changes nothing.
    // A player taking over the plane hands its cockpit here.
    void SetPlane(ICockpit* pCockpit);
    ICockpit* GetCockpit() const { return m_pCockpit; }
    // SetPlane calls, the same cockpit included.
    int32_t GetPlaneHandOvers() const { return m_iPlaneHandOvers; }
    // Resets the manual steering (after a scripted move of the plane).
    void ResetManualControl();
    int32_t GetManualResets() const { return m_iManualResets; }

    CAIPlaneController* GetAIPilot() const { return m_pAIPilot; }
    CPlaneManualController* GetManualController() const { return m_pManualController; }
    CPlaneControllerMode* GetSteeringMode() const { return m_pSteeringMode; }
    // Made with the first steering mode; null before.
    CTerrainAvoidance* GetTerrainAvoidance() const { return m_pTerrainAvoidance; }
    // The manual controller's kind and its seconds of roll, pitch and rudder input:
    // "keyboard and mouse, roll 12.5 s, pitch 8.0 s, rudder 0.0 s"; "no manual controller".
    std::string DescribeSteering() const;
    // The plane's update while it lives: unless nobody holds the controls, the AI pilot's
    // frame, then, while the player holds some of them, the manual controller writes the
    // cockpit through the steering mode (locked input included; the first update after a lock
    // first forgets the held buttons), the terrain avoidance forced while the ace-mode button is
    // held, and, where the assists' rule allows them, the easy-difficulty assists followed by
    // the terrain avoidance with the player's terrain-assist switch.
    void Update(float fDeltaTime) override;
    // The assists' throttle for a target at the distance: -1 at the minimum distance and
    // nearer, 0 at the average, 1 at the maximum and beyond, linear in between.
    static float ComputeAutoThrottle(float fDistance, float fMin, float fAvg, float fMax);
    // Whether the last update's automatic ace mode pressed the ace-mode button.
    bool WasAceModeTriggered() const { return m_bAceModeTriggered; }
    // The player's input to the plane held (while the game is suspended) or let through.
    void SetInputLocked(bool bLocked);
    bool IsInputLocked() const { return m_bInputLocked; }

private:
    CAIPlaneController* m_pAIPilot; // owned
    ICockpit* m_pCockpit = nullptr; // the plane's; not owned
    CPlaneManualController* m_pManualController = nullptr; // owned
    CPlaneControllerMode* m_pSteeringMode = nullptr;       // owned
    CTerrainAvoidance* m_pTerrainAvoidance = nullptr;      // owned
    bool m_bPendingReset = false;
    int32_t m_iControlOwner = OWNER_AI;
    int32_t m_iAIBits = AI_BITS_ALL; // the split of the last owner kind of the table
    int32_t m_iManualBits = 0;
    int32_t m_iManualControllerMode = EMCM_NONE;
    int32_t m_iManualControllerType = EMCT_NONE;
    int32_t m_iPlayer = -1;
    int32_t m_iManualResets = 0;
    int32_t m_iPlaneHandOvers = 0;
    bool m_bInputLocked = false;
    bool m_bAIOverride = false;
    bool m_bAceModeTriggered = false;

    // Hands both controllers the bits of the owner (or all to the AI while overridden).
    void ApplyControlBits();
    void ApplyAssists();
    // The flying assists' rule: a player's plane, no hardcore mode, difficulty easy or normal
    // (normal not in the simulation scheme), the difficulty of player 0's profile.
    bool AreAssistsAllowed() const;
    // The player's terrain-assist switch (the script's); a flying boat only over land.
    bool IsTerrainAssistOn() const;
};
