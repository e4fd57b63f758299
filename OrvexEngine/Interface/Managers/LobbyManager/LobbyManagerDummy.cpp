/*
 * Creates the offline lobby manager and hands it out as an ILobbyManager.
 */
#include "OrvexEngine/Interface/Managers/LobbyManager/LobbyManagerDummy.h"

#include <new>

ILobbyManager* CreateLobbyManagerDummy() { return new (std::nothrow) CLobbyManagerDummy(); }
