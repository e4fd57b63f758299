#include "OrvexEngine/Interface/Engine/EngineSecondaryThread.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "Platform/Win32/Threads.h"

CEngineSecondaryThread::CEngineSecondaryThread(COrvexEngine* pEngine) : m_pEngine(pEngine) {}

CEngineSecondaryThread::~CEngineSecondaryThread() { Stop(); }

void CEngineSecondaryThread::Start()
{
    // Running from here on, so a Stop that comes before the thread runs still waits for it.
    m_bRunning.store(true);
    CThread::Start();
    // A thread that could not be created never runs the loop.
    if (!CThread::IsRunning() && !m_bStopRequested.load())
        m_bRunning.store(false);
}

void CEngineSecondaryThread::Stop()
{
    m_bStopRequested.store(true);
    Join();
    m_bRunning.store(false);
}

void CEngineSecondaryThread::Run()
{
    // Running was set by Start; a stop asked for before this point ends the loop at once.
    while (!m_bStopRequested.load())
    {
        if (m_pEngine)
            m_pEngine->SecondaryUpdate();
        m_uUpdates.fetch_add(1);
        Sleep(UPDATE_PERIOD_MS);
    }
    m_bRunning.store(false);
}
