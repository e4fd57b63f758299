#include "Platform/Steam/SteamClient.h"

#include "Platform/Steam/SteamCallbackQueue.h"
#include "Platform/Steam/SteamClientState.h"
#include "Platform/Steam/SteamFriends.h"
#include "Platform/Steam/SteamLeaderboardStore.h"
#include "Platform/Steam/SteamReport.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamUser.h"
#include "Platform/Steam/SteamUserStatsState.h"
#include "Platform/Steam/SteamUtils.h"

#include <atomic>
#include <mutex>

namespace
{
std::mutex g_SteamClientMutex;
std::atomic<bool> s_bUp{false};
SteamSettings s_Session; // the settings the connection was made with

// The user of the session.
class CSteamUser : public ISteamUser
{
public:
    bool BLoggedOn() override
    {
        std::lock_guard<std::mutex> lock(g_SteamClientMutex);
        return s_Session.m_bLoggedOn;
    }
    CSteamID GetSteamID() override
    {
        std::lock_guard<std::mutex> lock(g_SteamClientMutex);
        return CSteamID(s_Session.m_ulUserId);
    }
};

// The running game.
class CSteamUtils : public ISteamUtils
{
public:
    AppId_t GetAppID() override
    {
        std::lock_guard<std::mutex> lock(g_SteamClientMutex);
        return s_Session.m_uAppId;
    }
    bool IsAPICallCompleted(SteamAPICall_t hSteamAPICall, bool* pbFailed) override
    {
        return SteamIsCallCompleted(hSteamAPICall, pbFailed);
    }
    bool GetAPICallResult(SteamAPICall_t hSteamAPICall, void* pCallback, int cubCallback, int iCallbackExpected,
                          bool* pbFailed) override
    {
        return SteamTakeCallResult(hSteamAPICall, pCallback, cubCallback, iCallbackExpected, pbFailed);
    }
    bool IsOverlayEnabled() override
    {
        std::lock_guard<std::mutex> lock(g_SteamClientMutex);
        return s_Session.m_bOverlayEnabled;
    }
};

// The user's names. The text handed out lives in the session record, replaced only by
// SteamAPI_Init.
class CSteamFriends : public ISteamFriends
{
public:
    const char* GetPersonaName() override
    {
        std::lock_guard<std::mutex> lock(g_SteamClientMutex);
        return s_Session.m_sPersonaName.c_str();
    }
    const char* GetFriendPersonaName(CSteamID steamIDFriend) override
    {
        {
            std::lock_guard<std::mutex> lock(g_SteamClientMutex);
            if (steamIDFriend.ConvertToUint64() == s_Session.m_ulUserId)
                return s_Session.m_sPersonaName.c_str();
        }
        const char* szName = SteamLeaderboardPersonaName(steamIDFriend.ConvertToUint64());
        return szName ? szName : "";
    }
    void ActivateGameOverlay(const char* pchDialog) override
    {
        if (Enabled())
            SteamReport("overlay opened on the dialog %s", pchDialog ? pchDialog : "(none)");
    }
    void ActivateGameOverlayToUser(const char* pchDialog, CSteamID steamID) override
    {
        if (Enabled())
            SteamReport("overlay opened on the %s page of user %llu", pchDialog ? pchDialog : "(none)",
                        static_cast<unsigned long long>(steamID.ConvertToUint64()));
    }
    void ActivateGameOverlayToStore(AppId_t nAppID, int eFlag) override
    {
        if (Enabled())
            SteamReport("overlay opened on the store page of application %u (flag %d)", nAppID, eFlag);
    }

private:
    static bool Enabled()
    {
        std::lock_guard<std::mutex> lock(g_SteamClientMutex);
        return s_Session.m_bOverlayEnabled;
    }
};

CSteamUser s_User;
CSteamUtils s_Utils;
CSteamFriends s_Friends;
} // namespace

bool SteamAPI_Init()
{
    {
        std::lock_guard<std::mutex> lock(g_SteamClientMutex);
        if (s_bUp)
            return true;
        if (!SteamSettings::Get().m_bClientRunning)
            return false;
    }
    // The game's statistics schema is read before the client is up (and outside its lock).
    SteamStartUserStats();
    std::lock_guard<std::mutex> lock(g_SteamClientMutex);
    if (!s_bUp)
    {
        s_Session = SteamSettings::Get();
        s_bUp = true;
    }
    return true;
}

void SteamAPI_Shutdown()
{
    {
        std::lock_guard<std::mutex> lock(g_SteamClientMutex);
        s_bUp = false;
    }
    SteamClearQueuedCallbacks();
    SteamStopUserStats();
}

bool SteamAPI_IsInitialized() { return s_bUp; }

bool SteamClientIsUp() { return s_bUp; }

SteamSettings SteamGetSession()
{
    std::lock_guard<std::mutex> lock(g_SteamClientMutex);
    return s_bUp ? s_Session : SteamSettings();
}

ISteamUser* SteamUser() { return s_bUp ? &s_User : nullptr; }

ISteamUtils* SteamUtils() { return s_bUp ? &s_Utils : nullptr; }

ISteamFriends* SteamFriends() { return s_bUp ? &s_Friends : nullptr; }
