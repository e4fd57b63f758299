// The leaderboards menu: a movie of its own that opens over the main menu or the pause menu.
// CLeaderboardsFlashCommunicationComponent answers the movie's data requests: it reads pages of
// the game's online leaderboard (overall, around the player's friends, the player's own row)
// through the leaderboards interface, keeps the last page and hands it out row by row. A read
// blocks the main thread (the interface keeps the screen alive with idle frames, pausing and
// muting the engine) while a loading ring turns; reads happen only while the movie is shown.
// CLeaderboardsComponent owns that movie and its components, opens it when the owner's movie
// asks, moves the menu input of the opening player over to it, closes it and advances it.
//
// Other players' names are shown as plain text: the movie gets them as texts of a row array
// and never as markup. A row number outside the rows held answers an empty row.
#pragma once

#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsPlatformManager.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <atomic>
#include <mutex>
#include <vector>

class CInputFlashCommunicationComponent;
class COptionsFlashCommunicatonComponent;
class CRotatingPropeller;
class CStandardFlashCommunicatonComponent;

class CLeaderboardsFlashCommunicationComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 7;
    // Rows kept of one page at most (the rest of a longer answer is left out).
    static constexpr size_t MAX_ROWS = 1000;

    // The second value is the owner's and is not used. Registers itself as the leaderboards
    // interface's progress handler; the destructor withdraws it.
    CLeaderboardsFlashCommunicationComponent(CVectorAnimation* pMovie, int32_t iUnused);
    ~CLeaderboardsFlashCommunicationComponent() override;

    void OnLoadLeaderboardsData(CVectorAnimationArgs* pArgs);
    void OnLoadFriendsLeaderboardsData(CVectorAnimationArgs* pArgs);
    void OnGetLeaderboardsRow(CVectorAnimationArgs* pArgs);
    void OnGetLeaderboardsGamerRow(CVectorAnimationArgs* pArgs);
    void OnGetLeaderboardRowsCount(CVectorAnimationArgs* pArgs);
    void OnShowGamerCard(CVectorAnimationArgs* pArgs);
    void OnGetLeaderboardLoadStatus(CVectorAnimationArgs* pArgs);
    // A wait step of a read: the loading ring turns by it.
    void OnProgress(float fStep);

    // The page held (the fuzz target and tests set one directly); at most MAX_ROWS are kept.
    void TakeRows(const CLeaderboardRows& rows);
    const CLeaderboardRows& GetRows() const { return m_Rows; }
    bool IsLoading() const { return m_bLoading.load(); }
    CFunctorArray& GetDataLoadedEvent() { return m_DataLoaded; }
    // The row as the movie receives it: rank, name (a plain text), score, flying time.
    static void AddRowArray(CVectorAnimationArgs* pArgs, const CLeaderboardRow& row);

protected:
    // Reads run only while the movie is shown.
    virtual bool IsMovieShown() const;

private:
    enum EReadKind
    {
        READ_OVERALL,
        READ_FRIENDS,
    };
    bool Read(EReadKind eKind, int32_t iFirst, int32_t iCount, int32_t iChannel);
    void ShowSpinner(bool bShown);

    std::atomic<bool> m_bLoading{false};
    CLeaderboardRows m_Rows;
    CRotatingPropeller* m_pSpinner = nullptr; // owned; null without a movie
    CFunctorArray m_DataLoaded;
};

class CLeaderboardsComponent
{
public:
    static constexpr int32_t CLOSE_SIGNAL = 2;
    // Presses kept between two updates at most; later ones are dropped.
    static constexpr size_t MAX_QUEUED_SIGNALS = 16;

    // The leaderboards movie from its file over the owner's movie; the owner's input component
    // (null for the pause menu, which routes its presses through OnInput itself). The fourth
    // value is the owner's and is not used.
    CLeaderboardsComponent(const char* szFileName, CVectorAnimation* pOwnerMovie,
                           CInputFlashCommunicationComponent* pOwnerInput, const void* pUnused = nullptr);
    virtual ~CLeaderboardsComponent();
    CLeaderboardsComponent(const CLeaderboardsComponent&) = delete;
    CLeaderboardsComponent& operator=(const CLeaderboardsComponent&) = delete;

    // Shows the movie for the player (0 or 1; another is refused, reported) and moves that
    // player's menu input to it.
    void Open(int32_t iPlayer);
    // Hides the movie, gives player 0's menu input back to the owner and cancels a pending read.
    void Close();
    bool IsActive() const;
    // A menu signal for the leaderboards (any thread): queued, handled by the next Update on
    // the main thread (the opening player's signal 2 closes; without an input component of its
    // own the press goes to the movie's "OnInputEvent").
    void OnInput(const CInputAdapter::SSignalEvent& event);
    // The queued signals, then the movie's advance while it is shown and the own input
    // component's step.
    void Update(float fDt);

    void OnOpenLeaderboardFlash(CVectorAnimationArgs* pArgs);
    void OnCloseLeaderboardFlash(CVectorAnimationArgs* pArgs);
    void OnDataLoaded();

    CVectorAnimation* GetMovie() const { return m_pMovie; }
    CLeaderboardsFlashCommunicationComponent* GetCommunication() const { return m_pCommunication; }
    CInputFlashCommunicationComponent* GetOwnInput() const { return m_pOwnInput; }
    int32_t GetOpeningPlayer() const { return m_iOpeningPlayer; }
    size_t GetQueuedCount() const;

private:
    void HandleSignal(const CInputAdapter::SSignalEvent& event);

    CLeaderboardsFlashCommunicationComponent* m_pCommunication = nullptr; // owned
    CStandardFlashCommunicatonComponent* m_pStandard = nullptr;          // owned
    COptionsFlashCommunicatonComponent* m_pOptions = nullptr;            // owned
    CInputFlashCommunicationComponent* m_pOwnInput = nullptr;            // owned; only with an owner's one
    CInputFlashCommunicationComponent* m_pOwnerInput;                    // not owned
    CVectorAnimation* m_pMovie = nullptr;                                // owned
    CVectorAnimation* m_pOwnerMovie;                                     // not owned
    int32_t m_iOpeningPlayer = 0;
    mutable std::mutex m_QueueMutex;
    std::vector<CInputAdapter::SSignalEvent> m_Queue; // under m_QueueMutex
};
