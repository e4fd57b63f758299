/*
 * Joins a drawable's screen list to a movie player, which it owns and which is placed on one
 * screen at a time. Drawing and calls into the movie go straight to the player. The file manager
 * for movies is one pointer shared by the whole program, apart from any movie.
 */
#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"

#include <atomic>
#include <cstdio>

namespace
{
// Not owned: the functions below only swap the pointer and never delete the manager.
std::atomic<IVFileStreamManager*> s_pFlashFileManager{nullptr};
}

CVectorAnimation::CVectorAnimation(const char* szFileName, bool bPrepareImages, int iOption)
    : m_sFileName(szFileName), m_pImpl(IVectorAnimation_ImplInterface::Create())
{
    m_pImpl->Load(m_sFileName.AsChar(), bPrepareImages, iOption);
    // The first screen of the list decides the placement: with screens 2 and 0 the movie is placed
    // for 2.
    if (!GetScreens().IsEmpty())
        m_pImpl->SetScreen(GetScreens()[0]);
}

CVectorAnimation::~CVectorAnimation() { delete m_pImpl; }

void CVectorAnimation::Draw(int iScreen) { m_pImpl->Display(iScreen); }

void CVectorAnimation::AddScreen(int iScreen)
{
    CDrawable2D::AddScreen(iScreen);
    // The newest screen wins: adding 1 to a list holding 0 places the movie for 1.
    m_pImpl->SetScreen(iScreen);
}

void CVectorAnimation::RemoveScreen(int iScreen) { CDrawable2D::RemoveScreen(iScreen); }

void CVectorAnimation::SetScreens(const CVectorSimple<int>& vScreens)
{
    CDrawable2D::SetScreens(vScreens);
    // An empty list leaves the movie placed where it was.
    if (!GetScreens().IsEmpty())
        m_pImpl->SetScreen(GetScreens()[0]);
}

void CVectorAnimation::SetScreen(int iScreen)
{
    CDrawable2D::SetScreen(iScreen);
    m_pImpl->SetScreen(iScreen);
}

void CVectorAnimation::GetDebugName(OrvexString& sName) const
{
    char szText[512];
    // Longer names are cut to 511 characters and the terminator.
    std::snprintf(szText, sizeof(szText), "CVectorAnimation - %s", m_sFileName.AsChar());
    sName = szText;
}

void CVectorAnimation::NoOp8(int iUnused) { m_pImpl->NoOp8(iUnused); }

void CVectorAnimation::ReleaseUnusedImages() { m_pImpl->ReleaseUnusedImages(); }

void CVectorAnimation::Invoke(const char* szName, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    m_pImpl->Invoke(szName, szFormat, args);
    va_end(args);
}

IVFileStreamManager* CVectorAnimation::GetFlashFileManager() { return s_pFlashFileManager.load(); }

void CVectorAnimation::SetFlashFileManager(IVFileStreamManager* pManager) { s_pFlashFileManager.store(pManager); }

void CVectorAnimation::ClearFlashFileManager(IVFileStreamManager* pManager)
{
    // Clears only if the pointer is still this manager: if B has replaced A, clearing A leaves B
    // in place. Test and write are one atomic step, so a manager set in between is not lost.
    s_pFlashFileManager.compare_exchange_strong(pManager, nullptr);
}
