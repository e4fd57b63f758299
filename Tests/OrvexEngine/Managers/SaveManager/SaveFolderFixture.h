// A save folder of the test's own: the process works in a new empty folder, the store client
// runs with a logged-on user, the file calls fail only where a test says so, and the stand-in
// engine object owns a save manager. Everything is put back afterwards.
#pragma once

#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Useful/IO/Serializable.h"
#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Win32/FilesTestAccess.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace SaveFolderTest
{
namespace fs = std::filesystem;

constexpr uint64_t TEST_USER_ID = 76561197960287930ull;

class CSaveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = fs::current_path();
        fs::current_path(m_Folder.Path());
        FilesTestAccess::Reset();
        StartStore(true, TEST_USER_ID);
    }
    void TearDown() override
    {
        FilesTestAccess::Reset();
        SteamTestAccess::Reset();
        fs::current_path(m_Previous);
    }

    static void StartStore(bool bLoggedOn, uint64_t ulUserId)
    {
        SteamAPI_Shutdown();
        SteamSettings settings;
        settings.m_bLoggedOn = bLoggedOn;
        settings.m_ulUserId = ulUserId;
        SteamSettings::Set(settings);
        SteamAPI_Init();
    }

    fs::path UserFolder() const { return m_Folder / "Nand" / "steam" / std::to_string(TEST_USER_ID); }
    fs::path Root() const { return m_Folder.Path(); }
    fs::path PathOf(const std::string& sName) const { return UserFolder() / sName; }
    void Put(const std::string& sName, const std::vector<uint8_t>& vBytes) const
    {
        TestSupport::WriteBytes(PathOf(sName), vBytes);
    }
    std::vector<uint8_t> Get(const std::string& sName) const { return TestSupport::ReadBytes(PathOf(sName)); }
    // Every name in the user's folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> vNames;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(UserFolder(), error))
            vNames.push_back(entry.path().filename().string());
        std::sort(vNames.begin(), vNames.end());
        return vNames;
    }

    fs::path m_Previous;
    TestSupport::CTemporaryFolder m_Folder{"save"};
    ManagerTestSupport::CTestEngine m_Engine;
};

// A record with texts whose lengths change between saves, as a player profile has.
struct SPilotRecord : ISerializable
{
    OrvexString m_sName{"Rookie"};
    int32_t m_iKills = 0;
    OrvexString m_sSquadron;
    float m_fFlyTime = 0.0f; // s
    uint8_t m_uMedals = 0;

    void Write(COStream& stream) override { stream << m_sName << m_iKills << m_sSquadron << m_fFlyTime << m_uMedals; }
    void Read(CIStream& stream) override { stream >> m_sName >> m_iKills >> m_sSquadron >> m_fFlyTime >> m_uMedals; }

    bool operator==(const SPilotRecord& other) const
    {
        return m_sName == other.m_sName && m_iKills == other.m_iKills && m_sSquadron == other.m_sSquadron &&
               m_fFlyTime == other.m_fFlyTime && m_uMedals == other.m_uMedals;
    }
};
} // namespace SaveFolderTest
