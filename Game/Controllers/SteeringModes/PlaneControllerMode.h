// A plane's steering mode: it sits between the player's manual controller and the plane's own
// cockpit, a cockpit towards the controller and a plane controller towards the plane. Both
// modes pass the stick, throttle, buttons and orders through; the controller always reads
// full throttle back and no buttons. The simulation scheme drops the look pair, the virtual
// one (arcade and pointer schemes) passes it on: there the plane's flight model steers the
// plane's virtual target instead. The plane controller manager owns the mode. Main thread only.
#pragma once

#include "Game/Controllers/Controller.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"

class CPlaneControllerMode : public ICockpit, public CPlaneController
{
public:
    // pCockpit: the plane's own cockpit (not owned); the plane is the cockpit's.
    explicit CPlaneControllerMode(ICockpit* pCockpit);
    // The plane the mode reports follows the cockpit.
    void SetCockpit(ICockpit* pCockpit) override;

    // Kept as the last input, then passed to the plane's cockpit.
    void SetSteering(const OrvexVector2f& vSteering, float fRudder) override;
    OrvexVector2f GetSteering() const override { return GetCockpit()->GetSteering(); }
    float GetRudder() const override { return GetCockpit()->GetRudder(); }
    void SetThrottle(float fThrottle) override { GetCockpit()->SetThrottle(fThrottle); }
    void SetThrottleDirect(float /*fThrottle*/) override {}
    float GetThrottle() const override { return 1.0f; }
    void SetButton(int32_t iButton, bool bPressed) override { GetCockpit()->SetButton(iButton, bPressed); }
    bool GetButton(int32_t /*iButton*/) const override { return false; }
    void SetViewMode(int32_t /*iFlags*/) override {}
    int32_t GetViewMode() const override { return 0; }
    void SetOrder(ECockpitOrders eOrder) override { GetCockpit()->SetOrder(eOrder); }
    void SetLook(const OrvexVector2f& /*vLook*/) override {}
    CBasePlane* GetPlane() override { return m_pPlane; }
    // An event that nothing fires: the mode makes no bullets.
    TFunctorArrayOneArg<IBullet*>& GetBulletCreatedEvent() override { return m_NoBullets; }
    bool IsBoostRequested() const override { return GetCockpit()->IsBoostRequested(); }
    void SetBoostAllowed(bool bAllowed) override { GetCockpit()->SetBoostAllowed(bAllowed); }

    // The last steering and rudder back to 0.
    void Reset() override;
    OrvexVector2f GetLastSteering() const { return m_vLastSteering; }
    float GetLastRudder() const { return m_fLastRudder; }

private:
    CBasePlane* m_pPlane; // the plane of the cockpit at construction; not owned
    OrvexVector2f m_vLastSteering{0.0f, 0.0f};
    float m_fLastRudder = 0.0f;
    TFunctorArrayOneArg<IBullet*> m_NoBullets{1};
};

// Steering scheme 1: the stick turns the plane at the rates it asks for; no look pair.
class CSimulationPlaneControllerMode : public CPlaneControllerMode
{
public:
    using CPlaneControllerMode::CPlaneControllerMode;
};

// Steering schemes 0 and 2: the plane chases its virtual target; the look pair goes through.
class CVirtualPlaneControllerMode : public CPlaneControllerMode
{
public:
    using CPlaneControllerMode::CPlaneControllerMode;
    void SetLook(const OrvexVector2f& vLook) override { GetCockpit()->SetLook(vLook); }
};
