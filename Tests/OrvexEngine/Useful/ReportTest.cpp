#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

TEST(OrvexReport, SilentWithoutSinkAndFormatsForASink)
{
    ORVEX_REPORT("CNobody::Listens", "lost %d", 1);  // no sink: nothing happens

    CReportCapture capture;
    ORVEX_REPORT("CTest::Method", "There is no current screen %s", "!");
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].m_sMethod, "CTest::Method");
    EXPECT_EQ(capture.Reports()[0].m_sMessage, "There is no current screen !");
}

namespace
{
// Runs the action with the run log on and returns what it wrote.
template <typename TAction>
std::string RunLogOf(TAction action)
{
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    action();
    const std::string sOutput = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    return sOutput;
}
} // namespace

TEST(OrvexReport, BadInputReachesTheRunLogInOneLineAndTheSinkAsAReport)
{
    CReportCapture capture;
    const std::string sLog = RunLogOf([] {
        ORVEX_REPORT_BAD_INPUT("CReader::Load", "Config.xml", "Resolution x=\"%s\" is not a number; using %d",
                               "12\n\x1b[2J", 800);
        // A failed check of the program's own stays out of the run log.
        ORVEX_REPORT("CReader::Load", "internal state %d", 3);
    });
    EXPECT_EQ(sLog, "[skarrow] bad input: Config.xml: Resolution x=\"12??[2J\" is not a number; using 800\n");
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Reports()[0].m_sMethod, "CReader::Load");
    EXPECT_EQ(capture.Reports()[0].m_sMessage, "Config.xml: Resolution x=\"12\n\x1b[2J\" is not a number; using 800");
}

TEST(OrvexReport, BadInputWithoutRunLogOrSinkIsSilent)
{
    testing::internal::CaptureStdout();
    ORVEX_REPORT_BAD_INPUT("CReader::Load", nullptr, "nothing %d", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

namespace
{
// Installs the verbose run's sink while it lives; the sink before comes back afterwards.
class CVerboseReports
{
public:
    CVerboseReports()
    {
        m_Previous = OrvexSetReportSink(nullptr);
        OrvexReportToRunLog();
    }
    ~CVerboseReports() { OrvexSetReportSink(m_Previous); }

private:
    OrvexReportSink m_Previous;
};
} // namespace

// Each report is one run-log line naming the method, the file as the repository names it and
// the line; what an old message ends with or holds cannot break the line.
TEST(OrvexReportToRunLog, EachReportIsOneReadableLine)
{
    struct SCase
    {
        const char* m_szFile;
        const char* m_szMessage;
        const char* m_szLine;
    };
    const SCase aCases[] = {
        {"../Game/Main/Main.cpp", "There is no current screen !",
         "report: CScreens::Get (Game/Main/Main.cpp:7): There is no current screen !"},
        {"./../Platform/Vision/VisError.cpp", "Not implemented yet - file: a.cpp, line 3\n",
         "report: CScreens::Get (Platform/Vision/VisError.cpp:7): Not implemented yet - file: a.cpp, line 3"},
        {"/usr/include/c++/12/bits/vector.tcc", "two\nlines\r\n\n",
         "report: CScreens::Get (/usr/include/c++/12/bits/vector.tcc:7): two?lines"},
        {"", "tab\there \x1b[2J\x7f", "report: CScreens::Get (:7): tab?here ?[2J?"},
    };
    const CVerboseReports verbose;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szFile);
        const std::string sLog = RunLogOf([&c] { OrvexReport(c.m_szFile, "CScreens::Get", 7, "%s", c.m_szMessage); });
        EXPECT_EQ(sLog, std::string("[skarrow] ") + c.m_szLine + "\n");
    }
    // A file of this build, whichever folder it was compiled in.
    const std::string sLog = RunLogOf([] { ORVEX_REPORT("CTest::Here", "here"); });
    EXPECT_TRUE(std::regex_match(sLog, std::regex(R"(\[skarrow\] report: CTest::Here \(Tests/OrvexEngine/Useful/ReportTest\.cpp:[0-9]+\): here\n)")))
        << sLog;
}

TEST(OrvexReportToRunLog, BadInputKeepsItsOneLine)
{
    const CVerboseReports verbose;
    const std::string sLog = RunLogOf([] {
        ORVEX_REPORT_BAD_INPUT("CReader::Load", "Config.xml", "Quality lod=\"%s\" is not a number; using 1", "x");
        ORVEX_REPORT("CReader::Load", "after the bad input");
    });
    EXPECT_EQ(sLog.find("report: CReader::Load"), sLog.rfind("report: CReader::Load")) << sLog;
    EXPECT_NE(sLog.find("[skarrow] bad input: Config.xml: Quality lod=\"x\" is not a number; using 1\n"), std::string::npos)
        << sLog;
    EXPECT_NE(sLog.find("): after the bad input\n"), std::string::npos) << sLog;
}

// Reports come from any thread: each is a whole line, and one thread's bad input does not
// hide another thread's report.
TEST(OrvexReportThreads, ReportsOfManyThreadsAreWholeLines)
{
    constexpr int THREADS = 4;
    constexpr int REPORTS = 200;
    const CVerboseReports verbose;
    const std::string sLog = RunLogOf([] {
        std::vector<std::thread> vThreads;
        for (int t = 0; t < THREADS; ++t)
            vThreads.emplace_back([t] {
                for (int i = 0; i < REPORTS; ++i)
                {
                    if (t == 0)
                        ORVEX_REPORT_BAD_INPUT("CReader::Load", "Data.xml", "value %d", i);
                    else
                        OrvexReport("Game/X.cpp", "CWorker::Run", t, "thread %d report %d\n", t, i);
                }
            });
        for (std::thread& thread : vThreads)
            thread.join();
    });
    int iReports = 0;
    int iBadInput = 0;
    const std::regex reportLine(R"(\[skarrow\] report: CWorker::Run \(Game/X\.cpp:([1-3])\): thread \1 report [0-9]+)");
    const std::regex badInputLine(R"(\[skarrow\] bad input: Data\.xml: value [0-9]+)");
    std::istringstream lines(sLog);
    for (std::string sLine; std::getline(lines, sLine);)
    {
        if (std::regex_match(sLine, reportLine))
            ++iReports;
        else if (std::regex_match(sLine, badInputLine))
            ++iBadInput;
        else
            ADD_FAILURE() << "not a whole line: " << sLine;
    }
    EXPECT_EQ(iReports, (THREADS - 1) * REPORTS);
    EXPECT_EQ(iBadInput, REPORTS);
}
