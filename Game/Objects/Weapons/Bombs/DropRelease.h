// The release of a bomb or torpedo from its rack: the bullet takes the plane's release frame
// and place, and leaves along the plane's heading at its present speed (capped at its limit,
// never climbing); where it will land comes from the rack's prediction: a player's rack's last
// one (the bomb sight's) while it is valid, otherwise a new one. Without a valid prediction
// (nothing under the path, or a gravity that does not pull down) the drop has no height to
// meet: it falls until its life ends, and its bullet must not renew that life.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

class CEntity3D;
class IWeapon;
struct SBulletParams;

struct SDropRelease
{
    OrvexVector3f m_vVelocity; // units/s
    OrvexVector3f m_vImpact;   // the predicted impact
    bool m_bWater = false;     // the impact is on water
    bool m_bValid = false;     // the impact is where the fall ends
};

// Turns and places the bullet as released and returns its fall.
SDropRelease TakeDropRelease(IWeapon* pWeapon, CEntity3D& bullet, const SBulletParams& params);
// Where a drop released at vStart with the velocity is after fTime s under the world's gravity.
OrvexVector3f FallPosition(const OrvexVector3f& vStart, const OrvexVector3f& vVelocity, float fTime);
// Turns the entity so that its forward axis is the unit direction, keeping its side axis as near
// as it was (its roll kept).
void FaceAlong(CEntity3D& entity, const OrvexVector3f& vDirection);
