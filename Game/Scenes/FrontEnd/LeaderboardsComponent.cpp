/*
 * Serves a leaderboard movie's data requests and runs the menu around that movie. A request
 * arrives as an installed function, goes through a blocking read of the leaderboards interface
 * into one held page, and is answered from that page row by row. The end of a load request fires
 * an event on which the menu throws away the input gathered meanwhile. The menu side hands input
 * between the owner's and its own input component on open and close. Signals may arrive on other
 * threads, so they wait in a locked queue until the next update.
 */
#include "Game/Scenes/FrontEnd/LeaderboardsComponent.h"

#include "Game/Curtains/VNSimpleCurtain.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/FakePress.h"
#include "Game/Scenes/FrontEnd/InputFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/OptionsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <string>

namespace
{
// The longest name handed to the movie (bytes); the store bounds names, this bounds them here.
constexpr size_t LEADERBOARD_NAME_BYTES = 128;

// Answers -1 when there is no global data or no profile data, so callers always get a channel
// number to pass on.
int32_t LeaderboardChannelOf(int32_t iPlayer)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const CProfileData* pProfiles = pGlobalData ? const_cast<CGlobalData*>(pGlobalData)->GetProfileData() : nullptr;
    return pProfiles ? pProfiles->GetPlayerChannel(iPlayer) : -1;
}

// Another player's name as plain text: no control characters, at most LEADERBOARD_NAME_BYTES
// bytes, cut before an unfinished character.
std::string LeaderboardPlainName(const char* szName)
{
    std::string sName;
    for (const char* p = szName ? szName : ""; *p; ++p)
    {
        // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed,
        // fall below 0x20 and be dropped, which would strip the non-ASCII letters from names.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F)
            continue;
        sName += static_cast<char>(c);
    }
    if (sName.size() > LEADERBOARD_NAME_BYTES)
    {
        // In UTF-8 a byte of the form 10xxxxxx continues a character. If the first byte past the
        // limit is one, the cut moves back to that character's lead byte. With a three-byte
        // character at 127 to 129, the cut goes from 128 to 127 and the whole character is left
        // out; if byte 128 starts a character, all 128 bytes stay.
        size_t uCut = LEADERBOARD_NAME_BYTES;
        while (uCut > 0 && (static_cast<unsigned char>(sName[uCut]) & 0xC0) == 0x80)
            --uCut;
        sName.resize(uCut);
    }
    return sName;
}

// A number of the store (unsigned) as the movie's number.
float LeaderboardNumber(int32_t iValue) { return static_cast<float>(static_cast<uint32_t>(iValue)); }
} // namespace

// --- the data requests

CLeaderboardsFlashCommunicationComponent::CLeaderboardsFlashCommunicationComponent(CVectorAnimation* pMovie,
                                                                                   int32_t /*iUnused*/)
    : CBaseFlashCommunicationComponent(pMovie), m_DataLoaded(5)
{
    typedef CLeaderboardsFlashCommunicationComponent C;
    // The text after each name has one "f" per number its handler reads by index, so a handler
    // that reads a further argument needs its signature changed too. The count of these calls
    // matches FUNCTIONS in the class.
    Install(this, &C::OnLoadLeaderboardsData, "LoadLeaderboardsData", "ff");
    Install(this, &C::OnLoadFriendsLeaderboardsData, "LoadFriendsLeaderboardsData", "fff");
    Install(this, &C::OnGetLeaderboardsRow, "GetLeaderboardsRow", "f");
    Install(this, &C::OnGetLeaderboardsGamerRow, "GetLeaderboardsGamerRow", "f");
    Install(this, &C::OnGetLeaderboardRowsCount, "GetLeaderboardRowsCount", "");
    Install(this, &C::OnShowGamerCard, "ShowGamerCard", "ff");
    Install(this, &C::OnGetLeaderboardLoadStatus, "GetLeaderboardLoadStatus", "");
    CLeaderboardsInterface::GetInstance()->GetProgressHandler().Bind(this, &C::OnProgress);
    if (pMovie)
        m_pSpinner = new CRotatingPropeller();
}

CLeaderboardsFlashCommunicationComponent::~CLeaderboardsFlashCommunicationComponent()
{
    // The interface must never call a deleted component.
    CLeaderboardsInterface::GetInstance()->GetProgressHandler().UnbindIf(
        this, &CLeaderboardsFlashCommunicationComponent::OnProgress);
    delete m_pSpinner;
}

// A component without a movie counts as not shown, so its reads are skipped and answer with no
// rows.
bool CLeaderboardsFlashCommunicationComponent::IsMovieShown() const { return m_pMovie && m_pMovie->IsVisible(); }

void CLeaderboardsFlashCommunicationComponent::ShowSpinner(bool bShown)
{
    // The ring exists only when the component was built with a movie, hence the test here and in
    // OnProgress.
    if (m_pSpinner)
        m_pSpinner->SetVisible(bShown);
}

void CLeaderboardsFlashCommunicationComponent::OnProgress(float fStep)
{
    if (m_pSpinner)
        m_pSpinner->Update(fStep);
}

void CLeaderboardsFlashCommunicationComponent::TakeRows(const CLeaderboardRows& rows)
{
    if (rows.size() > MAX_ROWS)
        ORVEX_REPORT("CLeaderboardsFlashCommunicationComponent", "%zu rows read; the first %zu are kept", rows.size(),
                     MAX_ROWS);
    // The end of the copy is chosen by size first, because begin() + MAX_ROWS on a shorter list
    // would point past its end. Of 1200 rows the first 1000 are kept; of 30 all are.
    m_Rows.assign(rows.begin(), rows.size() > MAX_ROWS ? rows.begin() + MAX_ROWS : rows.end());
}

// Runs one blocking read and replaces the held page. The old page is dropped before anything else,
// so a hidden movie or a failed read leaves no rows instead of stale ones. The result says only
// whether rows are held: a read that succeeds but finds nothing also answers false.
bool CLeaderboardsFlashCommunicationComponent::Read(EReadKind eKind, int32_t iFirst, int32_t iCount, int32_t iChannel)
{
    m_bLoading.store(true);
    m_Rows.clear();
    if (IsMovieShown())
    {
        ShowSpinner(true);
        // The answer is gathered in a local list and taken over once the call returns, so a
        // request served while the read blocks sees an empty page and not a half-filled one.
        CLeaderboardRows rows;
        CLeaderboardsInterface* pBoards = CLeaderboardsInterface::GetInstance();
        if (eKind == READ_OVERALL)
            pBoards->ReadOverall(iFirst, iCount, rows);
        else
            pBoards->ReadFriends(iFirst, iCount, iChannel, rows);
        TakeRows(rows);
        ShowSpinner(false);
    }
    m_bLoading.store(false);
    return !m_Rows.empty();
}

namespace
{
// A page's row count from the movie: 0 .. MAX_ROWS.
int32_t LeaderboardPageCount(const CVectorAnimationArgs* pArgs, int i, const char* szFunction)
{
    // The count is clamped before it reaches the interface: -5 becomes 0 and 5000 becomes 1000.
    const int32_t iCount = MovieValues::GetInt(pArgs, i, szFunction);
    const int32_t iMax = static_cast<int32_t>(CLeaderboardsFlashCommunicationComponent::MAX_ROWS);
    return iCount < 0 ? 0 : (iCount > iMax ? iMax : iCount);
}
} // namespace

void CLeaderboardsFlashCommunicationComponent::OnLoadLeaderboardsData(CVectorAnimationArgs* pArgs)
{
    const int32_t iFirst = MovieValues::GetInt(pArgs, 0, "LoadLeaderboardsData");
    const int32_t iCount = LeaderboardPageCount(pArgs, 1, "LoadLeaderboardsData");
    // The first row is passed on as the movie gave it, unlike in the friends request, which
    // subtracts one. The channel is -1 because the overall read does not use it.
    const bool bRead = Read(READ_OVERALL, iFirst, iCount, -1);
    MovieValues::ReturnBool(pArgs, bRead);
    // Fired after the answer is written, and also when the read brought nothing, so listeners
    // learn of the end of the request and not of its success.
    m_DataLoaded.Fire();
}

void CLeaderboardsFlashCommunicationComponent::OnLoadFriendsLeaderboardsData(CVectorAnimationArgs* pArgs)
{
    // The movie's first row 1 becomes 0 here. The subtraction is done in 64 bits because the
    // smallest 32-bit number minus one would overflow; the call below clamps that single case back
    // to INT32_MIN.
    const int64_t iFirst = static_cast<int64_t>(MovieValues::GetInt(pArgs, 0, "LoadFriendsLeaderboardsData")) - 1;
    const int32_t iCount = LeaderboardPageCount(pArgs, 1, "LoadFriendsLeaderboardsData");
    int32_t iPlayer = 0;
    bool bRead = false;
    // Only players 0 and 1 are accepted. For another one the held page is emptied, so rows of an
    // earlier request cannot pass for the friends page, and the answer is false.
    if (MovieValues::GetIndex(pArgs, 2, 0, 1, iPlayer, "LoadFriendsLeaderboardsData"))
        bRead = Read(READ_FRIENDS, iFirst < INT32_MIN ? INT32_MIN : static_cast<int32_t>(iFirst), iCount,
                     LeaderboardChannelOf(iPlayer));
    else
        m_Rows.clear();
    MovieValues::ReturnBool(pArgs, bRead);
    m_DataLoaded.Fire();
}

void CLeaderboardsFlashCommunicationComponent::AddRowArray(CVectorAnimationArgs* pArgs, const CLeaderboardRow& row)
{
    CVectorAnimationRegisterParameter array;
    // The movie receives the values by position, so the order of these calls is part of the
    // contract. Numbers go over as unsigned floats: a stored -1 arrives as about 4.29 billion, and
    // above 16777216 not every whole number can be told apart.
    MovieValues::AddNumber(array, LeaderboardNumber(row.m_iRank));
    MovieValues::AddString(array, LeaderboardPlainName(row.m_sName.AsChar()).c_str());
    MovieValues::AddNumber(array, LeaderboardNumber(row.m_iScore));
    MovieValues::AddNumber(array, LeaderboardNumber(row.m_iFlyTime));
    MovieValues::ReturnArray(pArgs, array);
}

void CLeaderboardsFlashCommunicationComponent::OnGetLeaderboardsRow(CVectorAnimationArgs* pArgs)
{
    // Rows count from 1; one outside the rows held answers an empty row.
    const int64_t iRow = static_cast<int64_t>(MovieValues::GetInt(pArgs, 0, "GetLeaderboardsRow")) - 1;
    if (iRow >= 0 && iRow < static_cast<int64_t>(m_Rows.size()))
    {
        AddRowArray(pArgs, m_Rows[static_cast<size_t>(iRow)]);
        return;
    }
    // Asking for a row of an empty page is ordinary after a read without results, so only a wrong
    // number against a filled page is reported.
    if (!m_Rows.empty())
        ORVEX_REPORT("CLeaderboardsFlashCommunicationComponent", "GetLeaderboardsRow: row %lld is outside 1..%zu",
                     static_cast<long long>(iRow + 1), m_Rows.size());
    AddRowArray(pArgs, CLeaderboardRow());
}

// Reads the player's own row into a local list, so the page that GetLeaderboardsRow serves stays
// as it was. A player other than 0 or 1, or a channel without a user id, ends the call before a
// row is written or the event is fired.
void CLeaderboardsFlashCommunicationComponent::OnGetLeaderboardsGamerRow(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "GetLeaderboardsGamerRow"))
        return;
    const int32_t iChannel = LeaderboardChannelOf(iPlayer);
    CLeaderboardsInterface* pBoards = CLeaderboardsInterface::GetInstance();
    uint64_t ulUser = 0;
    if (!pBoards->GetUserId(ulUser, iChannel) || ulUser == 0)
        return;
    CLeaderboardRows rows;
    if (IsMovieShown())
    {
        m_bLoading.store(true);
        ShowSpinner(true);
        pBoards->ReadUser(iChannel, rows);
        ShowSpinner(false);
        m_bLoading.store(false);
    }
    // A hidden movie or an empty answer still yields a row, built from the default values, so the
    // movie gets the same array layout either way.
    AddRowArray(pArgs, rows.empty() ? CLeaderboardRow() : rows.front());
    m_DataLoaded.Fire();
}

void CLeaderboardsFlashCommunicationComponent::OnGetLeaderboardRowsCount(CVectorAnimationArgs* pArgs)
{
    MovieValues::ReturnNumber(pArgs, static_cast<float>(m_Rows.size()));
}

void CLeaderboardsFlashCommunicationComponent::OnShowGamerCard(CVectorAnimationArgs* pArgs)
{
    const int64_t iRow = static_cast<int64_t>(MovieValues::GetInt(pArgs, 0, "ShowGamerCard")) - 1;
    // This argument is used as the channel itself and not as a player number that
    // LeaderboardChannelOf would translate.
    const int32_t iChannel = MovieValues::GetInt(pArgs, 1, "ShowGamerCard");
    if (iRow < 0 || iRow >= static_cast<int64_t>(m_Rows.size()))
        return;
    CLeaderboardsInterface::GetInstance()->ShowGamerCard(m_Rows[static_cast<size_t>(iRow)].m_ulUser, iChannel);
}

void CLeaderboardsFlashCommunicationComponent::OnGetLeaderboardLoadStatus(CVectorAnimationArgs* pArgs)
{
    // While a read runs the status is -1; otherwise it is the interface's last result, whichever
    // read produced that.
    const int32_t iStatus = m_bLoading.load() ? -1 : CLeaderboardsInterface::GetInstance()->GetLastResult();
    MovieValues::ReturnNumber(pArgs, static_cast<float>(iStatus));
}

// --- the menu

CLeaderboardsComponent::CLeaderboardsComponent(const char* szFileName, CVectorAnimation* pOwnerMovie,
                                               CInputFlashCommunicationComponent* pOwnerInput, const void* /*pUnused*/)
    : m_pOwnerInput(pOwnerInput), m_pOwnerMovie(pOwnerMovie)
{
    typedef CLeaderboardsComponent C;
    m_pMovie = new CVectorAnimation(szFileName ? szFileName : "", false, 0);
    // The movie starts hidden, which keeps IsActive false and makes the communication component
    // skip reads until Open.
    m_pMovie->SetVisible(false);
    m_pCommunication = new CLeaderboardsFlashCommunicationComponent(m_pMovie, 0);
    m_pCommunication->GetDataLoadedEvent().Add(this, &C::OnDataLoaded);
    m_pStandard = new CStandardFlashCommunicatonComponent(m_pMovie, -1);
    m_pOptions = new COptionsFlashCommunicatonComponent(m_pMovie);
    m_pMovie->RegisterCallback(this, &C::OnCloseLeaderboardFlash, CBaseFlashCommunicationComponent::FUNCTIONS_PATH,
                               "CloseLeaderboardFlash", "");
    // Without an owner's movie nothing is registered here, and the menu opens only through a
    // direct call of Open.
    if (m_pOwnerMovie)
        m_pOwnerMovie->RegisterCallback(this, &C::OnOpenLeaderboardFlash, CBaseFlashCommunicationComponent::FUNCTIONS_PATH,
                                        "OpenLeaderboardFlash", "f");
    if (m_pOwnerInput)
    {
        m_pOwnInput = new CInputFlashCommunicationComponent(m_pMovie, 1);
        m_pOwnInput->GetForwardedSignalEvent().Add(this, &C::OnInput);
    }
    // This first step comes after the components and callbacks are in place, so a function the
    // movie calls during it is already registered.
    m_pMovie->Advance(1.0f);
}

CLeaderboardsComponent::~CLeaderboardsComponent()
{
    // Listeners are withdrawn while the components that hold the events still exist. The
    // components are deleted before the movie, because each of them was built on it.
    m_pCommunication->GetDataLoadedEvent().Remove(this, &CLeaderboardsComponent::OnDataLoaded);
    if (m_pOwnInput)
        m_pOwnInput->GetForwardedSignalEvent().Remove(this, &CLeaderboardsComponent::OnInput);
    delete m_pStandard;
    delete m_pOptions;
    delete m_pOwnInput;
    delete m_pCommunication;
    delete m_pMovie;
}

bool CLeaderboardsComponent::IsActive() const { return m_pMovie && m_pMovie->IsVisible(); }

void CLeaderboardsComponent::Open(int32_t iPlayer)
{
    if (!m_pMovie)
        return;
    if (iPlayer != 0 && iPlayer != 1)
    {
        ORVEX_REPORT("CLeaderboardsComponent::Open", "There is no player %d; the leaderboards stay closed", iPlayer);
        return;
    }
    // Remembered because Close must stop forwarding for this same player, and HandleSignal accepts
    // the close signal from this player only.
    m_iOpeningPlayer = iPlayer;
    m_pMovie->Invoke("RefreshLeaderboards", "%d", iPlayer);
    m_pMovie->SetVisible(true);
    if (m_pOwnerInput && m_pOwnInput)
    {
        // The owner stops forwarding before the own component starts, so one press does not drive
        // both menus. The fake press is reset in between so that none carries over.
        m_pOwnerInput->StopForwardingMenuSignals(iPlayer);
        if (m_pOwnerInput->GetFakePress())
            m_pOwnerInput->GetFakePress()->Reset();
        m_pOwnInput->StartForwardingMenuSignals(iPlayer);
    }
}

void CLeaderboardsComponent::Close()
{
    if (!m_pMovie)
        return;
    // Hiding comes first: from here on IsActive is false, so signals still waiting in the same
    // update are ignored and new load requests read nothing.
    m_pMovie->SetVisible(false);
    if (m_pOwnerInput && m_pOwnInput)
    {
        // The menu's input is player 0's again, whoever opened the leaderboards.
        m_pOwnInput->StopForwardingMenuSignals(m_iOpeningPlayer);
        if (m_pOwnInput->GetFakePress())
            m_pOwnInput->GetFakePress()->Reset();
        m_pOwnerInput->StartForwardingMenuSignals(0);
    }
    CLeaderboardsInterface::GetInstance()->CancelCurrentCommand();
}

void CLeaderboardsComponent::OnOpenLeaderboardFlash(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "OpenLeaderboardFlash"))
        Open(iPlayer);
}

void CLeaderboardsComponent::OnCloseLeaderboardFlash(CVectorAnimationArgs* /*pArgs*/) { Close(); }

void CLeaderboardsComponent::OnInput(const CInputAdapter::SSignalEvent& event)
{
    // Events with any other state are dropped here, so the queue holds only those with state 0.
    // When 16 are waiting the newest one is lost and the earlier ones keep their order.
    if (event.m_iState != 0)
        return;
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    if (m_Queue.size() < MAX_QUEUED_SIGNALS)
        m_Queue.push_back(event);
}

size_t CLeaderboardsComponent::GetQueuedCount() const
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return m_Queue.size();
}

void CLeaderboardsComponent::OnDataLoaded()
{
    // Presses made while a read blocked do not reach the movie afterwards.
    if (m_pOwnInput)
        m_pOwnInput->DiscardQueued();
    // This is the queue OnInput fills; the own input component keeps a separate one, so both have
    // to be emptied.
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    m_Queue.clear();
}

void CLeaderboardsComponent::HandleSignal(const CInputAdapter::SSignalEvent& event)
{
    // If player 1 opened the menu, signal 2 from player 1 closes it. The same signal from player 0
    // is treated like any other press.
    if (IsActive() && event.m_iId == CLOSE_SIGNAL && event.m_iPlayerIndex == m_iOpeningPlayer)
    {
        Close();
        return;
    }
    // With an own input component the presses reach the movie through that component, so sending
    // them here as well would deliver them twice.
    if (!m_pOwnInput && IsActive())
        m_pMovie->Invoke("OnInputEvent", "%d%d", event.m_iId, event.m_iPlayerIndex);
}

void CLeaderboardsComponent::Update(float fDt)
{
    std::vector<CInputAdapter::SSignalEvent> signals;
    {
        // The queue is swapped out under the lock and handled after its release. Handling may
        // invoke the movie, whose requests can lead to OnDataLoaded, which locks the same
        // non-recursive mutex; holding it here would deadlock. It also keeps input threads from
        // waiting on the movie.
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        signals.swap(m_Queue);
    }
    for (const CInputAdapter::SSignalEvent& event : signals)
        HandleSignal(event);
    if (IsActive())
        m_pMovie->Advance(fDt);
    // The own input component is stepped even while the movie is hidden.
    if (m_pOwnInput)
        m_pOwnInput->Update(fDt);
}
