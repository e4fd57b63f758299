/*
 * Turns an owner's health and destruction events into one-shot sounds at its position. The
 * constructor takes the current health ratio and subscribes to the owner's events; the handlers
 * then play the stored event names through the engine's sound manager, if there is one. Volume and
 * muting are kept here as plain values, which the one-shot events do not read.
 */
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"

#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"

CSoundModel::CSoundModel(CInteractiveObject* pOwner, const char* szHitEvent, const char* szDestroyedEvent)
    : m_pOwner(pOwner), m_sHitEvent(szHitEvent ? szHitEvent : ""), m_sDestroyedEvent(szDestroyedEvent ? szDestroyedEvent : "")
{
    // Taken before subscribing, so the first health event is compared with the real ratio and not
    // with the initial 0, against which a drop would go unnoticed.
    m_fLastHealthRatio = ComputeHealthRatio(pOwner);
    m_pOwner->GetHealthRatioEvent().Add(this, &CSoundModel::OnHealthRatioChanged);
    m_pOwner->GetDestroyedEvent().Add(this, &CSoundModel::OnOwnerDestroyed);
    SetVolume(m_fVolume);
}

CSoundModel::~CSoundModel()
{
    // The owner is used here, so it must still be alive when its model is destroyed.
    m_pOwner->GetHealthRatioEvent().Remove(this, &CSoundModel::OnHealthRatioChanged);
    m_pOwner->GetDestroyedEvent().Remove(this, &CSoundModel::OnOwnerDestroyed);
}

float CSoundModel::ComputeHealthRatio(const CInteractiveObject* pObject)
{
    // Parts with 30 and 50 health on an object with 100 maximum hit points give 0.8.
    float fHealth = 0.0f;
    for (const CPhysicalPartInfo& part : pObject->GetConstPhysicalState())
    {
        if (part.m_bCritical && part.m_fHealth <= 0.0f)
            return 0.0f;
        fHealth += part.m_fHealth;
    }
    const float fMax = pObject->GetDesc().m_fMaxHitPoints;
    return fMax > 0.0f ? fHealth / fMax : 0.0f;
}

CSoundManager* CSoundModel::GetSoundManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSoundManager() : nullptr;
}

void CSoundModel::PlayAtOwner(const OrvexString& sEvent) const
{
    if (sEvent.IsEmpty())
        return;
    if (CSoundManager* pSound = GetSoundManager())
        pSound->PlayEvent3D(sEvent.AsChar(), m_pOwner->GetGlobalPosition(), 1.0f, 0.0f);
}

void CSoundModel::OnHealthRatioChanged(float fRatio)
{
    if (fRatio < m_fLastHealthRatio)
        PlayAtOwner(m_sHitEvent);
    m_fLastHealthRatio = fRatio;
}

void CSoundModel::OnOwnerDestroyed(CInteractiveObject* /*pOwner*/) { PlayAtOwner(m_sDestroyedEvent); }

void CSoundModel::SetVolume(float fVolume)
{
    if (m_bMuted)
        return;
    m_fVolume = fVolume < 0.0f ? 0.0f : fVolume;
}

void CSoundModel::SetMuted(bool bMuted)
{
    // A repeated mute must not get past here: it would save the muted 0 as the volume to give
    // back.
    if (bMuted == m_bMuted)
        return;
    if (bMuted)
    {
        m_fSavedVolume = GetVolume();
        m_fVolume = 0.0f;
        m_bMuted = true;
    }
    else
    {
        m_bMuted = false;
        m_fVolume = m_fSavedVolume;
    }
}
