#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

TEST(OrvexReport, SilentWithoutSinkAndFormatsForASink)
{
    ORVEX_REPORT("CNobody::Listens", "lost %d", 1);  // no sink: nothing happens

    CReportCapture capture;
    ORVEX_REPORT("CTest::Method", "There is no current screen %s", "!");
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].m_sMethod, "CTest::Method");
    EXPECT_EQ(capture.Reports()[0].m_sMessage, "There is no current screen !");
}

#include "OrvexEngine/Interface/Useful/RunLog.h"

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
