// A sound object: one event of the sound system that game code keeps and steers (engine and
// cockpit loops, weapon and vehicle sounds, script sounds, voices, music). ISoundObject3D adds
// a position, fixed or following a 3D entity. The sound manager creates them (CSoundManager);
// the caller owns and deletes them, after Stop or Release. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

class IWorldPlacement;
class OrvexVector3f;

class ISoundObject
{
public:
    virtual ~ISoundObject() = default;
    // Starts the event (taking one first when the object holds none); false when there is no
    // event to start or it would not start.
    virtual bool Play() = 0;
    // Stops at once or through the event's own fade-out; a deferred object then gives its
    // event back.
    virtual void Stop(bool bImmediate) = 0;
    // Plays and raises the volume from 0 to its current value x fVolumeFactor over fDuration
    // seconds.
    virtual bool PlayWithFadeIn(float fDuration, float fVolumeFactor) = 0;
    // Lowers the volume to 0 over fDuration seconds, then stops at once.
    virtual void FadeOut(float fDuration) = 0;
    // Releases the sustain point of the named parameter; true when that was done.
    virtual bool KeyOff(const char* szParameter) = 0;
    virtual void SetVolume(float fVolume) = 0;
    virtual float GetVolume() const = 0;  // 1 without an event
    // 1 is the unchanged pitch (the playing speed).
    virtual void SetPitch(float fPitch) = 0;
    virtual float GetPitch() const = 0;  // 1 without an event
    virtual bool IsPlaying() const = 0;
    virtual void SetPaused(bool bPaused) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetMute(bool bMute) = 0;
    virtual bool IsMuted() const = 0;
    virtual void SetParameter(const char* szParameter, float fValue) = 0;
    // Gives the event back to the sound manager; it sounds on until it ends by itself. The
    // object can then be deleted.
    virtual void Release() = 0;
    // Called with the object when its event finishes (from within the sound manager's update).
    // The handler must not delete the object it is told about: the delegate is part of it.
    virtual TFunctorSingleOneArg<ISoundObject*>& GetEndFunctor() = 0;
    // Takes an event now (for a deferred object) without starting it.
    virtual void Prepare() = 0;
    // Gives the event back without stopping it.
    virtual void Unprepare() = 0;
};

class ISoundObject3D : public virtual ISoundObject
{
public:
    // Follows the entity (null: stops following); the first update after it reports no motion.
    // Any entity is a placement; the object reads only where it is.
    virtual void AttachTo(const IWorldPlacement* pEntity) = 0;
    // The reported velocity is zero for the next fSeconds seconds (after a jump of the entity).
    virtual void SuppressVelocity(float fSeconds) = 0;
    // Scales the velocity measured from the followed entity (the Doppler shift it makes).
    virtual void SetVelocityFactor(float fFactor) = 0;
    // The position used while no entity is followed.
    virtual void SetPosition(const OrvexVector3f& vPosition) = 0;
};
