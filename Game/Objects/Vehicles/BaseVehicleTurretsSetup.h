// A vehicle's turret set: the turrets its record mounts, updated while the set is enabled and
// switched with the vehicle (shown or hidden, enabled, allowed to shoot, immortal, destroyed,
// low detail). The turrets themselves come with the weapons; until then the set holds none
// and keeps only its switches.
#pragma once

class CBaseVehicle;

class CBaseVehicleTurretsSetup
{
public:
    explicit CBaseVehicleTurretsSetup(CBaseVehicle* pVehicle) : m_pVehicle(pVehicle) {}

    void Update(float /*fDeltaTime*/) { ++m_iUpdates; }
    bool IsEnabled() const { return m_bEnabled; }
    // The set and every turret.
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    // Every turret's description rewritten with the dead flag.
    void SetTurretsDestroyed(bool bDestroyed) { m_bDestroyed = bDestroyed; }
    void SetTurretsShootingEnabled(bool bShooting) { m_bShooting = bShooting; }
    void SetTurretsImmortal(bool bImmortal) { m_bImmortal = bImmortal; }
    // Every turret's entity shown or hidden.
    void SetTurretsActive(bool bActive) { m_bActive = bActive; }
    // Every turret's low-detail mesh (far) or its intact one.
    void SetLowDetail(bool bFar) { m_bLowDetail = bFar; }
    int GetTurretCount() const { return 0; }

    CBaseVehicle* GetVehicle() const { return m_pVehicle; }
    bool AreTurretsDestroyed() const { return m_bDestroyed; }
    bool IsShootingEnabled() const { return m_bShooting; }
    bool AreTurretsImmortal() const { return m_bImmortal; }
    bool AreTurretsActive() const { return m_bActive; }
    bool IsLowDetail() const { return m_bLowDetail; }
    int GetUpdateCount() const { return m_iUpdates; }

private:
    CBaseVehicle* m_pVehicle; // not owned
    bool m_bEnabled = true;
    bool m_bDestroyed = false;
    bool m_bShooting = true;
    bool m_bImmortal = false;
    bool m_bActive = true;
    bool m_bLowDetail = false;
    int m_iUpdates = 0;
};
