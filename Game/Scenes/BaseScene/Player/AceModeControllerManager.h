// The controllers of ace mode's aim: a controller manager of the plane controller manager's
// shape whose one manual controller (CAceModeManualController, whatever the device type: the
// axis signals of the input adapter are the same for a pad and for the keyboard and mouse)
// moves the aim point of the AI pilot's attack around the target with the player's two axes.
// The aim offset stays where the stick leaves it, limited by how far the target is from the
// line of flight. Owned by the player's ace mode (CAceModeHelper). Main thread only.
#pragma once

#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/ManualController.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"

#include <cstdint>
#include <memory>

class CAceModeHelper;

// A controller of ace mode's aim; its own update does nothing.
class CAceModeController : public IController
{
public:
    explicit CAceModeController(CAceModeHelper* pAceMode) : m_pAceMode(pAceMode) {}
    void Update(float /*fDeltaTime*/) override {}
    CAceModeHelper* GetAceMode() const { return m_pAceMode; }

protected:
    CAceModeHelper* m_pAceMode; // not owned
};

class CAceModeManualController : public CAceModeController, public CManualController
{
public:
    // The reach of the aim offset: m, and the most a tenth of the distance to a ground
    // target may give.
    static constexpr float MAX_REACH = 15.0f;
    static constexpr float GROUND_REACH_SHARE = 0.1f;
    // The offset moves at (lateral + 5) units per second, at most 40.
    static constexpr float SPEED_BASE = 5.0f;
    static constexpr float MAX_SPEED = 40.0f;
    // s of the target's flight the base point leads a plane target by
    static constexpr float LEAD_TIME = 0.2f;

    // Takes the player's two axis signals of the input adapter (when there is one).
    CAceModeManualController(CAceModeHelper* pAceMode, int32_t iPlayer);
    // Lets go of the axis signals it took, and only of those.
    ~CAceModeManualController() override;
    CAceModeManualController(const CAceModeManualController&) = delete;
    CAceModeManualController& operator=(const CAceModeManualController&) = delete;

    // Moves the aim offset by the axes and writes the aim point; nothing without a target.
    void Update(float fDeltaTime) override;
    // Axis 0 or 1 of the player's input (-1 .. 1); other axes are ignored.
    void OnAxisSignal(int32_t iAxis, float fValue);
    void OnAxis(const CInputAdapter::SAxisAnalogSignal& signal) { OnAxisSignal(signal.m_iId, signal.m_fValue); }
    // Another player: the signals move to that player's.
    void SetPlayer(int32_t iPlayer);
    float GetAxis(int32_t iAxis) const { return iAxis == 0 ? m_fAxis0 : (iAxis == 1 ? m_fAxis1 : 0.0f); }

private:
    void Bind(int32_t iPlayer);
    void Unbind();

    int32_t m_iBoundPlayer = -1; // the player whose signals are bound, -1 none
    float m_fAxis0 = 0.0f;
    float m_fAxis1 = 0.0f;
};

// One manual controller per kind of device, each the manual controller as it is; the ace
// mode's manager makes none of them (its manual controller serves every device).
class CAceModeXBoxController final : public CAceModeManualController
{
public:
    using CAceModeManualController::CAceModeManualController;
};

class CAceModePCController final : public CAceModeManualController
{
public:
    using CAceModeManualController::CAceModeManualController;
};

class CAceModePS3MoveController final : public CAceModeManualController
{
public:
    using CAceModeManualController::CAceModeManualController;
};

class CAceModeControllerManager : public CControllerManager
{
public:
    explicit CAceModeControllerManager(CAceModeHelper* pAceMode) : m_pAceMode(pAceMode) {}
    ~CAceModeControllerManager() override = default;

    // The active controller's update.
    void Update(float fDeltaTime) override;
    // 0 or 3: no controller active; 1: the manual controller; other values leave it.
    void SetControlOwner(int32_t iOwner) override;
    int32_t GetControlOwner() const override { return m_iControlOwner; }
    // The steering scheme does not matter to the aim: it stays 3.
    void SetManualControllerMode(int32_t /*iMode*/) override {}
    int32_t GetManualControllerMode() const override { return EMCM_NONE; }
    // A new type makes a new manual controller (the same for every type); the same type keeps it.
    void SetManualControllerType(int32_t iType) override;
    int32_t GetManualControllerType() const override { return m_iType; }
    void SetPlayer(int32_t iPlayer) override;
    int32_t GetPlayer() const override { return m_iPlayer; }

    CAceModeManualController* GetManualController() const { return m_pManual.get(); }
    CAceModeManualController* GetActiveController() const { return m_pActive; }

private:
    CAceModeHelper* m_pAceMode; // not owned
    std::unique_ptr<CAceModeManualController> m_pManual;
    CAceModeManualController* m_pActive = nullptr;
    int32_t m_iControlOwner = 3;
    int32_t m_iType = EMCT_NONE;
    int32_t m_iPlayer = 0;
};
