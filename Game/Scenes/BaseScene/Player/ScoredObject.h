// What the player's kill and score counters read of an object the player hit or destroyed, taken
// from the object by the player object (CPlayer) at the moment of the hit or kill, so that the
// counters need no live game object. Main thread only.
#pragma once

#include <cstdint>

struct SScoredObject
{
    // The bullet kind of a kill that did not come from a bullet.
    static constexpr int32_t NO_BULLET = -1;

    int32_t m_iObjectType = -1;          // EObjectType
    bool m_bMarked = false;              // carries the player's marker flag
    bool m_bDead = false;                // destroyed before the hit
    bool m_bSameSide = false;            // on the side of the player's plane
    bool m_bPlaneBuilding = false;       // a building whose record's type name is "PLANE"
    bool m_bNoMachineGunHitScore = false; // a ship whose record gives machine-gun hits no value
    float m_fExtraKillScore = 0.0f;      // a plane's own kill score from its record
    int32_t m_iBulletType = NO_BULLET;   // EWeaponType of the bullet
};
