// An armed object's set of gun turrets: made from the turret entries of the object's record,
// placed on it, updated every frame while the set is enabled and switched together (shown,
// enabled, armed, allowed to shoot, immortal, destroyed). The set owns its turrets; the owner
// is subscribed to each turret's weapon-fired event and relays the shots to its own.
// CPlaneTurretsSetup is a bomber's; the vehicles' is CBaseVehicleTurretsSetup. Main thread only.
//
// An entry's turret is found by its file name, compared exactly (letter case too) with the 81
// turret files of the game data; an entry naming none of them is reported and left out.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CBasePlane;
class CBaseTurret;
class CInteractiveObject;
class IWeapon;
struct STurretSlotConfig;

// The turret type (ETurrets) of a turret file name ("XML\\TurretConfig\\<name>.xml"), compared
// exactly; TURRET_TYPES_COUNT (81) when none matches or there is no name.
int GetTurretTypeByFileName(const char* szFileName);

class CTurretsSetup
{
public:
    using CTurretList = CVectorSimple<CBaseTurret*>;

    CTurretsSetup() = default;
    // Fires the set's own weapon-fired event with the weapon.
    virtual void OnWeaponFired(IWeapon* pWeapon);
    // Deletes every turret.
    virtual ~CTurretsSetup();
    CTurretsSetup(const CTurretsSetup&) = delete;
    CTurretsSetup& operator=(const CTurretsSetup&) = delete;
    // Every turret's update, while the set is enabled.
    virtual void Update(float fDeltaTime);

    CTurretList& GetTurrets() { return m_Turrets; }
    int GetTurretCount() const { return m_Turrets.GetCount(); }
    bool IsEnabled() const { return m_bEnabled; }
    // The set's flag and every turret's enabling.
    void SetEnabled(bool bEnabled);
    void SetTurretsEntityActive(bool bActive);
    void SetTurretsShootingEnabled(bool bEnabled);
    // Every turret's description rewritten with the dead flag; nothing else of it changes.
    void SetTurretsDestroyed(bool bDestroyed);
    void SetTurretsArmed(bool bArmed);
    void SetTurretsImmortal(bool bImmortal);
    TFunctorArrayOneArg<IWeapon*>& GetWeaponFiredEvent() { return m_WeaponFiredEvent; }

    // Entries left out because their file names no turret.
    int GetSkippedEntries() const { return m_iSkippedEntries; }

protected:
    // The entry's turret type, or -1 (reported, counted) when its file names no turret.
    int TurretTypeOfEntry(const STurretSlotConfig& entry, const CInteractiveObject* pOwner, const char* szCaller);

    bool m_bEnabled = true;
    TFunctorArrayOneArg<IWeapon*> m_WeaponFiredEvent{5};
    CTurretList m_Turrets{5, 1.5f};
    int m_iSkippedEntries = 0;
};

class CPlaneTurretsSetup : public CTurretsSetup
{
public:
    // The turrets of the plane's record: each set up, a child of the plane at the entry's
    // place and turn (the record's angles are radians), its shots relayed by the plane.
    explicit CPlaneTurretsSetup(CBasePlane* pPlane);

    CBasePlane* GetPlane() const { return m_pPlane; }

private:
    CBasePlane* m_pPlane; // not owned
};
