/*
 * Checks the lobby interface from both sides: a dummy that answers requests and fires nothing, and
 * a small implementation that fires one of the event lists. CLobbyListener adds one handler to
 * every list it knows and counts the calls in a single number. The second test derives from the
 * dummy, notes a request in Connect and announces the answer in the next Update, so an
 * announcement depends on Update being called.
 */
#include "OrvexEngine/Interface/Managers/LobbyManager/LobbyManagerDummy.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts every announcement of every list.
class CLobbyListener
{
public:
    // One body serves every list, as the argument's content does not matter; the template gives
    // each list a handler of its own argument type.
    template <class A>
    void On(A&) { ++m_iHeard; }

    void Subscribe(ILobbyManager& lobby)
    {
        // Each list keeps a pointer to this listener and none is removed again, so the lobby must
        // not fire once the listener is gone.
        lobby.InitEvent.Add(this, &CLobbyListener::On<CInitEventArgs>);
        lobby.ConnectEvent.Add(this, &CLobbyListener::On<CConnectEventArgs>);
        lobby.GetLobbyListEvent.Add(this, &CLobbyListener::On<CGetLobbyListEventArgs>);
        lobby.GetRoomListEvent.Add(this, &CLobbyListener::On<CGetRoomListEventArgs>);
        lobby.JoinLobbyEvent.Add(this, &CLobbyListener::On<CJoinLobbyEventArgs>);
        lobby.JoinRoomEvent.Add(this, &CLobbyListener::On<CJoinRoomEventArgs>);
        lobby.LeaveLobbyEvent.Add(this, &CLobbyListener::On<CLeaveLobbyEventArgs>);
        lobby.LeaveRoomEvent.Add(this, &CLobbyListener::On<CLeaveRoomEventArgs>);
        lobby.CreateRoomEvent.Add(this, &CLobbyListener::On<CCreateRoomEventArgs>);
        lobby.MemberJoinedRoomEvent.Add(this, &CLobbyListener::On<CMemberJoinedRoomArgs>);
        lobby.MemberLeftRoomEvent.Add(this, &CLobbyListener::On<CMemberLeftRoomArgs>);
        lobby.StartGameEvent.Add(this, &CLobbyListener::On<CStartGameEventArgs>);
        lobby.EndGameEvent.Add(this, &CLobbyListener::On<CEndGameEventArgs>);
    }

    int m_iHeard = 0;
};

TEST(LobbyManagerTest, TheDummyAnswersEveryRequestWithNothingAndAnnouncesNothing)
{
    // The factory hands over a plain pointer; the unique_ptr owns it and deletes it through the
    // interface.
    std::unique_ptr<ILobbyManager> pLobby(CreateLobbyManagerDummy());
    ASSERT_NE(pLobby, nullptr);
    CLobbyListener listener;
    listener.Subscribe(*pLobby);  // the handler records stay with the lists until the end

    // The requests follow no order of a real session: CreateRoom comes after Disconnect, and
    // LeaveLobby before JoinLobby. Null arguments and made-up ids get the same 0.
    EXPECT_EQ(pLobby->Init(nullptr), 0);
    EXPECT_EQ(pLobby->Connect(), 0);
    EXPECT_EQ(pLobby->GetLobbyList(nullptr), 0);
    EXPECT_EQ(pLobby->Disconnect(), 0);
    EXPECT_EQ(pLobby->CreateRoom("room", 4, nullptr), 0);
    EXPECT_EQ(pLobby->GetRoomList(1, 0, 10, nullptr), 0);
    EXPECT_EQ(pLobby->LeaveLobby(), 0);
    EXPECT_EQ(pLobby->JoinLobby(1), 0);
    EXPECT_EQ(pLobby->JoinRoom(2), 0);
    EXPECT_EQ(pLobby->LeaveRoom(2), 0);
    EXPECT_EQ(pLobby->KickMember(3), 0);
    EXPECT_EQ(pLobby->StartGame(2), 0);
    EXPECT_EQ(pLobby->EndGame(2), 0);
    EXPECT_FALSE(pLobby->IsMemberInRoom(3));
    EXPECT_FALSE(pLobby->IsRoomOwner(3));
    EXPECT_EQ(pLobby->SetRoomAttributes(nullptr), 0);
    EXPECT_EQ(pLobby->SetMemberAttributes(nullptr), 0);
    EXPECT_EQ(pLobby->Update(), 0);
    EXPECT_EQ(pLobby->Shutdown(), 0);
    // One sum over all the lists, so a single announcement on any of them would show.
    EXPECT_EQ(listener.m_iHeard, 0);
}

TEST(LobbyManagerTest, AnImplementationAnnouncesThroughItsLists)
{
    // A service answering a connection at its next update.
    class CAnsweringLobby : public CLobbyManagerDummy
    {
    public:
        int32_t Connect() override
        {
            // Only notes the request. Several calls before the next Update lead to one
            // announcement.
            m_bAnswerPending = true;
            return 0;
        }
        int32_t Update() override
        {
            if (m_bAnswerPending)
            {
                // Cleared before firing, so that a handler calling Connect again gets its answer
                // at the following Update; cleared afterwards, that request would be lost.
                m_bAnswerPending = false;
                CConnectEventArgs args;
                ConnectEvent.Fire(args);
            }
            return 0;
        }
        bool m_bAnswerPending = false;
    };
    CAnsweringLobby lobby;
    CLobbyListener listener;
    listener.Subscribe(lobby);
    lobby.Connect();
    // Connect has returned, yet nothing is heard until Update runs.
    EXPECT_EQ(listener.m_iHeard, 0);
    lobby.Update();
    EXPECT_EQ(listener.m_iHeard, 1);
    // With no new request the flag is down, and the count stays at 1.
    lobby.Update();
    EXPECT_EQ(listener.m_iHeard, 1);
}
} // namespace
