// Windows critical sections: re-entrant for the thread that owns them.
#pragma once
#include <mutex>

struct CRITICAL_SECTION
{
    std::recursive_mutex m_Mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* pSection);
void DeleteCriticalSection(CRITICAL_SECTION* pSection);
void EnterCriticalSection(CRITICAL_SECTION* pSection);
bool TryEnterCriticalSection(CRITICAL_SECTION* pSection);
void LeaveCriticalSection(CRITICAL_SECTION* pSection);

// Holds a critical section for the life of a scope.
class CCriticalSectionLock
{
public:
    explicit CCriticalSectionLock(CRITICAL_SECTION& section) : m_pSection(&section) { EnterCriticalSection(m_pSection); }
    ~CCriticalSectionLock() { LeaveCriticalSection(m_pSection); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete;
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION* m_pSection;
};
