#include "OrvexEngine/Interface/Useful/Thread.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/Rand.h"

#include <ctime>
#include <system_error>

CThreadImpl::CThreadImpl(CThread* pFace) : m_pFace(pFace) {}

CThreadImpl::~CThreadImpl() { Join(); }

void CThreadImpl::Run()
{
    if (m_pFace)
        m_pFace->Run();
}

void CThreadImpl::Start()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_bRunning.load())
    {
        ORVEX_REPORT("CThreadImpl::Start", "%s: the thread is still running - not started again !", m_sName.c_str());
        return;
    }
    // A finished thread is still joinable, and a joinable std::thread must never be
    // replaced. (It is not this thread: a running thread is refused above.)
    if (m_Thread.joinable())
        m_Thread.join();

    m_bRunning.store(true);
    try
    {
        m_Thread = std::thread(&CThreadImpl::ThreadRoutine, this);
    }
    catch (const std::system_error& error)
    {
        m_bRunning.store(false);
        ORVEX_REPORT("CThreadImpl::Start", "%s: the thread could not be created: %s !", m_sName.c_str(), error.what());
    }
}

void CThreadImpl::Join()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Thread.joinable())
        return;
    if (m_Thread.get_id() == std::this_thread::get_id())
    {
        m_Thread.detach();
        return;
    }
    m_Thread.join();
}

void CThreadImpl::ThreadRoutine(CThreadImpl* pImpl)
{
    // Every thread seeds its own generator with the current time in seconds.
    MsvcSrand(static_cast<unsigned int>(std::time(nullptr)));
    pImpl->Run();
    pImpl->m_Finished.Call(pImpl->m_pFace);
    pImpl->m_bRunning.store(false);
}

CThread::CThread() : m_Impl(this) {}

CThread::~CThread() { m_Impl.Join(); }

void CThread::Start() { m_Impl.Start(); }

void CThread::Join() { m_Impl.Join(); }
