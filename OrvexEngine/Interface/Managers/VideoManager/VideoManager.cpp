/*
 * Keeps the implementation out of the callers' sight: each object creates one CVideoManagerImpl of
 * its own and passes every call straight to it, adding no state or checks.
 */
#include "OrvexEngine/Interface/Managers/VideoManager/VideoManager.h"

#include "OrvexEngine/Implementation/Managers/VideoManager/VideoManagerImpl.h"

CVideoManager::CVideoManager() : m_pImpl(new CVideoManagerImpl) {}

// delete needs the complete type to run the implementation's destructor, which is why its header
// is included here while the class header only declares the name.
CVideoManager::~CVideoManager() { delete m_pImpl; }

void CVideoManager::SetVideoFile(const char* szFile) { m_pImpl->SetVideoFile(szFile); }
void CVideoManager::Update(float fDt) { m_pImpl->Update(fDt); }
void CVideoManager::Render() { m_pImpl->Render(); }
bool CVideoManager::PlayLooped() { return m_pImpl->PlayLooped(); }
void CVideoManager::Pause() { m_pImpl->Pause(); }
void CVideoManager::Resume() { m_pImpl->Resume(); }
bool CVideoManager::IsPlaying() const { return m_pImpl->IsPlaying(); }
bool CVideoManager::IsLooped() const { return m_pImpl->IsLooped(); }
float CVideoManager::GetPosition() const { return m_pImpl->GetPosition(); }
void CVideoManager::SetSize(int32_t iWidth, int32_t iHeight) { m_pImpl->SetSize(iWidth, iHeight); }
bool CVideoManager::IsFinished() const { return m_pImpl->IsFinished(); }
bool CVideoManager::Play() { return m_pImpl->Play(); }
