/*
 * Meters hosted code on three counts: bytes in Allocate, instructions in CountInstructions and
 * seconds in IsOutOfTime. Enter and Leave bracket a run; the outermost Enter copies two of the
 * limits and clears both flags, and Look turns a set flag into a text for the host. Memory use is
 * not reset with a run, because blocks can outlive it.
 */
#include "Platform/Win32/RunBudget.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void* RunBudgetRealloc(void* pBlock, size_t uSize) { return std::realloc(pBlock, uSize); }
void RunBudgetFree(void* pBlock) { std::free(pBlock); }
} // namespace

CRunBudget::CRunBudget(size_t uMemoryLimit, int64_t iInstructionLimit, double fTimeLimit, PfnRealloc pfnRealloc,
                       PfnFree pfnFree)
    : m_uMemoryLimit(uMemoryLimit), m_iInstructionLimit(iInstructionLimit), m_fTimeLimit(fTimeLimit),
      m_iRunInstructionLimit(iInstructionLimit), m_fRunTimeLimit(fTimeLimit),
      m_pfnRealloc(pfnRealloc ? pfnRealloc : &RunBudgetRealloc), m_pfnFree(pfnFree ? pfnFree : &RunBudgetFree)
{
}

void CRunBudget::SetLimits(size_t uMemoryLimit, int64_t iInstructionLimit, double fTimeLimit)
{
    m_uMemoryLimit = uMemoryLimit;
    m_iInstructionLimit = iInstructionLimit;
    m_fTimeLimit = fTimeLimit;
}

void* CRunBudget::Allocate(void* pBudget, void* pBlock, size_t uOldSize, size_t uNewSize)
{
    CRunBudget* pThis = static_cast<CRunBudget*>(pBudget);
    if (uNewSize == 0)
    {
        if (pBlock)
        {
            pThis->m_pfnFree(pBlock);
            pThis->m_uMemoryUsed -= uOldSize;
        }
        return nullptr;
    }
    // Without a block the old size is no byte count (Lua passes an object's kind there), so it
    // must stay out of the sums.
    const size_t uOld = pBlock ? uOldSize : 0;
    // With 90 of 100 bytes used, a block of 20 may grow to 30, but 31 gives null.
    if (uNewSize > uOld && pThis->m_uMemoryUsed + (uNewSize - uOld) > pThis->m_uMemoryLimit)
        return nullptr;
    void* pNew = pThis->m_pfnRealloc(pBlock, uNewSize);
    if (!pNew)
    {
        // A shrink that cannot move keeps its block (script engines rely on shrinking never
        // failing).
        if (pBlock && uNewSize <= uOldSize)
        {
            // The count follows the size the caller now believes in, since that comes back as the
            // old size next time.
            pThis->m_uMemoryUsed -= uOldSize - uNewSize;
            return pBlock;
        }
        return nullptr;
    }
    pThis->m_uMemoryUsed = pThis->m_uMemoryUsed - uOld + uNewSize;
    return pNew;
}

void CRunBudget::Enter()
{
    if (m_iDepth == 0)
    {
        m_iInstructions = 0;
        m_iRunInstructionLimit = m_iInstructionLimit;
        m_fRunTimeLimit = m_fTimeLimit;
        m_RunStart = Clock::now();
        m_HostTime = Clock::duration::zero();
        m_bOutOfInstructions = false;
        m_bOutOfTime = false;
    }
    ++m_iDepth;
}

void CRunBudget::Leave()
{
    // A Leave without its Enter is ignored; a negative depth would keep the next Enter from
    // resetting the run.
    if (m_iDepth > 0)
        --m_iDepth;
}

bool CRunBudget::CountInstructions(int64_t iCount)
{
    if (m_iDepth == 0)
        return false;
    m_iInstructions += iCount;
    if (m_iInstructions > m_iRunInstructionLimit)
        m_bOutOfInstructions = true;
    return m_bOutOfInstructions;
}

bool CRunBudget::IsOutOfTime()
{
    if (!m_bOutOfTime && m_iDepth > 0)
    {
        // With 5 s since the start and 2 s of host time, 3 s count.
        const std::chrono::duration<double> elapsed = Clock::now() - m_RunStart - m_HostTime;
        m_bOutOfTime = elapsed.count() > m_fRunTimeLimit;
    }
    return m_bOutOfTime;
}

const char* CRunBudget::Look(int64_t iInstructions)
{
    if (iInstructions > 0)
        CountInstructions(iInstructions);
    // Instructions are checked first, so they are the reason given when both budgets are spent.
    if (m_bOutOfInstructions)
        std::snprintf(m_szReason, sizeof(m_szReason), "instruction limit of %lld reached",
                      static_cast<long long>(m_iRunInstructionLimit));
    else if (IsOutOfTime())
        std::snprintf(m_szReason, sizeof(m_szReason), "time limit of %.14g s reached", m_fRunTimeLimit);
    else
        return nullptr;
    // The text lives in this object and a later look may overwrite it.
    return m_szReason;
}
