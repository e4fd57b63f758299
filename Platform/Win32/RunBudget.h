// The budget of one run of code the program hosts (a script's entry or call): the instructions
// it may run, the seconds it may take on the steady clock (time it spends back in the program's
// own functions does not count) and the bytes it may hold. Runs nest: the outermost one starts
// the count and the clock, the runs inside it share them; outside every run nothing is counted.
// Its allocator has the shape script engines ask for (Lua's lua_Alloc). The host turns an
// exhausted budget into its own error. Used by one thread at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

class CRunBudget
{
public:
    using Clock = std::chrono::steady_clock;
    // The allocator's block functions, as the C library's realloc (never asked for size 0) and
    // free.
    using PfnRealloc = void* (*)(void* pBlock, size_t uSize);
    using PfnFree = void (*)(void* pBlock);

    // Without block functions the C library's are used.
    CRunBudget(size_t uMemoryLimit, int64_t iInstructionLimit, double fTimeLimit, PfnRealloc pfnRealloc = nullptr,
               PfnFree pfnFree = nullptr);

    // The limits: the memory limit holds for every later growth, the other two for the outermost
    // runs that start from now on.
    void SetLimits(size_t uMemoryLimit, int64_t iInstructionLimit, double fTimeLimit);
    void SetTimeLimit(double fSeconds) { m_fTimeLimit = fSeconds; }
    size_t GetMemoryLimit() const { return m_uMemoryLimit; }
    int64_t GetInstructionLimit() const { return m_iRunInstructionLimit; }
    double GetTimeLimit() const { return m_fRunTimeLimit; } // s, of the run under way or the last

    // An allocator of the shape of lua_Alloc; pBudget is the CRunBudget. Size 0 frees and gives
    // null; a growth past the memory limit or that the block functions refuse gives null and
    // keeps the block; a shrink never fails.
    static void* Allocate(void* pBudget, void* pBlock, size_t uOldSize, size_t uNewSize);
    size_t GetMemoryUsed() const { return m_uMemoryUsed; }

    // A run starts and ends; the outermost one resets the count, the clock and the limits.
    void Enter();
    void Leave();
    int GetDepth() const { return m_iDepth; }

    // Counts instructions of the run; true once the run has counted more than its limit.
    bool CountInstructions(int64_t iCount);
    // Whether the run has taken longer than its time limit, the program's time given back
    // excepted; once it has, it stays so until the next outermost run.
    bool IsOutOfTime();
    // Whether the run (or the last one) ran out of instructions or of time.
    bool IsExhausted() const { return m_bOutOfInstructions || m_bOutOfTime; }
    bool IsOutOfInstructions() const { return m_bOutOfInstructions; }
    int64_t GetInstructions() const { return m_iInstructions; }
    // Time the run spent in the program's own functions, which does not count against it.
    void AddHostTime(Clock::duration time) { m_HostTime += time; }
    // One look, as a host makes one every so many instructions (counted here) and at every
    // call (0 instructions): why the run must stop ("instruction limit of N reached", "time
    // limit of S s reached"), or null. Once the run is over its budget every later look says
    // so, so that code that catches the host's error is stopped at its next look.
    const char* Look(int64_t iInstructions);

private:
    size_t m_uMemoryLimit;
    size_t m_uMemoryUsed = 0;
    int64_t m_iInstructionLimit;
    double m_fTimeLimit;                 // s
    int64_t m_iRunInstructionLimit;      // the run's, taken when it started
    double m_fRunTimeLimit;              // s, the run's, taken when it started
    PfnRealloc m_pfnRealloc;
    PfnFree m_pfnFree;
    int m_iDepth = 0;
    int64_t m_iInstructions = 0;
    Clock::time_point m_RunStart;
    Clock::duration m_HostTime{};
    bool m_bOutOfInstructions = false;
    bool m_bOutOfTime = false;
    char m_szReason[96] = {};
};
