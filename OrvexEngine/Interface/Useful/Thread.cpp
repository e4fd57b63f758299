/*
 * Forwards the public calls to the CThreadImpl that the constructor sets up inside the face; no
 * thread state is kept here.
 */
#include "OrvexEngine/Interface/Useful/Thread.h"

#include "OrvexEngine/Implementation/Useful/ThreadImpl.h"

const char* const CThread::kInterfaceSource = "OrvexEngine/Interface/Useful/Thread";

// Run is still pure virtual while this body executes, so the implementation must not call it yet.
CThread::CThread() : CBaseFace(kInterfaceSource) { ConstructImplementation(this, GetFaceData()); }

// The implementation waits for the thread as it goes.
CThread::~CThread() { DestroyImplementation(); }

void CThread::Start() { GetImplementation()->Start(); }

void CThread::Join() { GetImplementation()->Join(); }

bool CThread::IsRunning() const { return GetImplementation()->IsRunning(); }

CThread::CFinishedFunctor& CThread::GetFinishedFunctor() { return GetImplementation()->GetFinishedFunctor(); }
