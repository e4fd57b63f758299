// Whether the client connection is up (engine internals).
#pragma once

bool SteamClientIsUp();
