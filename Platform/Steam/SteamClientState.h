// The state of the client connection (engine internals).
#pragma once

#include "Platform/Steam/SteamSettings.h"

bool SteamClientIsUp();
// The settings the connection was made with (the defaults while it is down).
SteamSettings SteamGetSession();
