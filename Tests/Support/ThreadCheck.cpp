// Every test executable links this. It counts the threads the process starts (pthread_create,
// through which std::thread, the engine's threads and the stand-ins' workers start theirs), so
// that the tests which start threads are known: CI runs exactly those again under
// ThreadSanitizer (the suites listed under THREADS in Tests/CMakeLists.txt, CTest label
// "threads"). CTest tells each suite's process whether its suite is listed
// (SKARROW_THREAD_TESTS=1 or 0); a test of an unlisted suite that starts a thread fails, naming
// the list to add it to. Run without CTest, nothing is checked.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <pthread.h>

namespace
{
std::atomic<unsigned int> g_uThreadCheckStarted{0};
} // namespace

// Found before the C library's (and before a sanitizer's, which it calls in turn): the
// executable comes first in the lookup of every library's calls.
extern "C" int pthread_create(pthread_t* pThread, const pthread_attr_t* pAttributes, void* (*pRoutine)(void*),
                              void* pArgument)
{
    using FCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const FCreate s_pNext = reinterpret_cast<FCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    g_uThreadCheckStarted.fetch_add(1, std::memory_order_relaxed);
    return s_pNext(pThread, pAttributes, pRoutine, pArgument);
}

namespace
{
class CThreadCheck : public ::testing::EmptyTestEventListener
{
public:
    // -1: not under CTest; 0: a suite that must start no thread; 1: a thread test.
    static int Listed()
    {
        const char* szListed = std::getenv("SKARROW_THREAD_TESTS");
        return szListed ? (std::strcmp(szListed, "1") == 0 ? 1 : 0) : -1;
    }

private:
    void OnTestStart(const ::testing::TestInfo&) override { m_uAtStart = g_uThreadCheckStarted.load(); }

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        const unsigned int uStarted = g_uThreadCheckStarted.load() - m_uAtStart;
        if (uStarted > 0 && Listed() == 0)
            ADD_FAILURE() << info.test_suite_name() << "." << info.name() << " started " << uStarted
                          << " thread(s): list the suite under THREADS of its test executable in "
                             "Tests/CMakeLists.txt, so that CI runs it under ThreadSanitizer";
    }

    unsigned int m_uAtStart = 0;
};

// Installed before main runs the tests; the listener list owns it.
const bool g_bThreadCheckInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CThreadCheck);
    return true;
}();
} // namespace
