// Starting and stopping the connection to the online-store client. Any thread.
#pragma once

// True when the client runs (SteamSettings) and the connection is up; repeated calls keep it.
bool SteamAPI_Init();
// Drops the connection and every queued callback; registrations stay.
void SteamAPI_Shutdown();
// True between a successful SteamAPI_Init and SteamAPI_Shutdown.
bool SteamAPI_IsInitialized();
