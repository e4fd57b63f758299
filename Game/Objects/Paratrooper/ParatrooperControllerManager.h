// The controllers of a paratrooper a player steers under its canopy: a controller manager of the
// plane controller manager's shape, owning one manual controller chosen by the player's device
// type and running it while the player holds the controls (control owner 1). The keyboard
// controller (types 3 and 4) moves each of the paratrooper's four steering values (each in
// [-1, 1]) by 4 per second while one key of its pair is held and lets it decay by (1 - 2 dt) per
// frame while neither is; the keys come from the player's input (SetKeys). The pad controller
// (types 0 and 1) takes the two sticks. Types 2 and 5 (and any other value) leave the
// paratrooper without a controller, reported once per change. Main thread only.
#pragma once

#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/ManualController.h"

#include <cstdint>
#include <memory>

class CParatrooper;

// A manual controller of a paratrooper: writes its steering values each update.
class CParatrooperManualController : public CManualController
{
public:
    CParatrooperManualController(CParatrooper* pParatrooper, int32_t iPlayer)
        : CManualController(iPlayer), m_pParatrooper(pParatrooper)
    {
    }
    void SetPlayer(int32_t iPlayer) { m_iPlayerIndex = iPlayer; }
    // Keyboard: the keys of value i's pair (the one that lowers it, the one that raises it).
    virtual void SetKeys(int /*iIndex*/, bool /*bLower*/, bool /*bRaise*/) {}
    // Pad: the two sticks' axes, each in [-1, 1].
    virtual void SetSticks(float /*fA*/, float /*fB*/, float /*fC*/, float /*fD*/) {}

protected:
    CParatrooper* m_pParatrooper; // not owned
};

class CParatrooperControllerManager : public CControllerManager
{
public:
    static constexpr int CONTROLLER_PC = EMCT_KEYBOARD;
    static constexpr int STEERING_VALUES = 4;
    static constexpr float KEY_RATE = 4.0f;   // per second while a key is held
    static constexpr float DECAY_RATE = 2.0f; // share per second lost while no key is held

    // A keyboard controller for player 0, not active until a control owner is set.
    explicit CParatrooperControllerManager(CParatrooper* pOwner);
    ~CParatrooperControllerManager() override;

    // The active controller's update.
    void Update(float fDt) override;
    // 0 or 3: no controller active; 1: the manual controller; other values leave it.
    void SetControlOwner(int32_t iOwner) override;
    int32_t GetControlOwner() const override { return m_iControlOwner; }
    void SetManualControllerMode(int32_t /*iMode*/) override {}
    int32_t GetManualControllerMode() const override { return EMCM_NONE; }
    // A new type replaces the manual controller (see the header); the same type keeps it.
    void SetManualControllerType(int32_t iType) override;
    int32_t GetManualControllerType() const override { return m_iControllerType; }
    void SetPlayer(int32_t iPlayer) override;
    int32_t GetPlayer() const override { return m_iPlayer; }

    // The player's input for the manual controller (nothing without one).
    void SetKeys(int iIndex, bool bLower, bool bRaise);
    void SetSticks(float fA, float fB, float fC, float fD);
    CParatrooperManualController* GetManualController() const { return m_pManual.get(); }
    CParatrooperManualController* GetActiveController() const { return m_pActive; }

private:
    CParatrooper* m_pOwner; // not owned
    std::unique_ptr<CParatrooperManualController> m_pManual;
    CParatrooperManualController* m_pActive = nullptr;
    int32_t m_iControlOwner = 3;
    int32_t m_iControllerType = EMCT_NONE;
    int32_t m_iPlayer = 0;
};
