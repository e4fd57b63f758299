/*
 * Gives each event list of a lobby manager the same starting capacity; the lists are members, so
 * they are destroyed along with the manager.
 */
#include "OrvexEngine/Interface/Managers/LobbyManager/LobbyManager.h"

// Keep these in the order of declaration, which is the order members are built in.
ILobbyManager::ILobbyManager()
    : InitEvent(kEventListCapacity),
      ConnectEvent(kEventListCapacity),
      GetLobbyListEvent(kEventListCapacity),
      GetRoomListEvent(kEventListCapacity),
      JoinLobbyEvent(kEventListCapacity),
      JoinRoomEvent(kEventListCapacity),
      LeaveLobbyEvent(kEventListCapacity),
      LeaveRoomEvent(kEventListCapacity),
      CreateRoomEvent(kEventListCapacity),
      MemberJoinedRoomEvent(kEventListCapacity),
      MemberLeftRoomEvent(kEventListCapacity),
      StartGameEvent(kEventListCapacity),
      EndGameEvent(kEventListCapacity)
{
}

ILobbyManager::~ILobbyManager() = default;
