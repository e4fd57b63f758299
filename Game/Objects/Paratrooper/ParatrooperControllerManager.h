// The controllers of a paratrooper a player steers under its canopy: a controller manager of the
// plane controller manager's shape, owning one manual controller chosen by the player's device
// type and running it while the player holds the controls (control owner 1). Each update of the
// manual controller writes the paratrooper's two steering pairs (first x, first y, second x,
// second y; each in [-1, 1]).
//
// The keyboard controller (types 3 and 4) reads fixed keys, not Config.xml's bindings: the arrows
// move the first pair, A and D the second x, W and S the second y. A value moves by 4 a second
// while a key of its pair is held (the first key of the pair when both are) and loses 2 dt of
// itself each frame while neither is. The pad controller (types 0 and 1) reads the sticks of the
// device the player's set holds when it is made: (a, b) and (c, d) steer the pairs (-c, d) and
// (a, -b); without a device it stays idle. Types 2 and 5 (and any other value) leave the
// paratrooper without a controller, reported once per change. Main thread only.
#pragma once

#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/ManualController.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"

#include <cstdint>
#include <memory>

class CParatrooper;

// A controller of a paratrooper; its own update does nothing.
class CParatrooperController : public IController
{
public:
    explicit CParatrooperController(CParatrooper* pParatrooper) : m_pParatrooper(pParatrooper) {}
    void Update(float /*fDeltaTime*/) override {}
    CParatrooper* GetParatrooper() const { return m_pParatrooper; }

protected:
    CParatrooper* m_pParatrooper; // not owned
};

// A paratrooper's controller a player drives: each update writes the steering pairs.
class CParatrooperManualController : public CParatrooperController, public CManualController
{
public:
    static constexpr int STEERING_VALUES = 4;

    CParatrooperManualController(CParatrooper* pParatrooper, int32_t iPlayer)
        : CParatrooperController(pParatrooper), CManualController(iPlayer)
    {
    }
    ~CParatrooperManualController() override = default;
    void Update(float fDeltaTime) override = 0;
    virtual void SetPlayer(int32_t iPlayer) { m_iPlayerIndex = iPlayer; }
    // The last values written (first x, first y, second x, second y).
    float GetValue(int iIndex) const { return iIndex >= 0 && iIndex < STEERING_VALUES ? m_afValues[iIndex] : 0.0f; }

protected:
    // The values, each clamped to [-1, 1], to the paratrooper.
    void Write();

    float m_afValues[STEERING_VALUES] = {};
};

class CParatrooperPCController final : public CParatrooperManualController
{
public:
    // The engine key codes of the keys (the key-name table's VGLK_ codes).
    static constexpr uint8_t KEY_UP = 28;
    static constexpr uint8_t KEY_DOWN = 29;
    static constexpr uint8_t KEY_LEFT = 30;
    static constexpr uint8_t KEY_RIGHT = 31;
    static constexpr uint8_t KEY_A = 'A';
    static constexpr uint8_t KEY_D = 'D';
    static constexpr uint8_t KEY_S = 'S';
    static constexpr uint8_t KEY_W = 'W';
    static constexpr float KEY_RATE = 4.0f;   // per second while a key is held
    static constexpr float DECAY_RATE = 2.0f; // share per second lost while no key is held

    using CParatrooperManualController::CParatrooperManualController;
    // The keys as the input adapter holds them now (none without an adapter).
    void Update(float fDeltaTime) override;
};

class CParatrooperXBoxController : public CParatrooperManualController
{
public:
    // Takes the device the player's set holds now (the pad of a pad set); another player takes
    // that player's.
    CParatrooperXBoxController(CParatrooper* pParatrooper, int32_t iPlayer);
    void SetPlayer(int32_t iPlayer) override;
    // Nothing without a device; a device that is no pad, or one gone since, gives 0.
    void Update(float fDeltaTime) override;
    // A device was there when the controller was made (its identifiers are not both -1).
    bool IsValid() const { return m_bValid; }

private:
    void TakeDevice();

    TInputDeviceHandle m_Device;
    bool m_bValid = false;
};

// The other console's pad: the pad controller as it is. The manager never makes one.
class CParatrooperPSController final : public CParatrooperXBoxController
{
public:
    using CParatrooperXBoxController::CParatrooperXBoxController;
};

class CParatrooperControllerManager : public CControllerManager
{
public:
    static constexpr int CONTROLLER_PC = EMCT_KEYBOARD;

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
