// Basic types of the online-store client: the 64-bit user id, result codes and the callback
// id ranges.
#pragma once

#include <cstdint>

using uint64 = uint64_t;
using uint32 = uint32_t;
using uint8 = uint8_t;
using AppId_t = uint32_t;

// The outcome of a request.
enum EResult
{
    k_EResultOK = 1,
    k_EResultFail = 2
};

// Callback ids are a base per interface plus the callback's number within it.
enum ESteamCallbackBase
{
    k_iSteamUserCallbacks = 100,
    k_iSteamFriendsCallbacks = 300,
    k_iSteamUserStatsCallbacks = 1100
};

// A user's 64-bit id.
class CSteamID
{
public:
    CSteamID() = default;
    explicit CSteamID(uint64 ulSteamID) : m_ulSteamID(ulSteamID) {}

    uint64 ConvertToUint64() const { return m_ulSteamID; }
    // The account number within the universe: the low 32 bits.
    uint32 GetAccountID() const { return static_cast<uint32>(m_ulSteamID & 0xFFFFFFFFu); }
    bool IsValid() const { return GetAccountID() != 0; }
    bool operator==(const CSteamID& other) const { return m_ulSteamID == other.m_ulSteamID; }
    bool operator!=(const CSteamID& other) const { return m_ulSteamID != other.m_ulSteamID; }

private:
    uint64 m_ulSteamID = 0;
};
