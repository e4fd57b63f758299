// The hidden guns of a flak zone: each Fire describes one flak shell (kind 4) that bursts at a
// random point of the zone's box, in the air or on the ground under it, and raises the fired
// event, which the mission has bound to its bullet factory. The zone owns its weapon. Main
// thread only.
#pragma once

#include "Game/Objects/Weapons/BaseWeapon.h"

class CFragObject;

class CFragWeapon : public CBaseWeapon
{
public:
    // What a shell starts with before the zone's values replace them.
    static constexpr float SHELL_DAMAGE = 1.0f;
    static constexpr float SHELL_EXPLOSION_RANGE = 30.0f;
    // Ground bursts look for the ground from this height down.
    static constexpr float GROUND_PROBE_HEIGHT = 400.0f;
    // The random offset reaches half the zone's extent each way.
    static constexpr float OFFSET_SCALE = 0.5f;

    explicit CFragWeapon(CFragObject* pZone);

    // Describes a shell at a random point of the zone and raises the fired event.
    void Fire() override;
    void Update(float /*fDeltaTime*/) override {}

    CFragObject* GetZone() const { return m_pZone; }
    // Shells described since the weapon was made.
    int GetShellsFired() const { return m_iShellsFired; }

private:
    CFragObject* m_pZone; // the owner
    int m_iShellsFired = 0;
};
