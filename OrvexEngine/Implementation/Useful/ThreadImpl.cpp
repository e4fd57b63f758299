#include "OrvexEngine/Implementation/Useful/ThreadImpl.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/Rand.h"

#include <system_error>

static_assert(sizeof(CThreadImpl) <= TFaceStorage<CThreadImpl>::kSize, "CThreadImpl does not fit its face");

namespace
{
// The thread object whose thread this is; null on threads that no CThread started.
thread_local const CThreadImpl* t_pOwnThread = nullptr;
} // namespace

CThreadImpl::CThreadImpl(CThread* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CThread, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CThreadImpl::~CThreadImpl()
{
    if (!IsOwnThread())
    {
        Join();
        return;
    }
    // Nothing can wait for this thread any more; a joinable thread must not be left behind.
    ORVEX_REPORT("CThreadImpl::~CThreadImpl", "%s: destroyed on its own thread - the thread is not waited for !",
                 m_sName.GetBuffer());
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Thread.joinable())
        m_Thread.detach();
}

bool CThreadImpl::IsOwnThread() const { return t_pOwnThread == this; }

void CThreadImpl::Run()
{
    if (CThread* pFace = GetFace())
        pFace->Run();
}

void CThreadImpl::Start()
{
    // Checked before the lock: an owner waiting in Join holds it.
    if (IsOwnThread())
    {
        ORVEX_REPORT("CThreadImpl::Start", "%s: the thread is still running - not started again !", m_sName.GetBuffer());
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_bRunning.load())
    {
        ORVEX_REPORT("CThreadImpl::Start", "%s: the thread is still running - not started again !", m_sName.GetBuffer());
        return;
    }
    // A finished thread is still joinable, and a joinable std::thread must never be replaced.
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
        ORVEX_REPORT("CThreadImpl::Start", "%s: the thread could not be created: %s !", m_sName.GetBuffer(), error.what());
    }
}

void CThreadImpl::Join()
{
    // Checked before the lock: an owner waiting in Join holds it.
    if (IsOwnThread())
    {
        ORVEX_REPORT("CThreadImpl::Join", "%s: a thread cannot wait for itself - not joined !", m_sName.GetBuffer());
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Thread.joinable())
        m_Thread.join();
}

void CThreadImpl::ThreadRoutine(CThreadImpl* pImpl)
{
    t_pOwnThread = pImpl;
    // Every thread seeds its own generator with the current time in seconds.
    MsvcSrand(MsvcClockSeed());
    pImpl->Run();
    pImpl->m_Finished.Call(pImpl->GetFace());
    // The owner may destroy the object from here on: nothing below touches it.
    pImpl->m_bRunning.store(false);
}
