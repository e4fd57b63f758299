// The engine layer's face of an online lobby service: lobbies, rooms in them, members, and the
// start and end of a game. Requests return at once (0 when accepted); the service's answers and
// notices arrive later through thirteen event lists, each handing its handlers an event record.
// The one implementation, CLobbyManagerDummy (LobbyManagerDummy.h), answers every request
// with 0 and announces nothing: nothing in the program makes a lobby manager; the interface
// marks where a networked lobby would plug in.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

// An attribute of a lobby, a room or a member (a name and a value of the service's own kind).
class IAttribute
{
public:
    virtual ~IAttribute() = default;
};

// What every announcement carries: the service's result code (0 success) and, where the
// announcement is about one, the lobby, room or member.
class CLobbyEventArgs
{
public:
    int32_t m_iResult = 0;
    int32_t m_iLobbyId = -1;
    int32_t m_iRoomId = -1;
    int32_t m_iMemberId = -1;
};

class CInitEventArgs : public CLobbyEventArgs {};
class CConnectEventArgs : public CLobbyEventArgs {};
class CGetLobbyListEventArgs : public CLobbyEventArgs
{
public:
    int32_t m_iLobbyCount = 0;
};
class CGetRoomListEventArgs : public CLobbyEventArgs
{
public:
    int32_t m_iRoomCount = 0;
};
class CJoinLobbyEventArgs : public CLobbyEventArgs {};
class CJoinRoomEventArgs : public CLobbyEventArgs {};
class CLeaveLobbyEventArgs : public CLobbyEventArgs {};
class CLeaveRoomEventArgs : public CLobbyEventArgs {};
class CCreateRoomEventArgs : public CLobbyEventArgs {};
class CMemberJoinedRoomArgs : public CLobbyEventArgs {};
class CMemberLeftRoomArgs : public CLobbyEventArgs {};
class CStartGameEventArgs : public CLobbyEventArgs {};
class CEndGameEventArgs : public CLobbyEventArgs {};

class ILobbyManager
{
public:
    static constexpr int kEventListCapacity = 5;

    ILobbyManager();
    // Frees the handler records of every event list.
    virtual ~ILobbyManager();
    ILobbyManager(const ILobbyManager&) = delete;
    ILobbyManager& operator=(const ILobbyManager&) = delete;

    // Requests, in slot order. Each returns 0 when the request was accepted; its answer comes
    // through the event list named.
    virtual int32_t Init(const IAttribute* pSettings) = 0;                    // InitEvent
    virtual int32_t Connect() = 0;                                            // ConnectEvent
    virtual int32_t GetLobbyList(const IAttribute* pFilter) = 0;              // GetLobbyListEvent
    virtual int32_t Disconnect() = 0;
    virtual int32_t CreateRoom(const char* szName, int32_t iMaxMembers, const IAttribute* pAttributes) = 0; // CreateRoomEvent
    virtual int32_t GetRoomList(int32_t iLobbyId, int32_t iFirst, int32_t iCount, const IAttribute* pFilter) = 0; // GetRoomListEvent
    virtual int32_t LeaveLobby() = 0;                                         // LeaveLobbyEvent
    virtual int32_t JoinLobby(int32_t iLobbyId) = 0;                          // JoinLobbyEvent
    virtual int32_t JoinRoom(int32_t iRoomId) = 0;                            // JoinRoomEvent
    virtual int32_t LeaveRoom(int32_t iRoomId) = 0;                           // LeaveRoomEvent
    virtual int32_t KickMember(int32_t iMemberId) = 0;                        // MemberLeftRoomEvent
    virtual int32_t StartGame(int32_t iRoomId) = 0;                           // StartGameEvent
    virtual int32_t EndGame(int32_t iRoomId) = 0;                             // EndGameEvent
    virtual bool IsMemberInRoom(int32_t iMemberId) = 0;
    virtual bool IsRoomOwner(int32_t iMemberId) = 0;
    virtual int32_t SetRoomAttributes(const IAttribute* pAttributes) = 0;
    virtual int32_t SetMemberAttributes(const IAttribute* pAttributes) = 0;
    // Lets the service deliver its answers (once per frame).
    virtual int32_t Update() = 0;
    virtual int32_t Shutdown() = 0;

    TFunctorArrayOneArg<CInitEventArgs&> InitEvent;
    TFunctorArrayOneArg<CConnectEventArgs&> ConnectEvent;
    TFunctorArrayOneArg<CGetLobbyListEventArgs&> GetLobbyListEvent;
    TFunctorArrayOneArg<CGetRoomListEventArgs&> GetRoomListEvent;
    TFunctorArrayOneArg<CJoinLobbyEventArgs&> JoinLobbyEvent;
    TFunctorArrayOneArg<CJoinRoomEventArgs&> JoinRoomEvent;
    TFunctorArrayOneArg<CLeaveLobbyEventArgs&> LeaveLobbyEvent;
    TFunctorArrayOneArg<CLeaveRoomEventArgs&> LeaveRoomEvent;
    TFunctorArrayOneArg<CCreateRoomEventArgs&> CreateRoomEvent;
    TFunctorArrayOneArg<CMemberJoinedRoomArgs&> MemberJoinedRoomEvent;
    TFunctorArrayOneArg<CMemberLeftRoomArgs&> MemberLeftRoomEvent;
    TFunctorArrayOneArg<CStartGameEventArgs&> StartGameEvent;
    TFunctorArrayOneArg<CEndGameEventArgs&> EndGameEvent;
};
