/*
 * Checks loading, registration and unloading through Vision::Plugins, the shared plug-in manager.
 * Names are matched without regard to case, and a name with no plug-in behind it is refused with a
 * report. CRecordingPlugin stands in for real plug-ins and appends its init and deinit calls to a
 * log owned by the test, so the order of start and shutdown can be compared as one list. Its
 * instances live on the test's stack while the manager is shared, so the last test resets the
 * engine before they go.
 */
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisPlugin.h"

#include <string>
#include <vector>

namespace
{
class CRecordingPlugin : public IVisPlugin_cl
{
public:
    // Neither argument is copied: the name pointer and the log must outlive the plug-in.
    CRecordingPlugin(const char* szName, std::vector<std::string>& log) : m_szName(szName), m_Log(log) {}
    void OnInitEnginePlugin() override { m_Log.push_back(std::string("init ") + m_szName); }
    void OnDeInitEnginePlugin() override { m_Log.push_back(std::string("deinit ") + m_szName); }
    const char* GetPluginName() override { return m_szName; }

private:
    const char* m_szName;
    std::vector<std::string>& m_Log;
};

using CPluginTest = CVisionTest;
} // namespace

TEST_F(CPluginTest, TheEnginesPluginsLoadByNameWithoutRegardToCase)
{
    const char* names[] = {"VisionEnginePlugin", "vPhysX", "Speedtree5EnginePlugin", "VPHYSX"};
    for (const char* szName : names)
    {
        SCOPED_TRACE(szName);
        EXPECT_TRUE(Vision::Plugins.LoadEnginePlugin(szName));
        EXPECT_TRUE(Vision::Plugins.IsLoaded(szName));
    }
    EXPECT_EQ(Vision::Plugins.GetLoadedPluginCount(), 3); // loading again keeps one
    EXPECT_TRUE(VisionTestAccess::GetReports().empty());
}

TEST_F(CPluginTest, UnknownNamesAndFailingPluginsDoNotLoad)
{
    const char* unknown[] = {"NoSuchPlugin", "", "vPhysX.vPlugin", nullptr};
    for (const char* szName : unknown)
    {
        SCOPED_TRACE(szName ? szName : "(null)");
        // Cleared per name, otherwise the report for an earlier name would satisfy the check for
        // this one.
        VisionTestAccess::ClearReports();
        EXPECT_FALSE(Vision::Plugins.LoadEnginePlugin(szName));
        EXPECT_TRUE(VisionTestAccess::HasReportContaining("there is no plug-in"));
    }
    VisionTestAccess::SetPluginLoadFails("vPhysX", true);
    EXPECT_FALSE(Vision::Plugins.LoadEnginePlugin("vPhysX"));
    EXPECT_FALSE(Vision::Plugins.IsLoaded("vPhysX"));
    // A failed load leaves nothing behind: once the failure is lifted, the same name loads and
    // counts as one.
    VisionTestAccess::SetPluginLoadFails("vPhysX", false);
    EXPECT_TRUE(Vision::Plugins.LoadEnginePlugin("vPhysX"));
    EXPECT_EQ(Vision::Plugins.GetLoadedPluginCount(), 1);
}

TEST_F(CPluginTest, UnloadingDeInitialisesLoadedPluginsLastFirst)
{
    std::vector<std::string> log;
    CRecordingPlugin physics("vPhysX", log), own("OrvexEnginePlugin", log), trees("Speedtree5EnginePlugin", log);
    Vision::Plugins.RegisterPlugin(&physics); // replaces the engine's own of that name
    Vision::Plugins.RegisterPlugin(&trees);
    EXPECT_EQ(Vision::Plugins.GetRegisteredPlugin("vphysx"), &physics);

    ASSERT_TRUE(Vision::Plugins.LoadEnginePlugin("VisionEnginePlugin"));
    own.InitEnginePlugin(); // a program's own plug-in, not looked up by name
    // The repeated call must not start the plug-in twice: the log below holds one init for it and
    // the count stays at 4.
    own.InitEnginePlugin();
    ASSERT_TRUE(Vision::Plugins.LoadEnginePlugin("vPhysX"));
    ASSERT_TRUE(Vision::Plugins.LoadEnginePlugin("Speedtree5EnginePlugin"));
    EXPECT_EQ(Vision::Plugins.GetLoadedPluginCount(), 4);

    Vision::Plugins.UnloadAllEnginePlugins();
    // Four plug-ins were loaded but three write to the log, as VisionEnginePlugin is the engine's
    // own.
    EXPECT_EQ(log, (std::vector<std::string>{"init OrvexEnginePlugin", "init vPhysX", "init Speedtree5EnginePlugin",
                                             "deinit Speedtree5EnginePlugin", "deinit vPhysX",
                                             "deinit OrvexEnginePlugin"}));
    EXPECT_EQ(Vision::Plugins.GetLoadedPluginCount(), 0);
    // With nothing loaded this does nothing, so the log keeps its six entries.
    Vision::Plugins.UnloadAllEnginePlugins();
    EXPECT_EQ(log.size(), 6u);

    // Registrations outlive the test's plug-ins otherwise: put the engine's own back.
    VisionTestAccess::ResetEngine();
    EXPECT_NE(Vision::Plugins.GetRegisteredPlugin("vPhysX"), &physics);
}
