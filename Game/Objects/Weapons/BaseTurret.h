// What the gun turrets share: the gun positions of bombers (CPlaneTurret) and the guns of
// ground vehicles, ships and train carriages (CVehicleTurret). A turret is an interactive
// object of its own attached to its owner, driven through its cockpit interface by a turret
// controller, firing a turret gun in bursts: shots a burst-interval apart, then a pause with a
// random extra. Its gun's shots go out through the turret's weapon-fired event, to which the
// owner's turret set subscribes the owner. It keeps its permission to shoot, a camera-slot
// flag, whether it turns freely and its type.
//
// The turret's record is the game data's turret record of its type; TurretRecord* below say
// which record field serves which role. Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/TurretCockpit.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <string>

class IWeapon;
struct SBaseTurretConfig;

// The record fields as the turrets read them.
// The shot's sound event: the name of the record's effect, empty without one.
const char* TurretRecordShotSound(const SBaseTurretConfig& record);
// Every n-th shot of the gun trails smoke (the integer the record hands the gun).
int TurretRecordTracerInterval(const SBaseTurretConfig& record);
// The gun's aim error scale.
float TurretRecordSpread(const SBaseTurretConfig& record);
// Local positions of the base, body (yaw) and gun entities: the record's three mount vectors.
const OrvexVector3f& TurretRecordEntityPosition(const SBaseTurretConfig& record, int iEntity);
// The gun model's surfaces that show the muzzle flash: the x of the record's first vector list.
int TurretRecordFlashSurfaceCount(const SBaseTurretConfig& record);
int TurretRecordFlashSurface(const SBaseTurretConfig& record, int iIndex);

class CBaseTurret : public CInteractiveObject, public ITurretCockpit
{
public:
    // The three turret entities, base to gun.
    enum ETurretEntity : int
    {
        ETE_BASE = 0,
        ETE_YAW = 1,
        ETE_GUN = 2,
    };
    // Limits at or beyond these (degrees) let the turret turn freely.
    static constexpr float FREE_YAW_LIMIT = 180.0f;

    explicit CBaseTurret(int iTurretType);
    // Removes its own handler from its gun's fired event.
    ~CBaseTurret() override;

    virtual IWeapon* GetWeapon() = 0;
    virtual CInteractiveObject* GetOwnerObject() = 0;
    virtual CEntity3D* GetBaseEntity() = 0;
    virtual CEntity3D* GetYawEntity() = 0;
    virtual CEntity3D* GetGunEntity() = 0;
    virtual void SetHidden(bool /*bHidden*/) {}
    virtual bool IsHidden() const { return false; }

    int GetTurretType() const override { return m_iTurretType; }
    bool IsReloading() const override { return m_fCooldown >= m_fBurstPause; }

    void SetShootingEnabled(bool bEnabled) { m_bShootingEnabled = bEnabled; }
    bool IsShootingEnabled() const { return m_bShootingEnabled; }
    // The camera-slot flag of the turret's entry.
    void SetFlagB(bool bFlag) { m_bFlagB = bFlag; }
    bool GetFlagB() const { return m_bFlagB; }
    void SetUnlimitedYaw(bool bUnlimited) { m_bUnlimitedYaw = bUnlimited; }
    bool HasUnlimitedYaw() const { return m_bUnlimitedYaw; }

    SPhysicalState& GetPhysicalState() override { return m_Parts; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_Parts; }

    // The gun's fired handler: the weapon goes to every handler of the weapon-fired event.
    void OnGunFired(IWeapon* pWeapon) { m_WeaponFiredEvent.Fire(pWeapon); }
    TFunctorArrayOneArg<IWeapon*>& GetWeaponFiredEvent() { return m_WeaponFiredEvent; }

    const SBaseTurretConfig* GetRecord() const { return m_pRecord; }
    // "GER_Flak38 on ground vehicle Convoy_Flak": the owner's type, kind and name.
    std::string DescribeOwner();
    float GetCooldown() const { return m_fCooldown; }
    float GetBurstPause() const { return m_fBurstPause; }
    int GetShotsInBurst() const { return m_iShotsInBurst; }
    int GetShotsPerBurst() const { return m_iShotsPerBurst; }
    float GetBurstShotInterval() const { return m_fBurstShotInterval; }
    bool IsBurstMode() const { return m_bBurstMode; }
    void SetBurstMode(bool bBurstMode) { m_bBurstMode = bBurstMode; }

    // Free turning when the record's yaw limits reach 180 and -180 degrees.
    static bool IsYawUnlimited(float fYawMinDegrees, float fYawMaxDegrees);
    // The angle wrapped into (-2 pi, 2 pi) by one addition or subtraction of 2 pi.
    static float WrapOnce(float fRadians);

protected:
    // The burst rhythm from the record; the first delay is a random share of the extra.
    void SetUpBursts();
    // The cooldown runs down by dt while it is not negative.
    void CoolDown(float fDeltaTime);
    // Counts a shot into the burst and starts the next wait; false while still cooling.
    bool StartShot();
    // Object type turret, the type, no health, not dead, disabled, the owner's side,
    // immortal and armed; then hidden until the set shows it.
    void SetTurretDescription(const CInteractiveObject* pOwner);
    // One run-log line for the turret its set has built: its file, its owner's kind ("plane",
    // "ship", ...) and type (the name the scenes know the type by), its muzzles, the models it
    // shows and its shot event. The owner's name in the mission is not known yet.
    // The owner's kind and type are kept for DescribeOwner.
    void LogBuilt(const char* szOwnerKind, const char* szOwnerType, int iModels);

    int m_iTurretType;
    const SBaseTurretConfig* m_pRecord = nullptr; // the game data's
    bool m_bShootingEnabled = false;
    bool m_bFlagB = false;
    bool m_bUnlimitedYaw = false;
    float m_fBurstPause = 5.0f;         // s
    float m_fBurstPauseExtra = 0.0f;    // s, the largest random addition to a pause
    float m_fCooldown = 0.0f;           // s
    int m_iShotsInBurst = 0;
    int m_iShotsPerBurst = 10;
    float m_fBurstShotInterval = 0.1f;  // s
    bool m_bBurstMode = true;
    TFunctorArrayOneArg<IWeapon*> m_WeaponFiredEvent{5};

private:
    SPhysicalState m_Parts;
    std::string m_sOwnerKind = "object";
    std::string m_sOwnerType = "?";
};
