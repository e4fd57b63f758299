// Fixtures of the heavy weapons' and flak tests: a carrier that answers the racks' questions,
// the tuning of the heavy kinds in every difficulty, and a weapon whose fired event the test
// reads.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Weapons/HeavyWeaponOwner.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"

namespace WeaponsTest
{
// A plane (or vehicle) carrying racks: it releases from its own frame.
class CTestCarrier : public CTestTarget, public IHeavyWeaponOwner
{
public:
    explicit CTestCarrier(int32_t eType = EOT_PLANE, int32_t iPlayer = 0) : CTestTarget(eType, iPlayer) {}
    CEntity3D* GetReleaseEntity() override { return this; }
    float GetPresentSpeed() const override { return m_fPresentSpeed; }
    float GetSpeedLimit() const override { return m_fSpeedLimit; }
    bool IsFullyManual() const override { return m_bManual; }
    bool GetAimDirection(OrvexVector3f& vDirection) const override
    {
        vDirection = m_vAim;
        return m_bManual;
    }

    float m_fPresentSpeed = 0.0f;
    float m_fSpeedLimit = 1000.0f;
    bool m_bManual = false;
    OrvexVector3f m_vAim{1.0f, 0.0f, 0.0f};
};

// The heavy kinds' tuning in every difficulty and the world's gravity; defaults afterwards.
class CHeavyTuning
{
public:
    CHeavyTuning()
    {
        CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
        physics.m_fGravity = -10.0f;
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
        {
            for (int k = EBT_BOMB; k <= EBT_ROCKET; ++k)
            {
                float* pValues = physics.m_afWeapons[k][d];
                pValues[CPhysicsData::WV_BULLET_TTL] = 20.0f;
                pValues[CPhysicsData::WV_EXPLOSION_DAMAGE] = 500.0f;
                pValues[CPhysicsData::WV_EXPLOSION_RANGE] = 20.0f;
                pValues[CPhysicsData::WV_PLAYER_RANGE_MULT] = 2.0f;
                pValues[CPhysicsData::WV_BULLET_SPEED] = 200.0f;
            }
            physics.m_afWeapons[EBT_TORPEDO][d][CPhysicsData::WV_BULLET_SPEED_WATER] = 20.0f;
            physics.m_afWeapons[EBT_TORPEDO][d][CPhysicsData::WV_MAX_DROP_ALTITUDE] = 100.0f;
            physics.m_afWeapons[EBT_ROCKET][d][CPhysicsData::WV_BULLET_ACCELERATION] = 400.0f;
            physics.m_afWeapons[EBT_ROCKET][d][CPhysicsData::WV_BULLET_TTL] = 5.0f;
        }
    }
    ~CHeavyTuning() { CGlobalData::GetInstance()->m_physicsData.SetDefaults(); }
};

// Counts the fired events and the ammunition notifications of a weapon.
class CWeaponEvents
{
public:
    void OnFired(IWeapon*) { ++m_iFired; }
    void OnAmmo(IWeapon::SWeaponAmmoChangeDesc* pChange) { m_vDeltas.push_back(pChange->m_iDelta); }
    int m_iFired = 0;
    std::vector<int> m_vDeltas;
};
} // namespace WeaponsTest
