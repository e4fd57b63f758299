// The lobby manager of a game without online play: every request answers 0 (false for the
// two questions) and no event is ever announced.
#pragma once

#include "OrvexEngine/Interface/Managers/LobbyManager/LobbyManager.h"

class CLobbyManagerDummy : public ILobbyManager
{
public:
    int32_t Init(const IAttribute*) override { return 0; }
    int32_t Connect() override { return 0; }
    int32_t GetLobbyList(const IAttribute*) override { return 0; }
    int32_t Disconnect() override { return 0; }
    int32_t CreateRoom(const char*, int32_t, const IAttribute*) override { return 0; }
    int32_t GetRoomList(int32_t, int32_t, int32_t, const IAttribute*) override { return 0; }
    int32_t LeaveLobby() override { return 0; }
    int32_t JoinLobby(int32_t) override { return 0; }
    int32_t JoinRoom(int32_t) override { return 0; }
    int32_t LeaveRoom(int32_t) override { return 0; }
    int32_t KickMember(int32_t) override { return 0; }
    int32_t StartGame(int32_t) override { return 0; }
    int32_t EndGame(int32_t) override { return 0; }
    bool IsMemberInRoom(int32_t) override { return false; }
    bool IsRoomOwner(int32_t) override { return false; }
    int32_t SetRoomAttributes(const IAttribute*) override { return 0; }
    int32_t SetMemberAttributes(const IAttribute*) override { return 0; }
    int32_t Update() override { return 0; }
    int32_t Shutdown() override { return 0; }
};

// A new dummy lobby manager, the caller's to delete; null when there is no memory.
ILobbyManager* CreateLobbyManagerDummy();
