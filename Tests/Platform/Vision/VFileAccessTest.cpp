/*
 * Checks how opening a file deals with device errors raised on purpose, and how the installed
 * handler chooses between another try and giving up. A scripted handler records each error state
 * it gets and answers from a list that the test fills beforehand. The parameterised cases compare
 * whether the file opened, how often the handler was called and how many raised errors are left.
 * Handler, script and pending errors all outlive a single test, so the fixture resets them.
 */
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VFileAccess.h"
#include "Platform/Vision/VFileAccessTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/Support/TemporaryFolder.h"

#include <atomic>
#include <string>
#include <vector>

namespace
{
// What the handler saw and what it answers, shared with the plain-function handler.
std::vector<int> s_vSeenStates;
std::vector<int> s_vAnswers; // one per call; VFILEACCESS_ANSWER_FAIL once used up

int ScriptedHandler(int iErrorState)
{
    // Read before the push, so that the first call takes answer 0; read after it, the first answer
    // would be skipped.
    const size_t uCall = s_vSeenStates.size();
    s_vSeenStates.push_back(iErrorState);
    return uCall < s_vAnswers.size() ? s_vAnswers[uCall] : VFILEACCESS_ANSWER_FAIL;
}

// A second address to tell from ScriptedHandler; no file is opened while it is installed.
int OtherHandler(int) { return VFILEACCESS_ANSWER_RETRY; }

// One data root with one file.
class CFileAccessTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        VFileAccessTestAccess::Reset();
        s_vSeenStates.clear();
        s_vAnswers.clear();
        m_Root.WriteText("Table.bin", "table");
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Root.String().c_str()));
    }
    void TearDown() override
    {
        // Takes the handler and any pending errors away, so that later tests in the same program
        // do not inherit them.
        VFileAccessTestAccess::Reset();
        CVisionTest::TearDown();
    }

    // Closes the stream again on success, so callers get only the outcome and have nothing to
    // release.
    static bool Opens(const char* szName)
    {
        IVFileInStream* pStream = Vision::File.Open(szName);
        if (!pStream)
            return false;
        pStream->Close();
        return true;
    }

    TestSupport::CTemporaryFolder m_Root{"vision-access"};
};

TEST_F(CFileAccessTest, SettingAHandlerReturnsThePreviousOne)
{
    EXPECT_EQ(nullptr, VFileAccess::SetErrorHandlerCallback(&ScriptedHandler));
    EXPECT_EQ(&ScriptedHandler, VFileAccess::GetErrorHandlerCallback());
    EXPECT_EQ(&ScriptedHandler, VFileAccess::SetErrorHandlerCallback(&OtherHandler));
    EXPECT_EQ(&OtherHandler, VFileAccess::SetErrorHandlerCallback(nullptr));
    EXPECT_EQ(nullptr, VFileAccess::GetErrorHandlerCallback());
}

// Each open attempt meets one raised error; the handler's answers decide whether the open
// goes on. A file that is simply absent reaches no handler.
struct SOpenCase
{
    const char* m_szName;
    bool m_bHandler;
    int m_iErrors;
    // Used in order, one for each error met.
    std::vector<int> m_vAnswers;
    bool m_bOpens;
    int m_iHandlerCalls;
    // Raised errors that no attempt met: giving up at the first of two leaves 1.
    int m_iErrorsLeft;
};

// GoogleTest finds this by its name and signature; without it a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const SOpenCase& openCase, std::ostream* pStream) { *pStream << openCase.m_szName; }

class CFileAccessOpenTest : public CFileAccessTest, public testing::WithParamInterface<SOpenCase>
{
};

TEST_P(CFileAccessOpenTest, HandlerAnswersDecideTheOpen)
{
    const SOpenCase& openCase = GetParam();
    if (openCase.m_bHandler)
        VFileAccess::SetErrorHandlerCallback(&ScriptedHandler);
    s_vAnswers = openCase.m_vAnswers;
    VFileAccessTestAccess::RaiseOpenErrors(VFILEACCESS_ERROR_READ, openCase.m_iErrors);

    // The letter case differs from the file as written, so the open also depends on a lookup that
    // ignores case.
    EXPECT_EQ(openCase.m_bOpens, Opens("table.BIN"));
    EXPECT_EQ(openCase.m_iHandlerCalls, static_cast<int>(s_vSeenStates.size()));
    for (int iState : s_vSeenStates)
        EXPECT_EQ(VFILEACCESS_ERROR_READ, iState);
    EXPECT_EQ(openCase.m_iErrorsLeft, VFileAccessTestAccess::GetPendingErrorCount());
    // A report is expected exactly when the open fails; an error overcome by a retry leaves none.
    EXPECT_EQ(!openCase.m_bOpens, VisionTestAccess::HasReportContaining("device error 1"));
    // The errors once met or given up on, the next open works as usual.
    VFileAccessTestAccess::RaiseOpenErrors(VFILEACCESS_ERROR_NONE, 0);
    EXPECT_TRUE(Opens("Table.bin"));
}

// In RetryTwiceThenGiveUp three attempts meet the three errors; the third answer, 7, is no retry,
// so the open fails after 3 calls with 0 errors left. In RetryUntilTheDeviceRecovers each 1 acts
// as a retry, and the fourth attempt meets no error and opens the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, CFileAccessOpenTest,
    testing::Values(SOpenCase{"NoErrorNoCall", true, 0, {}, true, 0, 0},
                    SOpenCase{"NoHandlerFails", false, 1, {}, false, 0, 0},
                    SOpenCase{"HandlerGivesUp", true, 2, {VFILEACCESS_ANSWER_FAIL}, false, 1, 1},
                    SOpenCase{"RetryOvercomesOneError", true, 1, {VFILEACCESS_ANSWER_RETRY}, true, 1, 0},
                    SOpenCase{"RetryTwiceThenGiveUp", true, 3, {VFILEACCESS_ANSWER_RETRY, VFILEACCESS_ANSWER_RETRY, 7}, false, 3, 0},
                    SOpenCase{"RetryUntilTheDeviceRecovers", true, 3, {1, 1, 1}, true, 3, 0}),
    [](const testing::TestParamInfo<SOpenCase>& info) { return std::string(info.param.m_szName); });

TEST_F(CFileAccessTest, AnAbsentFileIsNoDeviceError)
{
    VFileAccess::SetErrorHandlerCallback(&ScriptedHandler);
    EXPECT_FALSE(Opens("Missing.bin"));
    EXPECT_TRUE(s_vSeenStates.empty());
    EXPECT_FALSE(VisionTestAccess::HasReportContaining("device error"));
}
} // namespace
