// A camera that rides with a bomb (kind 1), torpedo (kind 2) or rocket (kind 3) from its
// release to its impact: from behind at a distance that changes as the projectile nears its
// target point, turning about it as the impact approaches, zooming (rockets), shaking, and
// publishing every field of view it sets through its event. Nothing in the game makes one.
//
// The target point: a rocket's own aim point; for a bomb or torpedo the ground (terrain or
// water) under the projectile when it was set, since its rack holds no aim point of its own.
// Chosen amounts: the up offset behind the projectile is 0.6 and the left one 0.3, both eased in
// over the first 2.5 s; the torpedo's orbit widens by 25 over 2 s and 10 over 3 s, tilts by
// 0.47123894 rad and turns by pi over 3 s. Bombs and rockets turn about the projectile only once
// they are near their target.
//
// The camera listens to the bullet factory's end of bullets: a projectile retired to its pool
// (or deleted) while the camera follows it is dropped and never read again; the camera then
// stays where it is, as it does when the projectile stops flying. Main thread only.
#pragma once

#include "Game/Cameras/BaseCamera.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <memory>

class CSimpleNoise3D;
class IBullet;

class CBulletCamera : public CBaseCamera
{
public:
    static constexpr float START_DISTANCE = 0.5f;
    static constexpr float START_FIELD_OF_VIEW = 1.0471976f; // 60 degrees
    static constexpr float MIN_ROCKET_FIELD_OF_VIEW = 0.10367256f;
    static constexpr float UP_OFFSET = 0.6f;
    static constexpr float LEFT_OFFSET = 0.3f;

    CBulletCamera();
    ~CBulletCamera() override;

    // Follows the projectile from now on (null: follows nothing).
    virtual void SetProjectile(IBullet* pProjectile);
    // The noise speeds (12, 11, 12); the active flag is left as it is.
    void Activate() override;
    // The distance back to 0.5.
    void Deactivate() override;
    void Update(float fDt) override;

    // Calls the event's handler, when one is bound, with the field of view.
    void SetFieldOfViewAndNotify(float fFieldOfView);
    // Looks along the direction with a level horizon.
    void LookAlong(const OrvexVector3f& vDirection);

    TFunctorSingleOneArg<float>& GetFieldOfViewEvent() { return m_FieldOfViewEvent; }
    IBullet* GetProjectile() const { return m_pProjectile; }
    float GetDistance() const { return m_fDistance; }
    float GetStartDistance() const { return m_fStartDistance; }
    const OrvexVector3f& GetTargetPoint() const { return m_vTargetPoint; }
    bool IsClosePhase() const { return m_bClosePhase; }
    bool IsOrbitPhase() const { return m_bOrbitPhase; }
    float GetClock() const { return m_fClock; }
    float GetThirdClock() const { return m_fThirdClock; }

    // The bullet factory's handler for a bullet that ended.
    void OnBulletEnded(IBullet* pBullet);

private:
    struct STemporary;
    void FollowKind(int iKind, float fDt, STemporary& t);

    IBullet* m_pProjectile = nullptr; // not owned
    std::unique_ptr<CSimpleNoise3D> m_spNoise;
    float m_fDistance = 0.0f;
    float m_fStartDistance = 0.0f;
    float m_fClock = 0.0f;
    float m_fSecondClock = 0.0f;
    float m_fThirdClock = 0.0f;
    bool m_bClosePhase = false;
    bool m_bOrbitPhase = false;
    OrvexVector3f m_vTargetPoint{0.0f, 0.0f, 0.0f};
    TFunctorSingleOneArg<float> m_FieldOfViewEvent;
};
