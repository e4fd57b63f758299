#include "Platform/Win32/CriticalSection.h"

// The mutex lives inside the record; initialise and delete have nothing left to do.
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}

void EnterCriticalSection(CRITICAL_SECTION* pSection) { pSection->m_Mutex.lock(); }
bool TryEnterCriticalSection(CRITICAL_SECTION* pSection) { return pSection->m_Mutex.try_lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* pSection) { pSection->m_Mutex.unlock(); }
