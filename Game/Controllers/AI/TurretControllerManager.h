// The controller manager of one turret: whether a controller drives the turret's cockpit and
// which. The AI turret controller (target choice, lead, firing) and the mission's master turret
// AI that hands out targets come with the AI's turret work; until then this manager holds no
// controller: with the AI as owner and switched on it still drives nothing, so a turret aims
// and fires only when something calls its cockpit directly. Main thread only.
#pragma once

class ITurretCockpit;

class CTurretControllerManager
{
public:
    // Who drives the turret: 0 the AI, 3 nobody (the other values are only stored).
    enum EControlOwner : int
    {
        ETCO_AI = 0,
        ETCO_NONE = 3,
    };

    // No controller is current; the turret's fire button is released.
    explicit CTurretControllerManager(ITurretCockpit* pTurret);
    virtual ~CTurretControllerManager() = default;
    CTurretControllerManager(const CTurretControllerManager&) = delete;
    CTurretControllerManager& operator=(const CTurretControllerManager&) = delete;

    // The current controller's step; nothing while none is current.
    virtual void Update(float fDeltaTime);
    // The same owner changes nothing; 3 zeroes the turret's turning-rate inputs and leaves no
    // controller current.
    virtual void SetControlOwner(int iOwner);
    virtual int GetControlOwner() const { return m_iControlOwner; }

    // The AI controller on (waiting for a target) or off.
    void EnableAI(bool bEnable) { m_bAIEnabled = bEnable; }
    bool IsAIEnabled() const { return m_bAIEnabled; }
    ITurretCockpit* GetTurret() const { return m_pTurret; }

private:
    ITurretCockpit* m_pTurret; // not owned
    int m_iControlOwner = ETCO_NONE;
    bool m_bAIEnabled = false;
};
