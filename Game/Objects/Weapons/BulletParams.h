// The description of a projectile: what a weapon writes before each shot and what a bullet
// copies whole when it is launched. The kind indexes the bullet factory's pools (0 machine-gun
// ray bullet, 1 bomb, 2 torpedo, 3 rocket, 4 flak shell, 5 scripted fake flak shell, 6 to 48
// turret-gun ray bullets); 49 is a weapon that has not described its bullet yet.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

struct SBulletParams
{
    // Bullet kinds the factory keeps pools for, and the kind of no bullet.
    static constexpr int KIND_COUNT = 49;
    static constexpr int KIND_NONE = 49;

    int m_iBulletType = KIND_NONE;
    float m_fLifeTime = 0.0f;        // s; counts down in the bullet
    float m_fDamage = 0.0f;          // ballistic damage of one hit
    float m_fExplosionDamage = 0.0f;
    float m_fExplosionRange = 0.0f;
    float m_fSpeed = 0.0f;           // units/s
    OrvexVector3f m_vDirection;      // unit flight direction at launch
    OrvexVector3f m_vLauncherVelocity; // added to the motion with flag 1
    OrvexVector3f m_vStartPosition;  // muzzle or release point
    bool m_bVisualOnly = false;      // flag 0: no hit test of its own
    bool m_bAddLauncherVelocity = false; // flag 1
    bool m_bTrailAtLaunch = false;   // flag 2: takes a smoke trail at launch
    bool m_bVisibleAtLaunch = false; // flag 3: a tracer, shown from launch
    bool m_bTrailAtFirstUpdate = false; // flag 4
    bool m_bShowAtFirstUpdate = false;  // flag 5: hidden at launch, shown where it has got to

    // A kind the factory has a pool for.
    static bool IsPooledKind(int iKind) { return iKind >= 0 && iKind < KIND_COUNT; }
};
