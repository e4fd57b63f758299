// The sound part of an interactive object, held by its sound extension and updated every
// frame. The base plays the hit event (a one-shot 3D event at the owner) when the owner's
// health ratio falls and the destroyed event when the owner dies. CBuildingSoundModel adds a
// burning building's fire, CVehicleSoundModel a vehicle's engine loop. Events are played by
// their path names through the engine's sound manager; an empty name plays nothing.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CInteractiveObject;
class CSoundManager;

class CSoundModel
{
public:
    // Keeps the names (null: none), takes the owner's health ratio and follows its health
    // ratio and destroyed events.
    CSoundModel(CInteractiveObject* pOwner, const char* szHitEvent, const char* szDestroyedEvent);
    virtual ~CSoundModel();
    CSoundModel(const CSoundModel&) = delete;
    CSoundModel& operator=(const CSoundModel&) = delete;

    // The hit event when the ratio fell; the ratio is kept either way.
    virtual void OnHealthRatioChanged(float fRatio);
    // The destroyed event.
    virtual void OnOwnerDestroyed(CInteractiveObject* pOwner);
    virtual void Update(float /*fDeltaTime*/) {}
    // Whether the owner is far from every player's camera; no model acts on it.
    virtual void SetFar(bool /*bFar*/) {}
    virtual bool IsPlaying() const { return false; }
    // Ignored while muted; a negative volume is 0.
    virtual void SetVolume(float fVolume);
    virtual float GetVolume() const { return m_fVolume; }
    // Muting keeps the volume and sets 0; unmuting gives it back.
    virtual void SetMuted(bool bMuted);
    virtual bool IsMuted() const { return m_bMuted; }
    virtual void SuppressVelocity() {}

    const OrvexString& GetHitEvent() const { return m_sHitEvent; }
    const OrvexString& GetDestroyedEvent() const { return m_sDestroyedEvent; }
    float GetLastHealthRatio() const { return m_fLastHealthRatio; }

    // The health ratio of an object: its parts' health over its maximum hit points, 0 when a
    // critical part is at 0 or below.
    static float ComputeHealthRatio(const CInteractiveObject* pObject);
    // The engine's sound manager, or null (outside the engine).
    static CSoundManager* GetSoundManager();

protected:
    // A one-shot 3D event at the owner; nothing for an empty name.
    void PlayAtOwner(const OrvexString& sEvent) const;

    CInteractiveObject* m_pOwner; // not owned
    OrvexString m_sHitEvent;
    OrvexString m_sDestroyedEvent;
    float m_fVolume = 1.0f;
    float m_fLastHealthRatio = 0.0f;
    bool m_bMuted = false;
    float m_fSavedVolume = 1.0f;
};
