/*
 * Passes menu input from the input adapter to a movie in two stages. Signal handlers, which may
 * run on the input thread, filter what arrives and queue it under a lock; Update later takes the
 * queues on the main thread and calls the movie. Held directions take a second path through the
 * fake press, whose event ends in the same OnInputEvent as queued presses. Construction binds no
 * player: input flows only after the forwarding calls. The countdown handlers, called by the
 * movie, unbind and rebind part of player 1's signals.
 */
#include "Game/Scenes/FrontEnd/InputFlashCommunicationComponent.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/FakePress.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"

// The order matters: the two-player countdown unbinds the first nine entries (0, 1, 2, 8, 7, 3, 4,
// 5, 6) and leaves the last four (9 to 12) bound. Moving an entry across that border changes what
// player 1 can still do during the countdown.
const int32_t CInputFlashCommunicationComponent::MENU_SIGNALS[MENU_SIGNAL_COUNT] = {0, 1, 2,  8,  7,  3, 4,
                                                                                   5, 6, 9, 10, 11, 12};

namespace
{
bool IsCurtainRequested()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    return pScenes && pScenes->m_bCurtainRequested;
}

bool IsSystemUIShown()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
    return pOS && pOS->IsSystemUIActive();
}
} // namespace

CInputFlashCommunicationComponent::CInputFlashCommunicationComponent(CVectorAnimation* pMovie, int32_t iQueueLimit)
    : CBaseFlashCommunicationUpdatedComponent(pMovie), m_iQueueLimit(iQueueLimit)
{
    m_pFakePress = new CFakePress;
    m_pFakePress->GetPressEvent().Add(this, &CInputFlashCommunicationComponent::OnInputEvent);
    Install(this, &CInputFlashCommunicationComponent::OnCoopCountDownStarted, "CoopCountDownStarted", "");
    Install(this, &CInputFlashCommunicationComponent::OnCoopCountDownBroken, "CoopCountDownBroken", "");
}

CInputFlashCommunicationComponent::~CInputFlashCommunicationComponent()
{
    // Unbinding comes before the delete because OnSignal uses the fake press. The rotate signal is
    // released only if this component still holds it, so a listener that took it over keeps it.
    for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
    {
        if (CInputAdapter::IsCreated())
            CInputAdapter::GetInstance()->GetPlayer(iPlayer).m_aMenuRotateSignals[ROTATE_SIGNAL].UnbindIfBoundTo(this);
        StopForwardingMenuSignals(iPlayer);
    }
    delete m_pFakePress;
}

void CInputFlashCommunicationComponent::BindSignals(int32_t iPlayer, int32_t iCount, bool bBind)
{
    // A missing adapter or a player other than 0 and 1 is ignored; iCount isn't checked and must
    // not exceed MENU_SIGNAL_COUNT.
    if (!CInputAdapter::IsCreated() || iPlayer < 0 || iPlayer > 1)
        return;
    CInputAdapter::CPlayerInputAdapter& player = CInputAdapter::GetInstance()->GetPlayer(iPlayer);
    for (int32_t i = 0; i < iCount; ++i)
    {
        if (bBind)
            player.m_aMenuSignals[MENU_SIGNALS[i]].Bind(this, &CInputFlashCommunicationComponent::OnSignal);
        else
            player.m_aMenuSignals[MENU_SIGNALS[i]].UnbindIfBoundTo(this);
    }
}

void CInputFlashCommunicationComponent::StartForwardingMenuSignals(int32_t iPlayer)
{
    BindSignals(iPlayer, MENU_SIGNAL_COUNT, true);
}

void CInputFlashCommunicationComponent::StopForwardingMenuSignals(int32_t iPlayer)
{
    BindSignals(iPlayer, MENU_SIGNAL_COUNT, false);
    // With the flag cleared, a late CoopCountDownBroken from the movie returns early instead of
    // binding player 1's signals again.
    if (iPlayer == 1)
        m_bCoopCountDown.store(false);
}

void CInputFlashCommunicationComponent::StartForwardingRotateSignal(int32_t iPlayer)
{
    if (CInputAdapter::IsCreated() && (iPlayer == 0 || iPlayer == 1))
        CInputAdapter::GetInstance()->GetPlayer(iPlayer).m_aMenuRotateSignals[ROTATE_SIGNAL].Bind(
            this, &CInputFlashCommunicationComponent::OnAnalogInputEvent);
}

void CInputFlashCommunicationComponent::StopForwardingRotateSignal(int32_t iPlayer)
{
    if (CInputAdapter::IsCreated() && (iPlayer == 0 || iPlayer == 1))
        CInputAdapter::GetInstance()->GetPlayer(iPlayer).m_aMenuRotateSignals[ROTATE_SIGNAL].Unbind();
}

void CInputFlashCommunicationComponent::OnSignal(const CInputAdapter::SSignalEvent& event)
{
    // Signals arriving now are dropped entirely, for subscribers too, and the reset keeps a
    // direction held before the interruption from repeating on.
    if (IsCurtainRequested() || IsSystemUIShown())
    {
        m_pFakePress->Reset();
        return;
    }
    // State 0 is a press. Releases skip the queue but still go to the fake press and the
    // subscribers below, and so does a press that finds the queue full. The lock ends with this
    // block, so a subscriber may call DiscardQueued without deadlocking.
    if (event.m_iState == 0)
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        if (static_cast<int32_t>(m_Queue.size()) < m_iQueueLimit)
            m_Queue.push_back(event);
    }
    m_pFakePress->OnSignal(event);
    m_ForwardedEvent.Fire(event);
}

void CInputFlashCommunicationComponent::OnAnalogInputEvent(const CInputAdapter::SMenuRotateAnalogSignal& signal)
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    // When 64 values wait, the 65th is dropped and the queued ones stay.
    if (m_AnalogQueue.size() < MAX_QUEUED_ANALOG)
        m_AnalogQueue.push_back(signal);
}

size_t CInputFlashCommunicationComponent::GetQueuedCount() const
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return m_Queue.size();
}

void CInputFlashCommunicationComponent::Update(float fDt)
{
    if (IsCurtainRequested())
    {
        m_pFakePress->Reset();
        return;
    }
    std::vector<CInputAdapter::SSignalEvent> vSignals;
    std::vector<CInputAdapter::SMenuRotateAnalogSignal> vAnalog;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        // Swapping empties the queues in one short locked step, and the movie is called after the
        // lock is released. DiscardQueued therefore can't recall presses already taken into
        // vSignals.
        vSignals.swap(m_Queue);
        vAnalog.swap(m_AnalogQueue);
    }
    for (const CInputAdapter::SSignalEvent& event : vSignals)
        OnInputEvent(event);
    // Analog values follow all presses of this update, whatever order they arrived in, since the
    // two queues don't record it.
    for (const CInputAdapter::SMenuRotateAnalogSignal& signal : vAnalog)
        InvokeMovieFunction(m_pMovie, "OnAnalogInputEvent", "%d%f%d", signal.m_iId, static_cast<double>(signal.m_fValue),
                            signal.m_iPlayerIndex);
    m_pFakePress->Update(fDt);
}

void CInputFlashCommunicationComponent::OnInputEvent(const CInputAdapter::SSignalEvent& event)
{
    // The fake press's event also lands here, so its repeats pass the same filter as queued
    // presses.
    if (event.m_iState == 0)
        InvokeMovieFunction(m_pMovie, "OnInputEvent", "%d%d", event.m_iId, event.m_iPlayerIndex);
}

void CInputFlashCommunicationComponent::OnCoopCountDownStarted(CVectorAnimationArgs* /*pArgs*/)
{
    // The exchange lets only the first of repeated starts through, so the unbinding and the
    // difficulty copy happen once per countdown.
    if (m_bCoopCountDown.exchange(true))
        return;
    BindSignals(1, COOP_SIGNAL_COUNT, false);
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        CProfileData* pProfiles = pGlobalData->GetProfileData();
        // The second player takes over the first player's difficulty as it stands when the
        // countdown starts.
        pProfiles->GetProfile(1)->SetDifficulty(pProfiles->GetProfile(0)->GetDifficulty());
    }
}

void CInputFlashCommunicationComponent::OnCoopCountDownBroken(CVectorAnimationArgs* /*pArgs*/)
{
    // Without a running countdown nothing was unbound, and binding here could start forwarding for
    // a player 1 who never had it.
    if (!m_bCoopCountDown.exchange(false))
        return;
    BindSignals(1, COOP_SIGNAL_COUNT, true);
}

void CInputFlashCommunicationComponent::DiscardQueued()
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    // Only presses are forgotten; queued analog values still reach the movie.
    m_Queue.clear();
}
