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
