// The online-store client as the program uses it: start and stop, callbacks, the user and
// the names, the user's statistics and achievements, the game's id.
#pragma once

#include "Platform/Steam/SteamCallback.h"
#include "Platform/Steam/SteamCallbackTypes.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Steam/SteamFriends.h"
#include "Platform/Steam/SteamTypes.h"
#include "Platform/Steam/SteamUser.h"
#include "Platform/Steam/SteamUserStats.h"
#include "Platform/Steam/SteamUtils.h"
