#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"

CSoundManager::CSoundManager() : m_pImpl(new CSoundManagerImpl) { m_pImpl->Init(); }

CSoundManager::~CSoundManager()
{
    m_pImpl->Shutdown();
    delete m_pImpl;
}

void CSoundManager::Update(float fDt) { m_pImpl->Update(fDt); }
void CSoundManager::SetMasterVolume(float fVolume) { m_pImpl->SetMasterVolume(fVolume); }
float CSoundManager::GetMasterVolume() const { return m_pImpl->GetMasterVolume(); }
