// The controller manager of one turret: it owns the turret's AI turret controller and decides
// whether it runs. The AI drives the turret only while the AI is the control owner (0) and the
// turret has switched its AI on (EnableAI), which makes the controller wait for a target from
// the mission's master turret AI. Owner 3 stops the AI and zeroes the turret's turning-rate
// inputs. Main thread only.
#pragma once

#include "Game/Controllers/ControllerManager.h"

class CAITurretController;
class ITurretCockpit;

class CTurretControllerManager : public CControllerManager
{
public:
    // Who drives the turret: 0 the AI, 3 nobody (the other values are only stored).
    enum EControlOwner : int
    {
        ETCO_AI = 0,
        ETCO_NONE = 3,
    };

    // Makes the AI controller; no controller is current; the turret's fire button is released.
    explicit CTurretControllerManager(ITurretCockpit* pTurret);
    ~CTurretControllerManager() override;
    CTurretControllerManager(const CTurretControllerManager&) = delete;
    CTurretControllerManager& operator=(const CTurretControllerManager&) = delete;

    // The current controller's step; nothing while none is current.
    void Update(float fDeltaTime) override;
    // The same owner changes nothing; 0 makes the AI controller current; 3 zeroes the turret's
    // turning-rate inputs and leaves no controller current.
    void SetControlOwner(int32_t iOwner) override;
    int32_t GetControlOwner() const override { return m_iControlOwner; }
    void SetManualControllerMode(int32_t /*iMode*/) override {}
    int32_t GetManualControllerMode() const override { return EMCM_POINTER; }
    void SetManualControllerType(int32_t /*iType*/) override {}
    int32_t GetManualControllerType() const override { return EMCT_KEYBOARD_MOUSE; }
    void SetPlayer(int32_t /*iPlayer*/) override {}
    int32_t GetPlayer() const override { return 0; }

    // The AI controller on (waiting for a target) or off.
    void EnableAI(bool bEnable);
    bool IsAIEnabled() const;
    ITurretCockpit* GetTurret() const { return m_pTurret; }
    CAITurretController* GetAIController() const { return m_pAIController; }
    IController* GetCurrentController() const { return m_pCurrentController; }

private:
    ITurretCockpit* m_pTurret;                          // not owned
    CAITurretController* m_pAIController = nullptr;     // owned
    IController* m_pCurrentController = nullptr;        // the AI controller or none
    int32_t m_iControlOwner = ETCO_NONE;
};
