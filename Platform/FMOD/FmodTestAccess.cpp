/*
 * Lets tests look into the sound system and steer it. Live event instances and stream counters are
 * copied into plain view structures that stay usable after the objects change or go. Failures and
 * driver answers are set in shared hooks, which are written under the system's lock and stay in
 * force until they are changed or Reset is called. A streaming test typically selects the test
 * clock, advances it, calls WaitForStreams and then reads the counters.
 */
#include "Platform/FMOD/FmodTestAccess.h"

#include "Platform/FMOD/FmodClock.h"
#include "Platform/FMOD/FmodEventCategory.h"
#include "Platform/FMOD/FmodEventInstance.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodReport.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodStream.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestHooks.h"

#include <cmath>

namespace
{
// Speed of sound, m/s: the Doppler shift's reference.
constexpr float SPEED_OF_SOUND = 340.0f;

float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The Doppler factor and attenuation a 3D instance has for the nearest listener.
void Hear(const FMOD::System& system, const CFmodEventInstance& instance, float& fDoppler, float& fAttenuation)
{
    int iListeners = 1;
    // The getter is not const, hence the cast, but it changes nothing. It takes the lock that
    // GetInstances already holds, so this too relies on a lock its holder can enter twice.
    const_cast<FMOD::System&>(system).get3DNumListeners(&iListeners);
    int iNearest = 0;
    // A negative distance marks that no listener has been measured yet. The strict comparison
    // below gives a tie to the lower index.
    float fNearest = -1.0f;
    for (int i = 0; i < iListeners; ++i)
    {
        const FMOD_VECTOR& p = system.GetListener(i).m_vPosition;
        const FMOD_VECTOR d{instance.m_vPosition.x - p.x, instance.m_vPosition.y - p.y, instance.m_vPosition.z - p.z};
        const float fDistance = std::sqrt(Dot(d, d));
        if (fNearest < 0.0f || fDistance < fNearest)
        {
            fNearest = fDistance;
            iNearest = i;
        }
    }
    const FMOD::System::SListener& listener = system.GetListener(iNearest);
    const float fMin = instance.m_pDef->m_fMinDistance;
    const float fMax = instance.m_pDef->m_fMaxDistance;
    const float fDistance = std::fmin(fNearest, fMax);
    // Full volume up to the minimum distance, then an inverse falloff. With minimum 1, maximum 100
    // and roll-off 1, distance 10 gives 1 / (1 + 9) = 0.1. Distance 500 is clamped to 100 and
    // gives 0.01, so the sound gets no quieter beyond the maximum.
    fAttenuation = fDistance <= fMin ? 1.0f : fMin / (fMin + system.GetRolloffScale() * (fDistance - fMin));

    fDoppler = 1.0f;
    // At zero distance there is no direction from listener to source, and the division below would
    // be by zero, so the factor stays 1.
    if (fNearest <= 0.0f)
        return;
    // u points from the listener to the source; both speeds are scaled by the Doppler scale.
    const FMOD_VECTOR u{(instance.m_vPosition.x - listener.m_vPosition.x) / fNearest,
                        (instance.m_vPosition.y - listener.m_vPosition.y) / fNearest,
                        (instance.m_vPosition.z - listener.m_vPosition.z) / fNearest};
    const float fScale = system.GetDopplerScale();
    const float fSound = SPEED_OF_SOUND * system.GetDistanceFactor();
    const float fListenerToward = fScale * Dot(listener.m_vVelocity, u);
    const float fSourceAway = fScale * Dot(instance.m_vVelocity, u);
    // Speeds are positive along u, so a source moving away enlarges the divisor. At scale and
    // distance factor 1, one receding at 34 gives 340 / 374, about 0.91, and one approaching at 34
    // gives 340 / 306, about 1.11. The floor of one percent, here 3.4, keeps the divisor positive
    // when the source approaches at the speed of sound or faster.
    const float fDenominator = std::fmax(fSound + fSourceAway, 0.01f * fSound);
    // A listener fleeing faster than sound would make the factor negative; it is held at 0.
    fDoppler = std::fmax(0.0f, (fSound + fListenerToward) / fDenominator);
}

// Copies one instance into a view. The caller must hold the system's lock, because the fields are
// read directly from the live object. An instance without a handle gets serial 0.
FmodTestAccess::SInstanceView View(const FMOD::System& system, const CFmodEventInstance& instance)
{
    FmodTestAccess::SInstanceView view;
    view.m_sEvent = instance.m_pDef->GetPath();
    view.m_sCategory = instance.m_pDef->m_sCategory;
    view.m_uSerial = instance.m_pHandle ? instance.m_pHandle->GetSerial() : 0;
    view.m_uState = instance.GetState();
    view.m_bHasCallback = instance.m_pCallback != nullptr;
    view.m_fVolume = instance.m_fVolume;
    view.m_fEffectiveVolume = instance.GetEffectiveVolume();
    view.m_fPitchRaw = instance.m_fPitchRaw;
    view.m_fSpeed = instance.GetEffectiveSpeed();
    view.m_bPaused = instance.m_bPaused;
    view.m_bEffectivelyPaused = instance.IsEffectivelyPaused();
    view.m_bMute = instance.m_bMute;
    view.m_bEffectivelyMuted = instance.IsEffectivelyMuted();
    view.m_fPosition = instance.m_fPosition;
    view.m_fLength = instance.m_fLength;
    view.m_b3D = instance.m_pDef->m_b3D;
    view.m_vPosition = instance.m_vPosition;
    view.m_vVelocity = instance.m_vVelocity;
    // For a 2D event the Doppler factor and attenuation keep the view's own defaults.
    if (view.m_b3D)
        Hear(system, instance, view.m_fDopplerFactor, view.m_fAttenuation);
    view.m_bHasProgrammerSound = instance.m_pProgrammerSound != nullptr;
    // Values and definitions are matched by index, so the definition must list at least as many
    // parameters as the instance has values.
    for (size_t i = 0; i < instance.m_vParameterValues.size(); ++i)
        view.m_vParameters.emplace_back(instance.m_pDef->m_vParameters[i].m_sName, instance.m_vParameterValues[i]);
    return view;
}
} // namespace

namespace FmodTestAccess
{
void Reset()
{
    {
        CFmodLockGuard lock(FmodLock());
        FmodTestHooks() = SFmodTestHooks();
        // Sounds and effects of a living event system still hold charges in the pool, so it is
        // reset only when there is none.
        if (FMOD::EventSystem::GetLiving().empty())
            FmodMemory::Reset();
    }
    FmodClockUseReal();
    FmodRecord::Clear();
    FmodClearReports();
    FmodStreams::Clear();
}

std::vector<SStreamView> GetStreams()
{
    std::vector<SStreamView> vViews;
    // The counters are loaded one after another while a stream's thread may be adding to them, so
    // the bytes and callbacks of a running stream need not belong to the same moment. Ended
    // streams are included as long as their statistics are kept.
    for (const std::shared_ptr<const SFmodStreamStats>& spStats : FmodStreams::Get())
    {
        SStreamView view;
        view.m_sName = spStats->m_sName;
        view.m_iChannels = spStats->m_Format.m_iChannels;
        view.m_iFrequency = spStats->m_Format.m_iFrequency;
        view.m_eFormat = spStats->m_Format.m_eFormat;
        view.m_bRunning = spStats->m_bRunning.load();
        view.m_uBytesPlayed = spStats->m_uBytes.load();
        view.m_uSoundingBytes = spStats->m_uSoundingBytes.load();
        view.m_uCallbacks = spStats->m_uCallbacks.load();
        vViews.push_back(view);
    }
    return vViews;
}

bool WaitForStreams(unsigned int uTimeoutMs)
{
    // The streams are gathered under the system's lock and waited for without it: their
    // callbacks may call into the system (Sound::getUserData). The test must not release a
    // sound meanwhile.
    std::vector<CFmodUserStream*> vStreams;
    {
        CFmodLockGuard lock(FmodLock());
        for (FMOD::EventSystem* pEventSystem : FMOD::EventSystem::GetLiving())
        {
            FMOD::System* pSystem = pEventSystem ? pEventSystem->GetSystem() : nullptr;
            if (!pSystem)
                continue;
            for (FMOD::Sound* pSound : pSystem->GetSounds())
                if (CFmodUserStream* pStream = pSound->GetUserStream())
                    vStreams.push_back(pStream);
        }
    }
    bool bAll = true;
    // The wait stands before && so that it runs for every stream, even after one has timed out.
    // The streams are waited for in turn, each with the full timeout: three streams at 500 ms can
    // take up to 1500 ms.
    for (CFmodUserStream* pStream : vStreams)
        bAll = pStream->WaitUntilCaughtUp(uTimeoutMs) && bAll;
    return bAll;
}

void UseTestClock(double fStartSeconds) { FmodClockUseTest(fStartSeconds); }
void AdvanceClock(double fSeconds) { FmodClockAdvance(fSeconds); }
void UseRealClock() { FmodClockUseReal(); }

void FailCategory(const char* szPath, bool bFail)
{
    CFmodLockGuard lock(FmodLock());
    if (bFail)
        FmodTestHooks().m_FailedCategories.insert(szPath);
    else
        FmodTestHooks().m_FailedCategories.erase(szPath);
}

void FailChannelGroup(const char* szPath, bool bFail)
{
    CFmodLockGuard lock(FmodLock());
    if (bFail)
        FmodTestHooks().m_FailedChannelGroups.insert(szPath);
    else
        FmodTestHooks().m_FailedChannelGroups.erase(szPath);
}

// While set, createDSPByType returns FMOD_ERR_TEST_FAILURE on an initialised system for the types
// it supports, before any memory is charged.
void FailDspCreation(bool bFail)
{
    CFmodLockGuard lock(FmodLock());
    FmodTestHooks().m_bFailDspCreation = bFail;
}

// The function stays stored until it is replaced or Reset is called, so whatever it captures must
// live that long.
void OnDspSwitched(std::function<void()> onSwitched)
{
    CFmodLockGuard lock(FmodLock());
    FmodTestHooks().m_OnDspSwitched = std::move(onSwitched);
}

void SetDriverSpeakerMode(FMOD_SPEAKERMODE eSpeakerMode)
{
    CFmodLockGuard lock(FmodLock());
    FmodTestHooks().m_eDriverSpeakerMode = eSpeakerMode;
}

// Picks the last entry of the living list, or null when it is empty.
FMOD::EventSystem* GetEventSystem()
{
    const std::vector<FMOD::EventSystem*> vLiving = FMOD::EventSystem::GetLiving();
    return vLiving.empty() ? nullptr : vLiving.back();
}

std::vector<SInstanceView> GetInstances()
{
    CFmodLockGuard lock(FmodLock());
    std::vector<SInstanceView> vViews;
    for (FMOD::EventSystem* pEventSystem : FMOD::EventSystem::GetLiving())
        for (FMOD::EventProject* pProject : pEventSystem->GetProjects())
            for (CFmodEventInstance* pInstance : pProject->GetInstances())
                if (pInstance->m_pHandle || pInstance->IsSounding())
                    vViews.push_back(View(*pEventSystem->GetSystem(), *pInstance));
    return vViews;
}

std::vector<SInstanceView> GetSounding(const std::string& sEvent)
{
    std::vector<SInstanceView> vSounding;
    // The views are copies, so they are filtered without the lock and can be moved out of the
    // temporary list. Other state bits may be set beside the active one.
    for (SInstanceView& view : GetInstances())
        if (view.m_sEvent == sEvent && (view.m_uState & FMOD_EVENT_STATE_CHANNELSACTIVE) != 0)
            vSounding.push_back(std::move(view));
    return vSounding;
}

std::vector<SFmodRecord> GetRecords() { return FmodRecord::Get(); }
uint64_t GetDroppedRecords() { return FmodRecord::GetDropped(); }
void ClearRecords() { FmodRecord::Clear(); }
std::vector<std::string> GetReports() { return FmodGetReports(); }
void ClearReports() { FmodClearReports(); }
} // namespace FmodTestAccess
