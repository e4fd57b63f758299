// A vehicle's turret set: the turrets of a ground vehicle's, ship's or train carriage's record
// (other kinds get none), scaled with the vehicle. A ground vehicle carries its turrets as
// children of its entity; a ship's and a carriage's turrets are placed by the set every frame
// from the vehicle's transform (their turn only while hidden). Hidden mode, the far detail
// level that the vehicle switches by the camera's distance, hides every turret. Main thread
// only.
#pragma once

#include "Game/Objects/Weapons/TurretsSetup.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CBaseVehicle;

class CBaseVehicleTurretsSetup : public CTurretsSetup
{
public:
    explicit CBaseVehicleTurretsSetup(CBaseVehicle* pVehicle);

    // Places the turrets that are not the vehicle's children, then the base update.
    void Update(float fDeltaTime) override;
    // Puts each turret that is not the vehicle's child where the vehicle carries it (and turns
    // it with the vehicle while hidden). Runs whether or not the set is enabled: a disarmed ship
    // still carries its guns.
    void PlaceLooseTurrets();
    // Stores the flag and hides or shows every turret.
    virtual void SetTurretsHidden(bool bHidden);

    bool AreTurretsHidden() const { return m_bHidden; }
    bool IsAttached() const { return m_bAttached; }
    CBaseVehicle* GetVehicle() const { return m_pVehicle; }
    // The vehicle's uniform scale the turrets take (1 while the vehicle has none).
    static float ModelScaleOf(const CBaseVehicle* pVehicle);

private:
    CBaseVehicle* m_pVehicle; // not owned
    bool m_bAttached = true;
    CVectorSimple<OrvexVector3f> m_LocalPositions{5, 1.5f};
    CVectorSimple<OrvexMatrix3x3> m_LocalRotations{5, 1.5f};
    bool m_bHidden = true;
};
